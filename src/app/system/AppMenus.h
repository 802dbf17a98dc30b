#pragma once

#include "audio/AudioDevice.h"

#include <QMenu>
#include <QMenuBar>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class AppSettings;
class DisplayWindowsPort;
class MenuActions;
class SubtitleHub;

// The application's menus, built from the current state. Every value an item
// acts on (a device, a language, a display, a template) is taken when the menu
// is built; the state that decides between two actions (start or pause, open
// or close, on or off) is read again when the item is chosen.
namespace AppMenus {

// What the menus read and call.
struct Context {
    MenuActions& actions;
    AppSettings& settings;
    SubtitleHub& hub;
    DisplayWindowsPort& displays;
    std::function<std::vector<AudioDevice>()> inputs;
    std::function<void()> showControlPanel;
    std::function<void()> openSettings;
    std::function<void(const QUrl&)> openUrl;
    std::function<void()> quit;
};

// Empties the status-area menu and fills it again; without a context it stays empty.
void fillStatusMenu(QMenu& menu, const Context* context);

// What the main menu's application items do; the edit items go to the
// focused widget.
struct MainMenuActions {
    std::function<void()> showSettings;
    std::function<void()> showControlPanel;
    std::function<void()> hide;
    std::function<void()> quit;
};
std::unique_ptr<QMenuBar> makeMainMenu(const MainMenuActions& actions);

} // namespace AppMenus
