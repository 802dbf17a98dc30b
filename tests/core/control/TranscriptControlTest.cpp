#include "control/TranscriptControl.h"

#include "brand/Brand.h"
#include "control/MarkdownTranscript.h"
#include "flow/SubtitleHub.h"
#include "flow/TranscriptWriter.h"

#include "support/ControlTestSupport.h"
#include "support/EditorSave.h"
#include "support/FlowTestSupport.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <gtest/gtest.h>

using namespace ControlTest;
using FlowTest::langs;

namespace {

InputTrack track(const QString& name, const QString& language)
{
    InputTrack t;
    t.name = name;
    t.language = language;
    return t;
}

// Transcript control over a real writer in a temporary folder and a hub on a
// manual clock whose completed entries go to writeTranscript.
struct Rig {
    Rig()
    {
        s.settings.setTranscriptFolder(folder());
        s.settings.setTargets(langs({"zh-Hans", "en"}));
        s.settings.setMainLanguage(QStringLiteral("zh"));
        hub.onEntryComplete = [this](const SubtitleEntry& e) { control.writeTranscript(e); };
        QObject::connect(&control, &TranscriptControl::transcriptActiveChanged,
                         [this](bool active) { activeChanges.append(active); });
    }

    QString folder() const { return s.dir.filePath(QStringLiteral("记录")); }

    SubtitleEntry say(const QString& text, const QString& lang = QStringLiteral("zh"),
                      std::optional<QString> speaker = std::nullopt)
    {
        return hub.addFinal(lang, text, 3.2, s.settings.targets(), std::nullopt, speaker);
    }

    // Begins a transcript with SRT files in `place` while recognition runs;
    // gives its Markdown file.
    QString beginWithSrt(const QString& place)
    {
        s.settings.setTranscriptFolder(place);
        s.settings.setTranscriptSRT(true);
        s.settings.setTranscriptEnabled(true);
        hub.setRunning(true);
        control.transcriptSettingChanged(false);
        writer.drain();
        return hub.transcriptFile().value_or(QString());
    }

