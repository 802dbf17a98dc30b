#pragma once

#include "display/SubtitlePainter.h"

#include <QImage>

// The picture of a display window's scene, drawn once and reused: a repaint
// whose scene, size and pixel ratio have not changed since the last one is a
// single image copy, and the layout (with its fit ladder, wrapping and
// outline passes) runs again only after invalidate() or another size. The
// idle hint's pulse is the one thing that changes every frame; that scene is
// drawn directly each time (it is a few shapes).
class SceneCache {
public:
    // Draws `scene` over `rect` (the window's whole area) into `painter`.
    void draw(QPainter& painter, const QRectF& rect, qreal devicePixelRatio, const SubtitlePainter::Scene& scene,
              double pulse);
    // The scene changed: the next draw lays it out again.
    void invalidate() { stale_ = true; }
    // The picture of the last scene drawn from the cache, or a null image
    // when it is stale or the last scene was drawn directly.
    const QImage& picture() const { return stale_ ? none_ : image_; }
    // How often the scene was laid out and drawn into the cache.
    int renders() const { return renders_; }

private:
    QImage image_;
    QImage none_;
    bool stale_ = true;
    int renders_ = 0;
};
