/*
 * Drives DisplayOperations through adding displays and saving, applying, exporting and importing
 * show templates. Each test builds its own OperationsRig, which joins real settings, hub and
 * translator objects to a manual clock and fake backend, packs and windows. A test calls an
 * operation and then reads the outcome from the settings, the hub's hint or what the fake windows
 * recorded. Templates travel from the current settings through saveTemplate into the stored list,
 * out to a file and back through importTemplate, and reach the settings again through
 * applyTemplate. Saving is checked by opening a second AppSettings over the same store.
 */
#include "control/DisplayOperations.h"

#include "base/Clock.h"
#include "base/Localized.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "translation/TranslationManager.h"
#include "support/ControlFakes.h"
#include "support/ControlTestSupport.h"
#include "support/FakeTranslationBackend.h"
#include "support/FlowTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>

using namespace ControlTest;
using namespace FlowTest;
using Kind = DisplayOperations::NewDisplayKind;

namespace {

// Keeps the order of the displays, so the result can stand for the configured screen order.
QList<QUuid> ids(const QList<DisplayConfig>& displays)
{
    QList<QUuid> out;
    for (const DisplayConfig& d : displays)
        out.append(d.id);
    return out;
}

// Drops order and duplicates. A result smaller than the list therefore means that two displays
// share an id.
QSet<QUuid> idSet(const QList<DisplayConfig>& displays)
{
    // The list needs a name because begin and end must come from the same container; two separate
    // calls to ids() would give iterators into different temporaries.
    const QList<QUuid> list = ids(displays);
    return QSet<QUuid>(list.begin(), list.end());
}

// Uses the id as the name too, since these tests match packs by id alone.
TermPack installedPack(const QString& id)
{
    TermPack p;
    p.id = id;
    p.name = id;
    return p;
}

// Members are built in the order they are declared, so clock and backend must stay above the hub
// and translator that are constructed from them.
struct OperationsRig : SettingsRig {
    ManualClock clock;
    SubtitleHub hub{clock, anchor()};
    FakeTranslationBackend backend;
    TranslationManager translator{backend, clock};
    FakePackStore packs;
    FakeDisplayWindows windows;
    int engineChanges = 0;
    // Held by pointer because it is created at the end of the constructor body, once the settings
    // and the windows hook are ready. As the last member it is also destroyed first, while the
    // objects handed to it still exist.
    std::unique_ptr<DisplayOperations> ops;

    OperationsRig()
    {
        // 2025-03-01 08:00:00.250 UTC on the wall clock.
        clock.stepWall(QDateTime(QDate(2025, 3, 1), QTime(8, 0, 0, 250), Qt::UTC).toMSecsSinceEpoch() - clock.wallMs());
        // Starts with no displays, so the tests can count and index just the ones they add.
        settings.setDisplays({});
        // The lambda reads the settings at the time of the call, so the fake windows see the
        // displays as they are then and not as they were when the rig was built.
        windows.configured = [this] { return ids(settings.displays()); };
        SetupEffects effects;
        // Counts the calls, so a test can tell one engine notification from none or several.
        effects.engineSettingsChanged = [this] { ++engineChanges; };
        ops = std::make_unique<DisplayOperations>(settings, hub, windows, translator, packs, effects, clock);
    }

