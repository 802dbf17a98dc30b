#include "audience/StreamRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

ViewerInterest watch(const QString& want = {}) { return {{"page", "watch"}, {"want", want}}; }
ViewerInterest view(const QString& display, const QString& langs = {})
{
    return {{"page", "view"}, {"display", display}, {"langs", langs}};
}

StreamRegistry::Peer network(const QString& address) { return {address, false}; }
StreamRegistry::Peer outside(const QString& client) { return {client, true}; }

QList<ViewerInterest> sorted(QList<ViewerInterest> list)
{
    std::sort(list.begin(), list.end(), [](const ViewerInterest& a, const ViewerInterest& b) {
        return QStringList(a.values()).join('|') + QStringList(a.keys()).join('|')
             < QStringList(b.values()).join('|') + QStringList(b.keys()).join('|');
    });
    return list;
}

} // namespace

TEST(StreamRegistry, WhichStreamsANewOneReplaces)
{
    // An open stream of viewer "viewer-1", then a new one: does it replace it?
    const struct {
        const char* what;
        ViewerInterest open, incoming;
        QString incomingVid;
        bool replaces;
    } cases[] = {
        {"same page kind", watch("en"), watch("ja"), "viewer-1", true},
        {"watch beside view", watch(), view("D1"), "viewer-1", false},
        {"view pages showing the same", view("D1", "en"), view("D1", "en"), "viewer-1", true},
        {"view pages of another display", view("D1"), view("D2"), "viewer-1", false},
        {"view pages of other languages", view({}, "en"), view({}, "ja"), "viewer-1", false},
        {"neither names a page", {{"display", "A"}}, {{"display", "B"}}, "viewer-1", true},
        {"one names no page", {{"want", "en"}}, watch("en"), "viewer-1", false},
        {"another viewer", watch("en"), watch("en"), "viewer-2", false},
    };
    for (const auto& c : cases) {
        StreamRegistry r(100, 10);
        r.add(1, c.open, "viewer-1", {}, false, 0);
        const auto a = r.admit(c.incomingVid, c.incoming, {});
        EXPECT_FALSE(a.refused) << c.what;
        EXPECT_EQ(a.replaced, c.replaces ? std::vector<StreamRegistry::Id>{1} : std::vector<StreamRegistry::Id>{})
            << c.what;
    }
}

TEST(StreamRegistry, CapsCountTheStreamsThatStay)
{
    StreamRegistry r(3, 2);
    r.add(1, watch(), "viewer-a", network("10.0.0.5"), false, 0);
    r.add(2, watch(), "viewer-b", network("10.0.0.5"), false, 0);
    // The same address may not open a third stream, but may replace one of its own …
    EXPECT_TRUE(r.admit("viewer-c", watch(), network("10.0.0.5")).refused);
    const auto own = r.admit("viewer-b", watch(), network("10.0.0.5"));
    EXPECT_FALSE(own.refused);
    EXPECT_EQ(own.replaced, std::vector<StreamRegistry::Id>{2});
    // … another address and this machine are not held back by it.
    EXPECT_FALSE(r.admit("viewer-c", watch(), network("10.0.0.6")).refused);
    EXPECT_FALSE(r.admit("viewer-c", watch(), {}).refused);
    // A refused stream replaces nothing: at the cap in all, only replacements get in.
    r.add(3, watch(), "viewer-c", {}, false, 0);
    const auto full = r.admit("viewer-d", watch(), {});
    EXPECT_TRUE(full.refused);
    EXPECT_TRUE(full.replaced.empty());
    EXPECT_FALSE(r.admit("viewer-c", watch(), {}).refused);
    // Streams that go free their address's share.
    r.remove(1);
    EXPECT_FALSE(r.admit("viewer-d", watch(), network("10.0.0.5")).refused);
}

