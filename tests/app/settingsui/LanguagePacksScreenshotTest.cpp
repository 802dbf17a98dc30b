// Screenshots of the translation tab's language packs, one pair in each
// state (installed, downloading past ten seconds, waiting, failed with
// "重试", and the install command where the system cannot be asked), in both
// appearances, under Xvfb (skipped elsewhere).

#include "settingsui/LanguagePackManager.h"
#include "settingsui/LanguagePacksSection.h"
#include "settingsui/TranslationTab.h"
#include "system/Appearance.h"

#include "SettingsTestSupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QScrollArea>

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Answers every request at once (Italian fails) except French, which it
// keeps waiting; the pairs it cannot install show their command.
class QuietInstaller final : public LanguagePackInstaller {
public:
    // Ids of the pairs that canInstall turns down. The test fills it before the tab is built, and
    // a pair that is not in it counts as installable.
    QSet<QString> manual;
    // The completion of the French request. It is stored but not called in this test, so a
    // non-empty function also tells the test that the request has reached the installer.
    std::function<void(Outcome)> held;
    bool canInstall(const LangPair& pair) const override { return !manual.contains(pair.id); }
    QString manualInstallLine(const LangPair&) const override
    {
        // The pair is ignored: only en>nl is put into manual, and the check on its status text
        // expects exactly this line.
        return QStringLiteral("sudo apt-get install apertium-eng-nld");
    }
    void install(const LangPair& pair, std::function<void(Outcome)> done) override
    {
        // Returning without calling done keeps this request open, which is what makes the pair
        // behind it wait.
        if (pair.id == QStringLiteral("en>fr")) {
            held = std::move(done);
            return;
        }
        // Queued on the application object, so that done runs from the event loop after install
        // has returned and not inside the caller's own call. Whether the pair fails is worked out
        // now, because pair is only a reference and the lambda runs later.
        QMetaObject::invokeMethod(qApp, [done = std::move(done), failed = pair.id == QStringLiteral("en>it")] {
            done(failed ? Outcome{Outcome::Kind::failed, QStringLiteral("网络不可用")} : Outcome{});
        }, Qt::QueuedConnection);
    }
};

TEST(XvfbLanguagePacks, EveryRowStateInBothAppearances)
{
    TAVRINO_SCREENSHOT_FOLDER(folder);

    for (const QString& appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
        Appearance::apply(appearance);
        // A new world for each appearance: downloads begun in the light round must not show up in
        // the dark one.
        SettingsWorld world;
        AppSettings& s = *world.settings;
        s.setMainLanguage(QStringLiteral("en"));
        s.setOnlineMode(false);
        const QStringList codes{QStringLiteral("es"), QStringLiteral("fr"), QStringLiteral("de"),
                                QStringLiteral("it"), QStringLiteral("nl")};
        // Japanese starts as installed and the five codes as merely supported, so the other row
        // states have to come from what the test does next.
        QList<TargetLang> targets{TargetLang::ja};
        world.backend.pairs.insert(QStringLiteral("en>ja"), TranslationAvailability::installed);
        for (const QString& code : codes) {
            world.backend.pairs.insert(QStringLiteral("en>") + code, TranslationAvailability::supported);
            targets << TargetLang(code);
        }
        s.setTargets(targets);
        world.translator.setTargets(targets);
        bool refreshed = false;
        // The answer comes through a callback, so the test waits for it before it builds the tab
        // on these availabilities.
        world.translator.refreshStatus([&] { refreshed = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return refreshed; }, 2000));

        // Declared before the tab, so that it outlives the tab whose context points to it.
        QuietInstaller installer;
        installer.manual.insert(QStringLiteral("en>nl"));
        SettingsContext context = world.context();
        context.packInstaller = &installer;
        TranslationTab tab(context);
        tab.resize(760, 900);
        tab.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tab));
        LanguagePacksSection* section = tab.packsSection();
        // Italian fails at once; Spanish is accepted and runs; French waits
        // for the system's confirmation with German queued behind it.
        tab.packs().downloadPairs({tab.packs().relevantPairs(TargetLang(QStringLiteral("it"))).first()});
        // Italian's failure arrives through the event loop. Waiting until nothing is being
        // prepared keeps it from mixing with the Spanish request below.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !tab.packs().preparing(); }, 2000));
        section->actionButton(QStringLiteral("en>es"))->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !tab.packs().preparing(); }, 2000));
        // Both pairs go in one call with French first: French is held by the installer, so German
        // stays "queued".
        tab.packs().downloadPairs({tab.packs().relevantPairs(TargetLang(QStringLiteral("fr"))).first(),
                                   tab.packs().relevantPairs(TargetLang(QStringLiteral("de"))).first()});
        // Twelve seconds on the world's clock take the running download past the ten-second mark
        // without a real wait.
        world.clock.advance(12'000);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return bool(installer.held); }));
        ASSERT_TRUE(TestSupport::processPostedEvents());

        EXPECT_EQ(section->state(QStringLiteral("en>ja")), QStringLiteral("installed"));
        EXPECT_EQ(section->state(QStringLiteral("en>es")), QStringLiteral("downloading"));
        EXPECT_EQ(section->state(QStringLiteral("en>de")), QStringLiteral("queued"));
        // A failed pair is "idle" again, so the failure can only be told from the status text
        // checked next, which carries the installer's reason.
        EXPECT_EQ(section->state(QStringLiteral("en>it")), QStringLiteral("idle"));
        EXPECT_EQ(section->statusText(QStringLiteral("en>it")), QStringLiteral("没有下载成功：网络不可用 | 重试"));
        EXPECT_EQ(section->statusText(QStringLiteral("en>nl")), QStringLiteral("sudo apt-get install apertium-eng-nld"));

        auto* scroll = tab.findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        // A grab shows only the part of the page that is scrolled into view.
        scroll->ensureWidgetVisible(section, 0, 0);
        ASSERT_TRUE(TestSupport::processPostedEvents());
        const QImage shot = tab.grab().toImage();
        const QString name = QStringLiteral("%1/language-packs-%2.png").arg(folder, appearance);
        EXPECT_TRUE(shot.save(name)) << name.toStdString();
    }
    // The appearance belongs to the whole process, so the tests that follow must not inherit the
    // dark one.
    Appearance::apply(QStringLiteral("system"));
}

} // namespace
