#include "settingsui/LevelBar.h"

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
    setValue(int(std::lround(fill(read_ ? read_() : 0.0f) * steps)));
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
