#include "settings/AppSettings.h"

#include "base/BackgroundWork.h"
#include "base/Localized.h"
#include "settings/Paths.h"
#include "settings/ValueJson.h"

#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QRandomGenerator>
#include <QSet>
#include <QtDebug>

#include <algorithm>
#include <climits>
#include <cmath>
#include <type_traits>

namespace {

QString proofKeyName(const QString& roomId)
{
    return QStringLiteral("cloudRoom.%1.proofKey").arg(roomId);
}

std::optional<QString> readText(const DefaultsStore& d, const QString& key)
{
    const auto v = d.value(key);
    if (!v || !v->isString())
        return std::nullopt;
    return v->toString();
}

// A stored value (null counts as none) that its codec cannot use: the
// default is read, and the key is marked in the store, which keeps the file
// aside before that value is first replaced.
void markUnusable(DefaultsStore& d, const QString& key)
{
    if (const auto v = d.value(key); v && !v->isNull())
        d.keepUnread(key);
}

// The stored text of `key`; a value that is no text is marked.
std::optional<QString> storedText(DefaultsStore& d, const QString& key)
{
    auto text = readText(d, key);
    if (!text)
        markUnusable(d, key);
    return text;
}

// Stores a structured value; one without a JSON form (a number that is not
// finite) is not stored, and the key keeps its previous value.
bool allFinite(const Json::Value& v)
{
    switch (v.type()) {
    case Json::Value::Type::Double:
        return std::isfinite(v.toDouble());
    case Json::Value::Type::Array:
        return std::all_of(v.items()->begin(), v.items()->end(),
                           [](const Json::Value& item) { return allFinite(item); });
    case Json::Value::Type::Object:
        return std::all_of(v.members()->begin(), v.members()->end(),
                           [](const Json::Value::Member& m) { return allFinite(m.second); });
    default:
        return true;
    }
}

// The codecs: how each kind of property is kept in the defaults store.
// `read` gives the stored value, or `fallback` when it is absent or cannot
// be read (nothing is written back; a value that cannot be read is marked in
// the store); `write` stores a value.

// A flag. With the default false the coercing Boolean read counts (absent
// gives false); with the default true only a stored Boolean does.
struct FlagCodec {
    static bool read(DefaultsStore& d, const QString& key, bool fallback)
    {
        const auto v = d.value(key);
        // A list or an object is no flag under either rule.
        if (v && (v->isArray() || v->isObject() || (fallback && !v->isBool())))
            markUnusable(d, key);
        if (!fallback)
            return d.boolValue(key);
        return v && v->isBool() ? v->toBool() : fallback;
    }
    static void write(DefaultsStore& d, const QString& key, bool v) { d.setBool(key, v); }
};

// A real number: only a stored number counts; one that is not finite is not stored.
struct RealCodec {
    static double read(DefaultsStore& d, const QString& key, double fallback)
    {
        const auto v = d.value(key);
        if (v && v->isDouble())
            return v->toDouble();
        markUnusable(d, key);
        return fallback;
    }
    static void write(DefaultsStore& d, const QString& key, double v) { d.setDouble(key, v); }
};

// An integer read as the store's coercing integer read.
struct CountCodec {
    static int read(DefaultsStore& d, const QString& key, int fallback)
    {
        if (!d.contains(key))
            return fallback;
        // A list or an object is no number even to the coercing read.
        if (const auto v = d.value(key); v && (v->isArray() || v->isObject()))
            markUnusable(d, key);
        return int(std::clamp<qint64>(d.integerValue(key), INT_MIN, INT_MAX));
    }
    static void write(DefaultsStore& d, const QString& key, int v) { d.setInteger(key, v); }
};

// An integer where only a stored whole number that fits counts.
struct WholeNumberCodec {
    static int read(DefaultsStore& d, const QString& key, int fallback)
    {
        const auto v = d.value(key);
        if (v && v->isDouble()) {
            const double n = v->toDouble();
            if (Json::isIntegral(n) && n >= INT_MIN && n <= INT_MAX)
                return int(n);
        }
        markUnusable(d, key);
        return fallback;
    }
    static void write(DefaultsStore& d, const QString& key, int v) { d.setInteger(key, v); }
};

struct TextCodec {
    static QString read(DefaultsStore& d, const QString& key, const QString& fallback)
    {
        return storedText(d, key).value_or(fallback);
    }
    static void write(DefaultsStore& d, const QString& key, const QString& v) { d.setString(key, v); }
};

// An optional text: no value removes the key.
struct OptionalTextCodec {
    static std::optional<QString> read(DefaultsStore& d, const QString& key, const std::optional<QString>& fallback)
    {
        const auto text = storedText(d, key);
        return text ? text : fallback;
    }
    static void write(DefaultsStore& d, const QString& key, const std::optional<QString>& v)
    {
        if (v)
            d.setString(key, *v);
        else
            d.remove(key);
    }
};

// An optional identifier as its upper-case text: no value removes the key.
struct OptionalUuidCodec {
    static std::optional<QUuid> read(DefaultsStore& d, const QString& key, const std::optional<QUuid>& fallback)
    {
        const auto text = readText(d, key);
        const QUuid id = text ? Json::parseUuid(*text) : QUuid();
        if (id.isNull()) {
            markUnusable(d, key);
            return fallback;
        }
        return id;
    }
    static void write(DefaultsStore& d, const QString& key, const std::optional<QUuid>& v)
    {
        if (v)
            d.setString(key, Json::uuidText(*v));
        else
            d.remove(key);
    }
};

// A raw text that names no case gives the default.
struct SourceModeCodec {
    static SourceMode read(DefaultsStore& d, const QString& key, SourceMode fallback)
    {
        const auto mode = SourceMode::fromRawValue(readText(d, key).value_or(QString()));
        if (!mode)
            markUnusable(d, key);
        return mode.value_or(fallback);
    }
    static void write(DefaultsStore& d, const QString& key, SourceMode v) { d.setString(key, v.rawValue()); }
};

// "quick", an unknown text and an absent key all read as the default; only
// the unknown text is a value that cannot be read.
struct PublicModeCodec {
    static PublicMode read(DefaultsStore& d, const QString& key, PublicMode fallback)
    {
        const auto mode = PublicModes::fromRaw(readText(d, key).value_or(QString()));
        if (!mode)
            markUnusable(d, key);
        if (!mode || *mode == PublicMode::quick)
            return fallback;
        return *mode;
    }
    static void write(DefaultsStore& d, const QString& key, PublicMode v) { d.setString(key, PublicModes::rawValue(v)); }
};

// A structured value as JSON: absent or any decoding error gives the
// default. A stored value that does not decode is marked in the store, which
// keeps the file aside before that value is first replaced.
template <typename T, std::optional<T> (*decode)(const QJsonValue&), Json::Value (*encode)(const T&)>
struct JsonCodec {
    static T read(DefaultsStore& d, const QString& key, T fallback)
    {
        const auto v = d.value(key);
        if (!v)
            return fallback;
        std::optional<T> decoded = decode(*v);
        if (!decoded) {
            d.keepUnread(key);
            return fallback;
        }
        return std::move(*decoded);
    }
    static void write(DefaultsStore& d, const QString& key, const T& v)
    {
        const Json::Value json = encode(v);
        if (allFinite(json))
            d.setValue(key, json.toQt());
    }
};

// A large structured value of texts, stored at every keystroke while it is
// edited: its JSON form is made only when the store is written, on the
// store's writing thread, from a copy of the value.
template <typename T, std::optional<T> (*decode)(const QJsonValue&), Json::Value (*encode)(const T&)>
struct DeferredJsonCodec {
    static T read(DefaultsStore& d, const QString& key, T fallback)
    {
        return JsonCodec<T, decode, encode>::read(d, key, std::move(fallback));
    }
    static void write(DefaultsStore& d, const QString& key, const T& v)
    {
        d.setDeferred(key, [v] { return encode(v); });
    }
};

std::optional<QStringList> decodeStrings(const QJsonValue& v) { return ValueJson::decodeStrings(v); }
Json::Value encodeStrings(const QStringList& list) { return Json::Value(list); }

std::optional<QList<InputTrack>> decodeTracks(const QJsonValue& v)
{
    return ValueJson::decodeList<InputTrack>(v, InputTrack::fromJson);
}
Json::Value encodeTracks(const QList<InputTrack>& list)
{
    return ValueJson::encodeList(list, [](const InputTrack& t) { return t.toJson(); });
}

std::optional<QList<TargetLang>> decodeTargets(const QJsonValue& v) { return TargetLang::listFromJson(v); }
Json::Value encodeTargets(const QList<TargetLang>& list) { return TargetLang::listToJson(list); }

std::optional<Glossary> decodeGlossary(const QJsonValue& v)
{
    if (!v.isObject())
        return std::nullopt;
    return Glossary::fromJson(v.toObject());
}
Json::Value encodeGlossary(const Glossary& g) { return g.toJson(); }

std::optional<SubtitleStyle> decodeStyle(const QJsonValue& v) { return SubtitleStyle::fromJson(v); }
Json::Value encodeStyle(const SubtitleStyle& s) { return s.toJson(); }

std::optional<QList<DisplayConfig>> decodeDisplays(const QJsonValue& v)
{
    return ValueJson::decodeList<DisplayConfig>(v, DisplayConfig::fromJson);
}
Json::Value encodeDisplays(const QList<DisplayConfig>& list)
{
    return ValueJson::encodeList(list, [](const DisplayConfig& d) { return d.toJson(); });
}

std::optional<QList<QUuid>> decodeUuids(const QJsonValue& v)
{
    return ValueJson::decodeList<QUuid>(v, ValueJson::decodeUuid);
}
Json::Value encodeUuids(const QList<QUuid>& list)
{
    return ValueJson::encodeList(list, [](const QUuid& id) { return Json::Value(Json::uuidText(id)); });
}

std::optional<QList<ProTemplate>> decodeTemplates(const QJsonValue& v)
{
    return ValueJson::decodeList<ProTemplate>(v, [](const QJsonValue& item) { return ProTemplate::fromJson(item); });
}
Json::Value encodeTemplates(const QList<ProTemplate>& list)
{
    return ValueJson::encodeList(list, [](const ProTemplate& t) { return t.toJson(); });
}

std::optional<QList<LiveRoom>> decodeRooms(const QJsonValue& v)
{
    return ValueJson::decodeList<LiveRoom>(v, LiveRoom::fromJson);
}
Json::Value encodeRooms(const QList<LiveRoom>& list)
{
    return ValueJson::encodeList(list, [](const LiveRoom& r) { return r.toJson(); });
}

// Cloud rooms are stored without their proof keys (those live in the secret store).
std::optional<QList<CloudRoom>> decodeCloudRooms(const QJsonValue& v)
{
    return ValueJson::decodeList<CloudRoom>(v, CloudRoom::fromJson);
}
Json::Value encodeCloudRooms(const QList<CloudRoom>& list)
{
    return ValueJson::encodeList(list, [](const CloudRoom& r) { return r.toJson(false); });
}

using RoomTemplates = QMap<QString, QUuid>;

std::optional<RoomTemplates> decodeRoomTemplates(const QJsonValue& v)
{
    if (!v.isObject())
        return std::nullopt;
    RoomTemplates out;
    const QJsonObject o = v.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        const auto id = ValueJson::decodeUuid(it.value());
        if (!id)
            return std::nullopt;
        out.insert(it.key(), *id);
    }
    return out;
}
Json::Value encodeRoomTemplates(const RoomTemplates& map)
{
    Json::Value o = Json::Value::object();
    for (auto it = map.begin(); it != map.end(); ++it)
        o.insert(it.key(), Json::uuidText(it.value()));
    return o;
}

