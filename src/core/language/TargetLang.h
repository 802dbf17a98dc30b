#pragma once

#include "base/Json.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

// One row of the language catalogue.
struct LangInfo {
    QString code;   // also the TargetLang raw value
    QString title;  // native name, the same in every interface language
    QString shortLabel;
    bool rtl = false;
    bool speech = false;   // recognised by the built-in recogniser
    bool listed = true;    // offered as a translation target

    bool operator==(const LangInfo&) const = default;
};

// A translation target or display language, named by its catalogue code.
// Compared and hashed by its code; encoded as a bare JSON string.
class TargetLang {
public:
    // Unchecked: keeps any code. Lookups on a code outside the catalogue give
    // the fallbacks (title = the code, short label = the code upper-cased, …).
    // Use fromRawValue() for text that comes from outside.
    explicit TargetLang(QString rawValue = QString()) : rawValue_(std::move(rawValue)) {}

    // Exactly (case-sensitively) one of the catalogue codes, else nothing.
    static std::optional<TargetLang> fromRawValue(const QString& code);

    static const TargetLang zhHans;
    static const TargetLang zhHant;
    static const TargetLang en;
    static const TargetLang ja;
    static const TargetLang ko;

    // Every catalogue row, in catalogue order (57 rows).
    static const QList<LangInfo>& catalog();
    // The listed rows' codes: the translation targets the settings offer.
    static const QList<TargetLang>& allCases();
    // Every catalogue code in catalogue order.
    static const QList<TargetLang>& allKnown();
    // The listed targets the built-in recogniser speaks.
    static const QList<TargetLang>& speechLanguages();

    const QString& rawValue() const { return rawValue_; }
    const QString& id() const { return rawValue_; }

    LangInfo info() const;
    QString title() const;
    QString shortLabel() const;
    bool isRTL() const;
    bool canSpeak() const;
    bool isCompactScript() const;   // written without spaces between words
    // The language handed to the translation service: Traditional Chinese is
    // made from the Simplified result, so "zh-Hant" gives "zh-Hans".
    TargetLang engineTarget() const;
    // The locale language identifier (BCP 47) of this code.
    QString language() const { return rawValue_; }

    // True when a sentence recognised with `source` already is in this language.
    bool isIdentity(const QString& source) const;

    // The listed target a free-form locale or language code means, if any.
    static std::optional<TargetLang> match(const QString& code);
    // The same over the whole catalogue (listed or not).
    static std::optional<TargetLang> matchAny(const QString& code);
    // The locale language identifier the translation service is told for a
    // recognised source code; nothing for the empty code or an unknown one.
    static std::optional<QString> sourceLanguage(const QString& source);

    // JSON: the code as a string. Decoding fails for anything but a catalogue
    // code; `error` then reads "未知语言代码 <code>" (or names the wrong type).
    Json::Value toJson() const { return Json::Value(rawValue_); }
    static std::optional<TargetLang> fromJson(const QJsonValue& value, QString* error = nullptr);
    // A list decodes only when every element does.
    static std::optional<QList<TargetLang>> listFromJson(const QJsonValue& value, QString* error = nullptr);
    static Json::Value listToJson(const QList<TargetLang>& list);

    bool operator==(const TargetLang& other) const = default;
    auto operator<=>(const TargetLang& other) const { return rawValue_.compare(other.rawValue_) <=> 0; }

private:
    QString rawValue_;
};

// Inline so that they are ready before any static that uses them.
inline const TargetLang TargetLang::zhHans{QStringLiteral("zh-Hans")};
inline const TargetLang TargetLang::zhHant{QStringLiteral("zh-Hant")};
inline const TargetLang TargetLang::en{QStringLiteral("en")};
inline const TargetLang TargetLang::ja{QStringLiteral("ja")};
inline const TargetLang TargetLang::ko{QStringLiteral("ko")};

inline size_t qHash(const TargetLang& lang, size_t seed = 0) { return qHash(lang.rawValue(), seed); }

template <>
struct std::hash<TargetLang> {
    size_t operator()(const TargetLang& lang) const noexcept { return qHash(lang.rawValue()); }
};

Q_DECLARE_METATYPE(TargetLang)

// The short badge shown before a recognised line: "zh" → "中", "yue" → "粤", …
QString sourceLabel(const QString& source);
// True for the Chinese source codes "zh" and "yue".
bool isChinese(const QString& source);
// Simplified to Traditional Chinese ("Hans-Hant"); the input when that gives nothing.
QString toTraditional(const QString& text);
