/*
 * Installs a language pair's package by talking to PackageKit over D-Bus, and falls back to
 * AptLineInstaller while the service has not answered. The constructor sends one question, and its
 * reply sets answered_, which canInstall and install look at. Each install creates a
 * PackageKitJob, which runs a Resolve transaction and then, if there is something to install, an
 * InstallPackages transaction. Within a job the signals only collect state; Finished decides what
 * comes next. All of a job's endings meet in finish(), which lets only the first one report.
 */
#include "platform/PackageKitInstaller.h"

#include "platform/ApertiumBackend.h"
#include "platform/DBusCalls.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QMetaObject>

namespace {

const QString kManagerPath = QStringLiteral("/org/freedesktop/PackageKit");
const QString kManagerInterface = QStringLiteral("org.freedesktop.PackageKit");
const QString kTransactionInterface = QStringLiteral("org.freedesktop.PackageKit.Transaction");

// PackageKit's enumerations, as its D-Bus interface sends them.
constexpr qulonglong kFilterNone = 1ULL << 1;            // installed and available alike
// Filters and flags travel as bit sets, where enumeration value n is bit n, so value 1 becomes 2.
// The info, exit and error codes below are sent as plain values. The 64-bit type matters too,
// since it sets the D-Bus type of the argument.
constexpr qulonglong kFlagOnlyTrusted = 1ULL << 1;       // signed packages from trusted sources only
constexpr int kBusTimeoutMs = 5000;                  // the bus daemon itself answers at once
constexpr uint kInfoInstalled = 1;
constexpr uint kExitSuccess = 1;
constexpr uint kExitCancelled = 3;
constexpr uint kErrorTransactionCancelled = 17;
constexpr uint kErrorNotAuthorized = 48;

using Outcome = LanguagePackInstaller::Outcome;

using DBusCalls::callAsync;

// The first two are matched by their ending, so the interface in front of the name does not
// matter; the bus's own denial is matched whole.
bool isRefusal(const QString& errorName)
{
    return errorName.endsWith(QStringLiteral(".NotAuthorized")) ||
           errorName.endsWith(QStringLiteral(".RefusedByPolicy")) ||
           errorName == QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
}

} // namespace

// One install request: a transaction that resolves the package name to its
// id, then one that installs that id. Reports once and deletes itself.
class PackageKitJob : public QObject {
    Q_OBJECT
public:
    // done has to be callable: finish() reads an empty one as already reported and would then
    // neither report nor delete the job.
    PackageKitJob(QDBusConnection bus, QString service, QString package, QString fallbackText,
                  std::function<void(Outcome)> done, QObject* parent)
        : QObject(parent), bus_(bus), service_(std::move(service)), package_(std::move(package)),
          fallbackText_(std::move(fallbackText)), done_(std::move(done))
    {
        // Should the service leave the bus halfway, no Finished signal would come and the job
        // would wait forever.
        auto* watcher = new QDBusServiceWatcher(service_, bus_, QDBusServiceWatcher::WatchForUnregistration, this);
        connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this,
                [this] { finish({Outcome::Kind::failed, fallbackText_}); });
    }

    void start() { newTransaction(); }

private Q_SLOTS:
    // A package id has the form name;version;arch;data, so for "foo;1.0;all;repo" the first
    // section is "foo". The first available match is kept. During the install transaction
    // packageId_ is already set, so further signals leave it alone.
    void onPackage(uint info, const QString& packageId, const QString&)
    {
        if (info == kInfoInstalled)
            installed_ = true;
        else if (packageId_.isEmpty() && packageId.section(u';', 0, 0) == package_)
            packageId_ = packageId;
    }

    // Only notes the error; the outcome is reported when Finished arrives. The first error wins
    // over those that follow from it.
    void onErrorCode(uint code, const QString& details)
    {
        if (errorCode_ == 0) {
            errorCode_ = code;
            errorText_ = details;
        }
    }

    void onFinished(uint exit, uint)
    {
        // Has to come before a second transaction starts, because unsubscribe() needs the path
        // that subscribe() will overwrite.
        unsubscribe();
        // Checked ahead of the general failure, since these endings would also pass for one, and
        // the user who declined would be shown an error.
        if (exit == kExitCancelled || errorCode_ == kErrorNotAuthorized || errorCode_ == kErrorTransactionCancelled)
            return finish({Outcome::Kind::cancelled, {}});
        if (exit != kExitSuccess || errorCode_ != 0)
            return finish({Outcome::Kind::failed, errorText_.isEmpty() ? fallbackText_ : errorText_});
        // The same slot ends both transactions; with installing_ set, it was the second one and
        // the package is in place.
        if (installing_)
            return finish({Outcome::Kind::accepted, {}});
        // An available id goes ahead to installation even if an installed entry was seen as well;
        // installed_ counts only when there is no id.
        if (packageId_.isEmpty()) {
            // Nothing to install: either it is there already or no source offers it.
            return finish(installed_ ? Outcome{Outcome::Kind::accepted, {}}
                                     : Outcome{Outcome::Kind::failed, fallbackText_});
        }
        // Set before the new transaction, whose reply handler reads it to choose InstallPackages
        // over Resolve.
        installing_ = true;
        newTransaction();
    }

