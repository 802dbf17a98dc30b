// The translation tab: target languages with the limit of eight and their
// pack badges, the language-pack downloads one system request at a time with
// the poller on a manual clock, and the online mode section.

#include "base/Localized.h"
#include "settingsui/LanguagePackManager.h"
#include "settingsui/LanguagePacksSection.h"
#include "settingsui/MissingPacksBanner.h"
#include "settingsui/OnDemandSection.h"
#include "settingsui/OnlineModeSection.h"
#include "settingsui/TranslationPieces.h"
#include "settingsui/SettingsWindow.h"
#include "settingsui/TargetLanguagesSection.h"
#include "settingsui/TranslationTab.h"

#include "SettingsTestSupport.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QHideEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

namespace {

// Installs nothing by itself: each request waits until the test answers it.
class FakeInstaller final : public LanguagePackInstaller {
public:
    // Grows by one entry per call of install(), in the same order as pending, so request i is
    // answered with answer(i, ...). Neither list shrinks, which keeps indexes stable for a whole
    // test and lets requests.size() serve as the count of requests made so far.
    QList<LangPair> requests;
    QList<std::function<void(Outcome)>> pending;
    // Read by canInstall() for every pair alike; a test that wants no system installer sets it to
    // false before it builds the tab.
    bool available = true;

    bool canInstall(const LangPair&) const override { return available; }
    QString manualInstallLine(const LangPair& pair) const override
    {
        // Takes the part before the ">", the source language: "en>es" gives "sudo apt-get install
        // apertium-en".
        return QStringLiteral("sudo apt-get install apertium-") + pair.id.section(u'>', 0, 0);
    }
    // Returns without calling done, so the pair stays under way until the test calls answer().
    void install(const LangPair& pair, std::function<void(Outcome)> done) override
    {
        requests.append(pair);
        pending.append(std::move(done));
    }
    // Runs the stored callback inside this call. An Outcome of {} reports no error but installs
    // nothing: the pair goes on downloading until the backend's table says installed and a poll
    // sees it.
    void answer(int index, Outcome outcome) { pending[index](outcome); }
    void watch(QObject* context, std::function<void()> changed) override
    {
        watchers.append({context, std::move(changed)});
    }
    // The system's installer comes up.
    void comeUp()
    {
        // Set before the callbacks run, because a watcher may ask canInstall() from inside its
        // callback and has to get the new answer.
        available = true;
        for (const auto& [context, changed] : std::as_const(watchers))
            if (context)
                changed();
    }
    QList<std::pair<QPointer<QObject>, std::function<void()>>> watchers;
};

const TargetLang es(QStringLiteral("es"));
const TargetLang fr(QStringLiteral("fr"));
const TargetLang de(QStringLiteral("de"));

// Each test gets a fresh world and installer. Managers, tabs and windows are locals of the test
// body, so they are destroyed before the fixture members they point to.
struct TranslationTabTest : ::testing::Test {
    SettingsWorld world;
    // Refers into world, so it has to stay declared after it: members are initialised in order of
    // declaration.
    AppSettings& s = *world.settings;
    FakeInstaller installer;

    void SetUp() override
    {
        s.setMainLanguage(QStringLiteral("en"));
        s.setOnlineMode(false);
        // In these tests "supported" means that a pack exists but is not in yet, so the pair
        // counts as missing. A test plays a finished installation by overwriting the entry with
        // "installed".
        world.backend.pairs.insert(QStringLiteral("en>es"), TranslationAvailability::supported);
        world.backend.pairs.insert(QStringLiteral("en>fr"), TranslationAvailability::supported);
        world.backend.pairs.insert(QStringLiteral("en>de"), TranslationAvailability::supported);
        world.backend.pairs.insert(QStringLiteral("zh>de"), TranslationAvailability::supported);
        s.setTargets({es, fr, de});
        // The translator is given the targets separately from the settings; a test that changes
        // them and needs the translator to follow has to repeat this call.
        world.translator.setTargets(s.targets());
        // Comes last, so that the answers reflect the pairs and targets set above. If the wait in
        // it fails, the fatal failure in SetUp keeps the test body from running.
        refresh();
    }

