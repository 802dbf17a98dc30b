#pragma once

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

// A QR code for a piece of text (an address, mostly): error correction level M,
// 8-bit mode. The modules are kept as a square grid; image() draws them black on
// white with whole-module scaling and an explicit quiet zone, so that every
// reader (a phone, a printed poster) finds crisp square modules.
class QrCode {
public:
    // nullopt when the text does not fit in the largest code (or is empty).
    static std::optional<QrCode> encode(const QString& text);

    int size() const { return size_; }   // modules per side, without the quiet zone
    bool dark(int x, int y) const;       // false outside the grid

    // A square image of at most maxPixels per side: each module is the same whole
    // number of pixels (at least one), with quietZoneModules light modules around.
    QImage image(int maxPixels, int quietZoneModules = 4) const;

private:
    QrCode(int size, std::vector<bool> modules) : size_(size), modules_(std::move(modules)) {}

    int size_ = 0;
    std::vector<bool> modules_;   // row-major, size_ * size_
};
