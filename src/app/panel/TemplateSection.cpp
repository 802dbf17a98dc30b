#include "panel/TemplateSection.h"

#include "base/Localized.h"
#include "panel/PanelActions.h"
#include "settings/AppSettings.h"
#include "system/OutsideText.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TemplateSection::TemplateSection(PanelContext& context, QWidget* parent)
    : QGroupBox(Localized::text("切换模板"), parent)
    , c_(context)
{
    auto* row = new QHBoxLayout(this);
    row->addWidget(new QLabel(Localized::text("模板"), this));
    picker_ = new QComboBox(this);
    // A long template name does not widen the panel; the open list shows it whole.
    picker_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    picker_->setMinimumContentsLength(6);
    row->addWidget(picker_, 1);
    apply_ = new QPushButton(Localized::text("应用"), this);
    row->addWidget(apply_);

    connect(picker_, &QComboBox::currentIndexChanged, this, [this] {
        apply_->setEnabled(!picker_->currentData().toUuid().isNull());
        showWholeName();
    });
    connect(apply_, &QPushButton::clicked, this, [this] {
        const QUuid id = picker_->currentData().toUuid();
        // A template deleted meanwhile is not applied.
        for (const ProTemplate& t : c_.settings.templates()) {
            if (t.id == id) {
                c_.actions.applyTemplate(t);
                return;
            }
        }
    });
    connect(&c_.settings, &AppSettings::templatesChanged, this, &TemplateSection::refresh);
    refresh();
}

void TemplateSection::refresh()
{
    const QUuid chosen = picker_->currentData().toUuid();
    QSignalBlocker quiet(picker_);
    picker_->clear();
    picker_->addItem(Localized::text("选择…"), QUuid());
    for (const ProTemplate& t : c_.settings.templates())
        picker_->addItem(t.name, t.id);
    // The choice stays, also when its template is gone (then applying does nothing).
    int index = picker_->findData(chosen);
    if (index < 0 && !chosen.isNull()) {
        picker_->addItem(QString(), chosen);
        index = picker_->count() - 1;
    }
    picker_->setCurrentIndex(std::max(0, index));
    apply_->setEnabled(!picker_->currentData().toUuid().isNull());
    showWholeName();
}

void TemplateSection::showWholeName()
{
    // A long name is cut short in the narrow panel; the tool tip has it whole.
    picker_->setToolTip(picker_->currentData().toUuid().isNull() ? QString()
                                                                 : OutsideText::toolTip(picker_->currentText()));
}
