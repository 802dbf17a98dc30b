#pragma once

#include "cloud/AccountError.h"
#include "control/DisplayOperations.h"
#include "language/TargetLang.h"
#include "settings/CloudRoom.h"
#include "settings/LiveRoom.h"
#include "settings/ProTemplate.h"
#include "settings/PublicMode.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class QObject;

// What the settings window's tabs ask of the controller. AppController
// implements it; tests hand in a recording fake. Each tab adds the operations
// it needs in its own block.
#include <QString>

#include <functional>
#include <optional>

struct TermPack;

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
    // The latest level of an extra track, 0…1 (0 when it does not run).
    virtual float trackLevel(const QUuid& track) const = 0;

    // ---- Translation tab ---------------------------------------------------
    // Turns a translation target on or off (a ninth one is refused).
    virtual void setTarget(const TargetLang& target, bool enabled, bool addToDisplays) = 0;
    // Re-reads the cloud settings and connects anew.
    virtual void configureCloud() = 0;

    // ---- Header, screens and templates, output tab -------------------------
    virtual void setInterfaceLanguage(const QString& code) = 0;
    virtual void addDisplay(DisplayOperations::NewDisplayKind kind) = 0;
    virtual void saveTemplate(const QString& name) = 0;
    virtual void applyTemplate(const ProTemplate& templ) = 0;
    // Ask for the file themselves; a cancelled panel does nothing.
    virtual void exportTemplate(const ProTemplate& templ) = 0;
    // None when the operator cancelled; else why the file was refused, empty
    // when its template was added.
    virtual std::optional<QString> importTemplate() = 0;
    virtual void restartServer() = 0;
    virtual void restartTunnel() = 0;
    virtual PublicMode effectivePublicMode() const = 0;
    virtual std::optional<CloudRoom> activeCloudRoom() const = 0;
    virtual QString obsBase() const = 0;
    virtual QString obsURL(const std::optional<QList<TargetLang>>& langs) const = 0;
    virtual std::optional<QString> lanWatchURL() const = 0;
    virtual std::optional<QString> publicWatchURL() const = 0;
    virtual std::optional<QString> fixedPublicBase() const = 0;
    virtual void regenerateAccessKey() = 0;
    virtual void printQRCode() = 0;
    virtual void transcriptSettingChanged(bool restart) = 0;
    virtual void openTranscriptFolder() = 0;

    // ---- Glossary tab ------------------------------------------------------
    // Switches a term pack on (appended once) or off (every occurrence removed).
    virtual void setPack(const QString& id, bool enabled) = 0;
    // Applies the set-up a pack carries; a pack without one changes nothing.
    virtual void applyPackPreset(const TermPack& pack) = 0;
    // The signed-in account's access token for pack downloads, or none.
    virtual void packAccessToken(std::function<void(const std::optional<QString>&)> done) = 0;

    // ---- Rooms, public access and account (also restartTunnel,
    // fixedPublicBase, regenerateAccessKey and activeCloudRoom above) ---------
    // The cloud room calls report the account's error, none on success.
    using RoomDone = std::function<void(const std::optional<AccountError>&)>;
    virtual void activateRoom(const std::optional<QUuid>& id) = 0;
    // A message when the room has no fixed public address or its saved
    // poster could not be written, else none.
    virtual std::optional<QString> printRoom(const LiveRoom& room, bool saveOnly) = 0;
    virtual void applyCloudRooms() = 0;
    virtual void refreshCloudRooms(RoomDone done) = 0;
    virtual void createCloudRoom(const QString& name, const QString& note, const QDateTime& startsAt, int hours,
                                 const std::optional<QUuid>& templateID, RoomDone done) = 0;
    virtual void activateCloudRoom(const std::optional<QString>& id) = 0;
    virtual void regenerateCloudRoomKey(const QString& id, RoomDone done) = 0;
    virtual void deleteCloudRoom(const QString& id, RoomDone done) = 0;
    // A message when the saved poster could not be written, else none.
    virtual std::optional<QString> printCloudRoom(const CloudRoom& room, bool saveOnly) = 0;
    virtual void refreshAccount() = 0;
    // Whether the audience page answers at `base` with `key`; `done` runs on
    // the main thread unless `context` is gone.
    virtual void checkPublicLink(const QString& base, const QString& key, QObject* context,
                                 std::function<void(bool ok, const QString& message)> done) = 0;
};
