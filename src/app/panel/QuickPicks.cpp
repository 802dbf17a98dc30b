/*
 * Works out the chips offered while a sentence is corrected, and puts a chosen term into the text.
 * picks() ranks the frequent terms first, because they serve twice: as extra forms to search for
 * fixes, and as chips after those fixes. insert() is separate and keeps no state; it turns UTF-16
 * offsets into character indexes, splices, and turns the caret back into an offset.
 */
#include "panel/QuickPicks.h"

#include "base/Graphemes.h"

#include <algorithm>

namespace QuickPicks {

QString QuickItem::id() const
{
    // The prefixes keep a fix and a plain term from ever sharing an id.
    if (fix)
        return QStringLiteral("f:") + fix->id();
    return QStringLiteral("t:") + term;
}

QString QuickItem::label() const
{
    if (fix)
        return fix->wrong + QStringLiteral(" → ") + fix->right;
    return term;
}

QStringList frequentTerms(const QList<GlossaryTerm>& terms, const QList<SubtitleEntry>& entries)
{
    QStringList recent;
    // Starts at the last 200 entries: of 250, index 50 onwards; with fewer than 200, the maximum
    // makes it 0.
    for (qsizetype i = std::max<qsizetype>(0, entries.size() - recentTexts); i < entries.size(); ++i)
        recent.append(entries[i].original);
    return TermSuggest::frequent(terms, recent, maxChips);
}

QStringList candidateForms(const GlossaryIndex& index, const QString& editText, const QStringList& frequent)
{
    QStringList forms;
    for (const GlossaryTerm& t : index.relevant(editText, relevantTerms))
        forms.append(t.forms());
    forms.append(frequent);
    return forms;
}

Picks picks(const QString& editText, const GlossaryState& glossary, const QList<SubtitleEntry>& entries)
{
    const QStringList frequent = frequentTerms(glossary.terms, entries);
    Picks out;
    out.fixes = TermSuggest::replacements(editText, candidateForms(glossary.termIndex, editText, frequent), maxFixes);
    for (const TermSuggest::Replacement& fix : out.fixes)
        out.items.append({fix, {}});
    for (const QString& term : frequent) {
        // A term that a fix already puts in is left out, so it does not take up two chips.
        const bool brought = std::any_of(out.fixes.begin(), out.fixes.end(),
                                         [&](const TermSuggest::Replacement& f) { return f.right == term; });
        if (!brought)
            out.items.append({std::nullopt, term});
    }
    // Cuts from the end, so terms go before fixes: 4 fixes and 9 other terms make 13 items,
    // leaving the fixes and 5 terms.
    if (out.items.size() > maxChips)
        out.items.resize(maxChips);
    return out;
}

namespace {

// The index of the character that holds UTF-16 offset `pos` (its start
// snapped down), and of the first character at or after it (snapped up).
qsizetype charAtOrBefore(const QList<qsizetype>& bounds, qsizetype pos)
{
    // With bounds 0, 2, 3, offset 1 gives character 0 and offset 2 gives character 1.
    const auto it = std::upper_bound(bounds.begin(), bounds.end(), pos);
    return std::max<qsizetype>(0, (it - bounds.begin()) - 1);
}

qsizetype charAtOrAfter(const QList<qsizetype>& bounds, qsizetype pos)
{
    // With the same bounds, offset 1 gives 1 and offset 2 also gives 1.
    return std::lower_bound(bounds.begin(), bounds.end(), pos) - bounds.begin();
}

} // namespace

Insertion insert(const QString& text, std::optional<std::pair<qsizetype, qsizetype>> selection, const QString& term)
{
    if (!selection || selection->first < 0 || selection->second < selection->first || selection->second > text.size()) {
        const QString joined = text + term;
        return {joined, joined.size()};
    }
    const QList<qsizetype> bounds = Graphemes::boundaries(text);
    // A selection edge inside a character takes in the whole character; a
    // caret inside one goes before it.
    const qsizetype first = charAtOrBefore(bounds, selection->first);
    // A caret must keep both ends equal: snapping its end up inside an emoji would delete that
    // emoji.
    const qsizetype last =
        selection->first == selection->second ? first : std::max(first, charAtOrAfter(bounds, selection->second));
    const QString joined = text.left(bounds[first]) + term + text.mid(bounds[last]);
    // Counted again on the joined text, because a term may merge with its neighbours, as a
    // combining mark does; the minimum then keeps the index within the list.
    const QList<qsizetype> after = Graphemes::boundaries(joined);
    const qsizetype chars = after.size() - 1;
    const qsizetype caretChar = std::min(chars, first + Graphemes::split(term).size());
    return {joined, after[caretChar]};
}

} // namespace QuickPicks
