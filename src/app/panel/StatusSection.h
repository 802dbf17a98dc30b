#pragma once

#include "panel/PacedUpdate.h"
#include "panel/PanelContext.h"

#include <QWidget>

class HintButton;
class LevelBar;
class QLabel;
class QPushButton;

// The panel's live status: the status line with start/pause, the input level
// (a LevelBar), latency and counts (the viewer count at a pace, PacedUpdate),
// the hint line and the cloud-correction line.
class StatusSection final : public QWidget {
    Q_OBJECT
public:
    StatusSection(PanelContext& context, QWidget* parent = nullptr);

    // The latency in whole milliseconds, "—" when it is not a finite time.
    static QString latencyText(double seconds);

    HintButton* startButton() const { return start_; }
    QLabel* storageLine() const { return storage_; }
    QLabel* hintLabel() const { return hint_; }
    LevelBar* levelBar() const { return level_; }

private:
    void updateStatus();
    void updateNumbers();
    void updateHint();
    void updateCloud();
    void updateStorage();

    PanelContext& c_;
    QLabel* status_;
    HintButton* start_;
    LevelBar* level_;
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
    PacedUpdate numbers_{[this] { updateNumbers(); }};
};
