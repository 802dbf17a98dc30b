#include "base/Graphemes.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <memory>

namespace Graphemes {
namespace {

// Creating a break iterator is costly; each thread keeps its own.
icu::BreakIterator* characterIterator()
{
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status))
            it.reset();
        return it;
    }();
    return iterator.get();
}

bool plainAscii(const QString& s)
{
    for (const QChar c : s) {
        // CR LF is one character; everything else below U+0080 stands alone
        // unless a combining mark or joiner follows, which is not ASCII.
        if (c.unicode() >= 0x80 || c == u'\r')
            return false;
    }
    return true;
}

} // namespace

QList<qsizetype> boundaries(const QString& s)
{
    QList<qsizetype> out;
    out.reserve(s.size() + 1);
    icu::BreakIterator* it = characterIterator();
    if (s.isEmpty() || plainAscii(s) || !it) {
        for (qsizetype i = 0; i < s.size(); ++i)
            out.append(i);
        out.append(s.size());
        return out;
    }
    // Read-only alias: no copy of the text.
    const icu::UnicodeString text(false, reinterpret_cast<const UChar*>(s.utf16()), int32_t(s.size()));
    it->setText(text);
    for (int32_t p = it->first(); p != icu::BreakIterator::DONE; p = it->next())
        out.append(p);
    // Drop the iterator's reference to the aliased text.
    it->setText(icu::UnicodeString());
    return out;
}

QStringList split(const QString& s)
{
    const QList<qsizetype> b = boundaries(s);
    QStringList out;
    out.reserve(b.size() - 1);
    for (qsizetype i = 0; i + 1 < b.size(); ++i)
        out.append(s.mid(b[i], b[i + 1] - b[i]));
    return out;
}

} // namespace Graphemes
