/*
 * Checks the settings value types against their JSON forms: what they write, what they read back
 * and what they refuse. Stored fixtures or inline JSON are parsed, decoded into a value, then
 * written and parsed again, so comparisons cover the real text and not just an object in memory.
 * Refusals are made by taking a valid object and removing or replacing one key, which ties a
 * failure to that key. Titles depend on the current language, which is shared state that the last
 * test changes.
 */
#include "base/Json.h"
#include "base/Localized.h"
#include "settings/CloudRoom.h"
#include "settings/DisplayConfig.h"
#include "settings/InputTrack.h"
#include "settings/LiveRoom.h"
#include "settings/OriginalPosition.h"
#include "settings/ProTemplate.h"
#include "settings/PublicMode.h"
#include "settings/RGBA.h"
#include "settings/SubtitleStyle.h"
#include "settings/ValueJson.h"

#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Reads one settings fixture. The check is not fatal because a function that returns a value
// cannot use ASSERT, so after a failure the test carries on with an empty object.
QJsonObject fixture(const char* name)
{
    auto o = Json::parseObject(TestSupport::readFile(TestSupport::fixturePath(QString("settings/") + name)));
    EXPECT_TRUE(o) << name;
    return o.value_or(QJsonObject());
}

QJsonObject parse(const char* json)
{
    auto o = Json::parseObject(QByteArray(json));
    EXPECT_TRUE(o) << json;
    return o.value_or(QJsonObject());
}

// Writes the value to bytes and parses them again, so a test sees what a reader of the stored text
// would see. Text that cannot be parsed becomes an empty object, which then differs from any
// fixture with keys.
QJsonObject encoded(const Json::Value& v)
{
    return Json::parseObject(Json::write(v)).value_or(QJsonObject());
}

// Takes the object by value, so the caller's copy keeps the key and can be used again for the next
// one.
QJsonObject without(QJsonObject o, const QString& key)
{
    o.remove(key);
    return o;
}

} // namespace

