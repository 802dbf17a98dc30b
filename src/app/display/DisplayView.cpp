#include "display/DisplayView.h"

#include "display/DisplayWindowManager.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

namespace {
constexpr int kPulseFrameMs = 50;
constexpr double kPulsePeriodS = 1.6;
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
    since_.start();
    fade_.setDuration(kFadeMs);
    fade_.setEasingCurve(QEasingCurve::OutCubic);
    fade_.setStartValue(0.0);
    fade_.setEndValue(1.0);
    // A frame of the fade repaints the area that fades; the rest of the
    // picture is the same in the old scene and the new one.
    connect(&fade_, &QVariantAnimation::valueChanged, this, [this] { update(fadeRegion_); });
    connect(&fade_, &QVariantAnimation::finished, this, [this] {
        cache_.recycle(std::exchange(previous_, QImage()));
        update(fadeRegion_);
    });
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
    // The rows that changed, put together now, with what they showed until
    // then. Where a fade has not drawn its first frame yet, the screen still
    // shows the picture it fades from.
    QImage before;
    const QRect changed = cache_.update(rect(), devicePixelRatioF(), shown_, pulse(), &before);
    if (fade && fading() && !fadeShown_ && !before.isNull())
        copyRows(before, changed, previous_, fadeArea_, devicePixelRatioF());
    // Only where the pixels differ is repainted (text that moved leaves the
    // background between and beside the lines as it was); a change not
    // drawn yet keeps its own area in the repaint still to come.
    const QRegion differs = before.isNull() ? QRegion(changed) : cache_.differences(before, changed);
    if (!fade || differs.isEmpty()) {
        // Nothing to fade, and a fade still running goes on.
        cache_.recycle(std::move(before));
        update(differs);
        return;
    }
    // With a fade, what the area showed fades out over it; a fade still
    // running ends here, its area showing the new picture, and its
    // picture's memory serves the next one.
    QRegion dirty = differs;
    if (fading())
        dirty += fadeRegion_;
    fade_.stop();
    if (!previous_.isNull())
        cache_.recycle(std::exchange(previous_, QImage()));
    previous_ = std::move(before);
    fadeArea_ = changed;
    fadeRegion_ = differs;
    fadeShown_ = false;
    fade_.start();
    update(dirty);
}

void DisplayView::copyRows(QImage& into, const QRect& area, const QImage& from, const QRect& fromArea, qreal ratio)
{
    if (from.isNull() || into.format() != from.format())
        return;
    const int top = std::max(area.top(), fromArea.top());
    const int bottom = std::min(area.bottom(), fromArea.bottom());
    const size_t bytes = size_t(std::min(into.bytesPerLine(), from.bytesPerLine()));
    for (int y = int(std::lround(top * ratio)); y < int(std::lround((bottom + 1) * ratio)); ++y) {
        const int to = y - int(std::lround(area.top() * ratio));
        const int of = y - int(std::lround(fromArea.top() * ratio));
        if (to >= 0 && of >= 0 && to < into.height() && of < from.height())
            std::memcpy(into.scanLine(to), from.constScanLine(of), bytes);
    }
}

double DisplayView::pulse() const
{
    const double t = double(since_.elapsed()) / 1000.0;
    // In steps of 1/32, finer than a frame's change, so that the icon of
    // each step is drawn once and shown again on later turns.
    return std::round((0.5 + 0.5 * std::cos(2 * std::numbers::pi * t / kPulsePeriodS)) * 32) / 32;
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
    shownOpacity_ = 0;
    if (fading() && !previous_.isNull()) {
        fadeShown_ = true;
        shownOpacity_ = 1.0 - fade_.currentValue().toDouble();
        painter.setClipRegion(fadeRegion_, Qt::IntersectClip);
        painter.setOpacity(shownOpacity_);
        painter.drawImage(fadeArea_.topLeft(), previous_);
    }
}
