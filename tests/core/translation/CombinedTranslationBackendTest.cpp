#include "support/FakeTranslationBackend.h"
#include "support/TestSupport.h"

#include "translation/CombinedTranslationBackend.h"

#include <gtest/gtest.h>

namespace {

using A = TranslationAvailability;
using Choice = CombinedTranslationBackend::Choice;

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
        std::optional<std::pair<Choice, A>> chosen;
        backend.choose(QStringLiteral("zh-Hans"), QStringLiteral("en"),
                       [&](Choice choice, A availability) { chosen = {choice, availability}; });
        EXPECT_FALSE(chosen) << "answered from inside the call";
        ASSERT_TRUE(TestSupport::waitUntil([&] { return chosen.has_value(); }));
        EXPECT_EQ(chosen->first, c.choice);
        EXPECT_EQ(chosen->second, c.availability);
        std::optional<A> reported;
        backend.availability(QStringLiteral("zh-Hans"), QStringLiteral("en"), [&](A a) { reported = a; });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return reported.has_value(); }));
        EXPECT_EQ(*reported, c.availability);
    }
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
