// The settings window and its sheets at their default sizes, in every
// interface language and both appearances, filled with long real-world
// content: nothing is cut off, nothing scrolls sideways, no shortened text
// lacks its tool tip and every text stands out from its background.

#include "base/Localized.h"
#include "control/StorageTrouble.h"
#include "platform/Cld2TextLanguage.h"
#include "settingsui/CloudRoomEditor.h"
#include "settingsui/CloudRoomsSection.h"
#include "settingsui/FormParts.h"
#include "settingsui/GlossaryPasteSheet.h"
#include "settingsui/PublicAccessAdvancedView.h"
#include "settingsui/RecognitionOptionsSection.h"
#include "settingsui/RecognitionTab.h"
#include "settingsui/SettingsWindow.h"
#include "support/DesktopIcons.h"
#include "support/RestoreLook.h"
#include "support/TestSupport.h"
#include "support/WidgetAudit.h"
#include "system/Appearance.h"
#include "system/StatusPalette.h"

#include "AccountTestSupport.h"
#include "SettingsTestSupport.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QHBoxLayout>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Realistic long content: a 60-character term, a 40-character room name, a
// 30-character device name.
const QString kTerm = QStringLiteral("Interdisciplinary Centre for Sustainable Urban Mobility Plan");
// Also the name of the template, so one long text tries both the room rows and the template rows.
const QString kRoom = QStringLiteral("Annual Shareholders Meeting · Main Hall");
// Serves as the audio device's name and, in fill, as the first display's name too.
const QString kDevice = QStringLiteral("Focusrite Scarlett 18i20 USB 3");

// Makes a room that begins startHours from now, or has already begun if the number is negative,
// and ends 48 hours after its start. With -1 it began an hour ago and has 47 hours left; with 30
// it begins in 30 hours and ends in 78.
CloudRoom longRoom(const char* id, int startHours)
{
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(qint64(startHours) * 3600);
    CloudRoom r;
    r.id = QString::fromLatin1(id);
    r.name = kRoom;
    r.note = QStringLiteral("3F · Ballroom B · doors open 09:30");
    // Host name and link are built from the id, so two rooms with different ids get different
    // links: "r1" gives r1-annual-meeting.rooms.example.org.
    r.hostname = r.id + QStringLiteral("-annual-meeting.rooms.example.org");
    r.key = QStringLiteral("k7Qm2xVd9LpR");
    r.url = QStringLiteral("https://") + r.hostname + QStringLiteral("/watch?k=") + r.key;
    r.startsAt = start.toString(Qt::ISODate);
    r.expiresAt = start.addSecs(48 * 3600).toString(Qt::ISODate);
    return r;
}

// Fills the account's settings with the long names above and with several entries per list, so
// that rows, menus and captions are tried at realistic widths. The tests call it before they build
// a window or sheet.
void fill(AccountWorld& w, InstalledDevices& devices)
{
    AudioDevice device{7, QStringLiteral("usb-scarlett"), kDevice, 2};
    // Assigned, not appended: the tests share one InstalledDevices across their rounds, and the
    // list must not grow with each language.
    devices.fake->devices = {device};
    AppSettings& s = *w.world.settings;
    // The same uid as the device just listed, here and in the guest track, so both inputs refer to
    // a device that is present.
    s.setInputDeviceUID(device.uid);
    InputTrack guest;
    guest.name = QStringLiteral("Guest speaker on stage left");
    guest.deviceUID = device.uid;
    s.setExtraTracks({guest});
    s.setTargets(
        {TargetLang::en, TargetLang::ja, TargetLang(QStringLiteral("zh-Hant")), TargetLang(QStringLiteral("fr"))});
    GlossaryTerm term(kTerm,
                      {{QStringLiteral("en"), kTerm},
                       {QStringLiteral("ja"), QStringLiteral("学際的持続可能な都市交通計画センター")}});
    s.setGlossary(Glossary({term}));
    ProTemplate templ;
    templ.name = kRoom;
    s.setTemplates({templ});
    QList<DisplayConfig> displays = s.displays();
    // Only a display that already exists is renamed; with an empty list the settings stay as they
    // are.
    if (!displays.isEmpty()) {
        displays[0].name = kDevice;
        s.setDisplays(displays);
    }
    // One room that is running and one still to come, so both kinds of row are on the page. The
    // active id set next has to be that of one of these two.
    s.setCloudRooms({longRoom("r1", -1), longRoom("r2", 30)});
    s.setActiveCloudRoomID(QStringLiteral("r1"));
    s.setPublicMode(PublicMode::official);
}

