#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The application's freedesktop desktop entry, the form a launcher, dash or
// task bar knows a program by: written under the user's data folder
// (applications/<id>.desktop) with the brand's logo in the hicolor icon
// theme. Its actions are the dock menu's items; choosing one starts the
// program with "--action <name>" (or "--action=<name>"), which a running instance receives through
// the single-instance channel. Hidden from the launcher (NoDisplay) while the
// application is not to be shown there.
namespace DesktopEntry {

// The actions, by the name they carry on the command line.
inline const QString start = QStringLiteral("start");
inline const QString pause = QStringLiteral("pause");
inline const QString controlPanel = QStringLiteral("control-panel");
inline const QString settings = QStringLiteral("settings");
const QStringList& actions();

// The command-line switch that names an action, as "--action NAME" or
// "--action=NAME".
inline const QString actionSwitch = QStringLiteral("--action");
// The switch standing at `arguments[i]`, in either form: the name it gives
// (none when "--action" ends the line) and how many arguments it spans.
struct ActionSwitch {
    std::optional<QString> name;
    qsizetype span = 1;
};
std::optional<ActionSwitch> actionAt(const QStringList& arguments, qsizetype i);
// The action named on a command line (the first switch decides); none
// without one or for an unknown name.
std::optional<QString> actionIn(const QStringList& arguments);

// The entry's file name without ".desktop" (reverse-domain, from the brand),
// also the icon's name and the desktop file name windows are matched by.
QString id();

// One argument of an Exec line, quoted where it needs it.
QString execArgument(const QString& argument);

// The entry's text for `program`, visible in the launcher or hidden, with
// names in the current interface language.
QString text(const QString& program, bool visible);

// Writes the entry and the icon under `dataHome` (the XDG data folder) when
// they differ from what is there; false when a file could not be written.
bool install(const QString& dataHome, const QString& program, bool visible);

QString entryPath(const QString& dataHome);
QString iconPath(const QString& dataHome);

} // namespace DesktopEntry
