#include "support/FakeTranslationBackend.h"
#include "support/TestSupport.h"

#include "translation/CombinedTranslationBackend.h"

#include <gtest/gtest.h>

namespace {

using A = TranslationAvailability;
using Choice = CombinedTranslationBackend::Choice;

// What the backend chooses for a pair, and the availability it reports for
// it: both answered later, never from inside the call.
void expectChoice(CombinedTranslationBackend& backend, const QString& source, const QString& target, Choice choice,
                  A availability)
{
    std::optional<std::pair<Choice, A>> chosen;
    backend.choose(source, target, [&](Choice c, A a) { chosen = {c, a}; });
    EXPECT_FALSE(chosen) << "answered from inside the call";
    ASSERT_TRUE(TestSupport::waitUntil([&] { return chosen.has_value(); }));
    EXPECT_EQ(chosen->first, choice);
    EXPECT_EQ(chosen->second, availability);
    std::optional<A> reported;
    backend.availability(source, target, [&](A a) { reported = a; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return reported.has_value(); }));
    EXPECT_EQ(*reported, availability);
}

TEST(CombinedTranslationBackend, ChoosesTheFirstWhereItHasThePairElseTheSecond)
{
    struct Case {
        std::optional<A> first;   // nothing: the pair is not listed (unsupported)
        std::optional<A> second;
        Choice choice;
        A availability;
    };
    const Case cases[] = {
        {A::installed, A::installed, Choice::first, A::installed},
        {A::supported, std::nullopt, Choice::first, A::supported},
        {A::supported, A::supported, Choice::first, A::supported},
        // An installed pack beats a package that could be installed.
        {A::supported, A::installed, Choice::second, A::installed},
        {std::nullopt, A::installed, Choice::second, A::installed},
        {std::nullopt, A::supported, Choice::second, A::supported},
        {std::nullopt, std::nullopt, Choice::none, A::unsupported},
    };
    for (const Case& c : cases) {
        FakeTranslationBackend first;
        FakeTranslationBackend second;
        if (c.first)
            first.pairs.insert(QStringLiteral("zh>en"), *c.first);
        if (c.second)
            second.pairs.insert(QStringLiteral("zh>en"), *c.second);
        CombinedTranslationBackend backend(first, second);
        expectChoice(backend, QStringLiteral("zh-Hans"), QStringLiteral("en"), c.choice, c.availability);
    }
}

