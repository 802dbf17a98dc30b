#include "base/Localized.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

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

enum class Lookup { any, plain, counted };

// Keys the code looks up: Localized::text("…") and LOCALIZED_KEY("…") (plain),
// Localized::counted("…") (with a count), or both.
QSet<QString> keysInSources(Lookup lookup = Lookup::any)
{
    static const auto call = [](const char* names) {
        return QRegularExpression(
            QStringLiteral(R"re((?:%1)\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+))re").arg(QLatin1String(names)));
    };
    static const QRegularExpression any = call("Localized::text|Localized::counted|LOCALIZED_KEY");
    static const QRegularExpression plain = call("Localized::text|LOCALIZED_KEY");
    static const QRegularExpression counted = call("Localized::counted");
    const QRegularExpression& use = lookup == Lookup::any ? any : lookup == Lookup::plain ? plain : counted;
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

// Every table holds every key the code uses, once, with a translation, and
// no text that the code no longer looks up.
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
                EXPECT_TRUE(keys.contains(source)) << lang << " keeps a text no code uses: " << source.toStdString();
            } else if (xml.name() == u"translation") {
                ++translations;
                // A numerus message holds its forms inside the translation.
                const QString t = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                EXPECT_FALSE(translated.contains(source)) << lang << " has a duplicate: " << source.toStdString();
                if (!t.trimmed().isEmpty())
                    translated.insert(source);
            }
        }
        EXPECT_FALSE(xml.hasError()) << lang << ": " << xml.errorString().toStdString();
        for (const QString& key : keys)
            EXPECT_TRUE(translated.contains(key)) << lang << " lacks: " << key.toStdString();
    }
}

namespace {

// One message of a table: its translation, or the forms of a numerus message.
struct Entry {
    bool numerus = false;
    QStringList forms;
    QString text() const { return forms.join(u'\n'); }
};

// A table's messages by their source text.
QHash<QString, Entry> entries(const char* lang)
{
    QHash<QString, Entry> out;
    QFile file(TestSupport::sourcePath(QStringLiteral("resources/i18n/tavrino_%1.ts").arg(QLatin1String(lang))));
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    QString source;
    Entry entry;
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::Invalid) {
        if (xml.isEndElement() && xml.name() == u"message")
            out.insert(source, entry);
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"message")
            entry = Entry{xml.attributes().value(QStringLiteral("numerus")) == u"yes", {}};
        else if (xml.name() == u"source")
            source = xml.readElementText();
        else if (xml.name() == u"translation" && !entry.numerus)
            entry.forms << xml.readElementText();
        else if (xml.name() == u"numerusform")
            entry.forms << xml.readElementText();
    }
    return out;
}

// A table's translations by their source text (a numerus message's forms on
// lines of their own).
QHash<QString, QString> table(const char* lang)
{
    QHash<QString, QString> out;
    const QHash<QString, Entry> all = entries(lang);
    for (auto it = all.begin(); it != all.end(); ++it)
        out.insert(it.key(), it->text());
    return out;
}

} // namespace