TEST(RGBA, CssText)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        RGBA colour;
        const char* css;
    };
    // Channels are scaled by 255 and rounded: 0.82 gives 209.1, so 209, and -0.1 gives -25.5, so
    // -26. A modest overshoot is kept, as 1.2 gives 306, but infinite or huge values end at 0 or
    // 255, and not-a-number becomes 0. Alpha is not scaled and has three decimals; 1.5 stays,
    // while infinity becomes 1.
    const Case cases[] = {
        {{0.82, 0.82, 0.82, 1}, "rgba(209,209,209,1.000)"},
        {{1, 1, 1, 0.5}, "rgba(255,255,255,0.500)"},
        {{0.5, 0.5, 0.5, 0.25}, "rgba(128,128,128,0.250)"},   // 127.5 rounds away from zero
        {{0, 0, 0, 0}, "rgba(0,0,0,0.000)"},
        {{1.2, -0.1, 0.0019, 1.5}, "rgba(306,-26,0,1.500)"},   // outside 0…1: as computed
        {{nan, inf, -inf, nan}, "rgba(0,255,0,0.000)"},
        {{1e300, -1e300, 0, inf}, "rgba(255,0,0,1.000)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.colour.css(), QString(c.css));

    // Pages read the text as CSS: never a decimal comma.
    TestSupport::DecimalCommaLocale comma;
    // Without a locale that really uses the decimal comma, the second pass would only repeat the
    // first and prove nothing, so the test stops here.
    ASSERT_TRUE(comma.active()) << "de_DE.UTF-8 is missing: run scripts/setup --tests";
    for (const Case& c : cases)
        EXPECT_EQ(c.colour.css(), QString(c.css)) << "under de_DE";
}

TEST(RGBA, JsonNeedsFourNumbers)
{
    // All four channels must be present as JSON numbers. A missing alpha is not taken as opaque,
    // the text "1" is not converted, and the CSS form is output only.
    EXPECT_EQ(RGBA::fromJson(parse(R"({"r":0.1,"g":0.2,"b":0.3,"a":1})")), (RGBA{0.1, 0.2, 0.3, 1}));
    EXPECT_FALSE(RGBA::fromJson(parse(R"({"r":0.1,"g":0.2,"b":0.3})")));
    EXPECT_FALSE(RGBA::fromJson(parse(R"({"r":"1","g":0.2,"b":0.3,"a":1})")));
    EXPECT_FALSE(RGBA::fromJson(QJsonValue("rgba(0,0,0,1)")));
}

TEST(SubtitleStyle, DefaultMatchesTheStoredFormKeyByKey)
{
    // Whole objects are compared, so a key added to the style or dropped from it fails here as
    // surely as a changed default does.
    const QJsonObject expected = fixture("default-style.json");
    EXPECT_EQ(encoded(SubtitleStyle().toJson()), expected);
    EXPECT_EQ(SubtitleStyle::fromJson(expected), SubtitleStyle());
}

TEST(SubtitleStyle, EveryKeyIsRequiredAndTyped)
{
    const QJsonObject full = fixture("default-style.json");
    // Guards the loop below: with an empty fixture it would run zero times and pass. A new style
    // key has to be added to the fixture and to this count.
    ASSERT_EQ(full.size(), 14);
    for (const QString& key : full.keys())
        EXPECT_FALSE(SubtitleStyle::fromJson(without(full, key))) << key.toStdString();

    // Near misses that a lenient reader would convert: a number as text, 1 for true, a fraction
    // for a whole number. The colour lacks its alpha, so a failure inside a nested value must fail
    // the whole style.
    const std::pair<const char*, QJsonValue> wrongTypes[] = {
        {"fontSize", "48"},
        {"bold", 1},
        {"maxEntries", 2.5},
        {"alignment", QJsonValue::Null},
        {"textColor", QJsonObject{{"r", 1}, {"g", 1}, {"b", 1}}},
    };
    for (const auto& [key, value] : wrongTypes) {
        QJsonObject o = full;
        o.insert(key, value);
        EXPECT_FALSE(SubtitleStyle::fromJson(o)) << key;
    }
}

TEST(SubtitleStyle, BoxAlignment)
{
    struct Case {
        const char* alignment;
        const char* vertical;
        Qt::Alignment box;
    };
    // Only the exact word "center" centres horizontally; other texts, "right" among them, fall
    // back to the leading edge. Vertically "top" and "center" are known and the rest means bottom,
    // so "middle" is bottom, not centre.
    const Case cases[] = {
        {"center", "top", Qt::AlignTop | Qt::AlignHCenter},
        {"center", "center", Qt::AlignVCenter | Qt::AlignHCenter},
        {"center", "bottom", Qt::AlignBottom | Qt::AlignHCenter},
        {"center", "middle", Qt::AlignBottom | Qt::AlignHCenter},
        {"leading", "top", Qt::AlignTop | Qt::AlignLeading},
        {"leading", "center", Qt::AlignVCenter | Qt::AlignLeading},
        {"leading", "elsewhere", Qt::AlignBottom | Qt::AlignLeading},
        {"right", "bottom", Qt::AlignBottom | Qt::AlignLeading},
    };
    for (const Case& c : cases) {
        SubtitleStyle s;
        s.alignment = c.alignment;
        s.vertical = c.vertical;
        EXPECT_EQ(s.boxAlignment(), c.box) << c.alignment << "/" << c.vertical;
    }
}

TEST(OriginalPosition, CasesRawTextsAndTitles)
{
    // The order is part of the check, and the check is fatal because the loop below indexes the
    // list by position.
    ASSERT_EQ(OriginalPositions::allCases(),
              (QList<OriginalPosition>{OriginalPosition::top, OriginalPosition::bottom, OriginalPosition::hidden}));
    const char* raws[] = {"top", "bottom", "hidden"};
    const char* titles[] = {"原文在上", "原文在下", "不显示原文"};
    for (int i = 0; i < 3; ++i) {
        const OriginalPosition p = OriginalPositions::allCases()[i];
        EXPECT_EQ(OriginalPositions::rawValue(p), QString(raws[i]));
        EXPECT_EQ(OriginalPositions::fromRaw(raws[i]), p);
        // The expected title goes through the same lookup, so this holds in whatever language is
        // current.
        EXPECT_EQ(OriginalPositions::title(p), Localized::text(titles[i]));
    }
    // Raw texts match exactly, including case, and an empty text is no position rather than the
    // default one.
    EXPECT_FALSE(OriginalPositions::fromRaw("Top"));
    EXPECT_FALSE(OriginalPositions::fromRaw(""));
}

TEST(DisplayConfig, FullFormRoundTripsKeyByKey)
{
    const QJsonObject stored = fixture("display-full.json");
    auto d = DisplayConfig::fromJson(stored);
    ASSERT_TRUE(d);
    // The id's text form is upper case without braces, unlike the text QUuid makes by itself.
    EXPECT_EQ(Json::uuidText(d->id), QString("5A1F7C2E-9B3D-4E6A-8F10-2C4D6E8F0A1B"));
    EXPECT_EQ(d->langs, (QList<TargetLang>{TargetLang::en, TargetLang::ja, TargetLang::zhHans}));
    EXPECT_EQ(d->originalPosition, OriginalPosition::bottom);
    EXPECT_EQ(d->maxEntries, 3);
    EXPECT_EQ(encoded(d->toJson()), stored);
}

TEST(DisplayConfig, MissingKeysTakeTheirDefaults)
{
    // A single key is enough. The id is made up while decoding, and alignment, vertical and
    // maxEntries stay unset, which is different from holding a default value.
    auto d = DisplayConfig::fromJson(parse(R"({"name":"A"})"));
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->id.isNull());
    EXPECT_EQ(d->name, QString("A"));
    EXPECT_TRUE(d->langs.isEmpty());
    EXPECT_EQ(d->originalPosition, OriginalPosition::top);
    EXPECT_FALSE(d->alignment);
    EXPECT_FALSE(d->vertical);
    EXPECT_FALSE(d->maxEntries);
    EXPECT_FALSE(d->newestOnTop);
    EXPECT_EQ(d->topMargin, 0);
    EXPECT_EQ(d->bottomMargin, 0);
    // Without overrides they are left out; the older key is never written.
    EXPECT_EQ(encoded(d->toJson()).keys(),
              (QStringList{"bottomMargin", "id", "langs", "name", "newestOnTop", "originalPosition", "topMargin"}));

    // Even an empty object is a valid display. Its name is the localized default, and its id
    // differs from the one above because each decoding without an id makes a new one.
    auto unnamed = DisplayConfig::fromJson(QJsonObject());
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->name, Localized::text("屏幕"));
    EXPECT_NE(unnamed->id, d->id);
}

