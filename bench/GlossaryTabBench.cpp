// The glossary tab with a large private glossary, driven as the operator
// drives it (mouse clicks and key events into the visible tab) on the main
// thread, with the glossary control behind it rebuilding the glossary in
// effect after each change as the running application does. Targets with
// 50,000 terms: opening the tab under 100 ms, adding a term under 5 ms, a
// keystroke in a cell under 2 ms, importing a file of 50,000 terms with no
// main-thread stall of 50 ms or more, a keystroke in the paste sheet holding
// 50,000 lines under 16 ms, quitting under 1 s. Where an action leaves work
// for later (the rebuild after a change), "stall_ms" is the longest single
// main-thread dispatch from the action until that work is taken up.
#include "MainThreadBusy.h"
#include "Percentile.h"

#include "control/GlossaryControl.h"
#include "control/SettingsReactions.h"
#include "flow/SubtitleHub.h"
#include "platform/Cld2TextLanguage.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"
#include "settingsui/GlossaryModel.h"
#include "settingsui/GlossaryPasteSheet.h"
#include "settingsui/GlossaryTab.h"
#include "settingsui/GlossaryTable.h"
#include "settingsui/SettingsActions.h"
#include "settingsui/SettingsContext.h"
#include "support/BigGlossary.h"
#include "support/ControlFakes.h"
#include "support/FakeSettingsActions.h"
#include "support/FakeTranslationBackend.h"
#include "translation/TranslationManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

BusyApplication* busyApp()
{
    return static_cast<BusyApplication*>(QCoreApplication::instance());
}

// `terms` lines of "source,en,ja" behind a header; every other one is a
// term of bigGlossary() in other letter case, the rest are new.
QString importText(int terms)
{
    QString text = QStringLiteral("source,en,ja\n");
    for (int i = 0; i < terms; ++i) {
        if (i % 2 == 0)
            text += QStringLiteral("术语%1号,TERM NUMBER %1,用語%1番\n").arg(i);
        else
            text += QStringLiteral("Imported term %1,Imported %1,輸入%1\n").arg(i);
    }
    return text;
}

// Waits in the main thread's event loop, asking `done` every 5 ms: the
// thread sleeps between events as in the application, and takes no core from
// the workers (rebuild, parse) that it waits for. A wait that runs out stops
// the benchmark.
void waitFor(const std::function<bool()>& done, const char* what, int timeoutMs = 120000)
{
    busyApp()->require(done, timeoutMs, what, 5);
}

struct World {
    QTemporaryDir dir;
    std::unique_ptr<DefaultsStore> store = std::make_unique<DefaultsStore>(dir.filePath(QStringLiteral("defaults.json")));
    MemorySecretStore secrets;
    std::unique_ptr<AppSettings> settings = std::make_unique<AppSettings>(store.get(), &secrets);
    ManualClock clock;
    SubtitleHub hub{clock, QDateTime::currentDateTimeUtc()};
    FakeSettingsActions actions;
    Cld2TextLanguage language;
    SettingsContext context{*settings, hub, actions};
    // The controller's side: the glossary in effect, rebuilt 50 ms after a
    // change of the stored glossary.
    FakeTranslationBackend backend;
    TranslationManager translator{backend, clock};
    FakePackStore packs;
    FakeDisplayWindows windows;
    std::unique_ptr<GlossaryControl> control;
    std::unique_ptr<SettingsReactions> reactions;
    int rebuilds = 0;
    // A change to the glossaries whose rebuild has not started yet (the
    // reactions start it a moment after the change; one at construction),
    // and the count of rebuilds taken up when the latest one started.
    bool startPending = true;
    int rebuildsAtStart = 0;
    std::unique_ptr<GlossaryTab> tab;

    explicit World(int terms, int targets = 2)
    {
        settings->setTargets(TargetLang::allCases().mid(0, targets));
        settings->setGlossary(bigGlossary(terms));
        store->flush();
        context.textLanguage = &language;
        control = std::make_unique<GlossaryControl>(*settings, packs, translator, windows, SetupEffects{}, [] {});
        QObject::connect(control.get(), &GlossaryControl::changed, [this] { ++rebuilds; });
        SettingsReactions::Reactions r;
        r.updateGlossary = [this] {
            startPending = false;
            rebuildsAtStart = rebuilds;
            control->updateGlossaryElsewhere();
        };
        QObject::connect(settings.get(), &AppSettings::glossaryChanged, [this] { startPending = true; });
        QObject::connect(settings.get(), &AppSettings::enabledPacksChanged, [this] { startPending = true; });
        reactions = std::make_unique<SettingsReactions>(*settings, hub, r, SettingsReactions::Current{});
        settle();
    }

    // Waits until the rebuild the last change asked for is taken up.
    void settle();

    // Ends as the program ends: the window, the controller, the settings and
    // the store (which writes the glossary before it ends).
    void quit()
    {
        tab.reset();
        reactions.reset();
        control.reset();
        settings.reset();
        store.reset();
    }

