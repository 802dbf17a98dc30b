#pragma once

// The program's widgets as assistive technology sees them (AT-SPI over
// D-Bus), so that a test can find a button by its name and role and press it
// with the pointer where it is on the screen, as the operator does. The
// desktop's accessibility bus is the test's private session bus itself: this
// object answers there for the desktop's accessibility service, and the
// program, started with accessibility on (`environment`), puts its widgets
// on it.

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QList>
#include <QObject>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class AccessibilityBus : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.Bus")
public:
    // Answers on `connection` (a connection of the test's own to the bus at
    // `address`) as the desktop's accessibility service; false when it could not.
    bool serve(QDBusConnection connection, const QString& address)
    {
        connection_ = std::make_unique<QDBusConnection>(connection);
        address_ = address;
        return connection.isConnected()
               && connection.registerObject(QStringLiteral("/org/a11y/bus"), this, QDBusConnection::ExportAllSlots)
               && connection.registerService(QStringLiteral("org.a11y.Bus"));
    }

    // What the program's environment needs so that it always puts its
    // widgets on the accessibility bus (no screen reader has to ask for it).
    static void enable(QProcessEnvironment& env)
    {
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    }

    // Where the widget with `role` (as AT-SPI names roles: "push button")
    // and `name` shows on the screen, in the window titled `window` of the
    // process `pid`; none while there is no such widget.
    std::optional<QRect> find(qint64 pid, const QString& window, const QString& role, const QString& name) const
    {
        const std::optional<Node> found = widget(pid, window, role, name);
        return found ? extents(*found) : std::nullopt;
    }
    // Whether that widget has the keyboard focus.
    bool focused(qint64 pid, const QString& window, const QString& role, const QString& name) const
    {
        const std::optional<Node> found = widget(pid, window, role, name);
        if (!found)
            return false;
        const QDBusMessage reply = call(*found, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetState"));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return false;
        QList<uint> words;
        reply.arguments().constFirst().value<QDBusArgument>() >> words;
        constexpr uint focusedBit = 12;   // ATSPI_STATE_FOCUSED
        return !words.isEmpty() && (words.constFirst() & (1u << focusedBit)) != 0;
    }

public Q_SLOTS:
    QString GetAddress() const { return address_; }

private:
    struct Node {
        QString owner;
        QString path;
    };
    static QString root() { return QStringLiteral("/org/a11y/atspi/accessible/root"); }

    QDBusMessage call(const Node& node, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) const
    {
        QDBusMessage m = QDBusMessage::createMethodCall(node.owner, node.path, interface, method);
        m.setArguments(arguments);
        return connection_->call(m, QDBus::Block, 5000);
    }

    // The bus names of the process `pid` (its session connection and the
    // one it has for accessibility).
    QStringList ownersOf(qint64 pid) const
    {
        const Node bus{QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus")};
        const QDBusMessage names = call(bus, QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
        QStringList owners;
        if (names.type() != QDBusMessage::ReplyMessage || names.arguments().isEmpty())
            return owners;
        for (const QString& name : names.arguments().constFirst().toStringList()) {
            if (!name.startsWith(u':'))
                continue;
            const QDBusMessage process = call(bus, QStringLiteral("org.freedesktop.DBus"),
                                              QStringLiteral("GetConnectionUnixProcessID"), {name});
            if (process.type() == QDBusMessage::ReplyMessage && !process.arguments().isEmpty()
                && qint64(process.arguments().constFirst().toUInt()) == pid)
                owners << name;
        }
        return owners;
    }

    std::optional<Node> widget(qint64 pid, const QString& window, const QString& role, const QString& name) const
    {
        if (!connection_)
            return std::nullopt;
        for (const QString& owner : ownersOf(pid)) {
            for (const Node& top : children({owner, root()})) {
                if (text(top, QStringLiteral("GetName")) != window)
                    continue;
                // Breadth first through the window's widgets.
                std::vector<Node> queue{top};
                for (std::size_t i = 0; i < queue.size() && i < 5000; ++i) {
                    const Node node = queue[i];
                    if (text(node, QStringLiteral("GetName")) == name
                        && text(node, QStringLiteral("GetRoleName")) == role)
                        return node;
                    for (Node& child : children(node))
                        queue.push_back(std::move(child));
                }
            }
        }
        return std::nullopt;
    }

    // GetName (a property) or GetRoleName (a method) of `node`.
    QString text(const Node& node, const QString& what) const
    {
        const QString accessible = QStringLiteral("org.a11y.atspi.Accessible");
        const QDBusMessage reply =
            what == QLatin1String("GetName")
                ? call(node, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                       {accessible, QStringLiteral("Name")})
                : call(node, accessible, what);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        const QVariant value = reply.arguments().constFirst();
        return value.canConvert<QDBusVariant>() ? value.value<QDBusVariant>().variant().toString() : value.toString();
    }

    std::vector<Node> children(const Node& node) const
    {
        std::vector<Node> out;
        const QDBusMessage reply = call(node, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetChildren"));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return out;
        const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            Node child;
            QDBusObjectPath path;
            list.beginStructure();
            list >> child.owner >> path;
            list.endStructure();
            child.path = path.path();
            out.push_back(std::move(child));
        }
        list.endArray();
        return out;
    }

    // The widget's place on the screen.
    std::optional<QRect> extents(const Node& node) const
    {
        const QDBusMessage reply =
            call(node, QStringLiteral("org.a11y.atspi.Component"), QStringLiteral("GetExtents"), {0u});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return std::nullopt;
        const QDBusArgument box = reply.arguments().constFirst().value<QDBusArgument>();
        int x = 0, y = 0, width = 0, height = 0;
        box.beginStructure();
        box >> x >> y >> width >> height;
        box.endStructure();
        if (width <= 0 || height <= 0)
            return std::nullopt;
        return QRect(x, y, width, height);
    }

    std::unique_ptr<QDBusConnection> connection_;
    QString address_;
};
