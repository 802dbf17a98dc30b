#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

// The common Chinese word list that vetoes sound-alike replacements, and the
// English-word test.
//
// The list is the resource ":/wordlists/zh-common-words.bin": UTF-8 text, one
// word a line, compressed as a raw DEFLATE stream. A line beginning with "~"
// names a less frequent word, which belongs to `full` only; every other line
// belongs to both `full` and `core`.
class Words {
public:
    QSet<QString> full;  // every word of the list
    QSet<QString> core;  // the words not marked "~"

    bool isEmpty() const { return full.isEmpty(); }

    // Reads a list from its compressed bytes. Anything that cannot be read
    // (bad DEFLATE data, text that is not UTF-8) gives an empty list and, when
    // `error` is given, the reason.
    static Words fromCompressed(const QByteArray& compressed, QString* error = nullptr);
    // Reads a list from a file (a resource path works too); a missing or
    // unreadable file gives an empty list and the reason.
    static Words load(const QString& path, QString* error = nullptr);

    static QString resourcePath();

    // The process-wide list, loaded once from the resource on first use
    // (thread-safe; a caller that comes while another thread loads it waits).
    // When the resource cannot be read the list is empty, so nothing is
    // vetoed, and one warning says so.
    static const Words& shared();
    // Starts loading the shared list on a background thread and returns at
    // once, so that the first correction does not wait for it.
    static void preload();
    // Whether the shared list has been loaded (for tests and measurements).
    static bool sharedLoaded();

    // Whether `set` holds `word`, or its Simplified Chinese form when that
    // differs from it.
    static bool isFrequent(const QString& word, const QSet<QString>& set);

    // Whether the lower-cased `word` is a correctly spelled English word
    // (hunspell, en-US). The dictionary is consulted only on the main thread:
    // elsewhere the answer is true and nothing is remembered. Answers on the
    // main thread are cached for the life of the process. Without an English
    // dictionary every word counts as English, so that no real English word is
    // ever replaced.
    static bool isEnglishWord(const QString& word);
    // Whether an answer for `word` is cached (for tests).
    static bool isEnglishWordCached(const QString& word);
};
