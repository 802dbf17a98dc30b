/*
 * Plays PackageKit on a bus the test supplies. CreateTransaction exports a new object per call and
 * returns its path; the client calls Resolve or InstallPackages there and gets the results as
 * signals. Transactions record requests in the owner and take their answers from its public
 * fields, so a test sets those before the client calls. The owner keeps each transaction until it
 * is destroyed itself, so pending timers still find their object.
 */
#include "FakePackageKit.h"

#include <QTimer>

FakePackageKit::FakePackageKit(QDBusConnection bus) : bus_(bus)
{
    registered_ = bus_.registerService(QStringLiteral("org.freedesktop.PackageKit")) &&
                  bus_.registerObject(QStringLiteral("/org/freedesktop/PackageKit"), this,
                                      QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties);
}

QDBusObjectPath FakePackageKit::CreateTransaction()
{
    const QString path = QStringLiteral("/%1_tx").arg(++transactions);
    transactions_.push_back(std::make_unique<FakeTransaction>(*this));
    bus_.registerObject(path, transactions_.back().get(),
                        QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
    return QDBusObjectPath(path);
}

void FakeTransaction::Resolve(qulonglong filter, const QStringList& packages)
{
    owner_.resolveFilters << filter;
    owner_.resolvedNames << packages;
    // Signals go out after the method's reply, as PackageKit's do.
    QTimer::singleShot(0, this, [this, packages] {
        // A name in both maps sends two Package signals, installed first; a name in neither sends
        // none, and Finished still follows.
        for (const QString& name : packages) {
            if (owner_.installedIds.contains(name))
                Q_EMIT Package(1, owner_.installedIds.value(name), QStringLiteral("installed"));
            if (owner_.availableIds.contains(name))
                Q_EMIT Package(2, owner_.availableIds.value(name), QStringLiteral("available"));
        }
        Q_EMIT Finished(1, 5);
    });
}

void FakeTransaction::InstallPackages(qulonglong flags, const QStringList& packageIds)
{
    owner_.installFlags << flags;
    owner_.installedRequests << packageIds;
    switch (owner_.install) {
    case FakePackageKit::Install::refuseCall:
        // The D-Bus error replaces the normal reply, and no signal follows, so the client learns
        // of the refusal from the call alone.
        sendErrorReply(QStringLiteral("org.freedesktop.PackageKit.Transaction.RefusedByPolicy"),
                       QStringLiteral("not allowed"));
        return;
    case FakePackageKit::Install::succeed:
        QTimer::singleShot(0, this, [this, packageIds] {
            for (const QString& id : packageIds)
                Q_EMIT Package(11, id, QStringLiteral("installing"));
            Q_EMIT Finished(1, 20);
        });
        return;
    case FakePackageKit::Install::errorCode:
    case FakePackageKit::Install::declineAuthorisation: {
        // A declined authorisation uses its own code and text and ignores the owner's errorCode
        // and errorDetails.
        const bool declined = owner_.install == FakePackageKit::Install::declineAuthorisation;
        const uint code = declined ? 48 : owner_.errorCode;
        const QString details = declined ? QStringLiteral("Failed to obtain authentication.") : owner_.errorDetails;
        QTimer::singleShot(0, this, [this, code, details] {
            Q_EMIT ErrorCode(code, details);
            Q_EMIT Finished(2, 3);
        });
        return;
    }
    }
}
