// The output tab: the port field, the server switches and status, public
// access by mode, the audience QR codes read back by a real reader, the
// brand fields and their debounced delivery, the streaming addresses and the
// transcript options.

#include "settingsui/OutputTab.h"
#include "settingsui/BrandHeader.h"
#include "settingsui/CloudRoomsSection.h"
#include "settingsui/PublicAccessAdvancedView.h"
#include "settingsui/RoomsSection.h"
#include "base/Localized.h"
#include "brand/Brand.h"

#include "SettingsTestSupport.h"
#include "app/share/QrReader.h"
#include "audience/TunnelManager.h"
#include "control/SettingsReactions.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Drives a shown OutputTab from both sides and checks what comes out of the other. Key presses,
// clicks and toggles on its widgets have to reach the settings, the store and the list of recorded
// action calls, while writes to the settings, the hub or the tunnel have to change what the
// widgets show. Answers the tab asks of the actions, such as effectiveMode or lanURL, are plain
// fields here, so a test sets them first and then writes a setting to make the tab read them
// again. The brand tests also advance the world's clock by hand, so no real time passes for the
// delay.
struct OutputTabTest : ::testing::Test {
    // The order of these members matters: tunnel is built from world's clock and context from
    // world. Destruction runs in reverse, so the tab is gone before the settings, hub and tunnel
    // it works with.
    SettingsWorld world;
    TunnelManager tunnel{world.clock};
    SettingsContext context = world.context();
    std::unique_ptr<OutputTab> tab;

    // The context gets its tunnel, and the settings their port and empty list of displays, before
    // the tab is built from them. Tests rely on that base: 8765 is the port a dropped edit falls
    // back to, and restarts() has to be 0 when a test begins.
    void SetUp() override
    {
        tunnel.candidates.clear();
        context.tunnel = &tunnel;
        world.settings->setObsPort(8765);
        world.settings->setDisplays({});
        tab = std::make_unique<OutputTab>(context);
        tab->resize(760, 2400);
        // isVisible() is true for a widget only while its ancestors are shown too, so without this
        // the visibility checks in the tests would all read false.
        tab->show();
    }

    // A running total since the test began. Tests either compare it with a value taken just before
    // a step or count up from 0.
    int restarts() const { return world.actions.count(QStringLiteral("restartServer")); }

    // Replaces the whole content of the field: the old text is selected and deleted first, so an
    // empty argument leaves the field empty and can be applied like that. Nothing is applied here;
    // the caller presses Return or the button.
    void typePort(const QString& text)
    {
        tab->portField()->setFocus();
        tab->portField()->selectAll();
        QTest::keyClick(tab->portField(), Qt::Key_Backspace);
        // A tab would move the focus: it is put in as typed text.
        if (text.contains(u'\t'))
            tab->portField()->insert(text);
        else
            QTest::keyClicks(tab->portField(), text);
    }
};

