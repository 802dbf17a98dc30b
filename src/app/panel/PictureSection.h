/*
 * Declares the group box for clear, freeze and blackout, whose refresh() redraws it from the hub.
 */
#pragma once

#include "panel/PanelContext.h"

#include <QGroupBox>

class HintButton;
class QLabel;

// Clear, freeze and blackout of every screen.
class PictureSection final : public QGroupBox {
    Q_OBJECT
public:
    PictureSection(PanelContext& context, QWidget* parent = nullptr);

    HintButton* clearButton() const { return clear_; }
    HintButton* freezeButton() const { return freeze_; }
    HintButton* blackoutButton() const { return blackout_; }
    QLabel* caption() const { return caption_; }

private:
    void refresh();

    // The context and its hub must outlive this widget, since later clicks and signals read them.
    PanelContext& c_;
    HintButton* clear_;
    HintButton* freeze_;
    HintButton* blackout_;
    QLabel* caption_;
};