    // Waits until the status line reads `text`.
    ::testing::AssertionResult hintBecomes(const QString& text)
    {
        if (TestSupport::waitUntil([&] { return hub.hint() == text; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the status line reads: " << hub.hint().value_or(QString()).toStdString();
    }

    QString markdown()
    {
        writer.drain();
        return QString::fromUtf8(TestSupport::readFile(*hub.transcriptFile()));
    }

    // Every Markdown file in the folder, by name.
    QStringList files() const
    {
        return QDir(folder()).entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
    }

    ManualClock clock;
    SettingsRig s;
    SubtitleHub hub{clock, FlowTest::anchor()};
    TranscriptWriter writer{[this] { return QDateTime::fromMSecsSinceEpoch(clock.wallMs()); }};
    QStringList opened;
    TranscriptControl control{s.settings, hub, writer, clock,
                              [](const std::optional<QString>& uid) { return uid.value_or(QStringLiteral("Desk Mic")); },
                              [this](const QString& f) { opened << f; }};
    QList<bool> activeChanges;
};

QString local(const QDateTime& t, const char* format)
{
    return t.toLocalTime().toString(QString::fromLatin1(format));
}

} // namespace

TEST(TranscriptControl, WritesTheHeaderAndOneBlockPerCompletedSentence)
{
    Rig rig;
    rig.s.settings.setTranscriptSRT(true);
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(rig.clock.wallMs());
    rig.control.beginTranscript();
    ASSERT_TRUE(rig.control.transcriptActive());
    ASSERT_TRUE(rig.hub.transcriptFile().has_value());
    EXPECT_EQ(QFileInfo(*rig.hub.transcriptFile()).absolutePath(), rig.folder());
    EXPECT_EQ(rig.activeChanges, QList<bool>{true});

    const SubtitleEntry first = rig.say(QStringLiteral("你好"));
    rig.hub.setTranslation(first.id, TargetLang::en, QStringLiteral("Hello"));
    // Later sentences follow the targets of the moment; the header keeps the first ones.
    rig.s.settings.setTargets(langs({"en", "ja"}));
    const SubtitleEntry second = rig.say(QStringLiteral("Good morning"), QStringLiteral("en"), QStringLiteral("嘉宾"));
    rig.hub.setTranslation(second.id, TargetLang::ja, QStringLiteral("おはよう"));

    const QString expected = QStringLiteral("# ") + Brand::current().appName + QStringLiteral(" 字幕记录\n\n")
        + QStringLiteral("- 开始时间：") + local(start, "yyyy-MM-dd HH:mm:ss") + u'\n'
        + QStringLiteral("- 输入设备：Desk Mic\n- 说话语言：中文（普通话）\n- 翻译语言：")
        + TargetLang::zhHans.title() + QStringLiteral("、") + TargetLang::en.title()
        + QStringLiteral("\n\n---\n\n\n")
        + QStringLiteral("**") + local(first.time, "HH:mm:ss") + QStringLiteral("**\u3000［") + sourceLabel("zh")
        + QStringLiteral("］你好\n- ") + TargetLang::en.title() + QStringLiteral("：Hello\n\n")
        + QStringLiteral("**") + local(second.time, "HH:mm:ss") + QStringLiteral("**\u3000嘉宾\u3000［")
        + sourceLabel("en") + QStringLiteral("］Good morning\n- ") + TargetLang::ja.title()
        + QStringLiteral("：おはよう\n\n");
    EXPECT_EQ(rig.markdown(), expected);

    // SRT: the original, and every target holding a text (the identity one included).
    const QString base = rig.hub.transcriptFile()->chopped(3);
    const auto srt = [&](const char* key) {
        return QString::fromUtf8(TestSupport::readFile(base + u'.' + QString::fromUtf8(key) + QStringLiteral(".srt")));
    };
    EXPECT_TRUE(srt("原文").contains(QStringLiteral("你好")));
    EXPECT_TRUE(srt("原文").contains(QStringLiteral("Good morning")));
    EXPECT_TRUE(srt("zh-Hans").contains(QStringLiteral("你好")));
    EXPECT_TRUE(srt("en").contains(QStringLiteral("Hello")));
    EXPECT_TRUE(srt("en").contains(QStringLiteral("Good morning")));
    EXPECT_TRUE(srt("ja").contains(QStringLiteral("おはよう")));
}

TEST(TranscriptControl, SpeakingLanguagesOfTheHeader)
{
    EXPECT_EQ(MarkdownTranscript::speakingLanguages(QStringLiteral("xx"), std::nullopt, {}), QStringLiteral("xx"));
    EXPECT_EQ(MarkdownTranscript::speakingLanguages(QStringLiteral("sv"), std::nullopt, {}),
              TargetLang(QStringLiteral("sv")).title());
    EXPECT_EQ(MarkdownTranscript::speakingLanguages(
                  QStringLiteral("zh"), QStringLiteral("主持人"),
                  {track(QString(), QStringLiteral("fr")), track(QStringLiteral("嘉宾"), QStringLiteral("xx"))}),
              QStringLiteral("主持人（中文（普通话））、输入 2（") + MarkdownTranscript::languageTitle(QStringLiteral("fr"))
                  + QStringLiteral("）、嘉宾（xx）"));
}

TEST(TranscriptControl, SettingChangesFollowTheTable)
{
    Rig rig;
    // Switched on while paused: no file until recognition runs.
    rig.s.settings.setTranscriptEnabled(true);
    rig.control.transcriptSettingChanged(false);
    EXPECT_FALSE(rig.control.transcriptActive());
    EXPECT_TRUE(rig.files().isEmpty());

    rig.hub.setRunning(true);
    rig.control.transcriptSettingChanged(false);
    ASSERT_TRUE(rig.control.transcriptActive());
    const QString first = *rig.hub.transcriptFile();

    rig.control.transcriptSettingChanged(false);   // already open: same files
    EXPECT_EQ(rig.hub.transcriptFile(), first);

    rig.clock.advance(2000);   // a new base name for the next transcript
    rig.control.transcriptSettingChanged(true);    // SRT or folder: new files
    ASSERT_TRUE(rig.hub.transcriptFile().has_value());
    EXPECT_NE(*rig.hub.transcriptFile(), first);
    EXPECT_EQ(rig.files().size(), 2);

    // Paused: another folder waits for the next transcript.
    rig.hub.setRunning(false);
    const QString open = *rig.hub.transcriptFile();
    rig.s.settings.setTranscriptFolder(rig.s.dir.filePath(QStringLiteral("other")));
    rig.control.transcriptSettingChanged(true);
    EXPECT_EQ(rig.hub.transcriptFile(), open);

    rig.s.settings.setTranscriptEnabled(false);
    rig.control.transcriptSettingChanged(false);
    EXPECT_FALSE(rig.control.transcriptActive());
    EXPECT_EQ(rig.hub.transcriptFile(), std::nullopt);
    EXPECT_EQ(rig.activeChanges, (QList<bool>{true, false, true, false}));

    // Sentences while no transcript is open go nowhere.
    rig.say(QStringLiteral("没人记"));
    rig.hub.setTranslation(rig.hub.entries().last().id, TargetLang::en, QStringLiteral("nobody"));
    rig.writer.drain();
    for (const QString& name : rig.files())
        EXPECT_FALSE(TestSupport::readFile(QDir(rig.folder()).filePath(name)).contains("没人记"));
}

TEST(TranscriptControl, EndingWritesTheSentencesStillWaiting)
{
    Rig rig;
    rig.hub.setRunning(true);
    rig.s.settings.setTranscriptEnabled(true);
    rig.control.beginTranscript();
    const QString oldFile = *rig.hub.transcriptFile();
    const SubtitleEntry waiting = rig.say(QStringLiteral("还在翻译"));
    ASSERT_TRUE(waiting.isPending(TargetLang::en));

    rig.clock.advance(2000);
    rig.control.transcriptSettingChanged(true);   // ends the old transcript, begins a new one
    rig.writer.drain();
    const QString old = QString::fromUtf8(TestSupport::readFile(oldFile));
    EXPECT_TRUE(old.contains(QStringLiteral("］还在翻译\n\n"))) << old.toStdString();

    // Its translation arrives later: the screens get it, no transcript writes it again.
    rig.hub.setTranslation(waiting.id, TargetLang::en, QStringLiteral("Still translating"));
    EXPECT_EQ(rig.hub.entry(waiting.id)->translation(TargetLang::en), QStringLiteral("Still translating"));
    const SubtitleEntry next = rig.say(QStringLiteral("下一句"));
    rig.hub.setTranslation(next.id, TargetLang::en, QStringLiteral("Next"));
    const QString current = rig.markdown();
    EXPECT_FALSE(current.contains(QStringLiteral("还在翻译")));
    EXPECT_TRUE(current.contains(QStringLiteral("］下一句\n")));
    EXPECT_EQ(QString::fromUtf8(TestSupport::readFile(oldFile)), old);
}

TEST(TranscriptControl, UnwritableFolderIsHinted)
{
    Rig rig;
    QFile blocker(rig.s.dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString folder = blocker.fileName() + QStringLiteral("/记录");
    rig.s.settings.setTranscriptFolder(folder);
    rig.s.settings.setTranscriptEnabled(true);
    rig.hub.setRunning(true);
    rig.hub.setHintTab(SettingsTab::output);
    rig.control.transcriptSettingChanged(false);
    EXPECT_FALSE(rig.control.transcriptActive());
    EXPECT_EQ(rig.hub.hint(), QStringLiteral("无法写入记录文件夹：") + folder);
    EXPECT_EQ(rig.hub.hintTab(), std::nullopt);
    EXPECT_TRUE(rig.activeChanges.isEmpty());
    EXPECT_TRUE(rig.s.settings.transcriptEnabled());
}

// On a disk that fills up, the status line says so once, naming the folder;
// when space returns it says that writing goes on, and the sentences spoken
// meanwhile are in the file, also when nobody speaks after that.
TEST(TranscriptControl, AFullDiskIsHintedAndTheResumptionToo)
{
    TAVRINO_ON_SMALL_DISK(folder, 64 * 1024);
    Rig rig;
    rig.s.settings.setTranscriptFolder(folder);
    rig.s.settings.setTranscriptEnabled(true);
    rig.hub.setRunning(true);
    rig.control.transcriptSettingChanged(false);
    ASSERT_TRUE(rig.control.transcriptActive());

    ASSERT_TRUE(folderDisk->fill());

    const auto sayWhole = [&rig](int i) {
        const QString text = QStringLiteral("第%1句。").arg(i) + QString(400, u'满');
        const SubtitleEntry entry = rig.say(text);
        rig.hub.setTranslation(entry.id, TargetLang::en, QStringLiteral("Sentence %1.").arg(i));
    };
    for (int i = 1; i <= 8; ++i)
        sayWhole(i);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return rig.hub.hint() == TranscriptWriter::diskFullHint(folder); }))
        << rig.hub.hint().value_or(QString()).toStdString();

