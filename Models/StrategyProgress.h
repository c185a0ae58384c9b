// The progress a strategy operation reports into while a library call
// that takes no context of its own runs on this thread, and the library's
// progress callback that reports there.
#pragma once

class Progress;

class ActiveStrategyProgress
{
public:
    explicit ActiveStrategyProgress(Progress* progress);
    ~ActiveStrategyProgress();
    ActiveStrategyProgress(const ActiveStrategyProgress&) = delete;
    ActiveStrategyProgress& operator=(const ActiveStrategyProgress&) = delete;

private:
    Progress* m_previous;
};

// Reports into the progress of the strategy operation that runs (context,
// else the active one of this thread); 1 asks the library to stop.
int strategyProgressCallback(void* context, int total, int done);
