/*
 * Pins how a plane's samples map to Lab colours, how a plane is painted for the display, and which
 * samples a profile can show. Planes come from BackgroundGenerator, and TGamutGenerator turns one
 * into a mask that the tests read by sample position. A mask is fetched with the same rim flag and
 * ink string it was generated with. The gamut tests share a settings folder and colour library
 * made by the fixture, while the mapping and painting tests need neither.
 */
#include "Imported/HueToolsShared/GamutPlanes.h"

#include "Imported/HueCoreShared/SettingsFolderBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace {

class GamutPlanesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        m_dir = std::filesystem::temp_directory_path() / ("gamut-planes-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        std::string error;
        ASSERT_TRUE(huecore::buildColourSettings((m_dir / "cms").string(), (m_dir / "dgc").string(), &error)) << error;
        m_library = TCMS_Init((m_dir / "cms").c_str(), (m_dir / "dgc").c_str(), nullptr, false, false);
        ASSERT_TRUE(m_library);
    }
    void TearDown() override
    {
        // The library lets go of the folder's profiles before the folder is deleted. A failed
        // SetUp also ends here, with an empty pointer that reset accepts.
        m_library.reset();
        std::filesystem::remove_all(m_dir);
    }

    std::filesystem::path m_dir;
    TCMSLibraryPtr m_library;
};

// Masks are stored row by row with a fixed width of 256: x 188, y 128 is entry 128 * 256 + 188 =
// 32956. Any value but 0 counts as inside.
bool at(const unsigned int* mask, int x, int y) { return mask[y * 256 + x] != 0; }

} // namespace

