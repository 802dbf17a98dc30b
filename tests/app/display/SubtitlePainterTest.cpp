#include "display/SubtitlePainter.h"

#include "display/SceneCache.h"

#include "base/Localized.h"
#include "brand/Brand.h"

#include "DisplayTestSupport.h"
#include "support/WidgetAudit.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>

using namespace SubtitlePainter;

namespace {

const TargetLang kAr{QStringLiteral("ar")};

SubtitleEntry entry(const QString& lang, const QString& original, const QMap<QString, QString>& translations = {})
{
    SubtitleEntry e;
    e.id = QUuid::createUuid();
    e.lang = lang;
    e.original = original;
    e.translations = translations;
    e.settled = true;
    return e;
}

SubtitleStyle transparentStyle()
{
    SubtitleStyle style;
    style.bgColor = RGBA{0, 0, 0, 0};
    style.fontSize = 40;
    return style;
}

// Rows of the image that hold any visible pixel, and the columns.
struct Ink {
    int top = -1, bottom = -1, left = -1, right = -1;
    bool any() const { return top >= 0; }
};

Ink inkOf(const QImage& image, const std::function<bool(QRgb)>& inked = [](QRgb p) { return qAlpha(p) > 0; })
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (inked(image.pixel(x, y))) {
                if (ink.top < 0)
                    ink.top = y;
                ink.bottom = y;
                ink.left = ink.left < 0 ? x : std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
    return ink;
}

QImage render(const std::function<void(QPainter&, const QRectF&)>& draw, QSize size = {800, 400})
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter, QRectF(QPointF(0, 0), size));
    painter.end();
    return image;
}

Content threeEntries(const SubtitleStyle& style)
{
    Content content;
    content.style = style;
    content.langs = {TargetLang::en};
    for (int i = 0; i < 3; ++i)
        content.entries.append(entry(QStringLiteral("zh"), QStringLiteral("第%1句话").arg(i + 1),
                                     {{QStringLiteral("en"), QStringLiteral("Sentence number %1").arg(i + 1)}}));
    return content;
}

} // namespace

TEST(SubtitlePainter, FitLadderRungs)
{
    using R = QList<Rung>;
    const R tail{{1, 0.85}, {1, 0.72}, {1, 0.6}, {1, 0.5}, {1, 0.4}};
    EXPECT_EQ(variants(0), (R{{1, 1.0}} + tail));
    EXPECT_EQ(variants(1), (R{{1, 1.0}} + tail));
    EXPECT_EQ(variants(3), (R{{3, 1.0}, {2, 1.0}, {1, 1.0}} + tail));
    EXPECT_EQ(variants(6).size(), 6 + 5);
}

TEST(SubtitlePainter, SizesDeriveFromTheFontSize)
{
    struct Row {
        double size, outline, label, spacing, insetX, insetY, block;
    };
    const Row rows[] = {
        {12, 1, 7.2, 5.4, 8.4, 4.8, 1.44},    // the outline never gets thinner than one point
        {24, 1, 14.4, 10.8, 16.8, 9.6, 2.88},
        {48, 2, 28.8, 21.6, 33.6, 19.2, 5.76},
        {72, 3, 43.2, 32.4, 50.4, 28.8, 8.64},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.size);
        EXPECT_DOUBLE_EQ(outlineWidth(r.size), r.outline);
        EXPECT_DOUBLE_EQ(labelSize(r.size), r.label);
        const ColumnMetrics m = columnMetrics(r.size);
        EXPECT_DOUBLE_EQ(m.spacing, r.spacing);
        EXPECT_DOUBLE_EQ(m.insetX, r.insetX);
        EXPECT_DOUBLE_EQ(m.insetY, r.insetY);
        EXPECT_DOUBLE_EQ(blockSpacing(r.size), r.block);
        EXPECT_DOUBLE_EQ(lineSpacing(r.size), r.block);
    }
}

TEST(SubtitlePainter, DisplayOverridesOnlyPlacementAndCount)
{
    SubtitleStyle global;
    global.fontSize = 60;
    global.textColor = RGBA{1, 0, 0, 1};
    DisplayConfig plain;
    EXPECT_EQ(effectiveStyle(global, plain), global);

    DisplayConfig custom;
    custom.alignment.emplace(QStringLiteral("leading"));
    custom.vertical.emplace(QStringLiteral("top"));
    custom.maxEntries = 5;
    const SubtitleStyle effective = effectiveStyle(global, custom);
    EXPECT_EQ(effective.alignment, u"leading");
    EXPECT_EQ(effective.vertical, u"top");
    EXPECT_EQ(effective.maxEntries, 5);
    SubtitleStyle rest = effective;
    rest.alignment = global.alignment;
    rest.vertical = global.vertical;
    rest.maxEntries = global.maxEntries;
    EXPECT_EQ(rest, global);
    EXPECT_FALSE(isCentred(effective));
    EXPECT_TRUE(isCentred(global));
}

TEST(SubtitlePainter, PartialTextShowsOnlyWithTheOriginal)
{
    const std::optional<QString> none;
    EXPECT_EQ(partialText(QStringLiteral("说"), OriginalPosition::top), QStringLiteral("说"));
    EXPECT_EQ(partialText(QStringLiteral("说"), OriginalPosition::bottom), QStringLiteral("说"));
    EXPECT_EQ(partialText(QStringLiteral("说"), OriginalPosition::hidden), none);
    EXPECT_EQ(partialText(QString(), OriginalPosition::top), none);
    EXPECT_EQ(partialText(none, OriginalPosition::top), none);
}

