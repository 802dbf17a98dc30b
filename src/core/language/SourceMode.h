#pragma once

#include "base/Json.h"

#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// The language spoken into the main input: automatic detection, one of the
// built-in recogniser's languages, or a language other recognisers serve.
// Stored and encoded as its raw text.
class SourceMode {
public:
    enum Value {
        auto_,   // "auto"
        zh,
        yue,
        en,
        ja,
        ko,
        fr,
        de,
        es,
        pt,
        it,
        nl,
        ru,
        uk,
        pl,
        tr,
        ar,
        hi,
        th,
        vi,
        ms,
        indonesian,   // "id"
    };

    constexpr SourceMode(Value v = auto_) : value_(v) {}

    // Exact, case-sensitive match of a raw value; anything else gives nothing.
    static std::optional<SourceMode> fromRawValue(const QString& raw);
    // All 22 modes in order.
    static const QList<SourceMode>& allCases();
    // The modes of the built-in recogniser: auto, zh, yue, en, ja, ko.
    static const QList<SourceMode>& localCases();

    constexpr Value value() const { return value_; }
    constexpr operator Value() const { return value_; }

    QString rawValue() const;
    QString id() const { return rawValue(); }
    // The shown name; "auto", "zh" and "yue" are localised, the rest are native names.
    QString title() const;
    // True for the modes the built-in recogniser does not handle.
    bool needsCloud() const { return value_ > ko; }
    // The language option of the built-in recogniser: the raw value for the
    // built-in modes, "auto" for every other.
    QString senseVoiceCode() const;

    Json::Value toJson() const { return Json::Value(rawValue()); }
    static std::optional<SourceMode> fromJson(const QJsonValue& value);

private:
    Value value_;
};

inline size_t qHash(SourceMode mode, size_t seed = 0) { return qHash(int(mode.value()), seed); }

Q_DECLARE_METATYPE(SourceMode)
