#include "text/GlossaryEngine.h"

#include "base/Text.h"
#include "base/TextMatches.h"
#include "base/TextSpace.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QVarLengthArray>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace GlossaryEngine {
namespace {

// ---- matching patterns ----

bool isAsciiLetterOrDigit(char16_t u)
{
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// Whether a match of the text may not touch an ASCII letter or digit.
bool needsAsciiBoundaries(const QString& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return isAsciiLetterOrDigit(c.unicode()) || c == u' ' || c == u'-'; });
}

// The pattern is compiled on first use (thread-safe inside QRegularExpression).
QRegularExpression matchingPattern(const QString& text)
{
    QString pattern = QRegularExpression::escape(text);
    if (needsAsciiBoundaries(text))
        pattern = QStringLiteral("(?<![A-Za-z0-9])") + pattern + QStringLiteral("(?![A-Za-z0-9])");
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
}

// Replaces every match (left to right, non-overlapping) by `replacement`
// taken literally. Returns false, leaving the text alone, when nothing matched
// or the pattern cannot be used.
bool replaceLiterally(QString& text, const QRegularExpression& re, const QString& replacement)
{
    return TextMatches::replaceEach(text, re, [&](QString& out, const QRegularExpressionMatch&) {
        out += replacement;
    });
}

// ---- lengths ----

// Grapheme clusters, without a break iterator for the common case of text in
// which every code unit is a cluster on its own (printable Latin-1 and Latin
// Extended below the combining marks, CJK ideographs).
int characterCount(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool single = (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u < 0x300) || (u >= 0x3400 && u <= 0x4DBF)
            || (u >= 0x4E00 && u <= 0x9FFF);
        if (!single)
            return Text::graphemeCount(text);
    }
    return int(text.size());
}

// ---- substring prefilter ----
//
// Patterns run only for texts that hold the glossary text as a plain
// case-insensitive substring. Both sides are case-folded once (the glossary
// side once per list), so the search itself is an exact one. The set of code
// unit pairs (and single units) of the folded text lets most glossary entries
// be passed over by their first pair alone, without a search.

using GramKey = quint32;

GramKey keyAt(QStringView folded, qsizetype i, bool pair)
{
    return pair ? (GramKey(folded[i].unicode()) << 16 | folded[i + 1].unicode()) | 0x80000000u
                : GramKey(folded[i].unicode());
}

// The first pair of a folded needle, or its only unit.
GramKey needleKey(QStringView folded)
{
    return keyAt(folded, 0, folded.size() >= 2);
}

class FoldedText {
public:
    explicit FoldedText(const QString& text) { reset(text); }
    void reset(const QString& text)
    {
        folded_ = text.toCaseFolded();
        keys_.clear();
        keys_.reserve(folded_.size() * 2);
        for (qsizetype i = 0; i < folded_.size(); ++i) {
            keys_.insert(keyAt(folded_, i, false));
            if (i + 1 < folded_.size())
                keys_.insert(keyAt(folded_, i, true));
        }
    }
    const QSet<GramKey>& keys() const { return keys_; }
    // `needle` is case-folded already; `key` is its needleKey().
    bool contains(GramKey key, const QString& needle) const
    {
        return keys_.contains(key) && folded_.contains(needle);
    }

private:
    QString folded_;
    QSet<GramKey> keys_;
};

// ---- recently used compiled lists ----

template <class Key, class Value>
class RecentCache {
public:
    explicit RecentCache(size_t capacity) : capacity_(capacity) {}

    std::shared_ptr<const Value> get(const Key& key, const std::function<Value()>& build)
    {
        {
            QMutexLocker locker(&lock_);
            for (auto it = entries_.begin(); it != entries_.end(); ++it) {
                if (it->first == key) {
                    auto value = it->second;
                    if (it != entries_.begin()) {
                        auto entry = std::move(*it);
                        entries_.erase(it);
                        entries_.push_front(std::move(entry));
                    }
                    return value;
                }
            }
        }
        auto value = std::make_shared<const Value>(build());
        QMutexLocker locker(&lock_);
        entries_.emplace_front(key, value);
        while (entries_.size() > capacity_)
            entries_.pop_back();
        return value;
    }

private:
    QMutex lock_;
    size_t capacity_;
    std::deque<std::pair<Key, std::shared_ptr<const Value>>> entries_;
};

// ---- corrections ----

