#include "text/GlossaryEngine.h"

#include <gtest/gtest.h>

#include <random>

namespace {

QList<Correction> corrections(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    QList<Correction> list;
    for (const auto& [wrong, right] : pairs)
        list.append(Correction(QString::fromUtf8(wrong), QString::fromUtf8(right)));
    return list;
}

GlossaryTerm term(const char* source, GlossaryTerm::Translations translations = {})
{
    return GlossaryTerm(QString::fromUtf8(source), translations);
}

std::string show(const std::optional<QString>& s)
{
    return s ? "«" + s->toStdString() + "»" : std::string("nothing");
}

const TargetLang de(QStringLiteral("de"));

} // namespace

void PrintTo(const ProtectedText::Token& t, std::ostream* os)
{
    *os << t.token << "=«" << t.replacement.toStdString() << "»";
}

TEST(GlossaryEngine, CorrectAppliesLongestFirstWithAsciiBoundaries)
{
    struct Case {
        QList<Correction> corrections;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {corrections({{"ai", "AI"}}), "say ai now, rain", "say AI now, rain"},
        {corrections({{"ai", "AI"}}), "RAIN AI2 Ai-powered (ai)", "RAIN AI2 AI-powered (AI)"},
        {corrections({{"a.m.", "AM"}}), "at 9 A.M. sharp", "at 9 AM sharp"},
        {corrections({{"a.m.", "AM"}}), "9a.m.x", "9AMx"},                         // "." disables boundaries
        {corrections({{"abc", "X"}, {"abcd", "Y"}}), "abcd abc", "Y X"},
        {corrections({{"new york", "New York"}}), "new yorker in NEW YORK", "new yorker in New York"},
        {corrections({{"3d", "3D"}}), "3ds 3d, x3d", "3ds 3D, x3d"},
        {corrections({{"人工", "AI"}}), "这是人工智能", "这是AI智能"},
        {corrections({{"嗯", ""}}), "好嗯的嗯", "好的"},                             // empty right deletes
        {corrections({{"", "X"}}), "unchanged", "unchanged"},                        // empty wrong ignored
        {corrections({{"éclair", "Éclair"}}), "ÉCLAIRS", "ÉclairS"},                 // non-ASCII: no boundaries
        // cascade: a longer correction's result is rewritten by a later, shorter one
        {corrections({{"model", "Modell"}, {"chat gpt", "ChatGPT model"}}), "i use chat gpt", "i use ChatGPT Modell"},
        // glossary text is literal on both sides
        {corrections({{"c++", "C++"}}), "I like c++ and cpp", "I like C++ and cpp"},
        {corrections({{"a|b", "x"}}), "a b a|b", "a b x"},
        {corrections({{".*", "?"}}), "abc .* def", "abc ? def"},
        {corrections({{"(x)", "$1\\1$0\\"}}), "f(x) = 1", "f$1\\1$0\\ = 1"},
        {corrections({{"[", "("}, {"\\d", "digit"}}), "[1] \\d 9", "(1] digit 9"},
        {{}, "no corrections", "no corrections"},
        {corrections({{"x", "y"}}), "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GlossaryEngine::correct(QString::fromUtf8(c.text), c.corrections).toStdString(), c.expected)
            << "text: " << c.text;
    }
}

// A correction whose `right` holds its own `wrong` leaves alone every place
// that already reads `right`, so applying it again changes nothing.
TEST(GlossaryEngine, CorrectLeavesAlonePlacesThatAlreadyReadTheRightText)
{
    struct Case {
        QList<Correction> corrections;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {corrections({{"你好", "你好吗"}}), "你好吗，朋友", "你好吗，朋友"},
        {corrections({{"你好", "你好吗"}}), "你好，朋友", "你好吗，朋友"},
        {corrections({{"你好", "你好吗"}}), "你好吗？你好！你好吗", "你好吗？你好吗！你好吗"},
        {corrections({{"你好", "说你好"}}), "说你好，你好",
         "说你好，说你好"}, // `wrong` inside `right`, not at its start
        {corrections({{"好", "好好"}}), "好好学习", "好好学习"}, // `wrong` twice in `right`
        {corrections({{"gpt", "chat gpt"}}), "chat gpt and gpt", "chat gpt and chat gpt"},
        {corrections({{"ai", "AI"}}), "ai Ai AI", "AI AI AI"}, // case fixes still apply
        // The place reads `right` in another letter case: the match takes
        // the spelling of `right`, and nothing is added around it.
        {corrections({{"gpt", "Chat GPT"}}), "Chat gpt is here", "Chat GPT is here"},
        {corrections({{"gpt", "Chat GPT"}}), "CHAT gpt and gpt", "CHAT GPT and Chat GPT"},
        {corrections({{"GPT", "chat gpt"}}), "Chat GPT", "Chat gpt"},
        {corrections({{"ｇｐｔ", "Ｃｈａｔ ＧＰＴ"}}), "ｃｈａｔ ｇｐｔ，ｇｐｔ",
         "ｃｈａｔ ＧＰＴ，Ｃｈａｔ ＧＰＴ"}, // full-width
        {corrections({{"ai", "AI助手"}}), "Ai助手和ai", "AI助手和AI助手"},
        {corrections({{"助手", "AI助手"}}), "ai助手", "ai助手"},
        {corrections({{"sofia", "Sofia Ltd"}}), "SOFIA LTD and sofia", "Sofia LTD and Sofia Ltd"},
        // The place reads `right` with horizontal space in or around it
        // (or without the space `right` has): nothing is added either.
        {corrections({{"gpt", "ChatGPT"}}), "I use Chat GPT daily", "I use Chat GPT daily"},
        {corrections({{"gpt", "ChatGPT"}}), "打开 Chat GPT 吧", "打开 Chat GPT 吧"},
        {corrections({{"gpt", "ChatGPT"}}), "chat gpt and gpt", "chat GPT and ChatGPT"},
        {corrections({{"gpt", "ChatGPT"}}), "Chat\tGPT，Chat\u3000GPT", "Chat\tGPT，Chat\u3000GPT"},
        {corrections({{"ai", "AI 助手"}}), "AI助手", "AI助手"},
        {corrections({{"ai", "AI 助手"}}), "ai  助手和ai", "AI  助手和AI 助手"},
        {corrections({{"你好", "你好 吗"}}), "你好吗，你好", "你好吗，你好 吗"},
        // Space is no letter: a place that reads `right` only once other
        // characters are left out still gets the whole of it.
        {corrections({{"gpt", "ChatGPT"}}), "Chat-GPT, chat.gpt", "Chat-ChatGPT, chat.ChatGPT"},
        {corrections({{"ai", "AI 助手"}}), "AI，助手", "AI 助手，助手"},
        {corrections({{"gpt", "ChatGPT"}}), "I use gpt daily", "I use ChatGPT daily"},
    };
    for (const Case& c : cases) {
        const QString once = GlossaryEngine::correct(QString::fromUtf8(c.text), c.corrections);
        EXPECT_EQ(once.toStdString(), c.expected) << "text: " << c.text;
        EXPECT_EQ(GlossaryEngine::correct(once, c.corrections), once) << "again: " << c.text;
    }
}

// A place reads `right` only where `right` stands there as whole words: a
// word edge at both outer ends (none is looked for next to CJK or Thai
// characters, whose scripts are written without spaces), with letter case,
// full- and half-width forms, white space and invisible format characters
// aside. Such a place is left alone (only the case of the matched part
// follows `right`); anywhere else the correction applies. `right` spelt
// exactly as the correction writes it stands also wherever the match of
// `wrong` could have stood, so that what a correction wrote is left alone
// on the next pass.
TEST(GlossaryEngine, CorrectLeavesAloneOnlyWholeWordsThatReadRight)
{
    struct Case {
        const char* wrong;
        const char* right;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        // Left alone: the correction already stands there.
        {"gpt", "ChatGPT", "Chat\u200BGPT is here", "Chat\u200BGPT is here"},
        {"gpt", "ChatGPT", "Chat\u2060GPT", "Chat\u2060GPT"},
        {"gpt", "ChatGPT", "Chat\u200C\u200DGPT", "Chat\u200C\u200DGPT"},
        {"gpt", "ChatGPT", "use \uFEFFChat\uFEFF GPT", "use \uFEFFChat\uFEFF GPT"},
        {"ai", "AI 助手", "AI\u200B助手", "AI\u200B助手"},
        {"gpt", "ChatGPT", "Ｃｈａｔ GPT", "Ｃｈａｔ GPT"},
        {"gpt", "チャットGPT", "ﾁｬｯﾄ GPT", "ﾁｬｯﾄ GPT"},
        {"gpt", "ガイドGPT", "ｶﾞｲﾄﾞGPT", "ｶﾞｲﾄﾞGPT"},
        {"gpt", "ChatGPT", "Chat\nGPT", "Chat\nGPT"},
        {"gpt", "ChatGPT", "Chat\r\nGPT", "Chat\r\nGPT"},
        {"gpt", "ChatGPT", "Chat\u2028GPT", "Chat\u2028GPT"},
        {"gpt", "ChatGPT", "I use CHAT gpt, you too", "I use CHAT GPT, you too"},
        {"gpt", "ChatGPT", "(chat gpt)", "(chat GPT)"},
        {"pad", "iPad", "my i pad", "my i Pad"},
        {"gpt", "ChatGPT", "用chat gpt写", "用chat GPT写"},
        {"助手", "AI助手", "这是AI助手吧", "这是AI助手吧"},
        {"ai", "AI 助手", "AI助手们", "AI助手们"},
        {"你好", "你好吗", "你好吗朋友", "你好吗朋友"},
        {"폰", "아이폰", "아이폰을 샀어요", "아이폰을 샀어요"},
        {"gpt", "チャットGPT", "チャットgptを使う", "チャットGPTを使う"},
        {"โฟน", "ไอโฟน", "ไอโฟนของฉัน", "ไอโฟนของฉัน"},
        {"cafe", "café", "a cafe\u0301 here", "a cafe\u0301 here"}, // decomposed: the accent is there
        {"cafe", "café", "A CAFE\u0301!", "A CAFE\u0301!"},
        // Changed where the match may stand, and then left alone: what the
        // correction writes stands wherever its match could have stood.
        {"助手", "AI助手", "用Siri助手", "用SiriAI助手"},
        {"手机", "iPhone手机", "我的Apple手机", "我的AppleiPhone手机"},
        {"苹果", "苹果Pro", "苹果x", "苹果Prox"},
        {"🍎", "🍎Apple", "🍎pie", "🍎Applepie"},
        {"gpt", "ЧатGPT", "яgpt", "яЧатGPT"},
        {"éclair", "Éclair au chocolat", "éclaire", "Éclair au chocolate"},
        {"cafe", "café", "a cafe here", "a café here"},
        // Changed: the letters that read `right` belong to longer words.
        {"pad", "iPad", "my mini pad", "my mini iPad"},
        {"phone", "iPhone", "say hi phone", "say hi iPhone"},
        {"gpt", "ChatGPT", "reach at gpt", "reach at ChatGPT"},
        {"gpt", "GPT Plus", "gpt plush toy", "GPT Plus plush toy"},
        {"ai", "AI Lab", "ai label", "AI Lab label"},
        {"éclair", "Éclair au chocolat", "éclair au chocolate", "Éclair au chocolat au chocolate"},
        {"gpt", "ChatGPT", "see\u200Bchat gpt", "see\u200Bchat ChatGPT"},
        {"pad", "iPad", "mini\u200Bpad", "mini\u200BiPad"},
        {"pad", "iPad", "ｍｉｎｉ pad", "ｍｉｎｉ iPad"},
        {"gpt", "ChatGPT", "reach at\ngpt", "reach at\nChatGPT"},
        {"gpt", "ChatGPT", "Talk to Bach at GPT", "Talk to Bach at ChatGPT"},
        {"pad", "iPad", "用迷你pad", "用迷你iPad"},
        // Written as the correction writes it, but running on into an ASCII
        // letter, where its match could not have stood.
        {"ai", "AI Lab", "AI Labs", "AI Lab Labs"},
    };
    for (const Case& c : cases) {
        const QList<Correction> list = corrections({{c.wrong, c.right}});
        const QString once = GlossaryEngine::correct(QString::fromUtf8(c.text), list);
        EXPECT_EQ(once.toStdString(), c.expected) << "text: " << c.text << " (" << c.wrong << " -> " << c.right << ")";
        EXPECT_EQ(GlossaryEngine::correct(once, list), once) << "again: " << c.text;
    }
}

namespace {

// Deterministic draws for the property test below; a failing case names its
// seed.
struct Draw {
    std::mt19937 random;
    explicit Draw(unsigned seed) : random(seed) {}
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    bool chance(int percent) { return below(100) < percent; }
    template <class List>
    const auto& pick(const List& list)
    {
        return list[below(int(std::size(list)))];
    }
};

// The characters of a text, one string each (a surrogate pair stays whole).
QStringList characters(const char* utf8)
{
    QStringList list;
    for (const char32_t c : QString::fromUtf8(utf8).toUcs4())
        list.append(QString::fromUcs4(&c, 1));
    return list;
}

// A text with what a reader cannot see (marks, format characters, spaces
// other than U+0020, controls) written as \u escapes.
std::string escaped(const QString& text)
{
    QString out;
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Mark_NonSpacing || category == QChar::Other_Format || category == QChar::Other_Control
            || (category == QChar::Separator_Space && c != U' '))
            out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        else
            out += QString::fromUcs4(&c, 1);
    }
    return out.toStdString();
}

} // namespace