TEST(DisplayConfig, OlderShowOriginalKey)
{
    struct Case {
        const char* json;
        OriginalPosition position;
    };
    // The older key counts only when originalPosition is absent: false then means hidden and true
    // means top. With both present the newer key wins, so showOriginal false with "top" still
    // gives top.
    const Case cases[] = {
        {R"({"showOriginal":false})", OriginalPosition::hidden},
        {R"({"showOriginal":true})", OriginalPosition::top},
        {R"({"showOriginal":true,"originalPosition":"bottom"})", OriginalPosition::bottom},
        {R"({"showOriginal":false,"originalPosition":"top"})", OriginalPosition::top},
    };
    for (const Case& c : cases) {
        auto d = DisplayConfig::fromJson(parse(c.json));
        ASSERT_TRUE(d) << c.json;
        EXPECT_EQ(d->originalPosition, c.position) << c.json;
        EXPECT_FALSE(encoded(d->toJson()).contains("showOriginal"));
    }
}

TEST(DisplayConfig, PresentKeysWithBadValuesFail)
{
    // Defaults are for absent keys only. A key that is there with a wrong type or an unknown word
    // fails the display instead of being quietly replaced, and that includes the older
    // showOriginal key.
    const char* bad[] = {
        R"({"langs":["en","xx"]})",
        R"({"langs":"en"})",
        R"({"originalPosition":"left"})",
        R"({"id":"not-a-uuid"})",
        R"({"id":42})",
        R"({"name":7})",
        R"({"maxEntries":1.5})",
        R"({"newestOnTop":"yes"})",
        R"({"topMargin":"5"})",
        R"({"showOriginal":"no"})",
    };
    // Each text holds one key, and the others may be absent, so the bad value is the only possible
    // cause of the refusal.
    for (const char* json : bad)
        EXPECT_FALSE(DisplayConfig::fromJson(parse(json))) << json;
}

