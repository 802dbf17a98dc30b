// The mouse wheel over the settings window: rolled over every tab at the
// window's default size, with the pointer passing over every combo box,
// spin box and slider, it scrolls the pages and changes no setting. A
// control the operator has focused takes the wheel.

#include "settingsui/SettingsWindow.h"
#include "system/WheelGuard.h"
#include "system/WindowFrames.h"

#include "SettingsTestSupport.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QJsonObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Rolls the wheel one notch at `at` (in `window`'s coordinates), delivered to
// the widget under that point and handed on to its parents while nobody takes
// it, as the window system's wheel is.
void roll(QWidget* window, QPoint at, int notches)
{
    QWidget* target = window->childAt(at);
    if (!target)
        target = window;
    const QPointF global = window->mapToGlobal(QPointF(at));
    for (QWidget* w = target; w; w = w->parentWidget()) {
        QWheelEvent wheel(w->mapFromGlobal(global), global, QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        wheel.setAccepted(false);
        QApplication::sendEvent(w, &wheel);
        if (wheel.isAccepted() || w->isWindow())
            break;
    }
}

bool isSettingControl(QWidget* w)
{
    return (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractSlider*>(w))
        && !qobject_cast<QScrollBar*>(w);
}

QJsonObject snapshot(const DefaultsStore& store)
{
    QJsonObject all;
    for (const QString& key : store.keys())
        all.insert(key, store.value(key).value_or(QJsonValue()));
    return all;
}

struct WheelOverSettings : ::testing::Test {
    InstalledDevices devices;
    SettingsWorld world;
    std::unique_ptr<SettingsWindow> window;

    void SetUp() override
    {
        WheelGuard::install();
        devices.fake->devices = {{1, QStringLiteral("mic-1"), QStringLiteral("USB Microphone"), 1},
                                 {2, QStringLiteral("mic-2"), QStringLiteral("Mixing Desk"), 2},
                                 {3, QStringLiteral("mic-3"), QStringLiteral("Headset"), 1}};
        world.settings->setTargets({TargetLang::en, TargetLang::ja});
        window = std::make_unique<SettingsWindow>(world.context());
        ASSERT_TRUE(SettingsTest::showActive(window.get()));
        QApplication::setActiveWindow(window.get());
        // The window keeps its frame shortly after it shows: that write is not
        // the wheel's doing, so the snapshots begin after it.
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] {
                world.clock.advance(WindowFrames::saveDelayMs);
                return world.settings->store()->value(SettingsWindow::frameName()).has_value();
            },
            TestSupport::scaled(5000)));
    }
    void TearDown() override
    {
        window.reset();
        SettingsTest::flushDeletes();
    }
};

TEST_F(WheelOverSettings, RollingOverEveryTabChangesNoSetting)
{
    ASSERT_EQ(window->size(), QSize(SettingsWindow::startWidth, SettingsWindow::startHeight));
    int controlsRolledOver = 0;
    int pagesScrolled = 0;
    for (int t = 0; t < window->tabs()->count(); ++t) {
        window->setTab(SettingsTab(t));
        ASSERT_TRUE(TestSupport::processPostedEvents()); // the page is built and laid out
        window->setFocus(); // nothing of the page has the focus
        const QJsonObject before = snapshot(*world.settings->store());
        const QStringList callsBefore = world.actions.calls;

        // Every control the page shows, brought into view and rolled over
        // both ways, with the page scrolled by the wheel on the way.
        QWidget* page = window->page(SettingsTab(t));
        for (QWidget* control : page->findChildren<QWidget*>()) {
            if (!isSettingControl(control) || !control->isVisibleTo(window.get()) || !control->isEnabled())
                continue;
            for (QWidget* p = control->parentWidget(); p; p = p->parentWidget())
                if (auto* area = qobject_cast<QScrollArea*>(p)) {
                    area->ensureWidgetVisible(control);
                    break;
                }
            const QPoint centre = control->mapTo(window.get(), control->rect().center());
            ASSERT_TRUE(window->rect().contains(centre)) << control->metaObject()->className();
            for (int notches : {-1, -1, 1, -2, 3}) {
                QScrollBar* bar = nullptr;
                for (QWidget* p = control->parentWidget(); p && !bar; p = p->parentWidget())
                    if (auto* area = qobject_cast<QAbstractScrollArea*>(p))
                        bar = area->verticalScrollBar();
                const int scrolledBefore = bar ? bar->value() : 0;
                roll(window.get(), window->mapFromGlobal(control->mapToGlobal(control->rect().center())), notches);
                if (bar && bar->value() != scrolledBefore)
                    ++pagesScrolled;
            }
            ++controlsRolledOver;
        }
        // And the pointer dragged down the page while rolling (the tab bar
        // is left alone: the wheel over it switches tabs).
        const QRect area(page->mapTo(window.get(), QPoint(0, 0)), page->size());
        for (int y = area.top() + 2; y < area.bottom(); y += 12)
            for (int x : {area.left() + 30, area.center().x(), area.right() - 50})
                roll(window.get(), QPoint(x, y), y % 24 ? 1 : -1);
        QCoreApplication::processEvents();

        EXPECT_EQ(snapshot(*world.settings->store()), before) << qPrintable(window->tabs()->tabText(t));
        EXPECT_EQ(world.actions.calls, callsBefore) << qPrintable(window->tabs()->tabText(t));
    }
    // The tabs hold such controls (the speaking language, the input device,
    // sizes, alignments, counts), and the wheel moved the pages instead.
    EXPECT_GE(controlsRolledOver, 10);
    EXPECT_GT(pagesScrolled, 0);
}

TEST_F(WheelOverSettings, AFocusedControlTakesTheWheel)
{
    window->setTab(SettingsTab::style);
    ASSERT_TRUE(TestSupport::processPostedEvents());
    QSpinBox* box = nullptr;
    for (QSpinBox* b : window->page(SettingsTab::style)->findChildren<QSpinBox*>())
        if (b->isVisibleTo(window.get()) && b->isEnabled() && b->value() < b->maximum()) {
            box = b;
            break;
        }
    ASSERT_NE(box, nullptr);
    for (QWidget* p = box->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p)) {
            area->ensureWidgetVisible(box);
            break;
        }
    const int value = box->value();
    const QPoint centre = window->mapFromGlobal(box->mapToGlobal(box->rect().center()));
    roll(window.get(), centre, 1);
    EXPECT_EQ(box->value(), value);

    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    ASSERT_TRUE(box->hasFocus());
    roll(window.get(), centre, 1);
    EXPECT_EQ(box->value(), value + box->singleStep());
}

} // namespace
