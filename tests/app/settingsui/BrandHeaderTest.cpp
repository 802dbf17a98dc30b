// The header above the settings tabs: the brand it shows from the operator's
// fields and the packaged branding, the link it offers, and the interface
// language and appearance menus.

#include "settingsui/BrandHeader.h"

#include "base/Localized.h"

#include "SettingsTestSupport.h"
#include "system/AppIcon.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Without an argument the tagline table is empty, so the name, link and link text tests see no
// packaged tagline.
Brand packaged(QMap<QString, QString> tagline = {})
{
    Brand b;
    b.appName = QStringLiteral("Packaged");
    b.tagline = std::move(tagline);
    return b;
}

// Only an empty operator name falls back to the packaged one. Three spaces count as a name and
// come back unchanged, unlike the tagline, which is trimmed.
TEST(BrandHeaderRules, NameIsTheOperatorsUntrimmedElseThePackagedOne)
{
    ViewerBrand own;
    EXPECT_EQ(BrandHeader::name(own, packaged()), QStringLiteral("Packaged"));
    own.name = QStringLiteral("   ");
    EXPECT_EQ(BrandHeader::name(own, packaged()), QStringLiteral("   "));
}

TEST(BrandHeaderRules, TheTaglineFollowsTheInterfaceLanguageBeforeTheSystems)
{
    // The language is global to the process. The destructor puts it back even when an ASSERT
    // leaves the test early, so later tests start from the language they expect.
    struct RestoreLanguage {
        QString code = Localized::language();
        ~RestoreLanguage() { Localized::setLanguage(code); }
    } restore;
    // Each text is its code in upper case, so the expected value can be computed from the code:
    // "ja" must give "JA".
    const QMap<QString, QString> table{{QStringLiteral("en"), QStringLiteral("EN")},
                                       {QStringLiteral("ja"), QStringLiteral("JA")},
                                       {QStringLiteral("ko"), QStringLiteral("KO")}};
    // The system's languages stay the same through the loop while the interface language changes,
    // so a tagline chosen by the system's language first would fail for at least two of the three
    // codes.
    for (const char* code : {"ja", "ko", "en"}) {
        ASSERT_TRUE(Localized::setLanguage(QString::fromLatin1(code)));
        EXPECT_EQ(BrandHeader::tagline(ViewerBrand(), packaged(table), BrandHeader::preferredLanguages()),
                  QString::fromLatin1(code).toUpper())
            << code;
    }
}

// The operator's tagline wins once trimmed, so "  mine\t" gives "mine", and a blank one falls
// through to the table. There the preferred languages are tried in order, then "*", then "en",
// then whatever entry is left: "de-DE" takes "*" before "en", and "en-US" with only a French entry
// gives "FR". "zh-CN" matches "zh-Hans" but not plain "zh", so that case ends at "en". An empty
// table gives an empty tagline.
TEST(BrandHeaderRules, TaglineFallsBackThroughThePreferredLanguages)
{
    const QString fr = QStringLiteral("FR"), star = QStringLiteral("ALL"), en = QStringLiteral("EN"),
                  hans = QStringLiteral("HANS"), zh = QStringLiteral("ZH");
    struct Case {
        QString own;
        QMap<QString, QString> table;
        QStringList preferred;
        QString expected;
    } cases[] = {
        {QStringLiteral("  mine\t"), {{QStringLiteral("en"), en}}, {QStringLiteral("en")}, QStringLiteral("mine")},
        {QStringLiteral("   "), {{QStringLiteral("en"), en}}, {QStringLiteral("de")}, en},
        {QString(), {}, {QStringLiteral("en")}, QString()},
        {QString(), {{QStringLiteral("fr"), fr}}, {QStringLiteral("en-US")}, fr},
        {QString(), {{QStringLiteral("*"), star}, {QStringLiteral("en"), en}}, {QStringLiteral("en-GB")}, en},
        {QString(), {{QStringLiteral("*"), star}, {QStringLiteral("en"), en}}, {QStringLiteral("de-DE")}, star},
        {QString(), {{QStringLiteral("zh-Hans"), hans}}, {QStringLiteral("zh-CN")}, hans},
        {QString(), {{QStringLiteral("zh"), zh}, {QStringLiteral("en"), en}}, {QStringLiteral("zh-CN")}, en},
        {QString(), {{QStringLiteral("ja"), QStringLiteral("JA")}, {QStringLiteral("en"), en}},
         {QStringLiteral("xx"), QStringLiteral("ja-JP")}, QStringLiteral("JA")},
    };
    for (const Case& c : cases) {
        ViewerBrand own;
        own.tagline = c.own;
        EXPECT_EQ(BrandHeader::tagline(own, packaged(c.table), c.preferred), c.expected)
            << c.preferred.join(u',').toStdString();
    }
}