    // Space returns while nobody speaks: the held sentences are written at
    // the next try.
    ASSERT_TRUE(folderDisk->makeRoom());
    rig.clock.advance(TranscriptControl::retryMs);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return rig.hub.hint() == TranscriptWriter::resumedHint(folder); }))
        << rig.hub.hint().value_or(QString()).toStdString();
    const QString markdown = rig.markdown();
    for (int i = 1; i <= 8; ++i)
        EXPECT_TRUE(markdown.contains(QStringLiteral("第%1句。").arg(i))) << i;
    sayWhole(9);
    EXPECT_TRUE(rig.markdown().endsWith(QStringLiteral("Sentence 9.\n\n"))) << rig.markdown().right(80).toStdString();
    rig.control.endTranscript();
    rig.writer.drain();
}

namespace {

// A sentence long enough that a few of them fill a page, and its English.
SubtitleEntry sayLong(Rig& rig, int i)
{
    const SubtitleEntry entry = rig.say(QStringLiteral("第%1句。").arg(i) + QString(400, u'满'));
    rig.hub.setTranslation(entry.id, TargetLang::en, QStringLiteral("Sentence %1.").arg(i));
    return entry;
}

// The texts of an SRT file's cues, when it is whole cues numbered 1, 2, 3 …
QStringList cueTexts(const QString& path)
{
    QStringList texts;
    const QString srt = QString::fromUtf8(TestSupport::readFile(path));
    for (const QString& cue : srt.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
        const QStringList lines = cue.split(u'\n');
        if (lines.size() != 3 || lines[0] != QString::number(texts.size() + 1) || !lines[1].contains(QStringLiteral(" --> ")))
            return {QStringLiteral("not whole cues: ") + cue};
        texts << lines[2];
    }
    return texts;
}

// The first line of the header, which a transcript begun again starts with too.
QString headerLine()
{
    return QStringLiteral("# ") + Brand::current().appName + QStringLiteral(" 字幕记录\n");
}

// Begins a transcript with SRT files in the rig's folder and writes
// sentences 1 … `sentences` to it; gives its Markdown file.
QString beginAndSay(Rig& rig, int sentences)
{
    const QString md = rig.beginWithSrt(rig.folder());
    for (int i = 1; i <= sentences; ++i)
        sayLong(rig, i);
    rig.writer.drain();
    return md;
}

} // namespace

