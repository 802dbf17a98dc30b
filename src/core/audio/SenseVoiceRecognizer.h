#pragma once

#include "audio/SegmentDecoder.h"

#include <QRegularExpression>
#include <QString>

struct SherpaOnnxOfflineRecognizer;

// The built-in SenseVoice recogniser in the speech runtime; owns one recogniser handle.
class SenseVoiceRecognizer final : public SegmentDecoder {
public:
    // Throws EngineError when the runtime is not the expected version or the
    // model cannot be opened.
    SenseVoiceRecognizer(const QString& model, const QString& tokens, const QString& language, int threads);
    ~SenseVoiceRecognizer() override;

    SenseVoiceRecognizer(const SenseVoiceRecognizer&) = delete;
    SenseVoiceRecognizer& operator=(const SenseVoiceRecognizer&) = delete;

    // One decode; blocks the calling thread. Empty language and text when
    // nothing was recognised.
    DecodedText decode(const std::vector<float>& samples) override;

    // The model's inline tags, and a text of nothing but white space,
    // punctuation and symbols.
    static const QRegularExpression& tagRegex();
    static const QRegularExpression& noiseRegex();

    // The cleanup of a raw result: the language without "<|" and "|>", the text
    // without inline tags and empty when it is only noise.
    static DecodedText clean(const QString& rawLang, const QString& rawText);

private:
    const SherpaOnnxOfflineRecognizer* handle_ = nullptr;
};
