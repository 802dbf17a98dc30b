#include "platform/KeychainSecretStore.h"

#include <qt6keychain/keychain.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QtDebug>

#include <memory>

KeychainSecretStore::KeychainSecretStore(const QString& service, QObject* parent, Clock& clock)
    : SecretStore(parent), service_(service), clock_(clock)
{
    watchService();
}

namespace {
const QString kSecretsName = QStringLiteral("org.freedesktop.secrets");
const QString kSecretsPath = QStringLiteral("/org/freedesktop/secrets");
const QString kServiceInterface = QStringLiteral("org.freedesktop.Secret.Service");
const QString kCollectionInterface = QStringLiteral("org.freedesktop.Secret.Collection");
} // namespace

void KeychainSecretStore::watchService()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    auto* watcher = new QDBusServiceWatcher(kSecretsName, bus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { recheck(); });
    // A collection unlocked (or otherwise changed): gnome-keyring tells both ways.
    bus.connect(kSecretsName, kSecretsPath, kServiceInterface, QStringLiteral("CollectionChanged"), this,
                SLOT(recheck()));
    bus.connect(kSecretsName, QString(), QStringLiteral("org.freedesktop.DBus.Properties"),
                QStringLiteral("PropertiesChanged"), this, SLOT(recheck()));
}

bool KeychainSecretStore::defaultCollectionLocked()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(kSecretsName))
        return false;
    // Plain calls: the service's interfaces are known, nothing is introspected.
    const auto call = [&bus](const QString& path, const QString& interface, const QString& method,
                             const QVariantList& arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(kSecretsName, path, interface, method);
        message.setArguments(arguments);
        return bus.call(message, QDBus::Block, 2000);
    };
    const QDBusReply<QDBusObjectPath> alias =
        call(kSecretsPath, kServiceInterface, QStringLiteral("ReadAlias"), {QStringLiteral("default")});
    if (!alias.isValid() || alias.value().path() == u"/")
        return false;
    const QDBusReply<QDBusVariant> locked =
        call(alias.value().path(), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
             {kCollectionInterface, QStringLiteral("Locked")});
    return locked.isValid() && locked.value().variant().toBool();
}

KeychainSecretStore::~KeychainSecretStore()
{
    // Let writes given before quitting reach the keychain.
    if (pending_ > 0)
        waitForPendingWrites(3000);
}

void KeychainSecretStore::read(const QString& key, QObject* context, ReadDone done)
{
    if (!context)
        return;
    auto* job = new QKeychain::ReadPasswordJob(service_);   // deletes itself once finished
    job->setInsecureFallback(false);
    job->setKey(key);
    // The answer or the end of the wait, whichever comes first.
    struct Wait {
        bool answered = false;
        Clock::TimerId timer = 0;
    };
    auto wait = std::make_shared<Wait>();
    Clock* clock = &clock_;
    QPointer<KeychainSecretStore> self(this);
    // An item in a locked collection reads as missing: a "missing" from a read
    // begun while the collection was locked says nothing, even if the
    // collection has been unlocked by the time the answer comes.
    const bool lockedAtStart = defaultCollectionLocked();
    auto answer = [self, done](const ReadResult& r) {
        if (self)
            self->noteAvailable(r.status != ReadResult::Status::Failed);
        done(r);
    };
    wait->timer = clock_.schedule(context, readTimeoutMs_, [wait, answer] {
        if (std::exchange(wait->answered, true))
            return;
        answer({ReadResult::Status::Failed, {}, QStringLiteral("the keychain did not answer")});
    });
    QObject::connect(job, &QKeychain::Job::finished, context,
                     [wait, answer, clock, self, key, context, done, lockedAtStart](QKeychain::Job* finished) {
        if (std::exchange(wait->answered, true))
            return;
        clock->cancel(wait->timer);
        const auto* reader = static_cast<QKeychain::ReadPasswordJob*>(finished);
        if (reader->error() == QKeychain::NoError)
            answer({ReadResult::Status::Found, reader->textData(), {}});
        else if (reader->error() != QKeychain::EntryNotFound)
            answer({ReadResult::Status::Failed, {}, reader->errorString()});
        else if (defaultCollectionLocked())
            answer({ReadResult::Status::Failed, {}, QStringLiteral("the keychain is locked")});
        else if (lockedAtStart && self)
            self->read(key, context, done);   // unlocked meanwhile: ask again
        else if (lockedAtStart)
            answer({ReadResult::Status::Failed, {}, QStringLiteral("the keychain is locked")});
        else
            answer({ReadResult::Status::NotFound, {}, {}});
    });
    job->start();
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
        self->noteAvailable(error == QKeychain::NoError || error == QKeychain::EntryNotFound);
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
