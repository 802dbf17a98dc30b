#pragma once

#include <QWidget>

struct SettingsContext;

// "样式": the subtitle style.
class StyleTab : public QWidget {
    Q_OBJECT
public:
    explicit StyleTab(SettingsContext& context);

private:
    SettingsContext& context_;
};
