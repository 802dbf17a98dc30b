/*
 * In-memory versions of five ports: pack store, display windows, cloud correction, account and
 * rooms. Calls that end in a callback mostly append their arguments and the moved callback to
 * public lists, so the test chooses when, in which order and with what result each one completes.
 * Fakes that hold state change it first and emit the Qt signal afterwards, so a slot reading the
 * fake sees the new state. Nothing here is locked, so a fake, its callers and the test must share
 * one thread. Helpers at the end build room results and room data.
 */
#pragma once

#include "control/DisplayWindowsPort.h"
#include "cloud/AccountServicePort.h"
#include "cloud/CloudCorrectorPort.h"
#include "packs/PackStorePort.h"
#include "cloud/RoomServicePort.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <utility>

// Fakes of the services the controller's coordinators reach through ports.
// Each records what it was asked and answers only when the test says so,
// unless told to answer at once.

class FakePackStore final : public PackStorePort {
public:
    QList<TermPack> installed;

    QList<TermPack> packs() const override { return installed; }
    // Stores the list before the signal, so a slot that calls packs() reads the new packs. The
    // signal goes out even when the list is unchanged.
    void publish(const QList<TermPack>& packs)
    {
        installed = packs;
        Q_EMIT packsChanged();
    }
};

class FakeDisplayWindows final : public DisplayWindowsPort {
public:
    // A test may fill this directly to begin with windows already open; no signal is emitted then.
    QSet<QUuid> openSet;
    QList<QPair<QUuid, bool>> opened;   // every open(id, activate), in order
    int closeAlls = 0;
    // The configured displays openAll() opens; none: openAll() opens nothing.
    std::function<QList<QUuid>()> configured;
    // Called at each closeAll(), before the windows go.
    std::function<void()> onCloseAll;

    QSet<QUuid> openIDs() const override { return openSet; }
    void open(const QUuid& id, bool activate) override
    {
        // An id that is already open is recorded and signalled again, while the set keeps it once.
        opened.append({id, activate});
        openSet.insert(id);
        Q_EMIT openIDsChanged(openSet);
    }
    void close(const QUuid& id) override
    {
        // Closing an id that is not open emits nothing, unlike closeAll(), which signals even when
        // the set was already empty.
        if (openSet.remove(id))
            Q_EMIT openIDsChanged(openSet);
    }
    void closeAll() override
    {
        ++closeAlls;
        // The hook sees the counter already raised and openIDs() still full, so a test can check
        // what was done before the windows closed.
        if (onCloseAll)
            onCloseAll();
        openSet.clear();
        Q_EMIT openIDsChanged(openSet);
    }
    void openAll() override
    {
        // Goes through open(), so three configured ids add three activating entries to `opened`
        // and emit three signals.
        if (configured)
            for (const QUuid& id : configured())
                open(id, true);
    }
    void reopenSaved() override {}
    void setQuitting(bool) override {}
};

class FakeCloudCorrector final : public CloudCorrectorPort {
public:
    struct Call {
        CloudCorrectRequest request;
        std::function<void(const std::optional<CloudCorrection>&)> done;
    };

    bool sendable = true;
    bool sendAudio = false;
    QList<Call> calls;
    QList<CloudConfig> configs;
    int accountRefreshes = 0;
    // One entry for each refreshAccount() call. The test runs them itself, and they stay in the
    // list afterwards.
    QList<std::function<void()>> refreshDone;
    TokenProvider tokenProvider;
    std::function<void()> onUnauthorized;

    void configure(const CloudConfig& config) override { configs.append(config); }
    void refreshAccount(std::function<void()> done) override
    {
        ++accountRefreshes;
        refreshDone.append(std::move(done));
    }
    bool canSend() override { return sendable; }
    // Audio needs both flags: with `sendable` false this is false even when `sendAudio` is true.
    bool shouldSendAudio() override { return sendable && sendAudio; }
    void correct(const CloudCorrectRequest& request,
                 std::function<void(const std::optional<CloudCorrection>&)> done) override
    {
        calls.append({request, std::move(done)});
    }
    void setTokenProvider(TokenProvider provider) override { tokenProvider = std::move(provider); }
    void setOnUnauthorized(std::function<void()> callback) override { onUnauthorized = std::move(callback); }

    // Answers call `index` once.
    void reply(int index, const std::optional<CloudCorrection>& correction)
    {
        // The callback is taken out of the list before it runs, because it may call correct()
        // again and the append can move the list's storage. It also makes a second reply to the
        // same index do nothing. `index` must be that of a recorded call.
        auto done = std::exchange(calls[index].done, nullptr);
        if (done)
            done(correction);
    }
};