// A transcript begun while the disk is full begins like any other: the
// status line says the disk is full, then that writing resumed, and the
// header and the sentences spoken meanwhile are in the file.
TEST(TranscriptControl, ATranscriptBegunOnAFullDiskIsWrittenOnceSpaceReturns)
{
    TAVRINO_ON_SMALL_DISK(folder, 64 * 1024);
    Rig rig;
    rig.s.settings.setTranscriptFolder(folder);
    rig.s.settings.setTranscriptSRT(true);
    rig.s.settings.setTranscriptEnabled(true);
    ASSERT_TRUE(folderDisk->fill());
    rig.hub.setRunning(true);
    rig.control.transcriptSettingChanged(false);
    ASSERT_TRUE(rig.control.transcriptActive());
    ASSERT_TRUE(rig.hub.transcriptFile());
    const QString md = *rig.hub.transcriptFile();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return rig.hub.hint() == TranscriptWriter::diskFullHint(folder); }))
        << rig.hub.hint().value_or(QString()).toStdString();
    for (int i = 1; i <= 3; ++i)
        sayLong(rig, i);

    ASSERT_TRUE(folderDisk->makeRoom());
    rig.clock.advance(TranscriptControl::retryMs);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return rig.hub.hint() == TranscriptWriter::resumedHint(folder); }))
        << rig.hub.hint().value_or(QString()).toStdString();
    const QString markdown = rig.markdown();
    EXPECT_TRUE(markdown.startsWith(headerLine())) << markdown.left(200).toStdString();
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(markdown.contains(QStringLiteral("Sentence %1.").arg(i))) << i;
    EXPECT_EQ(cueTexts(md.chopped(3) + QStringLiteral(".en.srt")),
              (QStringList{"Sentence 1.", "Sentence 2.", "Sentence 3."}));
    sayLong(rig, 4);
    EXPECT_TRUE(rig.markdown().endsWith(QStringLiteral("Sentence 4.\n\n")));
    rig.control.endTranscript();
    rig.writer.drain();
}

// The lines held while the disk is full are written to their transcript
// once space returns, however it ended meanwhile; until then the status line
// goes on saying the disk is full. The SRT files made during the full spell
// hold their cues, none is left empty.
TEST(TranscriptControl, LinesHeldWhenATranscriptEndsAreWrittenOnceSpaceReturns)
{
    TAVRINO_ON_SMALL_DISK(folder, 256 * 1024);
    struct Ending {
        const char* name;
        std::function<void(Rig&)> end;
    };
    const Ending endings[] = {
        {"switched off",
         [](Rig& rig) {
             rig.s.settings.setTranscriptEnabled(false);
             rig.control.transcriptSettingChanged(false);
         }},
        {"the SRT switch restarts it",
         [](Rig& rig) {
             rig.s.settings.setTranscriptSRT(false);
             rig.control.transcriptSettingChanged(true);
         }},
        {"idle after a pause",
         [](Rig& rig) {
             rig.hub.setRunning(false);
             rig.control.endTranscript();
         }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        const QString place = folder + u'/' + QString::fromUtf8(ending.name);
        Rig rig;
        const QString md = rig.beginWithSrt(place);
        ASSERT_FALSE(md.isEmpty());

        // Every sentence, and so every SRT file, comes while the disk is full.
        ASSERT_TRUE(folderDisk->fill());
        for (int i = 1; i <= 6; ++i)
            sayLong(rig, i);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return rig.hub.hint() == TranscriptWriter::diskFullHint(place); }))
            << rig.hub.hint().value_or(QString()).toStdString();
        ending.end(rig);
        rig.writer.drain();
        QCoreApplication::processEvents();
        EXPECT_EQ(rig.hub.hint(), TranscriptWriter::diskFullHint(place)) << "the promise stands";

        ASSERT_TRUE(folderDisk->makeRoom());
        rig.clock.advance(TranscriptControl::retryMs);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return rig.hub.hint() == TranscriptWriter::resumedHint(place); }))
            << rig.hub.hint().value_or(QString()).toStdString();
        rig.writer.drain();
        const QString markdown = QString::fromUtf8(TestSupport::readFile(md));
        for (int i = 1; i <= 6; ++i)
            EXPECT_TRUE(markdown.contains(QStringLiteral("Sentence %1.").arg(i))) << i;
        EXPECT_FALSE(markdown.contains(QStringLiteral("未能写入")));
        EXPECT_EQ(cueTexts(md.chopped(3) + QStringLiteral(".en.srt")),
                  (QStringList{"Sentence 1.", "Sentence 2.", "Sentence 3.", "Sentence 4.", "Sentence 5.",
                               "Sentence 6."}));
        EXPECT_EQ(cueTexts(md.chopped(3) + QStringLiteral(".zh-Hans.srt")).size(), 6);
        rig.control.endTranscript();
        rig.writer.drain();
        ASSERT_TRUE(QDir(place).removeRecursively());
    }
}

