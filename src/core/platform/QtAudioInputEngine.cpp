/*
 * Captures sound through Qt Multimedia on a thread of its own and hands it on as float buffers of
 * a fixed size. Public methods run their device work there through Input::onAudioThread, which
 * waits, so the fields of Input need no lock. QAudioSource writes bytes into TapSink, which
 * converts them and calls the installed tap. A Watch, guarded by its own mutex, compares the
 * running input with the device list and tells the handler once, on the main thread. The frame
 * count given to installTap is read by start(), so the tap comes first.
 */
#include "platform/QtAudioInputEngine.h"

#include "platform/PulseDefaultInput.h"
#include "platform/WebRtcVoiceProcessor.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QCoreApplication>
#include <QHash>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstring>

namespace {

// Sets how late a change that Qt does not signal may be noticed: about a quarter of a second.
constexpr int devicePollMs = 250;

// Device ids: small numbers handed out per persistent device id, stable for
// the run of the process.
quint32 deviceNumber(const QString& uid)
{
    // Shared by callers on different threads, hence the lock. Entries are not removed, so a device
    // that is unplugged and comes back keeps its number.
    static std::mutex mutex;
    static QHash<QString, quint32> numbers;
    std::lock_guard lock(mutex);
    auto it = numbers.find(uid);
    // Counting starts at 1: the first id finds an empty table and gets 0 + 1.
    if (it == numbers.end())
        it = numbers.insert(uid, quint32(numbers.size() + 1));
    return *it;
}

// Gives nothing for a device that could not be found again by id or that reports no channels.
std::optional<AudioDevice> toAudioDevice(const QAudioDevice& device)
{
    if (device.isNull())
        return std::nullopt;
    AudioDevice out;
    out.uid = QString::fromUtf8(device.id());
    if (out.uid.isEmpty())
        return std::nullopt;
    out.channels = device.preferredFormat().channelCount();
    if (out.channels <= 0)
        return std::nullopt;
    out.id = deviceNumber(out.uid);
    out.name = device.description().isEmpty() ? out.uid : device.description();
    return out;
}

// The default list is read afresh on each call; a caller with several questions passes one list so
// that the answers agree.
QAudioDevice findInput(const QString& uid, const QList<QAudioDevice>& inputs = QMediaDevices::audioInputs())
{
    const QByteArray id = uid.toUtf8();
    for (const QAudioDevice& device : inputs)
        if (device.id() == id)
            return device;
    return {};
}

// The system default input: the sound server's own default source when Qt
// lists it, else Qt's idea of the default.
QAudioDevice defaultInputDevice(const QList<QAudioDevice>& inputs = QMediaDevices::audioInputs())
{
    // The first call can wait for the sound server. A name that Qt does not list falls through to
    // Qt's own default.
    if (const auto name = PulseDefaultInput::name()) {
        const QAudioDevice device = findInput(*name, inputs);
        if (!device.isNull())
            return device;
    }
    return QMediaDevices::defaultAudioInput();
}

// The format an input is opened with: the device's rate and all its channels,
// float when offered; an invalid format when the device offers nothing usable.
QAudioFormat openFormat(const QAudioDevice& device)
{
    if (device.isNull())
        return {};
    QAudioFormat format = device.preferredFormat();
    if (format.sampleRate() <= 0 || format.channelCount() <= 0)
        return {};
    // Tried in order of preference, changing only the sample format; rate and channels stay as the
    // device prefers them, which Watch::changed() relies on.
    for (auto sampleFormat : {QAudioFormat::Float, QAudioFormat::Int16, QAudioFormat::Int32, QAudioFormat::UInt8}) {
        format.setSampleFormat(sampleFormat);
        if (device.isFormatSupported(format))
            return format;
    }
    return {};
}

QString describe(QAudio::Error error)
{
    switch (error) {
    case QAudio::NoError: return {};
    case QAudio::OpenError: return QStringLiteral("The audio input could not be opened.");
    case QAudio::IOError: return QStringLiteral("The audio input failed while reading.");
    case QAudio::UnderrunError: return QStringLiteral("The audio input ran out of data.");
    case QAudio::FatalError: return QStringLiteral("The audio input is no longer usable.");
    }
    // Reached only for a value outside the enumeration; the switch has no default, so the compiler
    // can point out a new one.
    return QStringLiteral("The audio input failed.");
}

// Receives the input's bytes on the audio thread, converts them to float and
// hands them on in buffers of the tap's size.
class TapSink : public QIODevice {
public:
    // Room for a full buffer is reserved ahead to avoid growing it during capture: 480 frames of 2
    // channels make 960 samples. Leftover bytes are dropped because they belong to the format
    // before.
    void configure(const QAudioFormat& format, int frames, AudioInputEngine::Tap tap)
    {
        format_ = format;
        frames_ = frames;
        tap_ = std::move(tap);
        buffer_ = AudioBuffer{AudioFormat{double(format.sampleRate()), format.channelCount(), true}, frames, {}};
        buffer_.samples.reserve(std::size_t(frames) * std::size_t(format.channelCount()));
        remainder_.clear();
    }

