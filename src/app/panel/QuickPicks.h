#pragma once

#include "control/GlossaryState.h"
#include "flow/SubtitleEntry.h"
#include "text/TermSuggest.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The correction editor's aids, worked out from the glossary and the recent
// sentences on every change of the edit text: suggested fixes of misheard
// term forms, and the terms said most often, as one list of chips.
namespace QuickPicks {

constexpr int recentTexts = 200;
constexpr int relevantTerms = 40;
constexpr int maxFixes = 4;
constexpr int maxChips = 9;

// One chip: a fix of a misheard form, or a term to insert.
struct QuickItem {
    std::optional<TermSuggest::Replacement> fix;
    QString term;

    // "f:" wrong U+001F right, or "t:" term.
    QString id() const;
    // What the chip shows: "wrong → right", or the term.
    QString label() const;
};

// The terms said most often in the last sentences.
QStringList frequentTerms(const QList<GlossaryTerm>& terms, const QList<SubtitleEntry>& entries);

// The forms searched for near misses: those of the terms relevant to the
// text, then the frequent terms.
QStringList candidateForms(const GlossaryIndex& index, const QString& editText, const QStringList& frequent);

struct Picks {
    QList<TermSuggest::Replacement> fixes;
    QList<QuickItem> items;   // the fixes, then the frequent terms no fix brings, at most nine
};
Picks picks(const QString& editText, const GlossaryState& glossary, const QList<SubtitleEntry>& entries);

// Putting a term into the edit text. Positions are UTF-16 offsets as the
// text field counts them; the insertion itself counts user-perceived
// characters, so no emoji or accented letter is ever split.
struct Insertion {
    QString text;
    qsizetype caret = 0;   // UTF-16 offset just after the term
};
// `selection` (start, end) replaced by the term when it lies within the
// text; otherwise (none known, or out of range) the term is appended.
Insertion insert(const QString& text, std::optional<std::pair<qsizetype, qsizetype>> selection, const QString& term);

} // namespace QuickPicks
