// scripts/pin-packs against a loopback server holding generated packs: tiny
// speech packs of both families and a tiny translation model under every
// built-in translation pack's address at its revision, checked by the real
// model checker.

#include "support/SpeechTestSupport.h"
#include "support/TestSupport.h"
#include "support/TranslationTestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes a number with an apostrophe between groups of three digits, the way the tables write
// their sizes. Working from the right keeps the earlier positions valid: 1234567 gets a mark at 4,
// then at 1, and becomes 1'234'567. The loop stops before position 0, so 567 stays as it is and no
// number starts with a mark. Sizes are expected to be non-negative.
QString grouped(qint64 n)
{
    QString digits = QString::number(n);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u'\'');
    return digits;
}

// Digest of the whole file as lowercase hex. The tests compare it as text with what the script
// wrote, so the case of the letters matters.
QString sha256(const QString& path)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(TestSupport::readFile(path), QCryptographicHash::Sha256).toHex());
}

// The first capture of `pattern` in `text`.
QString capture(const QString& text, const QString& pattern)
{
    // Without a match the result is an empty string, which callers have to check for themselves.
    return QRegularExpression(pattern).match(text).captured(1);
}

// Serves its own temporary folder over plain http on the loopback address. Files are read at each
// request, so put() may add or replace them while the server runs, as the test does between its
// two runs of the script.
struct StaticServer {
    QTemporaryDir root;
    QProcess http;
    quint16 port = 0;

    bool start()
    {
        // http.server serves its working directory, so this has to be set before the process
        // starts.
        http.setWorkingDirectory(root.path());
        // Port 0 lets the system choose a free port, which is then known only from the line the
        // server prints. With -u that line arrives at once instead of waiting in Python's buffer
        // for a pipe.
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
        // Takes the digits between "port " and the next space: from "... port 40123 (http..." it
        // cuts "40123". Text that is no number converts to 0, which the return below reports as a
        // failed start.
        const QByteArray after = said.mid(said.indexOf("port ") + 5);
        port = quint16(after.left(after.indexOf(' ')).toUInt());
        return port != 0;
    }
    // Runs before the members are destroyed, so the server has ended by the time its folder is
    // removed.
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
        // QFile::copy refuses to overwrite, so an earlier file at this path has to go first.
        // Putting the mended encoder in place of the damaged one relies on it.
        QFile::remove(to);
        return QFile::copy(file, to);
    }
};

