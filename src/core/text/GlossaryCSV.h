#pragma once

#include "text/Glossary.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// The glossary's spreadsheet form: export as comma-separated text and the
// quote-aware row reader the glossary import uses for comma- and
// tab-separated lines.
namespace GlossaryCSV {

// "source" followed by the five default language columns.
const QStringList& header();

// The whole glossary as CSV: a header line, one line per term, then one line
// per correction ("!" + wrong, right); lines end with a line feed. Columns are
// the five default languages, then every other offered target language that
// some term has an entry for (even an empty one). The caller adds a
// byte-order mark when it writes a file. (Named so because `export` is a
// keyword.)
QString exportText(const Glossary& glossary);

// One cell ready for a comma-separated line: quoted, with doubled quotes,
// when it holds a comma, a double quote or a line feed.
QString escape(const QString& cell);

// Rows of a comma- or tab-separated text. Quotes may open anywhere in a cell;
// inside them "" is one quote and delimiters and line feeds are cell text.
// CR LF counts as LF, byte-order marks are dropped, blank lines give no row,
// an unterminated quote ends with the text. Cells are not trimmed.
// `unclosedQuoteLine` (optional) receives the line (counted from 1) on which
// an unterminated quote opened, and is left as it was when every quote closes.
QList<QStringList> parseRows(const QString& text, QChar delimiter, qsizetype* unclosedQuoteLine = nullptr);

} // namespace GlossaryCSV
