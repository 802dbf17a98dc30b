/*
 * Turns branding JSON into a Brand and back, and joins it with an operator's override into the
 * payload for the audience pages. Keys read through Json::Reader, and the texts of `viewerTitle`,
 * are strict: a wrong type fails the whole decode. The tagline, the regions, the account address
 * and the speech pack address are lenient and fall back to empty. The bundled file and logo are
 * each read once, on first use, and kept for the run.
 */
#include "brand/Brand.h"

#include "base/Text.h"
#include "base/TextSpace.h"
#include "brand/VendorKey.h"

#include <QFile>
#include <QJsonArray>

namespace {

// A text-by-language object; none (and a failure) when a member is not text.
std::optional<QMap<QString, QString>> textMap(const QJsonObject& object)
{
    // One member of another type refuses the whole map: {"en": "Hi", "de": 3} gives none, not the
    // "en" entry alone. An empty object gives an empty map, which is not a failure.
    QMap<QString, QString> map;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
        map.insert(it.key(), it.value().toString());
    }
    return map;
}

Json::Value textMapJson(const QMap<QString, QString>& map)
{
    Json::Value object = Json::Value::object();
    for (auto it = map.begin(); it != map.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

// The tagline never fails the file: an object of texts, else a non-empty
// text as the member "*", else empty.
QMap<QString, QString> readTagline(const QJsonValue& value)
{
    // The failure of textMap becomes an empty map here, whereas for `viewerTitle` it fails the
    // file.
    if (value.isObject())
        return textMap(value.toObject()).value_or(QMap<QString, QString>{});
    if (value.isString() && !value.toString().isEmpty())
        return {{QStringLiteral("*"), value.toString()}};
    return {};
}

QList<CloudRegion> readRegions(const QJsonValue& value)
{
    if (!value.isArray())
        return {};
    QList<CloudRegion> regions;
    for (const QJsonValue& item : value.toArray()) {
        auto region = item.isObject() ? CloudRegion::fromJson(item.toObject()) : std::nullopt;
        // One bad region empties the list, including the regions already read; the rest of the
        // file still counts.
        if (!region)
            return {};
        regions.append(*region);
    }
    return regions;
}

QString textOrEmpty(const QJsonValue& value)
{
    return value.isString() ? value.toString() : QString();
}

} // namespace

std::optional<Brand> Brand::fromJson(const QByteArray& bytes)
{
    const auto object = Json::parseObject(bytes);
    if (!object)
        return std::nullopt;
    return fromJson(*object);
}

std::optional<Brand> Brand::fromJson(const QJsonObject& object)
{
    Json::Reader r(object);
    Brand b;
    // Writes the field only when the key gives a value, so the default set in Brand stands
    // otherwise.
    auto text = [&](const char16_t* key, QString& field) {
        if (auto v = r.optString(key))
            field = *v;
    };
    text(u"appName", b.appName);
    // Has to come after `appName`: a file that sets only "appName" to "X" gets "X" as the short
    // name too, not the built-in default.
    if (auto v = r.optString(u"shortName"))
        b.shortName = *v;
    else
        b.shortName = b.appName;
    text(u"company", b.company);
    text(u"website", b.website);
    text(u"supportEmail", b.supportEmail);
    text(u"catalogURL", b.catalogURL);
    text(u"accentColor", b.accentColor);
    if (auto v = r.optObject(u"viewerTitle")) {
        auto map = textMap(*v);
        if (!map)
            return std::nullopt;
        b.viewerTitle = *map;
    }
    // Taken from the object directly, not through `r`, so a wrong type here does not reach the
    // check of r.ok() below. The same goes for the regions and the two addresses after them.
    b.tagline = readTagline(object.value(u"tagline"));
    text(u"linkText", b.linkText);
    text(u"linkURL", b.linkURL);
    b.cloudRegions = readRegions(object.value(u"cloudRegions"));
    b.accountURL = textOrEmpty(object.value(u"accountURL"));
    b.speechPackURL = textOrEmpty(object.value(u"speechPackURL"));
    text(u"macBundleId", b.macBundleId);
    text(u"iosBundleId", b.iosBundleId);
    // One check for everything read through `r`; until here a failed read does not stop the
    // others.
    if (!r.ok())
        return std::nullopt;
    return b;
}

Brand Brand::decodeOrDefault(const QByteArray& bytes)
{
    return fromJson(bytes).value_or(Brand{});
}

Json::Value Brand::toJson() const
{
    std::vector<Json::Value> regions;
    for (const CloudRegion& region : cloudRegions)
        regions.push_back(region.toJson());
    // A tagline that was read as plain text is written as {"*": text}, which readTagline turns
    // back into the same map.
    return Json::Value::object({
        {"appName", appName},
        {"shortName", shortName},
        {"company", company},
        {"website", website},
        {"supportEmail", supportEmail},
        {"catalogURL", catalogURL},
        {"accentColor", accentColor},
        {"viewerTitle", textMapJson(viewerTitle)},
        {"tagline", textMapJson(tagline)},
        {"linkText", linkText},
        {"linkURL", linkURL},
        {"cloudRegions", Json::Value::array(std::move(regions))},
        {"accountURL", accountURL},
        {"speechPackURL", speechPackURL},
        {"macBundleId", macBundleId},
        {"iosBundleId", iosBundleId},
    });
}

const Brand& Brand::current()
{
    // The language runs this initializer once, even when several threads arrive together; later
    // calls return the same object.
    static const Brand brand = [] {
        QFile file(QStringLiteral(":/branding/brand.json"));
        if (!file.open(QIODevice::ReadOnly))
            return Brand{};
        return decodeOrDefault(file.readAll());
    }();
    return brand;
}

const std::optional<QByteArray>& Brand::logoPNG()
{
    static const std::optional<QByteArray> logo = []() -> std::optional<QByteArray> {
        QFile file(QStringLiteral(":/logo.png"));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QByteArray bytes = file.readAll();
        // An empty file counts as no logo, so webPayload does not announce one.
        if (bytes.isEmpty())
            return std::nullopt;
        return bytes;
    }();
    return logo;
}

QString Brand::resolvedCatalogURL() const
{
    return catalogURL.isEmpty() ? QString::fromUtf8(VendorKey::catalogURL) : catalogURL;
}

std::optional<QUrl> Brand::siteURL(const QString& path) const
{
    QString base = Text::trimWhitespace(website);
    if (base.isEmpty())
        return std::nullopt;
    // Without the slash, a website ending in "org" and the path "privacy/" would run together as
    // "orgprivacy/". Paths are therefore given without a leading slash.
    if (!base.endsWith(u'/'))
        base += u'/';
    // Strict mode refuses a malformed address instead of correcting it.
    const QUrl url(base + path, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<QUrl> Brand::privacyPolicyURL() const { return siteURL(QStringLiteral("privacy/")); }

std::optional<QUrl> Brand::termsURL() const { return siteURL(QStringLiteral("terms/")); }

std::optional<QUrl> Brand::supportURL() const
{
    // The website stands in only when no address is set; an address that makes an invalid URL
    // gives none. The empty path yields the website with its closing slash.
    if (supportEmail.isEmpty())
        return siteURL(QString());
    const QUrl url(QStringLiteral("mailto:") + supportEmail, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QByteArray Brand::webPayload(const std::optional<ViewerBrand>& override, std::optional<bool> hasLogo) const
{
    const ViewerBrand o = override.value_or(ViewerBrand{});
    // An override of nothing but blanks counts as not set, so the configured texts by language
    // stay. Any other override replaces them all with a single text for every language.
    const QString overrideTagline = TextSpace::trimHorizontal(o.tagline);
    const Json::Value taglineValue = overrideTagline.isEmpty()
        ? textMapJson(tagline)
        : Json::Value::object({{"*", overrideTagline}});
    // The first that is not empty wins: the override's link, the configured link, the website.
    // With all three empty the link is empty.
    QString link = o.linkURL;
    if (link.isEmpty())
        link = linkURL.isEmpty() ? website : linkURL;
    // The override changes "name" while "appName" keeps the configured value. The argument of
    // value_or is evaluated in any case, so the bundled logo is looked up even when `hasLogo` is
    // given.
    return Json::write(Json::Value::object({
        {"appName", appName},
        {"shortName", shortName},
        {"name", o.name.isEmpty() ? appName : o.name},
        {"tagline", taglineValue},
        {"linkText", o.linkText.isEmpty() ? linkText : o.linkText},
        {"linkURL", link},
        {"website", website},
        {"accentColor", accentColor},
        {"viewerTitle", textMapJson(viewerTitle)},
        {"hasLogo", hasLogo.value_or(logoPNG().has_value())},
    }));
}
