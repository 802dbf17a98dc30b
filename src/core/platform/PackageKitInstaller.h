#pragma once

#include "platform/AptLineInstaller.h"
#include "translation/LanguagePackInstaller.h"

#include <QDBusConnection>
#include <QObject>

// Installs the Debian package of an apertium pair through PackageKit on the
// system bus: the package name comes from the fixed package table only, is
// resolved to a package id in one transaction and installed from a second
// (trusted packages only); the desktop's authorisation prompt is PackageKit's
// own. Every D-Bus call is asynchronous. Until PackageKit has answered, or
// when it never does, the pair behaves as with AptLineInstaller.
class PackageKitInstaller final : public QObject, public LanguagePackInstaller {
    Q_OBJECT
public:
    static inline const QString kService = QStringLiteral("org.freedesktop.PackageKit");

    explicit PackageKitInstaller(QDBusConnection bus, const QString& service = kService,
                                 QObject* parent = nullptr);
    ~PackageKitInstaller() override;

    // Asks the bus, without waiting, whether `service` is running or can be
    // started on demand; `done` runs once on the calling thread's event loop.
    static void findService(QDBusConnection bus, const QString& service, QObject* context,
                            std::function<void(bool)> done);

    // True once PackageKit has answered on the bus.
    bool answered() const { return answered_; }

    bool canInstall(const LangPair& pair) const override;
    QString manualInstallLine(const LangPair& pair) const override;
    void install(const LangPair& pair, std::function<void(Outcome)> done) override;
    // Told once PackageKit has answered: until then the rows show the apt line.
    void watch(QObject* context, std::function<void()> changed) override;

Q_SIGNALS:
    // PackageKit answered the first question asked of it.
    void serviceAnswered();

private:
    QDBusConnection bus_;
    QString service_;
    AptLineInstaller lines_;
    bool answered_ = false;
};
