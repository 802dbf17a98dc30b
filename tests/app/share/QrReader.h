#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// Reads QR codes back with the command-line tools, so that tests check what a
// real reader sees rather than what the encoder meant.
namespace QrReader {

bool available();           // zbarimg is installed
bool pdfToolsAvailable();   // pdftoppm and pdfinfo are installed

// Every QR code zbarimg finds in the image file, in its order.
QStringList decodeFile(const QString& imagePath);
QStringList decodeImage(const QImage& image);

// Renders page 1 of a PDF to PNG at `dpi` and decodes it.
QStringList decodePdf(const QString& pdfPath, int dpi = 150);

// The first bytes of a file.
QByteArray readFileHead(const QString& path, int bytes = 8);

// pdfinfo's report ("Pages:", "Page size:" ...), empty when it fails.
QString pdfInfo(const QString& pdfPath);

} // namespace QrReader
