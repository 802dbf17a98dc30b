#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

// Helpers shared by the test programs.
namespace TestSupport {

QString sourcePath(const QString& relative);   // below the project root
QString fixturePath(const QString& relative);  // below tests/fixtures
QByteArray readFile(const QString& path);

// Processes Qt events until `done` is true or `timeoutMs` passes; returns `done()`.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// True when `program` is on PATH.
bool haveProgram(const QString& program);

// A loopback port that nothing listened on a moment ago.
quint16 freePort();

} // namespace TestSupport
