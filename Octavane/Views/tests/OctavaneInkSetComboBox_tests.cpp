#include "Octavane/Views/OctavaneInkSetComboBox.h"

#include "AppServices/InkSetNames.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Octavane/Views/tests/OctavaneViewsFixture.h"

#include <gtest/gtest.h>

namespace {

using OctavaneInkSetTest = OctavaneViewsTest::ViewsTest;

TEST_F(OctavaneInkSetTest, OffersTheSetsWithFewerExtraInksFirst)
{
    // This colour library knows orange, green and violet but no red or
    // blue: the sets with those are left out, the order stays by choices
    // (CMYK, O, G, V, OG, OV, GV, OGV).
    const std::vector<int> expected = {0, 2, 4, 5, 7, 8, 13, 15};
    EXPECT_EQ(octavaneInkSets(), expected);
    EXPECT_EQ(defaultOctavaneInkSet(), 15);
}

TEST_F(OctavaneInkSetTest, ChooserStartsOnCmykogvWithLocalizedNames)
{
    OctavaneInkSetComboBox chooser(nullptr);
    ASSERT_EQ(chooser.count(), 8);
    EXPECT_EQ(chooser.currentInkSet(), defaultOctavaneInkSet());
    EXPECT_EQ(chooser.currentIndex(), 7);
    for (int i = 0; i < chooser.count(); ++i)
        EXPECT_EQ(chooser.itemText(i).toStdString(), inkSetName(chooser.itemData(i).toInt(), 1)) << i;
    // clang-format off
    const struct { int inkSet; int index; } cases[] = {
        {0, 0}, {2, 1}, {5, 3}, {13, 6}, {15, 7},
        {1, -1}, {-1, -1}, {18, -1},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(chooser.indexOfInkSet(c.inkSet), c.index) << c.inkSet;
}

TEST_F(OctavaneInkSetTest, ChooserWithoutCurrentItemHasNoInkSet)
{
    OctavaneInkSetComboBox chooser(nullptr);
    chooser.setCurrentIndex(-1);
    EXPECT_EQ(chooser.currentInkSet(), -1);
    chooser.setCurrentIndex(chooser.indexOfInkSet(7));
    EXPECT_EQ(chooser.currentInkSet(), 7);
}

} // namespace
