/*
 * Checks the export and import file panels by driving them as an operator would: each is built by
 * TemplateFilePanels, shown in a temporary folder, given keystrokes, then asked for its result and
 * selected files. The helpers depend on Qt's own widget version of the dialog, because they look
 * up its child widgets. So a test calls showIn before nameField, and types only once the folder
 * has been listed. The last test presses nothing; it saves a picture of each panel per appearance
 * and checks that Qt's button texts are translated.
 */
#include "display/TemplateFilePanels.h"

#include "base/Localized.h"
#include "system/Appearance.h"
#include "support/TestSupport.h"
#include "system/InterfaceLanguage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Finds the edit by the object name Qt gives it inside its widget dialog; the result is null when
// there is no such child, so callers assert on it before typing.
QLineEdit* nameField(QFileDialog& panel)
{
    return panel.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Shows the panel in `folder` once it is on the screen with the folder's
// files listed (the listing is read in the background).
void showIn(QFileDialog& panel, const QString& folder)
{
    // Must come before the search below: a native dialog need not have a file system model or name
    // field among its children.
    panel.setOption(QFileDialog::DontUseNativeDialog);
    auto* files = panel.findChild<QFileSystemModel*>();
    // A failure here leaves only this helper; the calling test carries on.
    ASSERT_NE(files, nullptr);
    bool listed = false;
    // Connected before the folder is set, so that a quick listing cannot be missed.
    const QMetaObject::Connection loaded =
        QObject::connect(files, &QFileSystemModel::directoryLoaded, [&](const QString& path) {
            // The model may report other folders too; once the wanted one has been seen, later
            // reports cannot clear the flag.
            listed = listed || QDir(path) == QDir(folder);
        });
    panel.setDirectory(folder);
    panel.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return listed; }));
    // The lambda holds references to locals of this function, so it must not outlive the call.
    QObject::disconnect(loaded);
}

TEST(TemplateFilePanels, ExportOffersTheTemplateNameAndAddsTheExtension)
{
    QTemporaryDir dir;
    auto panel = TemplateFilePanels::makeExport(QStringLiteral("Gala 2025.kttemplate"));
    showIn(*panel, dir.path());
    EXPECT_EQ(panel->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(panel->nameFilters(), QStringList{Localized::text("模板文件") + QStringLiteral(" (*.kttemplate)")});
    QLineEdit* field = nameField(*panel);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("Gala 2025.kttemplate"));

    // The operator types a name of their own, without the extension.
    field->selectAll();
    // Typing replaces the selected proposal, so "Rehearsal" is entered alone and the panel has to
    // return "Rehearsal.kttemplate".
    QTest::keyClicks(field, QStringLiteral("Rehearsal"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(panel->result(), QDialog::Accepted);
    EXPECT_EQ(panel->selectedFiles(), QStringList{QDir(dir.path()).filePath(QStringLiteral("Rehearsal.kttemplate"))});
}

TEST(TemplateFilePanels, ImportTakesAnExistingTemplateOrJsonFile)
{
    QTemporaryDir dir;
    // The files must exist before Return is pressed, since the panel accepts existing files only.
    for (const char* name : {"show.kttemplate", "show.json"}) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{}");
    }
    auto panel = TemplateFilePanels::makeImport();
    EXPECT_EQ(panel->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(panel->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(panel->nameFilters(),
              QStringList{Localized::text("模板文件") + QStringLiteral(" (*.kttemplate *.json)")});

    showIn(*panel, dir.path());
    QLineEdit* field = nameField(*panel);
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, QStringLiteral("show.json"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(panel->result(), QDialog::Accepted);
    EXPECT_EQ(panel->selectedFiles(), QStringList{dir.filePath(QStringLiteral("show.json"))});
}

// Screenshots of both panels in both appearances (run under Xvfb), with
// Qt's own texts in the interface language as the application loads them.
TEST(XvfbPanels, TemplateFileScreenshots)
{
    TAVRINO_SCREENSHOT_FOLDER(folder);
    QTranslator qtTexts;
    ASSERT_TRUE(InterfaceLanguage::loadQtTexts(qtTexts, Localized::language()));
    QCoreApplication::installTranslator(&qtTexts);
    // Declared after the translator and so destroyed first, also when an assertion ends the test
    // early; later tests then run without these texts.
    struct Uninstall {
        QTranslator& t;
        ~Uninstall() { QCoreApplication::removeTranslator(&t); }
    } uninstall{qtTexts};
    QTemporaryDir dir;
    // The text file matches neither panel's filter.
    for (const char* name : {"Gala 2025.kttemplate", "Rehearsal.kttemplate", "notes.txt"}) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    for (const QString& appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
        Appearance::apply(appearance);
        auto exportPanel = TemplateFilePanels::makeExport(QStringLiteral("Gala 2025.kttemplate"));
        showIn(*exportPanel, dir.path());
        EXPECT_TRUE(
            exportPanel->grab().save(QDir(folder).filePath(QStringLiteral("template-export-%1.png").arg(appearance))));
        exportPanel->hide();
        auto importPanel = TemplateFilePanels::makeImport();
        showIn(*importPanel, dir.path());
        QStringList buttons;
        // Drops the keyboard shortcut marker, as the check below compares whole button texts.
        for (const QPushButton* button : importPanel->findChildren<QPushButton*>())
            buttons << button->text().remove(u'&');
        EXPECT_TRUE(buttons.contains(QStringLiteral("取消"))) << buttons.join(u',').toStdString();
        EXPECT_TRUE(
            importPanel->grab().save(QDir(folder).filePath(QStringLiteral("template-import-%1.png").arg(appearance))));
        importPanel->hide();
    }
}

} // namespace
