#pragma once

#include "language/TargetLang.h"
#include "text/Glossary.h"

#include <QList>
#include <QSet>
#include <QString>

// Pure rules shared by the paths a sentence takes (local recognition, cloud
// correction, later targets).
namespace SentenceRules {

// A language code up to its first "-": "pt-BR" gives "pt", "fr" stays "fr".
QString shortCode(const QString& code);

// The language hint for cloud speech recognition: "" for "auto" and "yue",
// else the short code.
QString cloudASRCode(const QString& code);

// The configured targets that are being produced now, in the configured order.
QList<TargetLang> activeTargets(const QList<TargetLang>& targets, const QSet<TargetLang>& active);

// Simplified Chinese to Traditional, then every glossary term that has both a
// Simplified and a Traditional spelling puts its Traditional spelling where the
// converted Simplified one stands: the operator's spellings win over the
// automatic conversion.
QString traditionalWithTerms(const QString& text, const QList<GlossaryTerm>& terms);

} // namespace SentenceRules