TEST(GamutPlanes, PlacesLabColoursOnThePlanes)
{
    // clang-format off
    const struct { TPlane::PlaneType type; double value; int x, y; double lab[3]; } cases[] = {
        {TPlane::LabAB, 50, 128, 128, {50, 0, 0}},
        {TPlane::LabAB, 75, 0, 0, {75, -128, 128}},
        {TPlane::LabAB, 20, 188, 158, {20, 60, -30}},
        {TPlane::LightnessChroma, 90, 228, 56, {78.125, 0, 100}},
        {TPlane::LightnessChroma, 90, 28, 56, {78.125, 0, -100}},
        {TPlane::LightnessChroma, 0, 178, 0, {100, 50, 0}},
        {TPlane::LightnessChroma, 180, 178, 128, {50, -50, 0}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // On an a*b* plane the value is L*, a* is x - 128 and b* is 128 - y, so 188,158 gives
        // 60/-30. On a lightness-chroma plane the value is the hue angle and x - 128 the signed
        // chroma; y 56 gives L* 100 - 56 * 100 / 256 = 78.125.
        const TPlane plane{256, 256, c.type, c.value};
        double lab[3];
        plane.labAt(c.x, c.y, lab);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(lab[i], c.lab[i], 1e-9) << c.type << " " << c.x << "," << c.y;
    }
}

TEST(GamutPlanes, PaintsThePlaneInDisplayColours)
{
    auto generator = BackgroundGenerator::Create(TCMSLibraryPtr(), "", "");
    auto rgb = generator->PlaneGetRgbValues(256, 256, TPlane::LabAB, 50);
    ASSERT_TRUE(rgb);
    // The centre is the neutral of L* 50, sRGB 119; a* 60 leans to red.
    const unsigned char* grey = &rgb[(128 * 256 + 128) * 3];
    EXPECT_NEAR(grey[0], 119, 1);
    EXPECT_NEAR(grey[1], 119, 1);
    EXPECT_NEAR(grey[2], 119, 1);
    const unsigned char* red = &rgb[(128 * 256 + 188) * 3];
    EXPECT_GT(red[0], red[1] + 100);
    EXPECT_FALSE(generator->PlaneGetRgbValues(0, 256, TPlane::LabAB, 50));
    // The sample count, 10^10, does not fit a 32-bit int, so the size has to be refused before
    // memory is sized from it.
    EXPECT_FALSE(generator->PlaneGetRgbValues(100000, 100000, TPlane::LabAB, 50));
}

TEST_F(GamutPlanesTest, MarksTheSamplesAProfileCanShow)
{
    TGamutGenerator srgb(m_library, "sRGB", TCMS_GetDefaultIlluminant(m_library));
    auto plane = BackgroundGenerator::CreatePlane(256, 256, TPlane::LabAB, 50);
    ASSERT_EQ(srgb.GenerateGamutPlane(plane, false, nullptr), 0);
    int count = 0;
    const unsigned int* inside = srgb.GetLabPlane(&count, false, nullptr);
    ASSERT_TRUE(inside);
    // The reads below index a full 256 x 256 mask, so a wrong count has to end the test here.
    ASSERT_EQ(count, 256 * 256);
    // Lab 50/0/0 and 50/60/0 are sRGB colours; 50/100/0 and the plane's
    // corners are not.
    EXPECT_TRUE(at(inside, 128, 128));
    EXPECT_TRUE(at(inside, 188, 128));
    EXPECT_FALSE(at(inside, 228, 128));
    EXPECT_FALSE(at(inside, 0, 0));
    EXPECT_FALSE(at(inside, 255, 255));

    // The rim lies inside the gamut, has a sample on every row the gamut
    // has, and leaves the middle out; the first variant's mask stays.
    ASSERT_EQ(srgb.GenerateGamutPlane(plane, true, nullptr), 0);
    const unsigned int* rim = srgb.GetLabPlane(&count, true, nullptr);
    ASSERT_TRUE(rim);
    // The pointers are compared, not the contents: making the rim must neither replace nor move
    // the mask already handed out.
    EXPECT_EQ(srgb.GetLabPlane(&count, false, nullptr), inside);
    EXPECT_FALSE(at(rim, 128, 128));
    int rimSamples = 0, insideSamples = 0;
    for (int p = 0; p < count; ++p) {
        // Reads as "a rim sample implies an inside sample".
        EXPECT_TRUE(!rim[p] || inside[p]);
        rimSamples += rim[p] != 0;
        insideSamples += inside[p] != 0;
    }
    EXPECT_GT(rimSamples, 50);
    // Tells an outline from a filled area: a solid 100 x 100 square has 10000 samples but a
    // one-sample rim of 396, well below a quarter.
    EXPECT_LT(rimSamples, insideSamples / 4);
}

TEST_F(GamutPlanesTest, HoldsMaskedInksAtNoInk)
{
    // With every channel at no ink only the display's white remains: the
    // a*b* plane at L* 50 holds nothing of it.
    TGamutGenerator srgb(m_library, "sRGB", 0);
    ASSERT_EQ(srgb.GenerateGamutPlane(BackgroundGenerator::CreatePlane(256, 256, TPlane::LabAB, 50), false, "---"), 0);
    int count = 0;
    const unsigned int* mask = srgb.GetLabPlane(&count, false, "---");
    ASSERT_TRUE(mask);
    for (int p = 0; p < count; ++p)
        ASSERT_EQ(mask[p], 0u) << p;
}

TEST_F(GamutPlanesTest, FailsWithoutProfileOrPlane)
{
    TGamutGenerator missing(m_library, "No Such Profile", 0);
    EXPECT_EQ(missing.GenerateGamutPlane(BackgroundGenerator::CreatePlane(256, 256, TPlane::LabAB, 50), false, nullptr),
              -1);
    // Starts at a value other than 0, so that the 0 checked below must have been written by the
    // failing call.
    int count = 7;
    EXPECT_EQ(missing.GetLabPlane(&count, false, nullptr), nullptr);
    EXPECT_EQ(count, 0);
    TGamutGenerator srgb(m_library, "sRGB", 0);
    EXPECT_EQ(srgb.GenerateGamutPlane(TPlanePtr(), false, nullptr), -1);
    EXPECT_EQ(srgb.GenerateGamutPlane(BackgroundGenerator::CreatePlane(0, 0, TPlane::LabAB, 50), true, nullptr), -1);
}