// A long spell of a full disk with 4 kB translations: more is held than a
// file may keep, so the oldest lines give way. The status line names the SRT
// file that lost cues while it happens, and when writing resumes it names
// every file that lost lines instead of saying "resumed" alone; the Markdown
// file notes its gap. A later spell that loses nothing just resumes.
TEST(TranscriptControl, ALongFullSpellSaysWhatWasLost)
{
    TAVRINO_ON_SMALL_DISK(folder, 8 << 20);
    Rig rig;
    const QString md = rig.beginWithSrt(folder);
    ASSERT_FALSE(md.isEmpty());
    const QString en = md.chopped(3) + QStringLiteral(".en.srt");

    ASSERT_TRUE(folderDisk->fill());
    const QString wide(4096, u'x');
    for (int i = 1; i <= 400; ++i) {
        const SubtitleEntry entry = rig.say(QStringLiteral("第%1句。").arg(i));
        rig.hub.setTranslation(entry.id, TargetLang::en, QStringLiteral("Sentence %1. ").arg(i) + wide);
    }
    EXPECT_TRUE(rig.hintBecomes(TranscriptWriter::lostHint(en)));

    ASSERT_TRUE(folderDisk->makeRoom());
    rig.clock.advance(TranscriptControl::retryMs);
    const QString resumedWithLoss = TranscriptWriter::resumedHint(folder, {md, en});
    EXPECT_TRUE(resumedWithLoss.contains(QFileInfo(en).fileName()));
    EXPECT_TRUE(rig.hintBecomes(resumedWithLoss));
    sayLong(rig, 401);
    const QString markdown = rig.markdown();
    EXPECT_TRUE(markdown.contains(QStringLiteral("未能写入记录"))) << "the gap is noted";
    EXPECT_TRUE(markdown.contains(QStringLiteral("Sentence 400. ")));
    const QStringList cues = cueTexts(en);
    ASSERT_GT(cues.size(), 1);
    EXPECT_LT(cues.size(), 401);
    EXPECT_EQ(cues.last(), QStringLiteral("Sentence 401."));
    EXPECT_EQ(cueTexts(md.chopped(3) + QStringLiteral(".原文.srt")).size(), 401) << "small cues were all held";

    // A spell that loses nothing.
    ASSERT_TRUE(folderDisk->fill());
    for (int i = 402; i <= 410; ++i)
        sayLong(rig, i);
    EXPECT_TRUE(rig.hintBecomes(TranscriptWriter::diskFullHint(folder)));
    ASSERT_TRUE(folderDisk->makeRoom());
    rig.clock.advance(TranscriptControl::retryMs);
    EXPECT_TRUE(rig.hintBecomes(TranscriptWriter::resumedHint(folder)));
    EXPECT_TRUE(rig.markdown().endsWith(QStringLiteral("Sentence 410.\n\n")));
    rig.control.endTranscript();
    rig.writer.drain();
}

// The transcript folder removed while sentences come: the status line says
// so, and the next sentences go into the transcript begun again in the
// folder, made again, header first; also those written as it ends.
TEST(TranscriptControl, ARemovedFolderIsSaidAndTheTranscriptBegunAgain)
{
    Rig rig;
    const QString md = beginAndSay(rig, 2);
    ASSERT_FALSE(md.isEmpty());
    const QString header = headerLine();

    ASSERT_TRUE(QDir(rig.folder()).removeRecursively());
    sayLong(rig, 3);
    EXPECT_TRUE(rig.hintBecomes(TranscriptWriter::goneHint(rig.folder())));
    EXPECT_EQ(rig.hub.transcriptFile(), md);
    const QString again = rig.markdown();
    EXPECT_TRUE(again.startsWith(header)) << again.left(200).toStdString();
    EXPECT_FALSE(again.contains(QStringLiteral("Sentence 2.")));
    EXPECT_TRUE(again.endsWith(QStringLiteral("Sentence 3.\n\n"))) << again.right(200).toStdString();
    EXPECT_EQ(cueTexts(md.chopped(3) + QStringLiteral(".en.srt")), QStringList{"Sentence 3."});

    // Gone again as the transcript ends with a sentence still waiting.
    ASSERT_TRUE(QDir(rig.folder()).removeRecursively());
    rig.hub.setHint(std::nullopt);
    const SubtitleEntry waiting = rig.say(QStringLiteral("还在翻译"));
    ASSERT_TRUE(waiting.isPending(TargetLang::en));
    rig.control.endTranscript();
    rig.writer.drain();
    const QString ended = QString::fromUtf8(TestSupport::readFile(md));
    EXPECT_TRUE(ended.startsWith(header)) << ended.left(200).toStdString();
    EXPECT_TRUE(ended.endsWith(QStringLiteral("］还在翻译\n\n"))) << ended.right(200).toStdString();
    EXPECT_TRUE(rig.hintBecomes(TranscriptWriter::goneHint(rig.folder())));
}