std::optional<ViewerBrand> decodeViewerBrand(const QJsonValue& v)
{
    if (!v.isObject())
        return std::nullopt;
    return ViewerBrand::fromJson(v.toObject());
}
Json::Value encodeViewerBrand(const ViewerBrand& b) { return b.toJson(); }

using StringsJson = JsonCodec<QStringList, decodeStrings, encodeStrings>;
using TracksJson = JsonCodec<QList<InputTrack>, decodeTracks, encodeTracks>;
using TargetsJson = JsonCodec<QList<TargetLang>, decodeTargets, encodeTargets>;
using GlossaryJson = DeferredJsonCodec<Glossary, decodeGlossary, encodeGlossary>;
using StyleJson = JsonCodec<SubtitleStyle, decodeStyle, encodeStyle>;
using DisplaysJson = JsonCodec<QList<DisplayConfig>, decodeDisplays, encodeDisplays>;
using UuidsJson = JsonCodec<QList<QUuid>, decodeUuids, encodeUuids>;
using TemplatesJson = JsonCodec<QList<ProTemplate>, decodeTemplates, encodeTemplates>;
using RoomsJson = JsonCodec<QList<LiveRoom>, decodeRooms, encodeRooms>;
using CloudRoomsJson = JsonCodec<QList<CloudRoom>, decodeCloudRooms, encodeCloudRooms>;
using RoomTemplatesJson = JsonCodec<RoomTemplates, decodeRoomTemplates, encodeRoomTemplates>;
using ViewerBrandJson = JsonCodec<ViewerBrand, decodeViewerBrand, encodeViewerBrand>;

