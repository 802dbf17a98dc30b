#pragma once

// What the benchmarks of the running application share: the settings of a
// busy event (English speech, eight targets answered at once by the fake
// translator, a Markdown transcript, the audience server on loopback), the
// tiny recogniser model, and the process's resident memory.

#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"
#include "support/FakeTranslationBackend.h"
#include "support/SpeechTestSupport.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

struct AppBenchRig {
    QTemporaryDir dir;
    DefaultsStore store{dir.filePath(QStringLiteral("defaults.json"))};
    MemorySecretStore secrets;
    AppSettings settings{&store, &secrets};
    QString models = dir.filePath(QStringLiteral("models"));
    QString transcripts = dir.filePath(QStringLiteral("transcripts"));
    FakeTranslationBackend backend;
    quint16 port = 0;

    // False when the model folder cannot be made.
    bool prepare()
    {
        if (!SpeechTest::makeModelsFolder(models))
            return false;
        QList<TargetLang> targets;
        for (const char* code : {"es", "fr", "de", "it", "pt", "ja", "ko", "ru"}) {
            targets.append(TargetLang(QString::fromLatin1(code)));
            backend.pairs.insert(QStringLiteral("en>") + QString::fromLatin1(code),
                                 TranslationAvailability::installed);
        }
        backend.autoReply = [](const QString& text, const QString& target) {
            return TranslationOutcome::success(target + u' ' + text);
        };
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        port = probe.serverPort();
        probe.close();
        settings.setMainLanguage(QStringLiteral("en"));
        settings.setTargets(targets);
        settings.setTranscriptEnabled(true);
        settings.setTranscriptFolder(transcripts);
        settings.setObsEnabled(true);
        settings.setObsPort(port);
        return true;
    }

    // VmRSS of this process in KiB; -1 when it cannot be read.
    static long residentKiB()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').first().toLong();
        return -1;
    }
};
