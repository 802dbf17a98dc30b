#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// The modal open and save panels of the settings window. Each is a function
// so tests answer them without a dialog; the defaults run the platform's
// file dialogs. A cancelled panel gives nothing (an empty list for several).
struct FilePanels {
    // `filter` is a file-dialog name filter such as "CSV (*.csv)".
    std::function<std::optional<QString>(QWidget* parent, const QString& defaultName, const QString& filter)> save;
    std::function<std::optional<QString>(QWidget* parent, const QString& filter)> openOne;
    std::function<QStringList(QWidget* parent, const QString& filter)> openMany;

    static FilePanels platform();
};
