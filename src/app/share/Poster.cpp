#include "share/Poster.h"

#include "share/QrCode.h"

#include "base/FileWrite.h"

#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextOption>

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

// One block of centred text, wrapped within `width`; at most `maxLines` lines when set.
struct TextBlock {
    QString text;
    QFont font;
    QColor colour;
    double inset = 0;
    int maxLines = 0;

    QRectF bounds(double top) const
    {
        const double width = pageWidth - 2 * inset;
        const QFontMetricsF metrics(font);
        QRectF r = metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::AlignHCenter | Qt::TextWrapAnywhere, text);
        double height = r.height();
        if (maxLines > 0)
            height = std::min(height, metrics.lineSpacing() * maxLines);
        return QRectF(inset, top, width, height);
    }
    void draw(QPainter& p, const QRectF& rect) const
    {
        p.save();
        p.setFont(font);
        p.setPen(colour);
        p.setClipRect(rect);
        QTextOption option(Qt::AlignHCenter);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        p.drawText(rect, text, option);
        p.restore();
    }
};

} // namespace

void paint(QPainter& p, const PosterContent& c)
{
    p.save();
    p.fillRect(QRectF(0, 0, pageWidth, pageHeight), Qt::white);
    double y = topSpace;
    auto place = [&](const TextBlock& block) {
        const QRectF r = block.bounds(y);
        block.draw(p, r);
        y = r.bottom() + spacing;
    };

    place({c.brandName, font(18, QFont::DemiBold), grey(0.35)});
    // Title and note are cut at two lines each, so that the code, the captions
    // and the address always stay on the page.
    if (!c.title.isEmpty())
        place({c.title, font(34, QFont::Black), Qt::black, sideInset, 2});
    if (!c.note.isEmpty())
        place({c.note, font(16, QFont::Normal), grey(0.3), sideInset, 2});

    if (const std::optional<QrCode> code = QrCode::encode(c.url)) {
        // Whole modules, drawn without smoothing; the page is white around it.
        const QImage image = code->image(900, 0);
        const double side = codeSide + 2 * codeMargin;
        const QRectF frame((pageWidth - side) / 2, y, side, side);
        p.fillRect(frame, Qt::white);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(frame.adjusted(codeMargin, codeMargin, -codeMargin, -codeMargin), image);
        y = frame.bottom() + spacing;
    }

    const QFont captionFont = font(17, QFont::Medium);
    for (size_t i = 0; i < std::size(captions); ++i) {
        TextBlock line{QString::fromUtf8(captions[i]), captionFont, Qt::black};
        const QRectF r = line.bounds(y);
        line.draw(p, r);
        y = r.bottom() + (i + 1 < std::size(captions) ? captionSpacing : spacing);
    }
    place({c.lan ? QStringLiteral("同一 Wi-Fi 下扫码 · Connect to the venue Wi-Fi first")
                 : QStringLiteral("无需安装 App · No app needed"),
           font(13, QFont::Normal), grey(0.4)});

    // The address sits at the foot, whatever is above it.
    TextBlock url{c.url, font(11, QFont::Normal, true), grey(0.45), sideInset, 2};
    QRectF r = url.bounds(0);
    r.moveBottom(pageHeight - urlBottom);
    url.draw(p, r);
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
    return (content.title.isEmpty() ? QStringLiteral("QR") : content.title) + QStringLiteral(".png");
}

bool writePDF(const PosterContent& content, const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(72);   // one device pixel per point
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(pageWidth, pageHeight), QPageSize::Point),
                                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    writer.setTitle(content.title.isEmpty() ? QStringLiteral("QR") : content.title);
    QPainter p;
    if (!p.begin(&writer))
        return false;
    paint(p, content);
    return p.end();
}

bool writePNG(const PosterContent& content, const QString& path)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!render(content).save(&buffer, "PNG"))
        return false;
    return FileWrite::replace(path, png).isEmpty();
}

bool writeFile(const PosterContent& content, const QString& path)
{
    if (QFileInfo(path).suffix().toLower() == u"pdf")
        return writePDF(content, path);
    return writePNG(content, path);
}

void save(const PosterContent& content, QWidget* parent)
{
    const QString path = QFileDialog::getSaveFileName(parent, QString(), proposedFileName(content),
                                                      QStringLiteral("PNG (*.png);;PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    writeFile(content, path);   // a failed write ends without a message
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
