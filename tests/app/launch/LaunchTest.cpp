// The Tavrino program itself: one instance per user, a quit while a large
// glossary is indexed, and the model fetch of the run command.

#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"
#include "support/FakeHttpServer.h"
#include "support/SpeechTestSupport.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

const QString kProgram = QStringLiteral(TAVRINO_BUILD_DIR "/src/app/Tavrino");

// A home of its own: settings, data, runtime folder, and no session or system
// bus, so nothing reaches the machine's keyring or logind.
struct Home {
    QTemporaryDir dir;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }
    QString runtime() const
    {
        const QString path = dir.filePath(QStringLiteral("runtime"));
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }
    QString defaultsFile() const { return dir.filePath(QStringLiteral("config/Tavrino/defaults.json")); }

    std::unique_ptr<QProcess> start(const QStringList& arguments = {}) const
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment());
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(kProgram, arguments);
        EXPECT_TRUE(process->waitForStarted(TestSupport::scaled(5000)));
        return process;
    }
};

// Collects a process's output until `text` appears; true when it did. The
// time is scaled: the program is slower in a build with sanitizers.
bool waitForOutput(QProcess& process, QByteArray& seen, const QByteArray& text, int timeoutMs = 20'000)
{
    return TestSupport::waitUntil(
        [&] {
            seen += process.readAll();
            return seen.contains(text);
        },
        TestSupport::scaled(timeoutMs));
}

void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(process.processId()), SIGTERM);
    if (!process.waitForFinished(TestSupport::scaled(15'000))) {
        process.kill();
        process.waitForFinished();
    }
}

TEST(Launch, ASecondStartHandsOverToTheFirstAndExits)
{
    Home home;
    auto first = home.start();
    QByteArray firstOut;
    ASSERT_TRUE(waitForOutput(*first, firstOut, "running")) << firstOut.toStdString();

    auto second = home.start();
    ASSERT_TRUE(second->waitForFinished(TestSupport::scaled(15'000)));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_FALSE(second->readAll().contains("running"));
    EXPECT_EQ(first->state(), QProcess::Running);

    // SIGTERM quits through the normal termination.
    stop(*first);
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);
}

TEST(Launch, QuittingWhileALargeGlossaryIsStillIndexedEndsCleanly)
{
    Home home;
    {
        DefaultsStore store(home.defaultsFile());
        MemorySecretStore secrets;
        AppSettings settings(&store, &secrets);
        Glossary glossary;
        for (int i = 0; i < 20'000; ++i)
            glossary.terms.append(GlossaryTerm(QStringLiteral("术语%1号").arg(i),
                                               {{QStringLiteral("en"), QStringLiteral("Term number %1").arg(i)}}));
        settings.setGlossary(glossary);
    }
    auto program = home.start();
    QByteArray out;
    ASSERT_TRUE(waitForOutput(*program, out, "running")) << out.toStdString();

    // At once, while the glossary is being decoded and indexed on workers.
    stop(*program);
    out += program->readAll();
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_FALSE(out.contains("destroying locked mutex")) << out.toStdString();
}

// scripts/fetch-model against a loopback server, which serves the files of a
// model hub below its address: in plain http on 127.0.0.1, or (with a
// certificate) in https on another loopback address, or as a web proxy whose
// tunnels to any host end at this server.
struct ModelServer {
    QTemporaryDir root;
    QProcess http;
    quint16 port = 0;
    QString host = QStringLiteral("127.0.0.1");
    QString scheme = QStringLiteral("http");

    bool start() { return start(QStringLiteral("plain"), host); }
    // `mode` as the mirror program takes it: plain, tls or proxy.
    bool start(const QString& mode, const QString& address, const QStringList& certificate = {})
    {
        host = address.contains(u':') ? QStringLiteral("[%1]").arg(address) : address;
        scheme = mode == u"tls" ? QStringLiteral("https") : QStringLiteral("http");
        // Port 0: the server picks a free port and names it in its first line.
        http.start(QStringLiteral("python3"),
                   QStringList{QStringLiteral("-u"),
                               TestSupport::sourcePath(QStringLiteral("tests/support/programs/model-mirror.py")),
                               root.path(), address, mode}
                       + certificate);
        QByteArray said;
        const bool up = http.waitForStarted() && TestSupport::waitUntil([&] {
            said += http.readAllStandardOutput();
            return said.contains('\n');
        }, 30'000);
        if (!up || !said.startsWith("port "))
            return false;
        port = quint16(said.mid(5, said.indexOf('\n') - 5).toUInt());
        return port != 0;
    }
    ~ModelServer()
    {
        http.kill();
        http.waitForFinished();
    }
    QString url() const { return QStringLiteral("%1://%2:%3/m").arg(scheme, host).arg(port); }

    // Serves only `files` (name, contents), as <url>/<repository>/resolve/<revision>/<name>.
    bool serve(const QString& repository, const QString& revision, const QList<std::pair<QString, QByteArray>>& files)
    {
        QDir(root.filePath(QStringLiteral("m"))).removeRecursively();
        const QString folder = root.filePath(QStringLiteral("m/%1/resolve/%2").arg(repository, revision));
        bool written = QDir().mkpath(folder);
        for (const auto& [name, bytes] : files)
            written = written && writeFile(QDir(folder).filePath(name), bytes);
        return written;
    }

    static bool writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
};

const QString kFetchModel = TestSupport::sourcePath(QStringLiteral("scripts/fetch-model"));

QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The fetch script in a tree of its own whose pin table pins the given files
// of a model, as in a checkout pinned to another model.
struct RepinnedScript {
    QTemporaryDir tree;

    QString path() const { return tree.filePath(QStringLiteral("scripts/fetch-model")); }

    bool pin(const QString& repository, const QString& revision, const QList<std::pair<QString, QByteArray>>& files)
    {
        QByteArray table = "# pinned for a test\n";
        for (const auto& [name, bytes] : files)
            table += QStringLiteral("model\t%1\t%2\t%3\t%4\t%5\thigh\n")
                         .arg(repository, revision, name)
                         .arg(bytes.size())
                         .arg(sha256(bytes))
                         .toUtf8();
        return QDir().mkpath(tree.filePath(QStringLiteral("scripts"))) && QFile::copy(kFetchModel, path())
               && QDir().mkpath(tree.filePath(QStringLiteral("resources")))
               && ModelServer::writeFile(tree.filePath(QStringLiteral("resources/model-pins.tsv")), table);
    }
};

// Runs the fetch script with `url` as the mirror and `environment` added to
// this process's environment, less any proxy of its own.
int fetch(const QString& models, const QString& url, QString* output = nullptr, const QString& script = kFetchModel,
          const QHash<QString, QString>& environment = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* proxy : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        env.remove(QString::fromLatin1(proxy));
    env.insert(QStringLiteral("TAVRINO_MODEL_URL"), url);
    for (auto it = environment.begin(); it != environment.end(); ++it)
        env.insert(it.key(), it.value());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(script, {models, QStringLiteral(TAVRINO_BUILD_DIR "/src/tools/model-check/tavrino-model-check")});
    p.waitForFinished(TestSupport::scaled(120'000));
    if (output)
        *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

bool noLeftovers(const QString& models)
{
    return QDir(models).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
        .filter(QStringLiteral(".fetch")).isEmpty();
}

// What the script says of its own: the lines that begin with its name.
QStringList saidLines(const QString& output)
{
    return output.split(u'\n').filter(QRegularExpression(QStringLiteral("^fetch-model: ")));
}

// The script's line for a fetched file that is not the pinned one.
QString mismatch(const QString& file, const QString& url, qint64 pinnedSize, const QString& pinnedSha256,
                 const QByteArray& got)
{
    return QStringLiteral("fetch-model: the recognition model's %1 from %2 does not match its pin (expected %3 bytes, "
                          "SHA-256 %4; got %5 bytes, SHA-256 %6); nothing was kept")
        .arg(file, url)
        .arg(pinnedSize)
        .arg(pinnedSha256)
        .arg(got.size())
        .arg(sha256(got));
}

// `file` as a pin of `bytes` names it.
QString mismatch(const QString& file, const QString& url, const QByteArray& pinned, const QByteArray& got)
{
    return mismatch(file, url, pinned.size(), sha256(pinned), got);
}

// Each file is fetched from the pinned revision and kept only when it has the
// pinned size and digest and the checker loads the model; one line names a
// file that differs, with what was pinned and what came.
TEST(FetchModel, KeepsOnlyAPinnedModelThatLoads)
{
    QTemporaryDir made;
    ASSERT_TRUE(SpeechTest::makeModelsFolder(made.path()));
    const QByteArray model = TestSupport::readFile(made.filePath(QStringLiteral("sense-voice/model.int8.onnx")));
    const QByteArray tokens = TestSupport::readFile(made.filePath(QStringLiteral("sense-voice/tokens.txt")));
    ASSERT_FALSE(model.isEmpty());
    ASSERT_FALSE(tokens.isEmpty());
    QByteArray otherBytes = model;
    otherBytes[otherBytes.size() / 2] = char(otherBytes[otherBytes.size() / 2] ^ 0x5a);
    const QByteArray notAModel = "not a model";
    const QString repository = QStringLiteral("tester/tiny-sense-voice");
    const QString revision = QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c");

    ModelServer server;
    ASSERT_TRUE(server.start());
    const QString at = QStringLiteral("%1/%2/resolve/%3/").arg(server.url(), repository, revision);

    const struct {
        const char* name;
        QByteArray pinnedModel;
        QString servedRevision;
        QByteArray servedModel, servedTokens;
        QString said;   // the script's one line (a prefix for a failed download); empty when kept
    } cases[] = {
        {"a model one byte longer than its pin", model, revision, model + '\0', tokens,
         mismatch(QStringLiteral("model.int8.onnx"), at + QStringLiteral("model.int8.onnx"), model, model + '\0')},
        {"a model of the pinned size with other bytes", model, revision, otherBytes, tokens,
         mismatch(QStringLiteral("model.int8.onnx"), at + QStringLiteral("model.int8.onnx"), model, otherBytes)},
        {"tokens that differ from their pin", model, revision, model, tokens + "x 99\n",
         mismatch(QStringLiteral("tokens.txt"), at + QStringLiteral("tokens.txt"), tokens, tokens + "x 99\n")},
        {"the files only on the moving branch", model, QStringLiteral("main"), model, tokens,
         QStringLiteral("fetch-model: could not fetch the recognition model's model.int8.onnx from %1: ")
             .arg(at + QStringLiteral("model.int8.onnx"))},
        {"pinned files the checker refuses", notAModel, revision, notAModel, tokens,
         QStringLiteral("fetch-model: the fetched model does not load; it was not kept")},
        {"the pinned model", model, revision, model, tokens, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RepinnedScript script;
        ASSERT_TRUE(script.pin(repository, revision,
                               {{QStringLiteral("model.int8.onnx"), c.pinnedModel}, {QStringLiteral("tokens.txt"), tokens}}));
        ASSERT_TRUE(server.serve(repository, c.servedRevision,
                                 {{QStringLiteral("model.int8.onnx"), c.servedModel},
                                  {QStringLiteral("tokens.txt"), c.servedTokens}}));
        QTemporaryDir home;
        const QString models = home.filePath(QStringLiteral("models"));
        const QString dest = models + QStringLiteral("/sense-voice");
        QString out;
        const int status = fetch(models, server.url(), &out, script.path());
        const QStringList said = saidLines(out);
        EXPECT_TRUE(noLeftovers(models)) << out.toStdString();
        if (c.said.isEmpty()) {
            EXPECT_EQ(status, 0) << out.toStdString();
            EXPECT_TRUE(said.isEmpty()) << out.toStdString();
            EXPECT_TRUE(out.contains(QStringLiteral("Fetching the recognition model")));
            EXPECT_TRUE(out.contains(QStringLiteral("The recognition model %1 at revision %2 is in %3")
                                         .arg(repository, revision, dest)))
                << out.toStdString();
            EXPECT_EQ(TestSupport::readFile(dest + QStringLiteral("/model.int8.onnx")), model);
            EXPECT_EQ(TestSupport::readFile(dest + QStringLiteral("/tokens.txt")), tokens);
            // Kept for later runs: nothing is fetched again.
            server.http.kill();
            server.http.waitForFinished();
            EXPECT_EQ(fetch(models, server.url(), &out, script.path()), 0) << out.toStdString();
            EXPECT_FALSE(out.contains(QStringLiteral("Fetching"))) << out.toStdString();
        } else {
            EXPECT_EQ(status, 1) << out.toStdString();
            ASSERT_EQ(said.size(), 1) << out.toStdString();
            EXPECT_TRUE(said.first().startsWith(c.said)) << out.toStdString();
            EXPECT_FALSE(QFile::exists(dest)) << out.toStdString();
        }
    }
}

// The script in the tree fetches the model its pin table names, at the pinned
// revision, and holds each file to that table's size and digest.
TEST(FetchModel, TheTreesPinTableDecidesWhatIsFetched)
{
    const SpeechTest::PinnedModel pinned = SpeechTest::pinnedModel();
    ASSERT_EQ(pinned.files.size(), 2);
    ModelServer server;
    ASSERT_TRUE(server.start());
    const QByteArray served = "a file served under the pinned model's name";
    ASSERT_TRUE(server.serve(pinned.repository, pinned.revision, {{pinned.files[0].name, served}}));
    QTemporaryDir home;
    const QString models = home.filePath(QStringLiteral("models"));
    QString out;
    EXPECT_EQ(fetch(models, server.url(), &out), 1) << out.toStdString();
    EXPECT_EQ(saidLines(out), QStringList{mismatch(pinned.files[0].name, pinned.addresses(server.url()).first(),
                                                   pinned.files[0].size, pinned.files[0].sha256, served)})
        << out.toStdString();
    EXPECT_FALSE(QFile::exists(models + QStringLiteral("/sense-voice")));
    EXPECT_TRUE(noLeftovers(models));
}

// A model already in the folder (from an earlier run, or put there by hand)
// was accepted then: it is kept as it is, whatever the pins say, and nothing
// is fetched.
TEST(FetchModel, AModelAlreadyInPlaceIsKeptAsItIs)
{
    QTemporaryDir home;
    const QString models = home.filePath(QStringLiteral("models"));
    const QString dest = models + QStringLiteral("/sense-voice");
    ASSERT_TRUE(QDir().mkpath(dest));
    ASSERT_TRUE(ModelServer::writeFile(dest + QStringLiteral("/model.int8.onnx"), "a model put here by hand"));
    ASSERT_TRUE(ModelServer::writeFile(dest + QStringLiteral("/tokens.txt"), "<unk> 0\n"));
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();   // nothing answers there now
    QString out;
    EXPECT_EQ(fetch(models, QStringLiteral("http://127.0.0.1:%1/m").arg(port), &out), 0) << out.toStdString();
    EXPECT_TRUE(out.isEmpty()) << out.toStdString();
    EXPECT_EQ(TestSupport::readFile(dest + QStringLiteral("/model.int8.onnx")), QByteArray("a model put here by hand"));
    EXPECT_EQ(TestSupport::readFile(dest + QStringLiteral("/tokens.txt")), QByteArray("<unk> 0\n"));
}

// A host that cannot be reached (here: nothing listens, and a name that does
// not resolve, as without a network) is said in one line of its own: which
// file of which model could not be fetched from where, in curl's words, and
// the model, its revision and both files' addresses (to fetch them on another
// machine) and where they go. A plain address elsewhere is refused.
TEST(FetchModel, NoNetworkOrAPlainAddressLeavesNothingBehind)
{
    const SpeechTest::PinnedModel pinned = SpeechTest::pinnedModel();
    ASSERT_EQ(pinned.files.size(), 2);
    QTemporaryDir home;
    const QString models = home.filePath(QStringLiteral("models"));
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();   // nothing answers there now
    const struct {
        const char* name;
        QString hub;
        QString why;   // in curl's words
    } cases[] = {
        {"nothing listens", QStringLiteral("http://127.0.0.1:%1/m").arg(port), QStringLiteral("port %1").arg(port)},
        {"a name that does not resolve", QStringLiteral("https://model-host.invalid"),
         QStringLiteral("Could not resolve host: model-host.invalid")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString out;
        EXPECT_EQ(fetch(models, c.hub, &out), 2) << out.toStdString();
        const QStringList lines = saidLines(out);
        ASSERT_EQ(lines.size(), 1) << out.toStdString();
        const QStringList addresses = pinned.addresses(c.hub);
        EXPECT_TRUE(lines.first().startsWith(
            QStringLiteral("fetch-model: could not fetch the recognition model's model.int8.onnx from %1: ")
                .arg(addresses[0])))
            << out.toStdString();
        for (const QString& named :
             {c.why, pinned.repository + QStringLiteral(" at revision ") + pinned.revision, addresses[0], addresses[1],
              models + QStringLiteral("/sense-voice")})
            EXPECT_TRUE(lines.first().contains(named)) << named.toStdString() << "\n" << out.toStdString();
        EXPECT_FALSE(QFile::exists(models + QStringLiteral("/sense-voice")));
        EXPECT_TRUE(noLeftovers(models));
    }

    QString out;
    EXPECT_EQ(fetch(models, QStringLiteral("http://example.org/m"), &out), 1);
    EXPECT_TRUE(out.contains(QStringLiteral("not https")));
    EXPECT_EQ(fetch(models, QStringLiteral("http://user@example.org/127.0.0.1/m"), &out), 1);
    EXPECT_TRUE(out.contains(QStringLiteral("not https")));
}

// Whether the model's host can be reached is the download's to find out:
// through the proxy that https_proxy names although this machine cannot
// resolve the host itself, and from a mirror at an IPv6 address, with or
// without a user part, the pinned model arrives.
TEST(FetchModel, TheDownloadItselfFindsOutWhetherTheHostCanBeReached)
{
    QTemporaryDir made;
    ASSERT_TRUE(SpeechTest::makeModelsFolder(made.path()));
    const QByteArray model = TestSupport::readFile(made.filePath(QStringLiteral("sense-voice/model.int8.onnx")));
    const QByteArray tokens = TestSupport::readFile(made.filePath(QStringLiteral("sense-voice/tokens.txt")));
    const QString repository = QStringLiteral("tester/tiny-sense-voice");
    const QString revision = QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c");
    const QList<std::pair<QString, QByteArray>> files{{QStringLiteral("model.int8.onnx"), model},
                                                      {QStringLiteral("tokens.txt"), tokens}};
    RepinnedScript script;
    ASSERT_TRUE(script.pin(repository, revision, files));

    // One certificate for the hub's name and the loopback addresses, which
    // curl is told to trust.
    QTemporaryDir certificates;
    const FakeHttpServer::Certificate certificate =
        FakeHttpServer::makeCertificate("DNS:model-hub.invalid,IP:::1,IP:127.0.0.1");
    const QString certificateFile = certificates.filePath(QStringLiteral("certificate.pem"));
    const QString keyFile = certificates.filePath(QStringLiteral("key.pem"));
    ASSERT_TRUE(ModelServer::writeFile(certificateFile, certificate.certificatePem));
    ASSERT_TRUE(ModelServer::writeFile(keyFile, certificate.keyPem));
    ModelServer proxy;
    ASSERT_TRUE(proxy.start(QStringLiteral("proxy"), QStringLiteral("127.0.0.1"), {certificateFile, keyFile}));
    ASSERT_TRUE(proxy.serve(repository, revision, files));
    ModelServer ipv6;
    if (!ipv6.start(QStringLiteral("tls"), QStringLiteral("::1"), {certificateFile, keyFile}))
        GTEST_SKIP() << "no IPv6 loopback here";
    ASSERT_TRUE(ipv6.serve(repository, revision, files));

    const QString proxyAddress = QStringLiteral("http://127.0.0.1:%1").arg(proxy.port);
    const struct {
        const char* name;
        QString hub;
        QHash<QString, QString> environment;
    } cases[] = {
        {"behind a proxy, with a hub name only the proxy resolves", QStringLiteral("https://model-hub.invalid/m"),
         {{QStringLiteral("https_proxy"), proxyAddress}}},
        {"the same proxy named in capitals", QStringLiteral("https://model-hub.invalid/m"),
         {{QStringLiteral("HTTPS_PROXY"), proxyAddress}}},
        {"a mirror at an IPv6 address", QStringLiteral("https://[::1]:%1/m").arg(ipv6.port), {}},
        {"a mirror address with a user part", QStringLiteral("https://mirror-user@[::1]:%1/m").arg(ipv6.port), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        const QString models = home.filePath(QStringLiteral("models"));
        const QString dest = models + QStringLiteral("/sense-voice");
        QHash<QString, QString> environment = c.environment;
        environment.insert(QStringLiteral("CURL_CA_BUNDLE"), certificateFile);
        QString out;
        EXPECT_EQ(fetch(models, c.hub, &out, script.path(), environment), 0) << out.toStdString();
        EXPECT_TRUE(saidLines(out).isEmpty()) << out.toStdString();
        EXPECT_EQ(TestSupport::readFile(dest + QStringLiteral("/model.int8.onnx")), model);
        EXPECT_EQ(TestSupport::readFile(dest + QStringLiteral("/tokens.txt")), tokens);
        EXPECT_TRUE(noLeftovers(models));
    }
    // The files came through the proxy's tunnels to the hub's name.
    QByteArray tunnels;
    const auto through = [&] { return tunnels.count("CONNECT model-hub.invalid:443\n"); };
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        tunnels += proxy.http.readAllStandardOutput();
        return through() >= 4;
    }));
    EXPECT_EQ(through(), 4) << tunnels.toStdString();
}

// The Commands section tells a user without a network which model to fetch
// from where: the pinned one.
TEST(FetchModel, TheReadmeNamesThePinnedModel)
{
    const SpeechTest::PinnedModel pinned = SpeechTest::pinnedModel();
    ASSERT_EQ(pinned.files.size(), 2);
    const QString readme = QString::fromUtf8(TestSupport::readFile(TestSupport::sourcePath(QStringLiteral("README.md"))));
    for (const QString& named : {pinned.repository, pinned.revision, pinned.addresses().first()})
        EXPECT_TRUE(readme.contains(named)) << named.toStdString();
}

} // namespace