    // From here on incoming data is dropped, until configure() sets a tap again.
    void clear()
    {
        tap_ = nullptr;
        buffer_.samples.clear();
        remainder_.clear();
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    // Reports the whole length as taken even when the data is dropped, so the source does not see
    // a short write as an error.
    qint64 writeData(const char* data, qint64 length) override
    {
        if (!tap_)
            return length;
        // Zero for an unknown sample format, which would keep the loop below from advancing.
        const int bytes = format_.bytesPerSample();
        if (bytes <= 0)
            return length;
        // Counted in single samples, not frames: frames times channels.
        const std::size_t wanted = std::size_t(frames_) * std::size_t(format_.channelCount());
        qint64 offset = 0;
        // A sample split across two writes.
        if (!remainder_.isEmpty()) {
            // With 2-byte samples, a write of 5 bytes yields two samples and leaves one byte; the
            // next write gives take = 1, completes that sample, and goes on from offset 1.
            const qint64 take = std::min<qint64>(bytes - remainder_.size(), length);
            remainder_.append(data, take);
            offset = take;
            // Even this write was too short to complete the sample, so all of it is in the
            // remainder.
            if (remainder_.size() < bytes)
                return length;
            push(remainder_.constData(), wanted);
            remainder_.clear();
        }
        for (; offset + bytes <= length && tap_; offset += bytes)
            push(data + offset, wanted);
        // Less than one sample is left over; it waits for the next write.
        if (offset < length && tap_)
            remainder_.append(data + offset, length - offset);
        return length;
    }

private:
    // Bytes are copied with memcpy because p need not be aligned for the sample type.
    void push(const char* p, std::size_t wanted)
    {
        float value = 0;
        switch (format_.sampleFormat()) {
        case QAudioFormat::Float: std::memcpy(&value, p, 4); break;
        // Full scale is 32768, so -32768 becomes -1 and 16384 becomes 0.5.
        case QAudioFormat::Int16: { qint16 v; std::memcpy(&v, p, 2); value = float(v) / 32768.0f; break; }
        // Goes through double, which holds each 32-bit integer exactly, and rounds to float just
        // once.
        case QAudioFormat::Int32: { qint32 v; std::memcpy(&v, p, 4); value = float(double(v) / 2147483648.0); break; }
        // Unsigned samples have silence at 128: 0 becomes -1, 128 becomes 0, and 255 about 0.99.
        case QAudioFormat::UInt8: value = (float(quint8(*p)) - 128.0f) / 128.0f; break;
        default: break;
        }
        buffer_.samples.push_back(value);
        // The same buffer is filled again after the tap returns. A part-filled one is not handed
        // out when capture stops.
        if (buffer_.samples.size() == wanted) {
            tap_(buffer_);
            buffer_.samples.clear();
        }
    }

    QAudioFormat format_;
    int frames_ = 0;
    AudioInputEngine::Tap tap_;
    AudioBuffer buffer_;
    QByteArray remainder_;
};

// What the configuration watch compares and whom it tells.
struct Watch {
    // Guards all fields here, which are read on the audio thread and written from the threads that
    // call the engine.
    std::mutex mutex;
    std::function<void()> handler;
    bool active = false;
    bool reported = false;
    // The input as it was started.
    bool started = false;
    // From here down is the picture start() takes of the input, against which changed() compares.
    QString uid;
    bool followsDefault = false;
    QString defaultUid;
    int sampleRate = 0;
    int channels = 0;

