/*
 * Unicode helpers that mostly convert a QString to ICU's UTF-16 string, let ICU do the work and
 * convert the result back. Trimming finds a begin and an end and cuts the original string once.
 * Transforms share one transliterator per id: the registry's lock covers finding or building the
 * entry, then the entry's own lock covers its use. Where ICU reports a failure, the input comes
 * back unchanged.
 */
#include "base/Text.h"

#include "base/Graphemes.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <QHash>
#include <QMutex>
#include <QSet>

#include <memory>

namespace Text {
namespace {

icu::UnicodeString toIcu(const QString& s)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(s.utf16()), int32_t(s.size()));
}

QString fromIcu(const icu::UnicodeString& u)
{
    // The length is passed along because ICU's buffer need not end in a zero. The characters are
    // copied, so the result outlives `u`.
    return QString(reinterpret_cast<const QChar*>(u.getBuffer()), u.length());
}

// ICU transliterators are not safe for concurrent use; each id keeps one
// instance behind its own lock.
struct SharedTransform {
    // Held while the transliterator runs: callers with the same id wait for each other, those with
    // different ids do not.
    QMutex lock;
    // Null when ICU could not build the id; set before the entry is shared and not changed
    // afterwards.
    std::unique_ptr<icu::Transliterator> transliterator;
};

SharedTransform* transformFor(const QString& id)
{
    // Never destroyed: a worker may still be transliterating (a glossary
    // being indexed) while the process ends and its statics go.
    static QMutex& registryLock = *new QMutex;
    static auto& registry = *new QHash<QString, std::shared_ptr<SharedTransform>>;
    // Held through the creation below, so two threads asking for the same new id get one instance.
    QMutexLocker locker(&registryLock);
    auto it = registry.find(id);
    if (it == registry.end()) {
        auto entry = std::make_shared<SharedTransform>();
        UErrorCode status = U_ZERO_ERROR;
        entry->transliterator.reset(icu::Transliterator::createInstance(toIcu(id), UTRANS_FORWARD, status));
        // A failed id is stored too, with a null transliterator, so later calls do not try to
        // build it again.
        if (U_FAILURE(status))
            entry->transliterator.reset();
        it = registry.insert(id, entry);
    }
    // The pointer stays good after the lock is released: entries are never removed, and a growing
    // hash moves the shared_ptr, not what it points to.
    return it->get();
}

} // namespace

int graphemeCount(const QString& s)
{
    // Counts on the list holding both ends of the text: three boundaries enclose two characters.
    return int(Graphemes::boundaries(s).size() - 1);
}

QString lower(const QString& s)
{
    icu::UnicodeString u = toIcu(s);
    u.toLower(icu::Locale::getRoot());
    return fromIcu(u);
}

QString upper(const QString& s)
{
    icu::UnicodeString u = toIcu(s);
    // Full case mapping can change the length ("ß" becomes "SS"), so offsets into `s` do not hold
    // for the result.
    u.toUpper(icu::Locale::getRoot());
    return fromIcu(u);
}

QString trimSpaces(const QString& s)
{
    qsizetype begin = 0, end = s.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(s[begin]))
        ++begin;
    while (end > begin && blank(s[end - 1]))
        --end;
    return s.mid(begin, end - begin);
}

QString trimWhitespace(const QString& s)
{
    const icu::UnicodeString u = toIcu(s);
    int32_t begin = 0, end = u.length();
    while (begin < end) {
        // Read by code point, while the indexes count UTF-16 units; that is why they can be used
        // on `s` at the end.
        const UChar32 c = u.char32At(begin);
        if (!u_hasBinaryProperty(c, UCHAR_WHITE_SPACE))
            break;
        begin += U16_LENGTH(c);
    }
    while (end > begin) {
        // Steps back to the first unit of a surrogate pair, so `end` never falls inside one.
        const int32_t start = u.getChar32Start(end - 1);
        if (!u_hasBinaryProperty(u.char32At(start), UCHAR_WHITE_SPACE))
            break;
        end = start;
    }
    return s.mid(begin, end - begin);
}

QStringList distinctTrimmed(const QStringList& texts)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString& text : texts) {
        // Trimming comes before the comparison: " a", "a " and "" give just "a".
        const QString trimmed = trimWhitespace(text);
        if (trimmed.isEmpty() || seen.contains(trimmed))
            continue;
        seen.insert(trimmed);
        out.append(trimmed);
    }
    return out;
}

QString nfc(const QString& s)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return s;
    const icu::UnicodeString out = n->normalize(toIcu(s), status);
    return U_FAILURE(status) ? s : fromIcu(out);
}

QString transform(const QString& id, const QString& s)
{
    SharedTransform* t = transformFor(id);
    if (!t->transliterator)
        return s;
    icu::UnicodeString u = toIcu(s);
    QMutexLocker locker(&t->lock);
    t->transliterator->transliterate(u);
    return fromIcu(u);
}

QString stripMarks(const QString& s)
{
    // NFD splits "ō" into "o" and U+0304, the mark is removed, and NFC composes again what is
    // left.
    return transform(QStringLiteral("NFD; [:Nonspacing Mark:] Remove; NFC"), s);
}

QString sanitized(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // A proper pair is copied whole, and `++i` skips its second half so that it is not taken
        // for a lone one.
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            out += c;
            out += s[++i];
        } else if (c.isSurrogate()) {
            // One unit replaces one unit, so the length stays the same.
            out += QChar(0xFFFD);
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace Text
