/*
 * Small helpers for subtitle tests: they build language lists and sets from plain codes, put
 * collections in a fixed order for comparison, and turn SRT text back into timed cues.
 */
#pragma once

#include "flow/SubtitleEntry.h"
#include "language/TargetLang.h"

#include <QByteArray>
#include <QDateTime>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <ostream>
#include <vector>

// GoogleTest finds PrintTo through the argument's own namespace, so these two stay outside
// FlowTest; moved inside, failed comparisons would no longer print as quoted text.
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

// One cue of an SRT file, its times in seconds.
struct SrtCue {
    double start;
    double end;
    QString text;
};

inline std::vector<SrtCue> srtCues(const QString& srt)
{
    // Groups 2 to 5 are the start, 6 to 9 the end and 10 the text. A cue with two text lines, or
    // without a blank line after it, does not match and is skipped silently.
    static const QRegularExpression cue(QStringLiteral(
        R"((\d+)\n(\d+):(\d\d):(\d\d),(\d{3}) --> (\d+):(\d\d):(\d\d),(\d{3})\n([^\n]*)\n\n)"));
    const auto seconds = [](const QRegularExpressionMatch& m, int first) {
        // For example, 00:01:02,500 gives 0 + 60 + 2 + 0.5 = 62.5.
        return m.captured(first).toDouble() * 3600 + m.captured(first + 1).toDouble() * 60
            + m.captured(first + 2).toDouble() + m.captured(first + 3).toDouble() / 1000;
    };
    std::vector<SrtCue> out;
    for (const QRegularExpressionMatch& m : cue.globalMatch(srt))
        out.push_back({seconds(m, 2), seconds(m, 6), m.captured(10)});
    return out;
}

} // namespace FlowTest
