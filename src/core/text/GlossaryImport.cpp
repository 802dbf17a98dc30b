/*
 * Turns loosely formatted text into a Glossary and folds one Glossary into another. read() drops
 * blank and # lines, guesses one delimiter from the lines that are not corrections, and then takes
 * one of two paths. If the first of those lines names languages, the rows are read as a table by
 * column; otherwise each line is cut into cells and detect() decides from the script and the
 * language guess which cells belong to one term. Lines starting with an exclamation mark become
 * corrections on both paths. merge() works on finished glossaries and counts what an import adds.
 * The lookup tables are constant after first use, so calls share no changing state.
 */
#include "text/GlossaryImport.h"

#include "base/Text.h"
#include "text/GlossaryCSV.h"
#include "text/TextLanguage.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace GlossaryImport {

namespace {

// Order is priority: detectDelimiter() returns the first entry that enough lines contain, so a tab
// wins over a comma and the ASCII colon, common inside ordinary text, is tried last.
const QStringList& delimiterCandidates()
{
    static const QStringList list{QStringLiteral("\t"), QStringLiteral(","), QStringLiteral("，"), QStringLiteral("="), QStringLiteral("＝"),
                                  QStringLiteral("|"),  QStringLiteral("｜"), QStringLiteral("→"), QStringLiteral("："), QStringLiteral(":")};
    return list;
}

// Order is priority here too, and it outranks position in the line: a comma is looked for before
// an equals sign wherever the two stand. Colons are absent, so a correction may contain them but
// cannot be split by them.
const QStringList& correctionSeparators()
{
    static const QStringList list{QStringLiteral("\t"), QStringLiteral(","), QStringLiteral("，"), QStringLiteral("→"), QStringLiteral("->"),
                                  QStringLiteral("="),  QStringLiteral("＝"), QStringLiteral("|"), QStringLiteral("｜")};
    return list;
}

// Single characters that end a cell whatever delimiter was detected. Colons and the two-character
// arrow are missing because splitCells() has to look at their neighbours.
bool isCellSeparator(char32_t c)
{
    static const std::u32string separators = U"\t,，、;；|｜=＝→";
    return separators.find(c) != std::u32string::npos;
}

// Compared with the lower-cased cell, so Latin entries must be written in lower case to match.
const QStringList& sourceNames()
{
    static const QStringList list{QStringLiteral("source"), QStringLiteral("term"), QStringLiteral("terms"), QStringLiteral("术语"), QStringLiteral("術語"),
                                  QStringLiteral("原文"),   QStringLiteral("用語"), QStringLiteral("용어"),  QStringLiteral("원문")};
    return list;
}

// Maps header words to language codes. Latin keys must be lower case, because
// languageOfHeaderCell() looks up the lower-cased cell first.
const QHash<QString, QString>& aliases()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("中文"), QStringLiteral("zh-Hans")},     {QStringLiteral("简体"), QStringLiteral("zh-Hans")},   {QStringLiteral("简体中文"), QStringLiteral("zh-Hans")},
        {QStringLiteral("中文简体"), QStringLiteral("zh-Hans")}, {QStringLiteral("汉语"), QStringLiteral("zh-Hans")},   {QStringLiteral("中国語"), QStringLiteral("zh-Hans")},
        {QStringLiteral("zh"), QStringLiteral("zh-Hans")},       {QStringLiteral("zh-cn"), QStringLiteral("zh-Hans")},  {QStringLiteral("chinese"), QStringLiteral("zh-Hans")},
        {QStringLiteral("繁体"), QStringLiteral("zh-Hant")},     {QStringLiteral("繁體"), QStringLiteral("zh-Hant")},   {QStringLiteral("繁体中文"), QStringLiteral("zh-Hant")},
        {QStringLiteral("繁體中文"), QStringLiteral("zh-Hant")}, {QStringLiteral("zh-tw"), QStringLiteral("zh-Hant")},  {QStringLiteral("英语"), QStringLiteral("en")},
        {QStringLiteral("英文"), QStringLiteral("en")},          {QStringLiteral("英語"), QStringLiteral("en")},        {QStringLiteral("english"), QStringLiteral("en")},
        {QStringLiteral("영어"), QStringLiteral("en")},          {QStringLiteral("日语"), QStringLiteral("ja")},        {QStringLiteral("日文"), QStringLiteral("ja")},
        {QStringLiteral("日本語"), QStringLiteral("ja")},        {QStringLiteral("japanese"), QStringLiteral("ja")},    {QStringLiteral("일본어"), QStringLiteral("ja")},
        {QStringLiteral("韩语"), QStringLiteral("ko")},          {QStringLiteral("韩文"), QStringLiteral("ko")},        {QStringLiteral("韓国語"), QStringLiteral("ko")},
        {QStringLiteral("korean"), QStringLiteral("ko")},        {QStringLiteral("한국어"), QStringLiteral("ko")},
    };
    return table;
}