// Labels a failure with its round, as language/appearance, since one test goes through all the
// combinations.
QString look(const QString& language, const QString& appearance)
{
    return language + u'/' + appearance;
}

// Options naming the texts that end in an ellipsis by their own wording, so that the audit does
// not take them for shortened ones.
WidgetAudit::Options own()
{
    WidgetAudit::Options o;
    // Translated when called, so the list matches the language in force at that moment. Kept as a
    // constant it would hold the wording of a single language and the others would be reported.
    for (const char* text : {"正在准备…", "测速中…", "正在下载…", "正在连接…"})
        o.ownEllipses << Localized::text(text);
    return o;
}

// Builds a new account and window for each pair of appearance and language, then takes that one
// window through its states in turn: all tabs, the sensitivity slider, the failed link program and
// the narrowest width. The order matters, as the later states change the world and the window's
// size for what follows.
TEST(LayoutAudit, EveryTabAtTheDefaultSizeInEveryLanguageAndAppearance)
{
    // Declared first and so destroyed last, after the windows and worlds of all rounds are gone.
    RestoreLook restore;
    DesktopIcons icons;
    InstalledDevices devices;
    for (const QString& appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
        Appearance::apply(appearance);
        for (const QString& language : Localized::languages()) {
            // Set before the account, its content and the window are made, so that their texts are
            // built in this language from the start.
            ASSERT_TRUE(Localized::setLanguage(language));
            AccountWorld w;
            ASSERT_TRUE(w.signIn());
            fill(w, devices);
            // The keyring cannot be read at the moment: the line that says so
            // shows above the tabs all along.
            StorageTrouble trouble(*w.world.settings);
            // The context only points to trouble, which is declared before the window and
            // therefore outlives it.
            SettingsContext context = w.context();
            context.storage = &trouble;
            // Switched off only once signing in and filling are done. The read that follows runs
            // into the missing keyring, and that is what brings up the line checked below.
            w.world.secrets.setAvailable(false);
            {
                // The read is made only for its failure, so the callback drops the result and the
                // receiver lives no longer than this block.
                QObject reader;
                w.world.secrets.read(QStringLiteral("officialToken"), &reader, [](const SecretStore::ReadResult&) {});
            }
            SettingsWindow window(context);
            // Checked before anything resizes the window: the audit is meant for the size users
            // first get, and a layout that forces the window larger would hide what is cut off.
            ASSERT_EQ(window.size(), QSize(SettingsWindow::startWidth, SettingsWindow::startHeight));
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            ASSERT_TRUE(window.storageLine()->isVisible());
            // Audits the window as it stands. The text in what names the state in the failure
            // message and in the file names, so it should differ from one call to the next within
            // a round.
            const auto audit = [&](const QString& what) {
                const QStringList found = WidgetAudit::settledFindings(&window, own());
                // Under a real X server, what was audited is kept to be looked
                // at: the window, and the whole page as it scrolls.
                if (const std::optional<QString> folder = TestSupport::screenshotFolder()) {
                    // Runs of characters that are not letters or digits become one underscore, so
                    // "tab A & B" ends in tab_A_B. The Unicode option keeps Chinese or Japanese
                    // titles; without it they would shrink to underscores and pictures would
                    // overwrite each other. The replacement works on a copy because what is const.
                    const QString name =
                        QStringLiteral("%1/audit-%2-%3-%4")
                            .arg(*folder, language, appearance,
                                 QString(what).replace(
                                     QRegularExpression(QStringLiteral("\\W+"),
                                                        QRegularExpression::UseUnicodePropertiesOption),
                                     QStringLiteral("_")));
                    window.grab().save(name + QStringLiteral(".png"));
                    // Grabbing the widget inside the scroll area gives the full height of the
                    // page, including what lies below the fold. A page without a scroll area gets
                    // the window's picture alone.
                    if (auto* scroll = window.page(window.tab())->findChild<QScrollArea*>())
                        scroll->widget()->grab().save(name + QStringLiteral("-page.png"));
                }
                // An expectation and not an assertion, so that one bad state does not keep the
                // remaining ones from being audited.
                EXPECT_TRUE(found.isEmpty()) << qPrintable(look(language, appearance)) << ' ' << qPrintable(what)
                                             << ":\n  " << qPrintable(found.join(QStringLiteral("\n  ")));
            };
            // The index is cast straight to SettingsTab, so the enum has to keep the order of the
            // tabs in the bar.
            for (int t = 0; t < window.tabs()->count(); ++t) {
                window.setTab(SettingsTab(t));
                // The page is there to be looked at, not a blank being built.
                QWidget* page = window.page(SettingsTab(t));
                ASSERT_TRUE(QTest::qWaitFor([&] { return page->isVisible() && page->height() > 100; }, 3000));
                audit(QStringLiteral("tab ") + window.tabs()->tabText(t));
            }
            // The sensitivity shows each of its words on the way from one end
            // to the other (Page Up moves it a hundredth of its range).
            window.setTab(SettingsTab::recognition);
            // The cast is not checked at run time: it relies on the recognition page being a
            // RecognitionTab.
            QSlider* sensitivity =
                static_cast<RecognitionTab*>(window.page(SettingsTab::recognition))->optionsSection()->sensitivity();
            const QLabel* word = static_cast<RecognitionTab*>(window.page(SettingsTab::recognition))
                                     ->optionsSection()
                                     ->sensitivityLabel();
            // The keys below are sent to the slider itself, so it is given the focus as it would
            // have when used by keyboard.
            sensitivity->setFocus();
            // Home goes to the lowest value, fifty Page Ups of a hundredth each lead to about the
            // middle, and End goes to the highest. The audit runs after each of these three moves,
            // not after each key.
            const std::pair<Qt::Key, int> moves[] = {{Qt::Key_Home, 1}, {Qt::Key_PageUp, 50}, {Qt::Key_End, 1}};
            QStringList words;
            for (const auto& [key, times] : moves) {
                for (int i = 0; i < times; ++i)
                    QTest::keyClick(sensitivity, key);
                words << word->text();
                audit(QStringLiteral("sensitivity ") + word->text());
            }
            // Three different words have to remain. A translation that uses one word for two of
            // the positions leaves only two and fails here.
            words.removeDuplicates();
            EXPECT_EQ(words.size(), 3) << qPrintable(words.join(u' '));
            // Public access through the operator's own domain where the
            // link program is not installed: its long failure is shown.
            w.tunnel.candidates.clear();
            // With no candidates there is no program to start. The arguments are put in place by
            // hand because launch is called directly here.
            w.tunnel.lastArgs = TunnelManager::Args{PublicMode::named, 8765, QStringLiteral("token"), {}};
            // The mode is set both as the one in effect and as the one chosen in the settings, so
            // that the page sees the same mode from either side.
            w.actions.effectiveMode = PublicMode::named;
            w.settings->setPublicMode(PublicMode::named);
            w.tunnel.launch();
            // Read right after launch without waiting, so the failure has to be known by the time
            // launch returns.
            ASSERT_EQ(w.tunnel.state().status, TunnelManager::Status::failed);
            window.setTab(SettingsTab::output);
            audit(QStringLiteral("own domain without the link program"));
            // Dragged as narrow as it goes (the window's own minimum stops
            // it), every tab title still shows.
            window.resize(1, 1);
            // The request for 1 by 1 is expected to end at smallestWidth, and the new size may
            // arrive only with later events, hence the wait.
            ASSERT_TRUE(QTest::qWaitFor([&] { return window.width() == SettingsWindow::smallestWidth; }, 3000))
                << window.width();
            // Goes from the last tab to the first, so the bar is looked at with each tab selected,
            // the ones at its far end included.
            for (int t = window.tabs()->count() - 1; t >= 0; --t) {
                window.setTab(SettingsTab(t));
                QApplication::processEvents();
                // Only findings that begin with "tab" count at this width; what the audit says
                // about the pages themselves is left to the default size.
                const QStringList bar =
                    WidgetAudit::findings(&window, own()).filter(QRegularExpression(QStringLiteral("^tab")));
                EXPECT_TRUE(bar.isEmpty())
                    << qPrintable(look(language, appearance)) << " narrowest, on "
                    << qPrintable(window.tabs()->tabText(t)) << ":\n  " << qPrintable(bar.join(QStringLiteral("\n  ")));
            }
        }
    }
}

