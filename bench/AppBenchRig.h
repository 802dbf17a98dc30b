#pragma once

// What the benchmarks of the running application share: the settings of a
// busy event (English speech, eight targets answered at once by the fake
// translator, a Markdown transcript, the audience server on loopback), the
// tiny recogniser model, and the process's resident memory.

#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"
#include "support/FakeTranslationBackend.h"
#include "support/SpeechTestSupport.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

struct AppBenchRig {
    QTemporaryDir dir;
    DefaultsStore store{dir.filePath(QStringLiteral("defaults.json"))};
    MemorySecretStore secrets;
    AppSettings settings{&store, &secrets};
    QString models = dir.filePath(QStringLiteral("models"));
    QString transcripts = dir.filePath(QStringLiteral("transcripts"));
    FakeTranslationBackend backend;
    quint16 port = 0;

    // False when the model folder cannot be made.
    bool prepare()
    {
        if (!SpeechTest::makeModelsFolder(models))
            return false;
        QList<TargetLang> targets;
        for (const char* code : {"es", "fr", "de", "it", "pt-BR", "ja", "ko", "ru"}) {
            targets.append(TargetLang(QString::fromLatin1(code)));
            backend.pairs.insert(FakeTranslationBackend::key(QStringLiteral("en"), QString::fromLatin1(code)),
                                 TranslationAvailability::installed);
        }
        backend.autoReply = [](const QString& text, const QString& target) {
            return TranslationOutcome::success(target + u' ' + text);
        };
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        port = probe.serverPort();
        probe.close();
        settings.setMainLanguage(QStringLiteral("en"));
        settings.setTargets(targets);
        settings.setTranscriptEnabled(true);
        settings.setTranscriptFolder(transcripts);
        settings.setObsEnabled(true);
        settings.setObsPort(port);
        return true;
    }

    // A viewer's reports that it is still there, as the page sends them (every
    // 8 s on http, each on a connection of its own); without them the server
    // lets the viewer's stream go after 25 s.
    class ViewerAlive {
    public:
        ViewerAlive(quint16 port, const char* vid)
            : request_(QByteArray("GET /alive?vid=") + vid
                       + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"),
              port_(port)
        {
            QObject::connect(&timer_, &QTimer::timeout, [this] { report(); });
            timer_.start(8000);
            report();
        }

    private:
        void report()
        {
            auto* socket = new QTcpSocket(&timer_);
            QObject::connect(socket, &QTcpSocket::connected, socket, [this, socket] { socket->write(request_); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::errorOccurred, socket, &QObject::deleteLater);
            socket->connectToHost(QHostAddress::LocalHost, port_);
        }

        QByteArray request_;
        quint16 port_;
        QTimer timer_;
    };

    // VmRSS of this process in KiB; -1 when it cannot be read.
    static long residentKiB()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').first().toLong();
        return -1;
    }
};
