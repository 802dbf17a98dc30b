/*
 * Checks how the user's own glossary and the enabled packs are joined into one derived state, and
 * how pack switches and pack presets are written to the settings. The tests put the settings in
 * place and then call make() on a GlossaryRig, because constructing the control already builds or
 * starts building a state. After that, edits reach state() through updateGlossary(), which is done
 * when it returns, or through updateGlossaryElsewhere(), whose result is taken up later on the
 * main thread. Outcomes are read from state(), from the terms the translator received, and from
 * the counters and fakes in the rig.
 */
#include "control/GlossaryControl.h"

#include "base/Clock.h"
#include "settings/AppSettings.h"
#include "translation/TranslationManager.h"
#include "support/ControlFakes.h"
#include "support/ControlTestSupport.h"
#include "support/FakeTranslationBackend.h"
#include "support/FlowTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

using namespace ControlTest;
using namespace FlowTest;

namespace {

// An empty en leaves the map without an "en" entry instead of storing an empty translation.
// Calling term("Unused") therefore gives a term that has a source and nothing else.
GlossaryTerm term(const QString& source, const QString& en = {})
{
    GlossaryTerm t(source);
    if (!en.isEmpty())
        t.translations.insert(QStringLiteral("en"), en);
    return t;
}

// The id doubles as the name, so two packs made with the same id can be told apart by their terms
// alone.
TermPack pack(const QString& id, const QList<GlossaryTerm>& terms, const QList<Correction>& corrections = {})
{
    TermPack p;
    p.id = id;
    p.name = id;
    p.glossary = Glossary(terms, corrections);
    return p;
}

// Flattens each term to source=en, such as "Helm=devops", so that one list comparison checks
// order, the winning entry and its translation together. A term without an English translation
// ends in a bare equals sign.
QStringList sources(const QList<GlossaryTerm>& terms)
{
    QStringList out;
    for (const GlossaryTerm& t : terms)
        out.append(t.source + u'=' + t.translations.value(QStringLiteral("en")));
    return out;
}

// The member order matters: translator is built from backend and clock, which stand before it. The
// control comes last and is therefore destroyed first, while the settings, the fakes and the
// counters its callbacks write to still exist.
struct GlossaryRig : ControlTest::SettingsRig {
    FakeTranslationBackend backend;
    ManualClock clock;
    TranslationManager translator{backend, clock};
    FakePackStore packs;
    FakeDisplayWindows windows;
    int preloads = 0;
    int engineChanges = 0;
    QList<TargetLang> setTargetCalls;
    std::unique_ptr<GlossaryControl> control;

    // Kept apart from the rig's construction so that a test can fill the settings first; the
    // control reads them while it is being built. The callbacks capture this, so the rig must not
    // be moved or copied afterwards.
    void make()
    {
        SetupEffects effects;
        effects.engineSettingsChanged = [this] { ++engineChanges; };
        // Switching a target on, reduced to what these tests read: the
        // target appended to the settings.
        effects.setTarget = [this](const TargetLang& t, bool enabled, bool addToDisplays) {
            // Presets are expected to switch targets on and to ask for them on the displays as
            // well. A call with either flag false fails the running test.
            EXPECT_TRUE(enabled);
            EXPECT_TRUE(addToDisplays);
            setTargetCalls.append(t);
            // Writing the target back matters for repeated presets: the next applyPackPreset()
            // finds it in the settings and does not ask for it again.
            QList<TargetLang> targets = settings.targets();
            targets.append(t);
            settings.setTargets(targets);
        };
        control = std::make_unique<GlossaryControl>(settings, packs, translator, windows, effects,
                                                    [this] { ++preloads; });
    }
};

} // namespace

// Own terms come first, then the packs in enabled order. devops stands before cloud, so
// Helm=devops is kept and Helm=cloud dropped. Sources are compared without regard to case, which
// is why the pack's "kubernetes" gives way to the user's "Kubernetes".
TEST(GlossaryControl, EffectiveGlossaryJoinsEnabledPacksInOrderAndOwnTermsWin)
{
    GlossaryRig rig;
    rig.settings.setGlossary(Glossary({term("Kubernetes", "mine")}, {Correction("酷伯", "Kubernetes")}));
    rig.packs.installed = {
        pack("cloud", {term("kubernetes", "pack"), term("Helm", "cloud")}, {Correction("酷伯", "K8s")}),
        pack("devops", {term("Helm", "devops"), term("Terraform", "devops")}),
        pack("cloud", {term("Istio", "second copy")}),   // the same id again: never counts
        pack("unused", {term("Unused")}),
    };
    // Enabled order, not store order; an id that is not installed is skipped.
    rig.settings.setEnabledPacks({"devops", "missing", "cloud"});
    rig.make();

    const Glossary g = rig.control->effectiveGlossary();
    EXPECT_EQ(sources(g.terms), (QStringList{"Kubernetes=mine", "Helm=devops", "Terraform=devops"}));
    // Both corrections start from 酷伯, so one of them has to go. The user's "Kubernetes" is kept
    // over the pack's "K8s".
    ASSERT_EQ(g.corrections.size(), 1);
    EXPECT_EQ(g.corrections[0].right, "Kubernetes");

    // No rebuild is called in between: effectiveGlossary() works from the settings as they are
    // now, whereas state() keeps its last result.
    rig.settings.setEnabledPacks({});
    EXPECT_EQ(sources(rig.control->effectiveGlossary().terms), QStringList{"Kubernetes=mine"});
}

