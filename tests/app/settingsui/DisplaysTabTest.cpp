// The screens and templates tab with its display rows, against the real
// display and template operations and the real window manager.

#include "settingsui/DisplaysTab.h"

#include "DisplayOpsRig.h"
#include "display/DisplayWindow.h"
#include "settingsui/DisplayRow.h"
#include "settingsui/FormParts.h"
#include "support/RestoreLook.h"
#include "support/WidgetAudit.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Kind = DisplayOperations::NewDisplayKind;

// Drives a live DisplaysTab through mouse clicks, keystrokes and emitted signals, then checks what
// reached the settings, the window manager and the rows on the page. The members build on one
// another: the rig takes the world, the windows pointer comes from the rig, and SetUp puts that
// pointer into the context before it makes the tab. Screens are read back from the settings and
// their rows are found by screen id, so a test sees the stored state and not a copy of its own.
// The template summary is checked without a tab, since it is a static function of the template.
struct DisplaysTabTest : ::testing::Test {
    SettingsWorld world;
    DisplayOpsRig rig{world};
    // Borrowed from the rig, which owns the manager. It is declared after the rig because members
    // are initialised in declaration order.
    DisplayWindowManager* windows = rig.windows.get();
    SettingsContext context = world.context();
    std::unique_ptr<DisplaysTab> tab;

    void SetUp() override
    {
        // The order matters to the tests: with en before ja, a single new screen gets en, and the
        // screens made per language come out as en, then ja.
        world.settings->setTargets({TargetLang::en, TargetLang::ja});
        // The context has to carry the window manager before the tab is constructed from it.
        context.displays = windows;
        tab = std::make_unique<DisplaysTab>(context);
        tab->resize(760, 900);
        tab->show();
    }

    // TearDown runs before the fixture's members are destroyed, so the tab goes while the world,
    // the rig and the windows it works with still exist.
    void TearDown() override { tab.reset(); }

    // Finds the button by its visible text, so the tests depend on the Chinese wording of the
    // page.
    void click(const QString& text) { QTest::mouseClick(SettingsTest::button(tab.get(), text), Qt::LeftButton); }
    QList<DisplayConfig> displays() const { return world.settings->displays(); }
    // The index is a position in the stored list and is turned into an id on each call. Past the
    // end, value() gives a default DisplayConfig instead of asserting, and the lookup then runs
    // with that config's id.
    DisplayRow* row(int index) const { return tab->row(displays().value(index).id); }

    // Chooses a menu item of a tool button, as a click on it would.
    static bool choose(QToolButton* button, const QString& title)
    {
        // No menu is opened here. Emitting aboutToShow by hand lets whatever fills the menu on
        // that signal run before the actions are read.
        Q_EMIT button->menu()->aboutToShow();
        for (QAction* a : button->menu()->actions())
            if (a->text() == title) {
                // Returns straight after the trigger, so the loop touches no further action once
                // the handlers have run and perhaps changed the menu.
                a->trigger();
                return true;
            }
        // A missing title is reported, not asserted, which is why the caller wraps the call in
        // ASSERT_TRUE.
        return false;
    }
    static QStringList items(QToolButton* button)
    {
        Q_EMIT button->menu()->aboutToShow();
        QStringList titles;
        for (QAction* a : button->menu()->actions())
            titles << a->text();
        return titles;
    }
    // Keeps the order of the languages, so comparing the result checks the sequence as well as the
    // members, and a failure prints readable codes.
    static QStringList codes(const QList<TargetLang>& langs)
    {
        QStringList out;
        for (const TargetLang& l : langs)
            out << l.rawValue();
        return out;
    }
};

