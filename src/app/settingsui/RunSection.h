#pragma once

#include <QGroupBox>

class QCheckBox;
class AppSettings;

// "运行": keeping the screen awake while in use, and the taskbar icon.
class RunSection : public QGroupBox {
    Q_OBJECT
public:
    explicit RunSection(AppSettings& settings);

    QCheckBox* keepAwake() const { return keepAwake_; }
    QCheckBox* showInDock() const { return showInDock_; }

private:
    QCheckBox* keepAwake_;
    QCheckBox* showInDock_;
};
