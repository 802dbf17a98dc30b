#pragma once

// A run of another program, or of the benchmark itself for a leg of its own
// in a fresh process, whose output is a figure: a run that fails, or is
// still running when its time is up, stops the benchmark with exit 1,
// naming it. What it printed then is no figure, and a run that never ends
// would hold the benchmark up for good.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

// The longest a generated model's writing may take (a few minutes for the
// full-size shapes).
constexpr int kModelWriteLimitMs = 30 * 60 * 1000;

// The standard output of `program` run with `arguments` (its standard error
// goes to the benchmark's; with `forwardAll`, its standard output too, and
// nothing is kept).
inline QByteArray childOutput(const QString& program, const QStringList& arguments, int limitMs,
                              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                              bool forwardAll = false)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(forwardAll ? QProcess::ForwardedChannels : QProcess::ForwardedErrorChannel);
    child.start(program, arguments);
    const QString named = program + u' ' + arguments.join(u' ');
    if (!child.waitForFinished(limitMs)) {
        const bool running = child.state() != QProcess::NotRunning;
        child.kill();
        child.waitForFinished(5000);
        std::fprintf(stderr, "%s: %s\n", qPrintable(named),
                     running ? qPrintable(QStringLiteral("still running after %1 s").arg(limitMs / 1000))
                             : "did not start");
        std::exit(1);
    }
    const QByteArray printed = child.readAllStandardOutput();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "%s: failed (%s)\n", qPrintable(named), printed.trimmed().constData());
        std::exit(1);
    }
    return printed;
}
