#pragma once

#include <QString>

#include <vector>

struct DecodedText {
    QString lang;   // language code without tags, "" when unknown
    QString text;   // cleaned text, "" when nothing was recognised
};

// Turns 16 kHz mono samples into text. The real one is SenseVoiceRecognizer;
// tests script their own.
class SegmentDecoder {
public:
    virtual ~SegmentDecoder() = default;
    virtual DecodedText decode(const std::vector<float>& samples) = 0;
};
