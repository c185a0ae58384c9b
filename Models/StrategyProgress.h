// The progress a strategy operation reports into while a library call
// that takes no context of its own runs on this thread.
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
