#pragma once

#include <QPlainTextEdit>

// A plain text field that grows with its text from `minLines` to `maxLines`
// lines, then scrolls; while empty, with its placeholder, so that the whole
// example shows. Written in the panel's 18-point input font.
class GrowingTextEdit final : public QPlainTextEdit {
    Q_OBJECT
public:
    GrowingTextEdit(int minLines, int maxLines, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int heightFor(int lines) const;
    int placeholderLines() const;

    int minLines_;
    int maxLines_;
};
