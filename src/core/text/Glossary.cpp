/*
 * Models a glossary of translated terms and of wrong/right corrections, and decides which wording
 * a term calls for in a target language. GlossaryTerm::output() makes that decision: it asks
 * translation() first and then falls back on the script of the source. JSON is written by nested
 * toJson() calls and read through decode(), fromJson() and decodeObjects(), where one bad item
 * rejects the whole glossary. The error pointer travels down the same chain, so the innermost
 * cause is the one reported. merged() folds several glossaries into one, with earlier ones taking
 * precedence.
 */
#include "text/Glossary.h"

#include "base/Text.h"
#include "base/TextSpace.h"

#include <QHashFunctions>
#include <QSet>

#include <unicode/uchar.h>

namespace {

const QString zhHansCode = QStringLiteral("zh-Hans");
const QString enCode = QStringLiteral("en");

// Transforms never fail an operation: an empty result keeps the input.
QString transformed(const QString& id, const QString& text)
{
    const QString out = Text::transform(id, text);
    return out.isEmpty() ? text : out;
}

// True only when every character is a CJK ideograph of the basic block or Extension A. A space,
// kana, a digit or an ideograph from a supplementary plane makes it false.
bool isHanOnly(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const char32_t c : text.toUcs4()) {
        const bool han = (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF);
        if (!han)
            return false;
    }
    return true;
}

bool startsWithUpperCaseLetter(const QString& text)
{
    if (text.isEmpty())
        return false;
    // Looks at the first code point only, so a text that opens with a digit or a quotation mark is
    // not upper case.
    return u_isupper(UChar32(text.toUcs4().front()));
}

// Targets for which a term without its own translation imposes nothing:
// Chinese, Japanese, Thai, Korean and the right-to-left languages.
bool imposesNothing(const TargetLang& target)
{
    static const QSet<QString> codes = {zhHansCode, QStringLiteral("zh-Hant"), QStringLiteral("ja"),
                                        QStringLiteral("th"), QStringLiteral("ko")};
    return codes.contains(target.rawValue()) || target.isRTL();
}

void setError(QString* error, const QString& message)
{
    // The first message wins, which lets an outer level report a general error without covering
    // the precise one. It also means that a caller passing a string that already holds text gets
    // no new message.
    if (error && error->isEmpty())
        *error = message;
}

// Decodes every item of `list` with T::fromJson into `out`; false at the first
// item that is not an object (`notObject` is then the error) or cannot be decoded.
template <typename List>
bool decodeObjects(const QJsonArray& list, List& out, const QString& notObject, QString* error)
{
    using T = typename List::value_type;
    for (const QJsonValue& value : list) {
        if (!value.isObject()) {
            setError(error, notObject);
            return false;
        }
        auto item = T::fromJson(value.toObject(), error);
        if (!item)
            return false;
        // Items decoded before a failure stay in `out`, so the caller has to discard the list when
        // the result is false.
        out.append(std::move(*item));
    }
    return true;
}

// A null id is returned both on failure and for an accepted all-zero id, so the caller must ask
// reader.ok() and not look at the id.
QUuid readId(Json::Reader& reader, QString* error, const char* what)
{
    const QString text = reader.string(u"id");
    if (!reader.ok()) {
        setError(error, QStringLiteral("%1: missing or invalid \"id\"").arg(QLatin1String(what)));
        return {};
    }
    const QUuid id = Json::parseUuid(text);
    // The all-zero UUID is a well-formed id; only text that does not parse fails.
    if (id.isNull() && text != QLatin1String("00000000-0000-0000-0000-000000000000")) {
        // Without this mark the caller's later ok() check would pass and the term or correction
        // would be accepted with a null id.
        reader.fail();
        setError(error, QStringLiteral("%1: \"id\" is not a UUID: %2").arg(QLatin1String(what), text));
    }
    return id;
}

} // namespace

// ---- GlossaryTerm ----

GlossaryTerm::GlossaryTerm(const QString& source, const Translations& translations)
    : id(QUuid::createUuid()), source(source), translations(translations)
{
}

std::optional<QString> GlossaryTerm::translation(const TargetLang& target) const
{
    const QString own = translations.value(target.rawValue());
    if (!own.isEmpty())
        return own;
    // Traditional Chinese may borrow the Simplified translation by converting its script. The
    // reverse does not happen: a term with only a zh-Hant translation has none for zh-Hans here.
    if (target == TargetLang::zhHant) {
        const QString simplified = translations.value(zhHansCode);
        if (!simplified.isEmpty())
            return transformed(QStringLiteral("Hans-Hant"), simplified);
    }
    return std::nullopt;
}

