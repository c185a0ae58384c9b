/*
 * Checks how the two kinds of entry in the two-dimensional colour viewer derive what they show. An
 * ink entry starts from a reference Lab colour, given or read from a strategy, and gains a
 * reproduced colour when exception values come with it; hue, chroma, rounded plane values, slider
 * offsets and display colours follow from these. A profile entry pairs a source and a destination
 * profile with a gamut generator for each. The tests run on the fixture's strategy and ink, and
 * one of them stores an exception in that strategy first.
 */
#include "View/TwoDViewerEntries.h"

#include "View/tests/TwoDViewerFixture.h"

#include "Imported/HueToolsShared/GamutPlanes.h"

#include <cmath>
#include <numbers>

using ViewTest::TwoDViewerTest;

// Lab 50/30/40 keeps the sums easy: the chroma is sqrt(30 * 30 + 40 * 40) = 50 and the hue
// atan2(40, 30) = 0.9273. The exact hue is in radians, the rounded one in whole degrees.
TEST_F(TwoDViewerTest, InkFromGivenLabHasLightnessHueAndDisplayColour)
{
    const double lab[3] = {50, 30, 40};
    const TwoDInkRepresentative ink(sky, lab);
    EXPECT_EQ(ink.name(), "Sky Blue");
    EXPECT_FALSE(ink.hasReproduction());
    EXPECT_NEAR(ink.referenceLhc()[0], 50.0, 1e-9);
    EXPECT_NEAR(ink.referenceLhc()[1], std::atan2(40.0, 30.0), 1e-9);
    EXPECT_NEAR(ink.referenceLhc()[2], 50.0, 1e-9);
    // Hue 53.13 degrees; 256 * 0.9273 / 2 pi = 37.8.
    EXPECT_EQ(ink.roundedValue(true), 50);
    EXPECT_EQ(ink.roundedValue(false), 53);
    EXPECT_EQ(ink.referenceRoundedValue(false), 53);
    // Lightness spreads 0 to 100 over the given length: 256 * 50 / 100 = 128.
    EXPECT_EQ(ink.sliderOffset(true, 256), 128);
    EXPECT_EQ(ink.sliderOffset(false, 256), 38);
    // The display colour comes through the display link: a warm orange.
    const double* rgb = ink.referenceRgb();
    EXPECT_GT(rgb[0], rgb[1]);
    EXPECT_GT(rgb[1], rgb[2]);
    // This compares pointers, not components: without a reproduction the ink hands out its
    // reference array itself.
    EXPECT_EQ(ink.displayRgb(false), ink.referenceRgb());
}

TEST_F(TwoDViewerTest, InkGreyGetsNeutralDisplayColour)
{
    const double grey[3] = {50, 0, 0};
    const TwoDInkRepresentative ink(sky, grey);
    // sRGB 119 of 255 for L* 50.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(ink.referenceRgb()[i], 119.0 / 255.0, 0.01);
    EXPECT_EQ(ink.roundedValue(false), 0);
}

TEST_F(TwoDViewerTest, InkFromStrategyTakesItsReferenceAndReproduction)
{
    double reference[3];
    ASSERT_TRUE(strategy->referenceLab(sky, reference));
    const TwoDInkRepresentative plain(sky, strategy);
    EXPECT_FALSE(plain.hasReproduction());
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(plain.referenceLab()[i], reference[i]);

    // The strategy sets how many values an exception has. The same vector goes to exceptionLab and
    // to the ink, so printed is the expected reproduction.
    const std::vector<double> values(size_t(strategy->exceptionValueCount()), 0.3);
    double printed[3];
    ASSERT_TRUE(strategy->exceptionLab(values, printed, sky));
    const TwoDInkRepresentative reproduced(sky, values, strategy);
    ASSERT_TRUE(reproduced.hasReproduction());
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(reproduced.referenceLab()[i], reference[i]);
        EXPECT_DOUBLE_EQ(reproduced.reproducedLab()[i], printed[i]);
    }
    EXPECT_EQ(reproduced.roundedValue(true), int(std::floor(printed[0] + 0.5)));
    EXPECT_EQ(reproduced.referenceRoundedValue(true), int(std::floor(reference[0] + 0.5)));
    EXPECT_EQ(reproduced.displayRgb(false), reproduced.reproducedRgb());
    EXPECT_EQ(reproduced.displayRgb(true), reproduced.referenceRgb());

    // A given Lab takes the place of the strategy's reference; the reproduction still comes from
    // the values.
    const double given[3] = {70, -20, -30};
    const TwoDInkRepresentative both(sky, given, values, strategy);
    EXPECT_DOUBLE_EQ(both.referenceLab()[0], 70.0);
    EXPECT_DOUBLE_EQ(both.reproducedLab()[0], printed[0]);
}