TEST_F(DisplaysTabTest, TheThreeAddButtonsMakeScreensWithRowsAndOpenWindows)
{
    // The order of these three clicks fixes the indices used below: 0 is the single screen, 1 and
    // 2 are the ones per language, 3 is the combined one. That makes 1 + 2 + 1 = 4.
    click(QStringLiteral("新增屏幕"));
    click(QStringLiteral("每种语言各建一个"));
    click(QStringLiteral("新建聚合屏幕"));
    const QList<DisplayConfig> all = displays();
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[0].name, QStringLiteral("屏幕 1"));
    EXPECT_EQ(codes(all[0].langs), QStringList{QStringLiteral("en")});
    EXPECT_EQ(codes(all[1].langs), QStringList{QStringLiteral("en")});
    EXPECT_EQ(codes(all[2].langs), QStringList{QStringLiteral("ja")});
    EXPECT_EQ(all[3].name, QStringLiteral("聚合屏幕"));
    EXPECT_EQ(codes(all[3].langs), (QStringList{QStringLiteral("en"), QStringLiteral("ja")}));
    // A button that offers to close the window shows that the row already knows its window is
    // open, without a separate click to open it.
    for (const DisplayConfig& d : all) {
        ASSERT_NE(tab->row(d.id), nullptr);
        EXPECT_EQ(tab->row(d.id)->nameField()->text(), d.name);
        EXPECT_EQ(tab->row(d.id)->windowButton()->text(), QStringLiteral("关闭窗口"));
    }
    // The row buttons have to follow a change made for all windows at once, not only clicks on the
    // row itself.
    click(QStringLiteral("全部关闭"));
    EXPECT_TRUE(windows->openIDs().isEmpty());
    EXPECT_EQ(row(0)->windowButton()->text(), QStringLiteral("打开窗口"));
    click(QStringLiteral("全部打开"));
    EXPECT_EQ(windows->openIDs().size(), 4);

    // Without targets: screens without languages, and none per language.
    world.settings->setTargets({});
    // With no targets this click adds nothing and the next adds one screen, so the four from
    // before become 4 + 0 + 1 = 5.
    click(QStringLiteral("每种语言各建一个"));
    click(QStringLiteral("新增屏幕"));
    ASSERT_EQ(displays().size(), 5);
    EXPECT_TRUE(displays().last().langs.isEmpty());
}

