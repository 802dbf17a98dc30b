// Real windows: on two screens (Qt's offscreen platform with a screens
// configuration) and under Xvfb with screenshots kept as test artefacts.
// Each suite skips itself on any other platform; CTest runs it where it belongs.
#include "display/DisplayView.h"
#include "display/SceneCache.h"
#include "display/DisplayWindowManager.h"

#include "DisplayTestSupport.h"
#include "support/WidgetAudit.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct TwoScreens : ::testing::Test {
    DisplayWorld world;
    DisplayConfig config = world.addDisplay(QStringLiteral("投影"), {TargetLang::en});
    DisplayWindowManager manager{world.hub, *world.settings, world.clock};

    void SetUp() override
    {
        if (QGuiApplication::screens().size() < 2)
            GTEST_SKIP() << "needs the two-screen offscreen platform";
    }
    QScreen* screen(int i) const { return QGuiApplication::screens().at(i); }
    // The platform reports new geometry through its event queue.
    static void settle() { EXPECT_TRUE(TestSupport::processPostedEvents()); }
};

} // namespace

TEST_F(TwoScreens, FullScreenOnTheSecondScreenAndBack)
{
    manager.fullscreen(config.id, 1);
    DisplayWindow* window = manager.window(config.id);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isFullScreen());
    settle();
    EXPECT_EQ(window->screen(), screen(1));
    EXPECT_EQ(window->geometry(), screen(1)->geometry());
    world.clock.advance(DisplayWindowManager::kSettleMs);
    EXPECT_TRUE(manager.transitioning().isEmpty());

    // Escape: back to a window on the second screen, inset from its edges.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isFullScreen());
    settle();
    EXPECT_EQ(window->geometry(), screen(1)->availableGeometry().adjusted(80, 80, -80, -80));
    world.clock.advance(DisplayWindowManager::kSettleMs);
    EXPECT_TRUE(manager.transitioning().isEmpty());
}

TEST_F(TwoScreens, MovingAFullScreenWindowToTheOtherScreen)
{
    manager.fullscreen(config.id, 1);
    DisplayWindow* window = manager.window(config.id);
    world.clock.advance(DisplayWindowManager::kSettleMs);
    settle();
    ASSERT_EQ(window->screen(), screen(1));

    manager.fullscreen(config.id, 0);
    EXPECT_FALSE(window->isFullScreen());
    settle();
    world.clock.advance(DisplayWindowManager::kRetryMs);
    EXPECT_TRUE(window->isFullScreen());
    settle();
    EXPECT_EQ(window->screen(), screen(0));
    EXPECT_EQ(window->geometry(), screen(0)->geometry());
}

namespace {

QPalette palette(bool dark)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette p = fusion->standardPalette();
    if (!dark)
        return p;
    p.setColor(QPalette::Window, QColor(45, 45, 48));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 32));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(55, 55, 58));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    return p;
}

struct Xvfb : ::testing::Test {
    DisplayWorld world;
    DisplayConfig config = world.addDisplay(QStringLiteral("现场"), {TargetLang::en, TargetLang::ja,
                                                                     TargetLang(QStringLiteral("ar"))});
    std::unique_ptr<DisplayWindowManager> manager;
    QString artefacts = qEnvironmentVariable("TAVRINO_ARTEFACTS", QDir::tempPath() + QStringLiteral("/display"));

    void SetUp() override
    {
        if (QGuiApplication::platformName() != u"xcb")
            GTEST_SKIP() << "needs an X server (Xvfb)";
        QDir().mkpath(artefacts);
        QApplication::setStyle(QStringLiteral("Fusion"));
        SubtitleStyle style = world.settings->style();
        style.showLabels = true;
        style.outline = true;
        style.maxEntries = 2;
        world.settings->setStyle(style);
        manager = std::make_unique<DisplayWindowManager>(world.hub, *world.settings, world.clock);
    }

    DisplayWindow* show(QSize size = {1280, 360})
    {
        manager->open(config.id, true);
        DisplayWindow* window = manager->window(config.id);
        window->resize(size);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }

    // Screenshots in the light and the dark appearance; returns the light one.
    QImage shoot(const QString& name)
    {
        // Let an entry's fade-in finish first.
        const DisplayView* view = manager->window(config.id)->findChild<DisplayView*>();
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !view->fading(); }, 2000));
        QImage light;
        for (bool dark : {false, true}) {
            QApplication::setPalette(palette(dark));
            EXPECT_TRUE(TestSupport::processPostedEvents());
            const QImage image = manager->window(config.id)->grab().toImage();
            image.save(QStringLiteral("%1/%2-%3.png").arg(artefacts, name, dark ? u"dark" : u"light"));
            if (!dark)
                light = image;
        }
        return light;
    }

    static int pixelsUnlike(const QImage& image, QRgb background)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) != background;
        return n;
    }
};

