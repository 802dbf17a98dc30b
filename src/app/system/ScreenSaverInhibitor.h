#pragma once

#include "control/KeepAwakePort.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <optional>

// Keeps the desktop from blanking the screens or suspending for idleness
// through the session's org.freedesktop.ScreenSaver service (GNOME, KDE and
// Xfce implement it): Inhibit() gives a cookie that UnInhibit() hands back.
// The call is asynchronous; a release that comes before the answer hands the
// cookie back as soon as it arrives. The desktop also drops the inhibition
// when the process's bus connection ends. Main thread only.
class ScreenSaverInhibitor final : public QObject, public KeepAwakePort {
    Q_OBJECT
public:
    static constexpr const char* defaultService = "org.freedesktop.ScreenSaver";

    explicit ScreenSaverInhibitor(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                                  const QString& service = QString::fromLatin1(defaultService),
                                  QObject* parent = nullptr);
    ~ScreenSaverInhibitor() override;

    void hold(const QString& reason) override;
    void release() override;

    // True while the desktop's cookie is held.
    bool holding() const { return cookie_.has_value(); }

Q_SIGNALS:
    // After the desktop took or refused the inhibition (`ok`), for tests and logs.
    void answered(bool ok);

private:
    void unInhibit(quint32 cookie);

    QDBusConnection bus_;
    QString service_;
    std::optional<quint32> cookie_;
    quint64 generation_ = 0; // advanced by every hold and release
};
