// The built-in speech and translation packs against the table of the
// published files (tests/fixtures/pack-pins.tsv, kept equal to the shared
// copy beside the source tree, as resources/model-pins.tsv is for the
// built-in recognition model): every file is fetched from the revision its
// row names, with the row's exact size and digest, and every pack whose
// files the table lists in full is pinned.

#include "packs/SpeechPackManifest.h"
#include "packs/TranslationPackTable.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

#include <iostream>

namespace {

struct Row {
    QString kind, revision;
    qint64 size = 0;
    QString sha256;
};

// Rows by "<repository> <file>".
QMap<QString, Row> readTable(const QString& path)
{
    QMap<QString, Row> rows;
    const QStringList lines = QString::fromUtf8(TestSupport::readFile(path)).split(u'\n');
    bool header = true;
    for (const QString& line : lines) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList cells = line.split(u'\t');
        EXPECT_EQ(cells.size(), 7) << line.toStdString();
        if (cells.size() != 7)
            continue;
        if (std::exchange(header, false)) {
            EXPECT_EQ(cells.first(), QStringLiteral("kind"));
            continue;
        }
        bool ok = false;
        const Row row{cells[0], cells[2], cells[4].toLongLong(&ok), cells[5]};
        EXPECT_TRUE(ok) << line.toStdString();
        EXPECT_FALSE(rows.contains(cells[1] + u' ' + cells[3])) << "twice: " << line.toStdString();
        rows.insert(cells[1] + u' ' + cells[3], row);
    }
    return rows;
}

// "https://huggingface.co/<owner>/<name>/resolve/<revision>/<path>" as
// {repository, revision, path}; empty parts for any other address.
struct Address {
    QString repository, revision, path;
};
Address parse(const QString& url)
{
    static const QString hub = QStringLiteral("https://huggingface.co/");
    if (!url.startsWith(hub))
        return {};
    const QStringList parts = url.mid(hub.size()).split(u'/');
    if (parts.size() < 5 || parts[2] != u"resolve")
        return {};
    return {parts[0] + u'/' + parts[1], parts[3], parts.mid(4).join(u'/')};
}

QString table()
{
    return TestSupport::fixturePath(QStringLiteral("pack-pins.tsv"));
}

TEST(PackPins, TheTablesInTheTreeAreTheSharedOnes)
{
    // Checked out on its own the tree has only its copies; beside the shared
    // folder the two of each must not drift apart. The built-in recognition
    // model's table is the one scripts/fetch-model and the application read.
    const struct {
        QString inTree, shared;
    } tables[] = {
        {table(), QStringLiteral("../shared/pack-pins.tsv")},
        {TestSupport::sourcePath(QStringLiteral("resources/model-pins.tsv")), QStringLiteral("../shared/model-pins.tsv")},
    };
    for (const auto& t : tables) {
        const QString shared = TestSupport::sourcePath(t.shared);
        if (!QFile::exists(shared)) {
            std::cout << "no shared table " << t.shared.toStdString() << " beside the source tree\n";
            continue;
        }
        EXPECT_EQ(TestSupport::readFile(t.inTree), TestSupport::readFile(shared))
            << t.inTree.toStdString() << " differs from " << t.shared.toStdString();
    }
}

TEST(PackPins, BuiltInSpeechPacksAreTheTablesFilesAtTheirRevisions)
{
    const QMap<QString, Row> rows = readTable(table());
    ASSERT_FALSE(rows.isEmpty());
    QSet<QString> used;
    for (const auto& pack : SpeechPackManifest::builtIn().packs) {
        for (const auto& file : pack.files) {
            SCOPED_TRACE(file.url.toStdString());
            const Address at = parse(file.url);
            ASSERT_FALSE(at.repository.isEmpty());
            EXPECT_EQ(at.path, file.name);
            const QString key = at.repository + u' ' + at.path;
            ASSERT_TRUE(rows.contains(key));
            const Row& row = rows[key];
            EXPECT_EQ(row.kind, QStringLiteral("speech"));
            EXPECT_EQ(at.revision, row.revision);
            EXPECT_EQ(file.size, row.size);
            EXPECT_EQ(file.sha256, row.sha256);
            used.insert(key);
        }
    }
    // Every speech file the table lists belongs to a built-in pack.
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        if (it->kind == u"speech") {
            EXPECT_TRUE(used.contains(it.key())) << it.key().toStdString();
        }
    }
}

TEST(PackPins, BuiltInTranslationPacksArePinnedWhereverTheTableListsTheirFiles)
{
    const QMap<QString, Row> rows = readTable(table());
    ASSERT_FALSE(rows.isEmpty());
    QSet<QString> repositories;

    for (const TranslationPackInfo& info : TranslationPackTable::builtIn().packs) {
        SCOPED_TRACE(info.id.toStdString());
        bool listed = true;
        bool isPinned = false;
        for (const auto& file : info.pack.files) {
            SCOPED_TRACE(file.url.toStdString());
            const Address at = parse(file.url);
            ASSERT_FALSE(at.repository.isEmpty());
            repositories.insert(at.repository);
            const auto row = rows.constFind(at.repository + u' ' + at.path);
            listed = listed && row != rows.cend();
            isPinned = isPinned || !file.sha256.isEmpty();
            if (row != rows.cend()) {
                EXPECT_EQ(row->kind, QStringLiteral("translation"));
                EXPECT_EQ(at.revision, row->revision);
            }
            if (!file.sha256.isEmpty()) {
                ASSERT_NE(row, rows.cend());
                EXPECT_EQ(file.size, row->size);
                EXPECT_EQ(file.sha256, row->sha256);
            } else {
                EXPECT_EQ(file.size, 0);
            }
        }
        // All files pinned or none; pinned exactly when the table lists them all.
        for (const auto& file : info.pack.files)
            EXPECT_EQ(file.sha256.isEmpty(), !isPinned) << file.name.toStdString();
        EXPECT_EQ(isPinned, listed);
    }
    // The default pair, Chinese and English, is served both ways.
    const TranslationPackTable& builtIn = TranslationPackTable::builtIn();
    for (const auto& [source, target] : {std::pair{"zh-Hans", "en"}, std::pair{"en", "zh-Hans"}}) {
        const TranslationPackInfo* pack = builtIn.direct(QLatin1String(source), QLatin1String(target));
        ASSERT_NE(pack, nullptr);
        EXPECT_FALSE(pack->pack.files.first().sha256.isEmpty()) << source << ">" << target;
    }
    // Every translation repository of the table is a built-in pack's.
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        if (it->kind == u"translation") {
            EXPECT_TRUE(repositories.contains(it.key().section(u' ', 0, 0))) << it.key().toStdString();
        }
    }
}

} // namespace
