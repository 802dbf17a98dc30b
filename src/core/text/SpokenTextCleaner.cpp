#include "text/SpokenTextCleaner.h"

#include "base/Graphemes.h"
#include "base/Text.h"
#include "base/TextMatches.h"
#include "base/TextSpace.h"

#include <QRegularExpression>
#include <QSet>

#include <unicode/uchar.h>

#include <algorithm>

namespace SpokenTextCleaner {
namespace {

enum class Template { KeepFirstGroup, Delete, Space };

// Script classes name the Script property itself (not its extensions), so that
// shared punctuation such as "、" and the prolonged sound mark are not letters.
#define CJK_CLASS "[\\p{sc:Han}\\p{sc:Hiragana}\\p{sc:Katakana}\\p{sc:Hangul}]"

QRegularExpression compiled(const char* pattern, bool caseInsensitive = false)
{
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (caseInsensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    QRegularExpression re(QString::fromUtf8(pattern), options);
    re.optimize();   // compile now, inside the one-time initialisation
    return re;
}

// Each expression is built on first use only (thread-safe static initialisation).
const QRegularExpression& zhFillers()
{
    static const QRegularExpression re = compiled(
        "(^|[，。！？、；,.!?;\\s])(?:嗯+|呃+|额+|唔+|啊+|哦+|噢+|诶+|欸+|呐+)(?=[，。！？、；,.!?;\\s]|$)[，、,]?");
    return re;
}
const QRegularExpression& zhLeadIns()
{
    static const QRegularExpression re = compiled("^(?:那个|就是说|就是|然后呢|然后)[，,]\\s*");
    return re;
}
const QRegularExpression& enFillers()
{
    static const QRegularExpression re =
        compiled("(?<![A-Za-z'])(?:u+m+|u+h+|e+r+m+|e+r+|a+h+|hmm+|mm+)(?![A-Za-z'])[,]?\\s*", true);
    return re;
}
const QRegularExpression& enRepeats()
{
    static const QRegularExpression re = compiled("\\b([A-Za-z']+)(?:[\\s,]+\\1\\b)+", true);
    return re;
}
const QRegularExpression& jaFillers()
{
    static const QRegularExpression re = compiled(
        "(^|[、。！？\\s])(?:えーと|えっと|えーっと|ええと|えー+|あのー+|あの[、]|うーん|んー+|まあ[、])[、]?");
    return re;
}
const QRegularExpression& koFillers()
{
    static const QRegularExpression re = compiled("(^|[.,!?\\s])(?:음+|어+|흠+)(?=[.,!?\\s]|$)[,]?");
    return re;
}
const QRegularExpression& cjkTriple()
{
    static const QRegularExpression re = compiled("(" CJK_CLASS "{2,4})\\1{2,}");
    return re;
}
const QRegularExpression& cjkPhraseDup()
{
    static const QRegularExpression re = compiled("(" CJK_CLASS "{3,6})\\1");
    return re;
}
const QRegularExpression& cjkCommaDup()
{
    static const QRegularExpression re = compiled("(" CJK_CLASS "{1,4})[，、,]\\s*\\1(?=[，、,。！？]|$)");
    return re;
}
const QRegularExpression& multiPunct()
{
    static const QRegularExpression re = compiled("([，、,])\\s*[，、,]+");
    return re;
}
const QRegularExpression& leadingPunct()
{
    static const QRegularExpression re = compiled("^[\\s，、,。.;；]+");
    return re;
}
const QRegularExpression& spaceBeforePunct()
{
    static const QRegularExpression re = compiled("\\s+([，。！？、；,.!?;])");
    return re;
}
const QRegularExpression& spaces()
{
    static const QRegularExpression re = compiled("[ \\t]{2,}");
    return re;
}

#undef CJK_CLASS

// Whether a rule changes the marked parts of a text like any other.
enum class Marked { Changed, Kept };

// Every match, left to right, replaced by the template; with Marked::Kept a
// match that takes in a marked code unit stays as it is.
void apply(MarkedText& text, const QRegularExpression& re, Template t, Marked marked = Marked::Changed)
{
    const MarkedText source = text;
    TextMatches::replaceEach(text, re, [&](MarkedText& out, const QRegularExpressionMatch& m) {
        if (marked == Marked::Kept && source.anyMarked(m.capturedStart(), m.capturedEnd())) {
            out.append(source, m.capturedStart(), m.capturedEnd());
            return;
        }
        switch (t) {
        case Template::KeepFirstGroup:
            if (m.capturedStart(1) >= 0)
                out.append(source, m.capturedStart(1), m.capturedEnd(1));
            break;
        case Template::Delete: break;
        case Template::Space: out.append(u" "); break;
        }
    });
}

const QSet<QString>& doubled()
{
    static const QSet<QString> set = {
        QStringLiteral("谢"), QStringLiteral("哈"), QStringLiteral("嘻"), QStringLiteral("呵"), QStringLiteral("看"),
        QStringLiteral("想"), QStringLiteral("走"), QStringLiteral("好"), QStringLiteral("对"), QStringLiteral("是"),
        QStringLiteral("行"), QStringLiteral("试"), QStringLiteral("等"), QStringLiteral("慢"), QStringLiteral("快"),
        QStringLiteral("听"), QStringLiteral("说"), QStringLiteral("来"),
    };
    return set;
}

bool collapsible(char32_t c)
{
    return (c >= 0x3040 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF);
}

bool hasCollapsible(const QString& text)
{
    for (const QChar c : text)
        if (collapsible(c.unicode()))
            return true;
    return false;
}

// Nothing left but punctuation (general category P) and horizontal space.
bool hasContent(const QString& text)
{
    for (const char32_t c : text.toUcs4())
        if (!u_ispunct(UChar32(c)) && !TextSpace::isHorizontal(c))
            return true;
    return false;
}

// Whether a character is upper case or title case.
bool isCapital(char32_t c)
{
    return u_isupper(UChar32(c)) || u_istitle(UChar32(c));
}

// Whether the marked word at the start of the text (up to the first white
// space) has a capital letter after its first character: a spelling such as
// iPhone or eBay, which keeps its small first letter at the start of a
// sentence as well.
bool startsWithMixedCaseMark(const MarkedText& text)
{
    const qsizetype run = text.markedRunEnd(0);
    qsizetype end = 0;
    while (end < run && !text.text()[end].isSpace())
        ++end;
    const QList<uint> word = QStringView(text.text()).first(end).toUcs4();
    return word.size() > 1 && std::any_of(word.begin() + 1, word.end(), [](uint c) { return isCapital(char32_t(c)); });
}

// Upper-cases the first character when it is a lower-case one.
QString raiseFirst(const QString& text)
{
    const qsizetype end = Graphemes::boundaries(text).at(1);
    const QString first = text.first(end);
    const QString upper = Text::upper(first);
    if (Text::lower(first) != first || upper == first)
        return text;
    return upper + text.mid(end);
}

// The text without white space at either end.
MarkedText trimmed(const MarkedText& text)
{
    const QString plain = Text::trimWhitespace(text.text());
    if (plain.size() == text.size())
        return text;
    // What is left begins with a character that is not white space, so its
    // first place in the text is where it stood.
    const qsizetype start = plain.isEmpty() ? 0 : text.text().indexOf(plain);
    return text.part(start, start + plain.size());
}

MarkedText collapseCharRuns(const MarkedText& marked)
{
    const QString& text = marked.text();
    if (!hasCollapsible(text))
        return marked;
    const QList<qsizetype> bounds = Graphemes::boundaries(text);

    MarkedText out;
    out.reserve(text.size());
    qsizetype runStart = 0;   // where the run's character stands first
    QStringView runChar;      // the run's character as first written
    QString runKey;           // its canonical form
    int runLength = 0;
    auto flush = [&] {
        if (runLength == 0)
            return;
        const char32_t first = runChar.front().isHighSurrogate() && runChar.size() > 1
            ? QChar::surrogateToUcs4(runChar[0], runChar[1])
            : runChar.front().unicode();
        int keep = runLength;
        if (runLength >= 3 && collapsible(first))
            keep = doubled().contains(runKey) ? 2 : 1;
        for (int i = 0; i < keep; ++i)
            out.append(marked, runStart, runStart + runChar.size());
        runLength = 0;
    };
    for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
        const QStringView cluster = QStringView(text).mid(bounds[i], bounds[i + 1] - bounds[i]);
        const QString key = Text::nfc(cluster.toString());
        if (runLength > 0 && key == runKey) {
            ++runLength;
            continue;
        }
        flush();
        runStart = bounds[i];
        runChar = cluster;
        runKey = key;
        runLength = 1;
    }
    flush();
    return out;
}

} // namespace

QString collapseCharRuns(const QString& text)
{
    return collapseCharRuns(MarkedText(text)).text();
}

QString clean(const QString& text, const QString& lang)
{
    return clean(MarkedText(text), lang);
}

QString clean(const MarkedText& input, const QString& lang)
{
    MarkedText text = input.withText(Text::sanitized(input.text()));
    const bool english = lang == QLatin1String("en");

    if (lang == QLatin1String("zh") || lang == QLatin1String("yue")) {
        apply(text, zhFillers(), Template::KeepFirstGroup);
        apply(text, zhLeadIns(), Template::Delete);
    } else if (english) {
        apply(text, enFillers(), Template::Delete, Marked::Kept);
        apply(text, enRepeats(), Template::KeepFirstGroup, Marked::Kept);
    } else if (lang == QLatin1String("ja")) {
        apply(text, jaFillers(), Template::KeepFirstGroup);
    } else if (lang == QLatin1String("ko")) {
        apply(text, koFillers(), Template::KeepFirstGroup);
    }
    if (!english)
        apply(text, enFillers(), Template::Delete, Marked::Kept);

    text = collapseCharRuns(text);

    apply(text, cjkTriple(), Template::KeepFirstGroup);
    apply(text, cjkPhraseDup(), Template::KeepFirstGroup);
    apply(text, cjkCommaDup(), Template::KeepFirstGroup);
    apply(text, multiPunct(), Template::KeepFirstGroup);
    apply(text, leadingPunct(), Template::Delete);
    apply(text, spaceBeforePunct(), Template::KeepFirstGroup);
    apply(text, spaces(), Template::Space);

    text = trimmed(text);
    if (!hasContent(text.text()))
        return QString();
    if (english && !startsWithMixedCaseMark(text))
        return raiseFirst(text.text());
    return text.text();
}

} // namespace SpokenTextCleaner
