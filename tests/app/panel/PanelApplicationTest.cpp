// The control panel of the whole application: an edit made in it reaches the
// hub through the controller, and the correction learnt from it fixes the
// next sentence; a flood of audience streams leaves it answering. Also the
// screenshots of the panel and the status-area menu.

#include "PanelTestSupport.h"

#include "AppController.h"
#include "Application.h"
#include "audio/SpeechEngine.h"
#include "base/Localized.h"
#include "control/AudienceDemand.h"
#include "control/RecognitionControl.h"
#include "panel/AudienceSection.h"
#include "panel/CorrectionEditor.h"
#include "panel/GrowingTextEdit.h"
#include "panel/HintButton.h"
#include "panel/NoticeSection.h"
#include "panel/QrSection.h"
#include "panel/RecentSection.h"
#include "panel/ShortcutList.h"
#include "panel/StatusSection.h"
#include "system/Appearance.h"
#include "system/TrayIcon.h"
#include "support/FakeTranslationBackend.h"
#include "support/InProcessApp.h"
#include "support/SpeechTestSupport.h"
#include "support/StreamFlood.h"
#include "support/TestSupport.h"
#include "support/WidgetAudit.h"

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include <sys/resource.h>

namespace {

struct AppRig {
    QTemporaryDir dir;
    DefaultsStore store{dir.filePath(QStringLiteral("defaults.json"))};
    MemorySecretStore secrets;
    AppSettings settings{&store, &secrets};
    ManualClock clock;
    FakeTranslationBackend backend;
    QString models = dir.filePath(QStringLiteral("models"));
    quint16 port = 0; // the audience server's, on this machine only; 0: no server
    std::unique_ptr<Application> app;

    bool start()
    {
        if (!SpeechTest::makeModelsFolder(models))
            return false;
        backend.pairs.insert(QStringLiteral("en>es"), TranslationAvailability::installed);
        backend.autoReply = [](const QString& text, const QString&) {
            return TranslationOutcome::success(QStringLiteral("ES ") + text);
        };
        settings.setMainLanguage(QStringLiteral("en"));
        settings.setTargets({TargetLang(QStringLiteral("es"))});
        settings.setOnDemand(false);   // every target translated, with nobody watching
        settings.setCleanSpoken(false);
        settings.setObsEnabled(port != 0);
        if (port != 0) {
            settings.setObsPort(port);
            settings.setObsAllowLAN(false);
        }
        settings.setLearnFromEdits(true);
        settings.setGlossary(Glossary({GlossaryTerm(QStringLiteral("eBook"))}));
        app = std::make_unique<Application>(
            settings, InProcessApp::options(models, clock, backend, InProcessApp::Audio::none));
        return true;
    }
    SubtitleHub& hub() { return app->controller().hub(); }

    // A sentence as recognition hands it on.
    void hear(const QString& text)
    {
        app->engine().onEvent(SpeechEvent::final(QStringLiteral("en"), text, 1.5, 0.2, {}));
        QApplication::processEvents();
    }
    // Time for the debounced reactions (the glossary rebuild).
    void pass(int ms)
    {
        clock.advance(ms);
        QApplication::processEvents();
    }
    void choose(const char* title)
    {
        if (!InProcessApp::choose(*app, title))
            ADD_FAILURE() << "no menu item " << title;
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QApplication::processEvents();
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : app->controlPanel().window();
        QTest::keyClick(target, Qt::Key(key), modifiers);
        PanelRig::awaitAnimatedClicks(app->controlPanel().window());
    }
};

TEST(PanelApplication, AnEditFixedWithItsChipIsSavedAndLearntForTheNextSentence)
{
    AppRig rig;
    ASSERT_TRUE(rig.start());
    rig.hear(QStringLiteral("I read an e book"));
    ASSERT_EQ(rig.hub().entries().size(), 1);
    const QUuid id = rig.hub().entries()[0].id;

    rig.app->showControlPanel();
    QWidget* window = rig.app->controlPanel().window();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    RecentSection* recent = rig.app->controlPanel().view()->recent();

    rig.key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(recent->editingID(), id);
    CorrectionEditor* editor = recent->editor();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->field()->hasFocus(); }, 2000));
    ASSERT_FALSE(editor->chips().isEmpty());
    EXPECT_EQ(editor->chips()[0]->title(), QStringLiteral("e book → eBook"));

    rig.key(Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), QStringLiteral("I read an eBook"));
    rig.key(Qt::Key_Return, Qt::ControlModifier);

    // Saved through the controller: replaced, translated again, learnt.
    EXPECT_EQ(recent->editingID(), std::nullopt);
    EXPECT_EQ(recent->resultLabel()->text(),
              Localized::text("已修改，并加入识别纠错：「%1」→「%2」", "e book", "eBook"));
    EXPECT_EQ(rig.hub().entry(id)->original, QStringLiteral("I read an eBook"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return rig.hub().entry(id)->translations.value("es") == QStringLiteral("ES I read an eBook"); }, 5000));
    ASSERT_EQ(rig.settings.glossary().corrections.size(), 1);

    // The next sentence comes out corrected, once the glossary in effect has
    // been rebuilt with the learnt correction (on a worker thread).
    const std::shared_ptr<const GlossaryState> before = rig.app->controller().glossary();
    rig.pass(500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.app->controller().glossary() != before; }, 10'000));
    rig.hear(QStringLiteral("my e book is here"));
    ASSERT_EQ(rig.hub().entries().size(), 2);
    EXPECT_EQ(rig.hub().entries()[1].original, QStringLiteral("my eBook is here"));

    // Learning off: the edit is applied and translated again, and nothing is
    // learnt from it.
    rig.settings.setLearnFromEdits(false);
    recent->startEditing(rig.hub().entries()[1]);
    editor->field()->setPlainText(QStringLiteral("my eBook is there"));
    rig.key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(recent->resultLabel()->text(), Localized::text("已修改并重新翻译"));
    EXPECT_EQ(rig.settings.glossary().corrections.size(), 1);
}

