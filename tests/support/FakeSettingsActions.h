/*
 * Stands in for the controller behind the settings window, so a test can drive the tabs and check
 * what they asked for. Action calls first add a line to `calls`; plain getters answer from public
 * fields the test sets and leave no line. Where a test hands in `settings`, `displayOps` or
 * `rooms`, the matching calls also act on that object. Without `rooms`, completion callbacks run
 * before the call returns, except the one from checkPublicLink(), which waits in `pendingCheck`
 * until the test runs it.
 */
#pragma once

#include "control/Rooms.h"
#include "packs/TermPack.h"
#include "settings/AppSettings.h"
#include "settingsui/SettingsActions.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <optional>

// Records what the settings window's tabs ask of the controller: each call is
// a line in `calls`; the answers are the public members.
class FakeSettingsActions : public SettingsActions {
public:
    void start() override { calls << QStringLiteral("start"); }
    void pause() override { calls << QStringLiteral("pause"); }
    void startCapture() override { calls << QStringLiteral("startCapture"); }
    void engineSettingsChanged() override
    {
        // The line goes in before the callback runs, so the callback already finds this call in
        // `calls`.
        calls << QStringLiteral("engineSettingsChanged");
        if (onEngineSettingsChanged)
            onEngineSettingsChanged();
    }
    // Called at each engineSettingsChanged(), to read what the engine would take up.
    std::function<void()> onEngineSettingsChanged;
    float level() const override { return levelValue; }
    float trackLevel(const QUuid& track) const override { return trackLevels.value(track); }
    // Switches the target in the settings, as the controller does.
    void setTarget(const TargetLang& target, bool enabled, bool addToDisplays) override
    {
        // The booleans are written as numbers: enabling "en" without adding it to the displays
        // records "setTarget en 1 0". `addToDisplays` has no effect beyond this line.
        calls << QStringLiteral("setTarget %1 %2 %3").arg(target.rawValue()).arg(enabled).arg(addToDisplays);
        if (!settings)
            return;
        QList<TargetLang> targets = settings->targets();
        // Removing first keeps a target from being listed twice and puts an enabled one last: with
        // [en, es], enabling en gives [es, en] and disabling it gives [es].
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
    // Imports `importPath` through `displayOps` when both are given; else as cancelled.
    std::optional<QString> importTemplate() override
    {
        calls << QStringLiteral("importTemplate");
        if (!displayOps || importPath.isEmpty())
            return std::nullopt;
        QString refusal;
        // An empty string means the import went through, other text is the refusal; the nullopt
        // above stands for a cancelled choice.
        return displayOps->importTemplate(importPath, &refusal) ? QString() : refusal;
    }
    QString importPath;
    void restartServer() override { calls << QStringLiteral("restartServer"); }
    void restartTunnel() override { calls << QStringLiteral("restartTunnel"); }
    PublicMode effectivePublicMode() const override { return effectiveMode; }
    // `activeCloud` is asked again at each call, so the answer can follow a room that changes
    // during the test; `cloudRoom` is the fixed answer when no function is set.
    std::optional<CloudRoom> activeCloudRoom() const override { return activeCloud ? activeCloud() : cloudRoom; }
    QString obsBase() const override { return obsBaseValue; }
    QString obsURL(const std::optional<QList<TargetLang>>& langs) const override
    {
        // No list and an empty list differ: nullopt ends in "/view", an empty list in
        // "/view?langs=", and en with es in "/view?langs=en,es".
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
    void regenerateAccessKey() override
    {
        calls << QStringLiteral("regenerateAccessKey");
        if (rooms)
            rooms->regenerateAccessKey();
    }
    void printQRCode() override { calls << QStringLiteral("printQRCode"); }
    void transcriptSettingChanged(bool restart) override
    {
        calls << QStringLiteral("transcriptSettingChanged:%1").arg(restart ? u"true" : u"false");
    }
    void openTranscriptFolder() override { calls << QStringLiteral("openTranscriptFolder"); }

    // Not owned, like `settings` and `rooms`: what a test hands in has to outlive its use here.
    DisplayOperations* displayOps = nullptr;
    PublicMode effectiveMode = PublicMode::off;
    std::optional<CloudRoom> cloudRoom;
    QString obsBaseValue = QStringLiteral("http://127.0.0.1:8765");
    std::optional<QString> lanURL;
    std::optional<QString> publicURL;
    // Besides answering fixedPublicBase(), this decides whether printRoom() goes through.
    std::optional<QString> fixedBase;
    // What a poster saved as a file answers (the message of a failed write).
    std::optional<QString> posterSaveFailure;

    // Compares whole lines, arguments included: after setPack("a", true), count("setPack a on") is
    // 1 and count("setPack") is 0.
    int count(const QString& call) const { return int(calls.count(call)); }

    QStringList calls;
    float levelValue = 0;
    QHash<QUuid, float> trackLevels;
    AppSettings* settings = nullptr;

    // Glossary tab: switching packs goes to `onSetPack` when set (a test
    // wires the real glossary control), else only records.
    void setPack(const QString& id, bool enabled) override
    {
        // Both values go in with one arg() call, so an id that itself contains "%2" is recorded
        // unchanged.
        calls << QStringLiteral("setPack %1 %2").arg(id, enabled ? QStringLiteral("on") : QStringLiteral("off"));
        if (onSetPack)
            onSetPack(id, enabled);
    }
    void applyPackPreset(const TermPack& pack) override;
    void packAccessToken(std::function<void(const std::optional<QString>&)> done) override
    {
        calls << QStringLiteral("packAccessToken");
        // `done` runs before this method returns, so the caller must be ready for the answer when
        // it asks; with no token set it gets nullopt.
        done(accessToken);
    }
    std::function<void(const QString&, bool)> onSetPack;
    std::optional<QString> accessToken;

    // ---- Rooms, public access and account ----------------------------------
    // The room operations go to `rooms` when it is set; without it the cloud
    // calls succeed at once and change nothing.
    void activateRoom(const std::optional<QUuid>& id) override
    {
        // The line carries no id, so a test that cares which room was chosen has to look at
        // `rooms`.
        calls << QStringLiteral("activateRoom");
        if (rooms)
            rooms->activateRoom(id);
    }
    std::optional<QString> printRoom(const LiveRoom& room, bool saveOnly) override
    {
        calls << (saveOnly ? QStringLiteral("saveRoom ") : QStringLiteral("printRoom ")) + room.name;
        // This comes before `saveOnly` is looked at, so `posterSaveFailure` can only show once
        // `fixedBase` is set. The refused call is still recorded above.
        if (!fixedBase)
            return QStringLiteral("no fixed address");
        return saveOnly ? posterSaveFailure : std::nullopt;
    }
    void applyCloudRooms() override { calls << QStringLiteral("applyCloudRooms"); }
    void refreshCloudRooms(RoomDone done) override
    {
        calls << QStringLiteral("refreshCloudRooms");
        // Only one branch runs, so `done` is moved at most once and is still whole when the fake
        // calls it itself.
        rooms ? rooms->refreshCloudRooms(std::move(done)) : done(std::nullopt);
    }
    void createCloudRoom(const QString& name, const QString& note, const QDateTime& startsAt, int hours,
                         const std::optional<QUuid>& templateID, RoomDone done) override
    {
        calls << QStringLiteral("createCloudRoom");
        rooms ? rooms->createCloudRoom(name, note, startsAt, hours, templateID, std::move(done)) : done(std::nullopt);
    }
    void activateCloudRoom(const std::optional<QString>& id) override
    {
        calls << QStringLiteral("activateCloudRoom ") + id.value_or(QStringLiteral("none"));
        if (rooms)
            rooms->activateCloudRoom(id);
    }
    void regenerateCloudRoomKey(const QString& id, RoomDone done) override
    {
        calls << QStringLiteral("regenerateCloudRoomKey ") + id;
        rooms ? rooms->regenerateCloudRoomKey(id, std::move(done)) : done(std::nullopt);
    }
    void deleteCloudRoom(const QString& id, RoomDone done) override
    {
        calls << QStringLiteral("deleteCloudRoom ") + id;
        rooms ? rooms->deleteCloudRoom(id, std::move(done)) : done(std::nullopt);
    }
    std::optional<QString> printCloudRoom(const CloudRoom& room, bool saveOnly) override
    {
        // The room is recorded by id, not by name as in printRoom(), and no `fixedBase` is needed.
        calls << (saveOnly ? QStringLiteral("saveCloudRoom ") : QStringLiteral("printCloudRoom ")) + room.id;
        return saveOnly ? posterSaveFailure : std::nullopt;
    }
    void refreshAccount() override { calls << QStringLiteral("refreshAccount"); }
    void checkPublicLink(const QString& base, const QString& key, QObject*,
                         std::function<void(bool ok, const QString& message)> done) override
    {
        calls << QStringLiteral("checkPublicLink ") + base + QStringLiteral(" ") + key;
        // The test settles the check by calling `pendingCheck`. A second check replaces the first,
        // whose callback then never runs. The context object is ignored, so the test must not call
        // this once the receiver is gone.
        pendingCheck = std::move(done);
    }

    Rooms* rooms = nullptr;
    std::function<std::optional<CloudRoom>()> activeCloud;
    std::function<void(bool ok, const QString& message)> pendingCheck;
};

// `inline` lets several source files include this header without clashing definitions at link
// time. Only the id is recorded; no setting changes.
inline void FakeSettingsActions::applyPackPreset(const TermPack& pack)
{
    calls << QStringLiteral("applyPackPreset ") + pack.id;
}
