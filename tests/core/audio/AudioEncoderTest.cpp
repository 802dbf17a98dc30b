/*
 * Exercises AudioEncoder from the raw WAV bytes up to the choice of format. The WAV test reads
 * header fields and samples at fixed offsets, and the AAC test writes the encoded clip to disk and
 * lets ffprobe judge it. The fallback test makes AAC fail in two ways and expects WAV instead,
 * while the last one pins the size limit for an encoded file. Tests that encode redirect TMPDIR
 * first, so that leftover files can be seen.
 */
#include "support/TestSupport.h"
#include "audio/AudioEncoder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The samples are always spaced for 16 kHz, whatever rate a test passes on later: tone(0.5) gives
// 8000 samples, which last 1.6 s when labelled 5000 Hz.
std::vector<float> tone(double seconds)
{
    std::vector<float> out(size_t(seconds * 16000));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = float(0.4 * std::sin(2.0 * M_PI * 440.0 * double(i) / 16000.0));
    return out;
}

// Points the temporary folder at a fresh folder for the test's lifetime.
struct TemporaryFolder {
    QTemporaryDir dir;
    // Initialised before the constructor body runs, so it holds the value from before the
    // redirect.
    QByteArray previous = qgetenv("TMPDIR");
    TemporaryFolder() { qputenv("TMPDIR", dir.path().toUtf8()); }
    ~TemporaryFolder()
    {
        // An unset variable and an empty one look the same here; both end up unset.
        if (previous.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", previous);
    }
    // Hidden files are listed too, so a leftover whose name starts with a dot also counts.
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

} // namespace

TEST(AudioEncoder, WavLayoutAndSampleConversion)
{
    const QByteArray one = AudioEncoder::wav(std::vector<float>(16000, 0.0f), 16000);
    // A 44-byte header, then 16000 samples of 2 bytes each.
    ASSERT_EQ(one.size(), 44 + 32000);
    EXPECT_EQ(one.left(4), "RIFF");
    // The RIFF size leaves out its own 8-byte chunk header: 44 - 8 = 36, plus the data.
    EXPECT_EQ(qFromLittleEndian<quint32>(one.constData() + 4), 36u + 32000u);
    EXPECT_EQ(one.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(qFromLittleEndian<quint32>(one.constData() + 16), 16u);
    EXPECT_EQ(qFromLittleEndian<quint16>(one.constData() + 20), 1u);
    EXPECT_EQ(qFromLittleEndian<quint16>(one.constData() + 22), 1u);
    EXPECT_EQ(qFromLittleEndian<quint32>(one.constData() + 24), 16000u);
    // Bytes per second: 16000 frames of one 2-byte channel.
    EXPECT_EQ(qFromLittleEndian<quint32>(one.constData() + 28), 32000u);
    EXPECT_EQ(qFromLittleEndian<quint16>(one.constData() + 32), 2u);
    EXPECT_EQ(qFromLittleEndian<quint16>(one.constData() + 34), 16u);
    EXPECT_EQ(one.mid(36, 4), "data");
    EXPECT_EQ(qFromLittleEndian<quint32>(one.constData() + 40), 32000u);

    struct Case {
        float in;
        int16_t out;
    };
    // Input is clamped to ±1 and scaled by 32767 on both sides, so -32768 is not reached. The
    // fraction is cut towards zero: 0.5 gives 16383.5 and is stored as 16383, and -0.5 as -16383.
    // NaN becomes silence.
    const std::vector<Case> cases = {
        {1.0f, 32767},   {1.5f, 32767},     {-1.0f, -32767}, {-3.0f, -32767},
        {0.5f, 16383},   {-0.5f, -16383},   {0.0f, 0},       {1e-6f, 0},
        {std::numeric_limits<float>::infinity(), 32767}, {-std::numeric_limits<float>::infinity(), -32767},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    std::vector<float> in;
    for (const Case& c : cases)
        in.push_back(c.in);
    const QByteArray bytes = AudioEncoder::wav(in, 8000);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 24), 8000u);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(qFromLittleEndian<qint16>(bytes.constData() + 44 + 2 * i), cases[i].out) << cases[i].in;
}

TEST(AudioEncoder, EncodesAacInM4aThatFfprobeReads)
{
    ASSERT_TRUE(TestSupport::haveProgram(QStringLiteral("ffprobe")));
    // Must exist before encode() runs, or the check for leftovers would look in the wrong folder.
    TemporaryFolder temp;
    const auto encoded = AudioEncoder::encode(tone(3.0), 16000);
    ASSERT_TRUE(encoded);
    EXPECT_EQ(encoded->format, "m4a");
    EXPECT_GT(encoded->data.size(), 100);
    // The temporary file is gone.
    EXPECT_TRUE(temp.entries().isEmpty()) << temp.entries().join(',').toStdString();

    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("clip.m4a"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(encoded->data);
    // Closing flushes the buffered bytes before another process reads the file.
    f.close();
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                 QStringLiteral("stream=codec_name,channels,sample_rate:format=format_name,duration"),
                 QStringLiteral("-of"), QStringLiteral("default=noprint_wrappers=1"), path});
    ASSERT_TRUE(probe.waitForFinished(30000));
    const QString report = QString::fromUtf8(probe.readAllStandardOutput());
    EXPECT_TRUE(report.contains(QStringLiteral("codec_name=aac"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("channels=1"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("sample_rate=16000"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("mp4"))) << report.toStdString();
    const QRegularExpressionMatch duration =
        QRegularExpression(QStringLiteral("duration=([0-9.]+)")).match(report);
    // A duration that ffprobe reports without digits fails here instead of being converted to 0.
    ASSERT_TRUE(duration.hasMatch()) << report.toStdString();
    // AAC works in whole frames, so padding may shift the length a little; 0.1 s is 1600 samples.
    EXPECT_NEAR(duration.captured(1).toDouble(), 3.0, 0.1);
}

TEST(AudioEncoder, FallsBackToWavAndKeepsNoTemporaryFile)
{
    TemporaryFolder temp;
    // Nothing for no samples.
    EXPECT_FALSE(AudioEncoder::encode({}, 16000));
    EXPECT_FALSE(AudioEncoder::m4a({}, 16000, 32000));
    // A rate the AAC encoder refuses: the result is WAV at that rate.
    const std::vector<float> samples = tone(0.5);
    const auto encoded = AudioEncoder::encode(samples, 5000);
    ASSERT_TRUE(encoded);
    EXPECT_EQ(encoded->format, "wav");
    EXPECT_EQ(encoded->data, AudioEncoder::wav(samples, 5000));
    EXPECT_TRUE(temp.entries().isEmpty()) << temp.entries().join(',').toStdString();

    // An unwritable temporary folder: no AAC, still WAV.
    qputenv("TMPDIR", QByteArray("/proc/nonexistent-folder"));
    // The guard saved the earlier value at construction, so this second redirect is undone as
    // well.
    const auto fallback = AudioEncoder::encode(samples, 16000);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->format, "wav");
}

TEST(AudioEncoder, EncodedFilesOf100BytesOrFewerCountAsFailures)
{
    // The limit is exclusive: 100 bytes are refused and 101 pass.
    EXPECT_FALSE(AudioEncoder::acceptEncodedFile(QByteArray(100, 'a')));
    EXPECT_FALSE(AudioEncoder::acceptEncodedFile({}));
    const auto ok = AudioEncoder::acceptEncodedFile(QByteArray(101, 'a'));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->size(), 101);
}
