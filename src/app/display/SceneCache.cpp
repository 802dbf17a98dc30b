#include "display/SceneCache.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Whole window rows over the device rows of `rows`, the window's whole width.
QRect windowRows(const QRegion& rows, const QSize& pixels, int ratio)
{
    const QRect device = rows.boundingRect();
    if (device.isEmpty())
        return QRect();
    const int top = device.top() / ratio;
    const int bottom = (device.bottom() + 1 + ratio - 1) / ratio;
    return QRect(0, top, (pixels.width() + ratio - 1) / ratio, bottom - top);
}

} // namespace

QImage SceneCache::shownRows(int from, int to)
{
    // Into the memory of an earlier handed-over picture when there is one:
    // a fresh image of this size costs more than the copy.
    QImage rows = spare_.size() == pixels_ && spare_.format() == QImage::Format_ARGB32_Premultiplied
        ? std::exchange(spare_, QImage())
        : QImage(pixels_, QImage::Format_ARGB32_Premultiplied);
    const int ratio = int(ratio_);
    if (direct_) {
        const size_t bytes = size_t(std::min(pixels_.width(), rows.width())) * sizeof(QRgb);
        for (int y = from * ratio; y < to * ratio; ++y)
            std::memcpy(rows.scanLine(y - from * ratio), lines_.row(y), bytes);
    } else {
        const size_t bytes = size_t(std::min(rows.bytesPerLine(), image_.bytesPerLine()));
        for (int y = from * ratio; y < to * ratio; ++y)
            std::memcpy(rows.scanLine(y - from * ratio), image_.constScanLine(y), bytes);
    }
    rows.setDevicePixelRatio(ratio_);
    return rows;
}

QImage SceneCache::shownPicture(double pulse)
{
    if (direct_)
        return shownRows(0, pixels_.height());
    QImage picture = std::exchange(image_, QImage());
    if (pulsing_ && !picture.isNull()) {
        QPainter into(&picture);
        SubtitlePainter::paintIdleHintIcon(into, *pulsing_, true, pulsingScene_.style, pulse);
    }
    return picture;
}

SceneCache::Earlier SceneCache::earlierPicture(QImage rows, int top)
{
    Earlier earlier;
    earlier.image_ = std::move(rows);
    earlier.imageAt_ = QPoint(0, top);
    return earlier;
}

void SceneCache::Earlier::draw(QPainter& painter, const QRect& area) const
{
    if (!lines_.isNull()) {
        lines_.draw(painter, QPointF(0, 0), area.top(), area.bottom() + 1);
        return;
    }
    if (image_.isNull())
        return;
    const qreal ratio = image_.devicePixelRatio();
    const QRectF source(QPointF(area.topLeft() - imageAt_) * ratio, QSizeF(area.size()) * ratio);
    painter.drawImage(QPointF(area.topLeft()), image_, source);
}

