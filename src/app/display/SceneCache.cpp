#include "display/SceneCache.h"

#include <QPainter>

void SceneCache::draw(QPainter& painter, const QRectF& rect, qreal devicePixelRatio,
                      const SubtitlePainter::Scene& scene, double pulse)
{
    if (scene.idle && scene.running) {
        SubtitlePainter::paintScene(painter, rect, scene, pulse);
        stale_ = true;
        return;
    }
    const QSize pixels = (rect.size() * devicePixelRatio).toSize();
    if (pixels.isEmpty())
        return;
    if (stale_ || image_.size() != pixels || image_.devicePixelRatio() != devicePixelRatio) {
        if (image_.size() != pixels)
            image_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(devicePixelRatio);
        image_.fill(Qt::transparent);
        QPainter into(&image_);
        into.setRenderHint(QPainter::TextAntialiasing);
        SubtitlePainter::paintScene(into, QRectF(QPointF(0, 0), rect.size()), scene, pulse);
        into.end();
        stale_ = false;
        ++renders_;
    }
    painter.drawImage(rect.topLeft(), image_);
}
