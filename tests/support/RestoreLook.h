#pragma once

#include "base/Localized.h"
#include "system/Appearance.h"

#include <QString>

// For tests that go through the interface languages and appearances: puts the
// language back and the appearance to the system's when the test ends.
struct RestoreLook {
    QString language = Localized::language();
    ~RestoreLook()
    {
        Localized::setLanguage(language);
        Appearance::apply(QStringLiteral("system"));
    }
};