const QRgb kBlack = qRgb(0, 0, 0);

} // namespace

TEST_F(Xvfb, StyledLinesFromTheHub)
{
    DisplayWindow* window = show({1600, 760});
    world.feedFixtureEntries();
    const QImage shot = shoot(QStringLiteral("styled-lines"));
    EXPECT_EQ(shot.size(), window->size() * window->devicePixelRatio());
    EXPECT_GT(pixelsUnlike(shot, kBlack), 2000);
    // Two entries of an original and three translations each fit the window.
    const SubtitlePainter::Scene scene = window->findChild<DisplayView*>()->scene();
    EXPECT_EQ(SubtitlePainter::fit(scene.content, window->size()).rung, (SubtitlePainter::Rung{2, 1.0}));
}

TEST_F(Xvfb, LongLinesClimbDownTheLadder)
{
    DisplayWindow* window = show();
    const QString zh = QString(QStringLiteral("今天我们讨论实时字幕在大型活动中的应用与延迟，")).repeated(3);
    const QString en = QString(QStringLiteral("Today we discuss live subtitles at large events and their latency; "))
                           .repeated(3);
    for (int i = 0; i < 2; ++i)
        world.addEntry(QJsonObject{{"lang", "zh"},
                                   {"original", zh},
                                   {"translations", QJsonObject{{"en", en}, {"ja", QStringLiteral("字幕の遅延について")}}}});
    const QImage shot = shoot(QStringLiteral("ladder"));
    EXPECT_GT(pixelsUnlike(shot, kBlack), 2000);
    const SubtitlePainter::Scene scene = window->findChild<DisplayView*>()->scene();
    const SubtitlePainter::Rung rung = SubtitlePainter::fit(scene.content, window->size()).rung;
    EXPECT_EQ(rung.count, 1);
    EXPECT_LT(rung.scale, 1.0);
}

// Without a status area the idle window names the launcher's action instead
// of the tray icon.
TEST_F(Xvfb, IdleWithoutAStatusArea)
{
    manager->setStatusArea(false);
    DisplayWindow* window = show();
    const QImage idle = shoot(QStringLiteral("idle-no-status-area"));
    EXPECT_GT(pixelsUnlike(idle, kBlack), 500);
    EXPECT_FALSE(window->findChild<DisplayView*>()->scene().statusArea);
}

TEST_F(Xvfb, PartialLineAnnouncementBlackoutAndIdle)
{
    DisplayWindow* window = show();
    QImage idle = shoot(QStringLiteral("idle"));
    EXPECT_GT(pixelsUnlike(idle, kBlack), 500);
    world.hub.setRunning(true);
    const QImage running = shoot(QStringLiteral("idle-running"));
    // Every line of the idle hint reads on the black as painted, in the
    // fonts of a real X server (the first band is its icon).
    for (const auto& [shot, what] : {std::pair<const QImage*, const char*>{&idle, "stopped"}, {&running, "running"}}) {
        const QList<double> bands = WidgetAudit::bandContrasts(*shot, Qt::black);
        ASSERT_GE(bands.size(), 2) << what;
        for (qsizetype i = 1; i < bands.size(); ++i)
            EXPECT_GE(bands[i], WidgetAudit::textContrast) << what << ", line " << i;
    }

    world.feedFixtureEntries(1);
    world.hub.setPartial(QStringLiteral("接下来我们有请"));
    const QImage partial = shoot(QStringLiteral("partial"));

    world.hub.setAnnouncement(QStringLiteral("茶歇十五分钟，10:30 继续"));
    const QImage announcement = shoot(QStringLiteral("announcement"));
    EXPECT_NE(announcement, partial);
    world.hub.setAnnouncement(std::nullopt);

    world.hub.setBlackout(true);
    const QImage blackout = shoot(QStringLiteral("blackout"));
    EXPECT_EQ(pixelsUnlike(blackout, kBlack), 0);
    world.hub.setBlackout(false);

    // Right-to-left lines on a leading-aligned display, at the top of a transparent window.
    config.alignment = QStringLiteral("leading");
    config.vertical = QStringLiteral("top");
    config.originalPosition = OriginalPosition::hidden;
    config.langs = {TargetLang(QStringLiteral("ar")), TargetLang::en};
    world.updateDisplay(config);
    SubtitleStyle style = world.settings->style();
    style.bgColor = RGBA{0, 0, 0, 0};
    world.settings->setStyle(style);
    world.hub.setPartial(std::nullopt);
    const QImage rtl = shoot(QStringLiteral("leading-rtl"));
    EXPECT_EQ(qAlpha(rtl.pixel(rtl.width() / 2, rtl.height() - 2)), 0);
    window->close();
}

