// The glossary paste sheet: its preview of the parsed text, its limits, the
// clipboard and what "导入" hands back.

#include "settingsui/GlossaryPasteSheet.h"
#include "settingsui/GlossaryTab.h"
#include "settingsui/GlossaryTable.h"

#include "platform/Cld2TextLanguage.h"
#include "text/GlossaryImport.h"

#include "SettingsTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <QToolButton>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Feeds text to a GlossaryPasteSheet through its constructor, the keyboard, the clipboard and a
// file, and compares the preview with what the import hands over. The sheet reads its text
// asynchronously, so a test waits for parsing() to end before it looks at counts, rows or the
// import button. Sheets made by the fixture borrow its language estimate and write their result
// into its members, so they must not outlive it. Tests with a GlossaryTab follow the import
// further, into the stored glossary and the table.
struct PasteSheetTest : ::testing::Test {
    Cld2TextLanguage language;
    // Empty until an import happens. The counter beside it tells one import from several, which
    // the overwritten value could not.
    std::optional<Glossary> imported;
    int imports = 0;

    std::unique_ptr<GlossaryPasteSheet> sheet(const QString& text = {})
    {
        auto s = std::make_unique<GlossaryPasteSheet>(text, language, [this](const Glossary& g) {
            imported = g;
            ++imports;
        });
        s->show();
        // An ASSERT in settle leaves only settle. After a timeout the failure is recorded and the
        // sheet is still returned to the test.
        settle(*s);
        return s;
    }
    // Waits until the sheet's reading of its text is shown.
    static void settle(GlossaryPasteSheet& s) { ASSERT_TRUE(TestSupport::waitUntil([&] { return !s.parsing(); })); }
};

// A sheet closed while it reads waits for the reading, which uses the
// language estimate the sheet was lent: nothing reads with it afterwards.
TEST(PasteSheet, ClosingWhileItReadsLeavesNoReadingBehind)
{
    // Each estimate takes 40 ms. At one estimate per line, the 25 lines below keep a reading busy
    // for about 25 x 40 ms = 1 s, which leaves time to close the sheet in the middle.
    struct SlowLanguage final : TextLanguage {
        // Atomic because the reading may count on another thread while the test looks; mutable
        // because dominantLanguage is const.
        mutable std::atomic<int> calls{0};
        std::optional<LanguageGuess> dominantLanguage(const QString&) const override
        {
            ++calls;
            QThread::msleep(40);
            return std::nullopt;
        }
        double probability(const QString&, const QString&) const override { return 0; }
    } language;
    QStringList lines;
    for (int i = 0; i < 25; ++i)
        lines << QStringLiteral("布洛芬%1, ibuprofen number %1").arg(i);
    auto sheet = std::make_unique<GlossaryPasteSheet>(lines.join(u'\n'), language, [](const Glossary&) {});
    sheet->show();
    // Waits for the first estimate, so the sheet is certain to be closed during a reading and not
    // before it.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return language.calls > 0; }, 5000));
    sheet.reset();
    // Taken right after the destructor returns. If the reading were still running, the count would
    // go on rising from here.
    const int atClose = language.calls;
    // Once the pools are idle, a reading left behind has run to its end.
    ASSERT_TRUE(TestSupport::waitForBackgroundWork());
    EXPECT_EQ(language.calls, atClose);
}

