#pragma once

#include "audio/SpeechOptions.h"
#include "settings/InputTrack.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class AppSettings;
class SpeechLanguagesPort;

// Pure rules that several coordinators share about the inputs and their
// speaking languages.
namespace SpeechRules {

// The engine options for a speaking language: threads and partial results
// from the low-power setting, the segmenting settings, and local recognition
// only when the built-in recogniser handles the language's route.
SpeechOptions speechOptions(const AppSettings& settings, const SpeechLanguagesPort& routing,
                            const QString& language);

// A speaker name trimmed of spaces, tabs and other space characters (line
// breaks stay).
QString trimSpeaker(const QString& name);

// The label of the main input: none with no active extra track, else the
// main track's name or "输入 1".
std::optional<QString> mainSpeaker(const AppSettings& settings);

// The label of the active extra track at `position` (from 0): its name, or
// "输入 " followed by position + 2.
QString trackSpeaker(const InputTrack& track, int position);

// The languages that speech is likely to come in: the main speaking
// language then the extra tracks' languages, "auto" expanded to the
// automatic mode's primary languages (else zh, en, ja, ko), mapped to
// translation source languages without duplicates.
QStringList likelySources(const QString& mainLanguage, const QStringList& primaryLangs,
                          const QStringList& extraTrackLanguages);
// The same from the settings: main language, primary languages and the
// languages of the active extra tracks.
QStringList likelySources(const AppSettings& settings);

} // namespace SpeechRules
