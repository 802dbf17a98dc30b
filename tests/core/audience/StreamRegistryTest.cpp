#include "audience/StreamRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

ViewerInterest watch(const QString& want = {}) { return {{"page", "watch"}, {"want", want}}; }
ViewerInterest view(const QString& display, const QString& langs = {})
{
    return {{"page", "view"}, {"display", display}, {"langs", langs}};
}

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
    r.add(1, watch(), "viewer-a", "10.0.0.5", false, 0);
    r.add(2, watch(), "viewer-b", "10.0.0.5", false, 0);
    // The same address may not open a third stream, but may replace one of its own …
    EXPECT_TRUE(r.admit("viewer-c", watch(), "10.0.0.5").refused);
    const auto own = r.admit("viewer-b", watch(), "10.0.0.5");
    EXPECT_FALSE(own.refused);
    EXPECT_EQ(own.replaced, std::vector<StreamRegistry::Id>{2});
    // … another address and this machine are not held back by it.
    EXPECT_FALSE(r.admit("viewer-c", watch(), "10.0.0.6").refused);
    EXPECT_FALSE(r.admit("viewer-c", watch(), {}).refused);
    // A refused stream replaces nothing: at the cap in all, only replacements get in.
    r.add(3, watch(), "viewer-c", {}, false, 0);
    const auto full = r.admit("viewer-d", watch(), {});
    EXPECT_TRUE(full.refused);
    EXPECT_TRUE(full.replaced.empty());
    EXPECT_FALSE(r.admit("viewer-c", watch(), {}).refused);
    // Streams that go free their address's share.
    r.remove(1);
    EXPECT_FALSE(r.admit("viewer-d", watch(), "10.0.0.5").refused);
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
    EXPECT_EQ(sorted(r.audience()), sorted({view("D1"), watch("ja"), watch("ko")}));
    EXPECT_EQ(r.viewers(), 3);   // viewer-1 still has its view stream
    EXPECT_TRUE(r.contains(2) && !r.contains(1));

    // A report taken earlier is a copy: later changes leave it alone.
    const QList<ViewerInterest> taken = r.audience();
    EXPECT_TRUE(r.remove(2));
    EXPECT_EQ(taken.size(), 3);
    EXPECT_EQ(r.viewers(), 2);
    EXPECT_EQ(sorted(r.audience()), sorted({watch("ja"), watch("ko")}));

    // Every remaining stream can still be removed, in any order.
    r.add(6, watch("fr"), "viewer-6", {}, false, 0);
    for (StreamRegistry::Id id : {4, 6, 3})
        EXPECT_TRUE(r.remove(id)) << id;
    EXPECT_TRUE(r.audience().isEmpty());
    EXPECT_EQ(r.viewers(), 0);
    r.compact();
    EXPECT_EQ(r.size(), 0u);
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
