// A second process for the settings tests.
//   settings_helper write <defaults.json>   assigns a known set of values
//   settings_helper dump <defaults.json>    prints the loaded values as JSON
//   settings_helper keychain <service>      stores, reads back and removes a secret in the keychain
#include "base/Json.h"
#include "platform/KeychainSecretStore.h"
#include "settings/AppSettings.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>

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
        std::printf("write %s\n", store.waitForPendingWrites(10000) ? "ok" : "timeout");
    }
    KeychainSecretStore again(service);
    auto r = readNow(again, QStringLiteral("tunnelToken"));
    std::printf("read %s %s\n", names[int(r.status)], qPrintable(r.value));
    again.remove(QStringLiteral("tunnelToken"));
    std::printf("remove %s\n", again.waitForPendingWrites(10000) ? "ok" : "timeout");
    r = readNow(again, QStringLiteral("tunnelToken"));
    std::printf("read %s %s\n", names[int(r.status)], qPrintable(r.error));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    if (args[1] == u"write")
        return write(args[2]);
    if (args[1] == u"dump")
        return dump(args[2]);
    if (args[1] == u"keychain")
        return keychain(args[2]);
    return 2;
}
