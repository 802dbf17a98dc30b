#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>

// The application's item in the desktop's status area: a caption-bubble icon,
// filled while recognition runs, and a menu rebuilt each time it opens.
class TrayIcon final : public QObject {
    Q_OBJECT
public:
    // Empties the menu and fills it from the current state.
    using MenuBuilder = std::function<void(QMenu&)>;

    explicit TrayIcon(MenuBuilder buildMenu, QObject* parent = nullptr);
    ~TrayIcon() override;

    // Shows the item (when the desktop has a status area).
    void show();
    void setRunning(bool running);
    bool showsRunning() const { return running_; }

    // The menu as it is built when it opens; tests and screenshots use it.
    QMenu* menu() { return menu_.get(); }
    void rebuildMenu();

    // The two icons, drawn for the given pixel size.
    static QIcon icon(bool running);

private:
    MenuBuilder buildMenu_;
    std::unique_ptr<QMenu> menu_;
    QSystemTrayIcon tray_;
    bool running_ = false;
};