    void open()
    {
        tab = std::make_unique<GlossaryTab>(context);
        tab->resize(900, 700);
        tab->show();
        tab->activateWindow();
        QCoreApplication::processEvents();
    }
};

void World::settle()
{
    // The rebuild starts 50 ms after the change and runs on a worker; it may
    // have been taken up already while the caller waited for something else.
    waitFor([&] { return !startPending && rebuilds > rebuildsAtStart && !control->rebuilding(); },
            "the glossary's rebuild");
    QCoreApplication::processEvents();
}

// A key as the keyboard sends it, to the focused widget.
void key(QWidget* target, const QString& text, Qt::Key code = Qt::Key_unknown)
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

void clickCell(GlossaryTable* table, int row, int column)
{
    const QModelIndex cell = table->model()->index(row, column);
    table->scrollTo(cell);
    QCoreApplication::processEvents();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
}

void report(benchmark::State& state, const std::vector<double>& ms, const std::vector<double>& cpuMs = {})
{
    if (ms.empty())
        return;
    state.counters["p50_ms"] = percentile(ms, 0.50);
    state.counters["p99_ms"] = percentile(ms, 0.99);
    state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
    // The main thread's own processor time for the same actions: on a busy
    // machine the figures above also hold the time the thread waited for a
    // processor.
    if (cpuMs.empty())
        return;
    state.counters["cpu_p50_ms"] = percentile(cpuMs, 0.50);
    state.counters["cpu_p99_ms"] = percentile(cpuMs, 0.99);
}

double cpuMsSince(qint64 cpuNs)
{
    return double(BusyApplication::threadCpuNs() - cpuNs) / 1e6;
}

// Opening the tab: building it over the stored glossary, showing it and
// handling what showing posts (layout, the first paint). "first_ms" is the
// first opening, right after the glossary was stored (its write and the
// rebuild still running): it also holds the process's first text layout,
// which the application pays with whichever window it shows first.
void OpenTab(benchmark::State& state)
{
    World world(int(state.range(0)));
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        world.open();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (ms.size() == 1)
            state.counters["first_ms"] = ms.front();
        state.PauseTiming();
        world.tab.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    report(state, ms);
}
BENCHMARK(OpenTab)->ArgName("terms")->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(10);

