#pragma once

#include <QString>

#include <optional>

// The application's fixed folders (paths, nothing is created here).
namespace Paths {

// `Tavrino` in the user's XDG data folder; worked out once.
QString support();

// The folder of the built-in speech model files, chosen on each call: the
// support folder's `models` when the model files are all there, else the
// installed resources' `models` when they are all there, else the support
// folder's `models`.
QString models();
// The same choice over given folders (`resources` absent = none installed).
QString models(const QString& support, const std::optional<QString>& resources);
// True when `folder` holds the built-in model files: the missing-files test
// of the model paths built on it (`sense-voice/` with `model.int8.onnx` or
// `model.onnx` and `tokens.txt`, and `silero_vad.onnx`) finds nothing.
bool hasModelFiles(const QString& folder);

// The installed resources folder (`../share/Tavrino` beside the executable's
// folder), when there is one.
std::optional<QString> resources();

// The Documents folder with "<appName> 字幕记录" appended (not localised);
// without an argument the branding configuration's `appName`.
QString defaultTranscriptFolder();
QString defaultTranscriptFolder(const QString& appName);

} // namespace Paths