// Types each entry, applies it, and compares the stored port and the restart count with the values
// read just before. An accepted entry adds one restart and stays as typed; a refused one changes
// nothing but the field.
TEST_F(OutputTabTest, ThePortIsAppliedOnlyWhenItIsAWholeNumberInRange)
{
    // The limits are tested from both sides: 1024 and 65535 pass, 1023 and 65536 do not. Blanks
    // around the number, a plus sign and leading zeros are accepted, so " 08080 " gives 8080,
    // while a blank inside, as in "80 80", is refused. The last entry is too large even for a
    // 64-bit integer and must be refused rather than wrap round to some port.
    struct Case {
        QString typed;
        std::optional<int> port;   // none: refused
    } cases[] = {
        {QStringLiteral(" 08080 "), 8080}, {QStringLiteral("\t+9000"), 9000}, {QStringLiteral("1024"), 1024},
        {QStringLiteral("65535"), 65535},  {QStringLiteral("65535"), 65535},   // the same port again still restarts
        {QStringLiteral("1023"), {}},      {QStringLiteral("65536"), {}},      {QStringLiteral("0"), {}},
        {QStringLiteral("-8080"), {}},     {QStringLiteral("8a"), {}},         {QStringLiteral("80 80"), {}},
        {QString(), {}},                   {QStringLiteral("99999999999999999999"), {}},
    };
    // Return and the button take turns, so both ways of applying meet accepted and refused
    // entries. The two 65535 cases fall one on each: the first is applied by the button, the
    // repeat by Return.
    bool useButton = false;
    for (const Case& c : cases) {
        // Both are read again for each case, since accepted entries move them. By the time "1023"
        // is refused, the stored port is 65535 from the case before, no longer the 8765 of SetUp.
        const int before = restarts();
        const int stored = world.settings->obsPort();
        typePort(c.typed);
        if (useButton)
            QTest::mouseClick(tab->applyPortButton(), Qt::LeftButton);
        else
            QTest::keyClick(tab->portField(), Qt::Key_Return);
        useButton = !useButton;
        if (c.port) {
            EXPECT_EQ(world.settings->obsPort(), *c.port) << c.typed.toStdString();
            // The store has to hold a JSON number; a port written as a string would not compare
            // equal.
            EXPECT_EQ(world.store->value(QStringLiteral("obsPort")), QJsonValue(*c.port));
            EXPECT_EQ(restarts(), before + 1) << c.typed.toStdString();
            EXPECT_EQ(tab->portField()->text(), c.typed);   // kept as typed
        } else {
            EXPECT_EQ(world.settings->obsPort(), stored) << c.typed.toStdString();
            EXPECT_EQ(restarts(), before) << c.typed.toStdString();
            // After a refusal the field goes back to the port in effect, so what was typed cannot
            // be mistaken for it.
            EXPECT_EQ(tab->portField()->text(), QString::number(stored)) << c.typed.toStdString();
        }
    }
}

// The entry is a valid port on purpose: it is dropped because neither Return nor the button
// followed, not because of its value.
TEST_F(OutputTabTest, APortTypedButNotAppliedIsGoneWhenTheTabComesBack)
{
    typePort(QStringLiteral("9999"));
    tab->hide();
    tab->show();
    EXPECT_EQ(tab->portField()->text(), QStringLiteral("8765"));
    EXPECT_EQ(world.settings->obsPort(), 8765);
    EXPECT_EQ(restarts(), 0);
}

// The expected counts add up through the test: LAN brings 1, transparency leaves it at 1,
// switching the server off brings 2, and neither the repeated write nor anything done while hidden
// adds to that.
TEST_F(OutputTabTest, EnableAndLANRestartTheServerWhileShownTransparencyDoesNot)
{
    SettingsTest::toggle(tab->lanBox());
    EXPECT_TRUE(world.settings->obsAllowLAN());
    EXPECT_EQ(restarts(), 1);
    SettingsTest::toggle(tab->transparentBox());
    EXPECT_EQ(world.settings->obsTransparent(), false);
    EXPECT_EQ(restarts(), 1);
    // A change made elsewhere restarts too; a write of the same value does not.
    world.settings->setObsEnabled(false);
    EXPECT_EQ(restarts(), 2);
    world.settings->setObsEnabled(false);
    EXPECT_EQ(restarts(), 2);
    EXPECT_FALSE(tab->enabledBox()->isChecked());
    // Not while the tab is off screen.
    tab->hide();
    world.settings->setObsEnabled(true);
    EXPECT_EQ(restarts(), 2);
    // Showing the tab again must not make up for the change missed while it was hidden, so the
    // count stays at 2.
    tab->show();
    EXPECT_EQ(restarts(), 2);
}

