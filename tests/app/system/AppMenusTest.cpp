/*
 * Checks the status menu and the main menu by filling them, reading titles, check marks and
 * shortcuts, and triggering items. MenuRig ties settings, hub and display manager to callbacks
 * that write into lists, and FakeMenuActions logs controller calls as text, so one list comparison
 * covers which calls came, with which arguments and in what order. A test changes some state,
 * calls titles() without an argument to refill the menu, and then finds rows with item() or sub().
 * Translated titles are looked up through Localized::text, so the expectations follow the
 * interface language in use.
 */
#include "base/Localized.h"
#include "brand/Brand.h"
#include "control/RecognitionControl.h"
#include "display/DisplayWindowManager.h"
#include "flow/SubtitleHub.h"
#include "language/SourceMode.h"
#include "settings/AppSettings.h"
#include "system/AppMenus.h"
#include "system/MenuActions.h"
#include "support/ControlTestSupport.h"
#include "support/SpeechTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Records each controller call as one string and changes nothing else, so settings and menu marks
// stay as they were after a call. Flags are written as 0 or 1: "target:en:1:1" means en was
// enabled with addToDisplays set.
class FakeMenuActions final : public MenuActions {
public:
    QStringList log;
    // Plain member so that a test can swap in an address that cannot be opened.
    QString base = QStringLiteral("http://127.0.0.1:8765");

    void start() override { log << "start"; }
    void pause() override { log << "pause"; }
    void startCapture() override { log << "startCapture"; }
    void engineSettingsChanged() override { log << "engineSettingsChanged"; }
    void setInterfaceLanguage(const QString& code) override { log << "language:" + code; }
    void openTranscriptFolder() override { log << "transcripts"; }
    void setTarget(const TargetLang& t, bool enabled, bool addToDisplays) override
    {
        log << QStringLiteral("target:%1:%2:%3").arg(t.rawValue()).arg(enabled).arg(addToDisplays);
    }
    void applyTemplate(const ProTemplate& t) override { log << "template:" + t.name; }
    QString obsBase() const override { return base; }
};

// Members are built in declaration order and the later ones use the earlier ones: hub needs clock,
// displays needs hub and clock, and context needs all of them. Keep that order when adding
// members. The lambdas capture this, so a rig must stay where it was created and not be copied.
struct MenuRig : ControlTest::SettingsRig {
    ManualClock clock;
    SubtitleHub hub{clock};
    DisplayWindowManager displays{hub, settings, clock};
    FakeMenuActions actions;
    std::vector<AudioDevice> devices;
    QList<QUrl> opened;
    QStringList shell;
    // The callbacks read or write the rig when they are called, so devices assigned after
    // construction still show up in the menu.
    AppMenus::Context context{actions,
                              settings,
                              hub,
                              displays,
                              [this] { return devices; },
                              [this] { shell << "panel"; },
                              [this] { shell << "settings"; },
                              [this](const QUrl& url) { opened << url; },
                              [this] { shell << "quit"; }};
    QMenu menu;

    // Gives the first row a known status text, which the expected lists start with.
    MenuRig() { hub.setStatus(QStringLiteral("就绪")); }

    // An item's title as the menu shows it ("&&" is one "&").
    static QString shown(const QAction* a) { return QString(a->text()).replace(QStringLiteral("&&"), QStringLiteral("&")); }

