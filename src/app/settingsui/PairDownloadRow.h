#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class Clock;
class QLabel;
class QProgressBar;
class QPushButton;

// The download action of a language pair that can be downloaded and is
// neither downloading nor waiting: the last failure (orange, at most two
// lines) and "重试", or "下载" alone when nothing failed.
class PairDownloadRow : public QWidget {
    Q_OBJECT
public:
    explicit PairDownloadRow(std::function<void()> download, QWidget* parent = nullptr);

    // The pair's entry of the tab's download errors.
    void setError(const std::optional<QString>& message);

    QLabel* errorLabel() const { return error_; }
    QPushButton* button() const { return button_; }

private:
    QLabel* error_ = nullptr;
    QPushButton* button_ = nullptr;
};

// The line of a pair download under way: the time since it began, redrawn
// every second on the clock, and after ten seconds the link-styled button
// "在系统设置里查看", which runs `openSettings`.
class PairDownloadTimer : public QWidget {
    Q_OBJECT
public:
    PairDownloadTimer(Clock& clock, qint64 startMs, std::function<void()> openSettings, QWidget* parent = nullptr);
    ~PairDownloadTimer() override;

    QLabel* timeLabel() const { return time_; }
    QPushButton* settingsButton() const { return settings_; }

private:
    void tick();

    Clock& clock_;
    qint64 startMs_;
    quint64 timer_ = 0;
    QLabel* time_ = nullptr;
    QPushButton* settings_ = nullptr;
};

// The input level meter beside "输入电平": redrawn every 0.15 s on the clock
// while shown, filled to four times the level, at most full.
class LevelMeter : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 intervalMs = 150;

    LevelMeter(Clock& clock, std::function<float()> level, QWidget* parent = nullptr);
    ~LevelMeter() override;

    // The fill shown, 0…1000.
    int shownValue() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void tick();

    Clock& clock_;
    std::function<float()> level_;
    quint64 timer_ = 0;
    QProgressBar* bar_ = nullptr;
};
