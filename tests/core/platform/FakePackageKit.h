#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QHash>
#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

class FakePackageKit;

// One transaction object: answers Resolve from the fake's package list and
// InstallPackages as the fake is told to, then sends Finished.
class FakeTransaction : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.PackageKit.Transaction")
public:
    explicit FakeTransaction(FakePackageKit& owner) : owner_(owner) {}

public Q_SLOTS:
    void Resolve(qulonglong filter, const QStringList& packages);
    void InstallPackages(qulonglong flags, const QStringList& packageIds);

Q_SIGNALS:
    void Package(uint info, const QString& packageId, const QString& summary);
    void ErrorCode(uint code, const QString& details);
    void Finished(uint exit, uint runtime);

private:
    FakePackageKit& owner_;
};

// The part of PackageKit's manager object the installer uses.
class FakePackageKit : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.PackageKit")
    Q_PROPERTY(uint VersionMajor READ versionMajor)
public:
    explicit FakePackageKit(QDBusConnection bus);
    bool registered() const { return registered_; }
    uint versionMajor() const { return 1; }

    // How InstallPackages ends.
    enum class Install { succeed, errorCode, declineAuthorisation, refuseCall };
    Install install = Install::succeed;
    uint errorCode = 0;
    QString errorDetails;

    QHash<QString, QString> availableIds;   // package name → id offered by a source
    QHash<QString, QString> installedIds;   // package name → id already on the system

    // What was asked, in order.
    QList<qulonglong> resolveFilters;
    QList<QStringList> resolvedNames;
    QList<qulonglong> installFlags;
    QList<QStringList> installedRequests;
    int transactions = 0;

public Q_SLOTS:
    QDBusObjectPath CreateTransaction();

private:
    QDBusConnection bus_;
    bool registered_ = false;
    std::vector<std::unique_ptr<FakeTransaction>> transactions_;
};
