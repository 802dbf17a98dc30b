#pragma once

#include "base/Clock.h"

#include <QPixmap>
#include <QProgressBar>
#include <QStyleOptionProgressBar>

#include <functional>

// A level meter: every 0.15 s on `clock` from the moment it is shown it reads
// a level (written by an audio thread as an atomic value) and shows
// min(level × 4, 1); nothing runs while it is hidden. A change is drawn with
// the window's next frame (QProgressBar would repaint it, and the window
// behind it, at once), and only when the bar would show it. The bar paints
// its whole rectangle: a kept picture of what its parents draw beneath it
// with the style's empty bar (its groove) on top, then the style's filled
// part for the level, so that a new level repaints the bar alone and draws
// only what the level changes. The picture is made anew when the bar's size,
// place, palette, style or state changes.
class LevelBar : public QProgressBar {
    Q_OBJECT
public:
    static constexpr qint64 intervalMs = 150;
    static constexpr int steps = 1000;

    explicit LevelBar(std::function<float()> read, QWidget* parent = nullptr, Clock& clock = Clock::system());
    ~LevelBar() override;

    // The share of the bar a level fills, 0…1.
    static double fill(float level);
    // Reads the level and redraws now.
    void sample();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void tick();
    void stop();
    // Whether the bar drawn at `level` differs from the one drawn last by
    // as much as QProgressBar repaints for.
    bool showsChange(int level);
    // What the window draws beneath the bar, without the bar and its siblings.
    QPixmap backdrop() const;
    // The backdrop with the style's empty bar drawn over it.
    QPixmap emptyBar(const QStyleOptionProgressBar& option) const;

    // What the empty bar's picture depends on.
    struct Look {
        QSize size;
        qreal ratio = 0;
        QPoint at; // the bar's place in its window
        qint64 palette = 0;
        int state = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool operator==(const Look&) const = default;
    };
    Look look(const QStyleOptionProgressBar& option) const;

    Clock& clock_;
    std::function<float()> read_;
    Clock::TimerId timer_ = 0;
    int painted_ = -1; // the value the bar was last drawn at
    QPixmap emptyBar_;
    Look emptyLook_;
    // The groove's width and the style's chunk width, for the size they were
    // measured at (none: not measured since the last style or font change).
    QSize measuredFor_;
    qint64 groove_ = 0;
    qint64 chunk_ = 0;
};
