// Each build of the library exports its own interface and nothing else.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace {

// Collects the third column of nm's output. If the pipe cannot be opened or nm lists nothing, the
// set is empty, which fails the comparison in both tests rather than passing unnoticed.
std::set<std::string> exportsOf(const std::string& library)
{
    std::set<std::string> names;
    const std::string command = "nm -D --defined-only " + std::string(ZQ_BIN_DIR) + "/" + library;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return names;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) {
        // Each width in the scan below is one less than its buffer, leaving room for the
        // terminating null.
        char address[64], type[8], name[4000];
        // Lines with fewer than three fields are skipped, as are absolute symbols (type A), the
        // kind nm shows for version names.
        if (std::sscanf(line, "%63s %7s %3999s", address, type, name) == 3 && std::string(type) != "A")
            names.insert(name);
    }
    pclose(pipe);
    return names;
}

TEST(InlineExports, HostBuildExportsItsCNamesOnly)
{
    // Compared as whole sets, so an additional export fails the test just as a lost one does.
    const std::set<std::string> expected = {"GetInlineDeviceIdentification", "inlineMeasurement",
                                            "inlineMeasurementWithFeedback", "inlineMeasurementCancel",
                                            "getLastInlineMeasurementStatus"};
    EXPECT_EQ(exportsOf("libvyninlinemeasurement.so"), expected);
}

TEST(InlineExports, DesktopBuildExportsDecoratedVynIMNamesOnly)
{
    auto names = exportsOf("libVynInlineMeasurementShared.so");
    // One for each function the header declares under VYNIM_CPP_LINKAGE; a new export there has to
    // raise this number.
    EXPECT_EQ(names.size(), 8u);
    // C++ names start with _Z under the Itanium ABI; rfind from position 0 matches only at the
    // start.
    for (const auto& n : names)
        EXPECT_EQ(n.rfind("_Z", 0), 0u) << n << " is not a decorated name";
    for (const char* part :
         {"getInlineDeviceIdentification", "FromWorkflow", "FromOutputDevice", "createTiffFromIt8",
          "inlineMeasurementWithFeedback", "inlineMeasurementCancel", "getLastInlineMeasurementStatus"}) {
        bool found = false;
        // "FromWorkflow" does not directly follow "VynIM_" in its name, so the second alternative
        // looks for the two pieces separately.
        for (const auto& n : names)
            found = found || n.find(std::string("VynIM_") + part) != std::string::npos
                    || (n.find("VynIM_") != std::string::npos && n.find(part) != std::string::npos);
        EXPECT_TRUE(found) << part;
    }
}

} // namespace
