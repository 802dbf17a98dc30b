#pragma once

#include <QFrame>

class LanguagePackManager;
class QLabel;
class QPushButton;

// The banner above the translation settings while offline packs of the
// chosen languages are missing, with "全部下载".
class MissingPacksBanner : public QFrame {
    Q_OBJECT
public:
    explicit MissingPacksBanner(LanguagePackManager& packs);

    // Shows the count of missing packs and the button's state.
    void refresh();
    QPushButton* button() const { return button_; }
    QLabel* title() const { return title_; }

private:
    LanguagePackManager& packs_;
    QLabel* title_;
    QPushButton* button_;
};