TEST_F(PasteSheetTest, AnEmptyOrUnusableTextPreviewsNothingAndCannotBeImported)
{
    // The note appears only for text that has content but yields no entries, such as comments
    // alone. Empty or blank text shows no note.
    const struct {
        QString text;
        bool note;
    } cases[] = {
        {QString(), false},
        {QStringLiteral("   \n\n  \t\n"), false},
        {QStringLiteral("# 一行注释\n# another"), true},
    };
    for (const auto& c : cases) {
        auto s = sheet(c.text);
        EXPECT_FALSE(s->importButton()->isEnabled()) << c.text.toStdString();
        EXPECT_EQ(!s->emptyNote()->isHidden(), c.note) << c.text.toStdString();
        EXPECT_FALSE(s->countLine()->isVisible()) << c.text.toStdString();
        // Qt ignores click() on a disabled button, so this checks that no import gets through by
        // that route.
        s->importButton()->click();
        EXPECT_EQ(imports, 0);
    }
    auto empty = sheet();
    EXPECT_EQ(empty->editor()->placeholderText(), QStringLiteral("倒车入库\n布洛芬, ibuprofen\n司徒澄远"));
    EXPECT_EQ(empty->size(), QSize(540, 560));
}

TEST_F(PasteSheetTest, ThePreviewIsCappedWhileTheImportTakesEverything)
{
    // 500 terms, Term000 to Term499, followed by 120 corrections. Both numbers are above what the
    // list shows.
    QStringList lines;
    for (int i = 0; i < 500; ++i)
        lines << QStringLiteral("Term%1").arg(i, 3, 10, QLatin1Char('0'));
    for (int i = 0; i < 120; ++i)
        lines << QStringLiteral("!wrong%1, right%1").arg(i);
    auto s = sheet(lines.join(QLatin1Char('\n')));
    EXPECT_EQ(s->countLine()->text(), QStringLiteral("将导入 500 个术语、120 条纠错"));
    // The count line gives the full numbers while the list stops at 200 terms and 100 corrections.
    EXPECT_EQ(s->list()->count(), 200 + 100);
    // Rows 0 to 199 are terms, so row 200 is the first correction. The user role holds the row's
    // whole text.
    EXPECT_EQ(s->list()->item(200)->data(Qt::UserRole).toString(), QStringLiteral("wrong0 → right0"));
    EXPECT_TRUE(s->emptyNote()->isHidden());

    QSignalSpy closed(s.get(), &QDialog::accepted);
    s->importButton()->click();
    // An ASSERT, because the next lines dereference the optional, which is empty if no import took
    // place.
    ASSERT_EQ(imports, 1);
    EXPECT_EQ(imported->terms.size(), 500);
    EXPECT_EQ(imported->corrections.size(), 120);
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(PasteSheetTest, CorrectionsAloneCanBeImported)
{
    // The two lines start with different marks, the ASCII "!" and the full-width "！", and both
    // count as corrections.
    auto s = sheet(QStringLiteral("!到车入库, 倒车入库\n！布洛分, 布洛芬"));
    EXPECT_TRUE(s->importButton()->isEnabled());
    EXPECT_EQ(s->countLine()->text(), QStringLiteral("将导入 0 个术语、2 条纠错"));
}

TEST_F(PasteSheetTest, TermRowsCarryTheirTranslationsOnlyWhenTheyDiffer)
{
    auto s = sheet(QStringLiteral("布洛芬, ibuprofen\nMervane"));
    ASSERT_EQ(s->preview().terms.size(), 2);
    // The summary is computed from the sheet's own preview, so the test does not fix its wording.
    // The check below makes sure it is not empty, or this comparison would prove little.
    EXPECT_EQ(s->list()->item(0)->data(Qt::UserRole).toString(),
              QStringLiteral("布洛芬 ") + GlossaryImport::translationSummary(s->preview().terms[0]));
    EXPECT_FALSE(GlossaryImport::translationSummary(s->preview().terms[0]).isEmpty());
    EXPECT_EQ(s->list()->item(1)->data(Qt::UserRole).toString(), QStringLiteral("Mervane"));
}

TEST_F(PasteSheetTest, TheClipboardIsAppendedOnANewLine)
{
    auto s = sheet(QStringLiteral("倒车入库"));
    // An empty clipboard must leave the text as it is, without even adding a line break.
    QApplication::clipboard()->clear();
    s->pasteButton()->click();
    EXPECT_EQ(s->editor()->toPlainText(), QStringLiteral("倒车入库"));
    QApplication::clipboard()->setText(QStringLiteral("侧方停车"));
    s->pasteButton()->click();
    EXPECT_EQ(s->editor()->toPlainText(), QStringLiteral("倒车入库\n侧方停车"));
    // Pasting changes the text and so starts a new reading. The preview counts only after that has
    // finished.
    settle(*s);
    EXPECT_EQ(s->preview().terms.size(), 2);

    // In an empty editor the pasted text comes first, with no line break before it.
    auto empty = sheet();
    empty->pasteButton()->click();
    EXPECT_EQ(empty->editor()->toPlainText(), QStringLiteral("侧方停车"));
}

TEST_F(PasteSheetTest, CancelImportsNothingAndTheExamplesKeepTheirSpacing)
{
    auto s = sheet(QStringLiteral("倒车入库"));
    // isHidden tells whether the widget itself is hidden, independent of whether the window around
    // it is on screen.
    EXPECT_TRUE(s->helpText()->isHidden());
    s->helpToggle()->click();
    EXPECT_FALSE(s->helpText()->isHidden());
    // The columns are lined up with the ideographic space U+3000, repeated to suit the length of
    // each example, so the exact number is part of the expected text.
    const QString gap = QString(QChar(0x3000));
    const QStringList expected{
        QStringLiteral("倒车入库") + gap.repeated(6) + QStringLiteral("一行一个术语"),
        QStringLiteral("倒车入库、侧方停车") + gap + QStringLiteral("一行多个，用顿号或逗号隔开"),
        QStringLiteral("布洛芬, ibuprofen, イブプロフェン") + gap + QStringLiteral("后面跟译法，语言自动判断"),
        QStringLiteral("布洛芬 = ibuprofen") + gap + QStringLiteral("也可以用 = 或 Tab（从表格复制）"),
        QStringLiteral("Mervane") + gap.repeated(6) + QStringLiteral("品牌名：所有语言都保留原样"),
        QStringLiteral("柘岚, Zhelan") + gap.repeated(3) + QStringLiteral("中文名加上拼音写法：说英文、日语时也能认出来"),
        QStringLiteral("!到车入库, 倒车入库") + gap + QStringLiteral("「!」开头是识别纠错：错误写法, 正确写法"),
    };
    EXPECT_EQ(GlossaryPasteSheet::examples(), expected);
    EXPECT_EQ(s->helpText()->text(), expected.join(QLatin1Char('\n')));

    QSignalSpy rejected(s.get(), &QDialog::rejected);
    // Escape must end the dialog as rejected, which leaves the import count at 0.
    QTest::keyClick(s.get(), Qt::Key_Escape);
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_EQ(imports, 0);
}

} // namespace

