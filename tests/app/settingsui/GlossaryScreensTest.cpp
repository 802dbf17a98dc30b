// Screenshots of the glossary tab with 500 terms in the settings window,
// light and dark, at the top and scrolled, kept as test artefacts. Needs an X
// server: the offscreen run skips it.

#include "settingsui/GlossaryTab.h"

#include "SettingsTestSupport.h"
#include "net/HttpClient.h"
#include "packs/PackStore.h"
#include "settingsui/GlossaryTable.h"
#include "settingsui/SettingsWindow.h"
#include "support/PackTestSupport.h"
#include "system/Appearance.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Fills a settings world with 500 terms, two corrections and an installed pack, then saves
// pictures of the settings window at several scroll positions in both appearances. SetUp prepares
// the data and skips the test off the xcb platform; the test adds the pack store to the context,
// opens the window on the glossary tab, edits one term and takes the shots. The pictures are not
// compared with references: the checks cover their size, the edit, and how many table rows fit.
struct GlossaryXvfb : ::testing::Test {
    SettingsWorld world;
    // The environment variable chooses the folder; without it the pictures go to "settings" in the
    // temporary directory.
    QString artefacts = qEnvironmentVariable("TAVRINO_ARTEFACTS", QDir::tempPath() + QStringLiteral("/settings"));
    TestPackKey key;
    // Declared before the pack store that is built with it, so it is destroyed after the store.
    HttpClient http;
    std::unique_ptr<PackStore> packs;

    void SetUp() override
    {
        // The skip also returns from SetUp, so nothing below runs and packs stays null. GoogleTest
        // then leaves out the test body.
        if (QGuiApplication::platformName() != u"xcb")
            GTEST_SKIP() << "needs an X server (Xvfb)";
        // Saving an image does not create folders, so the path has to exist beforehand.
        QDir().mkpath(artefacts);
        world.settings->setTargets({TargetLang::en, TargetLang::ja});
        Glossary g;
        for (int i = 0; i < 500; ++i)
            g.terms.append(GlossaryTerm(QStringLiteral("术语%1").arg(i + 1),
                                        {{QStringLiteral("en"), QStringLiteral("Term %1").arg(i + 1)},
                                         {QStringLiteral("ja"), QStringLiteral("用語%1").arg(i + 1)}}));
        // Replaces the second generated term, row 1 in the table, which is the one the test edits.
        g.terms[1].source = QStringLiteral("倒车入库");
        g.terms[1].translations = {{QStringLiteral("en"), QStringLiteral("reverse parking")},
                                   {QStringLiteral("ja"), QStringLiteral("車庫入れ")}};
        g.corrections = {Correction(QStringLiteral("到车入库"), QStringLiteral("倒车入库")),
                         Correction(QStringLiteral("梅梵"), QStringLiteral("Mervane"))};
        world.settings->setGlossary(g);

        PackStoreConfig config;
        config.folder = world.dir.filePath(QStringLiteral("packs"));
        // The store gets the public key of the same test key that makes the pack file below.
        config.publicKeyBase64 = key.publicKeyBase64();
        packs = std::make_unique<PackStore>(config, http);
        // The pack is installed before its id is enabled, so the enabled id refers to a pack the
        // store has been given.
        packs->install(key.packFile(PackTestSupport::packPayload(QStringLiteral("med"), QStringLiteral("医疗器械"))));
        world.settings->setEnabledPacks({QStringLiteral("med")});
    }
};

TEST_F(GlossaryXvfb, FiveHundredTermsLightAndDarkAtTheTopAndScrolled)
{
    SettingsContext context = world.context();
    // Set before the window is built, because its pages take what they need from this context.
    context.packs = packs.get();
    SettingsWindow window(context);
    window.setTab(SettingsTab::glossary);
    window.resize(SettingsWindow::startWidth, SettingsWindow::startHeight);
    ASSERT_TRUE(SettingsTest::showActive(&window));
    auto* tab = qobject_cast<GlossaryTab*>(window.page(SettingsTab::glossary));
    ASSERT_NE(tab, nullptr);
    auto* scroll = tab->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // Click into the second term and type, as the operator does, before shooting.
    GlossaryTable* table = tab->termTable();
    const QModelIndex second = table->model()->index(1, 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(second).center());
    ASSERT_NE(table->openEditor(), nullptr);
    // Puts the cursor at the end without a selection, so that "s" is added to the term and does
    // not replace it.
    table->openEditor()->end(false);
    QTest::keyClicks(table->openEditor(), QStringLiteral("s"));
    EXPECT_EQ(world.settings->glossary().terms[1].source, QStringLiteral("倒车入库s"));

    for (const char* appearance : {"light", "dark"}) {
        Appearance::apply(QString::fromLatin1(appearance));
        // The top, the middle of the terms, and the end with the corrections and the packs.
        const QScrollBar* bar = scroll->verticalScrollBar();
        // The positions are worked out again in each pass, after the appearance is applied, since
        // the scroll range may differ between the two. The suffix goes into the file name: the
        // light pass writes glossary-500-light.png, then -middle and -end.
        const std::pair<int, const char*> places[] = {{0, ""}, {bar->maximum() / 2, "-middle"}, {bar->maximum(), "-end"}};
        for (const auto& [value, suffix] : places) {
            scroll->verticalScrollBar()->setValue(value);
            // Lets the events caused by the new position and appearance run before the window is
            // grabbed.
            QCoreApplication::processEvents();
            const QImage image = window.grab().toImage();
            ASSERT_FALSE(image.isNull());
            // The grabbed image is measured in device pixels: at a ratio of 2 it is twice as wide
            // and twice as high as the window.
            EXPECT_EQ(image.size(), window.size() * window.devicePixelRatio());
            image.save(QStringLiteral("%1/glossary-500-%2%3.png")
                           .arg(artefacts, QString::fromLatin1(appearance), QString::fromLatin1(suffix)));
        }
    }
    // The table scrolls on its own: the middle of the terms, shot too.
    QScrollBar* rows = table->verticalScrollBar();
    // If all the rows fitted, the maximum would be 0 and half of it would still be the top, not
    // the middle.
    ASSERT_GT(rows->maximum(), 0);
    rows->setValue(rows->maximum() / 2);
    QCoreApplication::processEvents();
    window.grab().toImage().save(QStringLiteral("%1/glossary-500-table-middle.png").arg(artefacts));
    // Counts the rows whose first cell lies wholly inside the viewport; a row cut off at the edge
    // does not count. Between 6 and 19 shows that the table keeps a limited height and does not
    // stretch to its 500 rows.
    int visible = 0;
    for (int r = 0; r < table->model()->rowCount(); ++r)
        visible += table->viewport()->rect().contains(table->visualRect(table->model()->index(r, 0)));
    EXPECT_GT(visible, 5);
    EXPECT_LT(visible, 20);
    // The last pass left the dark appearance applied, so light is set again before the test ends.
    Appearance::apply(QStringLiteral("light"));
}

} // namespace
