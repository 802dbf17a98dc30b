#pragma once

#include <QString>

// The tuning of one speech pipeline; the controller fills it from the settings.
struct SpeechOptions {
    int threads = 2;                 // recogniser threads
    double partialInterval = 1.0;    // base seconds between partial results; <= 0: none
    float minSilence = 0.5f;         // seconds of silence that end a segment
    float softSegment = 5.0f;        // seconds of speech before a soft split is tried; <= 0: never
    float maxSegment = 15.0f;        // longest segment the detector lets through; sizes the history
    float vadThreshold = 0.5f;       // speech-probability threshold of the detector
    QString language = QStringLiteral("auto");  // "auto", "zh", "yue", "en", "ja" or "ko"
    bool recognizeLocally = true;    // false: finals carry the audio only
    bool keepUnrecognized = false;   // also deliver finals the built-in model did not accept
};
