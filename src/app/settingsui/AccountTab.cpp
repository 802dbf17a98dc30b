#include "settingsui/AccountTab.h"

#include "settingsui/SettingsContext.h"

AccountTab::AccountTab(SettingsContext& context)
    : context_(context)
{
}
