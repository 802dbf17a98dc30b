/*
 * Checks application settings kept in a JSON defaults file, with tokens and room keys in a
 * separate secret store. The fixture builds the defaults store on first use and the settings on
 * top of it; relaunch() drops both and builds them again over the same file and secrets. Raw
 * values go in through stored() before the settings that should read them are built, and
 * fileContent() shows what was written. The tests cover defaults, round trips, values that do not
 * read, a one-time migration, change signals, and glossaries and secrets that arrive after
 * construction.
 */
#include "base/Localized.h"
#include "settings/AppSettings.h"
#include "brand/Brand.h"
#include "settings/Paths.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace {

// A defaults file in a temporary folder, a secret store in memory, and
// settings built over them (again and again, as separate launches would).
class SettingsTest : public ::testing::Test {
protected:
    // The subfolder is not created by the fixture, so the store has to make it when it first
    // writes.
    QString path() const { return dir_.filePath("Tavrino/defaults.json"); }

    // Built on first use, so that a test or another process can prepare the file before it is
    // opened.
    DefaultsStore& store()
    {
        if (!store_)
            store_ = std::make_unique<DefaultsStore>(path());
        return *store_;
    }

    // Writes raw stored values before the settings are built.
    void stored(const QString& key, const QJsonValue& value) { store().setValue(key, value); }

    // The settings get plain pointers to the store and the secrets, so both must live longer than
    // they do.
    AppSettings& settings()
    {
        if (!settings_)
            settings_ = std::make_unique<AppSettings>(&store(), &secrets_);
        return *settings_;
    }

    // A fresh launch over the same file and secrets.
    AppSettings& relaunch()
    {
        // The settings go first because they point to the store. References obtained from
        // settings() or store() before this call dangle afterwards; go on with the returned
        // object.
        settings_.reset();
        // Tests store a value and relaunch without a flush, so they count on pending values being
        // in the file once the old store is gone.
        store_.reset();
        return settings();
    }

    // What the defaults file holds once everything assigned is written.
    QJsonObject fileContent()
    {
        // Pending values are flushed first, as the file is read directly and not through the
        // store. A file that is absent or not JSON gives an empty object instead of an error.
        store().flush();
        QFile f(path());
        f.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(f.readAll()).object();
    }

    // Destroyed last, after the settings, the store and the secrets declared below it, so the
    // folder is still there for a final write.
    QTemporaryDir dir_;
    MemorySecretStore secrets_;
    std::unique_ptr<DefaultsStore> store_;
    std::unique_ptr<AppSettings> settings_;
};

// The alphabet has 31 characters: 23 letters, without i, l and o, and the digits 2 to 9. An empty
// key passes, so callers check the length as well.
bool onlyKeyAlphabet(const QString& key)
{
    for (QChar c : key)
        if (!QStringLiteral("abcdefghjkmnpqrstuvwxyz23456789").contains(c))
            return false;
    return true;
}

} // namespace

// Reads every setting over an empty file, then checks that launching alone stores almost nothing:
// defaults are worked out on reading and do not end up in the file.
TEST_F(SettingsTest, FreshStoreYieldsEveryDefault)
{
    AppSettings& s = settings();
    EXPECT_FALSE(s.inputDeviceUID());
    EXPECT_FALSE(s.lowPower());
    EXPECT_EQ(s.sourceMode(), SourceMode::auto_);
    EXPECT_EQ(s.sourceExtended(), QString());
    EXPECT_EQ(s.inputChannel(), 0);
    EXPECT_EQ(s.mainTrackName(), QString());
    EXPECT_TRUE(s.extraTracks().isEmpty());
    EXPECT_TRUE(s.primaryLangs().isEmpty());
    EXPECT_TRUE(s.cleanSpoken());
    EXPECT_EQ(s.softSegment(), 5.0);
    EXPECT_EQ(s.vadSensitivity(), 0.5);
    EXPECT_FALSE(s.voiceProcessing());
    EXPECT_TRUE(s.learnFromEdits());
    EXPECT_TRUE(s.keepAwake());
    EXPECT_TRUE(s.showInDock());
    EXPECT_EQ(s.targets(), (QList<TargetLang>{TargetLang::zhHans, TargetLang::en}));
    EXPECT_EQ(s.glossary(), Glossary());
    EXPECT_TRUE(s.enabledPacks().isEmpty());
    EXPECT_TRUE(s.onDemand());
    EXPECT_TRUE(s.viewerRequests());
    EXPECT_TRUE(s.autoEnableRequested());
    EXPECT_FALSE(s.onlineMode());
    EXPECT_EQ(s.cloudRegionID(), QString("auto"));
    EXPECT_EQ(s.cloudCustomURL(), QString());
    EXPECT_EQ(s.appearance(), QString("system"));
    EXPECT_FALSE(s.cloudASR());
    EXPECT_EQ(s.style(), SubtitleStyle());
    ASSERT_EQ(s.displays().size(), 1);
    const DisplayConfig display = s.displays().first();
    EXPECT_EQ(display.name, Localized::text("聚合屏幕"));
    EXPECT_EQ(display.langs, (QList<TargetLang>{TargetLang::zhHans, TargetLang::en}));
    EXPECT_EQ(display.originalPosition, OriginalPosition::top);
    // Three optional values in one check: it fails as soon as one of them is set.
    EXPECT_FALSE(display.alignment || display.vertical || display.maxEntries);
    EXPECT_FALSE(display.newestOnTop);
    // No list of open displays is stored yet; the default display counts as open, under the id it
    // got in this launch.
    EXPECT_EQ(s.openDisplays(), QList<QUuid>{display.id});
    EXPECT_TRUE(s.templates().isEmpty());
    EXPECT_TRUE(s.obsEnabled());
    EXPECT_EQ(s.obsPort(), 8765);
    EXPECT_FALSE(s.obsAllowLAN());
    EXPECT_TRUE(s.obsTransparent());
    EXPECT_EQ(s.publicMode(), PublicMode::official);
    EXPECT_EQ(s.tunnelToken(), QString());
    EXPECT_EQ(s.publicHostname(), QString());
    EXPECT_EQ(s.officialToken(), QString());
    EXPECT_EQ(s.accessKey().size(), 10);
    EXPECT_TRUE(onlyKeyAlphabet(s.accessKey()));
    EXPECT_TRUE(s.rooms().isEmpty());
    EXPECT_FALSE(s.activeRoomID());
    EXPECT_TRUE(s.cloudRooms().isEmpty());
    EXPECT_FALSE(s.activeCloudRoomID());
    EXPECT_TRUE(s.cloudRoomTemplates().isEmpty());
    EXPECT_EQ(s.viewerBrand(), ViewerBrand());
    EXPECT_FALSE(s.transcriptEnabled());
    EXPECT_EQ(s.transcriptFolder(), Paths::defaultTranscriptFolder());
    EXPECT_TRUE(s.transcriptFolder().endsWith(Brand::current().appName + QStringLiteral(" 字幕记录")));
    EXPECT_FALSE(s.transcriptSRT());
    EXPECT_EQ(s.uiLanguage(), QString());

    // Only the new access key and the migration flag are written at construction.
    const QJsonObject file = fileContent();
    // QJsonObject returns its keys sorted, so the list can be compared as it stands.
    EXPECT_EQ(file.keys(), (QStringList{"accessKey", "migrated.clearAfter.v31"}));
    EXPECT_EQ(file.value("accessKey").toString(), s.accessKey());
    EXPECT_EQ(file.value("migrated.clearAfter.v31"), QJsonValue(true));

    // The next launch keeps the key and reopens the same display.
    const QString key = s.accessKey();
    // The id and the key are copied before relaunch() destroys the settings behind s.
    const QUuid displayId = display.id;
    AppSettings& again = relaunch();
    EXPECT_EQ(again.accessKey(), key);
    EXPECT_NE(again.displays().first().id, displayId);   // the default display is not stored…
    EXPECT_EQ(again.openDisplays(), QList<QUuid>{again.displays().first().id});   // …but counts as open
}

