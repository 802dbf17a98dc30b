#pragma once

#include "base/ChunkedList.h"
#include "base/Json.h"
#include "language/TargetLang.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// One domain term of the glossary: the operator's spelling plus its texts in
// other languages.
class GlossaryTerm {
public:
    // Language code to the term's text in that language. Keys are not
    // checked against the language catalogue; an empty value counts as no
    // translation. Ordered by code (code-point order).
    using Translations = QMap<QString, QString>;

    // A new term with a new random id.
    explicit GlossaryTerm(const QString& source = {}, const Translations& translations = {});

    QUuid id;
    QString source;          // as written by the operator, never trimmed on storage
    Translations translations;

    // The term's own non-empty text for `target`; "zh-Hant" falls back to the
    // "zh-Hans" entry converted to Traditional characters. Nothing otherwise.
    std::optional<QString> translation(const TargetLang& target) const;
    std::optional<QString> translation(const QString& targetCode) const { return translation(TargetLang(targetCode)); }

    // Every distinct spelling: the source, then the translations by ascending
    // language code; trimmed of horizontal space, empty ones and case-blind
    // repeats dropped, letter case kept.
    QStringList forms() const;

    // What a translation into `target` must show for this term, or nothing
    // when the glossary has nothing to impose.
    std::optional<QString> output(const TargetLang& target) const;
    std::optional<QString> output(const QString& targetCode) const { return output(TargetLang(targetCode)); }

    // At least one letter and no scalar above U+024F.
    static bool isLatinScript(const QString& text);

    Json::Value toJson() const;
    // Strict: "id", "source" and "translations" are required; a wrong type or an
    // id that is not a UUID fails. `error` (optional) receives the reason.
    static std::optional<GlossaryTerm> fromJson(const QJsonObject& object, QString* error = nullptr);

    friend bool operator==(const GlossaryTerm& a, const GlossaryTerm& b)
    {
        return a.id == b.id && a.source == b.source && a.translations == b.translations;
    }
};

// A recognition correction: the recogniser writes `wrong`, the subtitle shows
// `right` (which may be empty to delete the text).
class Correction {
public:
    // A new correction with a new random id.
    explicit Correction(const QString& wrong = {}, const QString& right = {});

    QUuid id;
    QString wrong;
    QString right;

    Json::Value toJson() const;
    static std::optional<Correction> fromJson(const QJsonObject& object, QString* error = nullptr);

    friend bool operator==(const Correction& a, const Correction& b)
    {
        return a.id == b.id && a.wrong == b.wrong && a.right == b.right;
    }
};

// The terms of a glossary. A glossary of tens of thousands of terms is copied
// at every edit (the stored setting, the rebuild on a worker), so its terms are
// kept in shared chunks: an edit copies only the chunk of the term it changes.
using GlossaryTerms = ChunkedList<GlossaryTerm>;

// The operator's terms and corrections. Order matters: earlier entries win
// when glossaries are merged and are numbered first when terms are shielded.
class Glossary {
public:
    Glossary() = default;
    Glossary(GlossaryTerms terms, QList<Correction> corrections = {})
        : terms(std::move(terms)), corrections(std::move(corrections)) {}

    GlossaryTerms terms;
    QList<Correction> corrections;

    bool isEmpty() const { return terms.isEmpty() && corrections.isEmpty(); }

    // One glossary from several, earlier ones first: a term is dropped when its
    // source is empty or its lower-cased source was already seen; likewise a
    // correction by its lower-cased `wrong`.
    static Glossary merged(const QList<Glossary>& glossaries);

    // {"terms": [...], "corrections": [...]}; both keys are required on reading.
    Json::Value toJson() const;
    static std::optional<Glossary> fromJson(const QJsonObject& object, QString* error = nullptr);
    // Compact JSON text, and its strict reading (syntax errors fail too).
    QByteArray encoded() const;
    static std::optional<Glossary> decode(const QByteArray& json, QString* error = nullptr);

    friend bool operator==(const Glossary& a, const Glossary& b)
    {
        return a.terms == b.terms && a.corrections == b.corrections;
    }
};

size_t qHash(const GlossaryTerm& term, size_t seed = 0);
size_t qHash(const Correction& correction, size_t seed = 0);
size_t qHash(const Glossary& glossary, size_t seed = 0);