// The operator's link comes first, then the packaged link, then the website. Only the http and
// https schemes are accepted, in either letter case; a bare host name or a leading space gives no
// link.
TEST(BrandHeaderRules, OnlyWebAddressesMakeALink)
{
    struct Case {
        QString own;
        QString packagedLink;
        QString website;
        std::optional<QString> link;
    } cases[] = {
        {QStringLiteral("HTTPS://example.org/a"), {}, {}, QStringLiteral("https://example.org/a")},
        {QStringLiteral("http://example.org"), {}, {}, QStringLiteral("http://example.org")},
        {QStringLiteral("ftp://example.org"), {}, {}, std::nullopt},
        {QStringLiteral("example.org"), {}, {}, std::nullopt},
        {QStringLiteral("javascript:alert(1)"), {}, {}, std::nullopt},
        {QStringLiteral(" https://example.org"), {}, {}, std::nullopt},   // taken as typed
        {QString(), QStringLiteral("https://packaged.example"), QStringLiteral("https://site.example"),
         QStringLiteral("https://packaged.example")},
        {QString(), QString(), QStringLiteral("https://site.example"), QStringLiteral("https://site.example")},
        {QString(), QString(), QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        ViewerBrand own;
        own.linkURL = c.own;
        Brand b = packaged();
        b.linkURL = c.packagedLink;
        b.website = c.website;
        const std::optional<QUrl> link = BrandHeader::link(own, b);
        EXPECT_EQ(link.has_value(), c.link.has_value()) << c.own.toStdString();
        // EXPECT_EQ does not stop the test, so both optionals are checked before they are
        // dereferenced. The comparison ignores case because QUrl turns the scheme "HTTPS" into
        // "https".
        if (link && c.link) {
            EXPECT_EQ(link->toString().toLower(), c.link->toLower());
        }
    }
}

// The text is taken from the operator, then from the packaged brand, then from a built-in default.
// The angle is appended in all three cases, so neither brand has to supply it.
TEST(BrandHeaderRules, LinkTextEndsWithTheAngle)
{
    ViewerBrand own;
    Brand b = packaged();
    EXPECT_EQ(BrandHeader::linkText(own, b), QStringLiteral("了解产品 \u203A"));
    b.linkText = QStringLiteral("Docs");
    EXPECT_EQ(BrandHeader::linkText(own, b), QStringLiteral("Docs \u203A"));
    own.linkText = QStringLiteral("Mine");
    EXPECT_EQ(BrandHeader::linkText(own, b), QStringLiteral("Mine \u203A"));
}

// The order of the fields matters: the context is made from the world, and the header from the
// context. Each test gets its own fresh set.
struct BrandHeaderTest : ::testing::Test {
    SettingsWorld world;
    SettingsContext context = world.context();
    std::unique_ptr<BrandHeader> header = std::make_unique<BrandHeader>(context);

    // Matches the whole text or its ending after a space, so an item with something in front of
    // its title is found too. Returns null when nothing matches, and the callers use the result
    // unchecked, so the title must be in the menu.
    QAction* item(QToolButton* menu, const QString& title)
    {
        for (QAction* a : menu->menu()->actions())
            if (a->text() == title || a->text().endsWith(u' ' + title))
                return a;
        return nullptr;
    }
    // Returns the marked items in menu order. An empty list means that nothing is marked, and more
    // than one title would show that the choice is not exclusive.
    QStringList checked(QToolButton* menu)
    {
        QStringList titles;
        for (QAction* a : menu->menu()->actions())
            if (a->isChecked())
                titles << a->text();
        return titles;
    }
};

TEST_F(BrandHeaderTest, FollowsTheOperatorsBrandAsItChanges)
{
    // isVisible() is false for a child of a hidden window, so the header must be shown before the
    // link button's visibility means anything.
    header->show();
    ViewerBrand own;
    own.name = QStringLiteral("Hall A");
    own.tagline = QStringLiteral("  Live  ");
    own.linkText = QStringLiteral("Programme");
    own.linkURL = QStringLiteral("https://example.org/programme");
    world.settings->setViewerBrand(own);
    EXPECT_EQ(header->nameLabel()->text(), QStringLiteral("Hall A"));
    EXPECT_EQ(header->taglineLabel()->text(), QStringLiteral("Live"));
    EXPECT_TRUE(header->linkButton()->isVisible());
    EXPECT_EQ(header->linkButton()->text(), QStringLiteral("Programme \u203A"));
    EXPECT_EQ(header->linkButton()->toolTip(), QStringLiteral("https://example.org/programme"));

    // A logo that does not load gives the application's icon: the brand's
    // logo, as the start-up sets it.
    AppIcon::install();
    // Without a scheme this is not a web address, so the link button must disappear again. The
    // logo file is never written, which forces the fallback to the icon.
    own.linkURL = QStringLiteral("example.org");
    own.logoPath = world.dir.filePath(QStringLiteral("missing.png"));
    world.settings->setViewerBrand(own);
    EXPECT_FALSE(header->linkButton()->isVisible());
    const QImage icon = header->logoLabel()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(icon.isNull());
    const QImage brand = AppIcon::image(icon.width()).convertToFormat(QImage::Format_ARGB32);
    // Same picture: the mean colour of the painted pixels of both.
    auto mean = [](const QImage& image, int* count) {
        double r = 0, g = 0, b = 0;
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Pixels less than half opaque are left out, so transparent corners and soft edges
                // do not shift the mean.
                if (c.alpha() < 128)
                    continue;
                r += c.red();
                g += c.green();
                b += c.blue();
                ++n;
            }
        *count = n;
        // With no painted pixel there is nothing to divide by, so an invalid colour is returned.
        // The check on the painted count below catches a blank logo.
        return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
    };
    int painted = 0;
    int brandPainted = 0;
    const QColor shownMean = mean(icon, &painted);
    const QColor brandMean = mean(brand, &brandPainted);
    // The differences of the three channels are added up, so the limit of 24 allows for example 8
    // in each. That leaves room for small differences in scaling between the two pictures.
    EXPECT_LE(std::abs(shownMean.red() - brandMean.red()) + std::abs(shownMean.green() - brandMean.green()) +
                  std::abs(shownMean.blue() - brandMean.blue()),
              24)
        << shownMean.name().toStdString() << " " << brandMean.name().toStdString();
    // More than a quarter of the pixels must be painted: a 40 by 40 icon needs over 400.
    EXPECT_GT(painted, icon.width() * icon.height() / 4) << "the logo square is not blank";

    // Twice as wide as it is high, so the logo has to be scaled down by its width to fit.
    QImage logo(200, 100, QImage::Format_ARGB32);
    logo.fill(Qt::red);
    const QString path = world.dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(logo.save(path));
    own.logoPath = path;
    world.settings->setViewerBrand(own);
    const QImage shown = header->logoLabel()->pixmap().toImage();
    // The pixmap is measured in device pixels, so the limit of 46 grows with the screen's ratio:
    // 92 at a ratio of 2. The centre is sampled because it lies inside the logo wherever the
    // scaled picture ends.
    EXPECT_LE(shown.width(), 46 * shown.devicePixelRatio());
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));
}

