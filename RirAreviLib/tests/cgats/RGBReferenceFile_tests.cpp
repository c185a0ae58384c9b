#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/cgats/RGBReferenceFile.h"
#include "cmake/testmain/ZqNotFiles.h"

namespace fs = std::filesystem;

namespace {
struct InTempDir : testing::Test
{
    void SetUp() override
    {
        old = fs::current_path();
        dir = fs::path(testing::TempDir())
              / ("rgbref." + std::to_string(getpid()) + "."
                 + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
    }
    void TearDown() override
    {
        fs::current_path(old);
        fs::remove_all(dir);
    }
    static void write(const std::string& name, const std::string& text)
    {
        std::ofstream(name, std::ios::binary) << text;
    }
    static std::string read(const std::string& name)
    {
        std::ifstream f(name, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    static std::string it8(const std::string& format, const std::vector<std::string>& rows)
    {
        std::string s = "CGATS.17\nNUMBER_OF_SETS " + std::to_string(rows.size()) + "\nBEGIN_DATA_FORMAT\n" + format
                        + "\nEND_DATA_FORMAT\nBEGIN_DATA\n";
        for (const auto& r : rows)
            s += r + "\n";
        return s + "END_DATA\n";
    }
    // The data lines of refRGB~GC.it8.
    static std::vector<std::string> dataLines()
    {
        std::istringstream in(read("refRGB~GC.it8"));
        std::vector<std::string> out;
        std::string line;
        bool data = false;
        while (std::getline(in, line)) {
            if (line == "END_DATA")
                break;
            if (data)
                out.push_back(line);
            if (line == "BEGIN_DATA")
                data = true;
        }
        return out;
    }
    fs::path old, dir;
};
} // namespace

TEST_F(InTempDir, CmykReferenceGivesExactFile)
{
    write("ref.it8", it8("SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K", {"1 0 0 0 0", "2 0 0 0 100", "3 100 0 0 0"}));
    EXPECT_EQ(WriteRGBRefFile("ref.it8", 0), 0);
    EXPECT_EQ(read("refRGB~GC.it8"),
              "NUMBER_OF_FIELDS\t4\nBEGIN_DATA_FORMAT\nID\tRGB_R\tRGB_G\tRGB_B\nEND_DATA_FORMAT\n"
              "NUMBER_OF_SETS\t3\nBEGIN_DATA\n1\t255\t255\t255\n2\t0\t0\t0\n3\t0\t255\t255\nEND_DATA\n");
}

TEST_F(InTempDir, OrangeAndSecondInkModes)
{
    write("ref.it8", it8("CMYK_C CMYK_M CMYK_Y CMYK_K ORANGE GREEN",
                         {"0 0 0 0 100 0", "0 0 0 0 50 0", "0 0 0 0 0 100", "0 0 0 100 0 0"}));
    EXPECT_EQ(WriteRGBRefFile("ref.it8", 1), 0);
    EXPECT_EQ(dataLines(), (std::vector<std::string>{"1\t255\t0\t0", "2\t255\t64\t42", "3\t0\t1\t0", "4\t0\t0\t0"}));
}

// Each orange mode takes its own second ink: green (1), violet (6), blue (7),
// none (5). One set holds all three at different amounts, so the green
// channel written tells which one was read: G = 255 - ink byte.
TEST_F(InTempDir, EachOrangeModeReadsItsOwnSecondInk)
{
    write("ref.it8", it8("CMYK_C CMYK_M CMYK_Y CMYK_K ORANGE GREEN BLUE VIOLET", {"0 0 0 0 0 20 40 60"}));
    const struct
    {
        int mode;
        const char* line;
    } cases[] = {
        {1, "1\t0\t204\t0"},
        {6, "1\t0\t102\t0"},
        {7, "1\t0\t153\t0"},
        {5, "1\t255\t255\t255"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WriteRGBRefFile("ref.it8", c.mode), 0);
        EXPECT_EQ(dataLines(), (std::vector<std::string>{c.line})) << "mode " << c.mode;
    }
}

// Without a second ink column (mode 5, or violet data in mode 7) the patches
// keep their own colours instead of all turning green.
TEST_F(InTempDir, MissingSecondInkIsNoInk)
{
    write("ref.it8", it8("CMYK_C CMYK_M CMYK_Y CMYK_K ORANGE", {"0 0 0 0 100", "0 0 0 0 0", "100 0 0 0 0"}));
    for (int mode : {5, 6, 7}) {
        EXPECT_EQ(WriteRGBRefFile("ref.it8", mode), 0);
        EXPECT_EQ(dataLines(), (std::vector<std::string>{"1\t255\t0\t0", "2\t255\t255\t255", "3\t0\t255\t255"}))
            << mode;
    }
}

TEST_F(InTempDir, LabRgbAndRgbInkModes)
{
    write("lab.it8", it8("LAB_L LAB_A LAB_B", {"100 0 0", "0 0 0"}));
    EXPECT_EQ(WriteRGBRefFile("lab.it8", 3), 0);
    EXPECT_EQ(dataLines(), (std::vector<std::string>{"1\t255\t255\t255", "2\t0\t0\t0"}));
    write("rgb.it8", it8("RGB_R RGB_G RGB_B", {"12 34 56"}));
    EXPECT_EQ(WriteRGBRefFile("rgb.it8", 4), 0);
    EXPECT_EQ(dataLines(), (std::vector<std::string>{"1\t12\t34\t56"}));
    write("rgbink.it8", it8("CMYK_C CMYK_M CMYK_Y CMYK_K RED GREEN BLUE", {"0 0 0 0 100 0 50", "0 0 0 100 0 0 0"}));
    EXPECT_EQ(WriteRGBRefFile("rgbink.it8", 2), 0);
    EXPECT_EQ(dataLines(), (std::vector<std::string>{"1\t254\t0\t127", "2\t0\t0\t0"}));
}

TEST_F(InTempDir, NothingWrittenForSpotDataOrUnreadableFiles)
{
    write("spot.it8", it8("2CLR_1 2CLR_2", {"10 20"}));
    EXPECT_EQ(WriteRGBRefFile("spot.it8", 0), 0);
    EXPECT_FALSE(fs::exists("refRGB~GC.it8"));
    EXPECT_EQ(WriteRGBRefFile("missing.it8", 0), eCannotOpenData);
    EXPECT_FALSE(fs::exists("refRGB~GC.it8"));
}

TEST_F(InTempDir, MeasurementsSortedByReference)
{
    const std::string fmt = "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L";
    write("ref.it8", it8(fmt, {"1 10 0 0 0 90", "2 20 0 0 0 80", "3 30 0 0 0 70"}));
    write("meas.it8", it8(fmt, {"A 30 0 0 0 71", "B 20 0 0 0 81", "C 10 0 0 0 91"}));
    EXPECT_EQ(sortMeasurementsByReference("meas.it8", "out.it8", "ref.it8"), 0);
    const std::string header =
        "CGATS.17\nNUMBER_OF_SETS 3\nBEGIN_DATA_FORMAT\n" + fmt + "\nEND_DATA_FORMAT\nBEGIN_DATA\n";
    EXPECT_EQ(read("out.it8"), header + "C\t10\t0\t0\t0\t91\t\nB\t20\t0\t0\t0\t81\t\nA\t30\t0\t0\t0\t71\t\nEND_DATA");
    // A reference with fewer sets stops with the index error after what it could write.
    write("short.it8", it8(fmt, {"1 20 0 0 0 80"}));
    try {
        sortMeasurementsByReference("meas.it8", "out2.it8", "short.it8");
        FAIL();
    } catch (eColorCtrlErrors e) {
        EXPECT_EQ(e, eCMYKIndexOutOfRange);
    }
    EXPECT_EQ(read("out2.it8"), header + "B\t20\t0\t0\t0\t81\t\n");
}

// The measurements to sort are named by the user: a pipe, a folder or a
// device there is refused as a file that cannot be read, at once; a link to
// the measurements is read as they are.
TEST_F(InTempDir, MeasurementsThatAreNoRegularFileAreRefusedAtOnce)
{
    const std::string fmt = "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L";
    write("ref.it8", it8(fmt, {"1 10 0 0 0 90", "2 20 0 0 0 80"}));
    write("meas.it8", it8(fmt, {"A 20 0 0 0 81", "B 10 0 0 0 91"}));
    fs::create_symlink(dir / "meas.it8", dir / "link.it8");
    const auto sorted = [&](const fs::path& measurements) {
        try {
            // The sort writes the file before it is read: one expression
            // would leave the order of the two to the compiler.
            const int sortedResult =
                sortMeasurementsByReference(measurements.c_str(), (dir / "out.it8").c_str(), (dir / "ref.it8").c_str());
            return "sorted " + std::to_string(sortedResult) + "\n" + read((dir / "out.it8").string());
        } catch (eColorCtrlErrors e) {
            return "error " + std::to_string(int(e));
        }
    };
    const auto direct = zq_test_scratch::RunGuarded([&] { return sorted(dir / "meas.it8"); });
    ASSERT_TRUE(direct.ended);
    ASSERT_EQ(direct.said.rfind("sorted 0\n", 0), 0u) << direct.said;
    const auto linked = zq_test_scratch::RunGuarded([&] { return sorted(dir / "link.it8"); });
    EXPECT_TRUE(linked.ended);
    EXPECT_EQ(linked.said, direct.said);
    for (const auto& r : zq_test_scratch::ReadEachNotAFile(dir, sorted)) {
        SCOPED_TRACE(r.what);
        EXPECT_TRUE(r.run.ended) << "the measurements were waited on";
        EXPECT_EQ(r.run.said, "error " + std::to_string(int(eCannotOpenData)));
    }
}