// How a setter takes its value (as AppSettings.h declares it).
template <typename T>
using SetterArg = std::conditional_t<std::is_scalar_v<T> || std::is_same_v<T, SourceMode>, T, const T&>;

} // namespace

// Every property kept in the defaults store, in the order of loading
// (`displays` before `openDisplays`, whose default depends on it):
//   X(type, property, setter suffix, key, default, codec)
// Its key, default, load, setter, signal and written form all follow from
// this line. The secrets and the cloud rooms are written by hand below.
#define TAVRINO_STORED_SETTINGS(X)                                                                                    \
    X(std::optional<QString>, inputDeviceUID, InputDeviceUID, "inputDeviceUID", std::nullopt, OptionalTextCodec)      \
    X(bool, lowPower, LowPower, "lowPower", false, FlagCodec)                                                         \
    X(SourceMode, sourceMode, SourceMode, "sourceMode", SourceMode::auto_, SourceModeCodec)                           \
    X(QString, sourceExtended, SourceExtended, "sourceExtended", QString(), TextCodec)                                \
    X(int, inputChannel, InputChannel, "inputChannel", 0, CountCodec)                                                 \
    X(QString, mainTrackName, MainTrackName, "mainTrackName", QString(), TextCodec)                                   \
    X(QList<InputTrack>, extraTracks, ExtraTracks, "extraTracks", {}, TracksJson)                                     \
    X(QStringList, primaryLangs, PrimaryLangs, "primaryLangs", {}, StringsJson)                                       \
    X(bool, cleanSpoken, CleanSpoken, "cleanSpoken", true, FlagCodec)                                                 \
    X(double, softSegment, SoftSegment, "softSegment", 5.0, RealCodec)                                                \
    X(double, vadSensitivity, VadSensitivity, "vadSensitivity", 0.5, RealCodec)                                       \
    X(bool, voiceProcessing, VoiceProcessing, "voiceProcessing", false, FlagCodec)                                    \
    X(bool, learnFromEdits, LearnFromEdits, "learnFromEdits", true, FlagCodec)                                        \
    X(bool, keepAwake, KeepAwake, "keepAwake", true, FlagCodec)                                                       \
    X(bool, showInDock, ShowInDock, "showInDock", true, FlagCodec)                                                    \
    X(QList<TargetLang>, targets, Targets, "targets", (QList<TargetLang>{TargetLang::zhHans, TargetLang::en}),        \
      TargetsJson)                                                                                                    \
    X(Glossary, glossary, Glossary, "glossary", Glossary(), GlossaryJson)                                             \
    X(QStringList, enabledPacks, EnabledPacks, "enabledPacks", {}, StringsJson)                                       \
    X(bool, onDemand, OnDemand, "onDemand", true, FlagCodec)                                                          \
    X(bool, viewerRequests, ViewerRequests, "viewerRequests", true, FlagCodec)                                        \
    X(bool, autoEnableRequested, AutoEnableRequested, "autoEnableRequested", true, FlagCodec)                         \
    X(bool, onlineMode, OnlineMode, "onlineMode", false, FlagCodec)                                                   \
    X(QString, cloudRegionID, CloudRegionID, "cloudRegionID", QStringLiteral("auto"), TextCodec)                      \
    X(QString, cloudCustomURL, CloudCustomURL, "cloudCustomURL", QString(), TextCodec)                                \
    X(QString, appearance, Appearance, "appearance", QStringLiteral("system"), TextCodec)                             \
    X(bool, cloudASR, CloudASR, "cloudASR", false, FlagCodec)                                                         \
    X(SubtitleStyle, style, Style, "style.v2", SubtitleStyle(), StyleJson)                                            \
    X(QList<DisplayConfig>, displays, Displays, "displays", defaultDisplays(), DisplaysJson)                          \
    X(QList<QUuid>, openDisplays, OpenDisplays, "openDisplays", displayIds(displays_), UuidsJson)                     \
    X(QList<ProTemplate>, templates, Templates, "templates", {}, TemplatesJson)                                       \
    X(bool, obsEnabled, ObsEnabled, "obsEnabled", true, FlagCodec)                                                    \
    X(int, obsPort, ObsPort, "obsPort", 8765, WholeNumberCodec)                                                       \
    X(bool, obsAllowLAN, ObsAllowLAN, "obsAllowLAN", false, FlagCodec)                                                \
    X(bool, obsTransparent, ObsTransparent, "obsTransparent", true, FlagCodec)                                        \
    X(PublicMode, publicMode, PublicMode, "publicMode", PublicMode::official, PublicModeCodec)                        \
    X(QString, publicHostname, PublicHostname, "publicHostname", QString(), TextCodec)                                \
    X(QString, accessKey, AccessKey, "accessKey", randomKey(), TextCodec)                                             \
    X(QList<LiveRoom>, rooms, Rooms, "rooms", {}, RoomsJson)                                                          \
    X(std::optional<QUuid>, activeRoomID, ActiveRoomID, "activeRoomID", std::nullopt, OptionalUuidCodec)              \
    X(std::optional<QString>, activeCloudRoomID, ActiveCloudRoomID, "activeCloudRoomID", std::nullopt,               \
      OptionalTextCodec)                                                                                              \
    X(RoomTemplates, cloudRoomTemplates, CloudRoomTemplates, "cloudRoomTemplates", {}, RoomTemplatesJson)             \
    X(ViewerBrand, viewerBrand, ViewerBrand, "viewerBrand", ViewerBrand(), ViewerBrandJson)                           \
    X(bool, transcriptEnabled, TranscriptEnabled, "transcriptEnabled", false, FlagCodec)                              \
    X(QString, transcriptFolder, TranscriptFolder, "transcriptFolder", defaultTranscriptFolder(), TextCodec)          \
    X(bool, transcriptSRT, TranscriptSRT, "transcriptSRT", false, FlagCodec)