namespace {

// In the glossary tab, pasting opens the sheet; its import reaches the
// stored glossary and closing it ends the paste.
TEST_F(PasteSheetTest, TheGlossaryTabPresentsTheSheetAndTakesItsImport)
{
    SettingsWorld world;
    SettingsContext context = world.context();
    // Lends the tab the fixture's estimate, which the sheet it opens reads with.
    context.textLanguage = &language;
    GlossaryTab tab(context);
    tab.show();

    tab.openPaste(QStringLiteral("术语甲\n术语乙"));
    const auto sheets = tab.findChildren<GlossaryPasteSheet*>();
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_TRUE(sheets[0]->isVisible());
    EXPECT_TRUE(tab.showPaste());
    settle(*sheets[0]);
    ASSERT_TRUE(sheets[0]->importButton()->isEnabled());
    sheets[0]->importButton()->click();
    // The sheet hands its glossary over at once, but the tab stores it in work of its own; the
    // glossary is read only after that has ended.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !tab.busy(); }));
    // The sheet is deleted through the event loop. Without this, findChildren at the end could
    // still find it.
    SettingsTest::flushDeletes();

    QStringList sources;
    for (const GlossaryTerm& term : world.settings->glossary().terms)
        sources << term.source;
    EXPECT_EQ(sources, (QStringList{QStringLiteral("术语甲"), QStringLiteral("术语乙")}));
    EXPECT_FALSE(tab.showPaste());
    EXPECT_TRUE(tab.findChildren<GlossaryPasteSheet*>().isEmpty());
}

} // namespace

