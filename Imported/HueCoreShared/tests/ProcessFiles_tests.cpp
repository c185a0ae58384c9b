// Process files: white and gamut series written and read back exactly,
// broken files refused with file and line, the process data of the colour
// settings, and the paths of the common data area.
#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/ProcessFiles.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using FilePtr = std::unique_ptr<TProcFile, void (*)(TProcFile*)>;

// Binds the deleter to the handle, so TCMS_ProcFileKill runs when the pointer goes. A null result
// can be wrapped as well: unique_ptr calls no deleter for null, and the tests check the pointer
// afterwards.
FilePtr own(TProcFile* f) { return FilePtr(f, TCMS_ProcFileKill); }

// Only builds the path and creates nothing. The process id in the name keeps two test runs at the
// same time from writing over each other's files.
fs::path tempFile(const std::string& name)
{
    return fs::temp_directory_path() / ("huecore-proc-" + std::to_string(::getpid()) + "-" + name);
}

const double kWhite[3] = {0.9642, 1.0, 0.8249};

// Two series of a two-channel process: a cyan ramp and a three-step overprint.
FilePtr twoSeries()
{
    auto f = own(TCMS_ProcFileNew(2, kWhite));
    // Values lie point by point: {0.5, 1.0} and then {0.0, 1.0}, so the first channel changes
    // while the second stays at 1.
    const double ramp[] = {0.5, 1.0, 0.0, 1.0};
    const double rampXyz[] = {0.5, 0.6, 0.7, 0.2, 0.3, 0.6};
    const double over[] = {0.75, 0.75, 0.5, 0.5, 0.0, 0.0};
    const double overXyz[] = {0.6, 0.6, 0.5, 0.3, 0.3, 0.2, 0.05, 0.04, 0.03};
    // The count is in points, not values: 2 points go with 2 x 2 device values and 2 x 3 XYZ
    // values, and the 3 points below with 6 and 9. The arrays carry no length of their own, so
    // count and arrays must be changed together.
    EXPECT_EQ(TCMS_ProcFileAddSeries(f.get(), 2, ramp, rampXyz), 0);
    EXPECT_EQ(TCMS_ProcFileAddSeries(f.get(), 3, over, overXyz), 0);
    return f;
}

TEST(ProcessFiles, WritesAndReadsWhiteAndSeriesExactly)
{
    auto f = twoSeries();
    const fs::path path = tempFile("a.proc");
    ASSERT_EQ(TCMS_ProcFileSave(f.get(), path.c_str()), 0) << error_get();
    auto back = own(TCMS_ProcFileLoad(path.c_str()));
    ASSERT_TRUE(back) << error_get();
    EXPECT_EQ(TCMS_ProcFileGetChannels(back.get()), 2);
    double white[3];
    TCMS_ProcFileGetWhite(back.get(), white);
    // Compared without a tolerance, so the number written to the file must read back as the very
    // same double.
    EXPECT_EQ(white[0], 0.9642);
    EXPECT_EQ(white[2], 0.8249);
    ASSERT_EQ(TCMS_ProcFileGetNrSeries(back.get()), 2);
    std::vector<double> device, xyz;
    // Returns the number of points and fills both vectors. The same two vectors serve the next
    // call, which has to replace what they hold.
    EXPECT_EQ(TCMS_ProcFileGetSeries(back.get(), 0, device, xyz), 2);
    EXPECT_EQ(device, (std::vector<double>{0.5, 1.0, 0.0, 1.0}));
    EXPECT_EQ(xyz, (std::vector<double>{0.5, 0.6, 0.7, 0.2, 0.3, 0.6}));
    EXPECT_EQ(TCMS_ProcFileGetSeries(back.get(), 1, device, xyz), 3);
    EXPECT_EQ(xyz.back(), 0.03);
    // Indices start at 0, so with two series the index 2 is the first one out of range.
    EXPECT_EQ(TCMS_ProcFileGetSeries(back.get(), 2, device, xyz), -1);
    fs::remove(path);
}

TEST(ProcessFiles, RefusesBadSeries)
{
    auto f = own(TCMS_ProcFileNew(1, kWhite));
    // The bad value sits in the second point, so checking the first point alone would let the
    // series through.
    const double device[] = {0.5, 1.5};
    const double xyz[] = {0.1, 0.1, 0.1, 0.2, 0.2, 0.2};
    EXPECT_EQ(TCMS_ProcFileAddSeries(f.get(), 2, device, xyz), -1) << "a device value above 1";
    EXPECT_EQ(TCMS_ProcFileAddSeries(f.get(), 0, device, xyz), -1);
    // One point above the limit. The arrays hold just two points, so the refusal has to come from
    // the count and not from reading that many values.
    EXPECT_EQ(TCMS_ProcFileAddSeries(f.get(), kMaxProcFileResolution + 1, device, xyz), -1);
    // A refused series leaves nothing behind in the file object.
    EXPECT_EQ(TCMS_ProcFileGetNrSeries(f.get()), 0);
    EXPECT_EQ(TCMS_ProcFileNew(0, kWhite), nullptr);
    EXPECT_EQ(TCMS_ProcFileNew(16, kWhite), nullptr);
}

// One broken file and a piece of the message it must cause. The piece is searched for within the
// error text, so the words around it may change.
struct BadFile
{
    const char* text;
    const char* where; // expected in the error text
};

