#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// What the audience server needs of the account's cloud rooms: the public
// host name of each room and, when its edge asks for proofs, the room's key.
struct RoomProof {
    QString hostname;
    std::optional<QString> proofKey;
};

// The account side offers its rooms through this.
class RoomProofSource {
public:
    virtual ~RoomProofSource() = default;
    virtual std::vector<RoomProof> roomProofs() const = 0;
};

namespace RoomProofs {

// Host → proof key for the rooms that have a non-empty proof key, ready for
// SubtitleServer::setProofKeys.
QHash<QString, QString> proofKeys(const std::vector<RoomProof>& rooms);

} // namespace RoomProofs
