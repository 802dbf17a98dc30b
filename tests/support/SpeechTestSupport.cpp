#include "support/SpeechTestSupport.h"

#include "support/TestSupport.h"
#include "audio/AudioEncoder.h"
#include "audio/WavFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace SpeechTest {

ScriptedDetector::ScriptedDetector(std::vector<Interval> speech, std::shared_ptr<Log> log)
    : speech_(std::move(speech)), log_(std::move(log))
{
}

void ScriptedDetector::accept(const float* samples, int count)
{
    if (log_)
        log_->windowSizes.push_back(count);
    audio_.insert(audio_.end(), samples, samples + count);
    const int64_t pos = int64_t(audio_.size());
    // A loop, since one window can pass the end of several intervals, which must be listed in
    // order. For an interval from 1000 to 3000 and windows of 512, the sixth window brings the
    // count to 3072 and queues samples 1000 to 2999.
    while (next_ < speech_.size() && pos >= speech_[next_].to) {
        const Interval& i = speech_[next_];
        // An interval may report other bounds than its own; a negative first value means it does
        // not. The reported end must not lie beyond the audio received by then, as the copy below
        // reads up to it.
        const auto [a, b] = i.reported.first >= 0 ? i.reported : std::pair{i.from, i.to};
        queue_.push_back({a, std::vector<float>(audio_.begin() + a, audio_.begin() + b)});
        ++next_;
    }
}

bool ScriptedDetector::isSpeechDetected() const
{
    const int64_t pos = int64_t(audio_.size());
    // Both bounds are exclusive: at exactly `from` no speech sample has arrived yet, and at `to`
    // the segment is already queued.
    return next_ < speech_.size() && speech_[next_].from < pos && pos < speech_[next_].to;
}

VoiceSegment ScriptedDetector::popFront()
{
    // An empty queue gives a default segment.
    if (queue_.empty())
        return {};
    VoiceSegment front = std::move(queue_.front());
    queue_.erase(queue_.begin());
    return front;
}

void ScriptedDetector::flush()
{
    if (log_)
        ++log_->flushes;
    // Only an interval that is under way yields a segment, cut at the end of the audio and
    // starting at its own `from`, not at a reported bound. Moving `next_` on keeps it from being
    // queued again.
    if (!isSpeechDetected())
        return;
    const int64_t a = speech_[next_].from;
    queue_.push_back({a, std::vector<float>(audio_.begin() + a, audio_.end())});
    ++next_;
}

DecodedText ScriptedDecoder::decode(const std::vector<float>& samples)
{
    if (log_)
        log_->decodedSizes.push_back(samples.size());
    // The clock moves before the answer is made, so the decoding seems to have taken `costMs_`
    // without any real waiting.
    if (clock_)
        clock_->advance(costMs_);
    return answer_(samples.size());
}

DecodedText fixed(const QString& lang, const QString& text)
{
    return DecodedText{lang, text};
}

std::vector<float> speak(const QString& text, const QString& voice, int wordsPerMinute)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("speech.wav"));
    QProcess espeak;
    espeak.start(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), voice, QStringLiteral("-s"),
                                               QString::number(wordsPerMinute), QStringLiteral("-w"), wav, text});
    const bool done = espeak.waitForFinished(60000) && espeak.exitStatus() == QProcess::NormalExit
                      && espeak.exitCode() == 0;
    // A non-fatal check, because GoogleTest's fatal ones cannot be used in a function that returns
    // a value; the empty result tells the caller.
    EXPECT_TRUE(done) << "espeak-ng failed: " << espeak.readAllStandardError().toStdString();
    if (!done)
        return {};
    return WavFile::read16k(wav);
}

std::vector<float> silence(double seconds)
{
    // At 16000 samples a second, 0.5 seconds gives 8000 zeros; a fraction of a sample is dropped.
    return std::vector<float>(size_t(seconds * 16000), 0.0f);
}

std::vector<float> withoutTrailingSilence(std::vector<float> samples)
{
    const auto voiced = std::find_if(samples.rbegin(), samples.rend(), [](float x) { return std::abs(x) > 0.01f; });
    // `base()` of the reverse iterator points just past the last sample louder than 0.01, so that
    // sample stays: {0, 0.5, 0.005} becomes {0, 0.5}. If nothing is that loud, it is the beginning
    // and the result is empty.
    samples.erase(voiced.base(), samples.end());
    return samples;
}

