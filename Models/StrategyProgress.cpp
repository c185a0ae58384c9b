// The progress of the strategy operation running on each thread, and the
// library's progress callback that reports into it.
#include "Models/StrategyProgress.h"

#include "AppServices/Progress.h"

// The library calls back on the thread that called it, so operations on
// different threads never see each other's progress.
static thread_local Progress* activeStrategyProgress = nullptr;

ActiveStrategyProgress::ActiveStrategyProgress(Progress* progress) : m_previous(activeStrategyProgress)
{
    activeStrategyProgress = progress;
}

ActiveStrategyProgress::~ActiveStrategyProgress() { activeStrategyProgress = m_previous; }

int strategyProgressCallback(void* context, int total, int done)
{
    Progress* progress = context ? static_cast<Progress*>(context) : activeStrategyProgress;
    if (!progress)
        return 0;
    if (total > 0)
        progress->setValue(double(done) / double(total) * 100.0);
    return progress->isCancelled() ? 1 : 0;
}
