/*
 * Finds the glossary terms a sentence contains, by spelling and by sound. The constructor gives
 * each kept term a position in m_entries and passes its lower-cased forms and sound keys through
 * add(), which files them under that position in two tables. relevant() puts the sentence through
 * the same lowering and the same sound(), then lets matches() look up its substrings in those
 * tables. The tables hold bare positions, so entries must be appended in the order they are
 * numbered and not moved afterwards.
 */
#include "text/GlossaryIndex.h"

#include "base/Text.h"

#include <QHash>

// Sound keys shorter than this never match by sound: too many sentences
// contain them by chance.
static constexpr qsizetype minimumSoundLength = 4;

GlossaryIndex::GlossaryIndex(const QList<GlossaryTerm>& terms)
    : GlossaryIndex(terms, GlossaryIndex())
{
}

GlossaryIndex::GlossaryIndex(const QList<GlossaryTerm>& terms, const GlossaryIndex& previous, std::stop_token stop)
{
    // The previous entries by their term's id (the first of an id).
    QHash<QUuid, qsizetype> known;
    known.reserve(previous.m_entries.size());
    // Runs backwards because insert() overwrites: of several entries with one id, the first is
    // written last and stays.
    for (qsizetype i = previous.m_entries.size() - 1; i >= 0 && !stop.stop_requested(); --i)
        known.insert(previous.m_entries[i].term.id, i);
    m_entries.reserve(terms.size());
    for (const GlossaryTerm& term : terms) {
        if (stop.stop_requested())
            return;
        // The position this entry will have. A term without forms is skipped before anything is
        // filed, so the next term takes the same number and the tables stay in step with
        // m_entries.
        const int index = int(m_entries.size());
        Entry entry{term, {}, {}};
        const auto it = known.constFind(term.id);
        const Entry* same = it == known.cend() ? nullptr : &previous.m_entries[*it];
        // Just the derived texts are reused. The term itself comes from the new list, so a change
        // in its other fields still arrives.
        if (same && same->term.source == term.source && same->term.translations == term.translations) {
            entry.lowers = same->lowers;
            entry.sounds = same->sounds;
        } else {
            const QStringList forms = term.forms();
            if (forms.isEmpty())
                continue;
            for (const QString& form : forms) {
                entry.lowers.append(Text::lower(form));
                entry.sounds.append(sound(form));
            }
        }
        for (qsizetype k = 0; k < entry.lowers.size(); ++k) {
            add(m_forms, m_formLengths, entry.lowers[k], index);
            // lowers and sounds run in parallel, one pair per form. "AI" has the two-letter sound
            // key "ai" and can match by spelling alone.
            if (entry.sounds[k].size() >= minimumSoundLength)
                add(m_sounds, m_soundLengths, entry.sounds[k], index);
        }
        m_entries.append(std::move(entry));
    }
}

void GlossaryIndex::add(Lookup& lookup, std::set<qsizetype>& lengths, const QString& text, int entry)
{
    if (text.isEmpty())
        return;
    std::vector<int>& entries = lookup[std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()))];
    // Positions arrive in ascending order, so comparing with the last one is enough to keep a term
    // with the forms "Apple" and "APPLE" from being listed twice.
    if (entries.empty() || entries.back() != entry)
        entries.push_back(entry);
    lengths.insert(text.size());
}

// Which entries have a text that occurs in `text` as a substring.
std::vector<bool> GlossaryIndex::matches(const Lookup& lookup, const std::set<qsizetype>& lengths, const QString& text,
                                         qsizetype entries)
{
    std::vector<bool> found(size_t(entries), false);
    const std::u16string_view view(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
    // The set is sorted, so the first length beyond the text ends the search. Lengths 3 and 5 in a
    // text of 10 units cost 8 + 6 = 14 lookups, however many terms there are.
    for (const qsizetype length : lengths) {
        if (length > text.size())
            break;
        for (qsizetype at = 0; at + length <= text.size(); ++at) {
            const auto it = lookup.find(view.substr(size_t(at), size_t(length)));
            if (it == lookup.end())
                continue;
            for (const int entry : it->second)
                found[size_t(entry)] = true;
        }
    }
    return found;
}

QString GlossaryIndex::sound(const QString& text)
{
    QString latin = Text::transform(QStringLiteral("Any-Latin"), text);
    if (latin.isEmpty())
        latin = text;
    QString plain = Text::stripMarks(latin);
    if (plain.isEmpty())
        plain = latin;
    QString key;
    key.reserve(plain.size());
    // Spaces and punctuation vanish here, so a sound match may run across word gaps.
    for (const QChar c : Text::lower(plain)) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            key += c;
    }
    return key;
}

QList<GlossaryTerm> GlossaryIndex::relevant(const QString& sentence, int limit) const
{
    QList<GlossaryTerm> found;
    if (m_entries.isEmpty() || limit < 1)
        return found;
    if (sentence.isEmpty()) {
        for (qsizetype i = 0; i < m_entries.size() && found.size() < limit; ++i)
            found.append(m_entries[i].term);
        return found;
    }

    // Pass 1: terms written in the sentence, in glossary order.
    const std::vector<bool> written = matches(m_forms, m_formLengths, Text::lower(sentence), m_entries.size());
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (written[size_t(i)]) {
            found.append(m_entries[i].term);
            if (found.size() >= limit)
                return found;
        }
    }

    // Pass 2: terms whose sound occurs in the sentence's sound.
    const QString heard = sound(sentence);
    if (heard.isEmpty())
        return found;
    const std::vector<bool> sounding = matches(m_sounds, m_soundLengths, heard, m_entries.size());
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        // Terms of the first pass are left out, or they would be listed twice.
        if (sounding[size_t(i)] && !written[size_t(i)]) {
            found.append(m_entries[i].term);
            if (found.size() >= limit)
                return found;
        }
    }
    return found;
}
