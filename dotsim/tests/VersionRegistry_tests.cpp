// Version registration with the registry library, present or absent.
#include "dotsim/VersionRegistry.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

// The test registry library is built beside the test program.
std::string stubPath()
{
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return {};
    std::string path(exe, size_t(n));
    return path.substr(0, path.find_last_of('/')) + "/sbs_ver_test/libSBS_VER.so";
}

} // namespace

TEST(VersionRegistry, ListNamesTheLibrariesBuiltWith)
{
    const char* names[] = {"FDX", "STREAMBASE", "INTAKE"};
    const dotsim::VersionRecord* r = dotsim::versionList();
    for (const char* name : names) {
        ASSERT_NE(r, nullptr) << name;
        EXPECT_STREQ(r->name, name);
        EXPECT_EQ(r->kind, 2);
        EXPECT_NE(std::strchr(r->stamp, '/'), nullptr);
        EXPECT_NE(std::strstr(r->header, "_version.h"), nullptr);
        r = r->next;
    }
    EXPECT_EQ(r, nullptr);
}

TEST(VersionRegistry, RegistersTheListWithThePresentLibrary)
{
    void* handle = dotsim::registerVersions(stubPath().c_str());
    ASSERT_NE(handle, nullptr) << dlerror();
    using Head = const dotsim::VersionRecord* (*)();
    using Calls = int (*)();
    auto head = reinterpret_cast<Head>(dlsym(handle, "SbsVerStub_head"));
    auto calls = reinterpret_cast<Calls>(dlsym(handle, "SbsVerStub_calls"));
    ASSERT_NE(head, nullptr);
    ASSERT_NE(calls, nullptr);
    EXPECT_EQ(head(), dotsim::versionList());
    EXPECT_EQ(calls(), 1);
    dotsim::releaseVersionRegistry(handle);
}

TEST(VersionRegistry, AbsentLibraryRegistersNothing)
{
    EXPECT_EQ(dotsim::registerVersions("SBS_VER_NOT_INSTALLED"), nullptr);
    EXPECT_EQ(dotsim::registerVersions(""), nullptr);
    EXPECT_EQ(dotsim::registerVersions(nullptr), nullptr);
    dotsim::releaseVersionRegistry(nullptr);
}
