#pragma once

#include "panel/PanelContext.h"

#include <QGroupBox>

class QComboBox;
class QPushButton;

// Choosing a saved set-up template and applying it. The panel shows this
// section only while templates are saved.
class TemplateSection final : public QGroupBox {
    Q_OBJECT
public:
    TemplateSection(PanelContext& context, QWidget* parent = nullptr);

    QComboBox* picker() const { return picker_; }
    QPushButton* applyButton() const { return apply_; }

private:
    void refresh();
    void showWholeName();

    PanelContext& c_;
    QComboBox* picker_;
    QPushButton* apply_;
};
