// A program that loses memory of its own on Qt's D-Bus thread, built only with
// the sanitizers. It loses one block in each of the two ways code of ours runs
// there: in a message filter the bus library calls while it dispatches (the
// bus library's frames are on the stack), and in a slot of an object the
// connection serves (Qt D-Bus's frames are on the stack). The leak-suppression
// test runs it under LeakSanitizer with the suppression file of
// scripts/test-sanitized and expects both blocks to be reported.
//   dbus_thread_leaks    exits 0 once both blocks are lost (LeakSanitizer then
//                        ends it with its own exit code), 1 when a step failed
#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>

namespace {

// The few calls of the bus library this program needs, found in the library
// Qt D-Bus has loaded (its development headers are not needed for one filter).
struct DBusConnection;
struct DBusMessage;
using FilterFunction = int (*)(DBusConnection*, DBusMessage*, void*);
using AddFilter = unsigned (*)(DBusConnection*, FilterFunction, void*, void (*)(void*));
using RemoveFilter = void (*)(DBusConnection*, FilterFunction, void*);
constexpr int notYetHandled = 1; // DBUS_HANDLER_RESULT_NOT_YET_HANDLED

constexpr std::size_t lostSize = 4000;
char* volatile lastBlock = nullptr;
std::atomic<bool> filterRan{false};

void loseBlock()
{
    lastBlock = new char[lostSize];
    std::memset(lastBlock, 1, lostSize);
    lastBlock = nullptr;
}

extern "C" int loseInFilter(DBusConnection*, DBusMessage*, void*)
{
    if (!filterRan.exchange(true))
        loseBlock();
    return notYetHandled;
}

class Served : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tavrino.LeakProbe")

public Q_SLOTS:
    int loseInSlot()
    {
        loseBlock();
        return QThread::currentThread() == qApp->thread() ? 0 : 1;
    }
};

int fail(const char* what)
{
    std::fprintf(stderr, "dbus_thread_leaks: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const auto addFilter = reinterpret_cast<AddFilter>(dlsym(RTLD_DEFAULT, "dbus_connection_add_filter"));
    const auto removeFilter = reinterpret_cast<RemoveFilter>(dlsym(RTLD_DEFAULT, "dbus_connection_remove_filter"));
    if (!addFilter || !removeFilter)
        return fail("the bus library is not loaded");

    PrivateBus bus;
    if (!bus.ok())
        return fail("no bus daemon");
    QDBusConnection server = bus.connect(QStringLiteral("server"));
    QDBusConnection client = bus.connect(QStringLiteral("client"));
    if (!server.isConnected() || !client.isConnected())
        return fail("not connected");
    auto* raw = static_cast<DBusConnection*>(server.internalPointer());

    // Qt's own filter passes signals on to the filters after it: a signal sent
    // to the server alone reaches this one, on Qt's D-Bus thread.
    addFilter(raw, loseInFilter, nullptr, nullptr);
    client.send(QDBusMessage::createTargetedSignal(server.baseService(), QStringLiteral("/probe"),
                                                   QStringLiteral("org.tavrino.LeakProbe"), QStringLiteral("Lose")));

    // The connection calls a served object in that object's thread: one moved
    // to Qt's D-Bus thread is called there.
    auto* served = new Served;
    QThread* busThread = server.interface()->thread();
    served->moveToThread(busThread);
    server.registerObject(QStringLiteral("/probe"), served, QDBusConnection::ExportAllSlots);
    const QDBusMessage reply = client.call(
        QDBusMessage::createMethodCall(server.baseService(), QStringLiteral("/probe"),
                                       QStringLiteral("org.tavrino.LeakProbe"), QStringLiteral("loseInSlot")));
    server.unregisterObject(QStringLiteral("/probe"));
    QMetaObject::invokeMethod(
        served, [served] { served->moveToThread(qApp->thread()); }, Qt::BlockingQueuedConnection);
    delete served;

    // The signal was sent before the call, so it was dispatched before it.
    const QDeadlineTimer deadline(30000);
    while (!filterRan && !deadline.hasExpired())
        QThread::msleep(5);
    removeFilter(raw, loseInFilter, nullptr);

    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().value(0).toInt() != 1)
        return fail("the slot did not run on the D-Bus thread");
    if (!filterRan)
        return fail("the filter never ran");
    return 0;
}

#include "DBusThreadLeaks.moc"
