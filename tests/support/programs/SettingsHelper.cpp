// A second process for the settings tests.
//   settings_helper write <defaults.json>   assigns a known set of values
//   settings_helper dump <defaults.json>    prints the loaded values as JSON
//   settings_helper keychain <service>      stores, reads back and removes a secret in the keychain
//   settings_helper account-seed <folder>   a signed-in operator in the official mode, secrets in the keychain
//   settings_helper account-run <folder>    the account side for ten minutes on a manual clock
//                                           (longer while <folder>/hold is there)
//   settings_helper account-dump <folder>   prints what the keychain and the defaults file hold
//   settings_helper program-seed <folder> <gateway>   the same for the program itself: its keychain
//                                           service, two rooms, the custom gateway address
//   settings_helper program-dump <folder>   prints what the program's keychain items and defaults hold
//   settings_helper unlock <password>       unlocks the running gnome-keyring's login collection
#include "base/Json.h"
#include "cloud/AccountService.h"
#include "control/AppLifecycle.h"
#include "control/SettingsReactions.h"
#include "control/KeepAwakePort.h"
#include "flow/SubtitleHub.h"
#include "net/HttpClient.h"
#include "platform/KeychainSecretStore.h"
#include "settings/AppSettings.h"
#include "control/StorageTrouble.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>

#include <cstdio>

