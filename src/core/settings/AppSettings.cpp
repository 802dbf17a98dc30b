#include "settings/AppSettings.h"

#include "base/Localized.h"
#include "platform/KeychainSecretStore.h"
#include "settings/Paths.h"
#include "settings/ValueJson.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QRandomGenerator>
#include <QtDebug>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

const QString kMigratedClearAfter = QStringLiteral("migrated.clearAfter.v31");
const QString kUiLanguage = QStringLiteral("uiLanguage");
const QString kSystemLanguages = QStringLiteral("AppleLanguages");

QString proofKeyName(const QString& roomId)
{
    return QStringLiteral("cloudRoom.%1.proofKey").arg(roomId);
}

// A flag whose default is true: only a stored Boolean counts.
bool readFlag(const DefaultsStore& d, const QString& key, bool fallback)
{
    const auto v = d.value(key);
    return v && v->isBool() ? v->toBool() : fallback;
}

double readNumber(const DefaultsStore& d, const QString& key, double fallback)
{
    const auto v = d.value(key);
    return v && v->isDouble() ? v->toDouble() : fallback;
}

// Only a whole number that fits counts.
int readInteger(const DefaultsStore& d, const QString& key, int fallback)
{
    const auto v = d.value(key);
    if (!v || !v->isDouble())
        return fallback;
    const double n = v->toDouble();
    if (!Json::isIntegral(n) || n < INT_MIN || n > INT_MAX)
        return fallback;
    return int(n);
}

std::optional<QString> readText(const DefaultsStore& d, const QString& key)
{
    const auto v = d.value(key);
    if (!v || !v->isString())
        return std::nullopt;
    return v->toString();
}

std::optional<QUuid> readUuid(const DefaultsStore& d, const QString& key)
{
    const auto text = readText(d, key);
    if (!text)
        return std::nullopt;
    const QUuid id = Json::parseUuid(*text);
    if (id.isNull())
        return std::nullopt;
    return id;
}

// "quick", an unknown text and an absent key all read as official.
PublicMode readPublicMode(const DefaultsStore& d, const QString& key)
{
    const auto mode = PublicModes::fromRaw(readText(d, key).value_or(QString()));
    if (!mode || *mode == PublicMode::quick)
        return PublicMode::official;
    return *mode;
}

QString readSecret(SecretStore& secrets, const QString& key)
{
    const auto result = secrets.read(key);
    if (result.status == SecretStore::ReadResult::Status::Failed)
        qWarning().noquote() << "settings: cannot read" << key << "from the secret store:" << result.error;
    return result.status == SecretStore::ReadResult::Status::Found ? result.value : QString();
}