    // Gives a path inside the rig's own directory; the file itself is not created.
    QString file(const QString& name) const { return dir.filePath(name); }
};

// A set-up that differs from the defaults everywhere a template looks.
void setUpShow(AppSettings& settings)
{
    // Language, targets, style, displays, packs and tracks are all set here, because a value left
    // at its default would compare equal even if a template failed to carry it.
    settings.setMainLanguage(QStringLiteral("ja"));
    settings.setTargets(langs({"zh-Hans", "en", "fr"}));
    SubtitleStyle style;
    // The fractional size matters to the export test, which looks for 36.5 with a decimal point
    // while a comma locale is active.
    style.fontSize = 36.5;
    style.fontFamily = QStringLiteral("Noto Sans CJK SC");
    style.textColor = RGBA{1, 0.8, 0, 1};
    style.maxEntries = 3;
    settings.setStyle(style);
    // Only Stage gets an alignment and a margin. Booth keeps its defaults, so templates carry both
    // a customised and a plain display.
    DisplayConfig stage = display(QStringLiteral("Stage"), langs({"en", "fr"}));
    stage.alignment = QStringLiteral("leading");
    stage.topMargin = 12.5;
    settings.setDisplays({stage, display(QStringLiteral("Booth"), langs({"zh-Hans"}))});
    settings.setEnabledPacks({QStringLiteral("medical")});
    InputTrack guest;
    guest.name = QStringLiteral("Guest");
    guest.language = QStringLiteral("en");
    settings.setExtraTracks({guest});
}

// Checks the fixed part of a hint whose last piece varies. The key's %1 is filled with an empty
// string, which leaves the wording before it as the prefix to compare. This works only for texts
// where %1 comes at the end.
void expectHint(const SubtitleHub& hub, const char* key)
{
    // A failed ASSERT returns from this helper only, which protects the dereference below; the
    // calling test carries on.
    ASSERT_TRUE(hub.hint().has_value());
    EXPECT_TRUE(hub.hint()->startsWith(Localized::text(key, QString()))) << hub.hint()->toStdString();
    // A template hint must not point to a settings tab, so a tab left over from an earlier hint
    // has to be gone.
    EXPECT_FALSE(hub.hintTab().has_value());
}

} // namespace

TEST(DisplayOperations, AddDisplayOfEachKind)
{
    OperationsRig rig;
    rig.settings.setTargets(langs({"zh-Hans", "en", "ja"}));
    // With two displays present, the numbered one must be called number 3: the count includes the
    // new display.
    rig.settings.setDisplays({display(QStringLiteral("A"), {}), display(QStringLiteral("B"), {})});

    rig.ops->addDisplay(Kind::numbered);
    // Taken as a copy, because the list changes with the next addDisplay and this variable is
    // reused for its result.
    DisplayConfig added = rig.settings.displays().constLast();
    EXPECT_EQ(added.name, Localized::text("屏幕 %1", 3));
    // Of the three targets, a numbered display takes only the first.
    EXPECT_EQ(codes(added.langs), QStringList{"zh-Hans"});
    EXPECT_EQ(added.originalPosition, OriginalPosition::hidden);
    // One expression covers three optional settings: it is false only when none of them holds a
    // value.
    EXPECT_FALSE(added.alignment || added.vertical || added.maxEntries);
    EXPECT_FALSE(added.newestOnTop);
    EXPECT_EQ(added.topMargin, 0);
    EXPECT_EQ(added.bottomMargin, 0);
    EXPECT_EQ(rig.windows.opened.constLast(), qMakePair(added.id, true));

    // The aggregate display shows every target in target order and puts the original text on top,
    // where the numbered one hides it.
    rig.ops->addDisplay(Kind::aggregate);
    added = rig.settings.displays().constLast();
    EXPECT_EQ(added.name, Localized::text("聚合屏幕"));
    EXPECT_EQ(codes(added.langs), (QStringList{"zh-Hans", "en", "ja"}));
    EXPECT_EQ(added.originalPosition, OriginalPosition::top);

    // Two targets should give two more displays. Together with A, B, the numbered and the
    // aggregate one that makes 6, so the new ones sit at indexes 4 and 5. The open log is cleared
    // to leave just their two entries.
    rig.settings.setTargets(langs({"en", "ja"}));
    rig.windows.opened.clear();
    rig.ops->addDisplay(Kind::perLanguage);
    const QList<DisplayConfig> all = rig.settings.displays();
    ASSERT_EQ(all.size(), 6);
    // Each display is named after its language in that language's own script, not in the language
    // of the interface.
    EXPECT_EQ(all[4].name, QStringLiteral("English"));
    EXPECT_EQ(codes(all[4].langs), QStringList{"en"});
    EXPECT_EQ(all[5].name, QStringLiteral("日本語"));
    EXPECT_EQ(codes(all[5].langs), QStringList{"ja"});
    EXPECT_EQ(all[5].originalPosition, OriginalPosition::hidden);
    EXPECT_EQ(rig.windows.opened, (QList<QPair<QUuid, bool>>{{all[4].id, true}, {all[5].id, true}}));
    EXPECT_EQ(idSet(all).size(), 6); // every one its own id

    // Saved at once.
    AppSettings reread(&rig.store, &rig.secrets);
    // The second settings object reads from the shared store, so it matches only if addDisplay has
    // already written the change.
    EXPECT_EQ(reread.displays(), all);
}