// Collects the distinct spellings of the term in all its languages, the source first. Duplicates
// are found by lower-cased text but the first spelling is kept: source "Grace" with translations
// "grace" and "恩典" gives "Grace" and "恩典".
QStringList GlossaryTerm::forms() const
{
    QStringList result;
    QSet<QString> seen;
    auto consider = [&](const QString& candidate) {
        const QString trimmed = TextSpace::trimHorizontal(candidate);
        if (trimmed.isEmpty())
            return;
        const QString key = Text::lower(trimmed);
        if (seen.contains(key))
            return;
        seen.insert(key);
        result.append(trimmed);
    };
    consider(source);
    for (auto it = translations.cbegin(); it != translations.cend(); ++it)
        consider(it.value());
    return result;
}

bool GlossaryTerm::isLatinScript(const QString& text)
{
    bool letter = false;
    for (const char32_t c : text.toUcs4()) {
        // U+024F ends the Latin Extended-B block. "Zoë" passes, but a typographic apostrophe
        // (U+2019) already makes the text non-Latin.
        if (c > 0x024F)
            return false;
        if (u_isalpha(UChar32(c)))
            letter = true;
    }
    // At least one letter is required, so "2024" or an empty text does not count as Latin.
    return letter;
}

// Tries the rules from the most specific to the most general, and the order matters. An empty
// result means that the term imposes no wording on this target.
std::optional<QString> GlossaryTerm::output(const TargetLang& target) const
{
    if (auto own = translation(target))
        return own;
    const QString src = TextSpace::trimHorizontal(source);
    if (src.isEmpty())
        return std::nullopt;
    // Comes before imposesNothing(), so a Latin source such as "WiFi" is kept as it is even for
    // Chinese, Japanese or right-to-left targets.
    if (isLatinScript(src))
        return src;
    if (isHanOnly(src)) {
        // The Chinese conversions must also precede imposesNothing(), whose list contains both
        // Chinese codes and would end the search with no result.
        if (target == TargetLang::zhHans)
            return transformed(QStringLiteral("Hant-Hans"), src);
        if (target == TargetLang::zhHant)
            return transformed(QStringLiteral("Hans-Hant"), src);
        // Japanese keeps the Han source only when the English translation starts with a capital:
        // 東京 with "Tokyo" stays 東京, while 恩典 with "grace" goes on and imposes nothing.
        if (target == TargetLang::ja && startsWithUpperCaseLetter(translations.value(enCode)))
            return src;
    }
    if (imposesNothing(target))
        return std::nullopt;
    // For the remaining targets the English translation stands in, so 恩典 with "Grace" gives
    // "Grace". An English entry that is not in Latin script is not used.
    const QString english = translations.value(enCode);
    if (!english.isEmpty() && isLatinScript(english))
        return english;
    return std::nullopt;
}

Json::Value GlossaryTerm::toJson() const
{
    std::vector<Json::Value::Member> texts;
    texts.reserve(size_t(translations.size()));
    for (auto it = translations.cbegin(); it != translations.cend(); ++it)
        texts.emplace_back(it.key(), Json::Value(it.value()));
    return Json::Value::object({
        {QStringLiteral("id"), Json::uuidText(id)},
        {QStringLiteral("source"), source},
        {QStringLiteral("translations"), Json::Value::object(std::move(texts))},
    });
}

std::optional<GlossaryTerm> GlossaryTerm::fromJson(const QJsonObject& object, QString* error)
{
    Json::Reader reader(object);
    GlossaryTerm term;
    term.id = readId(reader, error, "term");
    term.source = reader.string(u"source");
    // Also catches a failure noted by readId(). The message about the id is then kept, because
    // setError() does not replace it with the one about "source".
    if (!reader.ok()) {
        setError(error, QStringLiteral("term: missing or invalid \"source\""));
        return std::nullopt;
    }
    const QJsonObject texts = reader.object(u"translations");
    if (!reader.ok()) {
        setError(error, QStringLiteral("term: missing or invalid \"translations\""));
        return std::nullopt;
    }
    // An empty object is accepted and gives a term without translations. The language codes are
    // not checked, so unknown ones are kept and written out again.
    for (auto it = texts.constBegin(); it != texts.constEnd(); ++it) {
        if (!it.value().isString()) {
            setError(error, QStringLiteral("term: translation \"%1\" is not a string").arg(it.key()));
            return std::nullopt;
        }
        term.translations.insert(it.key(), it.value().toString());
    }
    return term;
}

// ---- Correction ----

Correction::Correction(const QString& wrong, const QString& right)
    : id(QUuid::createUuid()), wrong(wrong), right(right)
{
}

