#pragma once

#include "base/Clock.h"
#include "settings/PublicMode.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class HttpClient;
class QProcess;

// Supervises the operator's `cloudflared`: starts it with a tunnel token
// (handed over in the TUNNEL_TOKEN environment variable, never on the command
// line), reads its combined output for the connect and refusal lines,
// restarts it after an exit with growing delays on the injected clock, and
// stops it on demand. Main thread only.
class TunnelManager : public QObject {
    Q_OBJECT
public:
    enum class Status { stopped, starting, connected, failed };
    struct State {
        Status status = Status::stopped;
        QString message;   // for failed
        bool operator==(const State& o) const
        {
            return status == o.status && (status != Status::failed || message == o.message);
        }
    };
    struct Args {
        PublicMode mode = PublicMode::off;
        int port = 0;
        QString token;
        QString hostname;
    };

    static constexpr int kBufferChars = 8000;
    static constexpr qint64 kCheckTimeoutMs = 12'000;

    explicit TunnelManager(Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~TunnelManager() override;

    // Where `cloudflared` is looked for, in order: beside the executable,
    // /usr/local/bin, /usr/bin, then each folder of PATH.
    static QStringList defaultCandidates();
    // The first candidate that is an executable file; empty when none is.
    static QString findBinary(const QStringList& candidates);
    QStringList candidates;   // defaultCandidates() unless set otherwise

    // Written by the controller before each start, cleared before each stop.
    std::optional<Args> lastArgs;
    int retries = 0;
    std::function<void()> onOfficialTokenInvalid;

    const State& state() const { return state_; }
    void setState(const State& state);
    const std::optional<QString>& publicBase() const { return publicBase_; }
    const std::optional<QString>& pendingText() const { return pendingText_; }
    void setPendingText(const std::optional<QString>& text);
    QString statusText() const;

    quint64 generation() const { return generation_; }
    const QString& buffer() const { return buffer_; }
    bool isRunning() const { return process_ != nullptr; }
    qint64 processId() const;

    // Starts `cloudflared` for `lastArgs`; does not stop a running one.
    void launch();
    // Stops the link: late output, exits and pending restarts of the old
    // process are ignored from now on.
    void halt();
    void setOfficialBase(const std::optional<QString>& host);

    struct CheckResult {
        bool ok = false;
        QString message;
    };
    // Reachability of a public address: GET base + "/brand.json?k=" + key.
    static void check(HttpClient& http, Clock& clock, const QString& base, const QString& key, QObject* context,
                      std::function<void(const CheckResult&)> done);

Q_SIGNALS:
    void stateChanged();
    void publicBaseChanged();
    void pendingTextChanged();

private:
    void consume(const QString& text, quint64 gen);
    void exited(quint64 gen);
    void fail(const QString& message);
    void setPublicBase(const std::optional<QString>& base);
    void stopProcess(QProcess* process);

    Clock& clock_;
    State state_;
    std::optional<QString> publicBase_;
    std::optional<QString> pendingText_;
    QProcess* process_ = nullptr;
    quint64 generation_ = 0;
    QString buffer_;
    bool tokenInvalid_ = false;
    Clock::TimerId restartTimer_ = 0;
};
