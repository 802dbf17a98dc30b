// The audience server's own work per request, without the TCP connection
// around it: parsing a head, routing it and, for "/alive" and "/events", the
// registry step, with ten thousand streams open.
#include "audience/AudienceRoutes.h"
#include "audience/StreamRegistry.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int hall = 10'000;

StreamRegistry filledRegistry()
{
    StreamRegistry r(hall * 2, 32);
    for (int i = 0; i < hall; ++i)
        r.add(StreamRegistry::Id(i + 1), {{"page", "watch"}, {"want", "en"}},
              QStringLiteral("bench-viewer-%1").arg(i), {}, false, 0);
    return r;
}

AudienceRoutes::State routeState()
{
    AudienceRoutes::State s;
    s.latest = "{}";
    s.pages = [](const QString&) { return std::optional<QByteArray>(); };
    return s;
}

void AliveRequest(benchmark::State& state)
{
    StreamRegistry registry = filledRegistry();
    const AudienceRoutes::State routes = routeState();
    const QByteArray head = "GET /alive?vid=bench-viewer-4242 HTTP/1.1\r\nHost: 127.0.0.1:17800\r\n"
                            "User-Agent: Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)\r\nAccept: */*";
    qint64 now = 0;
    for (auto _ : state) {
        const AudienceRoutes::Reply reply = AudienceRoutes::route(RequestHead::parse(head), routes);
        if (reply.alive)
            registry.touch(*reply.alive, ++now);
        benchmark::DoNotOptimize(reply.bytes.constData());
    }
}
BENCHMARK(AliveRequest)->Unit(benchmark::kMicrosecond);

// A viewer's stream replaced by its reconnection: admit, remove the old, add the new.
void StreamReplaced(benchmark::State& state)
{
    StreamRegistry registry = filledRegistry();
    const ViewerInterest interest{{"page", "watch"}, {"want", "en"}};
    StreamRegistry::Id next = hall + 1;
    int viewer = 0;
    for (auto _ : state) {
        const QString vid = QStringLiteral("bench-viewer-%1").arg(viewer);
        viewer = (viewer + 1) % hall;
        const StreamRegistry::Admission a = registry.admit(vid, interest, {});
        for (StreamRegistry::Id old : a.replaced)
            registry.remove(old);
        registry.add(next++, interest, vid, {}, false, 0);
    }
}
BENCHMARK(StreamReplaced)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