TEST(StreamRegistry, OutsideClientsAtTheirBoundsStillReconnect)
{
    // 16 streams: an outside client may hold 4, the public link 14.
    StreamRegistry r(16, 2);
    StreamRegistry::Id next = 1;
    for (int i = 0; i < 4; ++i)
        r.add(next++, watch(), QString("hall-%1").arg(i), outside("198.51.100.20"), true, 0);
    EXPECT_TRUE(r.admit("hall-4", watch(), outside("198.51.100.20")).refused);
    // A phone of the hall reconnecting replaces its own stream.
    const auto again = r.admit("hall-0", watch(), outside("198.51.100.20"));
    EXPECT_FALSE(again.refused);
    EXPECT_EQ(again.replaced, std::vector<StreamRegistry::Id>{1});
    // The same address on the network is another peer, with its own cap.
    EXPECT_FALSE(r.admit("lan-0", watch(), network("198.51.100.20")).refused);

    // The public link fills up to its bound …
    for (int i = 0; i < 10; ++i)
        r.add(next++, watch(), QString("other-%1").arg(i), outside(QString("203.0.113.%1").arg(i)), true, 0);
    EXPECT_TRUE(r.admit("late", watch(), outside("203.0.113.99")).refused);
    const auto reconnect = r.admit("other-9", watch(), outside("203.0.113.9"));
    EXPECT_FALSE(reconnect.refused);
    EXPECT_EQ(reconnect.replaced, std::vector<StreamRegistry::Id>{14});
    // … and the rest is this machine's and the network's.
    EXPECT_FALSE(r.admit("operator", watch(), {}).refused);
    EXPECT_FALSE(r.admit("lan-0", watch(), network("10.0.0.5")).refused);
    // Streams that go free their room.
    r.remove(2);
    EXPECT_FALSE(r.admit("late", watch(), outside("203.0.113.99")).refused);
}

TEST(StreamRegistry, AudienceAndViewersFollowEveryChange)
{
    StreamRegistry r(100, 10);
    r.add(1, watch("en"), "viewer-1", {}, false, 0);
    r.add(2, view("D1"), "viewer-1", {}, false, 0);
    r.add(3, watch("ja"), "viewer-2", {}, false, 0);
    r.add(4, watch("ko"), "viewer-3", {}, false, 0);
    r.add(5, watch("de"), "viewer-4", {}, false, 0);
    EXPECT_EQ(r.viewers(), 4);
    EXPECT_EQ(r.size(), 5u);

    // Removing from the middle and from the end keeps list and viewers exact.
    EXPECT_TRUE(r.remove(1));
    EXPECT_TRUE(r.remove(5));
    EXPECT_FALSE(r.remove(5));
    EXPECT_FALSE(r.remove(42));
    EXPECT_EQ(sorted(r.interests()), sorted({view("D1"), watch("ja"), watch("ko")}));
    EXPECT_EQ(r.viewers(), 3);   // viewer-1 still has its view stream
    EXPECT_TRUE(r.contains(2) && !r.contains(1));

    // A report taken earlier is a copy: later changes leave it alone.
    const QList<ViewerInterest> taken = r.interests();
    EXPECT_TRUE(r.remove(2));
    EXPECT_EQ(taken.size(), 3);
    EXPECT_EQ(r.viewers(), 2);
    EXPECT_EQ(sorted(r.interests()), sorted({watch("ja"), watch("ko")}));

    // Every remaining stream can still be removed, in any order.
    r.add(6, watch("fr"), "viewer-6", {}, false, 0);
    for (StreamRegistry::Id id : {4, 6, 3})
        EXPECT_TRUE(r.remove(id)) << id;
    EXPECT_TRUE(r.interests().isEmpty());
    EXPECT_EQ(r.viewers(), 0);
    r.compact();
    EXPECT_EQ(r.size(), 0u);
}

