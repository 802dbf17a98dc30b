// Figures of the neural translation path with a synthetic model of Marian-base
// size (random weights; bench/make_synthetic_marian.py writes it):
//  1. the time to load a pair (both graphs) and the memory it then holds;
//  2. the time per sentence per target, 20 source tokens to 20 tokens, with
//     1 and 4 runtime threads (p50 and p95 over the runs; the first sentence
//     after the load is reported apart), continuing from the decoder's past
//     and recomputing every prefix;
//  3. all 8 targets of one Chinese sentence through the backend: English
//     directly, the 7 others through English (8 packs, each on its own
//     thread, the English leg run once), wall time from the first text sent
//     to the last answer.
// Run by hand (writes the models first if they are missing, about a minute):
//   taskset -c 0-3 build/bench/MarianBench [--fp32] [--runs N] [--folder DIR]

#include "net/HttpClient.h"
#include "packs/TranslationPackStore.h"
#include "platform/MarianBackend.h"
#include "platform/MarianModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

const QString kSentence = QStringLiteral("abcdefghijklmnopqr");  // 19 pieces + end mark = 20 tokens

// Another sentence of the same length for each round, so that no answer comes
// from the packs' recent translations.
QString sentence(int round)
{
    const int shift = round % int(kSentence.size());
    return kSentence.mid(shift) + kSentence.left(shift);
}
constexpr int kNewTokens = 20;

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

