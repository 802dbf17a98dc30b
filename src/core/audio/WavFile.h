#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Reading WAV files as 16 kHz mono samples.
namespace WavFile {

// Reads a 16-bit PCM WAV file (any channel count, 4 to 768 kHz) and returns its
// samples mixed to mono and resampled linearly to 16 kHz. Throws EngineError:
// "不是 WAV 文件：<name>", "只支持 16-bit PCM WAV", or the file system's message.
std::vector<float> read16k(const QString& path);

// The same for the bytes of a file; `name` is used in the messages.
std::vector<float> decode16k(const QByteArray& bytes, const QString& name);

} // namespace WavFile
