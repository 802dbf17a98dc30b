/*
 * Tests the SenseVoice recogniser from both ends: the static clean-up of raw model output, and
 * real loading and decoding of model files. The fixture lays out a models folder in a temporary
 * directory, and each test loads from it or puts damaged files beside it. Loading happens in the
 * constructors, so a bad file has to surface there as an EngineError whose message ends with the
 * model path. The last test holds the voice detector's constructor to the same rule.
 */
#include "support/SpeechTestSupport.h"
#include "support/TestSupport.h"
#include "audio/EngineError.h"
#include "audio/SenseVoiceRecognizer.h"
#include "audio/SileroVAD.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace SpeechTest;

TEST(SenseVoiceRecognizer, CleansTagsLanguageAndNoise)
{
    // rawLang and rawText are what the model emits; lang and text are what clean must make of
    // them.
    struct Case {
        QString rawLang, rawText, lang, text;
    };
    // Tags are cut out and the ends trimmed, the ideographic space U+3000 included, but inner
    // spaces stay: "a <|tag|> b" keeps both and becomes "a  b". Text with no letter or digit left,
    // such as "$ + ©", becomes empty, while "3.5" survives and "你好。" keeps its full stop. The
    // language is kept even when the text is emptied.
    const std::vector<Case> cases = {
        {"<|en|>", "hello world", "en", "hello world"},
        {" <|zh|> ", "<|zh|><|NEUTRAL|><|Speech|><|withitn|>你好。", "zh", "你好。"},
        {"<|yue|>", "  早晨 \n", "yue", "早晨"},
        {"<|ja|>", "。、！？", "ja", ""},
        {"<|en|>", " - ... !! ", "en", ""},
        {"<|ko|>", "$ + ©", "ko", ""},
        {"<|en|>", "\u3000<|EMO_UNKNOWN|>\u3000", "en", ""},
        {"", "", "", ""},
        {"<|nospeech|>", "<|nospeech|><|Event_UNK|>", "nospeech", ""},
        {"<|en|>", "a <|tag|> b", "en", "a  b"},
        {"<|en|>", "3.5", "en", "3.5"},
    };
    for (const Case& c : cases) {
        const DecodedText r = SenseVoiceRecognizer::clean(c.rawLang, c.rawText);
        EXPECT_EQ(r.lang, c.lang) << c.rawText.toStdString();
        EXPECT_EQ(r.text, c.text) << c.rawText.toStdString();
    }
}

class SenseVoiceRealModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on a folder
        // that is only partly built.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(makeModelsFolder(dir.path()));
        model = dir.filePath(QStringLiteral("sense-voice/model.int8.onnx"));
        tokens = dir.filePath(QStringLiteral("sense-voice/tokens.txt"));
    }

    // Uses EXPECT because the ASSERT macros return without a value and do not compile in a
    // function that returns a QString.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(TestSupport::writeFile(path, bytes)) << qPrintable(path);
        return path;
    }

    // Deletes the folder when the fixture is destroyed, which is after the recognisers local to a
    // test body are gone.
    QTemporaryDir dir;
    QString model, tokens;
};

TEST_F(SenseVoiceRealModel, DecodesTheModelsTextAndLanguage)
{
    SenseVoiceRecognizer recognizer(model, tokens, QStringLiteral("auto"), 1);
    const std::vector<float> speech = speak(QStringLiteral("testing one two three"));
    ASSERT_GT(speech.size(), 2320u);
    const DecodedText r = recognizer.decode(speech);
    EXPECT_EQ(r.lang, "en");
    // The text is not the spoken phrase: this model also gives "hello world" for the silence in
    // the next test. The check covers the path from samples through tokens to text, not
    // recognition quality.
    EXPECT_EQ(r.text, "hello world");
    // Too short for a single feature frame: nothing.
    const DecodedText tiny = recognizer.decode(std::vector<float>(399, 0.1f));
    EXPECT_TRUE(tiny.lang.isEmpty());
    EXPECT_TRUE(tiny.text.isEmpty());
    EXPECT_TRUE(recognizer.decode({}).text.isEmpty());

    // The language hint reaches the model.
    SenseVoiceRecognizer chinese(model, tokens, QStringLiteral("zh"), 2);
    const DecodedText zh = chinese.decode(speech);
    EXPECT_EQ(zh.lang, "zh");
    EXPECT_EQ(zh.text, "hello world");
}

TEST_F(SenseVoiceRealModel, BadFilesBecomeErrorsWithoutEndingTheProcess)
{
    // Starts from the valid token list, so the appended line with three fields is the only thing
    // wrong with it.
    QByteArray badTokens = TestSupport::readFile(tokens);
    badTokens.append("extra field 9\n");
    QByteArray random(4096, '\0');
    // A fixed pattern, the low byte of i * 7919 (0, 239, 222, ...), so each run feeds the loader
    // the same bytes.
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919) & 0xFF);
    struct Case {
        const char* name;
        QString model;
        QString tokens;
        QString language;
    };
    const std::vector<Case> cases = {
        {"detector model as recogniser", vadModelPath(), tokens, "auto"},
        {"random bytes", write("random.onnx", random), tokens, "auto"},
        {"empty model", write("empty.onnx", {}), tokens, "auto"},
        {"three-field tokens line", model, write("tokens3.txt", badTokens), "auto"},
        {"missing model", dir.filePath("absent.onnx"), tokens, "auto"},
        {"missing tokens", model, dir.filePath("absent.txt"), "auto"},
        {"unknown language", model, tokens, "xx"},
    };
    for (const Case& c : cases) {
        // Only EngineError is caught. Another exception type would fail the test, and a runtime
        // that exits would take the whole test program down.
        try {
            SenseVoiceRecognizer recognizer(c.model, c.tokens, c.language, 1);
            // Reached only if the constructor did not throw. ADD_FAILURE is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EngineError& e) {
            // The message names the model path even when the tokens file or the language is at
            // fault.
            EXPECT_EQ(e.message, QStringLiteral("识别模型加载失败：") + c.model) << c.name;
        }
    }
    // The process is still here, and a good model still loads.
    SenseVoiceRecognizer good(model, tokens, QStringLiteral("en"), 1);
    EXPECT_EQ(good.decode(std::vector<float>(16000, 0.0f)).text, "hello world");
}

TEST_F(SenseVoiceRealModel, BadDetectorModelsBecomeErrors)
{
    // The first path is a valid model of the wrong kind, the recogniser's own; then come junk
    // bytes and a file that does not exist.
    for (const QString& path : {model, write("junk.onnx", QByteArray(2000, 'x')), dir.filePath("none.onnx")}) {
        try {
            SileroVAD vad(path, 0.5f, 0.5f, 0.25f, 15.0f);
            ADD_FAILURE() << path.toStdString() << ": no error";
        } catch (const EngineError& e) {
            EXPECT_EQ(e.message, QStringLiteral("断句模型加载失败：") + path);
        }
    }
    SileroVAD vad(vadModelPath(), 0.5f, 0.5f, 0.25f, 15.0f);
    EXPECT_TRUE(vad.isEmpty());
    EXPECT_FALSE(vad.isSpeechDetected());
    // popFront on an empty detector must return a blank segment, with start 0 and no samples.
    const VoiceSegment none = vad.popFront();
    EXPECT_EQ(none.start, 0);
    EXPECT_TRUE(none.samples.empty());
}
