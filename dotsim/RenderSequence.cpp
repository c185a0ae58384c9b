// The one order of a render's stages and its runner.
#include "dotsim/RenderSequence.h"

#include <iterator>

namespace dotsim {

const RenderStage kRenderStages[] = {
    {"configuration", false, [](RenderPath& p, int) { return p.readConfiguration(); }},
    {"colours", false, [](RenderPath& p, int) { return p.checkColours(); }},
    {"output module", false, [](RenderPath& p, int) { return p.openModule(); }},
    {"jobs", false, [](RenderPath& p, int) { return p.readJobs(); }},
    {"page settings", true, [](RenderPath& p, int page) { return p.readPage(page); }},
    {"page buffers", true, [](RenderPath& p, int page) { return p.allocatePage(page); }},
    {"page start", true, [](RenderPath& p, int page) { return p.startPage(page); }},
    {"lines", true, [](RenderPath& p, int page) { return p.renderLines(page); }},
    {"page end", true, [](RenderPath& p, int page) { return p.endPage(page); }},
    {"output job end", false, [](RenderPath& p, int) { return p.endJob(); }},
    {"close", false, [](RenderPath& p, int) { return p.closeOutput(); }},
};
const std::size_t kRenderStageCount = std::size(kRenderStages);

namespace {

// Runs the stages [first, last) of one kind (per page or not).
StageResult runStages(RenderPath& path, std::size_t first, std::size_t last, int page)
{
    for (std::size_t i = first; i < last; ++i)
        if (const StageResult r = kRenderStages[i].run(path, page); r != StageResult::Next)
            return r;
    return StageResult::Next;
}

} // namespace

int runRenderSequence(RenderPath& path)
{
    // The page stages form one run in the list: the stages before it run
    // once, then the run for each page, then the rest once.
    std::size_t firstPage = 0;
    while (firstPage < kRenderStageCount && !kRenderStages[firstPage].perPage)
        ++firstPage;
    std::size_t endPage = firstPage;
    while (endPage < kRenderStageCount && kRenderStages[endPage].perPage)
        ++endPage;
    auto done = [](StageResult r) { return r == StageResult::Fail ? -1 : 0; };
    if (const StageResult r = runStages(path, 0, firstPage, 0); r != StageResult::Next)
        return done(r);
    for (int page = 0; page < path.pageCount(); ++page)
        if (const StageResult r = runStages(path, firstPage, endPage, page); r != StageResult::Next)
            return done(r);
    return done(runStages(path, endPage, kRenderStageCount, 0));
}

} // namespace dotsim
