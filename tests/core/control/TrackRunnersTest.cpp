/*
 * Checks how extra input tracks are started, labelled, reported on and stopped, with fake runners
 * standing in for real recognition. The tests store tracks in the settings, mark the hub as
 * running where runners are wanted, and then call the control. They drive the fake runners by
 * hand: speech events come back through a hook into a list, while status and hints are read from
 * the hub. The last test needs no runners and looks at the languages handed to the translator.
 */
#include "control/TrackRunners.h"

#include "flow/SubtitleHub.h"
#include "translation/TranslationManager.h"

#include "support/ControlTestSupport.h"
#include "support/FakeSpeechLanguages.h"
#include "support/FakeTranslationBackend.h"
#include "support/FlowTestSupport.h"

#include <gtest/gtest.h>

using namespace ControlTest;

namespace {

// Sets no id, so a test that compares ids must keep its own copy of the track and read the id from
// there.
InputTrack track(const QString& name, const QString& language, bool enabled = true)
{
    InputTrack t;
    t.name = name;
    t.language = language;
    t.enabled = enabled;
    return t;
}

// The arguments of one call to the process hook, flattened so that tests can compare them field by
// field.
struct Processed {
    SpeechEvent::Kind kind;
    QString text;
    QUuid track;
    QString language;
    std::optional<QString> speaker;
};

// Member order matters: the hub, translator and runner factory are declared before the control
// built from them, so they exist first and are destroyed after it. The hooks are set in the
// constructor body, when the lists they append to already exist.
struct Rig {
    Rig()
    {
        tracks.hooks.process = [this](const SpeechEvent& e, const QUuid& id, const QString& language,
                                      const std::optional<QString>& speaker) {
            processed.append({e.kind, e.text, id, language, speaker});
        };
        tracks.hooks.prepareRecognition = [this](const QString& language) { prepared << language; };
    }

    ManualClock clock;
    SettingsRig s;
    SubtitleHub hub{clock, FlowTest::anchor()};
    FakeSpeechLanguages langs;
    FakeTranslationBackend backend;
    TranslationManager translator{backend, clock};
    RunnerFactory runners;
    TrackRunners tracks{s.settings, hub, langs, translator, QStringLiteral("/models"), runners.factory()};
    QList<Processed> processed;
    QStringList prepared;
};

} // namespace

TEST(TrackRunners, StartMakesOneLabelledRunnerPerActiveTrack)
{
    Rig rig;
    const InputTrack a = track(QString(), QStringLiteral("fr"));
    // Sits between two enabled tracks, so a runner made for it would shift the indexes checked
    // below.
    const InputTrack off = track(QStringLiteral("关"), QStringLiteral("de"), false);
    const InputTrack b = track(QStringLiteral(" 嘉宾 "), QStringLiteral("en"));
    rig.s.settings.setExtraTracks({a, off, b});
    // Only "fr" gets a route of its own; "en" has none and is expected to fall back to built-in
    // recognition.
    rig.langs.routes.insert(QStringLiteral("fr"), Recognition::extended(TargetLang(QStringLiteral("fr"))));
    rig.hub.setRunning(true);

    rig.tracks.startExtraTracks();
    ASSERT_EQ(rig.runners.made.size(), 2);
    FakeTrackRunner& first = *rig.runners.made[0];
    FakeTrackRunner& second = *rig.runners.made[1];
    EXPECT_EQ(first.track().id, a.id);
    EXPECT_EQ(first.recognition(), Recognition::extended(TargetLang(QStringLiteral("fr"))));
    EXPECT_EQ(second.recognition(), Recognition::builtIn(QStringLiteral("en")));
    EXPECT_EQ(rig.prepared, (QStringList{"fr", "en"}));
    ASSERT_EQ(first.starts.size(), 1);
    EXPECT_EQ(first.startPaths, QStringList{QStringLiteral("/models/sense-voice/model.onnx")});
    // Two tracks or more: one thread each; the route decides local recognition.
    EXPECT_EQ(first.starts[0].threads, 1);
    EXPECT_FALSE(first.starts[0].recognizeLocally);
    EXPECT_EQ(second.starts[0].threads, 1);
    EXPECT_EQ(second.starts[0].language, QStringLiteral("en"));

    first.event(SpeechEvent::partial(QString(), QStringLiteral("bonjour")));
    second.event(SpeechEvent::cancelPartial());
    ASSERT_EQ(rig.processed.size(), 2);
    EXPECT_EQ(rig.processed[0].track, a.id);
    EXPECT_EQ(rig.processed[0].language, QStringLiteral("fr"));
    EXPECT_EQ(rig.processed[0].speaker, QStringLiteral("输入 2"));   // the disabled track takes no number
    EXPECT_EQ(rig.processed[0].text, QStringLiteral("bonjour"));
    // The name was stored with spaces around it; the label comes out trimmed.
    EXPECT_EQ(rig.processed[1].speaker, QStringLiteral("嘉宾"));
    EXPECT_EQ(rig.processed[1].kind, SpeechEvent::Kind::CancelPartial);
}