TEST(DisplayConfig, OneBadDisplayFailsTheWholeList)
{
    const QJsonObject good = fixture("display-full.json");
    auto list = ValueJson::decodeList<DisplayConfig>(QJsonArray{good, QJsonObject{{"name", "B"}}},
                                                     DisplayConfig::fromJson);
    // The second entry has only a name and still counts, because missing keys take defaults. An
    // unknown language in one entry gives no list at all, not a list that is one shorter.
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 2);
    EXPECT_FALSE(ValueJson::decodeList<DisplayConfig>(
        QJsonArray{good, QJsonObject{{"langs", QJsonArray{"tlh"}}}}, DisplayConfig::fromJson));
}

TEST(ValueJson, TextListsAndUuids)
{
    // An empty text is a valid entry and stays in the list. One entry that is not text refuses the
    // whole list, and a lone text is not taken as a list of one.
    EXPECT_EQ(ValueJson::decodeStrings(QJsonArray{"a", ""}), (QStringList{"a", ""}));
    EXPECT_EQ(ValueJson::decodeStrings(QJsonArray{}), QStringList());
    EXPECT_FALSE(ValueJson::decodeStrings(QJsonArray{"a", 1}));
    EXPECT_FALSE(ValueJson::decodeStrings(QJsonValue("a")));

    const QUuid id("{0e8b3a56-1c2d-4f70-9a8b-7c6d5e4f3a2b}");
    EXPECT_EQ(ValueJson::decodeUuid(QJsonValue("0E8B3A56-1C2D-4F70-9A8B-7C6D5E4F3A2B")), id);
    EXPECT_EQ(ValueJson::decodeUuid(QJsonValue("0e8b3a56-1c2d-4f70-9a8b-7c6d5e4f3a2b")), id);
    // The all-zero id is well formed but is refused too, so an id that decodes is never null.
    for (const QJsonValue& bad : {QJsonValue("00000000-0000-0000-0000-000000000000"), QJsonValue("nope"),
                                  QJsonValue(7), QJsonValue()})
        EXPECT_FALSE(ValueJson::decodeUuid(bad)) << bad.toVariant().toString().toStdString();
}

TEST(InputTrack, JsonForm)
{
    // The device is the only optional key. The others have no defaults when reading, although a
    // newly made track has them.
    const QJsonObject stored = fixture("input-track.json");
    auto t = InputTrack::fromJson(stored);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->deviceUID, QString("alsa_input.usb-mixer.multichannel-input"));
    EXPECT_EQ(t->channel, 3);
    EXPECT_FALSE(t->enabled);
    EXPECT_EQ(encoded(t->toJson()), stored);

    // Without a device: the default input, and nothing written for it.
    auto noDevice = InputTrack::fromJson(without(stored, "deviceUID"));
    ASSERT_TRUE(noDevice);
    EXPECT_FALSE(noDevice->deviceUID);
    EXPECT_FALSE(encoded(noDevice->toJson()).contains("deviceUID"));

    for (const char* key : {"id", "name", "channel", "language", "enabled"})
        EXPECT_FALSE(InputTrack::fromJson(without(stored, key))) << key;
    // A channel of 1.5 is refused, not cut down to 1.
    QJsonObject fractional = stored;
    fractional.insert("channel", 1.5);
    EXPECT_FALSE(InputTrack::fromJson(fractional));
}

TEST(InputTrack, NewTrackValues)
{
    // Each new track gets its own id on construction, so two tracks made alike can still be told
    // apart. No device is set, which stands for the default input.
    const InputTrack a, b;
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(a.name, QString());
    EXPECT_FALSE(a.deviceUID);
    EXPECT_EQ(a.channel, 0);
    EXPECT_EQ(a.language, QString("auto"));
    EXPECT_TRUE(a.enabled);
}

