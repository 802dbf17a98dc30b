#pragma once

#include "settings/CloudRoom.h"
#include "settings/DefaultsStore.h"
#include "settings/DisplayConfig.h"
#include "settings/InputTrack.h"
#include "settings/LiveRoom.h"
#include "settings/ProTemplate.h"
#include "settings/PublicMode.h"
#include "settings/SecretStore.h"
#include "language/SourceMode.h"
#include "settings/SubtitleStyle.h"
#include "language/TargetLang.h"
#include "brand/ViewerBrand.h"
#include "text/Glossary.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <optional>

// The one store of every user setting. Each property lives under its own
// key of the defaults store, is read once when the object is built and is
// written at every assignment, also when the value is unchanged; then its
// own change signal and `changed()` are emitted. (The defaults store keeps
// the values in memory and writes its file shortly after, off the main
// thread.) A stored value that is absent or cannot be read gives the
// property's default (nothing is written back, so a damaged value stays
// until the property is next assigned).
// Secrets (the tunnel token, the official-room token and the cloud rooms'
// proof keys) live in the secret store, never in the defaults file. They are
// read after construction without waiting: until the secret store answers
// they read as empty (`secretsPending()`); each one found then arrives with
// its change signal, and `secretsLoaded()` follows the last answer. A
// secret the store cannot read now (keychain locked or not running) keeps its
// empty value and is asked for again when the store changes (`changed`);
// nothing is removed or overwritten on such an answer.
// Main thread only.
class AppSettings : public QObject {
    Q_OBJECT
public:
    // Loads every property from `store` (both stores must outlive the
    // object), writes a newly made access key back, runs the one-time
    // migration and asks `secrets` for the secrets.
    AppSettings(DefaultsStore* store, SecretStore* secrets, QObject* parent = nullptr);

    struct UiLanguage {
        QString code;
        QString name;
    };
    // The interface languages: zh-Hans, zh-Hant, en, ja, ko with their native names.
    static const QList<UiLanguage>& uiLanguages();
    // The native name of an interface language; for a code not in the table
    // (the empty text = follow the system) the name of the preferred
    // localisation: `preferred` when given, else the system's first interface language.
    static QString interfaceLanguageName(const QString& code, const std::optional<QString>& preferred = std::nullopt);
    // A new 10-character key from "abcdefghjkmnpqrstuvwxyz23456789", drawn
    // uniformly from the system's cryptographic random source.
    static QString randomKey();

    DefaultsStore* store() const { return d_; }
    SecretStore* secrets() const { return secrets_; }
    // The secret store has not answered every read of the secrets yet.
    bool secretsPending() const { return pendingSecrets_ > 0; }

    // The interface-language override ("" = follow the system); takes effect at the next launch.
    QString uiLanguage() const;
    void setUiLanguage(const QString& code);

    // The effective speaking-language code of the main input.
    QString mainLanguage() const;
    void setMainLanguage(const QString& code);
    // The extra tracks that are enabled, in stored order.
    QList<InputTrack> activeExtraTracks() const;
    std::optional<DisplayConfig> display(const QUuid& id) const;
    // The display's languages that are among the targets, in the display's order.
    QList<TargetLang> effectiveLangs(const DisplayConfig& display) const;
    // Removes the display and its open state; writes both keys even when nothing matched.
    void removeDisplay(const QUuid& id);