// Random glossaries in a mix of scripts, and sentences made of their wrong
// and right texts (in any letter case) with other text glued or spaced
// between them: correcting a corrected sentence changes nothing. Each place is
// kept apart from the next by a character that no correction reads or
// writes, so that what one replacement writes never changes the surroundings
// of another place: `wrong` texts, the text a `right` adds around them and
// the text between the places take their characters from separate sets.
// Glossaries in which a correction's `right` holds another correction's
// `wrong` (one correction rewriting another's result) are left out.
TEST(GlossaryEngine, CorrectingTwiceChangesNothingMore)
{
    // Per script: characters of `wrong` texts, of what a `right` adds, and of
    // the text between the places.
    struct Script {
        QStringList wrong, added, between;
    };
    const QList<Script> scripts = {
        {characters("苹果手机助手"), characters("人工智能你好"), characters("用我的是在")},
        {characters("abcdefghiABCDEFGHI"), characters("jklmnopqrJKLMNOPQR"), characters("stuvwxyzSTUVWXYZ")},
        {characters("éüçàÉÜÇÀ") << QStringLiteral("e\u0308"), characters("ñõÑÕ"), {}},
        {characters("абвгдежзиАБВГДЕЖЗИ"), characters("йклмнопрсЙКЛМНОПРС"), characters("туфхцчшщэюяТУЯ")},
        {characters("あいう"), characters("カタナ"), characters("をんヲン")},
        {characters("🍎"), characters("🚀"), characters("🙂🎉")},
        {characters("0123"), characters("456"), characters("789")},
        {{}, {}, characters("，,.!？（)")},
    };
    // Invisible text and marks: inside the text between places, never all of it.
    const QStringList unseen = characters(" \u3000\u200B\n\t");
    const QStringList marks = characters("\u0301\u0327");

    const auto nonEmpty = [&scripts](QStringList Script::*set) {
        QList<QStringList> sets;
        for (const Script& script : scripts)
            if (!(script.*set).isEmpty())
                sets.append(script.*set);
        return sets;
    };
    const QList<QStringList> wrongSets = nonEmpty(&Script::wrong);
    const QList<QStringList> addedSets = nonEmpty(&Script::added);
    const QList<QStringList> betweenSets = nonEmpty(&Script::between);

    const unsigned firstSeed = 20261218;
    const int count = 5000;
    int drawn = 0;
    int changed = 0;
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned seed = firstSeed + unsigned(i);
        Draw draw(seed);
        // One to `most` characters of one or two sets, with the odd space or
        // hyphen inside.
        const auto word = [&](const QList<QStringList>& sets, int most) {
            const QStringList& first = draw.pick(sets);
            const QStringList& second = draw.chance(30) ? draw.pick(sets) : first;
            QString text;
            const int length = 1 + draw.below(most);
            for (int k = 0; k < length; ++k) {
                if (k > 0 && draw.chance(10))
                    text += draw.chance(50) ? u' ' : u'-';
                text += draw.pick(draw.chance(50) ? first : second);
            }
            return text;
        };
        const auto anyCase = [&](const QString& text) {
            const int which = draw.below(4);
            return which == 0 ? text.toUpper() : which == 1 ? text.toLower() : text;
        };
        const auto between = [&] {
            QString text = draw.chance(20) ? draw.pick(marks) : QString();
            if (draw.chance(20))
                text += draw.pick(unseen);
            text += word(betweenSets, 3);
            if (draw.chance(20))
                text += draw.pick(unseen);
            return text;
        };

        QList<Correction> list;
        const int size = 1 + draw.below(3);
        for (int k = 0; k < size; ++k) {
            const QString wrong = word(wrongSets, 3);
            const auto space = [&] { return draw.chance(30) ? QStringLiteral(" ") : QString(); };
            QString right;
            switch (draw.below(4)) {
            case 0: { // `right` holds `wrong`, with more around it
                const bool before = draw.chance(60);
                const bool after = !before || draw.chance(40);
                right = anyCase(wrong);
                if (before)
                    right = word(addedSets, 3) + space() + right;
                if (after)
                    right += space() + word(addedSets, 3);
                break;
            }
            case 1: // another letter case
                right = draw.chance(50) ? wrong.toUpper() : wrong.toLower();
                break;
            case 2: // an accent on the last letter, composed or not
                right = wrong + draw.pick(marks);
                if (draw.chance(50))
                    right = right.normalized(QString::NormalizationForm_C);
                break;
            default:
                right = word(addedSets, 4);
            }
            list.append(Correction(wrong, right));
        }
        // As written or as a reader sees it (ǘ holds ü).
        const auto holds = [](const QString& text, const QString& part) {
            const auto read = [](const QString& t) {
                return t.normalized(QString::NormalizationForm_D).toCaseFolded();
            };
            return text.toCaseFolded().contains(part.toCaseFolded()) || read(text).contains(read(part));
        };
        const auto holdsAnotherWrong = [&] {
            for (qsizetype a = 0; a < list.size(); ++a)
                for (qsizetype b = 0; b < list.size(); ++b)
                    if (a != b && holds(list[a].right, list[b].wrong))
                        return true;
            return false;
        };
        if (holdsAnotherWrong())
            continue;
        ++drawn;

        QString sentence = draw.chance(50) ? between() : QString();
        const int pieces = 1 + draw.below(5);
        for (int k = 0; k < pieces; ++k) {
            if (k > 0)
                sentence += between();
            const Correction& c = draw.pick(list);
            sentence += anyCase(draw.chance(50) ? c.wrong : c.right);
        }
        if (draw.chance(50))
            sentence += between();

        const QString once = GlossaryEngine::correct(sentence, list);
        const QString twice = GlossaryEngine::correct(once, list);
        changed += once != sentence;
        if (twice != once && ++failures <= 5) {
            std::string glossary;
            for (const Correction& c : list)
                glossary += " «" + escaped(c.wrong) + "» → «" + escaped(c.right) + "»";
            ADD_FAILURE() << "seed " << seed << ", corrections" << glossary << "\n  text:  «" << escaped(sentence)
                          << "»\n  once:  «" << escaped(once) << "»\n  twice: «" << escaped(twice) << "»";
        }
    }
    EXPECT_EQ(failures, 0) << "of " << drawn << " sentences";
    // The sentences hold places to correct, not only places that read right.
    EXPECT_GT(changed, drawn / 4);
}