namespace {

int write(const QString& path)
{
    DefaultsStore store(path);
    MemorySecretStore secrets;
    AppSettings s(&store, &secrets);
    s.setLowPower(true);
    s.setInputChannel(3);
    s.setSoftSegment(2.5);
    s.setObsPort(9123);
    s.setPublicMode(PublicMode::named);
    s.setInputDeviceUID(QStringLiteral("usb-mixer"));
    s.setMainLanguage(QStringLiteral("sv"));
    s.setTargets({TargetLang::en, TargetLang::ja});
    SubtitleStyle style;
    style.fontSize = 72;
    style.textColor = RGBA{0.25, 0.5, 0.75, 0.9};
    s.setStyle(style);
    InputTrack track;
    track.name = QStringLiteral("嘉宾");
    track.channel = 2;
    s.setExtraTracks({track});
    s.setAccessKey(QStringLiteral("abcdefghjk"));
    store.flush();
    return store.writeError().isEmpty() ? 0 : 1;
}

int dump(const QString& path)
{
    DefaultsStore store(path);
    MemorySecretStore secrets;
    AppSettings s(&store, &secrets);
    const Json::Value out = Json::Value::object({
        {"lowPower", s.lowPower()},
        {"inputChannel", s.inputChannel()},
        {"softSegment", s.softSegment()},
        {"obsPort", s.obsPort()},
        {"publicMode", PublicModes::rawValue(s.publicMode())},
        {"inputDeviceUID", s.inputDeviceUID().value_or(QStringLiteral("<none>"))},
        {"mainLanguage", s.mainLanguage()},
        {"targets", TargetLang::listToJson(s.targets())},
        {"style", s.style().toJson()},
        {"extraTracks", Json::Value::array({s.extraTracks().value(0).toJson()})},
        {"accessKey", s.accessKey()},
        {"displays", s.displays().size()},
    });
    std::fputs(Json::write(out).constData(), stdout);
    return 0;
}

// Waits here for the answer of a read (this program has nothing else to do meanwhile).
SecretStore::ReadResult readNow(SecretStore& store, const QString& key)
{
    SecretStore::ReadResult result;
    QEventLoop loop;
    bool done = false;
    store.read(key, &loop, [&](const SecretStore::ReadResult& r) {
        result = r;
        done = true;
        loop.quit();
    });
    if (!done)
        loop.exec();
    return result;
}

// Waits here until the store's writes are carried out; false after `timeoutMs`.
bool written(SecretStore& store, int timeoutMs)
{
    QEventLoop loop;
    bool done = false;
    store.whenWritten(&loop, [&] {
        done = true;
        loop.quit();
    });
    if (!done) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done;
}

// Prints one line per step: "write ok", "read <status> <value>", "remove ok", "read <status>".
int keychain(const QString& service)
{
    const char* names[] = {"found", "not-found", "failed"};
    {
        KeychainSecretStore store(service);
        QObject::connect(&store, &SecretStore::failed, [](const QString& m) {
            std::printf("failure %s\n", qPrintable(m));
        });
        store.write(QStringLiteral("tunnelToken"), QStringLiteral("tok-秘密-123"));
        std::printf("write %s\n", written(store, 10000) ? "ok" : "timeout");
    }
    KeychainSecretStore again(service);
    auto r = readNow(again, QStringLiteral("tunnelToken"));
    std::printf("read %s %s\n", names[int(r.status)], qPrintable(r.value));
    again.remove(QStringLiteral("tunnelToken"));
    std::printf("remove %s\n", written(again, 10000) ? "ok" : "timeout");
    r = readNow(again, QStringLiteral("tunnelToken"));
    std::printf("read %s %s\n", names[int(r.status)], qPrintable(r.error));
    return 0;
}

const QString kService = QStringLiteral("Tavrino.test");
const QStringList kSecretKeys = {QStringLiteral("refreshToken"), QStringLiteral("deviceId"),
                                 QStringLiteral("officialToken"), QStringLiteral("cloudRoom.room-a.proofKey")};

Brand unreachableService()
{
    Brand brand;
    brand.accountURL = QStringLiteral("http://127.0.0.1:9");   // nothing answers there
    return brand;
}

// "room-a": its key "key-a", its proof key "proof-a".
CloudRoom seededRoom(const QString& id)
{
    const QString letter = id.section(u'-', 1);
    CloudRoom room;
    room.id = id;
    room.name = QStringLiteral("Keynote");
    room.hostname = id + QStringLiteral(".rooms.example");
    room.key = QStringLiteral("key-") + letter;
    room.startsAt = QStringLiteral("2026-01-01T00:00:00Z");
    room.expiresAt = QStringLiteral("2099-01-01T00:00:00Z");
    room.proofKey = QStringLiteral("proof-") + letter;
    return room;
}

// A signed-in operator in the official mode: the token, the rooms (the first
// one active) and the account's secrets in the keychain service `service`.
int seed(const QString& folder, const QString& service, const QStringList& rooms, const QString& gateway)
{
    DefaultsStore store(folder + QStringLiteral("/defaults.json"));
    KeychainSecretStore secrets(service);
    {
        AppSettings s(&store, &secrets);
        s.setPublicMode(PublicMode::official);
        s.setOfficialToken(QStringLiteral("official-token-1"));
        QList<CloudRoom> list;
        for (const QString& id : rooms)
            list << seededRoom(id);
        s.setCloudRooms(list);
        s.setActiveCloudRoomID(rooms.first());
        if (!gateway.isEmpty())
            s.setCloudCustomURL(gateway);
    }
    store.setValue(QStringLiteral("account.user"), QJsonObject{{"id", "u-1"}, {"email", "op@example.org"},
                                                               {"provider", "email"}, {"created", "2026-01-01"}});
    store.setValue(QStringLiteral("account.wallet"),
                   QJsonObject{{"freeUnits", 600}, {"paidUnits", 0}, {"totalUnits", 600}});
    secrets.write(QStringLiteral("refreshToken"), QStringLiteral("refresh-1"));
    secrets.write(QStringLiteral("deviceId"), QStringLiteral("device-1"));
    store.flush();
    std::printf("seeded %s\n", written(secrets, 10000) ? "ok" : "timeout");
    return 0;
}

// Prints the keychain's items and what the defaults file holds for them.
int dumpAccount(const QString& folder, const QString& service, const QStringList& secretKeys,
                const QStringList& defaultsKeys)
{
    DefaultsStore store(folder + QStringLiteral("/defaults.json"));
    KeychainSecretStore secrets(service);
    const char* names[] = {"found", "not-found", "failed"};
    for (const QString& key : secretKeys) {
        const auto r = readNow(secrets, key);
        std::printf("%s %s %s\n", qPrintable(key), names[int(r.status)], qPrintable(r.value));
    }
    for (const QString& key : defaultsKeys) {
        const auto v = store.value(key);
        std::printf("%s %s\n", qPrintable(key), v ? Json::write(Json::Value::fromQt(*v)).constData() : "<none>");
    }
    return 0;
}

int accountSeed(const QString& folder)
{
    return seed(folder, kService, {QStringLiteral("room-a")}, {});
}

int accountDump(const QString& folder)
{
    return dumpAccount(folder, kService, kSecretKeys,
                       {QStringLiteral("account.user"), QStringLiteral("cloudRooms"),
                        QStringLiteral("activeCloudRoomID"), QStringLiteral("publicMode")});
}

// The program's own keychain service (see main.cpp).
const QString kProgramService = QStringLiteral("Tavrino.settings");

int programSeed(const QString& folder, const QString& gateway)
{
    return seed(folder, kProgramService, {QStringLiteral("room-a"), QStringLiteral("room-b")}, gateway);
}

int programDump(const QString& folder)
{
    return dumpAccount(folder, kProgramService,
                       {QStringLiteral("refreshToken"), QStringLiteral("deviceId"), QStringLiteral("officialToken"),
                        QStringLiteral("cloudRoom.room-a.proofKey"), QStringLiteral("cloudRoom.room-b.proofKey")},
                       {QStringLiteral("account.user"), QStringLiteral("account.wallet"), QStringLiteral("cloudRooms"),
                        QStringLiteral("activeCloudRoomID"), QStringLiteral("publicMode"),
                        QStringLiteral("cloudCustomURL")});
}

class NoKeepAwake final : public KeepAwakePort {
public:
    void hold(const QString&) override {}
    void release() override {}
};

// The account side as the controller wires it, ten minutes on a manual clock
// (10 ms of real time a second, so the keychain's answers come in between).
// Prints each change of the status line with the second it came at, then the
// state it ends in.
int accountRun(const QString& folder)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);   // each line as it comes, for a script that waits on one
    ManualClock clock;
    DefaultsStore store(folder + QStringLiteral("/defaults.json"), nullptr, clock);
    KeychainSecretStore secrets(kService, nullptr, clock);
    // The manual clock runs a hundred times faster than the real one: five
    // minutes of it give the keychain 3 s of real time, so a slow answer on a
    // busy machine (at a load of 35 one took more than 0.6 s) is not taken
    // for none.
    secrets.setReadTimeout(300'000);
    AppSettings settings(&store, &secrets);
    HttpClient http(clock);
    AccountService account(http, secrets, store, unreachableService(), clock);
    SubtitleHub hub(clock);
    NoKeepAwake awake;
    AppLifecycle life(settings, hub, awake, clock);
    StorageTrouble trouble(settings);
    trouble.watch(account);
    int restarts = 0;
    life.setAccountSteps({[&] { return account.isSignedIn(); }, [] { return true; }, [&] { ++restarts; },
                          [&] { return account.isRestoring(); }});
    SettingsReactions::Reactions r;
    r.accountCheck = [&] { life.officialAccountCheck(); };
    SettingsReactions reactions(settings, hub, r, {[&] { return account.userID(); }, {}}, clock);
    QObject::connect(&account, &AccountServicePort::userChanged, &reactions,
                     [&] { reactions.accountUserChanged(account.userID()); });
    QObject::connect(&account, &AccountServicePort::restored, &reactions, [&] { reactions.accountRestored(); });
    QObject::connect(&trouble, &StorageTrouble::changed, [&] {
        std::printf("line %s at %lld s\n", trouble.text().isEmpty() ? "cleared" : "shown",
                    (clock.nowMs() - 1'000'000) / 1000);
    });
    std::printf("start %s %s\n", account.isRestoring() ? "restoring" : "decided",
                trouble.text().isEmpty() ? "clear" : "shown");
    // "<folder>/ready" once every secret has been answered and the account restored.
    bool ready = false;
    auto noteReady = [&] {
        if (ready || settings.secretsPending() || account.isRestoring())
            return;
        ready = true;
        QFile marker(folder + QStringLiteral("/ready"));
        marker.open(QIODevice::WriteOnly);
    };
    // "<folder>/hold", while it is there, keeps the run going past its ten
    // minutes (for an hour at most): a script on a busy machine may need
    // longer to do what the run is to see.
    const QString hold = folder + QStringLiteral("/hold");
    for (int second = 0; second < 600 || (second < 3600 && QFile::exists(hold)); ++second) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
        clock.advance(1000);
        noteReady();
        // Once a minute the access token is asked for, as the cloud corrector does.
        if (second % 60 == 30)
            account.validAccessToken([](const std::optional<QString>&) {});
    }
    QStringList rooms;
    for (const CloudRoom& room : settings.cloudRooms())
        rooms << room.id + u':' + room.proofKey.value_or(QStringLiteral("<no key>"));
    std::printf("end %s user %s official %s rooms %s active %s\n", account.isSignedIn() ? "signed-in" : "signed-out",
                qPrintable(account.userID().value_or(QStringLiteral("<none>"))),
                qPrintable(settings.officialToken().isEmpty() ? QStringLiteral("<empty>") : settings.officialToken()),
                qPrintable(rooms.join(u',')),
                qPrintable(settings.activeCloudRoomID().value_or(QStringLiteral("<none>"))));
    store.flush();
    written(secrets, 5000);
    return 0;
}

