// Both builds of the connection library: the same exports (apart from the
// host build's documented differences) and the catalogue, device, ink,
// quality and backup calls working in each against the stand-in server.
#include "VynTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cctype>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// One name serves twice: decltype takes the function pointer type from the included declaration,
// and #name gives the string to find in the chosen build's library, so type and name cannot drift
// apart.
#define VYN_FN(api, name) vyntest::exportAs<decltype(&::name)>((api).library, #name)

// Every name the public header declares for export: the word before the
// first "(" of each line that starts with VYN_EXPORT.
std::set<std::string> declaredExports()
{
    // The header is looked for two levels above the test data folder. If it cannot be opened, the
    // loop below reads nothing and the returned set is empty.
    std::ifstream header(fs::path(ZQ_TEST_DATA_DIR).parent_path().parent_path() / "VynConnect.h");
    std::set<std::string> names;
    std::string line;
    while (std::getline(header, line)) {
        // Searching backwards from position 0 can match only at the start of the line, so indented
        // declarations are not collected.
        if (line.rfind("VYN_EXPORT ", 0) != 0)
            continue;
        size_t open = line.find('(');
        if (open == std::string::npos)
            continue;
        // Walks back from the parenthesis over spaces, then over identifier characters. For
        // "VYN_EXPORT int foo (void)" open is 19, end becomes 18 and begin 15, which gives "foo".
        size_t end = open;
        while (end > 0 && line[end - 1] == ' ')
            --end;
        size_t begin = end;
        // The cast is needed because isalnum is undefined for negative char values.
        while (begin > 0 && (std::isalnum(static_cast<unsigned char>(line[begin - 1])) || line[begin - 1] == '_'))
            --begin;
        if (begin < end)
            names.insert(line.substr(begin, end - begin));
    }
    return names;
}

TEST(BuildVariants, BothBuildsExportTheDeclaredCalls)
{
    const std::set<std::string> names = declaredExports();
    // Without this floor, an unreadable header would give an empty set and the loop would pass
    // without checking anything.
    ASSERT_GT(names.size(), 200u);
    const std::string desk = vyntest::desktopBuild().library, host = vyntest::hostBuild().library;
    for (const std::string& name : names) {
        bool desktopOnly = name == "VynConnect_getWhitePrintingMode_onOutputDevice";
        bool hostOnly = name == "VynConnect_setVynOption_QlfFile_onOutputDevice";
        // An ordinary name has both flags false and must be in both libraries; a flagged name must
        // also be absent from the other one.
        EXPECT_EQ(vyntest::hasExport(desk, name.c_str()), !hostOnly) << name;
        EXPECT_EQ(vyntest::hasExport(host, name.c_str()), !desktopOnly) << name;
    }
}

// Drops the restore file name entry, so that it cannot make dumps taken before and after a restore
// differ. The tabs on both sides keep entries whose names merely contain this one.
std::string withoutRestoreName(const std::string& dump)
{
    std::istringstream in(dump);
    std::string out, line;
    while (std::getline(in, line))
        if (line.find("\tSystem/RestoreFilename\t") == std::string::npos)
            out += line + "\n";
    return out;
}

// The parameter is a function returning the build, so the build is fetched when the test body
// runs, not while tests are being registered.
class BuildRoad : public ::testing::TestWithParam<vyntest::Api& (*)()>
{};

