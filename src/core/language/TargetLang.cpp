/*
 * Holds the fixed language catalogue and answers what a code is called, how it is written, whether
 * it can be spoken and which entry a loosely written code means. The constexpr rows are turned
 * once into shared tables that the lookups then only read. There are two ways in: an exact,
 * case-sensitive one for codes stored as JSON, and a tolerant one that normalises the code and
 * tries it whole before falling back to its base. Chinese is handled apart, because the source
 * codes "zh" and "yue" are not catalogue codes and Traditional text is made from Simplified.
 */
#include "language/TargetLang.h"

#include "base/Text.h"

#include <QJsonArray>

namespace {

// Plain pointers and flags keep the catalogue constexpr; the strings are UTF-8 and become QStrings
// only when Tables is built. Row order matters: it is the order of the public lists, and the first
// match wins in the searches below.
struct Row {
    const char* code;
    const char* title;
    const char* shortLabel;
    bool rtl;
    bool speech;
    // Unlisted rows are still known to fromRawValue() and matchAny(), but match() and allCases()
    // leave them out.
    bool listed;
};

// The catalogue, in order. The titles are native names and are never localised.
constexpr Row rows[] = {
    {"zh-Hans", "中文（简体）", "中", false, true, true},
    {"zh-Hant", "中文（繁體）", "繁", false, true, true},
    {"en", "English", "EN", false, true, true},
    {"ja", "日本語", "日", false, true, true},
    {"ko", "한국어", "韩", false, true, true},
    {"fr", "Français", "FR", false, false, true},
    {"de", "Deutsch", "DE", false, false, true},
    {"es", "Español", "ES", false, false, true},
    {"pt-BR", "Português", "PT", false, false, true},
    {"it", "Italiano", "IT", false, false, true},
    {"nl", "Nederlands", "NL", false, false, true},
    {"ru", "Русский", "RU", false, false, true},
    {"uk", "Українська", "UK", false, false, true},
    {"pl", "Polski", "PL", false, false, true},
    {"tr", "Türkçe", "TR", false, false, true},
    {"ar", "العربية", "AR", true, false, true},
    {"hi", "हिन्दी", "HI", false, false, true},
    {"th", "ไทย", "TH", false, false, true},
    {"vi", "Tiếng Việt", "VI", false, false, true},
    {"id", "Bahasa Indonesia", "ID", false, false, true},
    {"ms", "Bahasa Melayu", "MS", false, false, false},
    {"da", "Dansk", "DA", false, false, false},
    {"sv", "Svenska", "SV", false, false, false},
    {"nb", "Norsk bokmål", "NB", false, false, false},
    {"fi", "Suomi", "FI", false, false, false},
    {"cs", "Čeština", "CS", false, false, false},
    {"sk", "Slovenčina", "SK", false, false, false},
    {"el", "Ελληνικά", "EL", false, false, false},
    {"hu", "Magyar", "HU", false, false, false},
    {"ro", "Română", "RO", false, false, false},
    {"bg", "Български", "BG", false, false, false},
    {"hr", "Hrvatski", "HR", false, false, false},
    {"sl", "Slovenščina", "SL", false, false, false},
    {"et", "Eesti", "ET", false, false, false},
    {"lv", "Latviešu", "LV", false, false, false},
    {"lt", "Lietuvių", "LT", false, false, false},
    {"mt", "Malti", "MT", false, false, false},
    {"he", "עברית", "HE", true, false, false},
    {"fa", "فارسی", "FA", true, false, false},
    {"ur", "اردو", "UR", true, false, false},
    {"bn", "বাংলা", "BN", false, false, false},
    {"ta", "தமிழ்", "TA", false, false, false},
    {"te", "తెలుగు", "TE", false, false, false},
    {"mr", "मराठी", "MR", false, false, false},
    {"gu", "ગુજરાતી", "GU", false, false, false},
    {"pa", "ਪੰਜਾਬੀ", "PA", false, false, false},
    {"ne", "नेपाली", "NE", false, false, false},
    {"si", "සිංහල", "SI", false, false, false},
    {"my", "မြန်မာ", "MY", false, false, false},
    {"km", "ខ្មែរ", "KM", false, false, false},
    {"lo", "ລາວ", "LO", false, false, false},
    {"fil", "Filipino", "FIL", false, false, false},
    {"jv", "Basa Jawa", "JV", false, false, false},
    {"kk", "Қазақ тілі", "KK", false, false, false},
    {"uz", "Oʻzbekcha", "UZ", false, false, false},
    {"mn", "Монгол", "MN", false, false, false},
    {"az", "Azərbaycanca", "AZ", false, false, false},
};

// Brings locale spellings to one form for comparison with lowerCodes, so "pt_BR" and "PT-br" both
// become "pt-br".
QString normalized(const QString& code)
{
    QString s = code;
    s.replace(u'_', u'-');
    return Text::lower(s);
}

// The first non-empty part between "-" signs; the text itself when it has none.
QString baseOf(const QString& s)
{
    // Empty parts are skipped, so "-en" still gives "en"; a lone "-" leaves no parts and comes
    // back as it is.
    const QStringList parts = s.split(u'-', Qt::SkipEmptyParts);
    return parts.isEmpty() ? s : parts.first();
}

// Built once on first use (thread-safe static initialisation), immutable after.
struct Tables {
    QList<LangInfo> catalog;
    // Positions rather than pointers, because catalog may move its elements while it grows.
    QHash<QString, qsizetype> index;   // code → position in catalog
    QList<TargetLang> allCases;
    QList<TargetLang> allKnown;
    QList<TargetLang> speechLanguages;
    // Lower-cased codes and their bases, parallel to catalog, for matching.
    QStringList lowerCodes;
    // A base is the part before the first "-", so the row "pt-BR" has "pt-br" in lowerCodes and
    // "pt" here.
    QStringList lowerBases;