namespace {

// The corrected text with what the corrections wrote in brackets.
std::string bracketed(const MarkedText& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.isMarked(i) && (i == 0 || !text.isMarked(i - 1)))
            out += u'[';
        out += text.text()[i];
        if (text.isMarked(i) && (i + 1 == text.size() || !text.isMarked(i + 1)))
            out += u']';
    }
    return out.toStdString();
}

} // namespace

TEST(GlossaryEngine, CorrectMarksWhatTheCorrectionsWrote)
{
    struct Case {
        QList<Correction> corrections;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {corrections({{"duran", "Duran Duran"}}), "I like duran", "I like [Duran Duran]"},
        {corrections({{"hello", "iPhone"}, {"wor", "World"}}), "hello world", "[iPhone] world"},
        // A longer correction goes first; a shorter one later moves what it wrote.
        {corrections({{"teh", "the"}, {"big apple", "Big Apple"}}), "teh big apple and teh end",
         "[the] [Big Apple] and [the] end"},
        {corrections({{"ab", "x"}, {"abc", "yz"}}), "abc ab", "[yz] [x]"},
        // Where `right` already stands, the part a match took is written.
        {corrections({{"gpt", "Chat GPT"}}), "Chat gpt and gpt", "Chat [GPT] and [Chat GPT]"},
        {corrections({{"好", "好好"}}), "好好学习", "[好好]学习"},
        {corrections({{"平果", "苹果"}}), "平果和苹果", "[苹果]和苹果"},
        {corrections({{"cat", "dog"}}), "no match here", "no match here"},
    };
    for (const Case& c : cases) {
        const MarkedText marked = GlossaryEngine::correctMarked(QString::fromUtf8(c.text), c.corrections);
        EXPECT_EQ(bracketed(marked), c.expected) << "text: " << c.text;
        EXPECT_EQ(marked.text(), GlossaryEngine::correct(QString::fromUtf8(c.text), c.corrections)) << c.text;
    }
}

