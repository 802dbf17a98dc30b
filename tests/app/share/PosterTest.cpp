#include "share/LogoImage.h"
#include "share/Poster.h"

#include "QrReader.h"

#include "base/Localized.h"
#include "support/FlowTestSupport.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHash>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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

// What the save dialog did when the operator went through it.
struct DialogSave {
    std::optional<QString> message; // what Poster::save gave
    QString offered;                // the name the dialog's field offered
    QString folder;                 // the folder it showed when Return was pressed
    bool reached = false;           // the name field was found, focused
    bool replaced = false;          // the dialog asked before replacing a file, and got yes
};

// Saves the poster through the save dialog as the operator does: in the
// focused name field, `typed` over the name offered (or the offer kept),
// Return, and yes when the dialog asks before replacing a file.
DialogSave saveThroughDialog(const PosterContent& content, const std::optional<QString>& typed = std::nullopt)
{
    DialogSave save;
    QTimer operatorHand;
    QObject::connect(&operatorHand, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
            if (QAbstractButton* yes = box->button(QMessageBox::Yes); yes && !save.replaced) {
                save.replaced = true;
                QTest::mouseClick(yes, Qt::LeftButton, {}, yes->rect().center());
            }
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || save.reached)
            return;
        auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!field || field->window() != dialog)
            return;
        save.reached = true;
        save.offered = field->text();
        save.folder = dialog->directory().absolutePath();
        if (typed) {
            field->selectAll();
            QTest::keyClicks(field, *typed);
        }
        // Return from the event loop, not from this tick: the dialog's
        // question waits in a loop of its own, and a timer is not delivered
        // again while its tick runs.
        QMetaObject::invokeMethod(
            field, [field] { QTest::keyClick(field, Qt::Key_Return); }, Qt::QueuedConnection);
    });
    operatorHand.start(10);
    save.message = Poster::save(content);
    return save;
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
    ASSERT_EQ(Poster::writeFile(room, png), QString());
    ASSERT_EQ(Poster::writeFile(room, pdf), QString());
    ASSERT_EQ(Poster::writeFile(room, other), QString());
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

// The longest texts a poster is made with — a title and a note of two lines
// each (and a title too long for two), an 81-character address holding the
// access key and a 34-character organiser — still give a readable code and
// text boxes that neither overlap nor leave the page, with a gap above the
// address; each box holds what was drawn in it.
TEST(Poster, TheLongestTextsNeverOverlapAndTheCodeStillReads)
{
    if (!QrReader::available())
        GTEST_SKIP() << "zbarimg is missing";
    const QString address =
        QStringLiteral("https://live.harbour-talks.example.org/watch?k=Zq8Rk2mXa9Lp0Qw7Ty6Ui5Op4As3Df2Gh1");
    const QString organiser = QStringLiteral("Harbour Talks International Events");
    ASSERT_EQ(address.size(), 81);
    ASSERT_EQ(organiser.size(), 34);
    struct Case {
        const char* what;
        QString title;
        QString note;
        bool lan;
        bool titleElided;
    };
    const Case cases[] = {
        {"two lines each", QStringLiteral("Annual Partner Conference: Opening Keynote"),
         QStringLiteral("Main hall, second floor · Simultaneous interpretation and live captions in eight languages "
                        "for every guest"),
         false, false},
        {"Chinese, two lines each", QStringLiteral("年度合作伙伴大会开幕主题演讲暨圆桌讨论"),
         QStringLiteral("主会场二楼 · 同声传译与八种语言的实时字幕，欢迎每一位嘉宾扫码观看，会后可下载文字记录"), true,
         false},
        {"title too long",
         QStringLiteral("Annual Partner Conference 2026: Opening Keynote, Product Roadmap and an "
                        "Open Panel Discussion with Every Team Lead"),
         QStringLiteral("Main hall, second floor · May 1 19:00 – 21:00 · Simultaneous interpretation and live "
                        "captions in eight languages"),
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PosterContent content{c.title, c.note, address, organiser, c.lan};
        QImage image(int(Poster::pageWidth * Poster::imageScale), int(Poster::pageHeight * Poster::imageScale),
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        Poster::Drawn drawn;
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.scale(Poster::imageScale, Poster::imageScale);
            Poster::paint(p, content, &drawn);
        }
        const QString artefacts = QStringLiteral(TAVRINO_BUILD_DIR) + QStringLiteral("/artefacts/share");
        QDir().mkpath(artefacts);
        image.save(artefacts + QStringLiteral("/poster-longest-%1.png").arg(&c - cases));
        EXPECT_EQ(QrReader::decodeImage(image), QStringList{address});

        QHash<QString, Poster::Drawn::Text> byName;
        QList<QRectF> boxes{drawn.code};
        for (const Poster::Drawn::Text& t : std::as_const(drawn.texts)) {
            byName.insert(t.name, t);
            boxes.append(t.box);
            // What was drawn lies in its box, and on the page.
            EXPECT_TRUE(t.box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(t.ink))
                << t.name.toStdString() << " drawn outside its box";
            EXPECT_TRUE(QRectF(0, 0, Poster::pageWidth, Poster::pageHeight).contains(t.box)) << t.name.toStdString();
        }
        for (qsizetype i = 0; i < boxes.size(); ++i)
            for (qsizetype j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].intersects(boxes[j])) << "boxes " << i << " and " << j << " overlap";
        EXPECT_GE(byName.value("url").box.top() - byName.value("network").box.bottom(), 8);
        EXPECT_EQ(byName.value("brand").lines, QStringList{organiser});
        EXPECT_EQ(byName.value("title").lines.size(), 2);
        EXPECT_EQ(byName.value("note").lines.size(), 2);
        EXPECT_EQ(byName.value("title").lines.last().endsWith(QStringLiteral("…")), c.titleElided);
        // The address, with its key, is printed whole.
        EXPECT_EQ(byName.value("url").lines.join(QString()), address);
        // Lines break between words, never inside one.
        const QStringList words = c.title.split(u' ');
        for (const QString& line : byName.value("title").lines.mid(0, 1))
            if (words.size() > 1) {
                EXPECT_TRUE(c.title.startsWith(line + u' ')) << line.toStdString();
            }
    }
}

