/*
 * Table-driven tests of SpokenTextCleaner. A row holds a text, a language code and the exact
 * cleaned result, and check() converts all three and compares them. The first three tests run
 * clean() on fillers, repeats, punctuation and texts that end up empty, while the fourth calls
 * collapseCharRuns() alone. The last one feeds an unpaired surrogate and a very long text, then
 * compares results from several threads with the same calls made one after another.
 */
#include "text/SpokenTextCleaner.h"

#include <gtest/gtest.h>

#include <QtConcurrent>

namespace {

struct Case {
    const char* text;
    const char* lang;
    const char* expected;
};

// Both sides are compared as UTF-8 std::string, so a failure prints readable text. The language
// code must be plain Latin-1.
void check(const Case& c)
{
    EXPECT_EQ(SpokenTextCleaner::clean(QString::fromUtf8(c.text), QString::fromLatin1(c.lang)).toStdString(),
              c.expected)
        << "«" << c.text << "» " << c.lang;
}

} // namespace

TEST(SpokenTextCleaner, FillersAndLeadInsPerLanguage)
{
    const Case cases[] = {
        {"嗯，那个，我们开始吧", "zh", "我们开始吧"},
        {"嗯，那个，我们开始吧", "yue", "我们开始吧"},
        {"那个我们开始", "zh", "那个我们开始"},                // a lead-in needs a comma
        {"我们嗯嗯去看看", "zh", "我们嗯嗯去看看"},            // a filler needs boundaries on both sides
        {"好的 啊 走吧。呃", "zh", "好的 走吧。"},
        {"然后呢, 开始", "zh", "开始"},
        {"，，然后。", "zh", "然后。"},
        {"えーと、今日は", "ja", "今日は"},
        {"あの、それは、まあ、いいです", "ja", "それは、いいです"},
        {"えーっと今日は", "ja", "今日は"},
        {"음, 그래서 어 우리는", "ko", "그래서 우리는"},
        {"음악 어머니", "ko", "음악 어머니"},
        {"um, the the cat", "en", "The cat"},
        {"I think I think so", "en", "I think I think so"},
        {"yes, Yes, yes we can", "en", "Yes we can"},
        {"we'll we'll see, uhh, hmm", "en", "We'll see,"},
        {"umbrella and rum", "en", "Umbrella and rum"},
        {"Um hello", "zh", "hello"},
        {"Um hello", "en", "Hello"},
        {"hello hello", "zh", "hello hello"},                   // repeats are joined for English only
        // the Chinese rules need exactly "zh" or "yue"
        {"嗯，那个，我们开始吧", "zh-Hans", "嗯，那个，我们开始吧"},
        {"um 嗯，好", "zh-Hans", "嗯，好"},
        {"えーと、今日は", "zh", "えーと、今日は"},
    };
    for (const Case& c : cases)
        check(c);
}

TEST(SpokenTextCleaner, StuttersAndDoubledPhrases)
{
    // How far a run shrinks depends on the character: five 哈 or four 对 leave two, but three 我 or 啦
    // leave one.
    const Case cases[] = {
        {"哈哈哈哈哈", "zh", "哈哈"},
        {"哈哈哈哈哈", "fr", "哈哈"},
        {"啦啦啦", "ja", "啦"},
        {"我我我想去", "zh", "我想去"},
        {"对对对对", "zh", "对对"},
        {"네네네네", "ko", "네"},
        {"ああああ", "ja", "あ"},
        {"aaa", "zh", "aaa"},
        {"！！！", "zh", ""},
        {"我们我们我们走吧", "zh", "我们走吧"},
        {"没问题没问题", "zh", "没问题"},
        {"好的，好的。", "zh", "好的。"},
        {"好的，好的吧", "zh", "好的，好的吧"},               // the repeat must end at punctuation
        {"对，对", "zh", "对"},
        // the prolonged sound mark belongs to no script of its own
        {"ラーメンラーメン", "ja", "ラーメンラーメン"},
        {"好，，、,的", "zh", "好，的"},
        {"好，，、 ,的", "zh", "好，,的"},                       // the space stops the comma run, then goes before ","
    };
    for (const Case& c : cases)
        check(c);
}

