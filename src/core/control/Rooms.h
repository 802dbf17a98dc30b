#pragma once

#include "base/Clock.h"
#include "cloud/AccountError.h"
#include "control/SetupEffects.h"
#include "settings/CloudRoom.h"
#include "settings/PublicMode.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class AppSettings;
class RoomServicePort;
class SubtitleServer;
class TunnelManager;

// The publishing operations the room operations lean on.
struct LinkSync {
    std::function<PublicMode()> effectiveMode;
    std::function<std::optional<CloudRoom>()> activeCloudRoom;
    std::function<void()> applyCloudRooms;
    std::function<void()> restartTunnel;
    std::function<void()> publishSnapshot;
};

// Local rooms (own domain) and the account's cloud rooms (official room):
// activating, creating, re-keying, deleting and the audience access key that
// follows the active room (deleting the local room in use gives a fresh key).
// The cloud calls report their errors to the caller
// and change nothing then. Main thread only.
class Rooms : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const std::optional<AccountError>&)>;   // none: success

    // `account` may be null: every cloud call then fails as not configured.
    Rooms(AppSettings& settings, SubtitleServer& server, TunnelManager& tunnel, RoomServicePort* account,
          LinkSync link, SetupEffects effects, QObject* parent = nullptr);

    void activateRoom(const std::optional<QUuid>& id);
    void activateCloudRoom(const std::optional<QString>& id);
    // Applies the cloud rooms when one of them has expired.
    void dropExpiredCloudRooms(qint64 nowWallMs);

    void refreshCloudRooms(Done done = {});
    void createCloudRoom(const QString& name, const QString& note, const QDateTime& startsAt, int hours,
                         const std::optional<QUuid>& templateID, Done done = {});
    void regenerateCloudRoomKey(const QString& id, Done done = {});
    void deleteCloudRoom(const QString& id, Done done = {});

    // A new audience key: the active cloud room's (asked of the account) in the
    // official room, else a random one that the active local room keeps.
    void regenerateAccessKey();

private:
    void activeRoomRemoved();
    void giveAccessKey(const QString& key);
    void applyTemplate(const std::optional<QUuid>& id);
    static void finish(const Done& done, const std::optional<AccountError>& error);

    AppSettings& settings_;
    SubtitleServer& server_;
    TunnelManager& tunnel_;
    RoomServicePort* account_;
    LinkSync link_;
    SetupEffects effects_;
};
