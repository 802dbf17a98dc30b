#pragma once

#include "base/Json.h"
#include "flow/SubtitleEntry.h"

#include <QByteArray>

#include <optional>

class AppSettings;
class SubtitleHub;

// The one JSON object that tells the audience pages what to show: the style,
// the languages with their titles, the screens, the sentences on screen, the
// settled history, the live partial line, blackout and announcement. Made
// from the settings and the hub on every publication; main thread.
namespace AudienceSnapshot {

// The 13-key object.
Json::Value build(const AppSettings& settings, const SubtitleHub& hub);

// The object as compact UTF-8 JSON: the bytes of writing build()'s object.
// The catalogue and every entry that is the same as in the last call are
// taken as they were written then.
QByteArray bytes(const AppSettings& settings, const SubtitleHub& hub);

// The controller's publication step: hands the style's clear time to the hub
// (also while the local audience server is off), then gives the bytes to
// publish, or nothing while the local server is off.
std::optional<QByteArray> publish(const AppSettings& settings, SubtitleHub& hub);

// One entry: id, lang, label, original, tr (the translations that are in)
// and same (the catalogue codes the speaking language is identical to).
Json::Value entryJSON(const SubtitleEntry& entry);

// How many of the newest on-screen and settled entries are sent.
inline constexpr int screenEntryCount = 10;
inline constexpr int feedEntryCount = 30;

} // namespace AudienceSnapshot