TEST(GlossaryEngine, CorrectSeesAChangedListAndLeavesInputsAlone)
{
    QList<Correction> list = corrections({{"foo", "bar"}});
    const QList<Correction> before = list;
    const QString text = QStringLiteral("foo baz");
    EXPECT_EQ(GlossaryEngine::correct(text, list), QStringLiteral("bar baz"));
    EXPECT_EQ(text, QStringLiteral("foo baz"));
    EXPECT_EQ(list, before);

    // Same list edited in place and a new list with equal ids: each call follows its own content.
    list[0].right = QStringLiteral("qux");
    EXPECT_EQ(GlossaryEngine::correct(text, list), QStringLiteral("qux baz"));
    list.append(Correction(QStringLiteral("baz"), QStringLiteral("B")));
    EXPECT_EQ(GlossaryEngine::correct(text, list), QStringLiteral("qux B"));
    EXPECT_EQ(GlossaryEngine::correct(text, before), QStringLiteral("bar baz"));
}

TEST(GlossaryEngine, ProtectNumbersDistinctOutputsLongestFormFirst)
{
    struct Case {
        QList<GlossaryTerm> terms;
        const char* text;
        const char* expectedText;
        QList<ProtectedText::Token> expectedTokens;
    };
    const GlossaryTerm gpt4 = term("GPT-4", {{"de", "GPT-4 (de)"}});
    const GlossaryTerm gpt = term("GPT", {{"de", "GPT (de)"}});
    const Case cases[] = {
        {{term("Kubernetes")}, "我们用 Kubernetes 部署", "我们用 [T1] 部署", {{1, "Kubernetes"}}},
        {{term("Kubernetes")}, "kubernetes!", "[T1] !", {{1, "Kubernetes"}}},
        // the glossary lists the shorter term first, the longer form is still shielded first
        {{gpt, gpt4}, "GPT-4 beats GPT", "[T1] beats [T2]", {{1, "GPT-4 (de)"}, {2, "GPT (de)"}}},
        {{gpt, gpt4}, "GPT-4 rocks", "[T1] rocks", {{1, "GPT-4 (de)"}}},
        // every spelling of a term, and terms with the same output, share one number
        {{term("苹果", {{"en", "Apple"}, {"ja", "りんご"}})}, "苹果和りんご和苹果", "[T1] 和 [T1] 和 [T1]",
         {{1, "Apple"}}},
        {{term("Kubernetes"), term("库伯", {{"de", "Kubernetes"}})}, "库伯 or Kubernetes", "[T1] or [T1]",
         {{1, "Kubernetes"}}},
        // single letters never, single Han characters always
        {{term("R"), term("道", {{"de", "Tao"}})}, "R 和道", "R 和 [T1]", {{1, "Tao"}}},
        // boundaries: ASCII forms do not fire inside words
        {{term("Go")}, "Google and go.", "Google and [T1] .", {{1, "Go"}}},
        // no term: double spaces collapse in one pass, ends trimmed
        {{term("Kubernetes")}, "\u3000 a  b   c \t", "a b  c", {}},
        {{}, "  x  ", "x", {}},
        // a term only of spaces has no forms; metacharacters are literal
        {{term("   "), term("C++"), term("$HOME", {{"de", "\\1$0"}})}, "c++ in $home", "[T2] in [T1]",
         {{1, "\\1$0"}, {2, "C++"}}},
    };
    for (const Case& c : cases) {
        const ProtectedText p = GlossaryEngine::protect(QString::fromUtf8(c.text), c.terms, de);
        EXPECT_EQ(p.text.toStdString(), c.expectedText) << "text: " << c.text;
        EXPECT_EQ(p.tokens, c.expectedTokens) << "text: " << c.text;
        EXPECT_EQ(p.isProtected(), !c.expectedTokens.isEmpty());
    }
}

