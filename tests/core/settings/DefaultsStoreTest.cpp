#include "base/Clock.h"
#include "base/Json.h"
#include "settings/DefaultsStore.h"

#include "support/LoggedLines.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>


namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(DefaultsStore, TypesSurviveAReload)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("nested/Tavrino/defaults.json");
    {
        DefaultsStore store(path);
        store.setBool("flag", true);
        store.setInteger("port", 8765);
        store.setDouble("ratio", 0.65);
        store.setString("text", "字幕 \"quoted\"");
        store.setStringList("list", {"zh-Hans", "en"});
        store.setBytes("blob", QByteArray("\x00\xff\x10", 3));
        store.setValue("object", QJsonObject{{"a", 1}, {"b", QJsonArray{true, "x"}}});
        store.setString("gone", "x");
        store.remove("gone");
    }
    DefaultsStore again(path);
    EXPECT_TRUE(again.loadError().isEmpty());
    ASSERT_TRUE(again.value("flag"));
    EXPECT_TRUE(again.value("flag")->isBool());
    EXPECT_TRUE(again.value("flag")->toBool());
    EXPECT_EQ(again.value("port")->toInteger(), 8765);
    EXPECT_DOUBLE_EQ(again.value("ratio")->toDouble(), 0.65);
    EXPECT_EQ(again.value("text")->toString(), QString("字幕 \"quoted\""));
    EXPECT_EQ(again.value("list")->toArray(), (QJsonArray{"zh-Hans", "en"}));
    EXPECT_EQ(again.bytes("blob"), QByteArray("\x00\xff\x10", 3));
    EXPECT_EQ(again.value("object")->toObject().value("b").toArray().at(1).toString(), QString("x"));
    EXPECT_FALSE(again.contains("gone"));
    EXPECT_FALSE(again.bytes("text"));

    // A write after loading keeps every key that was loaded.
    again.setBool("flag", false);
    again.flush();
    DefaultsStore third(path);
    EXPECT_EQ(third.keys(), again.keys());
    for (const QString& key : again.keys())
        EXPECT_EQ(third.value(key), again.value(key)) << key.toStdString();
}

TEST(DefaultsStore, FileIsOwnerOnlyAndHoldsTheLastAssignment)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    DefaultsStore store(path);
    EXPECT_FALSE(QFileInfo::exists(path));   // nothing written before the first assignment
    store.setInteger("n", 1);
    store.flush();
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                               | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_TRUE(QFileInfo(path).permissions() & QFileDevice::ReadOwner);
    store.setInteger("n", 2);
    store.flush();
    EXPECT_EQ(DefaultsStore(path).value("n")->toInteger(), 2);
}