    // "inputDeviceUID": main capture device; none = the system's default input
    std::optional<QString> inputDeviceUID() const { return inputDeviceUID_; }
    void setInputDeviceUID(const std::optional<QString>& value);
    // "lowPower": low-power recognition
    bool lowPower() const { return lowPower_; }
    void setLowPower(bool value);
    // "sourceMode": speaking language of the main input
    SourceMode sourceMode() const { return sourceMode_; }
    void setSourceMode(SourceMode value);
    // "sourceExtended": a speaking-language code outside SourceMode; empty = none
    QString sourceExtended() const { return sourceExtended_; }
    void setSourceExtended(const QString& value);
    // "inputChannel": channel of the main device, from 1; 0 = all mixed
    int inputChannel() const { return inputChannel_; }
    void setInputChannel(int value);
    // "mainTrackName": speaker name of the main input
    QString mainTrackName() const { return mainTrackName_; }
    void setMainTrackName(const QString& value);
    // "extraTracks": the extra input tracks
    QList<InputTrack> extraTracks() const { return extraTracks_; }
    void setExtraTracks(const QList<InputTrack>& value);
    // "primaryLangs": languages expected while the speaking language is auto
    QStringList primaryLangs() const { return primaryLangs_; }
    void setPrimaryLangs(const QStringList& value);
    // "cleanSpoken": spoken-text cleanup
    bool cleanSpoken() const { return cleanSpoken_; }
    void setCleanSpoken(bool value);
    // "softSegment": seconds of speech before looking for a quiet cut; 0 = off
    double softSegment() const { return softSegment_; }
    void setSoftSegment(double value);
    // "vadSensitivity": voice-activity sensitivity, 0 to 1
    double vadSensitivity() const { return vadSensitivity_; }
    void setVadSensitivity(double value);
    // "voiceProcessing": voice processing on the main input
    bool voiceProcessing() const { return voiceProcessing_; }
    void setVoiceProcessing(bool value);
    // "learnFromEdits": learn corrections from the operator's edits
    bool learnFromEdits() const { return learnFromEdits_; }
    void setLearnFromEdits(bool value);
    // "keepAwake": keep the computer awake while working
    bool keepAwake() const { return keepAwake_; }
    void setKeepAwake(bool value);
    // "showInDock": also show a task-bar entry
    bool showInDock() const { return showInDock_; }
    void setShowInDock(bool value);
    // "targets": enabled translation targets
    QList<TargetLang> targets() const { return targets_; }
    void setTargets(const QList<TargetLang>& value);
    // "glossary": the operator's own glossary. A large stored one is decoded
    // on a worker after loading (glossaryDecoding()); a read before that is
    // done waits for it.
    Glossary glossary() const;
    void setGlossary(const Glossary& value);
    bool glossaryDecoding() const { return glossaryPending_; }
    // The most stored glossary entries decoded on the spot while loading.
    static constexpr qsizetype kDecodedOnTheSpot = 200;
    // "enabledPacks": identifiers of the enabled term packs
    QStringList enabledPacks() const { return enabledPacks_; }
    void setEnabledPacks(const QStringList& value);
    // "onDemand": translate only the languages that are wanted
    bool onDemand() const { return onDemand_; }
    void setOnDemand(bool value);
    // "viewerRequests": viewers may ask for languages
    bool viewerRequests() const { return viewerRequests_; }
    void setViewerRequests(bool value);
    // "autoEnableRequested": requested languages are enabled automatically
    bool autoEnableRequested() const { return autoEnableRequested_; }
    void setAutoEnableRequested(bool value);
    // "onlineMode": cloud correction
    bool onlineMode() const { return onlineMode_; }
    void setOnlineMode(bool value);
    // "cloudRegionID": chosen cloud region; auto = lowest latency
    QString cloudRegionID() const { return cloudRegionID_; }
    void setCloudRegionID(const QString& value);
    // "cloudCustomURL": base address of an own cloud gateway
    QString cloudCustomURL() const { return cloudCustomURL_; }
    void setCloudCustomURL(const QString& value);
    // "appearance": "system", "light" or "dark"
    QString appearance() const { return appearance_; }
    void setAppearance(const QString& value);
    // "cloudASR": send sentence audio for cloud recognition
    bool cloudASR() const { return cloudASR_; }
    void setCloudASR(bool value);
    // "style.v2": subtitle style of all displays
    SubtitleStyle style() const { return style_; }
    void setStyle(const SubtitleStyle& value);
    // "displays": display configurations
    QList<DisplayConfig> displays() const { return displays_; }
    void setDisplays(const QList<DisplayConfig>& value);
    // "openDisplays": display windows that are open
    QList<QUuid> openDisplays() const { return openDisplays_; }
    void setOpenDisplays(const QList<QUuid>& value);
    // "templates": saved set-up templates
    QList<ProTemplate> templates() const { return templates_; }
    void setTemplates(const QList<ProTemplate>& value);
    // "obsEnabled": the local audience server is on
    bool obsEnabled() const { return obsEnabled_; }
    void setObsEnabled(bool value);
    // "obsPort": TCP port of the local audience server
    int obsPort() const { return obsPort_; }
    void setObsPort(int value);
    // "obsAllowLAN": the local server accepts the local network
    bool obsAllowLAN() const { return obsAllowLAN_; }
    void setObsAllowLAN(bool value);
    // "obsTransparent": overlay pages on a transparent background
    bool obsTransparent() const { return obsTransparent_; }
    void setObsTransparent(bool value);
    // "publicMode": how the audience page is published
    PublicMode publicMode() const { return publicMode_; }
    void setPublicMode(PublicMode value);
    // "tunnelToken": tunnel token of the own-domain mode (secret store)
    QString tunnelToken() const { return tunnelToken_; }
    void setTunnelToken(const QString& value);
    // "publicHostname": public host name of the own-domain mode
    QString publicHostname() const { return publicHostname_; }
    void setPublicHostname(const QString& value);
    // "officialToken": last tunnel token of the official room (secret store)
    QString officialToken() const { return officialToken_; }
    void setOfficialToken(const QString& value);
    // "accessKey": the audience access key
    QString accessKey() const { return accessKey_; }
    void setAccessKey(const QString& value);
    // "rooms": own-domain rooms
    QList<LiveRoom> rooms() const { return rooms_; }
    void setRooms(const QList<LiveRoom>& value);
    // "activeRoomID": the active own-domain room
    std::optional<QUuid> activeRoomID() const { return activeRoomID_; }
    void setActiveRoomID(const std::optional<QUuid>& value);
    // "cloudRooms": the account's cloud rooms (proof keys in the secret store)
    QList<CloudRoom> cloudRooms() const { return cloudRooms_; }
    void setCloudRooms(const QList<CloudRoom>& value);
    // "activeCloudRoomID": the active cloud room
    std::optional<QString> activeCloudRoomID() const { return activeCloudRoomID_; }
    void setActiveCloudRoomID(const std::optional<QString>& value);
    // "cloudRoomTemplates": cloud room to the template its activation applies
    QMap<QString, QUuid> cloudRoomTemplates() const { return cloudRoomTemplates_; }
    void setCloudRoomTemplates(const QMap<QString, QUuid>& value);
    // "viewerBrand": the operator's audience-page brand
    ViewerBrand viewerBrand() const { return viewerBrand_; }
    void setViewerBrand(const ViewerBrand& value);
    // "transcriptEnabled": write transcripts
    bool transcriptEnabled() const { return transcriptEnabled_; }
    void setTranscriptEnabled(bool value);
    // "transcriptFolder": folder of the transcripts
    QString transcriptFolder() const { return transcriptFolder_; }
    void setTranscriptFolder(const QString& value);
    // "transcriptSRT": also write SRT files
    bool transcriptSRT() const { return transcriptSRT_; }
    void setTranscriptSRT(bool value);

Q_SIGNALS:
    void changed();
    void uiLanguageChanged(const QString& code);
    // A value could not be stored (defaults file or secret store); reported once per failure run.
    void storageFailed(const QString& message);
    // The secret store has answered every read of the secrets (found ones came with their change signals).
    void secretsLoaded();
    // The stored glossary decoded on a worker is in glossary() (emitted once,
    // on this object's thread, also when a read took it earlier).
    void glossaryDecoded();
    void inputDeviceUIDChanged(const std::optional<QString>& value);
    void lowPowerChanged(bool value);
    void sourceModeChanged(SourceMode value);
    void sourceExtendedChanged(const QString& value);
    void inputChannelChanged(int value);
    void mainTrackNameChanged(const QString& value);
    void extraTracksChanged(const QList<InputTrack>& value);
    void primaryLangsChanged(const QStringList& value);
    void cleanSpokenChanged(bool value);
    void softSegmentChanged(double value);
    void vadSensitivityChanged(double value);
    void voiceProcessingChanged(bool value);
    void learnFromEditsChanged(bool value);
    void keepAwakeChanged(bool value);
    void showInDockChanged(bool value);
    void targetsChanged(const QList<TargetLang>& value);
    void glossaryChanged(const Glossary& value);
    void enabledPacksChanged(const QStringList& value);
    void onDemandChanged(bool value);
    void viewerRequestsChanged(bool value);
    void autoEnableRequestedChanged(bool value);
    void onlineModeChanged(bool value);
    void cloudRegionIDChanged(const QString& value);
    void cloudCustomURLChanged(const QString& value);
    void appearanceChanged(const QString& value);
    void cloudASRChanged(bool value);
    void styleChanged(const SubtitleStyle& value);
    void displaysChanged(const QList<DisplayConfig>& value);
    void openDisplaysChanged(const QList<QUuid>& value);
    void templatesChanged(const QList<ProTemplate>& value);
    void obsEnabledChanged(bool value);
    void obsPortChanged(int value);
    void obsAllowLANChanged(bool value);
    void obsTransparentChanged(bool value);
    void publicModeChanged(PublicMode value);
    void tunnelTokenChanged(const QString& value);
    void publicHostnameChanged(const QString& value);
    void officialTokenChanged(const QString& value);
    void accessKeyChanged(const QString& value);
    void roomsChanged(const QList<LiveRoom>& value);
    void activeRoomIDChanged(const std::optional<QUuid>& value);
    void cloudRoomsChanged(const QList<CloudRoom>& value);
    void activeCloudRoomIDChanged(const std::optional<QString>& value);
    void cloudRoomTemplatesChanged(const QMap<QString, QUuid>& value);
    void viewerBrandChanged(const ViewerBrand& value);
    void transcriptEnabledChanged(bool value);
    void transcriptFolderChanged(const QString& value);
    void transcriptSRTChanged(bool value);

private:
    void load();
    void migrate();
    void loadSecrets();
    void readToken(const QString& key, QString AppSettings::*member, void (AppSettings::*signal)(const QString&),
                   bool counted = true);
    void readProofKey(const QString& roomId, bool counted = true);
    void secretAnswered(bool counted);
    // Asks again for the secrets whose reads found the store unavailable.
    void retrySecrets();
    void storeToken(const QString& key, const QString& value);
    void saveCloudRooms();
    // Sets a property: keeps `value` in `member`, writes it at once with
    // `write` (also when it is unchanged), then emits the property's own
    // `signal` and changed().
    template <typename T, typename Signal, typename Write>
    void assign(T& member, const T& value, Signal signal, Write write);
    // Before a property is assigned: an assigned glossary replaces one still being decoded.
    template <typename T>
    void assigning(const T&)
    {
    }
    // A stored glossary still being decoded is waited for, so that one that
    // does not read is marked (and kept aside) before it is replaced.
    void assigning(const Glossary&)
    {
        glossary();
        glossaryPending_ = false;
    }
    // Starts decoding the stored glossary `raw` on a worker.
    void decodeGlossaryElsewhere(const QJsonValue& raw);
    static QList<DisplayConfig> defaultDisplays();
    static QList<QUuid> displayIds(const QList<DisplayConfig>& displays);
    static QString defaultTranscriptFolder();

