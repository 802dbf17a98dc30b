/*
 * Plays the manager's side of a desktop session inside the test process, driven by Qt socket
 * notifiers instead of a loop of its own. A readable listening socket leads to accept(), a
 * readable client socket to process(), which lets libICE dispatch messages into the static
 * callbacks below. Those callbacks find their state through the data pointer given to libSM: the
 * manager for the opening hook, the client record for the rest. logout() only sends requests; the
 * answers return through the event loop, so the test must keep it running.
 */
#include "FakeSessionManager.h"

#include <QSocketNotifier>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <cstdlib>

// One accepted connection, allocated on the heap because libSM's callbacks and the notifier's
// lambda keep its raw pointer. It is freed by drop() or the manager's destructor.
struct FakeSessionManager::Client {
    FakeSessionManager* manager = nullptr;
    IceConn ice = nullptr;
    // Null until newClient() runs, so a connection that never opened the session protocol has
    // nothing for SmsCleanUp.
    SmsConn sms = nullptr;
    QSocketNotifier* notifier = nullptr;
    bool registered = false;
    bool closed = false;   // the client said goodbye; dropped once its message is handled
};

struct FakeSessionManagerCallbacks {
    using Client = FakeSessionManager::Client;

    static Status registerClient(SmsConn sms, SmPointer data, char* previousId)
    {
        auto* client = static_cast<Client*>(data);
        // The callback owns this string, null when the client has no earlier id. It is not looked
        // up: a fresh id is handed out either way.
        std::free(previousId);
        char* id = SmsGenerateClientID(sms);
        const Status ok = SmsRegisterClientReply(sms, id);
        std::free(id);
        client->registered = ok != 0;
        return ok;
    }
    // Interaction is granted at once, with no queue between clients.
    static void interactRequest(SmsConn sms, SmPointer, int) { SmsInteract(sms); }
    static void interactDone(SmsConn, SmPointer, Bool) {}
    // A client's own wish for a save is ignored; a save round starts only from logout().
    static void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
    static void phase2Request(SmsConn sms, SmPointer) { SmsSaveYourselfPhase2(sms); }
    static void saveYourselfDone(SmsConn, SmPointer data, Bool success)
    {
        static_cast<Client*>(data)->manager->answered(success != 0);
    }
    static void closeConnection(SmsConn, SmPointer data, int count, char** reasons)
    {
        SmFreeReasons(count, reasons);
        // Only marked here, because libICE is still dispatching on this connection; process()
        // drops the client after IceProcessMessages returns.
        static_cast<Client*>(data)->closed = true;
    }
    static void setProperties(SmsConn, SmPointer, int count, SmProp** props)
    {
        // libSM passes ownership of the properties and of the array holding them, so both are
        // freed though nothing is read.
        for (int i = 0; i < count; ++i)
            SmFreeProperty(props[i]);
        std::free(props);
    }
    static void deleteProperties(SmsConn, SmPointer, int count, char** names)
    {
        for (int i = 0; i < count; ++i)
            std::free(names[i]);
        std::free(names);
    }
    static void getProperties(SmsConn sms, SmPointer) { SmsReturnProperties(sms, 0, nullptr); }

    // libSM's "a client has opened the protocol" hook: `data` is the manager.
    static Status newClient(SmsConn sms, SmPointer data, unsigned long* mask, SmsCallbacks* callbacks, char**)
    {
        auto* manager = static_cast<FakeSessionManager*>(data);
        Client* client = nullptr;
        // libSM supplies just its own connection here, so the record made by accept() is found by
        // the ICE connection both share. Returning 0 refuses the client.
        for (Client* c : manager->clients_)
            if (c->ice == SmsGetIceConnection(sms))
                client = c;
        if (!client)
            return 0;
        client->sms = sms;
        *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
                | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
                | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask
                | SmsGetPropertiesProcMask;
        // Each callback set here needs its bit in the mask above; add or remove the two together.
        callbacks->register_client = {registerClient, client};
        callbacks->interact_request = {interactRequest, client};
        callbacks->interact_done = {interactDone, client};
        callbacks->save_yourself_request = {saveYourselfRequest, client};
        callbacks->save_yourself_phase2_request = {phase2Request, client};
        callbacks->save_yourself_done = {saveYourselfDone, client};
        callbacks->close_connection = {closeConnection, client};
        callbacks->set_properties = {setProperties, client};
        callbacks->delete_properties = {deleteProperties, client};
        callbacks->get_properties = {getProperties, client};
        return 1;
    }

    // Only programs of this machine's user reach the test's own socket.
    static Bool anyHost(char*) { return True; }
    // libICE's own handler ends the process when a client goes away.
    static void ioError(IceConn) {}
};