TEST(SubtitlePainter, EntryLinesOrderLabelsAndIdentity)
{
    SubtitleStyle style;
    style.showLabels = true;
    const SubtitleEntry zh = entry(QStringLiteral("zh"), QStringLiteral("你好"),
                                   {{QStringLiteral("zh-Hans"), QStringLiteral("你好")},
                                    {QStringLiteral("en"), QStringLiteral("Hello")},
                                    {QStringLiteral("ar"), QStringLiteral("مرحبا")}});
    const QList<TargetLang> langs{TargetLang::zhHans, TargetLang::en, TargetLang::ja, kAr};

    auto texts = [](const QList<Line>& lines) {
        QStringList out;
        for (const Line& l : lines)
            out << l.label + u'|' + l.text;
        return out;
    };
    // Shown original: the target in the spoken language is not repeated; no
    // line for a language without a translation.
    EXPECT_EQ(texts(entryLines(zh, langs, OriginalPosition::top, style)),
              (QStringList{"中|你好", "EN|Hello", "AR|مرحبا"}));
    EXPECT_EQ(texts(entryLines(zh, langs, OriginalPosition::bottom, style)),
              (QStringList{"EN|Hello", "AR|مرحبا", "中|你好"}));
    // Hidden original: the same-language target is the line that shows it.
    EXPECT_EQ(texts(entryLines(zh, langs, OriginalPosition::hidden, style)),
              (QStringList{"中|你好", "EN|Hello", "AR|مرحبا"}));
    style.showLabels = false;
    EXPECT_EQ(texts(entryLines(zh, {TargetLang::en}, OriginalPosition::top, style)), (QStringList{"|你好", "|Hello"}));

    const QList<Line> lines = entryLines(zh, langs, OriginalPosition::top, style);
    EXPECT_DOUBLE_EQ(lines[0].size, style.fontSize * style.originalScale);
    EXPECT_EQ(lines[0].color, color(style.originalColor));
    EXPECT_DOUBLE_EQ(lines[1].size, style.fontSize);
    EXPECT_EQ(lines[1].color, color(style.textColor));
    EXPECT_FALSE(lines[1].rightToLeft);
    EXPECT_TRUE(lines[2].rightToLeft);
}

TEST(SubtitlePainter, ColumnOrderFollowsNewestOnTop)
{
    Content content = threeEntries(SubtitleStyle());
    content.partial = QStringLiteral("正在说");
    auto firstTexts = [](const QList<QList<Line>>& blocks) {
        QStringList out;
        for (const auto& b : blocks)
            out << b.first().text;
        return out;
    };
    EXPECT_EQ(firstTexts(column(content, {2, 1.0})), (QStringList{"第2句话", "第3句话", "正在说"}));
    content.newestOnTop = true;
    EXPECT_EQ(firstTexts(column(content, {2, 1.0})), (QStringList{"正在说", "第3句话", "第2句话"}));

    // The partial line: the original's colour at 0.55 of its opacity, at the original's scale.
    const QList<QList<Line>> scaled = column(content, {1, 0.5});
    const Line partial = scaled.first().first();
    EXPECT_DOUBLE_EQ(partial.size, content.style.fontSize * 0.5 * content.style.originalScale);
    EXPECT_NEAR(partial.color.alphaF(), 0.55 * content.style.originalColor.a, 0.01);
    EXPECT_TRUE(partial.label.isEmpty());

    content.originalPosition = OriginalPosition::hidden;
    EXPECT_EQ(firstTexts(column(content, {3, 1.0})), (QStringList{"Sentence number 3", "Sentence number 2",
                                                                  "Sentence number 1"}));
}

// The first rung whose natural height fits wins; when none does, the last.
TEST(SubtitlePainter, FitPicksTheFirstRungThatFits)
{
    Content content = threeEntries(transparentStyle());
    const double width = 900;
    const QList<Rung> rungs = variants(3);
    QList<double> heights;
    for (const Rung& r : rungs)
        heights << layColumn(content, r, width).height;
    for (int i = 1; i < heights.size(); ++i)
        ASSERT_LT(heights[i], heights[i - 1]) << "rung " << i;

    for (int i = 0; i < rungs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fit(content, QSizeF(width, heights[i])).rung, rungs[i]);
        EXPECT_EQ(fit(content, QSizeF(width, heights[i] + 0.5)).rung, rungs[i]);
        if (i > 0) {
            EXPECT_EQ(fit(content, QSizeF(width, heights[i - 1] - 0.5)).rung, rungs[i]);
        }
    }
    EXPECT_EQ(fit(content, QSizeF(width, 5)).rung, (Rung{1, 0.4}));

    // Margins take their share of the height first: 10 % + 20 % leave 70 %.
    content.topMargin = 10;
    content.bottomMargin = 20;
    EXPECT_DOUBLE_EQ(offeredHeight(content, 1000), 700);
    EXPECT_EQ(fit(content, QSizeF(width, heights[0] / 0.7 + 1)).rung, rungs[0]);
    EXPECT_EQ(fit(content, QSizeF(width, heights[0])).rung, rungs[1]);
}

TEST(SubtitlePainter, LongLinesWrapAndNeverLoseHeight)
{
    SubtitleStyle style = transparentStyle();
    const QString longChinese = QString(QStringLiteral("实时字幕翻译")).repeated(30);
    const Line line{QString(), longChinese, 40, Qt::white, false};
    const double one = lineHeight(Line{QString(), QStringLiteral("实时"), 40, Qt::white, false}, style, 1000);
    const double wrapped = lineHeight(line, style, 1000);
    // 180 characters of about 40 px in 1000 px: at least seven lines with their spacing.
    EXPECT_GE(wrapped, 7 * one + 6 * lineSpacing(40) - 1);
    EXPECT_GT(lineHeight(line, style, 500), wrapped);
    // A label wraps with its text rather than taking a line of its own.
    Line labelled{QStringLiteral("EN"), QStringLiteral("Hi"), 40, Qt::white, false};
    EXPECT_DOUBLE_EQ(lineHeight(labelled, style, 1000), lineHeight(Line{QString(), QStringLiteral("Hi"), 40, Qt::white,
                                                                        false},
                                                                   style, 1000));
}