    // Lets the translation manager answer every availability question.
    void refresh()
    {
        bool done = false;
        // The answer may come after this call has returned, hence the wait below before anything
        // reads a status.
        world.translator.refreshStatus([&] { done = true; });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return done; }, 10'000));
    }
    // Until the queued answers (the backend's, the installer's) and what
    // they set off have all come through.
    void settle() { ASSERT_TRUE(TestSupport::processPostedEvents()); }

    SettingsContext context()
    {
        SettingsContext c = world.context();
        // Replaces the world's installer with the fake one, so that downloads started from a tab
        // or window end up in installer.requests.
        c.packInstaller = &installer;
        return c;
    }
};

TEST_F(TranslationTabTest, PairsThatMatterFollowTheMainLanguage)
{
    LanguagePackManager packs(s, world.translator, &installer, world.clock);
    const auto ids = [](const QList<LangPair>& pairs) {
        QStringList out;
        for (const LangPair& p : pairs)
            out << p.id;
        return out;
    };
    // Comparing whole lists also rules out extra pairs: with English as the main language, zh>de
    // is left out although SetUp marks it as supported.
    EXPECT_EQ(ids(packs.relevantPairs(de)), QStringList{QStringLiteral("en>de")});
    s.setMainLanguage(QStringLiteral("auto"));   // no source language: every pair
    EXPECT_GT(packs.relevantPairs(de).size(), 1);
    // zh>de comes in only now that the main language no longer narrows the sources; ja>de has no
    // entry in SetUp and is not offered as a download.
    EXPECT_TRUE(ids(packs.missingPairs()).contains(QStringLiteral("zh>de")));
    EXPECT_FALSE(ids(packs.missingPairs()).contains(QStringLiteral("ja>de")));   // unsupported
}

