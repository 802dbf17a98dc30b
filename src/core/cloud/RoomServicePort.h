#pragma once

#include "audience/OfficialTunnel.h"
#include "cloud/AccountError.h"
#include "cloud/AccountRecords.h"
#include "settings/CloudRoom.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// The result of one call to the cloud account: a value or an error.
template <typename T>
struct AccountResult {
    std::optional<T> value;
    std::optional<AccountError> error;   // set exactly when `value` is not
};

// What the publishing and room operations need of the cloud account: the
// official tunnel's token and the rooms. The account service implements it;
// tests use a fake. Main thread only; every callback runs on the main thread,
// never from inside the call that started it.
class RoomServicePort {
public:
    virtual ~RoomServicePort() = default;

    // A service address is known (the branded one or the operator's own).
    virtual bool isConfigured() const = 0;

    virtual void officialTunnel(int port, std::function<void(const AccountResult<OfficialTunnel>&)> done) = 0;
    virtual void listRooms(std::function<void(const AccountResult<CloudRoomList>&)> done) = 0;
    virtual void createRoom(const QString& name, const QString& note, const QDateTime& startsAt, int hours, int port,
                            std::function<void(const AccountResult<CloudRoom>&)> done) = 0;
    virtual void regenerateRoomKey(const QString& roomID,
                                   std::function<void(const AccountResult<CloudRoom>&)> done) = 0;
    // `done` gets none on success.
    virtual void deleteRoom(const QString& roomID, std::function<void(const std::optional<AccountError>&)> done) = 0;
};