template <typename T, typename Decode>
T readStructured(const DefaultsStore& d, const QString& key, Decode decode, T fallback)
{
    const auto v = d.value(key);
    if (!v)
        return fallback;
    std::optional<T> decoded = decode(*v);
    return decoded ? std::move(*decoded) : std::move(fallback);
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

void storeJson(DefaultsStore& d, const QString& key, const Json::Value& value)
{
    if (allFinite(value))
        d.setValue(key, value.toQt());
}

// The stored forms of the plain properties; an absent optional removes its key.
void storeValue(DefaultsStore& d, const QString& key, bool v) { d.setBool(key, v); }
void storeValue(DefaultsStore& d, const QString& key, int v) { d.setInteger(key, v); }
void storeValue(DefaultsStore& d, const QString& key, double v) { d.setDouble(key, v); }
void storeValue(DefaultsStore& d, const QString& key, const QString& v) { d.setString(key, v); }
void storeValue(DefaultsStore& d, const QString& key, SourceMode v) { d.setString(key, v.rawValue()); }
void storeValue(DefaultsStore& d, const QString& key, PublicMode v) { d.setString(key, PublicModes::rawValue(v)); }
void storeValue(DefaultsStore& d, const QString& key, const std::optional<QString>& v)
{
    if (v)
        d.setString(key, *v);
    else
        d.remove(key);
}
void storeValue(DefaultsStore& d, const QString& key, const std::optional<QUuid>& v)
{
    if (v)
        d.setString(key, Json::uuidText(*v));
    else
        d.remove(key);
}

// Writers for AppSettings::assign: the value under `key` of the defaults
// store, in its stored form.
auto inDefaults(DefaultsStore& d, const QString& key)
{
    return [&d, key](const auto& value) { storeValue(d, key, value); };
}

// The JSON form `encode` gives, under `key` of the defaults store.
template <typename Encode>
auto asJson(DefaultsStore& d, const QString& key, Encode encode)
{
    return [&d, key, encode](const auto& value) { storeJson(d, key, encode(value)); };
}

// A text in the secret store under `key`; the empty text removes the entry.
auto inSecrets(SecretStore& secrets, const QString& key)
{
    return [&secrets, key](const QString& value) {
        if (value.isEmpty())
            secrets.remove(key);
        else
            secrets.write(key, value);
    };
}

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

std::optional<QList<CloudRoom>> decodeCloudRooms(const QJsonValue& v)
{
    return ValueJson::decodeList<CloudRoom>(v, CloudRoom::fromJson);
}

std::optional<QMap<QString, QUuid>> decodeRoomTemplates(const QJsonValue& v)
{
    if (!v.isObject())
        return std::nullopt;
    QMap<QString, QUuid> out;
    const QJsonObject o = v.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        const auto id = ValueJson::decodeUuid(it.value());
        if (!id)
            return std::nullopt;
        out.insert(it.key(), *id);
    }
    return out;
}
Json::Value encodeRoomTemplates(const QMap<QString, QUuid>& map)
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

} // namespace

AppSettings::AppSettings(DefaultsStore* store, SecretStore* secrets, QObject* parent)
    : QObject(parent), d_(store), secrets_(secrets)
{
    connect(d_, &DefaultsStore::writeFailed, this, &AppSettings::storageFailed);
    connect(secrets_, &SecretStore::failed, this, &AppSettings::storageFailed);
    load();
    if (!readText(*d_, QStringLiteral("accessKey")))
        d_->setString(QStringLiteral("accessKey"), accessKey_);
    migrate();
}

AppSettings& AppSettings::shared()
{
    static DefaultsStore* store = new DefaultsStore(DefaultsStore::defaultFilePath());
    static SecretStore* secrets = new KeychainSecretStore(QStringLiteral("Tavrino.settings"));
    static AppSettings* instance = [] {
        auto* settings = new AppSettings(store, secrets);
        // Keychain writes run in the background: let those given last reach it before quitting.
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, settings,
                             [] { secrets->waitForPendingWrites(3000); });
        return settings;
    }();
    return *instance;
}

