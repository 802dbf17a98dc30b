#pragma once

#include "text/Glossary.h"

#include <QList>
#include <QString>
#include <QStringList>

// One-click fixes for the sentence being edited, and the glossary terms said
// most often recently. Stateless.
namespace TermSuggest {

// Put `right` (a glossary term) in place of `wrong` (the text as it occurs in
// the sentence).
struct Replacement {
    QString wrong;
    QString right;

    // `wrong`, U+001F, `right`.
    QString id() const;

    friend bool operator==(const Replacement& a, const Replacement& b)
    {
        return a.wrong == b.wrong && a.right == b.right;
    }
};
size_t qHash(const Replacement& replacement, size_t seed = 0);

// Up to `limit` fixes for glossary terms that the sentence holds in a
// misheard or mistyped form: Han terms by the sound of each character, Latin
// terms by their letters and digits across 1 to 3 space-separated chunks. Each
// wrong text is used once; earlier terms win.
QList<Replacement> replacements(const QString& sentence, const QStringList& terms, int limit);

// The sentence with the first occurrence of `fix.wrong` (case-sensitive,
// canonically equivalent characters equal) replaced by `fix.right`; unchanged
// when there is none.
QString apply(const Replacement& fix, const QString& sentence);

// The trimmed sources of up to `limit` distinct terms, most often said in the
// recent texts first (counting every form of 2 or more characters); equal
// counts, and terms never said, in glossary order.
QStringList frequent(const QList<GlossaryTerm>& terms, const QStringList& recent, int limit);

} // namespace TermSuggest