// The transcript folder replaced by a file while sentences come: the status
// line says that writing stopped and waits, not that anything was begun
// again, and goes on saying so at every try while the file is there. Once
// it goes, the next try makes the transcript again, header first, with the
// sentences held meanwhile, and the status line says it was begun again;
// when more was held than a file may keep, it names the files that lost
// lines instead, as after a full disk.
TEST(TranscriptControl, AFolderTakenByAFileIsSaidStoppedUntilItCanBeUsedAgain)
{
    struct Spell {
        const char* name;
        int sentences; // said while the folder's name is taken
        int width; // characters of each translation beyond its "Sentence n."
        bool loses;
    };
    const Spell spells[] = {
        {"a few sentences", 3, 0, false},
        {"more than is held", 400, 4096, true},
    };
    for (const Spell& spell : spells) {
        SCOPED_TRACE(spell.name);
        Rig rig;
        const QString md = beginAndSay(rig, 1);
        ASSERT_FALSE(md.isEmpty());
        const QString en = md.chopped(3) + QStringLiteral(".en.srt");
        const QString folder = rig.folder();

        ASSERT_TRUE(QDir(folder).removeRecursively());
        QFile squatter(folder);
        ASSERT_TRUE(squatter.open(QIODevice::WriteOnly));
        squatter.close();
        const QString wide(spell.width, u'x');
        const int last = 1 + spell.sentences;
        for (int i = 2; i <= last; ++i) {
            const SubtitleEntry entry = rig.say(QStringLiteral("第%1句。").arg(i));
            rig.hub.setTranslation(entry.id, TargetLang::en, QStringLiteral("Sentence %1.").arg(i) + wide);
        }
        const QString stopped = spell.loses ? TranscriptWriter::lostHint(en) : TranscriptWriter::stoppedHint(folder);
        EXPECT_TRUE(rig.hintBecomes(stopped));
        rig.clock.advance(TranscriptControl::retryMs);
        rig.writer.drain();
        QCoreApplication::processEvents();
        EXPECT_EQ(rig.hub.hint(), stopped) << "the next try finds it still taken";

        ASSERT_TRUE(QFile::remove(folder));
        rig.clock.advance(TranscriptControl::retryMs);
        const QString resumed =
            spell.loses ? TranscriptWriter::resumedHint(folder, {md, en}) : TranscriptWriter::goneHint(folder);
        EXPECT_TRUE(rig.hintBecomes(resumed));
        rig.writer.drain();
        QCoreApplication::processEvents();
        EXPECT_EQ(rig.hub.hint(), resumed) << "told last";

        const QString again = rig.markdown();
        EXPECT_TRUE(again.startsWith(headerLine())) << again.left(200).toStdString();
        EXPECT_FALSE(again.contains(QStringLiteral("Sentence 1.")));
        EXPECT_EQ(again.contains(QStringLiteral("未能写入记录")), spell.loses);
        EXPECT_TRUE(again.endsWith(QStringLiteral("Sentence %1.").arg(last) + wide + QStringLiteral("\n\n")));
        const QStringList cues = cueTexts(en);
        ASSERT_FALSE(cues.isEmpty());
        EXPECT_EQ(cues.size() < spell.sentences, spell.loses);
        EXPECT_EQ(cues.last(), QStringLiteral("Sentence %1.").arg(last) + wide);
        rig.control.endTranscript();
        rig.writer.drain();
    }
}

// The transcript folder renamed while a transcript is open: its sentences go
// on in the renamed folder without a word. A language first heard afterwards
// gets its file at the folder's old place, and the status line says that the
// transcript now goes on in two folders, naming both.
TEST(TranscriptControl, AMovedFolderIsSaidOnceTheTranscriptGoesOnInTwoFolders)
{
    Rig rig;
    const QString md = beginAndSay(rig, 1);
    ASSERT_FALSE(md.isEmpty());
    const QString name = QFileInfo(md).completeBaseName();

    const QString moved = rig.s.dir.filePath(QStringLiteral("记录 2"));
    ASSERT_TRUE(QDir().rename(rig.folder(), moved));
    sayLong(rig, 2);
    rig.writer.drain();
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.hub.hint(), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(rig.folder()));

    rig.s.settings.setTargets(langs({"zh-Hans", "en", "ja"}));
    const SubtitleEntry third = sayLong(rig, 3);
    rig.hub.setTranslation(third.id, TargetLang::ja, QStringLiteral("第三文。"));
    EXPECT_TRUE(rig.hintBecomes(TranscriptWriter::splitHint(QFileInfo(moved).canonicalFilePath(), rig.folder())));
    rig.writer.drain();
    const QString markdown = QString::fromUtf8(TestSupport::readFile(moved + u'/' + name + QStringLiteral(".md")));
    EXPECT_TRUE(markdown.endsWith(QStringLiteral("Sentence 3.\n- ") + TargetLang::ja.title()
                                  + QStringLiteral("：第三文。\n\n")))
        << markdown.right(200).toStdString();
    EXPECT_EQ(cueTexts(moved + u'/' + name + QStringLiteral(".en.srt")),
              (QStringList{"Sentence 1.", "Sentence 2.", "Sentence 3."}));
    EXPECT_EQ(cueTexts(rig.folder() + u'/' + name + QStringLiteral(".ja.srt")), QStringList{"第三文。"});
    rig.control.endTranscript();
    rig.writer.drain();
}