void AppSettings::load()
{
    inputDeviceUID_ = readText(*d_, QStringLiteral("inputDeviceUID"));
    lowPower_ = d_->boolValue(QStringLiteral("lowPower"));
    sourceMode_ = SourceMode::fromRawValue(readText(*d_, QStringLiteral("sourceMode")).value_or(QString()))
                      .value_or(SourceMode::auto_);
    sourceExtended_ = readText(*d_, QStringLiteral("sourceExtended")).value_or(QString());
    inputChannel_ = int(std::clamp<qint64>(d_->integerValue(QStringLiteral("inputChannel")), INT_MIN, INT_MAX));
    mainTrackName_ = readText(*d_, QStringLiteral("mainTrackName")).value_or(QString());
    extraTracks_ = readStructured(*d_, QStringLiteral("extraTracks"), decodeTracks, QList<InputTrack>());
    primaryLangs_ = readStructured(*d_, QStringLiteral("primaryLangs"), ValueJson::decodeStrings, QStringList());
    cleanSpoken_ = readFlag(*d_, QStringLiteral("cleanSpoken"), true);
    softSegment_ = readNumber(*d_, QStringLiteral("softSegment"), 5.0);
    vadSensitivity_ = readNumber(*d_, QStringLiteral("vadSensitivity"), 0.5);
    voiceProcessing_ = d_->boolValue(QStringLiteral("voiceProcessing"));
    learnFromEdits_ = readFlag(*d_, QStringLiteral("learnFromEdits"), true);
    keepAwake_ = readFlag(*d_, QStringLiteral("keepAwake"), true);
    showInDock_ = readFlag(*d_, QStringLiteral("showInDock"), true);
    targets_ = readStructured(*d_, QStringLiteral("targets"), decodeTargets,
                              QList<TargetLang>{TargetLang::zhHans, TargetLang::en});
    glossary_ = readStructured(*d_, QStringLiteral("glossary"), decodeGlossary, Glossary());
    enabledPacks_ = readStructured(*d_, QStringLiteral("enabledPacks"), ValueJson::decodeStrings, QStringList());
    onDemand_ = readFlag(*d_, QStringLiteral("onDemand"), true);
    viewerRequests_ = readFlag(*d_, QStringLiteral("viewerRequests"), true);
    autoEnableRequested_ = readFlag(*d_, QStringLiteral("autoEnableRequested"), true);
    onlineMode_ = d_->boolValue(QStringLiteral("onlineMode"));
    cloudRegionID_ = readText(*d_, QStringLiteral("cloudRegionID")).value_or(QStringLiteral("auto"));
    cloudCustomURL_ = readText(*d_, QStringLiteral("cloudCustomURL")).value_or(QString());
    appearance_ = readText(*d_, QStringLiteral("appearance")).value_or(QStringLiteral("system"));
    cloudASR_ = d_->boolValue(QStringLiteral("cloudASR"));
    style_ = readStructured(*d_, QStringLiteral("style.v2"), decodeStyle, SubtitleStyle());
    displays_ = readStructured(*d_, QStringLiteral("displays"), decodeDisplays, defaultDisplays());
    openDisplays_ = readStructured(*d_, QStringLiteral("openDisplays"), decodeUuids, displayIds(displays_));
    templates_ = readStructured(*d_, QStringLiteral("templates"), decodeTemplates, QList<ProTemplate>());
    obsEnabled_ = readFlag(*d_, QStringLiteral("obsEnabled"), true);
    obsPort_ = readInteger(*d_, QStringLiteral("obsPort"), 8765);
    obsAllowLAN_ = d_->boolValue(QStringLiteral("obsAllowLAN"));
    obsTransparent_ = readFlag(*d_, QStringLiteral("obsTransparent"), true);
    publicMode_ = readPublicMode(*d_, QStringLiteral("publicMode"));
    tunnelToken_ = readSecret(*secrets_, QStringLiteral("tunnelToken"));
    publicHostname_ = readText(*d_, QStringLiteral("publicHostname")).value_or(QString());
    officialToken_ = readSecret(*secrets_, QStringLiteral("officialToken"));
    accessKey_ = readText(*d_, QStringLiteral("accessKey")).value_or(randomKey());
    rooms_ = readStructured(*d_, QStringLiteral("rooms"), decodeRooms, QList<LiveRoom>());
    activeRoomID_ = readUuid(*d_, QStringLiteral("activeRoomID"));
    cloudRooms_ = readStructured(*d_, QStringLiteral("cloudRooms"), decodeCloudRooms, QList<CloudRoom>());
    activeCloudRoomID_ = readText(*d_, QStringLiteral("activeCloudRoomID"));
    cloudRoomTemplates_ =
        readStructured(*d_, QStringLiteral("cloudRoomTemplates"), decodeRoomTemplates, QMap<QString, QUuid>());
    viewerBrand_ = readStructured(*d_, QStringLiteral("viewerBrand"), decodeViewerBrand, ViewerBrand());
    transcriptEnabled_ = d_->boolValue(QStringLiteral("transcriptEnabled"));
    transcriptFolder_ = readText(*d_, QStringLiteral("transcriptFolder")).value_or(defaultTranscriptFolder());
    transcriptSRT_ = d_->boolValue(QStringLiteral("transcriptSRT"));
    for (CloudRoom& room : cloudRooms_) {
        // A proof key still found in the defaults file moves to the secret store at the next save.
        if (room.proofKey)
            continue;
        const auto secret = secrets_->read(proofKeyName(room.id));
        if (secret.status == SecretStore::ReadResult::Status::Found) {
            storedProofKeys_.insert(room.id, secret.value);
            room.proofKey = secret.value;
        }
    }
}