namespace {

// The defaults-store keys, one name per property (a misspelt name does not compile).
namespace Key {
#define TAVRINO_SETTING_KEY(T, name, Name, key, fallback, Codec) const QString name = QStringLiteral(key);
TAVRINO_STORED_SETTINGS(TAVRINO_SETTING_KEY)
#undef TAVRINO_SETTING_KEY
const QString cloudRooms = QStringLiteral("cloudRooms");
const QString migratedClearAfter = QStringLiteral("migrated.clearAfter.v31");
const QString uiLanguage = QStringLiteral("uiLanguage");
const QString systemLanguages = QStringLiteral("AppleLanguages");
} // namespace Key

// The secret-store keys of the tokens.
namespace SecretKey {
const QString tunnelToken = QStringLiteral("tunnelToken");
const QString officialToken = QStringLiteral("officialToken");
} // namespace SecretKey

} // namespace

AppSettings::AppSettings(DefaultsStore* store, SecretStore* secrets, QObject* parent)
    : QObject(parent), d_(store), secrets_(secrets)
{
    connect(d_, &DefaultsStore::writeFailed, this, &AppSettings::storageFailed);
    connect(secrets_, &SecretStore::failed, this, &AppSettings::storageFailed);
    connect(secrets_, &SecretStore::changed, this, &AppSettings::retrySecrets);
    load();
    if (!readText(*d_, Key::accessKey))
        TextCodec::write(*d_, Key::accessKey, accessKey_);
    migrate();
    loadSecrets();
}

