#include "system/AppShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QWidget>

#include <utility>

AppShortcuts::AppShortcuts(const AppMenus::MainMenuActions& actions, QObject* parent)
    : QObject(parent)
    , menu_(AppMenus::makeMainMenu(actions))
{
    for (QAction* top : menu_->actions()) {
        if (!top->menu())
            continue;
        for (QAction* item : top->menu()->actions()) {
            if (!item->shortcut().isEmpty())
                actions_ << item;
        }
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            adopt(window);
    }
    qApp->installEventFilter(this);
}

AppShortcuts::~AppShortcuts()
{
    if (qApp)
        qApp->removeEventFilter(this);
    // The windows that still live let go of the items before they go.
    for (QAction* action : std::as_const(actions_)) {
        for (QObject* owner : action->associatedObjects()) {
            if (auto* widget = qobject_cast<QWidget*>(owner); widget && widget->isWindow())
                widget->removeAction(action);
        }
    }
}

bool AppShortcuts::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow())
            adopt(widget);
    }
    return QObject::eventFilter(watched, event);
}

void AppShortcuts::adopt(QWidget* window) const
{
    // Menus, pop-ups and tool tips are no windows of their own; a menu would
    // even show the items. (The control panel is a tool window.)
    const Qt::WindowType type = window->windowType();
    if ((type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) || qobject_cast<QMenu*>(window))
        return;
    const QList<QAction*> present = window->actions();
    for (QAction* action : actions_) {
        if (!present.contains(action))
            window->addAction(action);
    }
}
