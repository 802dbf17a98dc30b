/*
 * Turns settings and language routes into engine options, speaker labels and a list of expected
 * source languages. Nothing is kept between calls: each function reads its arguments and returns a
 * fresh value. Both label functions trim the name first and fall back to a numbered label, and the
 * settings version of likelySources() only gathers its inputs for the list version.
 */
#include "control/SpeechRules.h"

#include "base/Localized.h"
#include "audio/SpeechLanguagesPort.h"
#include "language/TargetLang.h"
#include "settings/AppSettings.h"

namespace SpeechRules {

SpeechOptions speechOptions(const AppSettings& settings, const SpeechLanguagesPort& routing, const QString& language)
{
    const bool lowPower = settings.lowPower();
    const Recognition route = routing.recognition(language);
    SpeechOptions options;
    options.threads = lowPower ? 1 : 2;
    options.partialInterval = lowPower ? 0 : 1;
    options.minSilence = 0.5f;
    options.softSegment = float(settings.softSegment());
    options.maxSegment = 15;
    // Higher sensitivity lowers the threshold: 0 gives 0.75, 0.5 gives 0.5 and 1 gives 0.25.
    options.vadThreshold = float(0.75 - 0.5 * settings.vadSensitivity());
    options.language = route.isBuiltIn() ? route.code() : QStringLiteral("auto");
    options.recognizeLocally = route.isBuiltIn();
    options.keepUnrecognized = false;
    return options;
}

QString trimSpeaker(const QString& name)
{
    const auto isSpace = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype from = 0;
    qsizetype to = name.size();
    while (from < to && isSpace(name[from]))
        ++from;
    // The bound on from matters for a name made only of spaces: both ends meet, the result is
    // empty, and the callers use their numbered label.
    while (to > from && isSpace(name[to - 1]))
        --to;
    return name.mid(from, to - from);
}

std::optional<QString> mainSpeaker(const AppSettings& settings)
{
    if (settings.activeExtraTracks().isEmpty())
        return std::nullopt;
    const QString name = trimSpeaker(settings.mainTrackName());
    return name.isEmpty() ? Localized::text("输入 %1", 1) : name;
}

QString trackSpeaker(const InputTrack& track, int position)
{
    const QString name = trimSpeaker(track.name);
    // The main input has number 1, so the extra track at position 0 is shown as number 2.
    return name.isEmpty() ? Localized::text("输入 %1", position + 2) : name;
}

QStringList likelySources(const QString& mainLanguage, const QStringList& primaryLangs,
                          const QStringList& extraTrackLanguages)
{
    QStringList codes{mainLanguage};
    codes.append(extraTrackLanguages);
    QStringList expanded;
    for (const QString& code : std::as_const(codes)) {
        if (code == u"auto") {
            expanded.append(primaryLangs.isEmpty() ? QStringList{QStringLiteral("zh"), QStringLiteral("en"),
                                                                 QStringLiteral("ja"), QStringLiteral("ko")}
                                                   : primaryLangs);
        } else {
            expanded.append(code);
        }
    }
    QStringList result;
    for (const QString& code : std::as_const(expanded)) {
        // Codes without a source language are dropped, and two codes that map to the same language
        // keep the place of the first.
        const std::optional<QString> language = TargetLang::sourceLanguage(code);
        if (language && !result.contains(*language))
            result.append(*language);
    }
    return result;
}

QStringList likelySources(const AppSettings& settings)
{
    QStringList tracks;
    for (const InputTrack& track : settings.activeExtraTracks())
        tracks.append(track.language);
    return likelySources(settings.mainLanguage(), settings.primaryLangs(), tracks);
}

} // namespace SpeechRules
