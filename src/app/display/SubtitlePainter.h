#pragma once

#include "flow/SubtitleEntry.h"
#include "language/TargetLang.h"
#include "settings/DisplayConfig.h"
#include "settings/OriginalPosition.h"
#include "settings/RGBA.h"
#include "settings/SubtitleStyle.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRegion>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QTextLayout;
class SerialQueue;

// Everything a display window draws, as pure functions of plain values: the
// subtitles of one screen in the global style with the screen's overrides,
// shrunk rung by rung until they fit; the background alone; an announcement;
// or the idle hint. Sizes are device-independent pixels. The painter draws
// into any QPainter, so an image, a widget and a benchmark share one path.
namespace SubtitlePainter {

// One rung of the fit ladder: show the last `count` entries at `scale`.
struct Rung {
    int count = 1;
    double scale = 1.0;
    bool operator==(const Rung&) const = default;
};

// The ladder for n entries: (max(n,1), 1), then one entry fewer at a time
// down to (1, 1), then (1, 0.85), (1, 0.72), (1, 0.6), (1, 0.5), (1, 0.4).
QList<Rung> variants(int n);

// The global style with the display's alignment, vertical position and
// entry count put in where the display sets them.
SubtitleStyle effectiveStyle(const SubtitleStyle& global, const DisplayConfig& display);
bool isCentred(const SubtitleStyle& style);

// The partial line a screen shows: none when the original is hidden or the text is empty.
std::optional<QString> partialText(const std::optional<QString>& partial, OriginalPosition position);

// Spacing of a subtitle column drawn at font size s (already scaled).
struct ColumnMetrics {
    double spacing;      // between entry blocks and the partial line
    double insetX;       // left and right
    double insetY;       // top and bottom
};
ColumnMetrics columnMetrics(double s);
double blockSpacing(double size);            // between the lines of one entry
double lineSpacing(double size);             // between the wrapped lines of one text
double outlineWidth(double size);
double labelSize(double size);
// Colour of a style value, its opacity multiplied by `opacity`.
QColor color(const RGBA& rgba, double opacity = 1.0);
// The font of a line: the style's family (or the system font) at `size`,
// semibold when bold; labels are never semibold.
QFont font(const SubtitleStyle& style, double size, bool label = false);

// One styled line: an optional label and the text, wrapping together.
struct Line {
    QString label;               // empty = no label
    QString text;
    double size = 0;
    QColor color;
    bool rightToLeft = false;    // paragraph direction
    bool operator==(const Line&) const = default;
};

// The lines of one entry: original at top or bottom, then a line for each
// language that has a translation, except a translation into the spoken
// language itself while the original is shown.
QList<Line> entryLines(const SubtitleEntry& entry, const QList<TargetLang>& langs, OriginalPosition position,
                       const SubtitleStyle& style);
// What of an entry a screen showing `langs` draws: its id, language,
// original and translations into `langs`.
SubtitleEntry drawnPart(const SubtitleEntry& entry, const QList<TargetLang>& langs);
Line partialLine(const QString& text, const SubtitleStyle& scaled);

// What the subtitle area of one screen holds.
struct Content {
    QList<SubtitleEntry> entries;     // oldest first
    std::optional<QString> partial;   // the hub's live line
    QList<TargetLang> langs;
    OriginalPosition originalPosition = OriginalPosition::top;
    bool newestOnTop = false;
    SubtitleStyle style;              // the effective style
    double topMargin = 0;             // percent of the height
    double bottomMargin = 0;
    bool operator==(const Content&) const = default;
};

// The blocks of one rung in drawing order: each block is one entry's lines
// or the partial line alone.
QList<QList<Line>> column(const Content& content, const Rung& rung);

// One line laid out for a width (its glyphs placed), ready to draw.
struct LaidLine;

// Lines laid out for one frame and kept for the next: a line whose text,
// style and width are unchanged is not laid out again.
class LineLayouts {
public:
    LineLayouts();
    ~LineLayouts();
    LineLayouts(const LineLayouts&) = delete;
    LineLayouts& operator=(const LineLayouts&) = delete;