    // On the main thread.
    void fire()
    {
        std::function<void()> call;
        {
            std::lock_guard lock(mutex);
            if (!active || reported)
                return;
            // One report per observation: several checks may notice the same change before the
            // main thread gets here. observeConfigurationChanges() resets it.
            reported = true;
            // Copied out so that the handler runs without the lock; it may itself start or end an
            // observation, which takes the same mutex.
            call = handler;
        }
        if (call)
            call();
    }

    // Whether the input as started is gone or no longer what it was (on any
    // thread; the device layer's list is read under its own lock).
    bool changed()
    {
        std::lock_guard lock(mutex);
        if (!active || reported || !started)
            return false;
        // One look at the list for both questions.
        const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
        // Looks for the strongest change first: the device gone, then another rate or channel
        // count, then another default.
        const QAudioDevice device = findInput(uid, inputs);
        if (device.isNull())
            return true;
        const QAudioFormat format = device.preferredFormat();
        if (format.sampleRate() != sampleRate || format.channelCount() != channels)
            return true;
        // An input picked by the user stays as it is when the default moves; only one opened as
        // the default follows it.
        return followsDefault && QString::fromUtf8(defaultInputDevice(inputs).id()) != defaultUid;
    }

    // On the main thread, after the device list changed.
    void checkDevices()
    {
        if (changed())
            fire();
    }
};

} // namespace

// State of the engine, touched on the audio thread except where noted. The watch is shared, so
// that calls still queued on the main thread can outlive the engine.
struct QtAudioInputEngine::Input {
    QThread thread;
    QObject* worker = nullptr;        // lives on `thread`
    QAudioDevice selected;            // null: the system default
    QAudioDevice inUse;
    QAudioSource* source = nullptr;   // on `thread`
    TapSink* sink = nullptr;          // on `thread`
    int tapFrames = 0;
    Tap tap;
    // Marks a stop of our own making, so that the state handler does not take it for a lost
    // device.
    bool stopping = false;
    std::shared_ptr<Watch> watch = std::make_shared<Watch>();
    QPointer<QObject> watcher;        // on the main thread
    QTimer* poll = nullptr;           // on `thread`, used there only

