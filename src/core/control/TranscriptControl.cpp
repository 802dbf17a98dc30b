/*
 * Opens, feeds and closes the transcript through a writer and turns the writer's reports into
 * hints. beginTranscript() makes a transcript active, writeTranscript() passes entries on while it
 * is, and endTranscript() first writes the entries the hub still holds and marks them so that they
 * are not written again later. Independently of that, a failed write starts a repeating timer that
 * asks the writer to try again until it reports that writing has resumed.
 */
#include "control/TranscriptControl.h"

#include "brand/Brand.h"
#include "control/MarkdownTranscript.h"
#include "control/SpeechRules.h"
#include "flow/SubtitleHub.h"
#include "flow/TranscriptWriter.h"
#include "settings/AppSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

TranscriptControl::TranscriptControl(AppSettings& settings, SubtitleHub& hub, TranscriptWriter& writer, Clock& clock,
                                     DeviceName deviceName, FolderOpener openFolder, QObject* parent)
    : QObject(parent),
      settings_(settings),
      hub_(hub),
      writer_(writer),
      clock_(clock),
      deviceName_(std::move(deviceName)),
      openFolder_(std::move(openFolder))
{
    // A file that stops accepting lines is told to the operator rather than
    // losing the rest of the transcript silently.
    QPointer<TranscriptControl> self(this);
    writer_.onFailure = [self](const QString& path, bool diskFull) {
        if (!self)
            return;
        const QString folder = QFileInfo(path).absolutePath();
        // Either way the lines wait and are tried again until they go in.
        self->hub_.setHint(diskFull ? TranscriptWriter::diskFullHint(folder) : TranscriptWriter::stoppedHint(folder));
        self->hub_.setHintTab(std::nullopt);
        self->setWritingStopped(true);
    };
    writer_.onResumed = [self](const QString& path, const QStringList& lost) {
        if (!self)
            return;
        self->hub_.setHint(TranscriptWriter::resumedHint(QFileInfo(path).absolutePath(), lost));
        self->hub_.setHintTab(std::nullopt);
        self->setWritingStopped(false);
    };
    writer_.onLost = [self](const QString& path) {
        if (!self)
            return;
        self->hub_.setHint(TranscriptWriter::lostHint(path));
        self->hub_.setHintTab(std::nullopt);
    };
    writer_.onGone = [self](const QString& path) {
        if (!self)
            return;
        self->hub_.setHint(TranscriptWriter::goneHint(QFileInfo(path).absolutePath()));
        self->hub_.setHintTab(std::nullopt);
    };
    writer_.onSplit = [self](const QString& moved, const QString& folder) {
        if (!self)
            return;
        // Remembered so that beginTranscript() can recognise this hint and remove it without
        // touching a later one.
        self->splitHint_ = TranscriptWriter::splitHint(moved, folder);
        self->hub_.setHint(self->splitHint_);
        self->hub_.setHintTab(std::nullopt);
    };
    writer_.onEdited = [self](const QString& path) {
        if (!self)
            return;
        self->hub_.setHint(TranscriptWriter::editedHint(path));
        self->hub_.setHintTab(std::nullopt);
    };
}

void TranscriptControl::setWritingStopped(bool stopped)
{
    writingStopped_ = stopped;
    // At most one retry is pending: a repeated failure replaces the timer and so begins the wait
    // again.
    if (retryTimer_) {
        clock_.cancel(retryTimer_);
        retryTimer_ = 0;
    }
    // The held lines are tried again now and then, so that they are written
    // once space returns even when nobody speaks, also those of a transcript
    // that has ended.
    if (stopped)
        retryTimer_ = clock_.schedule(this, retryMs, [this] {
            // Cleared before retry(), because the writer may report back during that call and
            // enter setWritingStopped() again; the timer that has just fired must not be cancelled
            // there, nor a new one forgotten.
            retryTimer_ = 0;
            writer_.retry();
            // Arms the next attempt from the flag as it is now. If retry() brought a resumed
            // report, the flag is false and the timer ends; if nothing was reported, the wait is
            // repeated.
            setWritingStopped(writingStopped_);
        });
}

void TranscriptControl::beginTranscript()
{
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(clock_.wallMs());
    const QString speaking = MarkdownTranscript::speakingLanguages(
        settings_.mainLanguage(), SpeechRules::mainSpeaker(settings_), settings_.activeExtraTracks());
    const QString header = MarkdownTranscript::header(Brand::current().appName, start,
                                                      deviceName_(settings_.inputDeviceUID()), speaking,
                                                      settings_.targets());
    const QString folder = settings_.transcriptFolder();
    const std::optional<QString> file = writer_.begin(folder, header);
    // On failure the transcript stays inactive, so entries are skipped until a later call opens a
    // file.
    if (!file) {
        hub_.setHint(TranscriptWriter::failureHint(folder));
        hub_.setHintTab(std::nullopt);
        return;
    }
    hub_.setTranscriptFile(*file);
    // The new transcript is in one folder.
    if (!splitHint_.isEmpty() && hub_.hint() == splitHint_)
        hub_.setHint(std::nullopt);
    splitHint_.clear();
    setActive(true);
}

void TranscriptControl::writeTranscript(const SubtitleEntry& entry)
{
    // An entry that endTranscript() wrote early comes by again when it is finished. This test
    // precedes the one for an active transcript so that the mark is used up either way and the
    // entry does not also land in a transcript begun since.
    if (writtenEarly_.remove(entry.id))
        return;
    if (!active_)
        return;
    const QList<TargetLang> targets = settings_.targets();
    writer_.append(MarkdownTranscript::block(entry, targets),
                   MarkdownTranscript::srtItems(entry, targets, settings_.transcriptSRT()),
                   MarkdownTranscript::cueTime(entry), entry.duration);
}

void TranscriptControl::endTranscript()
{
    if (!active_)
        return;
    // Must run while the transcript is still active, or writeTranscript() would drop the entries.
    for (const SubtitleEntry& entry : hub_.waitingEntries()) {
        writeTranscript(entry);
        // Marked after the write, since a mark set earlier would make writeTranscript() skip the
        // entry. An entry still waiting at a second end has its old mark removed by that call and
        // set again here, so it is written once.
        writtenEarly_.insert(entry.id);
    }
    // Lines held for a full disk are still written to its files afterwards.
    writer_.end();
    hub_.setTranscriptFile(std::nullopt);
    setActive(false);
}

void TranscriptControl::transcriptSettingChanged(bool restart)
{
    // Switching off ends the transcript even when recognition is not running; opening one needs
    // both the setting and a running hub.
    if (!settings_.transcriptEnabled()) {
        endTranscript();
        return;
    }
    if (!hub_.running())
        return;
    // A restart closes the current files first, which leaves the transcript inactive, so the check
    // below opens new ones with the present settings. Without a restart an active transcript is
    // left as it is.
    if (restart)
        endTranscript();
    if (!active_)
        beginTranscript();
}

void TranscriptControl::openTranscriptFolder()
{
    const QString folder = settings_.transcriptFolder();
    // The folder may not exist before the first transcript, so it is created to give the opener
    // something to show.
    QDir().mkpath(folder);
    if (openFolder_)
        openFolder_(folder);
}

void TranscriptControl::setActive(bool active)
{
    if (active_ == active)
        return;
    // Set before the signal, so that a slot calling back into this object meets the new state;
    // repeated calls with the same value have already returned.
    active_ = active;
    Q_EMIT transcriptActiveChanged(active);
}
