#include "support/TestSupport.h"

#include "base/BackgroundWork.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <limits>

#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace TestSupport {

QString sourcePath(const QString& relative)
{
    return QStringLiteral(TAVRINO_SOURCE_DIR "/") + relative;
}

QString fixturePath(const QString& relative)
{
    return QStringLiteral(TAVRINO_FIXTURES_DIR "/") + relative;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

namespace {

// The marker of processPostedEvents: counts its own events and, while it
// is installed on the application, every other event delivered.
class Marker final : public QObject {
public:
    static QEvent::Type type()
    {
        static const auto registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }
    int seen = 0;
    int others = 0;

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (receiver != this)
            ++others;
        return QObject::eventFilter(receiver, event);
    }

protected:
    void customEvent(QEvent* event) override
    {
        if (event->type() == type())
            ++seen;
    }
};

} // namespace

bool processPostedEvents(int timeoutMs)
{
    Marker marker;
    QCoreApplication::instance()->installEventFilter(&marker);
    QDeadlineTimer deadline(timeoutMs);
    bool quiet = false;
    while (!quiet && !deadline.hasExpired()) {
        marker.others = 0;
        const int round = marker.seen + 1;
        QCoreApplication::postEvent(&marker, new QEvent(Marker::type()), std::numeric_limits<int>::min());
        if (!waitUntil([&] { return marker.seen == round; }, int(std::max<qint64>(deadline.remainingTime(), 0))))
            break;
        quiet = marker.others == 0;
    }
    QCoreApplication::instance()->removeEventFilter(&marker);
    return quiet;
}

int scaled(int ms)
{
    bool ok = false;
    const int factor = qEnvironmentVariableIntValue("TAVRINO_TEST_TIMEOUT_SCALE", &ok);
    return ok && factor > 1 ? ms * factor : ms;
}

bool waitForBackgroundWork(int timeoutMs)
{
    QList<QThreadPool*> pools = BackgroundWork::pools();
    pools.prepend(QThreadPool::globalInstance());
    const QDeadlineTimer deadline(timeoutMs);
    // Work on one pool may hand more to a pool already found idle: done only
    // once a whole round finds every pool idle as it comes to it.
    for (;;) {
        bool allIdle = true;
        for (QThreadPool* pool : pools) {
            if (pool->waitForDone(0))
                continue;
            allIdle = false;
            if (!pool->waitForDone(int(deadline.remainingTime())))
                return false;
        }
        if (allIdle)
            return true;
    }
}

bool haveProgram(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

quint16 freePort()
{
    // Bound on the wildcard of IPv6 and IPv4 at once, the socket conflicts
    // with every address of its port: the system gives it a port no socket is
    // bound to on any address. It stays bound (never listening) while the
    // process runs, so that the system gives the port to no other socket that
    // asks for a free one or makes an outgoing connection; with SO_REUSEADDR
    // on both sides, a server binding the port beside it may still listen.
    const int one = 1;
    const int zero = 0;
    int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0) {
        sockaddr_in6 any{};
        any.sin6_family = AF_INET6;
        any.sin6_addr = in6addr_any;
        if (setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &zero, sizeof zero) != 0
            || setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0
            || ::bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0) {
        // A machine without IPv6.
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_addr.s_addr = htonl(INADDR_ANY);
        if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0
            || ::bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
            if (fd >= 0)
                ::close(fd);
            return 0;
        }
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        ::close(fd);
        return 0;
    }
    return bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<const sockaddr_in6&>(bound).sin6_port)
                                       : ntohs(reinterpret_cast<const sockaddr_in&>(bound).sin_port);
}

DecimalCommaLocale::DecimalCommaLocale()
{
    const char* current = std::setlocale(LC_ALL, nullptr);
    previous_ = current ? current : "C";
    active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

DecimalCommaLocale::~DecimalCommaLocale()
{
    std::setlocale(LC_ALL, previous_.c_str());
    QLocale::setDefault(previousQt_);
}

std::optional<QString> screenshotFolder()
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        return std::nullopt;
    const QString folder = qEnvironmentVariable("TAVRINO_ARTEFACTS", QDir::tempPath());
    QDir().mkpath(folder);
    return folder;
}

FileSizeLimit::FileSizeLimit(quint64 bytes)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    savedCurrent_ = limit.rlim_cur;
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(savedCurrent_);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousHandler_);
}

} // namespace TestSupport
