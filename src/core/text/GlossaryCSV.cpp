/*
 * Turns a glossary into comma-separated lines and splits delimited text back into cells. For
 * export, the column list is settled first and then drives both the header line and every term
 * line, so cells stay aligned. Reading is a single pass over the characters with one
 * quoted/unquoted state; it yields bare cells and leaves their meaning, including the "!" mark, to
 * the caller.
 */
#include "text/GlossaryCSV.h"

#include "language/TargetLang.h"

#include <QSet>

namespace GlossaryCSV {

const QStringList& header()
{
    static const QStringList columns = {QStringLiteral("source"), QStringLiteral("zh-Hans"), QStringLiteral("zh-Hant"),
                                        QStringLiteral("en"), QStringLiteral("ja"), QStringLiteral("ko")};
    return columns;
}

namespace {

QStringList languageColumns(const Glossary& glossary)
{
    QStringList columns;
    for (const QString& code : header().mid(1))
        if (TargetLang::fromRawValue(code))
            columns.append(code);

    // Codes in use are gathered once, but the columns follow the order of allCases(), so the
    // layout does not depend on the order of the terms.
    QSet<QString> used;
    for (const GlossaryTerm& term : glossary.terms)
        for (auto it = term.translations.cbegin(); it != term.translations.cend(); ++it)
            used.insert(it.key());
    for (const TargetLang& lang : TargetLang::allCases())
        if (!columns.contains(lang.rawValue()) && used.contains(lang.rawValue()))
            columns.append(lang.rawValue());
    return columns;
}

} // namespace

QString escape(const QString& cell)
{
    if (!cell.contains(u',') && !cell.contains(u'"') && !cell.contains(u'\n'))
        return cell;
    QString quoted = cell;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString exportText(const Glossary& glossary)
{
    const QStringList columns = languageColumns(glossary);
    QStringList lines;
    lines.reserve(1 + glossary.terms.size() + glossary.corrections.size());
    lines.append((QStringList{QStringLiteral("source")} + columns).join(u','));
    for (const GlossaryTerm& term : glossary.terms) {
        QStringList cells{escape(term.source)};
        // A missing translation yields an empty cell, which keeps later cells under their own
        // column.
        for (const QString& code : columns)
            cells.append(escape(term.translations.value(code)));
        lines.append(cells.join(u','));
    }
    // The mark is added before escaping so that it lands inside the quotes: a `wrong` of a,b
    // becomes "!a,b" and reads back as one cell beginning with "!".
    for (const Correction& correction : glossary.corrections)
        lines.append(escape(u'!' + correction.wrong) + u',' + escape(correction.right));
    return lines.join(u'\n') + u'\n';
}

QList<QStringList> parseRows(const QString& input, QChar delimiter, qsizetype* unclosedQuoteLine)
{
    QString text = input;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.remove(QChar(0xFEFF));

    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    qsizetype line = 1;
    qsizetype quoteLine = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Counted before the quote check, so line feeds inside quoted cells also advance the line
        // number reported for an unclosed quote.
        if (c == u'\n')
            ++line;
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    cell += u'"';
                    ++i;
                } else {
                    // Closing a quote does not end the cell: ab"c,d"e reads as the single cell
                    // abc,de.
                    quoted = false;
                }
            } else {
                cell += c;
            }
            continue;
        }
        if (c == u'"') {
            quoted = true;
            quoteLine = line;
        } else if (c == delimiter) {
            row.append(cell);
            cell.clear();
        } else if (c == u'\n') {
            row.append(cell);
            cell.clear();
            // A line holding only "" is dropped like a blank one, while a lone delimiter gives two
            // empty cells and is kept.
            if (!(row.size() == 1 && row.front().isEmpty()))
                rows.append(row);
            row.clear();
        } else {
            cell += c;
        }
    }
    // Picks up a last line without a line feed; "a," still gives two cells because the row is no
    // longer empty.
    if (!cell.isEmpty() || !row.isEmpty()) {
        row.append(cell);
        rows.append(row);
    }
    if (quoted && unclosedQuoteLine)
        *unclosedQuoteLine = quoteLine;
    return rows;
}

} // namespace GlossaryCSV
