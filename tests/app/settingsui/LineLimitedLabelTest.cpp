// The wrapped caption that keeps to a number of lines and elides the rest.

#include "settingsui/LineLimitedLabel.h"

#include <QHelpEvent>
#include <QImage>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

int lineCount(const LineLimitedLabel& label)
{
    return label.heightForWidth(label.width()) / label.fontMetrics().lineSpacing();
}

TEST(LineLimitedLabelTest, KeepsToItsLinesAndOffersTheWholeTextOnlyWhenCut)
{
    const QString text = QStringLiteral("Español、Français、Deutsch、Italiano、Português、Nederlands、Русский、Українська 等 24 种");
    const int oneLine = LineLimitedLabel(text, 2).fontMetrics().horizontalAdvance(text);
    const struct {
        int width;
        int lines;
        bool elided;
    } cases[] = {
        {oneLine + 20, 1, false},   // one line
        {oneLine * 2 / 3, 2, false},  // wraps onto the second line
        {oneLine / 4, 2, true},     // would need four: cut after two
    };
    for (const auto& c : cases) {
        LineLimitedLabel label(text, 2);
        label.resize(c.width, 200);
        SCOPED_TRACE(c.width);
        EXPECT_EQ(lineCount(label), c.lines);
        EXPECT_EQ(label.isElided(), c.elided);
        EXPECT_LE(label.sizeHint().height(), label.heightForWidth(oneLine / 4));   // never more than two lines
        EXPECT_EQ(label.text(), text);   // the text itself is never cut

        label.show();
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), label.mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(&label, &help);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), c.elided ? text : QString());
        QToolTip::hideText();
    }
}

TEST(LineLimitedLabelTest, LineBreaksInTheTextCountAsLines)
{
    LineLimitedLabel label(QStringLiteral("first\nsecond\nthird"), 2);
    label.resize(400, 200);
    EXPECT_EQ(lineCount(label), 2);
    EXPECT_TRUE(label.isElided());
    label.setText(QStringLiteral("first\nsecond"));
    EXPECT_FALSE(label.isElided());
}

TEST(LineLimitedLabelTest, PaintsOnlyInsideItsLines)
{
    // Ink reaches the second line but not below it, however long the text.
    LineLimitedLabel label(QString(400, QLatin1Char('x')), 2);
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.resize(150, 10 * label.fontMetrics().lineSpacing());
    const QImage image = label.grab().toImage();
    const QColor background = image.pixelColor(image.width() - 1, image.height() - 1);
    const auto inked = [&](int from, int to) {
        for (int y = from; y < to; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != background)
                    return true;
        return false;
    };
    const int line = label.fontMetrics().lineSpacing();
    EXPECT_TRUE(inked(line, 2 * line));
    EXPECT_FALSE(inked(2 * line + 2, image.height()));
}

} // namespace
