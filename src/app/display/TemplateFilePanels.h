#pragma once

#include <QFileDialog>
#include <QString>

#include <memory>
#include <optional>

// The file panels of set-up template export and import.
namespace TemplateFilePanels {
// A save panel for one ".kttemplate" file, its name field preset.
std::unique_ptr<QFileDialog> makeExport(const QString& suggestedName);
// An open panel for one existing template file (".kttemplate" or JSON).
std::unique_ptr<QFileDialog> makeImport();
// Shows a panel modally: the chosen path, none when cancelled.
std::optional<QString> chooseExport(const QString& suggestedName);
std::optional<QString> chooseImport();
} // namespace TemplateFilePanels
