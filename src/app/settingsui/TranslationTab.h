#pragma once

#include <QWidget>

struct SettingsContext;

// "翻译": target languages, on-demand languages, offline language packs and the online mode.
class TranslationTab : public QWidget {
    Q_OBJECT
public:
    explicit TranslationTab(SettingsContext& context);

private:
    SettingsContext& context_;
};