TEST_F(DisplaysTabTest, ATemplateSavedAndAppliedFromTheTabReproducesItsScreens)
{
    click(QStringLiteral("新增屏幕"));
    click(QStringLiteral("新建聚合屏幕"));
    // The text is typed into the row so that the template has to carry an edited name, not just
    // the one the screen was made with.
    row(0)->nameField()->setFocus();
    QTest::keyClicks(row(0)->nameField(), QStringLiteral(" Stage"));
    // Taken after the rename. This list, ids included, is what applying the template must bring
    // back.
    const QList<DisplayConfig> saved = displays();

    // The spaces around the name are typed on purpose: they must not keep the button disabled, and
    // the template is stored as "Launch" without them.
    QTest::keyClicks(tab->templateNameField(), QStringLiteral("  Launch "));
    ASSERT_TRUE(tab->saveTemplateButton()->isEnabled());
    QTest::mouseClick(tab->saveTemplateButton(), Qt::LeftButton);
    // The emptied field also matters further down, where the same name is typed again and must not
    // be appended to an old one.
    EXPECT_TRUE(tab->templateNameField()->text().isEmpty());
    ASSERT_EQ(world.settings->templates().size(), 1);
    const ProTemplate templ = world.settings->templates().first();
    EXPECT_EQ(templ.name, QStringLiteral("Launch"));
    ASSERT_NE(tab->templateRow(templ.id), nullptr);

    // Change everything, then apply from the row.
    click(QStringLiteral("新增屏幕"));
    // One screen was added and the first is now removed, so there are two again (2 + 1 - 1) but
    // not the same two. The ASSERT_NE below makes sure that applying the template has something to
    // undo.
    QTest::mouseClick(row(0)->deleteButton(), Qt::LeftButton);
    SettingsTest::flushDeletes();
    ASSERT_NE(displays(), saved);
    QTest::mouseClick(SettingsTest::button<QPushButton>(tab->templateRow(templ.id), QStringLiteral("应用")),
                      Qt::LeftButton);
    // The comparison covers whole configs in order. Because the ids come back too, the saved ids
    // can be used to find the rows and windows below.
    EXPECT_EQ(displays(), saved);
    for (const DisplayConfig& d : saved) {
        ASSERT_NE(tab->row(d.id), nullptr);
        EXPECT_EQ(tab->row(d.id)->nameField()->text(), d.name);
    }
    // The set must match exactly: the window of the deleted screen is open again, and the one of
    // the screen added in between is gone.
    EXPECT_EQ(windows->openIDs(), (QSet<QUuid>{saved[0].id, saved[1].id}));

    // Saving under the same name replaces the template in place.
    QTest::keyClicks(tab->templateNameField(), QStringLiteral("Launch"));
    // The name decides which template is replaced: the count stays at 1 and the id stays the same,
    // so the row found by templ.id is still the right one.
    QTest::mouseClick(tab->saveTemplateButton(), Qt::LeftButton);
    ASSERT_EQ(world.settings->templates().size(), 1);
    EXPECT_EQ(world.settings->templates().first().id, templ.id);

    QTest::mouseClick(SettingsTest::button<QPushButton>(tab->templateRow(templ.id), QStringLiteral("导出…")),
                      Qt::LeftButton);
    click(QStringLiteral("导入…"));
    EXPECT_TRUE(world.actions.calls.contains(QStringLiteral("exportTemplate:Launch")));
    EXPECT_TRUE(world.actions.calls.contains(QStringLiteral("importTemplate")));

    // The delete button is looked up by object name, unlike the other two, which are found by
    // their text.
    auto* remove = tab->templateRow(templ.id)->findChild<QToolButton*>(QStringLiteral("deleteTemplate"));
    QTest::mouseClick(remove, Qt::LeftButton);
    SettingsTest::flushDeletes();
    EXPECT_TRUE(world.settings->templates().isEmpty());
    EXPECT_EQ(tab->templateRow(templ.id), nullptr);
    EXPECT_EQ(displays(), saved);   // nothing else changes
}

// Tab walks the page as it reads, top to bottom and each row left to right,
// also through screens, templates and language lines made after the page.
TEST_F(DisplaysTabTest, TabFollowsThePageWhateverWasMadeLater)
{
    // Screen, template, screen: the second screen is made after the template but stands above it
    // on the page. Focus order by creation would therefore differ from the reading order.
    click(QStringLiteral("新增屏幕"));
    QTest::keyClicks(tab->templateNameField(), QStringLiteral("Launch"));
    QTest::mouseClick(tab->saveTemplateButton(), Qt::LeftButton);
    ASSERT_EQ(world.settings->templates().size(), 1);
    click(QStringLiteral("新增屏幕"));
    // A language added later makes the rows' language lines again.
    world.settings->setTargets({TargetLang::en, TargetLang::ja, TargetLang(QStringLiteral("fr"))});
    // displays() returns a copy, so the added language takes effect only when the list is written
    // back with setDisplays.
    QList<DisplayConfig> all = displays();
    all[0].langs.append(TargetLang(QStringLiteral("fr")));
    world.settings->setDisplays(all);
    SettingsTest::flushDeletes();
    // Rows just added show on the next turn of the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return row(1) && row(1)->copyButton()->isVisible(); }, 2000));
    // The screens' own windows opened meanwhile: the operator comes back to the tab.
    QApplication::setActiveWindow(tab.get());
    // Qt gives keyboard focus only to widgets in the active window, so the walk cannot start
    // before the tab's window is active again.
    ASSERT_TRUE(QTest::qWaitForWindowActive(tab.get()));

    QWidget* first = SettingsTest::button(tab.get(), QStringLiteral("新增屏幕"));
    // Filled by the walk with the widgets it reached, in order. The position checks at the end of
    // the test depend on it.
    QList<QWidget*> reached;
    const QStringList found = WidgetAudit::focusOrderFindings(tab.get(), first, &reached);
    EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(u'\n'));
    // Class and object name of each stop. The trace is printed only when a check below it fails.
    QStringList walked;
    for (QWidget* w : reached)
        walked << QString::fromLatin1(w->metaObject()->className()) + u':' + w->objectName();
    SCOPED_TRACE(walked.join(u' ').toStdString());
    // The walk went through the whole page: both screens, then the templates.
    EXPECT_LT(reached.indexOf(row(0)->copyButton()), reached.indexOf(row(1)->nameField()));
    // indexOf gives -1 for a widget the walk missed, and -1 would pass the "less than" check
    // above. This check rules that out, and the same pair follows for the second row.
    EXPECT_GE(reached.indexOf(row(0)->copyButton()), 0);
    EXPECT_LT(reached.indexOf(row(1)->copyButton()), reached.indexOf(tab->templateNameField()));
    EXPECT_GE(reached.indexOf(row(1)->copyButton()), 0);
}