    Tables()
    {
        for (const Row& r : rows) {
            LangInfo info{QString::fromUtf8(r.code), QString::fromUtf8(r.title), QString::fromUtf8(r.shortLabel),
                          r.rtl, r.speech, r.listed};
            // The insert must come before the append: at that moment catalog.size() is the
            // position the row is about to take.
            index.insert(info.code, catalog.size());
            catalog.append(info);
            lowerCodes.append(Text::lower(info.code));
            lowerBases.append(baseOf(lowerCodes.last()));
        }
        for (const LangInfo& info : catalog) {
            allKnown.append(TargetLang(info.code));
            if (info.listed) {
                allCases.append(TargetLang(info.code));
                // Nested under `listed`, so a row with speech that is not offered as a target
                // would stay out of speechLanguages.
                if (info.speech)
                    speechLanguages.append(TargetLang(info.code));
            }
        }
    }

    // Exact lookup, null for an unknown code. The pointer goes into the static tables, so callers
    // may read it without copying the row.
    const LangInfo* find(const QString& code) const
    {
        const auto it = index.constFind(code);
        return it == index.constEnd() ? nullptr : &catalog[*it];
    }
};

const Tables& tables()
{
    static const Tables t;
    return t;
}

// The first row (listed rows only when `listedOnly`) whose lower-cased code equals s.
std::optional<TargetLang> firstWithCode(const QString& s, bool listedOnly)
{
    // A plain scan over a few dozen rows; the parallel lists must stay the same length as catalog,
    // since one index reads them all.
    const Tables& t = tables();
    for (qsizetype i = 0; i < t.catalog.size(); ++i)
        if ((!listedOnly || t.catalog[i].listed) && t.lowerCodes[i] == s)
            return TargetLang(t.catalog[i].code);
    return std::nullopt;
}

// The first row whose lower-cased code has the same base as s.
std::optional<TargetLang> firstWithBase(const QString& s, bool listedOnly)
{
    const Tables& t = tables();
    // s must already be normalised, as it is compared with lower-cased bases. Here "en-gb" has
    // base "en" and finds the row "en".
    const QString base = baseOf(s);
    for (qsizetype i = 0; i < t.catalog.size(); ++i)
        if ((!listedOnly || t.catalog[i].listed) && t.lowerBases[i] == base)
            return TargetLang(t.catalog[i].code);
    return std::nullopt;
}

} // namespace

std::optional<TargetLang> TargetLang::fromRawValue(const QString& code)
{
    if (!tables().find(code))
        return std::nullopt;
    return TargetLang(code);
}

const QList<LangInfo>& TargetLang::catalog() { return tables().catalog; }
const QList<TargetLang>& TargetLang::allCases() { return tables().allCases; }
const QList<TargetLang>& TargetLang::allKnown() { return tables().allKnown; }
const QList<TargetLang>& TargetLang::speechLanguages() { return tables().speechLanguages; }

LangInfo TargetLang::info() const
{
    if (const LangInfo* row = tables().find(rawValue_))
        return *row;
    // An unknown code stands in for its own title and counts as listed, left to right and without
    // speech.
    return LangInfo{rawValue_, rawValue_, Text::upper(rawValue_), false, false, true};
}

QString TargetLang::title() const
{
    const LangInfo* row = tables().find(rawValue_);
    return row ? row->title : rawValue_;
}

QString TargetLang::shortLabel() const
{
    const LangInfo* row = tables().find(rawValue_);
    return row ? row->shortLabel : Text::upper(rawValue_);
}

bool TargetLang::isRTL() const
{
    const LangInfo* row = tables().find(rawValue_);
    return row && row->rtl;
}

bool TargetLang::canSpeak() const
{
    const LangInfo* row = tables().find(rawValue_);
    return row && row->speech;
}

bool TargetLang::isCompactScript() const
{
    return rawValue_ == u"zh-Hans" || rawValue_ == u"zh-Hant" || rawValue_ == u"ja" || rawValue_ == u"th";
}

TargetLang TargetLang::engineTarget() const
{
    // Both Chinese targets therefore share one translation; toTraditional() converts its result
    // for "zh-Hant".
    return *this == zhHant ? zhHans : *this;
}

