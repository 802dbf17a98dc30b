#pragma once

#include "control/Rooms.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"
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

    // ---- Rooms, public access and account ----------------------------------
    // The room operations go to `rooms` when it is set; without it the cloud
    // calls succeed at once and change nothing.
    void restartTunnel() override { calls << QStringLiteral("restartTunnel"); }
    std::optional<QString> fixedPublicBase() const override { return publicBase; }
    void regenerateAccessKey() override
    {
        calls << QStringLiteral("regenerateAccessKey");
        if (rooms)
            rooms->regenerateAccessKey();
    }
    void activateRoom(const std::optional<QUuid>& id) override
    {
        calls << QStringLiteral("activateRoom");
        if (rooms)
            rooms->activateRoom(id);
    }
    std::optional<QString> printRoom(const LiveRoom& room, bool saveOnly) override
    {
        calls << (saveOnly ? QStringLiteral("saveRoom ") : QStringLiteral("printRoom ")) + room.name;
        if (!publicBase)
            return QStringLiteral("no fixed address");
        return std::nullopt;
    }
    std::optional<CloudRoom> activeCloudRoom() const override { return activeCloud ? activeCloud() : std::nullopt; }
    void applyCloudRooms() override { calls << QStringLiteral("applyCloudRooms"); }
    void refreshCloudRooms(RoomDone done) override
    {
        calls << QStringLiteral("refreshCloudRooms");
        rooms ? rooms->refreshCloudRooms(std::move(done)) : done(std::nullopt);
    }
    void createCloudRoom(const QString& name, const QString& note, const QDateTime& startsAt, int hours,
                         const std::optional<QUuid>& templateID, RoomDone done) override
    {
        calls << QStringLiteral("createCloudRoom");
        rooms ? rooms->createCloudRoom(name, note, startsAt, hours, templateID, std::move(done)) : done(std::nullopt);
    }
    void activateCloudRoom(const std::optional<QString>& id) override
    {
        calls << QStringLiteral("activateCloudRoom ") + id.value_or(QStringLiteral("none"));
        if (rooms)
            rooms->activateCloudRoom(id);
    }
    void regenerateCloudRoomKey(const QString& id, RoomDone done) override
    {
        calls << QStringLiteral("regenerateCloudRoomKey ") + id;
        rooms ? rooms->regenerateCloudRoomKey(id, std::move(done)) : done(std::nullopt);
    }
    void deleteCloudRoom(const QString& id, RoomDone done) override
    {
        calls << QStringLiteral("deleteCloudRoom ") + id;
        rooms ? rooms->deleteCloudRoom(id, std::move(done)) : done(std::nullopt);
    }
    void printCloudRoom(const CloudRoom& room, bool saveOnly) override
    {
        calls << (saveOnly ? QStringLiteral("saveCloudRoom ") : QStringLiteral("printCloudRoom ")) + room.id;
    }
    void refreshAccount() override { calls << QStringLiteral("refreshAccount"); }
    void checkPublicLink(const QString& base, const QString& key, QObject*,
                         std::function<void(bool ok, const QString& message)> done) override
    {
        calls << QStringLiteral("checkPublicLink ") + base + QStringLiteral(" ") + key;
        pendingCheck = std::move(done);
    }

    Rooms* rooms = nullptr;
    std::optional<QString> publicBase;
    std::function<std::optional<CloudRoom>()> activeCloud;
    std::function<void(bool ok, const QString& message)> pendingCheck;
};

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
