/*
 * Checks the JSON that the audience pages receive, built from the settings and a subtitle hub.
 * Each test makes its own rig or entry, changes settings or hub, and then reads the result through
 * bytes(), build(), entryJSON() or publish(). A parsed comparison checks the content against a
 * stored fixture, while a text comparison of bytes() with the written build() checks the reuse
 * between snapshots. Time moves only when a test advances the manual clock, so whether a sentence
 * is settled, cleared or held back by a freeze follows from the order of the calls.
 */
#include "flow/AudienceSnapshot.h"

#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "support/FlowTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <memory>

using namespace FlowTest;

namespace {

// Fixed identifiers, so that tests can look up a screen by its key and the stored fixture can name
// both screens.
const QUuid kMain = QUuid::fromString(QStringLiteral("1f0c2b7a-5d3e-4c8b-9a61-2e7f4d0b9c13"));
const QUuid kSide = QUuid::fromString(QStringLiteral("a0b1c2d3-e4f5-4a6b-8c7d-9e0f1a2b3c4d"));

// Settings over a throw-away defaults file, and a hub on a manual clock.
struct SnapshotRig {
    // The order of the members matters: the store needs the folder, the settings take the store
    // and the secrets by pointer, and the hub takes the clock. Members are built from top to
    // bottom and destroyed in reverse, so each one exists before its user and outlives it.
    QTemporaryDir dir;
    DefaultsStore store{dir.filePath(QStringLiteral("defaults.json"))};
    MemorySecretStore secrets;
    AppSettings settings{&store, &secrets};
    ManualClock clock;
    SubtitleHub hub{clock, anchor()};

    // Goes through the real bytes, so a test that uses it also checks that they parse as an
    // object. A failed parse is recorded and an empty object returned, because a fatal ASSERT
    // cannot be used in a function that returns a value.
    QJsonObject snapshot() const
    {
        const QByteArray bytes = AudienceSnapshot::bytes(settings, hub);
        const auto object = Json::parseObject(bytes);
        EXPECT_TRUE(object) << bytes.toStdString();
        return object.value_or(QJsonObject());
    }

    // A sentence with nothing to wait for: settled at once.
    SubtitleEntry settled(const QString& text)
    {
        // The only target is zh-Hans, which a zh sentence already is, so no translation stays
        // pending.
        return hub.addFinal("zh", text, 1, langs({"zh-Hans"}), std::nullopt);
    }
};

// Reduces a JSON list of entries to their original texts, in list order. A value that is no array
// gives an empty list, so a missing key looks like an empty one here; where that matters, the
// tests compare with QJsonArray() instead.
QStringList originals(const QJsonValue& list)
{
    QStringList out;
    for (const QJsonValue& e : list.toArray())
        out << e.toObject().value("original").toString();
    return out;
}

// Compares two JSON values key by key, naming the path of every difference.
void expectSameJson(const QJsonValue& actual, const QJsonValue& expected, const QString& path = QStringLiteral("$"))
{
    // The recursion goes on only while both sides are the same kind of container. An object
    // against an array, or a container against a plain value, drops to the EXPECT_EQ at the end.
    if (expected.isObject() && actual.isObject()) {
        const QJsonObject a = actual.toObject();
        const QJsonObject e = expected.toObject();
        for (auto it = e.begin(); it != e.end(); ++it) {
            if (!a.contains(it.key()))
                ADD_FAILURE() << "missing " << path.toStdString() << "." << it.key().toStdString();
            else
                expectSameJson(a.value(it.key()), it.value(), path + u'.' + it.key());
        }
        // The first pass sees only expected keys, so a key that only the snapshot has would go
        // unnoticed without this second one.
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!e.contains(it.key()))
                ADD_FAILURE() << "unexpected " << path.toStdString() << "." << it.key().toStdString();
        return;
    }
    if (expected.isArray() && actual.isArray()) {
        const QJsonArray a = actual.toArray();
        const QJsonArray e = expected.toArray();
        // The loop below indexes both lists by the expected size and needs equal lengths. A
        // mismatch ends only this level; the callers go on and still report differences elsewhere.
        ASSERT_EQ(a.size(), e.size()) << path.toStdString();
        for (qsizetype i = 0; i < e.size(); ++i)
            expectSameJson(a[i], e[i], QStringLiteral("%1[%2]").arg(path).arg(i));
        return;
    }
    EXPECT_EQ(actual, expected) << path.toStdString();
}

