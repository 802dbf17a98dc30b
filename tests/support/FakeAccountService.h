#pragma once

#include "support/FakeHttpServer.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// A loopback stand-in for the cloud account service: every route the client
// uses, with sessions, rotating tokens and rooms held in memory. It checks
// what a real service would insist on (bearer token, Content-Type, body keys,
// a known room id in the path) and notes every breach in `violations`, and it
// can be told to answer a route with a scripted reply instead.
class FakeAccountService {
public:
    FakeAccountService();

    QUrl url() const { return server.url().adjusted(QUrl::StripTrailingSlash); }
    FakeHttpServer server;

    // The code that verifies; the mailbox gets every code request.
    QString validCode = QStringLiteral("123456");
    QStringList mailbox;
    qint64 accessExpiresIn = 3600;

    // Tokens as issued; a refresh rotates both.
    QString accessToken;
    QString refreshToken;
    int issued = 0;

    QJsonObject user{{"id", "u-1"}, {"email", "op@example.org"}, {"provider", "email"}, {"created", "2026-01-01"}};
    QJsonObject wallet{{"freeUnits", 600}, {"paidUnits", 0}, {"totalUnits", 600}};
    QList<QJsonObject> rooms;

    // "METHOD /path-prefix" → a reply that replaces the route's own answer.
    // `times` < 0: every time.
    void script(const QString& route, const FakeHttpReply& reply, int times = -1);
    QStringList violations;

    // Requests whose path starts with `prefix` (method and path, e.g. "POST /v1/auth/refresh").
    int count(const QString& route) const;
    const FakeHttpRequest* last(const QString& route) const;
    static QJsonObject bodyOf(const FakeHttpRequest& request);

    QJsonObject sessionJson();   // issues new tokens

private:
    FakeHttpReply handle(const FakeHttpRequest& request);
    bool checkBody(const FakeHttpRequest& request, const QStringList& keys);
    bool checkNoBody(const FakeHttpRequest& request);
    bool authorised(const FakeHttpRequest& request);
    qsizetype roomIndex(const QString& id) const;

    struct Scripted {
        QString route;
        FakeHttpReply reply;
        int times;
    };
    QList<Scripted> scripts_;
    int nextRoom_ = 1;
};