// With no targets, one display per language means no displays and no windows, while a numbered
// display is still added with an empty language list.
TEST(DisplayOperations, AddDisplayWithoutTargets)
{
    OperationsRig rig;
    rig.settings.setTargets({});
    rig.ops->addDisplay(Kind::perLanguage);
    EXPECT_TRUE(rig.settings.displays().isEmpty());
    EXPECT_TRUE(rig.windows.opened.isEmpty());

    rig.ops->addDisplay(Kind::numbered);
    ASSERT_EQ(rig.settings.displays().size(), 1);
    EXPECT_EQ(rig.settings.displays()[0].name, Localized::text("屏幕 %1", 1));
    EXPECT_TRUE(rig.settings.displays()[0].langs.isEmpty());
}

TEST(DisplayOperations, SavingUnderAnExistingNameReplacesThatTemplateInPlace)
{
    OperationsRig rig;
    setUpShow(rig.settings);
    // Gala is saved first and so holds index 0. Replacing it later must keep that index and leave
    // gala at index 1.
    rig.ops->saveTemplate(QStringLiteral("Gala"));
    rig.ops->saveTemplate(QStringLiteral("gala")); // names compare exactly
    const QList<ProTemplate> first = rig.settings.templates();
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0].language, QStringLiteral("ja"));
    EXPECT_EQ(first[0].extraTracks, rig.settings.extraTracks());
    // In the settings the save time keeps its 250 milliseconds; only the exported file drops them.
    EXPECT_EQ(first[0].savedAt, QDateTime(QDate(2025, 3, 1), QTime(8, 0, 0, 250), Qt::UTC));

    // 60'000 milliseconds, matching the 60 seconds added to the expected save time below.
    rig.clock.advance(60'000);
    rig.settings.setTargets(langs({"ko"}));
    rig.settings.setExtraTracks({});
    rig.ops->saveTemplate(QStringLiteral("Gala"));
    const QList<ProTemplate> second = rig.settings.templates();
    ASSERT_EQ(second.size(), 2);
    // The id survives the replacement, so whatever refers to the template by id still finds it.
    EXPECT_EQ(second[0].id, first[0].id);
    EXPECT_EQ(second[0].name, QStringLiteral("Gala"));
    EXPECT_EQ(codes(second[0].targets), QStringList{"ko"});
    // An empty list is a stored value and differs from no value: applying this template would
    // clear the tracks, whereas one without a value leaves them alone.
    EXPECT_EQ(second[0].extraTracks, QList<InputTrack>());
    EXPECT_EQ(second[0].savedAt, first[0].savedAt.addSecs(60));
    EXPECT_EQ(second[1], first[1]);

    AppSettings reread(&rig.store, &rig.secrets);
    EXPECT_EQ(reread.templates(), second);
}

