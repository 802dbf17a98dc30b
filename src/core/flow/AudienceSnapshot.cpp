/*
 * Turns the settings and the hub's state into the JSON an audience page draws from. Parts gathers
 * the style, the displays and the newest screen and feed entries. From it build() assembles a
 * value tree, while bytes() appends the same members in the same order as text and takes unchanged
 * pieces from a per-thread Written cache. publish() passes the clear time to the hub first and
 * makes the text only while the local server is on. A member changed in build() has to be changed
 * in bytes() too, or the two outputs no longer match.
 */
#include "flow/AudienceSnapshot.h"

#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "language/TargetLang.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace AudienceSnapshot {
namespace {

// The catalogue parts are the same in every snapshot: built once.
struct Catalogue {
    Json::Value codes;
    Json::Value titles;
    Json::Value labels;

    // One pass fills the three lists, so codes, titles and labels cover the same languages; titles
    // and labels are keyed by the code that stands in the array.
    Catalogue()
    {
        std::vector<Json::Value> list;
        std::vector<Json::Value::Member> title;
        std::vector<Json::Value::Member> label;
        for (const TargetLang& lang : TargetLang::allKnown()) {
            list.emplace_back(lang.rawValue());
            title.emplace_back(lang.rawValue(), lang.title());
            label.emplace_back(lang.rawValue(), lang.shortLabel());
        }
        codes = Json::Value::array(std::move(list));
        titles = Json::Value::object(std::move(title));
        labels = Json::Value::object(std::move(label));
    }
};

const Catalogue& catalogue()
{
    // Built on the first call; the language guarantees that threads arriving together still get
    // one finished object.
    static const Catalogue c;
    return c;
}

// The catalogue codes a speaking language is identical to, per language.
Json::Value sameFor(const QString& lang)
{
    // One cache per thread, so no lock is needed. A kept list does not go stale, since it depends
    // on nothing but the language code and the known targets.
    thread_local QHash<QString, Json::Value> cache;
    const auto it = cache.constFind(lang);
    if (it != cache.constEnd())
        return *it;
    QStringList same;
    for (const TargetLang& target : TargetLang::allKnown())
        if (target.isIdentity(lang))
            same.append(target.rawValue());
    // Bounds the cache however many different codes come in: the insert that follows can bring it
    // to 257 lists at most, and the next new code empties it. The lookup's iterator is no longer
    // used by then.
    if (cache.size() > 256)
        cache.clear();
    return *cache.insert(lang, Json::Value(same));
}

// A number that is not finite has no JSON form; the page gets the usual value.
double finite(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

QStringList codes(const QList<TargetLang>& langs)
{
    QStringList out;
    out.reserve(langs.size());
    for (const TargetLang& l : langs)
        out.append(l.rawValue());
    return out;
}

Json::Value styleJSON(const SubtitleStyle& style)
{
    // A default-made style supplies the fallback for the two numbers that might not be finite.
    static const SubtitleStyle standard;
    return Json::Value::object({
        {"fontFamily", style.fontFamily},
        {"fontSize", finite(style.fontSize, standard.fontSize)},
        {"bold", style.bold},
        {"textColor", style.textColor.css()},
        {"originalColor", style.originalColor.css()},
        {"originalScale", finite(style.originalScale, standard.originalScale)},
        {"bgColor", style.bgColor.css()},
        {"outline", style.outline},
        {"outlineColor", style.outlineColor.css()},
        {"alignment", style.alignment},
        {"vertical", style.vertical},
        {"maxEntries", style.maxEntries},
        {"showLabels", style.showLabels},
    });
}

Json::Value displayJSON(const AppSettings& settings, const DisplayConfig& display, const SubtitleStyle& style)
{
    // A display's own alignment, direction and entry limit win, and an unset one follows the
    // style: with a style limit of 3 and none on the display, 3 is sent. A style change can
    // therefore alter the displays as well.
    return Json::Value::object({
        {"name", display.name},
        {"langs", codes(settings.effectiveLangs(display))},
        {"original", OriginalPositions::rawValue(display.originalPosition)},
        {"alignment", display.alignment.value_or(style.alignment)},
        {"vertical", display.vertical.value_or(style.vertical)},
        {"maxEntries", display.maxEntries.value_or(style.maxEntries)},
        {"newestOnTop", display.newestOnTop},
        {"topMargin", finite(display.topMargin, 0)},
        {"bottomMargin", finite(display.bottomMargin, 0)},
    });
}

} // namespace

Json::Value entryJSON(const SubtitleEntry& entry)
{
    std::vector<Json::Value::Member> tr;
    tr.reserve(size_t(entry.translations.size()));
    // QMap iterates in key order, so equal translations give the same member order. A target
    // without text simply has no member.
    for (auto it = entry.translations.constBegin(); it != entry.translations.constEnd(); ++it)
        tr.emplace_back(it.key(), it.value());
    return Json::Value::object({
        {"id", Json::uuidText(entry.id)},
        {"lang", entry.lang},
        {"label", sourceLabel(entry.lang)},
        {"original", entry.original},
        {"tr", Json::Value::object(std::move(tr))},
        {"same", sameFor(entry.lang)},
    });
}

namespace {

// What a snapshot is made of, in the order of its members.
struct Parts {
    SubtitleStyle style;
    Json::Value displays;
    // Owns the entries that `screen` points into, so it has to live as long as those pointers and
    // stay unmodified.
    QList<SubtitleEntry> onScreen;
    std::vector<const SubtitleEntry*> screen; // the newest on-screen entries, oldest first
    std::vector<const SubtitleEntry*> feed; // the newest settled entries, oldest first