// Assigns values that differ from the defaults, so a setting that was not stored shows up after
// the relaunch.
TEST_F(SettingsTest, ValuesRoundTripThroughTheFile)
{
    AppSettings& s = settings();
    InputTrack track;
    track.name = "Guest";
    track.deviceUID = "usb";
    DisplayConfig display;
    display.name = "Stage";
    display.langs = {TargetLang::ja};
    display.maxEntries = 4;
    ProTemplate preset;
    preset.name = "Conference";
    preset.savedAt = QDateTime::fromMSecsSinceEpoch(1715688000250, Qt::UTC);
    preset.displays = {display};
    preset.extraTracks = QList<InputTrack>{track};
    LiveRoom room{QUuid::createUuid(), "Hall", AppSettings::randomKey(), "note", std::nullopt};
    CloudRoom cloud{"r1", "Room", "", "r1.example.net", "key", "https://r1.example.net", "2026-01-01T00:00:00Z",
                    "2026-01-02T00:00:00Z", std::nullopt};
    Glossary glossary({GlossaryTerm("苹果", {{"en", "Apple"}})}, {Correction("平果", "苹果")});
    ViewerBrand brand{"Name", "Tag", "Site", "https://example.org", "/tmp/logo.png"};
    SubtitleStyle style;
    style.clearAfter = 15;   // not touched once the migration has run
    style.outline = true;

    s.setInputDeviceUID(QString("alsa:mic"));
    s.setLowPower(true);
    s.setSourceMode(SourceMode::ja);
    s.setInputChannel(2);
    s.setExtraTracks({track});
    s.setPrimaryLangs({"zh", "en"});
    s.setCleanSpoken(false);
    // Zero here and for the port below, and the empty list of open displays, are real values: a
    // reader that took them for absent would give 5.0, 8765 and the default display.
    s.setSoftSegment(0);
    s.setVadSensitivity(0.8);
    s.setTargets({TargetLang::ko, TargetLang::zhHant});
    s.setGlossary(glossary);
    s.setEnabledPacks({"medical"});
    s.setOnDemand(false);
    s.setCloudRegionID("eu");
    s.setAppearance("dark");
    s.setStyle(style);
    s.setDisplays({display});
    s.setOpenDisplays({});
    s.setTemplates({preset});
    s.setObsPort(0);
    s.setPublicMode(PublicMode::off);
    s.setRooms({room});
    s.setActiveRoomID(room.id);
    s.setCloudRooms({cloud});
    s.setActiveCloudRoomID(QString("r1"));
    s.setCloudRoomTemplates({{"r1", preset.id}});
    s.setViewerBrand(brand);
    s.setTranscriptEnabled(true);
    s.setTranscriptFolder("/srv/transcripts");

    AppSettings& r = relaunch();
    EXPECT_EQ(r.inputDeviceUID(), QString("alsa:mic"));
    EXPECT_TRUE(r.lowPower());
    EXPECT_EQ(r.sourceMode(), SourceMode::ja);
    EXPECT_EQ(r.inputChannel(), 2);
    EXPECT_EQ(r.extraTracks(), QList<InputTrack>{track});
    EXPECT_EQ(r.primaryLangs(), (QStringList{"zh", "en"}));
    EXPECT_FALSE(r.cleanSpoken());
    EXPECT_EQ(r.softSegment(), 0);
    EXPECT_EQ(r.vadSensitivity(), 0.8);
    EXPECT_EQ(r.targets(), (QList<TargetLang>{TargetLang::ko, TargetLang::zhHant}));
    EXPECT_EQ(r.glossary(), glossary);
    EXPECT_EQ(r.enabledPacks(), QStringList{"medical"});
    EXPECT_FALSE(r.onDemand());
    EXPECT_EQ(r.cloudRegionID(), QString("eu"));
    EXPECT_EQ(r.appearance(), QString("dark"));
    EXPECT_EQ(r.style(), style);
    EXPECT_EQ(r.displays(), QList<DisplayConfig>{display});
    EXPECT_TRUE(r.openDisplays().isEmpty());   // an empty stored list is not the default
    EXPECT_EQ(r.templates(), QList<ProTemplate>{preset});
    EXPECT_EQ(r.obsPort(), 0);
    EXPECT_EQ(r.publicMode(), PublicMode::off);
    EXPECT_EQ(r.rooms(), QList<LiveRoom>{room});
    EXPECT_EQ(r.activeRoomID(), room.id);
    EXPECT_EQ(r.cloudRooms(), QList<CloudRoom>{cloud});
    EXPECT_EQ(r.activeCloudRoomID(), QString("r1"));
    EXPECT_EQ(r.cloudRoomTemplates().value("r1"), preset.id);
    EXPECT_EQ(r.viewerBrand(), brand);
    EXPECT_TRUE(r.transcriptEnabled());
    EXPECT_EQ(r.transcriptFolder(), QString("/srv/transcripts"));

    // Clearing optional values removes their keys.
    r.setInputDeviceUID(std::nullopt);
    r.setActiveRoomID(std::nullopt);
    EXPECT_FALSE(fileContent().contains("inputDeviceUID"));
    EXPECT_FALSE(fileContent().contains("activeRoomID"));
    // Clearing the local room must leave the cloud room's id alone, though the two settings are
    // close in name.
    EXPECT_EQ(fileContent().value("activeCloudRoomID").toString(), QString("r1"));
}

