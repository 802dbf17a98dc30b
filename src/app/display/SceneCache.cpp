#include "display/SceneCache.h"

#include <QPainter>

#include <utility>

bool SceneCache::render(const QRectF& rect, qreal devicePixelRatio, const SubtitlePainter::Scene& scene, double pulse)
{
    const QSize pixels = (rect.size() * devicePixelRatio).toSize();
    if (pixels.isEmpty())
        return false;
    if (!stale_ && image_.size() == pixels && image_.devicePixelRatio() == devicePixelRatio)
        return true;
    if (image_.size() != pixels) {
        image_ = spare_.size() == pixels ? std::move(spare_) : QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        spare_ = QImage();
    }
    image_.setDevicePixelRatio(devicePixelRatio);
    const QRectF area(QPointF(0, 0), rect.size());
    pulsing_.reset();
    if (scene.kind == SubtitlePainter::Scene::Kind::subtitles) {
        lines_.paint(image_, rect.size(), scene.content);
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

void SceneCache::draw(QPainter& painter, const QRectF& rect, qreal devicePixelRatio,
                      const SubtitlePainter::Scene& scene, double pulse)
{
    if (!render(rect, devicePixelRatio, scene, pulse))
        return;
    painter.drawImage(rect.topLeft(), image_);
    if (pulsing_) {
        painter.save();
        painter.translate(rect.topLeft());
        SubtitlePainter::paintIdleHintIcon(painter, *pulsing_, true, pulsingScene_.style, pulse);
        painter.restore();
    }
}

QImage SceneCache::takePicture(const QRectF& rect, qreal devicePixelRatio, const SubtitlePainter::Scene& scene,
                               double pulse)
{
    if (!render(rect, devicePixelRatio, scene, pulse))
        return QImage();
    QImage taken = std::exchange(image_, QImage());
    if (pulsing_) {
        QPainter into(&taken);
        SubtitlePainter::paintIdleHintIcon(into, *pulsing_, true, pulsingScene_.style, pulse);
    }
    stale_ = true;
    pulsing_.reset();
    return taken;
}

QRect SceneCache::pulseArea() const
{
    if (!pulsing_ || stale_)
        return QRect();
    // Whole pixels around the box, with room for the smoothing at its edges.
    return pulsing_->toAlignedRect().adjusted(-2, -2, 2, 2);
}
