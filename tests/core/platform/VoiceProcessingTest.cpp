// The WebRTC voice processing of the main input on a noisy recording: the
// noise between the words comes out quieter, the words stay.

#include "platform/WebRtcVoiceProcessor.h"

#include <QByteArray>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace {

constexpr int rate = VoiceProcessor::sampleRate;

// A spoken word as 16 kHz mono float samples (espeak-ng through sox).
std::vector<float> spoken(const QTemporaryDir& dir, const QString& text)
{
    const QString wav = dir.filePath(text + QStringLiteral(".wav"));
    QProcess speak;
    speak.start(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), wav, text});
    if (!speak.waitForFinished(20000) || speak.exitCode() != 0)
        return {};
    QProcess sox;
    sox.start(QStringLiteral("sox"),
              {wav, QStringLiteral("-r"), QString::number(rate), QStringLiteral("-c"), QStringLiteral("1"),
               QStringLiteral("-t"), QStringLiteral("f32"), QStringLiteral("-")});
    if (!sox.waitForFinished(20000) || sox.exitCode() != 0)
        return {};
    const QByteArray raw = sox.readAllStandardOutput();
    std::vector<float> out(std::size_t(raw.size()) / sizeof(float));
    std::memcpy(out.data(), raw.constData(), out.size() * sizeof(float));
    return out;
}

double rms(const std::vector<float>& s, std::size_t from, std::size_t to)
{
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += double(s[i]) * double(s[i]);
    return std::sqrt(sum / double(to - from));
}

} // namespace

TEST(WebRtcVoiceProcessor, NoiseBetweenWordsComesOutQuieterAndTheWordsStay)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<float> first = spoken(dir, QStringLiteral("Welcome"));
    const std::vector<float> second = spoken(dir, QStringLiteral("everyone"));
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());

    // 2 s of room noise, a word, 1.5 s of noise, a word, 0.5 s of noise; the
    // noise (fixed seed) is under everything.
    std::vector<float> clean(std::size_t(2 * rate), 0.0f);
    const std::size_t firstAt = clean.size();
    clean.insert(clean.end(), first.begin(), first.end());
    const std::size_t pauseAt = clean.size();
    clean.insert(clean.end(), std::size_t(1.5 * rate), 0.0f);
    const std::size_t secondAt = clean.size();
    clean.insert(clean.end(), second.begin(), second.end());
    const std::size_t secondEnd = clean.size();
    clean.insert(clean.end(), std::size_t(rate / 2), 0.0f);
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 0.02f);
    std::vector<float> noisy = clean;
    for (float& v : noisy)
        v += noise(random);

    // Fed in the capture's uneven chunks (4096 frames at 48 kHz, converted).
    auto processor = WebRtcVoiceProcessor::create();
    ASSERT_TRUE(processor);
    std::vector<float> out;
    constexpr std::size_t chunk = 1365;
    for (std::size_t at = 0; at < noisy.size(); at += chunk) {
        const std::vector<float> part(noisy.begin() + long(at),
                                      noisy.begin() + long(std::min(at + chunk, noisy.size())));
        const std::vector<float> done = processor->process(part);
        out.insert(out.end(), done.begin(), done.end());
    }
    // Everything but the last partial frame has come out, in order and whole frames.
    EXPECT_EQ(out.size(), noisy.size() - noisy.size() % VoiceProcessor::frameSamples);

    // The middle of the pause, away from the words' edges.
    const std::size_t margin = std::size_t(rate * 3 / 10);
    const double noiseBefore = rms(noisy, pauseAt + margin, secondAt - margin);
    const double noiseAfter = rms(out, pauseAt + margin, secondAt - margin);
    EXPECT_LT(noiseAfter, noiseBefore * 0.5) << "before " << noiseBefore << ", after " << noiseAfter;

    // The words keep their strength (the gain control may raise them).
    const double wordsBefore = rms(noisy, firstAt, pauseAt) + rms(noisy, secondAt, secondEnd);
    const double wordsAfter = rms(out, firstAt, pauseAt) + rms(out, secondAt, secondEnd);
    EXPECT_GT(wordsAfter, wordsBefore * 0.5) << "before " << wordsBefore << ", after " << wordsAfter;
    // The speech stands out of the noise more than it did.
    EXPECT_GT(wordsAfter / noiseAfter, 2 * wordsBefore / noiseBefore);
}