// Runs the script on the tables in `source`, with downloads from the public hub redirected to
// `mirror`. Returns the exit code, or -1 after a crash, which cannot be mistaken for the 0 and 1
// the test expects.
int pin(const QString& source, const QString& mirror, QString* output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(TestSupport::sourcePath(QStringLiteral("scripts/pin-packs")),
            {QStringLiteral("--checker"),
             QStringLiteral(TAVRINO_BUILD_DIR "/src/tools/model-check/tavrino-model-check"), QStringLiteral("--source"),
             source, QStringLiteral("--mirror"), QStringLiteral("https://huggingface.co/=") + mirror});
    // Ten minutes in place of QProcess's default of 30 seconds, since one run fetches and checks
    // every pack.
    p.waitForFinished(600'000);
    *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

// Two runs over the same copied tables. In the first, one translation pack is damaged: the script
// must exit with 1, leave that row alone and still pin all others. In the second the pack is whole
// again: the script must exit with 0, fill the last row and change nothing it had already written.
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
    // The script rewrites the tables it is given, so it works on copies and the source tree stays
    // untouched.
    const QString packs = TestSupport::sourcePath(QStringLiteral("src/core/packs/"));
    for (const char* name :
         {"SpeechPackManifest.h", "SpeechPackManifest.cpp", "TranslationPackTable.h", "TranslationPackTable.cpp"})
        ASSERT_TRUE(QFile::copy(packs + QLatin1String(name), source.filePath(QLatin1String(name))));
    // Reads the file anew at each call, so the same name gives the old text before a run of the
    // script and the new text after it.
    const auto table = [&](const char* name) {
        return QString::fromUtf8(TestSupport::readFile(source.filePath(QLatin1String(name))));
    };

    // Speech packs at their repositories' addresses.
    const QString speechHeader = table("SpeechPackManifest.h");
    const auto speechAddress = [&](const char* pack) {
        const QString repository = capture(speechHeader, QStringLiteral("%1Repository = \"([^\"]+)\"").arg(QLatin1String(pack)));
        const QString revision = capture(speechHeader, QStringLiteral("%1Revision = \"([0-9a-f]+)\"").arg(QLatin1String(pack)));
        // EXPECT and not ASSERT, because a failed ASSERT returns without a value and this lambda
        // returns a string.
        EXPECT_FALSE(repository.isEmpty());
        EXPECT_FALSE(revision.isEmpty());
        return QStringLiteral("csukuangfj/%1/resolve/%2/").arg(repository, revision);
    };
    for (const QString& name : {QStringLiteral("model.int8.onnx"), QStringLiteral("tokens.txt")})
        ASSERT_TRUE(server.put(ctc + u'/' + name, speechAddress("asia") + name));
    for (const QString& name : {QStringLiteral("encoder.int8.onnx"), QStringLiteral("decoder.int8.onnx"),
                                QStringLiteral("joiner.int8.onnx"), QStringLiteral("tokens.txt")})
        ASSERT_TRUE(server.put(transducer + u'/' + name, speechAddress("europe") + name));

    // The tiny translation model under every translation pack's address at
    // its revision, pinned or not; one pack's encoder is damaged.
    const QList<QPair<QString, QString>> marianFiles{
        {QStringLiteral("encoder_model.onnx"), QStringLiteral("onnx/encoder_model_quantized.onnx")},
        {QStringLiteral("decoder_model_merged.onnx"), QStringLiteral("onnx/decoder_model_merged_quantized.onnx")},
        {QStringLiteral("source.spm"), QStringLiteral("source.spm")},
        {QStringLiteral("vocab.json"), QStringLiteral("vocab.json")},
        {QStringLiteral("config.json"), QStringLiteral("config.json")},
    };
    // A row's pack, revision and values (its sizes and digests, or "unpinned").
    const auto rowOf = [](const QString& model) {
        // `model` is inserted as a pattern, not as plain text: one caller passes a pattern for any
        // name, the other an escaped name. The values may span several lines, hence the dot that
        // also matches line breaks. The lazy .*? ends at the first "}})", so a match cannot run on
        // into the next row.
        return QRegularExpression(
            QStringLiteral("pack\\(\"(%1)\", \"[^\"]*\", \"[^\"]*\", \"[^\"]*\", \"([0-9a-f]+)\",\\s*"
                           "(unpinned|PinnedFiles\\{.*?\\}\\})\\)")
                .arg(model),
            QRegularExpression::DotMatchesEverythingOption);
    };
    QStringList models;
    QMap<QString, QString> revisions, before;
    // Remembers each row as it was before the script ran. The revisions build the server's paths
    // and must survive the run, and the old values show whether the refused row was left alone.
    for (auto it = rowOf(QStringLiteral("[^\"]+")).globalMatch(table("TranslationPackTable.cpp")); it.hasNext();) {
        const auto m = it.next();
        models << m.captured(1);
        revisions[m.captured(1)] = m.captured(2);
        before[m.captured(1)] = m.captured(3);
    }
    // One pack gets damaged and at least one other must remain to be accepted.
    ASSERT_GE(models.size(), 2);
    const QString damaged = models.last();
    // The revision is part of the path, so a request for another revision finds no file.
    const auto marianAddress = [&](const QString& model, const QString& path) {
        return QStringLiteral("Xenova/%1/resolve/%2/%3").arg(model, revisions[model], path);
    };
    for (const QString& model : std::as_const(models))
        for (const auto& [name, path] : marianFiles)
            ASSERT_TRUE(server.put(marian + u'/' + name, marianAddress(model, path)));
    const QString damagedEncoder =
        server.root.filePath(marianAddress(damaged, QStringLiteral("onnx/encoder_model_quantized.onnx")));
    {
        // Overwrites only the server's copy, after the loop above has placed it. The original in
        // `marian` stays whole for the expected digests and the later mending. The inner block
        // closes the file, so the bytes are on disk before the script asks for them.
        QFile bad(damagedEncoder);
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bad.write("not a model");
    }

    const QString mirror = QStringLiteral("http://127.0.0.1:%1/").arg(server.port);
    QString out;
    // One refused pack is enough for exit code 1, though the others are pinned in the same run.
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
        // The manifest's rows name constants, not their values, so asiaRepository leads to
        // asiaRevision. The copy is needed because replace() changes the string in place.
        const QString revision = QString(f.repository).replace(QStringLiteral("Repository"), QStringLiteral("Revision"));
        EXPECT_TRUE(speechCpp.contains(QStringLiteral("file(%1, %2, \"%3\", %4, %5)")
                                           .arg(f.repository, revision, f.name, grouped(QFileInfo(path).size()), f.digest)));
        // The row holds only the digest constant's name; its value is defined in the header and
        // checked there.
        EXPECT_TRUE(pinnedHeader.contains(QStringLiteral("%1 = \"%2\";").arg(f.digest, sha256(path))));
    }

    // Translation packs: every accepted row carries its files' sizes and
    // digests in table order; the refused one keeps what it had.
    QStringList sizes, digests;
    for (const auto& file : marianFiles) {
        sizes << grouped(QFileInfo(marian + u'/' + file.first).size());
        digests << u'"' + sha256(marian + u'/' + file.first) + u'"';
    }
    // The exact text of a pinned row, line breaks and indentation included, so a change in the
    // script's layout has to be repeated here. All packs were served the same model, so one text
    // fits every accepted row.
    const QString values = QStringLiteral("PinnedFiles{{%1},\n                 {%2}}")
                               .arg(sizes.join(QStringLiteral(", ")), digests.join(QStringLiteral(",\n                  ")));
    QString translationCpp = table("TranslationPackTable.cpp");
    for (const QString& model : std::as_const(models)) {
        SCOPED_TRACE(model.toStdString());
        // Escaped, so that punctuation in a pack's name is matched literally.
        const auto m = rowOf(QRegularExpression::escape(model)).match(translationCpp);
        ASSERT_TRUE(m.hasMatch());
        EXPECT_EQ(m.captured(2), revisions[model]);
        EXPECT_EQ(m.captured(3), model == damaged ? before[model] : values);
    }

    // Once the damaged file is mended, a second run pins the rest and
    // rewrites the pinned rows with the same values.
    ASSERT_TRUE(server.put(marian + QStringLiteral("/encoder_model.onnx"),
                           marianAddress(damaged, QStringLiteral("onnx/encoder_model_quantized.onnx"))));
    EXPECT_EQ(pin(source.path(), mirror, &out), 0) << out.toStdString();
    translationCpp = table("TranslationPackTable.cpp");
    // The closing parenthesis limits the search to the end of a row, so the bare word elsewhere in
    // the file does not count.
    EXPECT_FALSE(translationCpp.contains(QStringLiteral("unpinned)")));
    EXPECT_EQ(translationCpp.count(values), models.size());
    // Both texts were read after the first run, so equality shows that pinning again leaves the
    // speech tables as they were.
    EXPECT_EQ(table("SpeechPackManifest.cpp"), speechCpp);
    EXPECT_EQ(table("SpeechPackManifest.h"), pinnedHeader);
}
