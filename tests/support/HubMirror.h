#pragma once

#include "packs/SpeechPackManifest.h"
#include "support/FakeHttpServer.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// A model hub on a loopback port that mirrors built-in pack rows. mirror()
// serves small bytes in place of a row's published file, at the path of the
// row's own address (repository, revision, file), and gives the row that
// points there: with the size and digest of those bytes where the built-in
// row has a digest of its own; a row the build cannot verify stays without
// one. A `tampered` path is served with other bytes than its row lists.
// `other` answers the paths the mirror does not hold, if set.
struct HubMirror {
    QMap<QString, QByteArray> files;   // by path
    QSet<QString> tampered;
    std::function<std::optional<FakeHttpReply>(const FakeHttpRequest&)> other;
    FakeHttpServer server{[this](const FakeHttpRequest& request) { return answer(request); }};

    SpeechPackManifest::File mirror(const SpeechPackManifest::File& row, const QByteArray& bytes)
    {
        const QString path = QUrl(row.url).path();
        files.insert(path, bytes);
        if (row.sha256.isEmpty())
            return {row.name, server.url(path).toString(), 0, QString()};
        return {row.name, server.url(path).toString(), bytes.size(),
                QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())};
    }

    // A speech-pack address on the mirror whose manifest lists `packs`.
    QString speechAddress(const QList<SpeechPackManifest::Pack>& packs)
    {
        QJsonArray list;
        for (const auto& pack : packs) {
            QJsonArray files;
            for (const auto& file : pack.files)
                files.append(QJsonObject{{QStringLiteral("name"), file.name},
                                         {QStringLiteral("url"), file.url},
                                         {QStringLiteral("size"), file.size},
                                         {QStringLiteral("sha256"), file.sha256}});
            list.append(QJsonObject{{QStringLiteral("id"), pack.id},
                                    {QStringLiteral("version"), pack.version},
                                    {QStringLiteral("files"), files}});
        }
        const QByteArray manifest =
            QJsonDocument(QJsonObject{{QStringLiteral("version"), 1}, {QStringLiteral("packs"), list}}).toJson();
        other = [manifest](const FakeHttpRequest& request) -> std::optional<FakeHttpReply> {
            if (request.path == u"/speech/manifest.json")
                return FakeHttpReply::json(manifest);
            return std::nullopt;
        };
        return server.url(QStringLiteral("/speech")).toString();
    }

    FakeHttpReply answer(const FakeHttpRequest& request) const
    {
        if (!files.contains(request.path)) {
            if (other) {
                if (std::optional<FakeHttpReply> reply = other(request))
                    return *reply;
            }
            FakeHttpReply missing;
            missing.status = 404;
            return missing;
        }
        FakeHttpReply reply;
        reply.body = files.value(request.path);
        if (tampered.contains(request.path))
            reply.body[0] = char(reply.body[0] ^ 0x55);
        return reply;
    }
};
