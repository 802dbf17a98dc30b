#include "settingsui/TranslationTab.h"

#include "settingsui/SettingsContext.h"

TranslationTab::TranslationTab(SettingsContext& context)
    : context_(context)
{
}
