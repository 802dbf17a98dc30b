#pragma once

#include "audio/ExtraRecognizer.h"
#include "base/SerialQueue.h"
#include "packs/SpeechPackInfo.h"

#include <QString>

#include <memory>

struct SherpaOnnxOfflineRecognizer;

// The recogniser of an installed speech pack in the speech runtime. One object
// serves every language of its pack; it reports no language. Calls to
// recognize() are decoded one at a time, in the order they were made, on the
// object's own queue "Tavrino.extraASR". Always held by a shared_ptr: a queued
// segment keeps the recogniser alive until it has been decoded.
class SherpaExtraRecognizer final : public ExtraRecognizer,
                                    public std::enable_shared_from_this<SherpaExtraRecognizer> {
public:
    // Opens the pack's model files in `directory` (the installed pack's
    // folder). Throws EngineError when a file is missing ("模型文件缺失：" and
    // the first missing file name), when the model checker rejects the model,
    // or when the runtime refuses it ("识别模型加载失败：" and the folder's
    // name). Blocks the calling thread while the model is checked and loaded.
    static std::shared_ptr<SherpaExtraRecognizer> make(SpeechPackInfo::Engine engine, const QString& directory,
                                                       int threads);
    ~SherpaExtraRecognizer() override;

    SherpaExtraRecognizer(const SherpaExtraRecognizer&) = delete;
    SherpaExtraRecognizer& operator=(const SherpaExtraRecognizer&) = delete;

    void recognize(std::vector<float> samples, std::function<void(QString)> completion) override;

    // One decode on the calling thread: the cleaned text, "" for nothing.
    QString decode(const std::vector<float>& samples) const;

private:
    struct Private {};

public:
    SherpaExtraRecognizer(Private, const SherpaOnnxOfflineRecognizer* handle);

private:
    const SherpaOnnxOfflineRecognizer* handle_;
    SerialQueue queue_{QStringLiteral("Tavrino.extraASR")};
};
