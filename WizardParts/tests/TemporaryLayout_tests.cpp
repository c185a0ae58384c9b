#include "WizardParts/TemporaryLayout.h"

#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/LayoutStore.h"
#include "Imported/HueMeasureShared/Layouts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

class TemporaryLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        huemeasure::setLayoutFolder(m_dir.path().toStdString());
        TCMS_LayoutClearCallJournal();
    }
    void TearDown() override { huemeasure::setLayoutFolder(std::string()); }
    static size_t removals(const std::string& name)
    {
        const auto journal = TCMS_LayoutCallJournal();
        return size_t(std::count_if(journal.begin(), journal.end(), [&](const std::string& line) {
            return line.find("TCMS_LayoutRemove") != std::string::npos && line.find(name) != std::string::npos;
        }));
    }

    QTemporaryDir m_dir;
    TCgats m_chart{(std::string(std::getenv("ZQ_TEST_DATA_DIR")) + "/chart.it8").c_str()};
};

} // namespace

// The counter is process-wide and each case runs in a process of its own, so
// the made-up names start at external0 here.
TEST_F(TemporaryLayoutTest, MadeUpNamesCountUpAndAFailureUsesANumberToo)
{
    ASSERT_TRUE(m_chart.IsValid());
    auto first = createTemporaryLayout(m_chart, "dummy", "");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), "external0");
    EXPECT_EQ(TCMS_LayoutExists("external0"), 1);
    EXPECT_STREQ(TCMS_LayoutGetSpectrophotometer("external0"), "dummy");
    EXPECT_EQ(TCMS_LayoutGetNrSamples("external0"), 4);

    TCMS_LayoutFailCall("TCMS_LayoutAddFromCgats", 1);
    EXPECT_FALSE(createTemporaryLayout(m_chart, "dummy", ""));
    EXPECT_THROW(TemporaryLayout(TCgats("/nonexistent.it8"), "dummy", ""), std::runtime_error);

    auto named = createTemporaryLayout(m_chart, "dummy", "my chart");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->name(), "my chart");
    auto fourth = createTemporaryLayout(m_chart, "dummy", "");
    ASSERT_TRUE(fourth);
    EXPECT_EQ(fourth->name(), "external3");
}

TEST_F(TemporaryLayoutTest, LastOwnerRemovesTheLayoutExactlyOnce)
{
    auto layout = createTemporaryLayout(m_chart, "dummy", "shared");
    ASSERT_TRUE(layout);
    auto copy = layout;
    layout.reset();
    EXPECT_EQ(TCMS_LayoutExists("shared"), 1);
    EXPECT_EQ(removals("shared"), 0u);
    copy.reset();
    EXPECT_EQ(TCMS_LayoutExists("shared"), 0);
    EXPECT_EQ(removals("shared"), 1u);
}

TEST_F(TemporaryLayoutTest, ATakenNameIsRefusedWithTheLayoutsText)
{
    auto layout = createTemporaryLayout(m_chart, "dummy", "taken");
    ASSERT_TRUE(layout);
    try {
        TemporaryLayout again(m_chart, "dummy", "taken");
        FAIL() << "a second layout of the same name was made";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Could not create layout");
    }
    EXPECT_EQ(TCMS_LayoutExists("taken"), 1);
}

namespace {

// The layouts the instrument's walk lists, as the program's lists of charts
// show them.
std::vector<std::string> listedFor(const char* instrument)
{
    std::vector<std::string> names;
    const auto walk = TCMS_LayoutIterator(0, instrument, 4, 0, -1, false, false, true, -1);
    while (const char* name = walk ? walk->Next() : nullptr)
        names.push_back(name);
    return names;
}

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The owner line a layout's settings file holds; empty without one.
std::string ownerOf(const std::string& folder, const std::string& name)
{
    std::istringstream lines(readText(folder + "/" + name + ".layout"));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("owner = ", 0) == 0)
            return line.substr(8);
    return std::string();
}

} // namespace

TEST_F(TemporaryLayoutTest, ATemporaryLayoutIsNeverListedAmongTheUsersCharts)
{
    ASSERT_EQ(TCMS_LayoutAddFromCgats("User Chart", m_chart, "dummy", {}, true), 0);
    auto temporary = createTemporaryLayout(m_chart, "dummy", "");
    ASSERT_TRUE(temporary);
    // Measurable by its name for as long as it lives, never listed.
    EXPECT_EQ(TCMS_LayoutExists(temporary->name().c_str()), 1);
    EXPECT_EQ(TCMS_LayoutGetNrSamples(temporary->name().c_str()), 4);
    EXPECT_EQ(listedFor("dummy"), std::vector<std::string>{"User Chart"});
    // The layout this process holds is no one's to clear away.
    EXPECT_EQ(huemeasure::removeAbandonedTemporaryLayouts(), 0);
    EXPECT_EQ(TCMS_LayoutExists(temporary->name().c_str()), 1);
    EXPECT_EQ(TCMS_LayoutExists("User Chart"), 1);
}

// A run killed while it measured a chart never removed its layout: the next
// start removes it, and until then its name is passed over and it is not
// listed.
TEST_F(TemporaryLayoutTest, AKilledRunsLayoutIsNotListedItsNameIsPassedOverAndTheNextStartRemovesIt)
{
    const std::string folder = m_dir.path().toStdString();
    // The counter is the process's: the killed run and this one take the
    // same next number.
    const std::string probe = createTemporaryLayout(m_chart, "dummy", "")->name();
    const int next = std::stoi(probe.substr(8)) + 1;
    const std::string killed = "external" + std::to_string(next);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (auto left = createTemporaryLayout(m_chart, "dummy", ""))
            ::kill(::getpid(), SIGKILL);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    ASSERT_EQ(TCMS_LayoutExists(killed.c_str()), 1);
    EXPECT_EQ(ownerOf(folder, killed).rfind(std::to_string(child) + " ", 0), 0u) << ownerOf(folder, killed);
    EXPECT_TRUE(listedFor("dummy").empty());

    auto mine = createTemporaryLayout(m_chart, "dummy", "");
    ASSERT_TRUE(mine);
    const std::string ours = "external" + std::to_string(next + 1);
    EXPECT_EQ(mine->name(), ours);
    EXPECT_TRUE(listedFor("dummy").empty());

    // Marks of processes that are gone, or of a process since given the
    // same id, are abandoned; this process's own is not.
    const std::string own = ownerOf(folder, ours);
    ASSERT_FALSE(own.empty());
    const struct
    {
        const char* name;
        std::string owner;
        bool removed;
    } marks[] = {
        {"same id, other start", own.substr(0, own.find(' ')) + " 1", true},
        {"no number", "someone", true},
        {"this process", own, false},
    };
    for (const auto& m : marks) {
        std::ofstream(folder + "/" + m.name + ".layout")
            << "gui = " << m.name << "\nowner = " << m.owner << "\nspectro = dummy\n";
        std::ofstream(folder + "/" + m.name + ".it8") << readText(folder + "/" + ours + ".it8");
    }
    EXPECT_EQ(huemeasure::removeAbandonedTemporaryLayouts(), 3);
    EXPECT_EQ(TCMS_LayoutExists(killed.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(folder + "/" + killed + ".it8"));
    for (const auto& m : marks)
        EXPECT_EQ(TCMS_LayoutExists(m.name), m.removed ? 0 : 1) << m.name;
    EXPECT_EQ(TCMS_LayoutExists(ours.c_str()), 1);
    mine.reset();
    EXPECT_EQ(TCMS_LayoutExists(ours.c_str()), 0);
}