// Follows one edit through both stages, saved but not yet in force and then rebuilt, and checks
// that the terms, index, corrector and translator move together.
TEST(GlossaryControl, RebuildReplacesTheDerivedStateWhole)
{
    GlossaryRig rig;
    rig.settings.setGlossary(Glossary({term("苹果手机", "iPhone")}, {Correction("平果", "苹果")}));
    rig.make();   // builds once on construction
    // The glossary has Han terms the corrector can index, so construction asks for the word list,
    // once. The counterpart with nothing to index expects no preload.
    EXPECT_EQ(rig.preloads, 1);

    // Held across the rebuild so that the comparisons below show whether the state object itself
    // was swapped, not just whether its contents look alike.
    const auto before = rig.control->state();
    EXPECT_EQ(sources(rig.translator.terms), QStringList{"苹果手机=iPhone"});
    EXPECT_EQ(sources(before->terms), QStringList{"苹果手机=iPhone"});
    EXPECT_EQ(before->corrections.size(), 1);
    EXPECT_FALSE(before->phonetic.isEmpty());
    // The term is found inside a longer sentence, so the index does not need the text to equal the
    // source.
    EXPECT_EQ(before->termIndex.relevant(QStringLiteral("我的苹果手机"), 30).size(), 1);

    // A change takes effect only with the rebuild, and then all at once.
    QSignalSpy changed(rig.control.get(), &GlossaryControl::changed);
    rig.packs.installed = {pack("p", {term("Kubernetes", "k8s")})};
    // setPack() writes the setting and stops there. Until updateGlossary() runs, state() returns
    // the same object and the translator still has one term.
    rig.control->setPack("p", true);
    EXPECT_EQ(rig.control->state(), before);
    EXPECT_EQ(rig.translator.terms.size(), 1);

    rig.control->updateGlossary();
    // The signal has already arrived although no event loop has run since the call: this kind of
    // rebuild finishes before it returns.
    EXPECT_EQ(changed.count(), 1);
    const auto after = rig.control->state();
    EXPECT_NE(after, before);
    EXPECT_EQ(sources(after->terms), (QStringList{"苹果手机=iPhone", "Kubernetes=k8s"}));
    EXPECT_EQ(sources(rig.control->activeTerms()), sources(after->terms));
    EXPECT_EQ(rig.translator.terms.size(), 2);
    EXPECT_EQ(rig.control->termIndex().count(), 2);
    // The previous state stays intact for whoever still holds it.
    EXPECT_EQ(before->terms.size(), 1);
    // The sound-alike corrector knows the new spelling.
    EXPECT_EQ(after->phonetic.correct(QStringLiteral("we run kubernetis"), false), "we run Kubernetes");
}