// One line serves three cases: the number of connected pages while the server runs, the failure
// text in its place once there is one, and nothing when the server is off without a failure.
TEST_F(OutputTabTest, TheStatusLineShowsAFailureTheViewersOrNothing)
{
    world.settings->setObsEnabled(true);
    world.hub.setWebClients(3);
    EXPECT_TRUE(tab->serverStatus()->isVisible());
    // Just the end of the text is compared, which leaves open what stands in front of it.
    EXPECT_TRUE(tab->serverStatus()->text().endsWith(QStringLiteral("服务运行中 · 网页连接 3")));
    world.hub.setServerStatus(QStringLiteral("端口 8765 已被占用"));
    EXPECT_EQ(tab->serverStatus()->text(), QStringLiteral("端口 8765 已被占用"));
    world.hub.setServerStatus(std::nullopt);
    world.settings->setObsEnabled(false);
    EXPECT_FALSE(tab->serverStatus()->isVisible());
    // Public access stays on offer even with the server switched off.
    EXPECT_TRUE(tab->publicBox()->isVisible());
}

// The stored mode is what the user chose, the effective one what the actions report. The checkbox
// and the details follow the stored mode, the rows inside follow the effective one. Signed out,
// official is stored but off is in effect: the box is checked and the details show, yet the link
// rows stay hidden, as does the current room although one is set.
TEST_F(OutputTabTest, PublicAccessRowsFollowTheModeInEffect)
{
    struct Case {
        const char* what;
        PublicMode stored;
        PublicMode effective;
        bool room;
        std::optional<QString> fixedBase;
        // Visible: details, link rows, current room, hint, address, key.
        bool details, link, currentRoom, hint, address, key;
    } cases[] = {
        {"off", PublicMode::off, PublicMode::off, false, {}, false, false, false, false, false, false},
        {"official signed out", PublicMode::official, PublicMode::off, true, {}, true, false, false, false, false,
         false},
        {"official without room", PublicMode::official, PublicMode::official, false, {}, true, true, false, true,
         false, false},
        {"official with room", PublicMode::official, PublicMode::official, true, {}, true, true, true, false, false,
         false},
        {"named without address", PublicMode::named, PublicMode::named, false, {}, true, true, false, false, false,
         true},
        {"named with host", PublicMode::named, PublicMode::named, false, QStringLiteral("https://subs.example.org"),
         true, true, false, false, true, true},
    };
    for (const Case& c : cases) {
        // These answers are set before setPublicMode below, because that write is what makes the
        // tab ask for them.
        world.actions.effectiveMode = c.effective;
        world.actions.fixedBase = c.fixedBase;
        world.actions.cloudRoom = std::nullopt;
        if (c.room) {
            CloudRoom room;
            room.name = QStringLiteral("Keynote");
            world.actions.cloudRoom = room;
        }
        // Three cases in a row store the official mode, so the rows have to follow the new answers
        // even when the stored value stays the same.
        world.settings->setPublicMode(c.stored);
        EXPECT_EQ(tab->publicBox()->isChecked(), c.stored != PublicMode::off) << c.what;
        EXPECT_EQ(tab->publicDetails()->isVisible(), c.details) << c.what;
        EXPECT_EQ(tab->linkRows()->isVisible(), c.link) << c.what;
        EXPECT_EQ(tab->currentRoomRow()->isVisible(), c.currentRoom) << c.what;
        EXPECT_EQ(tab->roomHint()->isVisible(), c.hint) << c.what;
        EXPECT_EQ(tab->publicAddressRow()->isVisible(), c.address) << c.what;
        EXPECT_EQ(tab->accessKeyRow()->isVisible(), c.key) << c.what;
    }
    // This relies on the last case of the table, which leaves the named mode with a fixed address
    // in place. A new case added at the end would change what is expected here.
    EXPECT_EQ(tab->modeTitle()->text(), QStringLiteral("自有域名"));
    EXPECT_EQ(tab->publicAddress()->text(), QStringLiteral("https://subs.example.org"));
    EXPECT_EQ(tab->accessKey()->text(), world.settings->accessKey());

    // The running link's address wins over the configured host name.
    tunnel.lastArgs = TunnelManager::Args{PublicMode::official, 8765, QString(), QString()};
    tunnel.setOfficialBase(QStringLiteral("running.example.org"));
    EXPECT_EQ(tab->publicAddress()->text(), QStringLiteral("https://running.example.org"));
    tunnel.setState({TunnelManager::Status::failed, QStringLiteral("no token")});
    // Compared with the tunnel's own wording, so that a changed message does not break this test.
    EXPECT_EQ(tab->linkStatus()->text(), tunnel.statusText());
    QTest::mouseClick(tab->regenerateButton(), Qt::LeftButton);
    EXPECT_EQ(world.actions.count(QStringLiteral("regenerateAccessKey")), 1);

    // Switching off and on again comes back as the official mode.
    SettingsTest::toggle(tab->publicBox());
    // The mode was named before the box was switched off. Off replaces it in the settings, which
    // is why switching on again cannot return to named.
    EXPECT_EQ(world.settings->publicMode(), PublicMode::off);
    SettingsTest::toggle(tab->publicBox());
    EXPECT_EQ(world.settings->publicMode(), PublicMode::official);
    // One restart for each of the two toggles. The count covers the whole test, so it also shows
    // that the direct writes of the mode in the loop asked for none.
    EXPECT_EQ(world.actions.count(QStringLiteral("restartTunnel")), 2);
    // effectiveMode was last set to named, so the title has to come from the stored mode.
    EXPECT_EQ(tab->modeTitle()->text(), QStringLiteral("官方字幕直播间"));
}

