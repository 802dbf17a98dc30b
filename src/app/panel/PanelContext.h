#pragma once

#include <QObject>
#include <QString>

#include <functional>

class AppSettings;
class Clock;
class CloudCorrectorPort;
class DisplayWindowsPort;
class PanelActions;
class StorageTrouble;
class SubtitleHub;
class TunnelManager;

// The cloud-correction line of the panel.
struct PanelCloud {
    bool healthy = false;
    QString statusText;
    int corrections = 0;
};

// What the control panel reads and acts through.
struct PanelContext {
    PanelActions& actions;
    AppSettings& settings;
    SubtitleHub& hub;
    DisplayWindowsPort& displays;
    // The cloud line, and the object whose changed() signal announces a new one.
    std::function<PanelCloud()> cloud;
    CloudCorrectorPort* cloudSource = nullptr;
    std::function<void()> openSettings;
    // The public link's tunnel: the audience address follows its state.
    TunnelManager* tunnel = nullptr;
    // The keychain and settings-file trouble line; none: not shown.
    StorageTrouble* storage = nullptr;
    // The clock of the panel's delays; none: the system clock.
    Clock* clock = nullptr;
};