bool SceneCache::render(const QRectF& rect, qreal devicePixelRatio, const SubtitlePainter::Scene& scene, double pulse,
                        QRect* changed, Earlier* before, bool ahead)
{
    const QSize pixels = (rect.size() * devicePixelRatio).toSize();
    if (changed)
        *changed = QRect();
    if (pixels.isEmpty())
        return false;
    if (!stale_ && pixels_ == pixels && ratio_ == devicePixelRatio)
        return true;
    const QRectF area(QPointF(0, 0), rect.size());
    const bool subtitles = scene.kind == SubtitlePainter::Scene::Kind::subtitles;
    using Drawing = SubtitlePainter::LinePictures::Drawing;
    // Asked for the changed area alone (update()), the lines are only laid
    // out; the picture is put together at the next draw. For a fade (asked
    // for the earlier pixels too), that draw is the fade's first frame, which
    // comes later, as is the next frame of a fade already running: the new
    // lines are drawn ahead meanwhile.
    const bool now = !changed;
    const Drawing drawing = now ? Drawing::now : (before || ahead ? Drawing::ahead : Drawing::later);
    if (subtitles && !scene.idle && devicePixelRatio == 1) {
        // The lines' own pictures are the picture: draw() copies their rows
        // straight into the window, and only the rows of the lines that
        // changed differ from what it shows.
        const bool shown = direct_ && pixels_ == pixels;
        if (!shown && before)
            *before = earlierPicture(shownPicture(pulse), 0);
        const QRegion rows =
            lines_.prepare(pixels, devicePixelRatio, rect.size(), scene.content, shown ? drawing : Drawing::now);
        const QRect window = shown ? windowRows(rows, pixels, 1) : QRect(QPoint(0, 0), rect.size().toSize());
        if (changed)
            *changed = window;
        // What the screen shows there is the lines' pictures themselves.
        if (shown && before && !window.isEmpty())
            before->lines_ = lines_.shown();
        if (shown && !now)
            return true;
        lines_.commit();
        if (!image_.isNull())
            spare_ = std::exchange(image_, QImage());
        direct_ = true;
        composed_ = false;
        pixels_ = pixels;
        ratio_ = devicePixelRatio;
        pulsing_.reset();
        icons_.clear();
        stale_ = false;
        ++renders_;
        return true;
    }
    // In place: only the rows of the lines that changed are written. Rows
    // map to whole window pixels only at a whole pixel ratio.
    if (subtitles && !scene.idle && composed_ && image_.size() == pixels
        && image_.devicePixelRatio() == devicePixelRatio && devicePixelRatio == std::floor(devicePixelRatio)) {
        const QRegion rows = lines_.prepare(pixels, devicePixelRatio, rect.size(), scene.content, drawing);
        const QRect window = windowRows(rows, pixels, int(devicePixelRatio));
        if (changed)
            *changed = window;
        if (before && !window.isEmpty())
            *before = earlierPicture(shownRows(window.top(), window.bottom() + 1), window.top());
        if (!now)
            return true;
        lines_.compose(image_, rows);
        stale_ = false;
        ++renders_;
        return true;
    }
    if (before)
        *before = earlierPicture(shownPicture(pulse), 0);
    if (changed)
        *changed = QRect(QPoint(0, 0), rect.size().toSize());
    composed_ = false;
    direct_ = false;
    if (image_.size() != pixels) {
        image_ = spare_.size() == pixels ? std::move(spare_) : QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        spare_ = QImage();
    }
    image_.setDevicePixelRatio(devicePixelRatio);
    pixels_ = pixels;
    ratio_ = devicePixelRatio;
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
                         Earlier* before, bool ahead)
{
    QRect changed;
    render(rect, devicePixelRatio, scene, pulse, &changed, before, ahead);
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

QRegion SceneCache::differences(const Earlier& before, const QRect& area) const
{
    const qreal ratio = ratio_;
    const int whole = int(ratio);
    const bool lines = !before.lines_.isNull();
    if (area.isEmpty() || stale_ || ratio != whole
        || (!direct_ && image_.format() != QImage::Format_ARGB32_Premultiplied)
        || (!lines && before.image_.format() != QImage::Format_ARGB32_Premultiplied))
        return area;
    // The rows of the picture last drawn: the lines' own, or the picture's.
    QRegion changed = rowDifferences(before, area, pixels_, whole, [&](int row) {
        return direct_ ? lines_.row(row) : reinterpret_cast<const QRgb*>(image_.constScanLine(row));
    });
    // The icon is drawn over the picture at each repaint, not in it.
    if (const QRect icon = pulseArea(); !icon.isEmpty())
        changed += icon & area;
    return changed;
}

QRegion SceneCache::differences(const Earlier& now, const Earlier& before, const QRect& area)
{
    if (area.isEmpty() || now.lines_.isNull()
        || (before.lines_.isNull() && before.image_.format() != QImage::Format_ARGB32_Premultiplied))
        return area;
    return rowDifferences(before, area, now.pixels_, 1, [&](int row) { return now.lines_.row(row); });
}

QRegion SceneCache::rowDifferences(const Earlier& before, const QRect& area, const QSize& pixels, int whole,
                                   const std::function<const QRgb*(int)>& shown)
{
    const bool lines = !before.lines_.isNull();
    // And the rows the area showed before (device rows of the window).
    const auto earlier = [&](int row) -> const QRgb* {
        if (lines)
            return before.lines_.row(row);
        const int at = row - before.imageAt_.y() * whole;
        return at >= 0 && at < before.image_.height() ? reinterpret_cast<const QRgb*>(before.image_.constScanLine(at))
                                                      : nullptr;
    };
    // Per band of window rows, the columns from the first pixel that differs
    // to the last.
    constexpr int bandRows = 16;
    const int columns = lines ? pixels.width() : std::min(before.image_.width(), pixels.width());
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
            const int row = y * whole + d;
            const QRgb* a = row < pixels.height() ? earlier(row) : nullptr;
            if (!a)
                break;
            const QRgb* b = shown(row);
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
        // A repaint of several rectangles leaves the painter's fast paths,
        // but a fade frame costs about what the pixels it repaints do: at
        // full HD the bands of a column of centred text (half the rows'
        // pixels, in some forty rectangles) cost four fifths of the whole
        // rows. The bands where they save a good part, else the rows from
        // the first that changed to the last.
        const QRect rows(0, top, width, bottom - top + 1);
        changed = bandPixels * 5 <= qint64(rows.width()) * rows.height() * 3 ? bands : QRegion(rows);
    }
    return changed;
}

void SceneCache::draw(QPainter& painter, const QRectF& rect, qreal devicePixelRatio,
                      const SubtitlePainter::Scene& scene, double pulse)
{
    if (!render(rect, devicePixelRatio, scene, pulse))
        return;
    // The picture holds every pixel of the area, its background included:
    // it replaces what was there (a straight copy of rows, where blending
    // it over a window's cleared surface reads and mixes every pixel). The
    // lines' pictures are copied in themselves: putting them together first
    // would cost a pass over the memory of every changed row.
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (direct_)
        lines_.draw(painter, rect.topLeft());
    else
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
    // The lines' pictures stay: the next draw shows them again.
    QImage taken = shownPicture(pulse);
    composed_ = false;
    stale_ = true;
    pulsing_.reset();
    icons_.clear();
    return taken;
}

SceneCache::Earlier SceneCache::current() const
{
    Earlier now;
    if (direct_ && !stale_ && !pulsing_) {
        now.lines_ = lines_.shown();
        now.pixels_ = pixels_;
    }
    return now;
}

QRect SceneCache::pulseArea() const
{
    if (!pulsing_ || stale_)
        return QRect();
    // Whole pixels around the box, with room for the smoothing at its edges.
    return pulsing_->toAlignedRect().adjusted(-2, -2, 2, 2);
}
