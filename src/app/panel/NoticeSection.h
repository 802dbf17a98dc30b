/*
 * Declares the group box for the announcement, which gives out its child widgets through accessors
 * and keeps its state in them and in the hub.
 */
#pragma once

#include "panel/PanelContext.h"

#include <QGroupBox>

class GrowingTextEdit;
class HintButton;
class QLabel;

// The announcement shown on every screen: its text, show and remove.
class NoticeSection final : public QGroupBox {
    Q_OBJECT
public:
    NoticeSection(PanelContext& context, QWidget* parent = nullptr);

    GrowingTextEdit* field() const { return field_; }
    HintButton* showButton() const { return show_; }
    HintButton* removeButton() const { return remove_; }
    QLabel* showing() const { return showing_; }

private:
    void refresh();

    // Kept by reference and read on later clicks and signals, so it must outlive this widget.
    PanelContext& c_;
    GrowingTextEdit* field_;
    HintButton* show_;
    HintButton* remove_;
    QLabel* showing_;
};
