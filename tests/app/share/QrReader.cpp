/*
 * Runs zbarimg, pdftoppm and pdfinfo as child processes and hands back what they print. An
 * in-memory image or a PDF page is first written as a PNG into a temporary directory and then read
 * like any image file. Failures come back as empty results.
 */
#include "QrReader.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Blocks until the program ends; a crashed or killed process reports -1.
QString run(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) {
        // After the kill, a second wait lets the process end before p is destroyed.
        p.kill();
        p.waitForFinished();
    }
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

namespace QrReader {

bool available() { return TestSupport::haveProgram("zbarimg"); }

bool pdfToolsAvailable() { return TestSupport::haveProgram("pdftoppm") && TestSupport::haveProgram("pdfinfo"); }

QStringList decodeFile(const QString& imagePath)
{
    // --raw prints only the data; one symbol per line.
    const QString out = run("zbarimg", {"--quiet", "--raw", "-Sdisable", "-Sqrcode.enable", imagePath});
    QStringList codes = out.split('\n', Qt::SkipEmptyParts);
    return codes;
}

QStringList decodeImage(const QImage& image)
{
    // The directory is deleted on return, after decodeFile has finished reading.
    QTemporaryDir dir;
    const QString path = dir.filePath("code.png");
    if (!image.save(path, "PNG"))
        return {};
    return decodeFile(path);
}

QStringList decodePdf(const QString& pdfPath, int dpi)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath("page");
    // With -singlefile the output is named prefix.png, without a page number.
    run("pdftoppm", {"-png", "-r", QString::number(dpi), "-f", "1", "-l", "1", "-singlefile", pdfPath, prefix});
    return decodeFile(prefix + ".png");
}

QByteArray readFileHead(const QString& path, int bytes)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(bytes) : QByteArray();
}

QString pdfInfo(const QString& pdfPath)
{
    int code = -1;
    const QString out = run("pdfinfo", {pdfPath}, &code);
    return code == 0 ? out : QString();
}

} // namespace QrReader
