#pragma once

#include "brand/Brand.h"
#include "brand/ViewerBrand.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <optional>

struct SettingsContext;
class QLabel;
class QPushButton;
class QToolButton;

// The header above the tabs: the brand with its link and logo, and the
// interface-language and appearance menus. The brand is the operator's
// audience-page brand where a field is filled in, the packaged branding
// otherwise; everything follows the settings as they change.
class BrandHeader : public QWidget {
    Q_OBJECT
public:
    explicit BrandHeader(SettingsContext& context);

    // What the header shows, from the operator's brand and the packaged one.
    static QString name(const ViewerBrand& own, const Brand& packaged);
    // `preferred`: the user's preferred languages in order.
    static QString tagline(const ViewerBrand& own, const Brand& packaged, const QStringList& preferred);
    static QString linkText(const ViewerBrand& own, const Brand& packaged);
    // Only an http or https address (any letter case) makes a link.
    static std::optional<QUrl> link(const ViewerBrand& own, const Brand& packaged);

    QToolButton* languageMenu() const { return language_; }
    QToolButton* appearanceMenu() const { return appearance_; }
    QPushButton* linkButton() const { return link_; }
    QLabel* nameLabel() const { return name_; }
    QLabel* taglineLabel() const { return tagline_; }
    QLabel* logoLabel() const { return logo_; }

    // The languages the header reads the tagline in: the interface language, then the system's.
    static QStringList preferredLanguages();

private:
    void refresh();
    void buildLanguageMenu();
    void refreshLanguageMenu();

    SettingsContext& context_;
    QLabel* logo_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* tagline_ = nullptr;
    QToolButton* language_ = nullptr;
    QToolButton* appearance_ = nullptr;
    QPushButton* link_ = nullptr;
};