// Opens three sheets one after another over a plain window, in each language and appearance, and
// closes each before the next. They are audited as windows of their own, since an audit of the
// settings window does not reach them.
TEST(LayoutAudit, TheSheetsAtTheirDefaultSizes)
{
    RestoreLook restore;
    InstalledDevices devices;
    // Shared by the paste sheets of all rounds, and declared outside the loops so that it outlives
    // them.
    Cld2TextLanguage textLanguage;
    for (const QString& appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
        Appearance::apply(appearance);
        for (const QString& language : Localized::languages()) {
            ASSERT_TRUE(Localized::setLanguage(language));
            AccountWorld w;
            ASSERT_TRUE(w.signIn());
            fill(w, devices);
            SettingsContext context = w.context();
            // A bare window of the settings window's size stands in as the owner. It is declared
            // before the sheets that receive it, so they are destroyed first.
            QWidget owner;
            owner.resize(SettingsWindow::startWidth, SettingsWindow::startHeight);
            owner.show();

            // The editor starts from a room that is already running and has no further draft data.
            // Its saving callback would answer at once without an error, but this test does not
            // save.
            CloudRoomEditor editor(
                CloudRoomsSection::draftFor(longRoom("r1", -1), std::nullopt), w.world.settings->templates(),
                [](const CloudRoomDraft&, auto done) { done(std::nullopt); }, &owner);
            editor.open();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
            QStringList found = WidgetAudit::settledFindings(&editor, own());
            EXPECT_TRUE(found.isEmpty()) << qPrintable(look(language, appearance)) << " room editor:\n  "
                                         << qPrintable(found.join(QStringLiteral("\n  ")));
            editor.close();

            PublicAccessAdvancedView advanced(context, &owner);
            advanced.open();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&advanced));
            found = WidgetAudit::settledFindings(&advanced, own());
            EXPECT_TRUE(found.isEmpty()) << qPrintable(look(language, appearance)) << " public access:\n  "
                                         << qPrintable(found.join(QStringLiteral("\n  ")));
            advanced.close();

            // The paste sheet with its preview of a long term, its
            // translations and a correction.
            GlossaryPasteSheet paste(kTerm + QStringLiteral(", ") + kTerm.toUpper()
                                         + QStringLiteral(", 持続可能な都市モビリティ計画のための学際センター\n倒车入库\n!到车入库, 倒车入库"),
                                     textLanguage, [](const Glossary&) {}, &owner);
            // The pasted text has three lines: the long term with its upper-case form and a
            // Japanese translation, a plain Chinese term, and a correction marked by the leading
            // exclamation mark.
            paste.open();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&paste));
            // Parsing goes on after the sheet has opened. An audit made before it ends would look
            // at a sheet without its preview.
            ASSERT_TRUE(TestSupport::waitUntil([&] { return !paste.parsing(); }));
            EXPECT_TRUE(paste.importButton()->isEnabled());   // the preview is shown
            found = WidgetAudit::settledFindings(&paste, own());
            EXPECT_TRUE(found.isEmpty()) << qPrintable(look(language, appearance)) << " paste sheet:\n  "
                                         << qPrintable(found.join(QStringLiteral("\n  ")));
            // Still readable when the appearance switches while it is open.
            const QString other = appearance == QStringLiteral("light") ? QStringLiteral("dark") : QStringLiteral("light");
            // Switched while the sheet is open, so colours worked out when it was built have to be
            // renewed. A sheet that kept them could show, say, dark text on a dark ground.
            Appearance::apply(other);
            found = WidgetAudit::settledFindings(&paste, own());
            EXPECT_TRUE(found.isEmpty()) << qPrintable(look(language, other)) << " paste sheet after the switch:\n  "
                                         << qPrintable(found.join(QStringLiteral("\n  ")));
            // The outer loop applies the appearance only once for all languages, so it has to be
            // put back before the next language begins.
            Appearance::apply(appearance);
            paste.close();
        }
    }
}

