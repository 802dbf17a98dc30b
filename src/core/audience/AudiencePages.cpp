/*
 * Loads the audience web pages and the web-app manifest from Qt resources and fills in the brand
 * name. A caller gets the raw text from resource(), which splices shared code into .html files,
 * and passes it on to page() for HTML or to manifest() for the manifest. Both work on their own
 * copy and leave the input as it was, so one loaded text can serve many brand names and keys.
 */
#include "audience/AudiencePages.h"

#include "base/Json.h"

#include <QFile>

namespace AudiencePages {

namespace {

std::optional<QByteArray> readWeb(const QString& name)
{
    QFile file(QStringLiteral(":/web/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

std::optional<QByteArray> resource(const QString& name)
{
    std::optional<QByteArray> text = readWeb(name);
    if (!text || !name.endsWith(QLatin1String(".html")))
        return text;
    // A line "// @include NAME" takes the text of the resource NAME, so
    // pages share code and each is still served whole.
    static const QByteArray marker = "// @include ";
    QByteArray out;
    for (const QByteArray& line : text->split('\n')) {
        if (const QByteArray trimmed = line.trimmed(); trimmed.startsWith(marker)) {
            const QString included = QString::fromUtf8(trimmed.mid(marker.size()));
            // An included text is added as read: a marker inside it is not followed, so includes
            // cannot loop. When the resource is missing or its name has a '/', the marker line
            // itself stays in the page.
            if (const auto part = readWeb(included); part && !included.contains(u'/')) {
                out += *part;
                if (!part->endsWith('\n'))
                    out += '\n';
                continue;
            }
        }
        out += line;
        out += '\n';
    }
    // Every piece got a '\n' after it, one more than split() took away: "a\nb" has become
    // "a\nb\n", and this restores the original ending.
    out.chop(1);
    return out;
}

QString escapedHtml(const QString& name)
{
    QString s = name;
    // '&' has to come first. Done later, it would also hit the entities made below and turn "&lt;"
    // into "&amp;lt;".
    s.replace(u'&', QStringLiteral("&amp;"));
    s.replace(u'<', QStringLiteral("&lt;"));
    s.replace(u'>', QStringLiteral("&gt;"));
    s.replace(u'"', QStringLiteral("&quot;"));
    return s;
}

QByteArray page(const QByteArray& text, const QString& brandName)
{
    const QByteArray name = escapedHtml(brandName).toUtf8();
    QByteArray out = text;
    const QByteArray title = "<title>" + name + "</title>";
    out.replace("<title>Tavrino</title>", title);
    out.replace("<title>Tavrino · 地址目录</title>", title);
    out.replace("content=\"Tavrino\"", "content=\"" + name + "\"");
    const QByteArray charset = "<meta charset=\"utf-8\">";
    // A text without exactly this tag still gets the brand name, but no preview tags.
    if (const qsizetype at = out.indexOf(charset); at >= 0) {
        const QByteArray tags = "\n<meta property=\"og:title\" content=\"" + name
            + "\">\n<meta property=\"og:site_name\" content=\"" + name + "\">\n"
            + "<meta property=\"og:description\" content=\"实时字幕 · Live captions · リアルタイム字幕\">\n";
        out.insert(at + charset.size(), tags);
    }
    return out;
}

QByteArray manifest(const QByteArray& text, const QString& brandName, const QString& key)
{
    QString start = QStringLiteral("/watch?mode=sub");
    if (!key.isEmpty())
        start += QStringLiteral("&k=") + key;
    const QByteArray name = Json::quoted(brandName);
    const std::pair<QByteArray, QByteArray> replacements[] = {
        {"\"/watch?mode=sub\"", Json::quoted(start)},
        {"\"Tavrino\"", name},
        {"\"Subtitles\"", name},
    };
    // One pass over the template: inserted values are never searched again.
    QByteArray out;
    out.reserve(text.size() + 2 * name.size() + start.size());
    qsizetype pos = 0;
    while (true) {
        qsizetype best = -1;
        const std::pair<QByteArray, QByteArray>* which = nullptr;
        // Finds which pattern comes next from `pos` on, so the template is copied in order
        // whatever the order of the table.
        for (const auto& r : replacements) {
            const qsizetype at = text.indexOf(r.first, pos);
            if (at >= 0 && (best < 0 || at < best)) {
                best = at;
                which = &r;
            }
        }
        if (!which)
            break;
        out += QByteArrayView(text).sliced(pos, best - pos);
        out += which->second;
        pos = best + which->first.size();
    }
    out += QByteArrayView(text).sliced(pos);
    return out;
}

} // namespace AudiencePages
