// Cost of drawing a subtitle window. First, what users get: the subtitle
// window on a full-HD screen showing three entries in three languages, as a
// new sentence and its three translations reach it (from each change to the
// screen, and the main thread's time per sentence until it shows them all;
// the main thread sleeps in its event loop meanwhile, as the application's
// does). Then one frame of such a window (mean and 99th percentile per
// frame; a 60 Hz screen leaves about 16 ms), laid out and drawn by the
// painter directly and through the window's scene cache as its repaints go
// (a frame whose scene has not changed, one where a new sentence pushed the
// oldest out, and one where only the live line changed, as while someone
// speaks; beside them the least such a frame can cost), and the fit ladder
// for a 200-character line that has to shrink to fit a 1280 × 360 window (a
// Chinese original at a 64-point style: seven wrapped lines at full size, so
// the ladder takes a second rung). Last, the full-HD window again: what one
// frame of its fade costs the main thread (the fade's tick, the repaint and
// the flush), after the live line came or went and after a new entry pushed
// the oldest one out. And the listening hint's pulse on an idle full-HD
// window while recognition runs: its repaints and the main thread's wake-ups
// a second on the real clock, and what they cost.
#include "MainThreadBusy.h"
#include "Percentile.h"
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
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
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

// The 50th and 99th percentiles of `ms` as the counters `name`p50_ms and
// `name`p99_ms.
void reportPercentiles(benchmark::State& state, const std::vector<double>& ms, const std::string& name = {})
{
    if (ms.empty())
        return;
    state.counters[name + "p50_ms"] = percentile(ms, 0.50);
    state.counters[name + "p99_ms"] = percentile(ms, 0.99);
}

// Asks the running wait of the application again after each repaint of the
// widget it watches: the check is posted during the repaint and comes after
// it and the window's flush. Keeps when the last repaint began, on `clock`.
struct RepaintCheck final : QObject {
    QElapsedTimer clock;
    qint64 startedNs = -1;

    RepaintCheck() { clock.start(); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            startedNs = clock.nsecsElapsed();
            static_cast<BusyApplication*>(QCoreApplication::instance())->check();
        }
        return false;
    }
};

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
    RepaintCheck repaints;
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
        view->installEventFilter(&repaints);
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

    // Waits in the event loop until the window has been drawn and is still:
    // no fade runs and a check's interval passed with no repaint; else the
    // benchmark stops after 10 s. `frame`, when given, is called after each
    // repaint; `more`, when given, holds until all that is awaited has come.
    void waitStill(const std::function<void()>& frame = {}, const std::function<bool()>& more = {})
    {
        auto& app = *static_cast<BusyApplication*>(QCoreApplication::instance());
        int seen = view->paintCount();
        int stillAt = -1;
        app.require(
            [&] {
                if (view->paintCount() != seen) {
                    seen = view->paintCount();
                    stillAt = -1;
                    if (frame)
                        frame();
                    return false;
                }
                if (seen == 0 || view->fading() || (more && !more()))
                    return false;
                if (stillAt == seen)
                    return true;
                stillAt = seen;
                return false;
            },
            10'000, "the window to be drawn and still", kStillCheckMs);
    }
    static constexpr int kStillCheckMs = 16;

    void settle() { waitStill(); }
};

// The main thread's CPU while a leg waits in its event loop, as a share of
// a core: in all (the window's own work included), and beyond the event
// dispatches the application times, the waiting's own cost (next to nothing
// when the thread sleeps between events, a whole core when it polls).
struct WaitingCpu {
    BusyApplication& app = *static_cast<BusyApplication*>(QCoreApplication::instance());
    const qint64 waited = app.waiter().waitedNs();
    const qint64 cpu = app.waiter().waitCpuNs();
    const qint64 busyCpu = app.busyCpuNs();

    void report(benchmark::State& state) const
    {
        const double span = double(app.waiter().waitedNs() - waited);
        if (span <= 0)
            return;
        const double used = double(app.waiter().waitCpuNs() - cpu);
        state.counters["wait_cpu_pct"] = 100.0 * used / span;
        state.counters["wait_cpu_beyond_dispatch_pct"] = 100.0 * (used - double(app.busyCpuNs() - busyCpu)) / span;
    }
};

