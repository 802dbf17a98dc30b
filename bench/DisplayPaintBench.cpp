// Cost of drawing a subtitle window: one frame of a full-HD window with three
// entries in three languages (mean and 99th percentile per frame; a 60 Hz
// screen leaves about 16 ms), laid out and drawn by the painter directly and
// through the window's scene cache as its repaints go (a frame whose scene
// has not changed, one where a new sentence pushed the oldest out, and one
// where only the live line changed, as while someone speaks; beside them
// the least such a frame can cost), and the fit ladder for a 200-character
// line that has to shrink to fit a 1280 × 360 window (a Chinese original at a
// 64-point style: seven wrapped lines at full size, so the ladder takes a
// second rung). Last, the subtitle window itself on a full-HD screen: what
// one frame of its fade costs the main thread (the fade's tick, the repaint
// and the flush), after the live line came or went and after a new
// entry pushed the oldest one out. And the listening hint's pulse on an idle
// full-HD window while recognition runs: its repaints and the main thread's
// wake-ups a second on the real clock, and what they cost.
#include "MainThreadBusy.h"
#include "display/DisplayView.h"
#include "display/DisplayWindow.h"
#include "display/DisplayWindowManager.h"
#include "display/SceneCache.h"
#include "display/SubtitlePainter.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "settings/SecretStore.h"
#include "support/EventCounter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// What a speaker says at a launch, in the original and the window's three
// languages: each sentence unlike the one before it, in its words and its
// length, so that a new one changes the rows it moves onto as a talk does.
struct Said {
    const char16_t* zh;
    const char16_t* en;
    const char16_t* ja;
    const char16_t* ar;
};
constexpr Said kTalk[] = {
    {u"欢迎各位来到今天的发布会。", u"Welcome, everyone, to today's launch.", u"本日の発表会へようこそ。",
     u"مرحبا بكم جميعا في حفل الإطلاق اليوم."},
    {u"过去一年里，我们走访了十二个城市的四百多位用户。",
     u"Over the past year we met four hundred users in twelve cities.",
     u"この一年、十二の都市で四百人以上のユーザーに会いました。",
     u"خلال العام الماضي التقينا أربعمئة مستخدم في اثنتي عشرة مدينة."},
    {u"首先，请看这张图。", u"First, please take a look at this chart.", u"まず、こちらの図をご覧ください。",
     u"أولا، انظروا إلى هذا الرسم."},
    {u"新版本的识别速度提高了一倍，耗电减少三分之一。",
     u"The new version recognises twice as fast on a third less power.",
     u"新バージョンは認識が二倍速く、電力は三分の一少なくなりました。",
     u"الإصدار الجديد أسرع مرتين ويستهلك طاقة أقل بالثلث."},
    {u"接下来，有请产品负责人王晓明为大家详细介绍！", u"Next, please welcome our head of product, Wang Xiaoming!",
     u"続いて、製品責任者の王暁明よりご紹介いたします！", u"والآن نرحب بمدير المنتج وانغ شياومينغ!"},
};

// Sentence `n` of the talk (it starts again after the last).
const Said& said(int n)
{
    return kTalk[size_t(n) % std::size(kTalk)];
}

// Entry `n` of the talk, settled, with its translations.
SubtitleEntry entrySaid(int n)
{
    const Said& s = said(n);
    SubtitleEntry e;
    e.id = QUuid::createUuid();
    e.lang = QStringLiteral("zh");
    e.original = QString::fromUtf16(s.zh);
    e.translations = {{QStringLiteral("en"), QString::fromUtf16(s.en)},
                      {QStringLiteral("ja"), QString::fromUtf16(s.ja)},
                      {QStringLiteral("ar"), QString::fromUtf16(s.ar)}};
    e.settled = true;
    return e;
}