// Every text on every tab, in both appearances and in each state of the
// account, reads on the surface its parents paint beneath it (the window,
// the tab pane, a group box on either) as small text is painted, its
// thinnest strokes included, so that it does not rest on its strongest
// pixels alone. Among them the Account tab's explanation for a build with no
// account service, in the caption colour on a group box on the tab pane.
TEST(LayoutAudit, EveryTextReadsOnTheSurfaceItLiesOnItsThinStrokesIncluded)
{
    RestoreLook restore;
    InstalledDevices devices;
    // Looked up once, in the language in force when the test begins; the loops below change the
    // appearance but not the language. Labels are compared with it as a whole, so it has to match
    // the Account tab's wording exactly.
    const QString explanation = Localized::text("这个版本还没有配置账号服务。请在下面填写网关地址（本机测试或企业私有部署的"
                                                "账号服务），或向提供这个版本的人索取配置好账号服务的版本。");
    // The states of the account to be shown. Signing in is tried only where a service is
    // configured.
    const struct {
        const char* name;
        bool configured;
        bool signedIn;
    } accounts[] = {
        {"no account service", false, false},
        {"signed out", true, false},
        {"signed in", true, true},
    };
    for (const QString& appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
        SCOPED_TRACE(appearance.toStdString());
        Appearance::apply(appearance);
        for (const auto& account : accounts) {
            SCOPED_TRACE(account.name);
            // Made anew for each state, so a sign-in from one state cannot carry over to another.
            AccountWorld w(account.configured);
            if (account.signedIn) {
                ASSERT_TRUE(w.signIn());
            }
            SettingsWindow window(w.context());
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            // Collected over all the tabs and judged only after the last one, since the
            // explanation may stand on any page.
            bool explained = false;
            for (int t = 0; t < window.tabs()->count(); ++t) {
                window.setTab(SettingsTab(t));
                QWidget* page = window.page(SettingsTab(t));
                ASSERT_TRUE(QTest::qWaitFor([&] { return page->isVisible() && page->height() > 100; }, 3000));
                // Lets pending changes of palette and layout arrive before colours are read from
                // the labels.
                ASSERT_TRUE(TestSupport::processPostedEvents());
                // The search goes through all levels below the page, so labels inside group boxes
                // are included.
                for (const QLabel* label : page->findChildren<QLabel*>()) {
                    // Left out are labels that show no text to read at full strength: hidden,
                    // disabled or empty ones and those holding a picture.
                    if (!label->isVisible() || !label->isEnabled() || label->text().isEmpty()
                        || !label->pixmap().isNull())
                        continue;
                    explained = explained || label->text() == explanation;
                    // Taken through the label's own palette and role, so a caption in a paler
                    // colour is judged by that colour and not by the window's usual text colour.
                    const QColor text = label->palette().color(label->foregroundRole());
                    const QColor surface = WidgetAudit::surfaceBeneath(label);
                    // The verdict is that of readsOn. The plain contrast ratio is worked out only
                    // for the message, to show how far off a colour is.
                    EXPECT_TRUE(StatusPalette::readsOn(text, surface))
                        << qPrintable(window.tabs()->tabText(t)) << " \"" << qPrintable(label->text()) << "\": "
                        << qPrintable(text.name()) << " on " << qPrintable(surface.name()) << ", "
                        << StatusPalette::contrast(text, surface) << ":1";
                }
            }
            // Works both ways: without a service the explanation has to turn up on some tab, and
            // in the two configured states it must not appear at all.
            EXPECT_EQ(explained, !account.configured) << "the Account tab explains that no service is set up";
        }
    }
}