TEST(DisplayOperations, ApplyingMakesTheTemplateTheCurrentSetUp)
{
    OperationsRig rig;
    setUpShow(rig.settings);
    rig.ops->saveTemplate(QStringLiteral("Show"));
    ProTemplate show = rig.settings.templates()[0];
    // The missing pack is not installed and must be dropped. The installed list below is in the
    // opposite order, so the expected medical, legal shows that the template's order wins.
    show.enabledPacks = {QStringLiteral("medical"), QStringLiteral("missing"), QStringLiteral("legal")};
    rig.packs.installed = {installedPack(QStringLiteral("legal")), installedPack(QStringLiteral("medical"))};

    // Something else is set up and on screen now.
    rig.settings.setMainLanguage(QStringLiteral("auto"));
    rig.settings.setTargets(langs({"ko"}));
    // The translator has its own targets, so it is moved to Korean as well; otherwise its lanes
    // could already match the template before it is applied.
    rig.translator.setTargets(rig.settings.targets());
    rig.settings.setStyle(SubtitleStyle());
    const DisplayConfig other = display(QStringLiteral("Other"), langs({"ko"}));
    rig.settings.setDisplays({other});
    rig.settings.setExtraTracks({});
    rig.windows.open(other.id, false);
    QList<DisplayConfig> displaysAtClose;
    // Captures the displays at the moment the windows are closed, which turns the order of steps
    // inside applyTemplate into something that can be compared.
    rig.windows.onCloseAll = [&] { displaysAtClose = rig.settings.displays(); };
    // Forgets the window opened by hand above, so the log holds only what applyTemplate opens.
    rig.windows.opened.clear();

    rig.ops->applyTemplate(show);
    EXPECT_EQ(displaysAtClose, QList<DisplayConfig>{other}); // closed before anything changed
    EXPECT_EQ(rig.settings.mainLanguage(), QStringLiteral("ja"));
    // The track list is optional in a template. It holds a value here because saveTemplate stored
    // one, which makes the dereference valid.
    EXPECT_EQ(rig.settings.extraTracks(), *show.extraTracks);
    EXPECT_EQ(rig.settings.style(), show.style);
    EXPECT_EQ(rig.settings.targets(), show.targets);
    EXPECT_EQ(laneCodes(rig.translator), (QStringList{"zh-Hans", "en", "fr"}));
    EXPECT_EQ(rig.settings.displays(), show.displays);
    EXPECT_EQ(rig.settings.enabledPacks(), (QStringList{"medical", "legal"}));
    // Checks both the windows now open and, below, the order and flag of the open calls; the set
    // alone would not notice a window opened twice.
    EXPECT_EQ(rig.windows.openSet, idSet(show.displays));
    EXPECT_EQ(rig.windows.opened,
              (QList<QPair<QUuid, bool>>{{show.displays[0].id, true}, {show.displays[1].id, true}}));
    // Several engine-related settings change in one apply, yet the engine must be told once.
    EXPECT_EQ(rig.engineChanges, 1);
    // Lets pending work run first, since the availability queries are not expected to have been
    // made by the time applyTemplate returns.
    settle();
    EXPECT_FALSE(rig.backend.availabilityQueries.isEmpty()); // the pair status is asked again
}

// Covers the optional fields. Without a language, the source mode supplies the main language;
// without tracks, the current ones stay; an empty display list is a real value and removes the
// displays.
TEST(DisplayOperations, ApplyingATemplateWithoutLanguageTracksOrDisplays)
{
    OperationsRig rig;
    InputTrack kept;
    kept.language = QStringLiteral("ko");
    rig.settings.setExtraTracks({kept});
    rig.settings.setMainLanguage(QStringLiteral("ja"));
    const DisplayConfig open = display(QStringLiteral("Open"), langs({"en"}));
    rig.settings.setDisplays({open});
    rig.windows.open(open.id, true);

    ProTemplate bare;
    bare.name = QStringLiteral("Bare");
    // The mode differs from the current main language ja, so a result of yue can only have come
    // from the template.
    bare.sourceMode = SourceMode::fromRawValue(QStringLiteral("yue")).value();
    bare.targets = langs({"en"});
    rig.ops->applyTemplate(bare);
    EXPECT_EQ(rig.settings.mainLanguage(), QStringLiteral("yue"));
    EXPECT_EQ(rig.settings.extraTracks(), QList<InputTrack>{kept});
    EXPECT_TRUE(rig.settings.displays().isEmpty());
    EXPECT_TRUE(rig.windows.openSet.isEmpty());
    // Applying closes the windows once even when there is nothing to open afterwards.
    EXPECT_EQ(rig.windows.closeAlls, 1);
}

