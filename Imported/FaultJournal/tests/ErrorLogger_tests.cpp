#include "Imported/FaultJournal/ErrorLogger.h"

#include <gtest/gtest.h>

#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

namespace {

struct Recorded
{
    std::mutex mutex;
    std::vector<std::pair<char, std::string>> messages;
};

class RecordingLogger : public FaultJournal::ErrorLogger
{
public:
    explicit RecordingLogger(Recorded& r) : m_r(r) {}
    void writeInfo(const std::string& m) override { add('I', m); }
    void writeError(const std::string& m) override { add('E', m); }

private:
    void add(char k, const std::string& m)
    {
        std::lock_guard<std::mutex> lock(m_r.mutex);
        m_r.messages.emplace_back(k, m);
    }
    Recorded& m_r;
};

class FaultJournalTest : public ::testing::Test
{
protected:
    void SetUp() override { FaultJournal::ErrorLogger::install(new RecordingLogger(recorded)); }
    void TearDown() override { FaultJournal::ErrorLogger::install(nullptr); }
    Recorded recorded;
};

TEST_F(FaultJournalTest, EachLineEndedByALineEndIsOneMessage)
{
    auto& logger = FaultJournal::ErrorLogger::instance();
    logger.errorStream() << "Could not " << 42 << " things\n";
    logger.infoStream() << "partial";
    EXPECT_EQ(recorded.messages.size(), 1u);
    logger.infoStream() << " line" << std::endl;
    FaultJournal::infoPrint("printed");
    const std::vector<std::pair<char, std::string>> expected = {
        {'E', "Could not 42 things\n"}, {'I', "partial line\n"}, {'I', "printed"}};
    EXPECT_EQ(recorded.messages, expected);
}

TEST_F(FaultJournalTest, LinesFromManyThreadsNeverInterleave)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                FaultJournal::ErrorLogger::instance().errorStream() << "thread " << t << " line " << i << '\n';
        });
    }
    for (auto& th : threads)
        th.join();
    ASSERT_EQ(recorded.messages.size(), 800u);
    std::vector<int> next(4, 0);
    for (const auto& [kind, text] : recorded.messages) {
        int t = -1, i = -1;
        ASSERT_EQ(std::sscanf(text.c_str(), "thread %d line %d\n", &t, &i), 2) << text;
        ASSERT_GE(t, 0);
        ASSERT_LT(t, 4);
        EXPECT_EQ(i, next[t]++);
        EXPECT_EQ(text.back(), '\n');
    }
}

TEST_F(FaultJournalTest, InstallingReplacesAndDestroysThePreviousLogger)
{
    Recorded second;
    FaultJournal::ErrorLogger::install(new RecordingLogger(second));
    FaultJournal::ErrorLogger::instance().infoStream() << "to second\n";
    EXPECT_TRUE(recorded.messages.empty());
    ASSERT_EQ(second.messages.size(), 1u);
    FaultJournal::ErrorLogger::install(nullptr);
}

} // namespace
