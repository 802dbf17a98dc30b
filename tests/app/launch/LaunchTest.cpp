// The Tavrino program itself: one instance per user, a quit while a large
// glossary is indexed, and the model fetch of the run command.

#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"
#include "support/SpeechTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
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

// scripts/fetch-model against a loopback server.
struct ModelServer {
    QTemporaryDir root;
    QProcess http;
    quint16 port = 0;

    bool start()
    {
        // Port 0: the server picks a free port and names it in its first line.
        http.setWorkingDirectory(root.path());
        http.start(QStringLiteral("python3"), {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                                              QStringLiteral("0"), QStringLiteral("--bind"),
                                              QStringLiteral("127.0.0.1")});
        QByteArray said;
        const bool up = http.waitForStarted() && TestSupport::waitUntil([&] {
            said += http.readAllStandardOutput();
            return said.contains("port ");
        }, 30'000);
        if (!up)
            return false;
        const QByteArray after = said.mid(said.indexOf("port ") + 5);
        port = quint16(after.left(after.indexOf(' ')).toUInt());
        return port != 0;
    }
    ~ModelServer()
    {
        http.kill();
        http.waitForFinished();
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/m").arg(port); }
};

int fetch(const QString& models, const QString& url, QString* output = nullptr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAVRINO_MODEL_URL"), url);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(TestSupport::sourcePath(QStringLiteral("scripts/fetch-model")),
            {models, QStringLiteral(TAVRINO_BUILD_DIR "/src/tools/model-check/tavrino-model-check")});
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

TEST(FetchModel, KeepsOnlyAModelThatLoads)
{
    ModelServer server;
    ASSERT_TRUE(server.start());
    QDir(server.root.path()).mkpath(QStringLiteral("m"));

    // A damaged model is fetched but not kept.
    QFile bad(server.root.filePath(QStringLiteral("m/model.int8.onnx")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a model");
    bad.close();
    QFile tokens(server.root.filePath(QStringLiteral("m/tokens.txt")));
    ASSERT_TRUE(tokens.open(QIODevice::WriteOnly));
    tokens.write("<unk> 0\n");
    tokens.close();
    QTemporaryDir home;
    const QString models = home.filePath(QStringLiteral("models"));
    QString out;
    EXPECT_NE(fetch(models, server.url(), &out), 0) << out.toStdString();
    EXPECT_FALSE(QFile::exists(models + QStringLiteral("/sense-voice/model.int8.onnx")));
    EXPECT_TRUE(noLeftovers(models));

    // The tiny model loads: it is kept, with a progress line on the way.
    QTemporaryDir made;
    ASSERT_TRUE(SpeechTest::makeModelsFolder(made.path()));
    for (const QString& f : {QStringLiteral("model.int8.onnx"), QStringLiteral("tokens.txt")}) {
        QFile::remove(server.root.filePath(QStringLiteral("m/") + f));
        QString source = made.filePath(QStringLiteral("sense-voice/") + f);
        if (!QFile::exists(source))
            source = made.filePath(QStringLiteral("sense-voice/model.onnx"));
        ASSERT_TRUE(QFile::copy(source, server.root.filePath(QStringLiteral("m/") + f))) << f.toStdString();
    }
    EXPECT_EQ(fetch(models, server.url(), &out), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Fetching the recognition model")));
    EXPECT_TRUE(QFile::exists(models + QStringLiteral("/sense-voice/model.int8.onnx")));
    EXPECT_TRUE(QFile::exists(models + QStringLiteral("/sense-voice/tokens.txt")));
    EXPECT_TRUE(noLeftovers(models));

    // Kept for later runs: nothing is fetched again.
    server.http.kill();
    EXPECT_EQ(fetch(models, server.url(), &out), 0);
}

TEST(FetchModel, NoNetworkOrAPlainAddressLeavesNothingBehind)
{
    QTemporaryDir home;
    const QString models = home.filePath(QStringLiteral("models"));
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();   // nothing answers there now
    QString out;
    EXPECT_NE(fetch(models, QStringLiteral("http://127.0.0.1:%1/m").arg(port), &out), 0);
    // One line of its own says which file of which model could not be
    // fetched from where, and why.
    const QString said = out.split(u'\n').filter(QStringLiteral("fetch-model: ")).value(0);
    EXPECT_TRUE(said.startsWith(QStringLiteral("fetch-model: could not fetch model.int8.onnx of the recognition model "
                                               "sherpa-onnx-sense-voice-zh-en-ja-ko-yue-2024-07-17 from "
                                               "http://127.0.0.1:%1/m: ")
                                    .arg(port)))
        << out.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("port %1").arg(port))) << out.toStdString();
    EXPECT_FALSE(QFile::exists(models + QStringLiteral("/sense-voice")));
    EXPECT_TRUE(noLeftovers(models));

    EXPECT_NE(fetch(models, QStringLiteral("http://example.org/m"), &out), 0);
    EXPECT_TRUE(out.contains(QStringLiteral("not https")));

    // A host that does not resolve (as without a network): one line that says
    // so and where the files go, and no download is tried.
    EXPECT_EQ(fetch(models, QStringLiteral("https://model-host.invalid/m"), &out), 2) << out.toStdString();
    EXPECT_EQ(out.count(QStringLiteral("cannot resolve model-host.invalid")), 1) << out.toStdString();
    EXPECT_TRUE(out.contains(models + QStringLiteral("/sense-voice"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("Fetching"))) << out.toStdString();
    EXPECT_FALSE(QFile::exists(models + QStringLiteral("/sense-voice")));
    EXPECT_TRUE(noLeftovers(models));
}

} // namespace