// Margins of 10 % and 20 % keep the subtitles out of the top tenth and the bottom fifth.
TEST(SubtitlePainter, MarginsKeepTextOutOfTheirBands)
{
    for (const char* vertical : {"top", "center", "bottom"}) {
        SCOPED_TRACE(vertical);
        Content content = threeEntries(transparentStyle());
        content.style.vertical = QString::fromLatin1(vertical);
        content.topMargin = 10;
        content.bottomMargin = 20;
        const QImage image = render([&](QPainter& p, const QRectF& r) { paintContent(p, r, content); }, {800, 600});
        const Ink ink = inkOf(image);
        ASSERT_TRUE(ink.any());
        EXPECT_GE(ink.top, 60);
        EXPECT_LT(ink.bottom, 480);
    }
}

TEST(SubtitlePainter, AlignmentAndRightToLeftPlacement)
{
    struct Row {
        const char* alignment;
        QString text;
        bool rtl;
        int side;   // -1 left half only, 1 right half only, 0 across the middle
    };
    const Row rows[] = {
        {"leading", QStringLiteral("Latin"), false, -1},
        {"leading", QStringLiteral("مرحبا بكم"), true, 1},
        {"center", QStringLiteral("Latin"), false, 0},
        {"center", QStringLiteral("مرحبا بكم"), true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.alignment) + " " + row.text.toStdString());
        Content content;
        content.style = transparentStyle();
        content.style.alignment = QString::fromLatin1(row.alignment);
        content.originalPosition = OriginalPosition::hidden;
        content.langs = {row.rtl ? kAr : TargetLang::en};
        content.entries = {entry(QStringLiteral("zh"), QStringLiteral("x"), {{content.langs[0].rawValue(), row.text}})};
        const QImage image = render([&](QPainter& p, const QRectF& r) { paintContent(p, r, content); });
        const Ink ink = inkOf(image);
        ASSERT_TRUE(ink.any());
        if (row.side < 0) {
            EXPECT_LT(ink.right, 400);
        } else if (row.side > 0) {
            EXPECT_GT(ink.left, 400);
        } else {
            EXPECT_TRUE(ink.left < 400 && ink.right > 400);
        }
    }
}

TEST(SubtitlePainter, OutlineDrawsInItsColourOnlyWhenOn)
{
    Content content = threeEntries(transparentStyle());
    content.style.outlineColor = RGBA{1, 0, 0, 1};
    content.style.textColor = RGBA{1, 1, 1, 1};
    content.style.originalColor = RGBA{1, 1, 1, 1};
    content.style.showLabels = true;
    const auto red = [](QRgb p) { return qAlpha(p) > 200 && qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; };
    const auto white = [](QRgb p) { return qAlpha(p) > 200 && qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; };
    for (bool outline : {false, true}) {
        content.style.outline = outline;
        const QImage image = render([&](QPainter& p, const QRectF& r) {
            p.setPen(Qt::black);   // whatever pen the painter comes with, the style's colours win
            paintContent(p, r, content);
        });
        EXPECT_EQ(inkOf(image, red).any(), outline) << outline;
        // The text itself, after its label, in the text colour over the outline.
        const Ink text = inkOf(image, white);
        ASSERT_TRUE(text.any()) << outline;
        EXPECT_GT(text.right - text.left, 200) << outline;
    }
}

TEST(SubtitlePainter, BackgroundOnlyScenes)
{
    Scene scene;
    scene.style.bgColor = RGBA{0, 0, 1, 1};
    QImage image = render([&](QPainter& p, const QRectF& r) { paintScene(p, r, scene); }, {64, 32});
    EXPECT_EQ(image.pixel(0, 0), qRgba(0, 0, 255, 255));
    EXPECT_EQ(image.pixel(63, 31), qRgba(0, 0, 255, 255));

    // A transparent background draws nothing at all, even over earlier content.
    scene.style.bgColor = RGBA{0, 0, 0, 0};
    image.fill(Qt::white);
    QPainter painter(&image);
    paintScene(painter, QRectF(0, 0, 64, 32), scene);
    painter.end();
    EXPECT_FALSE(inkOf(image).any());
}

// The idle hint names the application by the brand's name and the way to
// start that this desktop has: the status-area icon, or without a status area
// the launcher's action, by the name the desktop entry gives it.
TEST(SubtitlePainter, TheIdleHintNamesTheApplicationAndAWayToStartThatExists)
{
    const QString previous = Localized::language();
    for (const char* code : {"zh-Hans", "en", "ja", "ko", "zh-Hant"}) {
        Localized::setLanguage(QString::fromLatin1(code));
        const QString tray = startHint(true), launcher = startHint(false);
        EXPECT_TRUE(tray.contains(Brand::current().appName)) << code << " " << tray.toStdString();
        EXPECT_TRUE(launcher.contains(Brand::current().appName)) << code << " " << launcher.toStdString();
        EXPECT_TRUE(launcher.contains(Localized::text("开始识别"))) << code << " " << launcher.toStdString();
        EXPECT_NE(launcher, tray) << code;
    }
    Localized::setLanguage(previous);
}

TEST(SubtitlePainter, AnnouncementAndIdleHintDrawText)
{
    SubtitleStyle style = transparentStyle();
    const QImage announcement = render(
        [&](QPainter& p, const QRectF& r) { paintAnnouncement(p, r, QStringLiteral("休息十分钟"), style); });
    const Ink a = inkOf(announcement);
    ASSERT_TRUE(a.any());
    EXPECT_GT(a.top, 200);   // at the bottom, where the style puts the box

    for (bool running : {false, true}) {
        const QImage idle =
            render([&](QPainter& p, const QRectF& r) { paintIdleHint(p, r, running, style); }, {1200, 400});
        const Ink ink = inkOf(idle);
        ASSERT_TRUE(ink.any()) << running;
        // Centred, and faint: the text colour at 0.35 (running) or 0.55 of
        // its opacity at the least, never whole.
        EXPECT_NEAR((ink.left + ink.right) / 2.0, 600, 30) << running;
        int maxAlpha = 0;
        for (int y = 0; y < idle.height(); ++y)
            for (int x = 0; x < idle.width(); ++x)
                maxAlpha = std::max(maxAlpha, qAlpha(idle.pixel(x, y)));
        EXPECT_GE(maxAlpha, (running ? 0.35 : 0.55) * 255 - 3) << running;
        EXPECT_LT(maxAlpha, 0.75 * 255) << running;
    }
}

