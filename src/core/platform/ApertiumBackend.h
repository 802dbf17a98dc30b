#pragma once

#include "translation/TranslationBackend.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// On-device translation through apertium. A pair is installed when its mode
// file (<modes>/<src>-<tgt>.mode) is present, supported when a known Debian
// package provides it, unsupported otherwise.
//
// Each pair runs as one persistent pipeline: the stages of its mode file
// started as a chain of processes (argument vectors, never a shell), each with
// -z so that a NUL after a sentence flushes it through (under `stdbuf -o0`,
// since some stages still hold their output back). Sessions of a pair
// share the pipeline; a new session for a pair whose pipeline still has a
// text in flight (stuck or superseded) gets a fresh pipeline, and the old one
// is ended, failing what it still held. Main thread only, and nothing here
// waits for a process: a new pipeline's first text waits in it while its
// stages start, and an ended pipeline's processes are asked to terminate,
// killed after a grace period and reaped when their end is reported. When
// the backend is destroyed, whatever still runs is killed.
class QTimer;

class ApertiumBackend final : public QObject, public TranslationBackend {
    Q_OBJECT

public:
    static QString defaultModesDir() { return QStringLiteral("/usr/share/apertium/modes"); }

    explicit ApertiumBackend(QString modesDir = defaultModesDir(), QObject* parent = nullptr);
    ~ApertiumBackend() override;

    void availability(const QString& source, const std::optional<QString>& target,
                      std::function<void(TranslationAvailability)> done) override;
    std::shared_ptr<TranslationSession> makeSession(const std::optional<QString>& source,
                                                    const std::optional<QString>& target) override;

    // The answer availability() gives, at once.
    TranslationAvailability statusNow(const QString& source, const std::optional<QString>& target) const;
    // The installed mode for a pair ("eng-spa"), if any.
    std::optional<QString> installedMode(const QString& source, const QString& target) const;
    // The Debian package that provides a pair, if one is known.
    static std::optional<QString> packageFor(const QString& source, const QString& target);
    // apertium's codes for a locale language identifier, preferred first.
    static QStringList apertiumCodes(const QString& language);

    // The stages of a mode file: one argument vector per stage, with -z added
    // after each program; nothing when the text is not a plain pipeline.
    static std::optional<QList<QStringList>> parseMode(const QString& text);
    // Text to apertium's stream format and back.
    static QByteArray escape(const QString& text);
    static QString unescape(const QByteArray& stream);

    // Ends the pipelines that no session holds and that have had nothing to
    // do for `idleMs`. The backend calls it every minute for pipelines idle
    // five minutes or more.
    void closeIdle(qint64 idleMs);
    // Pipelines whose processes are running.
    int runningPipelines() const;

    class Pipeline;
    class ProcessReaper;

private:
    QString modesDir_;
    QHash<QString, std::shared_ptr<Pipeline>> pipelines_;
    QTimer* sweep_;
    ProcessReaper* reaper_;
};
