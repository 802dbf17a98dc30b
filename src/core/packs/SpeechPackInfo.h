#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// One downloadable speech pack: a neural speech model that recognises a fixed
// list of further speaking languages.
struct SpeechPackInfo {
    // The model family, which fixes the files the pack's recogniser opens.
    enum class Engine {
        dolphin,   // a CTC model in one file
        parakeet,  // a transducer in three files
    };

    QString id;  // "asia" or "europe"; also the manifest entry's id and the folder's first part
    Engine engine = Engine::dolphin;
    QStringList languages;  // language codes, in catalogue order
    int approxMB = 0;       // approximate download size in MiB
    double minMemoryGB = 0; // least physical memory, in GiB, for the pack to be offered

    bool operator==(const SpeechPackInfo&) const = default;

    // The files the recogniser of an engine opens in the pack's folder; the
    // only names a manifest may give the pack's files.
    static const QStringList& engineFiles(Engine engine);
};

// The progress text of a download: "3.4%" below ten per cent, "42%" above,
// "100%" from 1 on (and for NaN).
QString downloadPercent(double fraction);