// Faint as it is, every line of the idle hint reads on the window's
// background as painted: on the default black, and on black showing through
// a transparent window. (The first band is its icon, which pulses.)
TEST(SubtitlePainter, TheIdleHintsLinesReadOnTheBackground)
{
    SubtitleStyle black;
    black.fontSize = 40;
    for (const SubtitleStyle& style : {black, transparentStyle()})
        for (bool running : {false, true}) {
            const QImage idle =
                render([&](QPainter& p, const QRectF& r) { paintIdleHint(p, r, running, style); }, {1200, 400});
            const QList<double> bands = WidgetAudit::bandContrasts(idle, Qt::black);
            ASSERT_GE(bands.size(), running ? 2 : 3) << running;
            for (qsizetype i = 1; i < bands.size(); ++i)
                EXPECT_GE(bands[i], WidgetAudit::textContrast)
                    << (running ? "running" : "stopped") << ", line " << i << " of " << bands.size() - 1
                    << ", background alpha " << style.bgColor.a;
        }
}

// Right-to-left lines take their direction from their language, also when
// they start with a Latin word, and the label stays apart at the line's
// leading (right) end rather than landing between the words.
TEST(SubtitlePainter, RightToLeftLinesByLanguageWithIsolatedLabels)
{
    struct Case {
        const char* lang;
        QString text;
    };
    const Case cases[] = {
        {"ar", QStringLiteral("مرحبا بكم في مؤتمر اليوم")},
        {"ar", QStringLiteral("iPhone 16 متوفر الآن في المتاجر")},
        {"he", QStringLiteral("ברוכים הבאים לכנס של היום")},
        {"he", QStringLiteral("iPhone 16 זמין עכשיו בחנויות")},
        {"ur", QStringLiteral("آج کی کانفرنس میں خوش آمدید")},
        {"ur", QStringLiteral("iPhone 16 اب دکانوں میں دستیاب ہے")},
    };
    // The label is drawn at 75 % opacity, the text fully opaque. From the
    // right edge: the first cluster of inked columns (apart by 7 empty
    // columns from the next) is the label, the next one text.
    struct Cluster {
        int right = -1, left = -1, strongest = 0;
    };
    const auto clustersFromRight = [](const QImage& image) {
        std::vector<int> strongest(size_t(image.width()), 0);
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                strongest[size_t(x)] = std::max(strongest[size_t(x)], qAlpha(image.pixel(x, y)));
        std::vector<Cluster> clusters;
        int empty = 0;
        for (int x = image.width() - 1; x >= 0 && clusters.size() <= 2; --x) {
            const int a = strongest[size_t(x)];
            if (a == 0) {
                ++empty;
                continue;
            }
            if (clusters.empty() || empty >= 7)
                clusters.push_back({x, x, 0});
            empty = 0;
            clusters.back().left = x;
            clusters.back().strongest = std::max(clusters.back().strongest, a);
        }
        return clusters;
    };
    for (const Case& c : cases) {
        const TargetLang lang{QString::fromLatin1(c.lang)};
        // As a translation, and as the original line of a sentence spoken in that language.
        for (const bool original : {false, true}) {
            SCOPED_TRACE(std::string(c.lang) + (original ? " original: " : " translation: ") + c.text.toStdString());
            Content content;
            content.style = transparentStyle();
            content.style.showLabels = true;
            content.style.alignment = QStringLiteral("leading");
            content.style.textColor = RGBA{1, 1, 1, 1};
            content.style.originalColor = RGBA{1, 1, 1, 1};
            content.style.originalScale = 1;
            if (original) {
                content.originalPosition = OriginalPosition::top;
                content.entries = {entry(lang.rawValue(), c.text)};
            } else {
                content.originalPosition = OriginalPosition::hidden;
                content.langs = {lang};
                content.entries = {entry(QStringLiteral("zh"), QStringLiteral("x"), {{lang.rawValue(), c.text}})};
            }
            const QList<Line> lines = column(content, Rung{1, 1.0}).value(0);
            ASSERT_EQ(lines.size(), 1);
            EXPECT_TRUE(lines[0].rightToLeft);
            EXPECT_FALSE(lines[0].label.isEmpty());

            const QImage image =
                render([&](QPainter& p, const QRectF& r) { paintContent(p, r, content); }, {1000, 200});
            const std::vector<Cluster> found = clustersFromRight(image);
            ASSERT_GE(found.size(), 2u);
            // Flush right, with the label at the right end and the text after a gap.
            EXPECT_GE(found[0].right, 1000 - int(columnMetrics(40).insetX) - 3);
            EXPECT_GE(found[0].strongest, 120);
            EXPECT_LE(found[0].strongest, 210) << "the rightmost ink is not the label";
            EXPECT_GE(found[1].strongest, 250) << "the label is not followed by the text";
        }
    }
}