Json::Value Correction::toJson() const
{
    return Json::Value::object({
        {QStringLiteral("id"), Json::uuidText(id)},
        {QStringLiteral("wrong"), wrong},
        {QStringLiteral("right"), right},
    });
}

std::optional<Correction> Correction::fromJson(const QJsonObject& object, QString* error)
{
    Json::Reader reader(object);
    Correction correction;
    correction.id = readId(reader, error, "correction");
    correction.wrong = reader.string(u"wrong");
    correction.right = reader.string(u"right");
    // One check serves all three fields; a bad id keeps its own message from readId().
    if (!reader.ok()) {
        setError(error, QStringLiteral("correction: missing or invalid \"wrong\" or \"right\""));
        return std::nullopt;
    }
    return correction;
}

// ---- Glossary ----

Glossary Glossary::merged(const QList<Glossary>& glossaries)
{
    // The first entry for a key wins as a whole: when "Grace" is in the first glossary and "grace"
    // in the second, the later term is dropped together with its translations, which are not
    // combined. Repeats within one glossary are dropped the same way.
    Glossary result;
    // Terms and corrections have separate key sets, so the same text may appear once as a term's
    // source and once as a correction's wrong form.
    QSet<QString> termKeys, correctionKeys;
    for (const Glossary& glossary : glossaries) {
        for (const GlossaryTerm& term : glossary.terms) {
            // An entry with an empty source, or below with an empty wrong form, is left out of the
            // result.
            if (term.source.isEmpty())
                continue;
            const QString key = Text::lower(term.source);
            if (termKeys.contains(key))
                continue;
            termKeys.insert(key);
            result.terms.append(term);
        }
        for (const Correction& correction : glossary.corrections) {
            if (correction.wrong.isEmpty())
                continue;
            const QString key = Text::lower(correction.wrong);
            if (correctionKeys.contains(key))
                continue;
            correctionKeys.insert(key);
            result.corrections.append(correction);
        }
    }
    return result;
}

Json::Value Glossary::toJson() const
{
    Json::Value termList = Json::Value::array();
    for (const GlossaryTerm& term : terms)
        termList.append(term.toJson());
    Json::Value correctionList = Json::Value::array();
    for (const Correction& correction : corrections)
        correctionList.append(correction.toJson());
    return Json::Value::object({
        {QStringLiteral("terms"), termList},
        {QStringLiteral("corrections"), correctionList},
    });
}

std::optional<Glossary> Glossary::fromJson(const QJsonObject& object, QString* error)
{
    Json::Reader reader(object);
    const QJsonArray termList = reader.array(u"terms");
    const QJsonArray correctionList = reader.array(u"corrections");
    // Both keys must be present, but either array may be empty.
    if (!reader.ok()) {
        setError(error, QStringLiteral("glossary: \"terms\" and \"corrections\" must both be arrays"));
        return std::nullopt;
    }
    Glossary glossary;
    // The corrections are decoded only if all terms were, so with faults in both lists the term's
    // error is reported.
    if (!decodeObjects(termList, glossary.terms, QStringLiteral("glossary: a term is not an object"), error)
        || !decodeObjects(correctionList, glossary.corrections,
                          QStringLiteral("glossary: a correction is not an object"), error))
        return std::nullopt;
    return glossary;
}

QByteArray Glossary::encoded() const
{
    return Json::write(toJson());
}

std::optional<Glossary> Glossary::decode(const QByteArray& json, QString* error)
{
    const auto object = Json::parseObject(json);
    if (!object) {
        setError(error, QStringLiteral("glossary: not a JSON object"));
        return std::nullopt;
    }
    return fromJson(*object, error);
}

// ---- hashing ----

size_t qHash(const GlossaryTerm& term, size_t seed)
{
    seed = qHashMulti(seed, term.id, term.source);
    // Each translation is mixed into the running seed, so the iteration order counts. Terms with
    // equal translations hash alike only if their containers iterate them in the same order.
    for (auto it = term.translations.cbegin(); it != term.translations.cend(); ++it)
        seed = qHashMulti(seed, it.key(), it.value());
    return seed;
}

size_t qHash(const Correction& correction, size_t seed)
{
    return qHashMulti(seed, correction.id, correction.wrong, correction.right);
}

size_t qHash(const Glossary& glossary, size_t seed)
{
    for (const GlossaryTerm& term : glossary.terms)
        seed = qHash(term, seed);
    // Mixing in both sizes between the two loops makes the split between terms and corrections
    // part of the hash. Since the seed is passed from item to item, the order within each list
    // counts as well.
    seed = qHashMulti(seed, glossary.terms.size(), glossary.corrections.size());
    for (const Correction& correction : glossary.corrections)
        seed = qHash(correction, seed);
    return seed;
}
