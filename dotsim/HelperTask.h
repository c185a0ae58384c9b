// A piece of a render's set-up run on a thread of its own beside the
// render's thread, which waits for it where it needs its result.
#pragma once

#include "dotsim/Feedback.h"

#include <functional>
#include <thread>

namespace dotsim {

// The task's feedback is held while it runs and given out, in its order,
// when it is waited for: the host hears what it heard from the serial
// render, in the same order. A task that was not started runs when it is
// waited for, on the waiting thread, as it would without a helper.
class HelperTask
{
public:
    explicit HelperTask(std::function<int()> task);
    ~HelperTask();
    HelperTask(const HelperTask&) = delete;
    HelperTask& operator=(const HelperTask&) = delete;

    // Starts the task on its own thread; without a thread to be had it
    // stays for finish to run.
    void start();
    // The task's result, once it has run; its feedback is given out here.
    // An exception of the task is reported and makes the result -1.
    int finish();
    // The render gives up: a started task is waited for and its feedback
    // dropped, one not started never runs.
    void abandon();

private:
    int run();

    std::function<int()> task_;
    std::thread thread_;
    HeldFeedback held_;
    int result_ = -1;
    bool done_ = false;
};

} // namespace dotsim
