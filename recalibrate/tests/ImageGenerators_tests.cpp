// Image generators and the profile comparison over built-in ink processes
// and ICC profiles of a colour-settings folder.
#include "InlineTestSupport.h"

#include "Peers/ProofServer/SimProofer.h"
#include "recalibrate/Recalibrate.h"

#include <lcms2.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

struct Settings
{
    Settings()
    {
        folder = inlinetest::tempDir("image-settings");
        proofsim::SimProofer proofer(3);
        proofer.load(folder / "Proofer.icc");
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        cmsSaveProfileToFile(srgb, (folder / "sRGB.icc").c_str());
        cmsCloseProfile(srgb);
        setenv("ZQ_COLOR_SETTINGS", folder.c_str(), 1);
    }
    ~Settings()
    {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
};

struct GridCase
{
    const char* process;
    int points, width, height, channels;
};

TEST(ImageGenerators, WalksTheDeviceGridOfInkProcesses)
{
    // clang-format off
    const GridCase cases[] = {
        {"crom_offs", 10000, 100, 100, 4},
        {"cmykog",    15625, 125, 125, 6},
    };
    // clang-format on
    for (const auto& k : cases) {
        int points = 0, channels = 0, inkSet = -1, height = 0, width = 0;
        double* device = do_generate_devicecoordinates_image(k.process, &points, &channels, &inkSet, false, nullptr);
        ASSERT_NE(device, nullptr) << k.process;
        EXPECT_EQ(points, k.points);
        EXPECT_EQ(channels, k.channels);
        // The first dimension counts fastest, in percent.
        EXPECT_EQ(device[0], 0.0);
        EXPECT_NEAR(device[size_t(k.channels)], k.channels <= 4 ? 100.0 / 9 : 100.0 / 4, 1e-9);
        EXPECT_EQ(device[size_t(points - 1) * size_t(k.channels)], 100.0);
        do_kill_devicecoordinates_image(device);
        int* map = do_generate_image_map(k.process, &points, &height, &width, nullptr);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(width, k.width);
        EXPECT_EQ(height, k.height);
        EXPECT_EQ(map[2 * (points - 1)], k.width - 1);
        EXPECT_EQ(map[2 * (points - 1) + 1], k.height - 1);
        do_kill_image_map(map);
    }
}

int gProgressCalls = 0;
int countProgress(void*, int, int)
{
    ++gProgressCalls;
    return 0;
}

TEST(ImageGenerators, GivesLabAndRgbPreviewsWithinRange)
{
    Settings settings;
    int points = 0, bytes = 0;
    gProgressCalls = 0;
    double* lab = do_generate_lab_image("crom_offs", &points, false, countProgress);
    ASSERT_NE(lab, nullptr);
    EXPECT_GE(gProgressCalls, 100);
    EXPECT_GT(lab[0], 85.0) << "no ink is paper";
    EXPECT_LT(lab[size_t(points - 1) * 3], 20.0) << "all inks are dark";
    do_kill_lab_image(lab);
    unsigned char* rgb = do_generate_rgb_data("crom_offs", "sRGB", &bytes, false, nullptr);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(bytes, 3 * points);
    for (int i = 0; i < bytes; ++i)
        ASSERT_LE(rgb[i], 254) << i;
    EXPECT_GT(rgb[0], 200) << "paper is light";
    do_kill_rgb_image(rgb);
}

TEST(ImageGenerators, NamesNoClassOpensGiveNothing)
{
    Settings settings;
    int points = 0, channels = 0, inkSet = 0, height = 0, width = 0, bytes = 0;
    EXPECT_EQ(do_generate_devicecoordinates_image("No Such", &points, &channels, &inkSet, false, nullptr), nullptr);
    EXPECT_EQ(do_generate_image_map("No Such", &points, &height, &width, nullptr), nullptr);
    EXPECT_EQ(do_generate_lab_image("No Such", &points, false, nullptr), nullptr);
    EXPECT_EQ(do_generate_rgb_data("No Such", "sRGB", &bytes, false, nullptr), nullptr);
    EXPECT_EQ(do_generate_B2A_image("No Such", "sRGB", &points, &channels, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, &height, &width, nullptr),
              1);
    EXPECT_EQ(
        do_generate_devicecoordinates_image("/nonexistent/layout.it8", &points, &channels, &inkSet, true, nullptr),
        nullptr);
    EXPECT_EQ(compare_profiles("crom_offs", "No Such"), -1);
}

TEST(ImageGenerators, RoundTripsLabThroughAnIccProfile)
{
    Settings settings;
    int points = 0, channels = 0, height = 0, width = 0;
    double *device = nullptr, *target = nullptr, *back = nullptr;
    unsigned char *targetRgb = nullptr, *backRgb = nullptr;
    int* positions = nullptr;
    ASSERT_EQ(do_generate_B2A_image("Proofer", "sRGB", &points, &channels, &device, &targetRgb, &backRgb, &target,
                                    &back, &positions, &height, &width, nullptr),
              0);
    EXPECT_EQ(channels, 4);
    EXPECT_EQ(points, width * height);
    ASSERT_GT(points, 0);
    // The light neutral corner inside the gamut comes back close.
    int inGamut = 0;
    for (int i = 0; i < points; ++i) {
        double d = std::hypot(target[i * 3] - back[i * 3],
                              std::hypot(target[i * 3 + 1] - back[i * 3 + 1], target[i * 3 + 2] - back[i * 3 + 2]));
        inGamut += d < 1.0 ? 1 : 0;
    }
    EXPECT_GT(inGamut, 0);
    for (void* p : {static_cast<void*>(device), static_cast<void*>(target), static_cast<void*>(back),
                    static_cast<void*>(targetRgb), static_cast<void*>(backRgb), static_cast<void*>(positions)})
        std::free(p);
    EXPECT_EQ(do_generate_B2A_image("crom_offs", "sRGB", &points, &channels, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, &height, &width, nullptr),
              1)
        << "an ink process is no ICC profile";
}

TEST(ImageGenerators, ComparesTwoProfilesPointByPoint)
{
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(compare_profiles("crom_offs", "crom_offs"), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Maximum deviation =    0.00\n"), std::string::npos);
    EXPECT_NE(out.find("Average DeltaE    =    0.00\n"), std::string::npos);
    EXPECT_NE(out.find("     0.0     0.0     0.0     0.0"), std::string::npos);
}

} // namespace
