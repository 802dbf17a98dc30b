/*
 * Shrinks an image to a side limit and encodes it as PNG in memory; the file variant decodes, then
 * hands over to pngData().
 */
#include "share/LogoImage.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

namespace LogoImage {

std::optional<QByteArray> pngData(const QImage& image, int maxSide)
{
    if (image.isNull() || maxSide <= 0)
        return std::nullopt;
    const int longer = std::max(image.width(), image.height());
    const double scale = std::min(double(maxSide) / double(longer), 1.0);
    // 1000 × 500 with maxSide 500 gives 500 × 250; the floor of 1 keeps a very thin image from
    // losing a side.
    const int w = std::max(1, int(double(image.width()) * scale));
    const int h = std::max(1, int(double(image.height()) * scale));
    // 8 bits per channel, alpha premultiplied.
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, and the image is blended over it.
    out.fill(Qt::transparent);
    {
        QPainter painter(&out);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, w, h), image);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !out.save(&buffer, "PNG"))
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> pngFromFile(const QString& path, int maxSide)
{
    QImageReader reader(path);
    // The orientation stored in the file is applied to the pixels here; pngData() does not look at
    // it.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return pngData(image, maxSide);
}

} // namespace LogoImage