TEST_F(DisplaysTabTest, TheSaveButtonWaitsForANameThatIsNotOnlySpace)
{
    // Nothing, plain spaces, and a tab with the ideographic space U+3000: blank means any Unicode
    // white space here, not just the ASCII space.
    for (const QString& typed : {QString(), QStringLiteral("   "), QStringLiteral("\t\u3000")}) {
        tab->templateNameField()->setText(typed);
        EXPECT_FALSE(tab->saveTemplateButton()->isEnabled()) << typed.toStdString();
    }
    // White space around a real character does not count against the name.
    tab->templateNameField()->setText(QStringLiteral(" x "));
    EXPECT_TRUE(tab->saveTemplateButton()->isEnabled());
}

// A refused file says why right under "导入…", until a file imports.
TEST_F(DisplaysTabTest, ARefusedImportIsShownUnderTheButtonUntilTheNextSuccess)
{
    // Holds the template files for the test and removes them when it goes out of scope.
    QTemporaryDir dir;
    ProTemplate templ;
    templ.name = QStringLiteral("Launch");
    // Starts from the bytes of a valid template and changes a single value, so the refusal can
    // only come from style.alignment.
    QJsonObject file = QJsonDocument::fromJson(templ.fileData()).object();
    QJsonObject style = file.value(u"style").toObject();
    style.insert(QStringLiteral("alignment"), QStringLiteral("justify"));
    // toObject() returned a copy, so the changed style has to be put back into the file object.
    file.insert(QStringLiteral("style"), style);
    // The QFile closes when the lambda returns, so the bytes are on disk before an import reads
    // the path.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile out(dir.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return out.fileName();
    };
    const QString bad = write(QStringLiteral("bad.kttemplate"), QJsonDocument(file).toJson());
    const QString good = write(QStringLiteral("good.kttemplate"), templ.fileData());
    // The same label is kept for all three imports, so it has to be shown and hidden in place.
    auto* refusal = tab->findChild<QLabel*>(QStringLiteral("importError"));
    ASSERT_TRUE(refusal);
    EXPECT_FALSE(refusal->isVisible());

    world.actions.importPath = bad;
    click(QStringLiteral("导入…"));
    EXPECT_TRUE(refusal->isVisible());
    // The reason has to name the place in the file, written as a path through the JSON, and not
    // just say that the import failed.
    EXPECT_TRUE(refusal->text().contains(QStringLiteral("style.alignment"))) << qPrintable(refusal->text());
    EXPECT_TRUE(world.settings->templates().isEmpty());

    world.actions.importPath.clear(); // the operator cancels the file panel
    click(QStringLiteral("导入…"));
    // A cancelled panel is neither a success nor a new refusal, so the earlier reason stays up.
    EXPECT_TRUE(refusal->isVisible());

    world.actions.importPath = good;
    click(QStringLiteral("导入…"));
    EXPECT_FALSE(refusal->isVisible());
    // Exactly one: neither the refused file nor the cancelled panel left a template behind.
    EXPECT_EQ(world.settings->templates().size(), 1);
}

