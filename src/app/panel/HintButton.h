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
    QString title() const { return title_; }
    // The title may be shortened with "…" when the button is given less than
    // its full width; the full title is then its tool tip (chips of long terms).
    void setElidable(bool elidable);
    // Drawn in the button's text colour, whatever colours the icon has, so
    // that it stands out as well as the title in either appearance.
    void setIcon(const QIcon& icon);
    // Bound or not (the start button loses Space while a text field has focus).
    void setShortcutActive(bool active);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitTitle();
    void paintIcon();
    int titleWidth() const;

    QKeySequence sequence_;
    QString title_;
    bool elidable_ = false;
    QIcon iconSource_;
    QLabel* icon_;
    QLabel* titleLabel_;
    KeyHint* hint_;
};