void AppSettings::load()
{
    // A large glossary takes longer to decode than the rest together: the
    // windows need none of it, so it is decoded meanwhile.
    const std::optional<QJsonValue> rawGlossary = d_->value(Key::glossary);
    const QJsonObject glossaryObject = rawGlossary ? rawGlossary->toObject() : QJsonObject();
    const bool large =
        glossaryObject.value(u"terms").toArray().size() + glossaryObject.value(u"corrections").toArray().size()
        > kDecodedOnTheSpot;
#define TAVRINO_LOAD_SETTING(T, name, Name, key, fallback, Codec)                                                     \
    if (!large || Key::name != Key::glossary)                                                                         \
        name##_ = Codec::read(*d_, Key::name, fallback);
    TAVRINO_STORED_SETTINGS(TAVRINO_LOAD_SETTING)
#undef TAVRINO_LOAD_SETTING
    cloudRooms_ = CloudRoomsJson::read(*d_, Key::cloudRooms, {});
    if (large)
        decodeGlossaryElsewhere(*rawGlossary);
}

void AppSettings::decodeGlossaryElsewhere(const QJsonValue& raw)
{
    glossaryPending_ = true;
    // Finished sentences wait for the glossary built from it.
    glossaryDecoding_ = std::make_shared<QFuture<std::optional<Glossary>>>(
        BackgroundWork::runAwaited([raw] { return decodeGlossary(raw); }));
    auto* watcher = new QFutureWatcher<std::optional<Glossary>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        glossary();   // takes the result unless a read or an assignment came first
        Q_EMIT glossaryDecoded();
    });
    watcher->setFuture(*glossaryDecoding_);
}

