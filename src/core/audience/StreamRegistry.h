#pragma once

#include "audience/AudienceLanguages.h"
#include "audience/ViewerInterest.h"

#include <QHash>
#include <QList>
#include <QString>

#include <unordered_map>
#include <vector>

// The open event streams of the audience server, without their sockets: who
// each stream belongs to, what it asks for and when its viewer last signalled
// life. Indexed by viewer id and by peer address, so that opening a stream,
// replacing one and "/alive" cost the same with ten streams or ten thousand;
// the audience list is kept up to date as streams come and go. One thread.
class StreamRegistry {
public:
    using Id = quint64;

    // A viewer silent this long is dropped (through the tunnel: the longer bound).
    static constexpr qint64 staleMs = 25'000;
    static constexpr qint64 staleTunnelMs = 75'000;

    // Whom a stream is counted against.
    struct Peer {
        // The other machine's address, or the outside client the tunnel
        // reports (TunnelGate::reportedClient); empty for this machine.
        QString address;
        // Brought in through the public link by the tunnel program on this machine.
        bool outside = false;
    };

    // Through the public link one address may stand for a whole hall (a
    // venue's Wi-Fi, a mobile carrier), so an outside client is not held to
    // the per-address cap of the network but to a share of all streams:
    // at most 1/outsideClientShare of them. And the public link in all never
    // takes the last 1/keptForNearby of them, so that this machine's own
    // views and the network's viewers still get in while it is flooded.
    static constexpr int outsideClientShare = 4;
    static constexpr int keptForNearby = 8;

    struct Admission {
        bool refused = false;          // over the cap in all or per peer
        std::vector<Id> replaced;      // the viewer's streams the new one replaces
    };

    StreamRegistry(int maxStreams, int maxStreamsPerPeer)
        : maxStreams_(maxStreams), maxPerPeer_(maxStreamsPerPeer) {}

    void setMaxStreams(int maxStreams) { maxStreams_ = maxStreams; }
    int maxStreams() const { return maxStreams_; }

    // What opening a stream would do. One viewer keeps one stream per page
    // kind (see AudienceRoutes::sameSlot): older ones are replaced. The caps
    // count the streams that stay: in all, per machine of the network
    // (`maxStreamsPerPeer`), per outside client and for the public link in
    // all (see outsideClientShare); this machine has no cap of its own.
    Admission admit(const QString& vid, const ViewerInterest& interest, const Peer& peer) const;

    // What the registry keeps of a stream's interest, whatever its page sent:
    // each value cut to `maxValue` characters, and "langs" replaced by the
    // catalogue codes it names (as StreamLanguages reads them), comma-separated
    // (a lone comma when it names none). It reads the same languages.
    static constexpr qsizetype maxValue = 64;
    static ViewerInterest kept(const ViewerInterest& interest);

    // Registers a stream (its id is new), alive as of `nowMs`; `interest` as
    // kept() gives it.
    void add(Id id, const ViewerInterest& interest, const QString& vid, const Peer& peer, bool tunnel,
             qint64 nowMs);
    // False when the stream was not registered.
    bool remove(Id id);
    void clear();

    // "/alive": every stream of the viewer is alive as of `nowMs`.
    void touch(const QString& vid, qint64 nowMs);
    // The streams whose viewer has been silent too long at `nowMs`.
    std::vector<Id> stale(qint64 nowMs) const;

    bool contains(Id id) const { return streams_.count(id) != 0; }
    std::size_t size() const { return streams_.size(); }
    // Distinct viewer ids.
    int viewers() const { return int(byVid_.size()); }
    // One interest per open stream (as kept), in no particular order.
    const QList<ViewerInterest>& interests() const { return audience_; }
    // What the open streams read, counted.
    const AudienceLanguages& languages() const { return languages_; }
    std::vector<Id> ids() const;

    // Gives memory back after many streams have gone.
    void compact();

private:
    // The key of `peer` in perPeer_: outside clients apart from the machines
    // of the network; empty for this machine.
    static QString peerKey(const Peer& peer);
    int outsideClientCap() const;
    int outsideCap() const;

    struct Stream {
        QString vid;
        QString peer;   // peerKey()
        bool outside = false;
        qint64 alive = 0;
        qsizetype slot = 0;   // index in audience_
        bool tunnel = false;
        StreamLanguages langs;
    };

    int maxStreams_;
    int maxPerPeer_;
    std::unordered_map<Id, Stream> streams_;
    QHash<QString, std::vector<Id>> byVid_;
    QHash<QString, int> perPeer_;
    int outside_ = 0;   // streams brought in through the public link
    QList<ViewerInterest> audience_;
    AudienceLanguages languages_;
    std::vector<Id> slotOwner_;   // audience_[i] belongs to slotOwner_[i]
};
