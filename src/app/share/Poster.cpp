#include "share/Poster.h"

#include "share/QrCode.h"

#include "base/FileWrite.h"
#include "base/Localized.h"

#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

#include <vector>

namespace Poster {

namespace {

constexpr double spacing = 18;
constexpr double topSpace = 48;
constexpr double sideInset = 40;
constexpr double codeSide = 330;
constexpr double codeMargin = 14;
constexpr double captionSpacing = 6;
constexpr double urlBottom = 36;
constexpr double footGap = 18; // at least this between the network line and the address
constexpr double minCodeSide = 200; // the code gives way to the texts down to this

// The captions stand as they are in every interface language.
const char* const captions[] = {
    "扫码看实时字幕和翻译",
    "Scan for live captions & translation",
    "スキャンしてライブ字幕・翻訳を表示",
    "스캔하여 실시간 자막·번역 보기",
};

QFont font(int size, QFont::Weight weight, bool monospaced = false)
{
    QFont f = monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont();
    f.setPixelSize(size);   // one pixel of the page is one point
    f.setWeight(weight);
    return f;
}

QColor grey(double white) { return QColor::fromRgbF(float(white), float(white), float(white), 1.0f); }

// Lines of `text` as they are drawn within `width`: wrapped at word
// boundaries (anywhere inside a word longer than a line); with `maxLines`
// set, the last line allowed takes the rest of the text, elided with "…".
QStringList wrappedLines(const QString& text, const QFont& font, double width, int maxLines)
{
    QString flat = text;
    flat.replace(u'\n', u' ');
    QTextLayout layout(flat, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (maxLines > 0 && lines.size() == maxLines - 1) {
            const QString rest = flat.mid(line.textStart()).trimmed();
            lines << QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        lines << flat.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// One block of centred lines, measured as it is drawn.
struct TextBlock {
    QString name;
    QStringList lines;
    QFont font;
    QColor colour;
    double inset = 0;

    TextBlock(QString blockName, const QString& text, QFont blockFont, QColor blockColour, double blockInset,
              int maxLines)
        : name(std::move(blockName))
        , font(std::move(blockFont))
        , colour(std::move(blockColour))
        , inset(blockInset)
    {
        lines = wrappedLines(text, font, width(), maxLines);
    }
    double width() const { return pageWidth - 2 * inset; }
    double lineHeight() const { return QFontMetricsF(font).lineSpacing(); }
    double height() const { return lineHeight() * double(lines.size()); }

    // Draws the lines from `top` down; returns the box they were drawn in.
    QRectF draw(QPainter& p, double top, Drawn* drawn) const
    {
        p.save();
        p.setFont(font);
        p.setPen(colour);
        QRectF ink;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QRectF slot(inset, top + lineHeight() * double(i), width(), lineHeight());
            QRectF used;
            p.drawText(slot, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, lines.at(i), &used);
            ink = ink.united(used);
        }
        p.restore();
        const QRectF box(inset, top, width(), height());
        if (drawn)
            drawn->texts.append({name, lines, box, ink});
        return box;
    }
};

} // namespace

void paint(QPainter& p, const PosterContent& c, Drawn* drawn)
{
    p.save();
    p.fillRect(QRectF(0, 0, pageWidth, pageHeight), Qt::white);

    // Every text is measured first, so that the code can give way when the
    // texts above it and the address below would otherwise meet. The brand
    // keeps to one line; title and note to two each, elided beyond that.
    const TextBlock brand(QStringLiteral("brand"), c.brandName, font(18, QFont::DemiBold), grey(0.35), sideInset, 1);
    std::vector<TextBlock> heading;
    if (!c.title.isEmpty())
        heading.emplace_back(QStringLiteral("title"), c.title, font(34, QFont::Black), Qt::black, sideInset, 2);
    if (!c.note.isEmpty())
        heading.emplace_back(QStringLiteral("note"), c.note, font(16, QFont::Normal), grey(0.3), sideInset, 2);
    std::vector<TextBlock> captionLines;
    for (const char* caption : captions)
        captionLines.emplace_back(QStringLiteral("caption"), QString::fromUtf8(caption), font(17, QFont::Medium),
                                  Qt::black, sideInset, 1);
    const TextBlock network(QStringLiteral("network"),
                            c.lan ? QStringLiteral("同一 Wi-Fi 下扫码 · Connect to the venue Wi-Fi first")
                                  : QStringLiteral("无需安装 App · No app needed"),
                            font(13, QFont::Normal), grey(0.4), sideInset, 1);
    const TextBlock address(QStringLiteral("url"), c.url, font(11, QFont::Normal, true), grey(0.45), sideInset, 2);

    double textHeight = topSpace + brand.height() + spacing;
    for (const TextBlock& block : heading)
        textHeight += block.height() + spacing;
    for (const TextBlock& line : captionLines)
        textHeight += line.height() + captionSpacing;
    textHeight += spacing - captionSpacing + network.height();
    const double addressTop = pageHeight - urlBottom - address.height();

    double y = topSpace;
    y = brand.draw(p, y, drawn).bottom() + spacing;
    for (const TextBlock& block : heading)
        y = block.draw(p, y, drawn).bottom() + spacing;

    if (const std::optional<QrCode> code = QrCode::encode(c.url)) {
        // Whole modules, drawn without smoothing; the page is white around it.
        // The full size unless the texts need the room (keeping a gap above
        // the address).
        const double room = addressTop - footGap - textHeight - spacing;
        const double side = std::clamp(room, minCodeSide + 2 * codeMargin, codeSide + 2 * codeMargin);
        const QImage image = code->image(900, 0);
        const QRectF frame((pageWidth - side) / 2, y, side, side);
        p.fillRect(frame, Qt::white);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(frame.adjusted(codeMargin, codeMargin, -codeMargin, -codeMargin), image);
        if (drawn)
            drawn->code = frame;
        y = frame.bottom() + spacing;
    }

    for (size_t i = 0; i < captionLines.size(); ++i)
        y = captionLines[i].draw(p, y, drawn).bottom() + (i + 1 < captionLines.size() ? captionSpacing : spacing);
    network.draw(p, y, drawn);

    // The address sits at the foot, whatever is above it.
    address.draw(p, addressTop, drawn);
    p.restore();
}

QImage render(const PosterContent& content, double scale)
{
    QImage image(int(pageWidth * scale), int(pageHeight * scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(scale, scale);
    paint(p, content);
    return image;
}

QString proposedFileName(const PosterContent& content)
{
    return FileWrite::offeredName(content.title.isEmpty() ? QStringLiteral("QR") : content.title,
                                  QStringLiteral(".png"));
}

QString writePDF(const PosterContent& content, const QString& path)
{
    // Made whole in memory first: a poster saved over an earlier one leaves
    // that one in place when the disk cannot take the new one.
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(72);   // one device pixel per point
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(pageWidth, pageHeight), QPageSize::Point),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        writer.setTitle(content.title.isEmpty() ? QStringLiteral("QR") : content.title);
        QPainter p;
        if (!p.begin(&writer))
            return QStringLiteral("PDF cannot be made");
        paint(p, content);
        if (!p.end())
            return QStringLiteral("PDF cannot be made");
    }
    return FileWrite::replace(path, pdf);
}

QString writePNG(const PosterContent& content, const QString& path)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    if (!writer.write(render(content)))
        return writer.errorString();
    return FileWrite::replace(path, png);
}

QString writeFile(const PosterContent& content, const QString& path)
{
    if (QFileInfo(path).suffix().toLower() == u"pdf")
        return writePDF(content, path);
    return writePNG(content, path);
}

std::optional<QString> save(const PosterContent& content, QWidget* parent)
{
    const QString path = QFileDialog::getSaveFileName(parent, QString(), proposedFileName(content),
                                                      QStringLiteral("PNG (*.png);;PDF (*.pdf)"));
    if (path.isEmpty())
        return std::nullopt;
    if (const QString failure = writeFile(content, path); !failure.isEmpty())
        return Localized::text(LOCALIZED_KEY("导出失败：%1"), failure);
    return std::nullopt;
}

void print(const PosterContent& content, QWidget* parent)
{
    const QImage image = render(content);
    if (image.isNull())
        return;
    // The print settings chosen last time are offered again. The printer lives
    // as long as the process, so it is never torn down after the application.
    static QPrinter* const shared = new QPrinter(QPrinter::HighResolution);
    QPrinter& printer = *shared;
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    printer.setFullPage(true);
    printer.setDocName(content.title.isEmpty() ? QStringLiteral("QR") : content.title);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPainter p;
    if (!p.begin(&printer))
        return;
    // Fitted to the page, in proportion, centred both ways.
    const QRectF page = printer.pageLayout().fullRectPixels(printer.resolution());
    QSizeF size = QSizeF(image.size()).scaled(page.size(), Qt::KeepAspectRatio);
    const QRectF target(page.x() + (page.width() - size.width()) / 2, page.y() + (page.height() - size.height()) / 2,
                        size.width(), size.height());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, image);
    p.end();
}

} // namespace Poster
