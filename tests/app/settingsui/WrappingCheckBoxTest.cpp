// The check box whose text wraps instead of widening its page.

#include "settingsui/WrappingCheckBox.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

const QString kLong = QStringLiteral(
    "Keep the screen on while in use (no screen blanking or sleep while recognising or while an output screen is open)");

TEST(WrappingCheckBoxTest, WrapsInANarrowColumnAndTogglesFromAnyLine)
{
    // In a column narrower than its text the box asks for no more width than
    // the column and grows in height instead.
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* box = new WrappingCheckBox(kLong);
    layout->addWidget(box);
    const int oneLine = box->sizeHint().width();
    EXPECT_LT(page.minimumSizeHint().width(), oneLine / 2);
    page.resize(oneLine / 3, 400);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_LE(box->width(), oneLine / 3);
    EXPECT_GE(box->height(), 3 * box->fontMetrics().height());
    EXPECT_EQ(box->heightForWidth(oneLine + 40), box->sizeHint().height());

    // A click on the last line of text toggles it, as on the first.
    QSignalSpy toggled(box, &QCheckBox::toggled);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() - 4));
    EXPECT_TRUE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, 4));
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(toggled.count(), 2);
    EXPECT_EQ(box->text(), kLong);
}

} // namespace