TEST(ProcessFiles, BrokenFilesAreRefusedWithTheirLine)
{
    // clang-format off
    const BadFile cases[] = {
        {"",                                                                    "line 0: not a process file"},
        {"SOMETHING ELSE\n",                                                    "line 1: not a process file"},
        {"HUECORE_PROCESS_FILE 1\nCHANNELS 16\n",                               "line 2: channel count"},
        {"HUECORE_PROCESS_FILE 1\nCHANNELS 1\nWHITE 1 1\n",                     "line 3: white missing"},
        {"HUECORE_PROCESS_FILE 1\nCHANNELS 1\nWHITE 1 x 1\n",                   "line 3: white value 'x'"},
        {"HUECORE_PROCESS_FILE 1\nCHANNELS 1\nWHITE 1 1 1\nSERIES 0\n",         "line 4: resolution outside"},
        {"HUECORE_PROCESS_FILE 1\nCHANNELS 1\nWHITE 1 1 1\nSERIES 2\n0.5 1 1 1\n",
                                                                                "series ends after 1 of 2 points"},
        {"HUECORE_PROCESS_FILE 1\nCHANNELS 1\nWHITE 1 1 1\nSERIES 1\n2 1 1 1\nEND\n",
                                                                                "line 5: value '2' is out of range"},
        {"HUECORE_PROCESS_FILE 1\nCHANNELS 1\nWHITE 1 1 1\nSERIES 1\n0.5 1 1\nEND\n",
                                                                                "line 5: expected 4 values"},
        {"HUECORE_PROCESS_FILE 1\nCHANNELS 1\nWHITE 1 1 1\nSERIES 1\n0.5 1 1 1\n",
                                                                                "ends without END"},
    };
    // clang-format on
    const fs::path path = tempFile("bad.proc");
    for (const BadFile& k : cases) {
        // The temporary stream is closed at the end of this statement, so the whole text is on
        // disk before the load. Opening it again cuts off what the case before wrote.
        std::ofstream(path, std::ios::binary) << k.text;
        EXPECT_EQ(TCMS_ProcFileLoad(path.c_str()), nullptr) << k.text;
        EXPECT_NE(std::string(error_get()).find(k.where), std::string::npos) << error_get();
    }
    fs::remove(path);
    EXPECT_EQ(TCMS_ProcFileLoad("/nonexistent/x.proc"), nullptr);
}

TEST(ProcessFiles, ColourSettingsKeepProcessDataByEncodedName)
{
    const fs::path folder = tempFile("settings");
    fs::create_directories(folder);
    TCMS_SetSettingsFolder(folder.c_str());
    auto f = twoSeries();
    // The file is stored under the encoded name, with the slash as %2F, because a plain slash
    // would point into a subfolder. The lookup below asks for the decoded name.
    ASSERT_EQ(TCMS_ProcFileSave(f.get(), (folder / "Press%2FA.proc").c_str()), 0);
    auto data = own(TCMS_ProcDBGetProcFile("Press/A"));
    ASSERT_TRUE(data);
    EXPECT_EQ(TCMS_ProcFileGetNrSeries(data.get()), 2);
    EXPECT_EQ(TCMS_ProcDBGetProcFile("Press B"), nullptr);
    // The folder is a setting of the whole process, so it is reset before the folder is deleted
    // and later tests do not look into it.
    TCMS_SetSettingsFolder(nullptr);
    fs::remove_all(folder);
}

struct PathCase
{
    const char* area;
    const char* name;
    const char* kind;
    int capacity;
    const char* expected; // after the folder; null: refused
};

TEST(ProcessFiles, CommonDataPathsByKind)
{
    // Replaces a value from the environment, so the expected paths do not depend on the machine.
    setenv("ZQ_COMMON_DATA", "/data/cmn", 1);
    // clang-format off
    const PathCase cases[] = {
        {"cmn", "Press%20A",  "meas", 255, "/meas/Press%20A.it8"},
        {"cmn", "Press%20A",  "proc", 255, "/proc/Press%20A.proc"},
        {"cmn", "Press%20A",  "icc",  255, nullptr},
        {"usr", "Press%20A",  "proc", 255, nullptr},
        {"cmn", "../secrets", "proc", 255, nullptr},
        {"cmn", "..",         "proc", 255, nullptr},
        {"cmn", "",           "proc", 255, nullptr},
        {"cmn", "Press%20A",  "proc",  20, nullptr},
    };
    // clang-format on
    for (const PathCase& k : cases) {
        // Filled beforehand so that a refusal can be seen to empty the buffer. The case with
        // capacity 20 fails on length: /data/cmn/proc/Press%20A.proc has 29 characters.
        char path[256] = "unchanged";
        const int rc = TCMS_GetFilePath(k.area, k.name, k.kind, path, k.capacity, 0);
        if (k.expected) {
            EXPECT_EQ(rc, 0) << k.name << " " << k.kind;
            EXPECT_EQ(std::string(path), std::string("/data/cmn") + k.expected);
        } else {
            EXPECT_EQ(rc, -1) << k.area << " " << k.name << " " << k.kind << " " << k.capacity;
            EXPECT_STREQ(path, "");
        }
    }
    // The same call succeeded for this area and kind while the variable was set, so the variable
    // must be read at the time of the call and not remembered from an earlier one.
    unsetenv("ZQ_COMMON_DATA");
    char path[256];
    EXPECT_EQ(TCMS_GetFilePath("cmn", "A", "proc", path, 255, 0), -1) << "no common data folder";
}

} // namespace