SubtitlePainter::Content threeByThree()
{
    SubtitlePainter::Content content;
    content.style.maxEntries = 3;
    content.style.showLabels = true;
    content.style.outline = true;
    content.langs = {TargetLang::en, TargetLang::ja, TargetLang(QStringLiteral("ar"))};
    for (int i = 0; i < 3; ++i)
        content.entries.append(entrySaid(i));
    content.partial = QStringLiteral("接下来我们有请");
    return content;
}

// The `percent`th percentile of `ms` (sorted here), which is not empty.
double percentile(std::vector<double>& ms, size_t percent)
{
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, ms.size() * percent / 100)];
}

void reportPercentiles(benchmark::State& state, std::vector<double>& ms)
{
    if (ms.empty())
        return;
    state.counters["p50_ms"] = percentile(ms, 50);
    state.counters["p99_ms"] = percentile(ms, 99);
}

void PaintFullHDFrame(benchmark::State& state)
{
    SubtitlePainter::Content content = threeByThree();
    content.style.outline = state.range(0) != 0;
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> ms;
    int rung = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QPainter painter(&image);
        SubtitlePainter::paintContent(painter, QRectF(0, 0, 1920, 1080), content);
        painter.end();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        benchmark::DoNotOptimize(image.constBits());
    }
    rung = SubtitlePainter::fit(content, QSizeF(1920, 1080)).rung.count;
    state.counters["entries_shown"] = rung;
    reportPercentiles(state, ms);
}
BENCHMARK(PaintFullHDFrame)->ArgName("outline")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The window's scene of threeByThree().
SubtitlePainter::Scene windowScene()
{
    SubtitlePainter::Scene scene;
    scene.kind = SubtitlePainter::Scene::Kind::subtitles;
    scene.content = threeByThree();
    scene.style = scene.content.style;
    return scene;
}

// Sentence `n` of the talk pushes the oldest entry out.
void pushSentence(SubtitlePainter::Scene& scene, int n)
{
    scene.content.entries.removeFirst();
    scene.content.entries.append(entrySaid(n));
}

