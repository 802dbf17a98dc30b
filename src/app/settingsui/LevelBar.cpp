#include "settingsui/LevelBar.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

LevelBar::LevelBar(std::function<float()> read, QWidget* parent)
    : QProgressBar(parent),
      read_(std::move(read)),
      timer_(new QTimer(this))
{
    setRange(0, steps);
    setTextVisible(false);
    setMaximumHeight(10);
    timer_->setInterval(intervalMs);
    connect(timer_, &QTimer::timeout, this, &LevelBar::sample);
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

void LevelBar::showEvent(QShowEvent* event)
{
    QProgressBar::showEvent(event);
    sample();
    timer_->start();
}

void LevelBar::hideEvent(QHideEvent* event)
{
    timer_->stop();
    QProgressBar::hideEvent(event);
}