private:
    // The transaction's signals this job follows, with the slot of each.
    struct TransactionSignal {
        // The slots are in SLOT() string form because QDBusConnection::connect takes them so;
        // their parameter types must fit the signal's arguments.
        const char* name;
        const char* slot;
    };
    // One table serves subscribe() and unsubscribe(), so each connection made is also undone.
    static inline const TransactionSignal kSignals[] = {
        {"Package", SLOT(onPackage(uint, QString, QString))},
        {"ErrorCode", SLOT(onErrorCode(uint, QString))},
        {"Finished", SLOT(onFinished(uint, uint))},
    };

    void newTransaction()
    {
        const QDBusMessage create = QDBusMessage::createMethodCall(service_, kManagerPath, kManagerInterface,
                                                                   QStringLiteral("CreateTransaction"));
        callAsync(bus_, create, this, [this](const QDBusMessage& reply) {
            if (failedCall(reply))
                return;
            // A reply without a usable path gives an empty one here, which ends the job as failed.
            const QDBusObjectPath path = reply.arguments().value(0).value<QDBusObjectPath>();
            if (path.path().isEmpty())
                return finish({Outcome::Kind::failed, fallbackText_});
            // Comes before the method call, so that no signal of the transaction can slip by; it
            // also sets path_, which the call is addressed to.
            subscribe(path.path());
            QDBusMessage call = installing_
                ? QDBusMessage::createMethodCall(service_, path_, kTransactionInterface, QStringLiteral("InstallPackages"))
                : QDBusMessage::createMethodCall(service_, path_, kTransactionInterface, QStringLiteral("Resolve"));
            if (installing_)
                call << QVariant::fromValue(kFlagOnlyTrusted) << QStringList{packageId_};
            else
                call << QVariant::fromValue(kFilterNone) << QStringList{package_};
            // A good answer only says that the work was accepted. The result comes with Finished,
            // so just an error is acted on here.
            callAsync(bus_, call, this, [this](const QDBusMessage& answer) { failedCall(answer); });
        });
    }

    // Reports a call that came back as an error; a refused authorisation counts as cancelled.
    bool failedCall(const QDBusMessage& reply)
    {
        if (reply.type() != QDBusMessage::ErrorMessage)
            return false;
        finish(isRefusal(reply.errorName())
                   ? Outcome{Outcome::Kind::cancelled, {}}
                   : Outcome{Outcome::Kind::failed, reply.errorMessage().isEmpty() ? fallbackText_ : reply.errorMessage()});
        return true;
    }

    // Clears the error of the transaction before, but keeps packageId_ and installed_, which carry
    // the result of Resolve forward.
    void subscribe(const QString& path)
    {
        path_ = path;
        errorCode_ = 0;
        errorText_.clear();
        for (const TransactionSignal& s : kSignals)
            bus_.connect(service_, path_, kTransactionInterface, QLatin1StringView(s.name), this, s.slot);
    }

    void unsubscribe()
    {
        // An empty path means that nothing is connected, so finish() can call this again after
        // onFinished() did.
        if (path_.isEmpty())
            return;
        for (const TransactionSignal& s : kSignals)
            bus_.disconnect(service_, path_, kTransactionInterface, QLatin1StringView(s.name), this, s.slot);
        path_.clear();
    }

    void finish(const Outcome& outcome)
    {
        if (!done_)
            return;
        unsubscribe();
        // Taken out and emptied before it is called, so that anything arriving later, such as the
        // service leaving the bus, finds the job already reported.
        const auto done = std::move(done_);
        done_ = nullptr;
        // Deferred because this runs inside one of the job's own slots or handlers, which still
        // has to return.
        deleteLater();
        done(outcome);
    }

    QDBusConnection bus_;
    QString service_;
    QString package_;
    QString fallbackText_;
    std::function<void(Outcome)> done_;
    QString path_;
    QString packageId_;
    bool installed_ = false;
    bool installing_ = false;
    uint errorCode_ = 0;
    QString errorText_;
};

