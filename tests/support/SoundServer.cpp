/*
 * Starts a PulseAudio daemon from a configuration written into a temporary folder, and drives it
 * with command line tools. Sound played into the 4-channel null sink comes out of the sink's
 * monitor, which a remapped source offers as an ordinary input. `start()` builds the environment
 * that the daemon and each tool share, waits until `pactl` gets an answer, and then sets the same
 * variables in the test process. The later calls change or query the modules through `pactl`, or
 * make speech files to play.
 */
#include "support/SoundServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <optional>

SoundServer::SoundServer() = default;

SoundServer::~SoundServer()
{
    stop();
}

bool SoundServer::start()
{
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return false;
    }
    const QString root = dir_.path();
    const QString socket = root + QStringLiteral("/native");

    QFile config(root + QStringLiteral("/server.pa"));
    if (!config.open(QIODevice::WriteOnly)) {
        error_ = QStringLiteral("cannot write the server configuration");
        return false;
    }
    const QString map = QStringLiteral("front-left,front-right,rear-left,rear-right");
    // The two-argument `arg` fills %1 and %2 in one pass; the chained calls then take the lowest
    // marker left, so rate, channels and map must keep this order.
    config.write(QStringLiteral(
        "load-module module-native-protocol-unix auth-anonymous=1 socket=%1\n"
        "load-module module-null-sink sink_name=%2 format=float32le rate=%3 channels=%4 channel_map=%5\n")
        .arg(socket, QString::fromLatin1(sinkName)).arg(rate).arg(channels).arg(map).toUtf8());
    // Comes after the sink because the source's master is that sink's monitor, and the default can
    // be set only once the source exists.
    config.write((QStringLiteral("load-module module-remap-source ") + sourceArguments().join(u' ')
                  + QStringLiteral("\nset-default-source %1\n").arg(QString::fromLatin1(sourceName))).toUtf8());
    config.close();

    QFile client(root + QStringLiteral("/client.conf"));
    // Without this a client that finds no server could start one of its own.
    if (client.open(QIODevice::WriteOnly))
        client.write("autospawn = no\n");
    client.close();

    // Everything the server and its clients read points into the temporary folder.
    const QStringList variables = {QStringLiteral("HOME"), QStringLiteral("XDG_RUNTIME_DIR"),
                                   QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("PULSE_RUNTIME_PATH"),
                                   QStringLiteral("PULSE_STATE_PATH")};
    env_ = QProcessEnvironment::systemEnvironment();
    for (const QString& name : variables)
        env_.insert(name, root);
    env_.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socket);
    env_.insert(QStringLiteral("PULSE_CLIENTCONFIG"), client.fileName());

    daemon_ = std::make_unique<QProcess>();
    daemon_->setProcessEnvironment(env_);
    daemon_->setProcessChannelMode(QProcess::MergedChannels);
    // A file, not a pipe: nobody drains the output while the tests run, and the failure message
    // below reads it back. Merged channels bring standard error, where the log goes, into it.
    daemon_->setStandardOutputFile(root + QStringLiteral("/server.log"));
    // Staying in the foreground keeps the server a child that `stop()` can signal, and the idle
    // time of -1 keeps it alive while no client is connected. With `-n` the default script is not
    // loaded, so the modules are those of the file written above.
    daemon_->start(QStringLiteral("pulseaudio"),
                   {QStringLiteral("--system=no"), QStringLiteral("--use-pid-file=no"), QStringLiteral("--daemonize=no"),
                    QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disable-shm=yes"), QStringLiteral("-n"),
                    QStringLiteral("-F"), config.fileName(), QStringLiteral("--log-target=stderr")});
    if (!daemon_->waitForStarted(5000)) {
        error_ = QStringLiteral("pulseaudio did not start: ") + daemon_->errorString();
        return false;
    }
    // Ready once it answers.
    QDeadlineTimer deadline(10000);
    // A started process may not be listening yet, so this asks every 50 ms until `pactl info`
    // succeeds. It gives up after 10 seconds, or sooner if the daemon has exited.
    while (!pactl({QStringLiteral("info")})) {
        if (deadline.hasExpired() || daemon_->state() != QProcess::Running) {
            QFile log(root + QStringLiteral("/server.log"));
            log.open(QIODevice::ReadOnly);
            error_ = QStringLiteral("pulseaudio did not answer: ") + QString::fromUtf8(log.readAll());
            return false;
        }
        QThread::msleep(50);
    }
    // This process talks to it too.
    for (const QString& name : variables)
        qputenv(name.toUtf8().constData(), root.toUtf8());
    // Reached only after the server has answered, so a failed start leaves this process's
    // environment as it was. `stop()` does not put the old values back.
    qputenv("PULSE_SERVER", env_.value(QStringLiteral("PULSE_SERVER")).toUtf8());
    qputenv("PULSE_CLIENTCONFIG", client.fileName().toUtf8());
    return true;
}