Glossary AppSettings::glossary() const
{
    if (glossaryDecoding_) {
        // Waits when the decoding is not done yet; an unreadable glossary
        // reads as the default, as any other stored value does.
        std::optional<Glossary> decoded = glossaryDecoding_->takeResult();
        glossaryDecoding_.reset();
        if (!decoded)
            d_->keepUnread(Key::glossary);
        if (std::exchange(glossaryPending_, false))
            glossary_ = decoded ? std::move(*decoded) : Glossary();
    }
    return glossary_;
}

void AppSettings::loadSecrets()
{
    // Every read is counted before the first is asked: a store that answers
    // at once must not see the count reach zero early.
    QStringList rooms;
    for (const CloudRoom& room : cloudRooms_)
        // A proof key still found in the defaults file moves to the secret store at the next save.
        if (!room.proofKey)
            rooms.append(room.id);
    pendingSecrets_ = 2 + int(rooms.size());
    readToken(SecretKey::tunnelToken, &AppSettings::tunnelToken_, &AppSettings::tunnelTokenChanged);
    readToken(SecretKey::officialToken, &AppSettings::officialToken_, &AppSettings::officialTokenChanged);
    for (const QString& id : rooms)
        readProofKey(id);
}

namespace {
// Found: the value; not found: nothing to take; failed: unknown for now (asked again later).
bool secretFound(const QString& key, const SecretStore::ReadResult& result)
{
    if (result.status == SecretStore::ReadResult::Status::Failed)
        qInfo().noquote() << "settings: cannot read" << key << "from the secret store now:" << result.error;
    return result.status == SecretStore::ReadResult::Status::Found;
}
} // namespace

void AppSettings::readToken(const QString& key, QString AppSettings::*member,
                            void (AppSettings::*signal)(const QString&), bool counted)
{
    secrets_->read(key, this, [this, key, member, signal, counted](const SecretStore::ReadResult& result) {
        if (result.status == SecretStore::ReadResult::Status::Failed)
            unreadTokens_.insert(key);
        else
            unreadTokens_.remove(key);
        // A value assigned meanwhile is newer than the stored one.
        if (secretFound(key, result) && !assignedSecrets_.contains(key) && this->*member != result.value) {
            this->*member = result.value;
            Q_EMIT (this->*signal)(this->*member);
            Q_EMIT changed();
        }
        secretAnswered(counted);
    });
}

void AppSettings::readProofKey(const QString& roomId, bool counted)
{
    const QString key = proofKeyName(roomId);
    secrets_->read(key, this, [this, key, roomId, counted](const SecretStore::ReadResult& result) {
        if (result.status == SecretStore::ReadResult::Status::Failed)
            unreadProofKeys_.insert(roomId);
        else
            unreadProofKeys_.remove(roomId);
        if (secretFound(key, result)) {
            auto room = std::find_if(cloudRooms_.begin(), cloudRooms_.end(),
                                     [&](const CloudRoom& r) { return r.id == roomId; });
            if (room == cloudRooms_.end()) {
                // Dropped while the key was being read: it goes, as at any removal of a room.
                secrets_->remove(key);
            } else if (!room->proofKey) {
                room->proofKey = result.value;
                storedProofKeys_.insert(roomId, result.value);
                Q_EMIT cloudRoomsChanged(cloudRooms_);
                Q_EMIT changed();
            }
            // A room given a key meanwhile keeps it; saving it wrote it over the stored one.
        }
        secretAnswered(counted);
    });
}

