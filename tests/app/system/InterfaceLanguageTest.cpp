// Qt's own dialog texts follow the interface language.

#include "base/Localized.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"
#include "system/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

TEST(InterfaceLanguage, QtDialogButtonsSpeakTheInterfaceLanguage)
{
    struct Case {
        const char* code;
        const char* cancel;   // the standard Cancel button's text, accelerator removed
    };
    const Case cases[] = {
        {"zh-Hans", "取消"}, {"zh-Hant", "取消"}, {"ja", "キャンセル"}, {"ko", "취소"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        QTranslator texts;
        // Loading fails when the translation files are not installed, so the message names the
        // package to look for.
        ASSERT_TRUE(InterfaceLanguage::loadQtTexts(texts, QString::fromUtf8(c.code)))
            << "Qt's translations are missing (qt6-translations-l10n)";
        // Installed before the box is built, so that the standard button gets its text from this
        // translator.
        QCoreApplication::installTranslator(&texts);
        QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Cancel);
        QString shown = box.button(QMessageBox::Cancel)->text();
        // The ampersand goes first because the pattern below accepts exactly one character between
        // the brackets: "取消(&C)" becomes "取消(C)" and then "取消".
        shown.remove(u'&');
        shown.remove(QRegularExpression(QStringLiteral("\\(.\\)$")));   // "取消(&C)" style accelerators
        EXPECT_EQ(shown.trimmed(), QString::fromUtf8(c.cancel));
        // Taken out again so that each language is tested with its own texts alone.
        QCoreApplication::removeTranslator(&texts);
    }
    QTranslator english;
    // False also stands for a language with nothing to load, be it English or one outside the
    // interface's set.
    EXPECT_FALSE(InterfaceLanguage::loadQtTexts(english, QStringLiteral("en")));   // Qt's own language
    EXPECT_FALSE(InterfaceLanguage::loadQtTexts(english, QStringLiteral("fr")));
}

TEST(InterfaceLanguage, TheSettingsNameTheirFirstScreenInTheStoredLanguage)
{
    // The start-up reads the stored choice before the settings are built, so
    // the screen they make by default is named in that language.
    QTemporaryDir dir;
    DefaultsStore store(dir.filePath(QStringLiteral("defaults.json")));
    store.setString(QStringLiteral("uiLanguage"), QStringLiteral("en"));
    const QString previous = Localized::language();
    // Starting from Chinese means that an English screen name can only come from startUp() having
    // applied the stored choice.
    Localized::setLanguage(QStringLiteral("zh-Hans"));
    EXPECT_EQ(InterfaceLanguage::startUp(store), QStringLiteral("en"));
    MemorySecretStore secrets;
    AppSettings settings(&store, &secrets);
    ASSERT_FALSE(settings.displays().isEmpty());
    const QString name = settings.displays().first().name;
    // The language is shared by the whole process, so it is put back before the name is checked;
    // `name` is already a copy.
    Localized::setLanguage(previous);
    EXPECT_NE(name, QStringLiteral("聚合屏幕"));
    EXPECT_EQ(name, QStringLiteral("All-in-one screen"));
}
