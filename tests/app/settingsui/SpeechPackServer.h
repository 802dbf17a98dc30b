/*
 * Answers speech-pack requests on a loopback port, working out each reply from the `packs` map
 * when the request arrives. A test can therefore change a file before or between downloads,
 * usually through file(), and the next request sees the change. The manifest takes its sizes and
 * digests from the same bytes that are sent as the body, so the two agree without extra work.
 */
#pragma once

#include "support/FakeHttpServer.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <stdexcept>

// A speech-pack address on a loopback port: "/packs/manifest.json" lists each
// pack of `packs` with its files' sizes and digests, "/packs/files/<id>/<name>"
// serves a file. By default only the asia pack is listed, with a model of a
// little over 3 MiB and its tokens.
struct SpeechPackServer {
    struct File {
        QString name;
        QByteArray bytes;
        bool served = true;     // false: 404
        qint64 stallAfter = -1; // >= 0: this many bytes, then the transfer hangs
        int delayMs = 0;        // wait before answering
    };

    QMap<QString, QList<File>> packs{
        {QStringLiteral("asia"),
         {{QStringLiteral("model.int8.onnx"), QByteArray(3 * 1024 * 1024 + 5, 'm')},
          {QStringLiteral("tokens.txt"), QByteArrayLiteral("a 0\nb 1\n")}}}};
    // Declared after `packs`, which its handler reads, so the map exists before the first request
    // and outlives the server. The handler keeps `this`, so the object must stay where it was
    // created.
    FakeHttpServer server{[this](const FakeHttpRequest& request) { return answer(request); }};

    QString base() const { return server.url(QStringLiteral("/packs")).toString(); }
    // Gives a reference into the live map, so assigning to its fields changes what the server
    // sends. An unknown name throws.
    File& file(const QString& pack, const QString& name)
    {
        for (File& f : packs[pack])
            if (f.name == name)
                return f;
        throw std::out_of_range("no file " + name.toStdString() + " in pack " + pack.toStdString());
    }

    FakeHttpReply answer(const FakeHttpRequest& request) const
    {
        if (request.path == u"/packs/manifest.json")
            return FakeHttpReply::json(manifest());
        FakeHttpReply reply;
        // Unknown paths and files with `served` off both keep this status.
        reply.status = 404;
        for (auto pack = packs.begin(); pack != packs.end(); ++pack)
            for (const File& f : pack.value())
                if (f.served && request.path == QStringLiteral("/packs/files/%1/%2").arg(pack.key(), f.name)) {
                    reply.status = 200;
                    reply.body = f.bytes;
                    reply.stallAfter = f.stallAfter;
                    reply.delayMs = f.delayMs;
                }
        return reply;
    }

    QByteArray manifest() const
    {
        QJsonArray list;
        for (auto pack = packs.begin(); pack != packs.end(); ++pack) {
            QJsonArray files;
            // Files that are not served are listed too, so a client learns of them and then meets
            // the 404. The address is relative: "files/asia/tokens.txt" beside
            // "/packs/manifest.json" becomes "/packs/files/asia/tokens.txt", the path answer()
            // compares.
            for (const File& f : pack.value())
                files.append(QJsonObject{
                    {QStringLiteral("name"), f.name},
                    {QStringLiteral("url"), QStringLiteral("files/%1/%2").arg(pack.key(), f.name)},
                    {QStringLiteral("size"), qint64(f.bytes.size())},
                    {QStringLiteral("sha256"),
                     QString::fromLatin1(QCryptographicHash::hash(f.bytes, QCryptographicHash::Sha256).toHex())}});
            list.append(QJsonObject{{QStringLiteral("id"), pack.key()},
                                    {QStringLiteral("version"), 1},
                                    {QStringLiteral("files"), files}});
        }
        return QJsonDocument(QJsonObject{{QStringLiteral("version"), 1}, {QStringLiteral("packs"), list}}).toJson();
    }
};
