#include "audio/SherpaOnnxRuntime.h"

#include "audio/SherpaOnnxConfig.h"
#include "audio/EngineError.h"
#include "base/Localized.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <set>

namespace SherpaOnnx {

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

std::mutex& createMutex()
{
    static std::mutex mutex;
    return mutex;
}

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

QString findModelChecker()
{
    for (const QString& candidate : modelCheckerCandidates()) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    return QString();
}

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
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(10'000);
        return ModelCheckResult::Rejected;
    }
    if (process.exitStatus() == QProcess::CrashExit)
        return ModelCheckResult::Rejected;
    switch (process.exitCode()) {
    case ModelCheck::passed:
        return ModelCheckResult::Passed;
    case ModelCheck::badArguments:
    case ModelCheck::wrongRuntime:
    case 126:   // found but not executable
    case 127:   // the dynamic loader could not load the checker (the runtime library is missing)
        return ModelCheckResult::CheckerFailed;
    default:
        return ModelCheckResult::Rejected;
    }
}

void checkModelFiles(const QStringList& files, const std::vector<std::string>& arguments, const QString& rejectedMessage,
                     const QString& program)
{
    static std::set<QString> passed;
    QString key;
    for (const QString& path : files) {
        const QFileInfo info(path);
        key += info.absoluteFilePath() + QLatin1Char('\n') + QString::number(info.size()) + QLatin1Char('\n')
             + QString::number(info.lastModified().toMSecsSinceEpoch()) + QLatin1Char('\n');
    }
    if (passed.count(key))
        return;
    const auto checkerFailed = [](const QString& shown) {
        return EngineError(Localized::text("模型检查程序无法运行：%1", shown));
    };
    if (program.isEmpty())
        throw checkerFailed(QString::fromLatin1(ModelCheck::programName));
    QStringList programArguments;
    for (const std::string& argument : arguments)
        programArguments << QFile::decodeName(QByteArray::fromStdString(argument));
    switch (runModelChecker(program, programArguments, modelCheckTimeoutMs)) {
    case ModelCheckResult::Passed:
        passed.insert(key);
        return;
    case ModelCheckResult::Rejected:
        throw EngineError(rejectedMessage);
    case ModelCheckResult::CheckerFailed:
        throw checkerFailed(program);
    }
}

} // namespace SherpaOnnx
