#include "share/QrCode.h"

#include <qrencode.h>

#include <QByteArray>
#include <QPainter>

#include <algorithm>
#include <memory>

std::optional<QrCode> QrCode::encode(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty())
        return std::nullopt;
    // Version 0 lets the library pick the smallest version that holds the data.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code)
        return std::nullopt;
    const int n = code->width;
    std::vector<bool> modules(size_t(n) * size_t(n));
    for (int i = 0; i < n * n; ++i)
        modules[size_t(i)] = (code->data[i] & 1) != 0;   // bit 0: dark module
    return QrCode(n, std::move(modules));
}

bool QrCode::dark(int x, int y) const
{
    if (x < 0 || y < 0 || x >= size_ || y >= size_)
        return false;
    return modules_[size_t(y) * size_t(size_) + size_t(x)];
}

QImage QrCode::image(int maxPixels, int quietZoneModules) const
{
    const int quiet = std::max(0, quietZoneModules);
    const int total = size_ + 2 * quiet;
    if (size_ <= 0 || maxPixels <= 0)
        return {};
    // Whole pixels per module; a code larger than maxPixels still gets one pixel
    // per module rather than a blurred, unreadable one.
    const int scale = std::max(1, maxPixels / total);
    const int side = total * scale;
    QImage img(side, side, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x)
            if (dark(x, y))
                painter.fillRect((x + quiet) * scale, (y + quiet) * scale, scale, scale, Qt::black);
    return img;
}