TEST_F(BrandHeaderTest, LanguageMenuMarksTheStoredChoiceAndAsksTheController)
{
    // In a fresh world the item for following the system is the marked one.
    EXPECT_EQ(checked(header->languageMenu()), QStringList{QStringLiteral("跟随系统")});
    world.settings->setUiLanguage(QStringLiteral("ko"));
    EXPECT_EQ(checked(header->languageMenu()), QStringList{QStringLiteral("한국어")});
    EXPECT_EQ(header->languageMenu()->text(), QStringLiteral("한국어"));
    // A stored language that the menu does not offer leaves every item unmarked; it does not fall
    // back to following the system.
    world.settings->setUiLanguage(QStringLiteral("fr"));
    EXPECT_TRUE(checked(header->languageMenu()).isEmpty());

    // Triggering a checkable action changes its own mark, so the empty list checked below also
    // shows that the marks are set again from the stored value. For the system item the recorded
    // call has nothing after the colon.
    item(header->languageMenu(), QStringLiteral("日本語"))->trigger();
    item(header->languageMenu(), QStringLiteral("跟随系统"))->trigger();
    EXPECT_EQ(world.actions.calls,
              (QStringList{QStringLiteral("setInterfaceLanguage:ja"), QStringLiteral("setInterfaceLanguage:")}));
    // The controller changed nothing (the fake stores nothing): the marks stay as stored.
    EXPECT_TRUE(checked(header->languageMenu()).isEmpty());
    EXPECT_EQ(header->languageMenu()->toolTip(), QStringLiteral("界面语言 · Language"));
}

