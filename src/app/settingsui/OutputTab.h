#pragma once

#include <QWidget>

struct SettingsContext;

// "输出": transcripts, the audience page and the public link.
class OutputTab : public QWidget {
    Q_OBJECT
public:
    explicit OutputTab(SettingsContext& context);

private:
    SettingsContext& context_;
};