class FakeAccountService final : public AccountServicePort {
public:
    std::optional<QString> user;
    std::optional<QString> token = QStringLiteral("token-1");
    int invalidations = 0;
    QList<std::function<void()>> refreshes;   // pending refresh() completions
    QList<std::optional<QString>> overrides;

    bool restoring = false;

    bool isSignedIn() const override { return user.has_value(); }
    bool isRestoring() const override { return restoring; }
    std::optional<QString> userID() const override { return user; }
    // Answers before it returns, so the caller's continuation runs inside this call. Set `token`
    // to none to play an account without a token.
    void validAccessToken(std::function<void(const std::optional<QString>&)> done) override { done(token); }
    // Only counts: the same token is handed out afterwards until the test replaces `token`.
    void invalidateAccessToken() override { ++invalidations; }
    void refresh(std::function<void()> done) override { refreshes.append(std::move(done)); }
    void setOverrideBaseURL(const std::optional<QString>& url) override { overrides.append(url); }

    void setUser(const std::optional<QString>& id)
    {
        user = id;
        Q_EMIT userChanged();
    }
    // Ends a restore with `id` signed in (none: signed out).
    void finishRestore(const std::optional<QString>& id)
    {
        // Cleared first, so slots of both signals find isRestoring() false. userChanged comes
        // before restored, and comes even when the user stays the same.
        restoring = false;
        setUser(id);
        Q_EMIT restored();
    }
};

// The account's rooms and official tunnel: each call is kept until the test answers it.
class FakeRoomService final : public RoomServicePort {
public:
    template <typename T>
    using Reply = std::function<void(const AccountResult<T>&)>;
    struct Create {
        QString name, note;
        QDateTime startsAt;
        // Create is filled by position in createRoom(), and these two are both int: swapping them
        // here would still compile and silently exchange the recorded values.
        int hours = 0, port = 0;
        Reply<CloudRoom> done;
    };

    bool configured = true;
    QList<QPair<int, Reply<OfficialTunnel>>> tunnels;   // port, reply
    QList<Reply<CloudRoomList>> lists;
    QList<Create> creates;
    QList<QPair<QString, Reply<CloudRoom>>> rekeys;
    // A deletion has no value to hand back, so its reply takes just an optional error.
    QList<QPair<QString, std::function<void(const std::optional<AccountError>&)>>> deletes;

    bool isConfigured() const override { return configured; }
    void officialTunnel(int port, Reply<OfficialTunnel> done) override { tunnels.append({port, std::move(done)}); }
    void listRooms(Reply<CloudRoomList> done) override { lists.append(std::move(done)); }
    void createRoom(const QString& name, const QString& note, const QDateTime& startsAt, int hours, int port,
                    Reply<CloudRoom> done) override
    {
        creates.append({name, note, startsAt, hours, port, std::move(done)});
    }
    void regenerateRoomKey(const QString& id, Reply<CloudRoom> done) override { rekeys.append({id, std::move(done)}); }
    void deleteRoom(const QString& id, std::function<void(const std::optional<AccountError>&)> done) override
    {
        deletes.append({id, std::move(done)});
    }

    // Results for the replies above: ok() fills the value and leaves the error empty, failed()
    // does the reverse. The type of failed() cannot be deduced from its argument and must be
    // named, as in failed<CloudRoom>(error).
    template <typename T>
    static AccountResult<T> ok(T value) { return {std::move(value), std::nullopt}; }
    template <typename T>
    static AccountResult<T> failed(const AccountError& error) { return {std::nullopt, error}; }
};

// A cloud room named after its id ("c1": host "c1.rooms.example", key "key-c1",
// proof key "proof-c1"), valid until `expiresAt`.
inline CloudRoom fakeCloudRoom(const QString& id, const QString& expiresAt = QStringLiteral("2099-01-01T00:00:00Z"))
{
    CloudRoom r;
    r.id = id;
    r.name = QStringLiteral("Room ") + id;
    r.hostname = id + QStringLiteral(".rooms.example");
    r.key = QStringLiteral("key-") + id;
    r.url = QStringLiteral("https://") + r.hostname + QStringLiteral("/watch?k=") + r.key;
    r.startsAt = QStringLiteral("2026-01-01T00:00:00Z");
    r.expiresAt = expiresAt;
    r.proofKey = QStringLiteral("proof-") + id;
    return r;
}