TEST_F(TwoDViewerTest, InkWhoseExceptionKeepsTheReferenceShowsItTwice)
{
    std::vector<double> values(size_t(strategy->exceptionValueCount()), 0.25);
    // With option 1 stored for the ink, the reproduction repeats the reference in use, here the
    // given 60/10/-40, and the values passed along have no say in it.
    ASSERT_TRUE(strategy->setException(sky, values.data(), 1, nullptr));
    ASSERT_EQ(strategy->exceptionOption(strategy->exceptionInkIndex(sky)), 1);
    const double given[3] = {60, 10, -40};
    const TwoDInkRepresentative ink(sky, given, values, strategy);
    ASSERT_TRUE(ink.hasReproduction());
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(ink.reproducedLab()[i], given[i]);
}

TEST_F(TwoDViewerTest, ProfileEntryWithoutDestinationShowsTheSourceAsDestination)
{
    const ProfileModelPtr source = strategy->sourceProfileOrNull();
    ASSERT_TRUE(source);
    const ProfilesViewerStruct entry(m_library, Qt::red, Qt::blue, source, ProfileModelPtr());
    EXPECT_EQ(entry.sourceProfile, source);
    EXPECT_EQ(entry.destinationProfile, source);
    EXPECT_TRUE(entry.name.empty());
    EXPECT_TRUE(entry.channelMask.empty());
    ASSERT_TRUE(entry.sourceGamut && entry.destinationGamut);
    // The profile is shared, the generators are not: each side has its own, and the destination's
    // must be able to cut a plane, which it reports with 0.
    EXPECT_NE(entry.sourceGamut, entry.destinationGamut);
    EXPECT_EQ(entry.destinationGamut->GenerateGamutPlane(BackgroundGenerator::CreatePlane(256, 256, TPlane::LabAB, 50),
                                                         false, nullptr),
              0);
}

TEST_F(TwoDViewerTest, ProfileEntryFromStrategyCarriesNameProfilesAndInkMask)
{
    const ProfilesViewerStruct entry(m_library, Qt::red, Qt::blue, strategy);
    EXPECT_EQ(entry.name, "Offset to Proof");
    EXPECT_EQ(entry.sourceProfile, strategy->sourceProfileOrNull());
    EXPECT_EQ(entry.destinationProfile, strategy->destinationProfileOrNull());
    EXPECT_EQ(entry.channelMask, strategy->inkUsageText());
    EXPECT_TRUE(entry.sourceGamut && entry.destinationGamut);

    // Identity ignores the colours.
    const ProfilesViewerStruct recoloured(m_library, Qt::green, Qt::yellow, strategy);
    EXPECT_TRUE(entry.sameAs(recoloured));
    // The same two profiles without the strategy make a different entry, so identity rests on more
    // than the profiles.
    const ProfilesViewerStruct fromProfiles(m_library, Qt::red, Qt::blue, entry.sourceProfile,
                                            entry.destinationProfile);
    EXPECT_FALSE(entry.sameAs(fromProfiles));
}
