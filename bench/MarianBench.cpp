// Figures of the neural translation path with a synthetic model of Marian-base
// size (random weights; bench/make_synthetic_marian.py writes it), in each
// decoder layout: the merged decoder (one graph, weights once), the two graphs
// of the decoder and the decoder that continues from its past, and the plain
// decoder alone (every step recomputes the prefix):
//  1. the memory a process holds with 1, 4 and 8 packs loaded, each count in
//     a fresh process of its own, against the packs' files on disk; and for
//     the merged decoder, what a process holds once eight lanes' sessions
//     are made at once through the backend, beside the most it held while
//     their packs loaded (VmHWM);
//  2. the time to load a pair and the time per sentence per target, 20
//     source tokens to 20 tokens, with 1 and 4 runtime threads (p50 and p95
//     over the runs; the first sentence after the load is reported apart);
//  3. all 8 targets of one Chinese sentence through the backend: English
//     directly, the 7 others through English (8 packs, each on its own
//     thread, the English leg run once), wall time from the first text sent
//     to the last answer. The model's answer depends on its source and every
//     round sends another sentence, so every leg decodes; the runs the models
//     made are counted and printed to show it. The wait for the answers
//     sleeps in the event loop, so it takes no core from the models.
// Run by hand (writes the models first if they are missing, a few minutes):
//   taskset -c 0-3 build/bench/MarianBench [--fp32] [--runs N] [--folder DIR] [--layout merged|two|no]

#include "ChildRun.h"
#include "Percentile.h"
#include "ProcStatus.h"
#include "net/HttpClient.h"
#include "packs/TranslationPackStore.h"
#include "platform/MarianBackend.h"
#include "platform/MarianModel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

// The longest a child run of this program may take (eight packs loaded).
constexpr int kChildLimitMs = 10 * 60 * 1000;

const QString kSentence = QStringLiteral("abcdefghijklmnopqr");  // 19 pieces + end mark = 20 tokens

// Another sentence of the same length for each round, so that no answer comes
// from the packs' recent translations.
QString sentence(int round)
{
    const int shift = round % int(kSentence.size());
    return kSentence.mid(shift) + kSentence.left(shift);
}
constexpr int kNewTokens = 20;

double residentMB()
{
    QFile file(QStringLiteral("/proc/self/statm"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = file.readAll().split(' ');
    return fields.size() > 1 ? double(fields[1].toLongLong()) * double(sysconf(_SC_PAGESIZE)) / 1048576.0 : 0;
}

void ensureModel(const QString& folder, bool int8)
{
    if (QFileInfo::exists(folder + QStringLiteral("/decoder_model_merged.onnx")))
        return;
    std::printf("writing the synthetic model to %s ...\n", qPrintable(folder));
    std::fflush(stdout);
    QStringList arguments{QStringLiteral(TAVRINO_SOURCE_DIR "/bench/make_synthetic_marian.py"), folder};
    if (int8)
        arguments << QStringLiteral("--int8");
    childOutput(QStringLiteral("/usr/bin/python3"), arguments, kModelWriteLimitMs,
                QProcessEnvironment::systemEnvironment(), true);
}

void perSentence(const char* name, const QString& folder, int threads, int runs)
{
    MarianModel::Options options;
    options.threads = threads;
    options.maxNewTokens = kNewTokens;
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
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        timer.restart();
        model->translate(sentence(i + 1), &error);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("%s, %d thread%s: load %.0f ms, first sentence %.0f ms, then p50 %.0f ms, p95 %.0f ms\n", name,
                threads, threads == 1 ? " " : "s", loadMs, firstMs, percentile(ms, 0.5), percentile(ms, 0.95));
}

// The decoder layouts, each a folder of links to the model's files but the
// decoders of the other layouts.
struct Layout {
    const char* name;
    QStringList decoders;
};
const Layout kLayouts[] = {
    {"merged decoder", {QStringLiteral("decoder_model_merged.onnx")}},
    {"two decoders  ", {QStringLiteral("decoder_model.onnx"), QStringLiteral("decoder_with_past_model.onnx")}},
    {"no past       ", {QStringLiteral("decoder_model.onnx")}},
};

const QStringList kDecoderFiles{QStringLiteral("decoder_model.onnx"), QStringLiteral("decoder_with_past_model.onnx"),
                                QStringLiteral("decoder_model_merged.onnx")};

void linkLayout(const QString& folder, const Layout& layout, const QString& into)
{
    QDir().mkpath(into);
    for (const QString& name : TranslationPackTable::fileNames()) {
        if (kDecoderFiles.contains(name) && !layout.decoders.contains(name))
            continue;
        if (QFile::exists(QDir(folder).filePath(name)))
            QFile::link(QDir(folder).filePath(name), QDir(into).filePath(name));
    }
}

// The bytes on disk of what a layout's folder holds.
double folderMB(const QString& folder)
{
    qint64 bytes = 0;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files))
        bytes += QFileInfo(entry.symLinkTarget().isEmpty() ? entry.filePath() : entry.symLinkTarget()).size();
    return double(bytes) / 1048576.0;
}

