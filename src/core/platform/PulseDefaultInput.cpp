#include "platform/PulseDefaultInput.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

class Connection {
public:
    Connection()
    {
        loop_ = pa_threaded_mainloop_new();
        if (!loop_) {
            finish(false);
            return;
        }
        context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Tavrino");
        if (!context_) {
            finish(false);
            return;
        }
        pa_context_set_state_callback(context_, &Connection::onState, this);
        pa_context_set_subscribe_callback(context_, &Connection::onEvent, this);
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0
            || pa_threaded_mainloop_start(loop_) < 0)
            finish(false);
    }

    // Lives for the whole process: the server thread may call back at any time.
    ~Connection() = delete;

    std::optional<QString> name()
    {
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, std::chrono::seconds(2), [this] { return settled_; });
        if (!connected_ || !known_)
            return std::nullopt;
        return name_;
    }

private:
    void finish(bool connected)
    {
        std::lock_guard lock(mutex_);
        connected_ = connected;
        if (!connected)
            settled_ = true;
        cv_.notify_all();
    }

    void requestInfo()
    {
        if (pa_operation* op = pa_context_get_server_info(context_, &Connection::onInfo, this))
            pa_operation_unref(op);
    }

    static void onState(pa_context* context, void* self)
    {
        auto* c = static_cast<Connection*>(self);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            if (pa_operation* op = pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SERVER, nullptr, nullptr))
                pa_operation_unref(op);
            c->requestInfo();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            c->finish(false);
            break;
        default:
            break;
        }
    }

    static void onEvent(pa_context*, pa_subscription_event_type_t type, uint32_t, void* self)
    {
        if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SERVER)
            static_cast<Connection*>(self)->requestInfo();
    }

    static void onInfo(pa_context*, const pa_server_info* info, void* self)
    {
        auto* c = static_cast<Connection*>(self);
        std::lock_guard lock(c->mutex_);
        c->connected_ = true;
        c->settled_ = true;
        c->known_ = info && info->default_source_name;
        c->name_ = c->known_ ? QString::fromUtf8(info->default_source_name) : QString();
        c->cv_.notify_all();
    }

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool settled_ = false;
    bool connected_ = false;
    bool known_ = false;
    QString name_;
};

} // namespace

namespace PulseDefaultInput {

std::optional<QString> name()
{
    static Connection* connection = new Connection;
    return connection->name();
}

} // namespace PulseDefaultInput
