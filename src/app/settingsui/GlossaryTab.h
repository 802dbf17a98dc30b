#pragma once

#include <QWidget>

struct SettingsContext;

// "术语与插件": the user glossary and the term packs.
class GlossaryTab : public QWidget {
    Q_OBJECT
public:
    explicit GlossaryTab(SettingsContext& context);

private:
    SettingsContext& context_;
};
