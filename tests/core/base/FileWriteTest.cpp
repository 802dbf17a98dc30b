#include "base/FileWrite.h"

#include <gtest/gtest.h>

// Names offered by save dialogs for what the operator named: one file name
// here, whatever the title holds.
TEST(FileWrite, TheOfferedNameIsOneFileNameOfAtMost255Bytes)
{
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // one character, 18 bytes
    const QString accented = QStringLiteral("e\u0301");                                  // one character, 3 bytes
    const struct {
        QString title;
        QString extension;
        QString name;
    } cases[] = {
        {QStringLiteral("Keynote"), QStringLiteral(".png"), QStringLiteral("Keynote.png")},
        {QStringLiteral("开幕式 / Opening Ceremony"), QStringLiteral(".png"), QStringLiteral("开幕式 - Opening Ceremony.png")},
        {QStringLiteral("周一/周二/Tue"), QStringLiteral(".kttemplate"), QStringLiteral("周一-周二-Tue.kttemplate")},
        // 255 bytes in all fit; one more character does not.
        {QString(251, u'a'), QStringLiteral(".png"), QString(251, u'a') + QStringLiteral(".png")},
        {QString(252, u'a'), QStringLiteral(".png"), QString(251, u'a') + QStringLiteral(".png")},
        {QString(100, u'长'), QStringLiteral(".png"), QString(83, u'长') + QStringLiteral(".png")},
        // Never half a character: not half a surrogate pair, a joined emoji or
        // a letter with its accent.
        {QStringLiteral("\U0001F3A4").repeated(70), QStringLiteral(".png"),
         QStringLiteral("\U0001F3A4").repeated(62) + QStringLiteral(".png")},
        {family.repeated(20), QStringLiteral(".png"), family.repeated(13) + QStringLiteral(".png")},
        {accented.repeated(100), QStringLiteral(".png"), accented.repeated(83) + QStringLiteral(".png")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const QString name = FileWrite::offeredName(c.title, c.extension);
        EXPECT_EQ(name, c.name);
        EXPECT_LE(name.toUtf8().size(), 255);
        EXPECT_FALSE(name.contains(u'/'));
    }
}