void SoundServer::stop()
{
    if (!daemon_)
        return;
    // Asks politely first and kills after 3 seconds. The reset at the end makes a second call
    // return at once, so the destructor may follow an explicit stop.
    if (daemon_->state() != QProcess::NotRunning) {
        daemon_->terminate();
        if (!daemon_->waitForFinished(3000)) {
            daemon_->kill();
            daemon_->waitForFinished(3000);
        }
    }
    daemon_.reset();
}

bool SoundServer::runTool(const QString& program, const QStringList& arguments, QString* output, int timeoutMs)
{
    QProcess p;
    // The tool gets the server's environment, so it talks to this server and not to the user's
    // own.
    p.setProcessEnvironment(env_);
    p.start(program, arguments);
    if (!p.waitForStarted(5000))
        return false;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    // Filled for a finished tool even when its exit code reports failure; a timeout or failed
    // start leaves it untouched.
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

std::optional<QString> SoundServer::pactl(const QStringList& arguments)
{
    // A command that succeeds silently gives an empty string, not an empty optional, so callers
    // that only want success test `has_value()`.
    QString out;
    if (!runTool(QStringLiteral("pactl"), arguments, &out, 5000))
        return std::nullopt;
    return out;
}

QStringList SoundServer::playArguments(const QString& file)
{
    // Float WAV files carry no channel map; without this one the server
    // would spread the channels over its default 4-channel layout.
    return {QStringLiteral("-d"), QString::fromLatin1(sinkName),
            QStringLiteral("--channel-map=front-left,front-right,rear-left,rear-right"), file};
}


// Shared by `start()` and `restoreSource()`, so a reloaded source equals the first one. Equal maps
// on both sides and no remixing keep every channel on its own: what is played on channel 3 is
// recorded on channel 3.
QStringList SoundServer::sourceArguments()
{
    const QString map = QStringLiteral("front-left,front-right,rear-left,rear-right");
    return {QStringLiteral("master=%1.monitor").arg(QString::fromLatin1(sinkName)),
            QStringLiteral("source_name=%1").arg(QString::fromLatin1(sourceName)),
            QStringLiteral("channels=%1").arg(channels), QStringLiteral("channel_map=") + map,
            QStringLiteral("master_channel_map=") + map, QStringLiteral("remix=no")};
}

bool SoundServer::restoreSource()
{
    const auto modules = pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("modules")});
    if (!modules)
        return false;
    const int remaps = int(modules->count(QStringLiteral("module-remap-source")));
    const bool ours = modules->contains(QStringLiteral("source_name=%1").arg(QString::fromLatin1(sourceName)));
    // One remap module with our name needs no reload. With two, or a single foreign one, all are
    // unloaded and ours is loaded again; with none, it is just loaded.
    if (remaps != 1 || !ours) {
        if (remaps > 0)
            unloadSource();
        if (!pactl(QStringList{QStringLiteral("load-module"), QStringLiteral("module-remap-source")} + sourceArguments()))
            return false;
    }
    return pactl({QStringLiteral("set-default-source"), QString::fromLatin1(sourceName)}).has_value();
}

bool SoundServer::unloadSource()
{
    // Given a name instead of an index, `pactl` unloads every module of that name, including
    // remapped sources a test has added.
    return pactl({QStringLiteral("unload-module"), QStringLiteral("module-remap-source")}).has_value();
}

QString SoundServer::speechRecording(int channel)
{
    const QString voice = dir_.path() + QStringLiteral("/speech.wav");
    // The spoken file is made once per server folder and reused for the other channels.
    if (!QFile::exists(voice)
        && !runTool(QStringLiteral("espeak-ng"),
                    {QStringLiteral("-w"), voice,
                     QStringLiteral("Good evening everyone. Tonight's talk is about the history of the city.")}))
        return {};
    QStringList remix;
    // Each `sox` remix entry describes one output channel: 1 copies the voice, 0 is silence.
    // Channel 2 gives `0 1 0 0`; a number outside 1 to 4 gives a silent file.
    for (int c = 1; c <= channels; ++c)
        remix << (c == channel ? QStringLiteral("1") : QStringLiteral("0"));
    const QString out = dir_.path() + QStringLiteral("/speech-ch%1.wav").arg(channel);
    if (!runTool(QStringLiteral("sox"),
                 QStringList{voice, QStringLiteral("-r"), QString::number(rate), QStringLiteral("-e"),
                             QStringLiteral("floating-point"), QStringLiteral("-b"), QStringLiteral("32"), out,
                             QStringLiteral("remix")} + remix))
        return {};
    return out;
}

bool SoundServer::recordsFor(qint64 pid)
{
    const std::optional<QString> streams = pactl({QStringLiteral("list"), QStringLiteral("source-outputs")});
    if (pid <= 0 || !streams)
        return false;
    // The quotes around the number keep process 12 from matching 123.
    const QString ours = QStringLiteral("application.process.id = \"%1\"").arg(pid);
    // Cut into one piece per stream so that both conditions must hold for the same stream;
    // otherwise a paused stream of this process and a running one of another would pass together.
    const QStringList each = streams->split(QStringLiteral("Source Output #"));
    return std::any_of(each.begin(), each.end(), [&](const QString& stream) {
        return stream.contains(ours) && stream.contains(QStringLiteral("Corked: no"));
    });
}
