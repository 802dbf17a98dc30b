#pragma once

#include "system/AppIcon.h"

#include <QIcon>
#include <QString>
#include <QStringList>

// While it lives, icons come from the installed themes as on the operator's
// desktop (the offscreen platform knows no icon folders), so that tab titles
// and buttons carry the icons they have there, as wide and as coloured.
struct DesktopIcons {
    QString theme = QIcon::themeName();
    QStringList searchPaths = QIcon::themeSearchPaths();
    DesktopIcons()
    {
        QIcon::setThemeSearchPaths(searchPaths + QStringList{QStringLiteral("/usr/share/icons")});
        QIcon::setThemeName(QStringLiteral("hicolor"));
        AppIcon::install();
    }
    ~DesktopIcons()
    {
        QIcon::setThemeName(theme);
        QIcon::setThemeSearchPaths(searchPaths);
    }
    DesktopIcons(const DesktopIcons&) = delete;
    DesktopIcons& operator=(const DesktopIcons&) = delete;
};