TEST(GlossaryEngine, ProtectSkipsTermsWithNothingToImposeForTheTarget)
{
    const QList<GlossaryTerm> terms = {term("苹果", {{"en", "apple"}})};
    const QString text = QStringLiteral("我喜欢苹果");
    EXPECT_FALSE(GlossaryEngine::protect(text, terms, TargetLang(QStringLiteral("ja"))).isProtected());
    EXPECT_FALSE(GlossaryEngine::protect(text, terms, TargetLang(QStringLiteral("ko"))).isProtected());
    const ProtectedText fr = GlossaryEngine::protect(text, terms, TargetLang(QStringLiteral("fr")));
    EXPECT_EQ(fr.text, QStringLiteral("我喜欢 [T1]"));
    EXPECT_EQ(fr.tokens, (QList<ProtectedText::Token>{{1, "apple"}}));
    const ProtectedText hant = GlossaryEngine::protect(text, terms, TargetLang(QStringLiteral("zh-Hant")));
    EXPECT_EQ(hant.tokens, (QList<ProtectedText::Token>{{1, "蘋果"}}));
}

TEST(GlossaryEngine, InlineWritesOutputsWithoutTidying)
{
    const QList<GlossaryTerm> terms = {term("苹果", {{"en", "Apple"}}), term("Kubernetes"), term("R")};
    EXPECT_EQ(GlossaryEngine::inlineTerms(QStringLiteral("我用 kubernetes  和苹果 R "), terms, TargetLang(QStringLiteral("fr"))),
              QStringLiteral("我用 Kubernetes  和Apple R "));
    EXPECT_EQ(GlossaryEngine::inlineTerms(QStringLiteral("kein Treffer"), terms, de), QStringLiteral("kein Treffer"));
    EXPECT_EQ(GlossaryEngine::inlineTerms(QStringLiteral("x"), {}, de), QStringLiteral("x"));
}