// Fills the rig with the state that snapshot.json describes, so a value changed here needs the
// same change there. The settings come first because the sentences take their targets from them.
void setUpFixture(SnapshotRig& rig)
{
    AppSettings& s = rig.settings;
    s.setTargets(langs({"zh-Hans", "en", "ja"}));
    s.setViewerRequests(true);
    s.setObsTransparent(false);
    SubtitleStyle style;
    style.fontFamily = QStringLiteral("Noto Sans CJK SC");
    style.fontSize = 40;
    style.bold = false;
    style.textColor = {1, 1, 0, 1};
    // The fractions here, in bgColor and in the 2.5 margin below give the decimal comma pass
    // something to get wrong.
    style.originalScale = 0.5;
    style.bgColor = {0, 0, 0, 0.5};
    style.outline = true;
    style.alignment = QStringLiteral("leading");
    style.maxEntries = 3;
    style.showLabels = true;
    style.clearAfter = 8;
    s.setStyle(style);

    DisplayConfig main;
    main.id = kMain;
    main.name = QStringLiteral("主屏幕");
    main.langs = langs({"en", "fr", "zh-Hans"});   // fr is no target: left out
    main.originalPosition = OriginalPosition::bottom;
    main.topMargin = 5;
    main.bottomMargin = 2.5;
    DisplayConfig side;
    side.id = kSide;
    side.name = QStringLiteral("侧屏");
    side.langs = langs({"ja"});
    side.originalPosition = OriginalPosition::hidden;
    // The side screen sets its own alignment, vertical place, entry count and order, while the
    // main screen leaves them as DisplayConfig has them, so the fixture covers both cases.
    side.alignment = QStringLiteral("center");
    side.vertical = QStringLiteral("top");
    side.maxEntries = 1;
    side.newestOnTop = true;
    s.setDisplays({main, side});

    const QList<TargetLang> targets = s.targets();
    SubtitleHub& hub = rig.hub;
    // Its en and ja translations both arrive, and zh-Hans is the spoken language itself, so this
    // sentence settles without any time passing.
    const SubtitleEntry e0 = hub.addFinal("zh", "大家好。", 2, targets, std::nullopt);
    hub.setTranslation(e0.id, TargetLang::en, QStringLiteral("Hello, everyone."));
    hub.setTranslation(e0.id, TargetLang::ja, QStringLiteral("皆さん、こんにちは。"));
    const SubtitleEntry e1 = hub.addFinal("en", "Thank you.", 1, targets, std::nullopt, QStringLiteral("主持人"));
    hub.setTranslation(e1.id, TargetLang::zhHans, QStringLiteral("谢谢。"));
    rig.clock.advance(1500);   // e1 settles with Japanese still pending
    // Gets neither a translation nor time, so it stays unsettled and belongs to the live line, not
    // to the entry lists.
    hub.addFinal("ja", "よろしくお願いします。", 2, targets, std::nullopt);
    // Has to follow the last addFinal, because a new sentence drops the current partial.
    hub.setPartial(QStringLiteral("接下来"));
    hub.setAnnouncement(QStringLiteral("休息十分钟"));
}

} // namespace

