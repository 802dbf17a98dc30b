// The real audience server on a free loopback port (or the port given as the
// only argument), for the browser tests of the audience pages. Prints
// "port <n>" once it listens, then takes one
// command per line on standard input and answers each with one line:
//   publish <file>      publish the snapshot in <file>
//   publish-json <json> publish the rest of the line
//   restart             stop, then listen again on the same port
//   stop | start        stop, or listen again on the same port
//   brand <file>        serve <file> at "/brand.json"
//   key <text>          set the access key
//   audience            the interests of the open event streams, as a JSON array
//   viewers             the number of distinct viewers
// Ends at end of input.
#include "audience/SubtitleServer.h"
#include "base/Json.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>

#include <cstdio>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

void answer(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::optional<QByteArray> readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// A port that nothing holds on either loopback address (the server listens
// on both) and that is not in `tried`. A port found taken keeps its probe
// open until the search ends, so that the system offers another one next.
quint16 freeLoopbackPort(const std::set<quint16>& tried)
{
    std::vector<std::unique_ptr<QTcpServer>> taken;
    for (int attempt = 0; attempt < 64; ++attempt) {
        auto probe = std::make_unique<QTcpServer>();
        if (!probe->listen(QHostAddress::LocalHost, 0))
            return 0;
        const quint16 port = probe->serverPort();
        QTcpServer twin;
        // A machine without IPv6 has no ::1 to clash on.
        const bool free = twin.listen(QHostAddress::LocalHostIPv6, port)
                          || twin.serverError() != QAbstractSocket::AddressInUseError;
        if (free && !tried.contains(port))
            return port;
        taken.push_back(std::move(probe));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    SubtitleServer::Options options;
    options.loopbackOnly = true;
    SubtitleServer server(options);

    // A port given is kept (the server tries it again until it is free); a
    // port picked here that another program takes before the server listens
    // (an outgoing connection's local port, say) is given up for another.
    const bool portGiven = argc > 1;
    std::set<quint16> tried;
    quint16 port = portGiven ? quint16(QByteArray(argv[1]).toUShort()) : freeLoopbackPort(tried);
    if (port == 0) {
        std::fprintf(stderr, "no free loopback port\n");
        return 1;
    }

    int viewers = 0;
    bool announced = false;
    std::optional<QString> lastStatus;
    server.onStatus = [&](const std::optional<QString>& status) {
        lastStatus = status;
        if (!status && !announced) {
            announced = true;
            answer("port " + QByteArray::number(port));
        } else if (status) {
            std::fprintf(stderr, "server: %s\n", qPrintable(*status));
            if (!announced && !portGiven) {
                tried.insert(port);
                port = tried.size() < 16 ? freeLoopbackPort(tried) : 0;
                if (port == 0) {
                    std::fprintf(stderr, "no free loopback port\n");
                    std::_Exit(1);
                }
                server.start(port, false);
            }
        }
    };
    server.onClients = [&](int count) { viewers = count; };

    auto handle = [&](const QString& line) {
        const QString command = line.section(u' ', 0, 0);
        const QString rest = line.section(u' ', 1);
        if (command == u"publish") {
            const auto bytes = readFile(rest);
            if (!bytes)
                return answer("error cannot read " + rest.toUtf8());
            server.publish(*bytes);
            server.sync();
            return answer("ok");
        }
        if (command == u"publish-json") {
            server.publish(rest.toUtf8());
            server.sync();
            return answer("ok");
        }
        if (command == u"restart" || command == u"start") {
            server.start(port, false);
            server.sync();
            return answer("ok");
        }
        if (command == u"stop") {
            server.stop();
            server.sync();
            return answer("ok");
        }
        if (command == u"brand") {
            const auto bytes = readFile(rest);
            if (!bytes)
                return answer("error cannot read " + rest.toUtf8());
            server.setBrand(*bytes, std::nullopt);
            server.sync();
            return answer("ok");
        }
        if (command == u"key") {
            server.setAccessKey(rest);
            server.sync();
            return answer("ok");
        }
        if (command == u"audience") {
            QJsonArray list;
            for (const ViewerInterest& interest : server.interests()) {
                QJsonObject object;
                for (auto it = interest.begin(); it != interest.end(); ++it)
                    object.insert(it.key(), it.value());
                list.append(object);
            }
            return answer(QJsonDocument(list).toJson(QJsonDocument::Compact));
        }
        if (command == u"viewers") {
            server.sync();
            QCoreApplication::processEvents();
            return answer(QByteArray::number(viewers));
        }
        answer("error unknown command " + command.toUtf8());
    };

    // Standard input is read on its own thread; each line runs on the main thread.
    std::thread reader([&app, &handle] {
        std::string line;
        while (std::getline(std::cin, line)) {
            const QString text = QString::fromStdString(line).trimmed();
            if (text.isEmpty())
                continue;
            QMetaObject::invokeMethod(&app, [&handle, text] { handle(text); }, Qt::QueuedConnection);
        }
        QMetaObject::invokeMethod(&app, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    });
    reader.detach();

    server.start(port, false);
    const int code = app.exec();
    server.stop();
    server.sync();
    std::_Exit(code);
}
