#include "settingsui/StyleTab.h"

#include "settingsui/SettingsContext.h"

StyleTab::StyleTab(SettingsContext& context)
    : context_(context)
{
}