// A text looked up with a count has a form for one and one for other numbers
// in English; a text looked up without one is a single translation everywhere
// (a numerus message would answer its first form, the singular).
TEST(Localized, CountedTextsAndOnlyTheyHaveFormsPerCount)
{
    const QSet<QString> counted = keysInSources(Lookup::counted);
    const QSet<QString> plain = keysInSources(Lookup::plain);
    ASSERT_FALSE(counted.isEmpty());
    for (const char* lang : {"zh_Hant", "en", "ja", "ko"}) {
        const QHash<QString, Entry> all = entries(lang);
        for (const QString& key : plain)
            EXPECT_FALSE(all.value(key).numerus) << lang << " counts: " << key.toStdString();
        if (qstrcmp(lang, "en") != 0)
            continue;
        for (const QString& key : counted) {
            const Entry entry = all.value(key);
            EXPECT_TRUE(entry.numerus) << "not counted in English: " << key.toStdString();
            EXPECT_EQ(entry.forms.size(), 2) << key.toStdString();
            EXPECT_FALSE(entry.forms.contains(QString())) << key.toStdString();
        }
    }
    // Languages without plural forms answer their one translation for every count.
    for (const char* lang : {"zh-Hant", "ja", "ko"}) {
        ASSERT_TRUE(Localized::setLanguage(QString::fromLatin1(lang)));
        for (const QString& key : counted) {
            const QByteArray source = key.toUtf8();
            for (const qint64 n : {0, 1, 2})
                EXPECT_EQ(Localized::detail::textFor(source.constData(), n), Localized::text(source.constData()))
                    << lang << " " << n << ": " << source.constData();
        }
    }
    EXPECT_TRUE(Localized::setLanguage(QStringLiteral("zh-Hans")));
}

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
        // Secrets live in the desktop's keyring, not in its keychain.
        QStringLiteral("钥匙串"), QStringLiteral("鑰匙圈"), QStringLiteral("keychain"), QStringLiteral("キーチェーン"),
        QStringLiteral("키체인"),
        // Its name of the documents folder, and of copying.
        QStringLiteral("文稿"), QStringLiteral("書類"), QStringLiteral("拷贝"), QStringLiteral("拷貝"),
        // Its spreadsheet program: here the spreadsheet is LibreOffice Calc.
        QStringLiteral("/ Numbers"),
        // Names of the build's configuration, which the operator cannot change.
        QStringLiteral("cloudRegions"), QStringLiteral("accountURL"),
    };
    // "App" is the other platform's word for a program in Chinese, Japanese and Korean texts.
    const QRegularExpression app(QStringLiteral("\\bApp\\b"));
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
            EXPECT_FALSE(key.contains(app)) << key.toStdString();
            if (qstrcmp(lang, "en") != 0) {
                EXPECT_FALSE(translations.value(key).contains(app)) << lang << ": " << translations.value(key).toStdString();
            }
        }
    }
}

// A text the README quotes in Chinese is one the application says, as it
// says it (whole, or the part before a value).
TEST(Localized, TheReadmeQuotesTheApplicationsOwnTexts)
{
    const QString readme = QString::fromUtf8(TestSupport::readFile(TestSupport::sourcePath(QStringLiteral("README.md"))));
    ASSERT_FALSE(readme.isEmpty());
    const QSet<QString> keys = keysInSources();
    static const QRegularExpression quoted(QStringLiteral(R"re("([^"\n]*\p{Han}[^"\n]*)")re"));
    int seen = 0;
    for (auto m = quoted.globalMatch(readme); m.hasNext();) {
        const QString text = m.next().captured(1);
        ++seen;
        const bool said = std::any_of(keys.begin(), keys.end(), [&](const QString& key) { return key.contains(text); });
        EXPECT_TRUE(said) << text.toStdString();
    }
    EXPECT_GT(seen, 0);
}

