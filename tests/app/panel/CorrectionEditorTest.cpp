#include "PanelTestSupport.h"

#include "base/Localized.h"
#include "panel/CorrectionEditor.h"
#include "panel/GrowingTextEdit.h"
#include "panel/HintButton.h"
#include "panel/RecentSection.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

namespace {

struct EditorRig : PanelRig {
    ControlPanelView* view = nullptr;

    EditorRig()
    {
        actions.setTerms({QStringLiteral("苹果"), QStringLiteral("eBook"), QStringLiteral("深度学习")});
        view = &open();
    }
    RecentSection& recent() { return *view->recent(); }
    CorrectionEditor& editor() { return *recent().editor(); }
    QString text() { return editor().field()->toPlainText(); }
    bool waitForFieldFocus()
    {
        return QTest::qWaitFor([&] { return editor().field()->hasFocus(); }, 2000);
    }
};

TEST(CorrectionEditor, ListsTheLastFiveSentencesAndEditsTheNewestWithCtrlE)
{
    EditorRig rig;
    EXPECT_FALSE(rig.recent().editLatestButton()->isEnabled());
    rig.key(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(rig.recent().editingID(), std::nullopt);

    QList<SubtitleEntry> entries;
    for (int i = 1; i <= 6; ++i)
        entries.append(rig.add(QStringLiteral("第%1句").arg(i), QStringLiteral("zh")));
    const QStringList rows = rig.recent().rowTexts();
    ASSERT_EQ(rows.size(), 5);
    EXPECT_TRUE(rows.first().endsWith(QStringLiteral("第2句")));
    EXPECT_TRUE(rows.last().endsWith(QStringLiteral("第6句")));
    EXPECT_TRUE(rows.last().startsWith(QStringLiteral("[")));

    // Editing an older sentence, then Ctrl+E moves the editor to the newest and drops the text.
    rig.recent().startEditing(entries[2]);
    ASSERT_TRUE(rig.waitForFieldFocus());
    rig.editor().field()->insertPlainText(QStringLiteral("改"));
    rig.key(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(rig.recent().editingID(), entries[5].id);
    EXPECT_EQ(rig.text(), QStringLiteral("第6句"));
    EXPECT_EQ(rig.recent().rowTexts().last(), QString());   // the editor stands in the newest row

    // Escape cancels: nothing is sent.
    ASSERT_TRUE(rig.waitForFieldFocus());
    rig.key(Qt::Key_Escape);
    EXPECT_EQ(rig.recent().editingID(), std::nullopt);
    EXPECT_FALSE(rig.editor().isVisible());
    EXPECT_TRUE(rig.actions.corrections.isEmpty());
}

TEST(CorrectionEditor, CtrlDigitAppliesAFixAndCtrlReturnSaves)
{
    EditorRig rig;
    const SubtitleEntry entry = rig.add(QStringLiteral("我买了平果手机"), QStringLiteral("zh"));
    rig.key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(rig.waitForFieldFocus());
    // The fix, then the other terms (the one the fix brings is not offered twice).
    auto titles = [&] {
        QStringList out;
        for (HintButton* chip : rig.editor().chips())
            out << chip->title();
        return out;
    };
    EXPECT_EQ(titles(), (QStringList{"平果 → 苹果", "eBook", "深度学习"}));
    EXPECT_EQ(rig.editor().caption()->text(), Localized::text("可能写错的术语：点一下替换；下面的常用术语点一下插入"));
    EXPECT_FALSE(rig.editor().replaceAllButton()->isVisible());   // one fix only

    rig.key(Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(rig.text(), QStringLiteral("我买了苹果手机"));
    EXPECT_TRUE(rig.editor().field()->hasFocus());
    EXPECT_EQ(titles(), (QStringList{"苹果", "eBook", "深度学习"}));

    rig.key(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(rig.actions.corrections.size(), 1);
    EXPECT_EQ(rig.actions.corrections[0], std::pair(entry.id, QStringLiteral("我买了苹果手机")));
    EXPECT_EQ(rig.recent().editingID(), std::nullopt);
    EXPECT_TRUE(rig.recent().resultLabel()->isVisible());
    EXPECT_EQ(rig.recent().resultLabel()->text(), Localized::text("已修改并重新翻译"));

    // Nothing done (unchanged, empty): no result line.
    rig.actions.reply.reset();
    rig.key(Qt::Key_E, Qt::ControlModifier);
    EXPECT_FALSE(rig.recent().resultLabel()->isVisible());   // cleared when editing starts
    EXPECT_TRUE(rig.editor().isVisible());
    rig.editor().saveButton()->click();
    EXPECT_FALSE(rig.recent().resultLabel()->isVisible());
}

// A click on a row's ✎ is a press and a release with the mouse; sentences
// keep arriving in between. The release still opens the sentence pressed,
// and a new sentence leaves the rows of the others as they were.
TEST(CorrectionEditor, ASentenceArrivingDuringAClickOnEditKeepsTheClick)
{
    EditorRig rig;
    QList<SubtitleEntry> entries;
    for (int i = 1; i <= 5; ++i)
        entries.append(rig.add(QStringLiteral("第%1句").arg(i), QStringLiteral("zh")));
    QApplication::processEvents();
    const auto deferredDeletes = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };

    // The newest row, one in the middle and the second oldest.
    for (const int pressed : {4, 2, 1}) {
        SCOPED_TRACE(pressed);
        const SubtitleEntry target = entries[pressed];
        QPointer<QToolButton> edit = rig.recent().editButton(target.id);
        ASSERT_TRUE(edit);
        ASSERT_TRUE(edit->isVisible());
        QPointer<QToolButton> other = rig.recent().editButton(entries[3].id);
        const QPoint middle = edit->rect().center();
        QTest::mousePress(edit, Qt::LeftButton, {}, middle);
        ASSERT_TRUE(edit->isDown());
        entries.append(rig.add(QStringLiteral("新的一句 %1").arg(entries.size() + 1), QStringLiteral("zh")));
        QApplication::processEvents();
        deferredDeletes();
        ASSERT_TRUE(edit) << "the pressed button was made again";
        QTest::mouseRelease(edit, Qt::LeftButton, {}, middle);
        EXPECT_EQ(rig.recent().editingID(), target.id);
        EXPECT_EQ(rig.text(), target.original);
        ASSERT_TRUE(rig.waitForFieldFocus());
        // The sentence that arrived meanwhile is shown now, below the others.
        QApplication::processEvents();
        deferredDeletes();
        EXPECT_TRUE(rig.recent().rowTexts().last().endsWith(entries.last().original));
        EXPECT_TRUE(other) << "a row whose sentence did not change was made again";
        rig.key(Qt::Key_Escape);
        ASSERT_EQ(rig.recent().editingID(), std::nullopt);
        // Rows shown again go on in the list; what was pushed out moves on.
        entries = rig.hub.entries().mid(rig.hub.entries().size() - 5);
        QApplication::processEvents();
    }
}

// The rows and the chips are made again only when what they show can
// change: a translation arriving or a sentence settling keeps them; a
// corrected text or language, a new sentence and a new glossary do not.
TEST(CorrectionEditor, RowsAndChipsFollowTheTextsNotTheTranslations)
{
    EditorRig rig;
    const TargetLang ja(QStringLiteral("ja"));
    const TargetLang fr(QStringLiteral("fr"));
    rig.settings.setTargets({ja, fr});
    rig.add(QStringLiteral("eBook 和 eBook"));
    const SubtitleEntry latest = rig.add(QStringLiteral("hello"));
    const auto deferredDeletes = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
    deferredDeletes();
    const QStringList rows = rig.recent().rowTexts();
    ASSERT_EQ(rows.size(), 2);
    QList<QPointer<QWidget>> built;
    for (QLabel* label : rig.recent().findChildren<QLabel*>())
        if (rows.contains(label->text()))
            built.append(label);
    ASSERT_EQ(built.size(), 2);
    ASSERT_FALSE(rig.editor().chips().isEmpty());
    EXPECT_EQ(rig.editor().chips()[0]->title(), QStringLiteral("eBook"));
    for (HintButton* chip : rig.editor().chips())
        built.append(chip);

    rig.hub.setTranslation(latest.id, ja, QStringLiteral("こんにちは"));
    rig.hub.setTranslation(latest.id, fr, QStringLiteral("bonjour")); // the last one: the sentence settles
    ASSERT_TRUE(rig.hub.entries().last().settled);
    deferredDeletes();
    EXPECT_EQ(rig.recent().rowTexts(), rows);
    for (const QPointer<QWidget>& widget : built)
        EXPECT_TRUE(widget) << "made again for a translation";

    const std::vector<std::tuple<const char*, std::function<void()>, QString>> changes = {
        {"the text is corrected",
         [&] { rig.hub.applyCorrection(latest.id, QStringLiteral("hello again"), std::nullopt, {}, 60); },
         QStringLiteral("[EN] hello again")},
        {"the language is corrected",
         [&] { rig.hub.applyCorrection(latest.id, std::nullopt, QStringLiteral("fr"), {}, 60); },
         QStringLiteral("[FR] hello again")},
        {"a new sentence", [&] { rig.add(QStringLiteral("world")); }, QStringLiteral("[EN] world")},
    };
    for (const auto& [what, change, last] : changes) {
        SCOPED_TRACE(what);
        change();
        EXPECT_EQ(rig.recent().rowTexts().last(), last);
    }

    // A glossary that came in meanwhile shows with the next change of the sentences.
    rig.actions.setTerms({QStringLiteral("world")});
    rig.hub.setTranslation(rig.hub.entries().last().id, ja, QStringLiteral("世界"));
    ASSERT_FALSE(rig.editor().chips().isEmpty());
    EXPECT_EQ(rig.editor().chips()[0]->title(), QStringLiteral("world"));
}

TEST(CorrectionEditor, ChipsInsertAtTheSelectionAndReplaceAllFixesEverything)
{
    EditorRig rig;
    // Said often: the terms become chips.
    rig.add(QStringLiteral("eBook 和 eBook"));
    const SubtitleEntry entry = rig.add(QStringLiteral("hello"));
    rig.recent().startEditing(entry);
    ASSERT_TRUE(rig.waitForFieldFocus());
    ASSERT_FALSE(rig.editor().chips().isEmpty());
    EXPECT_EQ(rig.editor().chips()[0]->title(), QStringLiteral("eBook"));
    EXPECT_EQ(rig.editor().caption()->text(), Localized::text("常用术语：点一下插入到光标处（选中文字时替换选中的部分）"));

    // No selection known yet: appended.
    rig.editor().chips()[0]->click();
    EXPECT_EQ(rig.text(), QStringLiteral("helloeBook"));

    // A selection made by the operator is replaced, the caret after the term.
    QTextCursor cursor = rig.editor().field()->textCursor();
    cursor.setPosition(1);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    rig.editor().field()->setTextCursor(cursor);
    rig.key(Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(rig.text(), QStringLiteral("heBooklo") + QStringLiteral("eBook"));
    EXPECT_EQ(rig.editor().field()->textCursor().position(), 6);

    // Two fixes: replace all applies both.
    rig.editor().field()->setPlainText(QStringLiteral("平果 and an e book"));
    ASSERT_EQ(rig.editor().picks().fixes.size(), 2);
    QPushButton* all = rig.editor().replaceAllButton();
    ASSERT_TRUE(all->isVisible());
    EXPECT_EQ(all->text(), Localized::text("全部替换（%1 处）", 2));
    all->click();
    EXPECT_EQ(rig.text(), QStringLiteral("苹果 and an eBook"));
}

TEST(CorrectionEditor, AnEditorPushedOutOfTheListKeepsItsShortcutsQuiet)
{
    EditorRig rig;
    const SubtitleEntry first = rig.add(QStringLiteral("我买了平果"), QStringLiteral("zh"));
    rig.recent().startEditing(first);
    ASSERT_TRUE(rig.waitForFieldFocus());
    for (int i = 0; i < 5; ++i)
        rig.add(QStringLiteral("新的一句 %1").arg(i), QStringLiteral("zh"));
    EXPECT_EQ(rig.recent().editingID(), first.id);
    EXPECT_FALSE(rig.editor().isVisible());
    rig.window()->setFocus();
    rig.key(Qt::Key_1, Qt::ControlModifier);
    rig.key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(rig.text(), QStringLiteral("我买了平果"));
    EXPECT_TRUE(rig.actions.corrections.isEmpty());
}

} // namespace
