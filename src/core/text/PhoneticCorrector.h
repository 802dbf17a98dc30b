#pragma once

#include "base/MarkedText.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <stop_token>
#include <utility>

class Words;

// Puts glossary spellings back where the recogniser wrote something that
// sounds like them: Chinese characters with the same (or, in longer terms,
// nearly the same) syllables, and Latin words, katakana or Hangul that sound
// like a Latin-letter term. Built once per glossary change and read-only
// afterwards; it may be read from any thread.
class PhoneticCorrector {
public:
    // An empty corrector: no terms, no protected words.
    PhoneticCorrector() = default;
    // `terms`: every form of every glossary term, in glossary order.
    // `protectedWords`: texts never replaced (the right side of every
    // correction). `words`: the common-word list that vetoes replacements
    // (it must outlive the corrector); by default the shared list, which is
    // read on first use. Once `stop` is requested the building ends early:
    // the corrector then knows only some of the terms, and is meant to be
    // dropped.
    PhoneticCorrector(const QStringList& terms, const QStringList& protectedWords, const Words* words = nullptr,
                      std::stop_token stop = {});

    bool isEmpty() const { return m_entries.isEmpty() && m_latin.isEmpty(); }

    // The sentence with sound-alikes of glossary terms replaced; the same text
    // when nothing changed. The Han pass runs only when `chinese` is set.
    QString correct(const QString& sentence, bool chinese) const;
    // The same for a marked text: what a replacement wrote is marked, the
    // rest keeps its marks.
    MarkedText correct(const MarkedText& sentence, bool chinese) const;

    // Starts loading the common-word list in the background.
    static void preload();

    // A Latin-letter term: no Han character, no letter outside ASCII, at
    // least 4 ASCII letters.
    static bool isLatinTerm(const QString& text);

private:
    struct Entry {
        QString text;
        QStringList chars;
        QStringList keys;
    };
    struct LatinEntry {
        QString text;
        QString key;
        QString skeleton;
    };
    struct Token {
        qsizetype start = 0;  // UTF-16 offsets into the sentence
        qsizetype end = 0;
        qsizetype firstChar = 0;  // index of its first character
        qsizetype endChar = 0;    // index after its last character
        bool isLatin = false;
        bool isKana = false;  // a katakana run or a Hangul run
    };

    MarkedText correctHan(const MarkedText& marked) const;
    MarkedText correctLatin(const MarkedText& marked) const;
    std::optional<std::pair<int, QString>> matchKana(const QString& text) const;
    std::optional<QString> matchLatin(const QString& span, const QList<Token>& tokens, const QString& sentence) const;
    static std::optional<int> mismatch(const QStringList& segment, const QList<const QString*>& segmentKeys,
                                       const Entry& entry);
    bool breaksWords(const QStringList& chars, qsizetype at, qsizetype length, const Entry& entry, bool exact) const;
    static bool insideURL(const QString& sentence, const QList<qsizetype>& boundaries, qsizetype firstChar,
                          qsizetype endChar);
    const Words& words() const;

    QList<Entry> m_entries;
    QHash<QString, QList<int>> m_byFirst;   // first syllable key → entries
    QHash<QString, QList<int>> m_bySecond;  // second syllable key → entries of 4+ characters
    QList<LatinEntry> m_latin;
    // Lookups into m_latin that keep its order: the first entry by case-folded
    // text and by key, and the entries by first key letter and by skeleton.
    QHash<QString, int> m_latinByText;
    QHash<QString, int> m_latinByKey;
    QHash<QChar, QList<int>> m_latinByInitial;
    QHash<QString, QList<int>> m_latinBySkeleton;
    QSet<QString> m_protected;
    const Words* m_words = nullptr;
};
