// The glossary tab: tables whose rows are bound to the stored glossary by
// id, the glossary files (template, import, export) and the term packs,
// driven as the operator drives them (mouse and keys into the visible tab)
// against the real settings store.

#include "settingsui/GlossaryTab.h"

#include "SettingsTestSupport.h"
#include "control/GlossaryControl.h"
#include "net/HttpClient.h"
#include "packs/PackStore.h"
#include "base/Localized.h"
#include "settingsui/GlossaryModel.h"
#include "settingsui/GlossaryTable.h"
#include "settingsui/TermPacksSection.h"
#include "text/GlossaryCSV.h"
#include "text/GlossaryImport.h"
#include "text/TextLanguage.h"
#include "translation/TranslationManager.h"
#include "support/ControlFakes.h"
#include "support/FakePackServer.h"
#include "support/FakeTranslationBackend.h"
#include "support/PackTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

using TestSupport::waitUntil;

namespace {

const QString en = QStringLiteral("en");
const QString ja = QStringLiteral("ja");

// No language estimate: only the script of a cell decides.
struct NoEstimate final : TextLanguage {
    std::optional<LanguageGuess> dominantLanguage(const QString&) const override { return std::nullopt; }
    double probability(const QString&, const QString&) const override { return 0; }
};

struct GlossaryTabTest : ::testing::Test {
    SettingsWorld world;
    SettingsContext context = world.context();
    std::unique_ptr<GlossaryTab> tab;
    // Answers of the file panels; none is a cancel.
    std::optional<QString> savePath;
    QStringList openPaths;
    QStringList asked;

    void open()
    {
        tab = std::make_unique<GlossaryTab>(context);
        tab->panels.save = [this](QWidget*, const QString& name, const QString&) {
            asked << name;
            return savePath;
        };
        tab->panels.openOne = [this](QWidget*, const QString&) -> std::optional<QString> {
            if (openPaths.isEmpty())
                return std::nullopt;
            return openPaths.first();
        };
        tab->panels.openMany = [this](QWidget*, const QString&) { return openPaths; };
        tab->resize(900, 700);
    }
    // The tab in an active window, as the operator sees it.
    void openShown()
    {
        open();
        ASSERT_TRUE(SettingsTest::showActive(tab.get()));
    }

    Glossary stored() const { return world.settings->glossary(); }
    void click(const QString& text)
    {
        QPushButton* b = tab->button(text);
        ASSERT_NE(b, nullptr) << text.toStdString();
        b->click();
    }
    // Clicks into a cell with the mouse; the cell's editor opens with the focus.
    static QLineEdit* clickCell(GlossaryTable* table, int row, int column)
    {
        const QModelIndex cell = table->model()->index(row, column);
        table->scrollTo(cell);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
        QLineEdit* edit = table->openEditor();
        EXPECT_NE(edit, nullptr) << row << "," << column;
        if (edit) {
            EXPECT_TRUE(edit->hasFocus());
        }
        return edit;
    }
    // Clicks the delete button of a row.
    static void clickDelete(GlossaryTable* table, int row)
    {
        const QModelIndex cell = table->model()->index(row, table->glossaryModel().deleteColumn());
        table->scrollTo(cell);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
    }
    // Types as a keyboard would, one key event per character (input methods
    // deliver Chinese the same way: as the text of key or commit events).
    static void type(QWidget* edit, const QString& text) { SettingsTest::type(edit, text); }
    static QString cellText(GlossaryTable* table, int row, int column)
    {
        return table->model()->index(row, column).data().toString();
    }
    QString file(const QString& name) const { return world.dir.filePath(name); }
    // Reading and merging run on the lowered background threads, which a busy
    // machine starves first (a 16 MiB file takes a second or two when idle).
    void waitIdle() { ASSERT_TRUE(waitUntil([&] { return !tab->busy(); }, 30'000)); }
};

TEST_F(GlossaryTabTest, TermsAreAddedEditedAndDeletedThroughTheirCellsAndSavedAtOnce)
{
    world.settings->setTargets({TargetLang::en, TargetLang::ja});
    openShown();
    GlossaryTable* table = tab->termTable();
    EXPECT_FALSE(table->isVisible());   // no term yet
    click(QStringLiteral("添加术语"));
    click(QStringLiteral("添加术语"));
    ASSERT_EQ(stored().terms.size(), 2);
    const QUuid first = stored().terms[0].id;
    const QUuid second = stored().terms[1].id;
    EXPECT_NE(first, second);
    EXPECT_TRUE(stored().terms[0].source.isEmpty());
    EXPECT_TRUE(table->isVisible());

    // Source, one column per target in order, the delete button.
    const GlossaryModel& model = tab->terms();
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("原文"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), TargetLang::en.title());
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), TargetLang::ja.title());
    EXPECT_EQ(model.index(0, 3).data(Qt::ToolTipRole).toString(), QStringLiteral("删除"));
    // The added term's source is being edited at once.
    ASSERT_NE(table->openEditor(), nullptr);
    EXPECT_EQ(table->currentIndex(), model.index(1, 0));
    EXPECT_EQ(table->openEditor()->placeholderText(), QStringLiteral("原文"));

    // Every keystroke stores the whole glossary; the editor stays the same
    // widget, so the cursor stays where the operator types.
    QLineEdit* edit = clickCell(table, 0, 0);
    ASSERT_NE(edit, nullptr);
    const QPointer<QLineEdit> editor(edit);
    type(edit, QStringLiteral("倒车入库"));
    EXPECT_EQ(stored().terms[0].source, QStringLiteral("倒车入库"));
    EXPECT_EQ(table->openEditor(), editor.data());
    EXPECT_EQ(edit->cursorPosition(), 4);
    edit->setCursorPosition(2);
    type(edit, QStringLiteral("X"));
    EXPECT_EQ(stored().terms[0].source, QStringLiteral("倒车X入库"));
    EXPECT_EQ(edit->cursorPosition(), 3);
    EXPECT_EQ(cellText(table, 0, 0), QStringLiteral("倒车X入库"));

