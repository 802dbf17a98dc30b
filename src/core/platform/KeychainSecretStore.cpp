#include "platform/KeychainSecretStore.h"

#include <qt6keychain/keychain.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QLibrary>
#include <QPointer>
#include <QtDebug>

#include <memory>
#include <optional>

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

// The keychain jobs go through libsecret's shared Secret Service connection,
// which keeps the session it opened with the keyring process of the time and
// does not let go of it when that process ends: every later read and write
// would fail ("the session does not exist"), even with a keyring running
// again, until the application restarts. Let go of here, the next job opens
// a session with the keyring that runs then. Without libsecret, nothing.
void forgetKeyringSession()
{
    using Disconnect = void (*)();
    static const auto disconnect =
        reinterpret_cast<Disconnect>(QLibrary::resolve(QStringLiteral("secret-1"), 0, "secret_service_disconnect"));
    if (disconnect)
        disconnect();
}
} // namespace

void KeychainSecretStore::watchService()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    auto* watcher = new QDBusServiceWatcher(kSecretsName, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString& oldOwner, const QString& newOwner) {
                if (!oldOwner.isEmpty())
                    forgetKeyringSession();   // that keyring is gone (or replaced)
                if (!newOwner.isEmpty())
                    recheck();
            });
    // A collection loaded or unlocked (or otherwise changed): gnome-keyring tells both ways.
    for (const char* signal : {"CollectionCreated", "CollectionChanged"})
        bus.connect(kSecretsName, kSecretsPath, kServiceInterface, QString::fromLatin1(signal), this, SLOT(recheck()));
    bus.connect(kSecretsName, QString(), QStringLiteral("org.freedesktop.DBus.Properties"),
                QStringLiteral("PropertiesChanged"), this, SLOT(recheck()));
}

void KeychainSecretStore::askCollection(QObject* context, std::function<void(const Collection&)> done) const
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return done({});
    // Plain calls: the interfaces are known, nothing is introspected. The
    // keyring is asked by the unique name of the process that owns the
    // service name now, so its answers all come from that one process, and
    // a service that is not running is not started for the question.
    const auto ask = [bus, context, timeoutMs = readTimeoutMs_](
                         const QString& service, const QString& path, const QString& interface, const QString& method,
                         const QVariantList& arguments, std::function<void(const QDBusMessage&)> answered) {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        message.setAutoStartService(false);
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, timeoutMs), context);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                         [answered = std::move(answered)](QDBusPendingCallWatcher* finished) {
                             finished->deleteLater();
                             answered(finished->reply());
                         });
    };
    using State = Collection::State;
    ask(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"), {kSecretsName},
        [ask, done](const QDBusMessage& reply) {
            const QDBusReply<QString> owner(reply);
            if (!owner.isValid() || owner.value().isEmpty())
                return done({});
            ask(owner.value(), kSecretsPath, kServiceInterface, QStringLiteral("ReadAlias"),
                {QStringLiteral("default")}, [ask, done, owner = owner.value()](const QDBusMessage& reply) {
                    // "/": no default collection, as while a keyring starts or goes away.
                    const QDBusReply<QDBusObjectPath> alias(reply);
                    if (!alias.isValid() || alias.value().path().isEmpty() || alias.value().path() == u"/")
                        return done({State::Unknown, owner});
                    ask(owner, alias.value().path(), QStringLiteral("org.freedesktop.DBus.Properties"),
                        QStringLiteral("Get"), {kCollectionInterface, QStringLiteral("Locked")},
                        [done, owner](const QDBusMessage& reply) {
                            const QDBusReply<QDBusVariant> locked(reply);
                            if (!locked.isValid() || locked.value().variant().metaType().id() != QMetaType::Bool)
                                return done({State::Unknown, owner});
                            done({locked.value().variant().toBool() ? State::Locked : State::Unlocked, owner});
                        });
                });
        });
}

// One read under way: the job's answer and the collection checks come in any order.
struct KeychainSecretStore::Read {
    QString key;
    QPointer<QObject> context;
    ReadDone done;
    bool answered = false;
    Clock::TimerId timer = 0;
    std::optional<Collection> atStart;
    bool missing = false;                    // the job found no item…
    std::optional<Collection> whenMissing;   // …and what the keyring then said of its collection
};

void KeychainSecretStore::read(const QString& key, QObject* context, ReadDone done)
{
    if (!context)
        return;
    auto* job = new QKeychain::ReadPasswordJob(service_);   // deletes itself once finished
    job->setInsecureFallback(false);
    job->setKey(key);
    auto read = std::make_shared<Read>();
    read->key = key;
    read->context = context;
    read->done = std::move(done);
    QPointer<KeychainSecretStore> self(this);
    read->timer = clock_.schedule(context, readTimeoutMs_, [self, read] {
        if (!self || std::exchange(read->answered, true))
            return;
        self->noteAvailable(false);
        read->done({ReadResult::Status::Failed, {}, QStringLiteral("the keychain did not answer")});
    });
    // An item in a locked collection, or in one not loaded, reads as
    // missing: a "missing" says nothing unless the collection was there and
    // unlocked, in the same keyring process, before the read and after it.
    askCollection(context, [self, read](const Collection& collection) {
        read->atStart = collection;
        if (self)
            self->settle(read);
    });
    QObject::connect(job, &QKeychain::Job::finished, context, [self, read](QKeychain::Job* finished) {
        if (!self || read->answered)
            return;
        const auto* reader = static_cast<QKeychain::ReadPasswordJob*>(finished);
        if (reader->error() == QKeychain::NoError)
            return self->answer(read, {ReadResult::Status::Found, reader->textData(), {}});
        if (reader->error() != QKeychain::EntryNotFound)
            return self->answer(read, {ReadResult::Status::Failed, {}, reader->errorString()});
        read->missing = true;
        self->askCollection(read->context, [self, read](const Collection& collection) {
            read->whenMissing = collection;
            if (self)
                self->settle(read);
        });
    });
    job->start();
}

// Called only from answers bound to the read's context: the reader is there.
void KeychainSecretStore::settle(const std::shared_ptr<Read>& read)
{
    if (read->answered || !read->missing || !read->atStart || !read->whenMissing)
        return;
    using State = Collection::State;
    const Collection& now = *read->whenMissing;
    if (now.state == State::Locked)
        return answer(read, {ReadResult::Status::Failed, {}, QStringLiteral("the keychain is locked")});
    if (now.state == State::Unknown)
        return answer(read, {ReadResult::Status::Failed, {}, QStringLiteral("the keychain has no collection open")});
    if (read->atStart->state == State::Unlocked && read->atStart->owner == now.owner)
        return answer(read, {ReadResult::Status::NotFound, {}, {}});
    // Unlocked or loaded meanwhile, or another keyring process now: ask again.
    read->answered = true;
    clock_.cancel(read->timer);
    this->read(read->key, read->context, read->done);
}

void KeychainSecretStore::answer(const std::shared_ptr<Read>& read, const ReadResult& result)
{
    read->answered = true;
    clock_.cancel(read->timer);
    noteAvailable(result.status != ReadResult::Status::Failed);
    read->done(result);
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
        if (self && self->pending_ == 0)
            for (auto& [context, done] : std::exchange(self->writeWaiters_, {}))
                if (context)
                    done();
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

void KeychainSecretStore::whenWritten(QObject* context, std::function<void()> done)
{
    if (pending_ == 0)
        return done();
    writeWaiters_.emplace_back(context, std::move(done));
}
