#pragma once

#include "audio/AudioDevices.h"
#include "audio/AudioInputDevices.h"
#include "audio/SpeechLanguages.h"
#include "flow/SubtitleHub.h"
#include "net/HttpClient.h"
#include "packs/SpeechPackStore.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"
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

    int count(const QString& call) const { return int(calls.count(call)); }

    QStringList calls;
    float levelValue = 0;
    QHash<QUuid, float> trackLevels;
};

// A real speech-language router over a pack store in a temporary folder,
// with no pack address (the built-in manifest) and no recogniser builds.
struct SpeechWorld {
    explicit SpeechWorld(Clock& clock, double memoryGB = 64)
        : store(QString(), http, clock, dir.filePath(QStringLiteral("SpeechPacks"))),
          langs(store, clock, [](const SpeechPackInfo&, const QString&) { return std::shared_ptr<ExtraRecognizer>(); },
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

    SettingsContext context()
    {
        SettingsContext c{*settings, hub, actions};
        c.speechLanguages = &speech.langs;
        return c;
    }

    // Reads the store again as a new launch would.
    void relaunchSettings()
    {
        settings.reset();
        store.reset();
        store = std::make_unique<DefaultsStore>(path);
        settings = std::make_unique<AppSettings>(store.get(), &secrets);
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

} // namespace SettingsTest
