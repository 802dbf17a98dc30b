/*
 * Runs cloudflared as a child process and turns its log output into a state, a public address and
 * a status text. launch() checks the stored arguments and starts the child, consume() looks for
 * known phrases in its output, and exited() either reports a bad token or plans the next launch()
 * after a growing delay. Each launch and halt raises generation_, and callbacks that carry an
 * older number do nothing, so a child being stopped cannot change the state of its successor.
 * check() stands apart: it fetches a page through the public address and reports the outcome.
 */
#include "audience/TunnelManager.h"

#include "base/Localized.h"
#include "net/HttpClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringDecoder>

#include <memory>

namespace {

// How long a child may take to end after terminate() before it is killed.
constexpr qint64 kKillAfterMs = 5'000;

QString trimmedHost(const QString& host)
{
    QString h = host.trimmed();
    h.remove(QStringLiteral("https://"));
    h.remove(u'/');
    return h;
}

} // namespace

TunnelManager::TunnelManager(Clock& clock, QObject* parent)
    : QObject(parent), candidates(defaultCandidates()), clock_(clock)
{
}

TunnelManager::~TunnelManager()
{
    ++generation_;
    // At shutdown the children (the running one and any still stopping)
    // must not outlive the application.
    for (QProcess* process : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
        // Disconnected first, since waitForFinished() can emit finished and would call into an
        // object that is being destroyed.
        process->disconnect(this);
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            // Waits at most one second for each child, so a stuck one cannot hold up the shutdown
            // for long.
            process->waitForFinished(1000);
        }
    }
}

// The order is the preference: a copy beside the application wins over the system directories, and
// those over the rest of PATH. The application directory is only known once a QCoreApplication
// exists.
QStringList TunnelManager::defaultCandidates()
{
    QStringList list;
    if (QCoreApplication::instance())
        list << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("cloudflared"));
    list << QStringLiteral("/usr/local/bin/cloudflared") << QStringLiteral("/usr/bin/cloudflared");
    const QString path = qEnvironmentVariable("PATH");
    for (const QString& dir : path.split(u':', Qt::SkipEmptyParts))
        list << QDir(dir).filePath(QStringLiteral("cloudflared"));
    return list;
}

