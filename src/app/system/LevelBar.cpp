/*
 * Samples a level on a timer while shown and paints it as a progress bar from kept pictures.
 * showEvent starts the chain of ticks, each tick calls sample, and sample stores the value but
 * asks for a repaint only when showsChange finds the difference from painted_ large enough.
 * paintEvent rebuilds the empty bar's picture and the pieces when the look has changed, then
 * either composes the level from them or lets the style draw it. The pieces depend on the empty
 * bar's picture, so that one is made first.
 */
#include "system/LevelBar.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>

#include <algorithm>
#include <cmath>
#include <utility>

LevelBar::LevelBar(std::function<float()> read, QWidget* parent, Clock& clock)
    : QProgressBar(parent),
      clock_(clock),
      read_(std::move(read))
{
    setRange(0, steps);
    setTextVisible(false);
    setMaximumHeight(10);
}

bool LevelBar::event(QEvent* event)
{
    const bool result = QProgressBar::event(event);
    // The bar paints every pixel of its rectangle; the style's polish
    // takes that back from progress bars.
    if (event->type() == QEvent::Polish)
        setAttribute(Qt::WA_OpaquePaintEvent);
    return result;
}

LevelBar::~LevelBar()
{
    // A pending timer's callback holds this object's pointer, so it is cancelled before the object
    // goes.
    stop();
}

double LevelBar::fill(float level)
{
    // Not-a-number, infinite and negative levels show as empty. A level of 0.1 fills 0.4, which
    // sample turns into 400 of 1000 steps; from 0.25 on the bar is full.
    if (!std::isfinite(level) || level <= 0)
        return 0;
    return std::min(double(level) * 4.0, 1.0);
}

void LevelBar::sample()
{
    const int level = int(std::lround(fill(read_ ? read_() : 0.0f) * steps));
    if (level == value())
        return;
    const bool shows = showsChange(level);
    // QProgressBar repaints a change at once, judged against the value its
    // own paint last drew, which this bar does not use.
    const bool updatesWereDisabled = testAttribute(Qt::WA_UpdatesDisabled);
    setAttribute(Qt::WA_UpdatesDisabled);
    // The value follows every new level, drawn or not. Since showsChange compares with painted_,
    // small changes add up until one is worth a frame.
    setValue(level);
    setAttribute(Qt::WA_UpdatesDisabled, updatesWereDisabled);
    if (shows)
        update(); // drawn with the window's next frame
}

QString LevelBar::text() const
{
    return isTextVisible() ? QProgressBar::text() : QString();
}

bool LevelBar::showsChange(int level)
{
    if (level == painted_)
        return false;
    // Drawn however small the change, or the bar could come to rest just short of empty or full.
    if (level == minimum() || level == maximum())
        return true;
    if (measuredFor_ != size()) {
        QStyleOptionProgressBar option;
        initStyleOption(&option);
        groove_ = style()->subElementRect(QStyle::SE_ProgressBarGroove, &option, this).width();
        chunk_ = style()->pixelMetric(QStyle::PM_ProgressBarChunkWidth, &option, this);
        measuredFor_ = size();
    }
    // A step of the level worth a frame: a sixteenth of the groove, at
    // least the style's chunk (what QProgressBar repaints for).
    const qint64 step = std::max(chunk_ * visibleSteps, groove_);
    // Multiplied out to avoid rounding in a division. With a groove of 160 and a chunk of 1, step
    // is 160 and a change needs more than 62.5 of the 1000 steps; with a chunk of 20 it needs more
    // than 125, which is 20 pixels.
    return std::abs(qint64(level) - painted_) * groove_ * visibleSteps > step * (qint64(maximum()) - minimum());
}

LevelBar::Look LevelBar::look(const QStyleOptionProgressBar& option) const
{
    QStyle::State state = option.state;
    // The window's activation changes the colours only where the palette
    // has other colours for an inactive window.
    if (option.palette.isEqual(QPalette::Active, QPalette::Inactive))
        state &= ~QStyle::State_Active;
    return Look{size(),     devicePixelRatioF(), mapTo(window(), QPoint(0, 0)), option.palette.cacheKey(),
                int(state), option.direction};
}

