// The audio-thread cost of one 4096-frame input buffer (48 kHz, 4 channels,
// converted to 16 kHz mono) through a running MicCapture, as a share of the
// buffer's own duration, and the converter's drift over an hour of input.

#include "audio/MicCapture.h"
#include "audio/Resampler.h"
#include "audio/AudioInputEngine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>

namespace {

constexpr double inputRate = 48000;
constexpr int inputChannels = 4;
constexpr int frames = MicCapture::bufferFrames;

// An input that hands the capture whatever the benchmark delivers.
class BenchEngine : public AudioInputEngine {
public:
    Tap tap;
    std::unique_ptr<VoiceProcessor> makeVoiceProcessor() override { return nullptr; }
    std::vector<AudioDevice> inputs() override { return {}; }
    std::optional<AudioDevice> defaultInput() override { return std::nullopt; }
    bool hasInputUnit() override { return true; }
    int selectDevice(const AudioDevice&) override { return 0; }
    AudioFormat inputFormat() override { return AudioFormat{inputRate, inputChannels, true}; }
    void installTap(int, Tap t) override { tap = std::move(t); }
    void removeTap() override { tap = nullptr; }
    void observeConfigurationChanges(std::function<void()>) override {}
    void removeObservation() override {}
    std::optional<AudioEngineError> start() override { return std::nullopt; }
    void stop() override {}
    std::optional<AudioDevice> currentDevice() override { return std::nullopt; }
};

// Consecutive buffers of a 48 kHz 4-channel signal (a tone on every channel).
AudioBuffer inputBuffer(long index)
{
    AudioBuffer b{AudioFormat{inputRate, inputChannels, true}, frames, {}};
    b.samples.resize(std::size_t(frames) * inputChannels);
    for (int f = 0; f < frames; ++f) {
        const double t = double(index * frames + f) / inputRate;
        for (int c = 0; c < inputChannels; ++c)
            b.samples[std::size_t(f * inputChannels + c)] = float(0.3 * std::sin(2 * std::numbers::pi * (220.0 * (c + 1)) * t));
    }
    return b;
}

void perBuffer(benchmark::State& state)
{
    const int channel = int(state.range(0));
    auto engine = std::make_unique<BenchEngine>();
    BenchEngine* input = engine.get();
    MicCapture capture(std::move(engine));
    std::size_t out = 0;
    capture.setOnSamples([&](std::vector<float> s) { out += s.size(); });
    if (!capture.startNow(std::nullopt, channel, false).ok()) {
        state.SkipWithError("capture did not start");
        return;
    }
    std::vector<AudioBuffer> buffers;
    for (long i = 0; i < 16; ++i)
        buffers.push_back(inputBuffer(i));
    std::size_t next = 0;
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) {
        input->tap(buffers[next]);
        next = (next + 1) % buffers.size();
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - began;
    benchmark::DoNotOptimize(out);
    // The share of the buffer's duration spent on the audio thread, in percent.
    const double bufferSeconds = frames / inputRate;
    state.counters["percent_of_buffer"] = 100.0 * spent.count() / (double(state.iterations()) * bufferSeconds);
    capture.stop();
}
BENCHMARK(perBuffer)->Arg(3)->Arg(0)->ArgName("channel")->Unit(benchmark::kMicrosecond);

// Output against the exact share of the input, after state.range(0) minutes;
// the same shortfall after one minute and after an hour is the converter's
// constant filter delay, not drift.
void drift(benchmark::State& state)
{
    const long buffers = long(60 * state.range(0) * inputRate) / frames; // in whole buffers
    const AudioBuffer base = inputBuffer(0);
    for (auto _ : state) {
        Resampler resampler;
        std::size_t out = 0;
        AudioBuffer mono{AudioFormat{inputRate, 1, false}, frames, std::vector<float>(base.samples.begin(), base.samples.begin() + frames)};
        for (long i = 0; i < buffers; ++i)
            out += resampler.convert(mono).size();
        const double expected = double(buffers) * frames * 16000.0 / inputRate;
        state.counters["input_seconds"] = double(buffers) * frames / inputRate;
        state.counters["samples_out"] = double(out);
        state.counters["samples_expected"] = expected;
        state.counters["drift_samples"] = double(out) - expected;
    }
}
BENCHMARK(drift)->Arg(1)->Arg(10)->Arg(30)->Arg(60)->ArgName("minutes")->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