// Separator_Space takes in the ideographic space U+3000 and the no-break space as well as the
// ASCII one. Line breaks are not in that category, so they survive trimming.
bool isHorizontalSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Horizontal white space (space separators and tab) off both ends.
QString trimmed(QStringView s)
{
    qsizetype begin = 0, end = s.size();
    while (begin < end && isHorizontalSpace(s[begin]))
        ++begin;
    while (end > begin && isHorizontalSpace(s[end - 1]))
        --end;
    return s.sliced(begin, end - begin).toString();
}

bool isCorrectionLine(const QString& line)
{
    return line.startsWith(u'!') || line.startsWith(u'！');
}

// The delimiters for which double quotes have meaning. Both are one character long, which lets
// callers pass delimiter[0] to the CSV parser.
bool isCSVDelimiter(const std::optional<QString>& delimiter)
{
    return delimiter && (*delimiter == u"," || *delimiter == u"\t");
}

// Splits by the one given delimiter, unlike splitCells(), so a table row keeps other separators
// inside its cells: with a tab, «a, b» stays one cell. Empty cells are kept, since their position
// tells the column.
QStringList cells(const QString& line, const QString& delimiter)
{
    QStringList out;
    if (isCSVDelimiter(delimiter)) {
        const auto rows = GlossaryCSV::parseRows(line, delimiter[0]);
        // A single line is at most one row here, so the first is enough; with no row at all the
        // whole line serves as the one cell.
        out = rows.isEmpty() ? QStringList{line} : rows.first();
    } else {
        out = line.split(delimiter);
    }
    for (QString& cell : out)
        cell = trimmed(cell);
    return out;
}

// Takes the cell trimmed (t) and also lower-cased (l). Aliases go first, then catalog codes
// without regard to case, then catalog titles exactly as written. Nothing found means the row is
// not a header.
std::optional<TargetLang> languageOfHeaderCell(const QString& t, const QString& l)
{
    const auto& table = aliases();
    if (auto it = table.find(l); it != table.end())
        return TargetLang(*it);
    if (auto it = table.find(t); it != table.end())
        return TargetLang(*it);
    for (const LangInfo& info : TargetLang::catalog())
        if (Text::lower(info.code) == l)
            return TargetLang(info.code);
    for (const LangInfo& info : TargetLang::catalog())
        if (info.title == t)
            return TargetLang(info.code);
    return std::nullopt;
}