QString TunnelManager::findBinary(const QStringList& candidates)
{
    for (const QString& c : candidates) {
        const QFileInfo info(c);
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    return {};
}

void TunnelManager::setState(const State& state)
{
    state_ = state;
    Q_EMIT stateChanged();
}

void TunnelManager::setPendingText(const std::optional<QString>& text)
{
    pendingText_ = text;
    Q_EMIT pendingTextChanged();
}

void TunnelManager::setPublicBase(const std::optional<QString>& base)
{
    publicBase_ = base;
    Q_EMIT publicBaseChanged();
}

void TunnelManager::fail(const QString& message)
{
    setState({Status::failed, message});
}

qint64 TunnelManager::processId() const
{
    return process_ ? process_->processId() : 0;
}

QString TunnelManager::statusText() const
{
    switch (state_.status) {
    case Status::stopped:
        return Localized::text("未开启");
    case Status::starting:
        return pendingText_ ? *pendingText_ : Localized::text("正在连接 Cloudflare…");
    case Status::connected:
        return Localized::text("已连接");
    case Status::failed:
        return Localized::text("连接失败：%1", state_.message);
    }
    return {};
}

// Works from lastArgs, so a reconnect repeats the last request. It does not stop a running child;
// process_ must be empty when it is called. Missing input ends in the failed state before any
// process is made.
void TunnelManager::launch()
{
    if (!lastArgs)
        return;
    tokenInvalid_ = false;
    const QString binary = findBinary(candidates);
    if (binary.isEmpty()) {
        fail(Localized::text("找不到 cloudflared。请从 Cloudflare 下载 Linux 版 cloudflared（.deb 或单个程序），"
                             "放到 /usr/local/bin 或 PATH 里的目录"));
        return;
    }
    const Args args = *lastArgs;
    if (args.mode == PublicMode::off)
        return;
    const QString token = args.token.trimmed();
    const QString host = trimmedHost(args.hostname);
    if (token.isEmpty()) {
        fail(args.mode == PublicMode::named ? Localized::text("请填写隧道令牌和公网域名")
                                            : Localized::text("登录账户后自动开通"));
        return;
    }
    if (args.mode == PublicMode::named && host.isEmpty()) {
        fail(Localized::text("请填写隧道令牌和公网域名"));
        return;
    }
    // Set before the start because consume() accepts a named tunnel as connected only when a
    // public base is known. An official tunnel may start without a host and get it later from
    // setOfficialBase().
    setPublicBase(host.isEmpty() ? std::nullopt : std::optional<QString>(QStringLiteral("https://") + host));

    const quint64 gen = ++generation_;
    auto* process = new QProcess(this);
    process->setProgram(binary);
    process->setArguments({QStringLiteral("tunnel"), QStringLiteral("--no-autoupdate"), QStringLiteral("run")});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Passed through the environment rather than as an argument, which keeps the token out of the
    // command line that process listings show.
    env.insert(QStringLiteral("TUNNEL_TOKEN"), token);
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::MergedChannels);
    buffer_.clear();

    // One decoder serves the whole run of the child: it remembers a UTF-8 character cut in two by
    // a read and completes it with the next one.
    auto decoder = std::make_shared<QStringDecoder>(QStringDecoder::Utf8);
    connect(process, &QProcess::readyRead, this, [this, process, gen, decoder] {
        const QByteArray bytes = process->readAll();
        if (!bytes.isEmpty())
            consume(decoder->decode(bytes), gen);
    });
    connect(process, &QProcess::finished, this, [this, gen] { exited(gen); });
    connect(process, &QProcess::errorOccurred, this, [this, process, gen](QProcess::ProcessError error) {
        // Only a failed start is handled here, as it brings no finished signal. After a crash
        // finished does arrive, and exited() deals with it.
        if (error != QProcess::FailedToStart || gen != generation_)
            return;
        if (process_ == process)
            process_ = nullptr;
        process->deleteLater();
        fail(process->errorString());
    });

    // Stored before start(), which may report a failure before it returns; the error handler then
    // clears process_, and the check below sees that.
    process_ = process;
    process->start();
    if (process_ != process)
        return;   // failed at once; already reported
    setPendingText(std::nullopt);
    setState({Status::starting, {}});
}

void TunnelManager::consume(const QString& text, quint64 gen)
{
    if (gen != generation_)
        return;
    buffer_ += text;
    // Only the tail is kept, which bounds the memory, while a phrase split over two reads is still
    // found once its second half arrives.
    if (buffer_.size() > kBufferChars)
        buffer_ = buffer_.right(kBufferChars);
    const bool official = lastArgs && lastArgs->mode == PublicMode::official;
    if ((buffer_.contains(u"Registered tunnel connection") || buffer_.contains(u"Connection registered"))
        && (publicBase_ || official)) {
        setState({Status::connected, {}});
        retries = 0;
    }
    if (buffer_.contains(u"Unauthorized") || buffer_.contains(u"Invalid tunnel secret")
        || buffer_.contains(u"token is not valid")) {
        // Remembered until the child ends, so that exited() reports the token instead of planning
        // a reconnect that would fail the same way.
        tokenInvalid_ = true;
        fail(Localized::text("隧道令牌无效"));
    }
}

