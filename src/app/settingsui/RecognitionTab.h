#pragma once

#include <QWidget>

struct SettingsContext;

// "识别": start and pause, the main input, extra tracks, speech packs, the speaking language and the recognition options.
class RecognitionTab : public QWidget {
    Q_OBJECT
public:
    explicit RecognitionTab(SettingsContext& context);

private:
    SettingsContext& context_;
};
