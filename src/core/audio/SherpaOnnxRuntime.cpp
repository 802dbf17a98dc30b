/*
 * Decides whether model files may be handed to the speech runtime inside this process. The
 * library's version is compared first, by callers through checkRuntime(); the files then go to
 * ModelCheckRecord::check(), which looks for an earlier pass in memory, then in a JSON file on
 * disk, and only then runs the checker program. A pass is stored under an identity built from the
 * arguments and file metadata, and the disk entry also needs matching contents. mutex_ covers the
 * in-memory set and the run counter, and is not held during digests or the checker run.
 */
#include "audio/SherpaOnnxRuntime.h"

#include "audio/EngineError.h"
#include "audio/ModelCheckRecord.h"
#include "audio/SherpaOnnxConfig.h"
#include "base/FileDigest.h"
#include "base/FileWrite.h"
#include "base/Json.h"
#include "base/Localized.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <future>

#include <sys/stat.h>

namespace SherpaOnnx {

// Returns an empty string when the versions match, otherwise a message ready to show. The library
// is asked once per process; a null version becomes an empty string and so counts as a mismatch.
QString checkRuntime()
{
    static const QString found = [] {
        const char* version = SherpaOnnxGetVersionStr();
        return version ? QString::fromUtf8(version) : QString();
    }();
    if (found == QLatin1String(expectedVersion))
        return QString();
    return Localized::text("语音运行库版本不符：%1（需要 %2）", found, expectedVersion);
}

// One mutex for the whole process, created on first use; the language makes that initialisation
// thread-safe.
std::mutex& createMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Candidates in order of preference: beside the application, then the libexec folder, then the
// build tree if compiled in. For an application in /usr/bin the second is
// /usr/libexec/tavrino/tavrino-model-check.
QStringList modelCheckerCandidates()
{
    const QString name = QString::fromLatin1(ModelCheck::programName);
    QStringList candidates;
    // applicationDirPath() needs the application object; benchmarks may run without one.
    if (QCoreApplication::instance()) {
        const QDir appDir(QCoreApplication::applicationDirPath());
        candidates << appDir.filePath(name)
                   << QDir::cleanPath(appDir.filePath(QStringLiteral("../libexec/tavrino/") + name));
    }
#ifdef TAVRINO_MODEL_CHECK_BUILD_PATH
    candidates << QStringLiteral(TAVRINO_MODEL_CHECK_BUILD_PATH);
#endif
    return candidates;
}

// The first candidate that is an executable file wins. An empty result, given to check() as the
// program, ends there in the error that the checker cannot run.
QString findModelChecker()
{
    for (const QString& candidate : modelCheckerCandidates()) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    return QString();
}

// Blocks the caller. Starting and finishing each get the full timeoutMs, and a killed checker up
// to 10 seconds more, so the longest wait exceeds timeoutMs.
ModelCheckResult runModelChecker(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    // The runtime's diagnostics go where the application's own go; nothing is
    // left in a pipe that could fill up and stall the checker.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted(timeoutMs))
        return ModelCheckResult::CheckerFailed;
    // A checker that hangs is held against the model, not the program, hence Rejected.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Waits for the killed process to end before the QProcess object is destroyed.
        process.waitForFinished(10'000);
        return ModelCheckResult::Rejected;
    }
    // Tested before exitCode(), whose value means nothing after a crash.
    if (process.exitStatus() == QProcess::CrashExit)
        return ModelCheckResult::Rejected;
    switch (process.exitCode()) {
    case ModelCheck::passed:
        return ModelCheckResult::Passed;
    // These statuses speak of the checker or its installation, not of the model, so the user is
    // not told that the model is bad.
    case ModelCheck::badArguments:
    case ModelCheck::wrongRuntime:
    case 126:   // found but not executable
    case 127:   // the dynamic loader could not load the checker (the runtime library is missing)
        return ModelCheckResult::CheckerFailed;
    // Takes in the plain rejection (1), the runtime's own exit with 255 and any status not known
    // here.
    default:
        return ModelCheckResult::Rejected;
    }
}

namespace {

// What identifies the files to check and the check itself: the runtime's
// version, the checker's arguments, and each file's path, size,
// modification time and inode. Empty when a file is missing.
QString identityOf(const QStringList& files, const std::vector<std::string>& arguments)
{
    // Version and arguments are part of the identity, so a changed thread count alone leads to a
    // new check.
    QString identity = QString::fromLatin1(expectedVersion) + QLatin1Char('\n');
    for (const std::string& argument : arguments)
        identity += QString::fromStdString(argument) + QLatin1Char('\n');
    for (const QString& path : files) {
        struct stat info { };
        // One missing file empties the whole identity. check() then still runs the checker but
        // neither looks up nor stores a pass.
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return QString();
        // Nanoseconds tell apart two writes within one second, and the device goes with the inode
        // because inode numbers are unique only within a file system.
        identity += QFileInfo(path).absoluteFilePath() + QLatin1Char('\n') + QString::number(info.st_size)
            + QLatin1Char(' ') + QString::number(info.st_mtim.tv_sec) + QLatin1Char('.')
            + QString::number(info.st_mtim.tv_nsec) + QLatin1Char(' ') + QString::number(info.st_ino) + QLatin1Char(' ')
            + QString::number(info.st_dev) + QLatin1Char('\n');
    }
    return identity;
}

// The digest of the files' contents, one after another, each read by a few
// cores at once; empty when one cannot be read.
constexpr int digestThreads = 4;

// The digests are joined in list order, so the same files in another order give another result.
QString contentsOf(const QStringList& files)
{
    QString contents;
    for (const QString& path : files) {
        const std::optional<QString> digest = FileDigest::pieceDigest(path, digestThreads);
        if (!digest)
            return QString();
        contents += *digest;
    }
    return contents;
}

// Turns text of any length into 64 hex digits, which keeps paths out of the record file and its
// entries short.
QString hashed(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace

ModelCheckRecord& ModelCheckRecord::shared()
{
    static ModelCheckRecord record(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                                   + QStringLiteral("/Tavrino/model-checks.json"));
    return record;
}

ModelCheckRecord::ModelCheckRecord(QString file)
    : file_(std::move(file))
{
}

int ModelCheckRecord::checkerRuns() const
{
    const std::lock_guard lock(mutex_);
    return checkerRuns_;
}

// Gives the stored content hash for this identity. A file that is absent, larger than 1 MiB (1 <<
// 20 bytes) or not valid JSON counts as no record.
std::optional<QString> ModelCheckRecord::remembered(const QString& identity) const
{
    QFile file(file_);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1 << 20)
        return std::nullopt;
    const std::optional<QJsonObject> root = Json::parseObject(file.readAll());
    if (!root)
        return std::nullopt;
    const QString key = hashed(identity);
    for (const QJsonValue& entry : root->value(QStringLiteral("passed")).toArray()) {
        const QJsonObject check = entry.toObject();
        if (check.value(QStringLiteral("files")).toString() == key)
            return check.value(QStringLiteral("contents")).toString();
    }
    return std::nullopt;
}

// Rewrites the whole file: the old entries are read back, the one with the same key is dropped and
// the new one goes last. An unreadable or oversized file is replaced by one holding just the new
// entry.
void ModelCheckRecord::remember(const QString& identity, const QString& contents)
{
    const QString key = hashed(identity);
    std::vector<Json::Value> kept;
    QFile file(file_);
    if (file.open(QIODevice::ReadOnly) && file.size() <= 1 << 20) {
        if (const std::optional<QJsonObject> root = Json::parseObject(file.readAll())) {
            for (const QJsonValue& entry : root->value(QStringLiteral("passed")).toArray()) {
                if (entry.toObject().value(QStringLiteral("files")).toString() != key)
                    kept.push_back(Json::Value::fromQt(entry));
            }
        }
    }
    file.close();
    kept.push_back(
        Json::Value::object({{QStringLiteral("files"), key}, {QStringLiteral("contents"), hashed(contents)}}));
    // The newest entries are at the end, so trimming from the front drops the oldest.
    if (kept.size() > size_t(limit))
        kept.erase(kept.begin(), kept.end() - limit);
    QDir().mkpath(QFileInfo(file_).absolutePath());
    // A record that cannot be written costs a check at the next start, nothing more.
    FileWrite::replace(file_, Json::write(Json::Value::object({{QStringLiteral("passed"), Json::Value::array(kept)}})),
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Returns normally when the model may be loaded and throws EngineError otherwise. Failures are not
// remembered, so a rejected model is checked again on the next call.
void ModelCheckRecord::check(const QStringList& files, const std::vector<std::string>& arguments,
                             const QString& rejectedMessage, const QString& program)
{
    const QString identity = identityOf(files, arguments);
    {
        const std::lock_guard lock(mutex_);
        if (!identity.isEmpty() && passed_.count(identity))
            return;
    }
    // Checked at an earlier start and unchanged since.
    if (const std::optional<QString> digest = identity.isEmpty() ? std::nullopt : remembered(identity);
        digest && *digest == hashed(contentsOf(files))) {
        // Puts the pass in memory, so later calls in this process skip the record file and the
        // digest.
        const std::lock_guard lock(mutex_);
        passed_.insert(identity);
        return;
    }
    const auto checkerFailed = [](const QString& shown) {
        return EngineError(Localized::text("模型检查程序无法运行：%1", shown));
    };
    // Tested only after both lookups, so a model with a remembered pass loads even when no checker
    // is found.
    if (program.isEmpty())
        throw checkerFailed(QString::fromLatin1(ModelCheck::programName));
    // The arguments hold bytes in the file-system encoding; decodeName() is the counterpart of the
    // encodeName() that made the paths.
    QStringList programArguments;
    for (const std::string& argument : arguments)
        programArguments << QFile::decodeName(QByteArray::fromStdString(argument));
    // The digest is read while the checker opens the model (both mostly wait for the disk at first).
    std::future<QString> contents = std::async(std::launch::async, [files] { return contentsOf(files); });
    {
        const std::lock_guard lock(mutex_);
        ++checkerRuns_;
    }
    // If a case throws, the future's destructor still waits for the digest thread, as std::async
    // futures do.
    switch (runModelChecker(program, programArguments, modelCheckTimeoutMs)) {
    case ModelCheckResult::Passed: {
        // Waits for the digest, which may take longer than the checker.
        const QString digest = contents.get();
        // Remembered only when the files stayed what was checked.
        if (!identity.isEmpty() && !digest.isEmpty() && identityOf(files, arguments) == identity) {
            remember(identity, digest);
            const std::lock_guard lock(mutex_);
            passed_.insert(identity);
        }
        // A pass counts even when it could not be remembered; the next call then repeats the
        // check.
        return;
    }
    case ModelCheckResult::Rejected:
        throw EngineError(rejectedMessage);
    case ModelCheckResult::CheckerFailed:
        throw checkerFailed(program);
    }
}

void checkModelFiles(const QStringList& files, const std::vector<std::string>& arguments,
                     const QString& rejectedMessage, const QString& program)
{
    ModelCheckRecord::shared().check(files, arguments, rejectedMessage, program);
}

} // namespace SherpaOnnx
