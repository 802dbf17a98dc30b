/*
 * Runs MarianModel on model folders from the test support code and checks the text, or the refusal
 * and its message, that comes back. Tests that need a changed folder copy one to a temporary
 * directory and alter the copy before loading it, which keeps the source folder intact for the
 * others. Two tests compare MarianModel::joinPieces with SentencePiece's own decoding: both sides
 * drop the same special pieces first, then the texts must be equal.
 */
#include "support/TestSupport.h"
#include "support/TranslationTestSupport.h"

#include "platform/MarianModel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sentencepiece_processor.h>
#include <sentencepiece_trainer.h>

#include <functional>

namespace {

using TranslationTestSupport::modelFolder;

// ASSERT_TRUE returns from this helper only: if the file cannot be opened the test is marked
// failed, but the caller carries on. Truncate matters because the targets are often longer files,
// whose old tail would otherwise stay behind the new bytes.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

TEST(MarianModel, RuntimeIsTheDeclaredVersion)
{
    // The check reports by message, so an empty text is the good result; a null and an empty
    // QString compare equal.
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
    // The error is cleared before this call so that the check after it proves this call wrote the
    // message.
    EXPECT_EQ(model->translate(QStringLiteral("你好"), &error, QStringLiteral(">>xx<<")), std::nullopt);
    EXPECT_FALSE(error.isEmpty());
}

TEST(MarianModel, EveryDecoderLayoutGivesTheSameTranslations)
{
    using TranslationTestSupport::Decoders;
    // The order counts: the answers are compared by index further down, with the plain decoder at
    // 0 as the reference, the decoder with past at 1 and the merged one at 2.
    const struct {
        const char* name;
        Decoders decoders;
    } layouts[] = {
        {"plain decoder", Decoders::Plain},
        {"decoder with past", Decoders::WithPast},
        {"merged decoder", Decoders::Merged},
    };
    // The first two inputs are also checked against literal answers. The empty and the Cyrillic
    // one are held only to being equal across the layouts.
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
            // Leaving the test here protects the dereference below and also the indexing after the
            // loop: that code is reached only when all three layouts have added their answers.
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
        // The file stays in place with unreadable content. The plain decoder is what a silent
        // fallback would use, and a model returned that way would fail the next check.
        writeFile(dir.filePath(QString::fromLatin1(file)), "not a graph");
        QString error;
        EXPECT_FALSE(MarianModel::load(dir.path(), &error));
        // The message must begin with the file's name, so that it tells which of the folder's
        // graphs is damaged.
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(file))) << error.toStdString();
    }
    // A merged decoder whose past the loop cannot feed is refused by name:
    // the plain decoder in its place lacks use_cache_branch.
    QTemporaryDir dir;
    ASSERT_TRUE(TranslationTestSupport::copyFolder(modelFolder(QStringLiteral("zh"), QStringLiteral("en"), Decoders::Merged),
                                                   dir.path()));
    // The plain decoder is copied in under a spare name first, because neither QFile::copy nor
    // QFile::rename overwrites an existing file. The merged decoder has to be removed before the
    // rename can take its name.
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
    // A normal translation first shows that the model works, so the nullopt after cancel() can
    // only come from the cancelling.
    EXPECT_EQ(model->translate(QStringLiteral("Hello world."), &error), QStringLiteral("こんにちは世界。"));
    // No translation is running at this point. The cancel must therefore be remembered by the
    // model and not be reset when the next translate() starts.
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
    // Returns a damage function that keeps the first half of the file: 1001 bytes become 500. The
    // captured pointer is to a string literal, so it is still valid when the function runs later.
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
    // The encoder is read into memory before its file is overwritten; otherwise both files would
    // end up holding the decoder. Each file is still a whole graph, so the damage lies in the role
    // it plays and not in its bytes.
    const auto swap = [](const QString& folder) {
        const QDir dir(folder);
        const QByteArray encoder = TestSupport::readFile(dir.filePath(QStringLiteral("encoder_model.onnx")));
        writeFile(dir.filePath(QStringLiteral("encoder_model.onnx")),
                  TestSupport::readFile(dir.filePath(QStringLiteral("decoder_model.onnx"))));
        writeFile(dir.filePath(QStringLiteral("decoder_model.onnx")), encoder);
    };
    // Replaces text inside config.json. In the last case the replacement puts a 1 in front of the
    // number, so a size of 60 would become 160 and the file stays valid JSON.
    const auto editConfig = [](const QByteArray& from, const QByteArray& to) {
        return [from, to](const QString& folder) {
            const QString path = QDir(folder).filePath(QStringLiteral("config.json"));
            QByteArray text = TestSupport::readFile(path);
            // Without a match the replacement would do nothing and the case would test an
            // undamaged pack. The ASSERT leaves only this lambda, but it still marks the test as
            // failed.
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
        {"vocabulary not JSON", replace("vocab.json", "{\"a\": ")},
        {"vocabulary id out of range", replace("vocab.json", "{\"</s>\": 0, \"<unk>\": 1, \"x\": 100000}")},
        {"config without vocab_size", editConfig("\"vocab_size\"", "\"vocab_sizes\"")},
        // The logits no longer match the vocabulary: caught at the first step.
        {"config with a wrong vocab_size", editConfig("\"vocab_size\": ", "\"vocab_size\": 1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh copy, so the damage of one does not add to that of the next.
        QTemporaryDir dir;
        ASSERT_TRUE(TranslationTestSupport::copyFolder(good, dir.path()));
        c.damage(dir.path());
        QString error;
        const auto model = MarianModel::load(dir.path(), &error);
        // Some damage shows only when the graphs run, as with the wrong vocab_size, so a
        // successful load is allowed here. The first translation must then fail.
        if (model) {
            EXPECT_EQ(model->translate(QStringLiteral("你好，世界。"), &error), std::nullopt);
        }
        // The string is new in each round, so any text in it comes from this case's load or
        // translation. One check covers both ways to fail.
        EXPECT_FALSE(error.isEmpty());
    }
}

// SentencePiece's own decode of `pieces` with `model`, the way the output
// used to be made: the pieces the decoder leaves out by id never reach it.
std::string spmDecode(const sentencepiece::SentencePieceProcessor& model, const std::vector<std::string_view>& pieces)
{
    std::vector<std::string> kept;
    for (const std::string_view piece : pieces) {
        // The pieces are matched by their text here, because only strings are passed in. joined()
        // must leave out the same three, or the two texts would differ for a reason other than the
        // joining.
        if (piece != "<unk>" && piece != "</s>" && piece != "<pad>")
            kept.emplace_back(piece);
    }
    std::string text;
    // This is EXPECT and not ASSERT because ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(model.Decode(kept, &text).ok());
    return text;
}

// Gives joinPieces the same kept pieces that spmDecode() gives SentencePiece. The views are passed
// on without copying, so the caller's strings must live until the call returns.
std::string joined(const std::vector<std::string_view>& pieces)
{
    std::vector<std::string_view> kept;
    for (const std::string_view piece : pieces) {
        if (piece != "<unk>" && piece != "</s>" && piece != "<pad>")
            kept.push_back(piece);
    }
    return MarianModel::joinPieces(kept);
}

// The output side joins the decoder's pieces without the target model: for
// every piece the generated packs' target models hold, alone and after each
// other piece, the text is byte for byte SentencePiece's.
TEST(MarianModel, JoinsEveryTargetPieceAsSentencePieceDoes)
{
    using TranslationTestSupport::Decoders;
    for (const auto& [source, target] : {std::pair{"zh", "en"}, std::pair{"en", "ja"}, std::pair{"en", "zh"}}) {
        SCOPED_TRACE(target);
        const QString folder = modelFolder(QLatin1String(source), QLatin1String(target), Decoders::Merged);
        ASSERT_FALSE(folder.isEmpty());
        sentencepiece::SentencePieceProcessor model;
        ASSERT_TRUE(model.Load(QFile::encodeName(folder + QStringLiteral("/target.spm")).toStdString()).ok());
        std::vector<std::string> pieces;
        for (int id = 0; id < model.GetPieceSize(); ++id) {
            // Control and unknown pieces are skipped because they do not stand for plain text to
            // be joined.
            if (!model.IsControl(id) && !model.IsUnknown(id))
                pieces.push_back(model.IdToPiece(id));
        }
        // An empty or tiny list would let the loops below pass while checking next to nothing.
        ASSERT_GT(pieces.size(), 20u);
        // The work grows with the square of the list: 100 pieces give 100 single checks and 20,000
        // checks in the inner loop. ASSERT stops at the first difference, which keeps the output
        // short.
        for (const std::string& first : pieces) {
            ASSERT_EQ(joined({first}), spmDecode(model, {first})) << first;
            for (const std::string& second : pieces) {
                ASSERT_EQ(joined({first, second}), spmDecode(model, {first, second})) << first << " | " << second;
                // Puts a lone word mark between the two pieces, in swapped order. As both loops
                // run over the whole list, every ordered pair is still covered.
                ASSERT_EQ(joined({second, "▁", first}), spmDecode(model, {second, "▁", first})) << second << " | " << first;
            }
        }
    }
}

// Pieces as real translation models write them, each held by a model trained
// here on text of the same kinds: word marks alone, in front and inside,
// punctuation, digits, CJK, accented and Cyrillic letters, with the unknown
// piece the decoder leaves out among them.
TEST(MarianModel, JoinsRealLookingPiecesAsSentencePieceDoes)
{
    QTemporaryDir dir;
    const QString corpus = dir.filePath(QStringLiteral("corpus.txt"));
    QByteArray text;
    // Forty rounds of the seven lines give 280 lines, which makes the words frequent without
    // adding new ones.
    for (int i = 0; i < 40; ++i) {
        text += "Hello, world! The meeting starts at 9:30. Hello world.\n"
                "\"Quoted\" text (in brackets) - and a dash; semicolons: colons? 100% 3.14 ...\n"
                "你好，世界。我们在开会。今天天气很好！你好世界\n"
                "こんにちは世界。会議中です。こんにちは\n"
                "안녕하세요 세계. 회의 중입니다. 안녕하세요\n"
                "Grüße aus München, ça va? Très bien. Grüße\n"
                "Привет, мир. Встреча в 10 часов. Привет\n";
    }
    writeFile(corpus, text);
    const std::string prefix = QFile::encodeName(dir.filePath(QStringLiteral("real"))).toStdString();
    // A character coverage of 1.0 keeps even the rare letters of the corpus, which the table uses
    // as single pieces. With the hard limit off, training may end with fewer than 200 pieces
    // instead of failing.
    ASSERT_TRUE(sentencepiece::SentencePieceTrainer::Train(
                    "--input=" + QFile::encodeName(corpus).toStdString() + " --model_prefix=" + prefix
                    + " --model_type=unigram --vocab_size=200 --hard_vocab_limit=false --character_coverage=1.0"
                      " --num_threads=1 --minloglevel=2")
                    .ok());
    sentencepiece::SentencePieceProcessor model;
    ASSERT_TRUE(model.Load(prefix + ".model").ok());

    // The rows use the ASCII comma and exclamation mark even between CJK words: the trainer's
    // default normalisation turns the full-width forms in the corpus into these, while `。` stays
    // as it is. The last two rows leave nothing to join, so both sides must give an empty text.
    const std::vector<std::vector<std::string_view>> table{
        {"▁"},
        {"▁", "▁"},
        {"▁", "Hello"},
        {"▁Hello", ",", "▁world", "!"},
        {"▁", "▁Hello", "▁", "▁world"},
        {"Hello", "▁", "world", "."},
        {"<unk>", "▁Hello"},
        {"▁Hello", "<unk>", "▁world"},
        {"<unk>", "▁", "▁world", "</s>"},
        {"▁", "\"", "Q", "u", "o", "te", "d", "\"", "▁", "(", "in", ")", "▁", "-", "▁a", "n", "d"},
        {"▁", "9", ":", "3", "0", ".", ".."},
        {"▁10", "%", "▁", "3", ".", "1", "4", ";", "?"},
        {"▁", "你好", ",", "世界", "。"},
        {"你好", "▁", "世界", "!"},
        {"▁", "こんにちは", "世界", "。"},
        {"▁안녕하세요", "▁", "세", "계", "."},
        {"▁Grüße", "▁a", "u", "s", "▁", "M", "ü", "n", "c", "h", "en", ",", "▁", "ç", "a"},
        {"▁Привет", ",", "▁", "м", "и", "р", "."},
        {"</s>"},
        {},
    };
    for (const auto& pieces : table) {
        std::string shown;
        for (const std::string_view piece : pieces)
            shown += std::string(piece) + " | ";
        SCOPED_TRACE(shown);
        // Every piece is one the model holds, so its own decode applies.
        for (const std::string_view piece : pieces) {
            // The two special pieces are exempt because they are dropped before either side joins.
            // For the others, a piece the model lacks would be looked up as the unknown one, and
            // the comparison would no longer be about joining.
            if (piece != "<unk>" && piece != "</s>") {
                EXPECT_FALSE(model.IsUnknown(model.PieceToId(piece))) << piece;
            }
        }
        EXPECT_EQ(joined(pieces), spmDecode(model, pieces));
    }
    // The expected text is written out here, so this does not lean on SentencePiece. The two marks
    // in front leave no space, while the two between the words give two spaces.
    EXPECT_EQ(joined({"▁", "▁Hello", "▁", "▁world"}), "Hello  world");
}

// A pack folder without a target tokeniser translates as before.
TEST(MarianModel, TranslatesWithoutATargetTokeniser)
{
    using TranslationTestSupport::Decoders;
    for (const auto& [source, target, input, answer] :
         {std::tuple{"zh", "en", "你好，世界。", "Hello world."}, std::tuple{"en", "ja", "Hello [T1].", "こんにちは[T1]。"}}) {
        SCOPED_TRACE(target);
        QTemporaryDir dir;
        ASSERT_TRUE(TranslationTestSupport::copyFolder(
            modelFolder(QLatin1String(source), QLatin1String(target), Decoders::Merged), dir.path()));
        // The removal itself is asserted: with the file still there, the translation below would
        // prove nothing about doing without it.
        ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("target.spm"))));
        QString error;
        const auto model = MarianModel::load(dir.path(), &error);
        ASSERT_TRUE(model) << error.toStdString();
        EXPECT_EQ(model->translate(QString::fromUtf8(input), &error), QString::fromUtf8(answer)) << error.toStdString();
    }
}

} // namespace
