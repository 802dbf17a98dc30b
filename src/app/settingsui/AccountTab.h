#pragma once

#include <QWidget>

struct SettingsContext;

// "账户": sign-in, balance and cloud rooms.
class AccountTab : public QWidget {
    Q_OBJECT
public:
    explicit AccountTab(SettingsContext& context);

private:
    SettingsContext& context_;
};
