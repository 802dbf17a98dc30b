#include "settingsui/DisplaysTab.h"

#include "settingsui/SettingsContext.h"

DisplaysTab::DisplaysTab(SettingsContext& context)
    : context_(context)
{
}
