// The control panel of the whole application: an edit made in it reaches the
// hub through the controller, and the correction learnt from it fixes the
// next sentence. Also the screenshots of the panel and the status-area menu.

#include "PanelTestSupport.h"

#include "AppController.h"
#include "Application.h"
#include "audio/SpeechEngine.h"
#include "base/Localized.h"
#include "panel/CorrectionEditor.h"
#include "panel/GrowingTextEdit.h"
#include "panel/HintButton.h"
#include "panel/NoticeSection.h"
#include "panel/QrSection.h"
#include "panel/RecentSection.h"
#include "panel/ShortcutList.h"
#include "system/Appearance.h"
#include "system/TrayIcon.h"
#include "support/FakeTranslationBackend.h"
#include "support/InProcessApp.h"
#include "support/SpeechTestSupport.h"
#include "support/TestSupport.h"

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
#include <cstdlib>

namespace {

struct AppRig {
    QTemporaryDir dir;
    DefaultsStore store{dir.filePath(QStringLiteral("defaults.json"))};
    MemorySecretStore secrets;
    AppSettings settings{&store, &secrets};
    ManualClock clock;
    FakeTranslationBackend backend;
    QString models = dir.filePath(QStringLiteral("models"));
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
        settings.setObsEnabled(false);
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

    // Learning off: the plain message of the Part's first case.
    rig.settings.setLearnFromEdits(false);
    recent->startEditing(rig.hub().entries()[1]);
    editor->field()->setPlainText(QStringLiteral("my eBook is there"));
    rig.key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(recent->resultLabel()->text(), Localized::text("已修改并重新翻译"));
    EXPECT_EQ(rig.settings.glossary().corrections.size(), 1);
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
            rig.hub.setStatus(QStringLiteral("识别中 · 中文"));
            rig.hub.setRunning(true);
            rig.hub.setLastCost(0.2456);
            rig.hub.setWebClients(3);
            rig.hub.showHint(QStringLiteral("翻译语言包未安装：日本語"), SettingsTab::translation);
            rig.displays.openSet = {QUuid::createUuid()};
            rig.settings.setOnlineMode(true);
            rig.cloud = {true, QStringLiteral("云端纠错 · 东京"), 12};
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
        rig.hub().setHint(Localized::text(
            "识别模型缺失（%1）。运行 scripts/run 会自动下载；也可以手动把 model.int8.onnx 和 tokens.txt 放进 %2",
            QStringLiteral("model.int8.onnx, tokens.txt"),
            QStringLiteral("/home/operator/.local/share/Tavrino/models/sherpa-onnx-sense-voice-zh-en-ja-ko-yue-2024-07-17")));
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
