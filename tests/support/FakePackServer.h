#pragma once

#include "support/FakeHttpServer.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>

// The publisher's catalogue and pack downloads on a loopback port:
// "/catalog.json" answers with `catalogReply`, "/packs/<name>" with the pack
// file of that name (404 when unknown). Other replies can be scripted per path.
class FakePackServer {
public:
    FakePackServer();

    QUrl catalogURL() const { return server.url(QStringLiteral("/catalog.json")); }
    QUrl packURL(const QString& name) const { return server.url(QStringLiteral("/packs/") + name); }

    // Serves `file` at packURL(name).
    void addPack(const QString& name, const QByteArray& file) { packs.insert(name, file); }
    // A catalogue listing one entry per (id, name) at this server's pack URLs.
    void setCatalog(const QList<std::pair<QString, QString>>& idsAndFiles);

    FakeHttpReply catalogReply = FakeHttpReply::json(R"({"packs": []})");
    QHash<QString, QByteArray> packs;
    QHash<QString, FakeHttpReply> scripted;  // path → reply, checked first
    FakeHttpServer server;
};
