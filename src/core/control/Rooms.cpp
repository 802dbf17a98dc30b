/*
 * Keeps the room in use, the audience access key and the tunnel's official base in step.
 * Activating a room saves its id, hands its key to both the settings and the server, applies its
 * template and then publishes a snapshot. The cloud operations share one path: ask the account,
 * save a successful reply in the settings, have the link apply the saved rooms, then report to the
 * caller. The settings hold the room state, so the order of saving before applying matters
 * throughout.
 */
#include "control/Rooms.h"

#include "audience/SubtitleServer.h"
#include "audience/TunnelManager.h"
#include "cloud/RoomServicePort.h"
#include "settings/AppSettings.h"

#include <QPointer>
#include <QTimer>

// Of the functions in `link`, only publishSnapshot may be left empty; the other four are called
// without a check. The settings, server, tunnel and a given account are kept by reference or
// pointer, so they must outlive this object.
Rooms::Rooms(AppSettings& settings, SubtitleServer& server, TunnelManager& tunnel, RoomServicePort* account,
             LinkSync link, SetupEffects effects, QObject* parent)
    : QObject(parent),
      settings_(settings),
      server_(server),
      tunnel_(tunnel),
      account_(account),
      link_(std::move(link)),
      effects_(std::move(effects))
{
    connect(&settings_, &AppSettings::roomsChanged, this, [this] { activeRoomRemoved(); });
}

// Runs after each change of the local rooms. A list that still holds the active room, such as one
// saved with a new key, passes through without effect.
void Rooms::activeRoomRemoved()
{
    const std::optional<QUuid> active = settings_.activeRoomID();
    if (!active)
        return;
    for (const LiveRoom& room : settings_.rooms())
        if (room.id == *active)
            return;
    // The room in use was deleted: the codes printed for it must stop working.
    settings_.setActiveRoomID(std::nullopt);
    if (settings_.activeCloudRoomID())
        return;   // the cloud room's key is in use, not the local room's
    giveAccessKey(AppSettings::randomKey());
    if (link_.publishSnapshot)
        link_.publishSnapshot();
}

// The callers' `done` defaults to an empty function, hence the check. Being static, this also
// works from a reply that arrives after the object is gone.
void Rooms::finish(const Done& done, const std::optional<AccountError>& error)
{
    if (done)
        done(error);
}

// The stored key and the one the server holds must be the same, so key changes here go through
// this one method.
void Rooms::giveAccessKey(const QString& key)
{
    settings_.setAccessKey(key);
    server_.setAccessKey(key);
}

// An id that matches no saved template is passed over quietly, and the room is activated all the
// same.
void Rooms::applyTemplate(const std::optional<QUuid>& id)
{
    if (!id || !effects_.applyTemplate)
        return;
    for (const ProTemplate& t : settings_.templates())
        if (t.id == *id) {
            effects_.applyTemplate(t);
            return;
        }
}

// With no id only the active room is cleared: the key in force stays and no snapshot is published.
void Rooms::activateRoom(const std::optional<QUuid>& id)
{
    settings_.setActiveRoomID(id);
    if (!id)
        return;
    for (const LiveRoom& room : settings_.rooms()) {
        if (room.id != *id)
            continue;
        // The key and the template come before the snapshot, so that it is published with both
        // already in place.
        giveAccessKey(room.key);
        applyTemplate(room.templateID);
        if (link_.publishSnapshot)
            link_.publishSnapshot();
        return;
    }
}

void Rooms::activateCloudRoom(const std::optional<QString>& id)
{
    // activeCloudRoom() takes no id, so the new one has to be saved before it is asked.
    settings_.setActiveCloudRoomID(id);
    const std::optional<CloudRoom> room = link_.activeCloudRoom();
    if (!room) {
        // Without a usable room a random key takes over, so the previous room's key does not stay
        // in force.
        giveAccessKey(AppSettings::randomKey());
    } else {
        giveAccessKey(room->key);
        // Templates are kept here by cloud room id. The contains() check matters because value()
        // gives a null id for a missing room, which would count as a set id.
        const QMap<QString, QUuid> templates = settings_.cloudRoomTemplates();
        if (templates.contains(room->id))
            applyTemplate(templates.value(room->id));
    }
    tunnel_.setOfficialBase(room ? std::optional<QString>(room->hostname) : std::nullopt);
    if (link_.publishSnapshot)
        link_.publishSnapshot();
}

void Rooms::dropExpiredCloudRooms(qint64 nowWallMs)
{
    // One application covers the whole list, so the first expired room ends the search.
    for (const CloudRoom& room : settings_.cloudRooms())
        if (room.isExpired(nowWallMs)) {
            link_.applyCloudRooms();
            return;
        }
}

