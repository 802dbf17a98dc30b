#include "settingsui/GlossaryTab.h"

#include "settingsui/SettingsContext.h"

GlossaryTab::GlossaryTab(SettingsContext& context)
    : context_(context)
{
}