TEST(GlossaryEngine, RestoreToleratesDamagedPlaceholders)
{
    const ProtectedText one{QStringLiteral("我们用 [T1] 部署"), {{1, QStringLiteral("Kubernetes")}}};
    struct Case {
        const char* translated;
        bool compact;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"Wir deployen mit [T1].", false, QStringLiteral("Wir deployen mit Kubernetes.")},
        {"Wir deployen mit T1.", false, std::nullopt},
        {"我们用 [T1] 部署", true, QStringLiteral("我们用Kubernetes部署")},
        {"mit  [T1] .", false, QStringLiteral("mit  Kubernetes .")},
        {"mit  [T1] .", true, QStringLiteral("mitKubernetes.")},
        {"mit \t[T1]\t .", true, QStringLiteral("mitKubernetes.")},
        {"a (T1] b", false, QStringLiteral("a Kubernetes b")},
        {"a 【 t 1 】 b", false, QStringLiteral("a Kubernetes b")},
        {"a ［T1］ b （T1） c 〔T1) d", false, QStringLiteral("a Kubernetes b Kubernetes c Kubernetes d")},
        {"a [\u3000T\u00a01 ] b", false, QStringLiteral("a Kubernetes b")},     // Unicode spaces inside
        {"a [T12] b", false, std::nullopt},
        {"a [T01] b", false, std::nullopt},
        {"a {T1} b", false, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(show(GlossaryEngine::restore(QString::fromUtf8(c.translated), one, c.compact)), show(c.expected))
            << c.translated << (c.compact ? " (compact)" : "");
    }

    const ProtectedText two{QStringLiteral("[T1] x [T2]"), {{1, QStringLiteral("A$1")}, {2, QStringLiteral("\\0B")}}};
    EXPECT_EQ(show(GlossaryEngine::restore(QStringLiteral("[T2] y [T1]"), two, false)), show(QStringLiteral("\\0B y A$1")));
    EXPECT_EQ(GlossaryEngine::restore(QStringLiteral("[T1] y"), two, false), std::nullopt);
    EXPECT_EQ(GlossaryEngine::restore(QStringLiteral("[T2] y"), two, false), std::nullopt);

    const ProtectedText none{QStringLiteral("plain"), {}};
    EXPECT_EQ(show(GlossaryEngine::restore(QStringLiteral("[T1] untouched"), none, true)),
              show(QStringLiteral("[T1] untouched")));
}