void TunnelManager::exited(quint64 gen)
{
    if (gen != generation_)
        return;
    if (process_) {
        process_->deleteLater();
        process_ = nullptr;
    }
    if (tokenInvalid_) {
        fail(Localized::text("隧道令牌无效"));
        // Called last, after the process is released and the state is set, so nothing here runs on
        // what the callback may have changed.
        if (lastArgs && lastArgs->mode == PublicMode::official && onOfficialTokenInvalid)
            onOfficialTokenInvalid();
        return;
    }
    // With retries at 0, 1, 2 and 3 the delay is 5, 10, 20 and 40 seconds, and 60 from then on.
    // Testing for 4 first also keeps the shift small however often it fails. A successful
    // connection sets the count back to 0.
    const int delay = retries >= 4 ? 60 : std::min(60, 5 << retries);
    ++retries;
    fail(Localized::text("连接中断，%1 秒后自动重连（第 %2 次）", delay, retries));
    clock_.cancel(restartTimer_);
    restartTimer_ = clock_.schedule(this, qint64(delay) * 1000, [this, gen] {
        restartTimer_ = 0;
        // A launch or halt during the wait changes generation_, so a timer that still fires does
        // nothing.
        if (gen == generation_ && !process_)
            launch();
    });
}

// Ends a child without blocking. Its signals to this object are cut first, so its exit is not
// taken for a lost connection; from then on it deletes itself when it finishes.
void TunnelManager::stopProcess(QProcess* process)
{
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->terminate();
    QPointer<QProcess> guard(process);
    // The timer belongs to the process, and the guarded pointer turns null on deletion, so a child
    // that ended in time is not touched.
    clock_.schedule(process, kKillAfterMs, [guard] {
        if (guard && guard->state() != QProcess::NotRunning)
            guard->kill();
    });
}

// Raising generation_ comes first, so that output or an exit still on its way is ignored. lastArgs
// is left as it is.
void TunnelManager::halt()
{
    ++generation_;
    clock_.cancel(restartTimer_);
    restartTimer_ = 0;
    if (process_)
        stopProcess(process_);
    process_ = nullptr;
    setState({Status::stopped, {}});
    setPublicBase(std::nullopt);
}

// Changes the address of an official tunnel without restarting the child. The host is also stored
// in lastArgs, so a later reconnect publishes the same address; an empty or missing host clears
// it.
void TunnelManager::setOfficialBase(const std::optional<QString>& host)
{
    if (!lastArgs || lastArgs->mode != PublicMode::official)
        return;
    const QString h = host.value_or(QString()).trimmed();
    setPublicBase(h.isEmpty() ? std::nullopt : std::optional<QString>(QStringLiteral("https://") + h));
    lastArgs->hostname = h;
}

void TunnelManager::check(HttpClient& http, Clock& clock, const QString& base, const QString& key,
                          QObject* context, std::function<void(const CheckResult&)> done)
{
    const QUrl url(base + QStringLiteral("/brand.json?k=") + key, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"https" && url.scheme() != u"http")) {
        // Queued, so that on this path too the caller gets its answer after check() has returned,
        // on the thread of context.
        QMetaObject::invokeMethod(context, [done] { done({false, Localized::text("地址不对")}); },
                                  Qt::QueuedConnection);
        return;
    }
    HttpRequest r;
    r.url = url;
    r.timeoutMs = kCheckTimeoutMs;
    r.headers = {{"Cache-Control", "no-cache"}, {"Pragma", "no-cache"}};
    const qint64 started = clock.nowMs();
    // The clock is captured by reference for the elapsed time, so it must live until the reply
    // arrives.
    http.send(std::move(r), context, [&clock, started, done = std::move(done)](const HttpResponse& response) {
        // Failures without a usable reply end here with a reason. The notHttp kind goes on and is
        // judged by its status below.
        if (!response.ok() && response.failure != HttpFailure::notHttp) {
            const QString why = response.failure == HttpFailure::timedOut ? Localized::text("超时")
                                                                           : response.errorText;
            done({false, Localized::text("打不开：%1", why)});
            return;
        }
        const int status = response.status;
        if (status == 200)
            done({true, Localized::text("公网可以打开（%1 ms）", clock.nowMs() - started)});
        else if (status == 502 || status == 530 || status == 1033)
            done({false, Localized::text("域名能解析，但隧道没有连到这台电脑（%1）。检查令牌、这台电脑的网络，"
                                         "或 Cloudflare 里的服务地址是否是 http://localhost:端口",
                                         status)});
        else
            done({false, Localized::text("公网返回 %1", status)});
    });
}