    // Without an argument this refills the status menu from the current state before reading it;
    // with a submenu it only reads that one. Separators come out as "-". After a refill, tests
    // fetch submenus again instead of keeping earlier pointers.
    QStringList titles(QMenu* m = nullptr)
    {
        if (!m) {
            AppMenus::fillStatusMenu(menu, &context);
            m = &menu;
        }
        QStringList out;
        for (QAction* a : m->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : shown(a));
        return out;
    }
    // Searches the menu as last filled, without refilling it, and returns the first match. A
    // missing title records a test failure and gives null.
    QAction* item(const QString& text, QMenu* m = nullptr)
    {
        for (QAction* a : (m ? m : &menu)->actions())
            if (shown(a) == text)
                return a;
        ADD_FAILURE() << "no item " << text.toStdString();
        return nullptr;
    }
    // Takes the untranslated title and translates it before the search, so call titles() first to
    // have a filled menu.
    QMenu* sub(const char* title) { return item(Localized::text(title))->menu(); }
    // Collects the checked rows in menu order; an empty list means that nothing is marked.
    QStringList marked(QMenu* m)
    {
        QStringList out;
        for (QAction* a : m->actions())
            if (a->isChecked())
                out << shown(a);
        return out;
    }
};

// Works out the expected title of the language submenu in the current language: a translation that
// already contains "language", in any case, is kept, while 界面语言 becomes "界面语言 · Language".
QString languagesTitle()
{
    const QString t = Localized::text("界面语言");
    return t.contains(QStringLiteral("language"), Qt::CaseInsensitive) ? t : t + QStringLiteral(" · Language");
}

