/*
 * Answers questions about rooms without keeping any state: which cloud room is active, how its
 * period reads in a language, and what public base a typed host gives. The caller passes in the
 * current time and the locale. Period texts are laid out by ICU and use local time.
 */
#include "control/RoomRules.h"

#include <QDateTime>

#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <memory>

namespace RoomRules {

std::optional<CloudRoom> activeCloudRoom(const QList<CloudRoom>& rooms, const std::optional<QString>& activeID,
                                         qint64 nowWallMs)
{
    if (!activeID)
        return std::nullopt;
    for (const CloudRoom& room : rooms)
        if (room.id == *activeID && !room.isExpired(nowWallMs))
            return room;
    return std::nullopt;
}

namespace {

QString fromIcu(const icu::UnicodeString& s)
{
    // Both types hold UTF-16 units, so the buffer can be read as it is. QString copies it, so the
    // result outlives `s`.
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

// The date in the locale's own form of the skeleton, in the local time zone.
QString format(const QDateTime& date, const icu::Locale& locale, const char16_t* skeleton)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    // If ICU fails here or below, a fixed Qt pattern is used, so the caller still gets a date.
    if (U_FAILURE(status))
        return date.toLocalTime().toString(QStringLiteral("MMM d HH:mm"));
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    icu::SimpleDateFormat formatter(pattern, locale, status);
    if (U_FAILURE(status))
        return date.toLocalTime().toString(QStringLiteral("MMM d HH:mm"));
    icu::UnicodeString out;
    formatter.format(UDate(date.toMSecsSinceEpoch()), out);
    return fromIcu(out);
}

} // namespace

QString roomPeriod(const CloudRoom& room, const QString& locale)
{
    const icu::Locale icuLocale = [&] {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale l = icu::Locale::forLanguageTag(locale.toStdString(), status);
        // An unusable language tag falls back to ICU's root locale.
        return U_FAILURE(status) ? icu::Locale::getRoot() : l;
    }();
    const QDateTime start = room.starts();
    const QDateTime end = room.expires();
    // The days are compared in local time, as they are shown; a room ending the same day gives
    // only the time for its end.
    const bool sameDay = start.toLocalTime().date() == end.toLocalTime().date();
    return format(start, icuLocale, u"MMMd HH:mm") + QStringLiteral(" \u2013 ")
        + format(end, icuLocale, sameDay ? u"HH:mm" : u"MMMd HH:mm");
}

std::optional<QString> publicBaseFor(const QString& host)
{
    // "//host/" is reduced to "host"; input of only spaces or slashes leaves nothing and gives no
    // base.
    QString h = host.trimmed();
    h.remove(QStringLiteral("https://"));
    h.remove(QStringLiteral("http://"));
    while (h.startsWith(u'/'))
        h.remove(0, 1);
    while (h.endsWith(u'/'))
        h.chop(1);
    if (h.isEmpty())
        return std::nullopt;
    return QStringLiteral("https://") + h;
}

} // namespace RoomRules
