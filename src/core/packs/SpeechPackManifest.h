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
// on a public model hub, "<repository>/resolve/<revision>/<file name>". Each
// file is taken at the revision its size and SHA-256 digest were confirmed
// at, so a later change on the hub can neither make a good build refuse a
// pack nor hand it a different file.
namespace SpeechPackSources {
inline constexpr const char* hubBase = "https://huggingface.co/csukuangfj/";
inline constexpr const char* asiaRepository = "sherpa-onnx-dolphin-small-ctc-multi-lang-int8-2025-04-02";
inline constexpr const char* asiaRevision = "c8b6689509acfcd744c04e5e169164f9ac4cae32";
inline constexpr const char* europeRepository = "sherpa-onnx-nemo-parakeet-tdt-0.6b-v3-int8";
inline constexpr const char* europeRevision = "2bda32ec70b097a55adaa07d9a7173915b43cc78";

// The SHA-256 digests of the published files at those revisions.
inline constexpr const char* asiaModelSha256 = "c1afcb9265de0ebd853eb8f570b371f399a6f9b2b9af9a3cb17c2e509171e697";
inline constexpr const char* asiaTokensSha256 = "c3788261a51df1899ea4b210b552cd42139204de72c0ad60f6cebb199078872e";
inline constexpr const char* europeEncoderSha256 = "acfc2b4456377e15d04f0243af540b7fe7c992f8d898d751cf134c3a55fd2247";
inline constexpr const char* europeDecoderSha256 = "179e50c43d1a9de79c8a24149a2f9bac6eb5981823f2a2ed88d655b24248db4e";
inline constexpr const char* europeJoinerSha256 = "3164c13fc2821009440d20fcb5fdc78bff28b4db2f8d0f0b329101719c0948b3";
inline constexpr const char* europeTokensSha256 = "d58544679ea4bc6ac563d1f545eb7d474bd6cfa467f0a6e2c1dc1c7d37e3c35d";
} // namespace SpeechPackSources