    const int en = model.translationColumn(QStringLiteral("en"));
    ASSERT_EQ(en, 1);
    edit = clickCell(table, 0, en);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->placeholderText(), TargetLang::en.title());
    QTest::keyClicks(edit, QStringLiteral("reverse parking"));
    EXPECT_EQ(stored().terms[0].translations.value(QStringLiteral("en")), QStringLiteral("reverse parking"));
    // Clearing a translation removes its language; typing adds it back.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_FALSE(stored().terms[0].translations.contains(QStringLiteral("en")));
    QTest::keyClicks(edit, QStringLiteral("r"));
    EXPECT_EQ(stored().terms[0].translations.value(QStringLiteral("en")), QStringLiteral("r"));

    // A change made elsewhere reaches its cell without closing the editor.
    const QPointer<QLineEdit> open(edit);
    Glossary changed = stored();
    changed.terms[1].source = QStringLiteral("在留卡");
    world.settings->setGlossary(changed);
    EXPECT_EQ(cellText(table, 1, 0), QStringLiteral("在留卡"));
    EXPECT_EQ(table->openEditor(), open.data());
    EXPECT_EQ(edit->text(), QStringLiteral("r"));

    // Deleting asks nothing, takes effect at once and survives a relaunch.
    clickDelete(table, 1);
    ASSERT_EQ(stored().terms.size(), 1);
    EXPECT_EQ(stored().terms[0].id, first);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.row(second), -1);
    tab.reset();
    world.relaunchSettings();
    ASSERT_EQ(world.settings->glossary().terms.size(), 1);
    EXPECT_EQ(world.settings->glossary().terms[0].source, QStringLiteral("倒车X入库"));
    EXPECT_EQ(world.settings->glossary().terms[0].translations,
              (GlossaryTerm::Translations{{QStringLiteral("en"), QStringLiteral("r")}}));
}

// One line edit serves cell after cell; what was typed in one cell is not
// undone into the next, even when both cells read the same.
TEST_F(GlossaryTabTest, UndoInACellReachesOnlyWhatWasTypedThere)
{
    world.settings->setTargets({TargetLang::en});
    openShown();
    click(QStringLiteral("添加术语"));
    click(QStringLiteral("添加术语"));
    GlossaryTable* table = tab->termTable();
    QLineEdit* edit = clickCell(table, 0, 0);
    ASSERT_NE(edit, nullptr);
    type(edit, QStringLiteral("倒车"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_TRUE(stored().terms[0].source.isEmpty());

    for (const auto& [row, column] : {std::pair(1, 0), std::pair(0, 1), std::pair(0, 0)}) {
        SCOPED_TRACE(testing::Message() << row << "," << column);
        edit = clickCell(table, row, column);
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->text().isEmpty());
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(edit->text().isEmpty());
        EXPECT_TRUE(stored().terms[0].source.isEmpty());
        EXPECT_TRUE(stored().terms[1].source.isEmpty());
        EXPECT_TRUE(stored().terms[0].translations.isEmpty());
    }
    // In the cell itself, undo still takes back the last keystroke.
    type(edit, QStringLiteral("库"));
    EXPECT_EQ(stored().terms[0].source, QStringLiteral("库"));
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(stored().terms[0].source.isEmpty());
}

TEST_F(GlossaryTabTest, TranslationColumnsFollowTheTargetsAndKeepHiddenTranslations)
{
    GlossaryTerm term(QStringLiteral("报价单"), {{en, QStringLiteral("quotation")}, {ja, QStringLiteral("見積書")}});
    world.settings->setGlossary(Glossary({term}));
    world.settings->setTargets({});
    openShown();
    GlossaryTable* table = tab->termTable();
    const GlossaryModel& model = tab->terms();
    // Without targets: the source and the delete button only.
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.deleteColumn(), 1);

    QList<TargetLang> eight = TargetLang::allCases().mid(0, 8);
    world.settings->setTargets(eight);
    EXPECT_EQ(model.columnCount(), 10);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(model.headerData(i + 1, Qt::Horizontal).toString(), eight[i].title());
    ASSERT_GT(model.translationColumn(ja), 0);
    EXPECT_EQ(cellText(table, 0, model.translationColumn(ja)), QStringLiteral("見積書"));

    world.settings->setTargets({TargetLang::en});
    EXPECT_EQ(model.translationColumn(ja), -1);
    QLineEdit* edit = clickCell(table, 0, model.translationColumn(en));
    ASSERT_NE(edit, nullptr);
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("s"));
    EXPECT_EQ(stored().terms[0].translations.value(ja), QStringLiteral("見積書"));   // not shown, not changed
    world.settings->setTargets({TargetLang::ja, TargetLang::en});
    EXPECT_EQ(cellText(table, 0, model.translationColumn(ja)), QStringLiteral("見積書"));
    EXPECT_EQ(cellText(table, 0, model.translationColumn(en)), QStringLiteral("quotations"));
}

