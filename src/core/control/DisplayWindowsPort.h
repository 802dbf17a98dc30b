#pragma once

#include <QObject>
#include <QSet>
#include <QUuid>

// What the controller's logic needs of the subtitle display windows. The
// application's DisplayWindowManager implements it; coordinators and their
// tests see only this, so the core stays free of windows.
class DisplayWindowsPort : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~DisplayWindowsPort() override = default;

    // Ids of the display configurations whose windows are open.
    virtual QSet<QUuid> openIDs() const = 0;
    // Shows the window of a display, creating it when none is open; an id
    // without a configuration does nothing.
    virtual void open(const QUuid& id, bool activate) = 0;
    virtual void close(const QUuid& id) = 0;
    virtual void closeAll() = 0;
    // Opens, activating, a window for every configured display.
    virtual void openAll() = 0;
    // At launch: reopens, without activating, the windows open at the last quit.
    virtual void reopenSaved() = 0;
    // Set at shutdown: closing a window then no longer rewrites the saved open set.
    virtual void setQuitting(bool quitting) = 0;

Q_SIGNALS:
    // After every change of openIDs(), with the new set.
    void openIDsChanged(const QSet<QUuid>& ids);
};
