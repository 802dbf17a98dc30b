#pragma once

#include "base/SerialQueue.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <deque>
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
    // Markdown file's path, or nothing when the folder cannot be created or
    // the file cannot be created or written for another reason than a full
    // disk (the previous files then stay as they are).
    // An existing file is never replaced: a name taken already gets a counter.
    std::optional<QString> begin(const QString& folder, const QString& header);

    // Adds one entry: its Markdown text and its SRT cues, timed by the
    // entry's own time and speech duration. Does nothing without a transcript.
    void append(const QString& markdown, const SrtItems& srtItems, const QDateTime& time, double duration);

    // Ends the transcript: its files close once they hold what they were given.
    void end();

    // Tries again to write the records held back; the next append does too.
    void retry();

    // Waits until every call made so far has been carried out.
    void drain() { queue_.drain(); }
    // The same, for at most `timeoutMs`; false when writing was still going on.
    bool drainFor(int timeoutMs) { return queue_.drainFor(std::chrono::milliseconds(timeoutMs)); }

    // Every record (a Markdown block, an SRT cue) is either wholly in its file
    // or not at all: a write that fails part-way is taken back as far as it
    // reached. Records that cannot be written are held, up to a bound per
    // file, and written first once writing works again; cue numbers are
    // given when a cue is written, so they stay consecutive. Records dropped
    // beyond the bound leave a note in the Markdown file where they belong;
    // an SRT file cannot take one, so its loss is told through onLost.
    // A transcript begun on a full disk holds its header the same way.
    //
    // A transcript that ends (end(), or the next begin()) while records are
    // held keeps its files open until they are written, at each retry() and
    // append(). Together with the open transcript's, at most
    // kHeldTotalBytes are held: beyond, the oldest records of the oldest
    // ended transcript give way, noted and told the same way. When the
    // writer goes, what is still held is noted in its Markdown file if that
    // takes it.
    //
    // A file that lost its name (removed, or its folder removed) while open
    // is begun again at each record and retry(): the folder is made again and
    // the file created anew (a Markdown file with its header), for the
    // records that follow; told through onGone once the new file exists.
    // While it cannot be made (a file took the folder's name), writing is
    // stopped like on a full disk: its records are held and it is tried
    // again at each record and retry().
    //
    // A file of the open transcript made in the transcript's folder while its
    // Markdown file is now in another one (the folder was moved or renamed
    // while open, so its files went with it) leaves the transcript in two
    // folders; told through onSplit.
    //
    // A file saved by another program while open (an editor that renames a
    // new file over the name, or one that writes the same file again) is
    // the user's from then on: the file that holds the name is written,
    // every record goes at its current end, never over any of it, and a
    // record cut short is taken back only as far as that write reached. An
    // SRT file's cues go on from the last number it holds; a Markdown file
    // gets no second header. Told through onEdited. While something that
    // takes no records holds the name (a folder, a FIFO), writing is stopped
    // as above until a file is there again or the name is free.
    //
    // Whatever is to be told while writing is stopped (a file begun again or
    // saved by another program, two folders) is told with the resumption,
    // so the stop stays what the operator hears; two folders only while
    // their transcript is still the open one.
    //
    // Called on the writer's thread (where it was created) when writing stops
    // (a file cannot be created or written; `diskFull` when for lack of space)
    // and, once every file (of open and ended transcripts) takes records
    // again, when it resumes, with the files that gave records up meanwhile
    // (`lost`, in the order they did). Once per stop and once per resumption,
    // not per record.
    std::function<void(const QString& path, bool diskFull)> onFailure;
    std::function<void(const QString& path, const QStringList& lost)> onResumed;
    // Called on the writer's thread when cues held for an SRT file had to be
    // given up: once per file and stop, again when a later stop loses more.
    std::function<void(const QString& path)> onLost;
    // Called on the writer's thread when a file found removed was made again.
    // One made while writing was stopped is told with the resumption: after
    // it, or before it when files lost records meanwhile (so that what stays
    // last names the loss).
    std::function<void(const QString& path)> onGone;
    // Called on the writer's thread when the open transcript goes on in two
    // folders: `moved`, where its earlier files are now, and `folder`, where
    // a file of it was just made. Once per transcript and place of the
    // earlier files.
    std::function<void(const QString& moved, const QString& folder)> onSplit;
    // Called on the writer's thread when a file was found saved by another
    // program; its further records go at the end of the file as it was saved.
    std::function<void(const QString& path)> onEdited;

    // The operator's messages for a transcript that cannot be begun, whose
    // writing stopped for lack of space or for another reason (its lines
    // wait either way), and that is written again (naming the files that
    // lost records meanwhile, if any did).
    static QString failureHint(const QString& folder);
    static QString diskFullHint(const QString& folder);
    static QString stoppedHint(const QString& folder);
    static QString resumedHint(const QString& folder, const QStringList& lost = {});
    // The operator's message for an SRT file whose held cues were given up.
    static QString lostHint(const QString& path);
    // The operator's message for transcript files removed while written and
    // begun again in their folder.
    static QString goneHint(const QString& folder);
    // The operator's message for a transcript now written in two folders.
    static QString splitHint(const QString& moved, const QString& folder);
    // The operator's message for a transcript file saved by another program.
    static QString editedHint(const QString& path);
    // The Markdown note for `count` sentences that could not be written.
    static QString gapNote(int count);

    // Bytes held per file while it cannot be written.
    static constexpr qsizetype kHeldBytes = 1 << 20;
    // Bytes held by all files together, open and ended transcripts'.
    static constexpr qsizetype kHeldTotalBytes = 4 * kHeldBytes;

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
    // One file of the open transcript and the records waiting for it.
    struct File {
        int fd = -1;
        QString path;
        bool numbered = false; // SRT: records are cues without their number
        int cues = 0; // number of the file's last cue (SRT)
        // The file as this writer last left it, to see whether another
        // program changed it since.
        qint64 size = 0;
        qint64 modified = 0; // nanoseconds
        bool theirs = false; // saved by another program since it was made
        bool joinTail = false; // its end was not written here: a blank line may be owed
        QByteArray header; // Markdown: written first again when the file is begun again
        std::deque<QByteArray> held;
        qsizetype heldBytes = 0;
        int dropped = 0; // records given up since the last one written
        bool stopped = false;
        bool headerHeld = false; // the first held record is the Markdown header
        bool begunAgain = false; // found removed; to be told once made again
    };

    // Something to tell the operator, held while writing is stopped.
    struct Notice {
        enum class Kind { gone, edited, split } kind;
        QString path;
        QString folder; // split: where a file of it was just made
        quint64 transcript; // the open transcript when it happened
    };

    // The files of the open transcript; only touched on the queue.
    struct State {
        std::optional<File> md;
        QMap<QString, File> srt;
        std::optional<QString> base;
        QDateTime start;
        int stoppedFiles = 0; // of open and ended transcripts
        // Files that gave records up since writing last resumed, in order.
        QStringList lost;
        // What was to be told while writing was stopped, told with the resumption.
        QList<Notice> notices;
        // The open transcript, as counted by begin().
        quint64 transcript = 0;
        // Where the open transcript's earlier files were last told to be.
        QString splitFrom;
        // Files of ended transcripts that still owe records, oldest first.
        std::deque<File> ended;
    };

    static bool owes(const File& file);
    qsizetype dropOldest(File& file);
    void noteLoss(const File& file);
    // Calls `callback` with `path` on the writer's thread.
    void tell(std::function<void(const QString&)> TranscriptWriter::*callback, const QString& path);
    void beginAgain(File& file);
    void follow(File& file);
    bool create(File& file);
    bool adopt(File& file);
    void takeOver(File& file);
    void remember(File& file);
    // Tells the operator now, or with the resumption while writing is stopped.
    void say(Notice::Kind kind, const QString& path, const QString& folder = {});
    void deliver(const QList<Notice>& notices);
    void checkSplit(const File& file);
    void closeFile(File& file);
    void closeAll();
    void flushEnded();
    void limitEnded();
    void lastChance();
    void put(File& file, QByteArray record);
    void flush(File& file);
    bool writeRecord(File& file, const QByteArray& record);
    void setStopped(File& file, bool stopped, int error);

    std::function<QDateTime()> now_;
    // Transcripts begun so far; only touched on the writer's thread.
    quint64 begun_ = 0;
    State state_;
    // Declared last: destroyed first, so every queued write is carried out
    // while the rest of the writer still exists.
    SerialQueue queue_{QStringLiteral("tavrino.transcript")};
};