void LevelBar::paintEvent(QPaintEvent* event)
{
    // Set at every paint, also one the window system asked for, so that showsChange compares with
    // what is on screen.
    painted_ = value();
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    const Look now = look(option);
    // changeEvent discards the picture by making it null; a change of size, place or pixel ratio
    // shows up in the look.
    if (emptyBar_.isNull() || emptyLook_ != now) {
        emptyBar_ = emptyBar(option);
        emptyLook_ = now;
        pieces_ = pieces(option);
    }
    QPainter painter(this);
    painter.setClipRegion(event->region());
    // The kept pictures already contain what lies beneath the bar, so they replace the pixels
    // instead of blending with them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (pieces_) {
        if (value() == maximum()) {
            painter.drawImage(0, 0, pieces_->full);
            return;
        }
        if (const std::optional<int> end = endAt(*pieces_, value())) {
            compose(painter, *pieces_, *end);
            return;
        }
    }
    painter.drawPixmap(0, 0, emptyBar_);
    // Back to blending, so that soft edges the style draws mix with the groove.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The rest of a progress bar as the style draws it over its groove.
    QStyleOptionProgressBar part = option;
    part.rect = style()->subElementRect(QStyle::SE_ProgressBarContents, &option, this);
    style()->drawControl(QStyle::CE_ProgressBarContents, &part, &painter, this);
    if (option.textVisible) {
        part.rect = style()->subElementRect(QStyle::SE_ProgressBarLabel, &option, this);
        style()->drawControl(QStyle::CE_ProgressBarLabel, &part, &painter, this);
    }
}

namespace {

// Whether column `x` of `a` and column `y` of `b` hold the same pixels.
bool sameColumn(const QImage& a, int x, const QImage& b, int y)
{
    // Reads pixels as 32-bit values and takes the height from the first image, so both must have
    // the format drawn() produces and equal heights.
    for (int row = 0; row < a.height(); ++row)
        if (reinterpret_cast<const QRgb*>(a.constScanLine(row))[x]
            != reinterpret_cast<const QRgb*>(b.constScanLine(row))[y])
            return false;
    return true;
}

} // namespace

QImage LevelBar::drawn(const QStyleOptionProgressBar& option, int level) const
{
    QImage picture = emptyBar_.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    QStyleOptionProgressBar part = option;
    part.progress = level;
    part.rect = style()->subElementRect(QStyle::SE_ProgressBarContents, &option, this);
    style()->drawControl(QStyle::CE_ProgressBarContents, &part, &painter, this);
    return picture;
}

qint64 LevelBar::filled(const QStyleOptionProgressBar& option, int level) const
{
    const qint64 width = style()->subElementRect(QStyle::SE_ProgressBarContents, &option, this).width();
    return (qint64(level) - minimum()) * width / std::max<qint64>(1, qint64(maximum()) - minimum());
}

std::optional<LevelBar::Pieces> LevelBar::pieces(const QStyleOptionProgressBar& option) const
{
    // The pieces assume a fill that grows from the left with one image pixel per widget pixel;
    // other cases are left to the style.
    if (option.textVisible || orientation() != Qt::Horizontal || invertedAppearance()
        || option.direction != Qt::LeftToRight || devicePixelRatioF() != 1.0 || maximum() - minimum() < 4)
        return std::nullopt;
    Pieces p;
    const QImage empty = drawn(option, minimum());
    p.full = drawn(option, maximum());
    p.reference = drawn(option, minimum() + (maximum() - minimum()) / 2);
    const int width = empty.width();
    if (width < 8 || p.full.size() != empty.size())
        return std::nullopt;
    // The reference: the full bar's columns, the end, the empty bar's columns.
    int from = 0;
    while (from < width && sameColumn(p.reference, from, p.full, from))
        ++from;
    int to = width;
    while (to > from && sameColumn(p.reference, to - 1, empty, to - 1))
        --to;
    // Without columns of its own, the reference has no end that could be moved.
    if (from == width || to == from)
        return std::nullopt;
    p.endFrom = from;
    p.endWidth = to - from;
    // If the end starts at column 98 where 100 pixels count as filled, the offset is -2. With
    // contents 200 wide, endAt then puts level 600 of 1000 at 120 - 2 = 118.
    p.offset = from - filled(option, minimum() + (maximum() - minimum()) / 2);
    // The band around the middle in which every column is the same.
    const int middle = width / 2;
    const auto alike = [&](int x) {
        return sameColumn(empty, x, empty, middle) && sameColumn(p.full, x, p.full, middle);
    };
    // Grown outwards from the middle. Inside the band, moving the end sideways cannot reveal a
    // different background or fill, as it could near a rounded edge.
    p.bandFrom = middle;
    while (p.bandFrom > 0 && alike(p.bandFrom - 1))
        --p.bandFrom;
    p.bandTo = middle + 1;
    while (p.bandTo < width && alike(p.bandTo))
        ++p.bandTo;
    p.contents = style()->subElementRect(QStyle::SE_ProgressBarContents, &option, this).width();
    if (p.endFrom - 1 < p.bandFrom || p.endFrom + p.endWidth + 1 > p.bandTo)
        return std::nullopt;
    // The style's own pictures at a few levels must agree with the pieces.
    for (const int share : {3, 5, 7, 9}) {
        // For 0 to 1000 these are the levels 300, 500, 700 and 900. One whose end leaves the band
        // is skipped, as paintEvent would not compose it either; a single mismatch gives up the
        // pieces altogether.
        const int level = minimum() + int((qint64(maximum()) - minimum()) * share / 10);
        const std::optional<int> end = endAt(p, level);
        if (!end)
            continue;
        QImage put(empty.size(), empty.format());
        {
            // The inner block ends the painter before the image is compared.
            QPainter painter(&put);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            compose(painter, p, *end);
        }
        if (put != drawn(option, level))
            return std::nullopt;
    }
    return p;
}