TEST(TrackRunners, OneTrackKeepsTheUsualThreadCount)
{
    Rig rig;
    rig.s.settings.setExtraTracks({track(QString(), QStringLiteral("zh"))});
    rig.hub.setRunning(true);
    rig.tracks.startExtraTracks();
    ASSERT_EQ(rig.runners.made.size(), 1);
    EXPECT_EQ(rig.runners.made[0]->starts[0].threads, 2);
}

TEST(TrackRunners, StatusHintsAndLevels)
{
    Rig rig;
    const InputTrack a = track(QStringLiteral("甲"), QStringLiteral("en"));
    const InputTrack b = track(QString(), QStringLiteral("ja"));
    rig.s.settings.setExtraTracks({a, b});
    rig.hub.setRunning(true);
    rig.tracks.startExtraTracks();
    FakeTrackRunner& first = *rig.runners.made[0];
    FakeTrackRunner& second = *rig.runners.made[1];

    first.started(QStringLiteral("USB Mic"));
    // Gives the hint a tab beforehand, so the check below shows that the failure hint cleared it.
    rig.hub.setHintTab(SettingsTab::recognition);
    second.failed(QStringLiteral("找不到所选的输入设备，请在设置 › 识别 里重新选择"));
    // The hub's status map holds the bare failure text under the track's id; only the hint line
    // puts the track's label in front.
    const QMap<QUuid, QString> expected{
        {a.id, QStringLiteral("● 正在识别 · USB Mic")},
        {b.id, QStringLiteral("找不到所选的输入设备，请在设置 › 识别 里重新选择")},
    };
    EXPECT_EQ(rig.hub.trackStatus(), expected);
    // Numbering starts at 2 for the first extra track, and a named track uses up its number too: 甲
    // would be 2, so the unnamed one after it is 3.
    EXPECT_EQ(rig.hub.hint(), QStringLiteral("输入 3：找不到所选的输入设备，请在设置 › 识别 里重新选择"));
    EXPECT_EQ(rig.hub.hintTab(), std::nullopt);

    first.currentLevel = 0.4f;
    EXPECT_FLOAT_EQ(rig.tracks.trackLevel(a.id), 0.4f);
    // An id that belongs to no runner reads as silence.
    EXPECT_FLOAT_EQ(rig.tracks.trackLevel(QUuid::createUuid()), 0);

    // Stopping drops every runner and its status; the stopped runners still
    // hand on their last events, but no longer report their state.
    rig.tracks.stopExtraTracks();
    EXPECT_EQ(first.stops, 1);
    EXPECT_EQ(second.stops, 1);
    EXPECT_TRUE(rig.hub.trackStatus().isEmpty());
    EXPECT_FLOAT_EQ(rig.tracks.trackLevel(a.id), 0);
    first.event(SpeechEvent::final(QString(), QStringLiteral("last words"), 1, 0, {}));
    first.started(QStringLiteral("USB Mic"));
    // Only the final event was added; the late start report left the status map empty.
    EXPECT_EQ(rig.processed.size(), 1);
    EXPECT_TRUE(rig.hub.trackStatus().isEmpty());
}

