// The whole application started from a settings file with a large glossary:
// the settings window is up before the glossary is indexed; a sentence
// recognised meanwhile waits, the control panel's hint line says why, and it
// is entered corrected by the whole glossary; a correction added in the
// glossary tab meanwhile is in force afterwards.

#include "AppController.h"
#include "Application.h"
#include "audio/SpeechEngine.h"
#include "base/Localized.h"
#include "control/GlossaryState.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"
#include "settingsui/GlossaryModel.h"
#include "settingsui/GlossaryTab.h"
#include "settingsui/GlossaryTable.h"
#include "settingsui/SettingsWindow.h"
#include "support/FakeTranslationBackend.h"
#include "support/InProcessApp.h"
#include "support/SpeechTestSupport.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Enough terms that indexing them takes a noticeable while; the correction
// that the test sentence needs comes last.
Glossary largeGlossary()
{
    Glossary g;
    for (int i = 0; i < 20'000; ++i)
        g.terms.append(GlossaryTerm(QStringLiteral("术语%1号").arg(i),
                                    {{QStringLiteral("en"), QStringLiteral("Term number %1").arg(i)}}));
    for (int i = 0; i < 500; ++i)
        g.corrections.append(Correction(QStringLiteral("错%1").arg(i), QStringLiteral("对%1").arg(i)));
    g.corrections.append(Correction(QStringLiteral("kubernetis"), QStringLiteral("Kubernetes")));
    return g;
}

QStringList entryTexts(const SubtitleHub& hub)
{
    QStringList texts;
    for (const SubtitleEntry& entry : hub.entries())
        texts.append(entry.original);
    return texts;
}

} // namespace

TEST(GlossaryAtLaunch, WindowFirstSentencesWaitForTheWholeGlossaryAndEditsMeanwhileHold)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("defaults.json"));
    const QString models = dir.filePath(QStringLiteral("models"));
    ASSERT_TRUE(SpeechTest::makeModelsFolder(models));
    MemorySecretStore secrets;
    const Glossary saved = largeGlossary();
    {
        // What an earlier run left.
        DefaultsStore before{file};
        AppSettings settings{&before, &secrets};
        settings.setMainLanguage(QStringLiteral("en"));
        settings.setGlossary(saved);
    }
    DefaultsStore store{file};
    AppSettings settings{&store, &secrets};
    ManualClock clock;
    FakeTranslationBackend backend;

    auto app = std::make_unique<Application>(settings,
                                             InProcessApp::options(models, clock, backend, InProcessApp::Audio::none));
    AppController& controller = app->controller();
    SubtitleHub& hub = controller.hub();

    // Launch has returned: the settings window is shown, the glossary not yet in force.
    ASSERT_NE(app->settingsWindow(), nullptr);
    EXPECT_TRUE(app->settingsWindow()->isVisible());
    EXPECT_TRUE(controller.glossary()->terms.isEmpty());
    EXPECT_TRUE(controller.glossary()->corrections.isEmpty());

    // The recogniser finishes a sentence meanwhile: nothing is entered with
    // part of the glossary; the hint line says that the glossary is loading.
    ASSERT_TRUE(app->engine().onEvent);
    app->engine().onEvent(SpeechEvent::final(QStringLiteral("en"), QStringLiteral("we deploy on kubernetis"), 1.5, 0.1,
                                             std::vector<float>(16000, 0.0f)));
    EXPECT_TRUE(hub.entries().isEmpty());
    EXPECT_EQ(hub.hint(), Localized::text("正在加载术语表，句子稍后显示…"));

    // The operator adds a correction in the glossary tab before loading is
    // done, with the mouse and the keyboard.
    SettingsWindow* window = app->settingsWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->setTab(SettingsTab::glossary);
    auto* tab = window->findChild<GlossaryTab*>();
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return tab->isVisible(); }, 2000));
    QPushButton* add = tab->button(Localized::text("添加纠错"));
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    GlossaryTable* table = tab->correctionTable();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return table->openEditor() != nullptr; }, 2000));
    QLineEdit* wrong = table->openEditor();
    QTest::keyClicks(wrong, QStringLiteral("helme"));
    const int row = table->model()->rowCount() - 1;
    ASSERT_EQ(table->model()->index(row, GlossaryModel::firstColumn).data().toString(), QStringLiteral("helme"));
    const QModelIndex rightCell = table->model()->index(row, GlossaryModel::rightColumn);
    table->scrollTo(rightCell);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(rightCell).center());
    QLineEdit* right = table->openEditor();
    ASSERT_NE(right, nullptr);
    QTest::keyClicks(right, QStringLiteral("Helm"));
    const Glossary edited = settings.glossary();
    ASSERT_EQ(edited.corrections.size(), saved.corrections.size() + 1);
    EXPECT_EQ(edited.corrections.last().wrong, QStringLiteral("helme"));
    EXPECT_EQ(edited.corrections.last().right, QStringLiteral("Helm"));
    // All of it while the glossary was still loading.
    EXPECT_TRUE(hub.entries().isEmpty());
    EXPECT_TRUE(controller.glossary()->corrections.isEmpty());

    InProcessApp::ClockKeepingUp time(clock);
    ASSERT_TRUE(time.waitUntil([&] { return !hub.entries().isEmpty(); }, TestSupport::scaled(120'000)));
    EXPECT_EQ(entryTexts(hub), QStringList{"We deploy on Kubernetes"});
    EXPECT_NE(hub.hint(), Localized::text("正在加载术语表，句子稍后显示…"));

    // The edit is in force once the glossary has settled: the next sentence
    // is corrected by it too.
    ASSERT_TRUE(time.waitUntil([&] { return controller.glossary()->corrections.size() == edited.corrections.size(); },
                               TestSupport::scaled(120'000)));
    EXPECT_EQ(controller.glossary()->terms.size(), saved.terms.size());
    app->engine().onEvent(SpeechEvent::final(QStringLiteral("en"), QStringLiteral("helme charts on kubernetis"), 1.5,
                                             0.1, std::vector<float>(16000, 0.0f)));
    EXPECT_EQ(entryTexts(hub), (QStringList{"We deploy on Kubernetes", "Helm charts on Kubernetes"}));
    app.reset();
}
