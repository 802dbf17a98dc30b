#include "base/Localized.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

TEST(Localized, PlaceholdersFillInOnePass)
{
    EXPECT_EQ(Localized::detail::fill(QStringLiteral("%2 和 %1"), {QStringLiteral("甲"), QStringLiteral("%1")}),
              QStringLiteral("%1 和 甲"));
    EXPECT_EQ(Localized::detail::fill(QStringLiteral("100% %3"), {QStringLiteral("x")}), QStringLiteral("100% %3"));
    EXPECT_EQ(Localized::text("共 %1 项", 3), QStringLiteral("共 3 项"));
}

TEST(Localized, LanguagesLoadFromCompiledTables)
{
    for (const QString& code : Localized::languages()) {
        EXPECT_TRUE(Localized::setLanguage(code)) << code.toStdString();
        EXPECT_EQ(Localized::language(), code);
    }
    EXPECT_FALSE(Localized::setLanguage(QStringLiteral("xx")));
    EXPECT_TRUE(Localized::setLanguage(QStringLiteral("zh-Hans")));
}

namespace {

// Keys the code looks up: Localized::text("…") and LOCALIZED_KEY("…").
QSet<QString> keysInSources()
{
    static const QRegularExpression use(
        QStringLiteral(R"re((?:Localized::text|LOCALIZED_KEY)\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+))re"));
    static const QRegularExpression piece(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    QSet<QString> keys;
    for (const char* dir : {"src/core", "src/app"}) {
        QDirIterator it(TestSupport::sourcePath(QString::fromLatin1(dir)), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QStringList lines = QString::fromUtf8(TestSupport::readFile(it.next())).split(u'\n');
            lines.removeIf([](const QString& l) { return l.trimmed().startsWith(QStringLiteral("//")); });
            const QString text = lines.join(u'\n');
            for (auto m = use.globalMatch(text); m.hasNext();) {
                QString key;
                for (auto p = piece.globalMatch(m.next().captured(1)); p.hasNext();)
                    key += p.next().captured(1);
                key.replace(QStringLiteral("\\\""), QStringLiteral("\"")).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
                keys.insert(key);
            }
        }
    }
    return keys;
}

} // namespace

// Every table holds every key the code uses, once, with a translation.
TEST(Localized, StringTablesAreComplete)
{
    const QSet<QString> keys = keysInSources();
    for (const char* lang : {"zh_Hant", "en", "ja", "ko"}) {
        QFile file(TestSupport::sourcePath(QStringLiteral("resources/i18n/tavrino_%1.ts").arg(QLatin1String(lang))));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << lang;
        QXmlStreamReader xml(&file);
        QSet<QString> translated;
        QString source;
        int sources = 0, translations = 0;
        while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
            if (xml.isEndElement() && xml.name() == u"message") {
                // A message holds exactly one pair; a bad merge can run two together.
                EXPECT_TRUE(sources == 1 && translations == 1) << lang << " has a malformed message near: "
                                                               << source.toStdString();
                continue;
            }
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"message") {
                sources = translations = 0;
            } else if (xml.name() == u"source") {
                ++sources;
                source = xml.readElementText();
            } else if (xml.name() == u"translation") {
                ++translations;
                const QString t = xml.readElementText();
                EXPECT_FALSE(translated.contains(source)) << lang << " has a duplicate: " << source.toStdString();
                if (!t.isEmpty())
                    translated.insert(source);
            }
        }
        EXPECT_FALSE(xml.hasError()) << lang << ": " << xml.errorString().toStdString();
        for (const QString& key : keys)
            EXPECT_TRUE(translated.contains(key)) << lang << " lacks: " << key.toStdString();
    }
}
