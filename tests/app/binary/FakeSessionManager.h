#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QSocketNotifier;

// An X session manager (XSMP over ICE) of the test's own, as a desktop's
// session runs one: a program started with `address()` in SESSION_MANAGER
// registers with it, and the test ends the session the way a logout does
// (save yourself for shutdown, then die) or cancels the logout after the save.
class FakeSessionManager : public QObject {
    Q_OBJECT
public:
    FakeSessionManager();
    ~FakeSessionManager() override;

    // Empty when the manager could not listen; then error() says why.
    QString address() const { return address_; }
    QString error() const { return error_; }

    int clients() const { return int(clients_.size()); }
    // Clients that answered the last save request, and how.
    int saved() const { return saved_; }
    bool allSavedWell() const { return failed_ == 0; }

    // A logout: every client is asked to save for shutdown; once all have
    // answered, `finish` decides: die (the session ends) or cancel.
    enum class Finish { die, cancel };
    void logout(Finish finish);

    // Pings every client over its connection; pongs() counts the replies.
    // A client answers in turn, so a reply shows it has handled every
    // message sent to it before the ping.
    void ping();
    int pongs() const { return pongs_; }

    struct Client;

private:
    void accept(int index);
    void process(Client* client);
    void drop(Client* client);
    void answered(bool success);

    QString address_;
    QString error_;
    int listenCount_ = 0;
    void* listenObjects_ = nullptr;
    QList<QSocketNotifier*> listeners_;
    QList<Client*> clients_;
    int saved_ = 0;
    int failed_ = 0;
    int pongs_ = 0;
    Finish finish_ = Finish::die;

    friend struct FakeSessionManagerCallbacks;
};