// gnome-keyring's way to unlock a collection without a prompt: the password
// goes as a Secret Service secret ("plain" session) to its internal interface.
struct PlainSecret {
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};

QDBusArgument& operator<<(QDBusArgument& out, const PlainSecret& s)
{
    out.beginStructure();
    out << s.session << s.parameters << s.value << s.contentType;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, PlainSecret& s)
{
    in.beginStructure();
    in >> s.session >> s.parameters >> s.value >> s.contentType;
    in.endStructure();
    return in;
}

int unlock(const QString& password)
{
    qDBusRegisterMetaType<PlainSecret>();
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString name = QStringLiteral("org.freedesktop.secrets");
    QDBusInterface service(name, QStringLiteral("/org/freedesktop/secrets"),
                           QStringLiteral("org.freedesktop.Secret.Service"), bus);
    const QDBusMessage opened = service.call(QStringLiteral("OpenSession"), QStringLiteral("plain"),
                                             QVariant::fromValue(QDBusVariant(QString())));
    if (opened.type() != QDBusMessage::ReplyMessage || opened.arguments().size() != 2) {
        std::printf("unlock failed: %s\n", qPrintable(opened.errorMessage()));
        return 1;
    }
    const PlainSecret secret{opened.arguments().at(1).value<QDBusObjectPath>(), {}, password.toUtf8(),
                             QStringLiteral("text/plain")};
    QDBusInterface internal(name, QStringLiteral("/org/freedesktop/secrets"),
                            QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"), bus);
    const QDBusMessage done = internal.call(QStringLiteral("UnlockWithMasterPassword"),
                                            QVariant::fromValue(QDBusObjectPath(QStringLiteral(
                                                "/org/freedesktop/secrets/collection/login"))),
                                            QVariant::fromValue(secret));
    std::printf("unlock %s\n", done.type() == QDBusMessage::ReplyMessage ? "ok" : qPrintable(done.errorMessage()));
    return done.type() == QDBusMessage::ReplyMessage ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == u"program-seed")
        return programSeed(args[2], args[3]);
    if (args.size() != 3)
        return 2;
    if (args[1] == u"write")
        return write(args[2]);
    if (args[1] == u"dump")
        return dump(args[2]);
    if (args[1] == u"keychain")
        return keychain(args[2]);
    if (args[1] == u"account-seed")
        return accountSeed(args[2]);
    if (args[1] == u"account-run")
        return accountRun(args[2]);
    if (args[1] == u"account-dump")
        return accountDump(args[2]);
    if (args[1] == u"program-dump")
        return programDump(args[2]);
    if (args[1] == u"unlock")
        return unlock(args[2]);
    return 2;
}
