#pragma once

#include "settings/ProTemplate.h"

#include <QWidget>

#include <memory>

struct SettingsContext;
class DisplayRow;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
namespace SettingsBinding {
class RowList;
}

// The "屏幕与模板" tab: adds output screens three ways, opens or closes all
// their windows, shows one editor per screen, and saves, imports, applies,
// exports and deletes set-up templates.
class DisplaysTab : public QWidget {
    Q_OBJECT
public:
    explicit DisplaysTab(SettingsContext& context);
    ~DisplaysTab() override;

    // The line under a template's name: source, targets and screen count.
    static QString summary(const ProTemplate& templ);

    DisplayRow* row(const QUuid& id) const;
    QLineEdit* templateNameField() const { return templateName_; }
    QPushButton* saveTemplateButton() const { return save_; }
    // The row of a template (its buttons "应用", "导出…" and the delete icon).
    QWidget* templateRow(const QUuid& id) const;

private:
    void refresh();

    SettingsContext& context_;
    QLineEdit* templateName_ = nullptr;
    QPushButton* save_ = nullptr;
    QLabel* importError_ = nullptr;
    std::unique_ptr<SettingsBinding::RowList> displayRows_;
    std::unique_ptr<SettingsBinding::RowList> templateRows_;
};
