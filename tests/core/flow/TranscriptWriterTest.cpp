#include "flow/TranscriptWriter.h"

#include "base/Localized.h"
#include "support/EditorSave.h"
#include "support/FlowTestSupport.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>


using namespace FlowTest;

namespace {

const QString kBase = QStringLiteral("字幕记录 2025-03-08 14.05.09");

QString header()
{
    return QStringLiteral("# Tavrino 字幕记录\n\n- 开始时间：2025-03-08 14:05:09\n- 输入设备：USB 麦克风\n"
                          "- 说话语言：中文（普通话）\n- 翻译语言：中文（简体）、English\n\n---\n\n\n");
}

QStringList filesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

QByteArray contents(const QString& path) { return TestSupport::readFile(path); }

// Entries for the tests of writes that fail: Chinese text, so that a record
// cut inside a character would show as invalid UTF-8. `padding` characters
// make a block longer.
QString block(int i, int padding = 0)
{
    return QStringLiteral("**10:00:%1**　第%1句：").arg(i, 2, 10, QChar(u'0')) + QString(padding, u'满')
        + QStringLiteral("\n\n");
}
QString blocks(int from, int to, int padding = 0)
{
    QString text;
    for (int i = from; i <= to; ++i)
        text += block(i, padding);
    return text;
}
QString cueText(int i)
{
    return QStringLiteral("第%1句字幕").arg(i);
}

bool validUtf8(const QByteArray& bytes)
{
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(bytes);
    return !decode.hasError();
}

// The texts of an SRT file's cues; fails the test unless the file is whole
// cues numbered 1, 2, 3 … in order.
QStringList cueTexts(const QByteArray& srt)
{
    EXPECT_TRUE(validUtf8(srt));
    QStringList texts;
    if (srt.isEmpty())
        return texts;
    EXPECT_TRUE(srt.endsWith("\n\n")) << srt.right(80).toStdString();
    const QStringList cues = QString::fromUtf8(srt.chopped(2)).split(QStringLiteral("\n\n"));
    for (const QString& cue : cues) {
        const QStringList lines = cue.split(u'\n');
        EXPECT_EQ(lines.size(), 3) << cue.toStdString();
        EXPECT_EQ(lines.value(0), QString::number(texts.size() + 1)) << cue.toStdString();
        EXPECT_TRUE(lines.value(1).contains(QStringLiteral(" --> "))) << cue.toStdString();
        texts << lines.value(2);
    }
    return texts;
}
QStringList cueTexts(int from, int to)
{
    QStringList texts;
    for (int i = from; i <= to; ++i)
        texts << cueText(i);
    return texts;
}

// A writer whose clock stands still at `time`.
struct WriterRig {
    QTemporaryDir dir;
    QDateTime time = anchor();
    TranscriptWriter writer{[this] { return time; }};
    QStringList failures;
    QList<bool> diskFull; // per failure
    QStringList resumed;
    QList<QStringList> resumedLost; // per resumption, sorted
    QStringList lost;
    QStringList gone;
    QList<QStringList> splits; // (moved, folder) per report
    QStringList edited;

