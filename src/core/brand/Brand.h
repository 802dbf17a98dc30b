#pragma once

#include "base/Json.h"
#include "brand/CloudRegion.h"
#include "brand/ViewerBrand.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <optional>

// The product's name, addresses, cloud regions and audience-page look, read
// once from the bundled branding/brand.json. Every key is optional and has a
// default; a file that cannot be read, or in which a strictly read key has the
// wrong type, is ignored as a whole.
struct Brand {
    QString appName = QStringLiteral("Tavrino");
    QString shortName = QStringLiteral("Tavrino");
    QString company;
    QString website;
    QString supportEmail;
    QString catalogURL;
    QString accentColor = QStringLiteral("#4da3ff");
    QMap<QString, QString> viewerTitle;   // by language code
    QMap<QString, QString> tagline;       // by language code; "*" is for every language
    QString linkText;
    QString linkURL;
    QList<CloudRegion> cloudRegions;
    QString accountURL;
    QString speechPackURL;
    QString macBundleId = QStringLiteral("org.tavrino.Tavrino");
    QString iosBundleId = QStringLiteral("org.tavrino.TavrinoViewer");

    bool operator==(const Brand&) const = default;

    // The configuration of this run, read from the resources on first use.
    static const Brand& current();
    // The bundled logo.png, read on first use; none when missing or unreadable.
    static const std::optional<QByteArray>& logoPNG();

    // Decodes a branding file; none when it is not a JSON object or a strictly
    // read key has the wrong type.
    static std::optional<Brand> fromJson(const QByteArray& bytes);
    static std::optional<Brand> fromJson(const QJsonObject& object);
    // The configuration a file's bytes give: the defaults when it does not decode.
    static Brand decodeOrDefault(const QByteArray& bytes);
    // The same keys; the tagline always as an object.
    Json::Value toJson() const;

    // The catalogue address, else the build's built-in one; empty: no catalogue.
    QString resolvedCatalogURL() const;
    // `path` below the website; none without a website or for an invalid address.
    std::optional<QUrl> siteURL(const QString& path) const;
    std::optional<QUrl> privacyPolicyURL() const;
    std::optional<QUrl> termsURL() const;
    // "mailto:" + the support address, else the website's root.
    std::optional<QUrl> supportURL() const;

    // The brand payload the audience pages read at "/brand.json": this
    // configuration joined with the operator's override. Without `hasLogo`,
    // whether the bundled logo exists.
    QByteArray webPayload(const std::optional<ViewerBrand>& override = std::nullopt,
                          std::optional<bool> hasLogo = std::nullopt) const;
    // The payload with no override (the audience server starts with it).
    QByteArray webJSON() const { return webPayload(); }
};
