#include "base/Localized.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QHash>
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

namespace {

// A table's translations by their source text.
QHash<QString, QString> table(const char* lang)
{
    QHash<QString, QString> out;
    QFile file(TestSupport::sourcePath(QStringLiteral("resources/i18n/tavrino_%1.ts").arg(QLatin1String(lang))));
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::Invalid) {
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"source")
            source = xml.readElementText();
        else if (xml.name() == u"translation")
            out.insert(source, xml.readElementText());
    }
    return out;
}

} // namespace

// What the interface says is true on this desktop: no feature, settings pane
// or place of another platform, in the source texts or in any table.
TEST(Localized, NoOtherPlatformsWordsInAnyTable)
{
    const QStringList foreign{
        // A phone's microphone carried over by the other platform's own transport.
        QStringLiteral("iPhone"), QStringLiteral("连续互通"), QStringLiteral("接續互通"), QStringLiteral("Continuity"),
        QStringLiteral("連係"), QStringLiteral("연속성"),
        // Its settings application and privacy pane.
        QStringLiteral("系统设置 ›"), QStringLiteral("系統設定 ›"), QStringLiteral("System Settings ›"),
        QStringLiteral("システム設定 ›"), QStringLiteral("시스템 설정 ›"), QStringLiteral("隐私 ›"),
        QStringLiteral("隱私 ›"), QStringLiteral("Privacy ›"), QStringLiteral("プライバシー ›"),
        QStringLiteral("개인 정보 ›"),
        // Voice processing here is noise suppression and gain, no echo cancellation.
        QStringLiteral("回声消除"), QStringLiteral("回聲消除"), QStringLiteral("echo cancellation"),
        QStringLiteral("エコー除去"), QStringLiteral("에코 제거"),
    };
    const QSet<QString> keys = keysInSources();
    for (const char* lang : {"zh_Hant", "en", "ja", "ko"}) {
        const QHash<QString, QString> translations = table(lang);
        ASSERT_FALSE(translations.isEmpty()) << lang;
        for (const QString& key : keys) {
            for (const QString& word : foreign) {
                EXPECT_FALSE(key.contains(word, Qt::CaseInsensitive)) << key.toStdString();
                EXPECT_FALSE(translations.value(key).contains(word, Qt::CaseInsensitive))
                    << lang << ": " << translations.value(key).toStdString();
            }
        }
    }
}

// Texts with a count read right in English for one and for many; pieces that
// were put together from Chinese words are whole texts with real translations.
TEST(Localized, CountsAndPiecesReadRightInEnglish)
{
    ASSERT_TRUE(Localized::setLanguage(QStringLiteral("en")));
    const struct {
        QString shown;
        QString expected;
    } rows[] = {
        {Localized::text("1 个屏幕"), QStringLiteral("1 screen")},
        {Localized::text("%1 个屏幕", 3), QStringLiteral("3 screens")},
        {Localized::text("术语 %1 · 纠错 %2", 1, 12), QStringLiteral("Terms: 1 · Corrections: 12")},
        {Localized::text("输入设备「%1」只有 %2 个声道，选不了第 %3 声道", "USB Mic", 1, 2),
         QStringLiteral("Channel 2 cannot be chosen: the input device “USB Mic” ends at channel 1")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.shown, row.expected);
    // The paste sheet's example terms are English ones in English.
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    EXPECT_FALSE(Localized::text("倒车入库\n布洛芬, ibuprofen\n司徒澄远").contains(han));
    EXPECT_TRUE(Localized::setLanguage(QStringLiteral("zh-Hans")));
}