TEST(ProTemplate, StoreFormWritesSecondsSince2001)
{
    const QJsonObject stored = fixture("template-store.json");
    auto t = ProTemplate::fromJson(stored);
    ASSERT_TRUE(t);
    // This is 2024-05-14 12:00:00.5 UTC. The year 2001 begins 978307200 seconds into Unix time, so
    // the stored number is 737380800.5, and the half second has to survive the round trip.
    EXPECT_EQ(t->savedAt, QDateTime::fromMSecsSinceEpoch(1715688000500, Qt::UTC));
    EXPECT_EQ(t->sourceMode, SourceMode::zh);
    EXPECT_EQ(t->targets, (QList<TargetLang>{TargetLang::en, TargetLang::ko}));
    EXPECT_EQ(t->style.clearAfter, 8);
    // Fatal, because the next line indexes the list; the same goes for extraTracks, which is
    // dereferenced below.
    ASSERT_EQ(t->displays.size(), 1);
    EXPECT_EQ(t->displays[0].originalPosition, OriginalPosition::hidden);
    ASSERT_TRUE(t->extraTracks);
    EXPECT_EQ(t->extraTracks->at(0).name, QString("Pastor"));
    EXPECT_EQ(t->language, QString("zh"));
    EXPECT_EQ(encoded(t->toJson()), stored);
}

TEST(ProTemplate, FileFormIsSortedPrettyIso8601)
{
    auto t = ProTemplate::fromJson(fixture("template-store.json"));
    ASSERT_TRUE(t);
    // A whole second replaces the fixture's half second, since the date text expected below has no
    // fraction and the value read back must equal this one.
    t->savedAt = QDateTime::fromSecsSinceEpoch(1715688000, Qt::UTC);
    const QByteArray file = t->fileData();
    // Parsing drops spacing and key order, so this compares only the content; the layout is
    // checked on the raw bytes below.
    EXPECT_EQ(QJsonDocument::fromJson(file).object(), fixture("template-file.json"));
    EXPECT_TRUE(file.contains("\"savedAt\" : \"2024-05-14T12:00:00Z\""));
    // Sorted keys: "displays" comes before "enabledPacks" before "extraTracks" before "id".
    EXPECT_LT(file.indexOf("\n  \"displays\""), file.indexOf("\n  \"enabledPacks\""));
    // The line break and exactly two spaces pin the search to top-level keys. Displays and tracks
    // have an id as well, but those are indented further and do not match.
    EXPECT_LT(file.indexOf("\n  \"extraTracks\""), file.indexOf("\n  \"id\""));
    auto back = ProTemplate::fromFileData(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, *t);
    // Each form reads only its own date.
    EXPECT_FALSE(ProTemplate::fromJson(fixture("template-file.json")));
    // The date form is chosen by the caller and not guessed from the value: a number is refused
    // where ISO text is asked for, and text where a number is.
    EXPECT_FALSE(ProTemplate::fromJson(fixture("template-store.json"), ProTemplate::DateForm::Iso8601));
}

