#pragma once

#include "text/Glossary.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Picks the glossary terms likely to matter to one sentence: terms written in
// it first, then terms whose Latin sound occurs in the sentence's sound (so a
// term written with other characters of the same sound is found too). An
// immutable value, rebuilt whole when the glossary changes.
class GlossaryIndex {
public:
    GlossaryIndex() = default;
    // Indexes the terms in order; terms without forms are left out.
    explicit GlossaryIndex(const QList<GlossaryTerm>& terms);
    // The same index, with the lowered forms and sound keys of every term
    // `previous` holds unchanged (same id, source and translations) taken
    // from it: a sound key costs a transliteration, and after an edit of a
    // large glossary nearly every term is one the previous index has.
    // Once `stop` is requested the indexing ends early: the index then holds
    // only the terms before, and is meant to be dropped.
    GlossaryIndex(const QList<GlossaryTerm>& terms, const GlossaryIndex& previous, std::stop_token stop = {});

    // Up to `limit` terms: written matches first, then sound matches, each
    // group in glossary order. An empty sentence gives the first `limit`
    // indexed terms; a limit below 1 gives none.
    QList<GlossaryTerm> relevant(const QString& sentence, int limit) const;

    // The Latin sound key of a text: transliterated to Latin, marks removed,
    // lower-cased, only ASCII letters and digits kept («苹果手机» →
    // «pingguoshouji»).
    static QString sound(const QString& text);

    int count() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }

private:
    struct Entry {
        GlossaryTerm term;
        QStringList lowers;  // the term's forms, lower-cased
        QStringList sounds;  // the sound key of each form
    };
    // Text (a lowered form or a sound key) → the entries that have it, in
    // order; and the lengths of those texts. A query looks up each substring of
    // the sentence of those lengths instead of testing every entry.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>{}(s); }
    };
    using Lookup = std::unordered_map<std::u16string, std::vector<int>, TextHash, std::equal_to<>>;
    static void add(Lookup& lookup, std::set<qsizetype>& lengths, const QString& text, int entry);
    static std::vector<bool> matches(const Lookup& lookup, const std::set<qsizetype>& lengths, const QString& text,
                                     qsizetype entries);

    QList<Entry> m_entries;
    Lookup m_forms;
    std::set<qsizetype> m_formLengths;
    Lookup m_sounds;  // sound keys of 4 or more letters only
    std::set<qsizetype> m_soundLengths;
};
