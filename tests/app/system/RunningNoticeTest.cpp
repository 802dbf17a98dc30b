/*
 * Shows the notice that appears once the windows are closed, and checks its text, look and
 * answers. One test goes through languages, appearances and both recognition states and saves a
 * picture of each; the other presses keys or the quit button and counts the quit callback. Both
 * hold the box in a QPointer, because it deletes itself after closing and the pointer then turns
 * null.
 */
#include "base/Localized.h"
#include "brand/Brand.h"
#include "system/Appearance.h"
#include "system/RunningNotice.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QAbstractButton>
#include <QTest>

#include <optional>

#include "support/RestoreLook.h"
#include "support/TestSupport.h"
#include "support/WidgetAudit.h"

#include <gtest/gtest.h>

namespace {

// The notice once every window is closed, in each appearance and in the
// interface languages with the shortest and the longest texts: whole and
// readable, and a picture of it to look at.
TEST(Xvfb, WindowsClosedNoticeScreenshots)
{
    TAVRINO_SCREENSHOT_FOLDER(folder);
    RestoreLook restore;
    for (const QString& language : {QStringLiteral("zh-Hans"), QStringLiteral("en")}) {
        Localized::setLanguage(language);
        for (const QString& appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
            Appearance::apply(appearance);
            // Two languages, two appearances and two states give eight pictures, each with its own
            // label for the file name and the failure messages.
            for (const bool recognising : {true, false}) {
                const QString label = language + u'-' + appearance
                    + (recognising ? QStringLiteral("-recognising") : QStringLiteral("-paused"));
                QPointer<QMessageBox> box = RunningNotice::windowsClosed(recognising, {});
                box->show();
                // The box has to be on screen before its layout is audited and its picture taken.
                ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
                EXPECT_EQ(box->windowTitle(), Brand::current().appName);
                EXPECT_EQ(box->text(),
                          recognising ? Localized::text("%1 仍在运行，并在继续识别语音。", Brand::current().appName)
                                      : Localized::text("%1 仍在运行。", Brand::current().appName))
                    << label.toStdString();
                EXPECT_EQ(WidgetAudit::settledFindings(box), QStringList()) << label.toStdString();
                EXPECT_TRUE(
                    box->grab().save(QDir(folder).filePath(QStringLiteral("windows-closed-%1.png").arg(label))));
                box->close();
                // Deletion comes some time after close(), so it is waited for; this also keeps
                // boxes from piling up between rounds.
                ASSERT_TRUE(TestSupport::waitUntil([&] { return box.isNull(); }, 5000)) << "not deleted once closed";
            }
        }
    }
}

// Going on is the answer of Enter and Escape; only the quit button quits.
TEST(RunningNotice, OnlyTheQuitButtonQuits)
{
    const struct {
        const char* how;
        // An empty key selects the mouse branch below.
        std::optional<Qt::Key> key; // none: the quit button is clicked
        bool quits;
    } rows[] = {
        {"Enter", Qt::Key_Return, false}, {"Escape", Qt::Key_Escape, false}, {"quit button", std::nullopt, true}};
    for (const auto& row : rows) {
        int quits = 0;
        QPointer<QMessageBox> box = RunningNotice::windowsClosed(true, [&quits] { ++quits; });
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        if (row.key) {
            QTest::keyClick(box, *row.key);
        } else {
            QAbstractButton* quit = nullptr;
            // The quit button is picked out by its translated text, so this also checks that the
            // label carries the application's name.
            for (QAbstractButton* button : box->buttons())
                if (button->text() == Localized::text("退出 %1", Brand::current().appName))
                    quit = button;
            ASSERT_NE(quit, nullptr);
            QTest::mouseClick(quit, Qt::LeftButton);
        }
        // Read directly after the input, so the callback has to run while the click is handled.
        // For Enter and Escape the count must stay 0.
        EXPECT_EQ(quits, row.quits ? 1 : 0) << row.how;
        EXPECT_TRUE(TestSupport::waitUntil([&] { return box.isNull(); }, 5000)) << row.how << ": still open";
        // Null and without effect when the box has deleted itself; otherwise it removes the
        // leftover box before the next row.
        delete box.data();
    }
}

} // namespace