// Reads the lines as a table. `lines` still holds the correction lines, and `header` is the text
// of the header line, to be recognised and passed over.
Glossary parseWithHeader(const QStringList& lines, const QString& delimiter,
                         const QList<std::optional<TargetLang>>& columns, const QString& header)
{
    // The first column without a language holds the source. headerColumns() guarantees there is
    // one; further source columns are ignored below because they have no language to file a
    // translation under.
    const qsizetype sourceColumn =
        std::find_if(columns.begin(), columns.end(), [](const auto& c) { return !c; }) - columns.begin();
    Glossary glossary;
    bool headerSkipped = false;
    for (const QString& line : lines) {
        if (isCorrectionLine(line)) {
            if (auto c = correction(line))
                glossary.corrections.append(*c);
            continue;
        }
        // Skips one line only: a later line with the same text is read as data. The comparison
        // comes after the correction test because corrections may stand above the header.
        if (!headerSkipped && line == header) {
            headerSkipped = true;
            continue;
        }
        const QStringList row = cells(line, delimiter);
        // Short rows are allowed: a missing or empty translation is just not recorded, while a row
        // without a source is dropped.
        if (sourceColumn >= row.size() || row[sourceColumn].isEmpty())
            continue;
        GlossaryTerm term(row[sourceColumn]);
        for (qsizetype i = 0; i < columns.size() && i < row.size(); ++i)
            if (columns[i] && !row[i].isEmpty())
                term.translations.insert(columns[i]->rawValue(), row[i]);
        glossary.terms.append(term);
    }
    return Glossary::merged({glossary});
}

// Puts Simplified and Traditional Chinese together, so that two Han cells on one line compare as
// the same family.
std::optional<QString> family(const std::optional<TargetLang>& lang)
{
    if (!lang)
        return std::nullopt;
    if (*lang == TargetLang::zhHans || *lang == TargetLang::zhHant)
        return QStringLiteral("zh");
    return lang->rawValue();
}

// Two undetected languages count as the same family too, since two empty optionals are equal.
bool sameFamily(const std::optional<TargetLang>& a, const std::optional<TargetLang>& b)
{
    return family(a) == family(b);
}

// Compares whole code points, so characters outside the BMP cannot match on half a surrogate pair.
bool shareCharacter(const QString& a, const QString& b)
{
    const QList<uint> left = a.toUcs4();
    const QList<uint> right = b.toUcs4();
    return std::any_of(left.begin(), left.end(), [&](uint c) { return right.contains(c); });
}

// Groups the cells of one line into terms. A cell joins the current term as its translation if its
// language is still free there; otherwise it starts a new term. With the languages detected as
// expected, «苹果, apple, pear» gives 苹果 with en = apple, then a separate term pear.
QList<GlossaryTerm> termsFromLine(const QString& line, const std::optional<QString>& delimiter,
                                  const TextLanguage& language)
{
    QStringList found = splitCells(line, delimiter);
    found.removeIf([](const QString& c) { return c.isEmpty(); });
    // A line of separators alone, such as «,,», leaves no cells and becomes a term itself, which
    // also keeps found.first() valid below.
    if (found.isEmpty())
        found = {trimmed(line)};

    QList<GlossaryTerm> terms;
    GlossaryTerm current;
    std::optional<TargetLang> currentLang;
    // A term's own text is also recorded as its translation into its detected language.
    // currentLang stays that of the source, whatever translations join later.
    const auto start = [&](const QString& cell, const std::optional<TargetLang>& lang) {
        current = GlossaryTerm(cell);
        currentLang = lang;
        if (lang)
            current.translations.insert(lang->rawValue(), cell);
    };
    start(found.first(), detect(found.first(), language));
    for (qsizetype i = 1; i < found.size(); ++i) {
        const QString& cell = found[i];
        const auto lang = detect(cell, language);
        if (sameFamily(currentLang, lang)) {
            // detect() reports kanji without kana as Chinese, so a second Han cell that shares a
            // character with the source is taken as Japanese: in «会议, 会議» both hold 会, and 会議
            // becomes the ja text. Without a shared character, as in «苹果, 香蕉», the cell starts its
            // own term.
            if (!cell.isEmpty() && !current.source.isEmpty() && isHanOnly(cell) && isHanOnly(current.source)
                && !current.translations.contains(QStringLiteral("ja")) && shareCharacter(cell, current.source)) {
                current.translations.insert(QStringLiteral("ja"), cell);
                continue;
            }
        } else if (lang) {
            const auto existing = current.translations.constFind(lang->rawValue());
            // A translation equal to the source may be replaced. In «会议, 会议, ミーティング» the second
            // cell is first filed as ja, and the kana cell then takes its place.
            if (existing == current.translations.constEnd() || *existing == current.source) {
                current.translations.insert(lang->rawValue(), cell);
                continue;
            }
        }
        // Reached when the language is taken, unknown, or the source's own: «apple, 123» ends up
        // as two terms.
        terms.append(current);
        start(cell, lang);
    }
    terms.append(current);
    return terms;
}

