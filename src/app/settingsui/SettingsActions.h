#pragma once

#include "cloud/AccountError.h"
#include "settings/CloudRoom.h"
#include "settings/LiveRoom.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class QObject;

// What the settings window's tabs ask of the controller. AppController
// implements it; tests hand in a recording fake. Each tab adds the operations
// it needs in its own block.
class SettingsActions {
public:
    virtual ~SettingsActions() = default;

    // ---- Recognition tab ---------------------------------------------------
    virtual void start() = 0;
    virtual void pause() = 0;
    // Restarts the main capture with the stored device and channel.
    virtual void startCapture() = 0;
    // Re-applies the recognition settings to the running engines.
    virtual void engineSettingsChanged() = 0;
    // The main input's latest level, 0…1.
    virtual float level() const = 0;

    // ---- Rooms, public access and account ----------------------------------
    // The cloud room calls report the account's error, none on success.
    using RoomDone = std::function<void(const std::optional<AccountError>&)>;
    virtual void restartTunnel() = 0;
    virtual std::optional<QString> fixedPublicBase() const = 0;
    virtual void regenerateAccessKey() = 0;
    virtual void activateRoom(const std::optional<QUuid>& id) = 0;
    // A message when the room has no fixed public address, else none.
    virtual std::optional<QString> printRoom(const LiveRoom& room, bool saveOnly) = 0;
    virtual std::optional<CloudRoom> activeCloudRoom() const = 0;
    virtual void applyCloudRooms() = 0;
    virtual void refreshCloudRooms(RoomDone done) = 0;
    virtual void createCloudRoom(const QString& name, const QString& note, const QDateTime& startsAt, int hours,
                                 const std::optional<QUuid>& templateID, RoomDone done) = 0;
    virtual void activateCloudRoom(const std::optional<QString>& id) = 0;
    virtual void regenerateCloudRoomKey(const QString& id, RoomDone done) = 0;
    virtual void deleteCloudRoom(const QString& id, RoomDone done) = 0;
    virtual void printCloudRoom(const CloudRoom& room, bool saveOnly) = 0;
    virtual void refreshAccount() = 0;
    // Whether the audience page answers at `base` with `key`; `done` runs on
    // the main thread unless `context` is gone.
    virtual void checkPublicLink(const QString& base, const QString& key, QObject* context,
                                 std::function<void(bool ok, const QString& message)> done) = 0;
};
