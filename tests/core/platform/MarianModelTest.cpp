#include "support/TestSupport.h"
#include "support/TranslationTestSupport.h"

#include "platform/MarianModel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

using TranslationTestSupport::modelFolder;

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

TEST(MarianModel, RuntimeIsTheDeclaredVersion)
{
    EXPECT_EQ(MarianModel::checkRuntime(), QString());
}

TEST(MarianModel, TranslatesWithTheRealRuntimeAndTokenisers)
{
    const QString folder = modelFolder(QStringLiteral("zh"), QStringLiteral("en"));
    ASSERT_FALSE(folder.isEmpty());
    QString error;
    const auto model = MarianModel::load(folder, &error);
    ASSERT_TRUE(model) << error.toStdString();
    // The model answers by the source: the placeholder pieces reach the
    // encoder, so the shielded sentence keeps its placeholder.
    EXPECT_EQ(model->translate(QStringLiteral("你好，世界。"), &error), QStringLiteral("Hello world.")) << error.toStdString();
    EXPECT_EQ(model->translate(QStringLiteral("你好， [T1] 。"), &error), QStringLiteral("Hello [T1].")) << error.toStdString();
    // Empty input and text outside the tokeniser's alphabet still decode.
    EXPECT_EQ(model->translate(QString(), &error), QStringLiteral("Hello world."));
    EXPECT_EQ(model->translate(QStringLiteral("Привет"), &error), QStringLiteral("Hello world."));
    // The same model again gives the same answer.
    EXPECT_EQ(model->translate(QStringLiteral("你好，世界。"), &error), QStringLiteral("Hello world."));

    // A target token the vocabulary lacks is an error, not a guess.
    error.clear();
    EXPECT_EQ(model->translate(QStringLiteral("你好"), &error, QStringLiteral(">>xx<<")), std::nullopt);
    EXPECT_FALSE(error.isEmpty());
}

TEST(MarianModel, EveryDecoderLayoutGivesTheSameTranslations)
{
    using TranslationTestSupport::Decoders;
    const struct {
        const char* name;
        Decoders decoders;
    } layouts[] = {
        {"plain decoder", Decoders::Plain},
        {"decoder with past", Decoders::WithPast},
        {"merged decoder", Decoders::Merged},
    };
    const QStringList inputs{QStringLiteral("你好，世界。"), QStringLiteral("你好， [T1] 。"), QString(),
                             QStringLiteral("Привет")};
    std::vector<QStringList> answers;
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        QString error;
        const auto model = MarianModel::load(modelFolder(QStringLiteral("zh"), QStringLiteral("en"), layout.decoders), &error);
        ASSERT_TRUE(model) << error.toStdString();
        QStringList answer;
        for (const QString& input : inputs) {
            const std::optional<QString> text = model->translate(input, &error);
            ASSERT_TRUE(text) << error.toStdString();
            answer << *text;
        }
        EXPECT_EQ(answer.at(0), QStringLiteral("Hello world."));
        EXPECT_EQ(answer.at(1), QStringLiteral("Hello [T1]."));
        answers.push_back(answer);
    }
    // Token for token the same, whichever way the decoder is laid out.
    EXPECT_EQ(answers.at(1), answers.at(0));
    EXPECT_EQ(answers.at(2), answers.at(0));

    // A with-past or merged decoder that is there but does not load is
    // damage, not an option.
    for (const auto& [decoders, file] : {std::pair{Decoders::WithPast, "decoder_with_past_model.onnx"},
                                         std::pair{Decoders::Merged, "decoder_model_merged.onnx"}}) {
        QTemporaryDir dir;
        ASSERT_TRUE(TranslationTestSupport::copyFolder(modelFolder(QStringLiteral("zh"), QStringLiteral("en"), decoders),
                                                       dir.path()));
        writeFile(dir.filePath(QString::fromLatin1(file)), "not a graph");
        QString error;
        EXPECT_FALSE(MarianModel::load(dir.path(), &error));
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(file))) << error.toStdString();
    }
    // A merged decoder whose past the loop cannot feed is refused by name:
    // the plain decoder in its place lacks use_cache_branch.
    QTemporaryDir dir;
    ASSERT_TRUE(TranslationTestSupport::copyFolder(modelFolder(QStringLiteral("zh"), QStringLiteral("en"), Decoders::Merged),
                                                   dir.path()));
    ASSERT_TRUE(QFile::copy(QDir(modelFolder(QStringLiteral("zh"), QStringLiteral("en"))).filePath(QStringLiteral("decoder_model.onnx")),
                            dir.filePath(QStringLiteral("plain.onnx"))));
    QFile::remove(dir.filePath(QStringLiteral("decoder_model_merged.onnx")));
    QFile::rename(dir.filePath(QStringLiteral("plain.onnx")), dir.filePath(QStringLiteral("decoder_model_merged.onnx")));
    QString error;
    EXPECT_FALSE(MarianModel::load(dir.path(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("use_cache_branch"))) << error.toStdString();
}

