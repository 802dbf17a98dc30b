/*
 * Converts account records between the service's JSON and typed values, rejecting a record as a
 * whole when a required field fails. The user and wallet are also written back in the form they
 * are read from, which lets the account service store them and restore them later.
 */
#include "cloud/AccountRecords.h"

Json::Value AccountUser::toJson() const
{
    Json::Value o = Json::Value::object({{"id", id}});
    // Left out when there is none, so that fromJson() reads the absence back as no email.
    if (email)
        o.insert("email", *email);
    o.insert("provider", provider);
    o.insert("created", created);
    return o;
}

std::optional<AccountUser> AccountUser::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    Json::Reader in(value.toObject());
    AccountUser user;
    user.id = in.string(u"id");
    user.email = in.optString(u"email");
    user.provider = in.string(u"provider");
    user.created = in.string(u"created");
    if (!in.ok())
        return std::nullopt;
    return user;
}

Json::Value AccountWallet::toJson() const
{
    return Json::Value::object({{"freeUnits", freeUnits}, {"paidUnits", paidUnits}, {"totalUnits", totalUnits}});
}

std::optional<AccountWallet> AccountWallet::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    Json::Reader in(value.toObject());
    AccountWallet wallet;
    wallet.freeUnits = in.integer(u"freeUnits");
    wallet.paidUnits = in.integer(u"paidUnits");
    // Taken as sent, not computed or compared with the other two amounts.
    wallet.totalUnits = in.integer(u"totalUnits");
    if (!in.ok())
        return std::nullopt;
    return wallet;
}

std::optional<CloudRoomList> CloudRoomList::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    Json::Reader in(value.toObject());
    CloudRoomList list;
    list.enabled = in.boolean(u"enabled");
    // The nested object needs its own reader, so both readers must be asked before the list is
    // accepted.
    Json::Reader limits(in.object(u"limits"));
    list.limits.maxRooms = limits.integer(u"maxRooms");
    list.limits.maxHours = limits.integer(u"maxHours");
    const QJsonArray rooms = in.array(u"rooms");
    if (!in.ok() || !limits.ok())
        return std::nullopt;
    for (const QJsonValue& item : rooms) {
        auto room = CloudRoom::fromJson(item);
        // One undecodable room rejects the whole list rather than returning a shortened one.
        if (!room)
            return std::nullopt;
        list.rooms.append(*room);
    }
    return list;
}
