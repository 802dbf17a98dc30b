// The running application through one hour of speech, replayed faster than
// real time: the audio-input binding of every capture is a replay of one
// spoken sentence and a pause, looped and delivered in the device's buffer
// size at SPEED times real time, so the whole path runs as for a live input
// (capture, detector, tiny recogniser, hub, 8 translations by a translator
// that answers at once, Markdown and SRT transcripts, audience stream with a
// connected viewer). Every five minutes of replayed speech it prints the
// resident memory, the sentences entered and the main thread's busy time per
// sentence. That last figure is what an operator gets only at 1× (SPEED 1):
// faster, several entries share one frame of each window and one reading of
// each timer, and it comes out several times too small.
// Run by hand: AppHourBench [SPEED] [MINUTES]   (defaults 40, 60; the main
// thread's figure: AppHourBench 1 10)

#include "AppBenchRig.h"
#include "AppController.h"
#include "Application.h"
#include "MainThreadBusy.h"
#include "StopRun.h"
#include "audio/AudioInputEngine.h"
#include "audio/SpeechEngine.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "support/SpeechTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

constexpr double rate = 16000;

// The looped recording and how much of it has been delivered, shared by
// every capture the application makes.
struct Replay {
    std::vector<float> loop;
    double speed = 40;
    std::atomic<qint64> delivered{0};   // samples
};

// An input device that plays the replay into the tap on its own thread.
class ReplayInput final : public AudioInputEngine {
public:
    explicit ReplayInput(std::shared_ptr<Replay> replay) : replay_(std::move(replay)) {}
    ~ReplayInput() override { halt(); }

    std::unique_ptr<VoiceProcessor> makeVoiceProcessor() override { return nullptr; }
    std::vector<AudioDevice> inputs() override { return {device()}; }
    std::optional<AudioDevice> defaultInput() override { return device(); }
    bool hasInputUnit() override { return true; }
    int selectDevice(const AudioDevice&) override { return 0; }
    AudioFormat inputFormat() override { return AudioFormat{rate, 1, true}; }
    void installTap(int frames, Tap tap) override
    {
        frames_ = frames;
        tap_ = std::move(tap);
    }
    void removeTap() override { halt(); }
    void observeConfigurationChanges(std::function<void()>) override {}
    void removeObservation() override {}
    std::optional<AudioEngineError> start() override
    {
        running_ = true;
        thread_ = std::thread([this] { play(); });
        return std::nullopt;
    }
    void stop() override { halt(); }
    std::optional<AudioDevice> currentDevice() override { return device(); }

private:
    static AudioDevice device()
    {
        AudioDevice d;
        d.id = 1;
        d.uid = QStringLiteral("replay");
        d.name = QStringLiteral("Replay");
        d.channels = 1;
        return d;
    }

    void play()
    {
        const auto started = std::chrono::steady_clock::now();
        qint64 sent = 0;
        std::size_t at = 0;
        while (running_) {
            AudioBuffer buffer;
            buffer.format = inputFormat();
            buffer.frameLength = frames_;
            buffer.samples.resize(std::size_t(frames_));
            for (float& s : buffer.samples) {
                s = replay_->loop[at];
                at = (at + 1) % replay_->loop.size();
            }
            if (tap_)
                tap_(buffer);
            sent += frames_;
            replay_->delivered += frames_;
            // Keep to SPEED times real time.
            const auto due = started + std::chrono::nanoseconds(qint64(double(sent) / rate / replay_->speed * 1e9));
            std::this_thread::sleep_until(due);
        }
    }

    void halt()
    {
        running_ = false;
        if (thread_.joinable())
            thread_.join();
    }

    std::shared_ptr<Replay> replay_;
    int frames_ = 1600;
    Tap tap_;
    std::atomic<bool> running_{false};
    std::thread thread_;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    BusyApplication qapp(argc, argv);
    auto replay = std::make_shared<Replay>();
    // With a decimal point whatever the locale, which the application
    // object has taken from the environment (atof would read "2.5" as 2 in a
    // decimal-comma one).
    bool speedRead = true;
    replay->speed = argc > 1 ? std::max(1.0, QByteArray(argv[1]).toDouble(&speedRead)) : 40.0;
    if (!speedRead)
        stopRun(QStringLiteral("SPEED must be a number, such as 40 or 2.5"));
    const int minutes = argc > 2 ? std::max(1, atoi(argv[2])) : 60;

