#include "AppServices/RunOutcome.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

class RunOutcomeTest : public ::testing::Test
{
protected:
    void SetUp() override { resetRunOutcome(); }
    void TearDown() override
    {
        ::unsetenv(kRunOutcomeFileVariable);
        resetRunOutcome();
    }
    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    TempFolder dir;
};

// Each reason is kept once, on one line, in the order told; the sentence
// joins them.
TEST_F(RunOutcomeTest, KeepsEachReasonOnceOnOneLineInTheOrderTold)
{
    EXPECT_EQ(runFailureText(), "");
    noteRunFailure("the recalibration failed on one or more thresholds");
    noteRunFailure("");
    noteRunFailure("the report /logs/a.txt could not be written:\nNo space left on device\n");
    noteRunFailure("the recalibration failed on one or more thresholds");
    EXPECT_EQ(runFailures(),
              (std::vector<std::string>{"the recalibration failed on one or more thresholds",
                                        "the report /logs/a.txt could not be written: No space left on device"}));
    EXPECT_EQ(runFailureText(), "the recalibration failed on one or more thresholds; the report /logs/a.txt could "
                                "not be written: No space left on device");
    resetRunOutcome();
    EXPECT_TRUE(runFailures().empty());
}

// The file the variable names gets one reason a line, and is emptied by a
// run without any; without the variable nothing is written; a file that
// cannot be written says so.
TEST_F(RunOutcomeTest, TheOutcomeFileHoldsTheReasonsOfThisRunOnly)
{
    EXPECT_TRUE(writeRunOutcomeFile());
    const std::string path = dir.str("outcome.txt");
    ::setenv(kRunOutcomeFileVariable, path.c_str(), 1);
    noteRunFailure("first");
    noteRunFailure("second");
    ASSERT_TRUE(writeRunOutcomeFile());
    EXPECT_EQ(read(path), "first\nsecond\n");
    resetRunOutcome();
    ASSERT_TRUE(writeRunOutcomeFile());
    EXPECT_EQ(read(path), "");
    ::setenv(kRunOutcomeFileVariable, "/dev/full", 1);
    noteRunFailure("first");
    EXPECT_FALSE(writeRunOutcomeFile());
}

} // namespace
