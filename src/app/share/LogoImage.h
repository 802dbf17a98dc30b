#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// The audience page's logo: an image scaled down (never up) so that its
// longer side is at most maxSide, encoded as PNG.
namespace LogoImage {

// None for a null image or a failed encoding.
std::optional<QByteArray> pngData(const QImage& image, int maxSide);
// Reads the image file first; none when it cannot be read.
std::optional<QByteArray> pngFromFile(const QString& path, int maxSide);

} // namespace LogoImage
