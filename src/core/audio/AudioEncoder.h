#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// Packs the samples of one recognised segment for the cloud services: AAC in
// an MPEG-4 file, or 16-bit PCM WAV when that fails.
namespace AudioEncoder {

struct Encoded {
    QByteArray data;
    QString format;   // "m4a" or "wav"
};

// Nothing only for no samples.
std::optional<Encoded> encode(const std::vector<float>& samples, double sampleRate);

// AAC, mono, at `bitRate` bits per second, through a temporary file that is
// removed in every outcome. Nothing on any failure or when the file comes out
// at 100 bytes or fewer.
std::optional<QByteArray> m4a(const std::vector<float>& samples, double sampleRate, int bitRate);

// A 44-byte header and signed 16-bit samples (clipped to ±32767).
QByteArray wav(const std::vector<float>& samples, int sampleRate);

// The AAC encoder's output as the m4a step reads it back; a seam for tests of
// the size rule.
std::optional<QByteArray> acceptEncodedFile(const QByteArray& bytes);

} // namespace AudioEncoder
