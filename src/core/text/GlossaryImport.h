#pragma once

#include "language/TargetLang.h"
#include "text/Glossary.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TextLanguage;

// Turns loosely formatted text into a glossary: the exported CSV, columns
// pasted from a spreadsheet, or plain lines such as "苹果 = Apple" or
// "Kubernetes". An optional header row names the columns; without one the
// language of every cell is guessed. Lines beginning with "!" (or "！") are
// corrections. Import never fails: unreadable parts give fewer terms.
// Stateless; callable from any thread.
namespace GlossaryImport {

// The whole text as a glossary. `language` estimates the language of cells
// whose script alone does not tell it.
Glossary parse(const QString& text, const TextLanguage& language);

// parse() and the first line (counted from 1 in `text`) of comma- or
// tab-separated cells whose quote never closes: such a line is read with the
// rest of it as one cell, which runs fields together.
struct Reading {
    Glossary glossary;
    std::optional<qsizetype> unclosedQuoteLine;
};
Reading read(const QString& text, const TextLanguage& language);

// An imported glossary merged into the current one (imported entries first,
// Glossary::merged) and what it did: entries whose key (the source of a
// term, the wrong text of a correction, lower-cased as the merge does) the
// current glossary lacks are new, the others updated.
struct Merge {
    Glossary glossary;
    qsizetype added = 0;
    qsizetype updated = 0;
};
Merge merge(const Glossary& current, const Glossary& imported);

// "Apple（EN） · 蘋果（繁）": the term's catalogue translations that differ
// from its source, in catalogue order.
QString translationSummary(const GlossaryTerm& term);

// The language of one cell: kana, Hangul and Han decide by script; other
// letters go to the estimate; Latin letters fall back to English.
std::optional<TargetLang> detect(const QString& cell, const TextLanguage& language);

// The steps of parse(), exposed for the tests of their rules.
std::optional<QString> detectDelimiter(const QStringList& lines);
QStringList splitCells(const QString& line, const std::optional<QString>& preferred);
// One entry per header cell: the column's language, nothing for the source
// column. Nothing at all when the row is not a header.
std::optional<QList<std::optional<TargetLang>>> headerColumns(const QStringList& cells);
std::optional<Correction> correction(const QString& line);
bool isHanOnly(const QString& text);

} // namespace GlossaryImport