// Takes the tab through no address, LAN alone, both, public alone and none again. The codes are
// decoded from the pixels of the shown widgets, so a code drawn too small or cut off fails even if
// its text was right.
TEST_F(OutputTabTest, TheAudienceCodesReadBackAsTheAddresses)
{
    if (!QrReader::available())
        GTEST_SKIP() << "zbarimg is not installed";
    const QString lan = QStringLiteral("http://192.168.1.20:8765/watch");
    const QString pub = QStringLiteral("https://subs.example.org/watch?k=abcdefghjk");

    world.settings->setObsAllowLAN(false);   // any change redraws
    EXPECT_TRUE(tab->codeHint()->isVisible());
    EXPECT_FALSE(tab->mainCode()->isVisible());

    // The address comes first and the setting second; the other way round the redraw would still
    // find no address.
    world.actions.lanURL = lan;
    world.settings->setObsAllowLAN(true);
    ASSERT_TRUE(tab->mainCode()->isVisible());
    EXPECT_FALSE(tab->codeHint()->isVisible());
    EXPECT_FALSE(tab->fallbackCode()->isVisible());
    EXPECT_EQ(tab->mainCodeKind()->text(), QStringLiteral("局域网二维码：观众需要连接同一个 Wi-Fi。"));
    // Comparing with a list of one also requires that a single code is found in the picture.
    EXPECT_EQ(QrReader::decodeImage(tab->mainCodeImage()->grab().toImage()), QStringList{lan});

    world.actions.publicURL = pub;
    world.settings->setPublicMode(PublicMode::named);
    // With both addresses the public one takes the main place and the LAN one, main until now,
    // moves to the fallback.
    ASSERT_TRUE(tab->fallbackCode()->isVisible());
    EXPECT_EQ(tab->audienceAddress()->text(), pub);
    EXPECT_EQ(QrReader::decodeImage(tab->mainCodeImage()->grab().toImage()), QStringList{pub});
    EXPECT_EQ(QrReader::decodeImage(tab->fallbackCodeImage()->grab().toImage()), QStringList{lan});
    EXPECT_EQ(tab->fallbackAddress()->text(), lan);

    // A known old text makes sure that the address found afterwards came from the click.
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    QTest::mouseClick(SettingsTest::button(tab.get(), QStringLiteral("复制地址")), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), pub);
    QTest::mouseClick(SettingsTest::button(tab.get(), QStringLiteral("打印二维码…")), Qt::LeftButton);
    EXPECT_EQ(world.actions.count(QStringLiteral("printQRCode")), 1);

    // Public alone: no fallback; nothing: the hint again.
    world.actions.lanURL = std::nullopt;
    world.settings->setObsAllowLAN(false);
    EXPECT_TRUE(tab->mainCode()->isVisible());
    EXPECT_FALSE(tab->fallbackCode()->isVisible());
    world.actions.publicURL = std::nullopt;
    world.settings->setPublicMode(PublicMode::off);
    EXPECT_TRUE(tab->codeHint()->isVisible());
    EXPECT_FALSE(tab->mainCode()->isVisible());
}

