#pragma once

#include "packs/SpeechPackManifest.h"
#include "support/FakeHttpServer.h"

#include <QByteArray>
#include <QCryptographicHash>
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
// `other` answers the paths the mirror does not hold (a manifest), if set.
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
