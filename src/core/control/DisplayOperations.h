#pragma once

#include "base/Clock.h"
#include "control/SetupEffects.h"
#include "settings/ProTemplate.h"

#include <QObject>
#include <QString>

#include <optional>

class AppSettings;
class DisplayWindowsPort;
class PackStorePort;
class SubtitleHub;
class TranslationManager;

// What the operator sets up before a show: new output screens, and set-up
// templates saved, applied, and exchanged as ".kttemplate" files. The file
// panels belong to the caller, which hands in the chosen path. Failures of
// export and import go to the hub's hint line. Main thread only.
class DisplayOperations : public QObject {
    Q_OBJECT
public:
    enum class NewDisplayKind {
        numbered, // one screen named by number, showing the first target
        perLanguage, // one screen per target
        aggregate, // one screen showing every target
    };

    // A template file is a few kilobytes; anything past this is not one.
    static constexpr qint64 maxTemplateFileBytes = 1 << 20;
    static constexpr const char* fileExtension = "kttemplate";

    DisplayOperations(AppSettings& settings, SubtitleHub& hub, DisplayWindowsPort& displays,
                      TranslationManager& translator, PackStorePort& packs, SetupEffects effects,
                      Clock& clock = Clock::system(), QObject* parent = nullptr);

    // Adds the configurations of that kind, saves them and opens their windows.
    void addDisplay(NewDisplayKind kind);
    // Stores the current set-up under `name`; a template of that exact name
    // is replaced in place and keeps its id.
    void saveTemplate(const QString& name);
    // Makes the template the current set-up and opens exactly its screens.
    void applyTemplate(const ProTemplate& templ);
    // Writes the template file, replacing `path` only once it is complete.
    bool exportTemplate(const ProTemplate& templ, const QString& path);
    // Adds the template of a file, under a new id; a bad file changes nothing
    // and `refusal` receives the text the hint line shows.
    bool importTemplate(const QString& path, QString* refusal = nullptr);

    // The file name offered when exporting: the name and the extension, as
    // one file name (FileWrite::offeredName).
    static QString suggestedFileName(const ProTemplate& templ);
    // Reads a template file of at most maxTemplateFileBytes; on failure
    // `error` says why.
    static std::optional<ProTemplate> readTemplateFile(const QString& path, QString* error = nullptr);

private:
    void append(const DisplayConfig& display);

    AppSettings& settings_;
    SubtitleHub& hub_;
    DisplayWindowsPort& displays_;
    TranslationManager& translator_;
    PackStorePort& packs_;
    SetupEffects effects_;
    Clock& clock_;
};