TEST_P(BuildRoad, DeviceWorkflowInksQualityAndBackup)
{
    vyntest::Api& api = GetParam()();
    vyntest::Server server;
    const fs::path data(ZQ_TEST_DATA_DIR);
    server.sim->seedFile(data / "creation.tsv");
    const std::string s = server.name();
    ASSERT_EQ(api.VynConnect_init(s.c_str(), 0), 1);

    // A new device for a model, set up as a migration does it.
    int device = -1;
    // The id returned here drives the option calls; later calls use the name IWP24_8 instead, so
    // they depend on the new device getting that name.
    ASSERT_EQ(VYN_FN(api, VynConnect_makeOutputDevice)("Base", "Inkworks Pro 24", &device, s.c_str()), 1);
    EXPECT_EQ(VYN_FN(api, VynConnect_setOptions_OutputDevice_Quality)(device, "Photo Black", "Proofing Semimatte",
                                                                      "/q/PK_Semimatte.qlf", nullptr, s.c_str()),
              1);
    EXPECT_EQ(VYN_FN(api, VynConnect_setOptions_OutputDevice_Media)(device, 297, 420, "Roll", "A3", nullptr, s.c_str()),
              1);
    EXPECT_EQ(VYN_FN(api, VynConnect_setOptions_OutputDevice_Connection)(device, 2, "10.0.0.9", nullptr, s.c_str()), 1);
    char quality[512] = "";
    ASSERT_EQ(VYN_FN(api, VynConnect_getQualitySetting_onOutputDevice)("IWP24_8", quality, s.c_str()), 1);
    EXPECT_STREQ(quality, "IWP24_8");

    // An internal workflow on it, with its ink set and refinement.
    char workflow[256] = "";
    ASSERT_EQ(VYN_FN(api, VynConnect_makeWorkflowForDevice)("IWP24_8", workflow, s.c_str(), ""), 1);
    EXPECT_STREQ(workflow, "IWP24_8-VantrelInternal");
    // Starting at -1, which no check expects, exposes a call that reports success without writing
    // its result; a start of 0 would hide that for the output space.
    int type = -1, inks = -1, space = -1, state = -1;
    ASSERT_EQ(VYN_FN(api, VynConnect_getWorkflowType)(workflow, &type, s.c_str()), 1);
    EXPECT_EQ(type, 1);
    ASSERT_EQ(VYN_FN(api, VynConnect_getNbrInks)(workflow, &inks, s.c_str()), 1);
    EXPECT_EQ(inks, 4);
    ASSERT_EQ(VYN_FN(api, VynConnect_getOutputSpace)(workflow, &space, s.c_str()), 1);
    EXPECT_EQ(space, 0);
    ASSERT_EQ(VYN_FN(api, VynConnect_setRefinement)(workflow, "Refined", s.c_str()), 1);
    ASSERT_EQ(VYN_FN(api, VynConnect_getRefinementState)(workflow, &state, s.c_str()), 1);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(VYN_FN(api, VynConnect_QlfExists)("pk_semimatte.qlf", s.c_str()), 1);
    EXPECT_EQ(VYN_FN(api, VynConnect_getWhiteInkSupportAvailable)(workflow, s.c_str()), false);

    // Backup, a change, and the restore bringing the state back.
    const fs::path backup = vyntest::tempDir("road") / "road.tsv";
    ASSERT_EQ(VYN_FN(api, VynConnect_Backup)(backup.c_str(), nullptr, s.c_str()), 1);
    // Taken after the backup and before the deletion, so it holds the state that the restore has
    // to reproduce.
    const std::string before = withoutRestoreName(server.sim->dump());
    ASSERT_EQ(VYN_FN(api, VynConnect_deleteWorkflow)(workflow, s.c_str()), 1);
    ASSERT_EQ(VYN_FN(api, VynConnect_Restore)(backup.c_str(), s.c_str()), 1);
    EXPECT_GT(api.VynConnect_getWorkflowID(workflow, s.c_str()), 0);
    EXPECT_EQ(withoutRestoreName(server.sim->dump()), before);
    char folder[2048] = "";
    ASSERT_EQ(VYN_FN(api, VynConnect_getPaperProfilesFolder)(folder, s.c_str()), 1);
    EXPECT_STREQ(folder, "$(PAPER)");
    // A failed ASSERT returns from the test early and skips both this removal and the closing end
    // call.
    fs::remove_all(backup.parent_path());
    api.VynConnect_end(s.c_str());
}

// The suffix depends on the order of the values: index 0 is the desktop build. A third value would
// also be called "Host", and test names must be unique.
INSTANTIATE_TEST_SUITE_P(BothBuilds, BuildRoad, ::testing::Values(&vyntest::desktopBuild, &vyntest::hostBuild),
                         [](const auto& info) { return info.index == 0 ? "Desktop" : "Host"; });

} // namespace
