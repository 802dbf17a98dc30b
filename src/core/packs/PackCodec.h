#pragma once

#include "packs/PackError.h"
#include "packs/TermPack.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// The signed term-pack file: a JSON box {"format": "ktpack-1", "payload":
// base64 of the pack's JSON, "signature": base64 of the Ed25519 signature over
// those JSON bytes}. The application only checks and reads such files; it
// never writes or re-encodes one. Pure functions, callable from any thread.
namespace PackCodec {

inline constexpr const char* boxFormat = "ktpack-1";
inline constexpr const char* fileExtension = "ktpack";
// The newest content version this build reads.
inline constexpr int currentFormat = 1;

struct FileBox {
    QString format;
    QString payload;
    QString signature;
};

// A pack, or why the file did not open.
struct Opened {
    std::optional<TermPack> pack;
    PackError error;

    bool ok() const { return pack.has_value(); }
};

// Checks the box, its signature against `publicKeyBase64` (raw 32-byte key in
// standard base64) and only then reads the payload. The first failing check
// decides the error: box → payload base64 → signature base64 (missing or
// empty: unsigned) → key → signature → payload JSON → content version.
Opened open(const QByteArray& file, const QString& publicKeyBase64);

// Standard base64 read strictly: the RFC 4648 alphabet, "=" padding to a
// multiple of four characters, nothing else (no line breaks, no URL-safe
// letters, no missing or stray padding).
std::optional<QByteArray> decodeBase64(QStringView text);

// The pack's own JSON; every field must decode or the whole pack fails.
std::optional<TermPack> decodePack(const QByteArray& json);

} // namespace PackCodec