    Parts(const AppSettings& settings, const SubtitleHub& hub)
        : style(settings.style())
        , displays(Json::Value::object())
    {
        for (const DisplayConfig& display : settings.displays())
            displays.insert(Json::uuidText(display.id), displayJSON(settings, display, style));
        onScreen = hub.screenEntries();
        // With 14 entries the loop starts at index 4; with 4 the difference is -6 and the clamp
        // makes it start at 0.
        for (qsizetype i = std::max<qsizetype>(onScreen.size() - screenEntryCount, 0); i < onScreen.size(); ++i)
            screen.push_back(&onScreen[i]);
        // The feed reads the full list, so blackout, freeze and clearing, which limit
        // screenEntries(), do not shorten it. It holds pointers, not copies: the hub's entries
        // must not change while a Parts is in use.
        const QList<SubtitleEntry>& all = hub.entries();
        // Walks back from the newest entry and stops at 30 settled ones. Unsettled entries are
        // skipped without using up a place.
        for (auto it = all.crbegin(); it != all.crend() && feed.size() < size_t(feedEntryCount); ++it)
            if (it->settled)
                feed.push_back(&*it);
        std::reverse(feed.begin(), feed.end());
    }
};

// The written forms that stay the same from one snapshot to the next: the
// catalogue's, once, the style's while it stays the same, and each entry's
// for as long as what it is written from (language, original, translations)
// stays the same and it is in the snapshots.
class Written {
public:
    Written()
    {
        const Catalogue& cat = catalogue();
        codes_ = Json::write(cat.codes);
        titles_ = Json::write(cat.titles);
        labels_ = Json::write(cat.labels);
    }

    const QByteArray& codes() const { return codes_; }
    const QByteArray& titles() const { return titles_; }
    const QByteArray& labels() const { return labels_; }

    const QByteArray& style(const SubtitleStyle& style)
    {
        // The empty check covers the first call, when the default-made style_ could already equal
        // the style passed in although nothing has been written.
        if (styleJson_.isEmpty() || !(style_ == style)) {
            style_ = style;
            styleJson_ = Json::write(styleJSON(style));
        }
        return styleJson_;
    }

    const QByteArray& entry(const SubtitleEntry& e)
    {
        // A new id gets a blank record here, whose empty json forces the first writing. The
        // returned reference must be used before the next call, because another insertion may move
        // the records.
        Entry& kept = entries_[e.id];
        // Compares just the fields entryJSON() reads, so a change of pending or settled costs no
        // rewriting. A field added to entryJSON() must be compared and kept here too, or old text
        // would be sent.
        if (kept.json.isEmpty() || kept.lang != e.lang || kept.original != e.original
            || kept.translations != e.translations) {
            kept.lang = e.lang;
            kept.original = e.original;
            kept.translations = e.translations;
            kept.json = Json::write(entryJSON(e));
        }
        used_.insert(e.id);
        return kept.json;
    }

