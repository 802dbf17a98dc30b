#pragma once

#include "flow/SubtitleEntry.h"
#include "language/TargetLang.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toStdString() << '"'; }

namespace FlowTest {

// The wall date the manual clock's start stands for: 2025-03-08 14:05:09 UTC.
inline QDateTime anchor()
{
    return QDateTime(QDate(2025, 3, 8), QTime(14, 5, 9), Qt::UTC);
}

inline QList<TargetLang> langs(const QStringList& codes)
{
    QList<TargetLang> out;
    for (const QString& c : codes)
        out.append(TargetLang(c));
    return out;
}

inline QSet<TargetLang> langSet(const QStringList& codes)
{
    const QList<TargetLang> list = langs(codes);
    return QSet<TargetLang>(list.begin(), list.end());
}

inline QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

inline QStringList pendingOf(const SubtitleEntry& e) { return sorted(QStringList(e.pending.begin(), e.pending.end())); }

} // namespace FlowTest
