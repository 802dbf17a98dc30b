#pragma once

#include "panel/PanelContext.h"

#include <QTimer>
#include <QWidget>

class HintButton;
class QLabel;
class QProgressBar;
class QPushButton;

// The panel's live status: the status line with start/pause, the input level
// (redrawn on its own timer), latency and counts, the hint line and the
// cloud-correction line.
class StatusSection final : public QWidget {
    Q_OBJECT
public:
    static constexpr int levelIntervalMs = 150;

    StatusSection(PanelContext& context, QWidget* parent = nullptr);

    // The latency in whole milliseconds, "—" when it is not a finite time.
    static QString latencyText(double seconds);
    // The bar's fill for an input level, 0 to 1.
    static double levelFill(float level);

    HintButton* startButton() const { return start_; }
    QLabel* storageLine() const { return storage_; }
    QProgressBar* levelBar() const { return level_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateStatus();
    void updateNumbers();
    void updateHint();
    void updateCloud();
    void updateLevel();
    void updateStorage();

    PanelContext& c_;
    QLabel* status_;
    HintButton* start_;
    QProgressBar* level_;
    QLabel* latency_;
    QLabel* screens_;
    QLabel* viewers_;
    QWidget* hintRow_;
    QLabel* hint_;
    QPushButton* download_;
    QLabel* cloudMark_;
    QLabel* cloudText_;
    QLabel* cloudCount_;
    QLabel* storage_;
    QTimer levelTimer_;
};
