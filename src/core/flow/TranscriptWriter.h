#pragma once

#include "base/SerialQueue.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// Writes transcripts: one Markdown file per transcript and, when asked for,
// one SRT file per language key, timed from the transcript's start. It is
// handed finished texts and never looks at entries or settings.
//
// begin() creates the folder and the Markdown file on the calling thread;
// every other file access runs on the writer's own serial queue
// ("tavrino.transcript") in call order.
class TranscriptWriter : public QObject {
    Q_OBJECT

public:
    using SrtItems = QList<QPair<QString, QString>>;   // (language key, text), one cue each

    // `now` gives the current local date and time (base names and the SRT
    // zero point); by default the system's.
    explicit TranscriptWriter(std::function<QDateTime()> now = {}, QObject* parent = nullptr);
    ~TranscriptWriter() override;

    // Starts a new transcript in `folder` (created when missing) whose
    // Markdown file begins with `header`; closes the previous one. Returns the
    // Markdown file's path, or nothing when the folder or the file cannot be
    // created or written (the previous files then stay as they are).
    // An existing file is never replaced: a name taken already gets a counter.
    std::optional<QString> begin(const QString& folder, const QString& header);

    // Adds one entry: its Markdown text and its SRT cues, timed by the
    // entry's own time and speech duration. Does nothing without a transcript.
    void append(const QString& markdown, const SrtItems& srtItems, const QDateTime& time, double duration);

    // Closes every file.
    void end();

    // Waits until every call made so far has been carried out.
    void drain() { queue_.drain(); }
    // The same, for at most `timeoutMs`; false when writing was still going on.
    bool drainFor(int timeoutMs) { return queue_.drainFor(std::chrono::milliseconds(timeoutMs)); }

    // Called on the writer's thread (where it was created) with the path of a
    // transcript file that could not be created or written, once per file and
    // transcript; the text already written stays.
    std::function<void(const QString& path)> onFailure;

    // The operator's message for a transcript that cannot be written.
    static QString failureHint(const QString& folder);

    // Seconds as SRT time text, "HH:MM:SS,mmm" (hours may exceed two digits);
    // negative or non-finite values give 00:00:00,000.
    static QString ts(double seconds);

    // The cue of an entry `sinceStart` seconds after the transcript began.
    struct Cue {
        double start;
        double end;
    };
    static Cue cueTimes(double sinceStart, double duration);

    // "字幕记录 yyyy-MM-dd HH.mm.ss".
    static QString baseName(const QDateTime& time);

private:
    // The files of the open transcript; only touched on the queue.
    struct State {
        int md = -1;
        QString mdPath;
        QMap<QString, int> srt;
        QMap<QString, int> srtIndex;
        std::optional<QString> base;
        QDateTime start;
        QSet<QString> reported;   // paths already reported as failing
    };

    void closeAll();
    void writeTo(int fd, const QString& path, const QByteArray& bytes);
    void reportFailure(const QString& path);

    std::function<QDateTime()> now_;
    State state_;
    // Declared last: destroyed first, so every queued write is carried out
    // while the rest of the writer still exists.
    SerialQueue queue_{QStringLiteral("tavrino.transcript")};
};
