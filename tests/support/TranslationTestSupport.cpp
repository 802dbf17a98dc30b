/*
 * Generates small translation models with a Python script and offers their files through a fake
 * pack server. A test takes a folder from modelFolder(), may duplicate it with copyFolder(), and
 * passes a folder to servedPack() for a table entry that matches what the server holds.
 */
#include "support/TranslationTestSupport.h"

#include "packs/SpeechPackStore.h"
#include "support/FakePackServer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace TranslationTestSupport {

QString modelFolder(const QString& source, const QString& target, Decoders decoders)
{
    // Both last until the program ends, when the temporary folder is deleted. Callers with the
    // same arguments share one folder, so a test that alters files should work on a copy.
    static QTemporaryDir root;
    static QHash<QString, QString> made;
    const QString flag = decoders == Decoders::WithPast ? QStringLiteral("--past")
                         : decoders == Decoders::Merged ? QStringLiteral("--merged")
                                                        : QString();
    // The decoder flag is part of the key: zh to en with WithPast gives "zh-en--past", apart from
    // the plain "zh-en".
    const QString key = source + QLatin1Char('-') + target + flag;
    if (const auto it = made.constFind(key); it != made.constEnd())
        return *it;
    const QString folder = root.filePath(key);
    QProcess python;
    QStringList arguments{TestSupport::fixturePath(QStringLiteral("translation/make_marian_pair.py")), folder, source,
                          target};
    if (!flag.isEmpty())
        arguments << flag;
    python.start(QStringLiteral("/usr/bin/python3"), arguments);
    const bool ok = python.waitForFinished(60000) && python.exitStatus() == QProcess::NormalExit
                    && python.exitCode() == 0;
    EXPECT_TRUE(ok) << "model generator failed: " << python.readAllStandardError().toStdString();
    // A failure is not remembered, so the next call runs the generator again.
    if (!ok)
        return {};
    made.insert(key, folder);
    return folder;
}

bool copyFolder(const QString& from, const QString& destination)
{
    QDir().mkpath(destination);
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        const QString to = QDir(destination).filePath(name);
        // QFile::copy refuses to overwrite, so an earlier copy has to go first.
        QFile::remove(to);
        if (!QFile::copy(QDir(from).filePath(name), to))
            return false;
    }
    return true;
}

TranslationPackInfo servedPack(FakePackServer& server, const QString& id, const QString& source,
                               const QString& target, const QString& folder)
{
    TranslationPackInfo info;
    info.id = id;
    info.source = source;
    info.target = target;
    info.pack.id = id;
    info.pack.version = 1;
    for (const QString& name : TranslationPackTable::fileNames()) {
        const QString path = QDir(folder).filePath(name);
        // Which decoder files exist depends on the model, so absent names are left out of the
        // entry.
        if (!QFile::exists(path))
            continue;
        const QByteArray bytes = TestSupport::readFile(path);
        const QString served = id + QLatin1Char('/') + name;
        server.addPack(served, bytes);
        info.pack.files.append({name, server.packURL(served).toString(), bytes.size(),
                                SpeechPackStore::sha256(path).value_or(QString())});
    }
    return info;
}

} // namespace TranslationTestSupport
