#include "system/InterfaceLanguage.h"

#include "settings/AppSettings.h"

QString InterfaceLanguage::startUpCode(const QString& stored)
{
    const QString name = AppSettings::interfaceLanguageName(stored);
    for (const AppSettings::UiLanguage& row : AppSettings::uiLanguages())
        if (row.name == name)
            return row.code;
    return QStringLiteral("en");
}