// In a process of its own: loads `count` models of the folder, translates one
// sentence with each, and prints the memory then held.
int memoryChild(const QString& folder, int count)
{
    const double before = residentMB();
    std::vector<std::unique_ptr<MarianModel>> models;
    MarianModel::Options options;
    options.maxNewTokens = kNewTokens;
    for (int i = 0; i < count; ++i) {
        QString error;
        models.push_back(MarianModel::load(folder, options, &error));
        if (!models.back() || !models.back()->translate(kSentence, &error)) {
            std::printf("failed: %s\n", qPrintable(error));
            return 1;
        }
    }
    printFigures({residentMB() - before});
    return 0;
}

template <typename Skipped>
void memory(const QString& folder, const QString& self, const Skipped& skipped)
{
    for (const Layout& layout : kLayouts) {
        if (skipped(layout))
            continue;
        QTemporaryDir dir;
        linkLayout(folder, layout, dir.path());
        const double disk = folderMB(dir.path());
        QString line;
        for (const int count : {1, 4, 8}) {
            const double held = childFigures(
                self, {QStringLiteral("--memory-child"), dir.path(), QString::number(count)}, 1, kChildLimitMs)[0];
            line += QStringLiteral("%1 pack%2 %3 MB (%4× the files)  ")
                        .arg(count)
                        .arg(count == 1 ? "" : "s")
                        .arg(qRound(held))
                        .arg(held / (disk * count), 0, 'f', 2);
        }
        std::printf("%s: files %.0f MB per pack; memory %s\n", layout.name, disk, qPrintable(line));
    }
}

// Chinese→English, and English→each other target: the way the table serves
// a Chinese speaker, seven of the eight targets through English. Each an
// installed pack: the model's files linked into the store's folder.
struct EightPacks {
    static constexpr const char* targets[] = {"en", "ja", "ko", "fr", "de", "es", "ru", "it"};
    QTemporaryDir root;
    TranslationPackTable table;
    HttpClient http;
    std::unique_ptr<TranslationPackStore> store;

    explicit EightPacks(const QString& folder)
    {
        for (const char* target : targets) {
            TranslationPackInfo info;
            const bool english = qstrcmp(target, "en") == 0;
            info.source = english ? QStringLiteral("zh-Hans") : QStringLiteral("en");
            info.target = QString::fromLatin1(target);
            info.id = (english ? QStringLiteral("zh-") : QStringLiteral("en-")) + info.target;
            info.pack.id = info.id;
            info.pack.version = 1;
            table.packs.append(info);
            const QString pack = root.filePath(info.id + QStringLiteral("-v1"));
            QDir().mkpath(pack);
            for (const QString& file : TranslationPackTable::fileNames()) {
                if (QFile::exists(QDir(folder).filePath(file)))
                    QFile::link(QDir(folder).filePath(file), QDir(pack).filePath(file));
            }
            QFile(pack + QStringLiteral("/.complete")).open(QIODevice::WriteOnly);
        }
        store = std::make_unique<TranslationPackStore>(http, TranslationPackStore::Check{}, table, Clock::system(),
                                                       root.path());
    }
};

// Sends `text` to every session and waits (sleeping) for all the answers;
// the number that failed.
int translateAll(const std::vector<std::shared_ptr<TranslationSession>>& sessions, const QString& text)
{
    int answered = 0;
    int failed = 0;
    QEventLoop loop;
    for (const auto& session : sessions) {
        session->translate(text, [&](TranslationOutcome outcome) {
            ++answered;
            if (!outcome.text)
                ++failed;
            if (answered == int(sessions.size()))
                loop.quit();
        });
    }
    // The answers come as queued calls, so none has come yet.
    loop.exec();
    return failed;
}

// The process's own figures from /proc/self/status, in MB: VmRSS (held now)
// or VmHWM (the most it ever held).
double statusMB(const char* field)
{
    const long kib = procStatus(field);
    return kib < 0 ? 0 : double(kib) / 1024.0;
}

// In a process of its own: the eight packs loaded the way the application
// loads them (sessions of eight lanes made at once, one sentence through
// each), then the memory held and the most held on the way there.
int backendMemoryChild(const QString& folder)
{
    EightPacks packs(folder);
    MarianModel::Options options;
    options.maxNewTokens = kNewTokens;
    MarianBackend backend(*packs.store, options);
    std::vector<std::shared_ptr<TranslationSession>> sessions;
    for (const char* target : EightPacks::targets)
        sessions.push_back(backend.makeSession(QStringLiteral("zh-Hans"), QString::fromLatin1(target)));
    if (const int failed = translateAll(sessions, kSentence)) {
        std::printf("%d of 8 failed\n", failed);
        return 1;
    }
    printFigures({statusMB("VmRSS"), statusMB("VmHWM")});
    return 0;
}