TEST(SpokenTextCleaner, PunctuationSpacesAndEmptyResults)
{
    // A result made only of punctuation and spaces becomes empty. Upper-casing the first letter
    // can lengthen the text: "ßx" becomes "SSx".
    const Case cases[] = {
        {"hello  world .", "en", "Hello world."},
        {"a \t b ， c", "fr", "a b， c"},
        {"。！？", "zh", ""},
        {"  ，  ", "en", ""},
        {"«»", "ja", ""},
        {"\n", "zh", ""},
        {"！\n«", "zh", "！\n«"},                             // a line break inside is content
        {"$%", "en", "$%"},                                     // symbols are content
        {"😀", "zh", "😀"},
        {"éclair", "en", "Éclair"},
        {"ßx", "en", "SSx"},
        {"1st place", "en", "1st place"},
        {"", "en", ""},
    };
    for (const Case& c : cases)
        check(c);
}

TEST(SpokenTextCleaner, CollapsesRunsByCharacterNotCodeUnit)
{
    // composed and decomposed forms of one Hangul syllable are one character
    const QString composed = QStringLiteral("각");
    // Three conjoining jamo that equal the one code unit above, so the run below is three
    // characters long but five code units.
    const QString decomposed = QString::fromUtf8("\u1100\u1161\u11A8");
    EXPECT_EQ(SpokenTextCleaner::collapseCharRuns(composed + composed + decomposed + QStringLiteral("x")),
              composed + QStringLiteral("x"));
    // a combining mark makes a different character and breaks the run
    const QString marked = QStringLiteral("我") + QChar(0x0301);
    // Three 我 stand in a row, but the last carries an accent. Only two equal ones remain, and a
    // run of two is kept.
    EXPECT_EQ(SpokenTextCleaner::collapseCharRuns(QStringLiteral("我我") + marked), QStringLiteral("我我") + marked);
    // emoji (outside the CJK ranges) stay
    EXPECT_EQ(SpokenTextCleaner::collapseCharRuns(QStringLiteral("👍👍👍")), QStringLiteral("👍👍👍"));
}

TEST(SpokenTextCleaner, BadInputAndConcurrentUse)
{
    // 0xDC00 is a low surrogate with no high one before it. It comes out as U+FFFD, and the filler
    // before it goes together with its space.
    EXPECT_EQ(SpokenTextCleaner::clean(QStringLiteral("嗯 ") + QChar(0xDC00), QStringLiteral("zh")), QStringLiteral("\uFFFD"));

    QString longText;
    while (longText.size() < 100 * 1024)
        longText += QStringLiteral("我们我们我们走吧，um 好的，好的。");
    const QString cleaned = SpokenTextCleaner::clean(longText, QStringLiteral("zh"));
    // Each copy of the sentence ends in a full stop, so no correct result has 我们 twice in a row,
    // even where two copies meet.
    EXPECT_FALSE(cleaned.contains(QStringLiteral("我们我们")));
    EXPECT_FALSE(cleaned.contains(QStringLiteral("um")));
    EXPECT_TRUE(cleaned.startsWith(QStringLiteral("我们走吧，好的。")));

    const QStringList langs = {"zh", "en", "ja", "ko", "fr", "yue"};
    QList<QStringList> inputs;
    for (int i = 0; i < 48; ++i)
        inputs.append({langs[i % langs.size()], QStringLiteral("嗯，那个，我们我们我们 um the the 哈哈哈哈 %1").arg(i)});
    // blockingMapped returns once all inputs are done and keeps their order, so results[i] belongs
    // to inputs[i].
    const QList<QString> results = QtConcurrent::blockingMapped(inputs, [](const QStringList& in) {
        return SpokenTextCleaner::clean(in[1], in[0]);
    });
    for (int i = 0; i < inputs.size(); ++i)
        EXPECT_EQ(results[i], SpokenTextCleaner::clean(inputs[i][1], inputs[i][0]));
}
