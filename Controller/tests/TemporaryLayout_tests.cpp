/*
 * Checks that a temporary layout lives in the layout store exactly as long as its owners do. The
 * fixture points the store at a fresh folder and empties the call journal, so each case can ask
 * both what the store holds and which calls were made. The cases then create layouts from one
 * chart, through the factory or the constructor, and cover naming, shared ownership and refusal of
 * a taken name.
 */
#include "Controller/TemporaryLayout.h"

#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/LayoutStore.h"
#include "Imported/HueMeasureShared/Layouts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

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
    // Matches by substring, so a layout whose name contains the given one is counted too; names
    // used in one test should not overlap.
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

    // The number is used up before the store accepts the layout. Here external0 is taken, the two
    // failures use 1 and 2, the named layout uses none, and the next made-up name is external3.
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
    // The copy still owns the layout, so no removal may be journalled yet.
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
        // Built directly because the factory answers failure with an empty pointer, which would
        // lose the text.
        TemporaryLayout again(m_chart, "dummy", "taken");
        FAIL() << "a second layout of the same name was made";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Could not create layout");
    }
    // The failed constructor must not remove the layout that the first object still owns.
    EXPECT_EQ(TCMS_LayoutExists("taken"), 1);
}
