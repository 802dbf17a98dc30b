/*
 * Tests the recogniser that loads a speech pack folder, for its two model families, CTC and
 * transducer. Each test builds packs in a temporary directory; loadError turns the outcome of make
 * into a string, so failures can be compared as plain messages. Two kinds of failure are kept
 * apart: a missing file is reported by file name, and files that are present but do not load are
 * reported by the pack folder's name. Recognition is asynchronous: recognize queues a segment and
 * its callback delivers the text, while decode returns the text directly.
 */
#include "support/SpeechTestSupport.h"
#include "support/TestSupport.h"
#include "audio/EngineError.h"
#include "audio/SherpaExtraRecognizer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace SpeechTest;
using Engine = SpeechPackInfo::Engine;

namespace {

// Pairs the engine given to make with the kind string from which makePackFolder builds a matching
// folder.
struct Pack {
    Engine engine;
    const char* kind;
};
// The order matters: BadModelsAreRefusedWithoutEndingTheProcess takes the CTC pack as packs[0] and
// the transducer pack as packs[1].
const Pack packs[] = {{Engine::dolphin, "ctc"}, {Engine::parakeet, "transducer"}};

QString loadError(Engine engine, const QString& folder)
{
    try {
        SherpaExtraRecognizer::make(engine, folder, 1);
    } catch (const EngineError& e) {
        return e.message;
    }
    // Matches no expected message, so a pack that loads when it should not shows up clearly in the
    // failed comparison.
    return QStringLiteral("(loaded)");
}

} // namespace

class PackRecognizer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A pack folder named like an installed pack.
    QString makePack(const Pack& pack, const QString& name)
    {
        const QString folder = dir.filePath(name);
        EXPECT_TRUE(makePackFolder(QString::fromLatin1(pack.kind), folder));
        return folder;
    }

    QTemporaryDir dir;
};

TEST_F(PackRecognizer, BothFamiliesRecogniseInSubmissionOrder)
{
    for (const Pack& pack : packs) {
        auto recognizer = SherpaExtraRecognizer::make(pack.engine, makePack(pack, QStringLiteral("p-v1-") + pack.kind), 2);
        // Watches the object's lifetime without extending it.
        std::weak_ptr<SherpaExtraRecognizer> weak = recognizer;
        // Long and short segments mixed, an empty one among them: the texts
        // come back in the order the segments went in.
        const std::vector<std::vector<float>> segments = {speak(QStringLiteral("one two three four five six")),
                                                          {},
                                                          silence(0.3),
                                                          speak(QStringLiteral("hi"))};
        QStringList texts;
        for (const auto& samples : segments)
            recognizer->recognize(samples, [&texts](QString text) { texts << text; });
        // The caller lets go at once; the queued segments keep it alive.
        recognizer.reset();
        // Fatal on timeout, because the comparison below needs all four texts. They arrive after
        // recognize has returned, so the test has to wait for them.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return texts.size() == int(segments.size()); }, 20000)) << pack.kind;
        // The empty segment still gets its callback, with an empty text in second place. Skipping
        // it would leave three texts and shift the later ones.
        EXPECT_EQ(texts, QStringList({"hello world", "", "hello world", "hello world"})) << pack.kind;
        // Once the last segment is done nothing may hold the recogniser any more; a reference left
        // in a callback or a cycle would keep `weak` from expiring.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return weak.expired(); })) << pack.kind;
    }
}

TEST_F(PackRecognizer, MissingFilesNameTheFirstMissingOne)
{
    for (const Pack& pack : packs) {
        const QStringList files = SpeechPackInfo::engineFiles(pack.engine);
        // With files 0 to 2 and `missing` at 1, files 1 and 2 are deleted and the error must name
        // file 1. Each round uses a folder of its own, because the deletions would otherwise carry
        // over.
        for (int missing = 0; missing < files.size(); ++missing) {
            const QString folder = makePack(pack, QStringLiteral("%1-%2").arg(pack.kind).arg(missing));
            // Every file from `missing` on is gone: the first of them is named.
            for (int i = missing; i < files.size(); ++i)
                ASSERT_TRUE(QFile::remove(QDir(folder).filePath(files[i])));
            EXPECT_EQ(loadError(pack.engine, folder), QStringLiteral("模型文件缺失：") + files[missing]) << pack.kind;
        }
        // A folder where the file should be counts as missing too.
        const QString folder = makePack(pack, QStringLiteral("%1-dir").arg(pack.kind));
        ASSERT_TRUE(QFile::remove(QDir(folder).filePath(QStringLiteral("tokens.txt"))));
        // The other files of the pack are intact, so only the directory in place of tokens.txt can
        // cause the error.
        ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("tokens.txt")));
        EXPECT_EQ(loadError(pack.engine, folder), QStringLiteral("模型文件缺失：tokens.txt")) << pack.kind;
    }
    // With no folder at all every file is missing, and the first one in the engine's list is
    // named.
    EXPECT_EQ(loadError(Engine::dolphin, dir.filePath(QStringLiteral("absent"))),
              QStringLiteral("模型文件缺失：model.int8.onnx"));
}