// A window put together from the pictures of its lines is, pixel for pixel,
// the picture the painter draws directly, while the live line changes (and
// the column moves with it), at one, one and a half and two device pixels
// per point. A live line that changes in place lays out and draws that one
// line again; an unchanged frame fits nothing; another size fits again; a
// new entry draws its own lines alone.
TEST(SubtitlePainter, LinePicturesMatchDirectPainting)
{
    struct Case {
        const char* name;
        qreal pixelRatio;
        bool outline;
        bool newestOnTop;
        const char* vertical;
        RGBA background;
    };
    const Case cases[] = {
        {"outline at the bottom", 1, true, false, "bottom", RGBA{0, 0, 0, 1}},
        {"outline, two pixels per point", 2, true, false, "bottom", RGBA{0, 0, 0, 1}},
        {"newest on top, half-transparent", 1.5, true, true, "top", RGBA{0, 0, 0.5, 0.6}},
        {"no outline, transparent, centred", 1, false, false, "center", RGBA{0, 0, 0, 0}},
    };
    // Each step the live line grows; the last one wraps to a second line.
    const QStringList partials = {QStringLiteral("接下来"), QStringLiteral("接下来我们有请"),
                                  QStringLiteral("接下来我们有请主讲嘉宾"),
                                  QStringLiteral("接下来我们有请主讲嘉宾上台为大家介绍今天的新产品和它的三项主要功能")};
    const QSizeF size(720, 420);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SubtitleStyle style = transparentStyle();
        style.outline = c.outline;
        style.outlineColor = RGBA{0.8, 0, 0, 1};
        style.showLabels = true;
        style.bgColor = c.background;
        style.vertical = QString::fromLatin1(c.vertical);
        style.maxEntries = 3;
        Content content = threeEntries(style);
        content.newestOnTop = c.newestOnTop;
        content.langs = {TargetLang::en, kAr};
        content.entries.last().translations.insert(QStringLiteral("ar"), QStringLiteral("مرحبا بكم في مؤتمر اليوم"));

        const auto blank = [&] {
            QImage image((size * c.pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(c.pixelRatio);
            image.fill(Qt::transparent);
            return image;
        };
        const auto direct = [&] {
            QImage image = blank();
            QPainter painter(&image);
            paintContent(painter, QRectF(QPointF(0, 0), size), content);
            return image;
        };
        LinePictures pictures;
        QImage picture = blank();
        pictures.paint(picture, size, content);
        EXPECT_EQ(picture, direct());
        for (qsizetype i = 0; i < partials.size(); ++i) {
            SCOPED_TRACE(partials[i].toStdString());
            const int fits = pictures.fits(), layouts = pictures.lineLayouts(), renders = pictures.lineRenders();
            content.partial = partials[i];
            pictures.paint(picture, size, content);
            EXPECT_EQ(picture, direct());
            EXPECT_EQ(pictures.fits(), fits + 1);
            if (i == 1 || i == 2) {
                // The same place and height as before: the one line alone.
                EXPECT_EQ(pictures.lineLayouts(), layouts + 1);
                EXPECT_EQ(pictures.lineRenders(), renders + 1);
            }
        }
        const int fits = pictures.fits(), renders = pictures.lineRenders();
        pictures.paint(picture, size, content);
        EXPECT_EQ(picture, direct());
        EXPECT_EQ(pictures.fits(), fits);
        EXPECT_EQ(pictures.lineRenders(), renders);
        // A new entry pushes the oldest out: every line that stays moves and
        // keeps its picture; the new entry's two lines alone are drawn.
        for (int n = 4; n <= 5; ++n) {
            SCOPED_TRACE(n);
            const int before = pictures.lineRenders();
            content.entries.removeFirst();
            content.entries.append(entry(QStringLiteral("zh"), QStringLiteral("第%1句话").arg(n),
                                         {{QStringLiteral("en"), QStringLiteral("Sentence number %1").arg(n)}}));
            pictures.paint(picture, size, content);
            EXPECT_EQ(picture, direct());
            EXPECT_EQ(pictures.lineRenders(), before + 2);
        }
    }
}

// A picture updated in place: each change writes only the rows of the
// lines that changed, and the picture is still the one paintContent draws.
// Every pixel that differs from the picture before lies in the rows given;
// a change of the live line alone leaves the entries' rows out of them.
TEST(SubtitlePainter, LinePicturesRewriteOnlyTheRowsThatChanged)
{
    // Which rows a change gives: none; some, but none in the upper half of
    // the entries; some of the entries'; any (the column is fitted anew).
    enum class Rows { none, belowEntries, entries, any };
    struct Step {
        const char* name;
        std::function<void(Content&)> change;
        Rows rows;
    };
    const Step steps[] = {
        {"the live line appears", [](Content& c) { c.partial = QStringLiteral("接下来"); }, Rows::belowEntries},
        {"the live line grows", [](Content& c) { c.partial = QStringLiteral("接下来我们有请"); }, Rows::belowEntries},
        {"nothing changes", [](Content&) {}, Rows::none},
        {"a translation changes",
         [](Content& c) { c.entries.first().translations.insert(QStringLiteral("en"), QStringLiteral("Another")); },
         Rows::entries},
        {"the live line wraps", [](Content& c) { c.partial = QString(40, QChar(u'字')); }, Rows::any},
        {"the background changes",
         [](Content& c) {
             c.style.bgColor = RGBA{0, 0, 0.5, 0.6};
         },
         Rows::entries},
    };
    // Each change composed at once, or first laid out alone (the area a
    // window repaints), its new lines drawn at the composition or ahead of
    // it on the worker, and composed later.
    using Drawing = LinePictures::Drawing;
    for (const auto& [ratio, layOut] : {std::pair{1.0, Drawing::now}, std::pair{2.0, Drawing::now},
                                        std::pair{1.0, Drawing::later}, std::pair{1.0, Drawing::ahead}}) {
        SCOPED_TRACE(ratio);
        SCOPED_TRACE(layOut == Drawing::now ? "composed at once"
                                            : (layOut == Drawing::later ? "laid out first" : "drawn ahead"));
        const QSizeF size(720, 420);
        SubtitleStyle style = transparentStyle();
        style.outline = true;
        style.vertical = QStringLiteral("top");
        style.maxEntries = 3;
        Content content = threeEntries(style);
        const auto direct = [&] {
            QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            paintContent(painter, QRectF(QPointF(0, 0), size), content);
            return image;
        };
        QImage picture((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        LinePictures pictures;
        const QRegion first = pictures.prepare(picture.size(), ratio, size, content);
        EXPECT_EQ(first, QRegion(picture.rect()));
        pictures.compose(picture, first);
        ASSERT_EQ(picture, direct());
        const Ink entries = inkOf(picture);
        ASSERT_TRUE(entries.any());
        const QRect entryRows(0, entries.top, picture.width(), entries.bottom - entries.top + 1);
        const QRect upperRows(0, entries.top, picture.width(), (entries.bottom - entries.top) / 2);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            const QImage before = picture.copy();
            step.change(content);
            if (layOut != Drawing::now) {
                EXPECT_EQ(pictures.prepare(picture.size(), ratio, size, content, layOut),
                          pictures.prepare(picture.size(), ratio, size, content, layOut));
            }
            const QRegion rows = pictures.prepare(picture.size(), ratio, size, content);
            pictures.compose(picture, rows);
            EXPECT_EQ(picture, direct());
            for (int y = 0; y < picture.height(); ++y) {
                const size_t bytes = size_t(picture.bytesPerLine());
                if (!rows.contains(QPoint(0, y))) {
                    ASSERT_EQ(std::memcmp(picture.constScanLine(y), before.constScanLine(y), bytes), 0)
                        << "row " << y << " changed outside the rows given";
                }
            }
            const QRect changed = rows.boundingRect();
            switch (step.rows) {
            case Rows::none: EXPECT_TRUE(rows.isEmpty()); break;
            case Rows::belowEntries:
                EXPECT_FALSE(rows.isEmpty());
                EXPECT_FALSE(rows.intersects(upperRows)) << changed.top() << "-" << changed.bottom();
                break;
            case Rows::entries:
                EXPECT_TRUE(rows.intersects(entryRows)) << changed.top() << "-" << changed.bottom();
                break;
            case Rows::any: break;
            }
        }
    }
}

// The pixels of `area` that `before` holds, as the window draws them over it.
QImage earlierPixels(const SceneCache::Earlier& before, const QRect& area)
{
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgba(255, 0, 255, 255));
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.translate(-QPointF(area.topLeft()));
    before.draw(painter, area);
    painter.end();
    return image;
}

// While the idle hint pulses, the scene is drawn once and each frame draws
// the icon over it: every frame is the scene drawn directly at that pulse,
// pixel for pixel, and whatever the pulse changes lies inside the area a
// pulse repaints. The picture handed over for a fade has the icon too.
// A change of some rows hands over what those rows showed until then, with
// no copy of them: a picture given back serves the next hand-over, and the
// lines' pictures themselves stand for the rows of a window drawn from them.
// Once the new picture is drawn, the part of those rows that differs from
// them holds every pixel that changed and not the background beside the
// text.
TEST(SceneCache, AnUpdateHandsOverWhatItsRowsShowedUntilThen)
{
    Scene scene;
    scene.kind = Scene::Kind::subtitles;
    scene.style.fontSize = 40;
    scene.content = threeEntries(scene.style);
    const QSize size(960, 540);
    const QRectF rect(QPointF(0, 0), size);
    const auto frame = [&](SceneCache& cache, const Scene& shown) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        cache.draw(painter, rect, 1.0, shown, 1.0);
        return image;
    };
    SceneCache cache;
    QImage shown = frame(cache, scene);
    for (const QString& partial : {QStringLiteral("正在说"), QStringLiteral("正在说第二句")}) {
        SCOPED_TRACE(partial.toStdString());
        scene.content.partial = partial;
        cache.invalidate();
        SceneCache::Earlier before;
        const QRect changed = cache.update(rect, 1.0, scene, 1.0, &before);
        ASSERT_FALSE(changed.isEmpty());
        ASSERT_LT(changed.height(), size.height()); // the rows of the live line alone
        EXPECT_EQ(earlierPixels(before, changed), shown.copy(changed));
        const QImage old = shown;
        shown = frame(cache, scene);
        // Drawing the new picture left what was handed over as it was.
        EXPECT_EQ(earlierPixels(before, changed), old.copy(changed));
        const QRegion differs = cache.differences(before, changed);
        int outside = 0;
        for (int y = changed.top(); y <= changed.bottom(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (old.pixel(x, y) != shown.pixel(x, y) && !differs.contains(QPoint(x, y)))
                    ++outside;
        EXPECT_EQ(outside, 0);
        EXPECT_TRUE(changed.contains(differs.boundingRect()));
        EXPECT_FALSE(differs.isEmpty());
        EXPECT_FALSE(differs.intersects(QRect(0, 0, 8, size.height())));
        EXPECT_FALSE(differs.intersects(QRect(size.width() - 8, 0, 8, size.height())));
        cache.recycle(std::move(before));
    }
}

TEST(SceneCache, PulsingIdleHintRepaintsOnlyItsIcon)
{
    Scene scene;
    scene.kind = Scene::Kind::subtitles;
    scene.style.fontSize = 48;
    scene.content.style = scene.style;
    scene.idle = true;
    scene.running = true;
    const QSize size(960, 540);
    const auto frame = [&](const std::function<void(QPainter&)>& draw) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        draw(painter);
        return image;
    };
    const QRectF rect(QPointF(0, 0), size);
    SceneCache cache;
    std::vector<QImage> frames;
    // The last turn shows a step drawn before again.
    for (double pulse : {1.0, 0.3, 0.0, 0.3}) {
        SCOPED_TRACE(pulse);
        frames.push_back(frame([&](QPainter& p) { cache.draw(p, rect, 1.0, scene, pulse); }));
        EXPECT_EQ(frames.back(), frame([&](QPainter& p) { paintScene(p, rect, scene, pulse); }));
        EXPECT_EQ(cache.renders(), 1);
    }
    const QRect area = cache.pulseArea();
    ASSERT_FALSE(area.isEmpty());
    EXPECT_LT(area.width() * area.height(), size.width() * size.height() / 20);
    int changed = 0, outside = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (frames[0].pixel(x, y) != frames[2].pixel(x, y)) {
                ++changed;
                outside += area.contains(x, y) ? 0 : 1;
            }
    EXPECT_GT(changed, 0);
    EXPECT_EQ(outside, 0);

    const QImage taken = cache.takePicture(rect, 1.0, scene, 0.3);
    EXPECT_EQ(taken, frames[1]);
    EXPECT_TRUE(cache.pulseArea().isEmpty());
    // Handed over while stale: drawn first, the same picture.
    cache.invalidate();
    EXPECT_EQ(cache.takePicture(rect, 1.0, scene, 0.3), frames[1]);
}

namespace {

// Three entries with an English and an Arabic line under the original, with
// labels and a red outline, over a half-transparent background.
Scene aheadScene()
{
    Scene scene;
    scene.kind = Scene::Kind::subtitles;
    scene.style = transparentStyle();
    scene.style.outline = true;
    scene.style.outlineColor = RGBA{0.8, 0, 0, 1};
    scene.style.showLabels = true;
    scene.style.maxEntries = 3;
    scene.style.bgColor = RGBA{0, 0, 0.3, 0.6};
    scene.content = threeEntries(scene.style);
    scene.content.langs = {TargetLang::en, kAr};
    return scene;
}

// The next sentence pushes the oldest entry out.
void addSentence(Scene& scene, int n)
{
    scene.content.entries.removeFirst();
    scene.content.entries.append(entry(QStringLiteral("zh"), QStringLiteral("第%1句话到了").arg(n),
                                       {{QStringLiteral("en"), QStringLiteral("Sentence number %1").arg(n)},
                                        {QStringLiteral("ar"), QStringLiteral("الجملة رقم %1").arg(n)}}));
}

// One frame of a window `size` large at `ratio` through `cache`.
QImage windowFrame(SceneCache& cache, const Scene& scene, const QSize& size, qreal ratio)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    cache.draw(painter, QRectF(QPointF(0, 0), size), ratio, scene, 1.0);
    return image;
}

} // namespace

