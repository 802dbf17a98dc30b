#include "GlossaryIndex.h"

#include "base/Text.h"

// Sound keys shorter than this never match by sound: too many sentences
// contain them by chance.
static constexpr qsizetype minimumSoundLength = 4;

GlossaryIndex::GlossaryIndex(const QList<GlossaryTerm>& terms)
{
    for (const GlossaryTerm& term : terms) {
        const QStringList forms = term.forms();
        if (forms.isEmpty())
            continue;
        Entry entry{term, {}, {}};
        for (const QString& form : forms) {
            entry.lowers.append(Text::lower(form));
            entry.sounds.append(sound(form));
        }
        m_entries.append(std::move(entry));
    }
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

    const QString lowered = Text::lower(sentence);
    QList<bool> taken(m_entries.size(), false);
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        for (const QString& form : m_entries[i].lowers) {
            if (lowered.contains(form)) {
                found.append(m_entries[i].term);
                taken[i] = true;
                if (found.size() >= limit)
                    return found;
                break;
            }
        }
    }

    const QString heard = sound(sentence);
    if (heard.isEmpty())
        return found;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (taken[i])
            continue;
        for (const QString& key : m_entries[i].sounds) {
            if (key.size() >= minimumSoundLength && heard.contains(key)) {
                found.append(m_entries[i].term);
                if (found.size() >= limit)
                    return found;
                break;
            }
        }
    }
    return found;
}