TEST_F(PackRecognizer, BadModelsAreRefusedWithoutEndingTheProcess)
{
    const QString ctc = makePack(packs[0], QStringLiteral("ctc-good"));
    const QString transducer = makePack(packs[1], QStringLiteral("transducer-good"));
    QByteArray random(4096, '\0');
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919) & 0xFF);

    // One damaged pack: a copy of `source` in which `file` is replaced. An empty `file` leaves the
    // copy unchanged, as in the last case, where a good transducer pack is loaded with the wrong
    // engine.
    struct Case {
        const char* name;
        Engine engine;
        QString source;     // a good pack to copy
        QString file;       // the file replaced
        QByteArray bytes;   // its new content; empty: copy `from` instead
        QString from;
    };
    const std::vector<Case> cases = {
        {"random bytes as the ctc model", Engine::dolphin, ctc, "model.int8.onnx", random, {}},
        {"empty ctc model", Engine::dolphin, ctc, "model.int8.onnx", {}, {}},
        {"tokens without a blank", Engine::dolphin, ctc, "tokens.txt", "\u2581hello 0\n\u2581world 1\n", {}},
        {"ctc model as the encoder", Engine::parakeet, transducer, "encoder.int8.onnx", {},
         QDir(ctc).filePath("model.int8.onnx")},
        {"decoder and joiner swapped", Engine::parakeet, transducer, "joiner.int8.onnx", {},
         QDir(transducer).filePath("decoder.int8.onnx")},
        {"transducer tokens with one line too few", Engine::parakeet, transducer, "tokens.txt",
         "<unk> 0\n\u2581hello 1\n<blk> 2\n", {}},
        {"transducer folder read as a ctc pack", Engine::dolphin, transducer, {}, {}, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new folder name for each case, bad0-v2, bad1-v2 and so on. It is also the text
        // expected at the end of the load error.
        const QString name = QStringLiteral("bad%1-v2").arg(n++);
        const QString folder = dir.filePath(name);
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString& file : QDir(c.source).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(QDir(c.source).filePath(file), QDir(folder).filePath(file)));
        if (!c.file.isEmpty()) {
            const QString target = QDir(folder).filePath(c.file);
            // QFile::copy does not overwrite an existing file, so the good one has to go first.
            QFile::remove(target);
            // `from` decides the source of the replacement. When it is empty, `bytes` is written
            // even if it is empty too, which is how the empty model becomes a file of zero length.
            if (c.from.isEmpty()) {
                // `f` is closed at the end of this block, so its content is on disk before
                // loadError reads the pack.
                QFile f(target);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(c.bytes);
            } else {
                ASSERT_TRUE(QFile::copy(c.from, target));
            }
        }
        // This case ends in the missing-file message instead of the load error, since the check
        // for the engine's files comes before any loading.
        if (c.engine == Engine::dolphin && c.source == transducer) {
            // Only the CTC file names are missing: the tokens are there, the model is not.
            EXPECT_EQ(loadError(c.engine, folder), QStringLiteral("模型文件缺失：model.int8.onnx")) << c.name;
            continue;
        }
        // The message ends with the folder's name alone, not its path, and does not say which file
        // was bad.
        EXPECT_EQ(loadError(c.engine, folder), QStringLiteral("识别模型加载失败：") + name) << c.name;
    }
    // Still here, and a good pack still loads and decodes.
    auto good = SherpaExtraRecognizer::make(Engine::parakeet, transducer, 1);
    // Half a second of silence still yields this model's usual text, which shows that loading and
    // decoding work after all the failed attempts.
    EXPECT_EQ(good->decode(silence(0.5)), "hello world");
}