void Rooms::refreshCloudRooms(Done done)
{
    if (!account_) {
        // The error is delivered on a later turn of the event loop, so `done` does not run before
        // this call has returned.
        QTimer::singleShot(0, this, [done] { finish(done, AccountError::notConfigured()); });
        return;
    }
    // The reply may outlive this object: `self` is then null, the settings are left alone and
    // `done` is still called.
    account_->listRooms([self = QPointer(this), done](const AccountResult<CloudRoomList>& r) {
        if (self && r.value) {
            self->settings_.setCloudRooms(r.value->rooms);
            self->link_.applyCloudRooms();
        }
        finish(done, r.error);
    });
}

void Rooms::createCloudRoom(const QString& name, const QString& note, const QDateTime& startsAt, int hours,
                            const std::optional<QUuid>& templateID, Done done)
{
    if (!account_) {
        QTimer::singleShot(0, this, [done] { finish(done, AccountError::notConfigured()); });
        return;
    }
    account_->createRoom(
        name, note, startsAt, hours, SubtitleServer::clampedPort(settings_.obsPort()),
        [self = QPointer(this), templateID, done](const AccountResult<CloudRoom>& r) {
            if (self && r.value) {
                const CloudRoom& room = *r.value;
                QList<CloudRoom> rooms = self->settings_.cloudRooms();
                rooms.append(room);
                self->settings_.setCloudRooms(rooms);
                if (templateID) {
                    // The template has to be saved before the room is activated below, since
                    // activateCloudRoom() looks it up by the room's id.
                    QMap<QString, QUuid> templates = self->settings_.cloudRoomTemplates();
                    templates.insert(room.id, *templateID);
                    self->settings_.setCloudRoomTemplates(templates);
                }
                self->link_.applyCloudRooms();
                // Asked after the rooms are applied, because that step can clear the active id. A
                // room already in use is not replaced by the new one.
                if (!self->settings_.activeCloudRoomID())
                    self->activateCloudRoom(room.id);
                // A connected tunnel is left running, so creating another room does not interrupt
                // it.
                if (self->tunnel_.state().status != TunnelManager::Status::connected)
                    self->link_.restartTunnel();
            }
            finish(done, r.error);
        });
}

void Rooms::regenerateCloudRoomKey(const QString& id, Done done)
{
    if (!account_) {
        QTimer::singleShot(0, this, [done] { finish(done, AccountError::notConfigured()); });
        return;
    }
    account_->regenerateRoomKey(id, [self = QPointer(this), id, done](const AccountResult<CloudRoom>& r) {
        if (self && r.value) {
            QList<CloudRoom> rooms = self->settings_.cloudRooms();
            // The whole record is replaced by the reply. If the room has left the list in the
            // meantime, it is not added again.
            for (CloudRoom& room : rooms)
                if (room.id == id) {
                    room = *r.value;
                    self->settings_.setCloudRooms(rooms);
                    break;
                }
            self->link_.applyCloudRooms();
        }
        finish(done, r.error);
    });
}

void Rooms::deleteCloudRoom(const QString& id, Done done)
{
    if (!account_) {
        QTimer::singleShot(0, this, [done] { finish(done, AccountError::notConfigured()); });
        return;
    }
    account_->deleteRoom(id, [self = QPointer(this), id, done](const std::optional<AccountError>& error) {
        if (self && !error) {
            QList<CloudRoom> rooms = self->settings_.cloudRooms();
            rooms.removeIf([&](const CloudRoom& room) { return room.id == id; });
            self->settings_.setCloudRooms(rooms);
            QMap<QString, QUuid> templates = self->settings_.cloudRoomTemplates();
            // remove() returns how many entries went, so the templates are written back only when
            // this room had one.
            if (templates.remove(id))
                self->settings_.setCloudRoomTemplates(templates);
            // Applying the rooms clears a deleted active room and makes a new key.
            self->link_.applyCloudRooms();
        }
        finish(done, error);
    });
}

void Rooms::regenerateAccessKey()
{
    if (link_.effectiveMode() == PublicMode::official)
        if (const std::optional<CloudRoom> room = link_.activeCloudRoom()) {
            regenerateCloudRoomKey(room->id);   // a failure leaves the key as it is
            return;
        }
    const QString key = AppSettings::randomKey();
    giveAccessKey(key);
    // Without an active local room the new key is in force but belongs to no room.
    if (!settings_.activeRoomID())
        return;
    // The room keeps the new key, so activating it again later gives out the same one and not the
    // replaced one.
    QList<LiveRoom> rooms = settings_.rooms();
    for (LiveRoom& room : rooms)
        if (room.id == *settings_.activeRoomID()) {
            room.key = key;
            settings_.setRooms(rooms);
            return;
        }
}