    // One sentence of about two seconds and a pause of 1.5 s.
    replay->loop = SpeechTest::speak(QStringLiteral("Good evening and welcome to the conference."));
    if (replay->loop.empty())
        return 1;
    const std::size_t speech = replay->loop.size();
    const std::vector<float> pause = SpeechTest::silence(1.5);
    replay->loop.insert(replay->loop.end(), pause.begin(), pause.end());
    const double loopSeconds = double(replay->loop.size()) / rate;

    AppBenchRig rig;
    if (!rig.prepare())
        return 1;
    AppSettings& settings = rig.settings;
    settings.setTranscriptSRT(true);
    const QString& transcripts = rig.transcripts;
    const quint16 port = rig.port;

    Application app(settings, Application::Options{rig.models, false, {}, nullptr, &rig.backend,
                                                   [replay] { return std::make_unique<ReplayInput>(replay); }});
    AppController& c = app.controller();
    qapp.idleFor(1000);
    const long idle = AppBenchRig::residentKiB();

    AppBenchRig::Viewer viewer(port, "benchmark1");
    if (!viewer.waitConnected(15'000)) {
        std::fprintf(stderr, "the audience server took no viewer\n");
        return 1;
    }
    qint64 streamBytes = 0;

    // Entries as the hub hands them on (the hub itself keeps only the last few).
    qint64 entered = 0;
    QObject::connect(&c.hub(), &SubtitleHub::entriesChanged, &qapp, [&, last = QUuid()]() mutable {
        const QList<SubtitleEntry>& entries = c.hub().entries();
        if (entries.isEmpty() || entries.last().id == last)
            return;
        // Count the new ones at the end since the last seen.
        qsizetype i = entries.size();
        while (i > 0 && entries[i - 1].id != last)
            --i;
        entered += entries.size() - i;
        last = entries.last().id;
    });

    std::printf("replay: %.1f s loop (%.1f s speech), %.0fx real time, %d minutes\n", loopSeconds,
                double(speech) / rate, replay->speed, minutes);
    if (replay->speed > 1)
        std::printf("(busy ms/entry below is smaller than an operator's: run at 1x for that figure)\n");
    c.start();
    qapp.require([&] { return app.engine().isLoaded(); }, 30'000, "the engine to load", 50);
    const long loaded = AppBenchRig::residentKiB();
    std::printf("resident memory: idle %ld KiB, engine loaded %ld KiB\n", idle, loaded);
    std::printf("%8s %10s %10s %10s %14s %12s\n", "minute", "RSS KiB", "loops", "entries", "busy ms/entry",
                "wall s");

    QElapsedTimer wall;
    wall.start();
    const qint64 step = qint64(5 * 60 * rate);
    qint64 nextReport = step;
    qint64 busyFrom = qapp.busyNs();
    qint64 enteredFrom = 0;
    long peak = loaded;
    const qint64 end = qint64(minutes) * 60 * qint64(rate);
    while (replay->delivered < end) {
        qapp.require(
            [&] {
                streamBytes += viewer.take().size();
                return replay->delivered >= nextReport;
            },
            600'000, "the next five minutes of speech", 100);
        const long rss = AppBenchRig::residentKiB();
        peak = std::max(peak, rss);
        const qint64 newEntries = entered - enteredFrom;
        const double busy = double(qapp.busyNs() - busyFrom) / 1e6;
        std::printf("%8lld %10ld %10.0f %10lld %14.2f %12.1f\n", qlonglong(nextReport / qint64(rate) / 60), rss,
                    double(replay->delivered) / double(replay->loop.size()), qlonglong(entered),
                    newEntries > 0 ? busy / double(newEntries) : 0.0, double(wall.elapsed()) / 1000);
        std::fflush(stdout);
        busyFrom = qapp.busyNs();
        enteredFrom = entered;
        nextReport += step;
    }
    c.pause();
    qapp.idleFor(2000);
    streamBytes += viewer.take().size();
    qint64 transcriptBytes = 0;
    for (const QFileInfo& f : QDir(transcripts).entryInfoList(QDir::Files))
        transcriptBytes += f.size();
    std::printf("peak resident memory %ld KiB; %lld entries; audience stream %lld KiB; transcripts %lld KiB\n", peak,
                qlonglong(entered), qlonglong(streamBytes / 1024), qlonglong(transcriptBytes / 1024));
    return 0;
}
