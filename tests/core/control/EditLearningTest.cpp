#include "control/EditLearning.h"

#include "base/Localized.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "translation/TranslationManager.h"
#include "support/ControlTestSupport.h"
#include "support/FakeTranslationBackend.h"
#include "support/FlowTestSupport.h"

#include <gtest/gtest.h>

using namespace ControlTest;
using namespace FlowTest;

namespace {

struct EditRig : ControlTest::SettingsRig {
    ManualClock clock;
    SubtitleHub hub{clock, anchor()};
    FakeTranslationBackend backend;
    TranslationManager translator{backend, clock};
    EditLearning edits{settings, hub, translator};

    EditRig()
    {
        settings.setLearnFromEdits(true);
        settings.setTargets(langs({"ja", "en", "ko"}));
        hub.setActiveLangs(langSet({"ko", "ja"}));
    }

    QUuid add(const QString& text, const QString& lang = QStringLiteral("zh"))
    {
        return hub.addFinal(lang, text, 1.0, settings.targets(), hub.activeLangs()).id;
    }

    QStringList learnt() const
    {
        QStringList out;
        for (const Correction& c : settings.glossary().corrections)
            out.append(c.wrong + u'>' + c.right);
        return out;
    }
};

std::optional<QString> diffText(const QString& oldText, const QString& newText)
{
    const std::optional<Correction> c = EditLearning::diffCorrection(oldText, newText);
    if (!c)
        return std::nullopt;
    return c->wrong + u'>' + c->right;
}

} // namespace