// The control panel goes while its start button still has the focus, the
// operator's last press having been there (a window system may hand the
// focus back to a panel that is being closed, as at a logout). The focus goes
// with the button, and nothing of the panel, already going, answers it: the
// button takes no key with it (a key it grabbed while going would be left to
// a widget that is gone, for the next key press to reach).
TEST(PanelApplication, ThePanelGoingWithItsStartButtonFocusedLeavesNoKeyToAButtonGone)
{
    AppRig rig;
    ASSERT_TRUE(rig.start());
    rig.app->showControlPanel();
    QWidget* window = rig.app->controlPanel().window();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    HintButton* start = rig.app->controlPanel().view()->status()->startButton();
    // Pressed, and let go outside it: the focus without a click.
    QTest::mousePress(start, Qt::LeftButton);
    QTest::mouseRelease(start, Qt::LeftButton, {}, QPoint(-5, -5));
    ASSERT_EQ(QApplication::focusWidget(), start);

    // Every key grabbed gets the next number (counting down): one grabbed
    // before and one after show whether any was grabbed in between.
    QWidget probe;
    const int before = probe.grabShortcut(QKeySequence(Qt::Key_F30));
    delete rig.app->controlPanel().view();
    const int after = probe.grabShortcut(QKeySequence(Qt::Key_F31));
    EXPECT_EQ(before - after, 1) << "keys were grabbed while the panel went";
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

// The texts of the labels in `widget`.
QStringList labelTexts(const QWidget* widget)
{
    QStringList texts;
    for (const QLabel* label : widget->findChildren<QLabel*>())
        if (label->isVisible())
            texts.append(label->text());
    return texts;
}

// A flood of view pages with long language lists, one opening and closing
// every 50 ms, leaves the operator's window answering: the control panel
// opens from the status-area menu and shows what the streams read, and the
// main thread's work per audience report goes through each language once,
// whatever the number of streams and the length of what they sent.
TEST(PanelApplication, AFloodOfStreamsWithLongLanguageListsLeavesThePanelAnswering)
{
    constexpr int streams = 3000;
    // Each stream holds a socket at both ends, in this process.
    rlimit lim{};
    getrlimit(RLIMIT_NOFILE, &lim);
    if (lim.rlim_max != RLIM_INFINITY && lim.rlim_max < rlim_t(2 * streams + 1024))
        GTEST_SKIP() << "the open-file limit " << lim.rlim_max << " is too low for " << streams << " streams";
    lim.rlim_cur = lim.rlim_max;
    setrlimit(RLIMIT_NOFILE, &lim);

    AppRig rig;
    rig.port = TestSupport::freePort();
    ASSERT_TRUE(rig.start());
    const AudienceDemand& demand = rig.app->controller().audienceDemand();
    const QByteArray langs = StreamFlood::longLangs(15'000);
    ASSERT_GE(langs.size(), 15'000);

    // Every working-out of the main thread while the flood runs.
    int mostCounted = 0;
    const int catalogue = int(TargetLang::allKnown().size());
    const auto waitFor = [&](const std::function<bool()>& done, int timeoutMs) {
        return TestSupport::waitUntil(
            [&] {
                mostCounted = std::max(mostCounted, demand.languagesCounted());
                return done();
            },
            TestSupport::scaled(timeoutMs));
    };

    StreamFlood flood(rig.port, streams, langs, 50);
    ASSERT_TRUE(waitFor(
        [&] { return (demand.audience().streams >= streams && flood.answered() == streams) || !flood.error().empty(); },
        120'000))
        << "streams in: " << demand.audience().streams << ", answered: " << flood.answered();
    ASSERT_EQ(flood.error(), "");
    EXPECT_EQ(flood.lost(), 0);

    // The panel opens from the status-area menu while the streams keep coming and going.
    const int churnedBefore = flood.churned();
    rig.choose("现场控制台…");
    QWidget* window = rig.app->controlPanel().window();
    ControlPanelView* view = rig.app->controlPanel().view();
    const QString es = TargetLang(QStringLiteral("es")).shortLabel() + u' ';
    const auto showsFlood = [&] {
        if (!window->isVisible() || !view)
            return false;
        // Every held stream reads Spanish from its list (the churning one may too).
        for (const QString& text : labelTexts(view->audience()))
            for (const QString& part : text.split(QStringLiteral(" · ")))
                if (part.startsWith(es) && part.mid(es.size()).toInt() >= streams)
                    return true;
        return false;
    };
    EXPECT_TRUE(waitFor(showsFlood, 60'000)) << labelTexts(view->audience()).join(u'|').toStdString();
    EXPECT_TRUE(
        waitFor([&] { return labelTexts(view->status()).contains(Localized::text("网页 %1", rig.hub().webClients())); },
                10'000));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));

    // The streams went on coming and going meanwhile, and the main thread took their reports.
    ASSERT_TRUE(waitFor([&] { return flood.churned() >= churnedBefore + 20; }, 60'000));
    const int churnedNow = flood.churned();
    EXPECT_TRUE(waitFor([&] { return flood.churned() > churnedNow && showsFlood(); }, 60'000));
    EXPECT_EQ(flood.lost(), 0);

    // Per report, each language once: never more than the catalogue has.
    EXPECT_GT(mostCounted, 0);
    EXPECT_LE(mostCounted, catalogue);
    EXPECT_LE(demand.audience().langs.size(), catalogue);
}

QString artefacts()
{
    const QString folder = qEnvironmentVariable("TAVRINO_ARTEFACTS", QDir::tempPath());
    QDir().mkpath(folder);
    return folder;
}

// The grey level most of a picture has: the background it is drawn on.
int commonestGray(const QImage& image)
{
    std::array<int, 256> counts{};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[size_t(qGray(image.pixel(x, y)))];
    return int(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

// Until the layouts and repaints the last change set off are done.
void settle()
{
    ASSERT_TRUE(TestSupport::processPostedEvents());
}

// The panel with every section in use, in both appearances: built in the
// light one, then switched to dark while open (run under Xvfb).
TEST(Xvfb, PanelScreenshots)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs a real X server";
    struct RestoreLanguage {
        QString code = Localized::language();
        ~RestoreLanguage() { Localized::setLanguage(code); }
    } restore;
    for (const QString& appearance : {QStringLiteral("light"), QStringLiteral("dark")})
        for (const QString& language : Localized::languages()) {
            Appearance::apply(appearance);
            ASSERT_TRUE(Localized::setLanguage(language));
            const QString look = language + u'-' + appearance;
            PanelRig rig;
            rig.settings.setTargets(FlowTest::langs({"en", "ja", "zh-Hant"}));
            rig.hub.setActiveLangs(FlowTest::langSet({"en", "ja"}));
            rig.hub.setViewerLangs({{TargetLang::ja, 5}, {TargetLang::en, 2}});
            rig.hub.setRequests({{TargetLang(QStringLiteral("fr")), 1}, {TargetLang(QStringLiteral("de")), 3}});
            rig.hub.setStatus(Localized::text("● 正在识别 · %1", QStringLiteral("USB Audio CODEC Analog Stereo")));
            rig.hub.setRunning(true);
            rig.hub.setLastCost(0.2456);
            rig.hub.setWebClients(3);
            rig.hub.showHint(Localized::text("缺少离线语言包（%1），请在 设置 › 翻译 里下载",
                                             QStringLiteral("English → ") + TargetLang::ja.title()),
                             SettingsTab::translation);
            rig.displays.openSet = {QUuid::createUuid()};
            rig.settings.setOnlineMode(true);
            rig.cloud = {true, Localized::text("在线") + QStringLiteral(" · Tokyo · 86 ms"), 12};
            rig.actions.levelValue = 0.12f;
            rig.actions.publicURL = QStringLiteral("https://live.example.org/watch?k=3F9A");
            rig.actions.setTerms({QStringLiteral("苹果"), QStringLiteral("深度学习"), QStringLiteral("张总")});
            ProTemplate t;
            t.name = QStringLiteral("周会");
            rig.settings.setTemplates({t});
            for (const char* s : {"各位早上好", "今天先看一下季度数字", "张总会介绍新产品",
                                  "我们的深度学习平台已经上线", "新的平果手机也支持了"})
                rig.add(QString::fromUtf8(s), QStringLiteral("zh"));
            rig.hub.setAnnouncement(QStringLiteral("会议将在 5 分钟后继续"));
            rig.hub.toggleFreeze();

            ControlPanelView& view = rig.open();
            ASSERT_EQ(rig.window()->size(), QSize(440, 680)); // the pictures show the default size
            view.recent()->startEditing(rig.hub.entries().last());
            view.notice()->field()->setPlainText(QStringLiteral("会议将在 5 分钟后继续"));
            view.shortcuts()->toggle()->click();
            settle();
            const QImage shot = rig.window()->grab().toImage();
            // The panel is drawn in the appearance it was switched to.
            EXPECT_LE(std::abs(commonestGray(shot) - qGray(rig.window()->palette().color(QPalette::Window).rgb())), 8)
                << look.toStdString();
            EXPECT_EQ(commonestGray(shot) < 128, appearance == QStringLiteral("dark")) << look.toStdString();
            EXPECT_TRUE(shot.save(QDir(artefacts()).filePath(QStringLiteral("panel-%1.png").arg(look))));
            // Every text readable on what it is painted on, in the fonts of a real X server.
            const QStringList found = WidgetAudit::settledFindings(rig.window());
            EXPECT_TRUE(found.isEmpty()) << look.toStdString() << ":\n  "
                                         << found.join(QStringLiteral("\n  ")).toStdString();
            // Scrolled to the end: the QR code and the shortcuts.
            for (QScrollArea* area : rig.window()->findChildren<QScrollArea*>())
                area->ensureWidgetVisible(view.shortcuts());
            settle();
            EXPECT_TRUE(
                rig.window()->grab().save(QDir(artefacts()).filePath(QStringLiteral("panel-end-%1.png").arg(look))));
        }
}

// The QR section when another program holds the audience port, in both appearances.
TEST(Xvfb, PanelPortTakenScreenshots)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs a real X server";
    for (const QString& appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
        Appearance::apply(appearance);
        PanelRig rig;
        rig.actions.lanURL = QStringLiteral("http://192.168.1.20:8765/watch");
        rig.hub.setServerStatus(Localized::text("OBS 字幕服务启动失败（端口 %1 可能被占用）：%2", 8765,
                                                QStringLiteral("Address already in use")));
        ControlPanelView& view = rig.open();
        for (QScrollArea* area : rig.window()->findChildren<QScrollArea*>())
            area->ensureWidgetVisible(view.qr());
        settle();
        EXPECT_TRUE(view.qr()->serverStatus()->isVisible());
        const QStringList found = WidgetAudit::settledFindings(rig.window());
        EXPECT_TRUE(found.isEmpty()) << appearance.toStdString() << ":\n  "
                                     << found.join(QStringLiteral("\n  ")).toStdString();
        EXPECT_TRUE(rig.window()->grab().save(
            QDir(artefacts()).filePath(QStringLiteral("panel-port-taken-%1.png").arg(appearance))));
    }
}

// The application's own status-area menu, as it opens.
TEST(Xvfb, TrayMenuScreenshots)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs a real X server";
    for (const QString& appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
        AppRig rig;
        ASSERT_TRUE(rig.start());
        rig.settings.setAppearance(appearance);
        Appearance::apply(appearance);
        // The missing-model hint as it reads, with the whole data path.
        rig.hub().setHint(
            RecognitionControl::missingModelHint(QStringLiteral("/home/operator/.local/share/Tavrino/models"))
                .value_or(QString()));
        QMenu* menu = rig.app->tray().menu();
        menu->popup(QPoint(60, 30));
        settle();
        QMenu* sub = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == Localized::text("翻译成"))
                sub = a->menu();
        ASSERT_TRUE(sub);
        sub->popup(menu->geometry().topRight());
        settle();
        const QRect area = menu->geometry().united(sub->geometry()).adjusted(-10, -10, 10, 10);
        const QPixmap shot =
            QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        EXPECT_TRUE(shot.save(QDir(artefacts()).filePath(QStringLiteral("tray-menu-%1.png").arg(appearance))));
        sub->hide();
        menu->hide();
    }
}

} // namespace
