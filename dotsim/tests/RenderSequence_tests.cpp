// The one order of a render's stages: the stages before the pages once, the
// page stages for each page, the rest once; a cancel ends it with success
// and a failure ends it at once.
#include "dotsim/RenderSequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dotsim::StageResult;

class RecordingPath : public dotsim::RenderPath
{
public:
    RecordingPath(int pages, std::string stopAt = {}, StageResult stop = StageResult::Next)
        : pages_(pages), stopAt_(std::move(stopAt)), stop_(stop)
    {}
    StageResult readConfiguration() override { return step("configuration"); }
    StageResult checkColours() override { return step("colours"); }
    StageResult openModule() override { return step("module"); }
    StageResult readJobs() override { return step("jobs"); }
    int pageCount() const override { return pages_; }
    StageResult readPage(int p) override { return step("page" + std::to_string(p)); }
    StageResult allocatePage(int p) override { return step("buffers" + std::to_string(p)); }
    StageResult startPage(int p) override { return step("start" + std::to_string(p)); }
    StageResult renderLines(int p) override { return step("lines" + std::to_string(p)); }
    StageResult endPage(int p) override { return step("end" + std::to_string(p)); }
    StageResult endJob() override { return step("job end"); }
    StageResult closeOutput() override { return step("close"); }

    std::vector<std::string> calls;

private:
    StageResult step(const std::string& name)
    {
        calls.push_back(name);
        return name == stopAt_ ? stop_ : StageResult::Next;
    }
    int pages_;
    std::string stopAt_;
    StageResult stop_;
};

TEST(RenderSequence, RunsTheStagesOnceAndThePageStagesForEachPage)
{
    RecordingPath path(2);
    EXPECT_EQ(dotsim::runRenderSequence(path), 0);
    const std::vector<std::string> expected = {"configuration", "colours", "module",  "jobs",  "page0",    "buffers0",
                                               "start0",        "lines0",  "end0",    "page1", "buffers1", "start1",
                                               "lines1",        "end1",    "job end", "close"};
    EXPECT_EQ(path.calls, expected);
}

TEST(RenderSequence, StopsWhereAStageFinishesOrFails)
{
    struct Case
    {
        const char* stopAt;
        StageResult result;
        int rc;
        size_t calls; // stages run, the stopping one included
    };
    const Case cases[] = {
        {"start0", StageResult::Finish, 0, 7},  // a cancel before the page is begun
        {"module", StageResult::Fail, -1, 3},   // the module does not start
        {"lines1", StageResult::Fail, -1, 13},  // the second page fails
        {"job end", StageResult::Fail, -1, 15}, // the delivery fails: not closed here
    };
    for (const Case& c : cases) {
        RecordingPath path(2, c.stopAt, c.result);
        EXPECT_EQ(dotsim::runRenderSequence(path), c.rc) << c.stopAt;
        EXPECT_EQ(path.calls.size(), c.calls) << c.stopAt;
        EXPECT_EQ(path.calls.back(), c.stopAt);
    }
}

TEST(RenderSequence, APathWithoutPagesRunsNoPageStage)
{
    RecordingPath path(0);
    EXPECT_EQ(dotsim::runRenderSequence(path), 0);
    EXPECT_EQ(path.calls, (std::vector<std::string>{"configuration", "colours", "module", "jobs", "job end", "close"}));
}

} // namespace
