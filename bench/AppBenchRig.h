#pragma once

// What the benchmarks of the running application share: the settings of a
// busy event (English speech, eight targets answered at once by the fake
// translator, a Markdown transcript, the audience server on loopback), the
// tiny recogniser model, and the process's resident memory.

#include "ProcStatus.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"
#include "support/FakeTranslationBackend.h"
#include "support/SpeechTestSupport.h"
#include "support/TestSupport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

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
        // Free on every address the audience server binds.
        port = TestSupport::freePort();
        settings.setMainLanguage(QStringLiteral("en"));
        settings.setTargets(targets);
        settings.setTranscriptEnabled(true);
        settings.setTranscriptFolder(transcripts);
        settings.setObsEnabled(true);
        settings.setObsPort(port);
        return true;
    }

    // An audience viewer on a thread of its own, as a phone does this work on
    // its own device: it holds the event stream open and keeps what arrives,
    // and reports that it is still there as the page does (every 8 s on
    // http, each on a connection of its own; without them the server lets
    // the stream go after 25 s). Nothing of it runs on the main thread, whose
    // busy time the benchmarks measure.
    class Viewer final : public QThread {
    public:
        using Clock = std::chrono::steady_clock;

        Viewer(quint16 port, const QByteArray& vid)
            : port_(port),
              vid_(vid)
        {
            start();
        }
        ~Viewer() override
        {
            quit();
            wait();
        }

        // Waits until the stream's request is sent; false after `ms`.
        bool waitConnected(int ms)
        {
            std::unique_lock lock(mutex_);
            return connectedChange_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return connected_; });
        }
        // What the stream brought since the last call.
        QByteArray take()
        {
            const std::lock_guard lock(mutex_);
            arrivals_.clear();
            needle_.clear();
            seen_ = nullptr;
            return std::exchange(stream_, QByteArray());
        }
        // The time at which `needle` arrived on the stream (since the last
        // take()), handed to `seen` once: at once when it is there already,
        // else on the viewer's thread when the bytes that complete it come.
        void await(const QByteArray& needle, std::function<void(Clock::time_point)> seen)
        {
            std::unique_lock lock(mutex_);
            if (const qsizetype at = stream_.indexOf(needle); at >= 0) {
                const Clock::time_point when = arrivalOf(at + needle.size() - 1);
                lock.unlock();
                seen(when);
                return;
            }
            needle_ = needle;
            seen_ = std::move(seen);
        }

    protected:
        void run() override
        {
            QTcpSocket events;
            QDeadlineTimer deadline(10'000);
            do {
                events.abort();
                events.connectToHost(QHostAddress::LocalHost, port_);
            } while (!events.waitForConnected(200) && !deadline.hasExpired());
            QObject::connect(&events, &QTcpSocket::readyRead, [this, &events] {
                const QByteArray bytes = events.readAll();
                const Clock::time_point now = Clock::now();
                std::function<void(Clock::time_point)> seen;
                {
                    const std::lock_guard lock(mutex_);
                    const qsizetype from = std::max<qsizetype>(0, stream_.size() - needle_.size());
                    arrivals_.push_back(Arrival{stream_.size(), now});
                    stream_ += bytes;
                    if (!needle_.isEmpty() && stream_.indexOf(needle_, from) >= 0) {
                        needle_.clear();
                        seen = std::exchange(seen_, nullptr);
                    }
                }
                if (seen)
                    seen(now);
            });
            events.write("GET /events?vid=" + vid_ + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
            events.flush();
            {
                const std::lock_guard lock(mutex_);
                connected_ = events.state() == QAbstractSocket::ConnectedState;
            }
            connectedChange_.notify_all();
            const QByteArray alive = "GET /alive?vid=" + vid_
                + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
            QTimer timer;
            const auto report = [this, &timer, alive] {
                auto* socket = new QTcpSocket(&timer);
                QObject::connect(socket, &QTcpSocket::connected, socket, [socket, alive] { socket->write(alive); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::errorOccurred, socket, &QObject::deleteLater);
                socket->connectToHost(QHostAddress::LocalHost, port_);
            };
            QObject::connect(&timer, &QTimer::timeout, report);
            timer.start(8000);
            report();
            exec();
        }

    private:
        // When the byte at `offset` of the stream arrived (the lock held).
        Clock::time_point arrivalOf(qsizetype offset) const
        {
            Clock::time_point when = Clock::now();
            for (const Arrival& a : arrivals_)
                if (a.offset <= offset)
                    when = a.at;
            return when;
        }
        struct Arrival {
            qsizetype offset;
            Clock::time_point at;
        };

        const quint16 port_;
        const QByteArray vid_;
        std::vector<Arrival> arrivals_;
        QByteArray needle_;
        std::function<void(Clock::time_point)> seen_;
        std::mutex mutex_;
        std::condition_variable connectedChange_;
        bool connected_ = false;
        QByteArray stream_;
    };

    // VmRSS of this process in KiB; -1 when it cannot be read.
    static long residentKiB() { return procStatus("VmRSS"); }
};
