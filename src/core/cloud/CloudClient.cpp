/*
 * Turns calls on the correction service into HTTP requests and their replies into typed results.
 * make() admits an address only after its checks and yields a small value of base address and
 * token; each call then builds its request through request() and endpoint(), adds what is its own
 * and goes out through send(). There the reply is sorted into cancelled, service error, decoded
 * value or decode error. The reply handlers hold no pointer to the client value, so a temporary
 * copy may go away while its request runs, but the HttpClient must outlive it.
 */
#include "cloud/CloudClient.h"

#include "base/Localized.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

std::optional<CloudClient> CloudClient::make(HttpClient& http, const QString& url, const QString& token)
{
    QString address = url.trimmed();
    // Slashes go before parsing, so an address of slashes alone ends up empty and is refused, and
    // "/api" and "/api/" give the same base.
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    if (address.isEmpty())
        return std::nullopt;
    const QUrl parsed(address, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme().isEmpty())
        return std::nullopt;
    const QString scheme = parsed.scheme().toLower();
    // "host:8080" parses with "host" as its scheme, so it passes the check above and is refused
    // here.
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return std::nullopt;
    // The host can be absent although the scheme is right, as when the loop above has cut an
    // address down to "https:".
    if (!HttpClient::isSecureOrLoopback(parsed) || parsed.host().isEmpty())
        return std::nullopt;
    // A token pasted with a line break in the middle would carry it into the bearer token; "ab",
    // break, "cd" becomes "abcd".
    QString credential;
    credential.reserve(token.size());
    for (const QChar c : token) {
        if (!c.isSpace())
            credential.append(c);
    }
    return CloudClient(http, parsed, credential);
}

// Nothing is stripped here as it is in make(), so the token must be ready to send. The address
// carries over as it is because it passed make() already.
CloudClient CloudClient::withToken(const QString& token) const
{
    CloudClient copy = *this;
    copy.token_ = token;
    return copy;
}

// Joins below the base path: with the base path "/api", "v1/ping" becomes "/api/v1/ping"; without
// one it becomes "/v1/ping".
QUrl CloudClient::endpoint(const QString& path) const
{
    QUrl url = baseURL_;
    QString base = url.path();
    // make() trims the end of the whole address only; with a query behind it the path can still
    // end in a slash, which would be doubled below.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + QLatin1Char('/') + path);
    return url;
}

HttpRequest CloudClient::request(const QString& path, double timeoutSeconds, bool authorised) const
{
    HttpRequest r;
    r.url = endpoint(path);
    // At least 1 ms is asked for: 4 seconds become 4000, while 0.0002 would round to 0.
    r.timeoutMs = std::max<qint64>(1, qint64(std::llround(timeoutSeconds * 1000.0)));
    if (authorised)
        r.bearerToken = token_.toUtf8();
    return r;
}

// Without an HTTP status the result is a network error; otherwise the status picks the kind and
// the body only adds code, message and usage. The split matters to CloudCorrector, which may retry
// a network error but not a server error.
CloudError CloudClient::errorFor(const HttpResponse& response)
{
    if (!response.ok() || response.status == 0) {
        if (response.failure == HttpFailure::timedOut)
            return CloudError::network(Localized::text("超时"));
        return CloudError::network(response.errorText.isEmpty() ? Localized::text("连接失败") : response.errorText);
    }
    // The service's error body; one that does not decode as a whole counts as none.
    QString code;
    QString message;
    std::optional<CloudUsage> usage;
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(response.body, &parseError);
    if (parseError.error == QJsonParseError::NoError && doc.isObject()) {
        const QJsonObject o = doc.object();
        // Read into locals first, so nothing is kept of a half-readable body: with
        // {"error":"asr_quota","usage":5} the usage fails, the code stays empty and a 402 is
        // reported as the general quota error.
        QString c, m;
        std::optional<CloudUsage> u;
        bool ok = CloudJson::readString(o, "error", c, false) && CloudJson::readString(o, "message", m, false);
        const QJsonValue uv = o.value(QLatin1String("usage"));
        if (ok && !uv.isUndefined() && !uv.isNull()) {
            u = uv.isObject() ? CloudUsage::fromJson(uv.toObject()) : std::nullopt;
            ok = u.has_value();
        }
        if (ok) {
            code = c;
            message = m;
            usage = u;
        }
    }
    switch (response.status) {
    case 401:
    case 403:
        return CloudError::unauthorized(message);
    // Only the code tells the recognition quota, which stops audio, from the general one, which
    // stops corrections; an unknown or missing code counts as general.
    case 402:
        if (code == QLatin1String("asr_quota"))
            return CloudError::asrQuota(usage);
        return CloudError::quota(usage);
    default:
        return CloudError::server(response.status, message);
    }
}