    WriterRig() { listen(writer); }
    void listen(TranscriptWriter& w)
    {
        w.onFailure = [this](const QString& path, bool full) {
            failures << path;
            diskFull << full;
        };
        w.onResumed = [this](const QString& path, QStringList lostFiles) {
            resumed << path;
            lostFiles.sort();
            resumedLost << lostFiles;
        };
        w.onLost = [this](const QString& path) { lost << path; };
        w.onGone = [this](const QString& path) { gone << path; };
        w.onSplit = [this](const QString& moved, const QString& folder) { splits << QStringList{moved, folder}; };
        w.onEdited = [this](const QString& path) { edited << path; };
    }
    QString folder() const { return dir.path(); }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Waits for the queue, then lets the failure reports arrive.
    void settle()
    {
        writer.drain();
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST(TranscriptWriter, TimeText)
{
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "00:00:00,000"},
        {3725.5, "01:02:05,500"},
        {17.6, "00:00:17,600"},
        {0.0005, "00:00:00,001"},
        {59.9996, "00:01:00,000"},
        {360000, "100:00:00,000"},
        {-1, "00:00:00,000"},
        {std::nan(""), "00:00:00,000"},
        {HUGE_VAL, "00:00:00,000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TranscriptWriter::ts(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(TranscriptWriter, CueTimes)
{
    struct Case {
        double sinceStart, duration, start, end;
    };
    const Case cases[] = {
        {21.4, 3.2, 17.6, 22.0},     // the ordinary case
        {0.4, 0.3, 0.0, 1.2},        // less than 0.6 s after the start
        {10.0, 0.3, 8.6, 10.6},      // a short sentence still gets 2 s
        {1.0, 3.0, 0.0, 1.6},        // clipped at the start
        {5.0, std::nan(""), 3.6, 5.6},
        {std::nan(""), 1.0, 0.0, 1.2},
    };
    for (const Case& c : cases) {
        const auto cue = TranscriptWriter::cueTimes(c.sinceStart, c.duration);
        EXPECT_NEAR(cue.start, c.start, 1e-9) << c.sinceStart << " " << c.duration;
        EXPECT_NEAR(cue.end, c.end, 1e-9) << c.sinceStart << " " << c.duration;
    }
}

// A whole transcript, compared byte for byte with the files in the fixtures.
TEST(TranscriptWriter, WritesTheGoldenTranscript)
{
    WriterRig rig;
    const auto md = rig.writer.begin(rig.folder(), header());
    ASSERT_TRUE(md);
    EXPECT_EQ(*md, rig.path(kBase + ".md"));

    const QDateTime start = anchor();
    const QString original = QStringLiteral("原文");
    rig.writer.append(QStringLiteral("**14:05:09**　［中］大家好。\n- English：Hello, everyone.\n\n"),
                      {{original, "大家好。"}, {"zh-Hans", "大家好。"}, {"en", "Hello, everyone."}},
                      start.addMSecs(400), 0.3);
    rig.writer.append(QStringLiteral("**14:05:30**　主持人　［中］今天我们讨论“发布计划”。\n"
                                     "- English：Today we discuss the \"release plan\".\n\n"),
                      {{original, "今天我们讨论“发布计划”。"},
                       {"zh-Hans", "今天我们讨论“发布计划”。"},
                       {"en", "Today we discuss the \"release plan\"."}},
                      start.addMSecs(21'400), 3.2);
    // No English for this one: the English file continues without a gap.
    rig.writer.append(QStringLiteral("**14:05:34**　［中］稍等一下。\n\n"),
                      {{original, "稍等一下。"}, {"zh-Hans", "稍等一下。"}}, start.addMSecs(25'000), 0.3);
    rig.writer.append(QStringLiteral("**15:07:15**　［EN］Thank you.\n- 中文（简体）：谢谢。\n\n"),
                      {{original, "Thank you."}, {"zh-Hans", "谢谢。"}, {"en", "Thank you."}},
                      start.addMSecs(3'726'100), 2.0);
    rig.writer.end();
    // After end() nothing is written, not even a cue.
    rig.writer.append(QStringLiteral("**15:08:00**　［中］不应出现。\n\n"), {{original, "不应出现。"}, {"fr", "x"}},
                      start.addSecs(3800), 1.0);
    rig.settle();

    const QString golden = TestSupport::fixturePath(QStringLiteral("flow/transcript"));
    EXPECT_EQ(filesIn(rig.folder()), filesIn(golden));
    for (const QString& name : filesIn(golden))
        EXPECT_EQ(contents(rig.path(name)), contents(golden + u'/' + name)) << name.toStdString();
    EXPECT_TRUE(rig.failures.isEmpty());
}

TEST(TranscriptWriter, AppendsBeforeBeginGoToTheOldFiles)
{
    WriterRig rig;
    rig.writer.append("lost\n", {{"en", "lost"}}, rig.time, 1);   // nothing open yet
    ASSERT_TRUE(rig.writer.begin(rig.folder(), "# first\n"));
    rig.writer.append("one\n", {{"en", "one"}}, rig.time.addSecs(5), 1);
    rig.time = rig.time.addSecs(60);
    const auto second = rig.writer.begin(rig.folder(), "# second\n");
    ASSERT_TRUE(second);
    // Timed from the second start, numbered from 1 again.
    rig.writer.append("two\n", {{"en", "two"}}, rig.time.addSecs(5), 1);
    rig.settle();

    const QString secondBase = QStringLiteral("字幕记录 2025-03-08 14.06.09");
    EXPECT_EQ(filesIn(rig.folder()),
              (QStringList{kBase + ".en.srt", kBase + ".md", secondBase + ".en.srt", secondBase + ".md"}));
    EXPECT_EQ(contents(rig.path(kBase + ".md")), "# first\none\n");
    EXPECT_EQ(contents(*second), "# second\ntwo\n");
    EXPECT_EQ(contents(rig.path(secondBase + ".en.srt")), "1\n00:00:03,400 --> 00:00:05,600\ntwo\n\n");
}

// Two transcripts begun within one second (or any file already holding the
// name) never destroy what is there: the new one gets a counter.
TEST(TranscriptWriter, ExistingNamesAreNeverOverwritten)
{
    WriterRig rig;
    ASSERT_TRUE(rig.writer.begin(rig.folder(), "# one\n"));
    rig.writer.append("first\n", {{"en", "first"}}, rig.time, 1);
    rig.settle();

    const auto second = rig.writer.begin(rig.folder(), "# two\n");
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, rig.path(kBase + " (2).md"));
    rig.writer.append("second\n", {{"en", "second"}}, rig.time, 1);

    // A stray SRT file of the next name makes that name taken too.
    QFile stray(rig.path(kBase + " (3).en.srt"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write("keep me");
    stray.close();
    const auto third = rig.writer.begin(rig.folder(), "# three\n");
    ASSERT_TRUE(third);
    EXPECT_EQ(*third, rig.path(kBase + " (4).md"));
    rig.settle();

    EXPECT_EQ(contents(rig.path(kBase + ".md")), "# one\nfirst\n");
    EXPECT_EQ(contents(rig.path(kBase + ".en.srt")), "1\n00:00:00,000 --> 00:00:01,200\nfirst\n\n");
    EXPECT_EQ(contents(*second), "# two\nsecond\n");
    EXPECT_EQ(contents(rig.path(kBase + " (2).en.srt")), "1\n00:00:00,000 --> 00:00:01,200\nsecond\n\n");
    EXPECT_EQ(contents(rig.path(kBase + " (3).en.srt")), "keep me");
    EXPECT_EQ(contents(*third), "# three\n");
}

TEST(TranscriptWriter, FolderThatCannotBeMade)
{
    WriterRig rig;
    ASSERT_TRUE(rig.writer.begin(rig.folder(), "# open\n"));
    QFile blocker(rig.path("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    EXPECT_FALSE(rig.writer.begin(rig.path("not-a-folder/sub"), "# never\n"));
    EXPECT_FALSE(rig.writer.begin(QString(), "# never\n"));
    // The previous transcript stays open.
    rig.writer.append("still here\n", {}, rig.time, 1);
    rig.settle();
    EXPECT_EQ(contents(rig.path(kBase + ".md")), "# open\nstill here\n");

    // A missing folder is created with its parents.
    const auto nested = rig.writer.begin(rig.path("a/b/c"), "# nested\n");
    ASSERT_TRUE(nested);
    EXPECT_TRUE(QFile::exists(*nested));
    EXPECT_EQ(TranscriptWriter::failureHint("/x"), Localized::text("无法写入记录文件夹：%1", "/x"));
}

// An SRT file that cannot be created holds its cues, is reported, and is
// tried again with the next entry; its numbers start at 1 when it is made.
TEST(TranscriptWriter, SrtFileThatCannotBeCreated)
{
    WriterRig rig;
    ASSERT_TRUE(rig.writer.begin(rig.folder(), "# t\n"));
    const QString enPath = rig.path(kBase + ".en.srt");
    ASSERT_TRUE(QDir().mkdir(enPath));   // something else took the name after begin
    rig.writer.append("a\n", {{"原文", "甲"}, {"en", "A"}}, rig.time, 1);
    rig.writer.append("b\n", {{"en", "B"}}, rig.time, 1);
    rig.settle();
    EXPECT_EQ(rig.failures, QStringList{enPath}) << "reported once";
    EXPECT_EQ(rig.diskFull, QList<bool>{false});
    EXPECT_TRUE(rig.resumed.isEmpty());
    ASSERT_TRUE(QDir().rmdir(enPath));

    rig.writer.append("c\n", {{"原文", "丙"}, {"en", "C"}}, rig.time, 1);
    rig.settle();
    EXPECT_EQ(contents(enPath),
              "1\n00:00:00,000 --> 00:00:01,200\nA\n\n2\n00:00:00,000 --> 00:00:01,200\nB\n\n"
              "3\n00:00:00,000 --> 00:00:01,200\nC\n\n");
    EXPECT_EQ(contents(rig.path(kBase + ".原文.srt")),
              "1\n00:00:00,000 --> 00:00:01,200\n甲\n\n2\n00:00:00,000 --> 00:00:01,200\n丙\n\n");
    EXPECT_EQ(contents(rig.path(kBase + ".md")), "# t\na\nb\nc\n");
    EXPECT_EQ(rig.resumed, QStringList{enPath});
}

// A write that fails (here: beyond the process's file-size limit) is reported
// instead of passing silently; a header that cannot be written starts nothing.
TEST(TranscriptWriter, WriteFailuresAreReported)
{

    WriterRig rig;
    {
        TestSupport::FileSizeLimit limit(64);
        EXPECT_FALSE(rig.writer.begin(rig.folder(), QString(100, u'#')));
        EXPECT_TRUE(filesIn(rig.folder()).isEmpty()) << "the partial file is removed";

        const auto md = rig.writer.begin(rig.folder(), "# short\n");
        ASSERT_TRUE(md);
        rig.writer.append(QString(100, u'x'), {}, rig.time, 1);
        rig.writer.append(QString(100, u'y'), {}, rig.time, 1);
        rig.settle();
        EXPECT_EQ(rig.failures, QStringList{*md});
    }
}

// Writes queued when the writer goes away are carried out, not lost.
TEST(TranscriptWriter, DestructionFinishesQueuedWrites)
{
    QTemporaryDir dir;
    std::optional<QString> md;
    {
        TranscriptWriter writer([] { return anchor(); });
        md = writer.begin(dir.path(), "# h\n");
        ASSERT_TRUE(md);
        for (int i = 0; i < 200; ++i)
            writer.append(QStringLiteral("line %1\n").arg(i), {{"en", QString::number(i)}}, anchor(), 1);
    }
    const QByteArray text = contents(*md);
    EXPECT_TRUE(text.startsWith("# h\nline 0\n"));
    EXPECT_TRUE(text.endsWith("line 199\n"));
    EXPECT_TRUE(contents(dir.filePath(kBase + ".en.srt")).endsWith("200\n00:00:00,000 --> 00:00:01,200\n199\n\n"));
}

// A write cut short (here by the process's file-size limit) is taken back to
// the last whole record; the lines that could not be written are held and
// follow, in order and with consecutive cue numbers, once writing works again.
// Stopping and resuming are each told once.
TEST(TranscriptWriter, ACutRecordIsTakenBackAndHeldLinesFollow)
{
    WriterRig rig;
    const QString head = QStringLiteral("# t\n");
    const qint64 blockBytes = block(1).toUtf8().size();
    std::optional<QString> md;
    {
        // Three blocks fit; the fourth is cut inside its first wide space.
        TestSupport::FileSizeLimit limit(quint64(head.toUtf8().size() + 3 * blockBytes + 13));
        md = rig.writer.begin(rig.folder(), head);
        ASSERT_TRUE(md);
        for (int i = 1; i <= 8; ++i)
            rig.writer.append(block(i), {{"en", cueText(i)}}, rig.time, 1);
        rig.settle();
        EXPECT_EQ(contents(*md), (head + blocks(1, 3)).toUtf8());
        const QStringList written = cueTexts(contents(rig.path(kBase + ".en.srt")));
        EXPECT_LT(written.size(), 8);
        EXPECT_EQ(written, cueTexts(1, int(written.size())));
        EXPECT_EQ(rig.failures.size(), 1) << "one stop for all files";
        EXPECT_EQ(rig.diskFull, QList<bool>{false});
        EXPECT_TRUE(rig.resumed.isEmpty());
    }
    rig.writer.append(block(9), {{"en", cueText(9)}}, rig.time, 1);
    rig.settle();
    EXPECT_EQ(contents(*md), (head + blocks(1, 9)).toUtf8());
    EXPECT_EQ(cueTexts(contents(rig.path(kBase + ".en.srt"))), cueTexts(1, 9));
    EXPECT_EQ(rig.failures.size(), 1);
    EXPECT_EQ(rig.resumed.size(), 1);
}

// More than a file holds back while it cannot be written: the oldest lines
// give way, and the Markdown file says how many at their place.
TEST(TranscriptWriter, LinesBeyondWhatIsHeldLeaveANote)
{
    WriterRig rig;
    const QString head = QStringLiteral("# t\n");
    const int padding = 20'000; // 60 kB a block
    const int count = int(TranscriptWriter::kHeldBytes / (3 * padding)) + 8;
    std::optional<QString> md;
    {
        TestSupport::FileSizeLimit limit(quint64(head.toUtf8().size()));
        md = rig.writer.begin(rig.folder(), head);
        ASSERT_TRUE(md);
        for (int i = 1; i <= count; ++i)
            rig.writer.append(block(i, padding), {{"en", cueText(i)}}, rig.time, 1);
        rig.settle();
        EXPECT_EQ(contents(*md), head.toUtf8());
    }
    rig.writer.append(block(count + 1, padding), {{"en", cueText(count + 1)}}, rig.time, 1);
    rig.settle();

    const QByteArray text = contents(*md);
    int dropped = 0;
    for (int n = 1; n <= count && !dropped; ++n)
        if (text == (head + TranscriptWriter::gapNote(n) + blocks(n + 1, count + 1, padding)).toUtf8())
            dropped = n;
    EXPECT_GT(dropped, 0) << "a note, then the lines still held: " << text.left(300).toStdString();
    // The small cues were all held.
    EXPECT_EQ(cueTexts(contents(rig.path(kBase + ".en.srt"))), cueTexts(1, count + 1));
}

// The disk itself fills (a small tmpfs): nothing but whole records is left in
// the files, the stop is reported once as a full disk, and once space returns
// the lines spoken meanwhile are written and the resumption is reported.
TEST(TranscriptWriter, AFullDiskStopsWritingUntilSpaceReturns)
{
    TAVRINO_ON_SMALL_DISK(folder, 64 * 1024);
    WriterRig rig;
    const QString head = QStringLiteral("# t\n");
    const auto md = rig.writer.begin(folder, head);
    ASSERT_TRUE(md);

    ASSERT_TRUE(folderDisk->fill());

    const int padding = 300; // four blocks fill a page
    for (int i = 1; i <= 12; ++i)
        rig.writer.append(block(i, padding), {{"原文", cueText(i)}}, rig.time, 1);
    rig.settle();
    const QByteArray partial = contents(*md);
    EXPECT_TRUE(validUtf8(partial));
    int whole = 0;
    while (whole < 12 && partial != (head + blocks(1, whole, padding)).toUtf8())
        ++whole;
    EXPECT_LT(whole, 12) << "only whole blocks: " << partial.right(200).toStdString();
    EXPECT_EQ(rig.failures.size(), 1) << "one stop for all files";
    EXPECT_EQ(rig.diskFull, QList<bool>{true});

    ASSERT_TRUE(folderDisk->makeRoom());
    rig.writer.append(block(13, padding), {{"原文", cueText(13)}}, rig.time, 1);
    rig.settle();
    EXPECT_EQ(contents(*md), (head + blocks(1, 13, padding)).toUtf8());
    EXPECT_EQ(cueTexts(contents(folder + u'/' + kBase + QStringLiteral(".原文.srt"))), cueTexts(1, 13));
    EXPECT_EQ(rig.failures.size(), 1);
    EXPECT_EQ(rig.resumed.size(), 1);
    rig.writer.end();
    rig.settle();
}

// Transcripts begun and ended while the disk is full keep what they were
// given, headers included, and write it once space returns. Beyond what may
// be held in all, the oldest ended transcript's oldest lines give way: its
// Markdown file says how many, and the loss of cues, which an SRT file cannot
// note, is told once per file; an SRT file that lost every cue is not left
// behind empty.
TEST(TranscriptWriter, EndedTranscriptsAreWrittenOnceSpaceReturnsWithinTheBound)
{
    TAVRINO_ON_SMALL_DISK(folder, 8 << 20);
    WriterRig rig;
    ASSERT_TRUE(folderDisk->fill());
    const QString head = QStringLiteral("# t\n");
    const int padding = 50'000;    // 150 kB a block and a cue: 1.2 MB a transcript
    const auto cue = [padding](int i) { return cueText(i) + QString(padding, u'满'); };
    QStringList md;
    for (int t = 0; t < 5; ++t) {
        const auto file = rig.writer.begin(folder, head);
        ASSERT_TRUE(file) << t;
        md << *file;
        for (int i = 1; i <= 4; ++i)
            rig.writer.append(block(i, padding), {{"en", cue(i)}}, rig.time, 1);
        rig.writer.end();
    }
    rig.settle();
    EXPECT_EQ(rig.diskFull, QList<bool>{true});
    const auto srt = [&md](int t) { return md[t].chopped(3) + QStringLiteral(".en.srt"); };
    EXPECT_EQ(rig.lost, (QStringList{srt(0), srt(1)}));

    ASSERT_TRUE(folderDisk->makeRoom());
    rig.writer.retry();
    rig.settle();
    EXPECT_EQ(rig.resumed.size(), 1);
    QStringList whole;
    for (int i = 1; i <= 4; ++i)
        whole << cue(i);
    for (int t = 2; t < 5; ++t) {
        EXPECT_EQ(contents(md[t]), (head + blocks(1, 4, padding)).toUtf8()) << t;
        EXPECT_EQ(cueTexts(contents(srt(t))), whole) << t;
    }
    EXPECT_EQ(contents(md[0]), (head + TranscriptWriter::gapNote(4)).toUtf8());
    EXPECT_FALSE(QFile::exists(srt(0))) << "every cue gave way";
    EXPECT_EQ(contents(md[1]), (head + TranscriptWriter::gapNote(4)).toUtf8());
    EXPECT_EQ(cueTexts(contents(srt(1))), whole.mid(1));
    EXPECT_EQ(rig.lost.size(), 2) << "told once per file";
    QStringList lostFiles{md[0], srt(0), md[1], srt(1)};
    lostFiles.sort();
    EXPECT_EQ(rig.resumedLost, QList<QStringList>{lostFiles}) << "the resumption names every file that lost lines";
}

// A long full spell holds more than a file may keep: the oldest lines of the
// open transcript give way. The Markdown file notes it at its place; an SRT
// file cannot, so its loss is told by name, and the resumption names every
// file that lost lines. A later spell that loses again is told again; one
// that loses nothing resumes with nothing lost.
TEST(TranscriptWriter, LossesOfTheOpenTranscriptAreToldEverySpell)
{
    TAVRINO_ON_SMALL_DISK(folder, 8 << 20);
    WriterRig rig;
    const QString head = QStringLiteral("# t\n");
    const auto md = rig.writer.begin(folder, head);
    ASSERT_TRUE(md);
    const QString srt = md->chopped(3) + QStringLiteral(".en.srt");
    const int wide = 1365; // 4 kB of UTF-8
    const auto cue = [](int i, int padding) { return cueText(i) + QString(padding, u'满'); };

    struct Spell {
        const char* name;
        int sentences;
        int blockPadding;
        int cuePadding;
        bool markdownLoses;
        bool srtLoses;
    };
    const Spell spells[] = {
        {"400 sentences of 4 kB cues", 400, 0, wide, false, true},
        {"again, with 4 kB blocks too", 400, wide, wide, true, true},
        {"a short spell", 10, 2000, 0, false, false},
    };
    QByteArray expectedMd = head.toUtf8();
    QStringList expectedCues;
    QStringList told;
    int next = 1;
    for (const Spell& spell : spells) {
        SCOPED_TRACE(spell.name);
        ASSERT_TRUE(folderDisk->fill());
        const int first = next;
        for (int i = 0; i < spell.sentences; ++i, ++next)
            rig.writer.append(block(next, spell.blockPadding), {{"en", cue(next, spell.cuePadding)}}, rig.time, 1);
        rig.settle();
        if (spell.srtLoses)
            told << srt;
        EXPECT_EQ(rig.lost, told) << "an SRT file's loss is told while the disk is full";

        ASSERT_TRUE(folderDisk->makeRoom());
        rig.writer.append(block(next, spell.blockPadding), {{"en", cue(next, spell.cuePadding)}}, rig.time, 1);
        rig.settle();
        const int last = next++;
        QStringList lostFiles;
        if (spell.markdownLoses)
            lostFiles << *md;
        if (spell.srtLoses)
            lostFiles << srt;
        lostFiles.sort();
        ASSERT_FALSE(rig.resumedLost.isEmpty());
        EXPECT_EQ(rig.resumedLost.last(), lostFiles);

        // The Markdown file: every block, or a note where blocks gave way.
        const QByteArray text = contents(*md);
        int dropped = 0;
        if (spell.markdownLoses)
            for (int n = 1; n <= spell.sentences && !dropped; ++n)
                if (text == expectedMd + (TranscriptWriter::gapNote(n) + blocks(first + n, last, spell.blockPadding)).toUtf8())
                    dropped = n;
        EXPECT_EQ(dropped > 0, spell.markdownLoses) << text.right(300).toStdString();
        expectedMd += ((dropped ? TranscriptWriter::gapNote(dropped) : QString())
                       + blocks(first + dropped, last, spell.blockPadding)).toUtf8();
        EXPECT_EQ(text, expectedMd) << text.right(300).toStdString();

        // The SRT file: consecutive cues, the latest ones of the spell.
        const QStringList cues = cueTexts(contents(srt));
        const int gave = int(expectedCues.size()) + (last - first + 1) - int(cues.size());
        EXPECT_EQ(gave > 0, spell.srtLoses) << gave;
        for (int i = first + std::max(gave, 0); i <= last; ++i)
            expectedCues << cue(i, spell.cuePadding);
        EXPECT_EQ(cues, expectedCues);
    }
    EXPECT_EQ(rig.failures.size(), 3);
    EXPECT_EQ(rig.diskFull, (QList<bool>{true, true, true}));
    EXPECT_EQ(rig.resumed.size(), 3);
    EXPECT_TRUE(rig.gone.isEmpty());
    rig.writer.end();
    rig.settle();
}

// The transcript folder removed while a transcript is written: the writer
// finds its files gone at the next line, makes the folder again and begins
// them anew (the Markdown file with its header, the SRT files from cue 1),
// so that no later line goes into a file without a name; it says so once per
// file, once the file exists again. When a file took the folder's name,
// nothing can be made there: writing stops (told once, not as a full disk),
// the lines are held and nothing is said to be begun again until that file
// goes and the next try makes the files. Before the first line, mid-way, with
// the lines written as it ends, and as the application quits (the lines then
// written, or, while the folder's name is taken, given up, and the file in
// its place left as it was).
TEST(TranscriptWriter, AFolderRemovedWhileWritingIsMadeAgain)
{
    struct Moment {
        const char* name;
        int before; // lines written before the folder goes
        std::function<void(std::unique_ptr<TranscriptWriter>&)> after;
    };
    const Moment moments[] = {
        {"before the first line", 0, [](auto& writer) { writer->drain(); }},
        {"mid-way", 3, [](auto& writer) { writer->drain(); }},
        {"as the transcript ends", 3,
         [](auto& writer) {
             writer->end();
             writer->drain();
         }},
        {"as the application quits", 3, [](auto& writer) { writer.reset(); }},
    };
    const QByteArray squatter = "不是文件夹\n";
    for (const bool taken : {false, true})
        for (const Moment& moment : moments) {
            SCOPED_TRACE(moment.name);
            SCOPED_TRACE(taken ? "a file takes the folder's name" : "removed");
            WriterRig rig;
            auto writer = std::make_unique<TranscriptWriter>([&rig] { return rig.time; });
            rig.listen(*writer);
            const QString folder = rig.path(QStringLiteral("记录"));
            const QString head = QStringLiteral("# t\n");
            const auto md = writer->begin(folder, head);
            ASSERT_TRUE(md);
            const QString base = md->chopped(3);
            const auto write = [&writer, &rig](int i) {
                writer->append(block(i), {{"原文", cueText(i)}, {"en", cueText(i)}}, rig.time, 1);
            };
            for (int i = 1; i <= moment.before; ++i)
                write(i);
            writer->drain();
            ASSERT_TRUE(QDir(folder).removeRecursively());
            if (taken) {
                QFile file(folder);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(squatter);
                file.close();
            }

            for (int i = moment.before + 1; i <= moment.before + 2; ++i)
                write(i);
            if (taken) {
                writer->retry(); // still taken
                writer->drain();
                QCoreApplication::processEvents();
                EXPECT_EQ(rig.failures, QStringList{*md}) << "told once for all files";
                EXPECT_EQ(rig.diskFull, QList<bool>{false});
                EXPECT_TRUE(rig.gone.isEmpty()) << "nothing is begun again while nothing can be made";
                EXPECT_TRUE(rig.resumed.isEmpty());
            }
            moment.after(writer);
            QCoreApplication::processEvents();
            if (taken) {
                if (!writer) {
                    EXPECT_EQ(contents(folder), squatter);
                    continue;
                }
                EXPECT_TRUE(rig.gone.isEmpty());
                ASSERT_TRUE(QFile::remove(folder));
                writer->retry();
                writer->drain();
                QCoreApplication::processEvents();
                EXPECT_EQ(rig.resumedLost, QList<QStringList>{QStringList()});
            }

            EXPECT_EQ(contents(*md), (head + blocks(moment.before + 1, moment.before + 2)).toUtf8());
            for (const char* key : {".原文.srt", ".en.srt"})
                EXPECT_EQ(cueTexts(contents(base + QString::fromUtf8(key))),
                          cueTexts(moment.before + 1, moment.before + 2))
                    << key;
            EXPECT_EQ(rig.failures.size(), taken ? 1 : 0);
            if (writer) {
                // Told for every file that was there and went; when they are
                // made at a later try, in the order they are tried then.
                QStringList expected{*md};
                if (moment.before > 0)
                    expected << base + QStringLiteral(".原文.srt") << base + QStringLiteral(".en.srt");
                if (taken) {
                    expected.sort();
                    rig.gone.sort();
                }
                EXPECT_EQ(rig.gone, expected);
            }
            writer.reset();
            EXPECT_EQ(contents(*md), (head + blocks(moment.before + 1, moment.before + 2)).toUtf8());
        }
}

// Writing stopped for a full disk, and the operator removes the transcript
// folder to make room: the next try finds the files gone and writes what was
// held into new ones, header first.
TEST(TranscriptWriter, AFolderRemovedWhileTheDiskIsFullIsMadeAgainAtTheNextTry)
{
    TAVRINO_ON_SMALL_DISK(folder, 256 * 1024);
    WriterRig rig;
    const QString place = folder + QStringLiteral("/记录");
    const QString head = QStringLiteral("# t\n");
    const auto md = rig.writer.begin(place, head);
    ASSERT_TRUE(md);
    const QString srt = md->chopped(3) + QStringLiteral(".en.srt");
    const int padding = 2000; // 6 kB blocks and cues: none fits in what is left of a page
    const auto cue = [padding](int i) { return cueText(i) + QString(padding, u'满'); };
    for (int i = 1; i <= 10; ++i)
        rig.writer.append(block(i, padding), {{"en", cue(i)}}, rig.time, 1);
    rig.settle();
    ASSERT_TRUE(folderDisk->fill());
    for (int i = 11; i <= 13; ++i)
        rig.writer.append(block(i, padding), {{"en", cue(i)}}, rig.time, 1);
    rig.settle();
    ASSERT_EQ(rig.diskFull, QList<bool>{true});

    ASSERT_TRUE(QDir(place).removeRecursively());
    rig.writer.retry();
    rig.settle();
    EXPECT_EQ(contents(*md), (head + blocks(11, 13, padding)).toUtf8());
    EXPECT_EQ(cueTexts(contents(srt)), (QStringList{cue(11), cue(12), cue(13)}));
    EXPECT_EQ(rig.gone, (QStringList{*md, srt}));
    EXPECT_EQ(rig.resumedLost, QList<QStringList>{QStringList()});
    rig.writer.end();
    rig.settle();
}

// The transcript folder moved (renamed) while a transcript is open: its open
// files went with it and go on there. A file made afterwards for a language
// first heard is made at the folder's old place, so the transcript goes on
// in two folders: that is told once, naming both. Nothing is told when no
// file has to be made, nor when the folder was removed, so that every file
// is begun again in the one folder.
TEST(TranscriptWriter, AFolderMovedWhileOpenIsToldOnceATranscriptGoesOnInTwoFolders)
{
    struct Change {
        const char* name;
        bool move; // else removed
        bool remake; // a new folder made at once at the old place
        bool newLanguages;
    };
    const Change changes[] = {
        {"moved, then languages first heard", true, false, true},
        {"moved, a new folder made in its place, then languages first heard", true, true, true},
        {"moved, the same languages", true, false, false},
        {"removed, then languages first heard", false, false, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        WriterRig rig;
        const QString folder = rig.path(QStringLiteral("记录"));
        const QString moved = rig.path(QStringLiteral("记录（旧）"));
        const QString head = QStringLiteral("# t\n");
        const auto md = rig.writer.begin(folder, head);
        ASSERT_TRUE(md);
        const QString name = QFileInfo(md->chopped(3)).fileName();
        for (int i = 1; i <= 2; ++i)
            rig.writer.append(block(i), {{"原文", cueText(i)}, {"en", cueText(i)}}, rig.time, 1);
        rig.writer.drain();

        if (change.move) {
            ASSERT_TRUE(QDir().rename(folder, moved));
        } else {
            ASSERT_TRUE(QDir(folder).removeRecursively());
        }
        if (change.remake) {
            ASSERT_TRUE(QDir().mkdir(folder));
        }
        // Two more lines; with new languages, ja first heard in the first
        // and ko in the second.
        for (int i = 3; i <= 4; ++i) {
            TranscriptWriter::SrtItems items{{"原文", cueText(i)}, {"en", cueText(i)}};
            if (change.newLanguages)
                items << qMakePair(QStringLiteral("ja"), cueText(i));
            if (change.newLanguages && i == 4)
                items << qMakePair(QStringLiteral("ko"), cueText(i));
            rig.writer.append(block(i), items, rig.time, 1);
        }
        rig.settle();

        // The files open before go on where they are.
        const QString earlier = change.move ? moved : folder;
        const int first = change.move ? 1 : 3;
        const auto at = [&name](const QString& place, const char* suffix) {
            return place + u'/' + name + QString::fromUtf8(suffix);
        };
        EXPECT_EQ(contents(at(earlier, ".md")), (head + blocks(first, 4)).toUtf8());
        for (const char* key : {".原文.srt", ".en.srt"})
            EXPECT_EQ(cueTexts(contents(at(earlier, key))), cueTexts(first, 4)) << key;
        if (change.newLanguages) {
            EXPECT_EQ(cueTexts(contents(at(folder, ".ja.srt"))), cueTexts(3, 4));
            EXPECT_EQ(cueTexts(contents(at(folder, ".ko.srt"))), cueTexts(4, 4));
        } else {
            EXPECT_FALSE(QFileInfo::exists(folder));
        }

        QList<QStringList> splits;
        if (change.move && change.newLanguages)
            splits << QStringList{QFileInfo(moved).canonicalFilePath(), folder};
        EXPECT_EQ(rig.splits, splits);
        EXPECT_EQ(rig.gone.size(), change.move ? 0 : 3);
        EXPECT_TRUE(rig.failures.isEmpty());
        rig.writer.end();
        rig.settle();
    }
}

namespace {

// One SRT cue as the writer makes it for a line at the transcript's start.
QByteArray cue(int number, const QString& text)
{
    return (QStringLiteral("%1\n00:00:00,000 --> 00:00:01,200\n").arg(number) + text + QStringLiteral("\n\n")).toUtf8();
}
// The cues of lines `from` … `to`, numbered from `number`.
QByteArray cues(int number, int from, int to)
{
    QByteArray bytes;
    for (int i = from; i <= to; ++i)
        bytes += cue(number + i - from, cueText(i));
    return bytes;
}

// A transcript with its Markdown file and two SRT files, lines 1 … 3 in them.
struct OpenTranscriptRig : WriterRig {
    QString head = QStringLiteral("# t\n");
    QString md = writer.begin(folder(), head).value_or(QString());
    QString base = md.chopped(3);

    OpenTranscriptRig()
    {
        for (int i = 1; i <= 3; ++i)
            write(i);
        writer.drain();
    }
    void write(int i) { writer.append(block(i), {{"原文", cueText(i)}, {"en", cueText(i)}}, time, 1); }
    QStringList files() const { return {md, base + QStringLiteral(".原文.srt"), base + QStringLiteral(".en.srt")}; }
    bool isSrt(const QString& path) const { return path != md; }
    // What `path` holds when lines `from` … `to` went into it as it was begun.
    QByteArray written(const QString& path, int from, int to) const
    {
        return isSrt(path) ? cues(1, from, to) : (head + blocks(from, to)).toUtf8();
    }
    // Lines `from` … `to` added to `path`, whose last cue was `lastCue`.
    QByteArray added(const QString& path, int lastCue, int from, int to) const
    {
        return isSrt(path) ? cues(lastCue + 1, from, to) : blocks(from, to).toUtf8();
    }
};

} // namespace

// A transcript file saved by an editor while the transcript is open, by a new
// file renamed over its name or by the same file written again: the file as
// saved is the one that goes on. Every later line goes at its end, after an
// empty line as every line is, never over what it holds and with no gap; an
// SRT file's cues go on from the last number it holds; no second header. It
// is told once, and the other files go on as they were.
TEST(TranscriptWriter, AFileSavedByAnEditorGoesOnAtItsEnd)
{
    struct Edit {
        const char* name;
        std::function<QByteArray(QByteArray, bool srt)> change;
        int lastCue; // of an SRT file as saved
        QByteArray join; // what goes before the next line
    };
    const Edit edits[] = {
        {"an identical copy", [](QByteArray bytes, bool) { return bytes; }, 3, ""},
        {"a name fixed", [](QByteArray bytes, bool) { return bytes.replace("第2句", "第二句"); }, 3, ""},
        {"a line removed",
         [](QByteArray bytes, bool srt) {
             // A sentence out of the middle of the Markdown file; the last
             // cue out of an SRT file.
             return srt ? bytes.left(bytes.lastIndexOf("\n\n", bytes.size() - 3) + 2)
                        : bytes.replace(block(2).toUtf8(), "");
         },
         2, ""},
        {"a line added at the end, without the empty line",
         [](QByteArray bytes, bool) { return bytes.chopped(1) + "（会后补充）\n"; }, 3, "\n"},
        {"an empty file", [](QByteArray, bool) { return QByteArray(); }, 0, ""},
    };
    for (int target = 0; target < 3; ++target)
        for (const EditorSave::Way way : {EditorSave::Way::rename, EditorSave::Way::inPlace})
            for (const Edit& edit : edits) {
                OpenTranscriptRig rig;
                ASSERT_FALSE(rig.md.isEmpty());
                const QString path = rig.files()[target];
                SCOPED_TRACE(QFileInfo(path).fileName().toStdString());
                SCOPED_TRACE(EditorSave::name(way));
                SCOPED_TRACE(edit.name);
                const QByteArray saved = edit.change(contents(path), rig.isSrt(path));
                ASSERT_TRUE(EditorSave::save(path, saved, way));

                rig.write(4);
                rig.write(5);
                rig.settle();
                for (const QString& file : rig.files()) {
                    const QByteArray text = contents(file);
                    EXPECT_EQ(text, file == path ? saved + edit.join + rig.added(file, edit.lastCue, 4, 5)
                                                 : rig.written(file, 1, 5))
                        << file.toStdString();
                    EXPECT_FALSE(text.contains('\0')) << file.toStdString();
                }
                EXPECT_EQ(rig.edited, QStringList{path});
                EXPECT_TRUE(rig.failures.isEmpty());
                EXPECT_TRUE(rig.gone.isEmpty());

                rig.writer.end();
                rig.settle();
                EXPECT_EQ(contents(path), saved + edit.join + rig.added(path, edit.lastCue, 4, 5));
            }
}

// The file removed while open, and nothing in its place: it is begun again
// (the Markdown file with its header, an SRT file from cue 1), as before.
TEST(TranscriptWriter, AFileRemovedWhileOpenIsBegunAgain)
{
    for (int target = 0; target < 3; ++target) {
        OpenTranscriptRig rig;
        ASSERT_FALSE(rig.md.isEmpty());
        const QString path = rig.files()[target];
        SCOPED_TRACE(QFileInfo(path).fileName().toStdString());
        ASSERT_TRUE(QFile::remove(path));
        rig.write(4);
        rig.write(5);
        rig.settle();
        for (const QString& file : rig.files())
            EXPECT_EQ(contents(file), rig.written(file, file == path ? 4 : 1, 5)) << file.toStdString();
        EXPECT_EQ(rig.gone, QStringList{path});
        EXPECT_TRUE(rig.edited.isEmpty());
        EXPECT_TRUE(rig.failures.isEmpty());
    }
}

// Something that takes no lines at a file's name (a folder, a FIFO): writing
// stops, told once and not as a full disk, and the lines are held through
// every try. Once a file is there again (a saved copy) they follow at its
// end and the saved file is told; once the name is free, the file is begun
// again and that is told.
TEST(TranscriptWriter, ANameHeldByAFolderOrAFifoStopsWritingUntilAFileIsThere)
{
    struct Holder {
        const char* name;
        std::function<bool(const QString&)> make;
        std::function<bool(const QString&)> remove;
    };
    const Holder holders[] = {
        {"a folder", [](const QString& path) { return QDir().mkdir(path); },
         [](const QString& path) { return QDir().rmdir(path); }},
        {"a FIFO", [](const QString& path) { return EditorSave::makeFifo(path); },
         [](const QString& path) { return QFile::remove(path); }},
    };
    for (int target = 0; target < 3; ++target)
        for (const Holder& holder : holders)
            for (const bool copyPutBack : {true, false}) {
                OpenTranscriptRig rig;
                ASSERT_FALSE(rig.md.isEmpty());
                const QString path = rig.files()[target];
                SCOPED_TRACE(QFileInfo(path).fileName().toStdString());
                SCOPED_TRACE(holder.name);
                SCOPED_TRACE(copyPutBack ? "then a saved copy" : "then nothing");
                QByteArray copy = contents(path);
                copy.replace("第2句", "第二句");
                ASSERT_TRUE(QFile::remove(path));
                ASSERT_TRUE(holder.make(path));

                rig.write(4);
                rig.write(5);
                rig.writer.retry();
                rig.settle();
                EXPECT_EQ(rig.failures, QStringList{path});
                EXPECT_EQ(rig.diskFull, QList<bool>{false});
                EXPECT_TRUE(rig.resumed.isEmpty());
                EXPECT_TRUE(rig.edited.isEmpty());
                EXPECT_TRUE(rig.gone.isEmpty());
                for (const QString& file : rig.files()) {
                    if (file != path) {
                        EXPECT_EQ(contents(file), rig.written(file, 1, 5)) << file.toStdString();
                    }
                }

                ASSERT_TRUE(holder.remove(path));
                if (copyPutBack) {
                    ASSERT_TRUE(EditorSave::save(path, copy, EditorSave::Way::rename));
                }
                rig.writer.retry();
                rig.settle();
                EXPECT_EQ(rig.resumedLost, QList<QStringList>{QStringList()});
                EXPECT_EQ(rig.failures.size(), 1);
                const QByteArray text = contents(path);
                EXPECT_FALSE(text.contains('\0'));
                if (copyPutBack) {
                    EXPECT_EQ(text, copy + rig.added(path, 3, 4, 5));
                    EXPECT_EQ(rig.edited, QStringList{path});
                    EXPECT_TRUE(rig.gone.isEmpty());
                } else {
                    EXPECT_EQ(text, rig.written(path, 4, 5));
                    EXPECT_EQ(rig.gone, QStringList{path});
                    EXPECT_TRUE(rig.edited.isEmpty());
                }
            }
}

// A line that cannot be written whole (here: beyond the process's file-size
// limit) after the file was saved by an editor is taken back as far as that
// write reached, and no further: what the file held as saved stays, whether
// it grew or shrank. Once writing works, the held lines follow at its end.
TEST(TranscriptWriter, ALineCutShortAfterASaveTakesBackOnlyItsOwnBytes)
{
    struct Edit {
        const char* name;
        std::function<QByteArray(QByteArray)> change;
        QByteArray join;
    };
    const Edit edits[] = {
        {"a line added", [](QByteArray bytes) { return bytes + "（会后补充，很长的一段话）\n"; }, "\n"},
        {"a line removed", [](QByteArray bytes) { return bytes.replace(block(2).toUtf8(), ""); }, ""},
    };
    for (const EditorSave::Way way : {EditorSave::Way::rename, EditorSave::Way::inPlace})
        for (const Edit& edit : edits) {
            SCOPED_TRACE(EditorSave::name(way));
            SCOPED_TRACE(edit.name);
            WriterRig rig;
            const QString head = QStringLiteral("# t\n");
            const auto md = rig.writer.begin(rig.folder(), head);
            ASSERT_TRUE(md);
            for (int i = 1; i <= 3; ++i)
                rig.writer.append(block(i), {}, rig.time, 1);
            rig.writer.drain();
            const QByteArray saved = edit.change(contents(*md));
            ASSERT_TRUE(EditorSave::save(*md, saved, way));
            {
                TestSupport::FileSizeLimit limit(quint64(saved.size() + 8));
                rig.writer.append(block(4), {}, rig.time, 1);
                rig.settle();
                EXPECT_EQ(contents(*md), saved);
                EXPECT_EQ(rig.failures, QStringList{*md});
            }
            rig.writer.append(block(5), {}, rig.time, 1);
            rig.settle();
            EXPECT_EQ(contents(*md), saved + edit.join + blocks(4, 5).toUtf8());
            EXPECT_EQ(rig.resumed, QStringList{*md});
            EXPECT_EQ(rig.edited, QStringList{*md});
        }
}