// A window's repaint with the outline: the scene cache draws into the
// window's full-HD surface, after a new sentence pushed the oldest entry out
// (`changed` 1: its four lines new, the eight that stay moved up) or with
// nothing changed (0: the lines' pictures copied over the whole window, as
// when the window is uncovered). A new sentence reaches the window as the hub's
// change, on which the window lays the column out at once (arrival_ms, the
// main thread's cost then) and its worker draws the new lines' pictures
// (ready_ms: from the arrival until they are drawn, or until the frame
// comes). The frame comes a frame's time (16 ms) after the arrival, or as
// soon as the pictures are ready when that is sooner, and draws itself what
// is not ready by then (lines_drawn_per_frame; lines_drawn_ahead_per_frame
// came from the worker). It repaints the rows the change gave, as the
// window does: the window system clears them and the lines' rows are copied
// in. to_screen_ms: from the arrival to the frame's end. What a change of the
// live line alone costs is the leg below.
void PaintWindowFrame(benchmark::State& state)
{
    SubtitlePainter::Scene scene = windowScene();
    const bool changed = state.range(0) != 0;
    const QRectF window(0, 0, 1920, 1080);
    QImage surface(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    SceneCache cache;
    std::vector<double> ms, arrival, ready, toScreen;
    int sentence = int(scene.content.entries.size());
    int rows = 0;
    for (auto _ : state) {
        QRect area = window.toRect();
        QElapsedTimer since;
        if (changed) {
            pushSentence(scene, ++sentence);
            since.start();
            cache.invalidate();
            // The window fades the new sentence in: it keeps what the rows
            // showed, and their memory serves the next sentence's.
            QImage before;
            area = cache.update(window, 1.0, scene, 1.0, &before);
            cache.recycle(std::move(before));
            arrival.push_back(double(since.nsecsElapsed()) / 1e6);
            while (cache.lines().drawingAhead() && since.nsecsElapsed() < 16'000'000)
                QThread::usleep(50);
            ready.push_back(double(since.nsecsElapsed()) / 1e6);
        }
        QElapsedTimer timer;
        timer.start();
        // What the window system hands a translucent window: the area cleared.
        QImage cleared(surface.scanLine(area.top()), surface.width(), area.height(), surface.bytesPerLine(),
                       surface.format());
        cleared.fill(Qt::transparent);
        QPainter painter(&surface);
        painter.setClipRect(area);
        cache.draw(painter, window, 1.0, scene, 1.0);
        painter.end();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        rows = area.height();
        if (changed)
            toScreen.push_back(double(since.nsecsElapsed()) / 1e6);
        benchmark::DoNotOptimize(surface.constBits());
    }
    state.counters["layouts"] = cache.renders();
    state.counters["rows"] = rows; // of the last frame
    const SubtitlePainter::LinePictures& lines = cache.lines();
    state.counters["lines_drawn_per_frame"] =
        double(lines.lineRenders() - lines.linesDrawnAhead()) / double(state.iterations());
    state.counters["lines_drawn_ahead_per_frame"] = double(lines.linesDrawnAhead()) / double(state.iterations());
    if (changed) {
        state.counters["arrival_p50_ms"] = percentile(arrival, 50);
        state.counters["arrival_p99_ms"] = percentile(arrival, 99);
        state.counters["ready_p50_ms"] = percentile(ready, 50);
        state.counters["ready_p99_ms"] = percentile(ready, 99);
        state.counters["to_screen_p50_ms"] = percentile(toScreen, 50);
        state.counters["to_screen_p99_ms"] = percentile(toScreen, 99);
    }
    reportPercentiles(state, ms);
}
BENCHMARK(PaintWindowFrame)->ArgName("changed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The least a frame of PaintWindowFrame can cost, to read its figures
// against: the same area (the whole window, or the rows a new sentence
// gives) cleared as the window system does and its rows copied once from a
// picture of the window's size, the one pass over them that putting the
// pixels on the surface takes.
void PaintWindowFrameFloor(benchmark::State& state)
{
    const QRectF window(0, 0, 1920, 1080);
    QRect area = window.toRect();
    if (state.range(0) != 0) {
        SubtitlePainter::Scene scene = windowScene();
        SceneCache cache;
        QImage shown(window.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&shown);
        cache.draw(painter, window, 1.0, scene, 1.0);
        painter.end();
        pushSentence(scene, int(scene.content.entries.size()) + 1);
        cache.invalidate();
        area = cache.update(window, 1.0, scene, 1.0);
    }
    QImage picture(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    picture.fill(qRgba(0, 0, 40, 160));
    QImage surface(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QImage cleared(surface.scanLine(area.top()), surface.width(), area.height(), surface.bytesPerLine(),
                       surface.format());
        cleared.fill(Qt::transparent);
        for (int y = area.top(); y <= area.bottom(); ++y)
            std::memcpy(surface.scanLine(y), picture.constScanLine(y), size_t(surface.bytesPerLine()));
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        benchmark::DoNotOptimize(surface.constBits());
    }
    state.counters["rows"] = area.height();
    reportPercentiles(state, ms);
}
BENCHMARK(PaintWindowFrameFloor)->ArgName("changed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// What a speaker's window costs while the live line grows: the three entries
// stay, the live line takes the next of a cycle of texts at every frame (as
// each partial result does), and the window repaints through its scene cache
// with the outline.
void PaintWindowLiveLineChanged(benchmark::State& state)
{
    SubtitlePainter::Scene scene = windowScene();
    const QString sentence = QStringLiteral("接下来我们有请本次发布会的主讲嘉宾上台为大家介绍新产品");
    QStringList partials;
    for (int n = 8; n <= int(sentence.size()); ++n)
        partials.append(sentence.left(n));
    QImage surface(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    SceneCache cache;
    std::vector<double> ms;
    qsizetype next = 0;
    for (auto _ : state) {
        scene.content.partial = partials[next++ % partials.size()];
        cache.invalidate();
        QElapsedTimer timer;
        timer.start();
        surface.fill(Qt::transparent);
        QPainter painter(&surface);
        cache.draw(painter, QRectF(0, 0, 1920, 1080), 1.0, scene, 1.0);
        painter.end();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        benchmark::DoNotOptimize(surface.constBits());
    }
    state.counters["renders"] = cache.renders();
    state.counters["lines_drawn_per_frame"] = double(cache.lines().lineRenders()) / double(cache.renders());
    reportPercentiles(state, ms);
}
BENCHMARK(PaintWindowLiveLineChanged)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void FitLadderLongLine(benchmark::State& state)
{
    SubtitlePainter::Content content;
    content.style.fontSize = 64;
    SubtitleEntry e;
    e.id = QUuid::createUuid();
    e.lang = QStringLiteral("zh");
    e.original = QString(QStringLiteral("今天我们讨论实时字幕在大型活动中的应用与延迟，")).repeated(10).left(200);
    e.settled = true;
    content.entries = {e};
    std::vector<double> ms;
    double scale = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const SubtitlePainter::LaidColumn laid = SubtitlePainter::fit(content, QSizeF(1280, 360));
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        scale = laid.rung.scale;
    }
    state.counters["scale"] = scale;
    reportPercentiles(state, ms);
}
void LayoutOnlyFullHD(benchmark::State& state)
{
    const SubtitlePainter::Content content = threeByThree();
    for (auto _ : state)
        benchmark::DoNotOptimize(SubtitlePainter::fit(content, QSizeF(1920, 1080)).height);
}
BENCHMARK(LayoutOnlyFullHD)->Unit(benchmark::kMillisecond);

void BackgroundOnlyFullHD(benchmark::State& state)
{
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        SubtitlePainter::paintBackground(painter, QRectF(0, 0, 1920, 1080), RGBA{0, 0, 0, 1});
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BackgroundOnlyFullHD)->Unit(benchmark::kMillisecond);

BENCHMARK(FitLadderLongLine)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The window of a display showing English, Japanese and Arabic under the
// original, three entries with the outline, full screen on a full-HD screen.
struct FullHDWindow {
    QTemporaryDir dir;
    DefaultsStore store{dir.filePath(QStringLiteral("defaults.json"))};
    MemorySecretStore secrets;
    AppSettings settings{&store, &secrets};
    SubtitleHub hub;
    DisplayWindowManager manager{hub, settings};
    DisplayConfig config;
    DisplayWindow window;
    std::unique_ptr<DisplayView> view;
    const QList<TargetLang> targets{TargetLang::en, TargetLang::ja, TargetLang(QStringLiteral("ar"))};
    int sentence = 0;

    // With `sentences` entries shown (none: the idle hint).
    explicit FullHDWindow(int sentences = 3)
    {
        settings.setTargets(targets);
        SubtitleStyle style = settings.style();
        style.outline = true;
        style.showLabels = true;
        style.maxEntries = 3;
        settings.setStyle(style);
        config.name = QStringLiteral("屏");
        config.langs = targets;
        settings.setDisplays({config});
        view = std::make_unique<DisplayView>(config.id, hub, settings, manager, &window);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view.get());
        window.setGeometry(0, 0, 1920, 1080);
        window.show();
        for (int i = 0; i < sentences; ++i)
            addSentence();
        settle();
    }

    // The talk's next sentence, then its translations in the targets' order.
    void addSentence()
    {
        const SubtitleEntry said = entrySaid(sentence++);
        const SubtitleEntry e = hub.addFinal(said.lang, said.original, 2.0, targets, std::nullopt);
        for (const TargetLang& target : targets)
            hub.setTranslation(e.id, target, said.translations.value(target.rawValue()));
    }

    void settle()
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 300 || view->fading())
            QCoreApplication::processEvents();
    }
};

// One frame of a fade: the main thread's work since the frame before (the
// fade's ticks, the window's update request with the repaint and the
// flush; the event dispatches, not the loop's idle turns); for the first
// frame the change itself (the hub's signal, on which the new lines are laid
// out and may be drawn) and all the work after it until the first repaint.
// The window, made at the first fade and closed before the application.
std::unique_ptr<FullHDWindow> fullHD;

void FadeFrameFullHDWindow(benchmark::State& state)
{
    if (!fullHD)
        fullHD = std::make_unique<FullHDWindow>();
    FullHDWindow& w = *fullHD;
    auto& app = *static_cast<BusyApplication*>(QCoreApplication::instance());
    const bool entry = state.range(0) != 0;
    std::vector<double> frames, first;
    double total = 0;
    bool partial = false;
    for (auto _ : state) {
        QElapsedTimer change;
        change.start();
        if (entry) {
            w.addSentence();
        } else {
            partial = !partial;
            w.hub.setPartial(partial ? std::optional<QString>(QStringLiteral("接下来我们有请本次发布会的主讲嘉宾"))
                                     : std::nullopt);
        }
        const double changeMs = double(change.nsecsElapsed()) / 1e6;
        bool firstFrame = true;
        qint64 from = app.busyNs();
        while (w.view->fading()) {
            const int before = w.view->paintCount();
            QCoreApplication::processEvents();
            if (w.view->paintCount() == before)
                continue;
            const double ms = double(app.busyNs() - from) / 1e6;
            from = app.busyNs();
            const double cost = firstFrame ? changeMs + ms : ms;
            (firstFrame ? first : frames).push_back(cost);
            total += cost;
            firstFrame = false;
        }
    }
    state.counters["frames_per_fade"] = double(frames.size() + first.size()) / double(state.iterations());
    // The whole fade: the change, its first frame and the rest.
    state.counters["fade_ms"] = total / double(state.iterations());
    if (!first.empty()) {
        state.counters["first_p50_ms"] = percentile(first, 50);
        state.counters["first_p99_ms"] = percentile(first, 99);
    }
    reportPercentiles(state, frames);
}
BENCHMARK(FadeFrameFullHDWindow)->ArgName("entry")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(40);

// The idle hint pulsing on a full-HD window while recognition runs, over two
// of its periods (3.2 s) of the real clock with the event loop waiting as
// the application's does: repaints and timer wake-ups a second (the pulse
// keeps a step of 1/32 for more than a frame near both ends and repaints
// only for a new one), and the main thread's busy time a second.
void PulseIdleFullHDWindow(benchmark::State& state)
{
    FullHDWindow w(0);
    w.hub.setRunning(true);
    if (!w.view->scene().idle || !w.view->scene().running) {
        state.SkipWithError("the window shows no idle hint");
        return;
    }
    auto& app = *static_cast<BusyApplication*>(QCoreApplication::instance());
    EventCounter wakeUps{QEvent::Timer};
    app.installEventFilter(&wakeUps);
    constexpr int spanMs = 3200;
    double seconds = 0;
    qint64 paints = 0, timers = 0, busy = 0;
    for (auto _ : state) {
        const int paintsFrom = w.view->paintCount();
        const qint64 timersFrom = wakeUps.count;
        const qint64 busyFrom = app.busyNs();
        QElapsedTimer span;
        span.start();
        QEventLoop loop;
        QTimer::singleShot(spanMs, &loop, &QEventLoop::quit);
        loop.exec();
        seconds += double(span.nsecsElapsed()) / 1e9;
        paints += w.view->paintCount() - paintsFrom;
        timers += wakeUps.count - timersFrom - 1; // less the span's own timer
        busy += app.busyNs() - busyFrom;
    }
    app.removeEventFilter(&wakeUps);
    if (paints == 0) {
        state.SkipWithError("the pulse did not repaint");
        return;
    }
    state.counters["repaints_per_s"] = double(paints) / seconds;
    state.counters["wakeups_per_s"] = double(timers) / seconds;
    state.counters["busy_ms_per_s"] = double(busy) / 1e6 / seconds;
}
BENCHMARK(PulseIdleFullHDWindow)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    BusyApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fullHD.reset();
    return 0;
}