// No text shows the operator a name they can do nothing with: a file of the
// source tree (by its path or its name), a class of the code, or a setting's
// stored key (names like "viewerBrand").
TEST(Localized, NoTextNamesTheSourceTree)
{
    QStringList files;
    QSet<QString> classes;
    static const QRegularExpression declared(QStringLiteral(R"(\b(?:class|struct)\s+([A-Z][a-z0-9]+[A-Z]\w*))"));
    for (const char* root : {"src", "resources"}) {
        const QDir base(TestSupport::sourcePath(QString::fromLatin1(root)));
        QDirIterator it(base.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files << base.relativeFilePath(path);
            if (const QString name = it.fileName(); name.contains(u'.'))
                files << name;
            if (path.endsWith(QStringLiteral(".h")))
                for (auto m = declared.globalMatch(QString::fromUtf8(TestSupport::readFile(path))); m.hasNext();)
                    classes.insert(m.next().captured(1));
        }
    }
    ASSERT_TRUE(files.contains(QStringLiteral("branding/brand.json")));
    ASSERT_TRUE(classes.contains(QStringLiteral("AppSettings")));
    static const QRegularExpression word(QStringLiteral(R"(\b\w+\b)"));
    static const QRegularExpression settingKey(QStringLiteral(R"(\b[a-z]+[A-Z][A-Za-z]*\b)"));
    const auto check = [&](const QString& text, const char* lang) {
        for (const QString& file : std::as_const(files))
            EXPECT_FALSE(text.contains(file)) << lang << " names " << file.toStdString() << ": " << text.toStdString();
        for (auto m = word.globalMatch(text); m.hasNext();) {
            const QString w = m.next().captured();
            EXPECT_FALSE(classes.contains(w)) << lang << " names " << w.toStdString() << ": " << text.toStdString();
        }
        EXPECT_FALSE(text.contains(settingKey)) << lang << ": " << text.toStdString();
    };
    const QSet<QString> keys = keysInSources();
    for (const QString& key : keys)
        check(key, "zh_Hans");
    for (const char* lang : {"zh_Hant", "en", "ja", "ko"}) {
        const QHash<QString, QString> translations = table(lang);
        ASSERT_FALSE(translations.isEmpty()) << lang;
        for (const QString& key : keys)
            check(translations.value(key), lang);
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
        {Localized::text("术语 %1 · 纠错 %2", 1, 12), QStringLiteral("Terms: 1 · Corrections: 12")},
        {Localized::text("输入设备「%1」只有 %2 个声道，选不了第 %3 声道", "USB Mic", 1, 2),
         QStringLiteral("Channel 2 cannot be chosen: the input device “USB Mic” ends at channel 1")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.shown, row.expected);
    // Texts with a count, in the form for each count the interface can show.
    using Localized::counted;
    const struct {
        QString shown;
        QString expected;
    } counts[] = {
        {counted("%1 · %2 人请求", 1, "Français", 1), QStringLiteral("Français · 1 request")},
        {counted("%1 · %2 人请求", 2, "Français", 2), QStringLiteral("Français · 2 requests")},
        {counted("已修正 %1 句", 0, 0), QStringLiteral("0 sentences corrected")},
        {counted("已修正 %1 句", 1, 1), QStringLiteral("1 sentence corrected")},
        {counted("已修正 %1 句", 2, 2), QStringLiteral("2 sentences corrected")},
        {counted("%1 · %2 条术语 · %3", 1, "Retail", 1, "Shop floor"), QStringLiteral("Retail · 1 term · Shop floor")},
        {counted("%1 · %2 条术语 · %3", 120, "Retail", 120, "Shop floor"),
         QStringLiteral("Retail · 120 terms · Shop floor")},
        {counted("%1 句", 1, 1), QStringLiteral("1 sentence")},
        {counted("%1 句", 2, 2), QStringLiteral("2 sentences")},
        {counted("%1 个屏幕", 0, 0), QStringLiteral("0 screens")},
        {counted("%1 个屏幕", 1, 1), QStringLiteral("1 screen")},
        {counted("%1 个屏幕", 3, 3), QStringLiteral("3 screens")},
        {counted("还有 %1 个离线翻译语言包没下载", 1, 1),
         QStringLiteral("1 offline translation pack is not downloaded yet")},
        {counted("还有 %1 个离线翻译语言包没下载", 2, 2),
         QStringLiteral("2 offline translation packs are not downloaded yet")},
        {counted("正在导入 %1 条…", 1, 1), QStringLiteral("Importing 1 entry…")},
        {counted("正在导入 %1 条…", 50000, 50000), QStringLiteral("Importing 50000 entries…")},
        {counted("%1 天", 1, 1), QStringLiteral("1 day")},
        {counted("%1 天", 2, 2), QStringLiteral("2 days")},
        // Steppers show one text around any number: no count noun in English.
        {Localized::text("同时显示 %1 句", 1), QStringLiteral("Sentences at once: 1")},
        {Localized::text("自定义：%1 小时", 1), QStringLiteral("Custom: 1 h")},
        {Localized::text("将导入 %1 个术语、%2 条纠错", 1, 2), QStringLiteral("To import — terms: 1, corrections: 2")},
    };
    for (const auto& row : counts)
        EXPECT_EQ(row.shown, row.expected) << row.shown.toStdString();
    // The paste sheet's example terms are English ones in English.
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    EXPECT_FALSE(Localized::text("倒车入库\n布洛芬, ibuprofen\n司徒澄远").contains(han));
    EXPECT_TRUE(Localized::setLanguage(QStringLiteral("zh-Hans")));
}
