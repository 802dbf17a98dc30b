/*
 * Checks how language identifiers become pair keys, and how TranslationManager lists, titles and
 * queries the pairs. Both sides of a key are cut to their minimal identifier, while a pair's
 * target keeps its full code. Listing and titling return at once. The queries ask the backend pair
 * by pair, store the answers in status() and report through a callback, so the posted events have
 * to run before their outcome is checked.
 */
#include "support/FakeTranslationBackend.h"
#include "support/TestSupport.h"

#include "base/Clock.h"
#include "translation/LocaleLanguage.h"
#include "translation/TranslationManager.h"

#include <gtest/gtest.h>


namespace {

void settle()
{
    EXPECT_TRUE(TestSupport::processPostedEvents());
}

QList<TargetLang> langs(std::initializer_list<const char*> codes)
{
    QList<TargetLang> list;
    for (const char* code : codes)
        list.append(TargetLang(QString::fromLatin1(code)));
    return list;
}

// Keeps order and duplicates, so the comparisons check both.
QStringList ids(const QList<LangPair>& pairs)
{
    QStringList list;
    for (const LangPair& pair : pairs)
        list.append(pair.id);
    return list;
}

TEST(LocaleLanguage, MinimalIdentifiersAndLanguageCodes)
{
    struct Case {
        const char* identifier;
        const char* minimal;
        const char* code;
    };
    const Case cases[] = {
        {"zh-Hans", "zh", "zh"}, {"en", "en", "en"},     {"en-US", "en", "en"},
        {"pt-BR", "pt", "pt"},   {"fil", "fil", "fil"},  {"nb", "nb", "nb"},
    };
    // Twice: the second answer is the one kept from the first.
    for (int round = 0; round < 2; ++round) {
        // The whole table is read before the second round starts, so a kept answer also has to
        // survive lookups of other identifiers.
        for (const Case& c : cases) {
            EXPECT_EQ(LocaleLanguage::minimalIdentifier(QString::fromLatin1(c.identifier)),
                      QString::fromLatin1(c.minimal))
                << c.identifier;
            EXPECT_EQ(LocaleLanguage::languageCode(QString::fromLatin1(c.identifier)), QString::fromLatin1(c.code))
                << c.identifier;
        }
        // What is no language tag stays as it is.
        EXPECT_EQ(LocaleLanguage::minimalIdentifier(QStringLiteral("not a tag")), QStringLiteral("not a tag"));
    }
    // An empty identifier gives no code at all, not an empty string.
    EXPECT_EQ(LocaleLanguage::languageCode(QString()), std::nullopt);
    EXPECT_EQ(TranslationManager::pairKey(QStringLiteral("zh-Hans"), QStringLiteral("pt-BR")), QStringLiteral("zh>pt"));
}

TEST(TranslationPairs, PairsSkipTheTargetsOwnLanguageInCatalogueOrder)
{
    FakeTranslationBackend backend;
    TranslationManager manager(backend);
    const QList<LangPair> pairs = manager.pairs(langs({"en", "zh-Hant"}));
    // zh-Hant is listed as zh-Hans and comes before en in the catalogue. The sources zh, en, ja
    // and ko are then gone through for each target, leaving out its own language: three pairs
    // each, six in all.
    EXPECT_EQ(ids(pairs), (QStringList{"en>zh", "ja>zh", "ko>zh", "zh>en", "ja>en", "ko>en"}));
    ASSERT_EQ(pairs.size(), 6);
    EXPECT_EQ(pairs[0].title, QStringLiteral("英语 → 中文（简体）"));
    EXPECT_EQ(pairs[0].source, QStringLiteral("en"));
    // The id says "zh", but the target keeps the script.
    EXPECT_EQ(pairs[0].target, QStringLiteral("zh-Hans"));
    EXPECT_EQ(pairs[3].title, QStringLiteral("中文 → English"));

    // Extra sources follow the built-in four, labelled by their titles.
    manager.extraSources = langs({"fr", "en"});
    const QList<LangPair> withExtra = manager.pairs(langs({"es"}));
    // An extra source that repeats a built-in one is not merged, so "en>es" stands here twice.
    EXPECT_EQ(ids(withExtra), (QStringList{"zh>es", "en>es", "ja>es", "ko>es", "fr>es", "en>es"}));
    EXPECT_EQ(withExtra[4].title, QStringLiteral("Français → Español"));
}

TEST(TranslationPairs, PairTitleFallsBackToTheLocalisedLanguageName)
{
    FakeTranslationBackend backend;
    TranslationManager manager(backend);
    const TargetLang english(QStringLiteral("en"));
    EXPECT_EQ(manager.pairTitle(QStringLiteral("ja"), english), QStringLiteral("日语 → English"));
    EXPECT_EQ(manager.pairTitle(QStringLiteral("zh-Hans"), english), QStringLiteral("中文 → English"));
    // German is neither built in nor an extra source here, so its name comes from the locale data,
    // in Chinese. As an extra source it would be labelled by its own title, as French is above.
    EXPECT_EQ(manager.pairTitle(QStringLiteral("de"), english), QStringLiteral("德语 → English"));
    // No name in the locale data: the minimal identifier itself.
    EXPECT_EQ(manager.pairTitle(QStringLiteral("qaa"), english), QStringLiteral("qaa → English"));
}

TEST(TranslationPairs, MissingPairsKeepsTheSupportedPairsFromTheSource)
{
    FakeTranslationBackend backend;
    ManualClock clock;
    TranslationManager manager(backend, clock);
    // Pairs not entered count as unsupported, which is the case for en>ja below.
    backend.pairs.insert(QStringLiteral("en>fr"), TranslationAvailability::supported);
    backend.pairs.insert(QStringLiteral("en>es"), TranslationAvailability::installed);
    backend.pairs.insert(QStringLiteral("en>de"), TranslationAvailability::supported);

    // Optional, so that a callback that never came differs from one that brought an empty list.
    std::optional<QList<LangPair>> missing;
    manager.missingPairs(langs({"de", "ja", "fr", "es"}), QStringLiteral("en"),
                         [&](const QList<LangPair>& pairs) { missing = pairs; });
    settle();
    ASSERT_TRUE(missing);
    // All four pairs are asked about, but en>es is installed and en>ja is unsupported, which
    // leaves the two that could still be downloaded.
    EXPECT_EQ(ids(*missing), (QStringList{"en>fr", "en>de"}));   // catalogue order: fr before de
    EXPECT_EQ(backend.availabilityQueries, (QStringList{"en>ja", "en>fr", "en>de", "en>es"}));
    EXPECT_EQ(manager.status().value(QStringLiteral("en>es")), TranslationAvailability::installed);
    EXPECT_EQ(manager.status().value(QStringLiteral("en>ja")), TranslationAvailability::unsupported);

    std::optional<QList<LangPair>> none;
    // Without a source there is nothing to pair; the callback still has to come, with an empty
    // list.
    manager.missingPairs(langs({"fr"}), std::nullopt, [&](const QList<LangPair>& pairs) { none = pairs; });
    settle();
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
}

TEST(TranslationPairs, RefreshStatusAsksEveryPairOfTheLanesInOrder)
{
    FakeTranslationBackend backend;
    ManualClock clock;
    TranslationManager manager(backend, clock);
    backend.pairs.insert(QStringLiteral("en>es"), TranslationAvailability::installed);
    manager.setTargets(langs({"es", "ja"}));
    // Adds es>ja to the first lane. For the lane es it is the target's own language and is
    // skipped, so each lane has four pairs.
    manager.extraSources = langs({"es"});
    int changes = 0;
    // Counts one signal per answer: eight pairs give eight changes, although seven of them are
    // unsupported.
    QObject::connect(&manager, &TranslationManager::statusChanged, [&] { ++changes; });
    bool done = false;
    manager.refreshStatus([&] { done = true; });
    settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(backend.availabilityQueries,
              (QStringList{"zh>ja", "en>ja", "ko>ja", "es>ja", "zh>es", "en>es", "ja>es", "ko>es"}));
    EXPECT_EQ(manager.status().size(), 8);
    EXPECT_EQ(manager.status().value(QStringLiteral("en>es")), TranslationAvailability::installed);
    EXPECT_EQ(changes, 8);
}

} // namespace