// Each keystroke is stored; the audience server hears of it once, 300 ms
// after the last one.
TEST_F(OutputTabTest, BrandFieldsReachTheAudienceOnce300msAfterTheLastKey)
{
    // Collects the brand at each delivery, so the size of the list is the number of deliveries and
    // its last entry what was sent.
    QList<ViewerBrand> applied;
    SettingsReactions::Reactions reactions;
    reactions.applyViewerBrand = [&] { applied.append(world.settings->viewerBrand()); };
    // Runs on the same clock as the world, so the calls to advance() below decide when its delay
    // ends.
    SettingsReactions pipelines(*world.settings, world.hub, reactions, {}, world.clock);
    world.clock.advance(1000);   // the start-up runs
    // Deliveries made at start-up are dropped, leaving just those caused by typing.
    applied.clear();

    QLineEdit* name = tab->brandField(0);
    name->setFocus();
    // The 200 ms after each letter are shorter than the 300 ms delay, so every key has to start
    // the wait anew. A delay counted from the first key would deliver in the middle of the word.
    for (const QChar c : QStringLiteral("Hall")) {
        QTest::keyClick(name, c.toLatin1());
        world.clock.advance(200);
    }
    // Settings and store already hold the full name while the delivery is still waiting.
    EXPECT_EQ(world.settings->viewerBrand().name, QStringLiteral("Hall"));
    EXPECT_EQ(world.store->value(QStringLiteral("viewerBrand")).value_or(QJsonValue()).toObject().value(
                  QStringLiteral("name")),
              QJsonValue(QStringLiteral("Hall")));
    // 200 ms have passed since the last letter, so this makes 299 and nothing may arrive yet. The
    // next single millisecond completes the 300.
    world.clock.advance(99);
    EXPECT_TRUE(applied.isEmpty());
    world.clock.advance(1);
    ASSERT_EQ(applied.size(), 1);
    EXPECT_EQ(applied.first().name, QStringLiteral("Hall"));

    // The other fields write their own member and leave the rest.
    QTest::keyClicks(tab->brandField(3), QStringLiteral("https://example.org"));
    // The address was typed without moving the clock, so its many keys count as one burst and
    // bring the total to two deliveries.
    world.clock.advance(300);
    ASSERT_EQ(applied.size(), 2);
    EXPECT_EQ(applied.last().name, QStringLiteral("Hall"));
    EXPECT_EQ(applied.last().linkURL, QStringLiteral("https://example.org"));
    EXPECT_EQ(name->text(), QStringLiteral("Hall"));
    EXPECT_EQ(tab->brandField(3)->cursorPosition(), tab->brandField(3)->text().size());
}

// A tagline typed as spaces only, whichever spaces an input method gives,
// leaves the packaged one on the audience page and in the window's header.
TEST_F(OutputTabTest, ATaglineOfUnicodeSpacesAloneKeepsThePackagedOne)
{
    const Brand& packaged = Brand::current();
    // Builds the payload anew on each call, so it reflects the tagline stored at that moment. The
    // packaged value it is compared with comes from a payload made without any viewer brand.
    const auto servedTagline = [&] {
        return QJsonDocument::fromJson(packaged.webPayload(world.settings->viewerBrand())).object().value("tagline");
    };
    const QJsonValue packagedTagline = QJsonDocument::fromJson(packaged.webPayload()).object().value("tagline");
    QLineEdit* tagline = tab->brandField(1);
    tagline->setFocus();
    // Focus may arrive some time after it was asked for, so typing waits up to two seconds for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tagline->hasFocus(); }, 2000));
    // The first entry is the wide ideographic space, the second a no-break space, an em space and
    // a plain one. Trimming ASCII blanks alone would let them through as a tagline.
    for (const QString& spaces : {QStringLiteral("\u3000"), QStringLiteral("\u00A0\u2003 ")}) {
        SCOPED_TRACE(int(spaces.at(0).unicode()));
        tagline->selectAll();
        QTest::keyClick(tagline, Qt::Key_Backspace);
        SettingsTest::type(tagline, spaces);
        // The setting keeps the spaces exactly as typed; falling back to the packaged tagline is
        // left to the payload and the header.
        ASSERT_EQ(world.settings->viewerBrand().tagline, spaces);
        EXPECT_EQ(servedTagline(), packagedTagline);
        EXPECT_EQ(BrandHeader::tagline(world.settings->viewerBrand(), packaged, {QStringLiteral("en")}),
                  BrandHeader::tagline(ViewerBrand(), packaged, {QStringLiteral("en")}));
    }
    // Next to real text the wide space is trimmed, and the tagline is served under "*", the entry
    // not tied to one language.
    SettingsTest::type(tagline, QStringLiteral("现场\u3000"));
    EXPECT_EQ(servedTagline().toObject().value("*").toString(), QStringLiteral("现场"));
    EXPECT_EQ(BrandHeader::tagline(world.settings->viewerBrand(), packaged, {}), QStringLiteral("现场"));
}

