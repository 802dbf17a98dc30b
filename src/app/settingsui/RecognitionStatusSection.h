#pragma once

#include <QGroupBox>

class QLabel;
class QPushButton;
class QWidget;
struct SettingsContext;

// "状态": the controller's status line with start/pause, and the latest hint
// with "去下载" (when it names a tab) and "清除".
class RecognitionStatusSection : public QGroupBox {
    Q_OBJECT
public:
    explicit RecognitionStatusSection(SettingsContext& context);

    QPushButton* runButton() const { return run_; }
    QPushButton* openTabButton() const { return openTab_; }
    QPushButton* clearButton() const { return clear_; }
    QLabel* hintLabel() const { return hint_; }
    bool hintShown() const;

private:
    void refresh();

    SettingsContext& context_;
    QLabel* status_;
    QPushButton* run_;
    QWidget* hintRow_;
    QLabel* hint_;
    QPushButton* openTab_;
    QPushButton* clear_;
};
