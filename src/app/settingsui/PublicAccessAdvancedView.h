#pragma once

#include "settings/PublicMode.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
struct SettingsContext;

// The public-access sheet: official rooms or the operator's own domain (its
// tunnel token, typed into a masked field and kept in the secret store, and
// its host name), the tunnel's status and address. It stores nothing of its
// own; a mode change while it is shown and "保存并连接" reconnect the link.
class PublicAccessAdvancedView : public QDialog {
    Q_OBJECT
public:
    explicit PublicAccessAdvancedView(SettingsContext& context, QWidget* parent = nullptr);

private:
    void redraw();

    SettingsContext& context_;
    PublicMode mode_ = PublicMode::off;   // the mode last seen
    QRadioButton* official_ = nullptr;
    QRadioButton* named_ = nullptr;
    QGroupBox* officialBox_ = nullptr;
    QGroupBox* namedBox_ = nullptr;
    QLineEdit* token_ = nullptr;
    QLineEdit* hostname_ = nullptr;
    QLabel* setup_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* address_ = nullptr;
};