// The settings differ at each call, so the surviving terms tell which rebuild won. Terraform=tf
// alone means that the first result, with iPhone and Kubernetes, was discarded.
TEST(GlossaryControl, ARebuildOnAWorkerIsTakenUpOnTheMainThreadUnlessALaterOneOvertookIt)
{
    GlossaryRig rig;
    rig.settings.setGlossary(Glossary({term("苹果手机", "iPhone")}));
    rig.make();
    const auto first = rig.control->state();
    QSignalSpy changed(rig.control.get(), &GlossaryControl::changed);
    QThread* taken = nullptr;
    // Without a context object the lambda runs directly in whichever thread emits the signal. That
    // makes it a true record of where the result was taken up.
    QObject::connect(rig.control.get(), &GlossaryControl::changed, [&] { taken = QThread::currentThread(); });

    // Two changes in a row: only the second result counts.
    rig.settings.setGlossary(Glossary({term("苹果手机", "iPhone"), term("Kubernetes", "k8s")}));
    rig.control->updateGlossaryElsewhere();
    rig.settings.setGlossary(Glossary({term("Terraform", "tf")}));
    rig.control->updateGlossaryElsewhere();
    EXPECT_EQ(rig.control->state(), first);   // nothing taken up before the worker is done
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !rig.control->rebuilding(); }));
    // Delivers what is still queued for the main thread, so that a late second changed signal
    // would show up in the count below.
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(taken, QCoreApplication::instance()->thread());
    EXPECT_EQ(sources(rig.control->activeTerms()), QStringList{"Terraform=tf"});
    EXPECT_EQ(sources(rig.translator.terms), QStringList{"Terraform=tf"});
    EXPECT_EQ(rig.control->termIndex().count(), 1);
    EXPECT_FALSE(rig.control->state()->phonetic.isEmpty());

    // A rebuild on the spot overtakes one still running.
    rig.settings.setGlossary(Glossary({term("Helm", "helm")}));
    rig.control->updateGlossaryElsewhere();
    rig.settings.setGlossary(Glossary({term("Istio", "istio")}));
    // Called while the rebuild for Helm is still under way. The count rises to 2 at once and must
    // still be 2 after the worker has ended and the queue is empty, which shows that the Helm
    // result was dropped.
    rig.control->updateGlossary();
    EXPECT_EQ(changed.count(), 2);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !rig.control->rebuilding(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(sources(rig.control->activeTerms()), QStringList{"Istio=istio"});
}

// Covers both sides of the size limit, then what happens to edits made while the first load is
// still running. During the load state() can be read but holds no terms.
TEST(GlossaryControl, ALargeSavedGlossaryLoadsOnAWorkerAndAChangeMeanwhileIsTakenUpOnce)
{
    // At the limit the glossary is built on the spot; one more entry, on a worker.
    for (const qsizetype entries : {GlossaryControl::kBuiltOnTheSpot, GlossaryControl::kBuiltOnTheSpot + 1}) {
        SCOPED_TRACE(entries);
        const bool large = entries > GlossaryControl::kBuiltOnTheSpot;
        GlossaryRig rig;
        QList<GlossaryTerm> terms;
        // Numbered sources keep the entries distinct, so none is merged away and the number of
        // terms can be compared with entries directly.
        for (qsizetype i = 0; i < entries; ++i)
            terms.append(term(QStringLiteral("术语%1号").arg(i), QStringLiteral("Term %1").arg(i)));
        rig.settings.setGlossary(Glossary(terms));
        rig.make();
        EXPECT_EQ(rig.control->loading(), large);
        EXPECT_EQ(rig.control->state()->terms.size(), large ? 0 : entries);
        if (!large)
            continue;
        // Connecting after make() is early enough, since a worker's result is taken up after
        // construction has returned.
        QSignalSpy loaded(rig.control.get(), &GlossaryControl::loaded);
        QSignalSpy changed(rig.control.get(), &GlossaryControl::changed);

        // The settings' first delivery (nothing changed), then an edit, while it loads.
        rig.control->updateGlossaryElsewhere();
        // The list is now one longer than what the load started with. A state with just entries
        // terms would mean that the outdated load had been put in force.
        terms.append(term(QStringLiteral("Kubernetes"), QStringLiteral("k8s")));
        rig.settings.setGlossary(Glossary(terms));
        rig.control->updateGlossaryElsewhere();
        EXPECT_TRUE(rig.control->loading());

        ASSERT_TRUE(TestSupport::waitUntil([&] { return !rig.control->loading(); }, TestSupport::scaled(60'000)));
        // Only the glossary as edited was ever in force.
        EXPECT_EQ(loaded.count(), 1);
        // Two rebuilds were asked for during the load, yet they and the load itself end in a
        // single change.
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(rig.control->state()->terms.size(), entries + 1);
        EXPECT_EQ(rig.translator.terms.size(), entries + 1);
        // The sentence is in lower case and contains one term. The index must find that late
        // addition among the numbered ones and return nothing else.
        EXPECT_EQ(sources(rig.control->termIndex().relevant(QStringLiteral("on kubernetes"), 5)),
                  QStringList{"Kubernetes=k8s"});
        EXPECT_FALSE(rig.control->rebuilding());
    }
}

// The three terms stand for the three situations a rebuild meets: edited has changed text, kept is
// the same as before, and Terraform is new.
TEST(GlossaryControl, ARebuildIndexesAnEditedTermByItsNewText)
{
    GlossaryRig rig;
    GlossaryTerm edited = term("苹果手机", "iPhone");
    const GlossaryTerm kept = term("Kubernetes", "k8s");
    rig.settings.setGlossary(Glossary({edited, kept}));
    rig.make();
    // Source and translation both change, so an index entry left over from the old text would be
    // found through either of them.
    edited.source = QStringLiteral("华为手机");
    edited.translations.insert(QStringLiteral("en"), QStringLiteral("Huawei phone"));
    rig.settings.setGlossary(Glossary({edited, kept, term("Terraform", "tf")}));
    rig.control->updateGlossaryElsewhere();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !rig.control->rebuilding(); }));
    QCoreApplication::processEvents();

    // Fetched after the new state was taken up; asked for earlier, it would have been the old
    // index.
    const GlossaryIndex& index = rig.control->termIndex();
    EXPECT_EQ(index.count(), 3);
    const struct {
        const char* sentence;
        QStringList expected;
    } cases[] = {
        {"我的平果手机", {}},                                  // the old source, by sound
        {"an iPhone", {}},                                     // the old translation, written
        {"我的花为手机", {"华为手机=Huawei phone"}},
        {"a Huawei phone", {"华为手机=Huawei phone"}},
        {"kubernetes and terraform", {"Kubernetes=k8s", "Terraform=tf"}},
    };
    // The two empty results show that the old entries are gone. The third sentence writes 花 where
    // the term has 华, so it is matched by sound, and the last finds the kept and the new term in
    // glossary order.
    for (const auto& c : cases)
        EXPECT_EQ(sources(index.relevant(QString::fromUtf8(c.sentence), 30)), c.expected) << c.sentence;
}

