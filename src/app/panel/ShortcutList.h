#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QWidget>

class QToolButton;

// The collapsible list of every keyboard shortcut of the panel.
class ShortcutList final : public QWidget {
    Q_OBJECT
public:
    struct Row {
        QString keys;
        QString label;
    };
    // The ten rows, in the panel's order, labels in the interface language.
    static QList<Row> shortcuts();

    explicit ShortcutList(QWidget* parent = nullptr);

    QToolButton* toggle() const { return toggle_; }
    QWidget* rows() const { return rows_; }

private:
    QToolButton* toggle_;
    QWidget* rows_;
};