// What the operator exports comes back as a new template that sets up the same show.
TEST(DisplayOperations, ExportedTemplateReimportsWithANewIdAndAppliesTheSameSetUp)
{
    OperationsRig rig;
    setUpShow(rig.settings);
    rig.packs.installed = {installedPack(QStringLiteral("medical"))};
    rig.ops->saveTemplate(QStringLiteral("Gala 2025"));
    const ProTemplate saved = rig.settings.templates()[0];
    const QString path = rig.file(DisplayOperations::suggestedFileName(saved));
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Gala 2025.kttemplate")));
    ProTemplate slashed = saved;
    slashed.name = QStringLiteral("晚会 / Gala");
    // A slash in a file name would be read as a folder separator, so it becomes a hyphen. Only the
    // suggestion changes, not the template's name.
    EXPECT_EQ(DisplayOperations::suggestedFileName(slashed), QStringLiteral("晚会 - Gala.kttemplate"));
    {
        // Numbers are written the same whatever the locale.
        TestSupport::DecimalCommaLocale comma;
        // The braces confine the comma locale to the export, so the import and the checks below
        // run under the normal one.
        ASSERT_TRUE(rig.ops->exportTemplate(saved, path));
    }

    const QByteArray bytes = TestSupport::readFile(path);
    // The save time 08:00:00.250 is written as 08:00:00Z: UTC, with the milliseconds cut off.
    EXPECT_TRUE(bytes.contains("\"savedAt\" : \"2025-03-01T08:00:00Z\"")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("\"fontSize\" : 36.5"));
    EXPECT_TRUE(bytes.contains("\"topMargin\" : 12.5"));
    // One member per line, indented, in sorted order at every level.
    QStringList keys;
    QStringList styleKeys;
    bool inStyle = false;
    // Works on the raw text because a parsed JSON object would no longer show order or
    // indentation. A top-level member starts with two spaces and a quote, so its name begins at
    // index 3: in a style line the closing quote is at 8, and 8 - 3 gives the five letters.
    for (const QByteArray& line : bytes.split('\n')) {
        if (line.startsWith("  \"") && !line.startsWith("   "))
            keys.append(QString::fromUtf8(line.mid(3, line.indexOf('"', 3) - 3)));
        else if (inStyle && line.startsWith("    \"") && !line.startsWith("     "))
            styleKeys.append(QString::fromUtf8(line.mid(5, line.indexOf('"', 5) - 5)));
        // Only lines indented by exactly two spaces switch the flag. The style line turns it on,
        // deeper lines leave it alone, and the closing brace at the same indent turns it off.
        if (line.startsWith("  ") && !line.startsWith("   "))
            inStyle = line.startsWith("  \"style\"");
    }
    EXPECT_EQ(keys,
              (QStringList{"displays", "enabledPacks", "extraTracks", "id", "language", "name", "savedAt", "sourceMode",
                           "style", "targets"}));
    // Fixes the number of style members, so adding or removing a style field means updating this
    // test.
    EXPECT_EQ(styleKeys.size(), 14);
    EXPECT_TRUE(std::is_sorted(styleKeys.begin(), styleKeys.end()));

    // Imported twice: two templates of that name, each with an id of its own.
    ASSERT_TRUE(rig.ops->importTemplate(path));
    ASSERT_TRUE(rig.ops->importTemplate(path));
    const QList<ProTemplate> templates = rig.settings.templates();
    ASSERT_EQ(templates.size(), 3);
    // Imports are appended: index 0 is the saved template, 1 and 2 are the two imports.
    const ProTemplate imported = templates[1];
    EXPECT_NE(imported.id, saved.id);
    EXPECT_NE(templates[2].id, imported.id);
    // Levels out the two fields that may differ, id and save time, so that one comparison covers
    // all the rest.
    ProTemplate sameButId = imported;
    sameButId.id = saved.id;
    EXPECT_EQ(sameButId.savedAt, saved.savedAt.addMSecs(-250)); // the file keeps whole seconds
    sameButId.savedAt = saved.savedAt;
    EXPECT_EQ(sameButId, saved);

    // Another set-up, then the imported template brings the show back.
    rig.settings.setTargets(langs({"ko"}));
    rig.settings.setStyle(SubtitleStyle());
    rig.settings.setDisplays({display(QStringLiteral("Other"), langs({"ko"}))});
    rig.ops->applyTemplate(imported);
    EXPECT_EQ(rig.settings.displays(), saved.displays);
    EXPECT_EQ(rig.settings.targets(), saved.targets);
    EXPECT_EQ(rig.settings.style(), saved.style);
    EXPECT_EQ(rig.settings.enabledPacks(), QStringList{"medical"});
    EXPECT_EQ(rig.windows.openSet, idSet(saved.displays));
}

