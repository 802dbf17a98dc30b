#include "settingsui/BrandHeader.h"

#include "settingsui/SettingsContext.h"

BrandHeader::BrandHeader(SettingsContext& context)
    : context_(context)
{
}