void AppSettings::secretAnswered(bool counted)
{
    if (counted && --pendingSecrets_ == 0)
        Q_EMIT secretsLoaded();
}

void AppSettings::retrySecrets()
{
    for (const QString& key : std::exchange(unreadTokens_, {})) {
        const bool tunnel = key == SecretKey::tunnelToken;
        QString AppSettings::*member = tunnel ? &AppSettings::tunnelToken_ : &AppSettings::officialToken_;
        if (assignedSecrets_.contains(key))
            storeToken(key, this->*member);   // assigned meanwhile: its write may not have reached the store
        else
            readToken(key, member, tunnel ? &AppSettings::tunnelTokenChanged : &AppSettings::officialTokenChanged,
                      false);
    }
    for (const QString& roomId : std::exchange(unreadProofKeys_, {}))
        readProofKey(roomId, false);
}

void AppSettings::migrate()
{
    if (d_->boolValue(Key::migratedClearAfter))
        return;
    if (style_.clearAfter == 15) {
        style_.clearAfter = 0;
        StyleJson::write(*d_, Key::style, style_);
    }
    d_->setBool(Key::migratedClearAfter, true);
}

void AppSettings::saveCloudRooms()
{
    CloudRoomsJson::write(*d_, Key::cloudRooms, cloudRooms_);
    QHash<QString, QString> now;
    for (const CloudRoom& room : cloudRooms_)
        if (room.proofKey && !room.proofKey->isEmpty())
            now.insert(room.id, *room.proofKey);
    for (auto it = now.begin(); it != now.end(); ++it)
        if (storedProofKeys_.value(it.key()) != it.value())
            secrets_->write(proofKeyName(it.key()), it.value());
    for (auto it = storedProofKeys_.begin(); it != storedProofKeys_.end(); ++it)
        if (!now.contains(it.key()))
            secrets_->remove(proofKeyName(it.key()));
    storedProofKeys_ = now;
}

QList<DisplayConfig> AppSettings::defaultDisplays()
{
    DisplayConfig display;
    display.name = Localized::text("聚合屏幕");
    display.langs = {TargetLang::zhHans, TargetLang::en};
    display.originalPosition = OriginalPosition::top;
    return {display};
}

QList<QUuid> AppSettings::displayIds(const QList<DisplayConfig>& displays)
{
    QList<QUuid> ids;
    for (const DisplayConfig& d : displays)
        ids.append(d.id);
    return ids;
}

QString AppSettings::defaultTranscriptFolder()
{
    return Paths::defaultTranscriptFolder();
}

const QList<AppSettings::UiLanguage>& AppSettings::uiLanguages()
{
    static const QList<UiLanguage> table{
        {QStringLiteral("zh-Hans"), QStringLiteral("简体中文")},
        {QStringLiteral("zh-Hant"), QStringLiteral("繁體中文")},
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("ja"), QStringLiteral("日本語")},
        {QStringLiteral("ko"), QStringLiteral("한국어")},
    };
    return table;
}

QString AppSettings::interfaceLanguageName(const QString& code, const std::optional<QString>& preferred)
{
    for (const UiLanguage& row : uiLanguages())
        if (row.code == code)
            return row.name;
    QString localisation = preferred.value_or(QString());
    if (!preferred) {
        const QStringList system = QLocale::system().uiLanguages();
        localisation = system.isEmpty() ? QStringLiteral("en") : system.first();
        localisation.replace(u'_', u'-');
    }
    for (const UiLanguage& row : uiLanguages())
        if (localisation.startsWith(row.code))
            return row.name;
    for (const UiLanguage& row : uiLanguages())
        if (localisation.startsWith(row.code.left(2)))
            return row.name;
    return QStringLiteral("English");
}

