// Feeds a WAV file through a real SpeechEngine and prints the events with timings.
//
//   SpeechReplay FILE.wav [MODELS_FOLDER] [--realtime]
//
// MODELS_FOLDER holds sense-voice/model.int8.onnx (or model.onnx), tokens.txt
// and silero_vad.onnx; by default the application's models folder.

#include "audio/SpeechEngine.h"
#include "audio/WavFile.h"
#include "settings/Paths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <thread>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool realtime = args.removeAll(QStringLiteral("--realtime")) > 0;
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: SpeechReplay FILE.wav [MODELS_FOLDER] [--realtime]\n");
        return 2;
    }
    const QString models = args.size() > 1 ? args[1] : Paths::models();

    std::vector<float> samples;
    try {
        samples = WavFile::read16k(args[0]);
    } catch (const EngineError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message));
        return 1;
    }
    std::printf("audio: %.2f s\n", double(samples.size()) / 16000.0);

    SpeechEngine engine;
    QElapsedTimer clock;
    clock.start();
    engine.onEvent = [&](const SpeechEvent& e) {
        const char* kind = e.kind == SpeechEvent::Kind::Partial ? "partial"
                           : e.kind == SpeechEvent::Kind::Final ? "final"
                                                                : "cancel";
        std::printf("%8.3f s  %-7s lang=%-4s dur=%6.2f cost=%6.3f  %s\n", double(clock.nsecsElapsed()) / 1e9, kind,
                    qPrintable(e.lang), e.duration, e.cost, qPrintable(e.text));
        std::fflush(stdout);
    };

    int status = 0;
    engine.load(ASRModelPaths(models), SpeechOptions(), [&](std::optional<EngineError> error) {
        if (error) {
            std::fprintf(stderr, "load failed: %s\n", qPrintable(error->message));
            status = 1;
            app.quit();
            return;
        }
        std::printf("engine load: %.3f s\n", double(clock.nsecsElapsed()) / 1e9);
        clock.restart();
        // Feed in 4096-sample buffers, as the capture does.
        for (size_t at = 0; at < samples.size(); at += 4096) {
            engine.send(std::vector<float>(samples.begin() + ptrdiff_t(at),
                                           samples.begin() + ptrdiff_t(std::min(samples.size(), at + 4096))));
            if (realtime) {
                QThread::usleep(256000);
                QCoreApplication::processEvents();
            }
        }
        engine.flush();
        std::thread([&engine, &app, &clock] {
            engine.waitForQueue();
            std::printf("processed: %.3f s after the first buffer\n", double(clock.nsecsElapsed()) / 1e9);
            QMetaObject::invokeMethod(&app, [&app] { QTimer::singleShot(0, &app, &QCoreApplication::quit); },
                                      Qt::QueuedConnection);
        }).detach();
    });
    app.exec();
    return status;
}