// These functions take a Brand and need no tab, so the fixture is not used. Values are added from
// the weakest to the strongest, and each has to displace the one before: for the tagline an
// example text, then en, then "*", then zh-Hans.
TEST(OutputTabBrand, PlaceholdersShowThePackagedValues)
{
    Brand b;
    EXPECT_TRUE(OutputTab::defaultTagline(b).startsWith(QStringLiteral("例如：")));
    b.tagline = {{QStringLiteral("en"), QStringLiteral("EN")}};
    EXPECT_EQ(OutputTab::defaultTagline(b), QStringLiteral("EN"));
    b.tagline.insert(QStringLiteral("*"), QStringLiteral("ALL"));
    EXPECT_EQ(OutputTab::defaultTagline(b), QStringLiteral("ALL"));
    b.tagline.insert(QStringLiteral("zh-Hans"), QStringLiteral("HANS"));
    EXPECT_EQ(OutputTab::defaultTagline(b), QStringLiteral("HANS"));

    EXPECT_EQ(OutputTab::linkTextPlaceholder(b), QStringLiteral("例如：了解产品"));
    b.linkText = QStringLiteral("More");
    EXPECT_EQ(OutputTab::linkTextPlaceholder(b), QStringLiteral("More"));
    // The link address has three steps: the bare scheme when nothing is packaged, then the
    // website, then the link's own address.
    EXPECT_EQ(OutputTab::linkURLPlaceholder(b), QStringLiteral("https://"));
    b.website = QStringLiteral("https://site.example");
    EXPECT_EQ(OutputTab::linkURLPlaceholder(b), QStringLiteral("https://site.example"));
    b.linkURL = QStringLiteral("https://link.example");
    EXPECT_EQ(OutputTab::linkURLPlaceholder(b), QStringLiteral("https://link.example"));
}