// What a page sends is parsed once, when its stream opens, and bounded:
// the registry keeps little of it and counts what the streams read as
// streams come and go.
TEST(StreamRegistry, KeepsLittleOfWhatAPageSentAndCountsWhatItReads)
{
    // A list as long as a request head allows: every catalogue code many
    // times over, between codes nobody knows.
    QStringList pieces;
    for (int round = 0; round < 40 && pieces.join(',').size() < 15'000; ++round)
        for (const TargetLang& lang : TargetLang::allKnown())
            pieces << QStringLiteral(" xx-%1 ").arg(round) << lang.rawValue();
    const QString longList = pieces.join(u',');
    ASSERT_GT(longList.size(), 14'000);
    const ViewerInterest sent{{"page", "view"}, {"viewer", "1"}, {"langs", longList},
                              {"want", QString(5000, u'w')}};
    const ViewerInterest kept = StreamRegistry::kept(sent);
    QStringList first;
    for (const TargetLang& lang : TargetLang::allKnown().mid(0, StreamLanguages::maxLangs))
        first << lang.rawValue();
    EXPECT_EQ(kept.value("langs"), first.join(u','));
    EXPECT_EQ(kept.value("want").size(), StreamRegistry::maxValue);
    EXPECT_EQ(kept.value("page"), "view");
    EXPECT_EQ(StreamLanguages::of(kept), StreamLanguages::of(sent));
    // What is kept reads as what was sent, also where nothing known is named.
    const ViewerInterest odd[] = {
        {{"langs", "xx, yy"}, {"page", "view"}},
        {{"langs", QString(100, u' ') + "en"}, {"want", "ja"}},
        {{"display", QUuid::createUuid().toString() + QString(80, u'0')}},
        {{"display", QUuid::createUuid().toString()}, {"viewer", "1"}},
        {{"want", "zh-Hant"}},
    };
    for (const ViewerInterest& interest : odd)
        EXPECT_EQ(StreamLanguages::of(StreamRegistry::kept(interest)), StreamLanguages::of(interest))
            << QStringList(interest.values()).join('|').left(120).toStdString();

    // Counts per language and display follow every change; a list naming a
    // language twice counts it once.
    const QUuid display = QUuid::createUuid();
    StreamRegistry r(100, 10);
    r.add(1, kept, "viewer-1", {}, false, 0);
    r.add(2, StreamRegistry::kept({{"page", "watch"}, {"want", "en"}}), "viewer-2", {}, false, 0);
    r.add(3, StreamRegistry::kept({{"langs", "en, en,ja"}}), "viewer-3", {}, false, 0);
    r.add(4, StreamRegistry::kept({{"display", display.toString(QUuid::WithoutBraces)}, {"viewer", "1"}}), "viewer-4", {}, false, 0);
    r.add(5, StreamRegistry::kept({{"page", "watch"}}), "viewer-5", {}, false, 0);
    r.add(6, StreamRegistry::kept({{"display", "no-such-id"}}), "viewer-6", {}, false, 0);
    const AudienceLanguages& counted = r.languages();
    EXPECT_EQ(counted.streams, 6);
    EXPECT_EQ(counted.unstated, 1);
    EXPECT_EQ(counted.langs.size(), StreamLanguages::maxLangs);
    EXPECT_EQ(counted.langs.value(TargetLang::en), (AudienceLanguages::Readers{3, 2}));
    EXPECT_EQ(counted.langs.value(TargetLang::ja), (AudienceLanguages::Readers{2, 1}));
    EXPECT_EQ(counted.displays, (QHash<QUuid, AudienceLanguages::Readers>{{display, {1, 1}}}));
    // The same counts as the streams' interests give, worked out in one go.
    EXPECT_EQ(counted, AudienceLanguages::of(r.interests()));

    for (StreamRegistry::Id id : {1, 4, 5})
        r.remove(id);
    EXPECT_EQ(r.languages().unstated, 0);
    EXPECT_TRUE(r.languages().displays.isEmpty());
    EXPECT_EQ(r.languages().langs,
              (QHash<TargetLang, AudienceLanguages::Readers>{{TargetLang::en, {2, 1}}, {TargetLang::ja, {1, 0}}}));
    for (StreamRegistry::Id id : {2, 3, 6})
        r.remove(id);
    EXPECT_EQ(r.languages(), AudienceLanguages());
}

TEST(StreamRegistry, SilentViewersGoStale)
{
    StreamRegistry r(100, 10);
    r.add(1, watch(), "local-viewer", {}, false, 1000);
    r.add(2, view("D1"), "local-viewer", {}, false, 1000);
    r.add(3, watch(), "tunnel-viewer", {}, true, 1000);
    r.add(4, watch(), "other-viewer", {}, false, 1000);

    EXPECT_TRUE(r.stale(1000 + StreamRegistry::staleMs).empty());
    r.touch("local-viewer", 20'000);   // both of its streams
    r.touch("nobody-here", 20'000);
    std::vector<StreamRegistry::Id> stale = r.stale(1001 + StreamRegistry::staleMs);
    EXPECT_EQ(stale, std::vector<StreamRegistry::Id>{4});

    stale = r.stale(20'001 + StreamRegistry::staleMs);
    std::sort(stale.begin(), stale.end());
    EXPECT_EQ(stale, (std::vector<StreamRegistry::Id>{1, 2, 4}));
    EXPECT_EQ(r.stale(1001 + StreamRegistry::staleTunnelMs).size(), 4u);
}
