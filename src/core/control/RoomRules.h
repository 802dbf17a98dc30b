#pragma once

#include "settings/CloudRoom.h"

#include <QList>
#include <QString>

#include <optional>

// Pure rules about rooms, shared by the publishing and room operations.
namespace RoomRules {

// The saved cloud room named by `activeID` that has not expired at `nowWallMs`
// (milliseconds since 1970, UTC); none when the id is unset or no such room is left.
std::optional<CloudRoom> activeCloudRoom(const QList<CloudRoom>& rooms, const std::optional<QString>& activeID,
                                         qint64 nowWallMs);

// "<start> – <end>": the start with the locale's form of the pattern "MMMd HH:mm",
// the end with "HH:mm" when it falls on the start's day here, else "MMMd HH:mm".
// `locale` is a language tag ("zh-Hans", "en"...); times are shown in the local zone.
QString roomPeriod(const CloudRoom& room, const QString& locale);

// A public base that names `host`: spaces and line breaks trimmed, every
// "https://" and "http://" removed, "/" trimmed from both ends, then "https://"
// in front; none when nothing is left.
std::optional<QString> publicBaseFor(const QString& host);

} // namespace RoomRules
