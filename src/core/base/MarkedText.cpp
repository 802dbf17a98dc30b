/*
 * Keeps a text together with a mark for each UTF-16 unit. An empty marks_ means nothing is marked;
 * otherwise it has exactly one byte per unit of text_, and the append functions keep the two in
 * step.
 */
#include "base/MarkedText.h"

#include <algorithm>

bool MarkedText::anyMarked(qsizetype start, qsizetype end) const
{
    if (marks_.isEmpty() || start >= end)
        return false;
    return std::any_of(marks_.cbegin() + start, marks_.cbegin() + end, [](char mark) { return mark != 0; });
}

qsizetype MarkedText::markedRunEnd(qsizetype start) const
{
    qsizetype end = start;
    while (end < size() && isMarked(end))
        ++end;
    return end;
}

MarkedText MarkedText::part(qsizetype start, qsizetype end) const
{
    MarkedText out;
    out.append(*this, start, end);
    return out;
}

MarkedText MarkedText::withText(QString text) const
{
    // The marks are taken over by position, so they fit only a text of equal length.
    Q_ASSERT(text.size() == text_.size());
    MarkedText out(std::move(text));
    out.marks_ = marks_;
    return out;
}

void MarkedText::ensureMarks()
{
    if (marks_.isEmpty() && !text_.isEmpty())
        marks_ = QByteArray(text_.size(), 0);
}

void MarkedText::append(QStringView piece, bool marked)
{
    if (piece.isEmpty())
        return;
    // Must come before text_ grows, as it pads for the old length: "abc" plus a marked "de" gives
    // marks 0 0 0 1 1.
    if (marked)
        ensureMarks();
    text_ += piece;
    if (marked || !marks_.isEmpty())
        marks_.append(piece.size(), marked ? 1 : 0);
}

void MarkedText::append(const MarkedText& from, qsizetype start, qsizetype end)
{
    if (start >= end)
        return;
    if (!from.marks_.isEmpty())
        ensureMarks();
    text_ += QStringView(from.text_).sliced(start, end - start);
    if (!from.marks_.isEmpty())
        marks_.append(from.marks_.constData() + start, end - start);
    else if (!marks_.isEmpty())
        marks_.append(end - start, 0);
}
