// The demo every end-to-end case starts from is a copy of one built once per
// test program: each copy must be what a build in the case's own home makes,
// and what a case changes in its copy must not reach the next case's.
#include "tests/e2e/E2ESupport.h"

#include "Imported/HueCoreShared/SettingsFolderBuilder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Every file under root by its path from root, with its bytes; every folder
// with the mark "<folder>".
std::map<std::string, std::string> contents(const fs::path& root)
{
    std::map<std::string, std::string> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string path = fs::relative(entry.path(), root).generic_string();
        if (entry.is_directory()) {
            found[path] = "<folder>";
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        found[path] = all.str();
    }
    return found;
}

void removeEverythingIn(const fs::path& root)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(root))
        fs::remove_all(entry.path());
}

// The ICC header's creation date and time (bytes 24 to 35) are the time of
// making, which differs between two builds as well.
std::string withoutTimeOfMaking(const std::string& path, std::string bytes)
{
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".icc") == 0 && bytes.size() >= 36)
        bytes.replace(24, 12, 12, '\0');
    return bytes;
}

std::string dateOf(const std::string& sidecar)
{
    std::istringstream lines(sidecar);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("date=", 0) == 0)
            return line.substr(5);
    return std::string();
}

// The profile dates of the seconds from `from` to `to`.
std::set<std::string> datesBetween(std::time_t from, std::time_t to)
{
    std::set<std::string> dates;
    for (std::time_t t = from; t <= to; ++t)
        dates.insert(huecore::profileDate(t));
    return dates;
}

struct DemoKind
{
    const char* name;
    bool wholeWorld;
};

void PrintTo(const DemoKind& kind, std::ostream* os) { *os << kind.name; }

class DemoWorldCopy : public ::testing::TestWithParam<DemoKind>
{};

TEST_P(DemoWorldCopy, IsWhatABuildInTheRunsOwnHomeMakes)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const fs::path root = home.path().toStdString();
    std::string error;
    const std::time_t builtFrom = std::time(nullptr);
    ASSERT_TRUE(e2e::buildDemoAfresh(home.path(), GetParam().wholeWorld, &error)) << error;
    const std::time_t builtTo = std::time(nullptr);
    const std::map<std::string, std::string> fresh = contents(root);
    removeEverythingIn(root);

    // Twice: the first copy may be the one that builds the shared folder.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const std::time_t copiedFrom = std::time(nullptr);
        ASSERT_TRUE(e2e::copyDemo(home.path(), GetParam().wholeWorld, &error)) << error;
        const std::time_t copiedTo = std::time(nullptr);
        std::map<std::string, std::string> copy = contents(root);
        removeEverythingIn(root);

        std::string freshDate, copyDate;
        if (GetParam().wholeWorld) {
            // The proofers were profiled when the world was made: in the
            // copy, when it was copied.
            freshDate = dateOf(fresh.at("cms/profiles/Proof Paper.ini"));
            copyDate = dateOf(copy.at("cms/profiles/Proof Paper.ini"));
            EXPECT_TRUE(datesBetween(builtFrom, builtTo).count(freshDate)) << freshDate;
            EXPECT_TRUE(datesBetween(copiedFrom, copiedTo).count(copyDate)) << copyDate;
            EXPECT_EQ(dateOf(fresh.at("cms/profiles/SP24 Semimatte.ini")), freshDate);
        }
        std::set<std::string> freshNames, copyNames;
        for (const auto& [path, bytes] : fresh)
            freshNames.insert(path);
        for (const auto& [path, bytes] : copy)
            copyNames.insert(path);
        ASSERT_EQ(copyNames, freshNames);
        for (auto& [path, bytes] : copy) {
            std::string expected = withoutTimeOfMaking(path, fresh.at(path));
            std::string found = withoutTimeOfMaking(path, bytes);
            if (!copyDate.empty())
                for (std::size_t at = found.find("\ndate=" + copyDate + "\n"); at != std::string::npos;
                     at = found.find("\ndate=" + copyDate + "\n", at + 1))
                    found.replace(at + 6, copyDate.size(), freshDate);
            EXPECT_EQ(found, expected) << path;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoWorldCopy,
                         ::testing::Values(DemoKind{"WholeWorld", true}, DemoKind{"ColourSettings", false}),
                         [](const ::testing::TestParamInfo<DemoKind>& info) { return std::string(info.param.name); });

TEST(DemoWorldCopies, WhatARunChangesInItsCopyStaysItsOwn)
{
    QTemporaryDir first, second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    std::string error;
    ASSERT_TRUE(e2e::copyDemo(first.path(), true, &error)) << error;
    const fs::path firstRoot = first.path().toStdString();
    const fs::path sidecar = firstRoot / "cms" / "profiles" / "Proof Paper.ini";
    {
        std::ofstream change(sidecar, std::ios::app);
        change << "changed=by the first run\n";
        std::ofstream added(firstRoot / "cms" / "profiles" / "Added.ini");
        added << "format=icc\n";
    }
    fs::remove(firstRoot / "cms" / "dfe" / "frontend.ini");

    ASSERT_TRUE(e2e::copyDemo(second.path(), true, &error)) << error;
    const std::map<std::string, std::string> found = contents(second.path().toStdString());
    ASSERT_TRUE(found.count("cms/profiles/Proof Paper.ini"));
    EXPECT_EQ(found.at("cms/profiles/Proof Paper.ini").find("changed="), std::string::npos);
    EXPECT_FALSE(found.count("cms/profiles/Added.ini"));
    ASSERT_TRUE(found.count("cms/dfe/frontend.ini"));
    // The press's hot folder is the second run's own.
    EXPECT_NE(found.at("cms/dfe/frontend.ini").find("file://" + second.path().toStdString() + "/hotfolder\n"),
              std::string::npos)
        << found.at("cms/dfe/frontend.ini");
}

} // namespace
