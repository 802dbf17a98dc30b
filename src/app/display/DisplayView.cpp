#include "display/DisplayView.h"

#include "display/DisplayWindowManager.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {
constexpr int kPulseFrameMs = 50;
constexpr double kPulsePeriodS = 1.6;
constexpr int kFadeFrameMs = 16;
} // namespace

DisplayView::DisplayView(const QUuid& id, SubtitleHub& hub, AppSettings& settings, DisplayWindowManager& windows,
                         QWidget* parent)
    : QWidget(parent), id_(id), hub_(hub), settings_(settings), windows_(&windows)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    // Clicks fall through to the window, which is dragged by its background.
    setAttribute(Qt::WA_TransparentForMouseEvents);

    for (auto signal : {&SubtitleHub::entriesChanged, &SubtitleHub::partialChanged, &SubtitleHub::visibleSinceChanged,
                        &SubtitleHub::frozenAtChanged, &SubtitleHub::blackoutChanged,
                        &SubtitleHub::announcementChanged, &SubtitleHub::runningChanged})
        connect(&hub_, signal, this, &DisplayView::refresh);
    connect(&settings_, &AppSettings::styleChanged, this, &DisplayView::refresh);
    connect(&settings_, &AppSettings::displaysChanged, this, &DisplayView::refresh);
    connect(&settings_, &AppSettings::targetsChanged, this, &DisplayView::refresh);
    connect(&windows, &DisplayWindowManager::transitioningChanged, this, &DisplayView::refresh);

    pulseTimer_.setInterval(kPulseFrameMs);
    // A pulse repaints the icon alone; the rest of the picture stays.
    connect(&pulseTimer_, &QTimer::timeout, this, [this] {
        if (const QRect area = cache_.pulseArea(); !area.isEmpty()) {
            // Near its brightest and its faintest the icon keeps its step
            // for more than a frame: the screen shows it already.
            if (pulse() != shownPulse_)
                update(area);
        } else {
            update();
        }
    });
    // The worker's pictures are done: the changes waiting for them are shown.
    cache_.setReady([this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!aheadArea_.isEmpty() && !cache_.lines().drawingAhead())
                    showAhead();
            },
            Qt::QueuedConnection);
    });
    since_.start();
    shown_ = scene();
    shownKey_ = fadeKey(shown_);
    refresh();
}

QList<QUuid> DisplayView::fadeKey(const SubtitlePainter::Scene& scene)
{
    QList<QUuid> key;
    if (scene.kind != SubtitlePainter::Scene::Kind::subtitles)
        return key;
    for (const SubtitleEntry& e : scene.content.entries)
        key.append(e.id);
    // A null id stands for the live line.
    if (SubtitlePainter::partialText(scene.content.partial, scene.content.originalPosition))
        key.append(QUuid());
    return key;
}

SubtitlePainter::Scene DisplayView::scene() const
{
    using Kind = SubtitlePainter::Scene::Kind;
    SubtitlePainter::Scene scene;
    scene.style = settings_.style();
    const std::optional<DisplayConfig> config = settings_.display(id_);
    if (!config)
        return scene;
    scene.style = SubtitlePainter::effectiveStyle(scene.style, *config);
    if (hub_.blackout() || (windows_ && windows_->transitioning().contains(id_)))
        return scene;
    if (const auto& text = hub_.announcement(); text && !text->isEmpty()) {
        scene.kind = Kind::announcement;
        scene.announcement = *text;
        return scene;
    }
    scene.kind = Kind::subtitles;
    SubtitlePainter::Content& content = scene.content;
    content.langs = settings_.effectiveLangs(*config);
    content.originalPosition = config->originalPosition;
    content.entries = hub_.visibleEntries(content.langs, config->originalPosition != OriginalPosition::hidden,
                                          int(scene.style.maxEntries));
    // Only what is drawn, so that what is not (a translation into another
    // language, a target no longer awaited) leaves the scene as it was.
    for (SubtitleEntry& entry : content.entries)
        entry = SubtitlePainter::drawnPart(entry, content.langs);
    content.partial = hub_.screenPartial();
    content.newestOnTop = config->newestOnTop;
    content.style = scene.style;
    content.topMargin = config->topMargin;
    content.bottomMargin = config->bottomMargin;
    scene.idle = content.entries.isEmpty() && (!content.partial || content.partial->isEmpty());
    scene.running = hub_.running();
    scene.statusArea = !windows_ || windows_->statusArea();
    return scene;
}