    // The caller waits until fn has run, which is why the lambdas may hold references to its
    // locals.
    template <typename F>
    void onAudioThread(F&& fn)
    {
        // A blocking call to the current thread would wait for itself forever, so there fn runs
        // directly.
        if (QThread::currentThread() == &thread)
            fn();
        else
            QMetaObject::invokeMethod(worker, std::forward<F>(fn), Qt::BlockingQueuedConnection);
    }
};

QtAudioInputEngine::QtAudioInputEngine()
    : input_(std::make_unique<Input>())
{
    // The device layer is a process-wide singleton; let it come to life on the main thread.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        (void)QMediaDevices::audioInputs();
    input_->thread.setObjectName(QStringLiteral("tavrino.audio-input"));
    // Has no parent, since Qt does not move an object with a parent to another thread.
    input_->worker = new QObject;
    input_->worker->moveToThread(&input_->thread);
    input_->thread.start(QThread::TimeCriticalPriority);
    // Made on the audio thread so that the sink belongs to it. The call waits for the thread's
    // event loop, so the thread must have been started.
    input_->onAudioThread([in = input_.get()] {
        in->sink = new TapSink;
        in->sink->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    });
}

QtAudioInputEngine::~QtAudioInputEngine()
{
    // The watch goes first, so that stopping is not reported as a change. The sink is deleted only
    // after the source writing to it, and while its thread still runs.
    removeObservation();
    stop();
    Input* in = input_.get();
    in->onAudioThread([in] {
        delete in->sink;
        in->sink = nullptr;
    });
    in->thread.quit();
    in->thread.wait();
    delete in->worker; // its thread has ended
    in->worker = nullptr;
}

std::vector<AudioDevice> QtAudioInputEngine::listInputs()
{
    std::vector<AudioDevice> out;
    for (const QAudioDevice& device : QMediaDevices::audioInputs())
        if (auto d = toAudioDevice(device))
            out.push_back(*d);
    return out;
}

std::optional<AudioDevice> QtAudioInputEngine::systemDefaultInput()
{
    return toAudioDevice(defaultInputDevice());
}

std::unique_ptr<VoiceProcessor> QtAudioInputEngine::makeVoiceProcessor()
{
    return WebRtcVoiceProcessor::create();
}

std::vector<AudioDevice> QtAudioInputEngine::inputs()
{
    return listInputs();
}

std::optional<AudioDevice> QtAudioInputEngine::defaultInput()
{
    return systemDefaultInput();
}

// There is no separate unit to look for here; a missing input shows up as an error from start().
bool QtAudioInputEngine::hasInputUnit()
{
    return true;
}

// Takes effect at the next start(); a running source keeps its device. Returns 0, or -1 when the
// id is no longer listed.
int QtAudioInputEngine::selectDevice(const AudioDevice& device)
{
    const QAudioDevice found = findInput(device.uid);
    if (found.isNull())
        return -1; // gone since it was listed
    Input* in = input_.get();
    in->onAudioThread([in, found] { in->selected = found; });
    return 0;
}

// Works out the format the way start() does, so both agree as long as the devices do not change in
// between. An unusable device gives an empty format.
AudioFormat QtAudioInputEngine::inputFormat()
{
    QAudioDevice device;
    Input* in = input_.get();
    in->onAudioThread([in, &device] { device = in->selected; });
    if (device.isNull())
        device = defaultInputDevice();
    const QAudioFormat format = openFormat(device);
    if (!format.isValid())
        return {};
    return AudioFormat{double(format.sampleRate()), format.channelCount(), true};
}

void QtAudioInputEngine::installTap(int frames, Tap tap)
{
    Input* in = input_.get();
    in->onAudioThread([in, frames, &tap] {
        // Read when the input starts. The tap itself is looked up for each buffer, so replacing it
        // works on a running input, but a new size waits for the next start.
        in->tapFrames = frames;
        in->tap = std::move(tap);
    });
}

// Since it waits for the audio thread, no buffer is on its way to the tap once a call from another
// thread returns.
void QtAudioInputEngine::removeTap()
{
    Input* in = input_.get();
    in->onAudioThread([in] {
        in->tap = nullptr;
        if (in->sink)
            in->sink->clear();
    });
}

void QtAudioInputEngine::observeConfigurationChanges(std::function<void()> handler)
{
    // Ends the observation before, so there is at most one watcher and one timer.
    removeObservation();
    Input* in = input_.get();
    {
        std::lock_guard lock(in->watch->mutex);
        in->watch->handler = std::move(handler);
        in->watch->active = true;
        in->watch->reported = false;
    }
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application there is no main thread to report on, so nothing watches.
    if (!app)
        return;
    // Made here without a parent and moved, so that the device object below is created on the main
    // thread, under it.
    auto* watcher = new QObject;
    watcher->moveToThread(app->thread());
    in->watcher = watcher;
    QMetaObject::invokeMethod(watcher, [watcher, watch = in->watch] {
        auto* devices = new QMediaDevices(watcher);
        QObject::connect(devices, &QMediaDevices::audioInputsChanged, watcher, [watch] { watch->checkDevices(); });
    }, Qt::QueuedConnection);
    // Qt 6.4's PulseAudio layer keeps its device list current but does not
    // always signal the change (a source that goes away, for one), and the
    // server quietly moves the stream to another source; so the list is also
    // looked at a few times a second (a cached list, no server call). On the
    // audio thread, which does the device work: the interface's thread is
    // woken only for a change.
    in->onAudioThread([in, app, watch = in->watch] {
        in->poll = new QTimer(in->worker);
        in->poll->setInterval(devicePollMs);
        // The comparison runs on the audio thread and only the report is queued to the main one,
        // where fire() checks again whether the observation still stands.
        QObject::connect(in->poll, &QTimer::timeout, in->worker, [app, watch] {
            if (watch->changed())
                QMetaObject::invokeMethod(app, [watch] { watch->fire(); }, Qt::QueuedConnection);
        });
        in->poll->start();
    });
}

void QtAudioInputEngine::removeObservation()
{
    Input* in = input_.get();
    {
        std::lock_guard lock(in->watch->mutex);
        // Reports already queued find this false and do nothing.
        in->watch->active = false;
        in->watch->handler = nullptr;
    }
    // It lives on the main thread, so its deletion is left to that thread's event loop.
    if (in->watcher)
        in->watcher->deleteLater();
    in->watcher.clear();
    in->onAudioThread([in] {
        // A timer has to be stopped and deleted on the thread it runs on.
        delete in->poll;
        in->poll = nullptr;
    });
}

// Returns nothing on success. An input that is already running also counts as success and is left
// as it is.
std::optional<AudioEngineError> QtAudioInputEngine::start()
{
    std::optional<AudioEngineError> error;
    Input* in = input_.get();
    in->onAudioThread([in, &error] {
        if (in->source)
            return;
        QAudioDevice device = in->selected.isNull() ? defaultInputDevice() : in->selected;
        const QAudioFormat format = openFormat(device);
        if (device.isNull() || !format.isValid()) {
            error = AudioEngineError{describe(QAudio::OpenError)};
            return;
        }
        // The sink gets a small forwarder instead of the tap, so that it picks up whatever tap is
        // installed at that moment.
        in->sink->configure(format, in->tapFrames, [in](const AudioBuffer& buffer) {
            if (in->tap)
                in->tap(buffer);
        });
        in->stopping = false;
        in->source = new QAudioSource(device, format);
        // Reports only a stop that came with an error and was not asked for; the report is queued,
        // leaving this thread free of the handler.
        QObject::connect(in->source, &QAudioSource::stateChanged, in->worker, [in](QAudio::State state) {
            if (state != QAudio::StoppedState || in->stopping || !in->source || in->source->error() == QAudio::NoError)
                return;
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, [watch = in->watch] { watch->fire(); }, Qt::QueuedConnection);
        });
        in->source->start(in->sink);
        // A failed start shows as an error or just as a stopped state; the latter carries no error
        // of its own and is described as a failure to open.
        if (in->source->error() != QAudio::NoError || in->source->state() == QAudio::StoppedState) {
            error = AudioEngineError{describe(in->source->error() == QAudio::NoError ? QAudio::OpenError : in->source->error())};
            // Keeps the state handler quiet while the source is taken down, since the caller
            // learns of the failure from the return value.
            in->stopping = true;
            delete in->source;
            in->source = nullptr;
            return;
        }
        in->inUse = device;
        // Held to the end, so that changed() cannot see a half-written picture.
        std::lock_guard lock(in->watch->mutex);
        in->watch->started = true;
        in->watch->uid = QString::fromUtf8(device.id());
        in->watch->followsDefault = in->selected.isNull();
        in->watch->defaultUid = QString::fromUtf8(defaultInputDevice().id());
        // The device's preferred format is noted, the same one changed() reads later.
        in->watch->sampleRate = device.preferredFormat().sampleRate();
        in->watch->channels = device.preferredFormat().channelCount();
    });
    return error;
}

void QtAudioInputEngine::stop()
{
    Input* in = input_.get();
    in->onAudioThread([in] {
        {
            std::lock_guard lock(in->watch->mutex);
            // Cleared even when nothing is running, so the poll stops comparing before the source
            // goes away.
            in->watch->started = false;
        }
        if (!in->source)
            return;
        // Set before stop(), which makes the source change its state.
        in->stopping = true;
        in->source->stop();
        delete in->source;
        in->source = nullptr;
        in->inUse = QAudioDevice();
    });
}

// Gives nothing while the input is stopped, because stop() resets inUse to a null device.
std::optional<AudioDevice> QtAudioInputEngine::currentDevice()
{
    QAudioDevice device;
    Input* in = input_.get();
    in->onAudioThread([in, &device] { device = in->inUse; });
    return toAudioDevice(device);
}