PackageKitInstaller::PackageKitInstaller(QDBusConnection bus, const QString& service, QObject* parent)
    : QObject(parent), bus_(bus), service_(service)
{
    // Without a bus answered_ stays false, and each request goes to the apt line.
    if (!bus_.isConnected())
        return;
    // Asking for a property starts PackageKit when it is started on demand.
    QDBusMessage get = QDBusMessage::createMethodCall(service_, kManagerPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << kManagerInterface << QStringLiteral("VersionMajor");
    callAsync(bus_, get, this, [this](const QDBusMessage& reply) {
        // An error reply leaves the installer unanswered, and no second question is sent.
        if (reply.type() != QDBusMessage::ReplyMessage)
            return;
        // Set before the signal, so that a listener calling canInstall() from it already sees the
        // new state.
        answered_ = true;
        Q_EMIT serviceAnswered();
    });
}

PackageKitInstaller::~PackageKitInstaller() = default;

// Asks in two steps: a name that has an owner is running; if not, the list of activatable names
// tells whether the bus could start it.
void PackageKitInstaller::findService(QDBusConnection bus, const QString& service, QObject* context,
                                      std::function<void(bool)> done)
{
    if (!bus.isConnected()) {
        // Queued so that done does not run inside this very call, just as with an answer from the
        // bus.
        QMetaObject::invokeMethod(context, [done = std::move(done)] { done(false); }, Qt::QueuedConnection);
        return;
    }
    const auto busCall = [](const QString& method) {
        return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                              QStringLiteral("org.freedesktop.DBus"), method);
    };
    callAsync(bus, busCall(QStringLiteral("NameHasOwner")) << service, context,
              [bus, service, context, busCall, done = std::move(done)](const QDBusMessage& owned) {
                  if (owned.type() == QDBusMessage::ReplyMessage && owned.arguments().value(0).toBool())
                      return done(true);
                  // Also reached when the first question failed; an error here too ends as false.
                  callAsync(bus, busCall(QStringLiteral("ListActivatableNames")), context,
                            [service, done](const QDBusMessage& names) {
                                done(names.type() == QDBusMessage::ReplyMessage &&
                                     names.arguments().value(0).toStringList().contains(service));
                            }, kBusTimeoutMs);
              }, kBusTimeoutMs);
}

bool PackageKitInstaller::canInstall(const LangPair& pair) const
{
    // A pair without an entry in the package table cannot be installed, whatever the service says.
    return answered_ && ApertiumBackend::packageFor(pair.source, pair.target).has_value();
}

QString PackageKitInstaller::manualInstallLine(const LangPair& pair) const
{
    return lines_.manualInstallLine(pair);
}

void PackageKitInstaller::watch(QObject* context, std::function<void()> changed)
{
    // The connection ends when context is destroyed, so changed may use it freely.
    connect(this, &PackageKitInstaller::serviceAnswered, context, std::move(changed));
}

void PackageKitInstaller::install(const LangPair& pair, std::function<void(Outcome)> done)
{
    const std::optional<QString> package = ApertiumBackend::packageFor(pair.source, pair.target);
    if (!answered_ || !package)
        return lines_.install(pair, std::move(done));
    // The job is a child of the installer and goes with it if still running; otherwise it deletes
    // itself after reporting. The apt line becomes the text shown when PackageKit gives no
    // message.
    auto* job = new PackageKitJob(bus_, service_, *package, lines_.manualInstallLine(pair), std::move(done), this);
    job->start();
}

#include "PackageKitInstaller.moc"