// Expects the rows in a fixed order: the screens as they are configured, then one row per target
// language, then the one with everything. An unnamed screen keeps its row, with an empty title.
TEST_F(OutputTabTest, StreamingAddressesFollowScreensTargetsAndPort)
{
    DisplayConfig a;
    a.name = QStringLiteral("Stage");
    DisplayConfig b;   // same name, told apart by the address
    b.name = QStringLiteral("Stage");
    DisplayConfig unnamed;
    unnamed.name = QString();
    world.settings->setTargets({TargetLang::en});
    world.settings->setDisplays({a, b, unnamed});
    const QString base = QStringLiteral("http://127.0.0.1:8765");
    auto address = [&](const DisplayConfig& d) {
        // QUuid gives lower-case letters, while the address carries the id in upper case and
        // without braces.
        return base + QStringLiteral("/view?display=") + d.id.toString(QUuid::WithoutBraces).toUpper();
    };
    const QList<QPair<QString, QString>> expected{
        {QStringLiteral("Stage"), address(a)},
        {QStringLiteral("Stage"), address(b)},
        {QString(), address(unnamed)},
        {QStringLiteral("仅 ") + TargetLang::en.title(), base + QStringLiteral("/view?langs=en")},
        {QStringLiteral("全部语言 + 原文"), base + QStringLiteral("/view")},
    };
    EXPECT_EQ(tab->obsRows(), expected);

    // The rows take their base address from the actions, so it has to change before the writes
    // that rebuild them.
    world.actions.obsBaseValue = QStringLiteral("http://127.0.0.1:9001");
    world.settings->setDisplays({});
    world.settings->setObsPort(9001);
    // With the screens gone, the row for en and the one for all languages remain.
    EXPECT_EQ(tab->obsRows().size(), 2);
    EXPECT_EQ(tab->obsRows().last().second, QStringLiteral("http://127.0.0.1:9001/view"));

    QGuiApplication::clipboard()->clear();
    QCoreApplication::processEvents();   // new rows show on the next turn
    // Buttons of other sections or of replaced rows may still be children of the tab, so both the
    // caption and the visibility are checked. The result must match the two rows before the last
    // button is taken for the last row.
    const QList<QPushButton*> copies = [&] {
        QList<QPushButton*> list;
        for (QPushButton* p : tab->findChildren<QPushButton*>())
            if (p->text() == QStringLiteral("复制") && p->isVisible())
                list << p;
        return list;
    }();
    ASSERT_EQ(copies.size(), 2);
    QTest::mouseClick(copies.last(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("http://127.0.0.1:9001/view"));
}

// A QPointer turns null when its object is destroyed, so the final check shows that the chooser
// was deleted, not merely hidden.
TEST_F(OutputTabTest, ATabClosedWithItsFolderChooserOpenTakesTheChooserAlong)
{
    tab->chooseFolder();
    const QPointer<QFileDialog> panel = tab->folderPanel();
    ASSERT_FALSE(panel.isNull());
    tab.reset();
    EXPECT_TRUE(panel.isNull());
}

TEST_F(OutputTabTest, TranscriptOptionsTellTheControllerAndShowTheFileBeingWritten)
{
    // The switch names the folder the transcripts go to: the default one first.
    EXPECT_EQ(tab->transcriptBox()->text(),
              QStringLiteral("保存翻译记录到「%1」（Markdown）").arg(QDir(world.settings->transcriptFolder()).dirName()));
    SettingsTest::toggle(tab->transcriptBox());
    EXPECT_TRUE(world.settings->transcriptEnabled());
    SettingsTest::toggle(tab->srtBox());
    EXPECT_TRUE(world.settings->transcriptSRT());
    // The whole list is compared, so order and number of calls count as well: false comes from the
    // transcript switch, true from the SRT option, and nothing else may be called.
    EXPECT_EQ(world.actions.calls, (QStringList{QStringLiteral("transcriptSettingChanged:false"),
                                                QStringLiteral("transcriptSettingChanged:true")}));
    world.actions.calls.clear();

    // The folder panel: cancelled changes nothing, confirmed stores and restarts.
    const QString folder = world.dir.filePath(QStringLiteral("records"));
    QDir().mkpath(folder);
    tab->chooseFolder();
    ASSERT_NE(tab->folderPanel(), nullptr);
    // Neither toggles nor writes happen between clearing the calls and this, so an empty list
    // means that cancelling told the controller nothing.
    tab->folderPanel()->reject();
    SettingsTest::flushDeletes();
    EXPECT_TRUE(world.actions.calls.isEmpty());
    tab->chooseFolder();
    ASSERT_NE(tab->folderPanel(), nullptr);
    EXPECT_EQ(tab->folderPanel()->fileMode(), QFileDialog::Directory);
    // The signal is sent by hand in place of working the dialog, so the test does not depend on
    // how the chooser looks or finds the folder.
    Q_EMIT tab->folderPanel()->fileSelected(folder);
    EXPECT_EQ(world.settings->transcriptFolder(), folder);
    EXPECT_EQ(tab->folderLabel()->text(), folder);
    // The switch shows just the last part of the path, "records", while the folder label shows all
    // of it.
    EXPECT_EQ(tab->transcriptBox()->text(), QStringLiteral("保存翻译记录到「records」（Markdown）"));
    EXPECT_EQ(world.actions.calls, QStringList{QStringLiteral("transcriptSettingChanged:true")});

    EXPECT_FALSE(tab->writingRow()->isVisible());
    // The full path goes in, but the label names the file alone. The row lasts as long as the hub
    // has a file and goes when that is cleared.
    world.hub.setTranscriptFile(folder + QStringLiteral("/2026-03-01 10.00.md"));
    EXPECT_TRUE(tab->writingRow()->isVisible());
    EXPECT_EQ(tab->writingLabel()->text(), QStringLiteral("正在写入：2026-03-01 10.00.md"));
    world.hub.setTranscriptFile(std::nullopt);
    EXPECT_FALSE(tab->writingRow()->isVisible());

    QTest::mouseClick(SettingsTest::button(tab.get(), QStringLiteral("打开")), Qt::LeftButton);
    EXPECT_EQ(world.actions.count(QStringLiteral("openTranscriptFolder")), 1);
}

} // namespace

