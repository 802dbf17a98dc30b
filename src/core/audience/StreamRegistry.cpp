/*
 * Keeps the books on open streams: one record per id, with indexes by viewer and peer, a count of
 * outside streams and a dense list of interests. admit() only reads and judges; the caller removes
 * the streams it names, then calls add() with a fresh id. add() and remove() update the same
 * members in step, so a change to one needs its mirror in the other. clear() empties them
 * together.
 */
#include "audience/StreamRegistry.h"

#include "audience/AudienceRoutes.h"

#include <algorithm>

QString StreamRegistry::peerKey(const Peer& peer)
{
    return peer.outside ? QStringLiteral("tunnel ") + peer.address : peer.address;
}

int StreamRegistry::outsideClientCap() const
{
    // With 100 streams this is 25; with 3 it is still 1, not 0.
    return std::max(1, maxStreams_ / outsideClientShare);
}

int StreamRegistry::outsideCap() const
{
    // With 100 streams 12 are kept back, leaving 88; with 1 the public link gets none.
    return maxStreams_ - std::max(1, maxStreams_ / keptForNearby);
}

StreamRegistry::Admission StreamRegistry::admit(const QString& vid, const ViewerInterest& interest,
                                                const Peer& peer) const
{
    Admission a;
    if (const auto it = byVid_.constFind(vid); it != byVid_.cend())
        for (Id id : *it) {
            const Stream& s = streams_.at(id);
            if (AudienceRoutes::sameSlot(audience_[s.slot], interest))
                a.replaced.push_back(id);
        }
    const QString key = peerKey(peer);
    const std::size_t staying = streams_.size() - a.replaced.size();
    int outsideStaying = outside_;
    int fromPeer = key.isEmpty() ? 0 : perPeer_.value(key);
    // Replaced streams free their places first: at a per-peer cap of 4, a peer holding 4 with one
    // replaced counts as 3 and gets in. A replaced stream opened from another address frees
    // nothing for this peer.
    for (Id id : a.replaced) {
        const Stream& s = streams_.at(id);
        outsideStaying -= int(s.outside);
        fromPeer -= int(!key.isEmpty() && s.peer == key);
    }
    // A negative cap cast to size_t would be huge, so it is raised to 0, which refuses everyone.
    if (staying >= std::size_t(std::max(maxStreams_, 0)))
        a.refused = true;
    else if (peer.outside)
        a.refused = outsideStaying >= outsideCap() || fromPeer >= outsideClientCap();
    else if (!key.isEmpty())
        a.refused = fromPeer >= maxPerPeer_;
    // A refused newcomer replaces nothing, so the viewer's existing streams stay open.
    if (a.refused)
        a.replaced.clear();
    return a;
}

ViewerInterest StreamRegistry::kept(const ViewerInterest& interest)
{
    ViewerInterest out;
    for (auto it = interest.cbegin(); it != interest.cend(); ++it) {
        if (it.key() != u"langs") {
            out.insert(it.key(), it.value().left(maxValue));
            continue;
        }
        QStringList codes;
        for (const TargetLang& lang : StreamLanguages::of({{it.key(), it.value()}}).langs)
            codes.append(lang.rawValue());
        // A list that names no known language still names a list: it keeps a lone comma.
        out.insert(it.key(), codes.isEmpty() && !it.value().isEmpty() ? QStringLiteral(",") : codes.join(u','));
    }
    return out;
}

void StreamRegistry::add(Id id, const ViewerInterest& interest, const QString& vid, const Peer& peer,
                         bool tunnel, qint64 nowMs)
{
    Stream s;
    s.langs = StreamLanguages::of(interest);
    languages_.add(s.langs);
    s.vid = vid;
    s.peer = peerKey(peer);
    s.outside = peer.outside;
    outside_ += int(peer.outside);
    s.alive = nowMs;
    s.tunnel = tunnel;
    s.slot = audience_.size();
    audience_.push_back(interest);
    slotOwner_.push_back(id);
    byVid_[vid].push_back(id);
    if (!s.peer.isEmpty())
        ++perPeer_[s.peer];
    streams_.emplace(id, std::move(s));
}

bool StreamRegistry::remove(Id id)
{
    const auto it = streams_.find(id);
    if (it == streams_.end())
        return false;
    const Stream& s = it->second;

    // The last interest moves into the freed slot.
    const qsizetype last = audience_.size() - 1;
    // Removing slot 1 of 4 moves interest and owner from slot 3 to slot 1, then corrects that
    // stream's own slot.
    if (s.slot != last) {
        audience_[s.slot] = std::move(audience_[last]);
        slotOwner_[std::size_t(s.slot)] = slotOwner_[std::size_t(last)];
        streams_.at(slotOwner_[std::size_t(s.slot)]).slot = s.slot;
    }
    audience_.removeLast();
    slotOwner_.pop_back();

    if (auto v = byVid_.find(s.vid); v != byVid_.end()) {
        std::erase(*v, id);
        // viewers() counts these entries, so an empty one must not stay.
        if (v->empty())
            byVid_.erase(v);
    }
    if (!s.peer.isEmpty()) {
        if (auto p = perPeer_.find(s.peer); p != perPeer_.end() && --*p <= 0)
            perPeer_.erase(p);
    }
    outside_ -= int(s.outside);
    languages_.remove(s.langs);
    // Erased last, because s refers into this record.
    streams_.erase(it);
    return true;
}

void StreamRegistry::clear()
{
    streams_.clear();
    byVid_.clear();
    perPeer_.clear();
    outside_ = 0;
    audience_.clear();
    languages_ = {};
    slotOwner_.clear();
    compact();
}

void StreamRegistry::touch(const QString& vid, qint64 nowMs)
{
    if (const auto it = byVid_.constFind(vid); it != byVid_.cend())
        for (Id id : *it)
            streams_.at(id).alive = nowMs;
}

std::vector<StreamRegistry::Id> StreamRegistry::stale(qint64 nowMs) const
{
    std::vector<Id> out;
    // Silence of exactly the bound still counts as alive.
    for (const auto& [id, s] : streams_)
        if (s.alive < nowMs - (s.tunnel ? staleTunnelMs : staleMs))
            out.push_back(id);
    return out;
}

std::vector<StreamRegistry::Id> StreamRegistry::ids() const
{
    std::vector<Id> out;
    out.reserve(streams_.size());
    for (const auto& [id, s] : streams_)
        out.push_back(id);
    return out;
}

void StreamRegistry::compact()
{
    streams_.rehash(0);
    byVid_.squeeze();
    perPeer_.squeeze();
    audience_.squeeze();
    languages_.displays.squeeze();
    slotOwner_.shrink_to_fit();
}
