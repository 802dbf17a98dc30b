#include "audio/EngineError.h"
#include "audio/ModelCheckRecord.h"
#include "audio/SherpaOnnxConfig.h"
#include "audio/SherpaOnnxRuntime.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>

using namespace SherpaOnnx;

namespace {

QString detectorModel()
{
    return QStringLiteral(TAVRINO_DEPS_DIR) + QStringLiteral("/models/silero_vad.onnx");
}

QStringList toQt(const std::vector<std::string>& arguments)
{
    QStringList list;
    for (const std::string& argument : arguments)
        list << QFile::decodeName(QByteArray::fromStdString(argument));
    return list;
}

std::vector<std::string> detectorArguments(const QString& model)
{
    DetectorSetup setup;
    setup.model = QFile::encodeName(model).toStdString();
    return ModelCheck::arguments(setup);
}

class ModelChecker : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        checker = findModelChecker();
        ASSERT_FALSE(checker.isEmpty()) << "tavrino-model-check was not built";
        ASSERT_TRUE(QFile::exists(detectorModel())) << "run scripts/setup";
    }

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(TestSupport::writeFile(path, bytes)) << qPrintable(path);
        return path;
    }

    QTemporaryDir dir;
    QString checker;
};

} // namespace

TEST(SherpaOnnx, RuntimeVersionMatchesTheDeclarations)
{
    EXPECT_STREQ(SherpaOnnxGetVersionStr(), SherpaOnnx::expectedVersion);
    EXPECT_TRUE(SherpaOnnx::checkRuntime().isEmpty());
}

TEST(SherpaOnnx, CheckerArgumentsCarryTheSetupExactly)
{
    // Values that a short decimal form would round, and paths with spaces,
    // non-ASCII letters and a leading dash.
    const RecognizerSetup recognizer{"/models/sense voice/模型.onnx", "-tokens.txt", "yue", 3};
    EXPECT_EQ(ModelCheck::recognizerSetup(ModelCheck::arguments(recognizer)), recognizer);
    const DetectorSetup detector{"/m/silero vad.onnx", 0.1f, 1.0f / 3.0f, std::nextafter(0.25f, 1.0f), 15.0f};
    EXPECT_EQ(ModelCheck::detectorSetup(ModelCheck::arguments(detector)), detector);
    // Each kind reads only its own command line.
    EXPECT_FALSE(ModelCheck::detectorSetup(ModelCheck::arguments(recognizer)));
    EXPECT_FALSE(ModelCheck::recognizerSetup(ModelCheck::arguments(detector)));

    const std::vector<std::vector<std::string>> malformed = {
        {},
        {"sense-voice", "m", "t", "auto"},
        {"sense-voice", "m", "t", "auto", "2", "extra"},
        {"sense-voice", "m", "t", "auto", "two"},
        {"sense-voice", "m", "t", "auto", "2x"},
        {"sense-voice", "m", "t", "auto", ""},
        {"silero-vad", "m", "0.5", "0.5", "0.25"},
        {"silero-vad", "m", "0,5", "0.5", "0.25", "15"},
        {"silero-vad", "m", "0.5", "0.5", "0.25", "15s"},
        {"whisper", "m", "t", "auto", "2"},
    };
    for (const auto& args : malformed) {
        EXPECT_FALSE(ModelCheck::recognizerSetup(args)) << toQt(args).join(' ').toStdString();
        EXPECT_FALSE(ModelCheck::detectorSetup(args)) << toQt(args).join(' ').toStdString();
    }
}

