/*
 * Plays logind on a given bus. Each accepted Inhibit call is recorded with the read end of a new
 * pipe while the caller gets the write end, so lockReleased() can tell from the pipe alone whether
 * the caller still holds its lock.
 */
#include "FakeLogind.h"

#include <QDBusConnectionInterface>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

FakeLogind::FakeLogind(QDBusConnection bus) : bus_(bus)
{
    registered_ = bus_.registerService(QStringLiteral("org.freedesktop.login1")) &&
                  bus_.registerObject(QStringLiteral("/org/freedesktop/login1"), this,
                                      QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
}

FakeLogind::~FakeLogind()
{
    for (const Call& c : calls)
        ::close(c.readEnd);
}

QDBusUnixFileDescriptor FakeLogind::Inhibit(const QString& what, const QString& who, const QString& why,
                                            const QString& mode)
{
    // A refused call is not added to `calls`.
    if (refuse) {
        sendErrorReply(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"), QStringLiteral("refused"));
        return {};
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return {};
    calls.push_back({{what, who, why, mode}, fds[0]});
    QDBusUnixFileDescriptor out(fds[1]);   // keeps a copy of its own
    ::close(fds[1]);
    return out;
}

bool FakeLogind::lockReleased(size_t index) const
{
    // Nothing is ever written to the pipe, so any readiness means that the writers are gone. The
    // zero timeout makes this a look at the present state, not a wait, and at() throws when no
    // such call was made.
    pollfd p{calls.at(index).readEnd, POLLIN, 0};
    // The read end reports end of file (readable, or hung up) once no writer is left.
    return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLIN | POLLHUP));
}

void FakeLogind::sendPrepareForSleep(bool sleeping)
{
    Q_EMIT PrepareForSleep(sleeping);
}