// A new sentence arrives (the window lays it out at once, its frame comes
// later): the new lines' pictures are drawn on the worker meanwhile, and the
// frame takes them, drawing no line itself; the window is, pixel for pixel,
// one that draws its new lines itself at its frames (Chinese, English and
// Arabic lines with their labels and outline), at one and two device pixels
// per point.
TEST(SceneCache, ANewSentenceIsDrawnAheadForItsFrame)
{
    const QSize size(960, 540);
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        Scene scene = aheadScene();
        // The window, and one that draws every line itself at its frames.
        SceneCache cache, mirror;
        EXPECT_EQ(windowFrame(cache, scene, size, ratio), windowFrame(mirror, scene, size, ratio));
        for (int n = 4; n <= 6; ++n) {
            SCOPED_TRACE(n);
            const int renders = cache.lines().lineRenders(), ahead = cache.lines().linesDrawnAhead();
            addSentence(scene, n);
            cache.invalidate();
            // As for a fade: its first frame shows the change.
            SceneCache::Earlier before;
            ASSERT_FALSE(cache.update(QRectF(QPointF(0, 0), size), ratio, scene, 1.0, &before).isEmpty());
            ASSERT_TRUE(QTest::qWaitFor([&] { return !cache.lines().drawingAhead(); }, 10000));
            mirror.invalidate();
            EXPECT_EQ(windowFrame(cache, scene, size, ratio), windowFrame(mirror, scene, size, ratio));
            EXPECT_EQ(mirror.lines().linesDrawnAhead(), 0);
            // The original, the English and the Arabic line, all from the worker.
            EXPECT_EQ(cache.lines().linesDrawnAhead(), ahead + 3);
            EXPECT_EQ(cache.lines().lineRenders(), renders + 3);
        }
    }
}

