#pragma once

#include <QWidget>

struct SettingsContext;

// The header above the tabs: the brand with its link and logo, and the interface-language and appearance menus.
class BrandHeader : public QWidget {
    Q_OBJECT
public:
    explicit BrandHeader(SettingsContext& context);

private:
    SettingsContext& context_;
};