// The helper has to run before the fixture opens its store, which happens on the first call to
// settings(). The numbers and names expected below are the ones the helper writes.
TEST_F(SettingsTest, ValuesSurviveARoundTripThroughASecondProcess)
{
    // Written by another process, read here.
    ASSERT_EQ(QProcess::execute(TAVRINO_SETTINGS_HELPER, {"write", path()}), 0);
    AppSettings& s = settings();
    EXPECT_TRUE(s.lowPower());
    EXPECT_EQ(s.inputChannel(), 3);
    EXPECT_EQ(s.softSegment(), 2.5);
    EXPECT_EQ(s.obsPort(), 9123);
    EXPECT_EQ(s.publicMode(), PublicMode::named);
    EXPECT_EQ(s.inputDeviceUID(), QString("usb-mixer"));
    EXPECT_EQ(s.mainLanguage(), QString("sv"));
    EXPECT_EQ(s.targets(), (QList<TargetLang>{TargetLang::en, TargetLang::ja}));
    EXPECT_EQ(s.style().fontSize, 72);
    EXPECT_EQ(s.style().textColor, (RGBA{0.25, 0.5, 0.75, 0.9}));
    ASSERT_EQ(s.extraTracks().size(), 1);
    EXPECT_EQ(s.extraTracks().first().name, QString("嘉宾"));
    // A key found in the file is kept; a new one is made only when none can be read.
    EXPECT_EQ(s.accessKey(), QString("abcdefghjk"));

    // Written here, read by another process.
    s.setObsPort(8800);
    s.setSourceMode(SourceMode::fr);
    s.setMainLanguage("de");
    // The helper reads the file itself, so values still waiting in this store would be missed.
    store().flush();
    QProcess dump;
    dump.start(TAVRINO_SETTINGS_HELPER, {"dump", path()});
    ASSERT_TRUE(dump.waitForFinished(30000));
    const QJsonObject seen = QJsonDocument::fromJson(dump.readAllStandardOutput()).object();
    EXPECT_EQ(seen.value("obsPort").toInt(), 8800);
    EXPECT_EQ(seen.value("mainLanguage").toString(), QString("de"));
    // The mode, like the style, key and track below, was not assigned here; it has to survive the
    // rewriting of the file by this process.
    EXPECT_EQ(seen.value("publicMode").toString(), QString("named"));
    EXPECT_EQ(seen.value("style").toObject().value("fontSize").toDouble(), 72);
    EXPECT_EQ(seen.value("accessKey").toString(), QString("abcdefghjk"));
    EXPECT_EQ(seen.value("extraTracks").toArray().at(0).toObject().value("name").toString(), QString("嘉宾"));
}

// Stores damaged values beside good ones and checks three things: a damaged one reads as its
// default, its key is marked as unread, and the stored value itself stays as it was until the
// setting is assigned.
TEST_F(SettingsTest, UnreadableValuesFallBackWithoutLosingTheOthers)
{
    // One missing field is enough to make the whole object unreadable; the style then reads as the
    // default and is not filled in field by field.
    QJsonObject style13 = SubtitleStyle().toJson().toQt().toObject();
    style13.remove("clearAfter");
    QJsonObject brand4 = ViewerBrand{"a", "b", "c", "d", "e"}.toJson().toQt().toObject();
    brand4.remove("logoPath");
    // One unknown code spoils the list: it reads as the default of two languages, not as zh-Hans
    // alone.
    stored("targets", QJsonArray{"zh-Hans", "tlh"});
    stored("style.v2", style13);
    stored("viewerBrand", brand4);
    // An unknown mode that is text reads as official but is not marked, unlike the unknown source
    // mode on the next line.
    stored("publicMode", "quick");
    stored("sourceMode", "klingon");
    stored("activeRoomID", "not a uuid");
    stored("cleanSpoken", "no");                  // a flag with default true: only a Boolean counts
    stored("keepAwake", 0);
    stored("obsPort", "8000");
    stored("softSegment", "5");
    stored("inputChannel", 2.7);                   // read like an integer read
    // The unknown language in the second entry costs the whole list: the default display is read,
    // and the name "ok" is not kept.
    stored("displays", QJsonArray{QJsonObject{{"name", "ok"}}, QJsonObject{{"langs", QJsonArray{"xx"}}}});
    stored("extraTracks", "garbage");
    stored("glossary", QJsonObject{{"terms", QJsonArray{}}});   // "corrections" missing
    stored("cloudRoomTemplates", QJsonObject{{"r1", "nope"}});
    stored("mainTrackName", 42);
    stored("lowPower", true);                      // a good value among the bad ones
    stored("cloudRegionID", "eu");

    AppSettings& s = settings();
    EXPECT_EQ(s.targets(), (QList<TargetLang>{TargetLang::zhHans, TargetLang::en}));
    EXPECT_EQ(s.style(), SubtitleStyle());
    EXPECT_EQ(s.viewerBrand(), ViewerBrand());
    EXPECT_EQ(s.publicMode(), PublicMode::official);
    EXPECT_EQ(s.sourceMode(), SourceMode::auto_);
    EXPECT_FALSE(s.activeRoomID());
    EXPECT_TRUE(s.cleanSpoken());
    EXPECT_TRUE(s.keepAwake());
    EXPECT_EQ(s.obsPort(), 8765);
    EXPECT_EQ(s.softSegment(), 5.0);
    EXPECT_EQ(s.inputChannel(), 2);
    ASSERT_EQ(s.displays().size(), 1);
    EXPECT_EQ(s.displays().first().name, Localized::text("聚合屏幕"));
    EXPECT_TRUE(s.extraTracks().isEmpty());
    EXPECT_EQ(s.glossary(), Glossary());
    EXPECT_TRUE(s.cloudRoomTemplates().isEmpty());
    EXPECT_EQ(s.mainTrackName(), QString());
    EXPECT_TRUE(s.lowPower());
    EXPECT_EQ(s.cloudRegionID(), QString("eu"));
    // Every value that fell back is marked, lists and objects as well as
    // single values; "quick", a coerced number and the good values are not.
    QStringList unread = store().unreadKeys();
    // Sorted, because the order in which keys are marked depends on the order in which settings
    // are read. Of the 18 values stored above, 14 are marked; publicMode, inputChannel, lowPower
    // and cloudRegionID are not.
    unread.sort();
    EXPECT_EQ(unread.join(u' ').toStdString(),
              "activeRoomID cleanSpoken cloudRoomTemplates displays extraTracks glossary keepAwake mainTrackName "
              "obsPort softSegment sourceMode style.v2 targets viewerBrand");

    // Nothing is written back on a fallback: the damaged values stay stored.
    EXPECT_EQ(fileContent().value("publicMode").toString(), QString("quick"));
    // Both codes are still there, the unknown one included, though the setting read as its
    // default.
    EXPECT_EQ(fileContent().value("targets").toArray().size(), 2);

    struct Mode {
        QJsonValue stored;
        PublicMode read;
    };
    for (const Mode& m : {Mode{"off", PublicMode::off}, Mode{"named", PublicMode::named},
                          Mode{"", PublicMode::official}, Mode{QJsonValue(3), PublicMode::official}}) {
        // Each round stores the raw value and launches again. The reference s is dead after the
        // first relaunch, so from here on the object returned by relaunch() is used.
        stored("publicMode", m.stored);
        EXPECT_EQ(relaunch().publicMode(), m.read);
    }
    store().remove("publicMode");
    EXPECT_EQ(relaunch().publicMode(), PublicMode::official);
    stored("obsPort", 8765.5);
    EXPECT_EQ(relaunch().obsPort(), 8765);
}

