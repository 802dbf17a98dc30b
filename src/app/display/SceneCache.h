#pragma once

#include "display/SubtitlePainter.h"

#include <QImage>
#include <QRegion>

#include <functional>
#include <utility>

// The picture of a display window's scene, drawn once and reused: a repaint
// whose scene, size and pixel ratio have not changed since the last one is a
// single image copy. A changed subtitle scene is put together from the
// pictures of its lines (SubtitlePainter::LinePictures), so that only the
// lines that changed are laid out and drawn again; the fit ladder runs only
// when the content or the size changed. At one device pixel per point the
// lines' pictures are the picture itself: a repaint copies their rows into
// the window, with no picture of the whole window in between (the earlier
// pixels and the differences of a fade are read from them too). The idle
// hint's icon is the one thing that changes every frame while it pulses: it
// is drawn over the picture (which holds everything else) at each repaint,
// and only its box needs repainting.
class SceneCache {
public:
    // What the rows of a change showed until then, for the change to fade in
    // over: at one device pixel per point the lines' pictures that made them
    // (shared, not copied), else a picture of them.
    class Earlier {
    public:
        bool isNull() const { return image_.isNull() && lines_.isNull(); }
        // The earlier pixels of `area` (window coordinates, the area of the
        // change it came with or inside it) at their place in `painter`,
        // with the painter's composition mode, opacity and clip.
        void draw(QPainter& painter, const QRect& area) const;

    private:
        friend class SceneCache;
        QImage image_; // the area's rows at its top left
        QPoint imageAt_; // where they were in the window
        SubtitlePainter::LinePictures::Shown lines_;
        QSize pixels_; // the window's size (device pixels), set by current()
    };

    // Draws `scene` into `rect` (the window's whole area) of `painter`: the
    // picture replaces the pixels there (it holds the background too), as
    // drawing it over a window's cleared surface would.
    void draw(QPainter& painter, const QRectF& rect, qreal devicePixelRatio, const SubtitlePainter::Scene& scene,
              double pulse);
    // The scene changed: the next draw puts the picture together again.
    void invalidate() { stale_ = true; }
    // Puts the picture together now, as the next draw would.
    void prepare(const QRectF& rect, qreal devicePixelRatio, const SubtitlePainter::Scene& scene, double pulse)
    {
        render(rect, devicePixelRatio, scene, pulse);
    }
    // The area whose pixels `scene` changes (window coordinates; after
    // invalidate()): the rows of the subtitle lines that changed where the
    // picture can be updated in place (it is, at the next draw, so that
    // several changes between two frames are drawn once), else the whole
    // window (the picture is drawn anew now). With `before`, the pixels that
    // area showed until now, the idle hint's icon drawn in: the change fades
    // in from the next frame on. With `before`, or with `ahead` (the change
    // waits for a frame that comes later, that of a fade already running),
    // the new lines' pictures are drawn ahead until then on a worker thread.
    QRect update(const QRectF& rect, qreal devicePixelRatio, const SubtitlePainter::Scene& scene, double pulse,
                 Earlier* before = nullptr, bool ahead = false);
    // The part of `area` (window coordinates, that of `before` as update()
    // handed it over) in which the picture last drawn differs from `before`:
    // bands of whole rows around the pixels that differ, or the whole rows
    // from the first such pixel to the last; empty when there is none, the
    // whole area when it cannot tell (a pixel ratio that is not whole, or a
    // picture not drawn since the last change).
    QRegion differences(const Earlier& before, const QRect& area) const;
    // The same for `now`, a picture current() handed over, which may be
    // measured on any thread (the pictures are only read).
    static QRegion differences(const Earlier& now, const Earlier& before, const QRect& area);
    // The picture last put together, shared as the earlier pixels of a
    // change are (it stays the same however the picture changes later), at
    // one device pixel per point; null otherwise, or when it is stale.
    Earlier current() const;
    // The picture of `scene` as draw() shows it, its icon at `pulse`, handed
    // over (the next draw makes a new one); drawn first when it is stale.
    QImage takePicture(const QRectF& rect, qreal devicePixelRatio, const SubtitlePainter::Scene& scene, double pulse);
    // An image handed over earlier and no longer needed: its memory serves
    // the next picture of the same size, or the next pixels of an update().
    void recycle(QImage image) { spare_ = std::move(image); }
    void recycle(Earlier before)
    {
        if (!before.image_.isNull())
            recycle(std::move(before.image_));
    }
    // The area a pulse of the idle hint repaints (window coordinates), or an
    // empty rectangle when no pulsing hint is drawn.
    QRect pulseArea() const;
    // How often the picture was put together anew.
    int renders() const { return renders_; }
    // The subtitle pictures' own counts: fit ladder runs, lines laid out and
    // lines drawn into pictures of their own.
    const SubtitlePainter::LinePictures& lines() const { return lines_; }
    // Called on the worker's thread whenever a line's picture drawn ahead is done.
    void setReady(std::function<void()> ready) { lines_.setReady(std::move(ready)); }

private:
    // Brings the picture up to date; false when the area has no pixels.
    // `changed` receives the area that changed, `before` (when given) its
    // earlier pixels.
    bool render(const QRectF& rect, qreal devicePixelRatio, const SubtitlePainter::Scene& scene, double pulse,
                QRect* changed = nullptr, Earlier* before = nullptr, bool ahead = false);
    // The pulse area of the picture with the icon drawn at `pulse`, kept
    // for the pulse's next turn; a null image where the area does not lie
    // on whole device pixels.
    const QImage& iconAt(double pulse);
    static constexpr size_t maxIcons = 64;
    // Window rows [from, to) of the picture last put together, at the top of
    // an image of its size (the memory of a recycled picture when there is
    // one).
    QImage shownRows(int from, int to);
    // differences() where the rows of the picture shown are `shown`, at
    // `whole` device pixels per point, in a window of `pixels`.
    static QRegion rowDifferences(const Earlier& before, const QRect& area, const QSize& pixels, int whole,
                                  const std::function<const QRgb*(int)>& shown);
    // `rows` handed over as the earlier pixels of window rows from `top` on.
    static Earlier earlierPicture(QImage rows, int top);
    // The picture last put together, whole, with the icon drawn in at
    // `pulse`; handed over (image_ no longer holds it).
    QImage shownPicture(double pulse);

    QImage image_;
    QImage spare_;
    bool stale_ = true;
    // The size (device pixels) and pixel ratio of the picture last put
    // together.
    QSize pixels_;
    qreal ratio_ = 0;
    // image_ holds exactly the last composition of lines_, so that a
    // changed subtitle scene rewrites only the rows that differ.
    bool composed_ = false;
    // The picture is the last composition of lines_ itself, at one device
    // pixel per point: draw() copies the lines' rows straight into the
    // window, and image_ is not used.
    bool direct_ = false;
    int renders_ = 0;
    SubtitlePainter::LinePictures lines_;
    // The icon drawn over the picture: the hint's icon box while it pulses.
    std::optional<QRectF> pulsing_;
    SubtitlePainter::Scene pulsingScene_;
    std::vector<std::pair<double, QImage>> icons_;
    QImage none_;
};