TEST_F(ModelChecker, JudgesModelFilesInItsOwnProcess)
{
    QByteArray random(4096, '\0');
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919) & 0xFF);
    const QString tokens = write("tokens.txt", "<blk> 0\nhello 1\n");
    const auto recognizerArguments = [&](const QString& model) {
        return ModelCheck::arguments(
            RecognizerSetup{QFile::encodeName(model).toStdString(), QFile::encodeName(tokens).toStdString(), "auto", 1});
    };
    const QString unusualName = dir.filePath(QStringLiteral("断句 模型.onnx"));
    ASSERT_TRUE(QFile::copy(detectorModel(), unusualName));
    DetectorSetup outOfRange;
    outOfRange.model = QFile::encodeName(detectorModel()).toStdString();
    outOfRange.threshold = 1.5f;
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        ModelCheckResult expected;
    };
    const std::vector<Case> cases = {
        {"good detector model", detectorArguments(detectorModel()), ModelCheckResult::Passed},
        {"path with a space and Chinese letters", detectorArguments(unusualName), ModelCheckResult::Passed},
        // The checker builds the detector from every value it is given.
        {"threshold out of range", ModelCheck::arguments(outOfRange), ModelCheckResult::Rejected},
        // The runtime throws through its C API on a file that is not a model.
        {"random bytes as detector", detectorArguments(write("random.onnx", random)), ModelCheckResult::Rejected},
        {"missing detector model", detectorArguments(dir.filePath("absent.onnx")), ModelCheckResult::Rejected},
        // The runtime ends the process on a model of the wrong kind.
        {"detector model as recogniser", recognizerArguments(detectorModel()), ModelCheckResult::Rejected},
        {"unknown kind", {"whisper", "model.onnx"}, ModelCheckResult::CheckerFailed},
        {"no arguments", {}, ModelCheckResult::CheckerFailed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(runModelChecker(checker, toQt(c.arguments), modelCheckTimeoutMs), c.expected) << c.name;
}

TEST(SherpaOnnx, CheckerProcessOutcomes)
{
    const QString falseProgram = QStandardPaths::findExecutable(QStringLiteral("false"));
    const QString sleepProgram = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    ASSERT_FALSE(falseProgram.isEmpty());
    ASSERT_FALSE(sleepProgram.isEmpty());
    // A checker that cannot start is the checker's fault, not the model's; a
    // stuck one is killed at the limit and its model refused.
    EXPECT_EQ(runModelChecker(QStringLiteral("/nonexistent/tavrino-model-check"), {}, 10'000),
              ModelCheckResult::CheckerFailed);
    EXPECT_EQ(runModelChecker(falseProgram, {}, 10'000), ModelCheckResult::Rejected);
    EXPECT_EQ(runModelChecker(sleepProgram, {QStringLiteral("600")}, 1000), ModelCheckResult::Rejected);
}

TEST_F(ModelChecker, CheckedFilesRaiseErrorsAndPassesAreRemembered)
{
    const QString rejected = QStringLiteral("refused");
    const auto errorOf = [&](const QString& model, const QString& program) -> QString {
        try {
            checkModelFiles({model}, detectorArguments(model), rejected, program);
            return QString();
        } catch (const EngineError& e) {
            return e.message;
        }
    };

    // Without a checker nothing passes unchecked.
    const QString copy = dir.filePath("silero.onnx");
    ASSERT_TRUE(QFile::copy(detectorModel(), copy));
    EXPECT_EQ(errorOf(copy, QString()), QStringLiteral("模型检查程序无法运行：tavrino-model-check"));
    const QString absent = dir.filePath("no-checker");
    EXPECT_EQ(errorOf(copy, absent), QStringLiteral("模型检查程序无法运行：") + absent);

    EXPECT_EQ(errorOf(write("junk.onnx", QByteArray(2000, 'x')), checker), rejected);
    EXPECT_EQ(errorOf(copy, checker), QString());
    // A file that passed is not checked again...
    EXPECT_EQ(errorOf(copy, absent), QString());
    // ...until it changes.
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("more");
    f.close();
    EXPECT_EQ(errorOf(copy, absent), QStringLiteral("模型检查程序无法运行：") + absent);
}

// A check that passed is remembered across starts (each start a record of
// its own over the same file): a later start passes the unchanged model
// without the checker, and checks again a model whose contents changed, even
// when its size, modification time and inode stayed; a model that fails is
// never passed, at this start or the next.
TEST_F(ModelChecker, APassIsRememberedAcrossStartsWhileTheFilesStayTheSame)
{
    const QString rejected = QStringLiteral("refused");
    const QString absent = dir.filePath("no-checker");
    const QString checkerMissing = QStringLiteral("模型检查程序无法运行：") + absent;
    const QString recordFile = dir.filePath("cache/Tavrino/model-checks.json");
    const QString model = dir.filePath("silero.onnx");
    ASSERT_TRUE(QFile::copy(detectorModel(), model));
    // One start: a fresh record over the file, the files checked once.
    const auto start = [&](const QString& program, int* runs = nullptr) -> QString {
        ModelCheckRecord record(recordFile);
        QString error;
        try {
            record.check({model}, detectorArguments(model), rejected, program);
        } catch (const EngineError& e) {
            error = e.message;
        }
        if (runs)
            *runs = record.checkerRuns();
        return error;
    };
    int runs = -1;
    EXPECT_EQ(start(checker, &runs), QString());
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(QFile::exists(recordFile));
    // Unchanged: no checker needed (the absent one would fail).
    EXPECT_EQ(start(absent, &runs), QString());
    EXPECT_EQ(runs, 0);

    struct Change {
        const char* name;
        std::function<void(QFile&)> apply;
    };
    const Change changes[] = {
        {"grown",
         [](QFile& f) {
             f.seek(f.size());
             f.write("more");
         }},
        // Size, time and inode kept: only the digest tells.
        {"overwritten in place", [](QFile& f) { f.write(QByteArray(f.size(), 'x')); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        ASSERT_TRUE(QFile::remove(model));
        ASSERT_TRUE(QFile::copy(detectorModel(), model));
        ASSERT_EQ(start(checker), QString());
        struct stat before { };
        ASSERT_EQ(::stat(QFile::encodeName(model).constData(), &before), 0);
        QFile f(model);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        change.apply(f);
        f.close();
        if (f.size() == before.st_size) {
            // The modification time put back to the nanosecond.
            const timespec times[2] = {before.st_atim, before.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(model).constData(), times, 0), 0);
            struct stat after { };
            ASSERT_EQ(::stat(QFile::encodeName(model).constData(), &after), 0);
            ASSERT_EQ(after.st_ino, before.st_ino);
        }
        EXPECT_EQ(start(absent, &runs), checkerMissing);
        EXPECT_EQ(runs, 1);
    }
    // The junk fails the check, and nothing of it is remembered.
    EXPECT_EQ(start(checker), rejected);
    EXPECT_EQ(start(absent), checkerMissing);
}