TEST(TemplateSummary, SourceTargetsAndScreenCount)
{
    ProTemplate t;
    t.sourceMode = SourceMode::fromRawValue(QStringLiteral("auto")).value();
    t.targets = {TargetLang::zhHans, TargetLang::en};
    t.displays = {DisplayConfig{}, DisplayConfig{}};
    const QString labels = TargetLang::zhHans.shortLabel() + u'/' + TargetLang::en.shortLabel();
    // Without a language the title of the source mode is used; with one, the language's title
    // replaces it although the mode is still "auto". A code with no known title appears as it is.
    // Empty targets leave nothing between the arrow and the dot, hence the two spaces in the
    // expected text.
    struct Case {
        std::optional<QString> language;
        QList<TargetLang> targets;
        QString expected;
    } cases[] = {
        {std::nullopt, t.targets, SourceMode(SourceMode::fromRawValue(QStringLiteral("auto")).value()).title()
                                      + QStringLiteral(" → ") + labels + QStringLiteral(" · 2 个屏幕")},
        {QStringLiteral("de"), {}, TargetLang(QStringLiteral("de")).title() + QStringLiteral(" →  · 2 个屏幕")},
        {QStringLiteral("xx-unknown"), {}, QStringLiteral("xx-unknown →  · 2 个屏幕")},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy of the base template, so no case inherits the
        // language or targets of the one before.
        ProTemplate templ = t;
        templ.language = c.language;
        templ.targets = c.targets;
        EXPECT_EQ(DisplaysTab::summary(templ), c.expected);
    }
    // Pins the title to a literal. The first case builds its expected text from title() itself and
    // would accept any wording.
    EXPECT_EQ(SourceMode::fromRawValue(QStringLiteral("auto"))->title(), QStringLiteral("自动识别"));
}

TEST(TemplateSummary, ScreenCountReadsRightInEnglish)
{
    RestoreLook restore;
    ASSERT_TRUE(Localized::setLanguage(QStringLiteral("en")));
    ProTemplate t;
    t.language.emplace(QStringLiteral("de"));
    for (const auto& [screens, ending] : {std::pair{1, " · 1 screen"}, std::pair{2, " · 2 screens"}}) {
        // Parentheses, not braces: this makes a list of that many default screens, 1 and then 2.
        t.displays = QList<DisplayConfig>(screens);
        const QString summary = DisplaysTab::summary(t);
        // Only the ending is compared, which leaves the source and targets out of it. The dot is
        // not ASCII, so the literal is decoded as UTF-8.
        EXPECT_TRUE(summary.endsWith(QString::fromUtf8(ending))) << summary.toStdString();
    }
}

