#pragma once

// What the application needs around the speech runtime's raw calls: the
// version check, the lock around its create calls, and the check of model
// files in a separate process.

#include "audio/SherpaOnnx.h"

#include <QString>
#include <QStringList>

#include <mutex>
#include <string>
#include <vector>

namespace SherpaOnnx {

// Empty when the loaded runtime is the expected version, else the user-facing
// message. The library's version is read once.
QString checkRuntime();

// Serialises the runtime's create calls and the model checks.
std::mutex& createMutex();

// The runtime ends the whole process (or aborts) on some malformed model
// files, so every model file is first opened by the model checker program
// (src/tools/model-check) in a process of its own.

// Where the checker program is looked for, in order: beside the application's
// executable, in ../libexec/tavrino beside it, and in the build tree.
QStringList modelCheckerCandidates();

// The first candidate that is an executable file; empty when there is none.
QString findModelChecker();

enum class ModelCheckResult {
    Passed,
    Rejected,        // refused the model, was ended by the runtime, crashed or ran past the limit
    CheckerFailed,   // could not start, did not understand its arguments or found another runtime
};

// Runs `program` with `arguments` (no shell; arguments are handed over in the
// file-system encoding) and waits up to `timeoutMs`; a
// checker still running then is killed and counts as a rejection.
ModelCheckResult runModelChecker(const QString& program, const QStringList& arguments, int timeoutMs);

// A generous limit: a large model takes seconds to open on a slow machine, and
// the limit only guards against a check that is truly stuck.
inline constexpr int modelCheckTimeoutMs = 180'000;

// Passes when `files` passed the check before, at this start or an earlier
// one, and are unchanged since (ModelCheckRecord), or pass it now with
// `arguments` (ModelCheck::arguments() of the setup). Throws
// EngineError(`rejectedMessage`) when the checker rejects them, and an
// EngineError about the checker when it is missing or cannot run.
// Call with createMutex() held.
void checkModelFiles(const QStringList& files, const std::vector<std::string>& arguments, const QString& rejectedMessage,
                     const QString& program = findModelChecker());

} // namespace SherpaOnnx
