#pragma once

#include <QString>

// Why a term-pack file did not open.
class PackError {
public:
    enum class Kind {
        unsupportedFormat,  // a content version newer than this build reads (see `format`)
        invalidFile,        // not a pack box, or its content does not decode
        unsignedPack,       // no signature, or one that is not base64
        badSignature,       // the signature does not match the content and the key
    };

    PackError(Kind kind = Kind::invalidFile, qint64 format = 0) : kind(kind), format(format) {}
    static PackError unsupportedFormat(qint64 format) { return {Kind::unsupportedFormat, format}; }

    Kind kind;
    qint64 format;  // the pack's content version, for unsupportedFormat

    // The text for the operator, in the interface language.
    QString errorDescription() const;

    bool operator==(const PackError&) const = default;
};
