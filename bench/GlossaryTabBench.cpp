// Main-thread time of one keystroke in the glossary tab with a large private
// glossary: the key event, the store of the whole glossary, the tab following
// the change and the events it posts (layout, repaint). The target is under
// 16 ms with 5,000 terms. Also: building the tab, and adding or deleting a
// term, which reconcile the rows by id.
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"
#include "settingsui/GlossaryRows.h"
#include "settingsui/GlossaryTab.h"
#include "settingsui/SettingsActions.h"
#include "settingsui/SettingsContext.h"
#include "support/FakeSettingsActions.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

Glossary bigGlossary(int terms)
{
    Glossary g;
    for (int i = 0; i < terms; ++i)
        g.terms.append(GlossaryTerm(QStringLiteral("术语%1号").arg(i),
                                    {{QStringLiteral("en"), QStringLiteral("Term number %1").arg(i)},
                                     {QStringLiteral("ja"), QStringLiteral("用語%1番").arg(i)}}));
    for (int i = 0; i < terms / 10; ++i)
        g.corrections.append(Correction(QStringLiteral("错%1").arg(i), QStringLiteral("对%1").arg(i)));
    return g;
}

struct World {
    QTemporaryDir dir;
    DefaultsStore store{dir.filePath(QStringLiteral("defaults.json"))};
    MemorySecretStore secrets;
    AppSettings settings{&store, &secrets};
    ManualClock clock;
    SubtitleHub hub{clock, QDateTime::currentDateTimeUtc()};
    FakeSettingsActions actions;
    SettingsContext context{settings, hub, actions};
    std::unique_ptr<GlossaryTab> tab;

    World(int terms, int targets)
    {
        settings.setTargets(TargetLang::allCases().mid(0, targets));
        settings.setGlossary(bigGlossary(terms));
        tab = std::make_unique<GlossaryTab>(context);
        tab->resize(900, 700);
        tab->show();
        QCoreApplication::processEvents();
    }
};

void key(QWidget* target, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

void report(benchmark::State& state, std::vector<double>& ms)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["max_ms"] = ms.back();
}

// One character typed into the source field of a term in the middle of the list.
void Keystroke(benchmark::State& state)
{
    World world(int(state.range(0)), int(state.range(1)));
    const Glossary g = world.settings.glossary();
    TermRow* row = world.tab->termRow(g.terms[g.terms.size() / 2].id);
    QLineEdit* edit = row->sourceField();
    std::vector<double> ms;
    int n = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        key(edit, (++n % 20 == 0) ? QString() : QStringLiteral("字"));
        if (n % 20 == 0) {   // keep the text short: erase what was typed
            edit->selectAll();
            QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QCoreApplication::sendEvent(edit, &erase);
        }
        QCoreApplication::processEvents();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    report(state, ms);
}
BENCHMARK(Keystroke)->ArgNames({"terms", "targets"})->Args({5000, 2})->Args({5000, 8})->Args({500, 2})
    ->Unit(benchmark::kMillisecond)->Iterations(300);

// Typing into a translation field of the last term.
void KeystrokeTranslation(benchmark::State& state)
{
    World world(int(state.range(0)), 2);
    TermRow* row = world.tab->termRow(world.settings.glossary().terms.last().id);
    QLineEdit* edit = row->translationField(TargetLang::allCases().at(1).rawValue());
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        key(edit, QStringLiteral("x"));
        QCoreApplication::processEvents();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    report(state, ms);
}
BENCHMARK(KeystrokeTranslation)->ArgName("terms")->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(300);

// "添加术语" and deleting that term again: the row lists are reconciled.
void AddAndDeleteTerm(benchmark::State& state)
{
    World world(int(state.range(0)), 2);
    QPushButton* add = world.tab->button(QStringLiteral("添加术语"));
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        add->click();
        QCoreApplication::processEvents();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        world.tab->termRow(world.settings.glossary().terms.last().id)->deleteButton()->click();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    report(state, ms);
}
BENCHMARK(AddAndDeleteTerm)->ArgName("terms")->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(30);

// The store alone, without a tab: what every keystroke costs the settings.
void StoreGlossary(benchmark::State& state)
{
    QTemporaryDir dir;
    DefaultsStore store{dir.filePath(QStringLiteral("defaults.json"))};
    MemorySecretStore secrets;
    AppSettings settings{&store, &secrets};
    Glossary g = bigGlossary(int(state.range(0)));
    settings.setGlossary(g);
    std::vector<double> ms;
    int n = 0;
    for (auto _ : state) {
        g.terms[g.terms.size() / 2].source = QStringLiteral("术语%1").arg(++n);
        QElapsedTimer timer;
        timer.start();
        settings.setGlossary(g);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    report(state, ms);
}
BENCHMARK(StoreGlossary)->ArgName("terms")->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(100);

// A change of the stored glossary made elsewhere, with the tab following it.
void StoreWithTab(benchmark::State& state)
{
    World world(int(state.range(0)), 2);
    Glossary g = world.settings.glossary();
    std::vector<double> ms;
    int n = 0;
    for (auto _ : state) {
        g.terms[g.terms.size() / 2].source = QStringLiteral("术语%1").arg(++n);
        QElapsedTimer timer;
        timer.start();
        world.settings.setGlossary(g);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    report(state, ms);
}
BENCHMARK(StoreWithTab)->ArgName("terms")->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(100);

// Opening the tab on a large glossary (once per window).
void BuildTab(benchmark::State& state)
{
    for (auto _ : state) {
        World world(int(state.range(0)), 2);
        benchmark::DoNotOptimize(world.tab.get());
    }
}
BENCHMARK(BuildTab)->ArgName("terms")->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
