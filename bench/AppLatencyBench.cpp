// The running application against the test sound server, with the tiny
// recogniser model and a translator that answers at once (8 targets): the
// time from the end of each played sentence to its hub entry, to the audience
// event-stream frame that carries it and to its line in the Markdown
// transcript; the main thread's busy time (event dispatch) per sentence, the
// times it was woken in that window, and its busy time per second of running
// recognition on silence; and the resident memory
// idle, with the engine loaded and after the sentences.
// Run by hand: AppLatencyBench [SENTENCES]
// Instruction counts of the main thread's dispatches during the sentences
// alone, which the load of other processes does not change:
//   valgrind --tool=callgrind --separate-threads=yes --collect-atstart=no
//     --toggle-collect='BusyApplication::notify*' AppLatencyBench 4
// (the dump named "sentences" of thread 1; sentences may merge under it).

#include "platform/QtAudioInputEngine.h"
#include "AppBenchRig.h"
#include "AppController.h"
#include "MainThreadBusy.h"
#include "Percentile.h"
#include "ProcStatus.h"
#include "Application.h"
#include "audio/SpeechEngine.h"
#include "base/Json.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "support/SoundServer.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// The median (nearest rank, as every benchmark's percentiles) and the
// largest of `values`, in `unit` with `decimals`.
void report(const char* what, const std::vector<double>& values, const char* unit = "ms", int decimals = 1)
{
    if (values.empty()) {
        std::printf("%-28s no samples\n", what);
        return;
    }
    std::printf("%-28s median %7.*f %s  max %7.*f %s  (%zu)\n", what, decimals, percentile(values, 0.5), unit,
                decimals, *std::max_element(values.begin(), values.end()), unit, values.size());
}