TEST_F(GlossaryTabTest, CorrectionsAreAddedEditedAndDeletedAndAnEntryThatVanishesTakesItsEditorAlong)
{
    openShown();
    click(QStringLiteral("添加纠错"));
    ASSERT_EQ(stored().corrections.size(), 1);
    GlossaryTable* table = tab->correctionTable();
    const GlossaryModel& model = tab->corrections();
    EXPECT_EQ(model.headerData(GlossaryModel::firstColumn, Qt::Horizontal).toString(), QStringLiteral("识别成"));
    EXPECT_EQ(model.headerData(GlossaryModel::rightColumn, Qt::Horizontal).toString(), QStringLiteral("改为"));
    // The new correction's first field has the keyboard.
    QLineEdit* wrong = table->openEditor();
    ASSERT_NE(wrong, nullptr);
    EXPECT_TRUE(wrong->hasFocus());
    type(wrong, QStringLiteral("梅梵"));
    QLineEdit* right = clickCell(table, 0, GlossaryModel::rightColumn);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->placeholderText(), QStringLiteral("改为"));
    QTest::keyClicks(right, QStringLiteral("Mervane"));
    EXPECT_EQ(stored().corrections[0].wrong, QStringLiteral("梅梵"));
    EXPECT_EQ(stored().corrections[0].right, QStringLiteral("Mervane"));

    // The entry vanishes under the editor (another writer): the editor goes
    // and further keys change nothing.
    world.settings->setGlossary(Glossary());
    SettingsTest::flushDeletes();
    EXPECT_EQ(table->openEditor(), nullptr);
    if (QWidget* focus = QApplication::focusWidget())
        QTest::keyClicks(focus, QStringLiteral("x"));
    EXPECT_TRUE(stored().isEmpty());

    click(QStringLiteral("添加纠错"));
    ASSERT_EQ(stored().corrections.size(), 1);
    clickDelete(table, 0);
    EXPECT_TRUE(stored().corrections.isEmpty());
    EXPECT_EQ(model.rowCount(), 0);
}

// Two entries with one id (a hand-edited file): each row reads and writes
// the first entry of its id, and deleting removes every entry of it.
TEST_F(GlossaryTabTest, RowsOfARepeatedIdReadAndWriteItsFirstEntry)
{
    GlossaryTerm first(QStringLiteral("甲"));
    GlossaryTerm twin(QStringLiteral("乙"));
    twin.id = first.id;
    const GlossaryTerm other(QStringLiteral("丙"));
    world.settings->setGlossary(Glossary({first, other, twin}));
    openShown();
    GlossaryTable* table = tab->termTable();
    ASSERT_EQ(table->model()->rowCount(), 3);
    EXPECT_EQ(cellText(table, 0, 0), QStringLiteral("甲"));
    EXPECT_EQ(cellText(table, 2, 0), QStringLiteral("甲"));
    QLineEdit* edit = clickCell(table, 2, 0);
    ASSERT_NE(edit, nullptr);
    edit->end(false);
    type(edit, QStringLiteral("一"));
    EXPECT_EQ(stored().terms[0].source, QStringLiteral("甲一"));
    EXPECT_EQ(stored().terms[2].source, QStringLiteral("乙"));
    EXPECT_EQ(cellText(table, 0, 0), QStringLiteral("甲一"));
    clickDelete(table, 0);
    ASSERT_EQ(stored().terms.size(), 1);
    EXPECT_EQ(stored().terms[0].id, other.id);
    EXPECT_EQ(cellText(table, 0, 0), QStringLiteral("丙"));
}

// A glossary of `count` terms named 术语0, 术语1, … in that order.
Glossary numberedGlossary(int count)
{
    Glossary glossary;
    for (int i = 0; i < count; ++i)
        glossary.terms.append(GlossaryTerm(QStringLiteral("术语%1").arg(i)));
    return glossary;
}

// A glossary far longer than one chunk of its term list, changed elsewhere
// (the controller learning a correction, a pack preset) in different places:
// the table shows each change as the rows it concerns, and every row reads
// its own term afterwards.
TEST_F(GlossaryTabTest, ChangesElsewhereToALongGlossaryReachExactlyTheirRows)
{
    constexpr int kChunk = int(GlossaryTerms::kChunk);
    constexpr int kTerms = 5 * kChunk + 9;
    Glossary start = numberedGlossary(kTerms);
    struct Case {
        const char* name;
        std::function<void(Glossary&)> change;
        int changedRow; // the one row shown changed; -1 none
        int removedRow; // the one row removed; -1 none
        int insertedRow; // the one row inserted; -1 none
    };
    const int middle = 2 * kChunk + 3;
    const Case cases[] = {
        {"a source in the middle", [&](Glossary& g) { g.terms[middle].source = QStringLiteral("改"); }, middle, -1, -1},
        {"a translation of the last term",
         [&](Glossary& g) { g.terms[kTerms - 1].translations.insert(QStringLiteral("en"), QStringLiteral("changed")); },
         kTerms - 1, -1, -1},
        {"the first term of a chunk removed", [&](Glossary& g) { g.terms.removeAt(3 * kChunk); }, -1, 3 * kChunk, -1},
        {"a term appended", [&](Glossary& g) { g.terms.append(GlossaryTerm(QStringLiteral("新"))); }, -1, -1, kTerms},
    };
    world.settings->setTargets({TargetLang::en});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.settings->setGlossary(start);
        openShown();
        const GlossaryModel& model = tab->terms();
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        Glossary edited = stored();
        c.change(edited);
        world.settings->setGlossary(edited);

        EXPECT_EQ(reset.count(), 0);
        ASSERT_EQ(changed.count(), c.changedRow < 0 ? 0 : 1);
        if (c.changedRow >= 0) {
            EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), c.changedRow);
            EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), c.changedRow);
        }
        ASSERT_EQ(removed.count(), c.removedRow < 0 ? 0 : 1);
        if (c.removedRow >= 0) {
            EXPECT_EQ(removed.at(0).at(1).toInt(), c.removedRow);
            EXPECT_EQ(removed.at(0).at(2).toInt(), c.removedRow);
        }
        ASSERT_EQ(inserted.count(), c.insertedRow < 0 ? 0 : 1);
        if (c.insertedRow >= 0) {
            EXPECT_EQ(inserted.at(0).at(1).toInt(), c.insertedRow);
        }
        ASSERT_EQ(model.rowCount(), edited.terms.size());
        for (int row = 0; row < model.rowCount(); ++row) {
            const GlossaryTerm& term = edited.terms.at(row);
            ASSERT_EQ(model.id(row), term.id) << row;
            ASSERT_EQ(cellText(tab->termTable(), row, 0), term.source) << row;
            ASSERT_EQ(cellText(tab->termTable(), row, 1), term.translations.value(QStringLiteral("en"))) << row;
        }
        tab.reset();
    }
}

