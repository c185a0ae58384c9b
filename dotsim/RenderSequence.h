// The stages of a render in their one order, run for a proof ticket and for
// a merged sheet alike (the separated renders run one of the two per ink).
// A path says what a stage does for its kind of ticket; the order, the
// page loop and the way out live here only.
#pragma once

#include <cstddef>

namespace dotsim {

// What a stage returns: go on, end the render with success now (a cancel),
// or fail.
enum class StageResult {
    Next,
    Finish,
    Fail
};

// One kind of render. The stages are called in the order of kRenderStages;
// the page stages once for each page.
class RenderPath
{
public:
    virtual ~RenderPath() = default;

    virtual StageResult readConfiguration() = 0; // configuration and its output
    virtual StageResult checkColours() = 0;      // output colours, linear optimisation
    virtual StageResult openModule() = 0;        // dictionaries and the output module
    virtual StageResult readJobs() = 0;          // the general settings of each job
    virtual int pageCount() const = 0;
    virtual StageResult readPage(int page) = 0;     // page settings and screens
    virtual StageResult allocatePage(int page) = 0; // line buffers, fitting, scan-line blocks
    virtual StageResult startPage(int page) = 0;    // the module's page and separations
    virtual StageResult renderLines(int page) = 0;  // the page's lines into the module
    virtual StageResult endPage(int page) = 0;      // the page's end (and a split-page output job's)
    virtual StageResult endJob() = 0;               // the output job's end and its delivery
    virtual StageResult closeOutput() = 0;          // the module closed, the times reported
};

struct RenderStage
{
    const char* name;
    bool perPage;
    StageResult (*run)(RenderPath& path, int page);
};

// The stages in the order every render runs them.
extern const RenderStage kRenderStages[];
extern const std::size_t kRenderStageCount;

// Runs the stages: 0 on success (or a cancel), -1 when a stage failed.
int runRenderSequence(RenderPath& path);

} // namespace dotsim
