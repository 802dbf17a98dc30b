#pragma once

#include "base/Clock.h"
#include "flow/SubtitleEntry.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class AppSettings;
class SubtitleHub;
class TranscriptWriter;

// When a transcript begins and ends, and what each completed sentence adds
// to it. Main thread only.
class TranscriptControl : public QObject {
    Q_OBJECT
public:
    // The name of the main input device for a stored device choice.
    using DeviceName = std::function<QString(const std::optional<QString>& uid)>;
    // Shows a folder in the desktop's file manager.
    using FolderOpener = std::function<void(const QString& folder)>;

    TranscriptControl(AppSettings& settings, SubtitleHub& hub, TranscriptWriter& writer, Clock& clock,
                      DeviceName deviceName, FolderOpener openFolder, QObject* parent = nullptr);

    bool transcriptActive() const { return active_; }
    // While writing is stopped, how often the held lines are tried again.
    static constexpr qint64 retryMs = 5'000;

    // Starts a transcript in the settings' folder.
    void beginTranscript();
    // One completed sentence (the hub's completed-entry callback).
    void writeTranscript(const SubtitleEntry& entry);
    // Ends an open transcript: sentences still waiting for translations are
    // written with what they have, then the files close.
    void endTranscript();
    // A transcript setting changed: `restart` for the SRT switch or the
    // folder, false for the transcript switch.
    void transcriptSettingChanged(bool restart);
    void openTranscriptFolder();

Q_SIGNALS:
    void transcriptActiveChanged(bool active);

private:
    void setActive(bool active);
    void setWritingStopped(bool stopped);

    AppSettings& settings_;
    SubtitleHub& hub_;
    TranscriptWriter& writer_;
    Clock& clock_;
    DeviceName deviceName_;
    FolderOpener openFolder_;
    bool active_ = false;
    bool writingStopped_ = false;
    Clock::TimerId retryTimer_ = 0;
    // The line that said the open transcript goes on in two folders.
    QString splitHint_;
    // Sentences written when their transcript ended before they completed;
    // their later completion writes nothing more.
    QSet<QUuid> writtenEarly_;
};
