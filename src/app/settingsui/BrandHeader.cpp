/*
 * Builds the header row once and fills it from refresh, which runs at the end of construction and
 * again when the brand, the appearance or the interface language changes. The menu and button
 * handlers write a setting, call an action or open the link, and the display follows from the
 * settings' signals. Static functions choose the name, tagline and link from the operator's brand
 * and the packaged one, so that choice depends on no widget.
 */
#include "settingsui/BrandHeader.h"

#include "base/Localized.h"
#include "base/TextSpace.h"
#include "language/TargetLang.h"
#include "settings/AppSettings.h"
#include "settingsui/FormParts.h"
#include "settingsui/SettingsActions.h"
#include "settingsui/SettingsContext.h"
#include "system/OutsideText.h"

#include <QActionGroup>
#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kLogoSide = 46;

// One entry of the appearance menu: value is what the setting stores, title is a key translated
// when the menu is built, and symbol is UTF-8 text also shown on the button.
struct AppearanceOption {
    const char* value;
    const char* title;
    const char* symbol;
};

// The symbols stand for the sun, the moon and a half-filled circle.
constexpr AppearanceOption kAppearances[] = {
    {"system", LOCALIZED_KEY("跟随系统"), "\u25D0"},
    {"light", LOCALIZED_KEY("浅色"), "\u2600"},
    {"dark", LOCALIZED_KEY("深色"), "\u263E"},
};

// A stored value that matches no entry gets the symbol of the first one, "system".
QString appearanceSymbol(const QString& value)
{
    for (const AppearanceOption& o : kAppearances)
        if (value == QLatin1String(o.value))
            return QString::fromUtf8(o.symbol);
    return QString::fromUtf8(kAppearances[0].symbol);
}

} // namespace

BrandHeader::BrandHeader(SettingsContext& context)
    : context_(context)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(12);

    logo_ = new QLabel;
    logo_->setFixedSize(kLogoSide, kLogoSide);
    logo_->setAlignment(Qt::AlignCenter);
    row->addWidget(logo_, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    name_ = OutsideText::label();
    QFont title = name_->font();
    // Scales the platform's own label size, so 10 pt becomes 14.5 pt.
    title.setPointSizeF(title.pointSizeF() * 1.45);
    title.setWeight(QFont::DemiBold);
    name_->setFont(title);
    tagline_ = OutsideText::label();
    FormParts::makeSecondary(tagline_);
    column->addWidget(name_);
    column->addWidget(tagline_);
    row->addLayout(column);
    row->addStretch(1);

    language_ = new QToolButton;
    language_->setPopupMode(QToolButton::InstantPopup);
    language_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    language_->setIcon(QIcon::fromTheme(QStringLiteral("preferences-desktop-locale")));
    language_->setToolTip(Localized::text("界面语言 · Language"));
    // The menu must be set before buildLanguageMenu, which fetches it back through
    // language_->menu().
    language_->setMenu(new QMenu(language_));
    buildLanguageMenu();
    row->addWidget(language_, 0, Qt::AlignVCenter);

    appearance_ = new QToolButton;
    appearance_->setPopupMode(QToolButton::InstantPopup);
    appearance_->setToolTip(Localized::text("外观：跟随系统 / 浅色 / 深色"));
    auto* appearanceMenu = new QMenu(appearance_);
    // One of three: shown as a choice of one, not as boxes to tick.
    auto* appearances = new QActionGroup(appearanceMenu);
    appearances->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (const AppearanceOption& o : kAppearances) {
        QAction* a = appearanceMenu->addAction(QString::fromUtf8(o.symbol) + u' ' + Localized::text(o.title));
        a->setCheckable(true);
        a->setActionGroup(appearances);
        a->setData(QString::fromLatin1(o.value));
        // Only writes the setting; the button's symbol and the check marks follow through
        // appearanceChanged and refresh.
        connect(a, &QAction::triggered, this, [this, a] { context_.settings.setAppearance(a->data().toString()); });
    }
    appearance_->setMenu(appearanceMenu);
    row->addWidget(appearance_, 0, Qt::AlignVCenter);

    link_ = new QPushButton;
    link_->setAutoDefault(false);
    connect(link_, &QPushButton::clicked, this, [this] {
        // Worked out again at each click from the current settings, so no address is kept between
        // refreshes.
        if (const auto url = link(context_.settings.viewerBrand(), Brand::current()))
            QDesktopServices::openUrl(*url);
    });
    row->addWidget(link_, 0, Qt::AlignVCenter);

    // Only what the header shows: not every settings write (the glossary's come at each keystroke).
    connect(&context_.settings, &AppSettings::viewerBrandChanged, this, &BrandHeader::refresh);
    connect(&context_.settings, &AppSettings::appearanceChanged, this, &BrandHeader::refresh);
    connect(&context_.settings, &AppSettings::uiLanguageChanged, this, &BrandHeader::refresh);
    // Comes last because refresh touches the labels, both menus and the link button.
    refresh();
}

// Only an empty name falls back to the packaged one; unlike the tagline it is not trimmed, so a
// name of spaces counts as filled in.
QString BrandHeader::name(const ViewerBrand& own, const Brand& packaged)
{
    return own.name.isEmpty() ? packaged.appName : own.name;
}

