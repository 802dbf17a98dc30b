#include "settingsui/OutputTab.h"

#include "settingsui/SettingsContext.h"

OutputTab::OutputTab(SettingsContext& context)
    : context_(context)
{
}