TEST(TrackRunners, RestartReplacesRunnersAndPausedStartOnlyStops)
{
    Rig rig;
    rig.s.settings.setExtraTracks({track(QString(), QStringLiteral("en"))});
    rig.hub.setRunning(true);
    rig.tracks.startExtraTracks();
    // The factory's list keeps old runners too, so after the second start index 0 is the replaced
    // runner, stopped once, and index 1 the live one.
    rig.tracks.startExtraTracks();
    ASSERT_EQ(rig.runners.made.size(), 2);
    EXPECT_EQ(rig.runners.made[0]->stops, 1);
    EXPECT_EQ(rig.runners.made[1]->stops, 0);

    rig.hub.setRunning(false);
    rig.tracks.startExtraTracks();
    // Still 2: the start while paused stopped the live runner and made no new one.
    EXPECT_EQ(rig.runners.made.size(), 2);
    EXPECT_EQ(rig.runners.made[1]->stops, 1);
}

TEST(TrackRunners, AStoppedRunnerIsKeptUntilItHasDrainedOrTheOwnerGoes)
{
    // Declared outside the block so that it can still be asked after the rig is destroyed.
    std::weak_ptr<FakeTrackRunner> draining;
    {
        Rig rig;
        rig.s.settings.setExtraTracks({track(QString(), QStringLiteral("en")), track(QString(), QStringLiteral("fr"))});
        rig.hub.setRunning(true);
        rig.tracks.startExtraTracks();
        ASSERT_EQ(rig.runners.made.size(), 2);
        std::weak_ptr<FakeTrackRunner> first = rig.runners.made[0];
        draining = rig.runners.made[1];
        // Drops the factory's own shared pointers. Otherwise they would keep both runners alive
        // and the expiry checks would say nothing about the control.
        rig.runners.made.clear();
        rig.tracks.stopExtraTracks();
        ASSERT_FALSE(first.expired());
        ASSERT_FALSE(draining.expired());
        // Its last events still count.
        first.lock()->event(SpeechEvent::partial(QString(), QStringLiteral("last words")));
        EXPECT_EQ(rig.processed.size(), 1);
        // The temporary from lock() keeps the runner alive until the call returns, even if the
        // control lets go of it inside the callback; it has expired by the next statement.
        first.lock()->drained();
        EXPECT_TRUE(first.expired());
        EXPECT_FALSE(draining.expired());
    }
    // This runner never reported that it had drained, so it was the owner's end that released it.
    EXPECT_TRUE(draining.expired());
}

TEST(TrackRunners, ExtraSourcesAreTheNonBuiltInSpeakingLanguages)
{
    struct Case {
        QString main;
        QStringList tracks;
        QStringList expected;
    };
    // In turn: "pt" becomes "pt-BR"; a repeated language counts once; "zh" and "en" add nothing;
    // the unknown "xx" is dropped, and "de" as both main language and track gives one entry.
    const QList<Case> cases = {
        {"auto", {"fr", "pt"}, {"fr", "pt-BR"}},
        {"auto", {"fr", "fr"}, {"fr"}},
        {"auto", {"zh", "en"}, {}},
        {"de", {"xx", "de"}, {"de"}},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.s.settings.setMainLanguage(c.main);
        QList<InputTrack> list;
        for (const QString& language : c.tracks)
            list.append(track(QString(), language));
        // A disabled track in each case; "ko" is in no expected list, so it must be left out.
        list.append(track(QString(), QStringLiteral("ko"), false));
        rig.s.settings.setExtraTracks(list);
        // The hub was not set running here: the sources are worked out from the settings alone.
        rig.tracks.updateExtraSources();
        QStringList codes;
        for (const TargetLang& lang : rig.translator.extraSources)
            codes << lang.rawValue();
        EXPECT_EQ(codes, c.expected) << c.tracks.join(u',').toStdString();
    }
}
