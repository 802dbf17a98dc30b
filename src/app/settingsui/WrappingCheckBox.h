#pragma once

#include <QCheckBox>

// A check box whose text wraps onto further lines when the row is too
// narrow for it, so a long option never widens its page. The box sits beside
// the first line; a click anywhere on the text toggles it.
class WrappingCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit WrappingCheckBox(const QString& text, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSizeHint() const override;

protected:
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Left of the text: the indicator and the gap after it.
    int textIndent() const;
    // The text's rectangle inside a box of `width`, at the top.
    QRect textBounds(int width) const;
};