// The audit itself finds what it is meant to find.
TEST(LayoutAudit, FindsCutOffShortenedAndFaintTexts)
{
    // A window with one fault of each kind, placed by hand without a layout so that nothing moves
    // or shrinks the widgets to fit.
    QWidget window;
    window.resize(200, 100);
    auto* wide = new QPushButton(QStringLiteral("A button far wider than its little window"), &window);
    wide->move(10, 10);
    // At its full size hint the button runs past the right edge of the 200-pixel window, which is
    // the cut the audit has to report.
    wide->resize(wide->sizeHint());
    auto* faint = new QLabel(QStringLiteral("faint"), &window);
    faint->move(10, 50);
    QPalette p = faint->palette();
    // darker(110) divides the brightness by 1.1, so a white ground of 255 would give text of about
    // 231: too close to be read.
    p.setColor(QPalette::WindowText, p.color(QPalette::Window).darker(110));
    faint->setPalette(p);
    // Ends in an ellipsis and has no tool tip yet, so there is no way to see the whole word.
    auto* shortened = new QLabel(QStringLiteral("Interdiscipl…"), &window);
    shortened->move(10, 70);
    window.show();
    const QString found = WidgetAudit::findings(&window).join(u'\n');
    EXPECT_TRUE(found.contains(QStringLiteral("A button far wider")) && found.contains(QStringLiteral("cut off")))
        << qPrintable(found);
    EXPECT_TRUE(found.contains(QStringLiteral("\"faint\": text contrast"))) << qPrintable(found);
    EXPECT_TRUE(found.contains(QStringLiteral("no tool tip"))) << qPrintable(found);
    // The same window once more with the causes removed: the label has its tool tip, and the
    // button now reaches from 10 to 160 within the 200 pixels. Only the tool tip's finding is
    // checked to be gone, as the faint label is still there.
    shortened->setToolTip(QStringLiteral("Interdisciplinary"));
    wide->resize(150, wide->height());
    EXPECT_FALSE(WidgetAudit::findings(&window).join(u'\n').contains(QStringLiteral("no tool tip")));
    // The ratio is (L1 + 0.05) / (L2 + 0.05) of the two luminances, so white on black gives 1.05 /
    // 0.05 = 21, the largest value possible.
    EXPECT_DOUBLE_EQ(WidgetAudit::contrast(Qt::black, Qt::white), 21.0);
}