void DisplayView::refresh()
{
    SubtitlePainter::Scene now = scene();
    const bool pulsing = now.idle && now.running;
    if (pulsing && !pulseTimer_.isActive())
        pulseTimer_.start();
    else if (!pulsing)
        pulseTimer_.stop();
    // Most changes of the hub (a translation this screen does not show, an
    // entry beyond the ones it shows) leave the picture as it is.
    if (now == shown_)
        return;
    const QList<QUuid> key = fadeKey(now);
    const bool fade = key != shownKey_ && now.kind == SubtitlePainter::Scene::Kind::subtitles
        && shown_.kind == SubtitlePainter::Scene::Kind::subtitles && isVisible();
    shown_ = std::move(now);
    shownKey_ = key;
    cache_.invalidate();
    if (!isVisible()) {
        update();
        return;
    }
    // Only the area that changed is repainted; with a fade, what that area
    // showed until now fades out over it. The picture of a fade cut short
    // lends its memory to the new one (fresh memory costs more than the copy),
    // unless that fade's first frame has not come yet: the screen still shows
    // its picture.
    const bool unshown = fade && fading() && !fadeMeasured_ && !previous_.isNull();
    if (fade && !previous_.isNull() && !unshown)
        cache_.recycle(std::exchange(previous_, SceneCache::Earlier()));
    // A change that does not fade (a translation filling in, the live line
    // growing) is shown at the fade's next frame while a fade runs, else
    // once its lines are drawn; they are drawn ahead until then, as a new
    // sentence's are.
    const bool nextFrame = !fade && fading();
    SceneCache::Earlier before;
    const QRect changed = cache_.update(rect(), devicePixelRatioF(), shown_, pulse(), fade ? &before : nullptr, !fade);
    QRect area = changed;
    if (unshown && fadeArea_.contains(changed)) {
        // From what the screen shows (a picture drawn whole at once may
        // already hold the first change).
        if (!before.isNull())
            cache_.recycle(std::move(before));
        before = std::exchange(previous_, SceneCache::Earlier());
        area = fadeArea_;
    }
    if (fade && !before.isNull()) {
        // A fade still running ends here: its area shows the new picture
        // from the next frame on, as do the changes waiting for their lines.
        if (fading())
            fadeLeft_ += fadeRegion_;
        aheadTimer_.stop();
        fadeLeft_ += std::exchange(aheadArea_, QRegion());
        previous_ = std::move(before);
        fadeArea_ = area;
        // Narrowed at the first frame to where the pixels differ.
        fadeRegion_ = area;
        fadeMeasured_ = false;
        // From the start: the new picture shows through the old one more
        // with every frame.
        fadeValue_ = 0;
        fadeClock_.start();
        fadeTimer_.start(kFadeFrameMs, Qt::PreciseTimer, this);
        return;
    }
    if (nextFrame) {
        fadeLeft_ += changed;
        return;
    }
    aheadArea_ += changed;
    if (!cache_.lines().drawingAhead())
        showAhead();
    else if (!aheadTimer_.isActive())
        aheadTimer_.start(kFadeFrameMs, Qt::PreciseTimer, this);
}

void DisplayView::showAhead()
{
    aheadTimer_.stop();
    update(std::exchange(aheadArea_, QRegion()));
}

void DisplayView::measureFade()
{
    // The new picture is drawn: the rest of the fade repaints only where it
    // differs from the old one (text that moved leaves the background between
    // and beside the lines as it was), and nothing when they are the same.
    fadeMeasured_ = true;
    fadeRegion_ = cache_.differences(previous_, fadeArea_);
    if (fadeRegion_.isEmpty()) {
        endFade();
        update(std::exchange(fadeLeft_, QRegion()));
    }
}

void DisplayView::endFade()
{
    fadeTimer_.stop();
    cache_.recycle(std::exchange(previous_, SceneCache::Earlier()));
}

double DisplayView::pulse() const
{
    const double t = double(since_.elapsed()) / 1000.0;
    // In steps of 1/32, finer than a frame's change, so that the icon of
    // each step is drawn once and shown again on later turns.
    return std::round((0.5 + 0.5 * std::cos(2 * std::numbers::pi * t / kPulsePeriodS)) * 32) / 32;
}

void DisplayView::initPainter(QPainter*) const {}

void DisplayView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == aheadTimer_.timerId()) {
        showAhead();
        return;
    }
    if (event->timerId() != fadeTimer_.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    // A frame of the fade repaints the area that fades; the rest of the
    // picture is the same in the old scene and the new one. Its start shows
    // the old picture, which the screen shows already: the first repaint is
    // the next frame's, and the new picture is put together for it, once for
    // all the changes made until then.
    const double progress = std::min(1.0, double(fadeClock_.nsecsElapsed()) / 1e6 / kFadeMs);
    fadeValue_ = 1.0 - std::pow(1.0 - progress, 3); // eased out (cubic)
    if (!fadeMeasured_) {
        cache_.prepare(rect(), devicePixelRatioF(), shown_, pulse());
        measureFade();
        if (!fading())
            return; // the pictures are the same
    }
    update(fadeRegion_ + std::exchange(fadeLeft_, QRegion()));
    if (progress >= 1.0)
        endFade();
}

void DisplayView::paintEvent(QPaintEvent* event)
{
    ++paints_;
    painted_ = event->region();
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double step = pulse();
    // The icon on the screen takes the step only where this repaint covers it.
    if ((QRegion(cache_.pulseArea()) - event->region()).isEmpty())
        shownPulse_ = step;
    cache_.draw(painter, rect(), devicePixelRatioF(), shown_, step);
    // Another repaint before the fade's first frame.
    if (!fadeMeasured_ && fading() && !previous_.isNull())
        measureFade();
    shownOpacity_ = 0;
    if (fading() && !previous_.isNull()) {
        shownOpacity_ = 1.0 - fadeValue_;
        painter.setClipRegion(fadeRegion_, Qt::IntersectClip);
        painter.setOpacity(shownOpacity_);
        previous_.draw(painter, fadeArea_);
    }
}
