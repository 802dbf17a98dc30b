#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The audience pages and the web-app manifest are resources below ":/web/";
// the server fills the brand name (and, for the manifest, the access key) into
// them for every request.
namespace AudiencePages {

// Resource names.
inline constexpr char indexPage[] = "index.html";
inline constexpr char viewPage[] = "view.html";
inline constexpr char watchPage[] = "watch.html";
inline constexpr char manifestFile[] = "manifest.json";

// The bytes of ":/web/<name>", or nullopt when the resource is missing. In a
// page (.html), a line "// @include <file>" is replaced by the text of
// ":/web/<file>".
std::optional<QByteArray> resource(const QString& name);

// The brand name for HTML text and attributes (&, <, > and " as entities).
QString escapedHtml(const QString& name);

// Puts the brand name into the titles and the home-screen title and adds the
// share-preview tags after the first charset declaration.
QByteArray page(const QByteArray& text, const QString& brandName);

// Puts the brand name into "name" and "short_name" and, when `key` is not
// empty, the key into "start_url" ("/watch?mode=sub&k=" + key). Every value is
// written as a JSON string literal, so no name or key can break the document.
QByteArray manifest(const QByteArray& text, const QString& brandName, const QString& key);

} // namespace AudiencePages
