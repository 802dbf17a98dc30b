#pragma once

#include <QString>
#include <QStringList>

// The file paths of the built-in models.
struct ASRModelPaths {
    QString senseVoiceModel;  // recogniser model
    QString tokens;           // its tokens file
    QString vad;              // voice-activity model

    ASRModelPaths(QString senseVoiceModel, QString tokens, QString vad)
        : senseVoiceModel(std::move(senseVoiceModel)), tokens(std::move(tokens)), vad(std::move(vad)) {}

    // "sense-voice/model.int8.onnx" (else "sense-voice/model.onnx"),
    // "sense-voice/tokens.txt" and "silero_vad.onnx" in the models folder.
    explicit ASRModelPaths(const QString& modelsDir);

    // The paths with no file, in the order model, tokens, detector; empty when complete.
    QStringList missingFiles() const;
};
