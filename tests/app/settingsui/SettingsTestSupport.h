#pragma once

#include "audio/AudioDevices.h"
#include "audio/AudioInputDevices.h"
#include "audio/NoSystemRecognizer.h"
#include "audio/SpeechLanguages.h"
#include "brand/Brand.h"
#include "cloud/AccountRecords.h"
#include "cloud/AccountService.h"
#include "cloud/CloudCorrector.h"
#include "flow/SubtitleHub.h"
#include "support/FakeTranslationBackend.h"
#include "translation/TranslationManager.h"
#include "net/HttpClient.h"
#include "packs/SpeechPackStore.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"
#include "packs/TermPack.h"
#include "settingsui/SettingsActions.h"
#include "settingsui/SettingsContext.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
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
    float trackLevel(const QUuid& track) const override { return trackLevels.value(track); }
    // Switches the target in the settings, as the controller does.
    void setTarget(const TargetLang& target, bool enabled, bool addToDisplays) override
    {
        calls << QStringLiteral("setTarget %1 %2 %3").arg(target.rawValue()).arg(enabled).arg(addToDisplays);
        if (!settings)
            return;
        QList<TargetLang> targets = settings->targets();
        targets.removeAll(target);
        if (enabled)
            targets.append(target);
        settings->setTargets(targets);
    }
    void configureCloud() override { calls << QStringLiteral("configureCloud"); }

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
    QHash<QUuid, float> trackLevels;
    AppSettings* settings = nullptr;

    // Glossary tab: switching packs goes to `onSetPack` when set (a test
    // wires the real glossary control), else only records.
    void setPack(const QString& id, bool enabled) override
    {
        calls << QStringLiteral("setPack %1 %2").arg(id, enabled ? QStringLiteral("on") : QStringLiteral("off"));
        if (onSetPack)
            onSetPack(id, enabled);
    }
    void applyPackPreset(const TermPack& pack) override;
    void packAccessToken(std::function<void(const std::optional<QString>&)> done) override
    {
        calls << QStringLiteral("packAccessToken");
        done(accessToken);
    }
    std::function<void(const QString&, bool)> onSetPack;
    std::optional<QString> accessToken;
};

inline void FakeSettingsActions::applyPackPreset(const TermPack& pack)
{
    calls << QStringLiteral("applyPackPreset ") + pack.id;
}

// A real speech-language router over a pack store in a temporary folder,
// with no pack address (the built-in manifest) and no recogniser builds.
struct SpeechWorld {
    explicit SpeechWorld(Clock& clock, double memoryGB = 64)
        : store(QString(), http, clock, dir.filePath(QStringLiteral("SpeechPacks"))),
          langs(store, system, clock,
                [](const SpeechPackInfo&, const QString&) { return std::shared_ptr<ExtraRecognizer>(); },
                memoryGB, QLocale(QLocale::English))
    {
    }
    QTemporaryDir dir;
    NoSystemRecognizer system;
    HttpClient http;
    SpeechPackStore store;
    SpeechLanguages langs;
};

// A real settings store in a temporary folder, a hub on a manual clock, the
// recording actions and the services the tabs observe; context() is what
// the window hands its tabs.
struct SettingsWorld {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("defaults.json"));
    std::unique_ptr<DefaultsStore> store = std::make_unique<DefaultsStore>(path);
    MemorySecretStore secrets;
    std::unique_ptr<AppSettings> settings = std::make_unique<AppSettings>(store.get(), &secrets);
    ManualClock clock;
    SubtitleHub hub{clock, QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC)};
    FakeSettingsActions actions;
    SpeechWorld speech{clock};
    HttpClient http{clock};
    FakeTranslationBackend backend;
    TranslationManager translator{backend, clock};
    CloudCorrector cloud{http, {{QStringLiteral("hk"), QStringLiteral("香港"), QStringLiteral("https://hk.invalid")},
                                {QStringLiteral("fra"), QStringLiteral("Frankfurt"), QStringLiteral("https://fra.invalid")}}};
    std::unique_ptr<AccountService> account;

    SettingsWorld() { actions.settings = settings.get(); makeAccount(false); }

    // A fresh account service, restored as signed in or not.
    void makeAccount(bool signedIn)
    {
        account.reset();
        if (signedIn) {
            secrets.write(QStringLiteral("refreshToken"), QStringLiteral("refresh-1"));
            AccountUser user{QStringLiteral("u1"), QStringLiteral("ops@example.org"), QStringLiteral("email"),
                             QStringLiteral("2026-01-01")};
            store->setValue(QStringLiteral("account.user"), user.toJson().toQt());
        } else {
            secrets.remove(QStringLiteral("refreshToken"));
            store->remove(QStringLiteral("account.user"));
        }
        account = std::make_unique<AccountService>(http, secrets, *store, Brand::current(), clock);
        QCoreApplication::processEvents();   // the secret store answers
    }

    SettingsContext context()
    {
        SettingsContext c{*settings, hub, actions};
        c.speechLanguages = &speech.langs;
        c.translator = &translator;
        c.cloud = &cloud;
        c.account = account.get();
        return c;
    }

    // Reads the store again as a new launch would.
    void relaunchSettings()
    {
        account.reset();
        settings.reset();
        store.reset();
        store = std::make_unique<DefaultsStore>(path);
        settings = std::make_unique<AppSettings>(store.get(), &secrets);
        actions.settings = settings.get();
        account = std::make_unique<AccountService>(http, secrets, *store, Brand::current(), clock);
    }
};

// The input devices the tabs list, installed for the life of the object.
class FakeInputDevices final : public AudioInputDevices {
public:
    std::vector<AudioDevice> devices;
    std::optional<AudioDevice> fallback;
    std::vector<AudioDevice> inputs() override { return devices; }
    std::optional<AudioDevice> defaultInput() override { return fallback; }
};

struct InstalledDevices {
    std::shared_ptr<FakeInputDevices> fake = std::make_shared<FakeInputDevices>();
    std::shared_ptr<AudioInputDevices> previous = AudioDevices::setSource(fake);
    ~InstalledDevices() { AudioDevices::setSource(previous); }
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

// Types text into the focused editor one character at a time, as a keyboard
// or an input method would (also characters QTest has no key for).
inline void type(QWidget* editor, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(editor, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(editor, &release);
    }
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
