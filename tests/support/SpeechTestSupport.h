#pragma once

// Helpers of the speech tests: scripted detector and decoder, recordings made
// with espeak-ng at test time, and the tiny generated recogniser model.

#include "support/TestSupport.h"
#include "audio/SegmentDecoder.h"
#include "audio/VoiceDetector.h"
#include "base/Clock.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace SpeechTest {

// A detector that reports speech on the stream intervals [from, to) it was
// given: speech is "in progress" while the newest sample lies inside an
// interval, and the interval becomes a finished segment once the stream has
// passed `to`. The finished segment is [from, to) unless `reported` says otherwise.
class ScriptedDetector final : public VoiceDetector {
public:
    struct Interval {
        int64_t from;
        int64_t to;
        std::pair<int64_t, int64_t> reported{-1, -1};
    };
    struct Log {
        std::vector<int> windowSizes;
        int flushes = 0;
    };

    ScriptedDetector(std::vector<Interval> speech, std::shared_ptr<Log> log = {});

    void accept(const float* samples, int count) override;
    bool isEmpty() const override { return queue_.empty(); }
    bool isSpeechDetected() const override;
    VoiceSegment popFront() override;
    void flush() override;
    void reset() override {}

private:
    std::vector<Interval> speech_;
    size_t next_ = 0;   // first interval not yet finished
    std::vector<float> audio_;
    std::vector<VoiceSegment> queue_;
    std::shared_ptr<Log> log_;
};

// A decoder that answers from a function of the decoded sample count and, when
// given a clock, takes `costMs` of it.
class ScriptedDecoder final : public SegmentDecoder {
public:
    struct Log {
        std::vector<size_t> decodedSizes;
    };
    using Answer = std::function<DecodedText(size_t count)>;

    ScriptedDecoder(Answer answer, std::shared_ptr<Log> log = {}, ManualClock* clock = nullptr, qint64 costMs = 0)
        : answer_(std::move(answer)), log_(std::move(log)), clock_(clock), costMs_(costMs) {}

    DecodedText decode(const std::vector<float>& samples) override;

private:
    Answer answer_;
    std::shared_ptr<Log> log_;
    ManualClock* clock_;
    qint64 costMs_;
};

DecodedText fixed(const QString& lang, const QString& text);

// A recording of `text` by espeak-ng, read as 16 kHz mono; empty (with a
// failed assertion) when it cannot be made.
std::vector<float> speak(const QString& text, const QString& voice = QStringLiteral("en"), int wordsPerMinute = 160);

// Silence of `seconds`.
std::vector<float> silence(double seconds);

// `samples` without the near-silence at their end (espeak-ng leaves about a
// third of a second after the words), so that a pause is what the test makes it.
std::vector<float> withoutTrailingSilence(std::vector<float> samples);

// Writes 16 kHz mono samples as a 16-bit WAV file.
void writeWav(const QString& path, const std::vector<float>& samples);

// The folder of the registry packages (models/silero_vad.onnx lives there).
QString depsDir();
QString vadModelPath();

// Makes the tiny recogniser model into `modelsDir`/sense-voice and copies the
// detector model beside it; false (with a failed assertion) on failure.
bool makeModelsFolder(const QString& modelsDir);

// Makes a tiny speech-pack model of `kind` ("ctc" or "transducer") into
// `folder`; both decode any speech to "hello world".
bool makePackFolder(const QString& kind, const QString& folder);

// The built-in recognition model as resources/model-pins.tsv pins it (rows of
// kind "model"), read from the source tree.
struct PinnedModel {
    struct File {
        QString name;
        qint64 size = 0;
        QString sha256;
    };
    QString repository, revision;
    QList<File> files;

    // "<hub>/<repository>/resolve/<revision>/<file>" for each file.
    QStringList addresses(const QString& hub = QStringLiteral("https://huggingface.co")) const;
};
PinnedModel pinnedModel();

// The ways the built-in model's files can be missing from a complete models
// folder (as SpeechTest::makeModelsFolder makes it): the files removed, and
// the addresses a notice of them gives, those of the model's own missing
// files (none when only the voice-activity model is missing).
struct MissingModelFiles {
    const char* name;
    QStringList removed;   // paths below the models folder
    QStringList addresses;
    bool detector() const { return removed.contains(QStringLiteral("silero_vad.onnx")); }
};
QList<MissingModelFiles> missingModelFiles();

} // namespace SpeechTest