struct CompiledCorrection {
    QString folded;     // `wrong` case-folded
    QString right;
    GramKey key;
    QRegularExpression pattern;
    bool asciiBounded; // the pattern may not touch an ASCII letter or digit
};

using CompiledCorrections = std::vector<CompiledCorrection>;

CompiledCorrections compileCorrections(const QList<Correction>& corrections)
{
    struct Sized {
        int length;
        const Correction* correction;
    };
    std::vector<Sized> order;
    order.reserve(size_t(corrections.size()));
    for (const Correction& c : corrections)
        if (!c.wrong.isEmpty())
            order.push_back({characterCount(c.wrong), &c});
    std::stable_sort(order.begin(), order.end(), [](const Sized& a, const Sized& b) { return a.length > b.length; });

    CompiledCorrections compiled;
    compiled.reserve(order.size());
    for (const Sized& s : order)
    {
        const QString folded = s.correction->wrong.toCaseFolded();
        const QString& wrong = s.correction->wrong;
        compiled.push_back(
            {folded, s.correction->right, needleKey(folded), matchingPattern(wrong), needsAsciiBoundaries(wrong)});
    }
    return compiled;
}

std::shared_ptr<const CompiledCorrections> compiledCorrections(const QList<Correction>& corrections)
{
    static RecentCache<QList<Correction>, CompiledCorrections> cache(4);
    return cache.get(corrections, [&] { return compileCorrections(corrections); });
}

// ---- terms ----

struct TermForm {
    QString folded;     // the form case-folded
    int output;     // index into CompiledTerms::outputs
    int length;     // grapheme clusters
    GramKey key;
    QRegularExpression pattern;
};

struct CompiledTerms {
    QStringList outputs;
    std::vector<TermForm> forms;                  // glossary order, then forms order
    QHash<GramKey, std::vector<int>> byKey;       // indices into forms, ascending
};

// A single character is shielded only when it is CJK or beyond (so a lone
// Latin letter or digit never is).
bool qualifies(const QString& form, int length)
{
    if (length > 1)
        return true;
    for (const char32_t c : form.toUcs4())
        if (c > 0x2E80)
            return true;
    return false;
}

CompiledTerms compileTerms(const QList<GlossaryTerm>& terms, const TargetLang& target)
{
    CompiledTerms compiled;
    for (const GlossaryTerm& term : terms) {
        const std::optional<QString> output = term.output(target);
        if (!output)
            continue;
        const QStringList forms = term.forms();
        if (forms.isEmpty())
            continue;
        const int outputIndex = int(compiled.outputs.size());
        compiled.outputs.append(*output);
        for (const QString& form : forms) {
            const int length = characterCount(form);
            if (!qualifies(form, length))
                continue;
            const int index = int(compiled.forms.size());
            const QString folded = form.toCaseFolded();
            compiled.forms.push_back({folded, outputIndex, length, needleKey(folded), matchingPattern(form)});
            compiled.byKey[compiled.forms.back().key].push_back(index);
        }
    }
    return compiled;
}

struct TermsKey {
    QList<GlossaryTerm> terms;
    TargetLang target;
    friend bool operator==(const TermsKey& a, const TermsKey& b)
    {
        return a.target == b.target && a.terms == b.terms;
    }
};

std::shared_ptr<const CompiledTerms> compiledTerms(const QList<GlossaryTerm>& terms, const TargetLang& target)
{
    // Room for every translation target of a glossary version, and the previous version.
    static RecentCache<TermsKey, CompiledTerms> cache(24);
    return cache.get(TermsKey{terms, target}, [&] { return compileTerms(terms, target); });
}

// The forms that occur in the text (plain case-insensitive search), longest
// first, equal lengths in glossary order.
std::vector<const TermForm*> occurrences(const QString& text, const CompiledTerms& compiled)
{
    std::vector<int> candidates;
    if (compiled.forms.empty() || text.isEmpty())
        return {};
    const FoldedText folded(text);
    for (const GramKey key : folded.keys()) {
        const auto it = compiled.byKey.constFind(key);
        if (it != compiled.byKey.constEnd())
            candidates.insert(candidates.end(), it->begin(), it->end());
    }
    std::sort(candidates.begin(), candidates.end());

    std::vector<const TermForm*> found;
    for (const int index : candidates) {
        const TermForm& f = compiled.forms[size_t(index)];
        if (folded.contains(f.key, f.folded))
            found.push_back(&f);
    }
    std::stable_sort(found.begin(), found.end(), [](const TermForm* a, const TermForm* b) { return a->length > b->length; });
    return found;
}