// How often the calling thread has gone to sleep so far: the kernel's count
// of its voluntary context switches. On the main thread, each is a wait in
// the event loop that a later event ended, so the difference over a window
// is the number of times the thread was woken in it.
long sleepsOfThisThread()
{
    return procStatus("voluntary_ctxt_switches", "/proc/thread-self/status");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    SoundServer sound;   // before Qt Multimedia looks at the devices
    if (!sound.start()) {
        std::fprintf(stderr, "sound server: %s\n", qPrintable(sound.error()));
        return 1;
    }
    BusyApplication qapp(argc, argv);
    const int sentences = argc > 1 ? std::max(1, atoi(argv[1])) : 10;

    AppBenchRig rig;
    if (!rig.prepare())
        return 1;
    AppSettings& settings = rig.settings;
    const QString& transcripts = rig.transcripts;
    const quint16 port = rig.port;

    Application app(settings, Application::Options{rig.models, false, {}, nullptr, &rig.backend,
                                                   [] { return std::make_unique<QtAudioInputEngine>(); }});
    AppController& c = app.controller();
    qapp.idleFor(1000);
    const long idle = AppBenchRig::residentKiB();

    AppBenchRig::Viewer viewer(port, "benchmark1");
    if (!viewer.waitConnected(15'000)) {
        std::fprintf(stderr, "the audience server took no viewer\n");
        return 1;
    }

    c.start();
    qapp.require([&] { return app.engine().isLoaded(); }, 30'000, "the engine to load", 50);
    const long loaded = AppBenchRig::residentKiB();

    // The main thread's busy time while recognition runs on silence: the
    // base that each sentence's window is measured against.
    qapp.idleFor(3000);   // the start's own work settles first
    qapp.resetBreakdown();
    const qint64 baseFrom = qapp.busyNs();
    QElapsedTimer baseWindow;
    baseWindow.start();
    qapp.idleFor(5000);
    const double baseNsPerMs = double(qapp.busyNs() - baseFrom) / double(baseWindow.elapsed());
    qapp.printBreakdown(8, double(baseWindow.elapsed()) / 1000.0, "per second on silence");

    qapp.resetBreakdown();  // the sentences' dispatches alone from here
    // Under callgrind: the instruction counts of the sentences alone.
    CALLGRIND_ZERO_STATS;
    const QString recording = sound.speechRecording(1);
    std::vector<double> toEntry, toFrame, toLine, busyMs, cpuMs, windowMs, wakeUps, busyPerWakeUp;
    using Time = std::chrono::steady_clock::time_point;
    // The Markdown transcripts' size, the files looked up once a sentence
    // (the watcher reads their sizes every millisecond).
    auto markdownFiles = [&] {
        std::vector<QByteArray> files;
        for (const QFileInfo& f : QDir(transcripts).entryInfoList({QStringLiteral("*.md")}, QDir::Files))
            files.push_back(QFile::encodeName(f.absoluteFilePath()));
        return files;
    };
    auto markdownSize = [](const std::vector<QByteArray>& files) {
        qint64 size = 0;
        for (const QByteArray& file : files)
            if (struct stat st{}; ::stat(file.constData(), &st) == 0)
                size += st.st_size;
        return size;
    };
    // Each leg is noted where it happens, none by the main thread looking:
    // the hub's entry as the hub announces it, the frame by the viewer's
    // thread as its bytes arrive, the transcript's growth by a watcher
    // thread of the benchmark's.
    std::mutex noted;
    std::optional<Time> ended, entryAt, frameAt, lineAt;
    const auto note = [&](std::optional<Time>& leg, Time when) {
        {
            const std::lock_guard lock(noted);
            if (!leg)
                leg = when;
        }
        qapp.check();
    };
    const auto all = [&] {
        const std::lock_guard lock(noted);
        return ended && entryAt && frameAt && lineAt;
    };
    int entriesBefore = 0;
    QObject watch;
    QObject::connect(&c.hub(), &SubtitleHub::entriesChanged, &watch, [&] {
        const QList<SubtitleEntry>& entries = c.hub().entries();
        if (int(entries.size()) <= entriesBefore)
            return;
        bool first = false;
        {
            const std::lock_guard lock(noted);
            first = !entryAt;
        }
        if (!first)
            return;
        note(entryAt, std::chrono::steady_clock::now());
        // The first frame that carries the new entry.
        viewer.await(Json::uuidText(entries.last().id).toUtf8(), [&](Time when) { note(frameAt, when); });
    });
    for (int i = 0; i < sentences; ++i) {
        entriesBefore = int(c.hub().entries().size());
        viewer.take();
        {
            const std::lock_guard lock(noted);
            ended.reset();
            entryAt.reset();
            frameAt.reset();
            lineAt.reset();
        }
        const std::vector<QByteArray> markdown = markdownFiles();
        const qint64 mdBefore = markdownSize(markdown);
        std::atomic<bool> stop = false;
        std::thread transcript([&] {
            while (!stop && markdownSize(markdown) <= mdBefore)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!stop)
                note(lineAt, std::chrono::steady_clock::now());
        });
        const qint64 busyFrom = qapp.busyNs();
        const qint64 cpuFrom = qapp.busyCpuNs();
        const long sleptBefore = sleepsOfThisThread();
        QElapsedTimer window;
        window.start();
        // The speaker plays on a thread of its own: its process's pipes are
        // no work of the application's.
        const QStringList arguments = SoundServer::playArguments(recording);
        std::thread player([&] {
            QProcess::execute(QStringLiteral("paplay"), arguments);
            note(ended, std::chrono::steady_clock::now());
        });
        qapp.require(all, 40'000, "the sentence's entry, audience frame and transcript line");
        player.join();
        stop = true;
        transcript.join();
        const auto since = [&](const std::optional<Time>& at, std::vector<double>& into) {
            if (at && ended)
                into.push_back(std::max(0.0, std::chrono::duration<double, std::milli>(*at - *ended).count()));
        };
        since(entryAt, toEntry);
        since(frameAt, toFrame);
        since(lineAt, toLine);
        qapp.idleFor(300);
        busyMs.push_back(double(qapp.busyNs() - busyFrom) / 1e6);
        cpuMs.push_back(double(qapp.busyCpuNs() - cpuFrom) / 1e6);
        windowMs.push_back(double(window.elapsed()));
        if (const long slept = sleepsOfThisThread(); slept >= 0 && sleptBefore >= 0 && slept > sleptBefore) {
            wakeUps.push_back(double(slept - sleptBefore));
            busyPerWakeUp.push_back(busyMs.back() / wakeUps.back());
        }
    }
    CALLGRIND_DUMP_STATS_AT("sentences");
    viewer.take(); // nothing awaited any more: the legs' notes go before the viewer
    const long after = AppBenchRig::residentKiB();

    std::printf("sentences played: %d, hub entries: %lld, frames matched to their sentence: %zu\n", sentences,
                qlonglong(c.hub().entries().size()), toFrame.size());
    // Every target must really be translated, or the figures leave legs out.
    int translated = 0;
    for (const SubtitleEntry& e : c.hub().entries())
        translated += int(e.translations.size());
    std::printf("translations: %d of %lld\n", translated,
                qlonglong(c.hub().entries().size()) * qlonglong(settings.targets().size()));
    report("end of audio -> hub entry", toEntry);
    report("end of audio -> SSE frame", toFrame);
    report("end of audio -> transcript", toLine);
    // The busy time of a sentence's whole window (playing, recognising,
    // translating, writing), beside what the same window costs on silence.
    report("main-thread busy / sentence", busyMs);
    report("  of it on the CPU", cpuMs);
    report("  sentence window", windowMs);
    // What the busy time is spread over: each wake-up of the main thread
    // (the benchmark's own few, its waiter's checks, included).
    report("  main-thread wake-ups", wakeUps, "");
    report("  busy per wake-up", busyPerWakeUp, "ms", 3);
    std::printf("main-thread busy on silence: %.2f ms per second\n", baseNsPerMs * 1000 / 1e6);
    qapp.printBreakdown(12, sentences, "per sentence");
    std::printf("resident memory: idle %ld KiB, engine loaded %ld KiB, after the sentences %ld KiB\n", idle,
                loaded, after);
    c.pause();
    return 0;
}