// A transcript file saved by an editor while the transcript is open, by
// rename or in place: the status line says that the transcript goes on in
// the file as it was saved, and the next sentence is at its end, once, with
// nothing of the saved file lost and no NUL byte; an SRT file's cues go on
// from its last one. A FIFO put at the name stops writing: the status line
// says so at every try, and once a saved copy is there again the held
// sentence follows at its end and the saved file is told last.
TEST(TranscriptControl, ATranscriptFileSavedByAnEditorGoesOnAndIsSaid)
{
    struct Save {
        const char* name;
        const char* suffix; // of the file saved
        EditorSave::Way way;
        std::function<QByteArray(QByteArray)> change;
        bool fifoFirst;
        QByteArray next; // how what follows the saved file begins
    };
    const Save saves[] = {
        {"a name fixed in the Markdown file, saved by rename", ".md", EditorSave::Way::rename,
         [](QByteArray bytes) { return bytes.replace("第1句", "第一句"); }, false, "**"},
        {"the last sentence removed from the Markdown file, saved in place", ".md", EditorSave::Way::inPlace,
         [](QByteArray bytes) { return bytes.left(bytes.lastIndexOf("\n\n", bytes.indexOf("第2句")) + 2); }, false,
         "**"},
        {"the last cue removed from an SRT file, saved in place", ".en.srt", EditorSave::Way::inPlace,
         [](QByteArray bytes) { return bytes.left(bytes.indexOf("\n\n2\n") + 2); }, false, "2\n"},
        {"a line added to an SRT file's last cue, saved by rename", ".en.srt", EditorSave::Way::rename,
         [](QByteArray bytes) { return bytes.chopped(1) + "(applause)\n"; }, false, "\n3\n"},
        {"a FIFO at the Markdown file's name, then a saved copy", ".md", EditorSave::Way::rename,
         [](QByteArray bytes) { return bytes.replace("第1句", "第一句"); }, true, "**"},
    };
    for (const Save& save : saves) {
        SCOPED_TRACE(save.name);
        Rig rig;
        const QString md = beginAndSay(rig, 2);
        ASSERT_FALSE(md.isEmpty());
        const QString path = md.chopped(3) + QString::fromUtf8(save.suffix);
        const QByteArray saved = save.change(TestSupport::readFile(path));
        if (save.fifoFirst) {
            ASSERT_TRUE(QFile::remove(path));
            ASSERT_TRUE(EditorSave::makeFifo(path));
        } else {
            ASSERT_TRUE(EditorSave::save(path, saved, save.way));
        }

        sayLong(rig, 3);
        if (save.fifoFirst) {
            EXPECT_TRUE(rig.hintBecomes(TranscriptWriter::stoppedHint(rig.folder())));
            rig.clock.advance(TranscriptControl::retryMs);
            rig.writer.drain();
            QCoreApplication::processEvents();
            EXPECT_EQ(rig.hub.hint(), TranscriptWriter::stoppedHint(rig.folder())) << "still a FIFO";
            ASSERT_TRUE(QFile::remove(path));
            ASSERT_TRUE(EditorSave::save(path, saved, save.way));
            rig.clock.advance(TranscriptControl::retryMs);
        }
        EXPECT_TRUE(rig.hintBecomes(TranscriptWriter::editedHint(path)));
        rig.writer.drain();
        QCoreApplication::processEvents();
        EXPECT_EQ(rig.hub.hint(), TranscriptWriter::editedHint(path)) << "told last";

        const QByteArray text = TestSupport::readFile(path);
        EXPECT_TRUE(text.startsWith(saved)) << text.toStdString();
        EXPECT_FALSE(text.contains('\0'));
        const QString after = QString::fromUtf8(text.mid(saved.size()));
        EXPECT_TRUE(after.startsWith(QString::fromUtf8(save.next))) << after.toStdString();
        EXPECT_TRUE(after.endsWith(QStringLiteral("Sentence 3.\n\n"))) << after.toStdString();
        EXPECT_EQ(after.count(QStringLiteral("Sentence")), 1) << after.toStdString();
        EXPECT_EQ(QString::fromUtf8(text).count(headerLine()), path == md ? 1 : 0) << "no second header";
        // The other SRT file goes on as it was.
        EXPECT_EQ(cueTexts(md.chopped(3) + QStringLiteral(".zh-Hans.srt")).size(), 3);
        rig.control.endTranscript();
        rig.writer.drain();
    }
}

