// scripts/pin-packs against a loopback server holding generated packs: tiny
// speech packs of both families and a tiny translation model under every
// built-in translation pack's address, checked by the real model checker.

#include "support/SpeechTestSupport.h"
#include "support/TestSupport.h"
#include "support/TranslationTestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString grouped(qint64 n)
{
    QString digits = QString::number(n);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u'\'');
    return digits;
}

QString sha256(const QString& path)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(TestSupport::readFile(path), QCryptographicHash::Sha256).toHex());
}

// The first capture of `pattern` in `text`.
QString capture(const QString& text, const QString& pattern)
{
    return QRegularExpression(pattern).match(text).captured(1);
}

struct StaticServer {
    QTemporaryDir root;
    QProcess http;
    quint16 port = 0;

    bool start()
    {
        http.setWorkingDirectory(root.path());
        http.start(QStringLiteral("python3"),
                   {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("0"),
                    QStringLiteral("--bind"), QStringLiteral("127.0.0.1")});
        QByteArray said;
        const bool up = http.waitForStarted()
            && TestSupport::waitUntil(
                            [&] {
                                said += http.readAllStandardOutput();
                                return said.contains("port ");
                            },
                            30'000);
        if (!up)
            return false;
        const QByteArray after = said.mid(said.indexOf("port ") + 5);
        port = quint16(after.left(after.indexOf(' ')).toUInt());
        return port != 0;
    }
    ~StaticServer()
    {
        http.kill();
        http.waitForFinished();
    }
    // Copies `file` to `path` below the server's root.
    bool put(const QString& file, const QString& path)
    {
        const QString to = root.filePath(path);
        QDir().mkpath(QFileInfo(to).path());
        QFile::remove(to);
        return QFile::copy(file, to);
    }
};

int pin(const QString& source, const QString& mirror, QString* output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(TestSupport::sourcePath(QStringLiteral("scripts/pin-packs")),
            {QStringLiteral("--checker"),
             QStringLiteral(TAVRINO_BUILD_DIR "/src/tools/model-check/tavrino-model-check"), QStringLiteral("--source"),
             source, QStringLiteral("--mirror"), QStringLiteral("https://huggingface.co/=") + mirror});
    p.waitForFinished(600'000);
    *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

TEST(PinPacks, WritesTheExactSizeAndDigestOfEveryPackTheCheckerAccepts)
{
    StaticServer server;
    ASSERT_TRUE(server.start());
    QTemporaryDir made;
    const QString ctc = made.filePath(QStringLiteral("ctc"));
    const QString transducer = made.filePath(QStringLiteral("transducer"));
    ASSERT_TRUE(SpeechTest::makePackFolder(QStringLiteral("ctc"), ctc));
    ASSERT_TRUE(SpeechTest::makePackFolder(QStringLiteral("transducer"), transducer));
    const QString marian = TranslationTestSupport::modelFolder(QStringLiteral("en"), QStringLiteral("zh"),
                                                                TranslationTestSupport::Decoders::Merged);
    ASSERT_FALSE(marian.isEmpty());

    // The tables as they are in this tree, in a folder of their own.
    QTemporaryDir source;
    const QString packs = TestSupport::sourcePath(QStringLiteral("src/core/packs/"));
    for (const char* name :
         {"SpeechPackManifest.h", "SpeechPackManifest.cpp", "TranslationPackTable.h", "TranslationPackTable.cpp"})
        ASSERT_TRUE(QFile::copy(packs + QLatin1String(name), source.filePath(QLatin1String(name))));
    const auto table = [&](const char* name) {
        return QString::fromUtf8(TestSupport::readFile(source.filePath(QLatin1String(name))));
    };

    // Speech packs at their repositories' addresses.
    const QString speechHeader = table("SpeechPackManifest.h");
    const QString asiaRepo = capture(speechHeader, QStringLiteral("asiaRepository = \"([^\"]+)\""));
    const QString europeRepo = capture(speechHeader, QStringLiteral("europeRepository = \"([^\"]+)\""));
    ASSERT_FALSE(asiaRepo.isEmpty());
    ASSERT_FALSE(europeRepo.isEmpty());
    for (const QString& name : {QStringLiteral("model.int8.onnx"), QStringLiteral("tokens.txt")})
        ASSERT_TRUE(server.put(ctc + u'/' + name, QStringLiteral("csukuangfj/%1/resolve/main/%2").arg(asiaRepo, name)));
    for (const QString& name : {QStringLiteral("encoder.int8.onnx"), QStringLiteral("decoder.int8.onnx"),
                                QStringLiteral("joiner.int8.onnx"), QStringLiteral("tokens.txt")})
        ASSERT_TRUE(server.put(transducer + u'/' + name,
                               QStringLiteral("csukuangfj/%1/resolve/main/%2").arg(europeRepo, name)));

    // The tiny translation model under every translation pack's address; one
    // pack's encoder is damaged.
    const QList<QPair<QString, QString>> marianFiles{
        {QStringLiteral("encoder_model.onnx"), QStringLiteral("onnx/encoder_model_quantized.onnx")},
        {QStringLiteral("decoder_model_merged.onnx"), QStringLiteral("onnx/decoder_model_merged_quantized.onnx")},
        {QStringLiteral("source.spm"), QStringLiteral("source.spm")},
        {QStringLiteral("target.spm"), QStringLiteral("target.spm")},
        {QStringLiteral("vocab.json"), QStringLiteral("vocab.json")},
        {QStringLiteral("config.json"), QStringLiteral("config.json")},
    };
    QStringList models;
    const QRegularExpression row(
        QStringLiteral("pack\\(\"([^\"]+)\", \"[^\"]*\", \"[^\"]*\", \"[^\"]*\", unpinned\\)"));
    for (auto it = row.globalMatch(table("TranslationPackTable.cpp")); it.hasNext();)
        models << it.next().captured(1);
    ASSERT_GE(models.size(), 2);
    const QString damaged = models.last();
    for (const QString& model : std::as_const(models))
        for (const auto& [name, path] : marianFiles)
            ASSERT_TRUE(server.put(marian + u'/' + name, QStringLiteral("Xenova/%1/resolve/main/%2").arg(model, path)));
    const QString damagedEncoder =
        server.root.filePath(QStringLiteral("Xenova/%1/resolve/main/onnx/encoder_model_quantized.onnx").arg(damaged));
    {
        QFile bad(damagedEncoder);
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bad.write("not a model");
    }

    const QString mirror = QStringLiteral("http://127.0.0.1:%1/").arg(server.port);
    QString out;
    EXPECT_EQ(pin(source.path(), mirror, &out), 1) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("left unpinned: ") + damaged)) << out.toStdString();

    // Speech packs: the sizes in the manifest's rows, the digests beside them.
    const QString speechCpp = table("SpeechPackManifest.cpp");
    const QString pinnedHeader = table("SpeechPackManifest.h");
    struct SpeechFile {
        QString folder, name, repository, digest;
    };
    const QList<SpeechFile> speechFiles{
        {ctc, QStringLiteral("model.int8.onnx"), QStringLiteral("asiaRepository"), QStringLiteral("asiaModelSha256")},
        {ctc, QStringLiteral("tokens.txt"), QStringLiteral("asiaRepository"), QStringLiteral("asiaTokensSha256")},
        {transducer, QStringLiteral("encoder.int8.onnx"), QStringLiteral("europeRepository"),
         QStringLiteral("europeEncoderSha256")},
        {transducer, QStringLiteral("decoder.int8.onnx"), QStringLiteral("europeRepository"),
         QStringLiteral("europeDecoderSha256")},
        {transducer, QStringLiteral("joiner.int8.onnx"), QStringLiteral("europeRepository"),
         QStringLiteral("europeJoinerSha256")},
        {transducer, QStringLiteral("tokens.txt"), QStringLiteral("europeRepository"),
         QStringLiteral("europeTokensSha256")},
    };
    for (const SpeechFile& f : speechFiles) {
        SCOPED_TRACE(f.digest.toStdString());
        const QString path = f.folder + u'/' + f.name;
        EXPECT_TRUE(speechCpp.contains(QStringLiteral("file(%1, \"%2\", %3, %4)")
                                           .arg(f.repository, f.name, grouped(QFileInfo(path).size()), f.digest)));
        EXPECT_TRUE(pinnedHeader.contains(QStringLiteral("%1 = \"%2\";").arg(f.digest, sha256(path))));
    }

    // Translation packs: every accepted row carries its seven sizes and
    // digests in table order; the refused one stays unpinned.
    QStringList sizes, digests;
    for (const auto& file : marianFiles) {
        sizes << grouped(QFileInfo(marian + u'/' + file.first).size());
        digests << u'"' + sha256(marian + u'/' + file.first) + u'"';
    }
    const QString values = QStringLiteral("PinnedFiles{{%1}, {%2}}")
                               .arg(sizes.join(QStringLiteral(", ")), digests.join(QStringLiteral(", ")));
    QString translationCpp = table("TranslationPackTable.cpp");
    for (const QString& model : std::as_const(models)) {
        SCOPED_TRACE(model.toStdString());
        const QString line =
            capture(translationCpp, QStringLiteral("(pack\\(\"%1\",[^\\n]*)").arg(QRegularExpression::escape(model)));
        EXPECT_EQ(line.endsWith(QStringLiteral(", unpinned),")), model == damaged) << line.toStdString();
        if (model != damaged) {
            EXPECT_TRUE(line.endsWith(values + QStringLiteral("),"))) << line.toStdString();
        }
    }

    // Once the damaged file is mended, a second run pins the rest and
    // rewrites the pinned rows with the same values.
    ASSERT_TRUE(server.put(marian + QStringLiteral("/encoder_model.onnx"),
                           QStringLiteral("Xenova/%1/resolve/main/onnx/encoder_model_quantized.onnx").arg(damaged)));
    EXPECT_EQ(pin(source.path(), mirror, &out), 0) << out.toStdString();
    translationCpp = table("TranslationPackTable.cpp");
    EXPECT_FALSE(translationCpp.contains(QStringLiteral(", unpinned)")));
    EXPECT_EQ(translationCpp.count(values), models.size());
    EXPECT_EQ(table("SpeechPackManifest.cpp"), speechCpp);
    EXPECT_EQ(table("SpeechPackManifest.h"), pinnedHeader);
}
