// Round trip of one cloud correction against a loopback service that answers
// after 200 ms: what the client adds per sentence (request building, JSON,
// HTTP, decoding, corrector bookkeeping), without and with audio (the encode
// on a worker thread included). Run by hand: CloudCorrectionBench [sentences]
#include "audio/AudioEncoder.h"
#include "cloud/CloudCorrector.h"
#include "net/HttpClient.h"
#include "LoopWaiter.h"
#include "Percentile.h"
#include "StopRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// Times corrections one at a time, from building the request to the reply callback, and reports
// what remains once the service's fixed delay is taken off. The service, the HTTP client and the
// corrector share the main thread's event loop, so the service's own parsing and writing count in
// the figure too. One pass sends text only; the other first encodes a tone on a worker thread,
// then hands the request back to the main thread to send.
constexpr int answerDelayMs = 200;

// A minimal HTTP/1.1 service: reads one request per connection, answers after
// `answerDelayMs` for "v1/correct" (at once for the other paths), closes.
class SlowService : public QObject {
public:
    SlowService()
    {
        // Port 0 lets the system pick a free port, so url() has a usable address only after this
        // call.
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                serve(socket);
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort()); }

private:
    void serve(QTcpSocket* socket)
    {
        // Each connection has its own buffer, kept alive by the lambda that captures it, because a
        // request may arrive over several readyRead signals.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            // Stays 0 for a request without a Content-Length header, which is then complete at the
            // blank line.
            qsizetype length = 0;
            for (const QByteArray& line : buffer->left(end).split('\n')) {
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            }
            // The 4 is the blank line's "\r\n\r\n": with the head ending at 300 and a length of
            // 50, nothing is answered before 354 bytes are in. The delay therefore starts after
            // the whole upload, whose time counts as overhead.
            if (buffer->size() < end + 4 + length)
                return;
            const bool correct = buffer->startsWith("POST /v1/correct");
            const QByteArray body = correct
                ? QByteArray(R"({"original":"今天天气很好","changed":true,"translations":{"en":"The weather is nice today"},)"
                             R"("usage":{"month":"2026-12","monthQuotaSeconds":36000,"monthUsedSeconds":10,"packSeconds":0,"remainingSeconds":35990}})")
                : QByteArray(R"({"asrAvailable":true,"month":"2026-12","monthQuotaSeconds":36000,"monthUsedSeconds":10,)"
                             R"("packSeconds":0,"remainingSeconds":35990,"asr":{"monthQuotaSeconds":600,"monthUsedSeconds":0,"packSeconds":0,"remainingSeconds":600}})");
            // Emptied so that a further readyRead cannot find the same request and answer it
            // twice.
            buffer->clear();
            QPointer<QTcpSocket> guard(socket);
            // A coarse timer may be off by 5 percent, 10 ms on this delay, which would swamp the
            // overhead being measured.
            QTimer::singleShot(correct ? answerDelayMs : 0, Qt::PreciseTimer, socket, [guard, body] {
                if (!guard)
                    return;
                guard->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                             + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                // Closes only after the pending bytes are written; the disconnected signal then
                // deletes the socket.
                guard->disconnectFromHost();
            });
        });
    }
    QTcpServer server_;
};

CloudCorrectRequest sentence()
{
    CloudCorrectRequest r;
    r.source = QStringLiteral("zh");
    r.text = QStringLiteral("今天天气很好我们去公园散步吧");
    r.duration = 3.0;
    r.targets = {QStringLiteral("en"), QStringLiteral("ja")};
    r.context = {QStringLiteral("大家好"), QStringLiteral("欢迎来到今天的会议"), QStringLiteral("我们开始吧")};
    for (int i = 0; i < 30; ++i)
        r.glossary.append({QStringLiteral("术语%1").arg(i), {{QStringLiteral("en"), QStringLiteral("term %1").arg(i)}}});
    return r;
}

