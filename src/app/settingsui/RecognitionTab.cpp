#include "settingsui/RecognitionTab.h"

#include "settingsui/SettingsContext.h"

RecognitionTab::RecognitionTab(SettingsContext& context)
    : context_(context)
{
}
