/*
 * Turns the command line into one of four outcomes: run, print the help, print the version, or
 * refuse with a reason. The raw arguments are converted to strings without the program's name,
 * then walked from left to right until one settles the outcome or the list ends. Nothing is
 * carried out here: an action, a process id or an option of Qt's is only checked for form and
 * stepped over. The caller receives either an exit code, with the text already printed, or no
 * value, which means that start-up goes on.
 */
#include "system/CommandLine.h"

#include "brand/Brand.h"
#include "system/DesktopEntry.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {

// Qt's own options, read by Qt itself when the application is made (with one
// dash or two): those that take the next argument as their value, and those
// that stand alone.
const QStringList kQtOptionsWithValue{
    QStringLiteral("-platform"),    QStringLiteral("-platformpluginpath"), QStringLiteral("-platformtheme"),
    QStringLiteral("-plugin"),      QStringLiteral("-qwindowgeometry"),    QStringLiteral("-geometry"),
    QStringLiteral("-qwindowicon"), QStringLiteral("-icon"),               QStringLiteral("-qwindowtitle"),
    QStringLiteral("-title"),       QStringLiteral("-session"),            QStringLiteral("-display"),
    QStringLiteral("-name"),        QStringLiteral("-style"),              QStringLiteral("-stylesheet"),
};
const QStringList kQtFlags{
    QStringLiteral("-reverse"), QStringLiteral("-widgetcount"), QStringLiteral("-nograb"),
    QStringLiteral("-dograb"),  QStringLiteral("-sync"),        QStringLiteral("-testability"),
};
// Qt's options that carry their value after "=".
const QStringList kQtOptionsWithEquals{
    QStringLiteral("-style="), QStringLiteral("-stylesheet="), QStringLiteral("-qmljsdebugger="),
};

// What each action of the desktop entry does, for the usage.
QString actionSummary(const QString& action)
{
    if (action == DesktopEntry::start)
        return QStringLiteral("start recognition");
    if (action == DesktopEntry::pause)
        return QStringLiteral("pause recognition");
    if (action == DesktopEntry::controlPanel)
        return QStringLiteral("open the control panel");
    // Also the answer for any name not matched above, so an action newly added to the desktop
    // entry needs its own branch or the usage describes it as opening the settings.
    return QStringLiteral("open the settings");
}

CommandLine::Reading refuse(const QString& problem)
{
    return {CommandLine::Request::refused, problem};
}

// An empty result means the action is known; a value is the refusal to hand back.
std::optional<CommandLine::Reading> checkAction(const QString& action)
{
    if (DesktopEntry::actions().contains(action))
        return std::nullopt;
    return refuse(QStringLiteral("unknown action '%1'").arg(action));
}

} // namespace

namespace CommandLine {

// The first argument that settles the matter wins: "--help --bogus" gives the help, "--bogus
// --help" a refusal.
Reading read(const QStringList& arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == u"-h" || argument == u"--help")
            return {Request::help, {}};
        if (argument == u"--version")
            return {Request::version, {}};
        if (const std::optional<DesktopEntry::ActionSwitch> action = DesktopEntry::actionAt(arguments, i)) {
            if (!action->name)
                return refuse(QStringLiteral("%1 needs the name of an action").arg(argument));
            if (auto fault = checkAction(*action->name))
                return *fault;
            // The loop's own step adds the last one: an action spanning two arguments at i = 0
            // adds 1 here, and the next turn begins at 2.
            i += action->span - 1;
            continue;
        }
        if (argument == afterPid) {
            bool number = false;
            // The bounds test must come first, since at() needs a valid index. Text that is no
            // number converts to 0, so "abc", "0" and "-5" are all refused.
            if (i + 1 >= arguments.size() || arguments.at(i + 1).toLongLong(&number) <= 0 || !number)
                return refuse(QStringLiteral("%1 needs a process id").arg(argument));
            ++i;
            continue;
        }
        // Qt reads its options with one dash or two.
        const QString qt = argument.startsWith(QStringLiteral("--")) ? argument.mid(1) : argument;
        if (kQtOptionsWithValue.contains(qt)) {
            if (i + 1 >= arguments.size())
                return refuse(QStringLiteral("%1 needs a value").arg(argument));
            // The value is skipped unread, whatever it looks like: "-title --help" runs the
            // program and prints no help.
            ++i;
            continue;
        }
        // Options with "=" match by their beginning, so "--style=fusion", shortened to
        // "-style=fusion", passes whatever its value.
        if (kQtFlags.contains(qt)
            || std::any_of(kQtOptionsWithEquals.begin(), kQtOptionsWithEquals.end(),
                           [&](const QString& prefix) { return qt.startsWith(prefix); }))
            continue;
        // A lone "-" is not taken for an option and is refused below as an unexpected argument.
        if (argument.startsWith(u'-') && argument.size() > 1)
            return refuse(QStringLiteral("unknown option '%1'").arg(argument));
        return refuse(QStringLiteral("unexpected argument '%1'").arg(argument));
    }
    return {Request::run, {}};
}

QString usage(const QString& program)
{
    const QString name = Brand::current().appName;
    // One arg() call fills both places in a single pass, so a "%2" within the program's name stays
    // as it is.
    QString text = QStringLiteral("Usage: %1 [--action ACTION]\n"
                                  "Starts %2, or brings its running instance forward.\n"
                                  "\n"
                                  "Options:\n"
                                  "  --action ACTION, --action=ACTION\n"
                                  "                   do ACTION in the running instance, or in this one once it runs\n"
                                  "  -h, --help       print this help and exit\n"
                                  "  --version        print the version and exit\n"
                                  "\n"
                                  "Actions (also in the desktop entry's menu):\n")
                       .arg(program, name);
    // Padding never shortens: a name of 15 characters or more would run straight into its summary.
    for (const QString& action : DesktopEntry::actions())
        text += QStringLiteral("  %1%2\n").arg(action.leftJustified(15), actionSummary(action));
    text += QStringLiteral("\nQt's own options (-platform, -display, -style, ...) are passed on to Qt.\n");
    return text;
}

QString versionLine()
{
    // The version macro must expand to a string literal, as QStringLiteral accepts nothing else.
    return Brand::current().appName + u' ' + QStringLiteral(TAVRINO_VERSION);
}

// Gives 0 after the help or version on standard output, 2 after a refusal on standard error, and
// no value when the program should run.
std::optional<int> answer(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const QString program = argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName() : QString();
    const Reading reading = read(arguments);
    switch (reading.request) {
    case Request::run:
        return std::nullopt;
    case Request::help:
        // The converted bytes are a temporary that lives until the end of this statement, so the
        // pointer must not be kept beyond the call.
        std::fputs(usage(program).toLocal8Bit().constData(), stdout);
        return 0;
    case Request::version:
        std::fprintf(stdout, "%s\n", versionLine().toLocal8Bit().constData());
        return 0;
    case Request::refused:
        std::fprintf(stderr, "%s: %s\n\n%s", program.toLocal8Bit().constData(), reading.problem.toLocal8Bit().constData(),
                     usage(program).toLocal8Bit().constData());
        return 2;
    }
    return std::nullopt;
}

} // namespace CommandLine
