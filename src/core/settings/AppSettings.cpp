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

std::optional<QStringList> decodeStrings(const QJsonValue& v)
{
    return ValueJson::decodeList<QString>(v, [](const QJsonValue& item) -> std::optional<QString> {
        if (!item.isString())
            return std::nullopt;
        return item.toString();
    });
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
    return ValueJson::decodeList<QUuid>(v, [](const QJsonValue& item) -> std::optional<QUuid> {
        const QUuid id = item.isString() ? Json::parseUuid(item.toString()) : QUuid();
        if (id.isNull())
            return std::nullopt;
        return id;
    });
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
        const QUuid id = it.value().isString() ? Json::parseUuid(it.value().toString()) : QUuid();
        if (id.isNull())
            return std::nullopt;
        out.insert(it.key(), id);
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
    primaryLangs_ = readStructured(*d_, QStringLiteral("primaryLangs"), decodeStrings, QStringList());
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
    enabledPacks_ = readStructured(*d_, QStringLiteral("enabledPacks"), decodeStrings, QStringList());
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

void AppSettings::setInputDeviceUID(const std::optional<QString>& value)
{
    inputDeviceUID_ = value;
    if (value)
        d_->setString(QStringLiteral("inputDeviceUID"), *value);
    else
        d_->remove(QStringLiteral("inputDeviceUID"));
    Q_EMIT inputDeviceUIDChanged(inputDeviceUID_);
    Q_EMIT changed();
}

void AppSettings::setLowPower(bool value)
{
    lowPower_ = value;
    d_->setBool(QStringLiteral("lowPower"), value);
    Q_EMIT lowPowerChanged(lowPower_);
    Q_EMIT changed();
}

void AppSettings::setSourceMode(SourceMode value)
{
    sourceMode_ = value;
    d_->setString(QStringLiteral("sourceMode"), value.rawValue());
    Q_EMIT sourceModeChanged(sourceMode_);
    Q_EMIT changed();
}

void AppSettings::setSourceExtended(const QString& value)
{
    sourceExtended_ = value;
    d_->setString(QStringLiteral("sourceExtended"), value);
    Q_EMIT sourceExtendedChanged(sourceExtended_);
    Q_EMIT changed();
}

void AppSettings::setInputChannel(int value)
{
    inputChannel_ = value;
    d_->setInteger(QStringLiteral("inputChannel"), value);
    Q_EMIT inputChannelChanged(inputChannel_);
    Q_EMIT changed();
}

void AppSettings::setMainTrackName(const QString& value)
{
    mainTrackName_ = value;
    d_->setString(QStringLiteral("mainTrackName"), value);
    Q_EMIT mainTrackNameChanged(mainTrackName_);
    Q_EMIT changed();
}

void AppSettings::setExtraTracks(const QList<InputTrack>& value)
{
    extraTracks_ = value;
    storeJson(*d_, QStringLiteral("extraTracks"), encodeTracks(value));
    Q_EMIT extraTracksChanged(extraTracks_);
    Q_EMIT changed();
}

void AppSettings::setPrimaryLangs(const QStringList& value)
{
    primaryLangs_ = value;
    storeJson(*d_, QStringLiteral("primaryLangs"), encodeStrings(value));
    Q_EMIT primaryLangsChanged(primaryLangs_);
    Q_EMIT changed();
}

void AppSettings::setCleanSpoken(bool value)
{
    cleanSpoken_ = value;
    d_->setBool(QStringLiteral("cleanSpoken"), value);
    Q_EMIT cleanSpokenChanged(cleanSpoken_);
    Q_EMIT changed();
}

void AppSettings::setSoftSegment(double value)
{
    softSegment_ = value;
    d_->setDouble(QStringLiteral("softSegment"), value);
    Q_EMIT softSegmentChanged(softSegment_);
    Q_EMIT changed();
}

void AppSettings::setVadSensitivity(double value)
{
    vadSensitivity_ = value;
    d_->setDouble(QStringLiteral("vadSensitivity"), value);
    Q_EMIT vadSensitivityChanged(vadSensitivity_);
    Q_EMIT changed();
}

void AppSettings::setVoiceProcessing(bool value)
{
    voiceProcessing_ = value;
    d_->setBool(QStringLiteral("voiceProcessing"), value);
    Q_EMIT voiceProcessingChanged(voiceProcessing_);
    Q_EMIT changed();
}

void AppSettings::setLearnFromEdits(bool value)
{
    learnFromEdits_ = value;
    d_->setBool(QStringLiteral("learnFromEdits"), value);
    Q_EMIT learnFromEditsChanged(learnFromEdits_);
    Q_EMIT changed();
}

void AppSettings::setKeepAwake(bool value)
{
    keepAwake_ = value;
    d_->setBool(QStringLiteral("keepAwake"), value);
    Q_EMIT keepAwakeChanged(keepAwake_);
    Q_EMIT changed();
}

void AppSettings::setShowInDock(bool value)
{
    showInDock_ = value;
    d_->setBool(QStringLiteral("showInDock"), value);
    Q_EMIT showInDockChanged(showInDock_);
    Q_EMIT changed();
}

void AppSettings::setTargets(const QList<TargetLang>& value)
{
    targets_ = value;
    storeJson(*d_, QStringLiteral("targets"), encodeTargets(value));
    Q_EMIT targetsChanged(targets_);
    Q_EMIT changed();
}

void AppSettings::setGlossary(const Glossary& value)
{
    glossary_ = value;
    storeJson(*d_, QStringLiteral("glossary"), encodeGlossary(value));
    Q_EMIT glossaryChanged(glossary_);
    Q_EMIT changed();
}

void AppSettings::setEnabledPacks(const QStringList& value)
{
    enabledPacks_ = value;
    storeJson(*d_, QStringLiteral("enabledPacks"), encodeStrings(value));
    Q_EMIT enabledPacksChanged(enabledPacks_);
    Q_EMIT changed();
}

void AppSettings::setOnDemand(bool value)
{
    onDemand_ = value;
    d_->setBool(QStringLiteral("onDemand"), value);
    Q_EMIT onDemandChanged(onDemand_);
    Q_EMIT changed();
}

void AppSettings::setViewerRequests(bool value)
{
    viewerRequests_ = value;
    d_->setBool(QStringLiteral("viewerRequests"), value);
    Q_EMIT viewerRequestsChanged(viewerRequests_);
    Q_EMIT changed();
}

void AppSettings::setAutoEnableRequested(bool value)
{
    autoEnableRequested_ = value;
    d_->setBool(QStringLiteral("autoEnableRequested"), value);
    Q_EMIT autoEnableRequestedChanged(autoEnableRequested_);
    Q_EMIT changed();
}

void AppSettings::setOnlineMode(bool value)
{
    onlineMode_ = value;
    d_->setBool(QStringLiteral("onlineMode"), value);
    Q_EMIT onlineModeChanged(onlineMode_);
    Q_EMIT changed();
}

void AppSettings::setCloudRegionID(const QString& value)
{
    cloudRegionID_ = value;
    d_->setString(QStringLiteral("cloudRegionID"), value);
    Q_EMIT cloudRegionIDChanged(cloudRegionID_);
    Q_EMIT changed();
}

void AppSettings::setCloudCustomURL(const QString& value)
{
    cloudCustomURL_ = value;
    d_->setString(QStringLiteral("cloudCustomURL"), value);
    Q_EMIT cloudCustomURLChanged(cloudCustomURL_);
    Q_EMIT changed();
}

void AppSettings::setAppearance(const QString& value)
{
    appearance_ = value;
    d_->setString(QStringLiteral("appearance"), value);
    Q_EMIT appearanceChanged(appearance_);
    Q_EMIT changed();
}

void AppSettings::setCloudASR(bool value)
{
    cloudASR_ = value;
    d_->setBool(QStringLiteral("cloudASR"), value);
    Q_EMIT cloudASRChanged(cloudASR_);
    Q_EMIT changed();
}

void AppSettings::setStyle(const SubtitleStyle& value)
{
    style_ = value;
    storeJson(*d_, QStringLiteral("style.v2"), encodeStyle(value));
    Q_EMIT styleChanged(style_);
    Q_EMIT changed();
}

void AppSettings::setDisplays(const QList<DisplayConfig>& value)
{
    displays_ = value;
    storeJson(*d_, QStringLiteral("displays"), encodeDisplays(value));
    Q_EMIT displaysChanged(displays_);
    Q_EMIT changed();
}

void AppSettings::setOpenDisplays(const QList<QUuid>& value)
{
    openDisplays_ = value;
    storeJson(*d_, QStringLiteral("openDisplays"), encodeUuids(value));
    Q_EMIT openDisplaysChanged(openDisplays_);
    Q_EMIT changed();
}

void AppSettings::setTemplates(const QList<ProTemplate>& value)
{
    templates_ = value;
    storeJson(*d_, QStringLiteral("templates"), encodeTemplates(value));
    Q_EMIT templatesChanged(templates_);
    Q_EMIT changed();
}

void AppSettings::setObsEnabled(bool value)
{
    obsEnabled_ = value;
    d_->setBool(QStringLiteral("obsEnabled"), value);
    Q_EMIT obsEnabledChanged(obsEnabled_);
    Q_EMIT changed();
}

void AppSettings::setObsPort(int value)
{
    obsPort_ = value;
    d_->setInteger(QStringLiteral("obsPort"), value);
    Q_EMIT obsPortChanged(obsPort_);
    Q_EMIT changed();
}

void AppSettings::setObsAllowLAN(bool value)
{
    obsAllowLAN_ = value;
    d_->setBool(QStringLiteral("obsAllowLAN"), value);
    Q_EMIT obsAllowLANChanged(obsAllowLAN_);
    Q_EMIT changed();
}

void AppSettings::setObsTransparent(bool value)
{
    obsTransparent_ = value;
    d_->setBool(QStringLiteral("obsTransparent"), value);
    Q_EMIT obsTransparentChanged(obsTransparent_);
    Q_EMIT changed();
}

void AppSettings::setPublicMode(PublicMode value)
{
    publicMode_ = value;
    d_->setString(QStringLiteral("publicMode"), PublicModes::rawValue(value));
    Q_EMIT publicModeChanged(publicMode_);
    Q_EMIT changed();
}

void AppSettings::setTunnelToken(const QString& value)
{
    tunnelToken_ = value;
    if (value.isEmpty())
        secrets_->remove(QStringLiteral("tunnelToken"));
    else
        secrets_->write(QStringLiteral("tunnelToken"), value);
    Q_EMIT tunnelTokenChanged(tunnelToken_);
    Q_EMIT changed();
}

void AppSettings::setPublicHostname(const QString& value)
{
    publicHostname_ = value;
    d_->setString(QStringLiteral("publicHostname"), value);
    Q_EMIT publicHostnameChanged(publicHostname_);
    Q_EMIT changed();
}

void AppSettings::setOfficialToken(const QString& value)
{
    officialToken_ = value;
    if (value.isEmpty())
        secrets_->remove(QStringLiteral("officialToken"));
    else
        secrets_->write(QStringLiteral("officialToken"), value);
    Q_EMIT officialTokenChanged(officialToken_);
    Q_EMIT changed();
}

void AppSettings::setAccessKey(const QString& value)
{
    accessKey_ = value;
    d_->setString(QStringLiteral("accessKey"), value);
    Q_EMIT accessKeyChanged(accessKey_);
    Q_EMIT changed();
}

void AppSettings::setRooms(const QList<LiveRoom>& value)
{
    rooms_ = value;
    storeJson(*d_, QStringLiteral("rooms"), encodeRooms(value));
    Q_EMIT roomsChanged(rooms_);
    Q_EMIT changed();
}

void AppSettings::setActiveRoomID(const std::optional<QUuid>& value)
{
    activeRoomID_ = value;
    if (value)
        d_->setString(QStringLiteral("activeRoomID"), Json::uuidText(*value));
    else
        d_->remove(QStringLiteral("activeRoomID"));
    Q_EMIT activeRoomIDChanged(activeRoomID_);
    Q_EMIT changed();
}

void AppSettings::setCloudRooms(const QList<CloudRoom>& value)
{
    cloudRooms_ = value;
    saveCloudRooms();
    Q_EMIT cloudRoomsChanged(cloudRooms_);
    Q_EMIT changed();
}

void AppSettings::setActiveCloudRoomID(const std::optional<QString>& value)
{
    activeCloudRoomID_ = value;
    if (value)
        d_->setString(QStringLiteral("activeCloudRoomID"), *value);
    else
        d_->remove(QStringLiteral("activeCloudRoomID"));
    Q_EMIT activeCloudRoomIDChanged(activeCloudRoomID_);
    Q_EMIT changed();
}

void AppSettings::setCloudRoomTemplates(const QMap<QString, QUuid>& value)
{
    cloudRoomTemplates_ = value;
    storeJson(*d_, QStringLiteral("cloudRoomTemplates"), encodeRoomTemplates(value));
    Q_EMIT cloudRoomTemplatesChanged(cloudRoomTemplates_);
    Q_EMIT changed();
}

void AppSettings::setViewerBrand(const ViewerBrand& value)
{
    viewerBrand_ = value;
    storeJson(*d_, QStringLiteral("viewerBrand"), encodeViewerBrand(value));
    Q_EMIT viewerBrandChanged(viewerBrand_);
    Q_EMIT changed();
}

void AppSettings::setTranscriptEnabled(bool value)
{
    transcriptEnabled_ = value;
    d_->setBool(QStringLiteral("transcriptEnabled"), value);
    Q_EMIT transcriptEnabledChanged(transcriptEnabled_);
    Q_EMIT changed();
}

void AppSettings::setTranscriptFolder(const QString& value)
{
    transcriptFolder_ = value;
    d_->setString(QStringLiteral("transcriptFolder"), value);
    Q_EMIT transcriptFolderChanged(transcriptFolder_);
    Q_EMIT changed();
}

void AppSettings::setTranscriptSRT(bool value)
{
    transcriptSRT_ = value;
    d_->setBool(QStringLiteral("transcriptSRT"), value);
    Q_EMIT transcriptSRTChanged(transcriptSRT_);
    Q_EMIT changed();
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