TEST(MarianModel, CancelEndsEveryLaterTranslation)
{
    QString error;
    const auto model = MarianModel::load(modelFolder(QStringLiteral("en"), QStringLiteral("ja")), &error);
    ASSERT_TRUE(model) << error.toStdString();
    EXPECT_EQ(model->translate(QStringLiteral("Hello world."), &error), QStringLiteral("こんにちは世界。"));
    model->cancel();
    EXPECT_EQ(model->translate(QStringLiteral("Hello world."), &error), std::nullopt);
    EXPECT_FALSE(error.isEmpty());
}

// Every way a pack can be broken gives a message, from the load or from the
// first translation, and never ends the process.
TEST(MarianModel, DamagedFoldersAreReportedNotFatal)
{
    const QString good = modelFolder(QStringLiteral("zh"), QStringLiteral("en"));
    ASSERT_FALSE(good.isEmpty());
    struct Case {
        const char* name;
        std::function<void(const QString& folder)> damage;
    };
    const auto truncate = [](const char* name) {
        return [name](const QString& folder) {
            const QString path = QDir(folder).filePath(QString::fromLatin1(name));
            const QByteArray bytes = TestSupport::readFile(path);
            writeFile(path, bytes.left(bytes.size() / 2));
        };
    };
    const auto replace = [](const char* name, QByteArray bytes) {
        return [name, bytes](const QString& folder) { writeFile(QDir(folder).filePath(QString::fromLatin1(name)), bytes); };
    };
    const auto swap = [](const QString& folder) {
        const QDir dir(folder);
        const QByteArray encoder = TestSupport::readFile(dir.filePath(QStringLiteral("encoder_model.onnx")));
        writeFile(dir.filePath(QStringLiteral("encoder_model.onnx")),
                  TestSupport::readFile(dir.filePath(QStringLiteral("decoder_model.onnx"))));
        writeFile(dir.filePath(QStringLiteral("decoder_model.onnx")), encoder);
    };
    const auto editConfig = [](const QByteArray& from, const QByteArray& to) {
        return [from, to](const QString& folder) {
            const QString path = QDir(folder).filePath(QStringLiteral("config.json"));
            QByteArray text = TestSupport::readFile(path);
            ASSERT_TRUE(text.contains(from));
            text.replace(from, to);
            writeFile(path, text);
        };
    };
    const Case cases[] = {
        {"missing encoder", [](const QString& f) { QFile::remove(QDir(f).filePath(QStringLiteral("encoder_model.onnx"))); }},
        {"truncated encoder", truncate("encoder_model.onnx")},
        {"random decoder", replace("decoder_model.onnx", QByteArray(4096, '\x5a'))},
        {"empty decoder", replace("decoder_model.onnx", QByteArray())},
        {"graphs swapped", swap},
        {"broken source tokeniser", replace("source.spm", "not a model")},
        {"truncated target tokeniser", truncate("target.spm")},
        {"vocabulary not JSON", replace("vocab.json", "{\"a\": ")},
        {"vocabulary id out of range", replace("vocab.json", "{\"</s>\": 0, \"<unk>\": 1, \"x\": 100000}")},
        {"config without vocab_size", editConfig("\"vocab_size\"", "\"vocab_sizes\"")},
        // The logits no longer match the vocabulary: caught at the first step.
        {"config with a wrong vocab_size", editConfig("\"vocab_size\": ", "\"vocab_size\": 1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(TranslationTestSupport::copyFolder(good, dir.path()));
        c.damage(dir.path());
        QString error;
        const auto model = MarianModel::load(dir.path(), &error);
        if (model) {
            EXPECT_EQ(model->translate(QStringLiteral("你好，世界。"), &error), std::nullopt);
        }
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace
