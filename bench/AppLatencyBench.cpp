// The running application against the test sound server, with the tiny
// recogniser model and a translator that answers at once (8 targets): the
// time from the end of each played sentence to its hub entry, to the audience
// event-stream frame that carries it and to its line in the Markdown
// transcript; the main thread's busy time (event dispatch) per sentence, and
// per second of running recognition on silence; and the resident memory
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
#include <QThread>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

void report(const char* what, std::vector<double> ms)
{
    if (ms.empty()) {
        std::printf("%-28s no samples\n", what);
        return;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-28s median %7.1f ms  max %7.1f ms  (%zu)\n", what, ms[ms.size() / 2], ms.back(), ms.size());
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
    TestSupport::waitUntil([] { return false; }, 1000);
    const long idle = AppBenchRig::residentKiB();

    AppBenchRig::Viewer viewer(port, "benchmark1");
    if (!viewer.waitConnected(15'000)) {
        std::fprintf(stderr, "the audience server took no viewer\n");
        return 1;
    }

    c.start();
    TestSupport::waitUntil([&] { return app.engine().isLoaded(); }, 30'000);
    const long loaded = AppBenchRig::residentKiB();

    // The main thread's busy time while recognition runs on silence: the
    // base that each sentence's window is measured against.
    TestSupport::waitUntil([] { return false; }, 3000);   // the start's own work settles first
    qapp.resetBreakdown();
    const qint64 baseFrom = qapp.busyNs();
    QElapsedTimer baseWindow;
    baseWindow.start();
    TestSupport::waitUntil([] { return false; }, 5000);
    const double baseNsPerMs = double(qapp.busyNs() - baseFrom) / double(baseWindow.elapsed());
    qapp.printBreakdown(8, double(baseWindow.elapsed()) / 1000.0, "per second on silence");

    qapp.resetBreakdown();  // the sentences' dispatches alone from here
    // Under callgrind: the instruction counts of the sentences alone.
    CALLGRIND_ZERO_STATS;
    const QString recording = sound.speechRecording(1);
    std::vector<double> toEntry, toFrame, toLine, busyMs, cpuMs, windowMs;
    QByteArray stream;
    auto markdownSize = [&] {
        qint64 size = 0;
        for (const QFileInfo& f : QDir(transcripts).entryInfoList({QStringLiteral("*.md")}, QDir::Files))
            size += f.size();
        return size;
    };
    for (int i = 0; i < sentences; ++i) {
        const int entriesBefore = int(c.hub().entries().size());
        stream.clear();
        const qint64 mdBefore = markdownSize();
        const qint64 busyFrom = qapp.busyNs();
        const qint64 cpuFrom = qapp.busyCpuNs();
        QElapsedTimer window;
        window.start();
        // The speaker plays on a thread of its own: its process's pipes are
        // no work of the application's.
        {
            const QStringList arguments = SoundServer::playArguments(recording);
            std::unique_ptr<QThread> player(
                QThread::create([arguments] { QProcess::execute(QStringLiteral("paplay"), arguments); }));
            player->start();
            TestSupport::waitUntil([&] { return player->isFinished(); }, 30'000);
            player->wait();
        }
        QElapsedTimer sinceEnd;
        sinceEnd.start();
        double entry = -1, frame = -1, line = -1;
        TestSupport::waitUntil([&] {
            stream += viewer.take();
            const double now = double(sinceEnd.nsecsElapsed()) / 1e6;
            if (entry < 0 && c.hub().entries().size() > entriesBefore)
                entry = now;
            // The first frame that carries the new entry.
            if (frame < 0 && entry >= 0 && stream.contains(Json::uuidText(c.hub().entries().last().id).toUtf8()))
                frame = now;
            if (line < 0 && markdownSize() > mdBefore)
                line = now;
            return entry >= 0 && frame >= 0 && line >= 0;
        }, 10'000);
        if (entry >= 0)
            toEntry.push_back(entry);
        if (frame >= 0)
            toFrame.push_back(frame);
        if (line >= 0)
            toLine.push_back(line);
        TestSupport::waitUntil([] { return false; }, 300);
        busyMs.push_back(double(qapp.busyNs() - busyFrom) / 1e6);
        cpuMs.push_back(double(qapp.busyCpuNs() - cpuFrom) / 1e6);
        windowMs.push_back(double(window.elapsed()));
    }
    CALLGRIND_DUMP_STATS_AT("sentences");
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
    std::printf("main-thread busy on silence: %.2f ms per second\n", baseNsPerMs * 1000 / 1e6);
    qapp.printBreakdown(12, sentences, "per sentence");
    std::printf("resident memory: idle %ld KiB, engine loaded %ld KiB, after the sentences %ld KiB\n", idle,
                loaded, after);
    c.pause();
    return 0;
}
