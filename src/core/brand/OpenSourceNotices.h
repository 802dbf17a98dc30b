#pragma once

#include <QList>
#include <QString>

// One open-source component whose licence notice the settings window shows.
struct OpenSourceNotice {
    QString id;
    QString name;
    QString author;
    QString license;
    QString url;
    bool macOnly = false;   // applies to the desktop build only
    QString text;           // the full notice: copyright lines and licence text

    bool operator==(const OpenSourceNotice&) const = default;
};

// The components this build ships, uses or runs, with their notices.
namespace OpenSourceNotices {

const QList<OpenSourceNotice>& all();
// The notices of this build (every row, desktop-only rows included).
const QList<OpenSourceNotice>& current();

} // namespace OpenSourceNotices
