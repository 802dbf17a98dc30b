#include "settingsui/LevelBar.h"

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

LevelBar::~LevelBar()
{
    stop();
}

double LevelBar::fill(float level)
{
    if (!std::isfinite(level) || level <= 0)
        return 0;
    return std::min(double(level) * 4.0, 1.0);
}

void LevelBar::sample()
{
    const int level = int(std::lround(fill(read_ ? read_() : 0.0f) * steps));
    if (level == value())
        return;
    if (!showsChange(level)) {
        setValue(level); // QProgressBar leaves a change it would not show unpainted too
        return;
    }
    setUpdatesEnabled(false);
    setValue(level);
    setUpdatesEnabled(true); // one update, drawn with the window's next frame
}

bool LevelBar::showsChange(int level) const
{
    if (level == minimum() || level == maximum())
        return true;
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    const qint64 groove = style()->subElementRect(QStyle::SE_ProgressBarGroove, &option, this).width();
    const qint64 chunk = style()->pixelMetric(QStyle::PM_ProgressBarChunkWidth, &option, this);
    return std::abs(qint64(level) - painted_) * groove > chunk * (qint64(maximum()) - minimum());
}

void LevelBar::paintEvent(QPaintEvent* event)
{
    painted_ = value();
    QProgressBar::paintEvent(event);
}

void LevelBar::tick()
{
    sample();
    timer_ = clock_.schedule(this, intervalMs, [this] { tick(); });
}

void LevelBar::stop()
{
    if (timer_ != 0)
        clock_.cancel(std::exchange(timer_, 0));
}

void LevelBar::showEvent(QShowEvent* event)
{
    QProgressBar::showEvent(event);
    stop();
    tick();
}

void LevelBar::hideEvent(QHideEvent* event)
{
    stop();
    QProgressBar::hideEvent(event);
}
