#pragma once

#include <QWidget>

struct SettingsContext;

// "屏幕与模板": the subtitle screens and the saved set-ups.
class DisplaysTab : public QWidget {
    Q_OBJECT
public:
    explicit DisplaysTab(SettingsContext& context);

private:
    SettingsContext& context_;
};