// The terms stay in the state even though the corrector has no use for them. With an empty
// corrector, the preload callback is not run.
TEST(GlossaryControl, NothingTheCorrectorCanIndexLeavesTheWordListUnloaded)
{
    GlossaryRig rig;
    // Short Latin spellings and digits: neither a Han nor a Latin term.
    rig.settings.setGlossary(Glossary({term("AI", "AI"), term("5G")}, {Correction("a", "b")}));
    rig.make();
    EXPECT_TRUE(rig.control->state()->phonetic.isEmpty());
    EXPECT_EQ(rig.control->state()->terms.size(), 2);
    EXPECT_EQ(rig.preloads, 0);
}

// Enabling appends the id at the end, or saves nothing when it is already there. Disabling removes
// the id wherever it occurs and saves in either case: with {"a"}, disabling "z" leaves the list as
// it was but still signals once.
TEST(GlossaryControl, SetPackSavesOnlyWhatChanges)
{
    struct Case {
        QStringList before;
        QString id;
        bool enabled;
        QStringList after;
        bool saved;
    };
    const QList<Case> cases = {
        {{"a"}, "b", true, {"a", "b"}, true},
        {{"a", "b"}, "a", true, {"a", "b"}, false},   // already enabled: untouched
        {{"a", "b", "a"}, "a", false, {"b"}, true},   // every occurrence goes
        {{"a"}, "z", false, {"a"}, true},             // not enabled: saved unchanged
    };
    for (const Case& c : cases) {
        GlossaryRig rig;
        rig.settings.setEnabledPacks(c.before);
        rig.make();
        // Connected after the starting list is set, so the count covers the save made by setPack()
        // and not the preparation.
        QSignalSpy saved(&rig.settings, &AppSettings::enabledPacksChanged);
        rig.control->setPack(c.id, c.enabled);
        EXPECT_EQ(rig.settings.enabledPacks(), c.after) << c.id.toStdString();
        EXPECT_EQ(saved.count(), c.saved ? 1 : 0) << c.id.toStdString();
        // What was saved is what a new settings object reads back.
        AppSettings reread(&rig.store, &rig.secrets);
        EXPECT_EQ(reread.enabledPacks(), c.after);
    }
}

