/*
 * Tests of the word lists and of the English dictionary check. A list is a raw deflate stream of
 * UTF-8 lines that is split into two sets, full and core, and a list that cannot be read gives two
 * empty sets and a reason. The tests build small lists with rawDeflate(), then load the shared
 * list in the background and look words up in it. Remembered dictionary answers outlive a single
 * call, which the last two tests depend on.
 */
#include "text/Words.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

#include <thread>

namespace {

// Compresses in the form fromCompressed() expects. The negative window bits leave out the zlib
// header and checksum.
QByteArray rawDeflate(const QByteArray& data)
{
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound() has to come after the init call, because the bound depends on the chosen
    // settings. A buffer of that size lets one deflate() call with Z_FINISH complete the stream.
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

QSet<QString> set(std::initializer_list<const char16_t*> words)
{
    QSet<QString> out;
    for (const char16_t* w : words)
        out.insert(QString::fromUtf16(w));
    return out;
}

} // namespace

TEST(Words, LinesMarkedWithTildeBelongToFullOnly)
{
    // Only one tilde is taken off, so "~~双" is stored as "~双". The blank line adds no entry.
    const QByteArray text = QStringLiteral("我们\n~平果\n\n手机\n~~双\n 空格\n").toUtf8();
    QString error;
    const Words words = Words::fromCompressed(rawDeflate(text), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(words.core, set({u"我们", u"手机", u" 空格"}));  // lines are not trimmed
    EXPECT_EQ(words.full, set({u"我们", u"平果", u"手机", u"~双", u" 空格"}));
}

TEST(Words, OnlyRareWordsGiveEmptyCore)
{
    // The last line counts even without a line break after it, and the error argument can be left
    // out.
    const Words words = Words::fromCompressed(rawDeflate(QStringLiteral("~一些\n~词语").toUtf8()));
    EXPECT_TRUE(words.core.isEmpty());
    EXPECT_EQ(words.full, set({u"一些", u"词语"}));
}

TEST(Words, UnreadableListsAreEmptyWithAReason)
{
    // Half of a valid stream must not give half a list. qCompress() puts four length bytes in
    // front, and dropping them leaves a zlib stream whose header is not raw deflate. In the first
    // garbage byte the block type bits are both set, a type that deflate reserves. The UTF-8 row
    // starts with a valid 我, followed by bytes that never occur in UTF-8.
    const QByteArray good = rawDeflate(QStringLiteral("我们\n手机\n").toUtf8());
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"not deflate", QByteArray("\xff\xff\xff\xff garbage", 13)},
        {"truncated", good.left(good.size() / 2)},
        {"zlib header instead of raw", qCompress(QByteArray("abc")).mid(4)},
        {"not UTF-8", rawDeflate(QByteArray("\xe6\x88\x91\xff\xfe\n", 6))},
    };
    for (const auto& c : cases) {
        QString error;
        const Words words = Words::fromCompressed(c.bytes, &error);
        EXPECT_TRUE(words.full.isEmpty()) << c.name;
        EXPECT_TRUE(words.core.isEmpty()) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

TEST(Words, MissingFileIsEmptyWithAReason)
{
    QTemporaryDir dir;
    QString error;
    const Words missing = Words::load(dir.filePath(QStringLiteral("absent.bin")), &error);
    EXPECT_TRUE(missing.isEmpty());
    // The reason has to name the file that could not be read.
    EXPECT_TRUE(error.contains(QStringLiteral("absent.bin"))) << error.toStdString();

    QFile file(dir.filePath(QStringLiteral("list.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(rawDeflate(QStringLiteral("~罕见\n常见").toUtf8()));
    file.close();
    const Words present = Words::load(file.fileName(), &error);
    EXPECT_EQ(present.core, set({u"常见"}));
    EXPECT_EQ(present.full, set({u"罕见", u"常见"}));
}

TEST(Words, SharedListLoadsInTheBackground)
{
    Words::preload();
    // Waits until loading is done, so the checks below look at the finished list.
    ASSERT_TRUE(TestSupport::waitUntil([] { return Words::sharedLoaded(); }, 20000));
    const Words& words = Words::shared();
    // Very common words are core; a place name said rarely is not listed, so
    // a misheard «平果» can still become a glossary's «苹果».
    for (const char16_t* w : {u"我们", u"手机", u"因为", u"苹果"}) {
        EXPECT_TRUE(words.core.contains(QString::fromUtf16(w))) << QString::fromUtf16(w).toStdString();
        EXPECT_TRUE(words.full.contains(QString::fromUtf16(w)));
    }
    EXPECT_FALSE(words.full.contains(QStringLiteral("平果")));
    // Said less often: listed, but marked as not core.
    for (const char16_t* w : {u"红包", u"打车"}) {
        EXPECT_TRUE(words.full.contains(QString::fromUtf16(w))) << QString::fromUtf16(w).toStdString();
        EXPECT_FALSE(words.core.contains(QString::fromUtf16(w))) << QString::fromUtf16(w).toStdString();
    }
    // ASSERT stops at the first bad entry instead of reporting one failure per word. A leading
    // tilde would mean that a marker was stored as part of its word.
    for (const QString& w : words.full)
        ASSERT_FALSE(w.isEmpty() || w.startsWith(u'~'));
}

TEST(Words, FrequentAlsoMatchesTheSimplifiedForm)
{
    // The list holds simplified forms only, so 電腦 is found by way of 电脑. An empty word or an empty
    // list gives false.
    const QSet<QString> list = set({u"电脑", u"我们"});
    EXPECT_TRUE(Words::isFrequent(QStringLiteral("电脑"), list));
    EXPECT_TRUE(Words::isFrequent(QStringLiteral("電腦"), list));
    EXPECT_TRUE(Words::isFrequent(QStringLiteral("我們"), list));
    EXPECT_FALSE(Words::isFrequent(QStringLiteral("手机"), list));
    EXPECT_FALSE(Words::isFrequent(QString(), list));
    EXPECT_FALSE(Words::isFrequent(QStringLiteral("电脑"), {}));
}

TEST(Words, EnglishWordTestOnTheMainThread)
{
    const struct {
        const char* word;
        bool english;
    } cases[] = {
        {"phone", true}, {"Photo", true}, {"KITCHEN", true}, {"don't", true},
        {"ifon", false}, {"tesler", false}, {"ebok", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Words::isEnglishWord(QString::fromLatin1(c.word)), c.english) << c.word;
        // This asks whether an answer is remembered, not whether the word is English, so it is
        // true for "ifon" as well. Answers are looked up in lower case.
        EXPECT_TRUE(Words::isEnglishWordCached(QString::fromLatin1(c.word).toLower())) << c.word;
    }
}

TEST(Words, EnglishWordTestOffTheMainThreadSaysYesAndRemembersNothing)
{
    // The word must not be looked up anywhere else in the process, or an answer would already be
    // remembered.
    const QString word = QStringLiteral("qzxvbnoword");
    bool answer = false;
    std::thread worker([&] { answer = Words::isEnglishWord(word); });
    // join() puts the worker's write before the read below, so a plain bool is enough.
    worker.join();
    EXPECT_TRUE(answer);
    EXPECT_FALSE(Words::isEnglishWordCached(word));
    // The main thread asks the dictionary; a later background caller gets that answer.
    EXPECT_FALSE(Words::isEnglishWord(word));
    // answer is still true from the first worker, so false can only come from this call.
    std::thread again([&] { answer = Words::isEnglishWord(word); });
    again.join();
    EXPECT_FALSE(answer);
}
