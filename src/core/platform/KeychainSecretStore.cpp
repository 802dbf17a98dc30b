#include "platform/KeychainSecretStore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QtDebug>

KeychainSecretStore::KeychainSecretStore(const QString& service, QObject* parent)
    : SecretStore(parent), service_(service)
{
}

KeychainSecretStore::~KeychainSecretStore()
{
    // Let writes given before quitting reach the keychain.
    if (pending_ > 0)
        waitForPendingWrites(3000);
}

SecretStore::ReadResult KeychainSecretStore::read(const QString& key)
{
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    QEventLoop loop;
    bool done = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    QTimer::singleShot(readTimeoutMs_, &loop, &QEventLoop::quit);
    job->start();
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    ReadResult result;
    if (!done) {
        result = {ReadResult::Status::Failed, {}, QStringLiteral("the keychain did not answer")};
        // The job may still finish later; it then deletes itself.
        QObject::disconnect(job, nullptr, &loop, nullptr);
        job->setAutoDelete(true);
        return result;
    }
    if (job->error() == QKeychain::NoError)
        result = {ReadResult::Status::Found, job->textData(), {}};
    else if (job->error() == QKeychain::EntryNotFound)
        result = {ReadResult::Status::NotFound, {}, {}};
    else
        result = {ReadResult::Status::Failed, {}, job->errorString()};
    job->deleteLater();
    return result;
}

void KeychainSecretStore::started(QObject* object, const QString& what)
{
    auto* job = static_cast<QKeychain::Job*>(object);
    ++pending_;
    QPointer<KeychainSecretStore> self(this);
    QObject::connect(job, &QKeychain::Job::finished, this, [self, what](QKeychain::Job* finished) {
        if (!self)
            return;
        --self->pending_;
        const auto error = finished->error();
        if (error != QKeychain::NoError && error != QKeychain::EntryNotFound) {
            const QString message = QStringLiteral("keychain: cannot %1: %2").arg(what, finished->errorString());
            qWarning().noquote() << message;
            Q_EMIT self->failed(message);
        }
    });
    job->start();
}

void KeychainSecretStore::write(const QString& key, const QString& value)
{
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(value);
    started(job, QStringLiteral("store %1").arg(key));
}

void KeychainSecretStore::remove(const QString& key)
{
    auto* job = new QKeychain::DeletePasswordJob(service_);
    job->setInsecureFallback(false);
    job->setKey(key);
    started(job, QStringLiteral("remove %1").arg(key));
}

bool KeychainSecretStore::waitForPendingWrites(int timeoutMs)
{
    if (pending_ == 0)
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (pending_ == 0)
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return pending_ == 0;
}