void report(const char* what, const std::vector<double>& overheadMs)
{
    // Without samples the mean would divide by zero and max_element would return an end iterator
    // that must not be dereferenced.
    if (overheadMs.empty()) {
        std::printf("%-22s no samples\n", what);
        return;
    }
    double sum = 0;
    for (double v : overheadMs)
        sum += v;
    std::printf("%-22s n=%zu  overhead ms: median %.2f  mean %.2f  p90 %.2f  max %.2f\n", what, overheadMs.size(),
                percentile(overheadMs, 0.5), sum / double(overheadMs.size()), percentile(overheadMs, 0.9),
                *std::max_element(overheadMs.begin(), overheadMs.end()));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number gives 0 from atoi and so runs one sentence.
    const int sentences = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    SlowService service;
    HttpClient http;
    CloudCorrector corrector(http, {});
    CloudConfig config;
    config.enabled = true;
    config.signedIn = true;
    config.customURL = service.url();
    config.cloudASR = true;
    corrector.configure(config);
    LoopWaiter waiter;
    waiter.require([&] { return corrector.status().kind == CloudCorrector::Status::Kind::ok; }, 30'000,
                   "the corrector to be ready", 10);

    // Three seconds of a 220 Hz tone at 16 kHz, the recogniser's rate.
    std::vector<float> samples(48'000);
    // 48,000 samples at 16,000 per second match the 3.0 seconds that sentence() declares.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.3f * float(std::sin(2.0 * M_PI * 220.0 * double(i) / 16'000.0));

    for (const bool withAudio : {false, true}) {
        std::vector<double> overhead, encodeMs;
        for (int i = 0; i < sentences + 2; ++i) {
            QElapsedTimer timer;
            timer.start();
            // The callbacks hold this flag, `send` and the vectors by reference, so the iteration
            // must not end before the answer has arrived.
            bool done = false;
            auto send = [&](CloudCorrectRequest request) {
                corrector.correct(request, [&](const std::optional<CloudCorrection>& reply) {
                    // A failed round trip has no overhead to report.
                    if (!reply)
                        stopRun(QStringLiteral("correction failed"));
                    done = true;
                    waiter.check();
                });
            };
            if (withAudio) {
                std::thread([&samples, &send, &app, &encodeMs, i] {
                    QElapsedTimer encodeTimer;
                    encodeTimer.start();
                    const auto encoded = AudioEncoder::encode(samples, 16'000);
                    const double ms = double(encodeTimer.nsecsElapsed()) / 1e6;
                    // Queued to the application's thread, so that the corrector and encodeMs are
                    // used there only and need no lock.
                    QMetaObject::invokeMethod(&app, [encoded, &send, &encodeMs, ms, i] {
                        // The same warm-up cut as for `overhead`, which keeps both vectors index
                        // for index on the same sentence.
                        if (i >= 2)
                            encodeMs.push_back(ms);
                        CloudCorrectRequest request = sentence();
                        if (encoded)
                            request.audio = CloudCorrectRequest::Audio(encoded->format, encoded->data, QStringLiteral("zh"));
                        send(request);
                    }, Qt::QueuedConnection);
                }).detach();
            } else {
                send(sentence());
            }
            waiter.require([&] { return done; }, 60'000, "the correction's answer");
            // A round trip of 212.5 ms is recorded as 12.5 ms.
            if (i >= 2)   // the first two warm up connections and the encoder
                overhead.push_back(double(timer.nsecsElapsed()) / 1e6 - answerDelayMs);
        }
        report(withAudio ? "with audio (encoded)" : "without audio", overhead);
        if (withAudio) {
            report("  of which encoding", encodeMs);
            std::vector<double> rest;
            // Subtracts per sentence: 12 ms of overhead with 8 ms of encoding leaves 4 ms.
            // Starting the thread and queuing back to the main one stay in that rest, since the
            // encode timer covers neither.
            for (size_t k = 0; k < overhead.size(); ++k)
                rest.push_back(overhead[k] - encodeMs[k]);
            report("  client alone", rest);
        }
    }
    return 0;
}