void backendMemory(const QString& folder, const QString& self)
{
    const QList<double> figures =
        childFigures(self, {QStringLiteral("--backend-memory-child"), folder}, 2, kChildLimitMs);
    const double held = figures[0];
    const double peak = figures[1];
    std::printf("8 packs through the backend, %d loading at once: process holds %.0f MB, peak (VmHWM) %.0f MB "
                "(%.2f× what it holds)\n",
                MarianBackend::parallelLoads, held, peak, peak / held);
}

void eightTargets(const char* name, const QString& folder, int threads, int runs)
{
    EightPacks packs(folder);
    MarianModel::Options options;
    options.threads = threads;
    options.maxNewTokens = kNewTokens;
    MarianBackend backend(*packs.store, options);
    std::vector<std::shared_ptr<TranslationSession>> sessions;
    for (const char* target : EightPacks::targets)
        sessions.push_back(backend.makeSession(QStringLiteral("zh-Hans"), QString::fromLatin1(target)));

    int rounds = 0;
    const auto round = [&]() -> double {
        const QString text = sentence(rounds++);
        QElapsedTimer timer;
        timer.start();
        if (const int failed = translateAll(sessions, text))
            std::printf("  %d of 8 failed\n", failed);
        return double(timer.nsecsElapsed()) / 1e6;
    };
    const double first = round();  // loads the eight models
    const quint64 runsBefore = backend.modelRuns();
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i)
        ms.push_back(round());
    // One English leg and seven legs from English a round, each decoded.
    const quint64 decoded = backend.modelRuns() - runsBefore;
    std::printf("%s, 8 targets, %d runtime thread%s per pair: first sentence (with the loads) %.0f ms; "
                "then p50 %.0f ms, p95 %.0f ms; legs decoded %llu of %d\n",
                name, threads, threads == 1 ? "" : "s", first, percentile(ms, 0.5), percentile(ms, 0.95),
                static_cast<unsigned long long>(decoded), 8 * runs);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--memory-child"))
        return memoryChild(args.at(2), args.at(3).toInt());
    if (args.size() == 3 && args.at(1) == QLatin1String("--backend-memory-child"))
        return backendMemoryChild(args.at(2));
    const bool int8 = !args.contains(QStringLiteral("--fp32"));
    int runs = 10;
    if (const qsizetype i = args.indexOf(QStringLiteral("--runs")); i > 0 && i + 1 < args.size())
        runs = std::max(1, args.at(i + 1).toInt());
    QString folder = QDir::tempPath() + (int8 ? QStringLiteral("/tavrino-marian-base-int8-v2")
                                             : QStringLiteral("/tavrino-marian-base-fp32-v2"));
    if (const qsizetype i = args.indexOf(QStringLiteral("--folder")); i > 0 && i + 1 < args.size())
        folder = args.at(i + 1);
    // --layout NAME: only the layouts whose name starts with NAME ("merged", "two", "no").
    QString only;
    if (const qsizetype i = args.indexOf(QStringLiteral("--layout")); i > 0 && i + 1 < args.size())
        only = args.at(i + 1);
    const auto skipped = [&](const Layout& layout) {
        return !only.isEmpty() && !QString::fromLatin1(layout.name).startsWith(only);
    };
    if (const QString error = MarianModel::checkRuntime(); !error.isEmpty()) {
        std::printf("%s\n", qPrintable(error));
        return 1;
    }
    ensureModel(folder, int8);
    std::printf("Marian-base synthetic model (%s), 20 → 20 tokens, %d runs\n", int8 ? "int8" : "fp32", runs);
    memory(folder, app.applicationFilePath(), skipped);
    if (!skipped(kLayouts[0]))
        backendMemory(folder, app.applicationFilePath());
    QTemporaryDir root;
    for (const Layout& layout : kLayouts) {
        if (skipped(layout))
            continue;
        const QString dir = root.filePath(QString::fromLatin1(layout.name).trimmed());
        linkLayout(folder, layout, dir);
        perSentence(layout.name, dir, 1, runs);
        perSentence(layout.name, dir, 4, runs);
    }
    for (const Layout& layout : kLayouts) {
        if (QString::fromLatin1(layout.name).startsWith(QStringLiteral("no past")) || skipped(layout))
            continue;  // minutes a round; its per-sentence figures above say enough
        const QString dir = root.filePath(QString::fromLatin1(layout.name).trimmed());
        eightTargets(layout.name, dir, 1, runs);
        eightTargets(layout.name, dir, 4, std::max(1, runs / 2));
    }
    return 0;
}
