#pragma once

#include "settingsui/SettingsWindow.h"
#include "settingsui/TranslationTab.h"

#include "SettingsTestSupport.h"

#include <memory>

// The settings window of a world over a translation stack of the test's own
// (its manager and pack installer), shown on the translation tab.
struct TranslationTabRig {
    SettingsContext context;
    std::unique_ptr<SettingsWindow> window;
    TranslationTab* tab = nullptr;

    TranslationTabRig(SettingsWorld& world, TranslationManager& translator, LanguagePackInstaller& installer)
        : context(world.context())
    {
        context.translator = &translator;
        context.packInstaller = &installer;
        window = std::make_unique<SettingsWindow>(context);
        window->setTab(SettingsTab::translation);
        tab = static_cast<TranslationTab*>(window->page(SettingsTab::translation));
    }

    // Shows the window and makes it active; false when it did not become so.
    bool show() { return SettingsTest::showActive(window.get()); }
};