enum class Script { none, kana, hangul, han, latin, otherLetter };

// Sorts by code point range, with half-width kana counted as kana. Letters outside the ranges,
// such as Cyrillic or Greek, are otherLetter; digits and punctuation are none and carry no weight
// in detect().
Script scriptOf(char32_t c)
{
    if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F))
        return Script::kana;
    if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xAC00 && c <= 0xD7AF))
        return Script::hangul;
    if ((c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF))
        return Script::han;
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= 0xC0 && c <= 0x24F))
        return Script::latin;
    return QChar::isLetter(c) ? Script::otherLetter : Script::none;
}

} // namespace

std::optional<QString> detectDelimiter(const QStringList& lines)
{
    if (lines.isEmpty())
        return std::nullopt;
    // Half the lines, rounded up: 2 of 3 lines, or the only line if there is one. Being at least
    // 1, it keeps a candidate that occurs nowhere from being chosen.
    const qsizetype needed = (lines.size() + 1) / 2;
    for (const QString& candidate : delimiterCandidates()) {
        const auto count = std::count_if(lines.begin(), lines.end(),
                                         [&](const QString& line) { return line.contains(candidate); });
        if (count >= needed)
            return candidate;
    }
    return std::nullopt;
}

// Cuts at every known separator, not just the preferred one, which matters only for lines with
// quotes: there the CSV rules apply, so separators inside quotes stay text. The result has at
// least one cell, and neighbouring separators give empty ones.
QStringList splitCells(const QString& line, const std::optional<QString>& preferred)
{
    if (line.contains(u'"') && isCSVDelimiter(preferred))
        return cells(line, *preferred);
    const QList<uint> scalars = line.toUcs4();
    QStringList out;
    QString cell;
    const auto endCell = [&] {
        out.append(trimmed(cell));
        cell.clear();
    };
    for (qsizetype i = 0; i < scalars.size(); ++i) {
        const char32_t c = scalars[i];
        // The arrow takes two characters, so the second is skipped; a hyphen by itself stays in
        // the cell, as in «e-mail».
        if (c == u'-' && i + 1 < scalars.size() && scalars[i + 1] == u'>') {
            endCell();
            ++i;
        } else if (c == u':' || c == U'：') {
            // A colon between two digits belongs to the text: «12:30» stays whole, while «term:12»
            // is split.
            const bool betweenDigits = i > 0 && i + 1 < scalars.size() && QChar::isNumber(scalars[i - 1])
                && QChar::isNumber(scalars[i + 1]);
            if (betweenDigits)
                cell.append(QString::fromUcs4(&c, 1));
            else
                endCell();
        } else if (isCellSeparator(c)) {
            endCell();
        } else {
            cell.append(QString::fromUcs4(&c, 1));
        }
    }
    endCell();
    return out;
}

// Gives one entry per cell, empty for a source column. A single unrecognised cell rejects the
// whole row, so an ordinary line of terms is not swallowed as a header.
std::optional<QList<std::optional<TargetLang>>> headerColumns(const QStringList& row)
{
    if (row.size() < 2)
        return std::nullopt;
    QList<std::optional<TargetLang>> columns;
    bool hasSourceWord = false;
    for (const QString& cell : row) {
        const QString t = trimmed(cell);
        const QString l = Text::lower(t);
        if (sourceNames().contains(l)) {
            hasSourceWord = true;
            columns.append(std::nullopt);
        } else if (auto lang = languageOfHeaderCell(t, l)) {
            columns.append(lang);
        } else {
            return std::nullopt;
        }
    }
    // Without a source word the first column becomes the source and its language is dropped:
    // «中文,英文» reads as source, en, and no zh-Hans translation is stored.
    if (!hasSourceWord)
        columns.first() = std::nullopt;
    return columns;
}

