/*
 * Checks how SpeechRules turns the settings into engine options, speaker labels and the list of
 * languages likely to be spoken. The options also need a recognition route, which a fake language
 * table supplies for each row. Labels and languages depend on the extra tracks as well as the main
 * input, and a disabled track counts for neither.
 */
#include "control/SpeechRules.h"

#include "support/ControlTestSupport.h"
#include "support/FakeSpeechLanguages.h"

#include <gtest/gtest.h>

using namespace ControlTest;

namespace {

InputTrack track(const QString& name, const QString& language = QStringLiteral("auto"), bool enabled = true)
{
    InputTrack t;
    t.name = name;
    t.language = language;
    t.enabled = enabled;
    return t;
}

} // namespace

TEST(SpeechRules, EngineOptionsFromTheSettingsAndTheRoute)
{
    struct Case {
        const char* name;
        bool lowPower;
        double sensitivity;
        QString language;
        Recognition route;
        int threads;
        double partialInterval;
        float vadThreshold;
        QString engineLanguage;
        bool local;
    };
    // The voice threshold is 0.75 minus half the sensitivity: 0 gives 0.75, 0.5 gives 0.5 and 1
    // gives 0.25. Low power takes one thread and a partial interval of 0. A route that is not
    // built in turns local recognition off and hands the engine auto in place of the chosen
    // language.
    const QList<Case> cases = {
        {"defaults, built in", false, 0.5, "yue", Recognition::builtIn("yue"), 2, 1, 0.5f, "yue", true},
        {"low power, insensitive", true, 0, "auto", Recognition::builtIn("auto"), 1, 0, 0.75f, "auto", true},
        {"most sensitive", false, 1, "en", Recognition::builtIn("en"), 2, 1, 0.25f, "en", true},
        {"extended", false, 0.5, "fr", Recognition::extended(TargetLang(QStringLiteral("fr"))), 2, 1, 0.5f, "auto",
         false},
        {"cloud", false, 0.5, "xx", Recognition::cloud("xx"), 2, 1, 0.5f, "auto", false},
    };
    for (const Case& c : cases) {
        SettingsRig rig;
        rig.settings.setLowPower(c.lowPower);
        rig.settings.setVadSensitivity(c.sensitivity);
        rig.settings.setSoftSegment(7);
        FakeSpeechLanguages langs;
        langs.routes.insert(c.language, c.route);
        const SpeechOptions o = SpeechRules::speechOptions(rig.settings, langs, c.language);
        EXPECT_EQ(o.threads, c.threads) << c.name;
        EXPECT_EQ(o.partialInterval, c.partialInterval) << c.name;
        EXPECT_FLOAT_EQ(o.vadThreshold, c.vadThreshold) << c.name;
        EXPECT_EQ(o.language, c.engineLanguage) << c.name;
        EXPECT_EQ(o.recognizeLocally, c.local) << c.name;
        EXPECT_FLOAT_EQ(o.softSegment, 7) << c.name;
        EXPECT_FLOAT_EQ(o.minSilence, 0.5f) << c.name;
        EXPECT_FLOAT_EQ(o.maxSegment, 15) << c.name;
        EXPECT_FALSE(o.keepUnrecognized) << c.name;
    }
}

TEST(SpeechRules, SpeakerLabels)
{
    SettingsRig rig;
    AppSettings& s = rig.settings;
    s.setMainTrackName(QStringLiteral("主持人"));
    EXPECT_EQ(SpeechRules::mainSpeaker(s), std::nullopt);   // a single input carries no label

    s.setExtraTracks({track(QStringLiteral("disabled"), "auto", false)});
    EXPECT_EQ(SpeechRules::mainSpeaker(s), std::nullopt);

    s.setExtraTracks({track(QString())});
    EXPECT_EQ(SpeechRules::mainSpeaker(s), QStringLiteral("主持人"));
    // A tab and an ideographic space are trimmed too, so this name counts as empty and the
    // numbered default is used.
    s.setMainTrackName(QStringLiteral(" \t\u3000"));
    EXPECT_EQ(SpeechRules::mainSpeaker(s), QStringLiteral("输入 1"));

    // The index counts the extra tracks from 0 and the main input is number 1, so the default
    // number is the index plus 2.
    EXPECT_EQ(SpeechRules::trackSpeaker(track(QString()), 0), QStringLiteral("输入 2"));
    EXPECT_EQ(SpeechRules::trackSpeaker(track(QStringLiteral("  ")), 1), QStringLiteral("输入 3"));
    EXPECT_EQ(SpeechRules::trackSpeaker(track(QStringLiteral("\u00a0嘉宾 ")), 0), QStringLiteral("嘉宾"));
    // Line breaks are not trimmed.
    EXPECT_EQ(SpeechRules::trimSpeaker(QStringLiteral(" 甲\n")), QStringLiteral("甲\n"));
}

TEST(SpeechRules, LikelySources)
{
    struct Case {
        const char* main;
        QStringList primary;
        QStringList tracks;
        QStringList expected;
    };
    // The main language comes first, then the tracks, without repeats. A main language of auto
    // expands to the primary languages, or to four defaults if there are none; yue and zh both
    // become zh-Hans, and xx is dropped. In the third row yue gives zh-Hans, fr follows, and the
    // track's auto adds only en, ja and ko.
    const QList<Case> cases = {
        {"auto", {}, {}, {"zh-Hans", "en", "ja", "ko"}},
        {"auto", {"en", "yue", "zh"}, {}, {"en", "zh-Hans"}},
        {"yue", {}, {"fr", "auto", "xx"}, {"zh-Hans", "fr", "en", "ja", "ko"}},
        {"es", {}, {"es", "ja"}, {"es", "ja"}},
        {"", {}, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpeechRules::likelySources(QString::fromLatin1(c.main), c.primary, c.tracks), c.expected) << c.main;
    }

    SettingsRig rig;
    rig.settings.setMainLanguage(QStringLiteral("auto"));
    rig.settings.setPrimaryLangs({QStringLiteral("ja")});
    rig.settings.setExtraTracks({track(QString(), QStringLiteral("fr")), track(QString(), QStringLiteral("de"), false)});
    EXPECT_EQ(SpeechRules::likelySources(rig.settings), (QStringList{"ja", "fr"}));
}
