#pragma once

// A run of another program, or of the benchmark itself for a leg of its own
// in a fresh process, whose output is a figure: a run that fails, or is
// still running when its time is up, stops the benchmark (stopRun), naming
// it. What it printed then is no figure, and a run that never ends
// would hold the benchmark up for good.

#include "StopRun.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <cstdio>
#include <initializer_list>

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
        stopRun(named + (running ? QStringLiteral(": still running after %1 s").arg(limitMs / 1000)
                                 : QStringLiteral(": did not start")));
    }
    const QByteArray printed = child.readAllStandardOutput();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        stopRun(named + QStringLiteral(": failed (%1)").arg(QString::fromLocal8Bit(printed.trimmed())));
    return printed;
}

// In a child run: prints its figures on one line, as childFigures reads them.
// Always with a decimal point: the application object takes the
// environment's locale, in which printf's "%.1f" writes "72,8" where
// LC_NUMERIC is a decimal-comma one.
inline void printFigures(std::initializer_list<double> figures)
{
    QByteArray line;
    for (const double figure : figures)
        line += (line.isEmpty() ? "" : " ") + QByteArray::number(figure, 'f', 1);
    std::printf("%s\n", line.constData());
}

// The `count` numbers a run (childOutput) printed on its one line. A run
// that printed anything else stops the benchmark: what it printed is no
// figure.
inline QList<double> childFigures(const QString& program, const QStringList& arguments, qsizetype count, int limitMs,
                                  const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    const QString printed = QString::fromLatin1(childOutput(program, arguments, limitMs, environment)).trimmed();
    const QStringList words = printed.split(u' ', Qt::SkipEmptyParts);
    QList<double> figures;
    for (const QString& word : words) {
        bool ok = false;
        const double figure = word.toDouble(&ok);
        if (!ok)
            break;
        figures.append(figure);
    }
    if (figures.size() != count || words.size() != count)
        stopRun(program + u' ' + arguments.join(u' ') + QStringLiteral(": printed no figures (%1)").arg(printed));
    return figures;
}
