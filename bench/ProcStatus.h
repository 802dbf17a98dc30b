#pragma once

// A figure of a process or a thread as the kernel reports it in a status
// file of /proc: the number after `field` on its line ("VmRSS", "VmHWM":
// KiB; "voluntary_ctxt_switches": a count); -1 when it cannot be read.
// /proc/thread-self/status holds the calling thread's own counts.

#include <QByteArray>
#include <QFile>
#include <QString>

inline long procStatus(const char* field, const char* file = "/proc/self/status")
{
    QFile status(QString::fromLatin1(file));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key)) {
            bool ok = false;
            const long value = line.mid(key.size()).trimmed().split(' ').first().toLong(&ok);
            return ok ? value : -1;
        }
    return -1;
}

// The load average line of /proc/loadavg, to print beside timed figures; "?"
// when it cannot be read.
inline QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed() : QStringLiteral("?");
}
