#include "language/ScriptLanguage.h"
#include "language/SpeakSupport.h"

#include <gtest/gtest.h>

using ScriptLanguage::Counts;

TEST(ScriptLanguage, CountsScriptsAndWords)
{
    struct Case {
        QString text;
        Counts counts;   // han, kana, hangul, latinWords
    };
    const Case cases[] = {
        {"", {0, 0, 0, 0}},
        {"Hello world", {0, 0, 0, 2}},
        {"don't stop", {0, 0, 0, 2}},
        {"e-mail", {0, 0, 0, 1}},
        {"C3PO", {0, 0, 0, 2}},
        {"東京タワー", {2, 2, 0, 0}},
        {"・ー", {0, 0, 0, 0}},
        {"ﾀﾜｰ", {0, 3, 0, 0}},   // half-width katakana
        {"안녕하세요", {0, 0, 5, 0}},
        {"ᄀ", {0, 0, 1, 0}},      // conjoining jamo
        {"你好world", {2, 0, 0, 1}},
        {"abc你def", {1, 0, 0, 2}},
        {"abcー def", {0, 0, 0, 2}}, // the prolonged sound mark still ends a word
        {"café", {0, 0, 0, 1}},      // the accented letter ends the word, "caf" counts once
        {"naïve", {0, 0, 0, 2}},
        {"12345 。", {0, 0, 0, 0}},
        {"𠀀", {0, 0, 0, 0}},        // extension B lies outside the counted Han blocks
        {"豈", {1, 0, 0, 0}},        // compatibility ideograph
        {"'-'", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Counts n = ScriptLanguage::count(c.text);
        EXPECT_EQ(n, c.counts) << c.text.toStdString() << " → han " << n.han << " kana " << n.kana << " hangul "
                               << n.hangul << " words " << n.latinWords;
    }
}

TEST(ScriptLanguage, RefineCorrectsTheReportedCode)
{
    struct Case {
        const char* detected;
        QString text;
        QSet<QString> allowed;
        const char* result;
    };
    const Case cases[] = {
        // Script rules with every language allowed.
        {"en", "你好 world", {}, "zh"},          // han share 2 / 3.5
        {"en", "你 hello world", {}, "en"},      // han share 1 / 4
        {"zh", "OK thanks", {}, "en"},
        {"yue", "OK", {}, "yue"},                // one word is not enough
        {"zh", "すごいね", {}, "ja"},
        {"zh", "東京タワー", {}, "ja"},
        {"ja", "今日天气很好", {}, "zh"},         // six Han, no kana
        {"ja", "今日天气", {}, "zh"},             // four Han is more than three
        {"ja", "今日天", {}, "ja"},               // three is not
        {"ko", "감사합니다", {}, "ko"},
        {"zh", "감사합니다 thanks", {}, "ko"},   // 5 / 6.5
        {"ko", "中国", {}, "zh"},
        {"ko", "中", {}, "ko"},
        {"fr", "bonjour à tous", {}, "fr"},      // not a CJK code: no Latin rule
        {"en", "12345", {}, "en"},
        {"", "", {}, ""},
        // Allowed sets.
        {"zh", "OK thanks", {"zh", "ja"}, "ja"},  // "en" not allowed, list ("en") neither, smallest wins
        {"yue", "今天", {"zh"}, "zh"},
        {"en", "12345", {"zh", "ko"}, "ko"},     // list ("en") fails → smallest is "ko"
        {"en", "12345", {"en", "zh"}, "en"},
        {"en", "12345", {"zh", "en"}, "en"},
        {"zh", "안녕", {"ja", "zh"}, "ja"},       // hangul list ("ko") fails → smallest
        {"zh", "すし", {"yue", "zh"}, "zh"},       // kana list ja, zh, yue
        {"zh", "今天", {"ja", "yue"}, "yue"},      // han list zh, yue, ja
        {"yue", "今天", {"ja", "zh"}, "zh"},       // yue list yue, zh, ja
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptLanguage::refine(c.detected, c.text, c.allowed), QString::fromUtf8(c.result))
            << c.detected << " / " << c.text.toStdString();
}

TEST(ScriptLanguage, RefineSurvivesHugeAndBrokenText)
{
    QString huge;
    for (int i = 0; i < 200000; ++i)
        huge += QStringLiteral("字");
    EXPECT_EQ(ScriptLanguage::count(huge).han, 200000);
    EXPECT_EQ(ScriptLanguage::refine("ja", huge, {}), u"zh");

    const QString broken = QString(QChar(0xDC00)) + QStringLiteral("ab") + QChar(0xD800);
    EXPECT_EQ(ScriptLanguage::count(broken).latinWords, 1);
    EXPECT_EQ(ScriptLanguage::refine("ko", broken, {"ko"}), u"ko");
}

TEST(SpeakSupport, ReadinessAndEquality)
{
    struct Case {
        SpeakSupport support;
        bool canSpeak, isReady;
    };
    const Case cases[] = {
        {SpeakSupport::pack("asia", true), true, true},
        {SpeakSupport::pack("europe", false), true, false},
        {SpeakSupport::builtIn(), true, true},
        {SpeakSupport::none(), false, false},
        {SpeakSupport(), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.support.canSpeak(), c.canSpeak);
        EXPECT_EQ(c.support.isReady(), c.isReady);
    }
    EXPECT_EQ(SpeakSupport::pack("asia", true), SpeakSupport::pack("asia", true));
    EXPECT_NE(SpeakSupport::pack("asia", true), SpeakSupport::pack("europe", true));
    EXPECT_NE(SpeakSupport::pack("asia", true), SpeakSupport::pack("asia", false));
    EXPECT_NE(SpeakSupport::pack("asia", false), SpeakSupport::none());
}
