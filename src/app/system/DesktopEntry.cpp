/*
 * Builds the text of a freedesktop desktop entry, writes it with its icon under a data folder, and
 * reads the action switch back from a command line. install renders the icon, gets the entry from
 * text and hands both to writeIfChanged. The names in actions() serve both directions: text puts
 * them into the action groups and their Exec lines, and actionIn accepts no others. The entry's
 * file name, the icon's file name and the Icon key all come from id(), which is how a desktop
 * finds one from the other.
 */
#include "system/DesktopEntry.h"

#include "base/FileWrite.h"
#include "base/Localized.h"
#include "brand/Brand.h"
#include "system/AppIcon.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kIconSide = 256;

// A value of a desktop entry's key, escaped as the format's strings are.
QString entryValue(QString value)
{
    // Backslashes go first; replaced later, they would double the ones the next lines put in. A
    // line break turns into the two characters \n, so a value cannot end its line and begin
    // another key.
    value.replace(u'\\', QStringLiteral("\\\\"));
    value.replace(u'\n', QStringLiteral("\\n"));
    value.replace(u'\t', QStringLiteral("\\t"));
    value.replace(u'\r', QStringLiteral("\\r"));
    return value;
}

QString actionName(const QString& action)
{
    if (action == DesktopEntry::start)
        return Localized::text("开始识别");
    if (action == DesktopEntry::pause)
        return Localized::text("暂停识别");
    // A name that matches none of the three gets the settings label, so a further entry in
    // actions() needs a branch here.
    if (action == DesktopEntry::controlPanel)
        return Localized::text("现场控制台…");
    return Localized::text("设置…");
}

bool writeIfChanged(const QString& path, const QByteArray& bytes)
{
    QFile existing(path);
    // A file that cannot be opened counts as different and goes on to the write. True therefore
    // means the bytes are in place, whether or not anything was written.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
        return true;
    existing.close();
    QDir().mkpath(QFileInfo(path).path());
    return FileWrite::replace(path, bytes).isEmpty();
}

} // namespace

namespace DesktopEntry {

const QStringList& actions()
{
    static const QStringList names{start, pause, controlPanel, settings};
    return names;
}

std::optional<ActionSwitch> actionAt(const QStringList& arguments, qsizetype i)
{
    const QString& argument = arguments.at(i);
    if (argument == actionSwitch) {
        // A switch that ends the line has no name and spans one argument, so a caller stepping by
        // the span stays inside the list.
        if (i + 1 >= arguments.size())
            return ActionSwitch{};
        return ActionSwitch{arguments.at(i + 1), 2};
    }
    // The size test keeps at() inside the string. "--action=pause" has '=' at index 8 and yields
    // "pause"; "--actions" is not the switch, and "--action=" yields an empty name, not a missing
    // one.
    if (argument.startsWith(actionSwitch) && argument.size() > actionSwitch.size()
        && argument.at(actionSwitch.size()) == u'=')
        return ActionSwitch{argument.mid(actionSwitch.size() + 1), 1};
    return std::nullopt;
}

std::optional<QString> actionIn(const QStringList& arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (const std::optional<ActionSwitch> found = actionAt(arguments, i)) {
            if (found->name && actions().contains(*found->name))
                return found->name;
            // An unknown or missing name ends the search too: "--action foo --action pause" gives
            // none.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

QString id()
{
    return Brand::current().macBundleId;
}

// Every character that gets a backslash is also in the reserved list, so a backslash is never
// added without the quotes. /opt/my app/50% becomes "/opt/my app/50%%", and an empty argument
// becomes a pair of quotes.
QString execArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString quoted;
    bool needsQuotes = argument.isEmpty();
    for (const QChar c : argument) {
        if (reserved.contains(c))
            needsQuotes = true;
        // Inside quotes these four take a backslash.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // A percent sign would be read as a field code.
    quoted.replace(u'%', QStringLiteral("%%"));
    return needsQuotes ? u'"' + quoted + u'"' : quoted;
}

QString text(const QString& program, bool visible)
{
    const Brand& brand = Brand::current();
    const QString exec = execArgument(program);
    QString out;
    out += QStringLiteral("[Desktop Entry]\n");
    out += QStringLiteral("Type=Application\n");
    // The newest version the validators of current desktops know (1.5 is
    // refused by some); nothing here needs a later one.
    out += QStringLiteral("Version=1.4\n");
    out += QStringLiteral("Name=") + entryValue(brand.appName) + u'\n';
    // The second layer of escaping: execArgument quoted for the command line, entryValue escapes
    // for the file. One backslash in the path ends up as four.
    out += QStringLiteral("Exec=") + entryValue(exec) + u'\n';
    out += QStringLiteral("Icon=") + entryValue(id()) + u'\n';
    out += QStringLiteral("Terminal=false\n");
    out += QStringLiteral("Categories=AudioVideo;Audio;\n");
    out += QStringLiteral("StartupNotify=true\n");
    out += QStringLiteral("StartupWMClass=") + entryValue(QFileInfo(program).fileName()) + u'\n';
    out += QStringLiteral("NoDisplay=") + (visible ? QStringLiteral("false") : QStringLiteral("true")) + u'\n';
    out += QStringLiteral("Actions=") + actions().join(u';') + QStringLiteral(";\n");
    for (const QString& action : actions()) {
        out += QStringLiteral("\n[Desktop Action ") + action + QStringLiteral("]\n");
        out += QStringLiteral("Name=") + entryValue(actionName(action)) + u'\n';
        // The switch and the action follow the quoted program as separate arguments; they hold no
        // reserved characters and need no quoting.
        out += QStringLiteral("Exec=") + entryValue(exec + u' ' + actionSwitch + u' ' + action) + u'\n';
    }
    return out;
}

QString entryPath(const QString& dataHome)
{
    return QDir(dataHome).filePath(QStringLiteral("applications/") + id() + QStringLiteral(".desktop"));
}

QString iconPath(const QString& dataHome)
{
    // arg fills both %1 marks, giving 256x256, before the id is appended, so the id's own text is
    // not searched for marks.
    return QDir(dataHome).filePath(QStringLiteral("icons/hicolor/%1x%1/apps/").arg(kIconSide) + id()
                                   + QStringLiteral(".png"));
}

bool install(const QString& dataHome, const QString& program, bool visible)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    const bool iconMade = AppIcon::image(kIconSide).save(&buffer, "PNG");
    const bool iconWritten = iconMade && writeIfChanged(iconPath(dataHome), png);
    // The write stands before iconWritten so that a failed icon does not keep the entry from being
    // written.
    return writeIfChanged(entryPath(dataHome), text(program, visible).toUtf8()) && iconWritten;
}

} // namespace DesktopEntry