TEST(GlossaryEngine, ShieldedTermsSurviveATranslationRoundTrip)
{
    const QList<GlossaryTerm> terms = {term("GPT-4"), term("深度学习", {{"en", "Deep Learning"}, {"ja", "ディープラーニング"}})};
    const ProtectedText p = GlossaryEngine::protect(QStringLiteral("GPT-4 使用深度学习。"), terms, TargetLang(QStringLiteral("ja")));
    ASSERT_EQ(p.tokens.size(), 2);
    // a translator that keeps the placeholders but changes their brackets and spacing
    QString translated = p.text;
    translated.replace(QStringLiteral("[T1]"), QStringLiteral("【T1】")).replace(QStringLiteral("[T2]"), QStringLiteral("（T 2）"));
    EXPECT_EQ(show(GlossaryEngine::restore(translated, p, true)), show(QStringLiteral("GPT-4使用ディープラーニング。")));
}

TEST(GlossaryEngine, BadInputGivesAResult)
{
    // lone surrogates, a 100 KB sentence and a large glossary
    const QString broken = QStringLiteral("ai ") + QChar(0xD800) + QStringLiteral(" ai");
    const QString corrected = GlossaryEngine::correct(broken, corrections({{"ai", "AI"}}));
    EXPECT_EQ(corrected, QStringLiteral("AI \uFFFD AI"));
    // a glossary text with a lone surrogate cannot be matched and is passed over
    QList<Correction> withBroken = corrections({{"ai", "AI"}});
    withBroken.prepend(Correction(QStringLiteral("x") + QChar(0xDC01) + QStringLiteral("y"), QStringLiteral("z")));
    EXPECT_EQ(GlossaryEngine::correct(QStringLiteral("ai x"), withBroken), QStringLiteral("AI x"));
    const QList<GlossaryTerm> brokenTerms = {GlossaryTerm(QString(QChar(0xD801)) + QStringLiteral("ab")), GlossaryTerm(QStringLiteral("ab"))};
    EXPECT_EQ(GlossaryEngine::protect(QStringLiteral("ab"), brokenTerms, de).tokens,
              (QList<ProtectedText::Token>{{1, "ab"}}));

    QList<Correction> many;
    QList<GlossaryTerm> terms;
    for (int i = 0; i < 2000; ++i) {
        many.append(Correction(QStringLiteral("wrong%1").arg(i), QStringLiteral("right%1").arg(i)));
        terms.append(GlossaryTerm(QStringLiteral("Term%1").arg(i)));
    }
    QString longText;
    while (longText.size() < 100 * 1024)
        longText += QStringLiteral("wrong7 and term12 in a long sentence, ");
    const QString fixedText = GlossaryEngine::correct(longText, many);
    EXPECT_EQ(fixedText.count(QStringLiteral("right7 ")), longText.count(QStringLiteral("wrong7 ")));
    EXPECT_FALSE(fixedText.contains(QStringLiteral("wrong7")));

    const ProtectedText p = GlossaryEngine::protect(longText, terms, de);
    EXPECT_EQ(p.tokens, (QList<ProtectedText::Token>{{1, "Term12"}}));
    const auto back = GlossaryEngine::restore(p.text, p, false);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->count(QStringLiteral("Term12")), longText.count(QStringLiteral("term12")));
}
