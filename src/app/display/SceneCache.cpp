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
        // laid out; the picture is put together at the next draw. For a fade
        // (asked for the earlier pixels too), that draw is the fade's first
        // frame, which comes later: the new lines are drawn ahead meanwhile.
        using Drawing = SubtitlePainter::LinePictures::Drawing;
        const bool now = !changed;
        const QRegion rows = lines_.prepare(pixels, devicePixelRatio, rect.size(), scene.content,
                                            now ? Drawing::now : (before ? Drawing::ahead : Drawing::later));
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
            const QRectF icon =
                SubtitlePainter::paintIdleHintText(into, area, scene.running, scene.style, scene.statusArea);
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

namespace {

// The first and the last of `n` pixels at which `a` and `b` differ, or -1;
// compared in blocks first, as most of a row is the same.
int firstDifference(const QRgb* a, const QRgb* b, int n)
{
    constexpr int block = 32;
    int x = 0;
    while (x + block <= n && std::memcmp(a + x, b + x, block * sizeof(QRgb)) == 0)
        x += block;
    for (; x < n; ++x)
        if (a[x] != b[x])
            return x;
    return -1;
}

int lastDifference(const QRgb* a, const QRgb* b, int n)
{
    constexpr int block = 32;
    int x = n;
    while (x - block >= 0 && std::memcmp(a + x - block, b + x - block, block * sizeof(QRgb)) == 0)
        x -= block;
    while (--x >= 0)
        if (a[x] != b[x])
            return x;
    return -1;
}

} // namespace

QRegion SceneCache::differences(const QImage& before, const QRect& area) const
{
    const qreal ratio = image_.devicePixelRatio();
    const int whole = int(ratio);
    if (area.isEmpty() || stale_ || ratio != whole || image_.format() != QImage::Format_ARGB32_Premultiplied
        || before.format() != image_.format())
        return area;
    // Per band of window rows, the columns from the first pixel that differs
    // to the last.
    constexpr int bandRows = 16;
    const int columns = std::min(before.width(), image_.width());
    const int width = (columns + whole - 1) / whole;
    QRegion bands;
    qint64 bandPixels = 0;
    int top = -1, bottom = -1;
    int bandTop = -1, bandLeft = 0, bandRight = -1;
    const auto close = [&](int end) {
        if (bandTop >= 0) {
            bands += QRect(bandLeft, bandTop, bandRight - bandLeft + 1, end - bandTop);
            bandPixels += qint64(bandRight - bandLeft + 1) * (end - bandTop);
        }
        bandTop = -1;
    };
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int left = columns, right = -1;
        for (int d = 0; d < whole; ++d) {
            const int beforeRow = (y - area.top()) * whole + d;
            const int row = y * whole + d;
            if (beforeRow >= before.height() || row >= image_.height())
                break;
            const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(beforeRow));
            const auto* b = reinterpret_cast<const QRgb*>(image_.constScanLine(row));
            // Most rows are the same throughout: one comparison tells.
            if (std::memcmp(a, b, size_t(columns) * sizeof(QRgb)) == 0)
                continue;
            const int first = firstDifference(a, b, columns);
            left = std::min(left, first / whole);
            right = std::max(right, lastDifference(a, b, columns) / whole);
        }
        if (right < 0) {
            close(y);
            continue;
        }
        if (top < 0)
            top = y;
        bottom = y;
        if (bandTop < 0) {
            bandTop = y;
            bandLeft = left;
            bandRight = right;
        } else {
            bandLeft = std::min(bandLeft, left);
            bandRight = std::max(bandRight, right);
        }
        if (y + 1 - bandTop == bandRows)
            close(y + 1);
    }
    close(area.bottom() + 1);
    QRegion changed;
    if (top >= 0) {
        // A repaint of several rectangles leaves the painter's fast paths
        // (a fade frame of the bands costs more than one of the whole rows
        // when they cover a fair part of them): the bands only where they
        // save much, else the rows from the first that changed to the last.
        const QRect rows(0, top, width, bottom - top + 1);
        changed = bandPixels * 4 <= qint64(rows.width()) * rows.height() ? bands : QRegion(rows);
    }
    // The icon is drawn over the picture at each repaint, not in it.
    if (const QRect icon = pulseArea(); !icon.isEmpty())
        changed += icon & area;
    return changed;
}

void SceneCache::draw(QPainter& painter, const QRectF& rect, qreal devicePixelRatio,
                      const SubtitlePainter::Scene& scene, double pulse)
{
    if (!render(rect, devicePixelRatio, scene, pulse))
        return;
    // The picture holds every pixel of the area, its background included:
    // it replaces what was there (a straight copy of rows, where blending
    // it over a window's cleared surface reads and mixes every pixel).
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(rect.topLeft(), image_);
    painter.restore();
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