TEST_F(DisplaysTabTest, TheRowEditsItsScreenInPlace)
{
    click(QStringLiteral("新增屏幕"));
    const QUuid id = displays().first().id;
    // This pointer is used to the end of the test, which works only because the edits change the
    // row in place and do not replace it.
    DisplayRow* r = tab->row(id);
    ASSERT_NE(r, nullptr);

    // The name follows each keystroke into the settings and the window title.
    r->nameField()->setFocus();
    // The new text goes after the existing name, so "屏幕 1" becomes "屏幕 1AB".
    QTest::keyClicks(r->nameField(), QStringLiteral("AB"));
    EXPECT_EQ(world.settings->display(id)->name, QStringLiteral("屏幕 1AB"));
    EXPECT_EQ(windows->window(id)->windowTitle(), QStringLiteral("屏幕 1AB"));
    // The row was not rebuilt under the typing.
    EXPECT_EQ(tab->row(id), r);
    EXPECT_EQ(r->nameField()->cursorPosition(), r->nameField()->text().size());

    // Languages: add, order, remove; the menu lists only what is missing.
    EXPECT_EQ(items(r->addLanguageMenu()), QStringList{TargetLang::ja.title()});
    ASSERT_TRUE(choose(r->addLanguageMenu(), TargetLang::ja.title()));
    EXPECT_EQ(codes(world.settings->display(id)->langs), (QStringList{QStringLiteral("en"), QStringLiteral("ja")}));
    // With both targets in use there is nothing to add, and the button is hidden instead of
    // opening an empty menu.
    EXPECT_FALSE(r->addLanguageMenu()->isVisible());
    QList<QWidget*> lines = r->languageLines();
    ASSERT_EQ(lines.size(), 2);
    // The buttons of a line are told apart by position: 0 moves it up, 1 moves it down, 2 removes
    // it.
    QList<QToolButton*> first = lines[0]->findChildren<QToolButton*>();
    QList<QToolButton*> second = lines[1]->findChildren<QToolButton*>();
    ASSERT_EQ(first.size(), 3);
    EXPECT_FALSE(first[0]->isEnabled());    // up on the first line
    EXPECT_TRUE(first[1]->isEnabled());
    EXPECT_FALSE(second[1]->isEnabled());   // down on the last line
    QTest::mouseClick(second[0], Qt::LeftButton);
    EXPECT_EQ(codes(world.settings->display(id)->langs), (QStringList{QStringLiteral("ja"), QStringLiteral("en")}));

    // A language no longer enabled is marked and kept.
    world.settings->setTargets({TargetLang::en});
    // Asks the row again, because the lines from before may have been replaced when the languages
    // and targets changed.
    lines = r->languageLines();
    ASSERT_EQ(lines.size(), 2);
    bool marked = false;
    for (QLabel* l : lines[0]->findChildren<QLabel*>())
        marked = marked || l->text() == QStringLiteral("（未在「翻译成」里启用）");
    EXPECT_TRUE(marked);

    // Removing both leaves none; then every enabled target is offered.
    for (int i = 0; i < 2; ++i) {
        // Fetched anew in each pass, since a removal changes the lines. The first pass removes ja,
        // the second en.
        QList<QToolButton*> buttons = r->languageLines().first()->findChildren<QToolButton*>();
        QTest::mouseClick(buttons[2], Qt::LeftButton);
        SettingsTest::flushDeletes();
    }
    EXPECT_TRUE(world.settings->display(id)->langs.isEmpty());
    // isVisibleTo asks whether the button would show if the row did, so the state of the widgets
    // around the row plays no part.
    EXPECT_TRUE(r->addLanguageMenu()->isVisibleTo(r));
    // ja was dropped from the targets above, so it is not offered again once its line is gone.
    EXPECT_EQ(items(r->addLanguageMenu()), QStringList{TargetLang::en.title()});

    // Source position, overrides and back to following the style.
    QTest::mouseClick(r->originalPicker()->button(QStringLiteral("bottom")), Qt::LeftButton);
    EXPECT_EQ(world.settings->display(id)->originalPosition, OriginalPosition::bottom);
    // Emitting activated calls the handlers directly, without opening a list. Entry 0 stands for
    // following the style and the others are overrides: here 2 is "leading", 1 is "top", and 3 is
    // three entries.
    Q_EMIT r->alignmentBox()->activated(2);
    Q_EMIT r->verticalBox()->activated(1);
    Q_EMIT r->entriesBox()->activated(3);
    DisplayConfig d = *world.settings->display(id);
    EXPECT_EQ(d.alignment, QStringLiteral("leading"));
    EXPECT_EQ(d.vertical, QStringLiteral("top"));
    EXPECT_EQ(d.maxEntries, 3);
    EXPECT_EQ(r->entriesBox()->itemText(3), QStringLiteral("3 句"));
    // Choosing entry 0 empties the optional instead of storing a value, which is how a screen goes
    // back to the style. The vertical override is not touched.
    Q_EMIT r->alignmentBox()->activated(0);
    Q_EMIT r->entriesBox()->activated(0);
    d = *world.settings->display(id);
    EXPECT_FALSE(d.alignment.has_value());
    EXPECT_FALSE(d.maxEntries.has_value());
    SettingsTest::toggle(r->newestOnTopBox());
    EXPECT_TRUE(world.settings->display(id)->newestOnTop);

    // Margins stop at 0 and 45.
    for (int i = 0; i < 50; ++i)
        r->topMarginStepper()->stepUp();
    r->bottomMarginStepper()->stepDown();
    // Fifty steps up end at 45, and the step down on the other margin leaves it at 0, not below.
    EXPECT_EQ(world.settings->display(id)->topMargin, 45);
    EXPECT_EQ(world.settings->display(id)->bottomMargin, 0);
    EXPECT_EQ(r->topMarginStepper()->text(), QStringLiteral("上方留空 45%"));
}