void AppSettings::migrate()
{
    if (d_->boolValue(kMigratedClearAfter))
        return;
    if (style_.clearAfter == 15) {
        style_.clearAfter = 0;
        storeJson(*d_, QStringLiteral("style.v2"), style_.toJson());
    }
    d_->setBool(kMigratedClearAfter, true);
}

void AppSettings::saveCloudRooms()
{
    d_->setValue(QStringLiteral("cloudRooms"),
                 ValueJson::encodeList(cloudRooms_, [](const CloudRoom& r) { return r.toJson(false); }).toQt());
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
    return readText(*d_, kUiLanguage).value_or(QString());
}

void AppSettings::setUiLanguage(const QString& code)
{
    d_->setString(kUiLanguage, code);
    if (code.isEmpty())
        d_->remove(kSystemLanguages);
    else
        d_->setStringList(kSystemLanguages, {code});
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

void AppSettings::setInputDeviceUID(const std::optional<QString>& value)
{
    assign(inputDeviceUID_, value, &AppSettings::inputDeviceUIDChanged,
            inDefaults(*d_, QStringLiteral("inputDeviceUID")));
}

void AppSettings::setLowPower(bool value)
{
    assign(lowPower_, value, &AppSettings::lowPowerChanged, inDefaults(*d_, QStringLiteral("lowPower")));
}

void AppSettings::setSourceMode(SourceMode value)
{
    assign(sourceMode_, value, &AppSettings::sourceModeChanged, inDefaults(*d_, QStringLiteral("sourceMode")));
}

void AppSettings::setSourceExtended(const QString& value)
{
    assign(sourceExtended_, value, &AppSettings::sourceExtendedChanged,
            inDefaults(*d_, QStringLiteral("sourceExtended")));
}

void AppSettings::setInputChannel(int value)
{
    assign(inputChannel_, value, &AppSettings::inputChannelChanged, inDefaults(*d_, QStringLiteral("inputChannel")));
}

void AppSettings::setMainTrackName(const QString& value)
{
    assign(mainTrackName_, value, &AppSettings::mainTrackNameChanged, inDefaults(*d_, QStringLiteral("mainTrackName")));
}

void AppSettings::setExtraTracks(const QList<InputTrack>& value)
{
    assign(extraTracks_, value, &AppSettings::extraTracksChanged,
            asJson(*d_, QStringLiteral("extraTracks"), encodeTracks));
}

void AppSettings::setPrimaryLangs(const QStringList& value)
{
    assign(primaryLangs_, value, &AppSettings::primaryLangsChanged,
            asJson(*d_, QStringLiteral("primaryLangs"), encodeStrings));
}

void AppSettings::setCleanSpoken(bool value)
{
    assign(cleanSpoken_, value, &AppSettings::cleanSpokenChanged, inDefaults(*d_, QStringLiteral("cleanSpoken")));
}

void AppSettings::setSoftSegment(double value)
{
    assign(softSegment_, value, &AppSettings::softSegmentChanged, inDefaults(*d_, QStringLiteral("softSegment")));
}

void AppSettings::setVadSensitivity(double value)
{
    assign(vadSensitivity_, value, &AppSettings::vadSensitivityChanged,
            inDefaults(*d_, QStringLiteral("vadSensitivity")));
}

void AppSettings::setVoiceProcessing(bool value)
{
    assign(voiceProcessing_, value, &AppSettings::voiceProcessingChanged,
            inDefaults(*d_, QStringLiteral("voiceProcessing")));
}

void AppSettings::setLearnFromEdits(bool value)
{
    assign(learnFromEdits_, value, &AppSettings::learnFromEditsChanged,
            inDefaults(*d_, QStringLiteral("learnFromEdits")));
}

void AppSettings::setKeepAwake(bool value)
{
    assign(keepAwake_, value, &AppSettings::keepAwakeChanged, inDefaults(*d_, QStringLiteral("keepAwake")));
}

void AppSettings::setShowInDock(bool value)
{
    assign(showInDock_, value, &AppSettings::showInDockChanged, inDefaults(*d_, QStringLiteral("showInDock")));
}

void AppSettings::setTargets(const QList<TargetLang>& value)
{
    assign(targets_, value, &AppSettings::targetsChanged, asJson(*d_, QStringLiteral("targets"), encodeTargets));
}

void AppSettings::setGlossary(const Glossary& value)
{
    assign(glossary_, value, &AppSettings::glossaryChanged, asJson(*d_, QStringLiteral("glossary"), encodeGlossary));
}

void AppSettings::setEnabledPacks(const QStringList& value)
{
    assign(enabledPacks_, value, &AppSettings::enabledPacksChanged,
            asJson(*d_, QStringLiteral("enabledPacks"), encodeStrings));
}

void AppSettings::setOnDemand(bool value)
{
    assign(onDemand_, value, &AppSettings::onDemandChanged, inDefaults(*d_, QStringLiteral("onDemand")));
}

void AppSettings::setViewerRequests(bool value)
{
    assign(viewerRequests_, value, &AppSettings::viewerRequestsChanged,
            inDefaults(*d_, QStringLiteral("viewerRequests")));
}

void AppSettings::setAutoEnableRequested(bool value)
{
    assign(autoEnableRequested_, value, &AppSettings::autoEnableRequestedChanged,
            inDefaults(*d_, QStringLiteral("autoEnableRequested")));
}

void AppSettings::setOnlineMode(bool value)
{
    assign(onlineMode_, value, &AppSettings::onlineModeChanged, inDefaults(*d_, QStringLiteral("onlineMode")));
}

void AppSettings::setCloudRegionID(const QString& value)
{
    assign(cloudRegionID_, value, &AppSettings::cloudRegionIDChanged, inDefaults(*d_, QStringLiteral("cloudRegionID")));
}

void AppSettings::setCloudCustomURL(const QString& value)
{
    assign(cloudCustomURL_, value, &AppSettings::cloudCustomURLChanged,
            inDefaults(*d_, QStringLiteral("cloudCustomURL")));
}

void AppSettings::setAppearance(const QString& value)
{
    assign(appearance_, value, &AppSettings::appearanceChanged, inDefaults(*d_, QStringLiteral("appearance")));
}

void AppSettings::setCloudASR(bool value)
{
    assign(cloudASR_, value, &AppSettings::cloudASRChanged, inDefaults(*d_, QStringLiteral("cloudASR")));
}

void AppSettings::setStyle(const SubtitleStyle& value)
{
    assign(style_, value, &AppSettings::styleChanged, asJson(*d_, QStringLiteral("style.v2"), encodeStyle));
}

void AppSettings::setDisplays(const QList<DisplayConfig>& value)
{
    assign(displays_, value, &AppSettings::displaysChanged, asJson(*d_, QStringLiteral("displays"), encodeDisplays));
}

void AppSettings::setOpenDisplays(const QList<QUuid>& value)
{
    assign(openDisplays_, value, &AppSettings::openDisplaysChanged,
            asJson(*d_, QStringLiteral("openDisplays"), encodeUuids));
}

void AppSettings::setTemplates(const QList<ProTemplate>& value)
{
    assign(templates_, value, &AppSettings::templatesChanged,
            asJson(*d_, QStringLiteral("templates"), encodeTemplates));
}

void AppSettings::setObsEnabled(bool value)
{
    assign(obsEnabled_, value, &AppSettings::obsEnabledChanged, inDefaults(*d_, QStringLiteral("obsEnabled")));
}

void AppSettings::setObsPort(int value)
{
    assign(obsPort_, value, &AppSettings::obsPortChanged, inDefaults(*d_, QStringLiteral("obsPort")));
}

void AppSettings::setObsAllowLAN(bool value)
{
    assign(obsAllowLAN_, value, &AppSettings::obsAllowLANChanged, inDefaults(*d_, QStringLiteral("obsAllowLAN")));
}

void AppSettings::setObsTransparent(bool value)
{
    assign(obsTransparent_, value, &AppSettings::obsTransparentChanged,
            inDefaults(*d_, QStringLiteral("obsTransparent")));
}

void AppSettings::setPublicMode(PublicMode value)
{
    assign(publicMode_, value, &AppSettings::publicModeChanged, inDefaults(*d_, QStringLiteral("publicMode")));
}

void AppSettings::setTunnelToken(const QString& value)
{
    assign(tunnelToken_, value, &AppSettings::tunnelTokenChanged, inSecrets(*secrets_, QStringLiteral("tunnelToken")));
}

void AppSettings::setPublicHostname(const QString& value)
{
    assign(publicHostname_, value, &AppSettings::publicHostnameChanged,
            inDefaults(*d_, QStringLiteral("publicHostname")));
}

void AppSettings::setOfficialToken(const QString& value)
{
    assign(officialToken_, value, &AppSettings::officialTokenChanged,
            inSecrets(*secrets_, QStringLiteral("officialToken")));
}

void AppSettings::setAccessKey(const QString& value)
{
    assign(accessKey_, value, &AppSettings::accessKeyChanged, inDefaults(*d_, QStringLiteral("accessKey")));
}

void AppSettings::setRooms(const QList<LiveRoom>& value)
{
    assign(rooms_, value, &AppSettings::roomsChanged, asJson(*d_, QStringLiteral("rooms"), encodeRooms));
}

void AppSettings::setActiveRoomID(const std::optional<QUuid>& value)
{
    assign(activeRoomID_, value, &AppSettings::activeRoomIDChanged, inDefaults(*d_, QStringLiteral("activeRoomID")));
}

void AppSettings::setCloudRooms(const QList<CloudRoom>& value)
{
    assign(cloudRooms_, value, &AppSettings::cloudRoomsChanged, [this](const QList<CloudRoom>&) { saveCloudRooms(); });
}

void AppSettings::setActiveCloudRoomID(const std::optional<QString>& value)
{
    assign(activeCloudRoomID_, value, &AppSettings::activeCloudRoomIDChanged,
            inDefaults(*d_, QStringLiteral("activeCloudRoomID")));
}

void AppSettings::setCloudRoomTemplates(const QMap<QString, QUuid>& value)
{
    assign(cloudRoomTemplates_, value, &AppSettings::cloudRoomTemplatesChanged,
            asJson(*d_, QStringLiteral("cloudRoomTemplates"), encodeRoomTemplates));
}

void AppSettings::setViewerBrand(const ViewerBrand& value)
{
    assign(viewerBrand_, value, &AppSettings::viewerBrandChanged,
            asJson(*d_, QStringLiteral("viewerBrand"), encodeViewerBrand));
}

void AppSettings::setTranscriptEnabled(bool value)
{
    assign(transcriptEnabled_, value, &AppSettings::transcriptEnabledChanged,
            inDefaults(*d_, QStringLiteral("transcriptEnabled")));
}

void AppSettings::setTranscriptFolder(const QString& value)
{
    assign(transcriptFolder_, value, &AppSettings::transcriptFolderChanged,
            inDefaults(*d_, QStringLiteral("transcriptFolder")));
}

void AppSettings::setTranscriptSRT(bool value)
{
    assign(transcriptSRT_, value, &AppSettings::transcriptSRTChanged, inDefaults(*d_, QStringLiteral("transcriptSRT")));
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
