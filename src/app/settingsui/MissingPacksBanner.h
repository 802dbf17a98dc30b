#pragma once

#include "translation/TranslationManager.h"

#include <QFrame>
#include <QList>

class LanguagePackManager;
class QLabel;
class QPushButton;

// The banner above the translation settings while offline packs of the
// chosen languages are missing, with "全部下载". What became of the packs
// it asked for shows in the banner itself, under the button that was
// clicked: each pack that failed with its reason, or that all are in.
class MissingPacksBanner : public QFrame {
    Q_OBJECT
public:
    explicit MissingPacksBanner(LanguagePackManager& packs);

    // Shows the count of missing packs and the button's state.
    void refresh();
    // Something to show: packs missing, or the outcome of the last "全部下载".
    bool wanted() const;
    QPushButton* button() const { return button_; }
    QLabel* title() const { return title_; }
    QLabel* outcome() const { return outcome_; }

private:
    LanguagePackManager& packs_;
    QLabel* title_;
    QPushButton* button_;
    QLabel* outcome_;
    QList<LangPair> asked_; // by the last click, until the next one
};
