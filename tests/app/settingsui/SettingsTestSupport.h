#pragma once

#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"
#include "packs/TermPack.h"
#include "settingsui/SettingsActions.h"
#include "settingsui/SettingsContext.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

// Records what the tabs ask of the controller.
class FakeSettingsActions : public SettingsActions {
public:
    void start() override { calls << QStringLiteral("start"); }
    void pause() override { calls << QStringLiteral("pause"); }
    void startCapture() override { calls << QStringLiteral("startCapture"); }
    void engineSettingsChanged() override { calls << QStringLiteral("engineSettingsChanged"); }
    float level() const override { return levelValue; }

    int count(const QString& call) const { return int(calls.count(call)); }

    QStringList calls;
    float levelValue = 0;

    // Glossary tab: switching packs goes to `onSetPack` when set (a test
    // wires the real glossary control), else only records.
    void setPack(const QString& id, bool enabled) override
    {
        calls << QStringLiteral("setPack %1 %2").arg(id, enabled ? QStringLiteral("on") : QStringLiteral("off"));
        if (onSetPack)
            onSetPack(id, enabled);
    }
    void applyPackPreset(const TermPack& pack) override;
    void packAccessToken(std::function<void(const std::optional<QString>&)> done) override
    {
        calls << QStringLiteral("packAccessToken");
        done(accessToken);
    }
    std::function<void(const QString&, bool)> onSetPack;
    std::optional<QString> accessToken;
};

inline void FakeSettingsActions::applyPackPreset(const TermPack& pack)
{
    calls << QStringLiteral("applyPackPreset ") + pack.id;
}

// A real settings store in a temporary folder, a hub on a manual clock and
// the recording actions; context() is what the window hands its tabs.
struct SettingsWorld {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("defaults.json"));
    std::unique_ptr<DefaultsStore> store = std::make_unique<DefaultsStore>(path);
    MemorySecretStore secrets;
    std::unique_ptr<AppSettings> settings = std::make_unique<AppSettings>(store.get(), &secrets);
    ManualClock clock;
    SubtitleHub hub{clock, QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC)};
    FakeSettingsActions actions;

    SettingsContext context() { return SettingsContext{*settings, hub, actions}; }

    // Reads the store again as a new launch would.
    void relaunchSettings()
    {
        settings.reset();
        store.reset();
        store = std::make_unique<DefaultsStore>(path);
        settings = std::make_unique<AppSettings>(store.get(), &secrets);
    }
};

namespace SettingsTest {

// Runs the deletions that closing windows has scheduled.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Shows a window and makes it the active one, so its widgets can take focus.
inline bool showActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// The first button below `root` with this text (shown or not); null when none.
template <typename Button = QAbstractButton>
Button* button(QWidget* root, const QString& text)
{
    for (Button* b : root->findChildren<Button*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace SettingsTest