TEST(DisplayOperations, BadTemplateFilesChangeNothing)
{
    OperationsRig rig;
    setUpShow(rig.settings);
    rig.ops->saveTemplate(QStringLiteral("Kept"));
    const QList<ProTemplate> before = rig.settings.templates();
    // The valid file text is the base for the cases, so most of them differ from an importable
    // template in a single field.
    const QJsonObject good = QJsonDocument::fromJson(before[0].fileData()).object();

    // Both helpers work on a copy, which keeps the base object intact for the next case.
    auto without = [&](const char* key) {
        QJsonObject o = good;
        o.remove(QString::fromUtf8(key));
        return QJsonDocument(o).toJson();
    };
    auto with = [&](const char* key, const QJsonValue& value) {
        QJsonObject o = good;
        o.insert(QString::fromUtf8(key), value);
        return QJsonDocument(o).toJson();
    };
    // JSON values come out as copies, so a nested change must be put back level by level: language
    // list into display, display into array, array into file.
    QJsonObject badStyle = good.value(u"style").toObject();
    badStyle.insert(QStringLiteral("textColor"), QStringLiteral("yellow"));
    QJsonArray badDisplays = good.value(u"displays").toArray();
    QJsonObject firstDisplay = badDisplays[0].toObject();
    // One known and one unknown code: a single bad language must fail the whole file and not just
    // be skipped.
    firstDisplay.insert(QStringLiteral("langs"), QJsonArray{QStringLiteral("en"), QStringLiteral("tlh")});
    badDisplays[0] = firstDisplay;
    QJsonArray badTracks = good.value(u"extraTracks").toArray();
    QJsonObject firstTrack = badTracks[0].toObject();
    firstTrack.insert(QStringLiteral("channel"), QStringLiteral("two"));
    badTracks[0] = firstTrack;
    // A valid template, padded past the size a template file may have.
    QByteArray padded = before[0].fileData();
    // Trailing spaces are still valid JSON, so size is the only reason to refuse this file. The
    // padding alone equals the limit, and the template's own text takes it over.
    padded.append(QByteArray(DisplayOperations::maxTemplateFileBytes, ' '));

    const QList<std::pair<const char*, QByteArray>> files{
        {"no style", without("style")},
        {"no id", without("id")},
        {"no savedAt", without("savedAt")},
        {"target outside the catalogue", with("targets", QJsonArray{QStringLiteral("en"), QStringLiteral("xx")})},
        {"stored date form", with("savedAt", 762508800)},
        {"bad style colour", with("style", badStyle)},
        {"bad display language", with("displays", badDisplays)},
        {"bad track", with("extraTracks", badTracks)},
        {"pack id not text", with("enabledPacks", QJsonArray{1})},
        {"language not text", with("language", true)},
        {"unknown mode", with("sourceMode", QStringLiteral("martian"))},
        {"array", QByteArray("[") + before[0].fileData() + "]"},
        {"not JSON", QByteArray("name = Kept")},
        {"trailing garbage", before[0].fileData() + "}"},
        {"too large", padded},
        {"empty", QByteArray()},
    };
    for (const auto& [what, bytes] : files) {
        const QString path = rig.file(QStringLiteral("bad.kttemplate"));
        // The same path is used for each case, so the file has to be truncated or the tail of a
        // longer case would remain.
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        // Closing flushes the buffered bytes; the import opens the path separately and must see
        // the complete file.
        out.close();
        // Clears the hint so that the previous case cannot satisfy the check, and plants a tab so
        // that expectHint can see the import remove it.
        rig.hub.setHint(std::nullopt);
        rig.hub.setHintTab(SettingsTab::translation);
        EXPECT_FALSE(rig.ops->importTemplate(path)) << what;
        expectHint(rig.hub, "不是有效的模板文件：%1");
        EXPECT_EQ(rig.settings.templates(), before) << what;
    }

    // A file that cannot be opened gets the same hint as one with bad content.
    EXPECT_FALSE(rig.ops->importTemplate(rig.file(QStringLiteral("absent.kttemplate"))));
    expectHint(rig.hub, "不是有效的模板文件：%1");
    EXPECT_EQ(rig.settings.templates(), before);
}