// The operator's text wins in any language once it holds more than blanks. Otherwise the packaged
// table is searched by preferred language, then "*", then "en", then whatever comes first. With
// entries for "*" and "en" and no preferred match, "*" is shown.
QString BrandHeader::tagline(const ViewerBrand& own, const Brand& packaged, const QStringList& preferred)
{
    const QString typed = TextSpace::trimHorizontal(own.tagline);
    if (!typed.isEmpty())
        return typed;
    const QMap<QString, QString>& table = packaged.tagline;
    // Also guards the last line, since first() needs a map with at least one entry.
    if (table.isEmpty())
        return {};
    for (const QString& language : preferred) {
        // The table is looked up by the matched language's raw value, not by the system's
        // spelling; a code without a match is passed over and the next one tried.
        const std::optional<TargetLang> target = TargetLang::match(language);
        if (target && table.contains(target->rawValue()))
            return table.value(target->rawValue());
    }
    if (table.contains(QStringLiteral("*")))
        return table.value(QStringLiteral("*"));
    if (table.contains(QStringLiteral("en")))
        return table.value(QStringLiteral("en"));
    // QMap keeps its keys sorted, so this is the entry with the smallest key, not the one written
    // first.
    return table.first();
}

QString BrandHeader::linkText(const ViewerBrand& own, const Brand& packaged)
{
    QString text = !own.linkText.isEmpty() ? own.linkText
                   : !packaged.linkText.isEmpty() ? packaged.linkText
                                                  : Localized::text("了解产品");
    return text + QStringLiteral(" \u203A");
}

// The first non-empty address is the only one tried: if the operator's does not parse or has no
// http or https scheme, the result is none and the packaged address is not used instead.
std::optional<QUrl> BrandHeader::link(const ViewerBrand& own, const Brand& packaged)
{
    const QString text = !own.linkURL.isEmpty() ? own.linkURL
                         : !packaged.linkURL.isEmpty() ? packaged.linkURL
                                                       : packaged.website;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return std::nullopt;
    return url;
}

QStringList BrandHeader::preferredLanguages()
{
    // The interface language first, the system's languages after it.
    QStringList list{Localized::language()};
    list += QLocale::system().uiLanguages();
    // Brings codes spelled with an underscore to the hyphen form, so zh_CN becomes zh-CN.
    for (QString& code : list)
        code.replace(u'_', u'-');
    return list;
}

void BrandHeader::refresh()
{
    const ViewerBrand own = context_.settings.viewerBrand();
    const Brand& packaged = Brand::current();
    name_->setText(name(own, packaged));
    const QString line = tagline(own, packaged, preferredLanguages());
    tagline_->setText(line);
    tagline_->setVisible(!line.isEmpty());

    QImage image;
    // No path, or a file that can't be read as an image, leaves the image null, and the
    // application's window icon is shown below.
    if (!own.logoPath.isEmpty()) {
        QImageReader reader(own.logoPath);
        image = reader.read();
    }
    const qreal dpr = devicePixelRatioF();
    // Scaled in device pixels to stay sharp: at a ratio of 2 the box is 92 pixels, so a 200 by 100
    // image becomes 92 by 46 and, once the ratio is set, takes 46 by 23 on screen.
    QPixmap logo = image.isNull() ? QApplication::windowIcon().pixmap(QSize(kLogoSide, kLogoSide), dpr)
                                  : QPixmap::fromImage(image.scaled(QSize(kLogoSide, kLogoSide) * dpr,
                                                                    Qt::KeepAspectRatio, Qt::SmoothTransformation));
    if (!image.isNull())
        logo.setDevicePixelRatio(dpr);
    logo_->setPixmap(logo);

    refreshLanguageMenu();

    const QString appearance = context_.settings.appearance();
    appearance_->setText(appearanceSymbol(appearance));
    // setChecked does not emit triggered, so marking the stored choice does not write the setting
    // again.
    for (QAction* a : appearance_->menu()->actions())
        a->setChecked(a->data().toString() == appearance);

    const std::optional<QUrl> url = link(own, packaged);
    // Without a usable address the button is hidden, though its text is still kept up to date.
    link_->setVisible(url.has_value());
    link_->setText(linkText(own, packaged));
    link_->setToolTip(url ? url->toString() : QString());
}

void BrandHeader::buildLanguageMenu()
{
    QMenu* menu = language_->menu();
    auto add = [this, menu](const QString& title, const QString& code) {
        QAction* a = menu->addAction(title);
        a->setCheckable(true);
        a->setData(code);
        // Clicking a checkable action flips its own mark first. Choosing the current language
        // again would thus clear its mark, and with no setting changed no signal would restore it,
        // hence the direct refresh.
        connect(a, &QAction::triggered, this, [this, code] {
            context_.actions.setInterfaceLanguage(code);
            refreshLanguageMenu();   // a choice that changed nothing leaves the marks as they were
        });
    };
    // Following the system is stored as an empty code, which refreshLanguageMenu compares like the
    // others.
    add(Localized::text("跟随系统"), QString());
    menu->addSeparator();
    for (const AppSettings::UiLanguage& language : AppSettings::uiLanguages())
        add(language.name, language.code);
}

void BrandHeader::refreshLanguageMenu()
{
    const QString stored = context_.settings.uiLanguage();
    language_->setText(AppSettings::interfaceLanguageName(stored, Localized::language()));
    // The separator has to be skipped: it carries no data, which reads as an empty string and
    // would match the code for following the system.
    for (QAction* a : language_->menu()->actions())
        if (!a->isSeparator())
            a->setChecked(a->data().toString() == stored);
}