template <typename T>
HttpClient::Id CloudClient::send(HttpRequest request, QObject* context, Done<T> done,
                                 std::function<std::optional<T>(const HttpResponse&, QString*)> decode) const
{
    return http_->send(std::move(request), context,
                       [done = std::move(done), decode = std::move(decode)](const HttpResponse& response) {
                           // Cancellation is tested first, since a cancelled request is no success
                           // either and would become a network error. A 2xx reply that does not
                           // decode sets decodeError and leaves error empty, so callers must look
                           // at both.
                           CloudResult<T> result;
                           if (response.failure == HttpFailure::cancelled) {
                               // A cancel is the caller's own doing, never a failure of the service.
                               result.cancelled = true;
                           } else if (!response.isSuccess()) {
                               result.error = errorFor(response);
                           } else {
                               QString error;
                               result.value = decode(response, &error);
                               if (!result.value)
                                   result.decodeError = error.isEmpty() ? QStringLiteral("invalid reply") : error;
                           }
                           done(result);
                       });
}

// Measures from just before the send to the reply handler and ignores the body: sent at 1000 and
// answered at 1045 gives 45. An error status yields no latency, as the decoder runs for successes
// only.
HttpClient::Id CloudClient::ping(double timeoutSeconds, QObject* context, Done<int> done) const
{
    Clock& clock = http_->clock();
    const qint64 start = clock.nowMs();
    return send<int>(request(QStringLiteral("v1/ping"), timeoutSeconds, false), context, std::move(done),
                     [&clock, start](const HttpResponse&, QString*) { return std::optional<int>(int(clock.nowMs() - start)); });
}

HttpClient::Id CloudClient::account(double timeoutSeconds, QObject* context, Done<CloudAccount> done) const
{
    return send<CloudAccount>(request(QStringLiteral("v1/account"), timeoutSeconds, true), context, std::move(done),
                              [](const HttpResponse& r, QString* error) { return decodeAccount(r.body, error); });
}

// requestId goes out as the idempotency key, so a repeat of the same correction has to pass the
// same one to be recognisable as a repeat.
HttpClient::Id CloudClient::correct(const CloudCorrectRequest& body, double timeoutSeconds, const QString& requestId,
                                    QObject* context, Done<CloudCorrection> done) const
{
    HttpRequest r = request(QStringLiteral("v1/correct"), timeoutSeconds, true);
    r.method = "POST";
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    r.headers.append(qMakePair(QByteArray("Idempotency-Key"), requestId.toUtf8()));
    r.body = encode(body);
    r.sendBody = true;
    return send<CloudCorrection>(std::move(r), context, std::move(done),
                                 [](const HttpResponse& reply, QString* error) { return decodeCorrection(reply.body, error); });
}

