/*
 * Encodes text to QR codes and checks them in two ways: an outside reader decodes the rendered
 * image back to the text, and the pixels are compared with the module grid that dark() reports.
 * The grid tests need no reader, so they still run where the first one skips.
 */
#include "share/QrCode.h"

#include "QrReader.h"

#include <gtest/gtest.h>

namespace {

TEST(QrCode, ImageDecodesToTheEncodedText)
{
    if (!QrReader::available())
        GTEST_SKIP() << "zbarimg is not installed";
    const QString texts[] = {
        "http://192.168.1.20:8080/watch?key=Ab3dE9",
        "https://live.example.org/r/a1b2c3d4e5f6a7b8c9d0?key=0123456789abcdef0123456789abcdef",
        "https://example.org/s?q=" + QString(300, 'x'),   // a larger version
    };
    for (const QString& text : texts) {
        const auto code = QrCode::encode(text);
        ASSERT_TRUE(code) << text.toStdString();
        // Comparing with a one-element list also fails on a second or partial reading.
        EXPECT_EQ(QrReader::decodeImage(code->image(400)), QStringList{text}) << text.toStdString();
    }
}

TEST(QrCode, ImageHasWholeModulesAndTheQuietZone)
{
    const auto code = QrCode::encode("http://127.0.0.1:8080/watch");
    ASSERT_TRUE(code);
    const int n = code->size();
    ASSERT_GE(n, 21);
    ASSERT_EQ((n - 17) % 4, 0) << "a QR code has 17 + 4 * version modules per side";

    for (int quiet : {4, 2, 0}) {
        const QImage img = code->image(300, quiet);
        // The quiet zone lies on both sides: with n = 29 and quiet = 4, total is 37, scale is 300
        // / 37 = 8 and the image is 296 pixels wide, not 300.
        const int total = n + 2 * quiet;
        ASSERT_EQ(img.width(), img.height());
        ASSERT_LE(img.width(), 300);
        ASSERT_EQ(img.width() % total, 0) << "each module is a whole number of pixels";
        const int scale = img.width() / total;
        EXPECT_EQ(scale, 300 / total) << "the largest whole scale that fits";
        // Starting at -quiet takes in the margin, where dark() has to answer false for coordinates
        // outside the code.
        for (int y = -quiet; y < n + quiet; ++y) {
            for (int x = -quiet; x < n + quiet; ++x) {
                const QRgb expected = code->dark(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
                // Both corners of each module carry its colour.
                const int px = (x + quiet) * scale, py = (y + quiet) * scale;
                // The mask drops the alpha byte, so only the colour counts.
                ASSERT_EQ(img.pixel(px, py) & 0xffffff, expected & 0xffffff) << x << "," << y;
                ASSERT_EQ(img.pixel(px + scale - 1, py + scale - 1) & 0xffffff, expected & 0xffffff) << x << "," << y;
            }
        }
    }
    // The three finder patterns: a dark 7x7 ring in three corners.
    for (auto [fx, fy] : {std::pair{0, 0}, std::pair{n - 7, 0}, std::pair{0, n - 7}}) {
        EXPECT_TRUE(code->dark(fx, fy));
        EXPECT_TRUE(code->dark(fx + 6, fy + 6));
        EXPECT_FALSE(code->dark(fx + 1, fy + 1));
        EXPECT_TRUE(code->dark(fx + 3, fy + 3));
    }
    EXPECT_FALSE(code->dark(-1, 0));
    EXPECT_FALSE(code->dark(n, n - 1));
}

TEST(QrCode, TooSmallATargetStillGivesOnePixelPerModule)
{
    const auto code = QrCode::encode("http://127.0.0.1/");
    ASSERT_TRUE(code);
    const QImage img = code->image(10, 4);
    // Ten pixels cannot hold the modules plus 4 + 4 of margin, so the image outgrows the target;
    // only a target of zero gives a null image.
    EXPECT_EQ(img.width(), code->size() + 8);
    EXPECT_TRUE(code->image(0).isNull());
}

TEST(QrCode, RefusesEmptyAndOverlongText)
{
    EXPECT_FALSE(QrCode::encode(QString()));
    // Level M holds at most 2331 bytes in 8-bit mode (version 40).
    EXPECT_TRUE(QrCode::encode(QString(2331, 'a')));
    EXPECT_FALSE(QrCode::encode(QString(2332, 'a')));
}

} // namespace