// A pair that neither backend serves by itself runs through English, each
// leg by the backend that serves it; the first backend stands for the
// rule-based engine and its packages, the second for the models.
TEST(CombinedTranslationBackend, APairWithoutAPackOfItsOwnRunsThroughEnglishAcrossBothKinds)
{
    struct Case {
        const char* name;
        QMap<QString, A> first;
        QMap<QString, A> second;
        const char* source;
        const char* target;
        Choice choice;
        A availability;
    };
    const Case cases[] = {
        {"model then package, both installed", {{"en>es", A::installed}}, {{"zh>en", A::installed}}, "zh-Hans", "es",
         Choice::throughEnglish, A::installed},
        {"model then package, the model missing", {{"en>es", A::installed}}, {{"zh>en", A::supported}}, "zh-Hans",
         "es", Choice::throughEnglish, A::supported},
        {"model then package, the package missing", {{"en>es", A::supported}}, {{"ja>en", A::installed}}, "ja", "es",
         Choice::throughEnglish, A::supported},
        {"package then model", {{"es>en", A::installed}}, {{"en>zh", A::installed}}, "es", "zh-Hans",
         Choice::throughEnglish, A::installed},
        {"package then package", {{"fr>en", A::installed}, {"en>es", A::supported}}, {}, "fr", "es",
         Choice::throughEnglish, A::supported},
        // The models' own route of two packs stays theirs.
        {"two models", {}, {{"zh>de", A::installed}, {"zh>en", A::installed}, {"en>de", A::installed}}, "zh-Hans",
         "de", Choice::second, A::installed},
        {"two models, one missing", {}, {{"zh>de", A::supported}, {"zh>en", A::installed}, {"en>de", A::supported}},
         "zh-Hans", "de", Choice::second, A::supported},
        // A pack of the pair's own serves it, installed or still to install.
        {"own package installed", {{"fr>es", A::installed}, {"en>es", A::installed}}, {{"fr>en", A::installed}},
         "fr", "es", Choice::first, A::installed},
        {"own model installed", {{"en>es", A::installed}}, {{"zh>es", A::installed}, {"zh>en", A::installed}},
         "zh-Hans", "es", Choice::second, A::installed},
        {"own package to install, the chain too", {{"fr>es", A::supported}, {"en>es", A::installed}},
         {{"fr>en", A::supported}}, "fr", "es", Choice::first, A::supported},
        // An installed chain beats a pack that could be installed.
        {"own package to install, the chain installed", {{"fr>es", A::supported}, {"en>es", A::installed}},
         {{"fr>en", A::installed}}, "fr", "es", Choice::throughEnglish, A::installed},
        // No chain: a leg nobody serves, or English on one side.
        {"no leg out of English", {}, {{"zh>en", A::installed}}, "zh-Hans", "ko", Choice::none, A::unsupported},
        {"no leg into English", {{"en>es", A::installed}}, {}, "ko", "es", Choice::none, A::unsupported},
        {"English itself", {}, {{"zh>en", A::installed}}, "en", "ko", Choice::none, A::unsupported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTranslationBackend first;
        FakeTranslationBackend second;
        first.pairs = c.first;
        second.pairs = c.second;
        CombinedTranslationBackend backend(first, second);
        expectChoice(backend, QString::fromLatin1(c.source), QString::fromLatin1(c.target), c.choice, c.availability);
    }
}

// Through English, a text goes to the leg into English, and its translation
// to the leg out of it, each on its own backend; a failed first leg is the
// answer, without a second.
TEST(CombinedTranslationBackend, ASessionThroughEnglishRunsEachLegOnItsBackend)
{
    FakeTranslationBackend first;
    FakeTranslationBackend second;
    first.pairs.insert(QStringLiteral("en>es"), A::installed);
    second.pairs.insert(QStringLiteral("zh>en"), A::installed);
    first.autoReply = [](const QString& text, const QString& target) {
        return TranslationOutcome::success(text + QStringLiteral(" >") + target);
    };
    CombinedTranslationBackend backend(first, second);
    auto session = backend.makeSession(QStringLiteral("zh-Hans"), QStringLiteral("es"));
    QStringList answers;
    for (const char* text : {"一", "二"})
        session->translate(QString::fromUtf8(text), [&](TranslationOutcome o) { answers << o.text.value_or(u'!' + o.error); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return second.requests.size() == 2; }));
    EXPECT_EQ(second.requests[0].text, QStringLiteral("一"));
    EXPECT_EQ(second.requests[0].target, QStringLiteral("en"));
    EXPECT_TRUE(answers.isEmpty());
    second.answer(0, QStringLiteral("one"));
    second.answer(1, QStringLiteral("two"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (QStringList{"one >es", "two >es"}));
    EXPECT_EQ(first.autoAnswered, 2);

    session->translate(QStringLiteral("三"), [&](TranslationOutcome o) { answers << o.text.value_or(u'!' + o.error); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return second.requests.size() == 3; }));
    second.fail(2, QStringLiteral("model failed"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answers.size() == 3; }));
    EXPECT_EQ(answers.last(), QStringLiteral("!model failed"));
    EXPECT_EQ(first.autoAnswered, 2);
}

TEST(CombinedTranslationBackend, SessionSendsEveryTextInOrderToTheChosenBackend)
{
    FakeTranslationBackend first;
    FakeTranslationBackend second;
    second.pairs.insert(QStringLiteral("zh>en"), A::installed);
    second.autoReply = [](const QString& text, const QString&) { return TranslationOutcome::success(text + u'!'); };
    CombinedTranslationBackend backend(first, second);
    auto session = backend.makeSession(QStringLiteral("zh-Hans"), QStringLiteral("en"));
    QStringList answers;
    // Both texts arrive before the choice is known.
    session->translate(QStringLiteral("一"), [&](TranslationOutcome o) { answers << o.text.value_or(o.error); });
    session->translate(QStringLiteral("二"), [&](TranslationOutcome o) { answers << o.text.value_or(o.error); });
    EXPECT_TRUE(answers.isEmpty());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (QStringList{"一!", "二!"}));
    session->translate(QStringLiteral("三"), [&](TranslationOutcome o) { answers << o.text.value_or(o.error); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answers.size() == 3; }));
    EXPECT_EQ(first.sessionsMade, 0);
    EXPECT_EQ(second.sessionsMade, 1);
    // Availability is asked once per session, not per text.
    EXPECT_EQ(second.availabilityQueries.size(), 1);

    // A session dropped before the choice arrives is simply gone.
    auto dropped = backend.makeSession(QStringLiteral("zh-Hans"), QStringLiteral("en"));
    bool called = false;
    dropped->translate(QStringLiteral("四"), [&](TranslationOutcome) { called = true; });
    dropped.reset();
    // A session made after it has its answer only after the dropped one's
    // choice has arrived.
    auto later = backend.makeSession(QStringLiteral("zh-Hans"), QStringLiteral("en"));
    later->translate(QStringLiteral("五"), [&](TranslationOutcome o) { answers << o.text.value_or(o.error); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answers.size() == 4; }));
    EXPECT_EQ(answers.last(), QStringLiteral("五!"));
    EXPECT_FALSE(called);
    EXPECT_EQ(second.sessionsMade, 2);   // the first session's and the later one's
}

} // namespace
