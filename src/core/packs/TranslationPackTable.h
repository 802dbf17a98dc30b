#pragma once

#include "packs/SpeechPackManifest.h"

#include <QList>
#include <QString>
#include <QStringList>

// One downloadable translation pack: the model files of one language pair.
struct TranslationPackInfo {
    QString id;           // "opus-mt-zh-en": the pack's folder name starts with it
    QString source;       // locale language identifiers
    QString target;
    // Models that serve several target languages want this token first in
    // every source text (">>cmn_Hans<<"); empty for the others.
    QString targetToken;
    SpeechPackManifest::Pack pack;  // version and files; pack.id == id

    bool operator==(const TranslationPackInfo&) const = default;
};

// The fixed list of translation packs and the way a pair is served by them:
// the pack of the pair itself, else two packs through English.
struct TranslationPackTable {
    QList<TranslationPackInfo> packs;

    const TranslationPackInfo* find(const QString& id) const;
    // The pack from `source` to `target` (compared by language subtag).
    const TranslationPackInfo* direct(const QString& source, const QString& target) const;
    // The packs that translate `source` into `target`, in the order they run:
    // one, two (through English), or none.
    QList<TranslationPackInfo> route(const QString& source, const QString& target) const;
    // The packs as a manifest, for the download transport.
    SpeechPackManifest manifest() const;

    // Whether two locale language identifiers have the same language subtag.
    static bool sameLanguage(const QString& a, const QString& b);
    // An id the store accepts: ASCII letters, digits, ".", "_" and "-", not
    // starting with a dot or "-", at most 100 characters.
    static bool isValidId(const QString& id);
    // The names a pack's file may have: the model folder's files in every
    // layout the model loads (a plain decoder, optionally with the decoder
    // that continues from its past, or the one merged decoder).
    static const QStringList& fileNames();
    // The files of a built-in pack: the merged-decoder layout, which holds
    // the decoder's weights once.
    static const QStringList& builtInFileNames();

    static const TranslationPackTable& builtIn();
};

// Where the built-in table points: the public ONNX exports of the OPUS-MT
// models on a model hub, "<hubBase><repository>/resolve/<revision>/<path>",
// each at the revision its files' sizes and digests were confirmed at. The
// graphs are the 8-bit quantised exports, stored under the plain names. The
// target tokeniser is not fetched: the decoder's pieces are joined into text
// from vocab.json (MarianModel::joinPieces).
namespace TranslationPackSources {
inline constexpr const char* hubBase = "https://huggingface.co/Xenova/";

// The exact sizes and SHA-256 digests of a pack's files, in the order of
// builtInFileNames() (encoder, merged decoder, source.spm, vocab.json,
// config.json). A pack whose files are not all confirmed is `unpinned`: its
// download is refused before any transfer, so nothing is ever installed
// unchecked.
inline constexpr int pinnedFileCount = 5;
struct PinnedFiles {
    qint64 sizes[pinnedFileCount];
    const char* sha256[pinnedFileCount];
};
inline constexpr PinnedFiles unpinned = {{0, 0, 0, 0, 0}, {"", "", "", "", ""}};
} // namespace TranslationPackSources