// Goes through three stages on one rig: the idle rows, the rows after the state changed, and then
// what each item does when triggered.
TEST(AppMenus, StatusMenuRowsFollowTheStateWhenItOpens)
{
    MenuRig rig;
    const QString quit = Localized::text("退出 %1", Brand::current().appName);
    // No hint is set and no template is stored yet, so this list has neither a warning row nor the
    // row for applying templates.
    const QStringList idle{QStringLiteral("就绪"), Localized::text("开始"), "-", Localized::text("输入设备"),
                           Localized::text("说话语言"), Localized::text("翻译成"), Localized::text("输出屏幕"), "-",
                           Localized::text("清屏"), Localized::text("冻结画面"), Localized::text("黑屏"),
                           Localized::text("现场控制台…"), "-", languagesTitle(), Localized::text("设置…"),
                           Localized::text("打开地址目录（OBS / 观众页）"), Localized::text("打开记录文件夹"), "-", quit};
    EXPECT_EQ(rig.titles(), idle);
    // A second fill has to replace the rows; appending would double the list.
    EXPECT_EQ(rig.titles(), idle);   // opening twice shows the same
    EXPECT_FALSE(rig.menu.actions()[0]->isEnabled());
    EXPECT_EQ(rig.item(Localized::text("现场控制台…"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    EXPECT_EQ(rig.item(Localized::text("设置…"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    EXPECT_EQ(rig.item(quit)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_FALSE(rig.item(Localized::text("清屏"))->isCheckable());

    // Changed elsewhere: the next opening shows it.
    rig.hub.setRunning(true);
    // A hint takes row 1, right below the status, and moves the start or pause item down to row 2.
    rig.hub.setHint(QStringLiteral("缺少模型"));
    rig.hub.toggleFreeze();
    rig.hub.setBlackout(true);
    ProTemplate t;
    t.name = QStringLiteral("周会");
    // One stored template is enough to bring up the template submenu, which is looked for below.
    rig.settings.setTemplates({t});
    const QStringList busy = rig.titles();
    EXPECT_EQ(busy.mid(0, 4), (QStringList{QStringLiteral("就绪"), QStringLiteral("⚠︎ 缺少模型"),
                                           Localized::text("暂停"), "-"}));
    EXPECT_FALSE(rig.menu.actions()[1]->isEnabled());
    EXPECT_TRUE(busy.contains(Localized::text("应用模板")));
    EXPECT_TRUE(rig.item(Localized::text("解除冻结"))->isChecked());
    EXPECT_TRUE(rig.item(Localized::text("恢复显示"))->isChecked());

    // The state that picks the action is read when the item is chosen.
    QAction* pause = rig.item(Localized::text("暂停"));
    // The item was fetched while running and still reads as pause, but the hub is stopped before
    // the trigger. The expected log therefore begins with "start": the action follows the state at
    // the click, not the title.
    rig.hub.setRunning(false);
    pause->trigger();
    // The menu is not refilled here, so the items are still found under the titles they had while
    // blackout and freeze were on.
    rig.item(Localized::text("恢复显示"))->trigger();
    EXPECT_FALSE(rig.hub.blackout());
    rig.item(Localized::text("解除冻结"))->trigger();
    EXPECT_FALSE(rig.hub.frozen());
    // Sets unfinished text so that clearing has something to remove; clearing also moves
    // visibleSince up to the hub's present time.
    rig.hub.setPartial(QStringLiteral("半句"));
    rig.item(Localized::text("清屏"))->trigger();
    EXPECT_EQ(rig.hub.partial(), std::nullopt);
    EXPECT_EQ(rig.hub.visibleSince(), rig.hub.now());
    rig.item(Localized::text("应用模板"))->menu()->actions().first()->trigger();
    rig.item(Localized::text("打开记录文件夹"))->trigger();
    rig.item(Localized::text("打开地址目录（OBS / 观众页）"))->trigger();
    // The second try uses text that is no address. The opened list below still holds a single URL,
    // so nothing was opened for it.
    rig.actions.base = QStringLiteral("not an address");
    rig.titles();
    rig.item(Localized::text("打开地址目录（OBS / 观众页）"))->trigger();
    rig.item(Localized::text("现场控制台…"))->trigger();
    rig.item(Localized::text("设置…"))->trigger();
    rig.item(quit)->trigger();
    // Clear, freeze and blackout leave no entry here because they act on the hub and not on the
    // controller.
    EXPECT_EQ(rig.actions.log, (QStringList{"start", "template:周会", "transcripts"}));
    EXPECT_EQ(rig.opened, QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:8765"))});
    EXPECT_EQ(rig.shell, (QStringList{"panel", "settings", "quit"}));

    // No controller: an empty menu.
    AppMenus::fillStatusMenu(rig.menu, nullptr);
    EXPECT_TRUE(rig.menu.actions().isEmpty());
}

// The missing-model hint names a whole data path and the model's addresses:
// the menu shows it on lines of a readable width, greyed, in every interface
// language, instead of one item as wide as the screen; the addresses, which
// no such line holds whole, are left to the item that copies them.
TEST(AppMenus, ALongHintWrapsOntoNarrowGreyedLines)
{
    // The interface language is shared by the whole process, so it is kept here and set back after
    // the loop.
    const QString language = Localized::language();
    for (const QString& code : Localized::languages()) {
        SCOPED_TRACE(code.toStdString());
        // The language must be set before the hint is made and the menu filled, as both are
        // compared in that language.
        ASSERT_TRUE(Localized::setLanguage(code));
        MenuRig rig;
        const QString hint =
            RecognitionControl::missingModelHint(QStringLiteral("/home/operator-with-a-long-name/.local/share/"
                                                                "Tavrino/models"))
                .value_or(QString());
        ASSERT_FALSE(hint.isEmpty());
        rig.hub.setHint(hint);
        rig.hub.setStatus(QStringLiteral("识别中 · 中文"));
        const QStringList titles = rig.titles();
        const qsizetype copy = titles.indexOf(Localized::text("复制下载地址"));
        // Row 0 is the status and the hint lines run from row 1 up to the copy item, so an index
        // above 2 means at least two hint lines. With copy at 4, mid(1, 3) takes rows 1 to 3.
        ASSERT_GT(copy, 2);
        EXPECT_EQ(titles.value(copy + 1), Localized::text("开始"));
        const QStringList lines = titles.mid(1, copy - 1);
        EXPECT_GT(lines.size(), 1);
        // Covers the status row and the hint lines but stops before the copy item, which has to
        // stay usable.
        for (qsizetype i = 0; i < copy; ++i)
            EXPECT_FALSE(rig.menu.actions()[i]->isEnabled()) << titles[i].toStdString();
        // Nothing of the hint is lost at the breaks; its addresses are not
        // broken over lines but copied whole by the item below.
        const auto squeezed = [](QString t) { return t.remove(u' ').remove(u'\n'); };
        // The addresses are cut from the expected text because the wrapped lines leave them out.
        QString withoutAddresses = hint;
        for (const QString& address : SpeechTest::pinnedModel().addresses())
            withoutAddresses.remove(address);
        EXPECT_EQ(squeezed(lines.join(QString())), squeezed(QStringLiteral("⚠︎ ") + withoutAddresses));
        EXPECT_FALSE(lines.join(QString()).contains(QStringLiteral("https://")));
        // Polishing applies the style to the menu first, so that the size hint is measured with
        // the final fonts and margins. The limit is 683 pixels, half of a screen 1366 wide.
        rig.menu.ensurePolished();
        EXPECT_LE(rig.menu.sizeHint().width(), 1366 / 2) << qPrintable(lines.join(u'\n'));
    }
    Localized::setLanguage(language);
}

// The hint's lines are too narrow for a whole address: the menu copies the
// addresses the hint names, each whole on a line of its own, to be used on
// another machine; a hint without an address offers nothing to copy.
TEST(AppMenus, TheHintsAddressesAreCopiedWhole)
{
    // Stops early if the pinned model no longer has two files, before any case is tried.
    ASSERT_EQ(SpeechTest::pinnedModel().files.size(), 2);
    for (const SpeechTest::MissingModelFiles& c : SpeechTest::missingModelFiles()) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // Each case starts from a full set of model files in its own directory and then removes
        // the ones it names, so cases do not affect each other.
        ControlTest::makeModelFiles(dir.path());
        for (const QString& file : c.removed)
            ASSERT_TRUE(QFile::remove(QDir(dir.path()).filePath(file)));
        MenuRig rig;
        rig.hub.setHint(RecognitionControl::missingModelHint(dir.path()).value_or(QString()));
        // A known text on the clipboard keeps the comparison below from passing on what an earlier
        // case copied.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        const QStringList titles = rig.titles();
        // The addresses the hint gives, and only those, each whole.
        if (c.addresses.isEmpty()) {
            EXPECT_FALSE(titles.contains(Localized::text("复制下载地址"))) << qPrintable(titles.join(u'\n'));
            continue;
        }
        QAction* copy = rig.item(Localized::text("复制下载地址"));
        // item() gives null for a missing row, so the case ends here before the pointer is used.
        ASSERT_TRUE(copy);
        EXPECT_TRUE(copy->isEnabled());
        copy->trigger();
        // Expects one address per line in the order of the case, with no newline after the last.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.addresses.join(u'\n'));
    }
    // Another hint with no address has nothing to copy.
    MenuRig rig;
    rig.hub.setHint(QStringLiteral("说话语言还没有下载"));
    EXPECT_FALSE(rig.titles().contains(Localized::text("复制下载地址")));
}

// Covers the list without devices, a stored device that is not connected, and choosing a device
// while paused and while running.
TEST(AppMenus, InputDevicesAreStoredAndMoveCaptureOnlyWhileRunning)
{
    MenuRig rig;
    rig.titles();
    // With no devices the default entry stands alone, and it is marked because no device has been
    // stored.
    EXPECT_EQ(rig.titles(rig.sub("输入设备")), QStringList{Localized::text("系统默认输入")});
    EXPECT_EQ(rig.marked(rig.sub("输入设备")), QStringList{Localized::text("系统默认输入")});

    // The second string is the title in the menu and the first is what gets stored: choosing
    // "Headset" stores "bt-2".
    rig.devices = {{1, QStringLiteral("usb-1"), QStringLiteral("USB Mic"), 1},
                   {2, QStringLiteral("bt-2"), QStringLiteral("Headset"), 1},
                   {3, QStringLiteral("desk-3"), QStringLiteral("R&D Desk"), 2}};
    // This value matches none of the three devices, so no row may be marked, not even the default
    // one.
    rig.settings.setInputDeviceUID(QStringLiteral("gone"));
    rig.hub.setStatus(QStringLiteral("● 正在识别 · R&D Desk"));
    EXPECT_EQ(rig.titles().first(), QStringLiteral("● 正在识别 · R&D Desk"));
    QMenu* inputs = rig.sub("输入设备");
    EXPECT_EQ(rig.titles(inputs), (QStringList{Localized::text("系统默认输入"), "USB Mic", "Headset", "R&D Desk"}));
    // A name's "&" is shown, not taken as an accelerator.
    for (QMenu* m : {&rig.menu, inputs})
        for (const QAction* a : m->actions())
            EXPECT_TRUE(QKeySequence::mnemonic(a->text()).isEmpty()) << a->text().toStdString();
    EXPECT_TRUE(rig.marked(inputs).isEmpty());   // the stored device is not connected

    rig.item(QStringLiteral("Headset"), inputs)->trigger();   // paused: only stored
    EXPECT_EQ(rig.settings.inputDeviceUID(), QStringLiteral("bt-2"));
    EXPECT_TRUE(rig.actions.log.isEmpty());
    // The submenu was filled while paused, yet choosing from it now restarts capture, as the
    // running state is read at the click.
    rig.hub.setRunning(true);
    rig.item(Localized::text("系统默认输入"), inputs)->trigger();
    // The default input is stored as no value at all, not as an empty string.
    EXPECT_EQ(rig.settings.inputDeviceUID(), std::nullopt);
    EXPECT_EQ(rig.actions.log, QStringList{"startCapture"});
    rig.titles();
    EXPECT_EQ(rig.marked(rig.sub("输入设备")), QStringList{Localized::text("系统默认输入")});
}

// Expects the modes that run without the cloud first, then one separator, then the cloud modes
// with their suffix.
TEST(AppMenus, SpeakingLanguagesSplitBuiltInFromCloudModes)
{
    MenuRig rig;
    rig.settings.setMainLanguage(QStringLiteral("ja"));
    rig.titles();
    QMenu* modes = rig.sub("说话语言");
    const QStringList titles = rig.titles(modes);
    const qsizetype separator = titles.indexOf(QStringLiteral("-"));
    // The number of modes without cloud need is also the row of the separator: three such modes
    // would fill rows 0 to 2 and put it at row 3.
    qsizetype builtIn = 0;
    for (const SourceMode& m : SourceMode::allCases())
        builtIn += m.needsCloud() ? 0 : 1;
    EXPECT_EQ(separator, builtIn);
    EXPECT_EQ(titles.size(), SourceMode::allCases().size() + 1);
    EXPECT_EQ(titles.count(QStringLiteral("-")), 1);
    for (qsizetype i = separator + 1; i < titles.size(); ++i)
        EXPECT_TRUE(titles[i].endsWith(Localized::text("（云端识别）"))) << titles[i].toStdString();
    // The row just above the separator must lack the suffix, which checks the split from the other
    // side.
    EXPECT_FALSE(titles[separator - 1].endsWith(Localized::text("（云端识别）")));

    // The result is dereferenced directly, so the list of modes has to contain "ja".
    const SourceMode japanese = *std::find_if(SourceMode::allCases().begin(), SourceMode::allCases().end(),
                                              [](const SourceMode& m) { return m.rawValue() == "ja"; });
    EXPECT_EQ(rig.marked(modes), QStringList{japanese.title()});
    // Choosing a mode stores its raw value and tells the controller once that the engine settings
    // changed.
    modes->actions().last()->trigger();
    EXPECT_EQ(rig.settings.mainLanguage(), SourceMode::allCases().last().rawValue());
    EXPECT_EQ(rig.actions.log, QStringList{"engineSettingsChanged"});
}

TEST(AppMenus, TargetsListTheCatalogueThenStoredExtrasAndToggleWhenChosen)
{
    MenuRig rig;
    // One target is in the catalogue and one is not. Only "xx-old" adds a row, hence the catalogue
    // size plus one below, and it comes last.
    rig.settings.setTargets({TargetLang(QStringLiteral("ja")), TargetLang(QStringLiteral("xx-old"))});
    rig.titles();
    QMenu* targets = rig.sub("翻译成");
    const QStringList titles = rig.titles(targets);
    EXPECT_EQ(titles.size(), TargetLang::allCases().size() + 1);
    EXPECT_EQ(titles.last(), TargetLang(QStringLiteral("xx-old")).title());
    EXPECT_EQ(rig.marked(targets),
              (QStringList{TargetLang(QStringLiteral("ja")).title(), TargetLang(QStringLiteral("xx-old")).title()}));
    // The logged flag is the opposite of the stored state: "xx-old" is stored and gives 0, "en" is
    // not and gives 1. The fake stores nothing, so the second click still meets the original
    // targets.
    targets->actions().last()->trigger();                                       // on: turned off
    rig.item(TargetLang(QStringLiteral("en")).title(), targets)->trigger();     // off: turned on
    EXPECT_EQ(rig.actions.log, (QStringList{"target:xx-old:0:1", "target:en:1:1"}));
}

TEST(AppMenus, ScreensOpenOrCloseByTheirStateWhenChosen)
{
    MenuRig rig;
    // With no displays stored, the submenu begins with the separator, followed by the two items
    // that act on all screens.
    rig.settings.setDisplays({});
    rig.titles();
    EXPECT_EQ(rig.titles(rig.sub("输出屏幕")),
              (QStringList{"-", Localized::text("全部打开"), Localized::text("全部关闭")}));
    EXPECT_FALSE(rig.titles().contains(Localized::text("应用模板")));

    DisplayConfig a;
    a.name = QStringLiteral("主屏");
    DisplayConfig b;
    b.name = QStringLiteral("副屏");
    rig.settings.setDisplays({a, b});
    // Opening one of the two before the fill gives a marked and an unmarked row to compare.
    rig.displays.open(b.id, false);
    rig.titles();
    QMenu* screens = rig.sub("输出屏幕");
    EXPECT_EQ(rig.titles(screens).mid(0, 2), (QStringList{"主屏", "副屏"}));
    EXPECT_EQ(rig.marked(screens), QStringList{"副屏"});
    QAction* first = screens->actions()[0];
    QAction* second = screens->actions()[1];
    // The second screen is open, so its item closes it; the first is closed, so its item opens it.
    // Only a remains open.
    second->trigger();
    first->trigger();
    EXPECT_EQ(rig.displays.openIDs(), QSet<QUuid>{a.id});
    // Screen a is already open at this point and must stay open while b joins it.
    rig.item(Localized::text("全部打开"), screens)->trigger();
    EXPECT_EQ(rig.displays.openIDs(), (QSet<QUuid>{a.id, b.id}));
    rig.item(Localized::text("全部关闭"), screens)->trigger();
    EXPECT_TRUE(rig.displays.openIDs().isEmpty());
}

TEST(AppMenus, InterfaceLanguageMarksTheStoredChoice)
{
    MenuRig rig;
    rig.titles();
    QMenu* languages = rig.item(languagesTitle())->menu();
    // Language names are written in their own language and are not translated; only the entry for
    // following the system is.
    EXPECT_EQ(rig.titles(languages), (QStringList{Localized::text("跟随系统"), "-", "简体中文", "繁體中文", "English",
                                                  "日本語", "한국어"}));
    EXPECT_EQ(rig.marked(languages), QStringList{Localized::text("跟随系统")});   // never stored
    // An empty stored code has to mark the same row as a setting that was never stored.
    rig.settings.setUiLanguage(QString());
    rig.titles();
    EXPECT_EQ(rig.marked(rig.item(languagesTitle())->menu()), QStringList{Localized::text("跟随系统")});
    rig.settings.setUiLanguage(QStringLiteral("ko"));
    rig.titles();
    languages = rig.item(languagesTitle())->menu();
    EXPECT_EQ(rig.marked(languages), QStringList{QStringLiteral("한국어")});
    // Row 1 is the separator, so row 4 is English. Row 0 follows the system and passes an empty
    // code, logged as "language:".
    languages->actions()[4]->trigger();
    languages->actions()[0]->trigger();
    EXPECT_EQ(rig.actions.log, (QStringList{"language:en", "language:"}));
}

TEST(AppMenus, InterfaceLanguageTitleAddsLanguageOnlyWhenMissing)
{
    const QString code = Localized::language();
    MenuRig rig;
    for (const QString& lang : {QStringLiteral("en"), QStringLiteral("ja")}) {
        ASSERT_TRUE(Localized::setLanguage(lang));
        rig.titles();
        const QString title = Localized::text("界面语言");
        const bool hasWord = title.contains(QStringLiteral("language"), Qt::CaseInsensitive);
        // Shows that the two languages cover both branches: the English title holds the word
        // already, the Japanese one does not and gets the suffix.
        EXPECT_EQ(hasWord, lang == QStringLiteral("en")) << title.toStdString();
        EXPECT_TRUE(rig.menu.actions().contains(rig.item(hasWord ? title : title + QStringLiteral(" · Language"))));
    }
    Localized::setLanguage(code);
}

// Checks the shortcuts and callbacks of the main menu, then drives a real text field through the
// edit menu.
TEST(AppMenus, MainMenuEditingGoesToTheFocusedField)
{
    QStringList log;
    auto bar = AppMenus::makeMainMenu({[&] { log << "settings"; }, [&] { log << "panel"; }, [&] { log << "hide"; },
                                       [&] { log << "quit"; }});
    ASSERT_EQ(bar->actions().size(), 2);
    QMenu* app = bar->actions()[0]->menu();
    QMenu* edit = bar->actions()[1]->menu();
    EXPECT_EQ(bar->actions()[1]->text(), Localized::text("编辑"));
    // Gathers the shortcuts in menu order without separators: four from the application menu, then
    // five from the edit menu.
    QList<QKeySequence> keys;
    for (QMenu* m : {app, edit})
        for (QAction* a : m->actions())
            if (!a->isSeparator())
                keys << a->shortcut();
    EXPECT_EQ(keys, (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Comma), QKeySequence(Qt::CTRL | Qt::Key_K),
                                         QKeySequence(Qt::CTRL | Qt::Key_H), QKeySequence(Qt::CTRL | Qt::Key_Q),
                                         QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_X),
                                         QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_V),
                                         QKeySequence(Qt::CTRL | Qt::Key_A)}));
    for (QAction* a : app->actions())
        a->trigger();
    EXPECT_EQ(log, (QStringList{"settings", "panel", "hide", "quit"}));

    QLineEdit field;
    field.setText(QStringLiteral("abc"));
    field.show();
    field.activateWindow();
    field.setFocus();
    QApplication::setActiveWindow(&field);
    // Focus arrives through window events, so the test waits up to two seconds for it; the edit
    // items have no field to act on before that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &field; }, 2000));
    // Looks the item up by its translated title; an unknown title triggers nothing, and the text
    // checks below would then fail.
    auto trigger = [&](const char* title) {
        for (QAction* a : edit->actions())
            if (a->text() == Localized::text(title))
                a->trigger();
    };
    // Select all and cut empty the field and put "abc" on the clipboard. Two pastes give "abcabc",
    // and undo takes back just the second one.
    trigger("全选");
    trigger("剪切");
    EXPECT_EQ(field.text(), QString());
    trigger("粘贴");
    trigger("粘贴");
    EXPECT_EQ(field.text(), QStringLiteral("abcabc"));
    trigger("撤销");
    EXPECT_EQ(field.text(), QStringLiteral("abc"));
}

} // namespace