    // The layout of `line` in `style` for `width`: the kept one when there is one.
    std::shared_ptr<const LaidLine> lay(const Line& line, const SubtitleStyle& style, double width);
    // Forgets the layouts not asked for since the last sweep.
    void sweep();
    // Lines laid out anew so far.
    int layouts() const { return layouts_; }

private:
    struct Kept;
    std::vector<Kept> kept_;
    std::vector<Kept> used_;
    int layouts_ = 0;
};

// A column laid out for a width, ready to draw.
class LaidColumn {
public:
    LaidColumn();
    LaidColumn(LaidColumn&&) noexcept;
    LaidColumn& operator=(LaidColumn&&) noexcept;
    ~LaidColumn();

    Rung rung;
    double height = 0;   // natural height, insets included
    double width = 0;    // the width laid out for
    struct Block;
    std::vector<std::unique_ptr<Block>> blocks;
    ColumnMetrics metrics{};
};

// `layouts`, when given, lends the lines it has kept and keeps the new ones.
LaidColumn layColumn(const Content& content, const Rung& rung, double width, LineLayouts* layouts = nullptr);
// The height the margins leave for the subtitles in a window `height` tall.
double offeredHeight(const Content& content, double height);
// The first rung whose column fits the area, else the last one.
LaidColumn fit(const Content& content, const QSizeF& size, LineLayouts* layouts = nullptr);
// Natural height of one line laid out in `width` (wrapped, never cut).
double lineHeight(const Line& line, const SubtitleStyle& style, double width);

// What a screen shows now.
struct Scene {
    enum class Kind { background, announcement, subtitles };
    Kind kind = Kind::background;
    SubtitleStyle style;         // the effective style (the global one without configuration)
    QString announcement;
    Content content;
    bool idle = false;           // nothing to show: the idle hint over the subtitles' background
    bool running = false;
    bool statusArea = true;      // the desktop shows the application's status-area icon
    bool operator==(const Scene&) const = default;
};

void paintBackground(QPainter& painter, const QRectF& rect, const RGBA& background);
// Each line's top on a whole pixel of the painter's device.
void paintContent(QPainter& painter, const QRectF& rect, const Content& content);

// The subtitle area drawn from pictures of its lines. Each laid-out line
// with its outline is drawn once into an image of its own, a band of the
// window's width over the background, and copied into the window's picture
// at every frame until its text, style or width changes; a line that only
// moves (a new entry pushed the oldest out) keeps its picture, copied to its
// new rows. The column is fitted again only when the content or the size
// changes. A frame is a background fill and a few copies of rows, and its
// pixels are the ones paintContent draws (both put each line's top on a
// whole device pixel).
//
// A prepare() for a frame that comes later (Drawing::ahead: the change
// arrived, the window shows it at its next frame) hands the new lines'
// pictures to a worker thread of their own, which lays each line out again
// and draws it from plain values; the next prepare() that draws takes the
// ones that are done and draws the rest itself, never waiting for the
// worker. A picture drawn ahead is taken only
// for the same laid-out line (text, style, width) over the same background
// at the same pixel ratio, moved by whole rows at most.
class LinePictures {
public:
    LinePictures();
    ~LinePictures();
    LinePictures(const LinePictures&) = delete;
    LinePictures& operator=(const LinePictures&) = delete;

    // Draws `content` over `picture`, a window `size` large (device-independent
    // pixels) at the picture's device pixel ratio.
    void paint(QImage& picture, const QSizeF& size, const Content& content);
    // When prepare() draws the lines that have no picture yet: now; at the
    // next prepare(), which comes at once (later); or on the worker until
    // the next prepare() (ahead).
    enum class Drawing { now, later, ahead };
    // The same in two steps, for a picture that still holds what the last
    // compose() wrote: prepare() lays out `content` for a picture of
    // `pixels` at `devicePixelRatio`, draws the lines that have no picture
    // yet as `drawing` says, and gives the rows (device pixels, the picture's
    // whole width) that differ from the last composition: all of them the
    // first time and after a change of size, pixel ratio or background.
    // compose(), after a prepare() that drew now, writes those rows; the
    // others already hold the same pixels.
    QRegion prepare(const QSize& pixels, qreal devicePixelRatio, const QSizeF& size, const Content& content,
                    Drawing drawing = Drawing::now);
    void compose(QImage& picture, const QRegion& rows);
    // Or, after a prepare() that drew now, takes the prepared composition as
    // the last one without writing it into a picture: draw() and row() show
    // it from the lines' own pictures.
    void commit();
    // The last composition, at one device pixel per point, put in place at
    // `at` (window coordinates) of `painter`: each line's band copied from its
    // picture, the background filled in between, as compose() would write
    // them into a picture (with the painter's composition mode and clip).
    void draw(QPainter& painter, const QPointF& at) const;
    // Row `y` (device pixels) of the last composition, the picture's whole
    // width: a row of a line's picture, or one of background pixels.
    const QRgb* row(int y) const;

