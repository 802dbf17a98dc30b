/*
 * Saves set-ups as JSON and reads them back, for the settings store and for template files. Both
 * go through toJson() and fromJson() and differ in the date form, which must be the same on both
 * sides. fromFileData() adds two steps around fromJson(): it parses the bytes first, and
 * afterwards refuses alignments and vertical positions that unknownChoice() does not find in its
 * lists. Reading stops at the first problem, so a failed read yields no partial template.
 */
#include "settings/ProTemplate.h"

#include "settings/ValueJson.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// 2001-01-01 00:00:00 UTC in seconds since 1970.
constexpr qint64 kReferenceEpoch = 978307200;

// The reader of the stored form takes about ±100 000 years (see dateFrom).
constexpr double kStoredSecondsLimit = 3e12;

// A date as its form can hold it, so that what is written always reads back:
// a missing date is the reference date; in files, ISO 8601 holds the years
// 1 to 9999 only.
Json::Value dateJson(const QDateTime& date, ProTemplate::DateForm form)
{
    const QDateTime reference = QDateTime::fromSecsSinceEpoch(kReferenceEpoch, Qt::UTC);
    const QDateTime valid = date.isValid() ? date.toUTC() : reference;
    if (form == ProTemplate::DateForm::Iso8601) {
        const QDateTime first(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
        const QDateTime last(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
        // The text has whole seconds, so a file loses the milliseconds of savedAt. A date in the
        // year 10000 is written as 9999-12-31T23:59:59Z.
        return std::clamp(valid, first, last).toString(Qt::ISODate);
    }
    // Subtracting as integers first keeps the milliseconds exact: 2001-01-01 00:00:01.500 UTC is
    // 978307201500 - 978307200000 = 1500 ms, written as 1.5.
    const double seconds = double(valid.toMSecsSinceEpoch() - kReferenceEpoch * 1000) / 1000.0;
    return std::clamp(seconds, -kStoredSecondsLimit, kStoredSecondsLimit);
}

std::optional<QDateTime> dateFrom(const QJsonValue& v, ProTemplate::DateForm form)
{
    if (form == ProTemplate::DateForm::Iso8601) {
        // Exactly the form files are written in: date and time to the whole
        // second in UTC with "Z" (no fractions, no offsets, no bare dates).
        static const QRegularExpression written(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z$"));
        if (!v.isString() || !written.match(v.toString()).hasMatch())
            return std::nullopt;
        QDateTime d = QDateTime::fromString(v.toString(), Qt::ISODate);
        // The pattern checks the shape only. 2026-02-30T10:00:00Z matches it but names no real
        // day, and is caught here.
        if (!d.isValid())
            return std::nullopt;
        return d.toUTC();
    }
    if (!v.isDouble())
        return std::nullopt;
    const double seconds = v.toDouble();
    // Within about ±100 000 years, as far as QDateTime and a double's milliseconds go.
    if (!std::isfinite(seconds) || std::fabs(seconds) > kStoredSecondsLimit)
        return std::nullopt;
    // Rounding rather than truncating matters because 1.005 * 1000.0 comes out just below 1005 in
    // a double and would lose a millisecond. At the limit the product is 3e15, still below 2^53,
    // so whole milliseconds stay exact.
    const qint64 ms = qint64(std::llround(seconds * 1000.0)) + kReferenceEpoch * 1000;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

} // namespace

Json::Value ProTemplate::toJson(DateForm dates) const
{
    Json::Value o = Json::Value::object({
        {"id", Json::uuidText(id)},
        {"name", name},
        {"savedAt", dateJson(savedAt, dates)},
        {"sourceMode", sourceMode.toJson()},
        {"targets", TargetLang::listToJson(targets)},
        {"style", style.toJson()},
        {"displays", ValueJson::encodeList(displays, [](const DisplayConfig& d) { return d.toJson(); })},
        {"enabledPacks", Json::Value(enabledPacks)},
    });
    // An unset optional writes no key at all. An extraTracks list that is set but empty is still
    // written, as an empty array, so the two states stay apart when read back.
    if (language)
        o.insert("language", *language);
    if (extraTracks)
        o.insert("extraTracks", ValueJson::encodeList(*extraTracks, [](const InputTrack& t) { return t.toJson(); }));
    return o;
}

std::optional<ProTemplate> ProTemplate::fromJson(const QJsonValue& value, DateForm dates, QString* error)
{
    // Every failing exit goes through here, so the caller's error text is set exactly when the
    // result is empty. On success it is left untouched.
    auto fail = [error](const char* what) -> std::optional<ProTemplate> {
        if (error)
            *error = QString::fromUtf8(what);
        return std::nullopt;
    };
    if (!value.isObject())
        return fail("not a JSON object");
    const QJsonObject object = value.toObject();
    ProTemplate t;

    const auto id = ValueJson::decodeUuid(object.value(u"id"));
    if (!id)
        return fail("id");
    t.id = *id;
    if (!object.value(u"name").isString())
        return fail("name");
    t.name = object.value(u"name").toString();
    auto savedAt = dateFrom(object.value(u"savedAt"), dates);
    if (!savedAt)
        return fail("savedAt");
    t.savedAt = *savedAt;
    auto sourceMode = SourceMode::fromJson(object.value(u"sourceMode"));
    if (!sourceMode)
        return fail("sourceMode");
    t.sourceMode = *sourceMode;
    auto targets = TargetLang::listFromJson(object.value(u"targets"));
    if (!targets)
        return fail("targets");
    t.targets = *targets;
    auto style = SubtitleStyle::fromJson(object.value(u"style"));
    if (!style)
        return fail("style");
    t.style = *style;
    // One display that cannot be decoded fails the list, and the error then names "displays"
    // without saying which element it was.
    auto displays = ValueJson::decodeList<DisplayConfig>(object.value(u"displays"), DisplayConfig::fromJson);
    if (!displays)
        return fail("displays");
    t.displays = *displays;
    auto packs = ValueJson::decodeStrings(object.value(u"enabledPacks"));
    if (!packs)
        return fail("enabledPacks");
    t.enabledPacks = *packs;

    const QJsonValue language = object.value(u"language");
    // A missing key and an explicit null both mean no language. A value of another type, such as a
    // number, fails the template instead of being ignored; extraTracks below follows the same
    // rule.
    if (language.isString())
        t.language = language.toString();
    else if (!language.isUndefined() && !language.isNull())
        return fail("language");
    const QJsonValue tracks = object.value(u"extraTracks");
    if (!tracks.isUndefined() && !tracks.isNull()) {
        auto decoded = ValueJson::decodeList<InputTrack>(tracks, InputTrack::fromJson);
        if (!decoded)
            return fail("extraTracks");
        t.extraTracks = *decoded;
    }
    return t;
}

QByteArray ProTemplate::fileData() const
{
    // The date form must stay the one fromFileData() asks for, since the reader of ISO text
    // refuses numbers and the other reader refuses text.
    return Json::write(toJson(DateForm::Iso8601), Json::Format::Pretty, true);
}

std::optional<ProTemplate> ProTemplate::fromFileData(const QByteArray& data, QString* reason)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError) {
        if (reason)
            *reason = error.errorString();
        return std::nullopt;
    }
    // A document whose root is an array is passed on as a null value, so fromJson() reports "not a
    // JSON object" through the same reason.
    std::optional<ProTemplate> read =
        fromJson(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(), DateForm::Iso8601, reason);
    if (!read)
        return std::nullopt;
    // A file may come from elsewhere: choices this version does not know are
    // refused rather than passed on to the screens and pages.
    const QString unknown = unknownChoice(*read);
    // This check belongs to files only. fromJson() alone accepts any text as an alignment, so a
    // template read from the settings store may hold a word that a file may not.
    if (!unknown.isEmpty()) {
        if (reason)
            *reason = unknown;
        return std::nullopt;
    }
    return read;
}

QString ProTemplate::unknownChoice(const ProTemplate& t)
{
    // A new alignment or vertical word must be added to these lists too, or files that use it are
    // refused.
    static const QStringList alignments{QStringLiteral("center"), QStringLiteral("leading")};
    static const QStringList verticals{QStringLiteral("top"), QStringLiteral("center"), QStringLiteral("bottom")};
    if (!alignments.contains(t.style.alignment))
        return QStringLiteral("style.alignment");
    if (!verticals.contains(t.style.vertical))
        return QStringLiteral("style.vertical");
    // The shared style is checked before the displays, so its fault is the one named when both
    // have one. The index counts from 0: a bad alignment in the second display gives
    // "displays[1].alignment".
    for (qsizetype i = 0; i < t.displays.size(); ++i) {
        const DisplayConfig& d = t.displays[i];
        // A display without its own alignment or vertical position is skipped, as there is nothing
        // to check.
        if (d.alignment && !alignments.contains(*d.alignment))
            return QStringLiteral("displays[%1].alignment").arg(i);
        if (d.vertical && !verticals.contains(*d.vertical))
            return QStringLiteral("displays[%1].vertical").arg(i);
    }
    return {};
}