// Values this version does not know and dates outside the written form are
// refused, and the hint names the field.
TEST(DisplayOperations, UnknownChoicesAndOtherDateFormsAreRefusedByName)
{
    OperationsRig rig;
    setUpShow(rig.settings);
    rig.ops->saveTemplate(QStringLiteral("Kept"));
    const QList<ProTemplate> before = rig.settings.templates();
    const QJsonObject good = QJsonDocument::fromJson(before[0].fileData()).object();
    // The helper below edits the first display, so at least one must exist.
    ASSERT_FALSE(good.value(u"displays").toArray().isEmpty());
    auto styled = [&](const char* key, const char* value) {
        QJsonObject o = good;
        QJsonObject style = o.value(u"style").toObject();
        style.insert(QString::fromUtf8(key), QString::fromUtf8(value));
        o.insert(QStringLiteral("style"), style);
        return o;
    };
    // Changes the first display only, which is why the expected field names carry the index 0.
    auto screen = [&](const char* key, const char* value) {
        QJsonObject o = good;
        QJsonArray displays = o.value(u"displays").toArray();
        QJsonObject first = displays[0].toObject();
        first.insert(QString::fromUtf8(key), QString::fromUtf8(value));
        displays[0] = first;
        o.insert(QStringLiteral("displays"), displays);
        return o;
    };
    auto saved = [&](const char* value) {
        QJsonObject o = good;
        o.insert(QStringLiteral("savedAt"), QString::fromUtf8(value));
        return o;
    };
    // Pairs a file with the field name the hint must contain, including its path within the
    // template.
    const struct {
        QJsonObject file;
        const char* field;
    } cases[] = {
        {styled("alignment", "justify"), "style.alignment"},
        {styled("vertical", "middle"), "style.vertical"},
        {screen("alignment", "right"), "displays[0].alignment"},
        {screen("vertical", "Top"), "displays[0].vertical"},
        {saved("2026-03-01T10:00:00"), "savedAt"},
        {saved("2026-03-01T10:00:00.250Z"), "savedAt"},
        {saved("2026-03-01T10:00:00+08:00"), "savedAt"},
        {saved("2026-03-01"), "savedAt"},
    };
    for (const auto& c : cases) {
        const QString path = rig.file(QStringLiteral("odd.kttemplate"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QJsonDocument(c.file).toJson());
        out.close();
        rig.hub.setHint(std::nullopt);
        EXPECT_FALSE(rig.ops->importTemplate(path)) << c.field;
        // Compares the full hint, unlike expectHint, because the field name filled in for %1 is
        // what this test is about.
        EXPECT_EQ(rig.hub.hint(), Localized::text("不是有效的模板文件：%1", QString::fromUtf8(c.field)));
        EXPECT_EQ(rig.settings.templates(), before) << c.field;
    }
    // The written form itself, with known choices, still imports.
    const QString path = rig.file(QStringLiteral("good.kttemplate"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Uses the same helper as the refused dates, so the only difference from those cases is the
    // form of the date.
    out.write(QJsonDocument(saved("2026-03-01T10:00:00Z")).toJson());
    out.close();
    EXPECT_TRUE(rig.ops->importTemplate(path));
}

// Follows a file that lacks both optional members from import to apply: they must arrive as absent
// values, not as empty ones, or applying would wipe the tracks.
TEST(DisplayOperations, FileWithoutLanguageAndTracksImportsAndApplyKeepsTheTracks)
{
    OperationsRig rig;
    setUpShow(rig.settings);
    rig.ops->saveTemplate(QStringLiteral("Old"));
    QJsonObject o = QJsonDocument::fromJson(rig.settings.templates()[0].fileData()).object();
    o.remove(QStringLiteral("language"));
    o.remove(QStringLiteral("extraTracks"));
    // The show's main language is ja, so ending with en proves that the source mode was used.
    o.insert(QStringLiteral("sourceMode"), QStringLiteral("en"));
    const QString path = rig.file(QStringLiteral("old.kttemplate"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(o).toJson());
    out.close();

    ASSERT_TRUE(rig.ops->importTemplate(path));
    const ProTemplate imported = rig.settings.templates().constLast();
    EXPECT_FALSE(imported.language.has_value());
    EXPECT_FALSE(imported.extraTracks.has_value());
    // Read before applying; these are the Guest track from setUpShow, so keeping them differs
    // visibly from clearing them.
    const QList<InputTrack> tracks = rig.settings.extraTracks();
    rig.ops->applyTemplate(imported);
    EXPECT_EQ(rig.settings.mainLanguage(), QStringLiteral("en"));
    EXPECT_EQ(rig.settings.extraTracks(), tracks);
}

TEST(DisplayOperations, FailedExportLeavesTheEarlierFileAsItWas)
{
    OperationsRig rig;
    setUpShow(rig.settings);
    rig.ops->saveTemplate(QStringLiteral("Show"));
    const ProTemplate show = rig.settings.templates()[0];
    const QString path = rig.file(QStringLiteral("show.kttemplate"));
    // At 18 bytes this fits under the limit set below, so even a partial overwrite would change
    // what is read back.
    const QByteArray earlier = "{\"earlier\": true}\n";
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(earlier);
    }

    // Writes stop after 64 bytes, well inside the template's text.
    bool written = true;
    {
        // The limit lasts only for this block, so it is lifted before the checks run and the test
        // framework writes its own output. The result variable is declared outside for the same
        // reason.
        TestSupport::FileSizeLimit limit(64);
        written = rig.ops->exportTemplate(show, path);
    }

    EXPECT_FALSE(written);
    expectHint(rig.hub, "导出失败：%1");
    EXPECT_EQ(TestSupport::readFile(path), earlier);
    // No temporary file is left behind either.
    EXPECT_EQ(QDir(rig.dir.path()).entryList({QStringLiteral("show*")}, QDir::Files | QDir::Hidden),
              QStringList{"show.kttemplate"});

    // A folder that does not exist fails the same way.
    rig.hub.setHint(std::nullopt);
    // Here the failure comes before any byte is written, but the caller still gets false and the
    // same hint wording.
    EXPECT_FALSE(rig.ops->exportTemplate(show, rig.file(QStringLiteral("missing/show.kttemplate"))));
    expectHint(rig.hub, "导出失败：%1");
}
