#pragma once

#include "audio/AudioDevices.h"
#include "audio/AudioInputDevices.h"
#include "audio/SpeechLanguages.h"
#include "brand/Brand.h"
#include "cloud/AccountRecords.h"
#include "cloud/AccountService.h"
#include "cloud/CloudCorrector.h"
#include "control/Rooms.h"
#include "flow/SubtitleHub.h"
#include "support/FakeSettingsActions.h"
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

// A real speech-language router over a pack store in a temporary folder,
// with no recogniser builds; without a pack address the store uses the
// built-in manifest.
struct SpeechWorld {
    explicit SpeechWorld(Clock& clock, double memoryGB = 64, const QString& packAddress = QString())
        : store(packAddress, http, clock, dir.filePath(QStringLiteral("SpeechPacks"))),
          langs(store, clock,
                [](const SpeechPackInfo&, const QString&) { return std::shared_ptr<ExtraRecognizer>(); },
                memoryGB, QLocale(QLocale::English))
    {
    }
    QTemporaryDir dir;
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
        c.clock = &clock;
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
