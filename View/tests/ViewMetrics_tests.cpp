/*
 * Pins the layout numbers and colours of the view layer, so that a changed constant shows up as a
 * failed test. Fixed sizes are compared through a table of named functions, while the font sizes
 * are checked against an application font that the test changes itself.
 */
#include "View/ViewMetrics.h"

#include <QApplication>
#include <QFont>
#include <gtest/gtest.h>

#include <functional>

namespace {

struct IntMetric
{
    const char* name;
    // Holds the function and not its result, so the metric is called in the loop, where a failure
    // prints its name.
    std::function<int()> value;
    int expected;
};

} // namespace

TEST(ViewMetrics, ownSizesHaveTheirFixedValues)
{
    const IntMetric metrics[] = {
        {"viewMargin", ViewMetrics::viewMargin, 12},
        {"navigatorWidth", ViewMetrics::navigatorWidth, 200},
        {"contextTitleBarHeight", ViewMetrics::contextTitleBarHeight, 35},
        {"contextTitleBarWidth", ViewMetrics::contextTitleBarWidth, 140},
        {"nameColumnWidth", ViewMetrics::nameColumnWidth, 250},
        {"kindColumnWidth", ViewMetrics::kindColumnWidth, 150},
        {"dateColumnWidth", ViewMetrics::dateColumnWidth, 120},
        {"keywordsColumnWidth", ViewMetrics::keywordsColumnWidth, 200},
        {"selectorColumnWidth", ViewMetrics::selectorColumnWidth, 200},
        {"warehouseWidth", ViewMetrics::warehouseWidth, 209},
        {"itemIconSize", ViewMetrics::itemIconSize, 75},
        {"itemIconMargin", ViewMetrics::itemIconMargin, 5},
    };
    for (const auto& m : metrics)
        EXPECT_EQ(m.value(), m.expected) << m.name;
    // An icon of 75 with a margin of 5 on both sides takes up 85.
    EXPECT_EQ(ViewMetrics::itemIconSize() + 2 * ViewMetrics::itemIconMargin(), 85);
}

TEST(ViewMetrics, sizesAndColoursHaveTheirFixedValues)
{
    EXPECT_EQ(ViewMetrics::keywordsDialogSize(), QSize(380, 420));
    EXPECT_EQ(ViewMetrics::mainWindowSize(), QSize(1024, 640));
    EXPECT_EQ(ViewMetrics::mainWindowMinimumSize(), QSize(640, 480));
    EXPECT_EQ(ViewMetrics::whiteColor(), QColor(255, 255, 255, 255));
    EXPECT_EQ(ViewMetrics::sourceListBackgroundColor(), QColor(231, 234, 240, 255));
    EXPECT_EQ(ViewMetrics::lineColor(), QColor(157, 157, 157, 255));
}

TEST(ViewMetrics, fontSizesFollowTheApplicationFontTogether)
{
    // The application font is shared by the whole process, so it is put back at the end for the
    // tests that follow.
    const QFont original = QApplication::font();
    // Two sizes show that the values follow the current font and are not kept from the first call:
    // 9 gives 8, 9 and 10, and 15 gives 14, 15 and 16.
    for (int size : {9, 15}) {
        QFont font = original;
        font.setPointSize(size);
        QApplication::setFont(font);
        EXPECT_EQ(ViewMetrics::defaultPointSize(), size);
        EXPECT_EQ(ViewMetrics::smallFontPointSize(), size - 1);
        EXPECT_EQ(ViewMetrics::largeFontPointSize(), size + 1);
    }
    QApplication::setFont(original);
}