// The full-HD window, made at its first leg and closed before the application.
std::unique_ptr<FullHDWindow> fullHD;

// What users get when a sentence is said: the full-HD window showing three
// entries in three languages receives the new sentence as the hub hands it
// over, then its three translations as their answers come, each a change of
// its own through the event loop: all at once after the sentence
// (translations_apart_ms 0: the sentence settles at once and fades in as an
// entry), or each 50 ms after the one before (the sentence waits on the live
// line, which fades in, until its last translation settles it; then it
// fades in as an entry, the live line gone: two fades); with `speaking`,
// the speaker goes on meanwhile: from 20 ms after the last translation the
// next sentence's live line comes and grows every 40 ms, four changes in
// all, while the window fades. The main thread sleeps in its event loop
// meanwhile, as the application's does. Per sentence:
//  - arrival_to_screen: from a change (the sentence, a translation, the
//    live line) to the end of the first repaint after it that shows more
//    than the old picture (its flush included), over all of them;
//  - sentence_to_screen: from the sentence to the end of the first repaint
//    that shows it with all its translations;
//  - main_ms: the main thread's busy time from the sentence to that repaint
//    (the changes, their layouts, the frames until then); main_cpu_ms: its
//    processor time in the same dispatches (less than the busy time by what
//    the thread waited for a core meanwhile: the workers' threads, other
//    processes, the virtual machine's host);
//  - fade_ms: its busy time until the window is still again;
//  - lines_drawn_at_repaints / lines_drawn_ahead: the lines' pictures the
//    repaints drew on the main thread, and those the worker drew ahead;
//  - repaints / fade_frames_mixed_ahead: the window's repaints, and the fade
//    frames among them that showed a frame mixed ahead on the fade's worker
//    (the others mix theirs at the repaint).
void NewSentenceFullHDWindow(benchmark::State& state)
{
    if (!fullHD)
        fullHD = std::make_unique<FullHDWindow>();
    FullHDWindow& w = *fullHD;
    auto& app = *static_cast<BusyApplication*>(QCoreApplication::instance());
    const int apartMs = int(state.range(0));
    const int liveLines = state.range(1) != 0 ? 4 : 0;
    const SubtitlePainter::LinePictures& lines = w.view->lines();
    const int rendersFrom = lines.lineRenders(), aheadFrom = lines.linesDrawnAhead();
    const int paintsFrom = w.view->paintCount(), mixedFrom = w.view->fadeFramesMixedAhead();
    const QElapsedTimer& clock = w.repaints.clock;
    std::vector<double> arrivalToScreen, sentenceToScreen, mainMs, mainCpuMs, fadeMs;
    const WaitingCpu waiting;
    app.resetBreakdown();
    for (auto _ : state) {
        const SubtitleEntry said = entrySaid(w.sentence++);
        const size_t changes = 1 + size_t(w.targets.size());
        std::vector<qint64> arrived; // when each change was made, on `clock`
        size_t shown = 0; // the changes a repaint has shown
        bool whole = false; // a repaint has shown them all
        const qint64 busyFrom = app.busyNs(), cpuFrom = app.busyCpuNs();
        QUuid id;
        const auto made = [&] {
            arrived.push_back(clock.nsecsElapsed());
            app.check();
        };
        QMetaObject::invokeMethod(
            &w.hub,
            [&] {
                id = w.hub.addFinal(said.lang, said.original, 2.0, w.targets, std::nullopt).id;
                made();
            },
            Qt::QueuedConnection);
        for (qsizetype i = 0; i < w.targets.size(); ++i) {
            const auto translated = [&, i] {
                const TargetLang& target = w.targets[i];
                w.hub.setTranslation(id, target, said.translations.value(target.rawValue()));
                made();
            };
            if (apartMs == 0)
                QMetaObject::invokeMethod(&w.hub, translated, Qt::QueuedConnection);
            else
                QTimer::singleShot(apartMs * int(i + 1), &w.hub, translated);
        }
        const QString next = entrySaid(w.sentence).original;
        for (int k = 0; k < liveLines; ++k) {
            QTimer::singleShot(apartMs * int(w.targets.size()) + 20 + 40 * k, &w.hub, [&, k] {
                w.hub.setPartial(next.left(4 + 3 * k));
                made();
            });
        }
        w.waitStill(
            [&] {
                // A repaint before a fade's first frame shows the old picture
                // over the rows that changed: none of the changes shows yet.
                if (w.view->fadeOpacity() >= 1.0)
                    return;
                const qint64 now = clock.nsecsElapsed();
                for (; shown < arrived.size() && arrived[shown] <= w.repaints.startedNs; ++shown)
                    arrivalToScreen.push_back(double(now - arrived[shown]) / 1e6);
                if (shown >= changes && !whole) {
                    whole = true;
                    sentenceToScreen.push_back(double(now - arrived.front()) / 1e6);
                    mainMs.push_back(double(app.busyNs() - busyFrom) / 1e6);
                    mainCpuMs.push_back(double(app.busyCpuNs() - cpuFrom) / 1e6);
                }
            },
            [&] { return shown == changes + size_t(liveLines); });
        fadeMs.push_back(double(app.busyNs() - busyFrom) / 1e6);
    }
    // Where the main thread's time went: the changes, the fade's ticks, the
    // repaints (beside each its processor time, which leaves out the fills
    // the painter hands to its thread pool while the main thread waits).
    app.printBreakdown(8, double(state.iterations()), "per sentence");
    if (mainMs.size() != size_t(state.iterations())) {
        state.SkipWithError("a sentence was not shown with all its translations");
        return;
    }
    reportPercentiles(state, arrivalToScreen, "arrival_to_screen_");
    reportPercentiles(state, sentenceToScreen, "sentence_to_screen_");
    reportPercentiles(state, mainMs, "main_");
    reportPercentiles(state, mainCpuMs, "main_cpu_");
    reportPercentiles(state, fadeMs, "fade_");
    const double sentences = double(state.iterations());
    state.counters["lines_drawn_at_repaints"] =
        double((lines.lineRenders() - rendersFrom) - (lines.linesDrawnAhead() - aheadFrom)) / sentences;
    state.counters["lines_drawn_ahead"] = double(lines.linesDrawnAhead() - aheadFrom) / sentences;
    state.counters["repaints"] = double(w.view->paintCount() - paintsFrom) / sentences;
    state.counters["fade_frames_mixed_ahead"] = double(w.view->fadeFramesMixedAhead() - mixedFrom) / sentences;
    waiting.report(state);
}
BENCHMARK(NewSentenceFullHDWindow)
    ->ArgNames({"translations_apart_ms", "speaking"})
    ->Args({0, 0})
    ->Args({50, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    // Enough sentences that the 99th percentile is not the slowest one or
    // two, which a hiccup of the machine sets.
    ->Iterations(400);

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
            // showed (the lines' pictures that made them), and gives it back.
            SceneCache::Earlier before;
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
        reportPercentiles(state, arrival, "arrival_");
        reportPercentiles(state, ready, "ready_");
        reportPercentiles(state, toScreen, "to_screen_");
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

// One frame of a fade: the main thread's work since the frame before (the
// fade's ticks, the window's update request with the repaint and the
// flush; the event dispatches, not the loop's idle turns); for the first
// frame the change itself (the hub's signal, on which the new lines are laid
// out and may be drawn) and all the work after it until the first repaint.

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
    const WaitingCpu waiting;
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
        w.waitStill([&] {
            const double ms = double(app.busyNs() - from) / 1e6;
            from = app.busyNs();
            const double cost = firstFrame ? changeMs + ms : ms;
            (firstFrame ? first : frames).push_back(cost);
            total += cost;
            firstFrame = false;
        });
    }
    waiting.report(state);
    state.counters["frames_per_fade"] = double(frames.size() + first.size()) / double(state.iterations());
    // The whole fade: the change, its first frame and the rest.
    state.counters["fade_ms"] = total / double(state.iterations());
    reportPercentiles(state, first, "first_");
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
        app.idleFor(spanMs);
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
    // Without a window system unless one is named. On X11
    // (QT_QPA_PLATFORM=xcb with DISPLAY set) a repaint also has the backing
    // store wait until the server has read the region from the last flush
    // and clear it (the window is translucent), and the flush hand it to
    // the server; the offscreen platform does none of this.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    BusyApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fullHD.reset();
    return 0;
}