// Drops the first character unchecked, so callers test isCorrectionLine() first. The split is at
// the first occurrence of the highest-ranking separator: «!a=b,c» corrects «a=b» to «c».
std::optional<Correction> correction(const QString& line)
{
    const QString rest = trimmed(QStringView(line).sliced(std::min<qsizetype>(1, line.size())));
    for (const QString& separator : correctionSeparators()) {
        const qsizetype at = rest.indexOf(separator);
        if (at < 0)
            continue;
        const QString wrong = trimmed(QStringView(rest).first(at));
        // An empty wrong side ends the search instead of trying the next separator: «!,a=b» yields
        // nothing. An empty right side is accepted, so «!foo,» maps foo to an empty text.
        if (wrong.isEmpty())
            return std::nullopt;
        return Correction(wrong, trimmed(QStringView(rest).sliced(at + separator.size())));
    }
    return std::nullopt;
}

// True for an empty text as well, which is why termsFromLine() tests for emptiness first. Any
// kana, digit or space makes it false.
bool isHanOnly(const QString& text)
{
    const QList<uint> scalars = text.toUcs4();
    return std::all_of(scalars.begin(), scalars.end(),
                       [](uint c) { return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF); });
}

// Script decides first and the language guess is asked only for text without kana, hangul or Han.
// One kana is enough for Japanese, even among many Han characters, because Chinese does not use
// it; kana is therefore tested before Han.
std::optional<TargetLang> detect(const QString& cell, const TextLanguage& language)
{
    int kana = 0, hangul = 0, han = 0, latin = 0, other = 0;
    for (uint c : cell.toUcs4()) {
        switch (scriptOf(c)) {
        case Script::kana: ++kana; break;
        case Script::hangul: ++hangul; break;
        case Script::han: ++han; break;
        case Script::latin: ++latin; break;
        case Script::otherLetter: ++other; break;
        case Script::none: break;
        }
    }
    if (kana)
        return TargetLang::ja;
    if (hangul)
        return TargetLang::ko;
    if (han) {
        // If converting to Simplified changes the text, it held Traditional forms: 會議 becomes 会议,
        // so it is zh-Hant. Text that reads the same in both, such as 山, counts as zh-Hans, as
        // does Han mixed with other letters.
        if (!latin && !other && Text::transform(QStringLiteral("Hant-Hans"), cell) != cell)
            return TargetLang::zhHant;
        return TargetLang::zhHans;
    }
    if (!latin && !other)
        return std::nullopt;
    if (const auto guess = language.dominantLanguage(cell)) {
        // Text in Latin letters alone needs a surer guess, as it can still fall back to English
        // below; other scripts have no such fallback, so a weak guess is accepted.
        const double needed = other ? 0.3 : 0.8;
        if (guess->probability >= needed) {
            QString code = guess->code;
            // Brings the guessed code to the form fromRawValue() is given: region parts are cut,
            // «en-GB» to «en», but the two Chinese codes stay whole because their suffix tells
            // them apart. An unknown code falls through to the fallback.
            if (code == u"pt")
                code = QStringLiteral("pt-BR");
            else if (code == u"tl")
                code = QStringLiteral("fil");
            else if (code != u"zh-Hans" && code != u"zh-Hant")
                code = code.section(u'-', 0, 0);
            if (auto lang = TargetLang::fromRawValue(code))
                return lang;
        }
    }
    if (latin)
        return TargetLang::en;
    return std::nullopt;
}

// For callers that need no report of an unclosed quote.
Glossary parse(const QString& text, const TextLanguage& language)
{
    return read(text, language).glossary;
}