// Repeated ids among many terms, present when the tab opens or arriving with
// many terms added elsewhere: every row of such an id reads its first entry,
// and deleting it removes all of them.
TEST_F(GlossaryTabTest, RepeatedIdsAmongManyTermsAreFoundWhereverTheyCameFrom)
{
    Glossary start = numberedGlossary(40);
    GlossaryTerm twin(QStringLiteral("双"));
    twin.id = start.terms.at(5).id;

    Glossary opened = start;
    opened.terms.append(twin);
    world.settings->setGlossary(opened);
    openShown();
    EXPECT_EQ(cellText(tab->termTable(), 40, 0), QStringLiteral("术语5"));
    clickDelete(tab->termTable(), 40);
    ASSERT_EQ(stored().terms.size(), 39);
    EXPECT_EQ(stored().terms.at(5).source, QStringLiteral("术语6"));
    tab.reset();

    world.settings->setGlossary(start);
    openShown();
    EXPECT_EQ(cellText(tab->termTable(), 39, 0), QStringLiteral("术语39"));
    Glossary grown = start;
    for (int i = 0; i < 30; ++i)
        grown.terms.append(i == 20 ? twin : GlossaryTerm(QStringLiteral("新%1").arg(i)));
    world.settings->setGlossary(grown);
    ASSERT_EQ(tab->terms().rowCount(), 70);
    EXPECT_EQ(cellText(tab->termTable(), 60, 0), QStringLiteral("术语5"));
    EXPECT_EQ(cellText(tab->termTable(), 61, 0), QStringLiteral("新21"));
    // Without the twin again, its row reads its own entry.
    Glossary shrunk = grown;
    shrunk.terms.removeAt(5);
    world.settings->setGlossary(shrunk);
    ASSERT_EQ(tab->terms().rowCount(), 69);
    EXPECT_EQ(cellText(tab->termTable(), 59, 0), QStringLiteral("双"));
}

// Deleting a row of a long glossary removes that term only, wherever it
// stands among the chunks, and the rest keep their order.
TEST_F(GlossaryTabTest, DeletingARowOfALongGlossaryRemovesOnlyItsTerm)
{
    constexpr int kChunk = int(GlossaryTerms::kChunk);
    constexpr int kTerms = 3 * kChunk + 5;
    Glossary start = numberedGlossary(kTerms);
    for (const int row : {0, kChunk - 1, kChunk, kTerms - 1}) {
        SCOPED_TRACE(row);
        world.settings->setGlossary(start);
        openShown();
        clickDelete(tab->termTable(), row);
        QList<GlossaryTerm> expected = start.terms.toList();
        expected.removeAt(row);
        EXPECT_TRUE(stored().terms == expected);
        ASSERT_EQ(tab->terms().rowCount(), expected.size());
        for (int r = 0; r < tab->terms().rowCount(); ++r)
            ASSERT_EQ(cellText(tab->termTable(), r, 0), expected.at(r).source) << r;
        tab.reset();
    }
}

// Where a widget was repainted since the recorder was made.
struct PaintRecorder : QObject {
    QRegion painted;
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// Adding a term to a long glossary (and the editor taking the focus from the
// table and giving it back) repaints the rows that moved, not every row in
// view; what the window shows afterwards is still the table as drawn anew.
TEST_F(GlossaryTabTest, AddingToALongGlossaryRepaintsOnlyWhatMovedAndShowsTheTableRight)
{
    world.settings->setTargets({TargetLang::en, TargetLang::ja});
    world.settings->setGlossary(numberedGlossary(500));
    openShown();
    GlossaryTable* table = tab->termTable();
    QWidget* viewport = table->viewport();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The operator works in a cell of the last row, then adds a term.
        clickCell(table, table->model()->rowCount() - 1, 1);
        QCoreApplication::processEvents();
        PaintRecorder recorder(viewport);
        QTest::mouseClick(tab->button(QStringLiteral("添加术语")), Qt::LeftButton);
        QCoreApplication::processEvents();
        const int last = table->model()->rowCount() - 1;
        ASSERT_EQ(last, 500);
        ASSERT_NE(table->openEditor(), nullptr);
        EXPECT_TRUE(table->openEditor()->hasFocus());
        EXPECT_EQ(table->currentIndex(), table->model()->index(last, 0));
        EXPECT_TRUE(viewport->rect().contains(table->visualRect(table->currentIndex())));

        // The rows in the middle of the view kept their place and were not drawn again.
        const QRect middle(0, viewport->height() / 3, viewport->width(), viewport->height() / 3);
        EXPECT_FALSE(recorder.painted.intersects(middle)) << recorder.painted.boundingRect().height();

        // The window's picture of the table matches the table drawn anew
        // (apart from the open editor, whose cursor blinks).
        // What the screen shows where a widget of the window lies.
        const auto onScreen = [this](QWidget* widget) {
            const QRect r(widget->mapTo(tab.get(), QPoint(0, 0)), widget->size());
            return tab->screen()
                ->grabWindow(tab->winId(), r.x(), r.y(), r.width(), r.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        const QImage shown = onScreen(viewport);
        QImage drawn = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), drawn.size());
        QImage shownOutside = shown;
        const QRect editor = table->openEditor()->geometry();
        for (QImage* image : {&shownOutside, &drawn}) {
            QPainter painter(image);
            painter.fillRect(editor, Qt::black);
        }
        EXPECT_TRUE(shownOutside == drawn);
        // So does its scroll bar, whose handle a row more moves by a pixel
        // or less.
        QScrollBar* bar = table->verticalScrollBar();
        ASSERT_TRUE(bar->isVisible());
        EXPECT_TRUE(onScreen(bar) == bar->grab().toImage().convertToFormat(QImage::Format_RGB32));
        clickDelete(table, last);
        QCoreApplication::processEvents();
    }
}

