#pragma once

#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"
#include "text/Glossary.h"

#include <QTemporaryDir>

namespace ControlTest {

// Settings over a throw-away defaults file and an in-memory keychain.
struct TempSettings {
    QTemporaryDir dir;
    DefaultsStore store{dir.filePath(QStringLiteral("defaults.json"))};
    MemorySecretStore secrets;
    AppSettings settings{&store, &secrets};
};

// A glossary term with its Simplified and its Traditional Chinese spelling.
inline GlossaryTerm chineseTerm(const QString& hans, const QString& hant)
{
    GlossaryTerm t(hans);
    t.translations.insert(QStringLiteral("zh-Hans"), hans);
    t.translations.insert(QStringLiteral("zh-Hant"), hant);
    return t;
}

} // namespace ControlTest
