/*
 * Drives a TranslationManager against a scripted backend. A test sets the target lanes, asks for a
 * translation, lets the posted events run and then answers the recorded requests by index.
 * Outcomes come back through the manager's callbacks, which the fixture collects into lists.
 * Availability answers arrive through the event loop, so the events have to run before
 * backend.requests holds a job, and an answer given earlier would have no request to refer to.
 */
#include "support/FakeTranslationBackend.h"
#include "support/TestSupport.h"

#include "base/Clock.h"
#include "translation/TranslationHost.h"
#include "translation/TranslationManager.h"

#include <gtest/gtest.h>


namespace {

// Runs what is waiting in the event queue: availability answers, and the sending of a retry. A
// failure to drain the queue fails the calling test too.
void settle()
{
    EXPECT_TRUE(TestSupport::processPostedEvents());
}

TargetLang lang(const char* code)
{
    return TargetLang(QString::fromLatin1(code));
}

QList<TargetLang> langs(std::initializer_list<const char*> codes)
{
    QList<TargetLang> list;
    for (const char* code : codes)
        list.append(lang(code));
    return list;
}

// Keeps the manager's own order, so comparing with a list also checks the order of the lanes.
QStringList codes(const QList<TranslationLane*>& lanes)
{
    QStringList list;
    for (const TranslationLane* lane : lanes)
        list.append(lane->target().rawValue());
    return list;
}

struct Result {
    QUuid id;
    QString target;
    // Empty when the sentence ended without a translation, for instance with an unclear source, a
    // pack that is not installed or a job pushed out of the queue.
    std::optional<QString> text;
};

// A manager with its host over the scripted backend.
struct ManagerFixture {
    // Declared ahead of the manager and the host, which are built from them. Members are destroyed
    // in reverse order, so the clock and the backend outlive both.
    ManualClock clock;
    FakeTranslationBackend backend;
    TranslationManager manager{backend, clock};
    TranslationHost host{manager, backend};
    QList<Result> results;
    QStringList hints;
    // Stays empty until a test sets onMissingPack; the constructor leaves that callback unset.
    QStringList missingPack;

