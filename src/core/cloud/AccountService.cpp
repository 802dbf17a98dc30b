/*
 * Keeps the cloud account signed in and sends its requests. Calls that need an access token first
 * ask validAccessToken(), which reuses the one in memory or exchanges the stored refresh token for
 * a new one; request() then turns the HTTP answer into a Reply. User and wallet are saved in the
 * defaults store, the refresh token in the secret store. The counter session_ ties the
 * asynchronous steps together: they remember its value when they start, and signing in, signing
 * out or changing the address raises it, so late answers are recognised as stale.
 */
#include "cloud/AccountService.h"

#include "base/Localized.h"
#include "net/HttpClient.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"

#include <QJsonDocument>
#include <QTimeZone>
#include <QUuid>

#include <algorithm>

namespace {

// Keys in the defaults store for the JSON that persist() writes and restore() reads; under a
// different key an existing sign-in would no longer be found.
const QString kUserKey = QStringLiteral("account.user");
const QString kWalletKey = QStringLiteral("account.wallet");
// Items of the secret store. Sign-out removes the refresh token but leaves the device identifier,
// so the next sign-in sends the same one.
const QString kRefreshItem = QStringLiteral("refreshToken");
const QString kDeviceItem = QStringLiteral("deviceId");

// Strips spaces and tabs at both ends and nothing else, so a line break stays. For a text of
// blanks alone, start meets end and the result is empty.
QString trimBlanks(const QString& text)
{
    qsizetype start = 0, end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(start, end - start);
}

// A token goes into a header: only visible ASCII, never empty.
bool isVisibleAscii(const QString& token)
{
    // The bounds shut out the space (0x20), delete (0x7f) and control characters, so a token
    // cannot break the header line and toLatin1() in request() loses nothing.
    return !token.isEmpty()
        && std::all_of(token.begin(), token.end(), [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
}

} // namespace

// The decoded reply of both sign-in and token refresh. It is accepted whole or not at all, because
// adopt() replaces tokens, user and wallet together: a missing wallet rejects the reply just as a
// malformed token does.
struct AccountService::Session {
    QString accessToken;
    qint64 accessExpiresIn = 0;
    QString refreshToken;
    AccountUser user;
    AccountWallet wallet;

    static std::optional<Session> fromJson(const QJsonValue& value)
    {
        if (!value.isObject())
            return std::nullopt;
        Json::Reader in(value.toObject());
        Session s;
        s.accessToken = in.string(u"accessToken");
        s.accessExpiresIn = in.integer(u"accessExpiresIn");
        s.refreshToken = in.string(u"refreshToken");
        auto user = AccountUser::fromJson(in.object().value(u"user"));
        auto wallet = AccountWallet::fromJson(in.object().value(u"wallet"));
        if (!in.ok() || !user || !wallet || !isVisibleAscii(s.accessToken) || !isVisibleAscii(s.refreshToken))
            return std::nullopt;
        s.user = *user;
        s.wallet = *wallet;
        return s;
    }
};

AccountService::AccountService(HttpClient& http, SecretStore& secrets, DefaultsStore& defaults, Brand brand,
                               Clock& clock, std::optional<QString> overrideBaseURL, QObject* parent)
    : AccountServicePort(parent), http_(http), secrets_(secrets), defaults_(defaults), brand_(std::move(brand)),
      clock_(clock), override_(std::move(overrideBaseURL))
{
    connect(&secrets_, &SecretStore::failed, this, &AccountService::secretStoreFailed);
    connect(&secrets_, &SecretStore::changed, this, &AccountService::secretsChanged);
    // Comes after the connections, so that a failure signalled during this first read is already
    // forwarded.
    restore();
}

std::optional<QString> AccountService::userID() const
{
    return user_ ? std::optional<QString>(user_->id) : std::nullopt;
}

// The refresh token in the secret store decides whether the saved user and wallet are taken over.
// No request is sent here; the access token stays empty until a call needs one.
void AccountService::restore()
{
    const quint64 session = session_;
    secrets_.read(kRefreshItem, this, [this, session](const SecretStore::ReadResult& r) {
        // Signed in or out meanwhile: that decided it.
        if (session != session_ || r.status == SecretStore::ReadResult::Status::NotFound) {
            endRestore();
            return;
        }
        auto stored = defaults_.value(kUserKey);
        auto user = stored ? AccountUser::fromJson(*stored) : std::nullopt;
        if (!user) {
            endRestore();
            return;
        }
        // Unreadable: the stored user stays signed in until the keychain can tell.
        refreshTokenUnknown_ = r.status == SecretStore::ReadResult::Status::Failed;
        // Cleared before setUser(), so the flag is already down when userChanged goes out.
        restoring_ = false;
        setUser(user);
        if (auto w = defaults_.value(kWalletKey))
            setWallet(AccountWallet::fromJson(*w));
        Q_EMIT restored();
    });
}

// Ends a restore that brought no user. The exchange makes it take effect once: after an address
// change has ended the restore, the late answer of the secret store finds the flag down and emits
// nothing.
void AccountService::endRestore()
{
    if (!std::exchange(restoring_, false))
        return;
    // Changes nothing in the user, but emits userChanged so that listeners learn the outcome.
    setUser(user_);
    Q_EMIT restored();
}

// Settles a sign-in that was kept although the secret store could not be read. It acts only while
// that doubt lasts; another failed read leaves the flag set, so the next change tries again.
void AccountService::secretsChanged()
{
    if (!refreshTokenUnknown_ || !user_)
        return;
    const quint64 session = session_;
    secrets_.read(kRefreshItem, this, [this, session](const SecretStore::ReadResult& r) {
        if (session != session_ || r.status == SecretStore::ReadResult::Status::Failed)
            return;
        refreshTokenUnknown_ = false;
        if (r.status == SecretStore::ReadResult::Status::NotFound || r.value.isEmpty())
            signOutLocally();   // the keychain answers now: nobody is signed in
    });
}

// ---- base address and requests

std::optional<QUrl> AccountService::baseURL(const std::optional<QString>& override, const Brand& brand)
{
    // A blank override counts as none: the brand's account address comes next, then its first
    // cloud region. An override that is present but invalid gives no address at all instead of
    // falling back.
    QString text = trimBlanks(override.value_or(QString()));
    if (text.isEmpty()) {
        if (!brand.accountURL.isEmpty())
            text = brand.accountURL;
        else if (!brand.cloudRegions.isEmpty())
            text = brand.cloudRegions.first().url;
        text = trimBlanks(text);
    }
    while (text.endsWith(u'/'))
        text.chop(1);
    if (text.isEmpty())
        return std::nullopt;
    // A query or fragment is refused because request() appends the path to the end of the address,
    // where it would become part of them.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || url.hasQuery() || url.hasFragment()
        || !HttpClient::isSecureOrLoopback(url))
        return std::nullopt;
    return url;
}

// Tells a well-formed http address of another machine from other unusable ones, so that request()
// can explain that https is required instead of reporting a missing configuration.
bool AccountService::plainRemoteAddress(const std::optional<QString>& address)
{
    const QString text = trimBlanks(address.value_or(QString()));
    if (text.isEmpty())
        return false;
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() && url.scheme().compare(u"http", Qt::CaseInsensitive) == 0
        && !HttpClient::isSecureOrLoopback(url);
}

void AccountService::setOverrideBaseURL(const std::optional<QString>& url)
{
    // The resolved addresses are compared, not the texts: adding a trailing slash stores the new
    // override but keeps the session.
    const auto before = baseURL();
    override_ = url;
    if (baseURL() == before)
        return;
    if (isSignedIn() || restoring_) {
        // A user still being restored was signed in at the old address too.
        signOutLocally();
        // Must follow the sign-out: the user is empty by then, and the pending read of restore()
        // finds a changed session_ and does nothing more.
        endRestore();
    } else {
        ++session_;   // a sign-in or request under way belongs to the old address
    }
    Q_EMIT baseURLChanged();
}

std::optional<QString> AccountService::roomPath(const QString& roomID)
{
    // One segment: "/", "?", "#" and the rest are percent-encoded. "." and
    // ".." cannot be written as a segment that stays a room id (the address
    // layer reads an encoded dot as a dot), and an empty id names no room.
    if (roomID.isEmpty() || roomID == u"." || roomID == u"..")
        return std::nullopt;
    // An id "a/b" becomes "v1/rooms/a%2Fb". Percent-encoding leaves dots as they are, which is why
    // the two dot names need the check above.
    return QStringLiteral("v1/rooms/") + QString::fromLatin1(QUrl::toPercentEncoding(roomID));
}

// Converts to UTC before the literal Z is written, so 20:30 at UTC+8 is sent as 12:30:00Z.
// Fractions of a second are dropped.
QString AccountService::isoDate(const QDateTime& date)
{
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

// Sends one call and hands its outcome to done as a Reply: either an error, or no error with a
// JSON object or null. Callers must therefore check for null themselves. An empty method means
// POST with a body and GET without; an empty token sends no credential.
void AccountService::request(const QString& path, const std::optional<Json::Value>& body, const QByteArray& method,
                             const QString& token, std::function<void(const Reply&)> done)
{
    const auto base = baseURL();
    if (!base) {
        const AccountError error = plainRemoteAddress(override_)
            ? AccountError::server(Localized::text("自定义地址必须使用 https（本机测试地址除外）"))
            : AccountError::notConfigured();
        // Queued, so that done does not run before request() has returned to its caller.
        QMetaObject::invokeMethod(this, [done, error] { done({error, {}}); }, Qt::QueuedConnection);
        return;
    }
    HttpRequest r;
    // The path is joined in encoded form and parsed as such, so a "%2F" in a room id is not
    // encoded a second time. The base has no trailing slash, hence exactly one is added.
    r.url = QUrl::fromEncoded(base->toEncoded() + '/' + path.toLatin1(), QUrl::StrictMode);
    r.method = !method.isEmpty() ? method : (body ? QByteArray("POST") : QByteArray("GET"));
    r.timeoutMs = kRequestTimeoutMs;
    r.maxRedirects = 0;   // a credential never follows a redirect
    if (!token.isEmpty())
        r.bearerToken = token.toLatin1();
    if (body) {
        r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
        r.body = Json::write(*body);
        r.sendBody = true;
    }
    // Both the counter and the address are remembered, and a stale answer still calls done, with
    // an error, so that no caller is left waiting.
    const quint64 session = session_;
    http_.send(std::move(r), this, [this, session, base, done = std::move(done)](const HttpResponse& response) {
        // An answer from an address no longer in use, or for a session that
        // ended, is not taken.
        if (session != session_ || baseURL() != base) {
            done({AccountError::server(Localized::text("账号服务地址已更换")), {}});
            return;
        }
        if (response.failure == HttpFailure::timedOut) {
            done({AccountError::network(Localized::text("超时")), {}});
            return;
        }
        if (response.failure == HttpFailure::network || response.failure == HttpFailure::cancelled
            || response.failure == HttpFailure::tooLarge || response.failure == HttpFailure::unsafeAddress) {
            done({AccountError::network(response.failureText()), {}});
            return;
        }
        if (response.isSuccess()) {
            // A bare null is a successful answer without content and is passed on; other JSON that
            // is not an object, such as an array, becomes a server error below.
            if (response.body.trimmed() == "null") {
                done({std::nullopt, QJsonValue(QJsonValue::Null)});
                return;
            }
            auto doc = Json::parse(response.body);
            if (!doc || !doc->isObject()) {
                done({AccountError::server(), {}});
                return;
            }
            done({std::nullopt, doc->object()});
            return;
        }
        std::optional<QString> code;
        QString message;
        if (auto object = Json::parseObject(response.body)) {
            Json::Reader in(*object);
            code = in.optString(u"error");
            message = in.optString(u"message").value_or(QString());
            // If either field has the wrong type, neither is used; the text stays empty and
            // description() falls back to its default.
            if (!in.ok()) {
                code.reset();
                message.clear();
            }
        }
        // A known code wins over the service's own message. Status 404 with the code "not_found"
        // gives a server error with the fixed room text, while an unknown code shows the message
        // as sent.
        QString text = AccountError::textForCode(code).value_or(message);
        const bool refused = response.status == 401 || response.status == 403;
        done({refused ? AccountError::unauthorized(text) : AccountError::server(text), {}});
    });
}

// Runs a request with a valid access token. A token refresh does not raise session_, so calls that
// waited for it go on, whereas a sign-out during the wait ends them as unauthorized.
void AccountService::authorized(const QString& path, const std::optional<Json::Value>& body,
                                const QByteArray& method, std::function<void(const Reply&)> done)
{
    const quint64 session = session_;
    validAccessToken([this, session, path, body, method, done = std::move(done)](const std::optional<QString>& token) {
        // No token, or one of a session that ended meanwhile (another address).
        if (!token || session != session_) {
            done({AccountError::unauthorized(), {}});
            return;
        }
        request(path, body, method, *token, done);
    });
}

// Adds typed decoding to authorized(). The result holds either a value or an error, never both; a
// reply that decode rejects, null included, becomes a server error.
template <typename T>
void AccountService::roomCall(const QString& path, const std::optional<Json::Value>& body, const QByteArray& method,
                              std::optional<T> (*decode)(const QJsonValue&),
                              std::function<void(const Result<T>&)> done)
{
    authorized(path, body, method, [decode, done = std::move(done)](const Reply& reply) {
        if (reply.error) {
            done({std::nullopt, reply.error});
            return;
        }
        auto value = decode(reply.json);
        if (!value)
            done({std::nullopt, AccountError::server()});
        else
            done({std::move(value), std::nullopt});
    });
}

// ---- sign-in and tokens

void AccountService::deviceID(std::function<void(const std::optional<QString>&)> done)
{
    secrets_.read(kDeviceItem, this, [this, done = std::move(done)](const SecretStore::ReadResult& r) {
        if (r.status == SecretStore::ReadResult::Status::Found && !r.value.isEmpty()) {
            done(r.value);
            return;
        }
        if (r.status == SecretStore::ReadResult::Status::Failed) {
            done(std::nullopt);
            return;
        }
        const QString id = Json::uuidText(QUuid::createUuid());
        secrets_.write(kDeviceItem, id);
        done(id);
    });
}

void AccountService::startEmail(const QString& email, Done done)
{
    QString lang = Localized::language();
    if (lang.isEmpty())
        lang = QStringLiteral("en");
    request(QStringLiteral("v1/auth/email/start"), Json::Value::object({{"email", email}, {"lang", lang}}), {}, {},
            [done = std::move(done)](const Reply& reply) {
                // A null reply passes request() without an error, but does not count as
                // confirmation that the mail step started.
                if (!reply.error && !reply.json.isObject())
                    done(AccountError::server());
                else
                    done(reply.error);
            });
}

void AccountService::verifyEmail(const QString& email, const QString& code, Done done)
{
    // Taken before the device identifier is read. request() remembers its own value only after
    // that read, so the comparison in the reply is what notices an address change during it.
    const quint64 session = session_;
    deviceID([this, session, email, code, done = std::move(done)](const std::optional<QString>& device) {
        if (!device) {
            done(AccountError::server(Localized::text("密钥环暂时无法使用，解锁后再登录")));
            return;
        }
        const Json::Value body = Json::Value::object(
            {{"email", email}, {"code", code}, {"deviceId", *device}, {"platform", "mac"}});
        request(QStringLiteral("v1/auth/email/verify"), body, {}, {}, [this, session, done](const Reply& reply) {
            if (reply.error) {
                done(reply.error);
                return;
            }
            if (session != session_) {   // the address changed while the code was checked
                done(AccountError::server(Localized::text("账号服务地址已更换")));
                return;
            }
            auto session = Session::fromJson(reply.json);
            if (!session) {
                done(AccountError::server());
                return;
            }
            ++session_;   // replies of the session before this sign-in are stale now
            adopt(*session);
            // Called after adopt(), when tokens, user and wallet are in place. It marks signing in
            // and out; a token refresh or a restore does not call it.
            if (onChange)
                onChange();
            done(std::nullopt);
        });
    });
}

// The stored expiry already includes a margin, so a plain comparison with the clock is enough.
bool AccountService::tokenUsable() const
{
    return accessToken_ && hasExpiry_ && accessExpiryMs_ > clock_.nowMs();
}

// Answers with a usable token, or with none when nobody is signed in or the refresh fails. The
// answer is always queued, so callers may finish their own work first.
void AccountService::validAccessToken(TokenDone done)
{
    if (!user_ || tokenUsable()) {
        const std::optional<QString> token = user_ ? accessToken_ : std::nullopt;
        QMetaObject::invokeMethod(this, [done, token] { done(token); }, Qt::QueuedConnection);
        return;
    }
    refreshWaiters_.push_back(std::move(done));
    // Only the first waiter starts a refresh. Three calls made with an expired token cause one
    // refresh request, and its result answers all three.
    if (refreshWaiters_.size() > 1)
        return;
    refreshSession([this](const std::optional<QString>& token) {
        // Never answered from inside validAccessToken(), even when the secret
        // store answers at once.
        QMetaObject::invokeMethod(this, [this, token] {
            // The list is emptied before the waiters run: a waiter may call validAccessToken()
            // again, and that call must find an empty list to start a new refresh.
            auto waiters = std::move(refreshWaiters_);
            refreshWaiters_.clear();
            for (auto& waiter : waiters)
                waiter(token);
        }, Qt::QueuedConnection);
    });
}

// Exchanges the stored refresh token for a new session. Only a missing or empty token, or a
// refusal by the service, signs the user out; a network failure or an undecodable reply yields no
// token but keeps the sign-in for a later attempt.
void AccountService::refreshSession(TokenDone done)
{
    const quint64 session = session_;
    secrets_.read(kRefreshItem, this, [this, session, done = std::move(done)](const SecretStore::ReadResult& r) {
        if (session != session_) {
            done(std::nullopt);
            return;
        }
        if (r.status == SecretStore::ReadResult::Status::Failed) {
            // Cannot tell now: signed in as before, without a token for the moment.
            refreshTokenUnknown_ = true;
            done(std::nullopt);
            return;
        }
        refreshTokenUnknown_ = false;
        if (r.status != SecretStore::ReadResult::Status::Found || r.value.isEmpty()) {
            signOutLocally();
            done(std::nullopt);
            return;
        }
        request(QStringLiteral("v1/auth/refresh"), Json::Value::object({{"refreshToken", r.value}}), {}, {},
                [this, session, done](const Reply& reply) {
                    // Signed out (or in again) meanwhile: the old session's answer is dropped.
                    if (session != session_) {
                        done(std::nullopt);
                        return;
                    }
                    if (reply.error) {
                        if (reply.error->kind == AccountError::Kind::unauthorized)
                            signOutLocally();
                        done(std::nullopt);
                        return;
                    }
                    auto s = Session::fromJson(reply.json);
                    if (!s) {
                        done(std::nullopt);
                        return;
                    }
                    // The reply also carries a new refresh token, which adopt() stores in place of
                    // the one just used.
                    adopt(*s);
                    done(accessToken_);
                });
    });
}

// Takes over a decoded session from sign-in or refresh. It leaves session_ alone, since raising it
// on a refresh would make the calls waiting for the token stale; verifyEmail() raises it itself.
void AccountService::adopt(const Session& session)
{
    accessToken_ = session.accessToken;
    // The token is retired 60 seconds early, but kept for at least 60 seconds: a lifetime of 3600
    // gives 3540 seconds, one of 100 gives 60 rather than 40. The factor turns seconds into the
    // clock's milliseconds.
    accessExpiryMs_ = clock_.nowMs() + std::max<qint64>(session.accessExpiresIn - 60, 60) * 1000;
    hasExpiry_ = true;
    secrets_.write(kRefreshItem, session.refreshToken);
    setUser(session.user);
    setWallet(session.wallet);
    persist();
}

void AccountService::setUser(std::optional<AccountUser> user)
{
    user_ = std::move(user);
    Q_EMIT userChanged();
}

void AccountService::setWallet(std::optional<AccountWallet> wallet)
{
    wallet_ = std::move(wallet);
    Q_EMIT walletChanged();
}

// Mirrors user and wallet into the defaults store for the next start; an absent one removes its
// key, so no old value is restored.
void AccountService::persist()
{
    if (user_)
        defaults_.setValue(kUserKey, user_->toJson().toQt());
    else
        defaults_.remove(kUserKey);
    if (wallet_)
        defaults_.setValue(kWalletKey, wallet_->toJson().toQt());
    else
        defaults_.remove(kWalletKey);
}

// Forgets only the access token. The user and the stored refresh token remain, so the next call
// that needs a token fetches a new one.
void AccountService::invalidateAccessToken()
{
    accessToken_.reset();
    hasExpiry_ = false;
}

// Reloads user and wallet. Failures are not reported: done runs on every path, and the previous
// values stay unless both records decode, so the two always come from the same reply.
void AccountService::refresh(std::function<void()> done)
{
    auto finish = [done = std::move(done)] {
        // The callback is optional, and calling an empty std::function would throw.
        if (done)
            done();
    };
    validAccessToken([this, finish](const std::optional<QString>& token) {
        if (!token) {
            finish();
            return;
        }
        const quint64 session = session_;
        request(QStringLiteral("v1/me"), std::nullopt, "GET", *token, [this, session, finish](const Reply& reply) {
            if (reply.error || session != session_ || reply.json.isNull()) {
                finish();
                return;
            }
            Json::Reader in(reply.json.toObject());
            auto user = AccountUser::fromJson(in.object().value(u"user"));
            auto wallet = AccountWallet::fromJson(in.object().value(u"wallet"));
            if (user && wallet) {
                setUser(user);
                setWallet(wallet);
                persist();
            }
            finish();
        });
    });
}

// Ends the session on this computer without contacting the service; explicit sign-out, a refused
// refresh token, an address change and account deletion all end here.
void AccountService::signOutLocally()
{
    const bool wasSignedIn = user_.has_value();
    // Raised first, so that answers still under way are already stale when the signals below run
    // other code.
    ++session_;
    // Cleared before the removal: should that raise a change signal, secretsChanged() returns at
    // once.
    refreshTokenUnknown_ = false;
    secrets_.remove(kRefreshItem);
    accessToken_.reset();
    hasExpiry_ = false;
    setUser(std::nullopt);
    setWallet(std::nullopt);
    defaults_.remove(kUserKey);
    defaults_.remove(kWalletKey);
    // Last, when memory and both stores are cleared, and skipped if nobody was signed in.
    if (wasSignedIn && onChange)
        onChange();
}

// Tells the service to drop the refresh token, then signs out locally whatever the answer is, so
// being offline delays the sign-out but does not prevent it. Without a readable token the request
// is skipped.
void AccountService::signOut(std::function<void()> done)
{
    auto finish = [this, done = std::move(done)] {
        signOutLocally();
        if (done)
            done();
    };
    secrets_.read(kRefreshItem, this, [this, finish](const SecretStore::ReadResult& r) {
        if (r.status != SecretStore::ReadResult::Status::Found || r.value.isEmpty()) {
            QMetaObject::invokeMethod(this, finish, Qt::QueuedConnection);
            return;
        }
        request(QStringLiteral("v1/auth/logout"), Json::Value::object({{"refreshToken", r.value}}), {}, {},
                [finish](const Reply&) { finish(); });
    });
}

void AccountService::deleteAccount(Done done)
{
    authorized(QStringLiteral("v1/me"), std::nullopt, "DELETE", [this, done = std::move(done)](const Reply& reply) {
        if (reply.error) {
            done(reply.error);
            return;
        }
        // Only an object confirms the deletion. After a null reply or an error the local sign-in
        // is kept, so the user can try again.
        if (!reply.json.isObject()) {
            done(AccountError::server());
            return;
        }
        signOutLocally();
        done(std::nullopt);
    });
}

// ---- rooms and tunnel

namespace {

// Single-room replies wrap the record in a "room" field; a missing one yields none, which
// roomCall() reports as a server error.
std::optional<CloudRoom> roomOf(const QJsonValue& value)
{
    return value.isObject() ? CloudRoom::fromJson(value.toObject().value(u"room")) : std::nullopt;
}

std::optional<bool> okOf(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    Json::Reader in(value.toObject());
    auto ok = in.optBoolean(u"ok");
    // A reply without "ok" counts as success; a value of the wrong type yields none and becomes a
    // server error.
    return in.ok() ? std::optional<bool>(ok.value_or(true)) : std::nullopt;
}

} // namespace

template <typename R>
void AccountService::noSuchRoom(std::function<void(const R&)> done)
{
    // Dereferenced without a check, so textForCode() must keep an entry for "not_found". The error
    // equals the one a service reply with that code produces, and it is queued like a real answer.
    const AccountError error = AccountError::server(*AccountError::textForCode(QStringLiteral("not_found")));
    QMetaObject::invokeMethod(this, [done, error] { done(R{std::nullopt, error}); }, Qt::QueuedConnection);
}

void AccountService::officialTunnel(int port, std::function<void(const Result<OfficialTunnel>&)> done)
{
    roomCall<OfficialTunnel>(QStringLiteral("v1/tunnel"), Json::Value::object({{"port", port}, {"rooms", true}}),
                             "POST", &OfficialTunnel::fromJson, std::move(done));
}

void AccountService::listRooms(std::function<void(const Result<CloudRoomList>&)> done)
{
    roomCall<CloudRoomList>(QStringLiteral("v1/rooms"), std::nullopt, "GET", &CloudRoomList::fromJson,
                            std::move(done));
}

void AccountService::createRoom(const QString& name, const QString& note, const QDateTime& startsAt, int hours,
                                int port, std::function<void(const Result<CloudRoom>&)> done)
{
    const Json::Value body = Json::Value::object(
        {{"name", name}, {"note", note}, {"startsAt", isoDate(startsAt)}, {"hours", hours}, {"port", port}});
    roomCall<CloudRoom>(QStringLiteral("v1/rooms"), body, "POST", &roomOf, std::move(done));
}

void AccountService::updateRoom(const QString& roomID, const QString& name, const QString& note,
                                const QDateTime& startsAt, int hours,
                                std::function<void(const Result<CloudRoom>&)> done)
{
    // Unlike createRoom(), no port is sent.
    const Json::Value body =
        Json::Value::object({{"name", name}, {"note", note}, {"startsAt", isoDate(startsAt)}, {"hours", hours}});
    const auto path = roomPath(roomID);
    if (!path)
        return noSuchRoom<Result<CloudRoom>>(std::move(done));
    roomCall<CloudRoom>(*path, body, "PATCH", &roomOf, std::move(done));
}

void AccountService::regenerateRoomKey(const QString& roomID, std::function<void(const Result<CloudRoom>&)> done)
{
    const auto path = roomPath(roomID);
    if (!path)
        return noSuchRoom<Result<CloudRoom>>(std::move(done));
    // The empty object makes request() send a JSON body.
    roomCall<CloudRoom>(*path + QStringLiteral("/key"), Json::Value::object(), "POST", &roomOf, std::move(done));
}

void AccountService::deleteRoom(const QString& roomID, Done done)
{
    const auto path = roomPath(roomID);
    if (!path) {
        // The room check fails before any token is asked for; only the error is passed on, since
        // Done carries no value.
        noSuchRoom<Result<bool>>([done](const Result<bool>& r) { done(r.error); });
        return;
    }
    roomCall<bool>(*path, std::nullopt, "DELETE", &okOf,
                   [done = std::move(done)](const Result<bool>& r) { done(r.error); });
}
