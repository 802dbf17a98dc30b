#pragma once

#include "language/TargetLang.h"
#include "packs/SpeechPackInfo.h"

#include <QList>

#include <optional>

// The speech packs built into the application.
namespace SpeechPackCatalog {

const SpeechPackInfo& asia();
const SpeechPackInfo& europe();
// asia, europe: the order in which a language's pack is looked for.
const QList<SpeechPackInfo>& all();
// The entry of `all` with this id, or nothing.
std::optional<SpeechPackInfo> byId(const QString& id);

// This machine's physical memory in GiB.
double deviceMemoryGB();

// The first pack that lists the language's code (exact text) and fits into
// `memoryGB`; nothing when none does.
std::optional<SpeechPackInfo> pack(const TargetLang& lang, double memoryGB = deviceMemoryGB());

} // namespace SpeechPackCatalog
