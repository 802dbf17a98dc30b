#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace TestSupport {

// Copies this process's sanitizer settings into `env`: a program a test starts
// in an environment of its own (built with the sanitizers, as in
// scripts/test-sanitized) then writes its reports where this one does and
// reads the same suppressions. Nothing happens in a plain build.
inline void keepSanitizerOptions(QProcessEnvironment& env)
{
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (qEnvironmentVariableIsSet(name))
            env.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
    }
}

} // namespace TestSupport