// ---- placeholders ----

QRegularExpression placeholderPattern(int number, bool compact)
{
    static QMutex lock;
    static QHash<qint64, QRegularExpression> patterns;
    const qint64 key = qint64(number) * 2 + (compact ? 1 : 0);
    QMutexLocker locker(&lock);
    auto it = patterns.constFind(key);
    if (it != patterns.constEnd())
        return *it;
    QString core = QStringLiteral("[\\[［【〔(（]\\s*[Tt]\\s*") + QString::number(number)
        + QStringLiteral("\\s*[\\]］】〕)）]");
    if (compact)
        core = QStringLiteral("[ \\t]*") + core + QStringLiteral("[ \\t]*");
    QRegularExpression re(core, QRegularExpression::UseUnicodePropertiesOption);
    if (patterns.size() < 4096)
        patterns.insert(key, re);
    return re;
}

QString placeholder(int number)
{
    return QStringLiteral(" [T%1] ").arg(number);
}

// ---- reading around a match ----
//
// Whether a place already reads a correction's `right` is judged as a reader
// sees the text: white space (line breaks included) and invisible format
// characters (general category Cf: U+200B, U+2060, U+FEFF ...) are not seen,
// and neither letter case nor the full- and half-width forms of a character
// are told apart.

using Folded = QVarLengthArray<char32_t, 32>;

// The code point that starts at `i`, and where the next one starts.
char32_t codePointAt(QStringView text, qsizetype i, qsizetype* next)
{
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        *next = i + 2;
        return QChar::surrogateToUcs4(text[i], text[i + 1]);
    }
    *next = i + 1;
    return text[i].unicode();
}

// The code point that ends at `end`, and where it starts.
char32_t codePointBefore(QStringView text, qsizetype end, qsizetype* start)
{
    if (text[end - 1].isLowSurrogate() && end >= 2 && text[end - 2].isHighSurrogate()) {
        *start = end - 2;
        return QChar::surrogateToUcs4(text[end - 2], text[end - 1]);
    }
    *start = end - 1;
    return text[end - 1].unicode();
}

bool isFormat(char32_t c)
{
    return u_charType(UChar32(c)) == U_FORMAT_CHAR;
}

bool isUnseen(char32_t c)
{
    return u_hasBinaryProperty(UChar32(c), UCHAR_WHITE_SPACE) || isFormat(c);
}

// Appends `c` as it is read: nothing for an unseen character; otherwise its
// plain-width form (Ａ → A, ｶ → カ), canonically decomposed (so that ｶﾞ and
// ガ read alike), each code point case-folded.
void appendFolded(char32_t c, Folded& out)
{
    if (c < 0x80) {
        if (c != U' ' && (c < U'\t' || c > U'\r'))
            out.append(c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c);
        return;
    }
    if (isUnseen(c))
        return;
    UErrorCode status = U_ZERO_ERROR;
    const int type = u_getIntPropertyValue(UChar32(c), UCHAR_DECOMPOSITION_TYPE);
    if (type == U_DT_WIDE || type == U_DT_NARROW) {
        static const icu::Normalizer2* const nfkd = icu::Normalizer2::getNFKDInstance(status);
        icu::UnicodeString plain;
        if (nfkd && nfkd->getRawDecomposition(UChar32(c), plain) && plain.countChar32() == 1)
            c = char32_t(plain.char32At(0));
    }
    status = U_ZERO_ERROR;
    static const icu::Normalizer2* const nfd = icu::Normalizer2::getNFDInstance(status);
    icu::UnicodeString parts;
    if (nfd && nfd->getDecomposition(UChar32(c), parts)) {
        for (int32_t i = 0; i < parts.length(); i = parts.moveIndex32(i, 1))
            out.append(char32_t(u_foldCase(parts.char32At(i), U_FOLD_CASE_DEFAULT)));
        return;
    }
    out.append(char32_t(u_foldCase(UChar32(c), U_FOLD_CASE_DEFAULT)));
}

// A text as it is read, with the span of the text each folded code point
// comes from (the spans of one character's code points are equal).
struct Reading {
    Folded folded;
    QVarLengthArray<std::pair<qsizetype, qsizetype>, 32> spans;

    explicit Reading(QStringView text)
    {
        for (qsizetype i = 0, next = 0; i < text.size(); i = next) {
            const char32_t c = codePointAt(text, i, &next);
            const qsizetype before = folded.size();
            appendFolded(c, folded);
            for (qsizetype k = before; k < folded.size(); ++k)
                spans.append({i, next});
        }
    }

