#pragma once

#include "control/Publishing.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

class QPainter;
class QWidget;

// The printable A4 poster around an audience link's QR code: drawn on a
// 595 × 842 point page, saved as PNG (three pixels per point) or as a
// one-page PDF, or printed. Always black on white, whatever the appearance.
namespace Poster {

constexpr double pageWidth = 595;
constexpr double pageHeight = 842;
constexpr double imageScale = 3;   // pixels per point of the PNG and the printed image

// Where paint() put each part: every text block with the lines it drew, the
// box it took and the box its glyphs covered, and the code's white frame.
struct Drawn {
    struct Text {
        QString name; // "brand", "title", "note", "caption", "network", "url"
        QStringList lines;
        QRectF box;
        QRectF ink;
    };
    QList<Text> texts;
    QRectF code;
};

// Draws the poster into the 595 × 842 rectangle at the painter's origin;
// tells where everything went when `drawn` is given.
void paint(QPainter& painter, const PosterContent& content, Drawn* drawn = nullptr);
// The poster as an image of 595 × 842 points times `scale`.
QImage render(const PosterContent& content, double scale = imageScale);

// "<title>.png", or "QR.png" for an untitled poster; a "/" in the title
// becomes "-", and a long title is cut to fit a file name.
QString proposedFileName(const PosterContent& content);
// Writes a PDF when the extension is "pdf" in any case, else PNG bytes: the
// file is replaced only once the new one is whole. Empty when written, else
// why not.
QString writeFile(const PosterContent& content, const QString& path);
QString writePDF(const PosterContent& content, const QString& path);
QString writePNG(const PosterContent& content, const QString& path);

// Asks for a file (PNG or PDF) and writes the poster there. Nothing when
// written or cancelled, else the message for the operator.
std::optional<QString> save(const PosterContent& content, QWidget* parent = nullptr);
// Shows the print dialog and prints the poster on one A4 page without margins.
void print(const PosterContent& content, QWidget* parent = nullptr);

} // namespace Poster