QString AppSettings::randomKey()
{
    static const QString alphabet = QStringLiteral("abcdefghjkmnpqrstuvwxyz23456789");
    const quint32 size = quint32(alphabet.size());          // 31
    const quint32 limit = (0x100000000ull / size) * size;   // reject above the last whole multiple
    QString key;
    key.reserve(10);
    QRandomGenerator* random = QRandomGenerator::system();
    while (key.size() < 10) {
        const quint32 draw = random->generate();
        if (quint64(draw) >= limit)
            continue;
        key.append(alphabet.at(qsizetype(draw % size)));
    }
    return key;
}

QString AppSettings::uiLanguage() const
{
    return readText(*d_, Key::uiLanguage).value_or(QString());
}

void AppSettings::setUiLanguage(const QString& code)
{
    d_->setString(Key::uiLanguage, code);
    if (code.isEmpty())
        d_->remove(Key::systemLanguages);
    else
        d_->setStringList(Key::systemLanguages, {code});
    Q_EMIT uiLanguageChanged(code);
    Q_EMIT changed();
}

QString AppSettings::mainLanguage() const
{
    return sourceExtended_.isEmpty() ? sourceMode_.rawValue() : sourceExtended_;
}

void AppSettings::setMainLanguage(const QString& code)
{
    if (const auto mode = SourceMode::fromRawValue(code)) {
        setSourceExtended(QString());
        setSourceMode(*mode);
    } else {
        setSourceExtended(code);
    }
}

QList<InputTrack> AppSettings::activeExtraTracks() const
{
    QList<InputTrack> active;
    for (const InputTrack& t : extraTracks_)
        if (t.enabled)
            active.append(t);
    return active;
}

std::optional<DisplayConfig> AppSettings::display(const QUuid& id) const
{
    for (const DisplayConfig& d : displays_)
        if (d.id == id)
            return d;
    return std::nullopt;
}

QList<TargetLang> AppSettings::effectiveLangs(const DisplayConfig& display) const
{
    QList<TargetLang> langs;
    for (const TargetLang& lang : display.langs)
        if (targets_.contains(lang))
            langs.append(lang);
    return langs;
}

void AppSettings::removeDisplay(const QUuid& id)
{
    QList<DisplayConfig> displays = displays_;
    displays.removeIf([&](const DisplayConfig& d) { return d.id == id; });
    setDisplays(displays);
    QList<QUuid> open = openDisplays_;
    open.removeAll(id);
    setOpenDisplays(open);
}

template <typename T, typename Signal, typename Write>
void AppSettings::assign(T& member, const T& value, Signal signal, Write write)
{
    member = value;
    write(member);
    Q_EMIT (this->*signal)(member);
    Q_EMIT changed();
}

#define TAVRINO_SETTING_SETTER(T, name, Name, key, fallback, Codec)                                               \
    void AppSettings::set##Name(SetterArg<T> value)                                                               \
    {                                                                                                             \
        assigning(name##_);                                                                                       \
        assign(name##_, value, &AppSettings::name##Changed, [this](const T& v) { Codec::write(*d_, Key::name, v); }); \
    }
TAVRINO_STORED_SETTINGS(TAVRINO_SETTING_SETTER)
#undef TAVRINO_SETTING_SETTER

// A text in the secret store under `key`; the empty text removes the entry.
void AppSettings::storeToken(const QString& key, const QString& value)
{
    assignedSecrets_.insert(key);
    if (value.isEmpty())
        secrets_->remove(key);
    else
        secrets_->write(key, value);
}

void AppSettings::setTunnelToken(const QString& value)
{
    assign(tunnelToken_, value, &AppSettings::tunnelTokenChanged,
           [this](const QString& v) { storeToken(SecretKey::tunnelToken, v); });
}

void AppSettings::setOfficialToken(const QString& value)
{
    assign(officialToken_, value, &AppSettings::officialTokenChanged,
           [this](const QString& v) { storeToken(SecretKey::officialToken, v); });
}

void AppSettings::setCloudRooms(const QList<CloudRoom>& value)
{
    assign(cloudRooms_, value, &AppSettings::cloudRoomsChanged, [this](const QList<CloudRoom>&) { saveCloudRooms(); });
}

namespace AppAppearance {

Mode mode(const QString& appearance)
{
    if (appearance == u"light")
        return Mode::light;
    if (appearance == u"dark")
        return Mode::dark;
    return Mode::system;
}

} // namespace AppAppearance