QByteArray CloudClient::encode(const CloudCorrectRequest& request)
{
    QJsonArray glossary;
    // A term without translations still goes out, with an empty object.
    for (const CloudCorrectRequest::Term& term : request.glossary) {
        QJsonObject translations;
        for (auto it = term.translations.cbegin(); it != term.translations.cend(); ++it)
            translations.insert(it.key(), it.value());
        glossary.append(QJsonObject{{QStringLiteral("source"), term.source},
                                    {QStringLiteral("translations"), translations}});
    }
    QJsonObject o{
        {QStringLiteral("source"), request.source},
        {QStringLiteral("text"), request.text},
        {QStringLiteral("duration"), request.duration},
        {QStringLiteral("targets"), QJsonArray::fromStringList(request.targets)},
        {QStringLiteral("context"), QJsonArray::fromStringList(request.context)},
        {QStringLiteral("glossary"), glossary},
    };
    if (request.audio) {
        o.insert(QStringLiteral("audio"), QJsonObject{{QStringLiteral("format"), request.audio->format},
                                                      {QStringLiteral("data"), request.audio->data},
                                                      {QStringLiteral("language"), request.audio->language}});
    }
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

namespace {
// error may be null, the default of both public decoders, so each write to it is guarded.
std::optional<QJsonObject> parseObject(const QByteArray& body, QString* error)
{
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = parseError.errorString();
        return std::nullopt;
    }
    if (!doc.isObject()) {
        if (error)
            *error = QStringLiteral("reply is not a JSON object");
        return std::nullopt;
    }
    return doc.object();
}
} // namespace

std::optional<CloudAccount> CloudClient::decodeAccount(const QByteArray& body, QString* error)
{
    const auto o = parseObject(body, error);
    if (!o)
        return std::nullopt;
    auto account = CloudAccount::fromJson(*o);
    // Reached only when the body is a JSON object, so a parse message set by parseObject is not
    // overwritten.
    if (!account && error)
        *error = QStringLiteral("account reply has a field of the wrong type");
    return account;
}

// One bad field drops the whole reply; c is handed out only at the end, after every check has
// passed.
std::optional<CloudCorrection> CloudClient::decodeCorrection(const QByteArray& body, QString* error)
{
    const auto o = parseObject(body, error);
    if (!o)
        return std::nullopt;
    auto fail = [error](const char* why) -> std::optional<CloudCorrection> {
        if (error)
            *error = QString::fromLatin1(why);
        return std::nullopt;
    };
    CloudCorrection c;
    if (!CloudJson::readString(*o, "original", c.original, true) || !CloudJson::readBool(*o, "changed", c.changed, true))
        return fail("correction reply lacks \"original\" or \"changed\"");
    const QJsonValue translations = o->value(QLatin1String("translations"));
    if (!translations.isObject())
        return fail("correction reply lacks \"translations\"");
    const QJsonObject t = translations.toObject();
    // An empty object passes and leaves the map empty; a single value that is not a string fails
    // the reply.
    for (auto it = t.begin(); it != t.end(); ++it) {
        if (!it.value().isString())
            return fail("a translation is not a string");
        c.translations.insert(it.key(), it.value().toString());
    }
    QString source, asr;
    if (!CloudJson::readString(*o, "source", source, false) || !CloudJson::readString(*o, "asr", asr, false))
        return fail("correction reply has a field of the wrong type");
    // A present but empty source is kept as an empty string, while a missing or null one leaves
    // the field none. The string read above cannot show that difference.
    if (o->contains(QLatin1String("source")) && !o->value(QLatin1String("source")).isNull())
        c.source = source;
    if (o->contains(QLatin1String("asr")) && !o->value(QLatin1String("asr")).isNull())
        c.asr = asr;
    const QJsonValue usage = o->value(QLatin1String("usage"));
    // A missing or null usage means no balance was sent; one that is there but does not decode
    // fails the reply.
    if (!usage.isUndefined() && !usage.isNull()) {
        c.usage = usage.isObject() ? CloudUsage::fromJson(usage.toObject()) : std::nullopt;
        if (!c.usage)
            return fail("correction reply has an invalid \"usage\"");
    }
    return c;
}