TEST(AudienceSnapshot, MatchesTheGoldenSnapshot)
{
    // The second pass runs with a comma as the decimal sign. A writer that followed the locale
    // would turn 2.5 into 2,5, which is no JSON number.
    for (const bool decimalComma : {false, true}) {
        SCOPED_TRACE(decimalComma ? "under de_DE" : "as started");
        // Holds the locale for one pass and is declared before the rig, so settings, hub and
        // snapshot are all made under it.
        std::optional<TestSupport::DecimalCommaLocale> comma;
        if (decimalComma) {
            comma.emplace();
            ASSERT_TRUE(comma->active()) << "de_DE.UTF-8 is missing: run scripts/setup --tests";
        }
        SnapshotRig rig;
        setUpFixture(rig);

        QByteArray golden = TestSupport::readFile(TestSupport::fixturePath(QStringLiteral("flow/snapshot.json")));
        ASSERT_FALSE(golden.isEmpty());
        // The hub gives its entries new identifiers on each run, so the fixture holds "$0" and
        // "$1" in their place. The quotes belong to the placeholder because Json::quoted brings
        // its own. Two are enough: the third sentence is unsettled and appears only as text in the
        // live line.
        for (int i = 0; i < 2; ++i)
            golden.replace(QStringLiteral("\"$%1\"").arg(i).toUtf8(), Json::quoted(Json::uuidText(rig.hub.entries()[i].id)));
        const auto expected = Json::parseObject(golden);
        ASSERT_TRUE(expected);

        const QByteArray bytes = AudienceSnapshot::bytes(rig.settings, rig.hub);
        // Line breaks inside strings are escaped in JSON, so a raw one could only come from
        // indented output.
        EXPECT_FALSE(bytes.contains('\n')) << "compact";
        const auto actual = Json::parseObject(bytes);
        ASSERT_TRUE(actual) << bytes.toStdString();
        // Compares parsed values, so key order and spacing do not count.
        expectSameJson(*actual, *expected);
    }
}

// The bytes reuse what earlier snapshots wrote of the parts that did not
// change; after every kind of change they are still the written object.
TEST(AudienceSnapshot, BytesAreTheWrittenObjectAfterEveryChange)
{
    // One rig serves all the steps: each call of bytes() leaves behind what the next may reuse, so
    // a fresh rig per step would only test first writes.
    SnapshotRig rig;
    setUpFixture(rig);
    SubtitleHub& hub = rig.hub;
    const QList<TargetLang> targets = rig.settings.targets();
    // Looks the identifier up when a step runs, since index 3 does not exist yet while the list of
    // steps is being built.
    auto id = [&hub](int i) { return hub.entries()[i].id; };
    // The order is part of the test. Index 3, for example, is the sentence "Good.", which must
    // have been added before the step that corrects its language.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"as set up", [] {}},
        {"a translation arrives",
         [&] { hub.setTranslation(id(2), TargetLang::en, QStringLiteral("Nice to meet you.")); }},
        {"a translation is replaced",
         [&] {
             hub.applyCorrection(id(0), std::nullopt, std::nullopt, {{TargetLang::en, QStringLiteral("Hi all.")}}, 60);
         }},
        {"the original is corrected",
         [&] { hub.applyCorrection(id(0), QStringLiteral("各位朋友，大家好。"), std::nullopt, {}, 60); }},
        {"a sentence without translations", [&] { hub.addFinal("en", "Good.", 1, {}, std::nullopt); }},
        {"its language is corrected", [&] { hub.applyCorrection(id(3), std::nullopt, QStringLiteral("fr"), {}, 60); }},
        {"the operator edits a sentence",
         [&] { hub.replaceOriginal(id(1), QStringLiteral("多谢。"), targets, std::nullopt); }},
        {"the last translations arrive",
         [&] {
             // Each text names its language and its index, so a piece reused for the wrong
             // sentence or language would show as a difference.
             for (int i = 0; i < 3; ++i)
                 for (const TargetLang& t : targets)
                     hub.setTranslation(id(i), t, t.rawValue() + QStringLiteral(" text ") + QString::number(i));
         }},
        {"a new sentence and a partial",
         [&] {
             hub.addFinal("ko", "안녕하세요", 1, targets, std::nullopt);
             hub.setPartial(QStringLiteral("还有"));
         }},
        {"the style changes",
         [&] {
             SubtitleStyle style = rig.settings.style();
             style.textColor = {0, 1, 1, 1};
             rig.settings.setStyle(style);
         }},
        {"viewer requests off", [&] { rig.settings.setViewerRequests(false); }},
        {"the targets change", [&] { rig.settings.setTargets(langs({"en"})); }},
        {"blackout", [&] { hub.setBlackout(true); }},
        {"old sentences leave the lists",
         [&] {
             // Blackout has to end first, as it would keep the screen list empty. The 45 sentences
             // exceed both the 30 places of the feed and the 10 of the screen list, so all five
             // earlier sentences leave both.
             hub.setBlackout(false);
             for (int i = 0; i < 45; ++i)
                 rig.settled(QString::number(i));
         }},
    };
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        step();
        // Compares the text and not parsed values, so key order and number format must agree too.
        EXPECT_EQ(AudienceSnapshot::bytes(rig.settings, hub).toStdString(),
                  Json::write(AudienceSnapshot::build(rig.settings, hub)).toStdString());
    }
}