// While writing is stopped for a full disk, the transcript comes to go on in
// two folders: the status line goes on saying the disk is full, and says the
// two folders once writing resumes.
TEST(TranscriptControl, TwoFoldersAreSaidOnceWritingResumes)
{
    TAVRINO_ON_SMALL_DISK(folder, 256 * 1024);
    Rig rig;
    const QString place = folder + QStringLiteral("/记录");
    const QString md = rig.beginWithSrt(place);
    ASSERT_FALSE(md.isEmpty());
    sayLong(rig, 1);
    rig.writer.drain();
    const QString moved = folder + QStringLiteral("/记录 2");
    ASSERT_TRUE(QDir().rename(place, moved));

    ASSERT_TRUE(folderDisk->fill());
    for (int i = 2; i <= 6; ++i)
        sayLong(rig, i);
    EXPECT_TRUE(rig.hintBecomes(TranscriptWriter::diskFullHint(place)));
    // A language first heard: its file is made at the folder's old place.
    rig.s.settings.setTargets(langs({"zh-Hans", "en", "ja"}));
    const SubtitleEntry seventh = sayLong(rig, 7);
    rig.hub.setTranslation(seventh.id, TargetLang::ja, QStringLiteral("第七文。"));
    rig.writer.drain();
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.hub.hint(), TranscriptWriter::diskFullHint(place)) << "the stop stands";

    ASSERT_TRUE(folderDisk->makeRoom());
    rig.clock.advance(TranscriptControl::retryMs);
    EXPECT_TRUE(rig.hintBecomes(TranscriptWriter::splitHint(QFileInfo(moved).canonicalFilePath(), place)));
    const QString name = QFileInfo(md).completeBaseName();
    EXPECT_EQ(cueTexts(place + u'/' + name + QStringLiteral(".ja.srt")), QStringList{"第七文。"});
    EXPECT_EQ(cueTexts(moved + u'/' + name + QStringLiteral(".en.srt")).size(), 7);
    rig.control.endTranscript();
    rig.writer.drain();
}

// The two-folders line is about the transcript that was open: a new
// transcript, begun in one folder, takes it away, also when it was on its
// way as the new one began. Another line in the status line stays.
TEST(TranscriptControl, TwoFoldersAreNoLongerSaidOnceANewTranscriptBegins)
{
    Rig rig;
    const QString md = beginAndSay(rig, 1);
    ASSERT_FALSE(md.isEmpty());
    // Moves the transcript's folder and says a sentence in a language first
    // heard, so that its file is made at the folder's old place.
    int sentence = 1;
    const auto split = [&rig, &sentence](const QString& moved, const char* language) {
        EXPECT_TRUE(QDir().rename(rig.folder(), moved));
        QList<TargetLang> targets = rig.s.settings.targets();
        targets << TargetLang(QString::fromLatin1(language));
        rig.s.settings.setTargets(targets);
        const SubtitleEntry entry = sayLong(rig, ++sentence);
        rig.hub.setTranslation(entry.id, TargetLang(QString::fromLatin1(language)), QStringLiteral("译文"));
        rig.writer.drain();
    };
    const auto restart = [&rig] {
        rig.clock.advance(2000);
        rig.control.transcriptSettingChanged(true);
        rig.writer.drain();
        QCoreApplication::processEvents();
    };

    split(rig.s.dir.filePath(QStringLiteral("记录 2")), "ja");
    EXPECT_TRUE(rig.hintBecomes(TranscriptWriter::splitHint(
        QFileInfo(rig.s.dir.filePath(QStringLiteral("记录 2"))).canonicalFilePath(), rig.folder())));
    restart();
    EXPECT_EQ(rig.hub.hint(), std::nullopt);

    // On its way as the next transcript begins.
    split(rig.s.dir.filePath(QStringLiteral("记录 3")), "ko");
    restart();
    EXPECT_EQ(rig.hub.hint(), std::nullopt);

    // Another line stays.
    const QString other = QStringLiteral("麦克风已断开");
    rig.hub.setHint(other);
    restart();
    EXPECT_EQ(rig.hub.hint(), other);
    rig.control.endTranscript();
    rig.writer.drain();
}

TEST(TranscriptControl, OpeningTheFolderCreatesIt)
{
    Rig rig;
    const QString nested = rig.s.dir.filePath(QStringLiteral("a/b"));
    rig.s.settings.setTranscriptFolder(nested);
    rig.control.openTranscriptFolder();
    EXPECT_TRUE(QFileInfo(nested).isDir());
    EXPECT_EQ(rig.opened, QStringList{nested});
}
