#pragma once

#include "flow/SubtitleEntry.h"
#include "flow/TranscriptWriter.h"
#include "language/TargetLang.h"
#include "settings/InputTrack.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The texts of a transcript: the Markdown header, one Markdown block per
// sentence and the SRT cues of a sentence.
namespace MarkdownTranscript {

// The title of a speaking-language code: the speaking mode's title, else the
// catalogue language's, else the code itself.
QString languageTitle(const QString& code);

// The header's speaking-language line: the main language's title alone, or,
// with active extra tracks, "speaker（language）" per input joined by "、".
QString speakingLanguages(const QString& mainLanguage, const std::optional<QString>& mainSpeaker,
                          const QList<InputTrack>& activeExtraTracks);

// Title, start time, input device, speaking languages, target titles, then
// "---" and three line breaks. `start` is shown in local time.
QString header(const QString& appName, const QDateTime& start, const QString& deviceName,
               const QString& speakingLanguages, const QList<TargetLang>& targets);

// The sentence line, one line per target (in `targets` order) that holds a
// translation and is not the sentence's own language, then an empty line.
QString block(const SubtitleEntry& entry, const QList<TargetLang>& targets);

// ("原文", the text) then (code, translation) per target that holds one;
// nothing when `srt` is off.
TranscriptWriter::SrtItems srtItems(const SubtitleEntry& entry, const QList<TargetLang>& targets, bool srt);

// The moment the SRT cues of `entry` are timed from: when its speech was
// complete. That is its time, less `lateBy` for a part of a long utterance
// cut while the speech went on, so that it is timed from where its speech
// ended as a sentence ended by silence is.
QDateTime cueTime(const SubtitleEntry& entry);

} // namespace MarkdownTranscript
