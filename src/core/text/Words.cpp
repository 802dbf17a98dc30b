/*
 * Reads the compressed Chinese word list into two sets and tells whether a word is common in
 * Chinese or correctly spelled in English. The bytes pass through inflateRaw, a UTF-8 check and a
 * split into lines; a failure at one of these steps gives an empty list and a reason. The shared
 * list is built under a once-flag and read without a lock afterwards. English answers sit in a
 * cache behind a mutex, which only calls on the main thread fill.
 */
#include "text/Words.h"

#include "base/BackgroundWork.h"
#include "base/Text.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QStringDecoder>
#include <QThread>

#include <hunspell.h>
#include <zlib.h>

#include <atomic>
#include <mutex>

namespace {

// The list is small; anything that inflates beyond this is not our list.
constexpr qsizetype maxInflatedSize = 64 * 1024 * 1024;

// Inflates in steps of 64 KiB. After a false return `out` may hold part of the text, so callers
// must go by the result.
bool inflateRaw(const QByteArray& in, QByteArray& out, QString* error)
{
    z_stream stream{};
    // Negative window bits select a raw stream with neither header nor checksum, so damage shows
    // only where it breaks the DEFLATE coding itself.
    if (inflateInit2(&stream, -15) != Z_OK) {
        if (error)
            *error = QStringLiteral("zlib could not be initialised");
        return false;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    stream.avail_in = uInt(in.size());
    out.clear();
    char buffer[64 * 1024];
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        // Empty input ends here too: with nothing to read, zlib answers Z_BUF_ERROR, not Z_OK.
        if (status != Z_OK && status != Z_STREAM_END) {
            if (error)
                *error = QStringLiteral("the compressed data is damaged (zlib %1)").arg(status);
            inflateEnd(&stream);
            return false;
        }
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
        // Checked after each step, so `out` passes the limit by at most one buffer before the loop
        // gives up.
        if (out.size() > maxInflatedSize) {
            if (error)
                *error = QStringLiteral("the word list is larger than %1 bytes").arg(maxInflatedSize);
            inflateEnd(&stream);
            return false;
        }
        // Input used up with room left in the buffer means the stream stopped before its end mark.
        // With a full buffer more output may be pending, so the loop goes round again.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            if (error)
                *error = QStringLiteral("the compressed data ends early");
            inflateEnd(&stream);
            return false;
        }
    }
    inflateEnd(&stream);
    return true;
}

// Never destroyed: a background load may still run while the process exits.
std::once_flag sharedOnce;
const Words* sharedWords = nullptr;
std::atomic<bool> sharedDone{false};

void loadShared()
{
    std::call_once(sharedOnce, [] {
        QString error;
        const Words* words = new Words(Words::load(Words::resourcePath(), &error));
        if (!error.isEmpty())
            qWarning("Common-word list unavailable (%s): sound-alike corrections run without common-word checks.",
                     qUtf8Printable(error));
        // The pointer is set before the flag, so a thread that sees sharedDone as true also sees
        // the finished list.
        sharedWords = words;
        sharedDone.store(true);
    });
}

// English-word answers, by lower-cased word; never removed.
struct WordCache {
    QMutex lock;
    QHash<QString, bool> known;
};

WordCache& wordCache()
{
    // Never destroyed: a worker may still be asking while the process ends.
    static WordCache& cache = *new WordCache;
    return cache;
}

// False when no application object exists, so isEnglishWord does not consult the dictionary then
// either.
bool onMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// The spell checker, created on first use on the main thread and kept for the
// life of the process. Null when no English dictionary is installed.
Hunhandle* spellChecker()
{
    static Hunhandle* handle = [] {
        const char* aff = "/usr/share/hunspell/en_US.aff";
        const char* dic = "/usr/share/hunspell/en_US.dic";
        // Missing files give a null handle, which isEnglishWord takes as "every word passes".
        if (!QFile::exists(QString::fromLatin1(aff)) || !QFile::exists(QString::fromLatin1(dic))) {
            qWarning("No en-US hunspell dictionary: every Latin word counts as English.");
            return static_cast<Hunhandle*>(nullptr);
        }
        return Hunspell_create(aff, dic);
    }();
    return handle;
}

} // namespace

Words Words::fromCompressed(const QByteArray& compressed, QString* error)
{
    QByteArray raw;
    if (!inflateRaw(compressed, raw, error))
        return {};
    // Stateless makes a character cut off at the end of the data an error; otherwise it would be
    // held back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(raw);
    if (decoder.hasError()) {
        if (error)
            *error = QStringLiteral("the word list is not UTF-8 text");
        return {};
    }
    Words words;
    for (const QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'~')) {
            words.full.insert(line.mid(1).toString());
        } else {
            const QString word = line.toString();
            words.full.insert(word);
            words.core.insert(word);
        }
    }
    return words;
}

Words Words::load(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return {};
    }
    return fromCompressed(file.readAll(), error);
}

QString Words::resourcePath()
{
    return QStringLiteral(":/wordlists/zh-common-words.bin");
}

const Words& Words::shared()
{
    loadShared();
    return *sharedWords;
}

void Words::preload()
{
    if (sharedDone.load())
        return;
    // Calls made before the load ends may each start a job; the once-flag lets one of them load.
    BackgroundWork::startAwaited([] { loadShared(); });
}

bool Words::sharedLoaded()
{
    return sharedDone.load();
}

bool Words::isFrequent(const QString& word, const QSet<QString>& set)
{
    if (set.contains(word))
        return true;
    // Works one way only: a Traditional word is found in a Simplified set ("漢字" as "汉字"), not the
    // reverse.
    const QString simplified = Text::transform(QStringLiteral("Hant-Hans"), word);
    return simplified != word && set.contains(simplified);
}

bool Words::isEnglishWord(const QString& word)
{
    const QString key = Text::lower(word);
    WordCache& cache = wordCache();
    {
        // The lock is released before the spell check, and must be before it is taken again below,
        // since QMutex is not recursive.
        QMutexLocker locker(&cache.lock);
        const auto it = cache.known.constFind(key);
        if (it != cache.known.constEnd())
            return *it;
    }
    // Returns before the insert, as a cached guess would hide the dictionary's real answer from
    // later calls on the main thread.
    if (!onMainThread())
        return true;
    Hunhandle* checker = spellChecker();
    const bool english = !checker || key.isEmpty() || Hunspell_spell(checker, key.toUtf8().constData()) != 0;
    QMutexLocker locker(&cache.lock);
    cache.known.insert(key, english);
    return english;
}

bool Words::isEnglishWordCached(const QString& word)
{
    WordCache& cache = wordCache();
    QMutexLocker locker(&cache.lock);
    return cache.known.contains(Text::lower(word));
}
