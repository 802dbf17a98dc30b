#include "audio/WavFile.h"

#include "audio/EngineError.h"
#include "base/Localized.h"

#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstring>

namespace {

uint16_t u16(const QByteArray& b, qint64 at)
{
    const auto* p = reinterpret_cast<const uint8_t*>(b.constData() + at);
    return uint16_t(p[0] | (p[1] << 8));
}

uint32_t u32(const QByteArray& b, qint64 at)
{
    const auto* p = reinterpret_cast<const uint8_t*>(b.constData() + at);
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

[[noreturn]] void unsupported()
{
    throw EngineError(Localized::text("只支持 16-bit PCM WAV"));
}

// The rates audio files really use lie within these; outside them a header
// is damaged or hostile (1 Hz would turn every stored sample into 16 000).
constexpr uint32_t lowestRate = 4000;
constexpr uint32_t highestRate = 768000;

constexpr uint16_t formatPcm = 1;
constexpr uint16_t formatExtensible = 0xFFFE;

} // namespace

namespace WavFile {

std::vector<float> read16k(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EngineError(file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EngineError(file.errorString());
    return decode16k(bytes, QFileInfo(path).fileName());
}

std::vector<float> decode16k(const QByteArray& bytes, const QString& name)
{
    const qint64 size = bytes.size();
    if (size <= 44 || !bytes.startsWith("RIFF"))
        throw EngineError(Localized::text("不是 WAV 文件：%1", name));

    uint32_t channels = 1;
    uint32_t rate = 16000;
    uint32_t bits = 16;
    qint64 dataAt = -1;
    qint64 dataLength = 0;

    // Chunks from offset 12, while a whole 8-byte header fits. Sizes may lie:
    // every field read is checked against the end of the file.
    qint64 pos = 12;
    while (pos + 8 <= size) {
        const char* id = bytes.constData() + pos;
        const qint64 chunkSize = u32(bytes, pos + 4);
        const qint64 body = pos + 8;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            // The format tag, channels, rate and bits lie in the first 16 bytes.
            if (chunkSize < 16 || body + 16 > size)
                unsupported();
            uint16_t format = u16(bytes, body);
            if (format == formatExtensible) {
                // The sub-format's first two bytes hold the real tag.
                if (chunkSize < 40 || body + 26 > size)
                    unsupported();
                format = u16(bytes, body + 24);
            }
            if (format != formatPcm)
                unsupported();
            channels = u16(bytes, body + 2);
            rate = u32(bytes, body + 4);
            bits = u16(bytes, body + 14);
        } else if (std::memcmp(id, "data", 4) == 0) {
            dataAt = body;
            dataLength = std::min(chunkSize, size - body);
        }
        pos = body + chunkSize + (chunkSize & 1);
    }

    // An empty data chunk (or one the end of the file cuts to nothing) holds no sample data either.
    if (bits != 16 || dataAt < 0 || dataLength == 0 || channels == 0 || rate < lowestRate || rate > highestRate)
        unsupported();

    const qint64 values = dataLength / 2;
    const qint64 frames = values / qint64(channels);
    std::vector<float> mono(size_t(frames), 0.0f);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData() + dataAt);
    const float scale = float(channels) * 32768.0f;
    for (qint64 f = 0; f < frames; ++f) {
        float sum = 0;
        for (uint32_t c = 0; c < channels; ++c) {
            const qint64 at = (f * qint64(channels) + c) * 2;
            sum += float(int16_t(uint16_t(data[at] | (data[at + 1] << 8))));
        }
        mono[size_t(f)] = sum / scale;
    }

    if (rate == 16000 || frames < 2)
        return mono;
    const qint64 outputs = qint64(double(frames) * 16000.0 / double(rate));
    std::vector<float> out(size_t(std::max<qint64>(outputs, 0)));
    for (qint64 j = 0; j < qint64(out.size()); ++j) {
        const double p = double(rate) * double(j) / 16000.0;
        const qint64 i = std::min(qint64(p), frames - 2);
        const double t = p - double(i);
        out[size_t(j)] = float((1.0 - t) * mono[size_t(i)] + t * mono[size_t(i + 1)]);
    }
    return out;
}

} // namespace WavFile
