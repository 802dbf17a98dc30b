// The audio-thread cost of voice processing (WebRTC: high-pass filter, noise
// suppression, gain control) per 10 ms frame of 16 kHz mono input, and as a
// share of the frame's own duration.

#include "platform/WebRtcVoiceProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <random>

namespace {

// One second of a voice-like signal (a vowel's harmonics, switched on and off
// four times a second) under steady noise, in 10 ms frames.
std::vector<std::vector<float>> noisyFrames()
{
    std::mt19937 random(3);
    std::normal_distribution<float> noise(0.0f, 0.02f);
    std::vector<std::vector<float>> frames;
    for (int f = 0; f < 100; ++f) {
        std::vector<float> frame(VoiceProcessor::frameSamples);
        for (int i = 0; i < VoiceProcessor::frameSamples; ++i) {
            const double t = double(f * VoiceProcessor::frameSamples + i) / VoiceProcessor::sampleRate;
            const bool voiced = int(t * 8) % 2 == 0;
            double v = 0;
            if (voiced)
                for (int h = 1; h <= 5; ++h)
                    v += 0.08 / h * std::sin(2 * std::numbers::pi * 140.0 * h * t);
            frame[std::size_t(i)] = float(v) + noise(random);
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}

void perFrame(benchmark::State& state)
{
    auto processor = WebRtcVoiceProcessor::create();
    if (!processor) {
        state.SkipWithError("voice processing is not available");
        return;
    }
    const std::vector<std::vector<float>> frames = noisyFrames();
    std::size_t next = 0;
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::vector<float> out = processor->process(frames[next]);
        benchmark::DoNotOptimize(out.data());
        next = (next + 1) % frames.size();
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - began;
    const double frameSeconds = double(VoiceProcessor::frameSamples) / VoiceProcessor::sampleRate;
    state.counters["us_per_frame"] = 1e6 * spent.count() / double(state.iterations());
    state.counters["percent_of_frame"] = 100.0 * spent.count() / (double(state.iterations()) * frameSeconds);
}
BENCHMARK(perFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
