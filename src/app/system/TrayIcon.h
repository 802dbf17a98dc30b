#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>
#include <optional>

// The application's item in the desktop's status area: a caption-bubble icon,
// filled while recognition runs, and a menu rebuilt each time it opens.
class TrayIcon final : public QObject {
    Q_OBJECT
public:
    struct Actions {
        std::function<bool()> running;
        std::function<std::optional<QString>()> hint;
        std::function<void()> start;
        std::function<void()> pause;
        std::function<QString()> interfaceLanguage;   // stored code, "" = follow the system
        std::function<void(const QString&)> setInterfaceLanguage;
        std::function<void()> quit;
    };

    explicit TrayIcon(Actions actions, QObject* parent = nullptr);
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
    Actions actions_;
    std::unique_ptr<QMenu> menu_;
    QSystemTrayIcon tray_;
    bool running_ = false;
};
