#pragma once

#include <QLabel>

class QTextLayout;

// A wrapped plain-text label that shows at most `maxLines` lines: text that
// needs more ends its last line with "…", and the whole text is then its
// tooltip. It never asks for more height than those lines.
class LineLimitedLabel : public QLabel {
    Q_OBJECT
public:
    LineLimitedLabel(const QString& text, int maxLines, QWidget* parent = nullptr);

    int maxLines() const { return maxLines_; }
    // Whether the text needs more than maxLines lines at the current width.
    bool isElided() const;

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The text shown at `width`: the whole text, or the text of the first
    // lines with the last one elided.
    QString shownText(int width, bool* elided = nullptr) const;
    // Lays `text` out in lines of `width` (line breaks kept) and returns the
    // height of those lines.
    qreal layOut(QTextLayout& layout, const QString& text, int width) const;

    int maxLines_;
};