// A preset adds to the existing setup. "en" is already a target, so setTarget is called for "ko"
// and "zh-Hans", while the four displays are appended and opened whatever languages they show.
TEST(GlossaryControl, PresetSetsLanguageAddsMissingTargetsAndOpensNewDisplays)
{
    GlossaryRig rig;
    rig.settings.setTargets(langs({"en"}));
    rig.make();

    TermPack p = pack("medical", {});
    PackPreset preset;
    preset.sourceMode = SourceMode(SourceMode::ja);
    preset.targets = langs({"en", "ko", "zh-Hans"});
    preset.displays = {
        {"Stage", langs({"en"}), "bottom"},
        {"Booth", langs({"ko", "en"}), "hidden"},
        {"Hall", langs({"zh-Hans"}), "sideways"},
        {"Side", {}, ""},
    };
    p.preset = preset;

    const QList<DisplayConfig> before = rig.settings.displays();
    rig.control->applyPackPreset(p);
    EXPECT_EQ(rig.settings.mainLanguage(), "ja");
    EXPECT_EQ(rig.engineChanges, 1);
    EXPECT_EQ(rig.setTargetCalls, langs({"ko", "zh-Hans"}));
    EXPECT_EQ(rig.settings.targets(), langs({"en", "ko", "zh-Hans"}));

    // Appended after the displays there were.
    ASSERT_EQ(rig.settings.displays().size(), before.size() + 4);
    EXPECT_EQ(rig.settings.displays().mid(0, before.size()), before);
    const QList<DisplayConfig> displays = rig.settings.displays().mid(before.size());
    // "bottom" and "hidden" are taken as named. The unknown word "sideways" and the empty text
    // both fall back to top.
    const QList<OriginalPosition> positions = {OriginalPosition::bottom, OriginalPosition::hidden,
                                               OriginalPosition::top, OriginalPosition::top};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(displays[i].name, preset.displays[i].name);
        EXPECT_EQ(displays[i].langs, preset.displays[i].langs);
        EXPECT_EQ(displays[i].originalPosition, positions[i]) << i;
        // Beyond name, languages and position a new display starts plain: optional values unset
        // and margins at zero.
        EXPECT_FALSE(displays[i].alignment || displays[i].vertical || displays[i].maxEntries);
        EXPECT_FALSE(displays[i].newestOnTop);
        EXPECT_EQ(displays[i].topMargin, 0);
        EXPECT_EQ(displays[i].bottomMargin, 0);
        // Stops the test before an index past the end when fewer windows were opened than displays
        // added.
        ASSERT_LT(i, rig.windows.opened.size());
        EXPECT_EQ(rig.windows.opened[i], qMakePair(displays[i].id, true));
    }
    // Saved as a whole list.
    AppSettings reread(&rig.store, &rig.secrets);
    EXPECT_EQ(reread.displays(), rig.settings.displays());

    // Again: the displays come twice with new ids, the targets only once.
    rig.control->applyPackPreset(p);
    // Every target of the preset is in the settings by now, so the count stays at 2. The language
    // is applied again all the same and the engine is told a second time.
    EXPECT_EQ(rig.setTargetCalls.size(), 2);
    EXPECT_EQ(rig.engineChanges, 2);
    const QList<DisplayConfig> twice = rig.settings.displays().mid(before.size());
    ASSERT_EQ(twice.size(), 8);
    // A set drops repeated ids, so eight entries for eight displays mean that no id was reused.
    QSet<QUuid> ids;
    for (const DisplayConfig& d : twice)
        ids.insert(d.id);
    EXPECT_EQ(ids.size(), 8);
    EXPECT_EQ(rig.windows.opened.size(), 8);
}

// Parts missing from a preset leave their settings alone. The three packs are applied to the same
// rig, so engineChanges carries over: 0 after the bare pack, 1 after the language, still 1 after
// the targets.
TEST(GlossaryControl, PresetWithOnlyALanguageOrNoneAtAll)
{
    GlossaryRig rig;
    rig.settings.setTargets(langs({"en"}));
    rig.make();
    const QList<DisplayConfig> displays = rig.settings.displays();

    // This pack has no preset value at all, as opposed to one with empty parts. Applying it
    // changes nothing, and the language stays "auto".
    TermPack bare = pack("bare", {});
    rig.control->applyPackPreset(bare);
    EXPECT_EQ(rig.engineChanges, 0);
    EXPECT_EQ(rig.settings.mainLanguage(), "auto");

    TermPack languageOnly = pack("lang", {});
    languageOnly.preset = PackPreset{SourceMode(SourceMode::fr), {}, {}};
    rig.control->applyPackPreset(languageOnly);
    EXPECT_EQ(rig.settings.mainLanguage(), "fr");
    EXPECT_EQ(rig.engineChanges, 1);
    EXPECT_TRUE(rig.setTargetCalls.isEmpty());
    EXPECT_EQ(rig.settings.displays(), displays);
    EXPECT_TRUE(rig.windows.opened.isEmpty());
    EXPECT_EQ(rig.settings.targets(), langs({"en"}));

    // A preset without a language leaves it alone.
    TermPack targetsOnly = pack("t", {});
    // An unset source mode means "do not touch", so "fr" from the previous pack survives.
    targetsOnly.preset = PackPreset{std::nullopt, langs({"ja"}), {}};
    rig.control->applyPackPreset(targetsOnly);
    EXPECT_EQ(rig.settings.mainLanguage(), "fr");
    EXPECT_EQ(rig.engineChanges, 1);
    EXPECT_EQ(rig.setTargetCalls, langs({"ja"}));
}