// "entries" and "partial" follow what the screens show; "feed" and
// "livePartial" keep their content through clear, freeze and blackout.
TEST(AudienceSnapshot, FollowsClearFreezeAndBlackout)
{
    SnapshotRig rig;
    rig.settled("一");
    rig.settled("二");
    rig.hub.setPartial(QStringLiteral("说话中"));
    QJsonObject s = rig.snapshot();
    EXPECT_EQ(originals(s["entries"]), (QStringList{"一", "二"}));
    EXPECT_EQ(s["partial"], "说话中");

    rig.hub.setBlackout(true);
    s = rig.snapshot();
    EXPECT_EQ(s["blackout"], true);
    // Blackout empties the screen keys but does not remove them: an absent key would not equal an
    // empty array or string.
    EXPECT_EQ(s["entries"], QJsonArray());
    EXPECT_EQ(s["partial"], "");
    EXPECT_EQ(originals(s["feed"]), (QStringList{"一", "二"}));
    EXPECT_EQ(s["livePartial"], "说话中");
    rig.hub.setBlackout(false);

    rig.hub.toggleFreeze();
    // Moves past the freeze. The first two sentences carry the very time of the freeze and still
    // show, so the third must be later to be held back.
    rig.clock.advance(1000);
    rig.settled("三");
    rig.hub.setPartial(QStringLiteral("还在说"));
    s = rig.snapshot();
    EXPECT_EQ(s["blackout"], false);
    EXPECT_EQ(originals(s["entries"]), (QStringList{"一", "二"}));
    EXPECT_EQ(s["partial"], "");
    EXPECT_EQ(originals(s["feed"]), (QStringList{"一", "二", "三"}));
    EXPECT_EQ(s["livePartial"], "还在说");
    rig.hub.toggleFreeze();

    // Puts the clear after the third sentence. The one added below at the very moment of the clear
    // counts as said after it and shows.
    rig.clock.advance(1000);
    rig.hub.clearScreens();
    rig.hub.addFinal("zh", "等待翻译", 1, langs({"en"}), std::nullopt);   // after the clear, unsettled
    s = rig.snapshot();
    EXPECT_EQ(s["entries"], QJsonArray());
    EXPECT_EQ(s["partial"], "等待翻译");
    EXPECT_EQ(originals(s["feed"]), (QStringList{"一", "二", "三"})) << "an unsettled sentence is not in the feed";
    // Only unfinished speech belongs here; the waiting sentence is in "partial" alone.
    EXPECT_EQ(s["livePartial"], "");
}

