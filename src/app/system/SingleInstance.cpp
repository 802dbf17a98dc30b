/*
 * Decides through a lock file which process is the running instance, and passes the request of a
 * later start to it over a local socket. claim() tries the lock: with it, becomeOwner() starts
 * listening; without it, handOver() connects and writes one line, trying the lock again after each
 * failed connection. The owner reads such lines and turns them into signals. setRequest() has to
 * come before claim(), since the line is built from action_ when handing over.
 */
#include "system/SingleInstance.h"

#include "base/Clock.h"
#include "brand/Brand.h"

#include <QDir>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

namespace {
// With a pause of 100 ms after each failed attempt, 20 attempts give up after about 2 seconds.
constexpr int kHandOverAttempts = 20;
constexpr qint64 kRetryMs = 100;
const QByteArray kActivate = QByteArrayLiteral("activate\n");
const QByteArray kAction = QByteArrayLiteral("action ");
constexpr qsizetype kMaxActionName = 64;
} // namespace

SingleInstance::SingleInstance(const QString& folder, const QString& name, QObject* parent)
    : QObject(parent),
      lockPath_(QDir(folder).filePath(name + QStringLiteral(".lock"))),
      socketPath_(QDir(folder).filePath(name + QStringLiteral(".sock"))),
      lock_(std::make_unique<QLockFile>(lockPath_))
{
    lock_->setStaleLockTime(0);   // only a dead owner makes the lock stale
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                while (socket->canReadLine()) {
                    // Leaves room for "action " (7 bytes), a name of 64 bytes and the newline. A
                    // longer line comes back cut, without its newline, and so fails the endsWith()
                    // test below.
                    const QByteArray line = socket->readLine(kMaxActionName + kAction.size() + 2);
                    if (line == kActivate)
                        Q_EMIT activationRequested();
                    else if (line.startsWith(kAction) && line.endsWith('\n'))
                        Q_EMIT actionRequested(QString::fromUtf8(line.mid(kAction.size()).chopped(1)));
                }
            });
        }
    });
}

SingleInstance::~SingleInstance()
{
    server_.close();
    if (lock_->isLocked())
        lock_->unlock();
}

QString SingleInstance::defaultFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

QString SingleInstance::defaultName()
{
    return Brand::current().appName;
}

void SingleInstance::claim(std::function<void(Outcome)> done)
{
    // The lock file cannot be created in a folder that does not exist.
    QDir().mkpath(QFileInfo(lockPath_).path());
    if (lock_->tryLock(0)) {
        becomeOwner(done);
        return;
    }
    handOver(std::move(done), kHandOverAttempts);
}

// Called with the lock held: without it, removing the socket file could cut off an instance that
// is still running.
void SingleInstance::becomeOwner(const std::function<void(Outcome)>& done)
{
    // A socket file left by an instance that died is in the way.
    QLocalServer::removeServer(socketPath_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(socketPath_);
    done(Outcome::owner);
}

void SingleInstance::handOver(std::function<void(Outcome)> done, int attemptsLeft)
{
    auto* socket = new QLocalSocket(this);
    // Shared by the callbacks of this attempt, so that an error after the request was written does
    // not start a retry, and `done` is not called a second time.
    auto finished = std::make_shared<bool>(false);
    auto retry = [this, socket, done, attemptsLeft, finished] {
        if (std::exchange(*finished, true))
            return;
        socket->deleteLater();
        // The owner may still be starting (or just ended): try again shortly.
        Clock::system().schedule(this, kRetryMs, [this, done, attemptsLeft] {
            // The lock comes first: if the owner has ended in the meantime, this process takes its
            // place instead of looking for it again.
            if (lock_->tryLock(0))
                becomeOwner(done);
            else if (attemptsLeft > 1)
                handOver(done, attemptsLeft - 1);
            else
                done(Outcome::failed);
        });
    };
    const QByteArray request = action_ ? kAction + action_->toUtf8() + '\n' : kActivate;
    connect(socket, &QLocalSocket::connected, this, [socket, request] {
        socket->write(request);
        socket->flush();
    });
    connect(socket, &QLocalSocket::bytesWritten, this, [socket, done, finished] {
        // The signal can come after a part of the request; the hand-over counts once nothing is
        // left to write.
        if (socket->bytesToWrite() > 0 || std::exchange(*finished, true))
            return;
        socket->disconnectFromServer();
        socket->deleteLater();
        done(Outcome::handedOver);
    });
    connect(socket, &QLocalSocket::errorOccurred, this, retry);
    socket->connectToServer(socketPath_);
}
