#pragma once

#include "language/TargetLang.h"

#include <QList>

// The eight target languages a busy event translates into, for the benchmarks
// that report per sentence.
inline const QList<TargetLang>& benchEightTargets()
{
    static const QList<TargetLang> targets{TargetLang::zhHans, TargetLang::zhHant, TargetLang::en,
                                           TargetLang::ja,     TargetLang::ko,     TargetLang(QStringLiteral("fr")),
                                           TargetLang(QStringLiteral("de")), TargetLang(QStringLiteral("es"))};
    return targets;
}
