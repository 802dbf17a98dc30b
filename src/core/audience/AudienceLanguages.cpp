/*
 * Reduces what each viewer asks for to a small record and counts readers per language and per
 * display from those records. StreamLanguages::of() does the parsing; add() and remove() pass its
 * result to count() with a step of 1 or -1. remove() needs a record equal to the one added,
 * because the record alone decides which counters go down.
 */
#include "audience/AudienceLanguages.h"

#include "base/Json.h"
#include "base/TextSpace.h"

namespace {

// No catalogue code is longer; a longer value is not looked up …
constexpr qsizetype longestCode = 16;
// … nor a piece of a list this long, spaces around it included …
constexpr qsizetype longestPiece = 64;
// … nor a display id longer than one in braces.
constexpr qsizetype longestId = 38;

// Creates an entry with its first reader and erases it with the last, so the tables hold only keys
// that have readers. For example, two streams, one of them a watcher, give 2 and 1; when the
// watcher leaves, 1 and 0 remain, and the next removal erases the entry. Lowering an unknown key
// does nothing.
template <typename Key>
void count(QHash<Key, AudienceLanguages::Readers>& table, const Key& key, bool watcher, int step)
{
    auto it = table.find(key);
    if (it == table.end()) {
        if (step < 0)
            return;
        it = table.insert(key, {});
    }
    it->streams += step;
    if (watcher)
        it->watchers += step;
    if (it->streams <= 0)
        table.erase(it);
}

} // namespace

StreamLanguages StreamLanguages::of(const ViewerInterest& interest)
{
    StreamLanguages out;
    out.watcher =
        interest.value(QStringLiteral("page")) == u"watch" || interest.value(QStringLiteral("viewer")) == u"1";
    const QString display = interest.value(QStringLiteral("display"));
    if (!display.isEmpty()) {
        // Set before the value is parsed: a malformed id still counts as Display, with a null id,
        // and does not fall back to "langs" or "want".
        out.source = Source::Display;
        if (display.size() <= longestId)
            out.display = Json::parseUuid(display);
        return out;
    }
    const QString list = interest.value(QStringLiteral("langs"));
    if (!list.isEmpty()) {
        // A list without a single known code stays List with no languages; None would make every
        // target count as read.
        out.source = Source::List;
        // The tokenizer yields views one at a time, so a long list is neither copied nor split
        // past the point where the loop stops.
        for (const QStringView raw : QStringView(list).tokenize(u',', Qt::SkipEmptyParts)) {
            if (raw.size() > longestPiece)
                continue;
            const QString piece = TextSpace::trimHorizontal(raw.toString());
            if (piece.isEmpty() || piece.size() > longestCode)
                continue;
            const auto lang = TargetLang::fromRawValue(piece);
            // With "de" and "fr" in the catalogue, "de, ,fr,de" gives de and fr.
            if (!lang || out.langs.contains(*lang))
                continue;
            out.langs.append(*lang);
            if (out.langs.size() == maxLangs)
                break;
        }
        return out;
    }
    const auto want = interest.constFind(QStringLiteral("want"));
    // Looks for the key rather than a value: a "want" that is present but unknown gives an empty
    // List, an absent one leaves None.
    if (want != interest.cend()) {
        out.source = Source::List;
        if (want->size() <= longestCode)
            if (const auto lang = TargetLang::fromRawValue(*want))
                out.langs.append(*lang);
    }
    return out;
}

void AudienceLanguages::add(const StreamLanguages& stream)
{
    // The total can differ from the sum of the other counts: a null display or an empty list
    // raises only this one, and a stream naming three languages is counted under each.
    ++streams;
    switch (stream.source) {
    case StreamLanguages::Source::None: ++unstated; break;
    case StreamLanguages::Source::Display:
        if (!stream.display.isNull())
            count(displays, stream.display, stream.watcher, 1);
        break;
    case StreamLanguages::Source::List:
        for (const TargetLang& lang : stream.langs)
            count(langs, lang, stream.watcher, 1);
        break;
    }
}

void AudienceLanguages::remove(const StreamLanguages& stream)
{
    --streams;
    switch (stream.source) {
    case StreamLanguages::Source::None: --unstated; break;
    case StreamLanguages::Source::Display:
        if (!stream.display.isNull())
            count(displays, stream.display, stream.watcher, -1);
        break;
    case StreamLanguages::Source::List:
        for (const TargetLang& lang : stream.langs)
            count(langs, lang, stream.watcher, -1);
        break;
    }
}

AudienceLanguages AudienceLanguages::of(const QList<ViewerInterest>& interests)
{
    AudienceLanguages out;
    for (const ViewerInterest& interest : interests)
        out.add(StreamLanguages::of(interest));
    return out;
}