namespace {

// Typing is read once it pauses, and the preview then follows the text.
TEST_F(PasteSheetTest, TypedLinesArePreviewedOnceTypingPauses)
{
    auto s = sheet();
    // Key events need a focused editor, and focus needs an active window.
    ASSERT_TRUE(SettingsTest::showActive(s.get()));
    s->editor()->setFocus();
    SettingsTest::type(s->editor(), QStringLiteral("倒车入库"));
    QTest::keyClick(s->editor(), Qt::Key_Return);
    SettingsTest::type(s->editor(), QStringLiteral("布洛芬, ibuprofen"));
    // Checked without returning to the event loop for a wait: the text is there, but the button
    // stays disabled until the pause is over and the text is read.
    EXPECT_FALSE(s->importButton()->isEnabled());   // not read yet
    settle(*s);
    EXPECT_TRUE(s->statusLine()->isHidden());
    EXPECT_EQ(s->countLine()->text(), QStringLiteral("将导入 2 个术语、0 条纠错"));
    EXPECT_TRUE(s->importButton()->isEnabled());
    // The item's text is the source term alone. The translation appears only in the user role.
    EXPECT_EQ(s->list()->item(1)->text(), QStringLiteral("布洛芬"));
}

// A quote that never closes names its line (counted in the text, comments
// and blank lines included) and holds the import back until it is closed.
TEST_F(PasteSheetTest, AnUnclosedQuoteNamesItsLineAndStopsTheImport)
{
    auto s = sheet(QStringLiteral("# 术语\nsource,en\n\n倒车入库,reverse parking\n\"Acme, Inc.,Acme\n在留卡,residence card"));
    ASSERT_TRUE(SettingsTest::showActive(s.get()));
    EXPECT_FALSE(s->quoteError()->isHidden());
    EXPECT_EQ(s->quoteError()->text(), QStringLiteral("第 5 行的引号没有闭合，这一行会被读错：补上引号后再导入"));
    EXPECT_FALSE(s->importButton()->isEnabled());
    s->importButton()->click();
    EXPECT_EQ(imports, 0);

    // The operator closes the quote after "Inc." in the editor.
    QTextCursor cursor = s->editor()->document()->find(QStringLiteral("Inc."));
    ASSERT_FALSE(cursor.isNull());
    // find() selects the match with the cursor at its end. Clearing the selection keeps the cursor
    // there, so the quote goes after "Inc."; with the selection in place, typing would replace it.
    cursor.clearSelection();
    s->editor()->setTextCursor(cursor);
    s->editor()->setFocus();
    QTest::keyClicks(s->editor(), QStringLiteral("\""));
    settle(*s);
    EXPECT_TRUE(s->quoteError()->isHidden());
    ASSERT_TRUE(s->importButton()->isEnabled());
    s->importButton()->click();
    ASSERT_EQ(imports, 1);
    // Three rows of data: the comment, the header and the blank line do not become terms.
    ASSERT_EQ(imported->terms.size(), 3);
    // The closed quotes keep the comma inside the source, and the next field is then read as the
    // en translation.
    EXPECT_EQ(imported->terms[1].source, QStringLiteral("Acme, Inc."));
    EXPECT_EQ(imported->terms[1].translations.value(QStringLiteral("en")), QStringLiteral("Acme"));
}

// 20,000 terms from a file into the visible tab: read, previewed, imported
// in one store write, and every one of them in the table.
TEST_F(PasteSheetTest, TwentyThousandTermsFromAFileReachTheVisibleTab)
{
    SettingsWorld world;
    world.settings->setTargets({TargetLang::en});
    // Differs from the file's "term00007" only in its capital letter, so the import has to match
    // it without regard to case and update it.
    world.settings->setGlossary(Glossary({GlossaryTerm(QStringLiteral("Term00007"), {{QStringLiteral("en"), QStringLiteral("old")}})}));
    SettingsContext context = world.context();
    context.textLanguage = &language;
    GlossaryTab tab(context);
    const QString path = world.dir.filePath(QStringLiteral("terms.csv"));
    {
        // The inner block closes the file, so everything is written before the tab reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A UTF-8 byte order mark stands before the header. It must not become part of the first
        // column's name.
        f.write("\xEF\xBB\xBFsource,en\n");
        for (int i = 0; i < 20000; ++i)
            f.write(QStringLiteral("term%1,Term number %1\n").arg(i, 5, 10, QLatin1Char('0')).toUtf8());
    }
    // Takes the place of the file panel and returns the path at once, so no dialog blocks the
    // test.
    tab.panels.openOne = [&](QWidget*, const QString&) -> std::optional<QString> { return path; };
    tab.resize(900, 700);
    ASSERT_TRUE(SettingsTest::showActive(&tab));
    int writes = 0;
    // Counts the change signals from here on. The setGlossary call above came earlier and is not
    // included.
    QObject::connect(world.settings.get(), &AppSettings::glossaryChanged, [&] { ++writes; });

    QPushButton* fromFile = tab.button(QStringLiteral("从文件导入…"));
    ASSERT_NE(fromFile, nullptr);
    QTest::mouseClick(fromFile, Qt::LeftButton);
    // The sheet does not have to exist when the click returns, so the test waits for it to appear.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !tab.findChildren<GlossaryPasteSheet*>().isEmpty(); }));
    GlossaryPasteSheet* s = tab.findChildren<GlossaryPasteSheet*>().first();
    settle(*s);
    EXPECT_EQ(s->countLine()->text(), QStringLiteral("将导入 20000 个术语、0 条纠错"));
    EXPECT_EQ(s->list()->count(), GlossaryPasteSheet::shownTerms);
    QTest::mouseClick(s->importButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !tab.busy(); }, 30000));
    // One signal for 20,000 terms: the import stores the merged glossary as a whole, not term by
    // term.
    EXPECT_EQ(writes, 1);
    // One of the 20,000 matches the term that was already stored, which leaves 19,999 new ones.
    EXPECT_EQ(tab.message(), QStringLiteral("导入完成：新增 19999 条，更新 1 条"));
    const Glossary stored = world.settings->glossary();
    ASSERT_EQ(stored.terms.size(), 20000);
    // The updated term stands at index 7, its place in the file, though it was the only entry
    // before the import.
    EXPECT_EQ(stored.terms[7].translations.value(QStringLiteral("en")), QStringLiteral("Term number 00007"));

    GlossaryTable* table = tab.termTable();
    ASSERT_EQ(table->model()->rowCount(), 20000);
    EXPECT_TRUE(table->isVisible());
    table->scrollToBottom();
    QCoreApplication::processEvents();
    const QModelIndex last = table->model()->index(19999, 0);
    EXPECT_EQ(last.data().toString(), QStringLiteral("term19999"));
    // Makes sure the last row is really in view, since the click below goes to its position in the
    // viewport.
    EXPECT_TRUE(table->viewport()->rect().intersects(table->visualRect(last)));
    // The last row is edited like any other.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(last).center());
    ASSERT_NE(table->openEditor(), nullptr);
    // Moves the cursor to the end without selecting, so the typed letter is appended and does not
    // replace the text.
    table->openEditor()->end(false);
    QTest::keyClicks(table->openEditor(), QStringLiteral("x"));
    // The edit is in the settings after the keystroke itself; the editor does not have to be
    // closed first.
    EXPECT_EQ(world.settings->glossary().terms.last().source, QStringLiteral("term19999x"));
}

} // namespace