TEST(AudienceSnapshot, EntryListsKeepTheNewest)
{
    SnapshotRig rig;
    for (int i = 1; i <= 12; ++i)
        rig.settled(QString::number(i));
    QJsonObject s = rig.snapshot();
    // Twelve sentences with room for ten leave 3 to 12, oldest first.
    EXPECT_EQ(originals(s["entries"]), (QStringList{"3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));

    for (int i = 13; i <= 40; ++i)
        rig.settled(QString::number(i));
    // Unsettled sentences take no place in the feed. With 40 settled and room for 30 it starts at
    // 11; had these three counted, it would start at 14.
    for (int i = 0; i < 3; ++i)
        rig.hub.addFinal("zh", QStringLiteral("等%1").arg(i), 1, langs({"en"}), std::nullopt);
    s = rig.snapshot();
    QStringList newest;
    for (int i = 11; i <= 40; ++i)
        newest << QString::number(i);
    EXPECT_EQ(originals(s["feed"]), newest);
    EXPECT_EQ(s["partial"], "等0 等1 等2");
}

TEST(AudienceSnapshot, EmptyHubAndCatalogueWithoutViewerRequests)
{
    SnapshotRig rig;
    rig.settings.setViewerRequests(false);
    const QJsonObject s = rig.snapshot();
    // Pins the number of top-level keys, so a key added to or dropped from the snapshot needs a
    // change here.
    EXPECT_EQ(s.size(), 13);
    EXPECT_EQ(s["catalog"], QJsonArray());
    // The name tables stay complete with viewer requests off; the catalogue list is what gets
    // emptied.
    EXPECT_EQ(s["titles"].toObject().size(), 57);
    EXPECT_EQ(s["labels"].toObject().size(), 57);
    EXPECT_EQ(s["titles"]["fil"], "Filipino");
    EXPECT_EQ(s["labels"]["ko"], "韩");
    // An absent key reads as undefined, which equals neither an empty array nor an empty string,
    // so these loops also prove that the keys are present.
    for (const char* key : {"entries", "feed"})
        EXPECT_EQ(s[key], QJsonArray()) << key;
    for (const char* key : {"partial", "livePartial", "announcement"})
        EXPECT_EQ(s[key], "") << key;
    // The default settings: one display, transparent pages.
    ASSERT_EQ(rig.settings.displays().size(), 1);
    EXPECT_EQ(s["transparent"], true);
    EXPECT_EQ(s["displays"].toObject().size(), rig.settings.displays().size());
    for (const DisplayConfig& d : rig.settings.displays())
        EXPECT_TRUE(s["displays"].toObject().contains(Json::uuidText(d.id)));
}

TEST(AudienceSnapshot, EntryObject)
{
    SubtitleEntry e;
    e.id = kMain;
    e.lang = QStringLiteral("en");
    e.original = QStringLiteral("Hi \"there\"\n");
    e.translations = {{"ja", "やあ"}};
    e.pending = {"fr"};
    const QJsonObject o = AudienceSnapshot::entryJSON(e).toQt().toObject();
    // Identifiers are written in capitals, although kMain is given in lower case. Whoever looks up
    // a key must use the same form, as Json::uuidText does.
    EXPECT_EQ(o["id"], "1F0C2B7A-5D3E-4C8B-9A61-2E7F4D0B9C13");
    EXPECT_EQ(o["label"], "EN");
    EXPECT_EQ(o["original"], "Hi \"there\"\n");
    EXPECT_EQ(o["tr"], (QJsonObject{{"ja", "やあ"}})) << "pending targets are absent";

    // "same" lists every catalogue code the speaking language is identical to.
    struct Case {
        const char* lang;
        QStringList same;
    };
    // The code need not match literally: yue counts as zh-Hans and pt as pt-BR, while an empty
    // language is identical to nothing and gives an empty list.
    const Case cases[] = {{"zh", {"zh-Hans"}}, {"yue", {"zh-Hans"}}, {"en", {"en"}},
                          {"pt", {"pt-BR"}},   {"ms", {"ms"}},       {"", {}}};
    for (const Case& c : cases) {
        e.lang = QString::fromUtf8(c.lang);
        QStringList same;
        for (const QJsonValue& v : AudienceSnapshot::entryJSON(e).toQt().toObject()["same"].toArray())
            same << v.toString();
        EXPECT_EQ(same, c.same) << c.lang;
    }
}

// The publication step: the clear time reaches the hub also while the local
// server is off; only then is nothing built.
TEST(AudienceSnapshot, PublishHandsOnTheClearTimeAlways)
{
    SnapshotRig rig;
    SubtitleStyle style = rig.settings.style();
    // Differs from the 15 a new hub starts with, so the check below cannot pass unless the value
    // was handed on.
    style.clearAfter = 7;
    rig.settings.setStyle(style);
    rig.settings.setObsEnabled(false);
    EXPECT_EQ(AudienceSnapshot::publish(rig.settings, rig.hub), std::nullopt);
    EXPECT_EQ(rig.hub.clearAfter(), 7);

    rig.settings.setObsEnabled(true);
    // Zero is a real value that turns the automatic clear off, so it must reach the hub like any
    // other.
    style.clearAfter = 0;
    rig.settings.setStyle(style);
    const auto bytes = AudienceSnapshot::publish(rig.settings, rig.hub);
    EXPECT_EQ(rig.hub.clearAfter(), 0);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, AudienceSnapshot::bytes(rig.settings, rig.hub));
    // The hub does the clearing itself, so the style written for the pages goes without the clear
    // time.
    EXPECT_FALSE(Json::parseObject(*bytes)->value("style").toObject().contains("clearAfter"));
}

// A number that is not finite never reaches the pages: the usual value stands in.
TEST(AudienceSnapshot, NonFiniteNumbersNeverReachTheJson)
{
    SnapshotRig rig;
    SubtitleStyle style = rig.settings.style();
    // NaN and infinities of both signs are spread over the style and the margins of a display, as
    // these are written in different parts of the snapshot.
    style.fontSize = std::nan("");
    style.originalScale = HUGE_VAL;
    rig.settings.setStyle(style);
    QList<DisplayConfig> displays = rig.settings.displays();
    ASSERT_FALSE(displays.isEmpty());
    displays.first().topMargin = -HUGE_VAL;
    displays.first().bottomMargin = std::nan("");
    rig.settings.setDisplays(displays);
    // Had the settings replaced the value themselves, the checks below would prove nothing about
    // the snapshot.
    ASSERT_TRUE(std::isnan(rig.settings.style().fontSize)) << "the settings keep what they were given";

    const QByteArray bytes = AudienceSnapshot::bytes(rig.settings, rig.hub);
    // Qt writes a number that is not finite as null, so this finds one that slipped through in any
    // field, not just in the four set above.
    EXPECT_FALSE(bytes.contains("null")) << bytes.toStdString();
    const QJsonObject s = *Json::parseObject(bytes);
    EXPECT_EQ(s["style"]["fontSize"], 48);
    EXPECT_EQ(s["style"]["originalScale"], 0.65);
    const QJsonObject display = s["displays"][Json::uuidText(displays.first().id)].toObject();
    EXPECT_EQ(display["topMargin"], 0);
    EXPECT_EQ(display["bottomMargin"], 0);
}

// Screens are keyed by identifier: a later screen with the same one wins.
TEST(AudienceSnapshot, LaterScreenWithTheSameIdentifierWins)
{
    SnapshotRig rig;
    DisplayConfig first;
    first.id = kMain;
    first.name = QStringLiteral("first");
    DisplayConfig other;
    other.id = kSide;
    other.name = QStringLiteral("other");
    // The copy carries the identifier too, so only the name tells the two apart.
    DisplayConfig again = first;
    again.name = QStringLiteral("again");
    rig.settings.setDisplays({first, other, again});
    const QJsonObject displays = rig.snapshot()["displays"].toObject();
    // Three screens with two identifiers give two keys, and the screen between the two equal ones
    // is untouched.
    EXPECT_EQ(displays.size(), 2);
    EXPECT_EQ(displays[Json::uuidText(kMain)]["name"], "again");
    EXPECT_EQ(displays[Json::uuidText(kSide)]["name"], "other");
}
