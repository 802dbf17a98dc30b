#pragma once

#include "system/AppMenus.h"

#include <QList>
#include <QObject>

class QAction;
class QWidget;

// The main menu's keys (settings, control panel, hide, quit and the editing
// commands) in every window of the application. There is no global menu bar
// here, so the menu is never shown: its items are given to each window as it
// appears, and work while that window is active. A text field that handles a
// key itself (copy, paste, undo in a field) keeps it.
class AppShortcuts final : public QObject {
    Q_OBJECT
public:
    explicit AppShortcuts(const AppMenus::MainMenuActions& actions, QObject* parent = nullptr);
    ~AppShortcuts() override;

    const QList<QAction*>& actions() const { return actions_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void adopt(QWidget* window) const;

    std::unique_ptr<QMenuBar> menu_;
    QList<QAction*> actions_;
};
