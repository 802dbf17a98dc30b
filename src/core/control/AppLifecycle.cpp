/*
 * Runs the application's start and stop as fixed sequences of callbacks, and reacts to language
 * and account events in between. The step structs must be filled before the method that uses them
 * runs, because an empty callback is passed over silently. The account checks change the stored
 * settings first and restart the tunnel afterwards.
 */
#include "control/AppLifecycle.h"

#include "base/Localized.h"
#include "brand/Brand.h"
#include "control/KeepAwakePort.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "settings/PublicMode.h"

AppLifecycle::AppLifecycle(AppSettings& settings, SubtitleHub& hub, KeepAwakePort& keepAwake, Clock& clock,
                           QObject* parent)
    : QObject(parent), settings_(settings), hub_(hub), keepAwake_(keepAwake), clock_(clock)
{
}

void AppLifecycle::launch()
{
    call(launch_.buildTranslationHost);
    call(launch_.refreshTranslationStatus);
    call(launch_.restartServer);
    call(launch_.reopenDisplays);
    call(launch_.configureCloud);
    call(launch_.refreshAccount);
    call(launch_.startCloudTimer);
    call(launch_.checkModel);
}

void AppLifecycle::shutdown()
{
    setKeepAwake(false);
    call(shutdown_.haltTunnel);
    call(shutdown_.setDisplaysQuitting);
    call(shutdown_.stopCapture);
    call(shutdown_.stopExtraTracks);
    call(shutdown_.unloadEngine);
    call(shutdown_.stopServer);
    // A missing transcriptActive counts as no transcript, so both ending and draining are skipped.
    if (!shutdown_.transcriptActive || !shutdown_.transcriptActive())
        return;
    call(shutdown_.endTranscript);
    // Draining follows endTranscript so that the wait covers its last writes. The result is
    // ignored, so shutdown goes on even when 5000 ms were not enough.
    if (shutdown_.drainTranscript)
        shutdown_.drainTranscript(transcriptDrainLimitMs);
}

void AppLifecycle::setKeepAwake(bool on)
{
    // Keeps hold and release paired: a repeated value does nothing, as when shutdown runs with
    // nothing held.
    if (on == awake_)
        return;
    awake_ = on;
    if (on)
        keepAwake_.hold(keepAwakeReason());
    else
        keepAwake_.release();
}

QString AppLifecycle::keepAwakeReason()
{
    return Localized::text("%1 正在显示字幕", Brand::current().appName);
}

void AppLifecycle::showAnnouncement(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Text of spaces alone clears the announcement.
    hub_.setAnnouncement(trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed));
}

void AppLifecycle::setInterfaceLanguage(const QString& code)
{
    if (settings_.uiLanguage() == code)
        return;
    // Stored before the question, so the choice stays when the operator answers "later".
    settings_.setUiLanguage(code);
    if (!language_.askRelaunch)
        return;
    const QString message = Localized::text("界面语言已切换为 %1", AppSettings::interfaceLanguageName(code));
    if (language_.askRelaunch(message, Localized::text("重新打开应用后生效。正在识别时会先停止。")))
        relaunch();
}

void AppLifecycle::relaunch()
{
    call(language_.relaunch);
}

void AppLifecycle::officialAccountCheck()
{
    if (settings_.publicMode() != PublicMode::official)
        return;
    if (account_.isRestoring && account_.isRestoring())
        return;
    // A missing isSignedIn counts as signed out and clears the stored account data.
    if (!account_.isSignedIn || !account_.isSignedIn()) {
        // Said only when there was something to clear: a fresh install, with
        // nobody signed in and nothing stored, runs this check at every launch.
        if (!settings_.officialToken().isEmpty() || !settings_.cloudRooms().isEmpty()
            || settings_.activeCloudRoomID())
            qInfo("official mode: nobody is signed in, the official token and the cloud rooms are cleared");
        settings_.setOfficialToken(QString());
        settings_.setCloudRooms({});
        settings_.setActiveCloudRoomID(std::nullopt);
    } else {
        qInfo("official mode: signed in, the cloud rooms are kept");
    }
    call(account_.restartTunnel);
}

void AppLifecycle::officialTokenInvalid()
{
    if (!account_.officialInEffect || !account_.officialInEffect())
        return;
    const qint64 now = clock_.nowMs();
    // The first report passes. After one accepted at 100000 ms, a report at 220000 is dropped and
    // one at 220001 goes through. Dropped reports leave the stored time alone, so they cannot
    // prolong the wait.
    if (lastTokenRetryMs_ && now - *lastTokenRetryMs_ <= tokenRetryGapMs)
        return;
    lastTokenRetryMs_ = now;
    settings_.setOfficialToken(QString());
    call(account_.restartTunnel);
}

void AppLifecycle::call(const std::function<void()>& fn)
{
    if (fn)
        fn();
}
