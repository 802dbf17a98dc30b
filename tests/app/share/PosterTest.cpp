#include "share/LogoImage.h"
#include "share/Poster.h"

#include "QrReader.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const PosterContent room{QStringLiteral("Keynote"), QStringLiteral("Hall A · May 1 19:00 – 21:00"),
                         QStringLiteral("https://live.example.org/watch?k=Zq8Rk2mXa9"), QStringLiteral("Harbour Talks"),
                         false};

// Keeps a copy of a poster under the build's artefacts for a person to look at.
void keep(const QString& path, const QString& name)
{
    const QString dir = QStringLiteral(TAVRINO_BUILD_DIR) + QStringLiteral("/artefacts/share");
    QDir().mkpath(dir);
    QFile::remove(dir + u'/' + name);
    QFile::copy(path, dir + u'/' + name);
}

} // namespace

TEST(Poster, PngAndPdfDecodeToTheWatchAddressWithItsKey)
{
    if (!QrReader::available() || !QrReader::pdfToolsAvailable())
        GTEST_SKIP() << "zbarimg, pdftoppm or pdfinfo is missing";
    QTemporaryDir dir;
    // The extension decides the format, in any case; anything else is PNG.
    const QString png = dir.filePath("poster.png");
    const QString pdf = dir.filePath("poster.PDF");
    const QString other = dir.filePath("poster.jpeg");
    ASSERT_TRUE(Poster::writeFile(room, png));
    ASSERT_TRUE(Poster::writeFile(room, pdf));
    ASSERT_TRUE(Poster::writeFile(room, other));
    keep(png, "poster.png");
    keep(pdf, "poster.pdf");

    EXPECT_TRUE(QrReader::readFileHead(png).startsWith("\x89PNG"));
    EXPECT_TRUE(QrReader::readFileHead(other).startsWith("\x89PNG"));
    EXPECT_TRUE(QrReader::readFileHead(pdf).startsWith("%PDF"));

    const QImage image(png);
    EXPECT_EQ(image.size(), QSize(1785, 2526));
    EXPECT_EQ(QrReader::decodeFile(png), QStringList{room.url});
    EXPECT_EQ(QrReader::decodePdf(pdf), QStringList{room.url});

    // One A4 page (595 × 842 points).
    const QString info = QrReader::pdfInfo(pdf);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")).match(info).hasMatch()) << info.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 842(\\.\\d+)? pts")).match(info).hasMatch())
        << info.toStdString();
}

TEST(Poster, LayoutKeepsTheCodeWhateverTheTextsAndDrawsBlackOnWhite)
{
    if (!QrReader::available())
        GTEST_SKIP() << "zbarimg is missing";
    const PosterContent untitled{{}, {}, QStringLiteral("http://192.168.1.20:8080/watch"), QStringLiteral("Tavrino"), true};
    const PosterContent wordy{QString(200, u'长'), QString(400, u'n'), room.url + QString(300, u'x'),
                              QStringLiteral("Harbour Talks"), false};
    for (const PosterContent& c : {untitled, wordy}) {
        const QImage image = Poster::render(c, 1);
        EXPECT_EQ(image.size(), QSize(595, 842));
        const QImage full = Poster::render(c);
        EXPECT_EQ(QrReader::decodeImage(full), QStringList{c.url}) << c.title.size();
        const QString artefacts = QStringLiteral(TAVRINO_BUILD_DIR) + QStringLiteral("/artefacts/share");
        QDir().mkpath(artefacts);
        full.save(artefacts + QStringLiteral("/poster-") + QString::number(c.title.size()) + QStringLiteral(".png"));
        // The corners are the white page.
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
        EXPECT_EQ(image.pixelColor(594, 841), QColor(Qt::white));
    }
    EXPECT_EQ(Poster::proposedFileName(untitled), "QR.png");
    EXPECT_EQ(Poster::proposedFileName(room), "Keynote.png");
}

TEST(Poster, UnwritableFileReportsFailure)
{
    QTemporaryDir dir;
    EXPECT_FALSE(Poster::writeFile(room, dir.filePath("missing/poster.png")));
    EXPECT_FALSE(Poster::writeFile(room, dir.filePath("missing/poster.pdf")));
}

TEST(LogoImage, ScalesTheLongerSideDownToTheLimitAndNeverUp)
{
    struct Case {
        QSize in;
        QSize out;
    };
    const Case cases[] = {
        {{2000, 1000}, {512, 256}},
        {{300, 200}, {300, 200}},
        {{1000, 3000}, {170, 512}},
        {{5000, 3}, {512, 1}},   // never below one pixel
    };
    for (const Case& c : cases) {
        QImage image(c.in, QImage::Format_ARGB32);
        image.fill(QColor(200, 30, 30, 128));
        const std::optional<QByteArray> png = LogoImage::pngData(image, 512);
        ASSERT_TRUE(png) << c.in.width();
        const QImage decoded = QImage::fromData(*png, "PNG");
        EXPECT_EQ(decoded.size(), c.out) << c.in.width() << "x" << c.in.height();
        EXPECT_TRUE(decoded.hasAlphaChannel());
    }
    EXPECT_FALSE(LogoImage::pngData(QImage(), 512));

    QTemporaryDir dir;
    const QString notAnImage = dir.filePath("logo.png");
    QFile f(notAnImage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not an image");
    f.close();
    EXPECT_FALSE(LogoImage::pngFromFile(notAnImage, 512));
    EXPECT_FALSE(LogoImage::pngFromFile(dir.filePath("missing.png"), 512));
}