    // Forgets the entries the last snapshot did not carry.
    void endSnapshot()
    {
        for (auto it = entries_.begin(); it != entries_.end();)
            it = used_.contains(it.key()) ? std::next(it) : entries_.erase(it);
        used_.clear();
    }

    // Size in bytes of the previous snapshot, used to guess the next one's.
    qsizetype lastSize = 0;

private:
    struct Entry {
        QString lang;
        QString original;
        QMap<QString, QString> translations;
        QByteArray json;
    };
    QByteArray codes_;
    QByteArray titles_;
    QByteArray labels_;
    SubtitleStyle style_;
    QByteArray styleJson_;
    QHash<QUuid, Entry> entries_;
    QSet<QUuid> used_;
};

} // namespace

Json::Value build(const AppSettings& settings, const SubtitleHub& hub)
{
    const Parts parts(settings, hub);
    const Catalogue& cat = catalogue();
    const auto toArray = [](const std::vector<const SubtitleEntry*>& list) {
        std::vector<Json::Value> items;
        items.reserve(list.size());
        for (const SubtitleEntry* e : list)
            items.push_back(entryJSON(*e));
        return Json::Value::array(std::move(items));
    };

    // Two live lines are sent: "partial" follows the screens' blackout and freeze, "livePartial"
    // does not. The catalogue is an empty array while viewer requests are off, yet titles and
    // labels still go out.
    return Json::Value::object({
        {"style", styleJSON(parts.style)},
        {"transparent", settings.obsTransparent()},
        {"targets", codes(settings.targets())},
        {"catalog", settings.viewerRequests() ? cat.codes : Json::Value::array()},
        {"titles", cat.titles},
        {"labels", cat.labels},
        {"displays", parts.displays},
        {"entries", toArray(parts.screen)},
        {"partial", hub.screenPartial().value_or(QString())},
        {"feed", toArray(parts.feed)},
        {"livePartial", hub.partial().value_or(QString())},
        {"blackout", hub.blackout()},
        {"announcement", hub.announcement().value_or(QString())},
    });
}

QByteArray bytes(const AppSettings& settings, const SubtitleHub& hub)
{
    // The same text as writing build()'s object, with the parts that did not
    // change since the last snapshot taken from their written form.
    thread_local Written written;
    const Parts parts(settings, hub);
    QByteArray out;
    // Leaves an eighth of room for growth: after 8000 bytes, 9000 are reserved. A low guess costs
    // a reallocation, not correctness.
    out.reserve(written.lastSize + written.lastSize / 8);
    const auto entries = [&out](const std::vector<const SubtitleEntry*>& list) {
        out += '[';
        for (size_t i = 0; i < list.size(); ++i) {
            if (i)
                out += ',';
            // An entry that is both on screen and in the feed is written once and its text used
            // twice.
            out += written.entry(*list[i]);
        }
        out += ']';
    };
    out += "{\"style\":";
    out += written.style(parts.style);
    out += ",\"transparent\":";
    out += settings.obsTransparent() ? "true" : "false";
    out += ",\"targets\":";
    out += Json::write(codes(settings.targets()));
    out += ",\"catalog\":";
    out += settings.viewerRequests() ? written.codes() : QByteArray("[]");
    out += ",\"titles\":";
    out += written.titles();
    out += ",\"labels\":";
    out += written.labels();
    out += ",\"displays\":";
    // Written anew on each call, since it depends on the display settings as well as the style.
    out += Json::write(parts.displays);
    out += ",\"entries\":";
    entries(parts.screen);
    out += ",\"partial\":";
    out += Json::quoted(hub.screenPartial().value_or(QString()));
    out += ",\"feed\":";
    entries(parts.feed);
    out += ",\"livePartial\":";
    out += Json::quoted(hub.partial().value_or(QString()));
    out += ",\"blackout\":";
    out += hub.blackout() ? "true" : "false";
    out += ",\"announcement\":";
    out += Json::quoted(hub.announcement().value_or(QString()));
    out += '}';
    // Has to come after both lists: run between them, it would drop the kept text of entries found
    // in the feed alone.
    written.endSnapshot();
    written.lastSize = out.size();
    return out;
}

std::optional<QByteArray> publish(const AppSettings& settings, SubtitleHub& hub)
{
    hub.setClearAfter(settings.style().clearAfter);
    if (!settings.obsEnabled())
        return std::nullopt;
    return bytes(settings, hub);
}

} // namespace AudienceSnapshot