// Whatever date a template holds, both of its forms read back: a template
// without a date gets the reference date, one beyond what a form can hold the
// nearest date it can.
TEST(ProTemplate, EveryDateWrittenReadsBack)
{
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    struct Case {
        const char* what;
        QDateTime savedAt;
        QDateTime inFile;
    };
    // The limits of the file form. Dates past them are written as the nearer limit, so year 12000
    // reads back as the end of 9999 and year -40 as the start of year 1.
    const QDateTime lastIso(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC);
    const QDateTime firstIso(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    const Case cases[] = {
        {"no date", QDateTime(), reference},
        {"an ordinary date", QDateTime(QDate(2024, 5, 14), QTime(12, 0, 1), Qt::UTC),
         QDateTime(QDate(2024, 5, 14), QTime(12, 0, 1), Qt::UTC)},
        {"year 12000", QDateTime(QDate(12000, 1, 1), QTime(0, 0), Qt::UTC), lastIso},
        {"year -40", QDateTime(QDate(-40, 3, 1), QTime(0, 0), Qt::UTC), firstIso},
        {"year 500000", QDateTime(QDate(500000, 1, 1), QTime(0, 0), Qt::UTC), lastIso},
    };
    for (const Case& c : cases) {
        auto t = ProTemplate::fromJson(fixture("template-store.json"));
        ASSERT_TRUE(t);
        // Set directly on the value, since these dates have to reach the writers without first
        // passing through a reader.
        t->savedAt = c.savedAt;
        QString reason;
        const auto file = ProTemplate::fromFileData(t->fileData(), &reason);
        ASSERT_TRUE(file) << c.what << ": " << qPrintable(reason);
        EXPECT_EQ(file->savedAt, c.inFile) << c.what;
        const auto stored = ProTemplate::fromJson(encoded(t->toJson()), ProTemplate::DateForm::SecondsSince2001, &reason);
        ASSERT_TRUE(stored) << c.what << ": " << qPrintable(reason);
        EXPECT_TRUE(stored->savedAt.isValid()) << c.what;
        // Years 12000 and -40 must come back exactly, although the file form cannot hold them.
        // Year 500000 only has to be some valid date. Validity is asked first because a missing
        // date has year 0, which would pass the range check and then be compared with the
        // reference date.
        if (c.savedAt.isValid() && std::abs(c.savedAt.date().year()) < 90000) {
            EXPECT_EQ(stored->savedAt, c.savedAt) << c.what << ": the stored form keeps every date it can hold";
        }
    }
}

TEST(ProTemplate, OptionalAndRequiredKeys)
{
    const QJsonObject stored = fixture("template-store.json");
    // Absent optional keys stay unset and are left out again when written, so a template without
    // them does not gain them by being saved.
    auto bare = ProTemplate::fromJson(without(without(stored, "language"), "extraTracks"));
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->language);
    EXPECT_FALSE(bare->extraTracks);
    const QJsonObject written = encoded(bare->toJson());
    EXPECT_FALSE(written.contains("language"));
    EXPECT_FALSE(written.contains("extraTracks"));

    for (const char* key : {"id", "name", "savedAt", "sourceMode", "targets", "style", "displays", "enabledPacks"})
        EXPECT_FALSE(ProTemplate::fromJson(without(stored, key))) << key;

    struct Broken {
        const char* what;
        QString key;
        QJsonValue value;
    };
    // One key short of a full style. A nested style has the same strict rules as one read alone.
    QJsonObject style13 = stored.value("style").toObject();
    style13.remove("showLabels");
    // Each row spoils one part of a valid template. The fault may sit deep inside, as in a display
    // or a track, and still no partly filled template comes back.
    const Broken broken[] = {
        {"style with 13 keys", "style", style13},
        {"unknown target", "targets", QJsonArray{"en", "xx"}},
        {"unknown source mode", "sourceMode", "klingon"},
        {"bad display", "displays", QJsonArray{QJsonObject{{"originalPosition", "left"}}}},
        {"track without enabled", "extraTracks",
         QJsonArray{QJsonObject{{"id", "0E8B3A56-1C2D-4F70-9A8B-7C6D5E4F3A2B"}, {"name", ""}, {"channel", 0},
                                {"language", "auto"}}}},
        {"pack id not text", "enabledPacks", QJsonArray{1}},
        {"non-finite-like date", "savedAt", "soon"},
    };
    for (const Broken& b : broken) {
        QJsonObject o = stored;
        o.insert(b.key, b.value);
        EXPECT_FALSE(ProTemplate::fromJson(o)) << b.what;
    }
}

