/*
 * Checks the table of third-party notices as plain data. One pass tests each row on its own and
 * gathers the ids, which then serve the checks on the list as a whole: uniqueness, leading order
 * and required entries.
 */
#include "brand/OpenSourceNotices.h"

#include <gtest/gtest.h>

#include <QSet>

TEST(OpenSourceNotices, RowsAreCompleteAndCarryTheirLicenceText)
{
    const auto& notices = OpenSourceNotices::all();
    // The cloudflared row, the one marked macOnly, has to be in current() as well.
    EXPECT_EQ(OpenSourceNotices::current(), notices);

    // ids keeps order and repeats, unique drops repeats, so equal sizes later mean that no id
    // occurs twice.
    QStringList ids;
    QSet<QString> unique;
    for (const OpenSourceNotice& n : notices) {
        SCOPED_TRACE(n.id.toStdString());
        ids << n.id;
        unique.insert(n.id);
        EXPECT_FALSE(n.name.isEmpty());
        EXPECT_FALSE(n.author.isEmpty());
        EXPECT_FALSE(n.license.isEmpty());
        EXPECT_TRUE(n.url.startsWith(u"https://"));
        EXPECT_TRUE(n.text.startsWith(u"Copyright") || n.text.contains(u"copyright"));
        // A notice whose licence is bundled must carry the licence text itself.
        if (n.license.contains(u"Apache")) {
            EXPECT_TRUE(n.text.contains(u"Apache License") && n.text.contains(u"END OF TERMS AND CONDITIONS"));
        }
        // icu is picked by id, so it must hold this grant whatever its license field says.
        if (n.license.startsWith(u"MIT") || n.id == u"icu") {
            EXPECT_TRUE(n.text.contains(u"Permission is hereby granted, free of charge"));
        }
        if (n.license.startsWith(u"GNU LGPL 2.1")) {
            EXPECT_TRUE(n.text.contains(u"GNU LESSER GENERAL PUBLIC LICENSE") && n.text.contains(u"Version 2.1"));
        }
        if (n.id == u"hunspell") {
            EXPECT_TRUE(n.text.contains(u"MOZILLA PUBLIC LICENSE"));
        }
    }
    EXPECT_EQ(unique.size(), ids.size());
    // The model and runtime notices come first, in this order.
    EXPECT_EQ(ids.mid(0, 8), (QStringList{"sensevoice", "sherpa-onnx", "onnxruntime", "silero-vad", "dolphin", "parakeet",
                                           "jieba", "cloudflared"}));
    for (const char* id : {"qt", "icu", "openssl", "zlib", "soxr", "ffmpeg", "qrencode", "hunspell", "cld2", "apertium",
                           "qtkeychain"})
        EXPECT_TRUE(unique.contains(QString::fromUtf8(id))) << id;

    // Comparing two booleans checks both directions: cloudflared must be flagged and no other row
    // may be.
    for (const OpenSourceNotice& n : notices)
        EXPECT_EQ(n.macOnly, n.id == u"cloudflared") << n.id.toStdString();
}