// A single stored value that cannot be read is kept in a copy of the file
// before its setting is first replaced, as a list is; one that reads (or is
// coerced as its rule says) is replaced without a copy.
TEST_F(SettingsTest, ASingleValueThatDoesNotReadIsKeptAsideBeforeItIsReplaced)
{
    // The flag reads tells whether the stored value is accepted or coerced. All expectations
    // follow from it: when false, the key is marked and the file is copied at the first
    // assignment.
    struct Case {
        const char* key;
        QJsonValue stored;
        bool reads;
        std::function<void(AppSettings&)> assign;
    };
    // What reads depends on the setting. The port 8000.5 does not read, while the channel 2.7
    // becomes 2; "YES" is accepted for lowPower, whose default is false, while "yes" is not for
    // keepAwake, whose default is true.
    const std::vector<Case> cases{
        {"publicHostname", 42, false, [](AppSettings& s) { s.setPublicHostname("live.example.org"); }},
        {"obsPort", 8000.5, false, [](AppSettings& s) { s.setObsPort(9000); }},
        {"softSegment", "5", false, [](AppSettings& s) { s.setSoftSegment(3.0); }},
        {"keepAwake", "yes", false, [](AppSettings& s) { s.setKeepAwake(false); }},
        {"lowPower", QJsonArray{true}, false, [](AppSettings& s) { s.setLowPower(true); }},
        {"sourceMode", "klingon", false, [](AppSettings& s) { s.setSourceMode(SourceMode::auto_); }},
        {"publicMode", 3, false, [](AppSettings& s) { s.setPublicMode(PublicMode::off); }},
        {"publicHostname", "old.example.org", true, [](AppSettings& s) { s.setPublicHostname("live.example.org"); }},
        {"lowPower", "YES", true, [](AppSettings& s) { s.setLowPower(false); }},
        {"inputChannel", 2.7, true, [](AppSettings& s) { s.setInputChannel(1); }},
        {"publicMode", "quick", true, [](AppSettings& s) { s.setPublicMode(PublicMode::off); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + QJsonDocument(QJsonArray{c.stored}).toJson().toStdString());
        // Settings and store go before the files are removed, so nothing an old store still holds
        // can turn up in the next case's file.
        settings_.reset();
        store_.reset();
        QFile::remove(path());
        QFile::remove(path() + ".bad");
        stored("accessKey", "k");   // nothing else is written at launch
        stored(c.key, c.stored);
        store().flush();
        // The bytes on disk with the damaged value in them; the copy must match them exactly, not
        // just hold the same JSON.
        const QByteArray before = TestSupport::readFile(path());

        AppSettings& s = relaunch();
        EXPECT_EQ(store().unreadKeys().join(u' ').toStdString(), c.reads ? "" : c.key);
        // Launching and marking a value make no copy yet; the assignment does.
        EXPECT_FALSE(QFile::exists(path() + ".bad"));
        c.assign(s);
        store().flush();
        EXPECT_EQ(QFile::exists(path() + ".bad"), !c.reads);
        if (!c.reads) {
            EXPECT_EQ(store().unreadKeptAside(), path() + ".bad");
            EXPECT_EQ(TestSupport::readFile(path() + ".bad"), before);
        }
        // In both kinds of case the assignment itself went through to the file.
        EXPECT_NE(TestSupport::readFile(path()), before);
    }

    // An access key that is no text is replaced by a new one at launch: the
    // file as it was is kept first.
    settings_.reset();
    store_.reset();
    QFile::remove(path());
    QFile::remove(path() + ".bad");
    // Launching cannot go on without a key, so this setting is replaced with no call to a setter,
    // and the copy has to be made during the launch.
    stored("accessKey", 1234);
    store().flush();
    const QByteArray before = TestSupport::readFile(path());
    relaunch();
    store().flush();
    EXPECT_EQ(TestSupport::readFile(path() + ".bad"), before);
    EXPECT_TRUE(fileContent().value("accessKey").isString());
}

// Above a limit of terms the stored glossary is decoded while the program goes on. Whoever reads
// it early waits for the whole value, and an assignment made meanwhile wins over the stored one.
TEST_F(SettingsTest, ALargeStoredGlossaryIsDecodedMeanwhileAndReadWhole)
{
    Glossary large;
    // The loop includes the limit itself, so the glossary has one term more than is decoded on the
    // spot.
    for (int i = 0; i <= AppSettings::kDecodedOnTheSpot; ++i)
        large.terms.append(GlossaryTerm(QStringLiteral("术语%1").arg(i), {{"en", QStringLiteral("Term %1").arg(i)}}));
    large.corrections.append(Correction("kubernetis", "Kubernetes"));
    Glossary small;
    small.terms.append(large.terms.first());

    // The action runs between the launch and the first read. Doing nothing makes the read below
    // wait for the decoding; assigning puts the new value in place before the decoded one is taken
    // up.
    const struct {
        const char* what;
        std::function<void(AppSettings&)> act;   // before the decoding is taken up
        Glossary expected;
    } cases[] = {
        {"read at once (waits)", [](AppSettings&) {}, large},
        {"assigned meanwhile", [&](AppSettings& s) { s.setGlossary(small); }, small},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // On the second pass these are the settings of the first case; the large glossary is
        // stored again so that both cases start alike.
        settings().setGlossary(large);
        AppSettings& again = relaunch();
        EXPECT_TRUE(again.glossaryDecoding());
        QSignalSpy decoded(&again, &AppSettings::glossaryDecoded);
        c.act(again);
        // Reading takes up the decoded value, or finds the assigned one, and either way the
        // decoding counts as over right after it.
        EXPECT_EQ(again.glossary(), c.expected);
        EXPECT_FALSE(again.glossaryDecoding());
        // The signal still comes, and comes once, although the value was already settled above.
        // The check after it makes sure that a late result does not replace an assigned glossary.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return decoded.count() == 1; }, TestSupport::scaled(30'000)));
        EXPECT_EQ(again.glossary(), c.expected);
    }

    // A term without its text: the stored glossary cannot be read and reads
    // as the default, as any other stored value that cannot be read.
    settings().setGlossary(large);
    QJsonObject raw = fileContent().value("glossary").toObject();
    QJsonArray terms = raw.value("terms").toArray();
    QJsonObject first = terms.first().toObject();
    first.remove("source");
    terms.replace(0, first);
    raw.insert("terms", terms);
    // Only the settings are dropped here. The store stays open, takes the damaged value and then
    // serves the new settings.
    settings_.reset();
    stored("glossary", raw);
    AppSettings& broken = settings();
    // At launch the size alone decides, so a damaged glossary is also handed to the decoder; that
    // it does not read shows when its value is asked for.
    EXPECT_TRUE(broken.glossaryDecoding());
    EXPECT_EQ(broken.glossary(), Glossary());

    // At the limit it is decoded on the spot.
    Glossary limit;
    // Exactly as many terms as the limit allows, one fewer than in the large glossary.
    for (int i = 0; i < AppSettings::kDecodedOnTheSpot; ++i)
        limit.terms.append(large.terms.at(i));
    broken.setGlossary(limit);
    EXPECT_FALSE(relaunch().glossaryDecoding());
    EXPECT_EQ(settings().glossary(), limit);
}

// A large stored glossary assigned while it is still being decoded: one
// that turns out not to read is kept in a copy of the file before the
// assignment replaces it; one that reads keeps nothing.
TEST_F(SettingsTest, ALargeGlossaryAssignedWhileDecodingIsKeptAsideOnlyWhenItDoesNotRead)
{
    Glossary large;
    for (int i = 0; i <= AppSettings::kDecodedOnTheSpot; ++i)
        large.terms.append(GlossaryTerm(QStringLiteral("术语%1").arg(i), {{"en", QStringLiteral("Term %1").arg(i)}}));
    Glossary small;
    small.terms.append(large.terms.first());
    const QJsonObject sound = large.toJson().toQt().toObject();
    QJsonArray terms = sound.value("terms").toArray();
    // A term well inside the list, so a check of the first terms would not find the damage. The
    // limit must be at least 100, or there would be no term at this index.
    QJsonObject term = terms.at(100).toObject();
    // The term keeps its shape, but a translation is a number where text is needed; that one value
    // makes the whole glossary unreadable.
    term.insert("translations", QJsonObject{{"en", 42}});
    terms.replace(100, term);
    QJsonObject broken = sound;
    broken.insert("terms", terms);

    for (const bool reads : {true, false}) {
        SCOPED_TRACE(reads ? "reads" : "does not read");
        // Written to the store that is open at this point; relaunch() below drops any settings
        // built over it and reads the value afresh.
        stored("glossary", reads ? sound : broken);
        store().flush();
        const QByteArray before = TestSupport::readFile(path());
        AppSettings& again = relaunch();
        ASSERT_TRUE(again.glossaryDecoding());
        // The checks below follow without any waiting, so the setter itself has to learn whether
        // the old value reads, and make the copy, before it replaces it.
        again.setGlossary(small);
        EXPECT_EQ(store().unreadKeys(), reads ? QStringList() : QStringList{"glossary"});
        EXPECT_EQ(QFile::exists(path() + ".bad"), !reads);
        if (!reads) {
            EXPECT_EQ(store().unreadKeptAside(), path() + ".bad");
            // The copy holds the file as it was before this launch, with the broken glossary in
            // it.
            EXPECT_EQ(TestSupport::readFile(path() + ".bad"), before);
        }
        EXPECT_EQ(again.glossary(), small);
        EXPECT_EQ(fileContent().value("glossary").toObject().value("terms").toArray().size(), 1);
    }
}

// At the first launch without the flag a stored clearAfter of 15 becomes 0. Other values stay: 10
// is still 10 and 0 is still 0.
TEST_F(SettingsTest, ClearAfterMigrationRunsOnce)
{
    struct Case {
        double stored;
        double after;
    };
    for (const Case c : {Case{15, 0}, Case{10, 10}, Case{0, 0}}) {
        SubtitleStyle style;
        style.clearAfter = c.stored;
        stored("style.v2", style.toJson().toQt());
        // The flag is set by the previous launch, so it has to be taken out for the migration to
        // run in this round.
        store().remove("migrated.clearAfter.v31");
        AppSettings& s = relaunch();
        EXPECT_EQ(s.style().clearAfter, c.after) << c.stored;
        // The new value must be in the file as well, because the flag keeps later launches from
        // changing it.
        EXPECT_EQ(fileContent().value("style.v2").toObject().value("clearAfter").toDouble(), c.after);
        EXPECT_EQ(fileContent().value("migrated.clearAfter.v31"), QJsonValue(true));
    }
    // Once the flag is set a stored 15 stays.
    SubtitleStyle fifteen;
    fifteen.clearAfter = 15;
    stored("style.v2", fifteen.toJson().toQt());
    // The loop's last launch left the flag in place, so a 15 chosen later is the user's own value
    // and must not turn into 0.
    EXPECT_EQ(relaunch().style().clearAfter, 15);
}

// Setters do not compare with the current value: assigning an equal one still writes the key and
// sends the signals.
TEST_F(SettingsTest, EveryAssignmentWritesAndSignalsEvenWhenUnchanged)
{
    AppSettings& s = settings();
    QSignalSpy any(&s, &AppSettings::changed);
    QSignalSpy port(&s, &AppSettings::obsPortChanged);
    QSignalSpy style(&s, &AppSettings::styleChanged);

    // The key is taken out behind the settings' back, so its return to the file proves that an
    // equal value was written.
    store().remove("obsPort");
    s.setObsPort(s.obsPort());   // same value
    EXPECT_EQ(fileContent().value("obsPort").toInt(), 8765);
    ASSERT_EQ(port.count(), 1);
    EXPECT_EQ(port.first().first().toInt(), 8765);

    SubtitleStyle bigger = s.style();
    bigger.fontSize = 60;
    s.setStyle(bigger);
    s.setStyle(bigger);
    EXPECT_EQ(style.count(), 2);
    EXPECT_EQ(fileContent().value("style.v2").toObject().value("fontSize").toDouble(), 60);
    // One port assignment and two style assignments make three general signals.
    EXPECT_EQ(any.count(), 3);
    EXPECT_EQ(port.count(), 1);   // other properties' signals stay quiet
}

// JSON has no form for infinity or NaN. Such a value is not written, so the last good one, 30,
// stays in the file, and a setting that was never stored gets no key at all.
TEST_F(SettingsTest, ValueWithoutAJsonFormLeavesTheStoredOneAlone)
{
    AppSettings& s = settings();
    SubtitleStyle style;
    style.fontSize = 30;
    s.setStyle(style);
    style.fontSize = std::numeric_limits<double>::infinity();
    s.setStyle(style);
    s.setVadSensitivity(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(fileContent().value("style.v2").toObject().value("fontSize").toDouble(), 30);
    EXPECT_FALSE(fileContent().contains("vadSensitivity"));
    EXPECT_EQ(relaunch().style().fontSize, 30);
}

// The main language is kept in two settings. A code that SourceMode knows, such as de, sets the
// mode and clears sourceExtended; another, such as sv, goes to sourceExtended and leaves the mode
// at de. When both hold something, sourceExtended decides.
TEST_F(SettingsTest, MainLanguage)
{
    AppSettings& s = settings();
    // Filled first, so that clearing it by the next call can be seen.
    s.setSourceExtended("xx");
    s.setMainLanguage("de");
    EXPECT_EQ(s.sourceMode(), SourceMode::de);
    EXPECT_EQ(s.sourceExtended(), QString());
    EXPECT_EQ(s.mainLanguage(), QString("de"));
    s.setMainLanguage("sv");
    EXPECT_EQ(s.sourceExtended(), QString("sv"));
    EXPECT_EQ(s.sourceMode(), SourceMode::de);
    EXPECT_EQ(s.mainLanguage(), QString("sv"));
    EXPECT_EQ(fileContent().value("sourceExtended").toString(), QString("sv"));
    EXPECT_EQ(fileContent().value("sourceMode").toString(), QString("de"));
    s.setMainLanguage("auto");
    // With "sv" still in sourceExtended this would read "sv", so choosing auto has to clear it
    // too.
    EXPECT_EQ(s.mainLanguage(), QString("auto"));
}

TEST_F(SettingsTest, DisplaysTracksAndLanguages)
{
    AppSettings& s = settings();
    DisplayConfig a, b;
    a.langs = {TargetLang::en, TargetLang::ja, TargetLang::zhHans};
    s.setDisplays({a, b});
    s.setOpenDisplays({a.id, b.id, a.id});
    // The languages of the display that are also targets, in the display's order. The default
    // targets are zh-Hans and en, so ja drops out and en stays ahead of zh-Hans.
    EXPECT_EQ(s.effectiveLangs(a), (QList<TargetLang>{TargetLang::en, TargetLang::zhHans}));
    EXPECT_TRUE(s.effectiveLangs(b).isEmpty());
    EXPECT_EQ(s.display(b.id), b);
    EXPECT_FALSE(s.display(QUuid::createUuid()));

    QSignalSpy displays(&s, &AppSettings::displaysChanged);
    QSignalSpy open(&s, &AppSettings::openDisplaysChanged);
    // Both keys are taken out of the store, so that finding them in the file again proves the call
    // below wrote them.
    store().remove("displays");
    store().remove("openDisplays");
    s.removeDisplay(QUuid::createUuid());   // no match: both keys are still written
    EXPECT_EQ(displays.count(), 1);
    EXPECT_EQ(open.count(), 1);
    EXPECT_EQ(fileContent().value("displays").toArray().size(), 2);
    // The id of the first display was given twice, and the list is stored as given: three entries
    // for two displays.
    EXPECT_EQ(fileContent().value("openDisplays").toArray().size(), 3);

    s.removeDisplay(a.id);
    EXPECT_EQ(s.displays(), QList<DisplayConfig>{b});
    // Both entries of the removed display are gone, not just the first one.
    EXPECT_EQ(s.openDisplays(), QList<QUuid>{b.id});
    EXPECT_EQ(relaunch().openDisplays(), QList<QUuid>{b.id});

    // The disabled track is put first, so returning the head of the list or all of it would fail.
    InputTrack on, off;
    off.enabled = false;
    settings().setExtraTracks({off, on});
    EXPECT_EQ(settings().activeExtraTracks(), QList<InputTrack>{on});
}

// Choosing a language also writes AppleLanguages with that one code. Going back to the empty
// choice removes AppleLanguages but keeps uiLanguage as stored empty text.
TEST_F(SettingsTest, InterfaceLanguage)
{
    AppSettings& s = settings();
    QSignalSpy spy(&s, &AppSettings::uiLanguageChanged);
    s.setUiLanguage("ja");
    EXPECT_EQ(s.uiLanguage(), QString("ja"));
    EXPECT_EQ(fileContent().value("AppleLanguages").toArray(), QJsonArray{"ja"});
    s.setUiLanguage("");
    EXPECT_EQ(fileContent().value("uiLanguage").toString(), QString(""));
    EXPECT_FALSE(fileContent().contains("AppleLanguages"));
    EXPECT_EQ(spy.count(), 2);

    // Compared as a list, so the order of the rows counts as well as the codes.
    QStringList codes;
    for (const auto& row : AppSettings::uiLanguages())
        codes << row.code;
    EXPECT_EQ(codes, (QStringList{"zh-Hans", "zh-Hant", "en", "ja", "ko"}));

    // A known code gives its own name, whatever the system prefers. Otherwise the preferred locale
    // decides: the script part picks the Chinese form, so zh-Hant-TW is traditional while zh-HK is
    // simplified, and fr, which has no row, gives English. The code de is no interface language,
    // so ko-KR is used.
    struct Case {
        const char* code;
        const char* preferred;
        const char* name;
    };
    const Case cases[] = {
        {"ko", "en", "한국어"},
        {"zh-Hant", "en", "繁體中文"},
        {"", "zh-HK", "简体中文"},
        {"", "zh-Hant-TW", "繁體中文"},
        {"", "en-GB", "English"},
        {"", "fr", "English"},
        {"", "ja-JP", "日本語"},
        {"de", "ko-KR", "한국어"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppSettings::interfaceLanguageName(c.code, QString(c.preferred)), QString::fromUtf8(c.name))
            << c.code << " / " << c.preferred;
}

// The keys are random, but the checks are steady for even draws: one character is missed by 4000
// draws with a chance of (30/31)^4000, and two equal keys among 400 are about as unlikely with
// 31^10 possible ones.
TEST(AppSettingsStatic, RandomKeysUseTheWholeAlphabetOnly)
{
    QSet<QString> keys;
    QSet<QChar> seen;
    for (int i = 0; i < 400; ++i) {
        const QString key = AppSettings::randomKey();
        ASSERT_EQ(key.size(), 10);
        ASSERT_TRUE(onlyKeyAlphabet(key)) << key.toStdString();
        keys.insert(key);
        for (QChar c : key)
            seen.insert(c);
    }
    EXPECT_EQ(keys.size(), 400);
    EXPECT_EQ(seen.size(), 31);   // 4000 draws reach every character
}

// The names are matched with their case, so "Dark" is unknown and reads as system.
TEST(AppSettingsStatic, AppearanceModes)
{
    EXPECT_EQ(AppAppearance::mode("light"), AppAppearance::Mode::light);
    EXPECT_EQ(AppAppearance::mode("dark"), AppAppearance::Mode::dark);
    EXPECT_EQ(AppAppearance::mode("system"), AppAppearance::Mode::system);
    EXPECT_EQ(AppAppearance::mode("Dark"), AppAppearance::Mode::system);
}

// Tokens and proof keys go to the secret store and never to the defaults file. They are read from
// there at the next launch and removed when emptied or when their room is dropped.
TEST_F(SettingsTest, SecretsStayOutOfTheDefaultsFile)
{
    AppSettings& s = settings();
    s.setTunnelToken("tunnel-secret");
    s.setOfficialToken("official-secret");
    CloudRoom room{"r1", "Room", "", "h", "k", "u", "s", "e", QString("proof-secret")};
    s.setCloudRooms({room});

    // The bytes are read directly below, so anything still waiting must be on disk first, or a
    // leaked secret would go unseen.
    store().flush();
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The raw bytes are searched for the names of the two token keys too, so even an empty entry
    // for a token would fail.
    for (const char* secret : {"tunnel-secret", "official-secret", "proof-secret", "tunnelToken", "officialToken"})
        EXPECT_FALSE(bytes.contains(secret)) << secret;
    EXPECT_EQ(secrets_.items().value("tunnelToken"), QString("tunnel-secret"));
    EXPECT_EQ(secrets_.items().value("officialToken"), QString("official-secret"));
    // The name of the entry contains the room's id, so rooms do not overwrite each other's keys.
    EXPECT_EQ(secrets_.items().value("cloudRoom.r1.proofKey"), QString("proof-secret"));

    AppSettings& again = relaunch();
    EXPECT_EQ(again.tunnelToken(), QString("tunnel-secret"));
    EXPECT_EQ(again.officialToken(), QString("official-secret"));
    ASSERT_EQ(again.cloudRooms().size(), 1);
    EXPECT_EQ(again.cloudRooms().first().proofKey, QString("proof-secret"));

    // Emptied tokens and dropped rooms leave nothing behind.
    again.setTunnelToken("");
    again.setCloudRooms({});
    EXPECT_FALSE(secrets_.items().contains("tunnelToken"));
    EXPECT_FALSE(secrets_.items().contains("cloudRoom.r1.proofKey"));
    EXPECT_EQ(relaunch().tunnelToken(), QString());
}

TEST_F(SettingsTest, ProofKeyFoundInTheDefaultsFileMovesToTheSecretStore)
{
    CloudRoom room{"r2", "Room", "", "h", "k", "u", "s", "e", QString("old-proof")};
    // Called without an argument, toJson() puts the proof key in the JSON, which gives a file that
    // still has the key in it.
    stored("cloudRooms", QJsonArray{room.toJson().toQt()});
    AppSettings& s = settings();
    EXPECT_EQ(s.cloudRooms().first().proofKey, QString("old-proof"));
    // Assigning the unchanged list is enough to move the key: it is written to the secret store
    // and left out of the rooms written to the file.
    s.setCloudRooms(s.cloudRooms());
    EXPECT_FALSE(QJsonDocument(fileContent()).toJson().contains("old-proof"));
    EXPECT_EQ(secrets_.items().value("cloudRoom.r2.proofKey"), QString("old-proof"));
}

// When the secret store refuses a write, one signal tells of it and the value serves for the
// current run alone. It is not put in the defaults file instead, so the next launch finds no
// token.
TEST_F(SettingsTest, StorageFailuresAreReported)
{
    AppSettings& s = settings();
    QSignalSpy failures(&s, &AppSettings::storageFailed);
    secrets_.setAvailable(false);
    s.setOfficialToken("t");
    EXPECT_EQ(failures.count(), 1);
    EXPECT_EQ(s.officialToken(), QString("t"));   // kept for this run
    secrets_.setAvailable(true);
    EXPECT_EQ(relaunch().officialToken(), QString());
}

// Compares the keys in the file with a fixed list, both ways. A new setting must be added to the
// list and assigned below, and a renamed key fails here before it loses stored values.
TEST_F(SettingsTest, EveryKeyWrittenIsDeclaredOnce)
{
    // The keys of the user-defaults store, one per setting, as other
    // versions of the program read and write them.
    const QStringList declared{
        "inputDeviceUID", "lowPower", "sourceMode", "sourceExtended", "inputChannel", "mainTrackName",
        "extraTracks", "primaryLangs", "cleanSpoken", "softSegment", "vadSensitivity", "voiceProcessing",
        "learnFromEdits", "keepAwake", "showInDock", "targets", "glossary", "enabledPacks", "onDemand",
        "viewerRequests", "autoEnableRequested", "onlineMode", "cloudRegionID", "cloudCustomURL", "appearance",
        "cloudASR", "style.v2", "displays", "openDisplays", "templates", "obsEnabled", "obsPort",
        "obsAllowLAN", "obsTransparent", "publicMode", "publicHostname", "accessKey", "rooms", "activeRoomID",
        "activeCloudRoomID", "cloudRoomTemplates", "viewerBrand", "transcriptEnabled", "transcriptFolder",
        "transcriptSRT", "cloudRooms", "migrated.clearAfter.v31", "uiLanguage", "AppleLanguages"};

    // Assign every property (its own value back) and the interface language:
    // each key written must be one of these, and each of these is written.
    AppSettings& s = settings();
    // It has to be a real code: the empty choice would remove AppleLanguages, which the list
    // expects.
    s.setUiLanguage("ja");
    // An optional setting without a value has its key removed, so this one and the two active room
    // ids get a value in place of their own.
    s.setInputDeviceUID(QString("mic"));
    s.setLowPower(s.lowPower());
    s.setSourceMode(s.sourceMode());
    s.setSourceExtended(s.sourceExtended());
    s.setInputChannel(s.inputChannel());
    s.setMainTrackName(s.mainTrackName());
    s.setExtraTracks(s.extraTracks());
    s.setPrimaryLangs(s.primaryLangs());
    s.setCleanSpoken(s.cleanSpoken());
    s.setSoftSegment(s.softSegment());
    s.setVadSensitivity(s.vadSensitivity());
    s.setVoiceProcessing(s.voiceProcessing());
    s.setLearnFromEdits(s.learnFromEdits());
    s.setKeepAwake(s.keepAwake());
    s.setShowInDock(s.showInDock());
    s.setTargets(s.targets());
    s.setGlossary(s.glossary());
    s.setEnabledPacks(s.enabledPacks());
    s.setOnDemand(s.onDemand());
    s.setViewerRequests(s.viewerRequests());
    s.setAutoEnableRequested(s.autoEnableRequested());
    s.setOnlineMode(s.onlineMode());
    s.setCloudRegionID(s.cloudRegionID());
    s.setCloudCustomURL(s.cloudCustomURL());
    s.setAppearance(s.appearance());
    s.setCloudASR(s.cloudASR());
    s.setStyle(s.style());
    s.setDisplays(s.displays());
    s.setOpenDisplays(s.openDisplays());
    s.setTemplates(s.templates());
    s.setObsEnabled(s.obsEnabled());
    s.setObsPort(s.obsPort());
    s.setObsAllowLAN(s.obsAllowLAN());
    s.setObsTransparent(s.obsTransparent());
    s.setPublicMode(s.publicMode());
    // This token and the official one below go to the secret store; their names are not in the
    // list, so writing them to the file would fail the comparison.
    s.setTunnelToken("t");
    s.setPublicHostname(s.publicHostname());
    s.setOfficialToken("o");
    s.setAccessKey(s.accessKey());
    s.setRooms(s.rooms());
    s.setActiveRoomID(QUuid::createUuid());
    s.setCloudRooms(s.cloudRooms());
    s.setActiveCloudRoomID(QString("r"));
    s.setCloudRoomTemplates(s.cloudRoomTemplates());
    s.setViewerBrand(s.viewerBrand());
    s.setTranscriptEnabled(s.transcriptEnabled());
    s.setTranscriptFolder(s.transcriptFolder());
    s.setTranscriptSRT(s.transcriptSRT());

    QStringList written = fileContent().keys();
    QStringList expected = declared;
    // Sorted, as the list is in the order of the settings. Keys in the file are unique, so a name
    // declared twice would also make the two lists differ.
    written.sort();
    expected.sort();
    EXPECT_EQ(written, expected);
}

// The settings can be used before the secret store has answered. Answers fill in what is still
// untouched and send signals for it; whatever was assigned in the meantime is newer and stays.
TEST_F(SettingsTest, SecretsArriveAfterConstructionWithTheirSignals)
{
    secrets_.write("tunnelToken", "stored-tunnel");
    secrets_.write("officialToken", "stored-official");
    secrets_.write("cloudRoom.r1.proofKey", "proof-1");
    secrets_.write("cloudRoom.r2.proofKey", "proof-2");
    const CloudRoom r1{"r1", "One", "", "h", "k", "u", "s", "e", std::nullopt};
    const CloudRoom r2{"r2", "Two", "", "h", "k", "u", "s", "e", std::nullopt};
    // Written without proof keys, so the keys can reach the rooms from the secret store alone.
    stored("cloudRooms", QJsonArray{r1.toJson(false).toQt(), r2.toJson(false).toQt()});
    // Reads asked from now on wait until answerHeldReads(), which lets the test act in between. It
    // must be set before the settings are built, as they ask while being constructed.
    secrets_.holdReads(true);

    AppSettings& s = settings();
    EXPECT_TRUE(s.secretsPending());
    // One read for each of the two tokens and one for each of the two rooms.
    EXPECT_EQ(secrets_.heldReads(), 4);
    EXPECT_EQ(s.tunnelToken(), QString());
    EXPECT_FALSE(s.cloudRooms().first().proofKey);
    QSignalSpy tunnel(&s, &AppSettings::tunnelTokenChanged);
    QSignalSpy official(&s, &AppSettings::officialTokenChanged);
    QSignalSpy rooms(&s, &AppSettings::cloudRoomsChanged);
    QSignalSpy loaded(&s, &AppSettings::secretsLoaded);

    // Assigned before the keychain answered: newer than what it holds.
    s.setOfficialToken("typed-official");
    s.setCloudRooms({r1});   // r2 dropped while its key is being read
    ASSERT_EQ(official.count(), 1);
    ASSERT_EQ(rooms.count(), 1);
    EXPECT_EQ(loaded.count(), 0);

    // Delivers all four answers: the tunnel token is taken over, the official token is ignored
    // because one was typed, the first room gets its key, and the key of the dropped room is
    // removed from the store.
    secrets_.answerHeldReads();
    EXPECT_FALSE(s.secretsPending());
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(s.tunnelToken(), QString("stored-tunnel"));
    ASSERT_EQ(tunnel.count(), 1);
    EXPECT_EQ(tunnel.first().first().toString(), QString("stored-tunnel"));
    EXPECT_EQ(s.officialToken(), QString("typed-official"));
    // Still the one signal from the assignment, since the late answer changed nothing.
    EXPECT_EQ(official.count(), 1);
    EXPECT_EQ(secrets_.items().value("officialToken"), QString("typed-official"));
    ASSERT_EQ(s.cloudRooms().size(), 1);
    EXPECT_EQ(s.cloudRooms().first().proofKey, QString("proof-1"));
    // One signal for dropping the second room and one for the proof key that arrived for the
    // first.
    EXPECT_EQ(rooms.count(), 2);
    EXPECT_FALSE(secrets_.items().contains("cloudRoom.r2.proofKey"));
    EXPECT_EQ(secrets_.items().value("cloudRoom.r1.proofKey"), QString("proof-1"));

    // The key that arrived late is known as stored: dropping the room now removes it.
    s.setCloudRooms({});
    EXPECT_FALSE(secrets_.items().contains("cloudRoom.r1.proofKey"));
    // The shared start of both proof keys, so one search covers the two rooms.
    EXPECT_FALSE(QJsonDocument(fileContent()).toJson().contains("proof-"));
}