    ManagerFixture()
    {
        // The callbacks capture this, so a fixture has to stay where it was built and must not be
        // copied.
        manager.onResult = [this](const QUuid& id, const TargetLang& target, const std::optional<QString>& text) {
            results.append({id, target.rawValue(), text});
        };
        manager.onHint = [this](const QString& text) { hints.append(text); };
    }
    // Keys have the form "source>target" with minimal identifiers: the lane zh-Hans is entered as
    // "en>zh", not "en>zh-Hans".
    void install(std::initializer_list<const char*> keys)
    {
        for (const char* key : keys)
            backend.pairs.insert(QString::fromLatin1(key), TranslationAvailability::installed);
    }
};

TEST(TranslationManager, SetTargetsKeepsCatalogueOrderAndFoldsTraditional)
{
    struct Case {
        QList<TargetLang> targets;
        QStringList lanes;
    };
    // In the third case the unknown code is dropped, zh-Hant becomes zh-Hans and merges with the
    // one already there, and the rest is sorted: zh-Hans, ja, fr, although fr was given first.
    const QList<Case> cases = {
        {langs({"zh-Hant"}), {"zh-Hans"}},
        {langs({"en", "zh-Hans", "en"}), {"zh-Hans", "en"}},
        {langs({"fr", "xx-unknown", "zh-Hant", "ja", "zh-Hans"}), {"zh-Hans", "ja", "fr"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        // A new manager for each case, so that no lane is carried over from the case before.
        ManagerFixture f;
        f.manager.setTargets(c.targets);
        EXPECT_EQ(codes(f.manager.lanes()), c.lanes);
    }

    ManagerFixture f;
    f.manager.setTargets(langs({"en", "ja"}));
    // The address is remembered to show that a lane named in both calls is the same object
    // afterwards. "ja" is missing from the second list, so its lookup gives nullptr.
    TranslationLane* english = f.manager.lane(lang("en"));
    f.manager.setTargets(langs({"ko", "en"}));
    EXPECT_EQ(f.manager.lane(lang("en")), english);   // kept, not rebuilt
    EXPECT_EQ(f.manager.lane(lang("ja")), nullptr);
}

TEST(TranslationManager, ChoosesTheTargetsThatNeedTheEngine)
{
    struct Case {
        const char* detected;
        QList<TargetLang> targets;
        QStringList sent;          // lane targets that got a job
        QStringList nilResults;    // targets answered nil at once
    };
    // A target in the spoken language needs no job: "zh" skips both Chinese targets, and "yue"
    // counts as Chinese as well. From "en", the two Chinese targets share one job. An empty or
    // "auto" source cannot be paired, so its targets are answered nil, zh-Hant under the name
    // zh-Hans.
    const QList<Case> cases = {
        {"zh", langs({"zh-Hans", "zh-Hant", "en"}), {"en"}, {}},
        {"yue", langs({"zh-Hant", "ja"}), {"ja"}, {}},
        {"en", langs({"zh-Hant", "zh-Hans"}), {"zh-Hans"}, {}},
        {"en", langs({"en", "ja"}), {"ja"}, {}},
        {"ja", langs({"ja", "en"}), {"en"}, {}},
        {"", langs({"en", "zh-Hant"}), {}, {"en", "zh-Hans"}},
        {"auto", langs({"ja"}), {}, {"ja"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detected);
        ManagerFixture f;
        // Covers the pairs the cases need, so no notice may appear. "yue>ja" is not entered:
        // Cantonese has to be looked up as "zh>ja".
        f.install({"en>zh", "zh>en", "en>ja", "zh>ja", "ja>en"});
        f.manager.setTargets(langs({"zh-Hans", "en", "ja"}));
        f.manager.translate(QUuid::createUuid(), QStringLiteral("text"), QString::fromLatin1(c.detected), c.targets);
        // Collected before the events run, because these nil results have to come from within
        // translate() itself.
        QStringList nils;
        for (const Result& r : f.results)
            nils.append(r.target);
        EXPECT_EQ(nils, c.nilResults);
        settle();
        QStringList sent;
        for (const auto& request : f.backend.requests)
            sent.append(request.target.value_or(QString()));
        EXPECT_EQ(sent, c.sent);
        EXPECT_TRUE(f.hints.isEmpty());
    }
}

TEST(TranslationManager, TraditionalTargetIsServedByTheSimplifiedLane)
{
    ManagerFixture f;
    f.install({"en>zh"});
    f.manager.setTargets(langs({"zh-Hant"}));
    const QUuid id = QUuid::createUuid();
    // Both targets lead to the same lane, so one request and one result are expected, and the
    // result carries the lane's code instead of the zh-Hant that was asked for.
    f.manager.translate(id, QStringLiteral("Good morning"), QStringLiteral("en"), langs({"zh-Hant", "zh-Hans"}));
    settle();
    ASSERT_EQ(f.backend.requests.size(), 1);
    EXPECT_EQ(f.backend.requests[0].target, QStringLiteral("zh-Hans"));
    f.backend.answer(0, QStringLiteral("早上好"));
    ASSERT_EQ(f.results.size(), 1);
    EXPECT_EQ(f.results[0].id, id);
    EXPECT_EQ(f.results[0].target, QStringLiteral("zh-Hans"));
    EXPECT_EQ(f.results[0].text, QStringLiteral("早上好"));
    // The availability answer is also kept in status(), under the minimal pair key.
    EXPECT_EQ(f.manager.status().value(QStringLiteral("en>zh")), TranslationAvailability::installed);
}

TEST(TranslationManager, MissingPackNoticeComesOncePerPairUntilCleared)
{
    ManagerFixture f;
    f.backend.pairs.insert(QStringLiteral("en>fr"), TranslationAvailability::supported);
    f.manager.setTargets(langs({"fr"}));
    f.manager.onMissingPack = [&f](const QString& text) { f.missingPack.append(text); };

    // Both sentences are handed over before any event runs, so the second cannot profit from the
    // answer to the first.
    for (int i = 0; i < 2; ++i)
        f.manager.translate(QUuid::createUuid(), QStringLiteral("hi"), QStringLiteral("en"), langs({"fr"}));
    settle();
    EXPECT_EQ(f.backend.availabilityQueries, (QStringList{"en>fr", "en>fr"}));   // asked per sentence
    EXPECT_EQ(f.results.size(), 2);
    for (const Result& r : f.results)
        EXPECT_FALSE(r.text.has_value());
    ASSERT_EQ(f.missingPack.size(), 1);
    EXPECT_EQ(f.missingPack[0], QStringLiteral("缺少离线语言包（英语 → Français），请在 设置 › 翻译 里下载"));
    EXPECT_TRUE(f.hints.isEmpty());
    EXPECT_TRUE(f.backend.requests.isEmpty());

    // Forgets which pairs were already reported; without this the third sentence would get its nil
    // result but no notice.
    f.manager.clearWarnings();
    f.manager.onMissingPack = nullptr;   // falls back to the hint line
    f.manager.translate(QUuid::createUuid(), QStringLiteral("hi"), QStringLiteral("en"), langs({"fr"}));
    settle();
    EXPECT_EQ(f.hints, QStringList{f.missingPack[0]});
}

TEST(TranslationManager, UnsupportedOrLanelessPairGivesTheDirectionNotice)
{
    ManagerFixture f;
    f.manager.setTargets(langs({"ko"}));
    // The pair es>ko was never entered in the backend, which then reports it as unsupported.
    f.manager.translate(QUuid::createUuid(), QStringLiteral("hola"), QStringLiteral("es"), langs({"ko"}));
    settle();
    EXPECT_EQ(f.hints, QStringList{QStringLiteral("系统不支持这个翻译方向（西班牙语 → 한국어）")});

    // Installed but no lane for the target: refused without asking again.
    f.install({"en>ja"});
    f.manager.translate(QUuid::createUuid(), QStringLiteral("hi"), QStringLiteral("en"), langs({"ja"}));
    settle();
    // The first en>ja sentence has asked the backend and learnt that no lane exists. The count
    // taken here must not grow with the next one.
    const int queries = int(f.backend.availabilityQueries.size());
    // No events are run after this call, so the third result has to arrive before translate()
    // returns.
    f.manager.translate(QUuid::createUuid(), QStringLiteral("hi"), QStringLiteral("en"), langs({"ja"}));
    EXPECT_EQ(f.backend.availabilityQueries.size(), queries);
    ASSERT_EQ(f.results.size(), 3);
    EXPECT_FALSE(f.results[2].text.has_value());
    EXPECT_EQ(f.hints.size(), 2);   // one more notice, for en>ja, once
    EXPECT_EQ(f.hints[1], QStringLiteral("系统不支持这个翻译方向（英语 → 日本語）"));
}

// Two installed directions and one glossary term that has a translation for each, so a shielded
// sentence can be sent to either lane.
struct ShieldFixture : ManagerFixture {
    ShieldFixture()
    {
        install({"en>es", "en>zh"});
        manager.setTargets(langs({"es", "zh-Hans"}));
        manager.terms = {GlossaryTerm(QStringLiteral("Tavrino Cloud"),
                                      {{QStringLiteral("es"), QStringLiteral("Nube Tavrino")},
                                       {QStringLiteral("zh-Hans"), QStringLiteral("塔夫云")}})};
    }
};

TEST(TranslationManager, ShieldedTermsAreRestoredInTheResult)
{
    ShieldFixture f;
    const QUuid id = QUuid::createUuid();
    // The term leaves as the placeholder [T1] and is replaced in the answer by the translation for
    // that target.
    f.manager.translate(id, QStringLiteral("We use Tavrino Cloud today"), QStringLiteral("en"), langs({"es", "zh-Hans"}));
    settle();
    ASSERT_EQ(f.backend.requests.size(), 2);
    for (const auto& request : f.backend.requests) {
        EXPECT_FALSE(request.text.contains(QStringLiteral("Tavrino")));
        EXPECT_TRUE(request.text.contains(QStringLiteral("[T1]")));
    }
    // Sent in the order the targets were given.
    ASSERT_EQ(f.backend.requests[0].target, QStringLiteral("es"));
    // Answered in reverse to show that results follow the order of the answers, and that each
    // answer is restored with its own target's term.
    f.backend.answer(1, QStringLiteral("我们今天使用 [T1] 。"));
    f.backend.answer(0, QStringLiteral("Usamos [T1] hoy"));
    ASSERT_EQ(f.results.size(), 2);
    EXPECT_EQ(f.results[0].target, QStringLiteral("zh-Hans"));
    EXPECT_EQ(f.results[0].text, QStringLiteral("我们今天使用塔夫云。"));   // compact script: no spaces kept
    EXPECT_EQ(f.results[1].target, QStringLiteral("es"));
    EXPECT_EQ(f.results[1].text, QStringLiteral("Usamos Nube Tavrino hoy"));
}

TEST(TranslationManager, LostPlaceholderGetsExactlyOneInlineRetry)
{
    ShieldFixture f;
    const QUuid id = QUuid::createUuid();
    f.manager.translate(id, QStringLiteral("We use Tavrino Cloud today"), QStringLiteral("en"), langs({"es"}));
    settle();
    ASSERT_EQ(f.backend.requests.size(), 1);
    f.backend.answer(0, QStringLiteral("Usamos hoy"));   // the placeholder is gone
    EXPECT_TRUE(f.results.isEmpty());                    // nothing yet: a retry is under way
    // The retry is sent from a posted event, so the second request appears only after this.
    settle();
    ASSERT_EQ(f.backend.requests.size(), 2);
    // The retry has no placeholder: the Spanish term stands directly in the English sentence, so
    // nothing has to be restored afterwards.
    EXPECT_EQ(f.backend.requests[1].text, QStringLiteral("We use Nube Tavrino today"));
    f.backend.answer(1, QStringLiteral("Usamos Nube Tavrino hoy"));
    ASSERT_EQ(f.results.size(), 1);
    EXPECT_EQ(f.results[0].text, QStringLiteral("Usamos Nube Tavrino hoy"));

    // A retry's answer is used as it comes, even when the term went missing.
    const QUuid other = QUuid::createUuid();
    f.manager.translate(other, QStringLiteral("Tavrino Cloud works"), QStringLiteral("en"), langs({"es"}));
    settle();
    // Requests are never removed from the list, so the second sentence is number 2 and its retry
    // number 3. This answer lacks [T1], which sets off that retry.
    f.backend.answer(2, QStringLiteral("funciona"));
    settle();
    ASSERT_EQ(f.backend.requests.size(), 4);
    f.backend.answer(3, QStringLiteral("La nube funciona"));
    settle();
    EXPECT_EQ(f.backend.requests.size(), 4);   // no second retry
    ASSERT_EQ(f.results.size(), 2);
    EXPECT_EQ(f.results[1].id, other);
    EXPECT_EQ(f.results[1].text, QStringLiteral("La nube funciona"));
}

// A nil for a shielded job must go straight to the caller and not be taken for an answer that lost
// its placeholder.
TEST(TranslationManager, DroppedShieldedJobReachesTheCallerAsNil)
{
    ShieldFixture f;
    QList<QUuid> ids;
    // Nothing is answered, so sentence 0 stays in flight and 1 to 6 fill the queue. Sentence 7
    // then pushes out the oldest one waiting, number 1.
    for (int i = 0; i < 8; ++i) {
        ids.append(QUuid::createUuid());
        f.manager.translate(ids.last(), QStringLiteral("Tavrino Cloud %1").arg(i), QStringLiteral("en"), langs({"es"}));
        // Run on every turn, so that each sentence reaches the lane before the next is given.
        settle();
    }
    // One in flight, six waiting: the second sentence was dropped.
    ASSERT_EQ(f.results.size(), 1);
    EXPECT_EQ(f.results[0].id, ids[1]);
    EXPECT_FALSE(f.results[0].text.has_value());
}

TEST(TranslationManager, ResultsAfterTheManagerIsGoneAreDropped)
{
    // Lives outside the inner block, because it has to deliver its pending answer after the
    // manager is destroyed.
    FakeTranslationBackend backend;
    backend.pairs.insert(QStringLiteral("en>es"), TranslationAvailability::installed);
    ManualClock clock;
    int calls = 0;
    {
        TranslationManager manager(backend, clock);
        manager.onResult = [&](const QUuid&, const TargetLang&, const std::optional<QString>&) { ++calls; };
        manager.setTargets(langs({"es"}));
        // The block ends without running events, which leaves the availability question open when
        // the manager goes.
        manager.translate(QUuid::createUuid(), QStringLiteral("hi"), QStringLiteral("en"), langs({"es"}));
    }
    settle();   // the availability answer arrives for a manager that is gone
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(backend.requests.isEmpty());
}

} // namespace