// The audit also finds a fixed width too narrow for its text below the
// fold of a scrolled page, a tab bar with scroll arrows, a faint icon on a
// button, a cut example text, and Tab going back up a page.
TEST(LayoutAudit, FindsWhatHidesBelowTheFoldInTabBarsIconsAndFocus)
{
    RestoreLook restore;
    Appearance::apply(QStringLiteral("light"));
    QWidget window;
    window.resize(300, 200);
    auto* column = new QVBoxLayout(&window);
    auto* tabs = new QTabWidget;
    // Four titles that together are wider than the 300-pixel window, so the tab bar has to fall
    // back on its scroll arrows.
    for (const char* title : {"Recognition", "Translation", "Terms & Plug-ins", "Screens & Templates"})
        tabs->addTab(new QWidget, QString::fromLatin1(title));
    column->addWidget(tabs);
    auto* page = new QWidget;
    auto* rows = new QVBoxLayout(page);
    // Pushes the rows that follow far below the 200-pixel window. If the audit looked only at what
    // is in view, it would miss them.
    rows->addSpacing(600);
    // In a section of the page, as a form's rows are.
    auto* section = new QGroupBox(QStringLiteral("Recognition"));
    auto* inSection = new QVBoxLayout(section);
    auto* narrow = new QLabel(QStringLiteral("Medium"));
    // Far less than "Medium" needs. Being fixed, the width is not corrected by the layout.
    narrow->setFixedWidth(12);
    inSection->addWidget(narrow);
    rows->addWidget(section);
    auto* faint = new QPushButton;
    // A label inside the button and not the button's own icon, so the audit has to look at
    // pictures that lie on a button's face.
    auto* icon = new QLabel(faint);
    QPixmap grey(16, 16);
    // A light grey that hardly differs from a button's face in the light appearance applied above.
    grey.fill(QColor(0xE4, 0xE4, 0xE4));
    icon->setPixmap(grey);
    icon->setGeometry(4, 4, 16, 16);
    faint->setFixedSize(60, 26);
    rows->addWidget(faint);
    auto* example = new QPlainTextEdit;
    example->setPlaceholderText(QStringLiteral("e.g. The meeting resumes in 5 minutes, after the break"));
    // Too low for the example text, which needs more than one line at this width.
    example->setFixedHeight(30);
    // Otherwise the field would take the Tab key as a character and the walk through the page
    // would end here.
    example->setTabChangesFocus(true);
    rows->addWidget(example);
    auto* lower = new QLineEdit;
    auto* upper = new QLineEdit;
    // First in the layout but added to the page after the button and the example, so its place on
    // the page and its place in the tabbing order disagree.
    rows->insertWidget(0, upper);
    rows->addWidget(lower);
    column->addWidget(FormParts::scrolling(page));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Focus moves by Tab only in an active window, so the walks below need this one to be active.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const QString found = WidgetAudit::settledFindings(&window, {}, 200).join(u'\n');
    // One expected fragment for each fault built above except the focus order, which has its own
    // check. The "Medium" entry also has to name the section it lies in.
    for (const char* expected : {"tab bar: scrolls with arrows", "QLabel \"Medium\" in \"Recognition\": text", "its icon stands out",
                                 "placeholder \"e.g. The meeting"})
        EXPECT_TRUE(found.contains(QString::fromUtf8(expected))) << expected << "\n" << qPrintable(found);

    // Put on the page after the button and the field below it, the upper
    // field comes after them when tabbing; in the page's order it does not.
    const QStringList order = WidgetAudit::focusOrderFindings(page, faint);
    EXPECT_TRUE(order.join(u'\n').contains(QStringLiteral("Tab goes back"))) << qPrintable(order.join(u'\n'));
    // The order was button, example, upper, lower. The first call moves the button behind the
    // upper field (example, upper, button, lower); the second moves the example behind the button
    // (upper, button, example, lower), which is the order on the page.
    QWidget::setTabOrder(upper, faint);
    QWidget::setTabOrder(faint, example);
    QList<QWidget*> visited;
    // The walk starts at the upper field and records the widgets it reaches after it, so upper
    // itself is not in the list compared below.
    const QStringList fixed = WidgetAudit::focusOrderFindings(page, upper, &visited);
    EXPECT_TRUE(fixed.isEmpty()) << qPrintable(fixed.join(u'\n'));
    EXPECT_EQ(visited, (QList<QWidget*>{faint, example, lower}));
}