TEST(DefaultsStore, NonFiniteNumbersAreRefusedAndKeepThePreviousValue)
{
    QTemporaryDir dir;
    DefaultsStore store(dir.filePath("defaults.json"));
    store.setDouble("x", 1.5);
    EXPECT_FALSE(store.setDouble("x", std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(store.setValue("x", QJsonObject{{"deep", QJsonArray{std::numeric_limits<double>::infinity()}}}));
    EXPECT_DOUBLE_EQ(store.value("x")->toDouble(), 1.5);
    store.flush();
    EXPECT_DOUBLE_EQ(DefaultsStore(dir.filePath("defaults.json")).value("x")->toDouble(), 1.5);
}

TEST(DefaultsStore, CoercingReads)
{
    QTemporaryDir dir;
    DefaultsStore store(dir.filePath("defaults.json"));
    struct Case {
        QJsonValue stored;
        bool asBool;
        qint64 asInteger;
    };
    const Case cases[] = {
        {QJsonValue(true), true, 1},
        {QJsonValue(false), false, 0},
        {QJsonValue(0), false, 0},
        {QJsonValue(2.9), true, 2},
        {QJsonValue(-2.9), true, -2},
        {QJsonValue("YES"), true, 0},
        {QJsonValue("  true"), true, 0},
        {QJsonValue("42abc"), true, 42},
        {QJsonValue("no"), false, 0},
        {QJsonValue(""), false, 0},
        {QJsonValue(QJsonArray{1}), false, 0},
        {QJsonValue(1e300), true, 0},
    };
    for (const Case& c : cases) {
        store.setValue("k", c.stored);
        EXPECT_EQ(store.boolValue("k"), c.asBool) << QJsonValue(c.stored).toVariant().toString().toStdString();
        EXPECT_EQ(store.integerValue("k"), c.asInteger) << QJsonValue(c.stored).toVariant().toString().toStdString();
    }
    EXPECT_FALSE(store.boolValue("absent"));
    EXPECT_EQ(store.integerValue("absent"), 0);
}

TEST(DefaultsStore, DamagedFileLoadsEmptyAndIsKeptAside)
{
    const QByteArray damaged[] = {
        QByteArray(R"({"a": 1, "b": [tru)"),   // truncated
        QByteArray("[1, 2]"),                  // not an object
        QByteArray("\xff\xfe garbage"),
    };
    for (const QByteArray& bytes : damaged) {
        QTemporaryDir dir;
        const QString path = dir.filePath("defaults.json");
        writeAll(path, bytes);
        DefaultsStore store(path);
        EXPECT_TRUE(store.keys().isEmpty());
        EXPECT_FALSE(store.loadError().isEmpty());
        EXPECT_EQ(readAll(path), bytes) << "nothing moves before something is to be saved";
        store.setInteger("fresh", 1);
        EXPECT_EQ(store.keptAside(), path + ".bad");
        EXPECT_EQ(readAll(path + ".bad"), bytes);
        store.flush();
        EXPECT_EQ(DefaultsStore(path).value("fresh")->toInteger(), 1);
        EXPECT_EQ(readAll(path + ".bad"), bytes);   // the copy survives the rewrite
    }
}

TEST(DefaultsStore, UnopenableFileIsMovedAsideWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    QDir().mkpath(path);   // something in the way that cannot be read as a file
    writeAll(path + "/inside", "keep me");
    DefaultsStore store(path);
    EXPECT_TRUE(store.keys().isEmpty());
    EXPECT_FALSE(store.loadError().isEmpty());
    store.setInteger("fresh", 1);
    EXPECT_EQ(readAll(path + ".bad/inside"), QByteArray("keep me"));
    store.flush();
    EXPECT_TRUE(store.writeError().isEmpty());
    EXPECT_EQ(DefaultsStore(path).value("fresh")->toInteger(), 1);
}

namespace {

// The operator's settings with a glossary of 300 terms, cut off part-way as a
// crash during a copy leaves them.
QByteArray damagedSettings(int terms = 300)
{
    QJsonArray glossary;
    for (int i = 0; i < terms; ++i)
        glossary.append(QJsonObject{{"term", QStringLiteral("术语%1").arg(i)}, {"note", QStringLiteral("Term %1").arg(i)}});
    const QByteArray whole = QJsonDocument(QJsonObject{{"glossary", glossary}, {"mainLanguage", "en"}}).toJson();
    return whole.left(whole.size() - 40);
}

// `bytes` as the settings file `Tavrino/defaults.json` below `folder`; its path.
QString settingsFileIn(const QString& folder, const QByteArray& bytes)
{
    QDir().mkpath(folder + "/Tavrino");
    const QString path = folder + "/Tavrino/defaults.json";
    writeAll(path, bytes);
    return path;
}

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// On a full disk a damaged file cannot be copied, but a rename needs no
// space: it is moved aside whole before the first write, stderr names the copy
// that exists, and once space returns the next write makes a new file while
// the copy stays as it was.
TEST(DefaultsStore, ADamagedFileOnAFullDiskIsMovedAsideWholeBeforeAnyWrite)
{
    TAVRINO_ON_SMALL_DISK(folder, 1 << 20);
    const QByteArray damaged = damagedSettings();
    const QString path = settingsFileIn(folder, damaged);
    ASSERT_TRUE(folderDisk->fill());

    LoggedLines warnings;   // what the operator reads on stderr
    DefaultsStore store(path);
    EXPECT_TRUE(store.keys().isEmpty());
    store.setString("window.settings", "100,100,800,600");   // a window moved
    store.flush();
    EXPECT_FALSE(store.writeError().isEmpty()) << "the disk is full";
    EXPECT_EQ(store.keptAside(), path + ".bad");
    EXPECT_FALSE(store.damagedInPlace());
    EXPECT_EQ(readAll(path + ".bad"), damaged);
    EXPECT_TRUE(warnings.text().contains("kept as " + path + ".bad")) << warnings.text().toStdString();

    ASSERT_TRUE(folderDisk->makeRoom());
    store.setString("window.settings", "120,100,800,600");
    store.flush();
    EXPECT_TRUE(store.writeError().isEmpty()) << store.writeError().toStdString();
    EXPECT_EQ(DefaultsStore(path).value("window.settings")->toString(), QString("120,100,800,600"));
    EXPECT_EQ(readAll(path + ".bad"), damaged);
    EXPECT_EQ(namesIn(folder + "/Tavrino"), (QStringList{"defaults.json", "defaults.json.bad"}));
}

// A damaged file that cannot even be moved (here a file mounted in its own
// place, which no rename can take away, on a full disk): it is left as it is,
// nothing is written over it for the rest of the run (not even once space
// returns), and stderr claims no copy.
TEST(DefaultsStore, ADamagedFileThatCannotBeMovedIsNeverWrittenOver)
{
    TAVRINO_ON_SMALL_DISK(folder, 1 << 20);
    const QByteArray damaged = damagedSettings();
    const QString path = settingsFileIn(folder, damaged);
    const QByteArray file = QFile::encodeName(path);
    ASSERT_EQ(::mount(file.constData(), file.constData(), nullptr, MS_BIND, nullptr), 0) << std::strerror(errno);
    ASSERT_TRUE(folderDisk->fill());

    LoggedLines warnings;   // what the operator reads on stderr
    {
        DefaultsStore store(path);
        store.setString("window.settings", "100,100,800,600");
        store.flush();
        EXPECT_TRUE(store.damagedInPlace());
        EXPECT_TRUE(store.keptAside().isEmpty());
        EXPECT_FALSE(warnings.text().contains(".bad")) << warnings.text().toStdString();
        EXPECT_TRUE(warnings.text().contains("left as it is")) << warnings.text().toStdString();

        ASSERT_TRUE(folderDisk->makeRoom());
        store.setString("window.settings", "120,100,800,600");
        store.flush();
        EXPECT_EQ(store.value("window.settings")->toString(), QString("120,100,800,600"));
    }
    EXPECT_EQ(readAll(path), damaged);
    EXPECT_EQ(namesIn(folder + "/Tavrino"), QStringList{"defaults.json"});
    ::umount2(file.constData(), MNT_DETACH);
}

// Damages in a row each keep their own copy; a start that only reads the
// damaged file (one that hands over to the running instance) moves, copies
// and removes nothing.
TEST(DefaultsStore, EveryDamageKeepsItsOwnCopyAndAReadingStartTouchesNothing)
{
    TAVRINO_ON_SMALL_DISK(folder, 1 << 20);
    const QString dir = folder + "/Tavrino";
    const QByteArray damages[] = {damagedSettings(), QByteArray(R"({"mainLanguage": "en", "ta)"), QByteArray("\xff\xfe garbage")};
    const QString path = settingsFileIn(folder, damages[0]);
    auto running = std::make_unique<DefaultsStore>(path);
    running->setString("accessKey", "k1");
    running->flush();
    EXPECT_EQ(running->keptAside(), path + ".bad");

    // Damaged again while that instance runs; a second start reads it and
    // hands over.
    writeAll(path, damages[1]);
    {
        DefaultsStore second(path);
        EXPECT_FALSE(second.loadError().isEmpty());
        EXPECT_FALSE(second.value("uiLanguage").has_value());
    }
    EXPECT_EQ(namesIn(dir), (QStringList{"defaults.json", "defaults.json.bad"}));
    EXPECT_EQ(readAll(path), damages[1]);
    EXPECT_EQ(readAll(path + ".bad"), damages[0]);
    running.reset();

    // The next starts find it damaged, and then damaged once more.
    for (int i : {1, 2}) {
        writeAll(path, damages[i]);
        DefaultsStore next(path);
        next.setString("accessKey", "k2");
        next.flush();
        EXPECT_EQ(next.keptAside(), path + ".bad." + QString::number(i + 1));
        EXPECT_TRUE(next.writeError().isEmpty());
    }
    EXPECT_EQ(namesIn(dir), (QStringList{"defaults.json", "defaults.json.bad", "defaults.json.bad.2", "defaults.json.bad.3"}));
    EXPECT_EQ(readAll(path + ".bad"), damages[0]);
    EXPECT_EQ(readAll(path + ".bad.2"), damages[1]);
    EXPECT_EQ(readAll(path + ".bad.3"), damages[2]);
    EXPECT_EQ(DefaultsStore(path).value("accessKey")->toString(), QString("k2"));
}

// A value its reader could not make sense of stays in the file through
// changes elsewhere; the first assignment, deferred assignment or removal of
// it keeps the file as it then is beside it, before anything is written (a
// second link, so on a full disk too, and the file stays in place). One copy
// holds every such value of the run; a store that merely reads it keeps none.
TEST(DefaultsStore, AValueThatDoesNotReadIsKeptAsideOnceBeforeItIsReplaced)
{
    TAVRINO_ON_SMALL_DISK(folder, 1 << 20);
    const QJsonObject settings{{"glossary", QJsonObject{{"terms", QJsonArray{QJsonObject{{"source", "术语"}}}}}},
                               {"displays", QJsonArray{QJsonObject{{"langs", QJsonArray{"xx"}}}}},
                               {"mainLanguage", "en"}};
    const QByteArray original = QJsonDocument(settings).toJson();
    const struct {
        const char* how;
        std::function<void(DefaultsStore&)> replace;
    } ways[] = {
        {"assigned", [](DefaultsStore& s) { s.setValue("glossary", QJsonObject{{"terms", QJsonArray{}}}); }},
        {"deferred", [](DefaultsStore& s) { s.setDeferred("glossary", [] { return Json::Value::object(); }); }},
        {"removed", [](DefaultsStore& s) { s.remove("glossary"); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        const QString path = settingsFileIn(folder, original);
        {
            DefaultsStore reading(path);
            reading.keepUnread("glossary");
        }
        EXPECT_EQ(namesIn(folder + "/Tavrino"), QStringList{"defaults.json"});
        EXPECT_EQ(readAll(path), original);

        DefaultsStore store(path);
        QSignalSpy said(&store, &DefaultsStore::keptChanged);
        store.keepUnread("glossary");
        store.keepUnread("displays");
        EXPECT_EQ(store.unreadKeys(), (QStringList{"glossary", "displays"}));
        store.setString("mainLanguage", "ja");
        store.flush();
        EXPECT_EQ(namesIn(folder + "/Tavrino"), QStringList{"defaults.json"});
        const QByteArray before = readAll(path);
        EXPECT_EQ(QJsonDocument::fromJson(before).object().value("glossary"), settings.value("glossary"));

        ASSERT_TRUE(folderDisk->fill());
        way.replace(store);
        EXPECT_EQ(store.unreadKeptAside(), path + ".bad");
        EXPECT_EQ(readAll(path + ".bad"), before);
        EXPECT_EQ(said.count(), 3);
        store.setValue("displays", QJsonArray{});   // the copy holds this one too
        store.flush();
        EXPECT_EQ(namesIn(folder + "/Tavrino"), (QStringList{"defaults.json", "defaults.json.bad"}));
        EXPECT_EQ(readAll(path), before) << "the file stays in place while the disk is full";
        ASSERT_TRUE(folderDisk->makeRoom());
        store.setString("mainLanguage", "ko");
        store.flush();
        EXPECT_TRUE(store.writeError().isEmpty());
        const QJsonObject written = QJsonDocument::fromJson(readAll(path)).object();
        EXPECT_NE(written.value("glossary"), settings.value("glossary"));
        EXPECT_EQ(written.value("displays"), QJsonArray{});
        EXPECT_EQ(readAll(path + ".bad"), before);
        ASSERT_TRUE(QFile::remove(path + ".bad"));
    }
}

namespace {

// A file system without hard links (as vfat), mounted below `under` in the
// private namespace of a small-disk test, passing through to a folder beside
// it. Null, with the reason, where it cannot be had.
class NoHardLinks {
public:
    static std::unique_ptr<NoHardLinks> mount(const QString& under, QString& why)
    {
#ifdef TAVRINO_NO_HARD_LINKS_FS
        std::unique_ptr<NoHardLinks> fs(new NoHardLinks);
        fs->folder_ = under + "/no-hard-links";
        const QString backing = under + "/.no-hard-links-backing";
        QDir().mkpath(fs->folder_);
        QDir().mkpath(backing);
        fs->server_.setProcessChannelMode(QProcess::ForwardedChannels);
        fs->server_.start(TAVRINO_NO_HARD_LINKS_FS, {backing, fs->folder_});
        const auto device = [](const QString& path) {
            struct stat st {};
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_dev : dev_t(0);
        };
        if (fs->server_.waitForStarted(TestSupport::scaled(10'000))
            && TestSupport::waitUntil([&] { return device(fs->folder_) != device(under); }, TestSupport::scaled(10'000)))
            return fs;
        why = "the FUSE file system did not mount";
        return nullptr;
#else
        Q_UNUSED(under);
        why = "built without libfuse3";
        return nullptr;
#endif
    }
    ~NoHardLinks()
    {
        ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
        if (!server_.waitForFinished(TestSupport::scaled(10'000)))
            server_.kill();
        server_.waitForFinished();
    }
    QString folder() const { return folder_; }

private:
    NoHardLinks() = default;
    QString folder_;
    QProcess server_;
};

// A second file system (a tmpfs) below `under`, in the same private namespace.
QString otherFileSystem(const QString& under)
{
    const QString folder = under + "/other-disk";
    QDir().mkpath(folder);
    return ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=1m") == 0 ? folder : QString();
}

} // namespace

// The copy kept aside holds the user's bytes wherever the settings file
// really is: behind a symbolic link (the link stays a link, and the save goes
// through it), in another folder or on another file system, on a file system
// without hard links, and in a file that begins with a byte order mark. Both
// a value that does not read and a damaged file are kept so; the copy is a
// file of its own beside the user's path, where the store says it is.
TEST(DefaultsStore, TheCopyKeptAsideHoldsTheUsersBytesWhereverTheFileIs)
{
    TAVRINO_ON_SMALL_DISK(folder, 4 << 20);
    QString why;
    const std::unique_ptr<NoHardLinks> noHardLinks = NoHardLinks::mount(folder, why);
    if (noHardLinks) {
        const QByteArray probe = QFile::encodeName(noHardLinks->folder() + "/probe");
        writeAll(QFile::decodeName(probe), "x");
        EXPECT_NE(::link(probe.constData(), (probe + "-2").constData()), 0);
        EXPECT_EQ(errno, EPERM) << "refused as vfat refuses it";
        QFile::remove(QFile::decodeName(probe));
    }
    const QString otherDisk = otherFileSystem(folder);
    ASSERT_FALSE(otherDisk.isEmpty()) << std::strerror(errno);

    // Laid out by hand, four spaces deep, with a number no double holds.
    const QByteArray sound = "{\n    \"glossary\": {\"terms\": [{\"source\": \"术语\", \"translations\": {\"en\": 150}}]},\n"
                             "    \"mainLanguage\": \"en\",\n    \"roomKey\": 123456789012345678901\n}\n";
    const QByteArray damaged = sound.left(sound.size() - 20);
    const struct {
        const char* where;
        QString linkTarget;    // what defaults.json links to; empty for the file itself
        QString realFile;      // where the bytes are
        QByteArray prefix;     // before the JSON text
        bool needsNoHardLinks;
        QByteArray earlier = {};   // a copy an earlier run kept, already there
    } places[] = {
        {"a plain file", {}, "/config/Tavrino/defaults.json", {}, false},
        {"an absolute link", folder + "/config/Tavrino/mine.json", "/config/Tavrino/mine.json", {}, false},
        {"a relative link", "mine.json", "/config/Tavrino/mine.json", {}, false},
        {"a link into another folder", "../../dotfiles/tavrino.json", "/dotfiles/tavrino.json", {}, false},
        {"a link into another file system", otherDisk + "/tavrino.json", "/other-disk/tavrino.json", {}, false},
        {"a file system without hard links", {}, "/no-hard-links/Tavrino/defaults.json", {}, true},
        {"a file system without hard links, an earlier copy there", {}, "/no-hard-links/Tavrino/defaults.json", {},
         true, "{\"kept\": \"by an earlier run\"}\n"},
        {"a byte order mark", {}, "/config/Tavrino/defaults.json", "\xEF\xBB\xBF", false},
    };
    const QStringList values{"unread value", "damaged file"};
    bool skipped = false;
    for (const auto& place : places) {
        if (place.needsNoHardLinks && !noHardLinks) {
            skipped = true;
            continue;
        }
        for (const QString& what : values) {
            SCOPED_TRACE(std::string(place.where) + ", " + what.toStdString());
            const bool unread = what == "unread value";
            const QString dir = place.needsNoHardLinks ? noHardLinks->folder() + "/Tavrino" : folder + "/config/Tavrino";
            const QString path = dir + "/defaults.json";
            const QString real = folder + place.realFile;
            const QByteArray original = place.prefix + (unread ? sound : damaged);
            const QString copy = path + (place.earlier.isEmpty() ? ".bad" : ".bad.2");
            ASSERT_TRUE(QDir().mkpath(dir));
            if (!place.earlier.isEmpty())
                writeAll(path + ".bad", place.earlier);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(real).path()));
            writeAll(real, original);
            if (!place.linkTarget.isEmpty()) {
                ASSERT_TRUE(QFile::link(place.linkTarget, path));
            }
            {
                DefaultsStore store(path);
                EXPECT_EQ(store.loadError().isEmpty(), unread);
                if (unread) {
                    store.keepUnread("glossary");
                    store.setValue("glossary", QJsonObject{{"terms", QJsonArray{}}});
                    EXPECT_EQ(store.unreadKeptAside(), copy);
                    EXPECT_TRUE(store.keepError().isEmpty()) << store.keepError().toStdString();
                } else {
                    store.setString("mainLanguage", "ja");
                    EXPECT_EQ(store.keptAside(), copy);
                    EXPECT_FALSE(store.damagedInPlace());
                }
                store.flush();
                EXPECT_TRUE(store.writeError().isEmpty()) << store.writeError().toStdString();
            }
            EXPECT_FALSE(QFileInfo(copy).isSymLink());
            EXPECT_EQ(readAll(copy), original) << "the copy is the user's file";
            if (!place.earlier.isEmpty()) {
                EXPECT_EQ(readAll(path + ".bad"), place.earlier) << "an earlier copy is never replaced";
            }
            EXPECT_EQ(QFileInfo(path).symLinkTarget().isEmpty(), place.linkTarget.isEmpty());
            if (!place.linkTarget.isEmpty()) {
                EXPECT_EQ(QFile::symLinkTarget(path), QFileInfo(real).absoluteFilePath()) << "the link stays a link";
            }
            const QByteArray saved = readAll(real);
            EXPECT_NE(saved, original);
            const DefaultsStore reader(path);
            EXPECT_TRUE(reader.loadError().isEmpty()) << reader.loadError().toStdString();
            if (unread) {
                EXPECT_EQ(reader.value("glossary"), QJsonValue(QJsonObject{{"terms", QJsonArray{}}}));
                EXPECT_TRUE(saved.contains("\"roomKey\": 123456789012345678901\n")) << saved.constData();
            } else {
                EXPECT_EQ(reader.value("mainLanguage")->toString(), QString("ja"));
            }
            for (const QString& name : {path, path + ".bad", copy, real})
                QFile::remove(name);
        }
    }
    if (skipped)
        GTEST_SKIP() << "no file system without hard links here (" << why.toStdString() << "); the other places passed";
}

// A loaded value whose text cannot be kept (its key stands twice in the
// file) is encoded anew at the first write: the file as it was is kept
// aside first, once, and where that copy cannot be made (a file mounted in
// its own place on a full disk) nothing is written.
TEST(DefaultsStore, AValueWhoseTextIsNotKeptIsNeverEncodedAgainWithoutACopy)
{
    TAVRINO_ON_SMALL_DISK(folder, 1 << 20);
    const QByteArray original = "{\n    \"twice\": 1,\n    \"twice\": 2,\n    \"mainLanguage\": \"en\"\n}\n";
    for (const bool fullDisk : {false, true}) {
        SCOPED_TRACE(fullDisk ? "full disk" : "room");
        const QString path = settingsFileIn(folder, original);
        const QByteArray file = QFile::encodeName(path);
        if (fullDisk) {
            ASSERT_EQ(::mount(file.constData(), file.constData(), nullptr, MS_BIND, nullptr), 0) << std::strerror(errno);
            ASSERT_TRUE(folderDisk->fill());
        }
        {
            DefaultsStore store(path);
            EXPECT_TRUE(store.unreadKeptAside().isEmpty()) << "a store that only reads keeps nothing";
            store.setString("mainLanguage", "ja");
            store.flush();
            EXPECT_EQ(store.keepError().isEmpty(), !fullDisk);
            EXPECT_TRUE(store.writeError().isEmpty()) << "no write is tried without the copy";
            store.setString("mainLanguage", "ko");
            store.flush();
        }
        if (fullDisk) {
            EXPECT_EQ(namesIn(folder + "/Tavrino"), QStringList{"defaults.json"});
            EXPECT_EQ(readAll(path), original);
            ASSERT_TRUE(folderDisk->makeRoom());
            ::umount2(file.constData(), MNT_DETACH);
        } else {
            EXPECT_EQ(namesIn(folder + "/Tavrino"), (QStringList{"defaults.json", "defaults.json.bad"}));
            EXPECT_EQ(readAll(path + ".bad"), original);
            EXPECT_EQ(DefaultsStore(path).value("mainLanguage")->toString(), QString("ko"));
            ASSERT_TRUE(QFile::remove(path + ".bad"));
        }
    }
}

namespace {

const QByteArray twiceWritten = "{\n    \"twice\": 1,\n    \"twice\": 2,\n    \"mainLanguage\": \"en\"\n}\n";

} // namespace

// A value written twice in the file is encoded anew by the first save, so the
// file as it was is kept aside first. Where that copy cannot be made (no
// inode left; no space beside a link into another file system; a read-only
// folder holding a link to a writable file), nothing is written and the store
// says why, at every change while it lasts; once the copy can be made (at the
// next change), it is, and the run's values are saved. Where the file is gone
// by then, nothing is left to keep and the save goes ahead.
TEST(DefaultsStore, ACopyThatCannotBeMadeStopsSavingOnlyUntilItCanBe)
{
    TAVRINO_ON_SMALL_DISK(folder, 1 << 20);
    const QString otherDisk = otherFileSystem(folder);
    ASSERT_FALSE(otherDisk.isEmpty()) << std::strerror(errno);
    const QString dir = folder + "/Tavrino";
    const QString path = dir + "/defaults.json";
    std::unique_ptr<TestSupport::ReadOnlyFolder> readOnly;
    const struct {
        const char* how;
        QString real;   // where the file is; defaults.json links there when it is not the path
        std::function<bool()> block;   // after the launch; false when it cannot be done
        std::function<bool()> unblock;
        int error;   // what the copy meets; 0: it is not needed
    } cases[] = {
        {"no inode left", path, [&] { return folderDisk->fillInodes(); }, [&] { return folderDisk->makeRoom(); }, ENOSPC},
        {"no space beside a link into another file system", otherDisk + "/tavrino.json",
         [&] { return folderDisk->fill(); }, [&] { return folderDisk->makeRoom(); }, ENOSPC},
        {"a read-only folder with a link to a writable file", otherDisk + "/tavrino.json",
         [&] {
             readOnly = std::make_unique<TestSupport::ReadOnlyFolder>(dir);
             return readOnly->readOnly();
         },
         [&] {
             readOnly.reset();
             return true;
         },
         EROFS},
        {"the file removed after the launch", path, [&] { return QFile::remove(path); }, [] { return true; }, 0},
        {"the file a link leads to removed after the launch", otherDisk + "/tavrino.json",
         [&] { return QFile::remove(otherDisk + "/tavrino.json"); }, [] { return true; }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(QDir().mkpath(dir));
        writeAll(c.real, twiceWritten);
        if (c.real != path) {
            ASSERT_TRUE(QFile::link(c.real, path));
        }
        {
            DefaultsStore store(path);
            EXPECT_EQ(store.keysMetTwice(), QStringList{"twice"});
            ASSERT_TRUE(c.block());
            QSignalSpy said(&store, &DefaultsStore::keptChanged);
            store.setString("mainLanguage", "ja");
            store.flush();
            if (c.error != 0) {
                // Stopped, and said why; no write is tried.
                EXPECT_FALSE(store.keepError().isEmpty());
                EXPECT_TRUE(store.keepErrno() == c.error || (c.error == EROFS && store.keepErrno() == EACCES))
                    << store.keepErrno() << " " << store.keepError().toStdString();
                EXPECT_GE(said.count(), 1);
                EXPECT_TRUE(store.writeError().isEmpty()) << store.writeError().toStdString();
                EXPECT_EQ(readAll(c.real), twiceWritten);
                EXPECT_TRUE(store.unreadKeptAside().isEmpty());
                EXPECT_FALSE(QFileInfo::exists(path + ".bad"));
                // Tried again at the next change, still in vain.
                store.setString("mainLanguage", "ko");
                store.flush();
                EXPECT_FALSE(store.keepError().isEmpty());
                EXPECT_EQ(readAll(c.real), twiceWritten);

                // Once the copy can be made, the next change makes it and saves.
                ASSERT_TRUE(c.unblock());
                store.setString("appearance", "dark");
                store.flush();
                EXPECT_TRUE(store.keepError().isEmpty()) << store.keepError().toStdString();
                EXPECT_EQ(store.unreadKeptAside(), path + ".bad");
                EXPECT_EQ(readAll(path + ".bad"), twiceWritten);
            } else {
                EXPECT_TRUE(store.keepError().isEmpty()) << store.keepError().toStdString();
                EXPECT_TRUE(store.nothingToKeep());
                EXPECT_TRUE(store.unreadKeptAside().isEmpty());
                EXPECT_FALSE(QFileInfo::exists(path + ".bad"));
                store.setString("appearance", "dark");
                store.flush();
            }
            EXPECT_TRUE(store.writeError().isEmpty()) << store.writeError().toStdString();
        }
        EXPECT_EQ(QFileInfo(path).isSymLink(), c.real != path) << "a link stays a link";
        const DefaultsStore saved(path);
        EXPECT_EQ(saved.value("mainLanguage"), QJsonValue(c.error != 0 ? "ko" : "ja"));
        EXPECT_EQ(saved.value("appearance"), QJsonValue("dark"));
        EXPECT_EQ(saved.value("twice"), QJsonDocument::fromJson(twiceWritten).object().value("twice"));
        for (const QString& name : {path, path + ".bad", c.real})
            QFile::remove(name);
    }
}

// A settings path that is a symbolic link to no file. To a file that is not
// there yet, in a folder that is (a dotfiles folder set up before the first
// start): nothing was damaged, the store starts empty, and the first save
// makes the file through the link. Into a folder that is not there, or round
// in a loop: the link is moved aside before the first save, which writes a
// plain file. The same when the file a link leads to goes while the store
// runs, with a value that did not read: nothing is left to keep, so the save
// goes ahead.
TEST(DefaultsStore, ASettingsLinkThatLeadsNowhereYetIsAFirstStart)
{
    const struct {
        const char* how;
        const char* link;      // what defaults.json links to (beside it: loop.json links back)
        const char* file;      // where the first save goes, through the link; empty: a plain file at the path
        DefaultsStore::Link broken;
        bool atLaunch;         // the link is so at launch; else it becomes so while the store runs
    } cases[] = {
        {"a link to a file not there yet", "../dotfiles/tavrino.json", "dotfiles/tavrino.json",
         DefaultsStore::Link::sound, true},
        {"a chain of links to a file not there yet", "chain.json", "dotfiles/tavrino.json", DefaultsStore::Link::sound,
         true},
        {"a link into a folder not there", "../nowhere/tavrino.json", "", DefaultsStore::Link::nowhere, true},
        {"a loop of links", "loop.json", "", DefaultsStore::Link::loop, true},
        {"the file a link leads to removed while it runs", "../dotfiles/tavrino.json", "dotfiles/tavrino.json",
         DefaultsStore::Link::sound, false},
        {"the folder a link leads into removed while it runs", "../dotfiles/tavrino.json", "",
         DefaultsStore::Link::nowhere, false},
        {"a link made a loop while it runs", "../dotfiles/tavrino.json", "", DefaultsStore::Link::loop, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        QTemporaryDir dir;
        const QString path = dir.filePath("config/defaults.json");
        ASSERT_TRUE(QDir().mkpath(dir.filePath("config")));
        ASSERT_TRUE(QDir().mkpath(dir.filePath("dotfiles")));
        ASSERT_TRUE(QFile::link(c.link, path));
        ASSERT_TRUE(QFile::link("defaults.json", dir.filePath("config/loop.json")));
        ASSERT_TRUE(QFile::link("../dotfiles/tavrino.json", dir.filePath("config/chain.json")));
        if (!c.atLaunch)
            writeAll(dir.filePath("dotfiles/tavrino.json"), R"({"displays": [{"langs": ["xx"]}], "mainLanguage": "en"})");
        {
            LoggedLines warnings;
            DefaultsStore store(path);
            EXPECT_TRUE(store.loadError().isEmpty()) << store.loadError().toStdString();
            EXPECT_EQ(store.keys().isEmpty(), c.atLaunch);
            if (!c.atLaunch) {
                store.keepUnread("displays");
                if (c.broken == DefaultsStore::Link::sound) {
                    ASSERT_TRUE(QFile::remove(dir.filePath("dotfiles/tavrino.json")));
                } else if (c.broken == DefaultsStore::Link::nowhere) {
                    ASSERT_TRUE(QDir(dir.filePath("dotfiles")).removeRecursively());
                } else {
                    ASSERT_TRUE(QFile::remove(dir.filePath("dotfiles/tavrino.json")));
                    ASSERT_TRUE(QFile::link(path, dir.filePath("dotfiles/tavrino.json")));
                }
                store.setValue("displays", QJsonArray{});
                EXPECT_TRUE(store.nothingToKeep());
                EXPECT_TRUE(store.unreadKeptAside().isEmpty());
            }
            store.setString("appearance", "dark");
            store.flush();
            EXPECT_TRUE(store.writeError().isEmpty()) << store.writeError().toStdString();
            EXPECT_TRUE(store.keepError().isEmpty()) << store.keepError().toStdString();
            EXPECT_FALSE(store.damagedInPlace());
            EXPECT_EQ(store.brokenLink(), c.broken);
            EXPECT_FALSE(warnings.text().contains("nothing is saved")) << warnings.text().toStdString();
            if (c.broken == DefaultsStore::Link::sound) {
                EXPECT_TRUE(store.linkKeptAside().isEmpty());
            } else {
                EXPECT_EQ(store.linkKeptAside(), path + ".bad");
            }
        }
        if (c.broken == DefaultsStore::Link::sound) {
            EXPECT_TRUE(QFileInfo(path).isSymLink()) << "the link stays a link";
            EXPECT_EQ(QFileInfo(path).canonicalFilePath(), QFileInfo(dir.filePath(c.file)).canonicalFilePath());
            EXPECT_FALSE(QFileInfo::exists(path + ".bad"));
            EXPECT_EQ(DefaultsStore(dir.filePath(c.file)).value("appearance"), QJsonValue("dark"));
        } else {
            EXPECT_FALSE(QFileInfo(path).isSymLink());
            ASSERT_TRUE(QFileInfo(path + ".bad").isSymLink()) << "the link is kept as it was";
            char target[4096] = {};
            ASSERT_GT(::readlink(QFile::encodeName(path + ".bad").constData(), target, sizeof target - 1), 0);
            EXPECT_EQ(QByteArray(target), QByteArray(c.link));
            EXPECT_FALSE(QFileInfo::exists(dir.filePath("nowhere"))) << "no folder is made where the link led";
        }
        const DefaultsStore again(path);
        EXPECT_TRUE(again.loadError().isEmpty());
        EXPECT_EQ(again.value("appearance"), QJsonValue("dark"));
        if (!c.atLaunch) {
            EXPECT_EQ(again.value("displays"), QJsonValue(QJsonArray{}));
        }
    }
}

// A save whose every value is what the file holds leaves the file as it is,
// in the layout another writer gave it: an assignment of the value a key
// already has, a deferred value that makes the same text, or a flush with
// nothing changed. A value that does change is written (and the others keep
// their texts as read).
TEST(DefaultsStore, ASaveThatChangesNoValueLeavesTheFileAsItIs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    const QByteArray original = "\xEF\xBB\xBF{\n    \"appearance\": \"light\",\n    \"obsPort\": 8765,\n"
                                "    \"targets\": [\"zh-Hans\", \"en\"],\n    \"weight\": 1.50,\n"
                                "    \"style\": {\"a\":2,\"b\":1}\n}\n";
    const struct {
        const char* assignment;
        std::function<void(DefaultsStore&)> assign;
        bool changes;
    } cases[] = {
        {"nothing", [](DefaultsStore&) {}, false},
        {"the same text", [](DefaultsStore& s) { s.setString("appearance", "light"); }, false},
        {"the same number", [](DefaultsStore& s) { s.setInteger("obsPort", 8765); }, false},
        {"the same number in another form", [](DefaultsStore& s) { s.setDouble("weight", 1.5); }, false},
        {"the same list", [](DefaultsStore& s) { s.setStringList("targets", {"zh-Hans", "en"}); }, false},
        {"an object made later with the same text",
         [](DefaultsStore& s) {
             s.setDeferred("style", [] {
                 Json::Value v = Json::Value::object();
                 v.insert("a", 2);
                 v.insert("b", 1);
                 return v;
             });
         },
         false},
        {"another text", [](DefaultsStore& s) { s.setString("appearance", "dark"); }, true},
        {"a removal", [](DefaultsStore& s) { s.remove("weight"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignment);
        writeAll(path, original);
        {
            DefaultsStore store(path);
            c.assign(store);
            store.setInteger("obsPort", 8765);   // the same as read, again
            store.flush();
            EXPECT_TRUE(store.writeError().isEmpty());
        }
        const QByteArray after = readAll(path);
        if (!c.changes) {
            EXPECT_EQ(after, original);
            continue;
        }
        EXPECT_NE(after, original);
        EXPECT_TRUE(after.contains("\n  \"weight\": 1.50") || !after.contains("weight")) << after.constData();
        EXPECT_TRUE(after.contains("\n  \"obsPort\": 8765,")) << after.constData();
    }
}

// Where the copy cannot be made (a file mounted in its own place, which no
// second link reaches, on a full disk, where no copy of its bytes fits), the
// value is not replaced in the file: nothing is written for the rest of the
// run, and no write is attempted that could fail.
TEST(DefaultsStore, AValueThatDoesNotReadIsNeverReplacedWithoutACopy)
{
    TAVRINO_ON_SMALL_DISK(folder, 1 << 20);
    const QByteArray original = R"({"displays": [{"langs": ["xx"]}], "mainLanguage": "en"})";
    const QString path = settingsFileIn(folder, original);
    const QByteArray file = QFile::encodeName(path);
    ASSERT_EQ(::mount(file.constData(), file.constData(), nullptr, MS_BIND, nullptr), 0) << std::strerror(errno);
    ASSERT_TRUE(folderDisk->fill());
    {
        DefaultsStore store(path);
        store.keepUnread("displays");
        store.setString("mainLanguage", "ja");   // not written either: the run's writes go together
        store.setValue("displays", QJsonArray{});
        EXPECT_FALSE(store.keepError().isEmpty());
        EXPECT_TRUE(store.unreadKeptAside().isEmpty());
        store.setString("mainLanguage", "ko");
        store.flush();
        EXPECT_TRUE(store.writeError().isEmpty());
    }
    EXPECT_EQ(readAll(path), original);
    ASSERT_TRUE(folderDisk->makeRoom());
    EXPECT_EQ(namesIn(folder + "/Tavrino"), QStringList{"defaults.json"});
    ::umount2(file.constData(), MNT_DETACH);
}

// Writes fail through a file-size limit, which binds the super-user too.
TEST(DefaultsStore, UnwritableFileIsReportedOnceAndKeepsItsContent)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    DefaultsStore store(path);
    store.setString("kept", "before");
    store.flush();
    const QByteArray before = readAll(path);
    const QString big(4096, u'x');

    QSignalSpy failures(&store, &DefaultsStore::writeFailed);
    {
        TestSupport::FileSizeLimit limit(256);
        store.setString("kept", big);
        store.flush();
        store.setString("other", big);
        store.flush();   // a second failed write in the same run
    }
    EXPECT_EQ(failures.count(), 1);
    EXPECT_FALSE(store.writeError().isEmpty());
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(store.value("other")->toString(), big);   // memory keeps the values

    store.setString("kept", "after");
    store.flush();
    EXPECT_TRUE(store.writeError().isEmpty());
    EXPECT_EQ(DefaultsStore(path).value("kept")->toString(), QString("after"));
    EXPECT_EQ(DefaultsStore(path).value("other")->toString(), big);
    {
        TestSupport::FileSizeLimit limit(256);
        store.setString("kept", big);
        store.flush();
    }
    EXPECT_EQ(failures.count(), 2);   // a new run of failures is reported again
}

// The value of `key` in the file as another reader sees it now (nullopt: no file or no key).
std::optional<QJsonValue> onDisk(const QString& path, const QString& key)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return DefaultsStore(path).value(key);
}

TEST(DefaultsStore, AssignmentsWithinTheDelayGoOutInOneWriteWithTheLastValues)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    ManualClock clock;
    DefaultsStore store(path, nullptr, clock);

    for (int i = 1; i <= 100; ++i)
        store.setInteger("n", i);
    store.setString("gone", "x");
    store.remove("gone");
    EXPECT_EQ(clock.pendingTimers(), 1);   // one write for the whole burst
    clock.advance(DefaultsStore::kWriteDelayMs / 2);
    store.setString("late", "in time");    // does not push the write back
    clock.advance(DefaultsStore::kWriteDelayMs / 2 - 1);
    EXPECT_FALSE(QFileInfo::exists(path));

    clock.advance(1);
    EXPECT_EQ(clock.pendingTimers(), 0);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return onDisk(path, "late").has_value(); }));
    const DefaultsStore reader(path);
    EXPECT_EQ(reader.keys(), (QStringList{"late", "n"}));
    EXPECT_EQ(reader.value("n")->toInteger(), 100);

    // The next assignment starts a new delay.
    store.setInteger("n", 101);
    EXPECT_EQ(clock.pendingTimers(), 1);
    clock.advance(DefaultsStore::kWriteDelayMs - 1);
    store.flush();
    EXPECT_EQ(clock.pendingTimers(), 0);   // flush took the pending write
    EXPECT_EQ(onDisk(path, "n")->toInteger(), 101);
}

// The writer encodes the values handed to it while the caller goes on
// assigning: keys added in front of theirs (while a large value ahead of
// them is still being encoded) change nothing of what it writes.
TEST(DefaultsStore, ValuesHandedToTheWriterKeepTheirKeysWhileAssignmentsGoOn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    const QString large(4'000'000, u'x');
    {
        DefaultsStore seed(path);
        seed.setString("b", large);
        for (int i = 0; i < 20; ++i)
            seed.setInteger(QStringLiteral("c%1").arg(i, 2, 10, QLatin1Char('0')), i);
    }
    ManualClock clock;
    DefaultsStore store(path, nullptr, clock);
    store.setInteger("z", 1);
    clock.advance(DefaultsStore::kWriteDelayMs);   // handed over; the writer starts with "b"
    for (int i = 0; i < 200; ++i)
        store.setInteger(QStringLiteral("a%1").arg(i, 3, 10, QLatin1Char('0')), i);
    store.flush();

    const DefaultsStore reader(path);
    EXPECT_EQ(reader.value("b")->toString().size(), large.size());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(reader.value(QStringLiteral("c%1").arg(i, 2, 10, QLatin1Char('0')))->toInteger(), i) << i;
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(reader.value(QStringLiteral("a%1").arg(i, 3, 10, QLatin1Char('0')))->toInteger(), i) << i;
    EXPECT_EQ(reader.value("z")->toInteger(), 1);
}

// A deferred value is made once per write, on the writer's thread, and its
// text is the one an ordinary assignment of the same value gives.
TEST(DefaultsStore, DeferredValuesAreMadeOncePerWriteOffTheCallersThread)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("deferred.json");
    const QString plainPath = dir.filePath("plain.json");
    ManualClock clock;
    DefaultsStore store(path, nullptr, clock);
    std::atomic<int> made{0};
    std::atomic<QThread*> madeOn{nullptr};
    const auto valueOf = [](int i) {
        return Json::Value::object({{"terms", Json::Value::array({Json::Value(QString("术语%1").arg(i))})},
                                    {"id", QString("x\"%1").arg(i)}});
    };
    for (int i = 1; i <= 50; ++i)
        store.setDeferred("glossary", [&, i] {
            ++made;
            madeOn = QThread::currentThread();
            return valueOf(i);
        });
    store.setString("a", "1");
    EXPECT_EQ(made, 0);   // nothing is made while values are assigned
    EXPECT_TRUE(store.contains("glossary"));
    EXPECT_EQ(store.keys(), (QStringList{"a", "glossary"}));

    clock.advance(DefaultsStore::kWriteDelayMs);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return onDisk(path, "glossary").has_value(); }));
    EXPECT_EQ(made, 1);   // only the last of the burst, once
    EXPECT_NE(madeOn.load(), QThread::currentThread());

    DefaultsStore plain(plainPath, nullptr, clock);
    plain.setValue("glossary", valueOf(50).toQt());
    plain.setString("a", "1");
    plain.flush();
    EXPECT_EQ(readAll(path), readAll(plainPath));

    // Read back on the caller's thread; the coercing reads see it as an object.
    EXPECT_EQ(store.value("glossary"), valueOf(50).toQt());
    EXPECT_FALSE(store.boolValue("glossary"));
    EXPECT_FALSE(store.bytes("glossary"));

    // An ordinary assignment replaces it, and a deferred one replaces that.
    store.setInteger("glossary", 7);
    store.flush();
    EXPECT_EQ(onDisk(path, "glossary")->toInteger(), 7);
    EXPECT_EQ(store.integerValue("glossary"), 7);
    store.setDeferred("glossary", [&] { return valueOf(8); });
    store.flush();
    EXPECT_EQ(onDisk(path, "glossary"), valueOf(8).toQt());
    const int before = made;
    store.setString("a", "2");   // a later write does not make it again
    store.flush();
    EXPECT_EQ(made, before);
    EXPECT_EQ(onDisk(path, "glossary"), valueOf(8).toQt());

    store.remove("glossary");
    store.flush();
    EXPECT_FALSE(store.contains("glossary"));
    EXPECT_EQ(store.keys(), QStringList{"a"});
    EXPECT_FALSE(onDisk(path, "glossary"));
    EXPECT_EQ(DefaultsStore(path).keys(), QStringList{"a"});
}

// Values read from the file and never assigned are written back with the
// text they were read with, however another writer laid them out: a large
// value (the glossary) is not encoded again at each start's first save. An
// assigned value and one whose key the file holds twice are written as
// values, and every value reads back as it was.
TEST(DefaultsStore, LoadedValuesNobodyAssignsAreWrittenBackAsTheyWereRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    // Each member's text as it stands in the file.
    const QList<QPair<QByteArray, QByteArray>> members = {
        {"glossary", "{ \"terms\": [ {\"zh\": \"\\u672f\\u8bed\", \"en\": \"a \\\"term\\\", {not} [an] end\"},\n"
                     "    {\"zh\": \"x\"} ],\n  \"corrections\": [] }"},
        {"weight", "1.50"},
        {"big", "1e2"},
        {"flag", "true"},
        {"nothing", "null"},
        {"text", "\"back\\\\slash \\/ and \\\" quote\""},
        {"list", "[ 1, [2, [3]], {\"b\": 1, \"a\": 2} ]"},
        {"empty", "{ }"},
        {"we\\\"ird", "[]"},
        {"changed", "{\"b\": 1, \"a\": 2}"},
    };
    QByteArray file = "{\n";
    for (const auto& [key, text] : members)
        file += "    \"" + key + "\" :\t" + text + " ,\n";
    file += "    \"twice\": {\"b\": 1},\n    \"twice\": {\"b\": 2, \"a\": 1}\n}\n";
    writeAll(path, file);

    const DefaultsStore original(path);
    ASSERT_TRUE(original.loadError().isEmpty()) << original.loadError().toStdString();
    {
        ManualClock clock;
        DefaultsStore store(path, nullptr, clock);
        store.setValue("changed", QJsonObject{{"b", 3}, {"a", 4}});
        store.setInteger("added", 5);
    }

    // One line (or more, for a text that spans lines) per key.
    const QByteArray written = readAll(path);
    const auto holds = [&written](const QByteArray& key, const QByteArray& text) {
        const QByteArray member = "\n  \"" + key + "\": " + text;
        return written.contains(member + ",\n") || written.endsWith(member + "\n}\n");
    };
    for (const auto& [key, text] : members) {
        if (key != "changed") {
            EXPECT_TRUE(holds(key, text)) << key.constData() << "\n" << written.constData();
        }
    }
    EXPECT_TRUE(holds("changed", "{\"a\":4,\"b\":3}")) << written.constData();

    const DefaultsStore reader(path);
    ASSERT_TRUE(reader.loadError().isEmpty()) << reader.loadError().toStdString();
    QStringList keys = original.keys() << "added";
    keys.sort();
    EXPECT_EQ(reader.keys(), keys);
    for (const QString& key : original.keys()) {
        if (key != "changed") {
            EXPECT_EQ(reader.value(key), original.value(key)) << key.toStdString();
        }
    }
    EXPECT_EQ(reader.value("changed"), QJsonValue(QJsonObject{{"a", 4}, {"b", 3}}));
    EXPECT_EQ(reader.integerValue("added"), 5);
}

TEST(DefaultsStore, FlushAndDestructionWriteAtOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    ManualClock clock;   // never advanced: only flush() and the destructor write
    {
        DefaultsStore store(path, nullptr, clock);
        store.setString("a", "1");
        store.flush();
        EXPECT_EQ(onDisk(path, "a"), QJsonValue("1"));
        store.flush();   // nothing new: the file stays as it is
        EXPECT_EQ(onDisk(path, "a"), QJsonValue("1"));
        store.setString("b", "2");
        EXPECT_FALSE(onDisk(path, "b"));
    }
    EXPECT_EQ(onDisk(path, "b"), QJsonValue("2"));
}

TEST(DefaultsStore, DelayedWriteOnTheRealClock)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    DefaultsStore store(path);
    store.setString("k", "v");
    EXPECT_TRUE(TestSupport::waitUntil([&] { return onDisk(path, "k") == QJsonValue("v"); }));
}

TEST(DefaultsStore, FailedBackgroundWriteIsReportedOnTheStoresThread)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    ManualClock clock;
    DefaultsStore store(path, nullptr, clock);
    store.setString("kept", "before");
    store.flush();

    QList<bool> onOwnThread;
    QObject::connect(&store, &DefaultsStore::writeFailed, &store,
                     [&] { onOwnThread.append(QThread::currentThread() == store.thread()); }, Qt::DirectConnection);
    {
        TestSupport::FileSizeLimit limit(256);
        store.setString("kept", QString(4096, u'x'));
        clock.advance(DefaultsStore::kWriteDelayMs);
        // The result comes back through the event loop.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !onOwnThread.isEmpty(); }));
    }
    EXPECT_EQ(onOwnThread, QList<bool>{true});
    EXPECT_FALSE(store.writeError().isEmpty());
    EXPECT_EQ(onDisk(path, "kept"), QJsonValue("before"));
}

TEST(DefaultsStore, DefaultPathIsUnderTheConfigFolder)
{
    EXPECT_TRUE(DefaultsStore::defaultFilePath().endsWith("/Tavrino/defaults.json"));
}
