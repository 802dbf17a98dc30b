/*
 * Runs Qt's static file dialogs behind replaceable functions and turns a cancelled dialog into an
 * absent result.
 */
#include "settingsui/FilePanels.h"

#include <QDir>
#include <QFileDialog>

FilePanels FilePanels::platform()
{
    FilePanels panels;
    panels.save = [](QWidget* parent, const QString& defaultName, const QString& filter) -> std::optional<QString> {
        // The suggested name is joined to the home directory, so the panel starts there with the
        // name filled in.
        const QString path = QFileDialog::getSaveFileName(parent, QString(), QDir::home().filePath(defaultName), filter);
        // Qt reports a cancelled dialog as an empty path.
        if (path.isEmpty())
            return std::nullopt;
        return path;
    };
    panels.openOne = [](QWidget* parent, const QString& filter) -> std::optional<QString> {
        const QString path = QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
        if (path.isEmpty())
            return std::nullopt;
        return path;
    };
    panels.openMany = [](QWidget* parent, const QString& filter) {
        // Cancelling already yields an empty list, so no translation is needed.
        return QFileDialog::getOpenFileNames(parent, QString(), QString(), filter);
    };
    return panels;
}
