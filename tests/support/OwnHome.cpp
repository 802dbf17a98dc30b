#include "support/OwnHome.h"

#include <QDir>
#include <QFile>

namespace TestSupport {

OwnHome::OwnHome()
    : dir_(QDir::tempPath() + QStringLiteral("/tavrino-home-XXXXXX"))
{
    if (!dir_.isValid())
        return;
    // Where the base directory rules put each folder in a home.
    const struct {
        const char* variable;
        const char* folder;
    } folders[] = {
        {"XDG_CONFIG_HOME", ".config"},
        {"XDG_DATA_HOME", ".local/share"},
        {"XDG_CACHE_HOME", ".cache"},
        {"XDG_STATE_HOME", ".local/state"},
        {"XDG_RUNTIME_DIR", "runtime"},
    };
    const QDir home(dir_.path());
    for (const auto& folder : folders) {
        if (!home.mkpath(QString::fromLatin1(folder.folder)))
            return;
    }
    // The runtime folder is its owner's alone; Qt and the session bus refuse
    // one that others may enter.
    if (!QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return;
    qputenv("HOME", QFile::encodeName(home.path()));
    for (const auto& folder : folders)
        qputenv(folder.variable, QFile::encodeName(home.filePath(QString::fromLatin1(folder.folder))));
    valid_ = true;
}

} // namespace TestSupport
