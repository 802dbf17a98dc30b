#pragma once

#include "audience/TunnelManager.h"
#include "flow/SubtitleHub.h"
#include "panel/ControlPanelController.h"
#include "panel/ControlPanelView.h"
#include "panel/PanelActions.h"
#include "panel/PanelContext.h"
#include "settings/AppSettings.h"
#include "support/ControlFakes.h"
#include "support/ControlTestSupport.h"
#include "support/FlowTestSupport.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

// The controller's side of the panel, recorded.
class FakePanelActions final : public PanelActions {
public:
    QStringList log;
    std::shared_ptr<GlossaryState> state = std::make_shared<GlossaryState>();
    std::optional<QString> publicURL;
    std::optional<QString> lanURL;
    float levelValue = 0;
    std::optional<QString> reply = QStringLiteral("已修改并重新翻译");
    QList<std::pair<QUuid, QString>> corrections;
    QList<ProTemplate> applied;

    void start() override { log << "start"; }
    void pause() override { log << "pause"; }
    void setTarget(const TargetLang& t, bool enabled, bool addToDisplays) override
    {
        log << QStringLiteral("target:%1:%2:%3").arg(t.rawValue()).arg(enabled).arg(addToDisplays);
    }
    std::optional<QString> correctEntry(const QUuid& id, const QString& text) override
    {
        corrections.append({id, text});
        return reply;
    }
    void showAnnouncement(const QString& text) override { log << "announce:" + text; }
    void applyTemplate(const ProTemplate& t) override { applied.append(t); }
    void restartServer() override { log << "restartServer"; }
    void printQRCode() override { log << "print"; }
    std::shared_ptr<const GlossaryState> glossary() const override { return state; }
    std::optional<QString> publicWatchURL() const override { return publicURL; }
    std::optional<QString> lanWatchURL() const override { return lanURL; }
    float level() const override { return levelValue; }

    void setTerms(const QStringList& sources)
    {
        auto next = std::make_shared<GlossaryState>();
        for (const QString& s : sources)
            next->terms.append(GlossaryTerm(s));
        next->termIndex = GlossaryIndex(next->terms);
        state = next;
    }
};

// A panel over a real settings store and hub, with fakes of the rest.
struct PanelRig : ControlTest::SettingsRig {
    // A shortcut clicks its button the way a mouse would: pressed, shown, and
    // released (clicked) by a timer. Once the events the key set off are
    // handled (the button is down then), waits until no button is held down
    // any more, however late a busy machine fires that timer.
    static void awaitAnimatedClicks(QWidget* window)
    {
        EXPECT_TRUE(TestSupport::processPostedEvents());
        // A click still held after that shows in the test's own checks.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                const auto buttons = window->findChildren<QAbstractButton*>();
                return std::none_of(buttons.begin(), buttons.end(), [](QAbstractButton* b) { return b->isDown(); });
            },
            5000));
    }

    ManualClock clock;
    SubtitleHub hub{clock, FlowTest::anchor()};
    FakeDisplayWindows displays;
    FakeCloudCorrector cloudPort;
    PanelCloud cloud{true, QStringLiteral("云端纠错正常"), 0};
    FakePanelActions actions;
    int settingsOpened = 0;
    TunnelManager tunnel{clock};
    PanelContext context{actions, settings, hub, displays, [this] { return cloud; }, &cloudPort,
                         [this] { ++settingsOpened; }, &tunnel};
    ControlPanelController panel{context};

    PanelRig() { settings.setDisplays({}); }

    ControlPanelView& open()
    {
        panel.show();
        QApplication::setActiveWindow(panel.window());
        EXPECT_TRUE(QTest::qWaitForWindowActive(panel.window()));
        return *panel.view();
    }
    QWidget* window() { return panel.window(); }

    SubtitleEntry add(const QString& text, const QString& lang = QStringLiteral("en"))
    {
        return hub.addFinal(lang, text, 1.0, settings.targets(), std::nullopt);
    }

    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QApplication::processEvents();   // widgets just added to a layout show on the next round
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window();
        QTest::keyClick(target, Qt::Key(key), modifiers);
        awaitAnimatedClicks(window());
    }
};
