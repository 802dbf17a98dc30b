#include "display/DisplayView.h"

#include "display/DisplayWindowManager.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

namespace {
constexpr int kPulseFrameMs = 50;
constexpr double kPulsePeriodS = 1.6;
constexpr int kFadeFrameMs = 16;

// Puts the pixels of `picture` (whose top left is at `at`, widget
// coordinates) into `region` of what `painter` paints on, as drawing it
// with the source composition would, by copying rows straight into the
// window's memory: the painter takes the rows of a clip of many rectangles
// (a fade's bands) a span at a time, at about half the speed. Only where the
// painter draws into an image of the same pixels at one device pixel per
// point, moved by whole pixels; false otherwise (nothing is drawn then).
// `opaque`: every pixel of the picture is opaque, so that it may go into a
// window without an alpha channel too.
bool copyInPlace(QPainter& painter, const QImage& picture, const QPoint& at, const QRegion& region, bool opaque)
{
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice()
        || engine->paintDevice()->devType() != QInternal::Image || picture.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    auto* window = static_cast<QImage*>(engine->paintDevice());
    const bool same = window->format() == picture.format()
        || (opaque && window->format() == QImage::Format_RGB32);
    const QTransform& transform = painter.deviceTransform();
    if (!same || window->devicePixelRatio() != 1 || transform.type() > QTransform::TxTranslate
        || transform.dx() != std::round(transform.dx()) || transform.dy() != std::round(transform.dy()))
        return false;
    const QPoint offset(int(transform.dx()), int(transform.dy()));
    const QRect into = window->rect().translated(-offset) & picture.rect().translated(at);
    if (!QRegion(into).contains(region.boundingRect()))
        return false;
    for (const QRect& r : region) {
        const size_t bytes = size_t(r.width()) * sizeof(QRgb);
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(window->scanLine(y + offset.y()) + size_t(r.left() + offset.x()) * sizeof(QRgb),
                        picture.constScanLine(y - at.y()) + size_t(r.left() - at.x()) * sizeof(QRgb), bytes);
    }
    return true;
}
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
    // The frame a tick waits for is mixed: it is shown now, unless the next
    // tick came first (which shows a frame of its own).
    frames_.setReady([this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!mixing_ || !frames_.finished(pictureKey()))
                    return;
                mixing_ = false;
                askedAt_ = -1;
                // A fade's first frame comes with where it differs.
                if (!fadeMeasured_ && !useMeasure(frames_.region()))
                    return;
                update(fadeRegion_ + std::exchange(fadeLeft_, QRegion()));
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
        frames_.drop();
        fadeValue_ = 0;
        fadeProgress_ = 0;
        fadeTicks_ = 0;
        askedAt_ = -1;
        mixing_ = false;
        heldChanges_ = false;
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
    useMeasure(cache_.differences(previous_, fadeArea_));
}

bool DisplayView::useMeasure(const QRegion& region)
{
    fadeMeasured_ = true;
    fadeRegion_ = region;
    if (!fadeRegion_.isEmpty())
        return true;
    endFade();
    update(std::exchange(fadeLeft_, QRegion()));
    return false;
}

void DisplayView::endFade()
{
    fadeTimer_.stop();
    frames_.drop();
    mixing_ = false;
    cache_.recycle(std::exchange(previous_, SceneCache::Earlier()));
}

double DisplayView::eased(double progress)
{
    return 1.0 - std::pow(1.0 - progress, 3); // eased out (cubic)
}

double DisplayView::frameProgress(double progress)
{
    // The painter mixes in steps of 1/256 of the old picture's opacity and
    // drops what is less: such a frame is the new picture, pixel for pixel,
    // as the end shows it. Eased out, the last sixth of the fade is such
    // frames, which would repaint the fade's rows for nothing.
    if (progress >= 1.0 || 1.0 - eased(progress) < 1.0 / 256)
        return 1.0;
    return progress;
}

quint64 DisplayView::pictureKey() const
{
    return quint64(cache_.renders());
}

bool DisplayView::askFrame(double progress, double opacity, std::optional<QRegion> region)
{
    SceneCache::Earlier now = cache_.current();
    if (now.isNull())
        return false;
    frames_.ask(pictureKey(), progress, opacity, std::move(now), previous_, std::move(region), fadeArea_);
    return true;
}

const QImage* DisplayView::mixedFrame(double opacity) const
{
    return frames_.region() == fadeRegion_ ? frames_.ready(pictureKey(), opacity) : nullptr;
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
    const double elapsedMs =
        fadeTimeByFrames_ ? double(fadeTicks_ + 1) * kFadeFrameMs : double(fadeClock_.nsecsElapsed()) / 1e6;
    double progress = frameProgress(elapsedMs / kFadeMs);
    // The frame mixed ahead for about now is shown as it is: half a frame's
    // time from the clock at most, and never the end, which shows the new
    // picture alone.
    if (const double ahead = frames_.readyProgress(pictureKey());
        ahead >= 0 && progress < 1.0 && std::abs(ahead - progress) * kFadeMs <= kFadeFrameMs / 2.0)
        progress = ahead;
    fadeProgress_ = progress;
    fadeValue_ = eased(progress);
    ++fadeTicks_;
    // The last tick's frame did not come from the worker in time: this one
    // is mixed here, whatever the worker does.
    const bool late = std::exchange(mixing_, false);
    holding_ = false;
    if (!fadeMeasured_) {
        cache_.prepare(rect(), devicePixelRatioF(), shown_, pulse());
        // The worker finds where the pictures differ and mixes the first
        // frame there; the screen keeps the old picture meanwhile.
        if (progress < 1.0 && !late && askFrame(progress, 1.0 - fadeValue_, std::nullopt)) {
            askedAt_ = fadeTicks_;
            mixing_ = true;
            return;
        }
        measureFade();
        if (!fading())
            return; // the pictures are the same
    } else if (progress < 1.0 && !fadeLeft_.isEmpty() && !heldChanges_ && cache_.lines().drawingAhead()
               && mixedFrame(1.0 - fadeValue_)) {
        // Changes made while the fade runs whose lines the worker is still
        // drawing wait for the next frame (one frame, once in a row): this
        // one shows the fade as the worker mixed it, from the picture the
        // screen has, rather than drawing their lines here.
        heldChanges_ = true;
        holding_ = true;
        update(fadeRegion_);
        return;
    }
    heldChanges_ = false;
    // A frame of a picture put together anew (the fade's first, or one with
    // changes) is mixed on the worker too: the screen keeps the frame before
    // it until the worker is done (a millisecond or so), or until the next
    // tick, which then mixes its frame itself.
    if (progress < 1.0 && !late) {
        cache_.prepare(rect(), devicePixelRatioF(), shown_, pulse());
        if (!mixedFrame(1.0 - fadeValue_) && askFrame(progress, 1.0 - fadeValue_, fadeRegion_)) {
            askedAt_ = fadeTicks_;
            mixing_ = true;
            return;
        }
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
    // A repaint asked for before the fade began (the last frame of the one
    // before, changes shown once their lines were drawn), inside the fade's
    // rows: until the fade's first frame they show the old picture, which
    // that frame starts from. The new one is neither put together nor
    // compared with the old here: the first frame does that on the worker.
    if (fading() && !previous_.isNull() && !fadeMeasured_ && fadeArea_.contains(event->region().boundingRect())) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setClipRegion(event->region());
        previous_.draw(painter, event->region().boundingRect());
        shownOpacity_ = 1.0;
        return;
    }
    const double step = pulse();
    // The icon on the screen takes the step only where this repaint covers it.
    if ((QRegion(cache_.pulseArea()) - event->region()).isEmpty())
        shownPulse_ = step;
    if (!fading() || previous_.isNull()) {
        shownOpacity_ = 0;
        cache_.draw(painter, rect(), devicePixelRatioF(), shown_, step);
        return;
    }
    // The changes wait: the fade's frame as the worker mixed it from the
    // picture the screen has, which is not put together again for it.
    if (const QImage* mixed = mixedFrame(1.0 - fadeValue_); std::exchange(holding_, false) && mixed
        && (event->region() - fadeRegion_).isEmpty()
        && copyInPlace(painter, *mixed, fadeRegion_.boundingRect().topLeft(), event->region(),
                       shown_.style.bgColor.a >= 1)) {
        shownOpacity_ = 1.0 - fadeValue_;
        frames_.countShown();
        return;
    }
    cache_.prepare(rect(), devicePixelRatioF(), shown_, step);
    // Another repaint before the fade's first frame.
    if (!fadeMeasured_)
        measureFade();
    shownOpacity_ = fading() ? 1.0 - fadeValue_ : 0;
    const QRegion region = event->region();
    const QImage* mixed = fading() ? mixedFrame(shownOpacity_) : nullptr;
    if (!mixed) {
        cache_.draw(painter, rect(), devicePixelRatioF(), shown_, step);
        if (!fading())
            return;
        painter.setClipRegion(fadeRegion_, Qt::IntersectClip);
        painter.setOpacity(shownOpacity_);
        previous_.draw(painter, fadeArea_);
    } else {
        // The frame as the worker mixed it, in place; the rest of the
        // repaint (changes beside the fade) from the picture.
        if (const QRegion rest = region - fadeRegion_; !rest.isEmpty()) {
            painter.setClipRegion(rest);
            cache_.draw(painter, rect(), devicePixelRatioF(), shown_, step);
        }
        const QPoint at = fadeRegion_.boundingRect().topLeft();
        const QRegion faded = region & fadeRegion_;
        if (!copyInPlace(painter, *mixed, at, faded, shown_.style.bgColor.a >= 1)) {
            painter.setClipRegion(faded);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(at, *mixed);
        }
        frames_.countShown();
    }
    // The next frame is mixed on the worker meanwhile, once for each frame.
    if (askedAt_ == fadeTicks_)
        return;
    askedAt_ = fadeTicks_;
    if (const double next = frameProgress(fadeProgress_ + double(kFadeFrameMs) / kFadeMs); next < 1.0)
        askFrame(next, 1.0 - eased(next), fadeRegion_);
}
