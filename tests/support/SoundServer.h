#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

#include <memory>

class QProcess;

// A user-mode PulseAudio of the test's own: its runtime folder in a temporary
// folder, a 4-channel null sink and a source remapped from the sink's monitor
// (Qt lists no monitor sources). start() points this process at it, so it
// must run before Qt Multimedia first looks at the devices.
class SoundServer {
public:
    static constexpr const char* sinkName = "tavrino_sink";
    static constexpr const char* sourceName = "tavrino_in";
    static constexpr int channels = 4;
    static constexpr int rate = 48000;

    SoundServer();
    ~SoundServer();

    bool start();
    void stop();
    const QString& error() const { return error_; }
    QString folder() const { return dir_.path(); }

    // pactl with the given arguments; its standard output, or nothing on failure.
    std::optional<QString> pactl(const QStringList& arguments);
    // paplay's arguments to play a 4-channel file into the sink channel by channel.
    static QStringList playArguments(const QString& file);
    // Unloads the remapped source, as when a device is unplugged.
    bool unloadSource();
    // Back to one remapped source, the default, after a test changed the inputs.
    bool restoreSource();

    // Whether the process `pid` records from this server: a stream of its
    // own on one of the sources, not paused.
    bool recordsFor(qint64 pid);

    // A 48 kHz 4-channel recording of spoken English with the voice only on
    // `channel` (1-based), made with espeak-ng and sox; empty on failure.
    QString speechRecording(int channel);

private:
    static QStringList sourceArguments();
    bool runTool(const QString& program, const QStringList& arguments, QString* output = nullptr, int timeoutMs = 20000);

    QTemporaryDir dir_;
    QProcessEnvironment env_;
    std::unique_ptr<QProcess> daemon_;
    QString error_;
};