double residentMB()
{
    QFile file(QStringLiteral("/proc/self/statm"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = file.readAll().split(' ');
    return fields.size() > 1 ? double(fields[1].toLongLong()) * double(sysconf(_SC_PAGESIZE)) / 1048576.0 : 0;
}

bool ensureModel(const QString& folder, bool int8)
{
    if (QFileInfo::exists(folder + QStringLiteral("/decoder_model.onnx")))
        return true;
    std::printf("writing the synthetic model to %s ...\n", qPrintable(folder));
    QStringList arguments{QStringLiteral(TAVRINO_SOURCE_DIR "/bench/make_synthetic_marian.py"), folder};
    if (int8)
        arguments << QStringLiteral("--int8");
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedChannels);
    python.start(QStringLiteral("/usr/bin/python3"), arguments);
    return python.waitForFinished(-1) && python.exitCode() == 0;
}

void perSentence(const QString& folder, int threads, int runs)
{
    MarianModel::Options options;
    options.threads = threads;
    options.maxNewTokens = kNewTokens;
    const double before = residentMB();
    QElapsedTimer timer;
    timer.start();
    QString error;
    const auto model = MarianModel::load(folder, options, &error);
    if (!model) {
        std::printf("load failed: %s\n", qPrintable(error));
        return;
    }
    const double loadMs = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    if (!model->translate(kSentence, &error)) {
        std::printf("translation failed: %s\n", qPrintable(error));
        return;
    }
    const double firstMs = double(timer.nsecsElapsed()) / 1e6;
    const double held = residentMB() - before;
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        timer.restart();
        model->translate(kSentence, &error);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // Only the first model of the process shows its memory: later ones reuse
    // what the allocator kept of the ones before.
    static bool first = true;
    const QString memory = first ? QStringLiteral(", memory held %1 MB").arg(qRound(held)) : QString();
    first = false;
    std::printf("%s, %d thread%s: load %.0f ms%s, first sentence %.0f ms, then p50 %.0f ms, p95 %.0f ms\n",
                model->usesPast() ? "with past" : "no past  ", threads, threads == 1 ? " " : "s", loadMs,
                qPrintable(memory), firstMs, percentile(ms, 0.5), percentile(ms, 0.95));
}

// The model's files but the with-past decoder, linked into `into`.
QString withoutPast(const QString& folder, const QTemporaryDir& into)
{
    for (const QString& name : TranslationPackTable::fileNames()) {
        if (name != QLatin1String("decoder_with_past_model.onnx"))
            QFile::link(QDir(folder).filePath(name), into.filePath(name));
    }
    return into.path();
}

void eightTargets(const QString& folder, int threads, int runs)
{
    const char* const targets[] = {"en", "ja", "ko", "fr", "de", "es", "ru", "it"};
    QTemporaryDir root;
    TranslationPackTable table;
    // Chinese→English, and English→each other target: the way the table
    // serves a Chinese speaker, seven of the eight targets through English.
    for (const char* target : targets) {
        TranslationPackInfo info;
        const bool english = qstrcmp(target, "en") == 0;
        info.source = english ? QStringLiteral("zh-Hans") : QStringLiteral("en");
        info.target = QString::fromLatin1(target);
        info.id = (english ? QStringLiteral("zh-") : QStringLiteral("en-")) + info.target;
        info.pack.id = info.id;
        info.pack.version = 1;
        table.packs.append(info);
        // An installed pack: the model's files linked into the store's folder.
        const QString pack = root.filePath(info.id + QStringLiteral("-v1"));
        QDir().mkpath(pack);
        for (const QString& name : TranslationPackTable::fileNames()) {
            if (QFile::exists(QDir(folder).filePath(name)))
                QFile::link(QDir(folder).filePath(name), QDir(pack).filePath(name));
        }
        QFile(pack + QStringLiteral("/.complete")).open(QIODevice::WriteOnly);
    }
    HttpClient http;
    TranslationPackStore store(http, {}, table, Clock::system(), root.path());
    MarianModel::Options options;
    options.threads = threads;
    options.maxNewTokens = kNewTokens;
    MarianBackend backend(store, options);
    std::vector<std::shared_ptr<TranslationSession>> sessions;
    for (const char* target : targets)
        sessions.push_back(backend.makeSession(QStringLiteral("zh-Hans"), QString::fromLatin1(target)));

    int rounds = 0;
    const auto round = [&]() -> double {
        const QString text = sentence(rounds++);
        int answered = 0;
        int failed = 0;
        QElapsedTimer timer;
        timer.start();
        for (const auto& session : sessions) {
            session->translate(text, [&](TranslationOutcome outcome) {
                ++answered;
                if (!outcome.text)
                    ++failed;
            });
        }
        while (answered < int(sessions.size()))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (failed)
            std::printf("  %d of 8 failed\n", failed);
        return double(timer.nsecsElapsed()) / 1e6;
    };
    const double before = residentMB();
    const double first = round();  // loads the eight models
    const double held = residentMB() - before;
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i)
        ms.push_back(round());
    std::printf("8 targets, %d runtime thread%s per pair: first sentence (with the loads) %.0f ms, memory %.0f MB; "
                "then p50 %.0f ms, p95 %.0f ms\n",
                threads, threads == 1 ? "" : "s", first, held, percentile(ms, 0.5), percentile(ms, 0.95));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool int8 = !args.contains(QStringLiteral("--fp32"));
    int runs = 10;
    if (const qsizetype i = args.indexOf(QStringLiteral("--runs")); i > 0 && i + 1 < args.size())
        runs = std::max(1, args.at(i + 1).toInt());
    QString folder = QDir::tempPath() + (int8 ? QStringLiteral("/tavrino-marian-base-int8")
                                             : QStringLiteral("/tavrino-marian-base-fp32"));
    if (const qsizetype i = args.indexOf(QStringLiteral("--folder")); i > 0 && i + 1 < args.size())
        folder = args.at(i + 1);
    if (const QString error = MarianModel::checkRuntime(); !error.isEmpty()) {
        std::printf("%s\n", qPrintable(error));
        return 1;
    }
    if (!ensureModel(folder, int8)) {
        std::printf("could not write the model\n");
        return 1;
    }
    std::printf("Marian-base synthetic model (%s), 20 → 20 tokens, %d runs\n", int8 ? "int8" : "fp32", runs);
    QTemporaryDir plain;
    const QString noPast = withoutPast(folder, plain);
    perSentence(folder, 1, runs);
    perSentence(folder, 4, runs);
    perSentence(noPast, 1, runs);
    perSentence(noPast, 4, runs);
    eightTargets(folder, 1, runs);
    eightTargets(folder, 4, std::max(1, runs / 2));
    eightTargets(noPast, 1, runs);
    return 0;
}