TEST_F(DisplaysTabTest, AddressAndCopyFollowThePortAndDeletingClosesFirst)
{
    click(QStringLiteral("新增屏幕"));
    const QUuid id = displays().first().id;
    DisplayRow* r = tab->row(id);
    // The id appears in the address without braces and in capitals, while toString gives lower
    // case.
    const QString expected = QStringLiteral("http://127.0.0.1:8765/view?display=")
                             + id.toString(QUuid::WithoutBraces).toUpper();
    EXPECT_EQ(r->addressLabel()->text(), expected);
    // Puts other text on the clipboard first, so that the check cannot pass on something left
    // there earlier.
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    QTest::mouseClick(r->copyButton(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);

    // The base address is changed before the port, because the port change is what makes the row
    // write its address again, and by then the new base must be in place.
    world.actions.obsBaseValue = QStringLiteral("http://127.0.0.1:9000");
    world.settings->setObsPort(9000);
    EXPECT_TRUE(r->addressLabel()->text().startsWith(QStringLiteral("http://127.0.0.1:9000/view?display=")));

    ASSERT_TRUE(windows->openIDs().contains(id));
    // The same button closes and reopens the window, depending on its state. The second click
    // leaves the window open, so the deletion below has one to close.
    QTest::mouseClick(r->windowButton(), Qt::LeftButton);
    EXPECT_FALSE(windows->openIDs().contains(id));
    EXPECT_EQ(r->windowButton()->text(), QStringLiteral("打开窗口"));
    QTest::mouseClick(r->windowButton(), Qt::LeftButton);
    EXPECT_TRUE(windows->openIDs().contains(id));

    QTest::mouseClick(r->deleteButton(), Qt::LeftButton);
    SettingsTest::flushDeletes();
    EXPECT_FALSE(windows->openIDs().contains(id));
    EXPECT_FALSE(world.settings->display(id).has_value());
    // The stored set of open screens is checked apart from the live windows: a deleted id must not
    // remain there either.
    EXPECT_FALSE(world.settings->openDisplays().contains(id));
    EXPECT_EQ(tab->row(id), nullptr);
}

TEST_F(DisplaysTabTest, FullScreenListsTheConnectedMonitorsByName)
{
    click(QStringLiteral("新增屏幕"));
    DisplayRow* r = row(0);
    const QList<QScreen*> screens = QGuiApplication::screens();
    QStringList expected;
    for (int i = 0; i < screens.size(); ++i) {
        // The name falls back step by step: it contains the model if there is one, is the screen's
        // own name if model and manufacturer are both empty, and is a number counted from 1 if
        // there is no name. Index 0 then gives "显示器 1".
        const QString name = DisplayRow::screenName(screens[i], i);
        expected << name;
        EXPECT_FALSE(name.isEmpty());
        if (!screens[i]->model().isEmpty()) {
            EXPECT_TRUE(name.contains(screens[i]->model()));
        } else if (screens[i]->manufacturer().isEmpty() && !screens[i]->name().isEmpty()) {
            EXPECT_EQ(name, screens[i]->name());
        } else if (screens[i]->name().isEmpty()) {
            EXPECT_EQ(name, QStringLiteral("显示器 %1").arg(i + 1));
        }
    }
    // The order has to match as well, entry i standing for screen i.
    EXPECT_EQ(items(r->fullScreenMenu()), expected);
}

} // namespace
