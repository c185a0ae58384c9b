// Image generators and the profile comparison over built-in ink processes
// and ICC profiles of a colour-settings folder.
#include "InlineTestSupport.h"

#include "Imported/HueCoreShared/CgatsCharts.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessFiles.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/LayoutStore.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Peers/ProofServer/SimProofer.h"
#include "recalibrate/Recalibrate.h"

#include <lcms2.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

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

// A chart layout walks its own patches, coloured by the inks of its ink set.
TEST(ImageGenerators, LayoutPatchesAreColouredByTheInksOfItsInkSet)
{
    Settings settings;
    // The library finds the layouts of the colour settings it works with.
    huemeasure::setLayoutFolder((settings.folder / "layouts").string());
    const TCgats chart = TCgats::FromText("CGATS.17\nORIGINATOR \"test\"\nKEYWORD \"INK_SET\"\nINK_SET 0\n"
                                          "NUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\n"
                                          "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\nEND_DATA_FORMAT\n"
                                          "NUMBER_OF_SETS 3\nBEGIN_DATA\n1 0 0 0 0\n2 100 0 0 0\n3 0 0 0 50\n"
                                          "END_DATA\n");
    ASSERT_TRUE(chart.IsValid());
    ASSERT_EQ(TCMS_LayoutAddFromCgats("Check Strip", chart, "dummy", {}, false), 0);

    int points = 0, channels = 0, inkSet = -1;
    double* device = do_generate_devicecoordinates_image("Check Strip", &points, &channels, &inkSet, true, nullptr);
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(points, 3);
    ASSERT_EQ(channels, 4);
    EXPECT_EQ(inkSet, 0);
    const double listed[] = {0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 50};
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(device[i], listed[i], 1e-9) << i;
    do_kill_devicecoordinates_image(device);

    double* lab = do_generate_lab_image("Check Strip", &points, true, nullptr);
    ASSERT_NE(lab, nullptr);
    ASSERT_EQ(points, 3);
    EXPECT_GT(lab[0], 90.0) << "paper";
    EXPECT_LT(std::hypot(lab[1], lab[2]), 10.0) << "paper";
    EXPECT_LT(lab[4], -20.0) << "cyan solid";
    EXPECT_LT(lab[5], -20.0) << "cyan solid";
    EXPECT_LT(lab[6], lab[0] - 15.0) << "half black is darker than paper";
    EXPECT_GT(lab[6], 30.0) << "half black is lighter than a solid";

    // Each patch is the colour of 1 - v / 100 through a process made from
    // the ink set's inks under the default illuminant, to Lab at 5000 K.
    std::vector<TInk*> inks;
    for (const TCMS::InkInfo& ink : TIDB_GetInksInInkSet(0))
        inks.push_back(TIDB_GetInk(ink.bookName.c_str(), ink.inkName.c_str()));
    ASSERT_EQ(inks.size(), 4u);
    char name[128] = {};
    std::unique_ptr<TProc, void (*)(TProc*)> process(
        TCMS_ProcNew(inks.data(), 4, 3, nullptr, name, 127, TCMS_IllumGetDefault()), TCMS_ProcKill);
    std::unique_ptr<TProc, void (*)(TProc*)> labProcess(TCMS_ProcLabNew(TCMSLibraryPtr(), 5000.0), TCMS_ProcKill);
    ASSERT_TRUE(process && labProcess);
    for (int p = 0; p < 3; ++p) {
        double fractions[4], xyz[3], expected[3];
        for (int k = 0; k < 4; ++k)
            fractions[k] = 1.0 - listed[p * 4 + k] / 100.0;
        ASSERT_EQ(TCMS_ProcToXYZ(process.get(), fractions, 1, xyz), 0);
        ASSERT_EQ(TCMS_ProcFromXYZ(labProcess.get(), xyz, 1, expected), 0);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(lab[p * 3 + c], expected[c], 1e-9) << p << " " << c;
    }
    for (TInk* ink : inks)
        TInk_Kill(ink);
    do_kill_lab_image(lab);

    // A layout the library does not know opens no profile.
    EXPECT_EQ(do_generate_lab_image("No Such Layout", &points, true, nullptr), nullptr);
    huemeasure::setLayoutFolder(std::string());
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

// A common data folder with "meas" and "proc" below it, for this test only.
struct CommonData
{
    CommonData()
    {
        folder = inlinetest::tempDir("common-data");
        fs::create_directories(folder / "meas");
        fs::create_directories(folder / "proc");
        setenv("ZQ_COMMON_DATA", folder.c_str(), 1);
    }
    ~CommonData()
    {
        unsetenv("ZQ_COMMON_DATA");
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
};

const double kD50[3] = {0.9642, 1.0, 0.8249};

// Writes a process file of two series (3 and 5 points) of a 4-ink process.
void writeProcessFile(const fs::path& path)
{
    std::unique_ptr<TProcFile, void (*)(TProcFile*)> file(TCMS_ProcFileNew(4, kD50), TCMS_ProcFileKill);
    for (int resolution : {3, 5}) {
        std::vector<double> device, xyz;
        for (int p = 0; p < resolution; ++p) {
            const double v = 1.0 - double(p + 1) / resolution; // ink grows along the series
            device.insert(device.end(), {v, resolution == 5 ? v : 1.0, 1.0, 1.0});
            xyz.insert(xyz.end(), {0.1 * (p + 1), 0.1 * (p + 1), 0.05 * (p + 1)});
        }
        ASSERT_EQ(TCMS_ProcFileAddSeries(file.get(), resolution, device.data(), xyz.data()), 0);
    }
    ASSERT_EQ(TCMS_ProcFileSave(file.get(), path.c_str()), 0);
}

TEST(ImageGenerators, ProcessFileGivesTheWhiteThenEachGamutSeries)
{
    CommonData common;
    writeProcessFile(common.folder / "proc" / "Press%20A.proc");
    int points = 0, channels = 0, inkSet = 0, height = 0, width = 0;
    double* device = do_generate_devicecoordinates_image("Press A", &points, &channels, &inkSet, false, nullptr);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(points, 1 + 3 + 5);
    EXPECT_EQ(channels, 4);
    // The white carries no ink; the series points are (1 - v) * 100.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(device[k], 0.0);
    EXPECT_NEAR(device[4], 100.0 / 3, 1e-4);
    EXPECT_EQ(device[5], 0.0);
    EXPECT_NEAR(device[4 * 4], 20.0, 1e-4) << "first point of the second series";
    EXPECT_NEAR(device[4 * 4 + 1], 20.0, 1e-4);
    EXPECT_EQ(device[8 * 4], 100.0);
    do_kill_devicecoordinates_image(device);

    int* map = do_generate_image_map("Press A", &points, &height, &width, nullptr);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
    // clang-format off
    const int expected[][2] = {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}};
    // clang-format on
    for (int i = 0; i < points; ++i) {
        EXPECT_EQ(map[2 * i], expected[i][0]) << i;
        EXPECT_EQ(map[2 * i + 1], expected[i][1]) << i;
    }
    do_kill_image_map(map);

    double* lab = do_generate_lab_image("Press A", &points, false, nullptr);
    ASSERT_NE(lab, nullptr);
    EXPECT_NEAR(lab[0], 100.0, 1e-3) << "the white comes first";
    EXPECT_NEAR(lab[1], 0.0, 1e-3);
    EXPECT_NEAR(lab[3], 116.0 * std::cbrt(0.1) - 16.0, 1e-3) << "Y of the first series point";
    do_kill_lab_image(lab);
}

TEST(ImageGenerators, ProcessDataOfTheColourSettingsComesBeforeTheInkGrid)
{
    Settings settings;
    writeProcessFile(settings.folder / "crom_offs.proc");
    int points = 0, channels = 0, inkSet = 0;
    double* device = do_generate_devicecoordinates_image("crom_offs", &points, &channels, &inkSet, false, nullptr);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(points, 9) << "the process data, not the 10^4 grid";
    EXPECT_EQ(inkSet, TCMSDB_ProcGetInkSetNumber("crom_offs"));
    do_kill_devicecoordinates_image(device);
}

struct MeasCase
{
    const char* profile;
    const char* file;
    int fileChannels, patches, extraPatches, inks;
};

// Writes a measurement file of patches with rising ink on every channel.
void writeMeasurement(const fs::path& path, int channels, int patches)
{
    std::vector<double> device, lab;
    for (int p = 0; p < patches; ++p) {
        for (int k = 0; k < channels; ++k)
            device.push_back(double(p) / patches);
        lab.insert(lab.end(), {100.0 - 10.0 * p, 0.0, 0.0});
    }
    std::unique_ptr<TCGATS, void (*)(TCGATS*)> chart(
        TCMS_CGATSNew(device.data(), 1, patches, channels, lab.data(), nullptr, 0), TCMS_CGATSKill);
    ASSERT_TRUE(chart);
    TCMS_CGATSSetLayout(chart.get(), TCGATSLayout{2, 3, -1}, 0);
    ASSERT_EQ(TCMS_CGATSSave(chart.get(), path.c_str()), 0);
}

TEST(ImageGenerators, MeasurementOfOtherInksGainsCornerAndRampPatches)
{
    Settings settings;
    CommonData common;
    // clang-format off
    const MeasCase cases[] = {
        {"crom_offs",   "crom_offs.it8",   4, 5, 0,             4},
        {"crom_offs",   "crom_offs.it8",   3, 5, 16 + 21 * 4,   4},
        {"crom_offs_k", "crom_offs_k.it8", 1, 4, 2 + 21,        1},
        {"Unknown",     "Unknown.it8",     1, 4, 0,             1},
    };
    // clang-format on
    for (const MeasCase& k : cases) {
        writeMeasurement(common.folder / "meas" / k.file, k.fileChannels, k.patches);
        int points = 0, channels = 0, inkSet = 0, height = 0, width = 0;
        double* device = do_generate_devicecoordinates_image(k.profile, &points, &channels, &inkSet, false, nullptr);
        ASSERT_NE(device, nullptr) << k.profile;
        EXPECT_EQ(points, k.patches + k.extraPatches) << k.profile << " " << k.fileChannels;
        EXPECT_EQ(channels, k.inks);
        // The file's own patches first, the channels it lacks at 0.
        EXPECT_NEAR(device[size_t(k.inks)], 100.0 - 100.0 / k.patches, 1e-3);
        if (k.inks > k.fileChannels) {
            EXPECT_EQ(device[size_t(k.inks + k.fileChannels)], 0.0);
        }
        if (k.extraPatches > 0) {
            const size_t c = size_t(k.inks), corners = size_t(1) << c;
            const double* extra = device + size_t(k.patches) * c;
            for (size_t i = 0; i < c; ++i) {
                EXPECT_EQ(extra[i], 0.0) << "paper first";
                EXPECT_EQ(extra[(corners - 1) * c + i], 100.0) << "every solid last";
                EXPECT_EQ(extra[c + i], i == 0 ? 100.0 : 0.0) << "the first ink's solid";
            }
            // Each ink's ramp in 5 % steps after the corners.
            const double* ramp = extra + corners * c;
            EXPECT_EQ(ramp[1 * c], 5.0);
            EXPECT_EQ(ramp[20 * c], 100.0);
            if (c > 1) {
                EXPECT_EQ(ramp[21 * c + 1], 0.0);
                EXPECT_EQ(ramp[22 * c + 1], 5.0) << "the second ink's ramp";
            }
        }
        do_kill_devicecoordinates_image(device);

        // The layout places the patches, its pages stacked.
        int* map = do_generate_image_map(k.profile, &points, &height, &width, nullptr);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(width, 3);
        EXPECT_EQ(height, 2 * ((points + 5) / 6));
        EXPECT_EQ(map[2 * 3], 0);
        EXPECT_EQ(map[2 * 3 + 1], 1) << "the fourth patch starts the second row";
        if (points > 6) {
            EXPECT_EQ(map[2 * 6], 0);
            EXPECT_EQ(map[2 * 6 + 1], 2) << "the seventh patch starts the second page";
        }
        do_kill_image_map(map);

        double* lab = do_generate_lab_image(k.profile, &points, false, nullptr);
        ASSERT_NE(lab, nullptr);
        EXPECT_NEAR(lab[3], 90.0, 1e-3) << "measured Lab of the file's second patch";
        if (k.extraPatches > 0) {
            // The extra patches are coloured through the profile's process.
            std::unique_ptr<TProc, void (*)(TProc*)> proc(TCMS_ProcDBNew(k.profile), TCMS_ProcKill);
            const std::vector<double> paper(size_t(k.inks), 1.0);
            double xyz[3], expected[3];
            ASSERT_EQ(TCMS_ProcToXYZ(proc.get(), paper.data(), 1, xyz), 0);
            cmsCIEXYZ x{xyz[0], xyz[1], xyz[2]};
            cmsCIELab l;
            cmsXYZ2Lab(cmsD50_XYZ(), &l, &x);
            expected[0] = l.L, expected[1] = l.a, expected[2] = l.b;
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(lab[size_t(k.patches) * 3 + size_t(i)], expected[i], 1e-6);
        }
        do_kill_lab_image(lab);
        fs::remove(common.folder / "meas" / k.file);
    }
}

// Measurement files of other programs: RGB values 0 to 255 unless the file
// names its range, ink values in percent; the walk gives percent.
TEST(ImageGenerators, MeasurementFilesAreReadInTheirOwnDeviceRange)
{
    Settings settings;
    CommonData common;
    struct FileCase
    {
        const char* name;
        const char* keyword; // header line, or ""
        const char* fields;
        const char* rows;
        int channels;
        std::vector<double> percent; // of the two patches; empty: refused
        const char* refusal;
    };
    // clang-format off
    const FileCase cases[] = {
        {"CMYK in percent", "", "CMYK_C CMYK_M CMYK_Y CMYK_K",
         "1 0 0 0 0 95 0 0\n2 100 50 25 12.5 30 0 0\n", 4,
         {0, 0, 0, 0, 100, 50, 25, 12.5}, nullptr},
        {"RGB 0 to 255", "", "RGB_R RGB_G RGB_B",
         "1 255 255 255 95 0 0\n2 0 51 127.5 30 0 0\n", 3,
         {0, 0, 0, 100, 80, 50}, nullptr},
        {"RGB 0 to 100 by keyword", "MAX_DEVICE_VALUE 100\n", "RGB_R RGB_G RGB_B",
         "1 100 100 100 95 0 0\n2 0 20 50 30 0 0\n", 3,
         {0, 0, 0, 100, 80, 50}, nullptr},
        {"CMYK 0 to 1 by keyword", "MAX_DEVICE_VALUE 1.0\n", "CMYK_C CMYK_M CMYK_Y CMYK_K",
         "1 0 0 0 0 95 0 0\n2 1 0.5 0.25 0.125 30 0 0\n", 4,
         {0, 0, 0, 0, 100, 50, 25, 12.5}, nullptr},
        {"RGB past 255", "", "RGB_R RGB_G RGB_B",
         "1 255 255 255 95 0 0\n2 0 256 0 30 0 0\n", 3, {},
         "line 10: the value '256' of field RGB_G is outside the device range 0 to 255"},
        {"CMYK past 100", "", "CMYK_C CMYK_M CMYK_Y CMYK_K",
         "1 0 0 0 0 95 0 0\n2 100.5 0 0 0 30 0 0\n", 4, {},
         "line 10: the value '100.5' of field CMYK_C is outside the device range 0 to 100"},
        {"RGB below 0", "", "RGB_R RGB_G RGB_B",
         "1 255 255 255 95 0 0\n2 0 0 -1 30 0 0\n", 3, {},
         "line 10: the value '-1' of field RGB_B is outside the device range 0 to 255"},
        {"RGB past the named 100", "MAX_DEVICE_VALUE 100\n", "RGB_R RGB_G RGB_B",
         "1 100 100 100 95 0 0\n2 0 100.01 0 30 0 0\n", 3, {},
         "line 11: the value '100.01' of field RGB_G is outside the device range 0 to 100"},
        {"no range named", "MAX_DEVICE_VALUE 0\n", "RGB_R RGB_G RGB_B",
         "1 100 100 100 95 0 0\n", 3, {}, "MAX_DEVICE_VALUE '0' is no device range"},
    };
    // clang-format on
    // The profile has no process of its own, so nothing but the file opens it.
    const fs::path file = common.folder / "meas" / "Camera%20Target.it8";
    for (const FileCase& k : cases) {
        {
            std::ofstream out(file);
            out << "CGATS.17\nORIGINATOR \"test\"\n"
                << k.keyword << "NUMBER_OF_FIELDS " << (k.channels + 4) << "\nBEGIN_DATA_FORMAT\nSAMPLE_ID " << k.fields
                << " LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
                << "NUMBER_OF_SETS " << (std::string(k.rows).find("\n2 ") != std::string::npos ? 2 : 1)
                << "\nBEGIN_DATA\n"
                << k.rows << "END_DATA\n";
        }
        int points = 0, channels = 0, inkSet = 0;
        ::testing::internal::CaptureStderr();
        double* device =
            do_generate_devicecoordinates_image("Camera Target", &points, &channels, &inkSet, false, nullptr);
        const std::string log = ::testing::internal::GetCapturedStderr();
        if (!k.refusal) {
            ASSERT_NE(device, nullptr) << k.name << ": " << log;
            ASSERT_EQ(points, 2) << k.name;
            ASSERT_EQ(channels, k.channels) << k.name;
            for (size_t i = 0; i < k.percent.size(); ++i)
                EXPECT_NEAR(device[i], k.percent[i], 1e-9) << k.name << " " << i;
            if (k.channels == 3) {
                // Charts are made of these values as ink percentages: the
                // file's white prints as white through an RGB process.
                std::unique_ptr<TCGATS, void (*)(TCGATS*)> chart(
                    TCMS_CGATSNew(device, 100, points, channels, nullptr, nullptr, -1), TCMS_CGATSKill);
                std::unique_ptr<TProc, void (*)(TProc*)> rgb(TCMS_ProcDBNew("sRGB"), TCMS_ProcKill);
                ASSERT_TRUE(chart && rgb);
                std::vector<double> samples;
                ASSERT_EQ(TCMS_CGATSGetSampleList(chart.get(), samples), 0);
                double lab[6];
                ASSERT_EQ(TCMS_ProcToLAB(rgb.get(), samples.data(), 2, lab, nullptr), 0);
                EXPECT_GT(lab[0], 99.0) << k.name << ": the white patch";
                EXPECT_LT(lab[3], 50.0) << k.name << ": no red light and little green";
                EXPECT_LT(lab[5], -20.0) << k.name << ": half the blue light";
            }
            do_kill_devicecoordinates_image(device);
            EXPECT_EQ(log, "") << k.name;
        } else {
            EXPECT_EQ(device, nullptr) << k.name;
            do_kill_devicecoordinates_image(device);
            EXPECT_NE(log.find("main: Unable to open meas file. (File measshow_ks line 171)\n"), std::string::npos)
                << k.name << ": " << log;
            EXPECT_NE(log.find(file.string()), std::string::npos) << k.name << ": " << log;
            EXPECT_NE(log.find(k.refusal), std::string::npos) << k.name << ": " << log;
        }
    }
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