namespace {

// The rooms below the public access section follow the mode in effect, and
// "高级设置…" opens the advanced sheet.
TEST_F(OutputTabTest, TheRoomsOfTheModeInEffectAndTheAdvancedSheet)
{
    // A section needs the mode to be in effect: in the last case official is stored, but off is in
    // effect, so neither list of rooms may show.
    const struct {
        PublicMode stored, effective;
        bool cloudRooms, ownRooms;
    } cases[] = {
        {PublicMode::official, PublicMode::official, true, false},
        {PublicMode::named, PublicMode::named, false, true},
        {PublicMode::off, PublicMode::off, false, false},
        {PublicMode::official, PublicMode::off, false, false},   // official while signed out
    };
    // The button is looked up once and the pointer used through all the cases, so the tab has to
    // keep the same button when the mode changes.
    QPushButton* advanced = nullptr;
    for (QPushButton* button : tab->findChildren<QPushButton*>())
        if (button->text() == Localized::text("高级设置…"))
            advanced = button;
    ASSERT_NE(advanced, nullptr);
    for (const auto& c : cases) {
        world.actions.effectiveMode = c.effective;
        world.settings->setPublicMode(c.stored);
        // Widgets waiting for deletion are still found by findChildren, so they are cleared away
        // before the sections are counted.
        SettingsTest::flushDeletes();
        // The technical options only with public access on.
        EXPECT_EQ(advanced->isVisible(), c.stored != PublicMode::off) << int(c.stored);
        const auto cloud = tab->findChildren<CloudRoomsSection*>();
        const auto own = tab->findChildren<RoomsSection*>();
        // The size is tested first, so an empty list is not indexed and simply counts as not
        // shown.
        EXPECT_EQ(cloud.size() == 1 && cloud[0]->isVisible(), c.cloudRooms) << int(c.stored) << int(c.effective);
        EXPECT_EQ(own.size() == 1 && own[0]->isVisible(), c.ownRooms) << int(c.stored) << int(c.effective);
        // The two kinds of section may not exist side by side, not even with one of them hidden.
        EXPECT_LE(cloud.size() + own.size(), 1);
    }

    // The last case left public access without effect, so the named mode is put in force before
    // the sheet is opened.
    world.actions.effectiveMode = PublicMode::named;
    world.settings->setPublicMode(PublicMode::named);
    ASSERT_TRUE(advanced->isVisible());
    QTest::mouseClick(advanced, Qt::LeftButton);
    const auto sheets = tab->findChildren<PublicAccessAdvancedView*>();
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_TRUE(sheets[0]->isVisible());
    sheets[0]->close();
    SettingsTest::flushDeletes();
    // Closing has to delete the sheet, not just hide it; otherwise each opening would leave
    // another one behind in the tab.
    EXPECT_TRUE(tab->findChildren<PublicAccessAdvancedView*>().isEmpty());
}

} // namespace