// Pictures drawn ahead for a sentence are never shown once what they show
// changed before the frame: the style's colours, the background, the
// sentence's own text, the window's width or its pixel ratio. Each change
// reaches the window as the sentence did, right after the sentence's
// pictures are done; the frame after it is the one of a window that draws
// its new lines itself at its frames.
TEST(SceneCache, APictureDrawnAheadIsNeverShownAfterItsLineChanged)
{
    struct Change {
        const char* name;
        std::function<void(Scene&)> apply;
        QSize size{960, 540};
        qreal ratio = 1;
    };
    // A change of the style is made to the scene's; the content follows it.
    const Change changes[] = {
        {"text colour",
         [](Scene& s) {
             s.style.textColor = RGBA{1, 0.8, 0, 1};
         }},
        {"original colour",
         [](Scene& s) {
             s.style.originalColor = RGBA{0, 1, 1, 1};
         }},
        {"outline colour",
         [](Scene& s) {
             s.style.outlineColor = RGBA{0, 0.6, 0, 1};
         }},
        {"background",
         [](Scene& s) {
             s.style.bgColor = RGBA{0.2, 0, 0, 0.8};
         }},
        {"labels off", [](Scene& s) { s.style.showLabels = false; }},
        {"the English line corrected",
         [](Scene& s) {
             s.content.entries.last().translations.insert(QStringLiteral("en"), QStringLiteral("Sentence nomber 4"));
         }},
        {"a narrower window", [](Scene&) {}, QSize(900, 540)},
        {"two pixels per point", [](Scene&) {}, QSize(960, 540), 2.0},
    };
    const QSize size(960, 540);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Scene scene = aheadScene();
        SceneCache cache, mirror;
        windowFrame(cache, scene, size, 1.0);
        windowFrame(mirror, scene, size, 1.0);
        addSentence(scene, 4);
        cache.invalidate();
        SceneCache::Earlier before;
        cache.update(QRectF(QPointF(0, 0), size), 1.0, scene, 1.0, &before);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !cache.lines().drawingAhead(); }, 10000));
        change.apply(scene);
        scene.content.style = scene.style;
        cache.invalidate();
        cache.update(QRectF(QPointF(0, 0), change.size), change.ratio, scene, 1.0, &before);
        mirror.invalidate();
        EXPECT_EQ(windowFrame(cache, scene, change.size, change.ratio),
                  windowFrame(mirror, scene, change.size, change.ratio));
    }
}

