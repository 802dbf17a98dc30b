#pragma once

#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"
#include "settingsui/SettingsActions.h"
#include "settingsui/SettingsContext.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

// Records what the tabs ask of the controller.
class FakeSettingsActions : public SettingsActions {
public:
    void start() override { calls << QStringLiteral("start"); }
    void pause() override { calls << QStringLiteral("pause"); }
    void startCapture() override { calls << QStringLiteral("startCapture"); }
    void engineSettingsChanged() override { calls << QStringLiteral("engineSettingsChanged"); }
    float level() const override { return levelValue; }

    // Header, screens and templates, output tab. The display and template
    // operations go to `displayOps` when a test hands one in.
    void setInterfaceLanguage(const QString& code) override { calls << QStringLiteral("setInterfaceLanguage:") + code; }
    void addDisplay(DisplayOperations::NewDisplayKind kind) override
    {
        calls << QStringLiteral("addDisplay:%1").arg(int(kind));
        if (displayOps)
            displayOps->addDisplay(kind);
    }
    void saveTemplate(const QString& name) override
    {
        calls << QStringLiteral("saveTemplate:") + name;
        if (displayOps)
            displayOps->saveTemplate(name);
    }
    void applyTemplate(const ProTemplate& templ) override
    {
        calls << QStringLiteral("applyTemplate:") + templ.name;
        if (displayOps)
            displayOps->applyTemplate(templ);
    }
    void exportTemplate(const ProTemplate& templ) override { calls << QStringLiteral("exportTemplate:") + templ.name; }
    void importTemplate() override { calls << QStringLiteral("importTemplate"); }
    void restartServer() override { calls << QStringLiteral("restartServer"); }
    void restartTunnel() override { calls << QStringLiteral("restartTunnel"); }
    PublicMode effectivePublicMode() const override { return effectiveMode; }
    std::optional<CloudRoom> activeCloudRoom() const override { return cloudRoom; }
    QString obsBase() const override { return obsBaseValue; }
    QString obsURL(const std::optional<QList<TargetLang>>& langs) const override
    {
        if (!langs)
            return obsBaseValue + QStringLiteral("/view");
        QStringList codes;
        for (const TargetLang& lang : *langs)
            codes << lang.rawValue();
        return obsBaseValue + QStringLiteral("/view?langs=") + codes.join(u',');
    }
    std::optional<QString> lanWatchURL() const override { return lanURL; }
    std::optional<QString> publicWatchURL() const override { return publicURL; }
    std::optional<QString> fixedPublicBase() const override { return fixedBase; }
    void regenerateAccessKey() override { calls << QStringLiteral("regenerateAccessKey"); }
    void printQRCode() override { calls << QStringLiteral("printQRCode"); }
    void transcriptSettingChanged(bool restart) override
    {
        calls << QStringLiteral("transcriptSettingChanged:%1").arg(restart ? u"true" : u"false");
    }
    void openTranscriptFolder() override { calls << QStringLiteral("openTranscriptFolder"); }

    DisplayOperations* displayOps = nullptr;
    PublicMode effectiveMode = PublicMode::off;
    std::optional<CloudRoom> cloudRoom;
    QString obsBaseValue = QStringLiteral("http://127.0.0.1:8765");
    std::optional<QString> lanURL;
    std::optional<QString> publicURL;
    std::optional<QString> fixedBase;

    int count(const QString& call) const { return int(calls.count(call)); }

    QStringList calls;
    float levelValue = 0;
};

// A real settings store in a temporary folder, a hub on a manual clock and
// the recording actions; context() is what the window hands its tabs.
struct SettingsWorld {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("defaults.json"));
    std::unique_ptr<DefaultsStore> store = std::make_unique<DefaultsStore>(path);
    MemorySecretStore secrets;
    std::unique_ptr<AppSettings> settings = std::make_unique<AppSettings>(store.get(), &secrets);
    ManualClock clock;
    SubtitleHub hub{clock, QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC)};
    FakeSettingsActions actions;

    SettingsContext context() { return SettingsContext{*settings, hub, actions}; }

    // Reads the store again as a new launch would.
    void relaunchSettings()
    {
        settings.reset();
        store.reset();
        store = std::make_unique<DefaultsStore>(path);
        settings = std::make_unique<AppSettings>(store.get(), &secrets);
    }
};

namespace SettingsTest {

// Runs the deletions that closing windows has scheduled.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Shows a window and makes it the active one, so its widgets can take focus.
inline bool showActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// The first button below `root` with this text (shown or not); null when none.
template <typename Button = QAbstractButton>
Button* button(QWidget* root, const QString& text)
{
    for (Button* b : root->findChildren<Button*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Clicks a check box on its box, as the operator does (the middle of a wide
// check box lies outside the part that takes clicks).
inline void toggle(QAbstractButton* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

} // namespace SettingsTest
