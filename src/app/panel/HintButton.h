#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QPushButton>

class KeyHint;
class QLabel;

// A button whose title is followed by the badge of its keyboard shortcut.
// The shortcut acts only while the button is enabled and shown.
class HintButton final : public QPushButton {
    Q_OBJECT
public:
    // `keys` is what the badge shows; empty: the shortcut as this desktop writes it.
    HintButton(const QString& title, const QKeySequence& shortcut, QWidget* parent = nullptr,
               const QString& keys = {});

    void setTitle(const QString& title);
    QString title() const;
    void setIcon(const QIcon& icon);
    // Bound or not (the start button loses Space while a text field has focus).
    void setShortcutActive(bool active);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    QKeySequence sequence_;
    QLabel* icon_;
    QLabel* title_;
    KeyHint* hint_;
};