// One character typed into the focused editor of a cell in the middle of the
// terms (every 20th key erases what was typed), with what it posts. Then
// typing as an operator types (20 keys 30 ms apart) until the rebuild it
// leaves is taken up: "stall_ms" is the longest dispatch of that.
void KeystrokeInCell(benchmark::State& state)
{
    World world(int(state.range(0)), int(state.range(1)));
    world.open();
    GlossaryTable* table = world.tab->termTable();
    const int column = int(state.range(2));
    clickCell(table, table->model()->rowCount() / 2, column);
    QLineEdit* edit = table->openEditor();
    if (!edit) {
        state.SkipWithError("no editor opened");
        return;
    }
    std::vector<double> ms;
    std::vector<double> cpu;
    int n = 0;
    for (auto _ : state) {
        const qint64 cpuStart = BusyApplication::threadCpuNs();
        QElapsedTimer timer;
        timer.start();
        if (++n % 20 == 0) {
            edit->selectAll();
            key(edit, QString(), Qt::Key_Backspace);
        } else {
            key(edit, QStringLiteral("字"));
        }
        QCoreApplication::processEvents();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(cpuMsSince(cpuStart));
    }
    report(state, ms, cpu);

    world.settle();
    busyApp()->resetLongest();
    for (int i = 0; i < 20; ++i) {
        key(edit, QStringLiteral("x"));
        busyApp()->idleFor(30);
    }
    world.settle();
    state.counters["stall_ms"] = double(busyApp()->longestNs()) / 1e6;
}
BENCHMARK(KeystrokeInCell)
    ->ArgNames({"terms", "targets", "column"})
    ->Args({50000, 2, 0})
    ->Args({50000, 2, 1})
    ->Args({50000, 8, 0})
    ->Args({5000, 2, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->UseRealTime();

// "添加术语" clicked, with the new row shown and its editor opened; the term is
// deleted again with its delete button outside the timing. The figure is the
// click with what it posts; "stall_ms" is the longest dispatch from the click
// until the rebuild it leaves is taken up.
void AddTerm(benchmark::State& state)
{
    World world(int(state.range(0)));
    world.open();
    QPushButton* add = world.tab->button(QStringLiteral("添加术语"));
    GlossaryTable* table = world.tab->termTable();
    std::vector<double> ms;
    std::vector<double> cpu;
    double stall = 0;
    QByteArray stallKind;
    for (auto _ : state) {
        busyApp()->resetLongest();
        const qint64 cpuStart = BusyApplication::threadCpuNs();
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(add, Qt::LeftButton);
        QCoreApplication::processEvents();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(cpuMsSince(cpuStart));
        world.settle();
        if (double(busyApp()->longestNs()) / 1e6 > stall) {
            stall = double(busyApp()->longestNs()) / 1e6;
            stallKind = busyApp()->longestKind();
        }
        state.PauseTiming();
        clickCell(table, table->model()->rowCount() - 1, world.tab->terms().deleteColumn());
        QCoreApplication::processEvents();
        world.settle();
        state.ResumeTiming();
    }
    report(state, ms, cpu);
    state.counters["stall_ms"] = stall;
    state.SetLabel(("longest: " + stallKind).toStdString());
}
BENCHMARK(AddTerm)->ArgName("terms")->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(30);

// A file of `range(0)` terms imported into the tab holding 50,000: "从文件导入…"
// clicked, the paste sheet read and "导入" clicked, until the glossary is
// stored and shown. The figure is the longest single main-thread dispatch.
void ImportFile(benchmark::State& state)
{
    World world(50000);
    const QString path = world.dir.filePath(QStringLiteral("import.csv"));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(importText(int(state.range(0))).toUtf8());
    }
    world.open();
    world.tab->panels.openOne = [&](QWidget*, const QString&) -> std::optional<QString> { return path; };
    std::vector<double> stalls;
    std::vector<double> totals;
    double termsAfter = 0;
    QByteArray longestKind;
    for (auto _ : state) {
        busyApp()->resetLongest();
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(world.tab->button(QStringLiteral("从文件导入…")), Qt::LeftButton);
        GlossaryPasteSheet* sheet = nullptr;
        waitFor(
            [&] {
                // The one open now (those closed before wait for deletion).
                sheet = nullptr;
                for (GlossaryPasteSheet* found : world.tab->findChildren<GlossaryPasteSheet*>())
                    if (found->isVisible())
                        sheet = found;
                return sheet && !sheet->parsing();
            },
            "the paste sheet with the file read");
        QTest::mouseClick(sheet->importButton(), Qt::LeftButton);
        // Closed and not busy; a sheet closed inside a waiting loop is
        // deleted only once the outermost loop runs again.
        const QPointer<GlossaryPasteSheet> shown = sheet;
        waitFor([&] { return !world.tab->busy() && (!shown || !shown->isVisible()); }, "the import to be stored");
        world.settle();
        totals.push_back(double(timer.nsecsElapsed()) / 1e6);
        stalls.push_back(double(busyApp()->longestNs()) / 1e6);
        if (stalls.back() >= *std::max_element(stalls.begin(), stalls.end()))
            longestKind = busyApp()->longestKind();
        termsAfter = double(world.settings->glossary().terms.size());
        state.PauseTiming();
        world.settings->setGlossary(bigGlossary(50000));
        world.settle();
        state.ResumeTiming();
    }
    state.counters["longest_stall_ms"] = *std::max_element(stalls.begin(), stalls.end());
    state.counters["total_ms"] = percentile(totals, 0.5);
    state.counters["terms_after"] = termsAfter;
    state.SetLabel(("longest: " + longestKind).toStdString());
}
BENCHMARK(ImportFile)->ArgName("terms")->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A key typed at the end of the paste sheet holding `range(0)` lines: the
// main-thread time of the key and what it posts. The reading after a pause
// runs on a worker; "pause_stall_ms" is the longest dispatch while typing
// 20 keys 30 ms apart and waiting for the preview.
void PasteSheetKeystroke(benchmark::State& state)
{
    Cld2TextLanguage language;
    QStringList lines;
    for (int i = 0; i < state.range(0); ++i)
        lines << QStringLiteral("术语%1, Term %1").arg(i);
    GlossaryPasteSheet sheet(lines.join(QLatin1Char('\n')), language, [](const Glossary&) {});
    sheet.show();
    sheet.activateWindow();
    waitFor([&] { return !sheet.parsing(); }, "the paste sheet's parse");
    QPlainTextEdit* editor = sheet.editor();
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    key(editor, QString(), Qt::Key_Return);
    std::vector<double> ms;
    int n = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (++n % 20 == 0)
            key(editor, QString(), Qt::Key_Backspace);
        else
            key(editor, QStringLiteral("字"));
        QCoreApplication::processEvents();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    report(state, ms);

    busyApp()->resetLongest();
    for (int i = 0; i < 20; ++i) {
        key(editor, QStringLiteral("x"));
        busyApp()->idleFor(30);
    }
    waitFor([&] { return !sheet.parsing(); }, "the paste sheet's parse");
    state.counters["pause_stall_ms"] = double(busyApp()->longestNs()) / 1e6;
}
BENCHMARK(PasteSheetKeystroke)->ArgName("lines")->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(300);

// Quitting with the tab open after an edit: the tab and the settings go and
// the store writes the glossary before it ends.
void Quit(benchmark::State& state)
{
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>(int(state.range(0)));
        world->open();
        GlossaryTable* table = world->tab->termTable();
        clickCell(table, 10, 0);
        if (QLineEdit* edit = table->openEditor())
            key(edit, QStringLiteral("字"));
        QCoreApplication::processEvents();
        world->settle();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        world->quit();
        QCoreApplication::processEvents();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    report(state, ms);
}
BENCHMARK(Quit)->ArgName("terms")->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    BusyApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