TEST_F(TranslationTabTest, DownloadsRunOneRequestAtATimeAndSkipQueuedOrRunningPairs)
{
    LanguagePackManager packs(s, world.translator, &installer, world.clock);
    const QList<LangPair> three = packs.missing(world.translator.pairs({es, fr, de}));
    // The first three are used below, one each for a declined, a failed and an already installed
    // pack; SetUp supports enough pairs for that.
    ASSERT_GE(three.size(), 3);
    const QList<LangPair> first3 = three.mid(0, 3);
    packs.downloadPairs(first3);
    // No waiting here: the first request goes out within downloadPairs(), while the other two stay
    // in the queue.
    ASSERT_EQ(installer.requests.size(), 1);
    EXPECT_EQ(installer.requests[0].id, first3[0].id);
    EXPECT_TRUE(packs.isQueued(first3[1].id));
    EXPECT_TRUE(packs.isQueued(first3[2].id));
    EXPECT_TRUE(packs.preparing());

    packs.downloadPairs(first3);   // all running or queued already
    // Still the two queued pairs. A repeated click must neither queue a pair twice nor ask again
    // for the one whose request is open.
    EXPECT_EQ(packs.queue().size(), 2);
    EXPECT_EQ(installer.requests.size(), 1);

    // The operator declines: "已取消", then the next queued pair is asked for.
    installer.answer(0, {LanguagePackInstaller::Outcome::Kind::cancelled, {}});
    EXPECT_EQ(packs.error(first3[0].id), QStringLiteral("已取消"));
    EXPECT_FALSE(packs.isDownloading(first3[0].id));
    // The error is set at once, but the next request follows only after queued work has run, so it
    // has to be waited for.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return installer.requests.size() == 2; }, 10'000));
    EXPECT_EQ(installer.requests[1].id, first3[1].id);

    // A pair that got installed meanwhile leaves the queue without a request.
    world.backend.pairs.insert(first3[2].id, TranslationAvailability::installed);
    // The third pair is marked as installed before this answer, because the answer is what moves
    // the queue on to it.
    installer.answer(1, {LanguagePackInstaller::Outcome::Kind::failed, QStringLiteral("no network")});
    EXPECT_EQ(packs.error(first3[1].id), QStringLiteral("没有下载成功：no network"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !packs.preparing(); }, 10'000));
    // Three pairs but two requests: the third left the queue on its status alone.
    EXPECT_EQ(installer.requests.size(), 2);
    EXPECT_TRUE(packs.queue().isEmpty());
}

TEST_F(TranslationTabTest, ThePollerSeesAnInstalledPackAndGivesUpAfterFifteenMinutes)
{
    LanguagePackManager packs(s, world.translator, &installer, world.clock);
    const LangPair spanish = packs.relevantPairs(es).first();
    const LangPair french = packs.relevantPairs(fr).first();
    packs.download(spanish);
    // Unlike downloadPairs(), download() does not queue behind an open request: both requests
    // exist at once, with indexes 0 and 1.
    packs.download(french);   // a row's button starts at once
    installer.answer(0, {});
    installer.answer(1, {});
    // Both requests are answered without an error and the backend still reports the packs as
    // missing, so from here only polling can end the downloads.
    settle();
    EXPECT_TRUE(packs.isDownloading(spanish.id));
    EXPECT_TRUE(packs.polling());

    world.backend.pairs.insert(spanish.id, TranslationAvailability::installed);
    // One millisecond short of the first check. The pack is already in, but the manager cannot
    // know it before 1999 + 1 = 2000 ms.
    world.clock.advance(1999);
    settle();
    EXPECT_TRUE(packs.isDownloading(spanish.id));   // the first check comes after 2 s
    world.clock.advance(1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !packs.isDownloading(spanish.id); }, 10'000));
    EXPECT_TRUE(packs.error(spanish.id).isEmpty());

    // With a check every 2 s, 450 rounds make 900 s, or fifteen minutes, on top of the 2 s already
    // gone. The bound ends the loop even if the manager does not give up, and the expectation
    // below then fails.
    for (int i = 0; i < 450 && packs.isDownloading(french.id); ++i) {
        world.clock.advance(LanguagePackManager::pollMs);
        // The answer to a check is queued. Handling it before the next step keeps the clock from
        // running ahead of the checks.
        settle();
    }
    EXPECT_FALSE(packs.isDownloading(french.id));
    EXPECT_EQ(packs.error(french.id), QStringLiteral("下载时间较长，可以在软件管理器里查看进度"));
    EXPECT_GT(world.clock.nowMs(), LanguagePackManager::giveUpMs);
    // One pack is in and the other given up; with nothing left to watch, the poller has to stop.
    EXPECT_FALSE(packs.polling());
}

// Minimising the window leaves the poller running; switching to another
// tab stops it, and coming back picks it up again.
TEST_F(TranslationTabTest, OnlyATabSwitchStopsThePoller)
{
    SettingsContext c = context();
    SettingsWindow window(c);
    window.setTab(SettingsTab::translation);
    ASSERT_TRUE(SettingsTest::showActive(&window));
    auto* tab = static_cast<TranslationTab*>(window.page(SettingsTab::translation));
    LanguagePackManager& packs = tab->packs();
    const LangPair spanish = packs.relevantPairs(es).first();
    packs.download(spanish);
    installer.answer(0, {});
    settle();
    ASSERT_TRUE(packs.isDownloading(spanish.id));
    ASSERT_TRUE(packs.polling());

    // What the window system sends to the shown tab when the window is minimised.
    QHideEvent minimised;
    // Qt marks events from the window system as spontaneous, while a hide() from the program, such
    // as a tab switch, gives one that is not. The tab has to tell the two apart.
    QSpontaneKeyEvent::setSpontaneous(&minimised);
    // Calls notify() directly because QCoreApplication::sendEvent() would clear the spontaneous
    // mark, and the event would then look like a tab switch.
    QCoreApplication::instance()->notify(tab, &minimised); // as delivered: spontaneous
    EXPECT_TRUE(packs.polling());
    world.backend.pairs.insert(spanish.id, TranslationAvailability::installed);
    world.clock.advance(LanguagePackManager::pollMs);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !packs.isDownloading(spanish.id); }, 10'000))
        << "the finished download is seen while minimised";

    const LangPair french = packs.relevantPairs(fr).first();
    packs.download(french);
    // Index 1, since the Spanish request of this test took index 0.
    installer.answer(1, {});
    settle();
    ASSERT_TRUE(packs.polling());
    // The French pack is still missing at this point, so polling stops because of the switch and
    // not for lack of work; for the same reason it resumes on return.
    window.setTab(SettingsTab::glossary);
    EXPECT_FALSE(packs.polling());
    window.setTab(SettingsTab::translation);
    EXPECT_TRUE(packs.polling());
}

