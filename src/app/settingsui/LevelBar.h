#pragma once

#include <QProgressBar>

#include <functional>

class QTimer;

// A level meter: every 0.15 s from the moment it is shown it reads a level
// (written by an audio thread as an atomic value) and shows min(level × 4, 1).
class LevelBar : public QProgressBar {
    Q_OBJECT
public:
    static constexpr int intervalMs = 150;
    static constexpr int steps = 1000;

    explicit LevelBar(std::function<float()> read, QWidget* parent = nullptr);

    // The share of the bar a level fills, 0…1.
    static double fill(float level);
    // Reads the level and redraws now.
    void sample();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::function<float()> read_;
    QTimer* timer_;
};
