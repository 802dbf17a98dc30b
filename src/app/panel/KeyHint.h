#pragma once

#include <QColor>
#include <QKeySequence>
#include <QString>
#include <QWidget>

// The small drawn badge that shows a button's keyboard shortcut beside its
// title: the keys in a small monospaced font on a faint rounded plate. The
// keys are shown as they are, never translated.
class KeyHint final : public QWidget {
    Q_OBJECT
public:
    explicit KeyHint(const QString& keys, QWidget* parent = nullptr);

    // The keys as this desktop writes them ("Ctrl+E").
    static QString keysOf(const QKeySequence& sequence);

    const QString& keys() const { return keys_; }

    // What the badge is drawn with: its plate, and the keys on it, readable
    // against the plate in either appearance.
    struct Colours {
        QColor plate;
        QColor keys;
    };
    Colours colours() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont badgeFont() const;

    QString keys_;
};