FakeSessionManager::FakeSessionManager()
{
    // This handler is process-wide. Since it returns, a broken connection shows up as a failed
    // status in process(), which then drops the client.
    IceSetIOErrorHandler(FakeSessionManagerCallbacks::ioError);
    char error[256] = {};
    if (!SmsInitialize("Tavrino tests", "1.0", FakeSessionManagerCallbacks::newClient, this,
                       FakeSessionManagerCallbacks::anyHost, sizeof error, error)) {
        error_ = QStringLiteral("SmsInitialize: ") + QString::fromLocal8Bit(error);
        return;
    }
    IceListenObj* objects = nullptr;
    if (!IceListenForConnections(&listenCount_, &objects, sizeof error, error)) {
        error_ = QStringLiteral("IceListenForConnections: ") + QString::fromLocal8Bit(error);
        return;
    }
    listenObjects_ = objects;
    for (int i = 0; i < listenCount_; ++i) {
        // ICE authenticates the connection itself separately from the session protocol, so the
        // hook given to SmsInitialize does not cover this step.
        IceSetHostBasedAuthProc(objects[i], FakeSessionManagerCallbacks::anyHost);
        auto* notifier = new QSocketNotifier(IceGetListenConnectionNumber(objects[i]), QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, i] { accept(i); });
        listeners_ << notifier;
    }
    char* ids = IceComposeNetworkIdList(listenCount_, objects);
    address_ = QString::fromLocal8Bit(ids);
    std::free(ids);
}

FakeSessionManager::~FakeSessionManager()
{
    for (Client* client : std::as_const(clients_)) {
        // The notifier goes before its descriptor is closed, and the session layer before the ICE
        // connection it rests on.
        delete client->notifier;
        if (client->sms)
            SmsCleanUp(client->sms);
        // Without this, IceCloseConnection may negotiate the shutdown with the peer instead of
        // closing at once.
        IceSetShutdownNegotiation(client->ice, False);
        IceCloseConnection(client->ice);
        delete client;
    }
    qDeleteAll(listeners_);
    if (listenObjects_)
        IceFreeListenObjs(listenCount_, static_cast<IceListenObj*>(listenObjects_));
}

void FakeSessionManager::accept(int index)
{
    IceAcceptStatus status = IceAcceptSuccess;
    IceConn ice = IceAcceptConnection(static_cast<IceListenObj*>(listenObjects_)[index], &status);
    if (!ice || status != IceAcceptSuccess)
        return;
    // The handshake is still pending here; later process() calls carry it on. clients() therefore
    // counts a connection before it has registered.
    auto* client = new Client{this, ice, nullptr, nullptr, false, false};
    client->notifier = new QSocketNotifier(IceConnectionNumber(ice), QSocketNotifier::Read, this);
    connect(client->notifier, &QSocketNotifier::activated, this, [this, client] { process(client); });
    clients_ << client;
}

void FakeSessionManager::process(Client* client)
{
    const IceProcessMessagesStatus status = IceProcessMessages(client->ice, nullptr, nullptr);
    if (status == IceProcessMessagesConnectionClosed)
        client->ice = nullptr;   // libICE has freed it
    if (!client->ice || client->closed || status != IceProcessMessagesSuccess
        || IceConnectionStatus(client->ice) == IceConnectRejected)
        drop(client);
}

void FakeSessionManager::drop(Client* client)
{
    if (!clients_.removeOne(client))
        return;
    // drop() runs inside this notifier's own activated signal, so the notifier is silenced now and
    // deleted later, once the emission is over.
    client->notifier->setEnabled(false);
    client->notifier->deleteLater();
    if (client->sms)
        SmsCleanUp(client->sms);
    if (client->ice) {
        IceSetShutdownNegotiation(client->ice, False);
        IceCloseConnection(client->ice);
    }
    delete client;
}

void FakeSessionManager::logout(Finish finish)
{
    // The outcome and counters are set before any request goes out, so answers count towards this
    // round. With no registered client nothing is sent and saved() stays 0.
    finish_ = finish;
    saved_ = failed_ = 0;
    for (Client* client : std::as_const(clients_))
        if (client->registered)
            SmsSaveYourself(client->sms, SmSaveBoth, True, SmInteractStyleAny, False);
}

void FakeSessionManager::answered(bool success)
{
    ++saved_;
    if (!success)
        ++failed_;
    int registered = 0;
    for (Client* client : std::as_const(clients_))
        registered += client->registered ? 1 : 0;
    // With two registered clients, the first answer gives 1 < 2 and waits; the second gives 2 and
    // releases both. A failed save counts as an answer too and does not change the outcome.
    if (saved_ < registered)
        return;
    for (Client* client : std::as_const(clients_)) {
        if (!client->registered)
            continue;
        if (finish_ == Finish::die)
            SmsDie(client->sms);
        else
            SmsShutdownCancelled(client->sms);
    }
}

void FakeSessionManager::ping()
{
    for (Client* client : std::as_const(clients_)) {
        if (!client->ice)
            continue;
        // libICE takes a plain function pointer, so the lambda captures nothing and gets the
        // manager as data. Replies add up over calls; logout() does not reset them.
        IcePing(
            client->ice, [](IceConn, IcePointer data) { ++static_cast<FakeSessionManager*>(data)->pongs_; }, this);
        IceFlush(client->ice);
    }
}
