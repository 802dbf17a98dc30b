#pragma once

#include "cloud/CloudUsage.h"

#include <QMap>
#include <QString>

#include <optional>

// The service's reply to a correction.
struct CloudCorrection {
    QString original;                       // the corrected (or cloud-recognised) sentence
    bool changed = false;
    QMap<QString, QString> translations;    // target code → text
    std::optional<QString> source;          // the language the service recognised
    std::optional<QString> asr;             // outcome of cloud recognition ("ok", "quota", …)
    std::optional<CloudUsage> usage;        // the balance after this correction

    bool operator==(const CloudCorrection&) const = default;
};