    DefaultsStore* d_;
    SecretStore* secrets_;
    QHash<QString, QString> storedProofKeys_;   // cloud room id → proof key in the secret store
    int pendingSecrets_ = 0;                    // reads of secrets not answered yet
    QSet<QString> assignedSecrets_;             // tokens assigned since construction
    QSet<QString> unreadTokens_;                // token keys whose read found the store unavailable
    QSet<QString> unreadProofKeys_;             // room ids whose proof key could not be read

    std::optional<QString> inputDeviceUID_{};
    bool lowPower_{};
    SourceMode sourceMode_{};
    QString sourceExtended_{};
    int inputChannel_{};
    QString mainTrackName_{};
    QList<InputTrack> extraTracks_{};
    QStringList primaryLangs_{};
    bool cleanSpoken_{};
    double softSegment_{};
    double vadSensitivity_{};
    bool voiceProcessing_{};
    bool learnFromEdits_{};
    bool keepAwake_{};
    bool showInDock_{};
    QList<TargetLang> targets_{};
    mutable Glossary glossary_{};
    // The stored glossary's decoding on a worker, until its result is taken
    // (by the first read, or when it is done); pending while not taken.
    mutable std::shared_ptr<QFuture<std::optional<Glossary>>> glossaryDecoding_;
    mutable bool glossaryPending_ = false;
    QStringList enabledPacks_{};
    bool onDemand_{};
    bool viewerRequests_{};
    bool autoEnableRequested_{};
    bool onlineMode_{};
    QString cloudRegionID_{};
    QString cloudCustomURL_{};
    QString appearance_{};
    bool cloudASR_{};
    SubtitleStyle style_{};
    QList<DisplayConfig> displays_{};
    QList<QUuid> openDisplays_{};
    QList<ProTemplate> templates_{};
    bool obsEnabled_{};
    int obsPort_{};
    bool obsAllowLAN_{};
    bool obsTransparent_{};
    PublicMode publicMode_{};
    QString tunnelToken_{};
    QString publicHostname_{};
    QString officialToken_{};
    QString accessKey_{};
    QList<LiveRoom> rooms_{};
    std::optional<QUuid> activeRoomID_{};
    QList<CloudRoom> cloudRooms_{};
    std::optional<QString> activeCloudRoomID_{};
    QMap<QString, QUuid> cloudRoomTemplates_{};
    ViewerBrand viewerBrand_{};
    bool transcriptEnabled_{};
    QString transcriptFolder_{};
    bool transcriptSRT_{};
};

// The appearance setting's values; the application shell applies them.
namespace AppAppearance {
enum class Mode { system, light, dark };
// "light" and "dark" name their modes; any other text follows the system.
Mode mode(const QString& appearance);
} // namespace AppAppearance
