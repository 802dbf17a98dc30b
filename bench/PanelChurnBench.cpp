// The main thread of the running application while audience streams come and
// go: HELD view pages stay connected and one more opens and closes every
// CHURN_MS, each asking for a "langs" list of about 15 KB (every catalogue
// language many times over, so that every language not translated is a
// request the control panel lists). The main thread's share of the wall time
// is measured with the control panel closed and then open, over SECONDS each;
// the open panel's figure is what an operator watching the audience gets.
// Run by hand: PanelChurnBench [CHURN_MS] [HELD] [SECONDS]   (defaults 5, 100, 10)

#include "AppBenchRig.h"
#include "AppController.h"
#include "Application.h"
#include "MainThreadBusy.h"
#include "ProcStatus.h"
#include "audio/AudioInputEngine.h"
#include "control/AudienceDemand.h"
#include "panel/ControlPanelController.h"
#include "support/StreamFlood.h"

#include <QElapsedTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

struct Share {
    double busy = 0;    // of the wall time, in dispatches
    double cpu = 0;     // the main thread's CPU time in them, of the wall time
    double churns = 0;  // streams opened and closed per second
};

// The main thread's share over `seconds` of the event loop.
Share measure(BusyApplication& qapp, const StreamFlood& flood, int seconds)
{
    qapp.resetBreakdown();
    const qint64 busyFrom = qapp.busyNs();
    const qint64 cpuFrom = qapp.busyCpuNs();
    const int churnedFrom = flood.churned();
    QElapsedTimer wall;
    wall.start();
    qapp.idleFor(seconds * 1000);
    const double ns = double(wall.nsecsElapsed());
    return {double(qapp.busyNs() - busyFrom) / ns, double(qapp.busyCpuNs() - cpuFrom) / ns,
            double(flood.churned() - churnedFrom) / (ns / 1e9)};
}

void print(const char* what, const Share& share)
{
    std::printf("%-34s main thread busy %5.1f %%  (CPU %5.1f %%)  %6.1f open/close per s\n", what,
                share.busy * 100, share.cpu * 100, share.churns);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    BusyApplication qapp(argc, argv);
    const int churnMs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int held = argc > 2 ? std::max(0, std::atoi(argv[2])) : 100;
    const int seconds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;

    AppBenchRig rig;
    if (!rig.prepare())
        return 1;
    rig.settings.setViewerRequests(true);
    Application app(rig.settings, Application::Options{.modelsFolder = rig.models,
                                                       .useSystemBus = false,
                                                       .translationBackend = &rig.backend,
                                                       .audioInput = [] { return std::unique_ptr<AudioInputEngine>(); }});
    const AudienceDemand& demand = app.controller().audienceDemand();
    qapp.idleFor(1000);

    std::printf("load average before: %s\n", qPrintable(loadAverage()));
    const QByteArray langs = StreamFlood::longLangs(15'000);
    StreamFlood flood(rig.port, held, langs, churnMs);
    if (!qapp.waitFor([&] { return (demand.audience().streams >= held && flood.answered() == held)
                                   || !flood.error().empty(); },
                      120'000, 50)
        || !flood.error().empty()) {
        std::fprintf(stderr, "the streams did not come in: %s\n", flood.error().c_str());
        return 1;
    }
    std::printf("%d streams held, one more opened and closed every %d ms, \"langs\" of %lld bytes, %d s each\n",
                held, churnMs, static_cast<long long>(langs.size()), seconds);

    print("panel closed:", measure(qapp, flood, seconds));
    app.showControlPanel();
    qapp.require([&] { return app.controlPanel().window() && app.controlPanel().window()->isVisible(); }, 10'000,
                 "the control panel to open", 50);
    qapp.idleFor(1000);
    print("panel open:", measure(qapp, flood, seconds));
    qapp.printBreakdown(6, seconds, "per second");
    std::printf("held streams the server closed: %d\n", flood.lost());
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
    return 0;
}
