/*
 * Takes a logind lock over D-Bus and keeps it as an open file descriptor. hold() sends the Inhibit
 * call and returns at once; the answer comes later to a watcher, which stores its own copy of the
 * descriptor in fd_ and reports through answered(). Both hold() and release() advance generation_,
 * so a late answer can tell that its request is no longer the current one.
 */
#include "system/LogindInhibitor.h"

#include "brand/Brand.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>

#include <fcntl.h>
#include <unistd.h>

namespace {
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kInterface = QStringLiteral("org.freedesktop.login1.Manager");
} // namespace

LogindInhibitor::LogindInhibitor(const QDBusConnection& bus, const QString& service, Lock lock, QObject* parent)
    : QObject(parent)
    , bus_(bus)
    , service_(service)
    , lock_(std::move(lock))
{
}

LogindInhibitor::~LogindInhibitor()
{
    closeFd();
}

void LogindInhibitor::hold(const QString& reason)
{
    closeFd();
    const quint64 generation = ++generation_;
    QDBusMessage call = QDBusMessage::createMethodCall(service_, kPath, kInterface, QStringLiteral("Inhibit"));
    call << lock_.what << Brand::current().appName << reason << lock_.mode;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        QDBusPendingReply<QDBusUnixFileDescriptor> reply = *watcher;
        if (reply.isError() || !reply.value().isValid()) {
            Q_EMIT answered(false);
            return;
        }
        // The reply's descriptor is closed with it: keep a copy of our own.
        const int fd = fcntl(reply.value().fileDescriptor(), F_DUPFD_CLOEXEC, 0);
        // If hold() ran at generation 1 and release() has since moved it to 2, the copy is closed
        // here and fd_ stays as it is, so that an old answer cannot overwrite the descriptor of a
        // newer hold.
        if (generation != generation_) {
            if (fd >= 0)
                ::close(fd);   // released (or held again) meanwhile
            return;
        }
        fd_ = fd;
        Q_EMIT answered(fd >= 0);
    });
}

void LogindInhibitor::release()
{
    ++generation_;
    closeFd();
}

void LogindInhibitor::closeFd()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}