TEST_F(BrandHeaderTest, AppearanceMenuWritesTheSettingAndShowsItsSymbol)
{
    // Unlike the language, the appearance is written by the header itself: the setting and the
    // store both change without a call to the controller.
    item(header->appearanceMenu(), QStringLiteral("深色"))->trigger();
    EXPECT_EQ(world.settings->appearance(), QStringLiteral("dark"));
    EXPECT_EQ(world.store->value(QStringLiteral("appearance")), QJsonValue(QStringLiteral("dark")));
    EXPECT_EQ(header->appearanceMenu()->text(), QStringLiteral("\u263E"));
    item(header->appearanceMenu(), QStringLiteral("浅色"))->trigger();
    EXPECT_EQ(header->appearanceMenu()->text(), QStringLiteral("\u2600"));
    // An unknown value is kept in the setting but matches no item, so nothing is marked and the
    // button shows the half-filled circle.
    world.settings->setAppearance(QStringLiteral("sepia"));
    EXPECT_EQ(header->appearanceMenu()->text(), QStringLiteral("\u25D0"));
    EXPECT_TRUE(checked(header->appearanceMenu()).isEmpty());
}

// The appearance is one of three: the menu shows its items as a choice of
// one, and choosing the current one again leaves it chosen.
TEST_F(BrandHeaderTest, AppearanceMenuIsAChoiceOfOne)
{
    QMenu* menu = header->appearanceMenu()->menu();
    // initStyleOption is protected in QMenu. The using declaration makes the name accessible, and
    // the member pointer taken through it still belongs to QMenu, so it can be called on the
    // header's plain menu without a cast.
    struct Options : QMenu {
        using QMenu::initStyleOption;
    };
    for (QAction* a : menu->actions()) {
        QStyleOptionMenuItem option;
        (menu->*(&Options::initStyleOption))(&option, a);
        // Exclusive makes the style draw a radio mark; independent check marks would report
        // NonExclusive.
        EXPECT_EQ(option.checkType, QStyleOptionMenuItem::Exclusive) << qPrintable(a->text());
    }
    header->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(header.get()));
    // The dark item is chosen twice in a row: a plain checkable item would lose its mark on the
    // second click. The light item then shows that the mark moves.
    for (const QString& title : {QStringLiteral("深色"), QStringLiteral("深色"), QStringLiteral("浅色")}) {
        // popup() returns at once, where exec() would block until the menu closes and leave no
        // chance to click.
        menu->popup(header->appearanceMenu()->mapToGlobal(QPoint(0, header->appearanceMenu()->height())));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QAction* chosen = item(header->appearanceMenu(), title);
        // A real click goes through the menu's own mouse handling, which trigger() would bypass.
        // The item's position is asked for only once the menu is on screen and laid out.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        // The menu must be closed before the next round opens it again.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }));
        EXPECT_EQ(checked(header->appearanceMenu()), QStringList{chosen->text()}) << qPrintable(title);
    }
    EXPECT_EQ(world.settings->appearance(), QStringLiteral("light"));
}

} // namespace