TEST_F(TranslationTabTest, ElapsedTimeIsMinutesAndSeconds)
{
    // 125,400 ms are 125 whole seconds, that is 2 min 5 s; the remaining 400 ms are dropped and
    // the seconds padded to two digits.
    EXPECT_EQ(TranslationPieces::elapsed(0, 125'400), QStringLiteral("2:05"));
    // A start later than now counts as zero instead of giving a negative time.
    EXPECT_EQ(TranslationPieces::elapsed(5000, 0), QStringLiteral("0:00"));
    // Minutes run on past an hour; there is no field for hours.
    EXPECT_EQ(TranslationPieces::elapsed(0, 3'600'000), QStringLiteral("60:00"));
}

TEST_F(TranslationTabTest, TargetBoxesRefuseANinthLanguageAndMoveChosenFurtherOnesUp)
{
    SettingsContext c = context();
    TranslationTab tab(c);
    tab.show();
    TargetLanguagesSection* targets = tab.targetsSection();
    s.setTargets({TargetLang::zhHans, TargetLang::en, TargetLang::ja, TargetLang(QStringLiteral("ko")), es, fr, de,
                  TargetLang(QStringLiteral("it"))});
    // Eight languages are on, so this click asks for a ninth. The box has to go back to unchecked
    // by itself, or it would show a language that the settings do not hold.
    targets->check(TargetLang(QStringLiteral("ru")))->click();
    EXPECT_EQ(targets->limitMessage(), QStringLiteral("⚠ 最多同时翻译 8 种语言，请先关掉不用的语言"));
    EXPECT_EQ(s.targets().size(), 8);
    EXPECT_FALSE(targets->check(TargetLang(QStringLiteral("ru")))->isChecked());
    targets->check(TargetLang(QStringLiteral("it")))->click();   // off
    EXPECT_TRUE(targets->limitMessage().isEmpty());
    EXPECT_EQ(s.targets().size(), 7);

    const TargetLang welsh = TargetLanguagesSection::moreLangs().first();
    const QString moreTitle = targets->moreToggle()->text();
    EXPECT_FALSE(targets->inMainGrid(welsh));
    // Seven languages are on after the one switched off above, so this one makes eight, which is
    // still allowed. Choosing it also moves its box into the main grid.
    targets->check(welsh)->click();
    EXPECT_TRUE(s.targets().contains(welsh));
    EXPECT_TRUE(targets->inMainGrid(welsh));
    EXPECT_EQ(targets->moreToggle()->text(), moreTitle);
}

TEST_F(TranslationTabTest, TurningALanguageOnOfflineAsksForItsPacksAndTheBadgeFollows)
{
    s.setTargets({});
    SettingsContext c = context();
    TranslationTab tab(c);
    tab.show();
    TargetLanguagesSection* targets = tab.targetsSection();
    // The list was emptied above, so this click switches Spanish on and leaves a single pair,
    // en>es, to ask for.
    targets->check(es)->click();
    EXPECT_TRUE(s.targets().contains(es));
    // Hands the new list to the translator by hand, as nothing in this test does it when the
    // settings change.
    world.translator.setTargets(s.targets());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return installer.requests.size() == 1; }, 10'000));
    EXPECT_EQ(installer.requests[0].id, QStringLiteral("en>es"));
    EXPECT_EQ(targets->badge(es), QStringLiteral("downloading"));
    EXPECT_EQ(tab.packsSection()->state(QStringLiteral("en>es")), QStringLiteral("downloading"));

    installer.answer(0, {});
    world.backend.pairs.insert(QStringLiteral("en>es"), TranslationAvailability::installed);
    // One polling interval later the manager asks the backend again; badge and row both have to
    // follow from that one check.
    world.clock.advance(LanguagePackManager::pollMs);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return targets->badge(es) == QStringLiteral("installed"); }, 10'000));
    EXPECT_EQ(tab.packsSection()->state(QStringLiteral("en>es")), QStringLiteral("installed"));

    // Online: a new language asks for nothing and shows no badge.
    s.setOnlineMode(true);
    targets->check(fr)->click();
    // Gives a request that might still be queued the chance to arrive, so that the unchanged count
    // below means something.
    settle();
    EXPECT_EQ(installer.requests.size(), 1);
    EXPECT_EQ(targets->badge(fr), QString());
}

