#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The list of the speech packs' files: per pack its version and, per file, the
// address, the exact size and the SHA-256 digest. Decoded strictly: every key
// is required, a wrong type or a fractional or oversized integer fails the
// whole document; unknown keys are ignored.
struct SpeechPackManifest {
    struct File {
        QString name;    // the file's name inside the pack's folder
        QString url;     // absolute, or relative to the speech-pack base address
        qint64 size = 0; // exact size in bytes
        QString sha256;  // 64 hexadecimal digits, compared without regard to case

        bool operator==(const File&) const = default;
    };

    struct Pack {
        QString id;
        qint64 version = 0;
        QList<File> files;  // in download order

        qint64 totalSize() const;
        bool operator==(const Pack&) const = default;
    };

    qint64 version = 0;  // of the document; nothing depends on it
    QList<Pack> packs;

    bool operator==(const SpeechPackManifest&) const = default;

    // The first entry with this id.
    const Pack* pack(const QString& id) const;

    static std::optional<SpeechPackManifest> decode(const QByteArray& json);

    // Stands in when no speech-pack address is configured or its manifest
    // cannot be fetched.
    static const SpeechPackManifest& builtIn();
};

// Where the built-in manifest points: the published exports of the two models
// on a public model hub, "<repository>/resolve/main/<file name>".
namespace SpeechPackSources {
inline constexpr const char* hubBase = "https://huggingface.co/csukuangfj/";
inline constexpr const char* asiaRepository = "sherpa-onnx-dolphin-small-ctc-multi-lang-int8-2025-04-02";
inline constexpr const char* europeRepository = "sherpa-onnx-nemo-parakeet-tdt-0.6b-v3-int8";

// The SHA-256 digests of the published files. They could not be taken from
// the files on the machine where this was written; until they are filled in,
// a download from the built-in manifest is refused before any transfer
// (a pack is never installed unchecked).
inline constexpr const char* asiaModelSha256 = "";
inline constexpr const char* asiaTokensSha256 = "";
inline constexpr const char* europeEncoderSha256 = "";
inline constexpr const char* europeDecoderSha256 = "";
inline constexpr const char* europeJoinerSha256 = "";
inline constexpr const char* europeTokensSha256 = "";
} // namespace SpeechPackSources
