#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The program's own command line, read before anything starts: the usage
// and the version are printed without a display, a settings store or the
// running instance being involved, and a line the program does not
// understand is refused instead of being handed to the running instance.
// Qt's own options (-platform, -display, -session, ...) pass on to Qt.
namespace CommandLine {

// Tells a relaunched instance which process it replaces (followed by that
// process's id); the program gives it to itself, so the usage does not list it.
inline const QString afterPid = QStringLiteral("--after-pid");

// What a command line asks for.
enum class Request { run, help, version, refused };

struct Reading {
    Request request = Request::run;
    QString problem;   // with `refused`: what is wrong, for the error line
};

// Reads `arguments` (without the program's own name). The first of a help,
// a version or a fault decides.
Reading read(const QStringList& arguments);

// The usage text for `program` (the name it was started by): the options and
// the actions of the desktop entry.
QString usage(const QString& program);

// "<name> <version>".
QString versionLine();

// Answers a command line that does not start the program: the usage or the
// version on standard output (status 0), or the fault and the usage on
// standard error (status 2). None when the program is to run.
std::optional<int> answer(int argc, char** argv);

} // namespace CommandLine
