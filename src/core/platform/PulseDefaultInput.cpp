#include "platform/PulseDefaultInput.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// A connection to the sound server that comes back by itself: when the
// server goes away (it restarts, crashes or the session changes) the context
// fails, and a new one is tried after a pause, longer each time up to a few
// seconds, until a server answers again.
class Connection {
public:
    Connection()
    {
        loop_ = pa_threaded_mainloop_new();
        if (!loop_) {
            finish(false);
            return;
        }
        // The loop is not running yet: no lock needed.
        connect();
        if (pa_threaded_mainloop_start(loop_) < 0)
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

    static constexpr pa_usec_t firstPause = 250 * PA_USEC_PER_MSEC;
    static constexpr pa_usec_t longestPause = 5 * PA_USEC_PER_SEC;

    // On the loop's thread (or before it runs): a fresh context, connecting.
    void connect()
    {
        context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Tavrino");
        if (!context_) {
            finish(false);
            retryLater();
            return;
        }
        pa_context_set_state_callback(context_, &Connection::onState, this);
        pa_context_set_subscribe_callback(context_, &Connection::onEvent, this);
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            lost();
    }

    // The context failed: no default until a new one is ready.
    void lost()
    {
        {
            std::lock_guard lock(mutex_);
            known_ = false;
        }
        finish(false);
        retryLater();
    }

    void retryLater()
    {
        if (retry_)
            return;
        pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
        timeval when{};
        pa_timeval_add(pa_gettimeofday(&when), pause_);
        pause_ = std::min(pause_ * 2, longestPause);
        retry_ = api->time_new(api, &when, &Connection::onRetry, this);
    }

    static void onRetry(pa_mainloop_api* api, pa_time_event* event, const timeval*, void* self)
    {
        auto* c = static_cast<Connection*>(self);
        api->time_free(event);
        c->retry_ = nullptr;
        // The failed context is let go here, outside its own callbacks.
        if (c->context_) {
            pa_context_set_state_callback(c->context_, nullptr, nullptr);
            pa_context_set_subscribe_callback(c->context_, nullptr, nullptr);
            pa_context_disconnect(c->context_);
            pa_context_unref(c->context_);
            c->context_ = nullptr;
        }
        c->connect();
    }

    static void onState(pa_context* context, void* self)
    {
        auto* c = static_cast<Connection*>(self);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            c->pause_ = firstPause;
            if (pa_operation* op = pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SERVER, nullptr, nullptr))
                pa_operation_unref(op);
            c->requestInfo();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            c->lost();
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
    pa_time_event* retry_ = nullptr;
    pa_usec_t pause_ = firstPause;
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
