#pragma once

#include "settings/SettingsTab.h"

#include <functional>

class AccountService;
class Clock;
class AppSettings;
class CloudCorrector;
class DisplayWindowManager;
class LanguagePackInstaller;
class PackStore;
class SettingsActions;
class SpeechLanguages;
class StorageTrouble;
class SubtitleHub;
class TextLanguage;
class TranslationManager;
class TunnelManager;

// Everything a tab of the settings window is built with: the settings, the
// subtitle hub, the controller's actions and the services the tabs observe.
// The application fills every member; a test fills what the tab it drives
// uses and leaves the other services null.
struct SettingsContext {
    AppSettings& settings;
    SubtitleHub& hub;
    SettingsActions& actions;

    SpeechLanguages* speechLanguages = nullptr;
    TranslationManager* translator = nullptr;
    CloudCorrector* cloud = nullptr;
    AccountService* account = nullptr;
    PackStore* packs = nullptr;
    DisplayWindowManager* displays = nullptr;
    TunnelManager* tunnel = nullptr;
    // Installs offline translation packs through the system; none: not offered.
    LanguagePackInstaller* packInstaller = nullptr;
    // The language estimate of the glossary import; none: only the script decides.
    const TextLanguage* textLanguage = nullptr;
    // The keychain and settings-file trouble shown above the tabs; none: not shown.
    StorageTrouble* storage = nullptr;

    // Switches the window to a tab; set by the window for the tabs it holds.
    std::function<void(SettingsTab)> showTab = {};
    // The tab the window shows now; set by the window.
    std::function<SettingsTab()> currentTab = {};
    // The clock of the tabs' delays; none: the system clock.
    Clock* clock = nullptr;
};