// The audit measures a button's text, and the labels it holds, against its
// face as the style paints it, and finds a menu arrow drawn over a label.
TEST(LayoutAudit, MeasuresButtonsAsTheStylePaintsThem)
{
    RestoreLook restore;
    const QColor orange(0xE0, 0x7B, 0x00);
    // One window to build and what the audit should say about it. Cases are written as data so
    // that faulty and good buttons go through the same steps.
    struct Case {
        const char* what;
        const char* appearance;
        std::function<void(QWidget& window)> build;
        // A fragment of the expected finding. Null means that the audit must find nothing at all
        // in the window.
        const char* finding;   // expected, or none
    };
    // White text on a face coloured for 4.5:1 against the colour set, or
    // against the face as painted in it.
    const auto filled = [](const QColor& face) {
        // The face is captured by value, because the builder runs long after the argument it came
        // from is gone.
        return [face](QWidget& window) {
            auto* column = new QVBoxLayout(&window);
            // Two buttons with the same face: one whose text the style draws itself, and one
            // without text that holds its title in a label. They yield two different findings.
            for (const bool inLabel : {false, true}) {
                auto* button = new QPushButton(inLabel ? QString() : QStringLiteral("Unfreeze"));
                if (inLabel) {
                    auto* title = new QLabel(QStringLiteral("Restore"));
                    (new QHBoxLayout(button))->addWidget(title, 0, Qt::AlignCenter);
                    // A button without text asks for little room and takes no account of the label
                    // in it, so it gets a minimum size that fits the title.
                    button->setMinimumSize(120, 30);
                }
                QPalette p = button->palette();
                p.setColor(QPalette::Button, face);
                // ButtonText colours the text the style draws. WindowText is for the label, which
                // inherits it from the button's palette.
                for (const auto role : {QPalette::ButtonText, QPalette::WindowText})
                    p.setColor(role, Qt::white);
                button->setPalette(p);
                column->addWidget(button);
            }
        };
    };
    // Builds a disabled button. With no colour given it keeps the disabled text colour of the
    // appearance in force, which is the good case.
    const auto disabled = [](std::optional<QColor> text) {
        return [text](QWidget& window) {
            auto* button = new QPushButton(QStringLiteral("Remove"), &window);
            button->setEnabled(false);
            if (text) {
                QPalette p = button->palette();
                // Only the disabled group is changed, as the button is painted from that group.
                p.setColor(QPalette::Disabled, QPalette::ButtonText, *text);
                button->setPalette(p);
            }
            button->resize(button->sizeHint());
        };
    };
    const auto menuButton = [](bool plainStyle) {
        return [plainStyle](QWidget& window) {
            auto* button = new QToolButton(&window);
            if (plainStyle) {
                // setStyle does not take ownership, so the style is made a child of the button and
                // goes away with it.
                QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
                fusion->setParent(button);
                button->setStyle(fusion);
            }
            button->setText(QStringLiteral("Full screen on"));
            button->setPopupMode(QToolButton::InstantPopup);
            // setMenu does not take ownership either, hence the button as the menu's parent.
            button->setMenu(new QMenu(button));
            button->resize(button->sizeHint());
        };
    };
    // The first two cases build the same window and differ only in the finding they look for, one
    // per button. The third starts from the same orange and the same 4.5, but its fill is chosen
    // for the painted face, and so it must pass.
    const Case cases[] = {
        {"filled for the colour set", "light", filled(StatusPalette::readable(orange, Qt::white, 4.5)),
         "\"Unfreeze\": text stands out"},
        {"filled for the colour set, title in a label", "light", filled(StatusPalette::readable(orange, Qt::white, 4.5)),
         "its title stands out"},
        {"filled for the face as painted", "light", filled(StatusPalette::fillFor(orange, Qt::white, 4.5)), nullptr},
        {"disabled, readable on the colour set", "dark", disabled(QColor(0x7a, 0x7a, 0x80)),
         "\"Remove\": disabled text stands out"},
        {"disabled, in the palette's colours", "dark", disabled(std::nullopt), nullptr},
        {"menu arrow of the plain style", "light", menuButton(true), "its menu arrow ("},
        {"menu arrow given its room", "light", menuButton(false), nullptr},
    };
    for (const Case& c : cases) {
        // Applied before the window and its buttons are made, since the builders start from the
        // palette the new widgets get.
        Appearance::apply(QString::fromLatin1(c.appearance));
        QWidget window;
        window.resize(300, 120);
        c.build(window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QString found = WidgetAudit::settledFindings(&window, {}, 200).join(u'\n');
        // A faulty case needs only its own fragment among the findings, while a good one must
        // leave the list empty, so any false alarm fails it.
        if (c.finding)
            EXPECT_TRUE(found.contains(QString::fromUtf8(c.finding))) << c.what << ":\n" << qPrintable(found);
        else
            EXPECT_TRUE(found.isEmpty()) << c.what << ":\n" << qPrintable(found);
    }
}

} // namespace