    // The last composition as it stands, kept apart from what comes after:
    // the lines' pictures are shared, not copied, so taking it costs next to
    // nothing however many rows it covers. A picture it shares is not drawn
    // into again while it is kept.
    class Shown {
    public:
        bool isNull() const { return !composition_; }
        // Window rows [from, to) of it, at one device pixel per point, put
        // in place at `at` (window coordinates) of `painter`, with the
        // painter's composition mode, opacity and clip.
        void draw(QPainter& painter, const QPointF& at, int from, int to) const;
        // Row `y` (device pixels) of it, its whole width.
        const QRgb* row(int y) const;

    private:
        friend class LinePictures;
        struct Composition;
        std::shared_ptr<const Composition> composition_;
    };
    Shown shown() const;

    int fits() const { return fits_; } // fit ladder runs
    int lineLayouts() const { return layouts_.layouts(); }
    int lineRenders() const { return lineRenders_; } // lines drawn into pictures of their own
    // Of those, the ones drawn ahead on the worker.
    int linesDrawnAhead() const { return linesDrawnAhead_; }
    // True while a picture the next composition needs is being drawn ahead.
    bool drawingAhead() const;
    // Called on the worker's thread after each picture it was handed is
    // done (for pictures handed over after the call).
    void setReady(std::function<void()> ready) { ready_ = std::move(ready); }

private:
    struct Picture;
    struct Job;
    struct Ahead;
    // Rows [from, to) of the bands `pictures` (top to bottom) over rows of
    // `background`, put in place at `at` of `painter`.
    static void drawBands(QPainter& painter, const QPointF& at, const std::vector<Picture>& pictures,
                          const QImage& background, int from, int to);
    static const QRgb* rowOf(const std::vector<Picture>& pictures, const QImage& background, int y);
    // Hands the picture `made` (no image yet) to the worker.
    void drawAhead(const Picture& made, const QSize& size, std::vector<Picture>& spare);
    LineLayouts layouts_;
    std::optional<Content> content_;
    QSizeF size_;
    LaidColumn column_;
    std::vector<Picture> pictures_; // of the last composition, top to bottom
    std::vector<Picture> next_; // prepared, not yet composed
    std::vector<Picture> spares_; // no longer shown: memory for the next pictures
    QSize composedPixels_; // the picture the last composition was for
    qreal composedRatio_ = 0;
    RGBA composedBackground_;
    // Rows of the composition's background pixel, as wide as the picture.
    QImage backgroundRows_;
    QSize nextPixels_; // what the prepared composition is for
    qreal nextRatio_ = 0;
    RGBA nextBackground_;
    bool composed_ = false;
    int fits_ = 0;
    int lineRenders_ = 0;
    int linesDrawnAhead_ = 0;
    std::vector<Ahead> ahead_; // pictures handed to the worker, done or not
    std::unique_ptr<SerialQueue> worker_; // made at the first picture drawn ahead
    std::function<void()> ready_;
};
void paintAnnouncement(QPainter& painter, const QRectF& rect, const QString& text, const SubtitleStyle& style);
// The idle hint's second line while paused: where to start, naming the
// application by the brand's name: its status-area icon, or without a status
// area its entry in the desktop's application list.
QString startHint(bool statusArea = true);
// `pulse` from 0 to 1 fades the icon while running.
void paintIdleHint(QPainter& painter, const QRectF& rect, bool running, const SubtitleStyle& style, double pulse = 1.0,
                   bool statusArea = true);
// The idle hint in two parts that do not overlap: the texts, giving the box
// of the icon above them, and the icon, the one part that pulses.
QRectF paintIdleHintText(QPainter& painter, const QRectF& rect, bool running, const SubtitleStyle& style,
                         bool statusArea = true);
void paintIdleHintIcon(QPainter& painter, const QRectF& box, bool running, const SubtitleStyle& style,
                       double pulse = 1.0);
void paintScene(QPainter& painter, const QRectF& rect, const Scene& scene, double pulse = 1.0);

} // namespace SubtitlePainter
