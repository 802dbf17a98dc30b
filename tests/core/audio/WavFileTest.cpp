/*
 * Builds WAV files byte by byte in memory and checks how WavFile turns them into 16 kHz mono float
 * samples, or which message it refuses them with. The helpers nest: fmtBody and pcm make chunk
 * bodies, chunk adds id and size, and riff puts the file header in front. Because chunk can
 * declare a size that differs from its body, truncated files are made the same way as whole ones.
 * The last test goes through the disk instead, pairing the reader with AudioEncoder.
 */
#include "audio/AudioEncoder.h"
#include "audio/EngineError.h"
#include "audio/WavFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cmath>

namespace {

QByteArray le16(uint16_t v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray le32(uint32_t v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// The id must have four characters, hence the space in "fmt ". A negative declaredSize means the
// true size, with a zero byte after an odd body as RIFF requires. A size of 0 or more is written
// as given and no padding is added, so a chunk can claim more bytes than it has.
QByteArray chunk(const char* id, const QByteArray& body, int64_t declaredSize = -1)
{
    QByteArray out(id, 4);
    out += le32(uint32_t(declaredSize >= 0 ? declaredSize : body.size()));
    out += body;
    if (declaredSize < 0 && (body.size() & 1))
        out += '\0';
    return out;
}

QByteArray fmtBody(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits)
{
    // Gives the 16 bytes of a plain fmt body. For 48000 Hz, 2 channels and 16 bits the derived
    // fields are 192000 bytes per second and 4 bytes per frame. The products are unsigned, so the
    // 4294967295 Hz case merely wraps.
    return le16(format) + le16(channels) + le32(rate) + le32(rate * channels * bits / 8)
           + le16(uint16_t(channels * bits / 8)) + le16(bits);
}

QByteArray riff(const QByteArray& chunks)
{
    // The RIFF size counts the four bytes of "WAVE" and the chunks, but not the eight bytes before
    // them.
    return QByteArray("RIFF") + le32(uint32_t(4 + chunks.size())) + QByteArray("WAVE") + chunks;
}

QByteArray pcm(const std::vector<int16_t>& values)
{
    QByteArray out;
    // The cast keeps the bit pattern, so -1 is stored as FF FF.
    for (int16_t v : values)
        out += le16(uint16_t(v));
    return out;
}

// Returns a marker text when decoding succeeds, so a file accepted by mistake shows up as a
// mismatch under its case name.
QString messageOf(const QByteArray& bytes)
{
    try {
        WavFile::decode16k(bytes, QStringLiteral("clip.wav"));
    } catch (const EngineError& e) {
        return e.message;
    }
    return QStringLiteral("(no error)");
}

} // namespace

TEST(WavFile, RejectsWhatIsNotA16BitPcmWav)
{
    const QString notWav = QStringLiteral("不是 WAV 文件：clip.wav");
    const QString only16 = QStringLiteral("只支持 16-bit PCM WAV");
    // One hundred samples make 200 bytes, enough to keep these files well above 44 bytes, so they
    // fail for the fault named and not for their length.
    const QByteArray data = chunk("data", pcm(std::vector<int16_t>(100, 1000)));
    // An extensible fmt body of 40 bytes, with the real sample format at offset 24: 3 here, 1 in
    // the accepted twin in the next test. Both leave the 14 bytes after it zero, so acceptance
    // does not depend on them.
    QByteArray extensibleFloat = fmtBody(0xFFFE, 1, 16000, 16) + le16(22) + le16(16) + le32(4) + le16(3)
                                 + QByteArray(14, '\0');
    struct Case {
        const char* name;
        QByteArray bytes;
        QString expected;
    };
    // Two messages are told apart. A file of 44 bytes or less, or one without the RIFF mark, is no
    // WAV at all: 12 header bytes, a 24-byte fmt chunk and an empty 8-byte data chunk make exactly
    // 44. The LIST chunks lift other cases over that limit so that they reach the format checks. A
    // damaged fmt chunk is refused, although a file with none is read with default values, as the
    // next test shows.
    const std::vector<Case> cases = {
        {"empty", {}, notWav},
        {"exactly 44 bytes", riff(chunk("fmt ", fmtBody(1, 1, 16000, 16)) + chunk("data", {})), notWav},
        {"no RIFF", QByteArray("RIFX") + QByteArray(60, '\0'), notWav},
        {"8-bit", riff(chunk("fmt ", fmtBody(1, 1, 16000, 8)) + data), only16},
        {"no data chunk", riff(chunk("fmt ", fmtBody(1, 1, 16000, 16)) + chunk("LIST", QByteArray(40, 'x'))), only16},
        {"empty data chunk", riff(chunk("fmt ", fmtBody(1, 1, 16000, 16)) + chunk("data", {}) + chunk("LIST", QByteArray(8, 'x'))), only16},
        {"data chunk cut to nothing by the end of the file", riff(chunk("fmt ", fmtBody(1, 1, 16000, 16)) + chunk("LIST", QByteArray(8, 'x')) + chunk("data", {}, 3200)), only16},
        {"zero channels", riff(chunk("fmt ", fmtBody(1, 0, 16000, 16)) + data), only16},
        {"zero rate", riff(chunk("fmt ", fmtBody(1, 1, 0, 16)) + data), only16},
        // Resampled to 16 kHz, 1 Hz would ask for 16 000 samples per stored one.
        {"1 Hz", riff(chunk("fmt ", fmtBody(1, 1, 1, 16)) + data), only16},
        {"3999 Hz", riff(chunk("fmt ", fmtBody(1, 1, 3999, 16)) + data), only16},
        {"768001 Hz", riff(chunk("fmt ", fmtBody(1, 1, 768001, 16)) + data), only16},
        {"4294967295 Hz", riff(chunk("fmt ", fmtBody(1, 1, 0xFFFFFFFF, 16)) + data), only16},
        {"float format", riff(chunk("fmt ", fmtBody(3, 1, 16000, 16)) + data), only16},
        {"extensible float", riff(chunk("fmt ", extensibleFloat) + data), only16},
        {"fmt cut by the end of the file", riff(chunk("data", pcm(std::vector<int16_t>(20, 5))) + chunk("fmt ", fmtBody(1, 1, 8000, 16)).left(14)), only16},
        {"short fmt chunk", riff(chunk("fmt ", fmtBody(1, 1, 16000, 16).left(8)) + data), only16},
        {"fmt larger than the file", riff(chunk("fmt ", fmtBody(1, 1, 16000, 16), 0x7FFFFFFF) + data), only16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(messageOf(c.bytes), c.expected) << c.name;

    // The ends of the accepted range of rates are read.
    EXPECT_EQ(WavFile::decode16k(riff(chunk("fmt ", fmtBody(1, 1, 4000, 16)) + data), "low.wav").size(), 400u);
    // The 100 stored samples become 100 * 16000 / 4000 = 400 at the low end; at the high end 100 *
    // 16000 / 768000 = 2.08 comes out as 2.
    EXPECT_EQ(WavFile::decode16k(riff(chunk("fmt ", fmtBody(1, 1, 768000, 16)) + data), "high.wav").size(), 2u);
}

TEST(WavFile, ReadsChunksWhereverTheyLie)
{
    // Covers both ends of the 16-bit range: -32768 maps to exactly -1.0, while 32767 stays just
    // below 1.0.
    const std::vector<int16_t> values = {16384, -16384, 32767, -32768, 0, 8192};
    std::vector<float> expected;
    for (int16_t v : values)
        expected.push_back(float(v) / 32768.0f);
    struct Case {
        const char* name;
        QByteArray bytes;
        std::vector<float> expected;
    };
    const QByteArray fmt = chunk("fmt ", fmtBody(1, 1, 16000, 16));
    QByteArray extensiblePcm = fmtBody(0xFFFE, 1, 16000, 16) + le16(22) + le16(16) + le32(4) + le16(1)
                               + QByteArray(14, '\0');
    // The 3-byte junk chunk takes a padding byte; a reader that did not skip it would look for the
    // next id one byte too early. The cut data chunk claims 1,000,000 bytes but yields the 12
    // present, and 13 bytes still give six samples. Without its 30 trailing zeros the last file
    // would be 32 bytes long and refused as too short.
    const std::vector<Case> cases = {
        {"plain", riff(fmt + chunk("data", pcm(values))), expected},
        {"odd chunk before fmt is padded", riff(chunk("junk", QByteArray(3, 'j')) + fmt + chunk("data", pcm(values))),
         expected},
        {"later data replaces earlier", riff(fmt + chunk("data", pcm({1, 2, 3, 4})) + chunk("data", pcm(values))),
         expected},
        {"data cut at the end of the file", riff(fmt + chunk("data", pcm(values), 1'000'000)), expected},
        {"odd trailing byte ignored", riff(fmt + chunk("data", pcm(values) + QByteArray(1, '\x7f'))), expected},
        {"extensible PCM", riff(chunk("fmt ", extensiblePcm) + chunk("data", pcm(values))), expected},
        {"no fmt: 16 kHz mono assumed", riff(chunk("data", pcm(values)) + QByteArray(30, '\0')), expected},
    };
    for (const Case& c : cases) {
        const std::vector<float> got = WavFile::decode16k(c.bytes, QStringLiteral("x.wav"));
        // Only the expected samples are compared; extra ones at the end would not fail the test.
        ASSERT_GE(got.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_FLOAT_EQ(got[i], c.expected[i]) << c.name << " at " << i;
    }
}

TEST(WavFile, MixesChannelsAndResamplesLinearly)
{
    // Stereo at 48 kHz, 4800 frames: 1600 samples, each the mean of frame 3j.
    std::vector<int16_t> stereo;
    // Both ramps stay within 16 bits, the left running from -14000 to 14794 and the right from
    // 1000 down to -13397. Their different slopes make a wrong frame or a dropped channel visible.
    for (int f = 0; f < 4800; ++f) {
        stereo.push_back(int16_t(f * 6 - 14000));
        stereo.push_back(int16_t(1000 - f * 3));
    }
    const QByteArray file = riff(chunk("fmt ", fmtBody(1, 2, 48000, 16)) + chunk("data", pcm(stereo)));
    const std::vector<float> got = WavFile::decode16k(file, QStringLiteral("s.wav"));
    ASSERT_EQ(got.size(), 1600u);
    // 48000 / 16000 is exactly 3, so outputs fall on stored frames and only the mixing matters.
    // For j = 97, frame 291 holds -12254 and 127, whose mean is -6063.5.
    for (size_t j = 0; j < got.size(); j += 97) {
        const size_t f = 3 * j;
        EXPECT_NEAR(got[j], (double(stereo[2 * f]) + double(stereo[2 * f + 1])) / 2.0 / 32768.0, 1e-6) << j;
    }

    // 8 kHz mono doubles: odd outputs lie halfway between their neighbours.
    const std::vector<int16_t> slow = {0, 1000, 3000, -2000, 500};
    const std::vector<float> up =
        WavFile::decode16k(riff(chunk("fmt ", fmtBody(1, 1, 8000, 16)) + chunk("data", pcm(slow))), "u.wav");
    // Output i lies at input position i / 2. Output 3 is at 1.5, giving (1000 + 3000) / 2 = 2000,
    // and output 7 is at 3.5, giving (-2000 + 500) / 2 = -750. Output 9 is at 4.5, beyond the last
    // frame, so the line from frame 3 to frame 4 is carried on to 1000 + 750 = 1750.
    ASSERT_EQ(up.size(), 10u);
    EXPECT_FLOAT_EQ(up[2], 1000.0f / 32768.0f);
    EXPECT_FLOAT_EQ(up[3], 2000.0f / 32768.0f);
    EXPECT_FLOAT_EQ(up[7], -750.0f / 32768.0f);
    // The last outputs extrapolate from the last two frames without reading past them.
    EXPECT_FLOAT_EQ(up[9], (-0.5f * -2000.0f + 1.5f * 500.0f) / 32768.0f);

    // A single frame is returned as it is, whatever the rate.
    const std::vector<float> one =
        WavFile::decode16k(riff(chunk("fmt ", fmtBody(1, 3, 44100, 16)) + chunk("data", pcm({300, 600, 900}))
                                + QByteArray(10, '\0')),
                           "one.wav");
    // Scaling one frame from 44100 Hz would give about 0.36 samples, yet one must come back. The
    // three channels are still averaged: (300 + 600 + 900) / 3 = 600.
    ASSERT_EQ(one.size(), 1u);
    EXPECT_FLOAT_EQ(one[0], 600.0f / 32768.0f);
}

TEST(WavFile, ReadsWhatTheEncoderWritesAndReportsMissingFiles)
{
    QTemporaryDir dir;
    // One second at 16 kHz, so reading back involves no resampling and the counts must match.
    std::vector<float> samples(16000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(std::sin(double(i) * 0.05) * 0.5);
    const QString path = dir.filePath(QStringLiteral("round.wav"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(AudioEncoder::wav(samples, 16000));
    // Closing flushes buffered bytes, without which the reader could find a shorter file.
    f.close();
    const std::vector<float> back = WavFile::read16k(path);
    ASSERT_EQ(back.size(), samples.size());
    // Spot checks every 101st sample. The tolerance is about two 16-bit steps, which leaves room
    // for rounding in the encoder.
    for (size_t i = 0; i < samples.size(); i += 101)
        EXPECT_NEAR(back[i], samples[i], 1.0 / 16000.0) << i;

    // An absent file raises the same exception type as bad contents, so callers need a single
    // handler.
    EXPECT_THROW(WavFile::read16k(dir.filePath(QStringLiteral("absent.wav"))), EngineError);
}
