#pragma once

// The settings a started program finds in its configuration folder.

#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"
#include "support/SpeechTestSupport.h"

#include <QFile>

#include <functional>

// English speech in the Chinese interface, the test speech model, Markdown
// transcripts into `transcripts`; `more` sets the test's own on top. True
// once the settings file is written.
inline bool writeProgramSettings(const QString& config, const QString& data, const QString& transcripts,
                                 const std::function<void(AppSettings&)>& more)
{
    if (!SpeechTest::makeModelsFolder(data + QStringLiteral("/Tavrino/models")))
        return false;
    const QString file = config + QStringLiteral("/Tavrino/defaults.json");
    DefaultsStore store(file);
    MemorySecretStore secrets;
    AppSettings settings(&store, &secrets);
    settings.setUiLanguage(QStringLiteral("zh-Hans"));
    settings.setMainLanguage(QStringLiteral("en"));
    settings.setTranscriptEnabled(true);
    settings.setTranscriptFolder(transcripts);
    if (more)
        more(settings);
    store.flush();
    return QFile::exists(file);
}
