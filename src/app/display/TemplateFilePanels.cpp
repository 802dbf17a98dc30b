/*
 * Configures Qt file dialogs for saving or opening a template and runs them modally, turning the
 * user's choice into an optional path; no template is read or written here.
 */
#include "display/TemplateFilePanels.h"

#include "base/Localized.h"
#include "control/DisplayOperations.h"

#include <QStandardPaths>

namespace {

std::optional<QString> choose(QFileDialog& panel)
{
    // An accepted panel with an empty selection counts as cancelled, so constFirst() below always
    // has an element.
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty())
        return std::nullopt;
    return panel.selectedFiles().constFirst();
}

QString documents()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace

std::unique_ptr<QFileDialog> TemplateFilePanels::makeExport(const QString& suggestedName)
{
    auto panel = std::make_unique<QFileDialog>(nullptr, QString(), documents());
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    panel->setNameFilter(Localized::text("模板文件") + QStringLiteral(" (*.kttemplate)"));
    // Qt appends this only when the typed name has no suffix of its own.
    panel->setDefaultSuffix(QLatin1String(DisplayOperations::fileExtension));
    panel->selectFile(suggestedName);
    return panel;
}

std::unique_ptr<QFileDialog> TemplateFilePanels::makeImport()
{
    auto panel = std::make_unique<QFileDialog>(nullptr, QString(), documents());
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setNameFilter(Localized::text("模板文件") + QStringLiteral(" (*.kttemplate *.json)"));
    return panel;
}

std::optional<QString> TemplateFilePanels::chooseExport(const QString& suggestedName)
{
    // The temporary unique_ptr owns the panel until this full expression ends, by which time
    // choose() has copied the path out.
    return choose(*makeExport(suggestedName));
}

std::optional<QString> TemplateFilePanels::chooseImport()
{
    return choose(*makeImport());
}
