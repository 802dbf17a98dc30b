/*
 * Answers an install request with a failed outcome whose text is the command to run by hand, or a
 * notice when no package is known for the pair.
 */
#include "platform/AptLineInstaller.h"

#include "base/Localized.h"
#include "platform/ApertiumBackend.h"

#include <QCoreApplication>
#include <QMetaObject>

bool AptLineInstaller::canInstall(const LangPair&) const
{
    return false;
}

QString AptLineInstaller::manualInstallLine(const LangPair& pair) const
{
    const std::optional<QString> package = ApertiumBackend::packageFor(pair.source, pair.target);
    return package ? QStringLiteral("sudo apt-get install ") + *package : QString();
}

void AptLineInstaller::install(const LangPair& pair, std::function<void(Outcome)> done)
{
    const QString line = manualInstallLine(pair);
    Outcome outcome{Outcome::Kind::failed, line.isEmpty() ? Localized::text("这台电脑不能自动安装语言包") : line};
    // Queued, so done runs from the event loop after install() has returned, not inside the call.
    QMetaObject::invokeMethod(
        qApp, [done = std::move(done), outcome] { done(outcome); }, Qt::QueuedConnection);
}