Reading read(const QString& input, const TextLanguage& language)
{
    QString text = input;
    text.remove(QChar(0xFEFF));
    // The pair must go first; replacing a lone CR earlier would turn each CRLF into two breaks and
    // make the line numbers too high.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList lines;
    QList<qsizetype> numbers;   // of `lines`, counted from 1
    qsizetype number = 0;
    for (const QString& piece : text.split(u'\n')) {
        // Counted before blank and # lines are dropped, so a reported number matches the line in
        // the input.
        ++number;
        const QString line = trimmed(piece);
        if (!line.isEmpty() && !line.startsWith(u'#')) {
            lines.append(line);
            numbers.append(number);
        }
    }
    QStringList termLines;
    QList<qsizetype> termNumbers;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Corrections may use other separators than the terms, so they are kept out of the
        // delimiter vote.
        if (!isCorrectionLine(lines[i])) {
            termLines.append(lines[i]);
            termNumbers.append(numbers[i]);
        }
    }
    const auto delimiter = detectDelimiter(termLines);

    Reading reading;
    if (isCSVDelimiter(delimiter)) {
        // Stops at the first line with an unclosed quote. Each line is parsed by itself, so a
        // quoted cell cannot run on into the next line. The finding is only reported; reading goes
        // on.
        for (qsizetype i = 0; i < termLines.size() && !reading.unclosedQuoteLine; ++i) {
            if (!termLines[i].contains(u'"'))
                continue;
            qsizetype unclosed = 0;
            GlossaryCSV::parseRows(termLines[i], (*delimiter)[0], &unclosed);
            if (unclosed > 0)
                reading.unclosedQuoteLine = termNumbers[i];
        }
    }

    if (!termLines.isEmpty() && delimiter) {
        const QString& first = termLines.first();
        // Only the first term line can be a header. The full `lines` are passed on, not termLines,
        // so that the corrections are kept.
        if (const auto columns = headerColumns(cells(first, *delimiter))) {
            reading.glossary = parseWithHeader(lines, *delimiter, *columns, first);
            return reading;
        }
    }
    Glossary glossary;
    for (const QString& line : lines) {
        if (isCorrectionLine(line)) {
            if (auto c = correction(line))
                glossary.corrections.append(*c);
        } else {
            glossary.terms.append(termsFromLine(line, delimiter, language));
        }
    }
    reading.glossary = Glossary::merged({glossary});
    return reading;
}

// Compares terms by source and corrections by wrong text, both without regard to letter case.
Merge merge(const Glossary& current, const Glossary& imported)
{
    QSet<QString> termKeys;
    termKeys.reserve(current.terms.size());
    for (const GlossaryTerm& t : current.terms)
        termKeys.insert(Text::lower(t.source));
    QSet<QString> correctionKeys;
    correctionKeys.reserve(current.corrections.size());
    for (const Correction& c : current.corrections)
        correctionKeys.insert(Text::lower(c.wrong));
    Merge result;
    for (const GlossaryTerm& t : imported.terms)
        result.added += !termKeys.contains(Text::lower(t.source));
    for (const Correction& c : imported.corrections)
        result.added += !correctionKeys.contains(Text::lower(c.wrong));
    // Every imported entry that is not new counts as updated, even if it changes nothing: 3 terms
    // and 2 corrections with 4 unknown keys give added 4, updated 1.
    result.updated = imported.terms.size() + imported.corrections.size() - result.added;
    result.glossary = Glossary::merged({imported, current});
    return result;
}

// Lists translations in catalog order, each with its short label in full-width brackets. Those
// equal to the source, such as the entry termsFromLine() records for the source's own language,
// are left out.
QString translationSummary(const GlossaryTerm& term)
{
    QStringList items;
    for (const LangInfo& info : TargetLang::catalog()) {
        const QString translation = term.translations.value(info.code);
        if (!translation.isEmpty() && translation != term.source)
            items.append(translation + QChar(0xFF08) + info.shortLabel + QChar(0xFF09));
    }
    return items.join(QStringLiteral(" · "));
}

} // namespace GlossaryImport
