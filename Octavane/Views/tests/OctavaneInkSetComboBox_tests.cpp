#include "Octavane/Views/OctavaneInkSetComboBox.h"

#include "AppServices/InkSetNames.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Octavane/Views/tests/OctavaneViewsFixture.h"

#include <gtest/gtest.h>

namespace {

using OctavaneInkSetTest = OctavaneViewsTest::ViewsTest;

TEST_F(OctavaneInkSetTest, OffersTheSetsWithFewerExtraInksFirst)
{
    // Position, extra inks and the set the library numbers them with.
    // clang-format off
    const struct { int inkSet; const char* name; } expected[] = {
        {0, "CMYK"},       {2, "CMYK + RED"},   {3, "CMYK + ORANGE"},  {4, "CMYK + GREEN"},
        {5, "CMYK + BLUE"}, {6, "CMYK + VIOLET"}, {7, "CMYK + RED + GREEN"}, {8, "CMYK + RED + BLUE"},
        {9, "CMYK + RED + VIOLET"}, {10, "CMYK + ORANGE + GREEN"}, {11, "CMYK + ORANGE + BLUE"},
        {12, "CMYK + ORANGE + VIOLET"}, {13, "CMYK + GREEN + BLUE"}, {14, "CMYK + GREEN + VIOLET"},
        {15, "CMYK + RED + GREEN + BLUE"}, {16, "CMYK + RED + GREEN + VIOLET"},
        {17, "CMYK + ORANGE + GREEN + BLUE"}, {18, "CMYK + ORANGE + GREEN + VIOLET"},
    };
    // clang-format on
    const std::vector<int> offered = octavaneInkSets();
    ASSERT_EQ(offered.size(), std::size(expected));
    OctavaneInkSetComboBox chooser(nullptr);
    ASSERT_EQ(chooser.count(), 18);
    for (std::size_t i = 0; i < offered.size(); ++i) {
        EXPECT_EQ(offered[i], expected[i].inkSet) << i;
        EXPECT_EQ(chooser.itemData(int(i), Qt::UserRole).toInt(), expected[i].inkSet) << i;
        EXPECT_EQ(chooser.itemText(int(i)).toStdString(), inkSetName(expected[i].inkSet, 1)) << i;
        EXPECT_EQ(inkSetName(expected[i].inkSet, 1), expected[i].name) << i;
    }
    EXPECT_EQ(defaultOctavaneInkSet(), 18);
}

TEST_F(OctavaneInkSetTest, ChooserStartsOnCmykogvWithLocalizedNames)
{
    OctavaneInkSetComboBox chooser(nullptr);
    ASSERT_EQ(chooser.count(), 18);
    EXPECT_EQ(chooser.currentInkSet(), 18);
    EXPECT_EQ(chooser.currentIndex(), 17);
    for (int i = 0; i < chooser.count(); ++i)
        EXPECT_EQ(chooser.itemText(i).toStdString(), inkSetName(chooser.itemData(i).toInt(), 1)) << i;
    // clang-format off
    const struct { int inkSet; int index; } cases[] = {
        {0, 0}, {2, 1}, {3, 2}, {5, 4}, {6, 5}, {13, 12}, {15, 14}, {18, 17},
        {1, -1}, {-1, -1}, {19, -1},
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
    chooser.setCurrentIndex(chooser.indexOfInkSet(10));
    EXPECT_EQ(chooser.currentInkSet(), 10);
}

} // namespace
