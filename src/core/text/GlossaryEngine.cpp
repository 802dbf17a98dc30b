#include "text/GlossaryEngine.h"

#include "base/Text.h"
#include "base/TextMatches.h"
#include "base/TextSpace.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>

namespace GlossaryEngine {
namespace {

// ---- matching patterns ----

bool needsAsciiBoundaries(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
            || u == u' ' || u == u'-';
        if (!ok)
            return false;
    }
    return true;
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
        compiled.push_back({folded, s.correction->right, needleKey(folded), matchingPattern(s.correction->wrong)});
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

bool isHorizontalSpace(QChar c)
{
    // Every space separator is in the Basic Multilingual Plane.
    return TextSpace::isHorizontal(c.unicode());
}

QString withoutHorizontalSpace(QStringView text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text)
        if (!isHorizontalSpace(c))
            kept += c;
    return kept;
}

// Whether `text` reads `expected` right before `end` (readsBefore) or right
// from `start` on (readsAfter): in any letter case, with horizontal space on
// either side left out.
bool readsBefore(QStringView text, qsizetype end, QStringView expected)
{
    const QString wanted = withoutHorizontalSpace(expected);
    QString seen;
    for (qsizetype i = end - 1; i >= 0 && seen.size() < wanted.size(); --i)
        if (!isHorizontalSpace(text[i]))
            seen.prepend(text[i]);
    return seen.compare(wanted, Qt::CaseInsensitive) == 0;
}

bool readsAfter(QStringView text, qsizetype start, QStringView expected)
{
    const QString wanted = withoutHorizontalSpace(expected);
    QString seen;
    for (qsizetype i = start; i < text.size() && seen.size() < wanted.size(); ++i)
        if (!isHorizontalSpace(text[i]))
            seen += text[i];
    return seen.compare(wanted, Qt::CaseInsensitive) == 0;
}

} // namespace

QString correct(const QString& text, const QList<Correction>& corrections)
{
    if (corrections.isEmpty() || text.isEmpty())
        return text;
    const auto compiled = compiledCorrections(corrections);
    QString current = Text::sanitized(text);
    FoldedText folded(current);
    for (const CompiledCorrection& c : *compiled) {
        if (!folded.contains(c.key, c.folded))
            continue;
        const QString before = current;
        // A place that already reads `right` (in any letter case, the rule
        // the match itself follows, and with or without horizontal space
        // between its letters) gets only the matched part of `right`, so a
        // correction whose `right` holds its own `wrong` (你好 → 你好吗,
        // gpt → ChatGPT read as «Chat GPT») applies once, not again at every
        // pass, while a plain case fix (ai → AI) still spells the match as
        // `right` does.
        const auto rightAround = [&](const QRegularExpressionMatch& m) -> QStringView {
            const QString found = m.captured();
            for (qsizetype k = c.right.indexOf(found, 0, Qt::CaseInsensitive); k >= 0;
                 k = c.right.indexOf(found, k + 1, Qt::CaseInsensitive)) {
                if (readsBefore(before, m.capturedStart(), QStringView(c.right).first(k))
                    && readsAfter(before, m.capturedEnd(), QStringView(c.right).sliced(k + found.size())))
                    return QStringView(c.right).mid(k, found.size());
            }
            return c.right;
        };
        const bool replaced = TextMatches::replaceEach(
            current, c.pattern, [&](QString& out, const QRegularExpressionMatch& m) { out += rightAround(m); });
        if (replaced)
            folded.reset(current);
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