bool TargetLang::isIdentity(const QString& source) const
{
    // Both "zh" and "yue" count as already Simplified, so such a sentence needs no translation
    // into this target.
    if (*this == zhHans)
        return isChinese(source);
    // Even a Chinese source is not identical to Traditional, because its text still has to be
    // converted.
    if (*this == zhHant)
        return false;
    // Equality comes before match(), which knows only listed rows: for the unlisted target "sv",
    // the source "sv" is identical but "sv-SE" is not.
    if (source == rawValue_)
        return true;
    if (source.isEmpty() || isChinese(source))
        return false;
    // Accepts regional forms of a listed target, so "en-US" is identical to "en".
    return match(source) == *this;
}

std::optional<TargetLang> TargetLang::match(const QString& code)
{
    const QString s = normalized(code);
    // Chinese is settled before the general search, where the base "zh" would give the first row,
    // Simplified, even for "zh-TW". A script tag or a Taiwan, Hong Kong or Macao region selects
    // Traditional; "zh" and "zh-SG" give Simplified.
    if (s.startsWith(u"zh")) {
        const bool traditional = s.contains(u"hant") || s.endsWith(u"-tw") || s.endsWith(u"-hk") || s.endsWith(u"-mo");
        return traditional ? zhHant : zhHans;
    }
    if (auto exact = firstWithCode(s, true))
        return exact;
    // A region without a row of its own falls back to its language: "pt-PT" has no exact row, so
    // its base "pt" finds "pt-BR".
    return firstWithBase(s, true);
}

std::optional<TargetLang> TargetLang::matchAny(const QString& code)
{
    // Listed rows win over unlisted ones, so this agrees with match() wherever match() has an
    // answer.
    if (auto listed = match(code))
        return listed;
    QString s = normalized(code);
    // These two codes have no row of their own, so they are mapped to the rows that stand for
    // them.
    if (s == u"tl")
        s = QStringLiteral("fil");
    else if (s == u"no")
        s = QStringLiteral("nb");
    if (auto exact = firstWithCode(s, false))
        return exact;
    return firstWithBase(s, false);
}

std::optional<QString> TargetLang::sourceLanguage(const QString& source)
{
    if (isChinese(source))
        return zhHans.language();
    // These codes are already the identifiers wanted, so the search is skipped.
    if (source == u"en" || source == u"ja" || source == u"ko")
        return source;
    if (source.isEmpty())
        return std::nullopt;
    // The catalogue's spelling is returned, not the caller's: "pt" becomes "pt-BR".
    if (auto lang = matchAny(source))
        return lang->language();
    return std::nullopt;
}

std::optional<TargetLang> TargetLang::fromJson(const QJsonValue& value, QString* error)
{
    if (!value.isString()) {
        if (error)
            *error = QStringLiteral("语言代码应为文本");
        return std::nullopt;
    }
    const QString code = value.toString();
    // No tolerant matching for stored data: "EN" or "en-US" is refused although match() would
    // accept it.
    auto lang = fromRawValue(code);
    if (!lang && error)
        *error = QStringLiteral("未知语言代码 ") + code;
    return lang;
}

std::optional<QList<TargetLang>> TargetLang::listFromJson(const QJsonValue& value, QString* error)
{
    if (!value.isArray()) {
        if (error)
            *error = QStringLiteral("语言列表应为数组");
        return std::nullopt;
    }
    QList<TargetLang> list;
    for (const QJsonValue& item : value.toArray()) {
        // The first bad element ends the decoding, and `error` describes that element. An empty
        // array is valid and gives an empty list, which differs from nothing.
        auto lang = fromJson(item, error);
        if (!lang)
            return std::nullopt;
        list.append(*lang);
    }
    return list;
}

Json::Value TargetLang::listToJson(const QList<TargetLang>& list)
{
    std::vector<Json::Value> items;
    items.reserve(list.size());
    for (const TargetLang& lang : list)
        items.push_back(lang.toJson());
    return Json::Value::array(std::move(items));
}

QString sourceLabel(const QString& source)
{
    // Source codes are not catalogue codes: "zh" and "yue" have no row, so the badges are spelled
    // out here. Other codes are upper-cased, "fr" giving "FR".
    if (source == u"zh")
        return QStringLiteral("中");
    if (source == u"yue")
        return QStringLiteral("粤");
    if (source == u"en")
        return QStringLiteral("EN");
    if (source == u"ja")
        return QStringLiteral("日");
    if (source == u"ko")
        return QStringLiteral("韩");
    return Text::upper(source);
}

bool isChinese(const QString& source)
{
    // Exact comparison: target codes such as "zh-Hans" and other spellings such as "ZH" are not
    // matched.
    return source == u"zh" || source == u"yue";
}

QString toTraditional(const QString& text)
{
    const QString converted = Text::transform(QStringLiteral("Hans-Hant"), text);
    return converted.isEmpty() ? text : converted;
}