TEST_F(GlossaryTabTest, TheTemplateIsWrittenByteForByteAndReadsAsFourTermsAndTwoCorrections)
{
    open();
    savePath = file(QStringLiteral("template.csv"));
    click(QStringLiteral("下载 CSV 模板…"));
    EXPECT_EQ(asked, QStringList{QStringLiteral("术语表模板.csv")});
    const QByteArray written = TestSupport::readFile(*savePath);
    const QByteArray expected = TestSupport::readFile(TestSupport::fixturePath(QStringLiteral("settingsui/glossary-template.csv")));
    ASSERT_EQ(expected.size(), 803);
    EXPECT_EQ(written, expected);
    EXPECT_FALSE(tab->message().has_value());

    const Glossary read = GlossaryImport::parse(QString::fromUtf8(written), NoEstimate());
    ASSERT_EQ(read.terms.size(), 4);
    EXPECT_EQ(read.terms[0].translations.value(ja), QStringLiteral("車庫入れ"));
    ASSERT_EQ(read.corrections.size(), 2);
    EXPECT_EQ(read.corrections[1].wrong, QStringLiteral("梅梵"));

    // A cancelled panel writes nothing; a failed write is reported.
    savePath.reset();
    click(QStringLiteral("下载 CSV 模板…"));
    EXPECT_FALSE(tab->message().has_value());
    savePath = file(QStringLiteral("missing/folder/template.csv"));
    click(QStringLiteral("下载 CSV 模板…"));
    ASSERT_TRUE(tab->message().has_value());
    EXPECT_TRUE(tab->message()->startsWith(QStringLiteral("导出失败：")));
    EXPECT_TRUE(tab->messageLabel()->isVisibleTo(tab.get()));
}

TEST_F(GlossaryTabTest, AnExportedGlossaryImportedAgainGivesTheSameGlossary)
{
    const Glossary original({GlossaryTerm(QStringLiteral("倒车入库"), {{en, QStringLiteral("reverse parking")},
                                                                         {ja, QStringLiteral("車庫入れ")}}),
                             GlossaryTerm(QStringLiteral("Acme, Inc."), {{en, QStringLiteral("say \"Acme\"")}}),
                             GlossaryTerm(QStringLiteral("在留卡"), {{QStringLiteral("zh-Hant"), QStringLiteral("在留卡")},
                                                                     {QStringLiteral("de"), QStringLiteral("Aufenthaltskarte")}})},
                            {Correction(QStringLiteral("到车入库"), QStringLiteral("倒车入库")),
                             Correction(QStringLiteral("梅梵"), QStringLiteral("Mervane"))});
    world.settings->setGlossary(original);
    open();
    savePath = file(QStringLiteral("export.csv"));
    click(QStringLiteral("导出 CSV…"));
    EXPECT_EQ(asked, QStringList{QStringLiteral("术语表.csv")});
    const QByteArray bytes = TestSupport::readFile(*savePath);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(bytes.mid(3), GlossaryCSV::exportText(original).toUtf8());

    // Into an empty glossary: the file opens in the paste sheet, which hands
    // back what it parsed.
    world.settings->setGlossary(Glossary());
    QSignalSpy requested(tab.get(), &GlossaryTab::pasteRequested);
    openPaths = {*savePath};
    click(QStringLiteral("从文件导入…"));
    waitIdle();
    ASSERT_EQ(requested.size(), 1);
    EXPECT_TRUE(tab->showPaste());
    EXPECT_TRUE(tab->pasteText().startsWith(QChar(0xFEFF)));   // the parser drops the mark
    EXPECT_TRUE(stored().isEmpty());                           // nothing imported before the sheet confirms
    tab->importGlossary(GlossaryImport::parse(tab->pasteText(), NoEstimate()));
    tab->pasteClosed();
    waitIdle();
    EXPECT_FALSE(tab->showPaste());
    EXPECT_TRUE(tab->pasteText().isEmpty());

    const Glossary back = stored();
    ASSERT_EQ(back.terms.size(), original.terms.size());
    for (qsizetype i = 0; i < back.terms.size(); ++i) {
        EXPECT_EQ(back.terms[i].source, original.terms[i].source);
        EXPECT_EQ(back.terms[i].translations, original.terms[i].translations);
    }
    ASSERT_EQ(back.corrections.size(), 2);
    for (qsizetype i = 0; i < 2; ++i) {
        EXPECT_EQ(back.corrections[i].wrong, original.corrections[i].wrong);
        EXPECT_EQ(back.corrections[i].right, original.corrections[i].right);
    }
    EXPECT_EQ(tab->message(), QStringLiteral("导入完成：新增 5 条，更新 0 条"));
    // The rows show the imported glossary.
    EXPECT_EQ(cellText(tab->termTable(), 1, 0), QStringLiteral("Acme, Inc."));
}

