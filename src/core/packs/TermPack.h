#pragma once

#include "language/SourceMode.h"
#include "language/TargetLang.h"
#include "text/Glossary.h"

#include <QList>
#include <QString>

#include <optional>

// A display window that a term pack's set-up adds.
struct PackDisplay {
    QString name;
    QList<TargetLang> langs;        // shown top to bottom
    QString originalPosition;       // "top", "bottom" or "hidden"; anything else counts as top

    bool operator==(const PackDisplay&) const = default;
};

// The set-up a term pack carries: a speaking language, targets to turn on and
// displays to add.
struct PackPreset {
    std::optional<SourceMode> sourceMode;   // none leaves the speaking language alone
    QList<TargetLang> targets;
    QList<PackDisplay> displays;

    bool operator==(const PackPreset& other) const
    {
        const auto mode = [](const std::optional<SourceMode>& m) { return m ? int(m->value()) : -1; };
        return mode(sourceMode) == mode(other.sourceMode) && targets == other.targets && displays == other.displays;
    }
};

// One installed term pack: a trade's glossary, signed by its publisher.
struct TermPack {
    int format = 1;
    QString id;
    QString name;
    QString industry;
    QString version;
    QString author;
    QString description;
    Glossary glossary;
    std::optional<PackPreset> preset;

    bool operator==(const TermPack&) const = default;
};