    // Whether folded code point `k` begins a character (`k` may be the end).
    bool beginsCharacter(qsizetype k) const
    {
        return k == 0 || k == folded.size() || spans[k].first != spans[k - 1].first;
    }

    // The part of `text` (the text read) from its first to its last seen
    // character; empty when nothing is seen.
    QStringView seenPart(QStringView text) const
    {
        if (spans.isEmpty())
            return {};
        return text.sliced(spans.front().first, spans.back().second - spans.front().first);
    }
};

std::u32string_view view(const Folded& folded)
{
    return {folded.constData(), size_t(folded.size())};
}

// Where the text that ends at `end` reads `wanted` (folded): the index at
// which that reading begins, or -1. Unseen characters inside are passed over.
qsizetype readBack(QStringView text, qsizetype end, std::u32string_view wanted)
{
    qsizetype i = end;
    Folded one;
    while (!wanted.empty()) {
        if (i == 0)
            return -1;
        one.clear();
        appendFolded(codePointBefore(text, i, &i), one);
        if (!wanted.ends_with(view(one)))
            return -1;
        wanted.remove_suffix(size_t(one.size()));
    }
    return i;
}

// Where the text from `start` on reads `wanted`: the index at which that
// reading ends, or -1.
qsizetype readOn(QStringView text, qsizetype start, std::u32string_view wanted)
{
    qsizetype i = start;
    Folded one;
    while (!wanted.empty()) {
        if (i == text.size())
            return -1;
        one.clear();
        appendFolded(codePointAt(text, i, &i), one);
        if (!wanted.starts_with(view(one)))
            return -1;
        wanted.remove_prefix(size_t(one.size()));
    }
    return i;
}

bool isWordCharacter(char32_t c)
{
    return (U_GET_GC_MASK(UChar32(c)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK | U_GC_PC_MASK)) != 0;
}

// Scripts written without spaces between words: no word edge is looked for
// next to their characters.
bool isWrittenWithoutSpaces(char32_t c)
{
    static constexpr UScriptCode scripts[] = {USCRIPT_HAN,    USCRIPT_HIRAGANA, USCRIPT_KATAKANA,
                                              USCRIPT_HANGUL, USCRIPT_BOPOMOFO, USCRIPT_THAI,
                                              USCRIPT_LAO,    USCRIPT_KHMER,    USCRIPT_MYANMAR};
    return std::any_of(std::begin(scripts), std::end(scripts),
                       [c](UScriptCode s) { return uscript_hasScript(UChar32(c), s); });
}

// Whether a word ends or begins at `at`: not both neighbours (invisible
// format characters passed over) belong to a word, or one of them is of a
// script written without spaces. The ends of the text are edges.
bool isWordEdge(QStringView text, qsizetype at)
{
    char32_t before = 0;
    for (qsizetype k = at; k > 0 && !before;)
        if (const char32_t c = codePointBefore(text, k, &k); !isFormat(c))
            before = c;
    char32_t after = 0;
    for (qsizetype k = at, next = 0; k < text.size() && !after; k = next)
        if (const char32_t c = codePointAt(text, k, &next); !isFormat(c))
            after = c;
    if (!before || !after || !isWordCharacter(before) || !isWordCharacter(after))
        return true;
    return isWrittenWithoutSpaces(before) || isWrittenWithoutSpaces(after);
}

} // namespace

QString correct(const QString& text, const QList<Correction>& corrections)
{
    return correctMarked(text, corrections).text();
}

