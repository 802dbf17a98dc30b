#pragma once

#include "Application.h"
#include "audio/AudioInputEngine.h"
#include "base/Clock.h"
#include "base/Localized.h"
#include "platform/QtAudioInputEngine.h"
#include "support/TestSupport.h"
#include "system/TrayIcon.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>

#include <functional>
#include <memory>

// Helpers of the tests that run the whole application inside the test
// process, on the test's manual clock and scripted translation binding.
namespace InProcessApp {

// What such a run is made with: the built-in model in `models`, no system
// bus, and either the sound server's input or no audio input at all.
enum class Audio { sound, none };
inline Application::Options options(const QString& models, Clock& clock, TranslationBackend& backend,
                                    Audio audio = Audio::sound)
{
    Application::Options options{
        .modelsFolder = models, .useSystemBus = false, .clock = &clock, .translationBackend = &backend};
    if (audio == Audio::sound)
        options.audioInput = [] { return std::make_unique<QtAudioInputEngine>(); };
    else
        options.audioInput = [] { return std::unique_ptr<AudioInputEngine>(); };
    return options;
}

// Picks the item titled `title` (a source text) of the status-area menu, as
// the menu opens; false when the menu has no such item.
inline bool choose(Application& app, const char* title)
{
    TrayIcon& tray = app.tray();
    tray.rebuildMenu();
    for (QAction* action : tray.menu()->actions())
        if (action->text() == Localized::text(title)) {
            action->trigger();
            return true;
        }
    return false;
}

// Real time passing for the sound and the threads, with the manual clock
// keeping up with it from the moment this is made.
class ClockKeepingUp {
public:
    explicit ClockKeepingUp(ManualClock& clock)
        : clock_(clock)
    {
        timer_.start();
    }

    void keepUp()
    {
        const qint64 now = timer_.elapsed();
        clock_.advance(now - advanced_);
        advanced_ = now;
    }
    // Waits until `done` holds or `timeoutMs` pass, keeping the clock up.
    bool waitUntil(const std::function<bool()>& done, int timeoutMs)
    {
        return TestSupport::waitUntil(
            [&] {
                keepUp();
                return done();
            },
            timeoutMs);
    }

private:
    ManualClock& clock_;
    QElapsedTimer timer_;
    qint64 advanced_ = 0;
};

} // namespace InProcessApp
