/*
 * Works out where the application's data, speech models, installed resources and transcripts live.
 * The folder choice in models() rests on hasModelFiles(), so a partly filled folder counts as
 * having no models.
 */
#include "settings/Paths.h"

#include "settings/ASRModelPaths.h"
#include "brand/Brand.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Paths {

QString support()
{
    static const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Tavrino");
    return folder;
}

bool hasModelFiles(const QString& folder)
{
    return ASRModelPaths(folder).missingFiles().isEmpty();
}

QString models(const QString& supportFolder, const std::optional<QString>& resourcesFolder)
{
    const QString own = supportFolder + QStringLiteral("/models");
    if (hasModelFiles(own))
        return own;
    if (resourcesFolder) {
        const QString bundled = *resourcesFolder + QStringLiteral("/models");
        if (hasModelFiles(bundled))
            return bundled;
    }
    // Returned even when the folder is incomplete or absent, so a caller that needs the files must
    // still ask hasModelFiles().
    return own;
}

QString models()
{
    return models(support(), resources());
}

std::optional<QString> resources()
{
    // applicationDirPath() needs the application object; without it the path would be built on an
    // empty folder.
    if (!QCoreApplication::instance())
        return std::nullopt;
    // An executable in /usr/bin gives /usr/share/Tavrino.
    const QString folder =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/Tavrino"));
    if (!QFileInfo(folder).isDir())
        return std::nullopt;
    return folder;
}

QString defaultTranscriptFolder(const QString& appName)
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + u'/' + appName
        + QStringLiteral(" 字幕记录");
}

QString defaultTranscriptFolder()
{
    return defaultTranscriptFolder(Brand::current().appName);
}

} // namespace Paths
