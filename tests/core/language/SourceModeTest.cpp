/*
 * Pins down SourceMode, a closed set of 22 spoken-language choices, by running its whole list
 * through text, JSON and the recogniser code. The raw value is the hub: parsing, serialising and
 * the expected recogniser code are all compared with it. The shorter built-in list then splits the
 * set into modes that work locally and modes that need the cloud.
 */
#include "language/SourceMode.h"

#include "base/Localized.h"

#include <gtest/gtest.h>

TEST(SourceMode, RawValuesInOrder)
{
    QStringList raws;
    for (SourceMode m : SourceMode::allCases())
        raws << m.rawValue();
    // Comparing whole lists fixes the order as well as the content, so inserting, dropping or
    // moving a mode fails here.
    EXPECT_EQ(raws, (QStringList{"auto", "zh", "yue", "en", "ja", "ko", "fr", "de", "es", "pt", "it", "nl", "ru",
                                 "uk", "pl", "tr", "ar", "hi", "th", "vi", "ms", "id"}));
    for (SourceMode m : SourceMode::allCases()) {
        const auto back = SourceMode::fromRawValue(m.rawValue());
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, m);
        EXPECT_EQ(SourceMode::fromJson(QJsonValue(m.rawValue())), m);
        EXPECT_EQ(Json::write(m.toJson()), Json::quoted(m.rawValue()));
    }
    EXPECT_EQ(SourceMode::fromRawValue("id"), SourceMode(SourceMode::indonesian));
    // Parsing is exact: another letter case, a script or region suffix and the enumerator's own
    // name all give an empty result.
    for (const char* bad : {"ID", "zh-Hans", "pt-BR", "", "Auto", "indonesian"})
        EXPECT_FALSE(SourceMode::fromRawValue(QString::fromUtf8(bad))) << bad;
    EXPECT_FALSE(SourceMode::fromJson(QJsonValue(1)));
}

TEST(SourceMode, BuiltInModesAndRecogniserCodes)
{
    EXPECT_EQ(SourceMode::localCases(), (QList<SourceMode>{SourceMode::auto_, SourceMode::zh, SourceMode::yue,
                                                           SourceMode::en, SourceMode::ja, SourceMode::ko}));
    for (SourceMode m : SourceMode::allCases()) {
        const bool local = SourceMode::localCases().contains(m);
        EXPECT_EQ(m.needsCloud(), !local) << m.rawValue().toStdString();
        // Cloud modes have no recogniser code of their own and fall back to "auto": fr gives
        // "auto", while yue, a local mode, gives "yue".
        EXPECT_EQ(m.senseVoiceCode(), local ? m.rawValue() : QStringLiteral("auto")) << m.rawValue().toStdString();
    }
    EXPECT_EQ(SourceMode(SourceMode::fr).senseVoiceCode(), u"auto");
    EXPECT_EQ(SourceMode(SourceMode::yue).senseVoiceCode(), u"yue");
    EXPECT_FALSE(SourceMode(SourceMode::ko).needsCloud());
    EXPECT_TRUE(SourceMode(SourceMode::ms).needsCloud());
}

TEST(SourceMode, TitlesLocaliseOnlyTheFirstThree)
{
    // Titles depend on the current UI language, so it must be set before they are read.
    ASSERT_TRUE(Localized::setLanguage("en"));
    EXPECT_EQ(SourceMode(SourceMode::auto_).title(), u"Auto detect");
    EXPECT_EQ(SourceMode(SourceMode::yue).title(), u"Cantonese");
    EXPECT_EQ(SourceMode(SourceMode::ja).title(), u"日本語");
    EXPECT_EQ(SourceMode(SourceMode::indonesian).title(), u"Bahasa Indonesia");
    ASSERT_TRUE(Localized::setLanguage("zh-Hans"));
    EXPECT_EQ(SourceMode(SourceMode::zh).title(), u"中文（普通话）");
    EXPECT_EQ(SourceMode(SourceMode::pt).title(), u"Português");
}