void writeWav(const QString& path, const std::vector<float>& samples)
{
    QFile file(path);
    // A failure here leaves only this function; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(AudioEncoder::wav(samples, 16000));
}

QString depsDir()
{
    const QString env = qEnvironmentVariable("TAVRINO_DEPS_DIR");
    // The environment variable wins over the folder compiled in, and an empty value counts as
    // unset.
    return env.isEmpty() ? QStringLiteral(TAVRINO_DEPS_DIR) : env;
}

QString vadModelPath()
{
    return QDir(depsDir()).filePath(QStringLiteral("models/silero_vad.onnx"));
}

namespace {
bool runGenerator(const QStringList& arguments)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), arguments);
    const bool made = python.waitForFinished(60000) && python.exitStatus() == QProcess::NormalExit
                      && python.exitCode() == 0;
    EXPECT_TRUE(made) << "model generator failed: " << python.readAllStandardError().toStdString();
    return made;
}
} // namespace

bool makePackFolder(const QString& kind, const QString& folder)
{
    return runGenerator({TestSupport::fixturePath(QStringLiteral("audio/make_pack_models.py")), kind, folder});
}

bool makeModelsFolder(const QString& modelsDir)
{
    const bool made = runGenerator({TestSupport::fixturePath(QStringLiteral("audio/make_sense_voice_model.py")),
                                    QDir(modelsDir).filePath(QStringLiteral("sense-voice"))});
    // `QFile::copy` neither makes folders nor overwrites, so `modelsDir` must exist by now and
    // hold no detector yet. The copy is tried even if the generator failed, so both problems show
    // in one run.
    const bool copied = QFile::copy(vadModelPath(), QDir(modelsDir).filePath(QStringLiteral("silero_vad.onnx")));
    EXPECT_TRUE(copied) << "no detector model at " << vadModelPath().toStdString();
    return made && copied;
}

QStringList PinnedModel::addresses(const QString& hub) const
{
    QStringList urls;
    // Keeps the order of `files`, which `missingModelFiles()` relies on when it picks by index.
    for (const File& file : files)
        urls << QStringLiteral("%1/%2/resolve/%3/%4").arg(hub, repository, revision, file.name);
    return urls;
}

PinnedModel pinnedModel()
{
    PinnedModel model;
    const QString table = TestSupport::sourcePath(QStringLiteral("resources/model-pins.tsv"));
    for (const QString& line : QString::fromUtf8(TestSupport::readFile(table)).split(u'\n')) {
        const QStringList cells = line.split(u'\t');
        // Skips whatever is not a model row of exactly seven cells, such as the empty piece after
        // a final line break.
        if (cells.size() != 7 || cells[0] != u"model")
            continue;
        // The rows must agree on repository and revision, since the result holds one of each; a
        // differing row is reported and the last one read wins.
        EXPECT_TRUE(model.repository.isEmpty() || model.repository == cells[1]) << line.toStdString();
        EXPECT_TRUE(model.revision.isEmpty() || model.revision == cells[2]) << line.toStdString();
        model.repository = cells[1];
        model.revision = cells[2];
        model.files.append({cells[3], cells[4].toLongLong(), cells[5]});
    }
    EXPECT_EQ(model.files.size(), 2) << "model rows in " << table.toStdString();
    return model;
}

QList<MissingModelFiles> missingModelFiles()
{
    const QStringList addresses = pinnedModel().addresses();
    const QString model = QStringLiteral("sense-voice/model.int8.onnx"), tokens = QStringLiteral("sense-voice/tokens.txt"),
                  detector = QStringLiteral("silero_vad.onnx");
    // Each entry pairs the files to remove with the downloads that should follow. Index 1 is the
    // tokens file, so the table must list the model before the tokens; `value(1)` gives an empty
    // string if the row is absent. The detector has no address here, so its absence alone expects
    // no download.
    return {
        {"only the voice-activity model (started without the run command)", {detector}, {}},
        {"only the model's files", {model, tokens}, addresses},
        {"only the tokens", {tokens}, {addresses.value(1)}},
        {"the tokens and the voice-activity model", {tokens, detector}, {addresses.value(1)}},
        {"everything", {model, tokens, detector}, addresses},
    };
}

} // namespace SpeechTest
