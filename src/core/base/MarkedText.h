#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <utility>

// A text with the parts an earlier step wrote on purpose marked (what the
// operator's glossary put there), so that a later step that tidies the text
// can leave those parts as they were written. The marks go along with the
// text through every step that rebuilds it, one per UTF-16 code unit. A text
// in which nothing was ever marked holds no marks at all.
class MarkedText {
public:
    MarkedText() = default;
    // `text` with nothing marked.
    explicit MarkedText(QString text)
        : text_(std::move(text))
    {
    }

    const QString& text() const { return text_; }
    qsizetype size() const { return text_.size(); }

    // Whether code unit `i` is marked.
    bool isMarked(qsizetype i) const { return !marks_.isEmpty() && marks_[i]; }
    // Whether any code unit from `start` up to `end` (not included) is marked.
    bool anyMarked(qsizetype start, qsizetype end) const;
    // Where the marked run that begins at `start` ends (`start` when that
    // code unit is not marked).
    qsizetype markedRunEnd(qsizetype start) const;

    // The text from `start` up to `end` (not included), with its marks.
    MarkedText part(qsizetype start, qsizetype end) const;
    // The text with each code unit replaced by `text`'s code unit at the same
    // place (same length), each keeping its mark.
    MarkedText withText(QString text) const;

    // Building, piece by piece.
    void reserve(qsizetype size) { text_.reserve(size); }
    // Appends `piece`, marked or not.
    void append(QStringView piece, bool marked = false);
    // Appends the part of `from` from `start` up to `end` (not included),
    // with its marks.
    void append(const MarkedText& from, qsizetype start, qsizetype end);

private:
    void ensureMarks();

    QString text_;
    QByteArray marks_; // empty, or one byte per code unit of text_ (0: not marked)
};