MarkedText correctMarked(const QString& text, const QList<Correction>& corrections)
{
    if (corrections.isEmpty() || text.isEmpty())
        return MarkedText(text);
    const auto compiled = compiledCorrections(corrections);
    MarkedText current(Text::sanitized(text));
    FoldedText folded(current.text());
    for (const CompiledCorrection& c : *compiled) {
        if (!folded.contains(c.key, c.folded))
            continue;
        const QString before = current.text();
        // A place where `right` already stands, as a reader sees it (any
        // letter case, any width, white space and invisible format
        // characters left out), gets only the matched part of `right`, so a
        // correction whose `right` holds its own `wrong` (你好 → 你好吗,
        // gpt → ChatGPT read as «Chat GPT») applies once, not again at every
        // pass, while a plain case fix (ai → AI) still spells the match as
        // `right` does. Such a reading counts where it stands as whole words;
        // letters that read so but belong to longer words (pad → iPad in
        // «mini pad») do not, and there the correction applies. Where the
        // text holds `right` exactly as the correction writes it, it counts
        // wherever the match itself could have stood, since that is where
        // the correction puts it (助手 → AI助手 in «用SiriAI助手»).
        std::optional<Reading> rightReading;
        // What the match becomes; none where it is left as it stands.
        const auto rightAround = [&](const QRegularExpressionMatch& m) -> std::optional<QStringView> {
            const Reading found(m.capturedView());
            if (found.folded.isEmpty())
                return c.right;
            if (!rightReading)
                rightReading.emplace(c.right);
            const Reading& right = *rightReading;
            const std::u32string_view all = view(right.folded);
            const std::u32string_view wanted = view(found.folded);
            for (size_t at = all.find(wanted); at != all.npos; at = all.find(wanted, at + 1)) {
                const qsizetype k = qsizetype(at);
                const qsizetype n = found.folded.size();
                const qsizetype start = readBack(before, m.capturedStart(), all.substr(0, at));
                if (start < 0)
                    continue;
                const qsizetype end = readOn(before, m.capturedEnd(), all.substr(at + wanted.size()));
                if (end < 0)
                    continue;
                const bool asWritten = QStringView(before).sliced(start, end - start) == right.seenPart(c.right);
                // `outside` is the code unit next to the edge at `pos`.
                const auto edge = [&](qsizetype pos, qsizetype outside) {
                    if (isWordEdge(before, pos))
                        return true;
                    return asWritten && (!c.asciiBounded || !isAsciiLetterOrDigit(before[outside].unicode()));
                };
                if (!edge(start, start - 1) || !edge(end, end))
                    continue;
                // A match that ends inside a character of `right` (e and
                // the accent of a decomposed é) is left as it stands.
                if (!right.beginsCharacter(k) || !right.beginsCharacter(k + n))
                    return std::nullopt;
                const qsizetype from = right.spans[k].first;
                return QStringView(c.right).sliced(from, right.spans[k + n - 1].second - from);
            }
            return c.right;
        };
        const MarkedText source = current;
        const bool replaced =
            TextMatches::replaceEach(current, c.pattern, [&](MarkedText& out, const QRegularExpressionMatch& m) {
                if (const std::optional<QStringView> written = rightAround(m))
                    out.append(*written, true);
                else
                    out.append(source, m.capturedStart(), m.capturedEnd());
            });
        if (replaced)
            folded.reset(current.text());
    }
    return current;
}

ProtectedText protect(const QString& text, const QList<GlossaryTerm>& terms, const TargetLang& target)
{
    ProtectedText result;
    QString current = Text::sanitized(text);
    if (!terms.isEmpty()) {
        const auto compiled = compiledTerms(terms, target);
        QHash<QString, int> numberOfText;   // output text -> placeholder number
        const auto found = occurrences(current, *compiled);
        for (const TermForm* f : found) {
            const QString& output = compiled->outputs[f->output];
            auto known = numberOfText.constFind(output);
            const int number = known != numberOfText.constEnd() ? *known : int(result.tokens.size()) + 1;
            if (!replaceLiterally(current, f->pattern, placeholder(number)))
                continue;
            if (known == numberOfText.constEnd()) {
                numberOfText.insert(output, number);
                result.tokens.append({number, output});
            }
        }
    }
    current.replace(QStringLiteral("  "), QStringLiteral(" "));
    result.text = TextSpace::trimHorizontal(current);
    return result;
}

QString inlineTerms(const QString& text, const QList<GlossaryTerm>& terms, const TargetLang& target)
{
    if (terms.isEmpty())
        return text;
    const auto compiled = compiledTerms(terms, target);
    QString current = Text::sanitized(text);
    const auto found = occurrences(current, *compiled);
    for (const TermForm* f : found)
        replaceLiterally(current, f->pattern, compiled->outputs[f->output]);
    return current;
}

std::optional<QString> restore(const QString& translated, const ProtectedText& protectedText, bool compact)
{
    if (!protectedText.isProtected())
        return translated;
    QString current = Text::sanitized(translated);
    for (const ProtectedText::Token& token : protectedText.tokens) {
        if (!replaceLiterally(current, placeholderPattern(token.token, compact), token.replacement))
            return std::nullopt;
    }
    return current;
}

} // namespace GlossaryEngine
