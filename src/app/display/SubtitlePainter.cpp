#include "display/SubtitlePainter.h"

#include "base/Localized.h"
#include "base/SerialQueue.h"
#include "brand/Brand.h"
#include "system/StatusPalette.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

namespace SubtitlePainter {

namespace {

constexpr double kLadderScales[] = {0.85, 0.72, 0.6, 0.5, 0.4};
constexpr double kPartialOpacity = 0.55;
constexpr double kLabelOpacity = 0.75;
const QString kLabelGap = QStringLiteral("  ");
// The label is set apart from the text as a bidirectional isolate (first
// strong isolate … pop directional isolate): it neither decides the line's
// direction nor lands between the words of a right-to-left line that starts
// with a Latin word.
const QString kIsolateStart = QString(QChar(0x2068));
const QString kIsolateEnd = QString(QChar(0x2069));

// A line's direction: its language's when the language is known, else its text's.
bool rightToLeft(const QString& language, const QString& text)
{
    if (const std::optional<TargetLang> known = TargetLang::matchAny(language))
        return known->isRTL();
    return text.isRightToLeft();
}

double clamp01(double v)
{
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

} // namespace

// Drawing reuses the layout of the measurement.
struct LaidLine {
    Line line;
    SubtitleStyle style; // what it was laid out in, and for which width
    double width = 0;
    std::unique_ptr<QTextLayout> layout;
    int labelLength = 0;   // label and its gap, in UTF-16 units
    QList<QGlyphRun> labelRuns;   // positioned glyphs, drawn again for each outline offset
    QList<QGlyphRun> textRuns;
    double height = 0;
    bool outline = false;
    QColor outlineColor;
    double outlineWidth = 1;
};

namespace {

// The fonts of a line: its text's and its label's.
struct LineFonts {
    QFont text;
    QFont label;
};

LineFonts lineFonts(const Line& line, const SubtitleStyle& style)
{
    return {font(style, line.size), font(style, labelSize(line.size), true)};
}

// `fonts` are the line's own (lineFonts()): a thread that lays a line out
// takes fonts no other thread uses, resolved on the main thread, which owns
// the desktop's font settings.
LaidLine layLine(const Line& line, const SubtitleStyle& style, double width, const LineFonts& fonts)
{
    LaidLine laid;
    laid.line = line;
    laid.style = style;
    laid.width = width;
    laid.outline = style.outline;
    laid.outlineColor = color(style.outlineColor);
    laid.outlineWidth = outlineWidth(line.size);

    QString composed = line.text;
    QList<QTextLayout::FormatRange> formats;
    if (!line.label.isEmpty()) {
        const QString label = kIsolateStart + line.label + kIsolateEnd + kLabelGap;
        laid.labelLength = int(label.size());
        composed = label + line.text;
        QTextLayout::FormatRange range;
        range.start = 0;
        range.length = laid.labelLength;
        range.format.setFont(fonts.label);
        formats.append(range);
    }
    laid.layout = std::make_unique<QTextLayout>(composed, fonts.text);
    // Leading is the right edge for a right-to-left line.
    QTextOption option(isCentred(style) ? Qt::AlignHCenter
                                        : (line.rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
    option.setTextDirection(line.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    laid.layout->setTextOption(option);
    laid.layout->setFormats(formats);
    laid.layout->setCacheEnabled(true);

    const double spacing = lineSpacing(line.size);
    double y = 0;
    laid.layout->beginLayout();
    for (bool first = true;; first = false) {
        QTextLine l = laid.layout->createLine();
        if (!l.isValid())
            break;
        l.setLineWidth(std::max(width, 1.0));
        if (!first)
            y += spacing;
        l.setPosition(QPointF(0, y));
        y += l.height();
    }
    laid.layout->endLayout();
    laid.height = y;
    if (laid.labelLength > 0)
        laid.labelRuns = laid.layout->glyphRuns(0, laid.labelLength);
    laid.textRuns = laid.layout->glyphRuns(laid.labelLength, int(composed.size()) - laid.labelLength);
    return laid;
}

LaidLine layLine(const Line& line, const SubtitleStyle& style, double width)
{
    return layLine(line, style, width, lineFonts(line, style));
}

QColor withOpacity(QColor c, double factor)
{
    c.setAlphaF(float(clamp01(c.alphaF() * factor)));
    return c;
}

void drawRuns(QPainter& painter, const LaidLine& laid, const QColor& text, const QColor& label, const QPointF& at)
{
    painter.setPen(label);
    for (const QGlyphRun& run : laid.labelRuns)
        painter.drawGlyphRun(at, run);
    painter.setPen(text);
    for (const QGlyphRun& run : laid.textRuns)
        painter.drawGlyphRun(at, run);
}

void drawLine(QPainter& painter, const LaidLine& laid, const QPointF& at)
{
    const QColor labelColor = withOpacity(laid.line.color, kLabelOpacity);
    painter.save();
    if (laid.outline) {
        // Four hard shadows, each as opaque as the text it outlines.
        const QColor shadow = withOpacity(laid.outlineColor, laid.line.color.alphaF());
        const QColor labelShadow = withOpacity(laid.outlineColor, labelColor.alphaF());
        const double w = laid.outlineWidth;
        for (const QPointF offset : {QPointF(w, 0), QPointF(-w, 0), QPointF(0, w), QPointF(0, -w)})
            drawRuns(painter, laid, shadow, labelShadow, at + offset);
    }
    drawRuns(painter, laid, laid.line.color, labelColor, at);
    painter.restore();
}

const LaidLine& laid(const LaidLine& line)
{
    return line;
}

const LaidLine& laid(const std::shared_ptr<const LaidLine>& line)
{
    return *line;
}

template <typename Lines>
double stackHeight(const Lines& lines, double spacing)
{
    double h = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        h += laid(lines[i]).height + (i > 0 ? spacing : 0);
    return h;
}

// Calls `draw(line, at)` for each line of a stack starting at `at`.
template <typename Lines, typename Draw>
void forEachInStack(const Lines& lines, double spacing, QPointF at, Draw&& draw)
{
    for (const auto& line : lines) {
        draw(laid(line), at);
        at.ry() += laid(line).height + spacing;
    }
}

template <typename Lines>
void drawStack(QPainter& painter, const Lines& lines, double spacing, QPointF at)
{
    forEachInStack(lines, spacing, at, [&](const LaidLine& line, const QPointF& p) { drawLine(painter, line, p); });
}

double alignedTop(Qt::Alignment alignment, const QRectF& area, double height)
{
    if (alignment & Qt::AlignTop)
        return area.top();
    if (alignment & Qt::AlignVCenter)
        return area.center().y() - height / 2;
    return area.bottom() - height;
}

void drawWaveform(QPainter& painter, const QRectF& box, const QColor& c)
{
    static constexpr double heights[] = {0.3, 0.6, 1.0, 0.7, 0.45, 0.85, 0.35};
    const int n = int(std::size(heights));
    const double step = box.width() / n;
    QPen pen(c, step * 0.5, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    for (int i = 0; i < n; ++i) {
        const double x = box.left() + step * (i + 0.5);
        const double half = std::max(box.height() * heights[i] / 2 - pen.widthF() / 2, 0.5);
        painter.drawLine(QPointF(x, box.center().y() - half), QPointF(x, box.center().y() + half));
    }
}

void drawCaptionsBubble(QPainter& painter, const QRectF& box, const QColor& c)
{
    const double stroke = box.width() / 14;
    const QRectF bubble(box.left() + stroke, box.top() + box.height() * 0.12, box.width() - 2 * stroke,
                        box.height() * 0.62);
    QPainterPath path;
    path.addRoundedRect(bubble, bubble.height() * 0.25, bubble.height() * 0.25);
    QPainterPath tail;
    tail.moveTo(bubble.left() + bubble.width() * 0.22, bubble.bottom() - stroke);
    tail.lineTo(bubble.left() + bubble.width() * 0.18, box.top() + box.height() * 0.92);
    tail.lineTo(bubble.left() + bubble.width() * 0.42, bubble.bottom() - stroke);
    tail.closeSubpath();
    painter.setPen(QPen(c, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path.united(tail));
    // Two caption lines inside the bubble.
    const double y1 = bubble.top() + bubble.height() * 0.4;
    const double y2 = bubble.top() + bubble.height() * 0.65;
    const double l = bubble.left() + bubble.width() * 0.2;
    painter.drawLine(QPointF(l, y1), QPointF(bubble.right() - bubble.width() * 0.2, y1));
    painter.drawLine(QPointF(l, y2), QPointF(bubble.right() - bubble.width() * 0.4, y2));
}

} // namespace

struct LaidColumn::Block {
    std::vector<std::shared_ptr<const LaidLine>> lines;
    double spacing = 0;
    double height = 0;
};

struct LineLayouts::Kept {
    Line line;
    SubtitleStyle style;
    double width = 0;
    std::shared_ptr<const LaidLine> laid;
};

LineLayouts::LineLayouts() = default;
LineLayouts::~LineLayouts() = default;

std::shared_ptr<const LaidLine> LineLayouts::lay(const Line& line, const SubtitleStyle& style, double width)
{
    const auto same = [&](const Kept& k) { return k.width == width && k.line == line && k.style == style; };
    if (const auto it = std::find_if(used_.begin(), used_.end(), same); it != used_.end())
        return it->laid;
    if (const auto it = std::find_if(kept_.begin(), kept_.end(), same); it != kept_.end()) {
        used_.push_back(std::move(*it));
        kept_.erase(it);
        return used_.back().laid;
    }
    ++layouts_;
    used_.push_back(Kept{line, style, width, std::make_shared<const LaidLine>(layLine(line, style, width))});
    return used_.back().laid;
}

void LineLayouts::sweep()
{
    kept_ = std::move(used_);
    used_.clear();
}

LaidColumn::LaidColumn() = default;
LaidColumn::LaidColumn(LaidColumn&&) noexcept = default;
LaidColumn& LaidColumn::operator=(LaidColumn&&) noexcept = default;
LaidColumn::~LaidColumn() = default;

QList<Rung> variants(int n)
{
    QList<Rung> rungs{{std::max(n, 1), 1.0}};
    for (int count = n - 1; count >= 1; --count)
        rungs.append({count, 1.0});
    for (double scale : kLadderScales)
        rungs.append({1, scale});
    return rungs;
}

SubtitleStyle effectiveStyle(const SubtitleStyle& global, const DisplayConfig& display)
{
    SubtitleStyle style = global;
    if (display.alignment)
        style.alignment = *display.alignment;
    if (display.vertical)
        style.vertical = *display.vertical;
    if (display.maxEntries)
        style.maxEntries = *display.maxEntries;
    return style;
}

bool isCentred(const SubtitleStyle& style)
{
    return style.alignment == u"center";
}

std::optional<QString> partialText(const std::optional<QString>& partial, OriginalPosition position)
{
    if (position == OriginalPosition::hidden || !partial || partial->isEmpty())
        return std::nullopt;
    return partial;
}

ColumnMetrics columnMetrics(double s)
{
    return {s * 0.45, s * 0.7, s * 0.4};
}

double blockSpacing(double size)
{
    return size * 0.12;
}

double lineSpacing(double size)
{
    return size * 0.12;
}

double outlineWidth(double size)
{
    return std::max(size / 24, 1.0);
}

double labelSize(double size)
{
    return size * 0.6;
}

QColor color(const RGBA& rgba, double opacity)
{
    return QColor::fromRgbF(float(clamp01(rgba.r)), float(clamp01(rgba.g)), float(clamp01(rgba.b)),
                            float(clamp01(rgba.a * opacity)));
}

QFont font(const SubtitleStyle& style, double size, bool label)
{
    QFont f = style.fontFamily.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                                         : QFont(style.fontFamily);
    f.setPixelSize(std::max(1, int(std::lround(size))));
    f.setWeight(style.bold && !label ? QFont::DemiBold : QFont::Normal);
    return f;
}

QList<Line> entryLines(const SubtitleEntry& entry, const QList<TargetLang>& langs, OriginalPosition position,
                       const SubtitleStyle& style)
{
    const auto original = [&] {
        return Line{style.showLabels ? sourceLabel(entry.lang) : QString(), entry.original,
                    style.fontSize * style.originalScale, color(style.originalColor),
                    rightToLeft(entry.lang, entry.original)};
    };
    QList<Line> lines;
    if (position == OriginalPosition::top)
        lines.append(original());
    for (const TargetLang& lang : langs) {
        const std::optional<QString> text = entry.translation(lang);
        if (!text || text->isEmpty())
            continue;
        if (position != OriginalPosition::hidden && lang.isIdentity(entry.lang))
            continue;
        lines.append(Line{style.showLabels ? lang.shortLabel() : QString(), *text, style.fontSize,
                          color(style.textColor), rightToLeft(lang.rawValue(), *text)});
    }
    if (position == OriginalPosition::bottom)
        lines.append(original());
    return lines;
}

SubtitleEntry drawnPart(const SubtitleEntry& entry, const QList<TargetLang>& langs)
{
    SubtitleEntry drawn;
    drawn.id = entry.id;
    drawn.lang = entry.lang;
    drawn.original = entry.original;
    drawn.settled = entry.settled;
    for (const TargetLang& lang : langs)
        if (const auto it = entry.translations.constFind(lang.rawValue()); it != entry.translations.constEnd())
            drawn.translations.insert(it.key(), it.value());
    return drawn;
}

Line partialLine(const QString& text, const SubtitleStyle& scaled)
{
    return Line{QString(), text, scaled.fontSize * scaled.originalScale,
                color(scaled.originalColor, kPartialOpacity), text.isRightToLeft()};
}

namespace {

SubtitleStyle scaledStyle(const SubtitleStyle& style, double scale)
{
    SubtitleStyle scaled = style;
    scaled.fontSize = style.fontSize * scale;
    return scaled;
}

} // namespace

QList<QList<Line>> column(const Content& content, const Rung& rung)
{
    const SubtitleStyle scaled = scaledStyle(content.style, rung.scale);
    QList<SubtitleEntry> shown = content.entries.mid(std::max<qsizetype>(0, content.entries.size() - rung.count));
    if (content.newestOnTop)
        std::reverse(shown.begin(), shown.end());
    const std::optional<QString> partial = partialText(content.partial, content.originalPosition);

    QList<QList<Line>> blocks;
    if (content.newestOnTop && partial)
        blocks.append({partialLine(*partial, scaled)});
    for (const SubtitleEntry& entry : shown) {
        QList<Line> lines = entryLines(entry, content.langs, content.originalPosition, scaled);
        if (!lines.isEmpty())
            blocks.append(lines);
    }
    if (!content.newestOnTop && partial)
        blocks.append({partialLine(*partial, scaled)});
    return blocks;
}

LaidColumn layColumn(const Content& content, const Rung& rung, double width, LineLayouts* layouts)
{
    const SubtitleStyle scaled = scaledStyle(content.style, rung.scale);
    LaidColumn laid;
    laid.rung = rung;
    laid.width = width;
    laid.metrics = columnMetrics(scaled.fontSize);
    const double textWidth = width - 2 * laid.metrics.insetX;
    double height = 0;
    for (const QList<Line>& lines : column(content, rung)) {
        auto block = std::make_unique<LaidColumn::Block>();
        // The partial line is a block of its own and keeps the column's spacing.
        block->spacing = blockSpacing(scaled.fontSize);
        for (const Line& line : lines)
            block->lines.push_back(layouts ? layouts->lay(line, scaled, textWidth)
                                           : std::make_shared<const LaidLine>(layLine(line, scaled, textWidth)));
        block->height = stackHeight(block->lines, block->spacing);
        height += block->height + (laid.blocks.empty() ? 0 : laid.metrics.spacing);
        laid.blocks.push_back(std::move(block));
    }
    laid.height = height + 2 * laid.metrics.insetY;
    return laid;
}

double offeredHeight(const Content& content, double height)
{
    return height - height * content.topMargin / 100 - height * content.bottomMargin / 100;
}

LaidColumn fit(const Content& content, const QSizeF& size, LineLayouts* layouts)
{
    const QList<Rung> rungs = variants(int(content.entries.size()));
    const double available = offeredHeight(content, size.height());
    LaidColumn laid;
    for (const Rung& rung : rungs) {
        laid = layColumn(content, rung, size.width(), layouts);
        if (laid.height <= available)
            break;
    }
    return laid;
}

double lineHeight(const Line& line, const SubtitleStyle& style, double width)
{
    return layLine(line, style, width).height;
}

void paintBackground(QPainter& painter, const QRectF& rect, const RGBA& background)
{
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect, color(background));
    painter.restore();
}

namespace {

// Calls `draw(line, at)` for each line of a fitted column in `rect`, in
// drawing order. Each line's top lies on a whole device pixel at
// `pixelRatio`, so that a line that moves when the column changes moves by
// whole rows and looks the same at its new place.
template <typename Draw>
void forEachLine(const LaidColumn& laid, const QRectF& rect, const Content& content, qreal pixelRatio, Draw&& draw)
{
    const QRectF area =
        rect.adjusted(0, rect.height() * content.topMargin / 100, 0, -rect.height() * content.bottomMargin / 100);
    QPointF at(rect.left() + laid.metrics.insetX,
               alignedTop(content.style.boxAlignment(), area, laid.height) + laid.metrics.insetY);
    const auto snapped = [&](const LaidLine& line, const QPointF& p) {
        draw(line, QPointF(p.x(), std::round(p.y() * pixelRatio) / pixelRatio));
    };
    for (const auto& block : laid.blocks) {
        forEachInStack(block->lines, block->spacing, at, snapped);
        at.ry() += block->height + laid.metrics.spacing;
    }
}

} // namespace

void paintContent(QPainter& painter, const QRectF& rect, const Content& content)
{
    paintBackground(painter, rect, content.style.bgColor);
    const LaidColumn laid = fit(content, rect.size());
    painter.save();
    painter.setClipRect(rect);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    forEachLine(laid, rect, content, ratio,
                [&](const LaidLine& line, const QPointF& at) { drawLine(painter, line, at); });
    painter.restore();
}

// One line's picture: the rows [top, top + rows) of the window at full
// width, the background with the line drawn at `at` over it. The image may
// have more rows than that (the memory of an earlier, taller picture).
struct LinePictures::Picture {
    std::shared_ptr<const LaidLine> line; // kept alive, so that its address names it
    QPointF at;
    int top = 0; // the band shown: window rows [top, top + rows)
    int rows = 0;
    RGBA background;
    qreal devicePixelRatio = 1;
    QImage image;
    // The image's first `extent` rows hold window rows [origin, origin +
    // extent): the line with all the room its ink may take around it, so
    // that its band may grow or shrink with its neighbours and the line may
    // move by whole rows without being drawn again.
    int origin = 0;
    int extent = 0;
};

// A line's picture drawn on the worker: what it needs as plain values (the
// worker lays the line out again, with fonts no other thread uses), the
// memory to draw into, and the picture once done.
struct LinePictures::Job {
    Line line;
    SubtitleStyle style;
    double width = 0;
    LineFonts fonts; // the worker's alone
    QPointF at;
    int origin = 0;
    QSize size; // the image's width and the rows it holds
    qreal devicePixelRatio = 1;
    RGBA background;
    QImage image;
    std::atomic<bool> wanted{true}; // cleared when the picture is no longer needed
    std::atomic<bool> done{false};
};

// A picture handed to the worker, as the main thread knows it.
struct LinePictures::Ahead {
    std::shared_ptr<const LaidLine> line;
    QPointF at;
    int origin = 0;
    int extent = 0;
    RGBA background;
    qreal devicePixelRatio = 1;
    int width = 0;
    std::shared_ptr<Job> job;
    bool used = false; // asked for by the current prepare()
};

namespace {

// The pixel paintBackground() fills a premultiplied picture with: a
// picture's background is filled with it directly, far faster than through
// the painter. The last colour's pixel is kept (painting it takes a painter
// of its own).
QRgb backgroundPixel(const RGBA& background)
{
    thread_local std::optional<std::pair<RGBA, QRgb>> last;
    if (last && last->first == background)
        return last->second;
    QImage dot(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&dot);
    paintBackground(painter, QRectF(0, 0, 1, 1), background);
    painter.end();
    last.emplace(background, reinterpret_cast<const QRgb*>(dot.constScanLine(0))[0]);
    return last->second;
}

// Rows [from, to) of `picture` set to `pixel`, by QImage::fill over those
// rows' memory: many times faster than a loop over the pixels.
void fillRows(QImage& picture, int from, int to, QRgb pixel)
{
    if (to <= from)
        return;
    QImage rows(picture.scanLine(from), picture.width(), to - from, picture.bytesPerLine(), picture.format());
    rows.fill(pixel);
}

// A line's picture is made with room for a few more rows than its band, so
// that its memory serves the next line's band, which is seldom the same
// height (fresh memory is costly: every page of it faults on first touch).
constexpr int pictureRowStep = 16;
// Pictures no longer shown kept for their memory, at most.
constexpr size_t maxSparePictures = 8;

// Draws `line` at `at` over `background` into `image`, whose first
// `size.height()` rows are window rows from `origin` on; its memory serves
// when it is as wide and tall enough.
void drawPicture(QImage& image, const QSize& size, const LaidLine& line, const QPointF& at, int origin, qreal dpr,
                 const RGBA& background)
{
    if (image.width() != size.width() || image.height() < size.height()) {
        const int rows = (size.height() + pictureRowStep - 1) / pictureRowStep * pictureRowStep;
        image = QImage(size.width(), rows, QImage::Format_ARGB32_Premultiplied);
    }
    fillRows(image, 0, size.height(), backgroundPixel(background));
    QPainter into(&image);
    into.setRenderHint(QPainter::TextAntialiasing);
    // The window's own transform moved up by whole device pixels, so
    // that every glyph lands where it lands in the whole picture.
    into.setTransform(QTransform(dpr, 0, 0, dpr, 0, -origin));
    drawLine(into, line, at);
}

// Where the rows of a picture of `line` at `from` (first row `origin`) land
// when the line is drawn at `at`: the picture serves only when it moves by
// whole device pixels.
std::optional<int> movedOrigin(const QPointF& from, int origin, const QPointF& at, qreal dpr)
{
    if (from.x() != at.x())
        return std::nullopt;
    const double shift = (at.y() - from.y()) * dpr;
    const double whole = std::round(shift);
    if (std::abs(shift - whole) > 1e-6)
        return std::nullopt;
    return origin + int(whole);
}

} // namespace

LinePictures::LinePictures() = default;

LinePictures::~LinePictures()
{
    for (const Ahead& a : ahead_)
        a.job->wanted = false;
    // The worker's thread ends once the picture in its hands is done.
    worker_.reset();
}

bool LinePictures::drawingAhead() const
{
    return std::any_of(ahead_.begin(), ahead_.end(), [](const Ahead& a) { return !a.job->done.load(); });
}

void LinePictures::drawAhead(const Picture& made, const QSize& size, std::vector<Picture>& spare)
{
    auto job = std::make_shared<Job>();
    job->line = made.line->line;
    job->style = made.line->style;
    job->width = made.line->width;
    job->fonts = lineFonts(job->line, job->style);
    job->at = made.at;
    job->origin = made.origin;
    job->size = size;
    job->devicePixelRatio = made.devicePixelRatio;
    job->background = made.background;
    // The memory of a picture no longer shown, when no other picture shares it.
    for (auto p = spare.begin(); p != spare.end(); ++p) {
        if (p->image.isDetached() && p->image.width() == job->size.width() && p->image.height() >= job->size.height()) {
            job->image = std::move(p->image);
            spare.erase(p);
            break;
        }
    }
    if (!worker_)
        worker_ = std::make_unique<SerialQueue>(QStringLiteral("subtitle lines"), SerialQueue::Kind::ahead);
    worker_->async([job, ready = ready_] {
        if (job->wanted.load(std::memory_order_acquire)) {
            const LaidLine laid = layLine(job->line, job->style, job->width, job->fonts);
            drawPicture(job->image, job->size, laid, job->at, job->origin, job->devicePixelRatio, job->background);
        }
        // Its fonts end with the thread that used them.
        job->fonts = LineFonts();
        job->done.store(true, std::memory_order_release);
        if (ready)
            ready();
    });
    ahead_.push_back(Ahead{made.line, made.at, made.origin, made.extent, made.background, made.devicePixelRatio,
                           job->size.width(), std::move(job), true});
}

void LinePictures::paint(QImage& picture, const QSizeF& size, const Content& content)
{
    prepare(picture.size(), picture.devicePixelRatio(), size, content);
    // The whole picture: the caller's image may hold anything.
    compose(picture, QRegion(picture.rect()));
}

QRegion LinePictures::prepare(const QSize& pixels, qreal dpr, const QSizeF& size, const Content& content,
                              Drawing drawing)
{
    const QRectF rect(QPointF(0, 0), size);
    if (!content_ || size != size_ || !(*content_ == content)) {
        column_ = fit(content, size, &layouts_);
        layouts_.sweep();
        content_ = content;
        size_ = size;
        ++fits_;
    }

    // The lines with their places, in drawing order.
    std::vector<std::pair<std::shared_ptr<const LaidLine>, QPointF>> lines;
    for (const auto& block : column_.blocks)
        for (const auto& line : block->lines)
            lines.emplace_back(line, QPointF());
    size_t n = 0;
    forEachLine(column_, rect, content, dpr, [&](const LaidLine&, const QPointF& at) { lines[n++].second = at; });

    const int rows = pixels.height();
    const RGBA& background = content.style.bgColor;
    const bool whole =
        !composed_ || pixels != composedPixels_ || dpr != composedRatio_ || !(background == composedBackground_);
    // Rows whose band is new or gone; the others keep their pixels.
    QRegion changed = whole ? QRegion(QRect(QPoint(0, 0), pixels)) : QRegion();
    const auto band = [&](const Picture& p) { return QRect(0, p.top, pixels.width(), p.rows); };
    // Pictures no longer shown (and any prepared but never composed): the
    // ones the new content has again, else memory for the missing ones.
    std::vector<Picture> earlier = std::move(spares_);
    spares_.clear();
    for (Picture& p : next_)
        earlier.push_back(std::move(p));
    next_.clear();
    std::vector<bool> kept(pictures_.size(), false);
    std::vector<std::pair<size_t, QSize>> missing; // pictures drawn below, with their sizes
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& [line, at] = lines[i];
        // A band of rows around the line, reaching at most halfway to its
        // neighbours, so that no two bands overlap and every pixel the line
        // inks (outline included) lies inside its own band.
        const double reach = line->line.size * 0.5;
        double from = at.y() - reach;
        double to = at.y() + line->height + reach;
        if (i > 0)
            from = std::max(from, (lines[i - 1].second.y() + lines[i - 1].first->height + at.y()) / 2);
        if (i + 1 < lines.size())
            to = std::min(to, (at.y() + line->height + lines[i + 1].second.y()) / 2);
        // The picture holds the line with its whole reach around it.
        const int origin = int(std::lround((at.y() - reach) * dpr));
        const int extent = int(std::lround((at.y() + line->height + reach) * dpr)) - origin;
        const int top = std::clamp(int(std::lround(from * dpr)), 0, rows);
        const int bottom = std::clamp(int(std::lround(to * dpr)), 0, rows);
        if (bottom <= top)
            continue;
        const QSize size(pixels.width(), bottom - top);
        const auto same = [&](const Picture& p) {
            return p.line == line && p.at == at && p.top == top && p.rows == size.height()
                && p.background == background && p.devicePixelRatio == dpr && p.image.width() == size.width();
        };
        // A picture of the last composition at the same place keeps its rows.
        if (const auto found = std::find_if(pictures_.begin(), pictures_.end(), same); found != pictures_.end()) {
            kept[size_t(found - pictures_.begin())] = true;
            next_.push_back(*found);
            continue;
        }
        // The same line elsewhere by whole rows, or with another band: its
        // picture moves along, its rows written at their new place.
        const auto movable = [&](const Picture& p, int* moved) {
            if (p.line != line || !(p.background == background) || p.devicePixelRatio != dpr
                || p.image.width() != size.width() || p.image.isNull())
                return false;
            const std::optional<int> origin = movedOrigin(p.at, p.origin, at, dpr);
            if (!origin)
                return false;
            *moved = *origin;
            return top >= *moved && bottom <= *moved + p.extent;
        };
        int moved = 0;
        const auto fits = [&](const Picture& p) { return movable(p, &moved); };
        if (const auto found = std::find_if(pictures_.begin(), pictures_.end(), fits); found != pictures_.end()) {
            movable(*found, &moved);
            next_.push_back(*found); // the image is shared, not copied
        } else if (const auto spare = std::find_if(earlier.begin(), earlier.end(), fits); spare != earlier.end()) {
            movable(*spare, &moved);
            next_.push_back(std::move(*spare));
            earlier.erase(spare);
        } else {
            next_.push_back(Picture{line, at, top, size.height(), background, dpr, QImage(), origin, extent});
            missing.emplace_back(next_.size() - 1, QSize(pixels.width(), extent));
            changed += QRect(0, top, pixels.width(), bottom - top);
            continue;
        }
        Picture& p = next_.back();
        p.at = at;
        p.top = top;
        p.rows = size.height();
        p.origin = moved;
        changed += QRect(0, top, pixels.width(), bottom - top);
    }
    for (size_t i = 0; i < pictures_.size(); ++i) {
        if (!kept[i])
            changed += band(pictures_[i]);
    }
    // Not drawn now, the missing pictures stay empty (the next prepare()
    // finds them missing again), drawn ahead on the worker meanwhile when
    // the frame comes later; drawn now, the ones the worker has done are
    // taken and the others drawn here.
    for (const auto& [i, size] : missing) {
        Picture& made = next_[i];
        const auto ahead = std::find_if(ahead_.begin(), ahead_.end(), [&](const Ahead& a) {
            if (a.line != made.line || !(a.background == made.background) || a.devicePixelRatio != dpr
                || a.width != size.width() || a.extent != size.height())
                return false;
            const std::optional<int> moved = movedOrigin(a.at, a.origin, made.at, dpr);
            return moved && made.top >= *moved && made.top + made.rows <= *moved + a.extent;
        });
        if (drawing != Drawing::now) {
            if (ahead != ahead_.end())
                ahead->used = true;
            else if (drawing == Drawing::ahead)
                drawAhead(made, size, earlier);
            continue;
        }
        if (ahead != ahead_.end() && ahead->job->done.load(std::memory_order_acquire) && !ahead->job->image.isNull()) {
            made.origin = *movedOrigin(ahead->at, ahead->origin, made.at, dpr);
            made.image = std::move(ahead->job->image);
            ahead_.erase(ahead);
            ++lineRenders_;
            ++linesDrawnAhead_;
            continue;
        }
        // The memory of a picture no longer shown serves again when it is
        // as wide and at least as tall, and nothing kept shares it: the least
        // tall of those.
        auto spare = earlier.end();
        for (auto p = earlier.begin(); p != earlier.end(); ++p) {
            if (p->image.width() == size.width() && p->image.height() >= size.height() && p->image.isDetached()
                && (spare == earlier.end() || p->image.height() < spare->image.height()))
                spare = p;
        }
        if (spare != earlier.end()) {
            made.image = std::move(spare->image);
            earlier.erase(spare);
        }
        drawPicture(made.image, size, *made.line, made.at, made.origin, dpr, background);
        ++lineRenders_;
    }
    // Pictures drawn ahead that no line asks for any more: the worker skips
    // the ones it has not begun.
    for (auto a = ahead_.begin(); a != ahead_.end();) {
        if (std::exchange(a->used, false)) {
            ++a;
            continue;
        }
        a->job->wanted = false;
        a = ahead_.erase(a);
    }
    // The rest serve the next pictures (only memory no shown picture holds).
    for (Picture& p : earlier) {
        if (!p.image.isNull() && std::none_of(pictures_.begin(), pictures_.end(), [&](const Picture& q) {
                return q.image.cacheKey() == p.image.cacheKey();
            }))
            spares_.push_back(std::move(p));
    }
    if (spares_.size() > maxSparePictures)
        spares_.erase(spares_.begin(), spares_.end() - maxSparePictures);
    nextPixels_ = pixels;
    nextRatio_ = dpr;
    nextBackground_ = background;
    return changed;
}

void LinePictures::compose(QImage& picture, const QRegion& rows)
{
    const QRgb fill = backgroundPixel(nextBackground_);
    // The region's rectangles run top to bottom, as do the bands.
    size_t b = 0;
    const int height = std::min(picture.height(), nextPixels_.height());
    for (const QRect& r : rows) {
        const int end = std::min(r.bottom() + 1, height);
        for (int y = std::max(r.top(), 0); y < end;) {
            while (b < next_.size() && next_[b].top + next_[b].rows <= y)
                ++b;
            if (b < next_.size() && next_[b].top <= y) {
                // The band's rows.
                const Picture& band = next_[b];
                const size_t bytes = size_t(std::min(band.image.bytesPerLine(), picture.bytesPerLine()));
                for (const int to = std::min(end, band.top + band.rows); y < to; ++y)
                    std::memcpy(picture.scanLine(y), band.image.constScanLine(y - band.origin), bytes);
            } else {
                // The background up to the next band.
                const int to = b < next_.size() ? std::min(end, next_[b].top) : end;
                fillRows(picture, y, to, fill);
                y = to;
            }
        }
    }
    commit();
}

void LinePictures::commit()
{
    composedPixels_ = nextPixels_;
    composedRatio_ = nextRatio_;
    if (backgroundRows_.width() != composedPixels_.width() || !(composedBackground_ == nextBackground_)) {
        // Enough rows that a gap between bands takes few copies.
        constexpr int backgroundRows = 32;
        backgroundRows_ = QImage(composedPixels_.width(), backgroundRows, QImage::Format_ARGB32_Premultiplied);
        backgroundRows_.fill(backgroundPixel(nextBackground_));
    }
    composedBackground_ = nextBackground_;
    for (Picture& p : pictures_) {
        const bool shown = std::any_of(next_.begin(), next_.end(),
                                       [&](const Picture& q) { return q.image.cacheKey() == p.image.cacheKey(); });
        if (!shown)
            spares_.push_back(std::move(p));
    }
    pictures_ = std::move(next_);
    next_.clear();
    composed_ = true;
}

struct LinePictures::Shown::Composition {
    std::vector<Picture> pictures;
    QImage background;
    int height = 0;
};

LinePictures::Shown LinePictures::shown() const
{
    Shown shown;
    if (composed_ && !backgroundRows_.isNull())
        shown.composition_ = std::make_shared<const Shown::Composition>(
            Shown::Composition{pictures_, backgroundRows_, composedPixels_.height()});
    return shown;
}

void LinePictures::Shown::draw(QPainter& painter, const QPointF& at, int from, int to) const
{
    if (composition_)
        drawBands(painter, at, composition_->pictures, composition_->background, std::max(from, 0),
                  std::min(to, composition_->height));
}

const QRgb* LinePictures::Shown::row(int y) const
{
    return composition_ && y >= 0 && y < composition_->height
        ? rowOf(composition_->pictures, composition_->background, y)
        : nullptr;
}

void LinePictures::drawBands(QPainter& painter, const QPointF& at, const std::vector<Picture>& pictures,
                             const QImage& backgroundRows, int from, int to)
{
    // Images over the pictures' own memory: each is one straight copy of
    // rows (the painter's fastest path), with no picture of the whole window
    // put together first.
    int y = from;
    const auto background = [&](int end) {
        for (end = std::min(end, to); y < end;) {
            const int rows = std::min(end - y, backgroundRows.height());
            const QImage fill(backgroundRows.constBits(), backgroundRows.width(), rows, backgroundRows.bytesPerLine(),
                              backgroundRows.format());
            painter.drawImage(QPointF(at.x(), at.y() + y), fill);
            y += rows;
        }
    };
    for (const Picture& p : pictures) {
        if (p.image.isNull() || p.top + p.rows <= y)
            continue;
        if (p.top >= to)
            break;
        background(p.top);
        const int first = std::max(y, p.top);
        const int last = std::min(to, p.top + p.rows);
        const QImage band(p.image.constScanLine(first - p.origin), p.image.width(), last - first,
                          p.image.bytesPerLine(), p.image.format());
        painter.drawImage(QPointF(at.x(), at.y() + first), band);
        y = last;
    }
    background(to);
}

const QRgb* LinePictures::rowOf(const std::vector<Picture>& pictures, const QImage& background, int y)
{
    // The bands run top to bottom and do not overlap: the last one that
    // starts at or above the row holds it, if any does.
    const auto after =
        std::upper_bound(pictures.begin(), pictures.end(), y, [](int row, const Picture& p) { return row < p.top; });
    if (after != pictures.begin()) {
        const Picture& p = *std::prev(after);
        if (y < p.top + p.rows && !p.image.isNull())
            return reinterpret_cast<const QRgb*>(p.image.constScanLine(y - p.origin));
    }
    return reinterpret_cast<const QRgb*>(background.constScanLine(0));
}

void LinePictures::draw(QPainter& painter, const QPointF& at) const
{
    if (composed_ && !backgroundRows_.isNull())
        drawBands(painter, at, pictures_, backgroundRows_, 0, composedPixels_.height());
}

const QRgb* LinePictures::row(int y) const
{
    return rowOf(pictures_, backgroundRows_, y);
}

void paintAnnouncement(QPainter& painter, const QRectF& rect, const QString& text, const SubtitleStyle& style)
{
    paintBackground(painter, rect, style.bgColor);
    const ColumnMetrics m = columnMetrics(style.fontSize);
    const LaidLine line = layLine(Line{QString(), text, style.fontSize, color(style.textColor), text.isRightToLeft()},
                                  style, rect.width() - 2 * m.insetX);
    painter.save();
    painter.setClipRect(rect);
    const double top = alignedTop(style.boxAlignment(), rect, line.height + 2 * m.insetY) + m.insetY;
    drawLine(painter, line, QPointF(rect.left() + m.insetX, top));
    painter.restore();
}

QString startHint(bool statusArea)
{
    if (!statusArea)
        return Localized::text("在应用程序列表里右键点 %1 选「开始识别」，或在现场控制台点「开始」",
                               Brand::current().appName);
    return Localized::text("在系统托盘的 %1 图标或现场控制台点「开始」", Brand::current().appName);
}

// The hint's faint text: the style's text colour at `opacity`, or as much
// more opaque as it takes to read on the window's background (laid over
// black, which a transparent window shows where nothing lies behind it).
QColor hintText(const SubtitleStyle& style, double opacity)
{
    return StatusPalette::readableOver(color(style.textColor, opacity),
                                       StatusPalette::over(color(style.bgColor), Qt::black));
}

QRectF paintIdleHintText(QPainter& painter, const QRectF& rect, bool running, const SubtitleStyle& style,
                         bool statusArea)
{
    const double f = style.fontSize;
    const double opacity = running ? 0.35 : 0.55;
    const QColor tint = hintText(style, opacity);
    const double width = rect.width() - 2 * f;

    SubtitleStyle hintStyle = style;
    hintStyle.fontFamily.clear();   // the hint is in the system font
    hintStyle.alignment = QStringLiteral("center");
    hintStyle.outline = false;
    hintStyle.bold = true;
    std::vector<LaidLine> texts;
    texts.push_back(layLine(Line{QString(),
                                 running ? Localized::text("正在聆听，有人说话后这里显示字幕")
                                         : Localized::text("字幕还没有开始"),
                                 f * 0.5, tint, false},
                            hintStyle, width));
    if (!running) {
        hintStyle.bold = false;
        texts.push_back(
            layLine(Line{QString(), startHint(statusArea), f * 0.32, hintText(style, opacity * 0.8), false}, hintStyle,
                    width));
    }
    const double icon = f * 0.9;
    const double spacing = f * 0.3;
    const double height = icon + spacing + stackHeight(texts, spacing);
    double y = rect.center().y() - height / 2;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF iconBox(rect.center().x() - icon / 2, y, icon, icon);
    y += icon + spacing;
    drawStack(painter, texts, spacing, QPointF(rect.left() + f, y));
    painter.restore();
    return iconBox;
}

void paintIdleHintIcon(QPainter& painter, const QRectF& box, bool running, const SubtitleStyle& style, double pulse)
{
    const QColor tint = color(style.textColor, running ? 0.35 : 0.55);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (running)
        drawWaveform(painter, box, withOpacity(tint, 0.4 + 0.6 * clamp01(pulse)));
    else
        drawCaptionsBubble(painter, box, tint);
    painter.restore();
}

void paintIdleHint(QPainter& painter, const QRectF& rect, bool running, const SubtitleStyle& style, double pulse,
                   bool statusArea)
{
    paintIdleHintIcon(painter, paintIdleHintText(painter, rect, running, style, statusArea), running, style, pulse);
}

void paintScene(QPainter& painter, const QRectF& rect, const Scene& scene, double pulse)
{
    switch (scene.kind) {
    case Scene::Kind::background:
        paintBackground(painter, rect, scene.style.bgColor);
        return;
    case Scene::Kind::announcement:
        paintAnnouncement(painter, rect, scene.announcement, scene.style);
        return;
    case Scene::Kind::subtitles:
        paintContent(painter, rect, scene.content);
        if (scene.idle)
            paintIdleHint(painter, rect, scene.running, scene.style, pulse, scene.statusArea);
        return;
    }
}

} // namespace SubtitlePainter
