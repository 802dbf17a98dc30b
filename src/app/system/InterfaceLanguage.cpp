/*
 * Turns the stored language choice into a language code, sets it for the program's texts and picks
 * the matching table of Qt's own texts.
 */
#include "system/InterfaceLanguage.h"

#include "base/Localized.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"

#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

QString InterfaceLanguage::startUpCode(const QString& stored)
{
    // Rows are matched by name, not by the stored value itself; a name without a row falls back to
    // "en".
    const QString name = AppSettings::interfaceLanguageName(stored);
    for (const AppSettings::UiLanguage& row : AppSettings::uiLanguages())
        if (row.name == name)
            return row.code;
    return QStringLiteral("en");
}

QString InterfaceLanguage::startUp(const DefaultsStore& store)
{
    // The settings' "uiLanguage", read before they exist.
    const std::optional<QJsonValue> stored = store.value(QStringLiteral("uiLanguage"));
    // A missing value and one that is not a string both count as the empty choice.
    const QString code = startUpCode(stored && stored->isString() ? stored->toString() : QString());
    Localized::setLanguage(code);
    return code;
}

bool InterfaceLanguage::loadQtTexts(QTranslator& translator, const QString& code)
{
    static const QHash<QString, QString> tables{{QStringLiteral("zh-Hans"), QStringLiteral("qtbase_zh_CN")},
                                                {QStringLiteral("zh-Hant"), QStringLiteral("qtbase_zh_TW")},
                                                {QStringLiteral("ja"), QStringLiteral("qtbase_ja")},
                                                {QStringLiteral("ko"), QStringLiteral("qtbase_ko")}};
    const QString table = tables.value(code);
    // A code outside the hash, "en" included, has an empty table name and returns false before any
    // load.
    return !table.isEmpty() && translator.load(table, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}
