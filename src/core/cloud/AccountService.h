#pragma once

#include "audience/OfficialTunnel.h"
#include "base/Clock.h"
#include "base/Json.h"
#include "brand/Brand.h"
#include "cloud/AccountError.h"
#include "cloud/AccountRecords.h"
#include "cloud/AccountServicePort.h"
#include "cloud/RoomServicePort.h"
#include "settings/CloudRoom.h"

#include <QDateTime>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

class DefaultsStore;
class HttpClient;
class SecretStore;

// The client of the cloud account service: e-mail sign-in, the access token
// (one refresh in flight shared by every caller), the account record, rooms
// and the official tunnel's token. Main thread only; every callback runs on
// the main thread, never from inside the call that started it.
//
// The refresh token and the device id live in the secret store, the user and
// wallet records in the defaults store ("account.user", "account.wallet");
// the access token is held in memory only.
//
// At start-up the account is restoring (`isRestoring()`) until the secret
// store has answered for the refresh token; `restored` follows. A secret store
// that cannot be read (locked, not running, no answer in time) decides
// nothing: the stored user stays signed in, nothing is deleted and no new
// device id is made; the read is asked again when the store changes, and a
// sign-in by e-mail code waits for a readable keychain.
//
// Tokens, e-mail codes and refresh tokens go only to the service's own base
// address, and only over https (plain http to a loopback host for tests).
class AccountService : public AccountServicePort, public RoomServicePort {
    Q_OBJECT
public:
    template <typename T>
    using Result = AccountResult<T>;
    using Done = std::function<void(const std::optional<AccountError>&)>;   // none: success
    using TokenDone = std::function<void(const std::optional<QString>&)>;

    static constexpr qint64 kRequestTimeoutMs = 15'000;

    // Restores a signed-in user from the stores (once the secret store has
    // answered); sends nothing. `overrideBaseURL` is the custom gateway
    // address the stored account was signed in at (the setting as the
    // program starts): handing the same address over later changes nothing.
    AccountService(HttpClient& http, SecretStore& secrets, DefaultsStore& defaults, Brand brand,
                   Clock& clock = Clock::system(), std::optional<QString> overrideBaseURL = std::nullopt,
                   QObject* parent = nullptr);

    const std::optional<AccountUser>& user() const { return user_; }
    const std::optional<AccountWallet>& wallet() const { return wallet_; }
    bool isSignedIn() const override { return user_.has_value(); }
    bool isRestoring() const override { return restoring_; }
    std::optional<QString> userID() const override;

    // The operator's custom gateway address; the caller hands it over when
    // editing ends. An address that gives the same base address changes
    // nothing. A change that moves it signs out locally (also a user still
    // being restored, whose tokens belong to the old address) and drops every
    // answer still to come from the old address, so the old tokens are never
    // sent to the new host and its sessions are never adopted.
    void setOverrideBaseURL(const std::optional<QString>& url) override;
    std::optional<QUrl> baseURL() const override { return baseURL(override_, brand_); }
    bool isConfigured() const override { return baseURL().has_value(); }
    // The base address the requests go to now (none: not configured).
    // The custom address when it is not blank, else the brand's account
    // address, else its first cloud region. None when empty, not an address,
    // or neither https nor http to a loopback host.
    static std::optional<QUrl> baseURL(const std::optional<QString>& override, const Brand& brand);
    // A plain-http address of a host other than this machine: refused, as
    // only https carries tokens (and the reason is said so).
    static bool plainRemoteAddress(const std::optional<QString>& address);

    void startEmail(const QString& email, Done done);
    void verifyEmail(const QString& email, const QString& code, Done done);
    // A usable access token, refreshed when stale; none while signed out or
    // when no token can be had now. Never fails otherwise.
    void validAccessToken(TokenDone done) override;
    void invalidateAccessToken() override;
    // Reloads the user and wallet; failures change nothing. `done` after it.
    void refresh(std::function<void()> done = {}) override;
    // Tells the service (when a refresh token is stored), then signs out
    // locally whatever the answer.
    void signOut(std::function<void()> done = {});
    void deleteAccount(Done done);
    // The installation's device id, made and stored when first needed; none
    // while the secret store cannot be read (a new id then could replace the
    // stored one).
    void deviceID(std::function<void(const std::optional<QString>&)> done);

    void officialTunnel(int port, std::function<void(const Result<OfficialTunnel>&)> done) override;
    void listRooms(std::function<void(const Result<CloudRoomList>&)> done) override;
    void createRoom(const QString& name, const QString& note, const QDateTime& startsAt, int hours, int port,
                    std::function<void(const Result<CloudRoom>&)> done) override;
    void updateRoom(const QString& roomID, const QString& name, const QString& note, const QDateTime& startsAt,
                    int hours, std::function<void(const Result<CloudRoom>&)> done);
    void regenerateRoomKey(const QString& roomID, std::function<void(const Result<CloudRoom>&)> done) override;
    void deleteRoom(const QString& roomID, Done done) override;

    // "2026-03-01T08:00:00Z": UTC, no fraction.
    static QString isoDate(const QDateTime& date);
    // "v1/rooms/<id>" with the id percent-encoded as one path segment; none
    // for an id that cannot be one ("", ".", "..": such a call fails as
    // "not_found" without sending).
    static std::optional<QString> roomPath(const QString& roomID);

Q_SIGNALS:
    void walletChanged();
    // A write or removal in the secret store failed (the message names no secret).
    void secretStoreFailed(const QString& message);

private:
    struct Reply {
        std::optional<AccountError> error;
        QJsonValue json;   // the decoded body of a 2xx reply; Null for a literal null
    };
    struct Session;

    void request(const QString& path, const std::optional<Json::Value>& body, const QByteArray& method,
                 const QString& token, std::function<void(const Reply&)> done);
    void authorized(const QString& path, const std::optional<Json::Value>& body, const QByteArray& method,
                    std::function<void(const Reply&)> done);
    template <typename T>
    void roomCall(const QString& path, const std::optional<Json::Value>& body, const QByteArray& method,
                  std::optional<T> (*decode)(const QJsonValue&), std::function<void(const Result<T>&)> done);

    template <typename R>
    void noSuchRoom(std::function<void(const R&)> done);

    void restore();
    void endRestore();
    // The secret store may answer now: reads that failed are asked again.
    void secretsChanged();
    void adopt(const Session& session);
    void setUser(std::optional<AccountUser> user);
    void setWallet(std::optional<AccountWallet> wallet);
    void persist();
    void refreshSession(TokenDone done);
    void signOutLocally();
    bool tokenUsable() const;

    HttpClient& http_;
    SecretStore& secrets_;
    DefaultsStore& defaults_;
    Brand brand_;
    Clock& clock_;
    std::optional<QString> override_;

    std::optional<AccountUser> user_;
    std::optional<AccountWallet> wallet_;
    std::optional<QString> accessToken_;
    qint64 accessExpiryMs_ = 0;
    bool hasExpiry_ = false;
    std::vector<TokenDone> refreshWaiters_;   // not empty while a refresh runs
    // Moves on every sign-in and sign-out: a reply that arrives for an older
    // session is not adopted, so a sign-out holds.
    quint64 session_ = 0;
    bool restoring_ = true;
    // The refresh token could not be read for the signed-in user: asked again
    // when the secret store changes.
    bool refreshTokenUnknown_ = false;
};