TEST(Poster, UnwritableFileReportsFailure)
{
    QTemporaryDir dir;
    EXPECT_FALSE(Poster::writeFile(room, dir.filePath("missing/poster.png")).isEmpty());
    EXPECT_FALSE(Poster::writeFile(room, dir.filePath("missing/poster.pdf")).isEmpty());
}

// A poster saved over the one printed for last week's event, on a disk that
// is full before the first byte or fills before the last: the earlier poster
// stays whole, the operator is told, and the save works once there is room.
TEST(Poster, ASaveThatDoesNotFitKeepsTheEarlierPosterAndSaysWhy)
{
    TAVRINO_ON_SMALL_DISK(folder, 1 << 20);
    const PosterContent later{QStringLiteral("Closing night"), QStringLiteral("Hall B · May 8 19:00 – 22:00"),
                              QStringLiteral("https://live.example.org/watch?k=Xw4Tn7pLb2"),
                              QStringLiteral("Harbour Talks"), false};
    // Kept back before the disk is filled and given back after: the new
    // poster begins to be written, and does not fit.
    const QString spare = folder + QStringLiteral("/spare");
    for (const QString& name : {QStringLiteral("poster.png"), QStringLiteral("poster.pdf")}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder + u'/' + name;
        ASSERT_EQ(Poster::writeFile(room, path), QString());
        const QByteArray earlier = TestSupport::readFile(path);
        ASSERT_FALSE(earlier.isEmpty());
        {
            QFile file(spare);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(QByteArray(512, 'x')), 512);
        }
        ASSERT_TRUE(folderDisk->fill());
        for (const bool someRoom : {false, true}) {
            SCOPED_TRACE(someRoom ? "room for a part" : "full");
            if (someRoom) {
                ASSERT_TRUE(QFile::remove(spare));
            }
            const QString failure = Poster::writeFile(later, path);
            EXPECT_TRUE(failure.contains(QStringLiteral("No space left on device"))) << failure.toStdString();
            EXPECT_EQ(TestSupport::readFile(path), earlier);
            const QStringList posters = name.endsWith(u"pdf") ? QStringList{name, QStringLiteral("poster.png")}
                                                              : QStringList{name};
            EXPECT_EQ(QDir(folder).entryList({QStringLiteral("poster*")}, QDir::Files | QDir::Hidden, QDir::Name),
                      posters)
                << "no part-written file is left beside it";
        }
        ASSERT_TRUE(folderDisk->makeRoom());
        EXPECT_EQ(Poster::writeFile(later, path), QString());
        EXPECT_NE(TestSupport::readFile(path), earlier);
    }

    // Through the save dialog as the operator meets it: the name typed into
    // the focused field, Return, and the message the settings window shows.
    const QString path = folder + QStringLiteral("/poster.png");
    const QByteArray earlier = TestSupport::readFile(path);
    ASSERT_TRUE(folderDisk->fill());
    const DialogSave save = saveThroughDialog(room, path);
    EXPECT_TRUE(save.reached);
    EXPECT_TRUE(save.replaced);
    ASSERT_NE(save.message, std::nullopt);
    EXPECT_TRUE(save.message->startsWith(Localized::text("导出失败：%1").section(QStringLiteral("%1"), 0, 0)))
        << save.message->toStdString();
    EXPECT_TRUE(save.message->contains(QStringLiteral("No space left on device"))) << save.message->toStdString();
    EXPECT_EQ(TestSupport::readFile(path), earlier);
}

// Titles as rooms get them: two languages split by a slash, and long ones
// (100 CJK characters are 300 bytes; a file name holds 255). The dialog offers
// the whole name as a name, and the poster is saved under it.
TEST(Poster, TheNameOfferedIsOneFileNameWhateverTheTitle)
{
    QTemporaryDir dir;
    struct WorkingFolder {
        const QString before = QDir::currentPath();
        ~WorkingFolder() { QDir::setCurrent(before); }
    } restore;
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const QString microphone = QStringLiteral("\U0001F3A4");
    const struct {
        QString title;
        QString name;
    } cases[] = {
        {QStringLiteral("开幕式 / Opening Ceremony"), QStringLiteral("开幕式 - Opening Ceremony.png")},
        {QString(100, u'长'), QString(83, u'长') + QStringLiteral(".png")},
        {microphone.repeated(70), microphone.repeated(62) + QStringLiteral(".png")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        PosterContent content = room;
        content.title = c.title;
        EXPECT_EQ(Poster::proposedFileName(content), c.name);
        const DialogSave save = saveThroughDialog(content);
        EXPECT_TRUE(save.reached);
        EXPECT_EQ(save.offered, c.name);
        EXPECT_EQ(save.message, std::nullopt);
        EXPECT_EQ(QImage(QDir(save.folder).filePath(c.name)).size(), QSize(1785, 2526));
    }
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
