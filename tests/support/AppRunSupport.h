#pragma once

#include "support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QHostAddress>
#include <QString>
#include <QTcpSocket>

// Helpers of the tests that run the whole application and watch it from
// outside: its audience event stream and its transcript files.
namespace AppRunSupport {

// One try to open the audience event stream on the loopback `port` as the
// viewer `vid`: true once connected and the request is sent. The server
// starts on its own thread, so callers try again until it answers.
inline bool openEventStream(QTcpSocket& socket, quint16 port, const QByteArray& query)
{
    if (socket.state() == QAbstractSocket::ConnectedState)
        return true;
    socket.abort();
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(200))
        return false;
    socket.write("GET /events?" + query + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/event-stream\r\n\r\n");
    return true;
}

// The text of the first file in `folder` whose name ends with `suffix`;
// empty when there is none.
inline QString transcript(const QString& folder, const QString& suffix)
{
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        if (name.endsWith(suffix))
            return QString::fromUtf8(TestSupport::readFile(QDir(folder).filePath(name)));
    return {};
}

} // namespace AppRunSupport
