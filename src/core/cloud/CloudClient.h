#pragma once

#include "cloud/CloudCorrectRequest.h"
#include "cloud/CloudCorrection.h"
#include "cloud/CloudError.h"
#include "cloud/CloudUsage.h"
#include "net/HttpClient.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The client of the cloud correction service in one region: "v1/ping",
// "v1/account" and "v1/correct" on the shared HTTP client. An immutable value;
// authorised copies are made per call with withToken(). Callbacks run on the
// HTTP client's thread (the main thread), never from inside the call, and not
// at all once `context` is gone.
class CloudClient {
public:
    template <typename T>
    using Done = std::function<void(const CloudResult<T>&)>;

    // None when the address is blank, unparsable, not http(s), or plain http to
    // a host other than a loopback one (a credential never travels in the
    // clear). Trailing slashes go; every blank inside the token goes.
    static std::optional<CloudClient> make(HttpClient& http, const QString& url, const QString& token = {});

    // A copy whose credential is `token` exactly as given.
    CloudClient withToken(const QString& token) const;

    const QUrl& baseURL() const { return baseURL_; }
    const QString& token() const { return token_; }

    // Round trip in whole milliseconds; never sends the credential.
    HttpClient::Id ping(double timeoutSeconds, QObject* context, Done<int> done) const;
    HttpClient::Id account(double timeoutSeconds, QObject* context, Done<CloudAccount> done) const;
    HttpClient::Id correct(const CloudCorrectRequest& request, double timeoutSeconds, const QString& requestId,
                           QObject* context, Done<CloudCorrection> done) const;
    void cancel(HttpClient::Id id) const { http_->cancel(id); }

    // The JSON body of a correction ("audio" left out when there is none).
    static QByteArray encode(const CloudCorrectRequest& request);
    // None (with the reason in `error`) unless the whole reply decodes.
    static std::optional<CloudCorrection> decodeCorrection(const QByteArray& body, QString* error = nullptr);
    static std::optional<CloudAccount> decodeAccount(const QByteArray& body, QString* error = nullptr);
    // The error for a reply that is not a success (or that never came).
    static CloudError errorFor(const HttpResponse& response);

private:
    CloudClient(HttpClient& http, QUrl baseURL, QString token)
        : http_(&http), baseURL_(std::move(baseURL)), token_(std::move(token)) {}
    QUrl endpoint(const QString& path) const;
    HttpRequest request(const QString& path, double timeoutSeconds, bool authorised) const;
    template <typename T>
    HttpClient::Id send(HttpRequest request, QObject* context, Done<T> done,
                        std::function<std::optional<T>(const HttpResponse&, QString*)> decode) const;

    HttpClient* http_;
    QUrl baseURL_;
    QString token_;
};