// Right-to-left lines by their language, with labels: an Arabic sentence
// whose translation and original start with a Latin word stays right to left,
// flush right, with the label at its right end.
TEST_F(Xvfb, RightToLeftLinesStartingWithLatinWords)
{
    config.alignment = QStringLiteral("leading");
    config.originalPosition = OriginalPosition::bottom;
    config.langs = {TargetLang(QStringLiteral("ar")), TargetLang::en};
    world.updateDisplay(config);
    DisplayWindow* window = show({1280, 520});
    world.addEntry(QJsonObject{{"lang", "zh"},
                               {"original", QStringLiteral("iPhone 16 现已在商店发售")},
                               {"translations",
                                QJsonObject{{"ar", QStringLiteral("iPhone 16 متوفر الآن في المتاجر")},
                                            {"en", QStringLiteral("iPhone 16 is now in stores")}}}});
    world.addEntry(QJsonObject{{"lang", "ar"},
                               {"original", QStringLiteral("iPhone 16 متوفر الآن في المتاجر")},
                               {"translations", QJsonObject{{"en", QStringLiteral("iPhone 16 is now in stores")}}}});
    const QImage shot = shoot(QStringLiteral("rtl-latin-start-labels"));
    EXPECT_GT(pixelsUnlike(shot, kBlack), 2000);
    const SubtitlePainter::Scene scene = window->findChild<DisplayView*>()->scene();
    const QList<QList<SubtitlePainter::Line>> blocks = SubtitlePainter::column(scene.content, {2, 1.0});
    ASSERT_EQ(blocks.size(), 2);
    // The Arabic translation, and the Arabic original of the second sentence.
    EXPECT_TRUE(blocks[0][0].rightToLeft);
    EXPECT_TRUE(blocks[1].last().rightToLeft);
    EXPECT_FALSE(blocks[1].first().rightToLeft);
    window->close();
}

// Three entries, then a new sentence that pushes the oldest out and the live
// line coming and going, each faded in over the rows it changed: once each
// fade is over, what the X server shows of the window is, pixel for pixel,
// its scene drawn whole by a cache of its own.
TEST_F(Xvfb, ThreeEntriesStayAsIfDrawnWholeAfterEachChange)
{
    SubtitleStyle style = world.settings->style();
    style.maxEntries = 3;
    // Opaque, and unlike the black of pixels nothing was drawn into.
    style.bgColor = RGBA{0.05, 0.1, 0.3, 1};
    world.settings->setStyle(style);
    DisplayWindow* window = show({1600, 900});
    const DisplayView* view = window->findChild<DisplayView*>();
    world.feedFixtureEntries();
    shoot(QStringLiteral("three-entries"));
    ASSERT_EQ(view->scene().content.entries.size(), 3);
    // The window's pixels on the server, and the window drawn whole.
    const auto shown = [&] {
        return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto whole = [&] {
        QImage image(view->size() * view->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(view->devicePixelRatioF());
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        SceneCache fresh;
        fresh.draw(painter, view->rect(), view->devicePixelRatioF(), view->scene(), 1.0);
        painter.end();
        return image.convertToFormat(QImage::Format_RGB32);
    };
    const std::function<void()> changes[] = {
        [&] {
            world.addEntry(QJsonObject{{"lang", "zh"},
                                       {"original", QStringLiteral("第二部分到此结束，谢谢大家。")},
                                       {"translations",
                                        QJsonObject{{"en", QStringLiteral("That ends the second part, thank you.")},
                                                    {"ja", QStringLiteral("第二部はこれで終わりです。")},
                                                    {"ar", QStringLiteral("انتهى الجزء الثاني، شكرا لكم.")}}}});
        },
        [&] { world.hub.setPartial(QStringLiteral("接下来我们有请")); },
        [&] { world.hub.setPartial(std::nullopt); },
    };
    QString oldest = view->scene().content.entries.first().original;
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        const auto& change = changes[i];
        const int paints = view->paintCount();
        change();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return view->paintCount() > paints && !view->fading(); }, 5000));
        QImage expected = whole();
        EXPECT_TRUE(TestSupport::waitUntil([&] { return shown() == expected; }, 5000));
        const QImage screen = shown();
        EXPECT_EQ(screen.size(), expected.size());
        EXPECT_EQ(pixelDifferences(screen, expected), "none");
    }
    EXPECT_NE(view->scene().content.entries.first().original, oldest);
    window->close();
}
