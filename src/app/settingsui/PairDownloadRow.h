#pragma once

#include "base/Clock.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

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

    // The pair's entry of the download errors.
    void setError(const std::optional<QString>& message);

    QLabel* errorLabel() const { return error_; }
    QPushButton* button() const { return button_; }

private:
    QLabel* error_ = nullptr;
    QPushButton* button_ = nullptr;
};

// The line of a pair download under way: a busy indicator and
// "正在下载… m:ss" since it began, redrawn every second on the clock, and
// once it has run for more than ten seconds the link-styled button
// "在软件管理器里查看", which runs `openManager`.
class PairDownloadTimer : public QWidget {
    Q_OBJECT
public:
    PairDownloadTimer(Clock& clock, qint64 startMs, std::function<void()> openManager, QWidget* parent = nullptr);
    ~PairDownloadTimer() override;

    qint64 startMs() const { return startMs_; }
    QLabel* timeLabel() const { return time_; }
    QPushButton* settingsButton() const { return settings_; }

private:
    void tick();

    Clock& clock_;
    const qint64 startMs_;
    Clock::TimerId timer_ = 0;
    QLabel* time_ = nullptr;
    QPushButton* settings_ = nullptr;
};
