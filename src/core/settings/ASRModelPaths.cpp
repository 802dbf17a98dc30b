/*
 * Derives the model paths once, at construction, while missingFiles looks at the disk on each
 * call.
 */
#include "settings/ASRModelPaths.h"

#include <QDir>
#include <QFileInfo>

ASRModelPaths::ASRModelPaths(const QString& modelsDir)
{
    const QDir models(modelsDir);
    const QDir senseVoice(models.filePath(QStringLiteral("sense-voice")));
    const QString int8 = senseVoice.filePath(QStringLiteral("model.int8.onnx"));
    // The choice is not made again later; with neither file present the path is model.onnx, which
    // missingFiles then reports.
    senseVoiceModel = QFileInfo(int8).isFile() ? int8 : senseVoice.filePath(QStringLiteral("model.onnx"));
    tokens = senseVoice.filePath(QStringLiteral("tokens.txt"));
    vad = models.filePath(QStringLiteral("silero_vad.onnx"));
}

QStringList ASRModelPaths::missingFiles() const
{
    QStringList missing;
    for (const QString& path : {senseVoiceModel, tokens, vad}) {
        if (!QFileInfo(path).isFile())
            missing << path;
    }
    return missing;
}