// The window's repaints through the cache, as the window makes them: each
// change gives the area to repaint, the window system clears it and the
// cache draws into it, clipped to it. After every frame the screen is, pixel
// for pixel, the scene painted directly; what an update hands over for a
// fade is what the screen showed in its area, and the differences measured
// after the frame hold every pixel of that area that changed. Several
// changes may come before a frame, and a repaint of a part of the window
// with nothing changed (uncovered by another window) draws that part alone.
TEST(SceneCache, EveryRepaintShowsTheScenePaintedDirectly)
{
    struct Step {
        const char* name;
        // The changes made before the frame, each reaching the cache as the
        // window's update; none: a repaint of `part` alone.
        std::vector<std::function<void(Scene&)>> changes;
        bool fade = true; // the updates hand over the earlier pixels
        QRect part = QRect();
    };
    int sentence = 3;
    const auto newSentence = [&](Scene& s) { addSentence(s, ++sentence); };
    const auto partial = [](const char* text) {
        return [text](Scene& s) {
            s.content.partial = text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt;
        };
    };
    const auto idle = [](Scene& s) {
        s.content.entries.clear();
        s.content.partial.reset();
        s.idle = true;
    };
    const auto entries = [&](Scene& s) {
        s.content.entries = aheadScene().content.entries;
        s.idle = false;
    };
    const auto announce = [](Scene& s) {
        s.kind = Scene::Kind::announcement;
        s.announcement = QStringLiteral("稍后继续");
    };
    const auto subtitles = [](Scene& s) { s.kind = Scene::Kind::subtitles; };
    const auto background = [](Scene& s) {
        s.style.bgColor = RGBA{0.1, 0.2, 0, 0.7};
        s.content.style = s.style;
    };
    const Step steps[] = {
        {"a sentence pushes the oldest out", {newSentence}},
        {"the live line comes", {partial("接下来我们有请")}},
        {"the live line grows", {partial("接下来我们有请主讲嘉宾")}, false},
        {"a part across a band and the gap above the lines", {}, true, QRect(300, 60, 200, 180)},
        {"a part of the lowest line", {}, true, QRect(0, 500, 960, 20)},
        {"two sentences and the live line gone before one frame", {newSentence, newSentence, partial(nullptr)}},
        {"the live line comes and goes before one frame", {partial("那么"), partial(nullptr)}},
        {"the whole window", {}, true, QRect(0, 0, 960, 540)},
        {"the background changes", {background}, false},
        {"the last entries go: the idle hint", {idle}},
        {"sentences come back", {entries}},
        {"an announcement", {announce}},
        {"the same subtitles again", {subtitles}},
        {"an announcement and back before one frame", {announce, subtitles}, false},
        {"an announcement and a sentence after it", {announce}},
        {"the subtitles with the sentence", {subtitles, newSentence}},
        {"a part in the middle of a line", {}, true, QRect(120, 400, 40, 6)},
    };
    const QSize size(960, 540);
    const QRectF rect(QPointF(0, 0), size);
    Scene scene = aheadScene();
    const auto painted = [&] {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        paintScene(painter, rect, scene, 1.0);
        return image;
    };
    // A repaint of `area` over `screen`, as the window system asks for it.
    SceneCache cache;
    const auto repaint = [&](QImage& screen, const QRegion& area) {
        QPainter painter(&screen);
        painter.setClipRegion(area);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillRect(rect, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setRenderHint(QPainter::TextAntialiasing);
        cache.draw(painter, rect, 1.0, scene, 1.0);
    };
    QImage screen = painted();
    screen.fill(Qt::transparent);
    repaint(screen, QRegion(rect.toRect()));
    ASSERT_EQ(pixelDifferences(screen, painted()), "none");
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.changes.empty()) {
            // Outside the part the screen holds what nothing draws.
            QImage marked = screen.copy();
            marked.fill(qRgba(255, 0, 255, 255));
            repaint(marked, step.part);
            const QImage expected = painted();
            int wrong = 0, outside = 0;
            for (int y = 0; y < marked.height(); ++y)
                for (int x = 0; x < marked.width(); ++x) {
                    if (step.part.contains(QPoint(x, y)))
                        wrong += marked.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
                    else
                        outside += marked.pixel(x, y) != qRgba(255, 0, 255, 255) ? 1 : 0;
                }
            EXPECT_EQ(wrong, 0);
            EXPECT_EQ(outside, 0);
            continue;
        }
        const QImage old = screen.copy();
        std::vector<std::pair<QRect, SceneCache::Earlier>> handed; // each update's area and earlier pixels
        QRegion area;
        for (const auto& change : step.changes) {
            change(scene);
            cache.invalidate();
            SceneCache::Earlier before;
            const QRect changed = cache.update(rect, 1.0, scene, 1.0, step.fade ? &before : nullptr);
            // After a change of the whole window the picture is drawn
            // at once, and the window fades from the pixels that change
            // handed over.
            const bool whole = area.contains(rect.toRect());
            area += changed;
            if (step.fade && !changed.isEmpty() && !whole) {
                // What the screen shows there until the frame.
                EXPECT_EQ(pixelDifferences(earlierPixels(before, changed), old.copy(changed)), "none");
                handed.emplace_back(changed, std::move(before));
            }
        }
        repaint(screen, area);
        // Outside the area too: nothing else changed.
        EXPECT_EQ(pixelDifferences(screen, painted()), "none");
        for (const auto& [changed, before] : handed) {
            const QRegion differs = cache.differences(before, changed);
            int missed = 0;
            for (int y = changed.top(); y <= changed.bottom(); ++y)
                for (int x = changed.left(); x <= changed.right(); ++x)
                    if (old.pixel(x, y) != screen.pixel(x, y) && !differs.contains(QPoint(x, y)))
                        ++missed;
            EXPECT_EQ(missed, 0);
        }
    }
}