TEST_F(GlossaryTabTest, ImportFilesAreDecodedAsUtf8ElseShiftJisAndOtherwiseRefused)
{
    open();
    struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<QString> text;   // none: refused
    };
    const QByteArray shiftJis = TestSupport::readFile(TestSupport::fixturePath(QStringLiteral("settingsui/terms-shift-jis.csv")));
    const Case cases[] = {
        {"utf8.csv", QByteArray("\xEF\xBB\xBFsource,en\n報價,quote\n"), QStringLiteral("\uFEFFsource,en\n報價,quote\n")},
        {"sjis.csv", shiftJis, QStringLiteral("source,ja\n在留カード,在留カード\n!ざいりゅう,在留\n")},
        // Valid as neither: a Latin-1 "é" followed by a byte Shift-JIS has no lead for.
        {"latin1.csv", QByteArray("caf\xE9\xFF\n"), std::nullopt},
        // UTF-8 cut in the middle of a character happens to be valid Shift-JIS.
        {"cut.csv", QByteArray("ok\n\xE5\x9C"), QStringLiteral("ok\n\u8768")},
        // Cut after a lead byte in both encodings.
        {"lead.csv", QByteArray("ok\n\xE5"), std::nullopt},
        {"empty.csv", QByteArray(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QString::fromLatin1(c.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        tab->pasteClosed();
        openPaths = {path};
        click(QStringLiteral("从文件导入…"));
        waitIdle();
        if (c.text) {
            EXPECT_TRUE(tab->showPaste());
            EXPECT_EQ(tab->pasteText(), *c.text);
        } else {
            EXPECT_FALSE(tab->showPaste());
            EXPECT_EQ(tab->message(), QStringLiteral("无法读取文件（需要 UTF-8 编码）"));
        }
    }

    // A file that cannot be read is reported, and the sheet stays closed.
    tab->pasteClosed();
    openPaths = {file(QStringLiteral("no-such-file.csv"))};
    click(QStringLiteral("从文件导入…"));
    waitIdle();
    EXPECT_FALSE(tab->showPaste());
    ASSERT_TRUE(tab->message().has_value());
    EXPECT_TRUE(tab->message()->startsWith(QStringLiteral("无法读取文件「no-such-file.csv」：")));
    // A cancelled panel changes nothing.
    openPaths.clear();
    const auto before = tab->message();
    click(QStringLiteral("从文件导入…"));
    EXPECT_EQ(tab->message(), before);
    // The paste button opens the sheet empty.
    tab->openPaste(QStringLiteral("left over"));
    click(QStringLiteral("粘贴导入…"));
    EXPECT_TRUE(tab->showPaste());
    EXPECT_TRUE(tab->pasteText().isEmpty());
}

TEST_F(GlossaryTabTest, AnImportCountsNewAndUpdatedEntriesPutsThemFirstAndReplacesByKey)
{
    const GlossaryTerm kept(QStringLiteral("Kubernetes"), {{en, QStringLiteral("Kubernetes")}});
    const GlossaryTerm old(QStringLiteral("acme"), {{en, QStringLiteral("old")}, {ja, QStringLiteral("アクメ")}});
    const Correction oldFix(QStringLiteral("梅梵"), QStringLiteral("Old"));
    world.settings->setGlossary(Glossary({kept, GlossaryTerm(), old}, {oldFix, Correction()}));
    open();

    const Glossary imported({GlossaryTerm(QStringLiteral("ACME"), {{en, QStringLiteral("Acme")}}),
                             GlossaryTerm(QStringLiteral("报价单")), GlossaryTerm(QStringLiteral("在留卡"))},
                            {Correction(QStringLiteral("梅梵"), QStringLiteral("Mervane")),
                             Correction(QStringLiteral("到车"), QStringLiteral("倒车"))});
    tab->importGlossary(imported);
    EXPECT_TRUE(tab->progressLabel()->isVisibleTo(tab.get()));
    waitIdle();
    EXPECT_FALSE(tab->progressLabel()->isVisibleTo(tab.get()));
    EXPECT_EQ(tab->message(), QStringLiteral("导入完成：新增 3 条，更新 2 条"));
    const Glossary now = stored();
    QStringList sources;
    for (const GlossaryTerm& t : now.terms)
        sources << t.source;
    // Imported first in their order, then the kept ones; the blank rows are gone.
    EXPECT_EQ(sources, (QStringList{QStringLiteral("ACME"), QStringLiteral("报价单"), QStringLiteral("在留卡"),
                                    QStringLiteral("Kubernetes")}));
    EXPECT_EQ(now.terms[0], imported.terms[0]);   // replaced whole: id, spelling, translations
    ASSERT_EQ(now.corrections.size(), 2);
    EXPECT_EQ(now.corrections[0].right, QStringLiteral("Mervane"));
    EXPECT_EQ(tab->terms().row(old.id), -1);
    EXPECT_EQ(tab->terms().rowCount(), 4);
    EXPECT_EQ(cellText(tab->termTable(), 0, 0), QStringLiteral("ACME"));
}

// New and updated are told apart by the lower-casing the merge uses (the
// root locale's), so the counts agree with what the glossary then holds.
TEST_F(GlossaryTabTest, ImportCountsUseTheMergesLowerCasing)
{
    const struct {
        const char* name;
        QStringList current;
        QStringList imported;
        int added;
        int updated;
    } cases[] = {
        {"greek final sigma", {QStringLiteral("οδος")}, {QStringLiteral("ΟΔΟΣ")}, 0, 1},
        {"greek both ways", {QStringLiteral("ΟΔΟΣ")}, {QStringLiteral("οδος"), QStringLiteral("Σοφία")}, 1, 1},
        {"latin case", {QStringLiteral("acme")}, {QStringLiteral("ACME")}, 0, 1},
        {"fullwidth is another key", {QStringLiteral("ＡＣＭＥ")}, {QStringLiteral("acme")}, 1, 0},
        {"nothing shared", {QStringLiteral("甲")}, {QStringLiteral("乙"), QStringLiteral("丙")}, 2, 0},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Glossary current;
        for (const QString& source : c.current)
            current.terms.append(GlossaryTerm(source));
        world.settings->setGlossary(current);
        Glossary imported;
        for (const QString& source : c.imported)
            imported.terms.append(GlossaryTerm(source));
        tab->importGlossary(imported);
        waitIdle();
        EXPECT_EQ(tab->message(), Localized::text("导入完成：新增 %1 条，更新 %2 条", c.added, c.updated));
        // Every imported key is held once, next to the current ones it did not update.
        EXPECT_EQ(stored().terms.size(), c.current.size() + c.added);
    }
}

// A file over the bound is refused by name and size before it is read; one
// of exactly the bound opens.
TEST_F(GlossaryTabTest, AnImportFileOverSixteenMebibytesIsRefusedNamingTheLimit)
{
    open();
    const auto write = [&](const QString& name, qint64 bytes) {
        const QString path = file(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray line("term,translation\n");
        QByteArray all;
        all.reserve(bytes);
        while (all.size() + line.size() <= bytes)
            all += line;
        all += QByteArray(bytes - all.size(), 'x');
        f.write(all);
        return path;
    };
    openPaths = {write(QStringLiteral("big.csv"), 16 * 1024 * 1024 + 1)};
    click(QStringLiteral("从文件导入…"));
    EXPECT_TRUE(tab->progressLabel()->isVisibleTo(tab.get()));
    waitIdle();
    EXPECT_FALSE(tab->showPaste());
    EXPECT_EQ(tab->message(), QStringLiteral("文件「big.csv」太大：术语表文件最大 16 MiB"));
    EXPECT_TRUE(tab->messageLabel()->isVisibleTo(tab.get()));

    openPaths = {write(QStringLiteral("edge.csv"), 16 * 1024 * 1024)};
    click(QStringLiteral("从文件导入…"));
    waitIdle();
    EXPECT_TRUE(tab->showPaste());
    EXPECT_EQ(tab->pasteText().size(), 16 * 1024 * 1024);
}

// Term packs against a loopback catalogue, a real pack store and the real
// glossary control behind the tab's actions.
struct TermPackTabTest : GlossaryTabTest {
    TestPackKey key;
    FakePackServer server;
    HttpClient http;
    std::unique_ptr<PackStore> packs;
    FakeTranslationBackend backend;
    ManualClock clock;
    TranslationManager translator{backend, clock};
    FakeDisplayWindows windows;
    std::unique_ptr<GlossaryControl> control;

    void SetUp() override
    {
        PackStoreConfig config;
        config.folder = world.dir.filePath(QStringLiteral("packs"));
        config.publicKeyBase64 = key.publicKeyBase64();
        config.catalogURL = server.catalogURL().toString();
        packs = std::make_unique<PackStore>(config, http);
        control = std::make_unique<GlossaryControl>(*world.settings, *packs, translator, windows, SetupEffects{}, [] {});
        world.actions.onSetPack = [this](const QString& id, bool on) { control->setPack(id, on); };
        context.packs = packs.get();
    }

    QByteArray packFile(const QString& id, const QString& name, const QString& version = QStringLiteral("1"))
    {
        Json::Value object = PackTestSupport::packObject(id, name);
        object.insert("version", version);
        return key.packFile(Json::write(object));
    }
    QString writePack(const QString& fileName, const QByteArray& bytes)
    {
        const QString path = file(fileName);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QStringList effectiveSources() const
    {
        QStringList out;
        for (const GlossaryTerm& t : control->effectiveGlossary().terms)
            out << t.source;
        return out;
    }
};

TEST_F(TermPackTabTest, ASignedPackFromTheCatalogueInstallsFromTheTabAndReachesTheEffectiveGlossary)
{
    server.addPack(QStringLiteral("med.ktpack"), packFile(QStringLiteral("org.test.med"), QStringLiteral("医疗")));
    server.setCatalog({{QStringLiteral("org.test.med"), QStringLiteral("med.ktpack")}});
    world.actions.accessToken = QStringLiteral("token-1");
    open();
    tab->show();   // showing the tab loads the empty catalogue
    ASSERT_TRUE(waitUntil([&] { return !packs->catalog().isEmpty(); }));
    TermPacksSection* section = tab->packSection();
    QWidget* row = section->catalogRow(QStringLiteral("org.test.med"));
    ASSERT_NE(row, nullptr);
    QPushButton* download = SettingsTest::button<QPushButton>(row, QStringLiteral("下载"));
    ASSERT_NE(download, nullptr);
    download->click();
    // While it runs the row offers no download.
    EXPECT_EQ(SettingsTest::button<QPushButton>(section->catalogRow(QStringLiteral("org.test.med")), QStringLiteral("下载")),
              nullptr);
    ASSERT_TRUE(waitUntil([&] { return tab->message().has_value(); }));
    EXPECT_EQ(tab->message(), QStringLiteral("已安装并启用：医疗"));
    EXPECT_EQ(world.settings->enabledPacks(), QStringList{QStringLiteral("org.test.med")});
    EXPECT_TRUE(effectiveSources().contains(QStringLiteral("心电图")));
    // The token went with the request to the catalogue's own origin.
    bool sentToken = false;
    for (const auto& r : server.server.requests())
        if (r.path == u"/packs/med.ktpack")
            sentToken = r.headers.value("authorization") == "Bearer token-1";
    EXPECT_TRUE(sentToken);

    // Same version installed: "已安装", disabled. The installed pack row
    // switches and removes.
    SettingsTest::flushDeletes();
    QPushButton* installed =
        SettingsTest::button<QPushButton>(section->catalogRow(QStringLiteral("org.test.med")), QStringLiteral("已安装"));
    ASSERT_NE(installed, nullptr);
    EXPECT_FALSE(installed->isEnabled());
    QWidget* packRow = section->packRow(QStringLiteral("org.test.med"));
    ASSERT_NE(packRow, nullptr);
    auto* toggle = packRow->findChild<QCheckBox*>();
    ASSERT_TRUE(toggle->isChecked());
    toggle->click();
    EXPECT_TRUE(world.settings->enabledPacks().isEmpty());
    EXPECT_FALSE(effectiveSources().contains(QStringLiteral("心电图")));
    toggle->click();
    EXPECT_TRUE(effectiveSources().contains(QStringLiteral("心电图")));
    EXPECT_EQ(SettingsTest::button(packRow, QStringLiteral("应用预设方案")), nullptr);   // no preset
    packRow->findChild<QToolButton*>()->click();
    EXPECT_TRUE(world.settings->enabledPacks().isEmpty());
    EXPECT_FALSE(packs->pack(QStringLiteral("org.test.med")).has_value());
    EXPECT_FALSE(effectiveSources().contains(QStringLiteral("心电图")));
}

TEST_F(TermPackTabTest, SeveralDownloadsAtOnceEachKeepTheirOwnBusyStateAndFailuresAreShown)
{
    server.addPack(QStringLiteral("a.ktpack"), packFile(QStringLiteral("a"), QStringLiteral("A")));
    server.setCatalog({{QStringLiteral("a"), QStringLiteral("a.ktpack")}, {QStringLiteral("b"), QStringLiteral("b.ktpack")}});
    open();
    ASSERT_TRUE(packs->fetchCatalog());
    ASSERT_TRUE(waitUntil([&] { return packs->catalog().size() == 2; }));
    const QList<CatalogEntry> entries = packs->catalog();
    QStringList messages;
    QObject::connect(tab.get(), &GlossaryTab::messageChanged, [&] { messages << *tab->message(); });
    tab->download(entries[0]);
    tab->download(entries[1]);
    TermPacksSection* section = tab->packSection();
    // The store names one busy entry; neither row offers a download.
    for (const QString& id : {QStringLiteral("a"), QStringLiteral("b")})
        EXPECT_EQ(SettingsTest::button(section->catalogRow(id), QStringLiteral("下载")), nullptr) << id.toStdString();
    ASSERT_TRUE(waitUntil([&] { return messages.size() == 2; }));
    EXPECT_TRUE(messages.contains(QStringLiteral("已安装并启用：A")));
    EXPECT_TRUE(messages.contains(QStringLiteral("下载失败（404）")));
    EXPECT_EQ(world.settings->enabledPacks(), QStringList{QStringLiteral("a")});
    SettingsTest::flushDeletes();
    EXPECT_NE(SettingsTest::button(section->catalogRow(QStringLiteral("b")), QStringLiteral("下载")), nullptr);
}

TEST_F(TermPackTabTest, InstallingPackFilesReportsEveryFailureAndEnablesEachPackOnce)
{
    open();
    const QString first = writePack(QStringLiteral("first.ktpack"), packFile(QStringLiteral("one"), QStringLiteral("甲")));
    const QString bad = writePack(QStringLiteral("bad.ktpack"), QByteArray("not a pack"));
    const QString third = writePack(QStringLiteral("third.json"), packFile(QStringLiteral("three"), QStringLiteral("丙")));
    openPaths = {first, bad, third, file(QStringLiteral("gone.ktpack"))};
    tab->packSection()->importButton()->click();
    const QStringList lines = tab->message()->split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("已安装并启用：甲、丙"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("bad.ktpack：")));
    EXPECT_GT(lines[1].size(), QStringLiteral("bad.ktpack：").size());
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("gone.ktpack：")));
    EXPECT_EQ(world.settings->enabledPacks(), (QStringList{QStringLiteral("one"), QStringLiteral("three")}));

    // The same file again: still one id, its name reported again.
    openPaths = {first};
    tab->packSection()->importButton()->click();
    EXPECT_EQ(tab->message(), QStringLiteral("已安装并启用：甲"));
    EXPECT_EQ(world.settings->enabledPacks(), (QStringList{QStringLiteral("one"), QStringLiteral("three")}));

    // Every file failing: each failure listed.
    openPaths = {bad, file(QStringLiteral("gone.ktpack"))};
    tab->packSection()->importButton()->click();
    EXPECT_EQ(tab->message()->split(QLatin1Char('\n')).size(), 2);

    // An installed pack row: name and version, the counts and the author.
    QWidget* row = tab->packSection()->packRow(QStringLiteral("one"));
    ASSERT_NE(row, nullptr);
    QStringList texts;
    for (QLabel* l : row->findChildren<QLabel*>())
        texts << l->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("甲  v1")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Medicine · 术语 1 · 纠错 1 · Test publisher")));
}

TEST_F(TermPackTabTest, ACatalogueFailureIsShownAndTheCatalogueIsFetchedAgainOnlyWhileEmpty)
{
    server.catalogReply = FakeHttpReply::json("{}", 503);
    open();
    tab->show();
    ASSERT_TRUE(waitUntil([&] { return packs->catalogError().has_value(); }));
    QLabel* error = tab->packSection()->catalogErrorLabel();
    EXPECT_TRUE(error->isVisibleTo(tab.get()));
    EXPECT_EQ(error->text(), QStringLiteral("官方术语包暂时还没有开放下载，可以先用私人术语或从文件导入插件包"));

    server.setCatalog({{QStringLiteral("a"), QStringLiteral("a.ktpack")}});
    tab->packSection()->refreshButton()->click();
    ASSERT_TRUE(waitUntil([&] { return packs->catalog().size() == 1; }));
    EXPECT_FALSE(error->isVisibleTo(tab.get()));
    const auto catalogRequests = [&] {
        int n = 0;
        for (const auto& r : server.server.requests())
            n += r.path == u"/catalog.json";
        return n;
    };
    const int before = catalogRequests();
    tab->hide();
    tab->show();   // not empty: no new fetch
    // A fetch asked for now goes out after any the showing started: once it
    // is answered, the server has seen those too.
    bool answered = false;
    ASSERT_TRUE(packs->fetchCatalog([&] { answered = true; }));
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    EXPECT_EQ(catalogRequests(), before + 1);
}

} // namespace
