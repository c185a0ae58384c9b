// The overprint chart preview's ink-to-channel map and patch colours, and
// the unit spin box's conversions and rounding.
#include "Layouts/OverprintChartView.h"

#include "Imported/HueCoreShared/ProcessColours.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "Preferences/GeneralPreferences.h"
#include "View/TranslatedTexts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Display units are shared by the whole process, so the fixture saves them before a test and puts
// them back afterwards. A test can then call setUnits freely without changing what later tests
// see.
class UnitSpinBoxTest : public ::testing::Test
{
protected:
    void SetUp() override { savedUnits = GeneralPreferences::instance()->units(); }
    void TearDown() override { GeneralPreferences::instance()->setUnits(savedUnits); }
    int savedUnits = 0;
};

// Each row gives a length in millimetres and the number and text expected in the display unit. 297
// mm is 11.693 in, which a field with one decimal shows as 11.7, and 20 mm is 0.787 in, shown as
// 0.79 when fine. The 2 mm row is exactly 0.2 cm and must stay there: a length already on a step
// may not move up to the next one.
TEST_F(UnitSpinBoxTest, ShowsMillimetreLengthsInTheDisplayUnitRoundedUpToItsStep)
{
    // clang-format off
    const struct { int units; bool fine; double maxMm; double max; const char* text; const char* unitKey; } table[] = {
        {0, true,  20.0,  20.0, "20.0", "MILLIMETERS (SHORT)"},
        {1, true,  20.0,  0.79, "0.79", "INCHES (SHORT)"},
        {0, false, 297.0, 29.7, "29.7", "CENTIMETERS (SHORT)"},
        {1, false, 297.0, 11.7, "11.7", "INCHES (SHORT)"},
        {0, false, 2.0,   0.2,  "0.2",  "CENTIMETERS (SHORT)"},
    };
    // clang-format on
    for (const auto& row : table) {
        // The units are set before the box is built, so these rows say nothing of a box that
        // already exists when the units change.
        GeneralPreferences::instance()->setUnits(row.units);
        UnitSpinBox box("PATCH WIDTH EDIT", nullptr, row.fine);
        EXPECT_EQ(box.objectName(), "PATCH WIDTH EDIT");
        EXPECT_EQ(box.suffix(), " " + translateToQString(row.unitKey)) << row.units << row.fine;
        box.setRangeMm(0.0, row.maxMm);
        EXPECT_NEAR(box.maximum(), row.max, 1e-9) << row.units << row.fine << row.maxMm;
        // The value must round just as the maximum did; otherwise the box would cut the largest
        // allowed length down to its own limit.
        box.setValueMm(row.maxMm);
        EXPECT_NEAR(box.value(), row.max, 1e-9) << row.units << row.fine << row.maxMm;
        EXPECT_EQ(box.formatMm(row.maxMm), QString(row.text) + " " + translateToQString(row.unitKey));
    }
}

TEST_F(UnitSpinBoxTest, MinimaAreConvertedWithoutRounding)
{
    GeneralPreferences::instance()->setUnits(1);
    UnitSpinBox box("PATCH HEIGHT EDIT", nullptr, true);
    EXPECT_EQ(box.decimals(), 2);
    EXPECT_DOUBLE_EQ(box.singleStep(), 0.01);
    box.setRangeMm(6.0, 20.0);
    // 6 mm is 0.236 in; the field's two decimals show it as 0.24.
    EXPECT_NEAR(box.minimum(), 0.24, 1e-9);
    box.setValueMm(6.0);
    // The way back starts from the rounded field, so 6 mm goes in and 0.24 * 25.4 = 6.096 mm comes
    // out.
    EXPECT_NEAR(box.valueMm(), 0.24 * 25.4, 1e-6);
}

class OverprintChartViewTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        // The base class goes first because the root model is refused while the colour context
        // holds no library.
        ColourSettingsTest::SetUp();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        profile = colorObjectDatabaseModel()->profiles()->findProfile("Offset CMYK");
        ASSERT_TRUE(profile);
        profileInks = TIDB_GetInkSetInksInInkSet(profile->inkSetNumber());
        // The tests use a position in profileInks as a channel number, which holds only if there
        // is one ink per channel.
        ASSERT_EQ(int(profileInks.size()), profile->numInks());
    }
    void TearDown() override
    {
        // The fixture's own reference goes before the root is released, and the base class is torn
        // down last, the reverse of SetUp.
        profile.reset();
        releaseColorObjectDatabaseModel();
        ColourSettingsTest::TearDown();
    }
    boost::shared_ptr<ProfileModel> profile;
    std::vector<TCMS::InkSetInk> profileInks;
};

// Entry i of the map is the profile channel that the dialog's ink i feeds. With four profile inks
// the reversed list gives 3, 2, 1, 0, and the extra ink adds a final 0.
TEST_F(OverprintChartViewTest, MapsTheDialogsInksOntoTheProfilesChannels)
{
    // The dialog's inks in reverse order, and one the profile lacks.
    std::vector<TCMS::InkSetInk> inks(profileInks.rbegin(), profileInks.rend());
    inks.push_back(TCMS::InkSetInk{9999});
    OverprintChartView view(nullptr, inks);
    EXPECT_EQ(view.profileChannelCount(), 0);
    EXPECT_TRUE(view.patchColor(std::vector<double>(inks.size(), 0.5)).isEmpty());
    view.setProfile(profile, "sRGB");
    EXPECT_EQ(view.profileChannelCount(), profile->numInks());
    std::vector<int> expected;
    for (int i = int(profileInks.size()) - 1; i >= 0; --i)
        expected.push_back(i);
    expected.push_back(0);
    EXPECT_EQ(view.channelMap(), expected);
}

// The expected colour is worked out in two steps, ink values to Lab by the chart profile and Lab
// to RGB by the display profile. The near-exact comparison means that the view has to work in
// doubles too; a path through 8-bit values would miss.
TEST_F(OverprintChartViewTest, ColoursAPatchThroughTheChartAndDisplayProfiles)
{
    OverprintChartView view(nullptr, profileInks);
    view.setProfile(profile, "sRGB");
    ASSERT_TRUE(view.displayProfile());
    // Full first ink, no other ink (1 is no ink), as lcms gives it directly.
    std::vector<double> values(profileInks.size(), 1.0);
    values[0] = 0.0;
    double lab[3] = {0, 0, 0};
    ASSERT_EQ(TCMS_ProcToLAB(profile->handle(), values.data(), 1, lab, nullptr), 0);
    double rgb[3] = {0, 0, 0};
    ASSERT_EQ(TCMS_ProcFromLAB(view.displayProfile()->handle(), lab, 1, rgb, nullptr), 0);
    const Measure::RGBValue colour = view.patchColor(values);
    ASSERT_FALSE(colour.isEmpty());
    EXPECT_DOUBLE_EQ(colour.r(), rgb[0]);
    EXPECT_DOUBLE_EQ(colour.g(), rgb[1]);
    EXPECT_DOUBLE_EQ(colour.b(), rgb[2]);
}

} // namespace