std::optional<int> LevelBar::endAt(const Pieces& pieces, int level) const
{
    // Both ends are excluded: paintEvent draws the full bar from its own picture and leaves the
    // empty one to the style.
    if (level <= minimum() || level >= maximum())
        return std::nullopt;
    const qint64 width = std::max<qint64>(1, qint64(maximum()) - minimum());
    const qint64 end = pieces.offset + (qint64(level) - minimum()) * pieces.contents / width;
    // Keeps the moved end and one column on either side within the band.
    if (end - 1 < pieces.bandFrom || end + pieces.endWidth + 1 > pieces.bandTo)
        return std::nullopt;
    return int(end);
}

void LevelBar::compose(QPainter& painter, const Pieces& pieces, int end) const
{
    const int height = pieces.full.height();
    // The three parts adjoin without gap or overlap: columns up to end, then endWidth columns,
    // then the rest. Together they cover the whole bar, so nothing old shows through.
    painter.drawImage(QPoint(0, 0), pieces.full, QRect(0, 0, end, height));
    painter.drawImage(QPoint(end, 0), pieces.reference, QRect(pieces.endFrom, 0, pieces.endWidth, height));
    const int after = end + pieces.endWidth;
    painter.drawPixmap(QPoint(after, 0), emptyBar_, QRect(after, 0, pieces.full.width() - after, height));
}

QPixmap LevelBar::emptyBar(const QStyleOptionProgressBar& option) const
{
    QPixmap picture = backdrop();
    QPainter painter(&picture);
    QStyleOptionProgressBar groove = option;
    groove.rect = style()->subElementRect(QStyle::SE_ProgressBarGroove, &option, this);
    style()->drawControl(QStyle::CE_ProgressBarGroove, &groove, &painter, this);
    return picture;
}

QPixmap LevelBar::backdrop() const
{
    const qreal ratio = devicePixelRatioF();
    QPixmap picture((QSizeF(size()) * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined until filled.
    picture.fill(Qt::transparent);
    // Each parent from the window down draws itself alone, as it does
    // beneath the bar in a frame.
    QList<const QWidget*> parents;
    // Collected from the bar outwards, up to and including the window, and prepended so that the
    // window is drawn first and nearer parents over it.
    for (const QWidget* w = parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
        parents.prepend(w);
    for (const QWidget* w : parents) {
        const QRect area(mapTo(w, QPoint(0, 0)), size());
        // Without the DrawChildren flag, render leaves out the siblings and this bar, whose
        // paintEvent would otherwise be entered again from here.
        const_cast<QWidget*>(w)->render(&picture, QPoint(), QRegion(area),
                                        w->isWindow() ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
    }
    return picture;
}

void LevelBar::changeEvent(QEvent* event)
{
    // A new palette or style draws the parents and the bar anew.
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
        // An invalid size equals no real one, so the next showsChange that needs the widths
        // measures them again.
        measuredFor_ = QSize();
        emptyBar_ = QPixmap();
        break;
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
    case QEvent::ActivationChange:
    case QEvent::LayoutDirectionChange: emptyBar_ = QPixmap(); break;
    default: break;
    }
    QProgressBar::changeEvent(event);
}

void LevelBar::tick()
{
    sample();
    // Each tick books the next one, so there is one pending timer at most and cancelling it ends
    // the chain.
    timer_ = clock_.schedule(this, intervalMs, [this] { tick(); });
}

void LevelBar::stop()
{
    // The id is cleared as it is handed over, so a second stop does nothing.
    if (timer_ != 0)
        clock_.cancel(std::exchange(timer_, 0));
}

void LevelBar::showEvent(QShowEvent* event)
{
    QProgressBar::showEvent(event);
    // Without this, a second show event would start another chain and lose the first one's timer
    // id.
    stop();
    tick();
}

void LevelBar::hideEvent(QHideEvent* event)
{
    stop();
    QProgressBar::hideEvent(event);
}