TEST(ProTemplate, BadFilesSayWhy)
{
    QString reason;
    // The wording for broken JSON comes from the parser, so it only has to be there. A valid array
    // is a separate case with a fixed text.
    EXPECT_FALSE(ProTemplate::fromFileData("{ not json", &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(ProTemplate::fromFileData("[]", &reason));
    EXPECT_EQ(reason, QString("not a JSON object"));

    const QJsonObject file = fixture("template-file.json");
    for (const char* key : {"id", "savedAt", "style", "enabledPacks"}) {
        // Cleared for each key, so a reason left from the round before cannot pass for a new one.
        reason.clear();
        EXPECT_FALSE(ProTemplate::fromFileData(QJsonDocument(without(file, key)).toJson(), &reason));
        EXPECT_EQ(reason, QString(key));
    }
    QJsonObject badTrack = file;
    // This track lacks its id, among others, yet the reason names the template's own key and not
    // the one missing inside the track.
    badTrack.insert("extraTracks", QJsonArray{QJsonObject{{"name", "x"}}});
    EXPECT_FALSE(ProTemplate::fromFileData(QJsonDocument(badTrack).toJson(), &reason));
    EXPECT_EQ(reason, QString("extraTracks"));
}

TEST(Rooms, LiveAndCloudRoomJson)
{
    const QJsonObject live = parse(R"({"id":"1B2C3D4E-5F60-4718-8293-A4B5C6D7E8F9","name":"Main hall",)"
                                   R"("key":"abcdefghjk","note":"","templateID":"9C2B7D14-6E5F-4A3B-8C1D-0F2E4A6B8C0D"})");
    auto room = LiveRoom::fromJson(live);
    ASSERT_TRUE(room);
    ASSERT_TRUE(room->templateID);
    EXPECT_EQ(encoded(room->toJson()), live);
    // A room needs no template, but the note must be present even when it is empty, as it is here.
    EXPECT_TRUE(LiveRoom::fromJson(without(live, "templateID")));
    for (const char* key : {"id", "name", "key", "note"})
        EXPECT_FALSE(LiveRoom::fromJson(without(live, key))) << key;

    const QJsonObject cloud = parse(R"({"id":"r1","name":"Room","note":"n","hostname":"r1.example.net","key":"k",)"
                                    R"("url":"https://r1.example.net","startsAt":"2026-01-01T00:00:00Z",)"
                                    R"("expiresAt":"2026-01-02T00:00:00Z","proofKey":"secret"})");
    auto c = CloudRoom::fromJson(cloud);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->proofKey, QString("secret"));
    EXPECT_EQ(encoded(c->toJson()), cloud);
    // With false the proof key is left out and nothing else changes. That shorter form still has
    // to be readable, which the next line checks, while the remaining keys are all required.
    EXPECT_EQ(encoded(c->toJson(false)), without(cloud, "proofKey"));
    EXPECT_TRUE(CloudRoom::fromJson(without(cloud, "proofKey")));
    for (const QString& key : without(cloud, "proofKey").keys())
        EXPECT_FALSE(CloudRoom::fromJson(without(cloud, key))) << key.toStdString();
}

TEST(PublicMode, RawTexts)
{
    const std::pair<PublicMode, const char*> modes[] = {
        {PublicMode::off, "off"}, {PublicMode::official, "official"}, {PublicMode::quick, "quick"}, {PublicMode::named, "named"}};
    for (const auto& [mode, raw] : modes) {
        EXPECT_EQ(PublicModes::rawValue(mode), QString(raw));
        EXPECT_EQ(PublicModes::fromRaw(raw), mode);
    }
    // Capital letters do not match, as with the original text's positions.
    EXPECT_FALSE(PublicModes::fromRaw("Official"));
}

TEST(SettingsValues, FreshLiveRoomsGetTheirOwnIdAndKey)
{
    // Both rooms get the same name and note, so the differing id and key can only come from fresh
    // itself.
    const LiveRoom a = LiveRoom::fresh("Hall", "note");
    const LiveRoom b = LiveRoom::fresh("Hall", "note");
    EXPECT_FALSE(a.id.isNull());
    EXPECT_NE(a.id, b.id);
    EXPECT_NE(a.key, b.key);
    EXPECT_FALSE(a.key.isEmpty());
    // The id and key have to survive storage, or a room would be a different one after it is read
    // back.
    EXPECT_EQ(LiveRoom::fromJson(a.toJson().toQt()), a);
}

TEST(SettingsValues, PublicModeTitlesAreLookedUpAndQuickShowsAsOfficial)
{
    // The quick mode is not offered as a choice, but a stored value can still hold it, so it needs
    // a title and borrows the official one.
    EXPECT_EQ(PublicModes::publicOptions(), (QList<PublicMode>{PublicMode::official, PublicMode::named}));
    EXPECT_EQ(PublicModes::title(PublicMode::quick), PublicModes::title(PublicMode::official));
    // The English title is fetched first and kept as text, then the language is switched. Were
    // titles fixed at first use, the two would be equal. The test leaves the language at
    // Simplified Chinese.
    ASSERT_TRUE(Localized::setLanguage("en"));
    const QString english = PublicModes::title(PublicMode::named);
    Localized::setLanguage("zh-Hans");
    EXPECT_EQ(PublicModes::title(PublicMode::named), "自有域名（自己的 Cloudflare 隧道，固定地址）");
    EXPECT_NE(english, PublicModes::title(PublicMode::named));
    // Goes through all modes, not only those offered, so a stored quick mode reads back as itself
    // and not as the official one whose title it shares.
    for (PublicMode m : PublicModes::allCases())
        EXPECT_EQ(PublicModes::fromRaw(PublicModes::rawValue(m)), m);
}
