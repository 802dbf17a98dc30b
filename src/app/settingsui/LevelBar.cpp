/*
 * Samples a level through a chain of timer ticks that starts when the bar is shown and is cut when
 * it is hidden or destroyed. Each tick turns the level into a bar value, and sample() decides
 * whether that value is worth a repaint by comparing it with the one paintEvent() last drew.
 * Painting lays down a cached picture of the parents' backgrounds and lets QProgressBar draw on
 * top.
 */
#include "settingsui/LevelBar.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>

#include <algorithm>
#include <cmath>
#include <utility>

LevelBar::LevelBar(std::function<float()> read, QWidget* parent, Clock& clock)
    : QProgressBar(parent),
      clock_(clock),
      read_(std::move(read))
{
    setRange(0, steps);
    setTextVisible(false);
    setMaximumHeight(10);
}

bool LevelBar::event(QEvent* event)
{
    // The base class has to go first, because the style's polish runs inside it.
    const bool result = QProgressBar::event(event);
    // The bar paints every pixel of its rectangle; the style's polish
    // takes that back from progress bars.
    if (event->type() == QEvent::Polish)
        setAttribute(Qt::WA_OpaquePaintEvent);
    return result;
}

LevelBar::~LevelBar()
{
    stop();
}

double LevelBar::fill(float level)
{
    // NaN and infinity count as silence, as does a negative level. Otherwise 0.1 fills 0.4 of the
    // bar, and 0.25 or more fills it all.
    if (!std::isfinite(level) || level <= 0)
        return 0;
    return std::min(double(level) * 4.0, 1.0);
}

void LevelBar::sample()
{
    // Without a reader the level is 0. A fill of 0.4 becomes the value 400 of 1000.
    const int level = int(std::lround(fill(read_ ? read_() : 0.0f) * steps));
    if (level == value())
        return;
    if (!showsChange(level)) {
        setValue(level); // QProgressBar leaves a change it would not show unpainted too
        return;
    }
    // setValue() would repaint at once; with updates off it cannot, and turning them on again
    // queues an ordinary update.
    setUpdatesEnabled(false);
    setValue(level);
    setUpdatesEnabled(true); // one update, drawn with the window's next frame
}

bool LevelBar::showsChange(int level) const
{
    // The two ends are always drawn, so that the bar never rests just short of empty or full.
    if (level == minimum() || level == maximum())
        return true;
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    const qint64 groove = style()->subElementRect(QStyle::SE_ProgressBarGroove, &option, this).width();
    const qint64 chunk = style()->pixelMetric(QStyle::PM_ProgressBarChunkWidth, &option, this);
    // Compares with the value last drawn, not the last one set, so small steps add up until they
    // show. With a groove of 200 pixels and a chunk of 9, the difference must exceed 9 × 1000 /
    // 200 = 45.
    return std::abs(qint64(level) - painted_) * groove > chunk * (qint64(maximum()) - minimum());
}

void LevelBar::paintEvent(QPaintEvent* event)
{
    painted_ = value();
    const qreal ratio = devicePixelRatioF();
    const QPoint at = mapTo(window(), QPoint(0, 0));
    if (backdrop_.isNull() || backdrop_.deviceIndependentSize() != QSizeF(size())
        || backdrop_.devicePixelRatio() != ratio || backdropAt_ != at) {
        backdrop_ = backdrop();
        backdropAt_ = at;
    }
    {
        // Source mode replaces the old pixels, transparent ones included, instead of blending over
        // them. The block ends this painter before the base class opens its own on the same
        // widget.
        QPainter painter(this);
        painter.setClipRegion(event->region());
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawPixmap(0, 0, backdrop_);
    }
    QProgressBar::paintEvent(event);
}

QPixmap LevelBar::backdrop() const
{
    const qreal ratio = devicePixelRatioF();
    QPixmap picture((QSizeF(size()) * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    // Each parent from the window down draws itself alone, as it does
    // beneath the bar in a frame.
    QList<const QWidget*> parents;
    for (const QWidget* w = parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
        parents.prepend(w);
    for (const QWidget* w : parents) {
        const QRect area(mapTo(w, QPoint(0, 0)), size());
        // Without the DrawChildren flag a parent leaves out its child widgets, and so the bar
        // itself.
        const_cast<QWidget*>(w)->render(&picture, QPoint(), QRegion(area),
                                        w->isWindow() ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
    }
    return picture;
}

void LevelBar::changeEvent(QEvent* event)
{
    // A new palette or style draws the parents anew.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange
        || event->type() == QEvent::EnabledChange)
        backdrop_ = QPixmap();
    QProgressBar::changeEvent(event);
}

void LevelBar::tick()
{
    sample();
    timer_ = clock_.schedule(this, intervalMs, [this] { tick(); });
}

void LevelBar::stop()
{
    // timer_ is already 0 when cancel() runs, so a second stop() does nothing.
    if (timer_ != 0)
        clock_.cancel(std::exchange(timer_, 0));
}

void LevelBar::showEvent(QShowEvent* event)
{
    QProgressBar::showEvent(event);
    // Ends a chain that may still be running, so that two never tick side by side.
    stop();
    tick();
}

void LevelBar::hideEvent(QHideEvent* event)
{
    stop();
    QProgressBar::hideEvent(event);
}
