#include "text/SpokenTextCleaner.h"

#include "base/Graphemes.h"
#include "base/Text.h"
#include "base/TextMatches.h"
#include "base/TextSpace.h"

#include <QRegularExpression>
#include <QSet>

#include <unicode/uchar.h>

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

// Every match, left to right, replaced by the template.
void apply(QString& text, const QRegularExpression& re, Template t)
{
    TextMatches::replaceEach(text, re, [t](QString& out, const QRegularExpressionMatch& m) {
        switch (t) {
        case Template::KeepFirstGroup: out += m.capturedView(1); break;
        case Template::Delete: break;
        case Template::Space: out += u' '; break;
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

} // namespace

QString collapseCharRuns(const QString& text)
{
    if (!hasCollapsible(text))
        return text;
    const QList<qsizetype> bounds = Graphemes::boundaries(text);

    QString out;
    out.reserve(text.size());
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
            out += runChar;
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
        runChar = cluster;
        runKey = key;
        runLength = 1;
    }
    flush();
    return out;
}

QString clean(const QString& input, const QString& lang)
{
    QString text = Text::sanitized(input);
    const bool english = lang == QLatin1String("en");

    if (lang == QLatin1String("zh") || lang == QLatin1String("yue")) {
        apply(text, zhFillers(), Template::KeepFirstGroup);
        apply(text, zhLeadIns(), Template::Delete);
    } else if (english) {
        apply(text, enFillers(), Template::Delete);
        apply(text, enRepeats(), Template::KeepFirstGroup);
    } else if (lang == QLatin1String("ja")) {
        apply(text, jaFillers(), Template::KeepFirstGroup);
    } else if (lang == QLatin1String("ko")) {
        apply(text, koFillers(), Template::KeepFirstGroup);
    }
    if (!english)
        apply(text, enFillers(), Template::Delete);

    text = collapseCharRuns(text);

    apply(text, cjkTriple(), Template::KeepFirstGroup);
    apply(text, cjkPhraseDup(), Template::KeepFirstGroup);
    apply(text, cjkCommaDup(), Template::KeepFirstGroup);
    apply(text, multiPunct(), Template::KeepFirstGroup);
    apply(text, leadingPunct(), Template::Delete);
    apply(text, spaceBeforePunct(), Template::KeepFirstGroup);
    apply(text, spaces(), Template::Space);

    text = Text::trimWhitespace(text);
    if (!hasContent(text))
        return QString();
    if (english)
        text = raiseFirst(text);
    return text;
}

} // namespace SpokenTextCleaner