TEST_F(TranslationTabTest, TheBannerCountsMissingPacksAndDownloadsThemAll)
{
    SettingsContext c = context();
    TranslationTab tab(c);
    tab.show();
    settle();
    MissingPacksBanner* banner = tab.banner();
    ASSERT_FALSE(banner->isHidden());
    // The expected number comes from the manager, so banner and manager have to agree whatever the
    // number of pairs.
    EXPECT_EQ(banner->title()->text(), QStringLiteral("还有 %1 个离线翻译语言包没下载").arg(tab.packs().missingPairs().size()));
    banner->button()->click();
    // However many packs are missing, the click opens one request; the others wait in the queue.
    EXPECT_EQ(installer.requests.size(), 1);
    EXPECT_EQ(banner->button()->text(), QStringLiteral("正在下载…"));
    EXPECT_FALSE(banner->button()->isEnabled());
    s.setOnlineMode(true);
    // The banner reacts to the settings' change right away, even with a request still open.
    EXPECT_TRUE(banner->isHidden());
}

// "全部下载" tells in the banner, under the button that was clicked, what
// became of the packs it asked for; the list of packs is far below.
TEST_F(TranslationTabTest, TheBannerShowsWhatBecameOfTheDownloadsItAskedFor)
{
    using Kind = LanguagePackInstaller::Outcome::Kind;
    SettingsContext c = context();
    // The settings window at its default size, on its translation tab.
    SettingsWindow window(c);
    window.setTab(SettingsTab::translation);
    ASSERT_TRUE(SettingsTest::showActive(&window));
    auto& tab = *static_cast<TranslationTab*>(window.page(SettingsTab::translation));
    settle();
    MissingPacksBanner* banner = tab.banner();
    const qsizetype asked = tab.packs().missingPairs().size();
    // One pack each has to come in, fail and be cancelled.
    ASSERT_GE(asked, 3);
    QTest::mouseClick(banner->button(), Qt::LeftButton);
    // One at a time: the first comes in, the second fails, the rest are cancelled.
    const QString refusal = QStringLiteral("E: Unable to locate package apertium-en-fr");
    for (int i = 0; i < asked; ++i) {
        // A request appears only after the one before it was answered, so i + 1 requests mean that
        // request i is open.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return installer.requests.size() == i + 1; }, 10'000)) << i;
        EXPECT_FALSE(banner->outcome()->isVisible()); // still under way
        if (i == 0) {
            installer.answer(i, {});
            world.backend.pairs.insert(installer.requests[i].id, TranslationAvailability::installed);
        } else {
            installer.answer(i, {i == 1 ? Kind::failed : Kind::cancelled, i == 1 ? refusal : QString()});
        }
    }
    // The first pack was answered but counts as downloading until a poll sees it, so the clock has
    // to move. Five rounds are the upper limit, to keep a failing run from hanging.
    for (int i = 0; i < 5 && tab.packs().busy(); ++i) {
        world.clock.advance(LanguagePackManager::pollMs);
        settle();
    }
    ASSERT_TRUE(TestSupport::waitUntil([&] { return banner->outcome()->isVisible(); }, 10'000));
    const QString shown = banner->outcome()->text();
    // A pack that came in is left out of the message; only those still missing are listed, each
    // with its reason.
    EXPECT_FALSE(shown.contains(installer.requests[0].title)) << qPrintable(shown);
    EXPECT_TRUE(shown.contains(installer.requests[1].title + QStringLiteral(" — ")
                               + Localized::text("没有下载成功：%1", refusal)))
        << qPrintable(shown);
    for (int i = 2; i < asked; ++i)
        EXPECT_TRUE(shown.contains(installer.requests[i].title + QStringLiteral(" — ") + Localized::text("已取消")))
            << qPrintable(shown);
    // Right under the button, in the window's view without scrolling.
    const QRect button(banner->button()->mapTo(&window, QPoint(0, 0)), banner->button()->size());
    const QRect outcome(banner->outcome()->mapTo(&window, QPoint(0, 0)), banner->outcome()->size());
    EXPECT_LT(outcome.top() - button.bottom(), 80);
    // The whole label has to lie inside the window, not just its top edge.
    EXPECT_TRUE(window.rect().contains(outcome)) << outcome.top() << " in " << window.height();

    // Everything in after a second click: the banner says so instead of vanishing.
    QTest::mouseClick(banner->button(), Qt::LeftButton);
    // The new click has to clear the message of the round before, or old failures would stand
    // beside running downloads.
    EXPECT_FALSE(banner->outcome()->isVisible());
    // The second round asks only for the packs that did not come in, asked - 1 of them. With asked
    // = 3 the first round used indexes 0 to 2 and this one uses 3 and 4, ending before 2 * 3 - 1 =
    // 5.
    for (int i = int(asked); i < 2 * asked - 1; ++i) {
        ASSERT_TRUE(TestSupport::waitUntil([&] { return installer.requests.size() == i + 1; }, 10'000));
        installer.answer(i, {});
        world.backend.pairs.insert(installer.requests[i].id, TranslationAvailability::installed);
    }
    for (int i = 0; i < 5 && tab.packs().busy(); ++i) {
        world.clock.advance(LanguagePackManager::pollMs);
        settle();
    }
    ASSERT_TRUE(TestSupport::waitUntil([&] { return banner->outcome()->isVisible(); }, 10'000));
    EXPECT_EQ(banner->outcome()->text(), QStringLiteral("✔ ") + Localized::text("已下载"));
    EXPECT_TRUE(banner->isVisible());
    // Nothing is left to download: the banner stays for its message, without the button.
    EXPECT_FALSE(banner->button()->isVisible());
}

TEST_F(TranslationTabTest, WithoutASystemInstallerARowShowsTheInstallCommand)
{
    // Set before the tab is built, so that its rows are first drawn without an installer.
    installer.available = false;
    SettingsContext c = context();
    TranslationTab tab(c);
    tab.show();
    settle();
    EXPECT_EQ(tab.packsSection()->state(QStringLiteral("en>es")), QStringLiteral("idle"));
    EXPECT_EQ(tab.packsSection()->statusText(QStringLiteral("en>es")), QStringLiteral("sudo apt-get install apertium-en"));
    EXPECT_FALSE(tab.packsSection()->actionButton(QStringLiteral("en>es"))->isVisible());

    // The system's installer answers after the rows were drawn: they offer the download.
    installer.comeUp();
    // No waiting is needed: comeUp() calls the watchers directly and the rows are redrawn within
    // that call.
    EXPECT_EQ(tab.packsSection()->statusText(QStringLiteral("en>es")), QStringLiteral("下载"));
    EXPECT_TRUE(tab.packsSection()->actionButton(QStringLiteral("en>es"))->isVisible());
}

// A row through a download: the running line counts on the clock and offers
// the software manager after ten seconds; a failure shows with "重试".
TEST_F(TranslationTabTest, APairRowShowsItsRunningDownloadThenItsFailure)
{
    SettingsContext c = context();
    TranslationTab tab(c);
    tab.show();
    settle();
    const QString id = QStringLiteral("en>es");
    LanguagePacksSection* section = tab.packsSection();
    EXPECT_EQ(section->statusText(id), QStringLiteral("下载"));
    section->actionButton(id)->click();
    ASSERT_EQ(installer.requests.size(), 1);
    installer.answer(0, {});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return section->state(id) == QStringLiteral("downloading"); }, 10'000));
    // The clock has not moved since the click, so the time is 0:00 even though the answer was
    // waited for.
    EXPECT_EQ(section->statusText(id), QStringLiteral("正在下载… 0:00"));
    world.clock.advance(10'000);
    // At exactly ten seconds the software manager is not offered yet; it appears with the next
    // second.
    EXPECT_EQ(section->statusText(id), QStringLiteral("正在下载… 0:10"));
    world.clock.advance(1000);
    EXPECT_EQ(section->statusText(id), QStringLiteral("正在下载… 0:11 | 在软件管理器里查看"));
    ASSERT_NE(section->viewButton(id), nullptr);
    EXPECT_TRUE(section->viewButton(id)->isVisible());

    // Still not installed after fifteen minutes: the row offers a retry with the reason.
    // (the next check's answer comes in after the clock has moved on)
    world.clock.advance(LanguagePackManager::giveUpMs + LanguagePackManager::pollMs);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return section->state(id) == QStringLiteral("idle"); }, 10'000));
    EXPECT_EQ(section->statusText(id), QStringLiteral("下载时间较长，可以在软件管理器里查看进度 | 重试"));
    // The button exists only while the row offers it, so viewButton() has to be checked for null
    // before use.
    EXPECT_EQ(section->viewButton(id), nullptr);
    section->actionButton(id)->click();
    // The retry sends a new request at once; the earlier failure does not block it.
    EXPECT_EQ(installer.requests.size(), 2);
}

TEST_F(TranslationTabTest, OnDemandTogglesWriteTheirSettings)
{
    OnDemandSection section(s);
    s.setViewerRequests(false);
    // Automatic enabling depends on viewer requests: its box is usable only while those are on.
    EXPECT_FALSE(section.autoEnable()->isEnabled());
    section.onDemand()->click();
    // Compares with the box instead of a fixed value, so the test holds whichever way the setting
    // starts.
    EXPECT_EQ(s.onDemand(), section.onDemand()->isChecked());
    section.viewerRequests()->click();
    EXPECT_TRUE(s.viewerRequests());
    EXPECT_TRUE(section.autoEnable()->isEnabled());
    const bool before = s.autoEnableRequested();
    section.autoEnable()->click();
    EXPECT_EQ(s.autoEnableRequested(), !before);
}

TEST_F(TranslationTabTest, OnlineModeNeedsASignInAndItsLastCaptionFollowsCloudRecognition)
{
    SettingsContext c = context();
    SettingsWindow window(c);
    window.show();
    auto* tab = static_cast<TranslationTab*>(window.page(SettingsTab::translation));
    OnlineModeSection* mode = tab->modeSection();
    EXPECT_FALSE(mode->onlineButton()->isEnabled());
    EXPECT_FALSE(mode->signInRow()->isHidden());
    mode->signInButton()->click();
    // The button leads to the account tab of the same window instead of signing in here.
    EXPECT_EQ(window.tab(), SettingsTab::account);

    // Signed out while online: the mode can still be switched back.
    s.setOnlineMode(true);
    EXPECT_TRUE(mode->offlineButton()->isEnabled());
    EXPECT_FALSE(mode->onlineBlock()->isHidden());
    EXPECT_TRUE(mode->closingCaptionLabel()->text().contains(QStringLiteral("音频不离开本机")));
    s.setCloudASR(true);
    EXPECT_FALSE(mode->closingCaptionLabel()->text().contains(QStringLiteral("音频不离开本机")));
    EXPECT_TRUE(mode->closingCaptionLabel()->text().contains(QStringLiteral("音频都会上传")));
    EXPECT_TRUE(mode->cloudASR()->isEnabled());   // on: it can always be switched off
    mode->cloudASR()->click();
    EXPECT_FALSE(s.cloudASR());
    // Once switched off it cannot be switched on again here, so its enabled state depends on its
    // own setting as well as on the service.
    EXPECT_FALSE(mode->cloudASR()->isEnabled());   // the service offers none here

    mode->offlineButton()->click();
    EXPECT_FALSE(s.onlineMode());
    EXPECT_TRUE(mode->onlineBlock()->isHidden());

    // Regions by id, the gateway and the refresh.
    s.setOnlineMode(true);
    ASSERT_EQ(mode->regionPicker()->count(), 3);
    mode->regionPicker()->setCurrentIndex(2);
    // QComboBox emits activated() only for a choice made by the user, not for setCurrentIndex(),
    // so the test sends it by hand to have the region stored.
    Q_EMIT mode->regionPicker()->activated(2);
    EXPECT_EQ(s.cloudRegionID(), QStringLiteral("fra"));
    mode->gatewayField()->setFocus();
    SettingsTest::type(mode->gatewayField(), QStringLiteral("https://gw"));
    EXPECT_EQ(s.cloudCustomURL(), QString()) << "taken when the editing ends";
    // Return ends the editing of a QLineEdit. Until then the setting stays empty, so a half-typed
    // address is not taken over.
    QTest::keyClick(mode->gatewayField(), Qt::Key_Return);
    EXPECT_EQ(s.cloudCustomURL(), QStringLiteral("https://gw"));
}

// A corrected sentence changes the cloud's counters, not its regions: an
// open list of data centres stays open on the item under the pointer.
TEST_F(TranslationTabTest, ACorrectedSentenceLeavesAnOpenRegionListAlone)
{
    s.setOnlineMode(true);
    SettingsContext c = context();
    SettingsWindow window(c);
    window.setTab(SettingsTab::translation);
    ASSERT_TRUE(SettingsTest::showActive(&window));
    auto* tab = static_cast<TranslationTab*>(window.page(SettingsTab::translation));
    QComboBox* regions = tab->modeSection()->regionPicker();
    ASSERT_EQ(regions->count(), 3);
    regions->showPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(regions->view()->window()));
    // A persistent index becomes invalid when its row is removed or the model is reset. It
    // therefore reveals a list that was cleared and refilled with the same three regions, which
    // the count alone would miss.
    const QPersistentModelIndex hovered = regions->model()->index(2, 0);
    regions->view()->setCurrentIndex(hovered);

    for (int sentence = 0; sentence < 3; ++sentence)
        Q_EMIT world.cloud.changed();
    // Lets updates that were queued instead of run directly take effect before the list is
    // checked.
    QCoreApplication::processEvents();

    EXPECT_TRUE(regions->view()->isVisible());
    EXPECT_TRUE(hovered.isValid());
    EXPECT_EQ(regions->view()->currentIndex(), QModelIndex(hovered));
    EXPECT_EQ(regions->count(), 3);
    // An open popup grabs mouse and keyboard, so it is closed before the window goes away.
    regions->hidePopup();
}

TEST(OnlineModeTexts, CaptionsBalanceAndRegionLabels)
{
    EXPECT_EQ(OnlineModeSection::asrCaption(false, std::nullopt, false, true),
              QStringLiteral("把每句话的音频（压缩后约每小时 15MB）发到云端识别：口音重、会场嘈杂时更准，也能听懂法语、西班牙语等本机听不懂的语言（在「识别 › 说话语言」里选）。云端识别单独计时长。当前节点没有提供云端识别。"));
    CloudUsage usage;
    usage.month = QStringLiteral("2026-03");
    usage.asr = CloudBucket{3600, 600, 0, 3000};
    EXPECT_TRUE(OnlineModeSection::asrCaption(true, usage, true, true).endsWith(QStringLiteral("云端识别时长已用完，暂时只用本机识别。")));
    // Differs from the call above only in the last argument: the same usage gives the used-up
    // sentence with true and not with false.
    EXPECT_FALSE(OnlineModeSection::asrCaption(true, usage, true, false).contains(QStringLiteral("已用完")));

    // Without a monthly quota there is no total to draw a bar against, so only the remaining time
    // is given as text.
    usage.monthQuotaSeconds = 0;
    usage.remainingSeconds = 1800;
    OnlineModeSection::Balance b = OnlineModeSection::balance(usage);
    EXPECT_FALSE(b.bar);
    EXPECT_TRUE(b.text.startsWith(QStringLiteral("在线时长剩余 ")));
    usage.monthQuotaSeconds = 3600;
    usage.packSeconds = 600;
    usage.monthUsedSeconds = 9000;   // above plan plus pack
    b = OnlineModeSection::balance(usage);
    EXPECT_TRUE(b.bar);
    EXPECT_EQ(b.total, 4200);
    // The total is 3600 + 600 = 4200 s, plan plus pack. The 9000 s used are cut to that, so the
    // bar is full and does not run over.
    EXPECT_EQ(b.value, 4200);

    const CloudRegion hk{QStringLiteral("hk"), QStringLiteral("香港"), QStringLiteral("https://hk.invalid")};
    EXPECT_EQ(TranslationPieces::regionLabel(hk, {}), QStringLiteral("香港"));
    EXPECT_EQ(TranslationPieces::regionLabel(hk, {{QStringLiteral("hk"), 42}}), QStringLiteral("香港（42 ms）"));
    // Three cases: no entry for the region gives the bare name, an entry with a number adds the
    // delay, and an entry without a value says that the region could not be reached.
    EXPECT_EQ(TranslationPieces::regionLabel(hk, {{QStringLiteral("hk"), std::nullopt}}), QStringLiteral("香港（连不上）"));
}

} // namespace
