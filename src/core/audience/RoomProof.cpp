/*
 * Reduces a room list to a hash from host name to proof key; a later duplicate host overwrites the
 * earlier.
 */
#include "audience/RoomProof.h"

namespace RoomProofs {

QHash<QString, QString> proofKeys(const std::vector<RoomProof>& rooms)
{
    QHash<QString, QString> keys;
    for (const RoomProof& room : rooms)
        if (room.proofKey && !room.proofKey->isEmpty() && !room.hostname.isEmpty())
            keys.insert(room.hostname, *room.proofKey);
    return keys;
}

} // namespace RoomProofs
