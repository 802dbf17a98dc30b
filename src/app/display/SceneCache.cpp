#include "display/SceneCache.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

bool SceneCache::render(const QRectF& rect, qreal devicePixelRatio, const SubtitlePainter::Scene& scene, double pulse,
                        QRect* changed, QImage* before)
{
    const QSize pixels = (rect.size() * devicePixelRatio).toSize();
    if (changed)
        *changed = QRect();
    if (pixels.isEmpty())
        return false;
    if (!stale_ && image_.size() == pixels && image_.devicePixelRatio() == devicePixelRatio)
        return true;
    const QRectF area(QPointF(0, 0), rect.size());
    const bool subtitles = scene.kind == SubtitlePainter::Scene::Kind::subtitles;
    // In place: only the rows of the lines that changed are written. Rows
    // map to whole window pixels only at a whole pixel ratio.
    if (subtitles && !scene.idle && composed_ && image_.size() == pixels
        && image_.devicePixelRatio() == devicePixelRatio && devicePixelRatio == std::floor(devicePixelRatio)) {
        // Asked for the changed area alone (update()), the lines are only
        // laid out; the picture is put together at the next draw.
        const bool now = !changed;
        const QRegion rows = lines_.prepare(pixels, devicePixelRatio, rect.size(), scene.content, now);
        const QRect device = rows.boundingRect();
        if (!device.isEmpty()) {
            // Whole window rows, the picture's whole width.
            const int ratio = int(devicePixelRatio);
            const int top = device.top() / ratio;
            const int bottom = (device.bottom() + 1 + ratio - 1) / ratio;
            const QRect window(0, top, (pixels.width() + ratio - 1) / ratio, bottom - top);
            if (changed)
                *changed = window;
            if (before) {
                // Into the memory of an earlier handed-over picture when there
                // is one: a fresh image of this size costs more than the copy.
                QImage rows = spare_.size() == pixels && spare_.format() == image_.format()
                    ? std::exchange(spare_, QImage())
                    : QImage(pixels, image_.format());
                const size_t bytes = size_t(std::min(rows.bytesPerLine(), image_.bytesPerLine()));
                for (int y = 0; y < (bottom - top) * ratio; ++y)
                    std::memcpy(rows.scanLine(y), image_.constScanLine(top * ratio + y), bytes);
                rows.setDevicePixelRatio(devicePixelRatio);
                *before = std::move(rows);
            }
        }
        if (!now)
            return true;
        lines_.compose(image_, rows);
        stale_ = false;
        ++renders_;
        return true;
    }
    if (before) {
        *before = std::exchange(image_, QImage());
        if (pulsing_ && !before->isNull()) {
            QPainter into(before);
            SubtitlePainter::paintIdleHintIcon(into, *pulsing_, true, pulsingScene_.style, pulse);
        }
    }
    if (changed)
        *changed = QRect(QPoint(0, 0), rect.size().toSize());
    composed_ = false;
    if (image_.size() != pixels) {
        image_ = spare_.size() == pixels ? std::move(spare_) : QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        spare_ = QImage();
    }
    image_.setDevicePixelRatio(devicePixelRatio);
    pulsing_.reset();
    icons_.clear();
    if (subtitles) {
        lines_.paint(image_, rect.size(), scene.content);
        composed_ = !scene.idle;
        if (scene.idle) {
            QPainter into(&image_);
            into.setRenderHint(QPainter::TextAntialiasing);
            const QRectF icon = SubtitlePainter::paintIdleHintText(into, area, scene.running, scene.style);
            if (scene.running) {
                pulsing_ = icon;
                pulsingScene_ = scene;
            } else {
                SubtitlePainter::paintIdleHintIcon(into, icon, scene.running, scene.style, pulse);
            }
        }
    } else {
        image_.fill(Qt::transparent);
        QPainter into(&image_);
        into.setRenderHint(QPainter::TextAntialiasing);
        SubtitlePainter::paintScene(into, area, scene, pulse);
    }
    stale_ = false;
    ++renders_;
    return true;
}

QRect SceneCache::update(const QRectF& rect, qreal devicePixelRatio, const SubtitlePainter::Scene& scene, double pulse,
                         QImage* before)
{
    QRect changed;
    render(rect, devicePixelRatio, scene, pulse, &changed, before);
    return changed;
}

void SceneCache::draw(QPainter& painter, const QRectF& rect, qreal devicePixelRatio,
                      const SubtitlePainter::Scene& scene, double pulse)
{
    if (!render(rect, devicePixelRatio, scene, pulse))
        return;
    painter.drawImage(rect.topLeft(), image_);
    if (!pulsing_)
        return;
    painter.save();
    painter.translate(rect.topLeft());
    if (const QImage& icon = iconAt(pulse); !icon.isNull()) {
        // The picture's own pixels with the icon over them, put in their place.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(pulseArea().topLeft(), icon);
    } else {
        SubtitlePainter::paintIdleHintIcon(painter, *pulsing_, true, pulsingScene_.style, pulse);
    }
    painter.restore();
}

const QImage& SceneCache::iconAt(double pulse)
{
    const QRect area = pulseArea();
    const qreal dpr = image_.devicePixelRatio();
    const QRectF pixels(QPointF(area.topLeft()) * dpr, QSizeF(area.size()) * dpr);
    // Only where the area lies on whole device pixels inside the picture.
    if (area.isEmpty() || pixels.toRect() != pixels || !image_.rect().contains(pixels.toRect()))
        return none_;
    for (const auto& [at, icon] : icons_)
        if (at == pulse)
            return icon;
    if (icons_.size() >= maxIcons)
        icons_.erase(icons_.begin());
    QImage icon = image_.copy(pixels.toRect());
    icon.setDevicePixelRatio(dpr);
    QPainter into(&icon);
    into.translate(-QPointF(area.topLeft()));
    SubtitlePainter::paintIdleHintIcon(into, *pulsing_, true, pulsingScene_.style, pulse);
    into.end();
    icons_.emplace_back(pulse, std::move(icon));
    return icons_.back().second;
}

QImage SceneCache::takePicture(const QRectF& rect, qreal devicePixelRatio, const SubtitlePainter::Scene& scene,
                               double pulse)
{
    if (!render(rect, devicePixelRatio, scene, pulse))
        return QImage();
    QImage taken = std::exchange(image_, QImage());
    composed_ = false;
    if (pulsing_) {
        QPainter into(&taken);
        SubtitlePainter::paintIdleHintIcon(into, *pulsing_, true, pulsingScene_.style, pulse);
    }
    stale_ = true;
    pulsing_.reset();
    icons_.clear();
    return taken;
}

QRect SceneCache::pulseArea() const
{
    if (!pulsing_ || stale_)
        return QRect();
    // Whole pixels around the box, with room for the smoothing at its edges.
    return pulsing_->toAlignedRect().adjusted(-2, -2, 2, 2);
}
