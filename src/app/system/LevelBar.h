#pragma once

#include "base/Clock.h"

#include <QImage>
#include <QPixmap>
#include <QProgressBar>
#include <QStyleOptionProgressBar>

#include <functional>
#include <optional>

// A level meter: every 0.15 s on `clock` from the moment it is shown it reads
// a level (written by an audio thread as an atomic value) and shows
// min(level × 4, 1); nothing runs while it is hidden. A change is drawn with
// the window's next frame (QProgressBar would repaint it, and the window
// behind it, at once), and only when it moves the bar's end by a visible
// step (speech moves the level at almost every reading). The bar paints
// its whole rectangle: a kept picture of what its parents draw beneath it
// with the style's empty bar (its groove) on top, then the style's filled
// part for the level, so that a new level repaints the bar alone. Where the
// style's own pictures allow it, a level is put together from kept pictures
// of the full bar, of the end of a filled part and of the empty bar instead,
// with the same pixels. The pictures are made anew when the bar's size,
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
    // The bar shows no text: none is formatted (the style's option asks for
    // it at every new level). Assistive technologies read the value.
    QString text() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void tick();
    void stop();
    // Whether the bar drawn at `level` differs from the one drawn last by a
    // visible step: a sixteenth of its groove, and at least as much as
    // QProgressBar repaints for. The empty and the full bar are always drawn.
    bool showsChange(int level);
    static constexpr qint64 visibleSteps = 16;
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

    // The bar at `level` as the style draws it over the empty bar.
    QImage drawn(const QStyleOptionProgressBar& option, int level) const;
    // The width the style fills at `level`, by the common rule.
    qint64 filled(const QStyleOptionProgressBar& option, int level) const;
    // Pictures of the full bar and of one level between, from which a level
    // whose filled part ends away from the bar's ends is put together: the
    // full bar up to where the filled part ends, that end as drawn at the
    // reference level (moved), then the empty bar. Used only where the
    // style's own pictures are found to agree with that, column for column.
    struct Pieces {
        QImage full;
        QImage reference;
        int endFrom = 0; // the reference's columns that differ from both
        int endWidth = 0; // the full and the empty bar
        qint64 offset = 0; // where that end begins at a level, less the filled width
        int bandFrom = 0; // the columns in which the empty and the full bar
        int bandTo = 0; // look the same all along (end excluded)
        int contents = 0; // the contents' width the levels are measured on
    };
    std::optional<Pieces> pieces(const QStyleOptionProgressBar& option) const;
    // Where the end of the filled part begins at `level`; nothing when it
    // cannot be put together there.
    std::optional<int> endAt(const Pieces& pieces, int level) const;
    void compose(QPainter& painter, const Pieces& pieces, int end) const;

    Clock& clock_;
    std::function<float()> read_;
    Clock::TimerId timer_ = 0;
    int painted_ = -1; // the value the bar was last drawn at
    QPixmap emptyBar_;
    Look emptyLook_;
    std::optional<Pieces> pieces_;
    // The groove's width and the style's chunk width, for the size they were
    // measured at (none: not measured since the last style or font change).
    QSize measuredFor_;
    qint64 groove_ = 0;
    qint64 chunk_ = 0;
};