TEST(EditLearning, DiffTakesTheChangedSpanWithContext)
{
    struct Case {
        const char* oldText;
        const char* newText;
        std::optional<QString> expected;
    };
    const QList<Case> cases = {
        // One changed character widens to the preceding one.
        {"今天天汽很好", "今天天气很好", QStringLiteral("天汽>天气")},
        // A change inside a Latin word takes the whole word.
        {"I recieve mail", "I receive mail", QStringLiteral("recieve>receive")},
        // Nothing before the change: widened at the back.
        {"汽车", "气车", QStringLiteral("汽车>气车")},
        // Appending: the empty span widens to the two characters before it.
        {"你好", "你好吗", QStringLiteral("你好>你好吗")},
        // Deleting: an empty right text is learnt.
        {"那个那个我们开始", "我们开始", QStringLiteral("那个那个>")},
        // Punctuation between Han characters takes in a character.
        {"好，", "好。", QStringLiteral("好，>好。")},
        // Punctuation only is not learnt.
        {"好！！", "好！", std::nullopt},
        // Limits: 12 characters wrong, 20 right.
        {"甲一二三四五六七八九十乙丙戊丁", "甲子丁", std::nullopt},
        {"甲一二三四五六七八九十乙丙丁", "甲子丁", QStringLiteral("一二三四五六七八九十乙丙>子")},
        {"前中后", "前一二三四五六七八九十一二三四五六七八九十后", std::nullopt},
        {"前中后", "前一二三四五六七八九十一二三四五六七八九后", QStringLiteral("前中>前一二三四五六七八九十一二三四五六七八九")},
        {"", "", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(diffText(QString::fromUtf8(c.oldText), QString::fromUtf8(c.newText)), c.expected)
            << c.oldText << " -> " << c.newText;
    }
}

TEST(EditLearning, DiffCountsUserPerceivedCharacters)
{
    // A flag is one character of two scalars (four UTF-16 units): the span is
    // the flag and one neighbour, never half a flag.
    EXPECT_EQ(diffText(QStringLiteral("好🇨🇳吧"), QStringLiteral("好🇯🇵吧")), QStringLiteral("好🇨🇳>好🇯🇵"));
    // "é" written with a combining accent stays whole, and equals the
    // precomposed "é" when the texts are compared.
    EXPECT_EQ(diffText(QStringLiteral("x cafe\u0301"), QStringLiteral("x cafe")), QStringLiteral("cafe\u0301>cafe"));
    EXPECT_EQ(diffText(QStringLiteral("好ca\u0301汽"), QStringLiteral("好c\u00e1气")), QStringLiteral("a\u0301汽>\u00e1气"));
}

TEST(EditLearning, CorrectEntryReplacesTranslatesAndLearnsOnce)
{
    EditRig rig;
    const QUuid id = rig.add(QStringLiteral("今天天汽很好"));
    settle();
    rig.backend.availabilityQueries.clear();

    const std::optional<QString> message = rig.edits.correctEntry(id, QStringLiteral("  今天天气很好\n"));
    EXPECT_EQ(message, Localized::text("已修改，并加入识别纠错：「%1」→「%2」", "天汽", "天气"));
    EXPECT_EQ(rig.hub.entry(id)->original, QStringLiteral("今天天气很好"));
    // Translated again into the active targets, in the order of the targets.
    settle();
    EXPECT_EQ(rig.backend.availabilityQueries, (QStringList{"zh>ja", "zh>ko"}));
    EXPECT_EQ(rig.learnt(), QStringList{"天汽>天气"});
    // Saved at once.
    AppSettings reread(&rig.store, &rig.secrets);
    EXPECT_EQ(reread.glossary().corrections.size(), 1);

    // The same wrong text again: applied, not learnt twice.
    const QUuid second = rig.add(QStringLiteral("明天天汽很好"));
    EXPECT_EQ(rig.edits.correctEntry(second, QStringLiteral("明天天气很好")), Localized::text("已修改并重新翻译"));
    EXPECT_EQ(rig.hub.entry(second)->original, QStringLiteral("明天天气很好"));
    EXPECT_EQ(rig.learnt(), QStringList{"天汽>天气"});

    // A span too long to be a misrecognition: applied, nothing learnt.
    const QUuid third = rig.add(QStringLiteral("我们"));
    EXPECT_EQ(rig.edits.correctEntry(third, QStringLiteral("今天下午三点在二楼会议室开会讨论预算和明年计划")),
              Localized::text("已修改并重新翻译"));
    EXPECT_EQ(rig.learnt(), QStringList{"天汽>天气"});
}

TEST(EditLearning, NothingIsDoneForEmptyUnchangedOrUnknownEdits)
{
    EditRig rig;
    const QUuid id = rig.add(QStringLiteral("今天天汽很好"));
    settle();
    rig.backend.availabilityQueries.clear();
    EXPECT_EQ(rig.edits.correctEntry(id, QStringLiteral(" \n\t")), std::nullopt);
    EXPECT_EQ(rig.edits.correctEntry(id, QStringLiteral("今天天汽很好 ")), std::nullopt);
    EXPECT_EQ(rig.edits.correctEntry(QUuid::createUuid(), QStringLiteral("今天天气很好")), std::nullopt);
    // The same text with an accent written as a combining mark is no change.
    const QUuid accented = rig.add(QStringLiteral("caf\u00e9 ok"));
    EXPECT_EQ(rig.edits.correctEntry(accented, QStringLiteral("cafe\u0301 ok")), std::nullopt);
    settle();
    EXPECT_EQ(rig.hub.entry(id)->original, QStringLiteral("今天天汽很好"));
    EXPECT_TRUE(rig.backend.availabilityQueries.isEmpty());
    EXPECT_TRUE(rig.learnt().isEmpty());
}

TEST(EditLearning, WithLearningOffTheEditIsOnlyAppliedAndTranslated)
{
    EditRig rig;
    rig.settings.setLearnFromEdits(false);
    const QUuid id = rig.add(QStringLiteral("今天天汽很好"));
    settle();
    rig.backend.availabilityQueries.clear();
    EXPECT_EQ(rig.edits.correctEntry(id, QStringLiteral("今天天气很好")), Localized::text("已修改并重新翻译"));
    settle();
    EXPECT_EQ(rig.hub.entry(id)->original, QStringLiteral("今天天气很好"));
    EXPECT_EQ(rig.backend.availabilityQueries, (QStringList{"zh>ja", "zh>ko"}));
    EXPECT_TRUE(rig.learnt().isEmpty());
}
