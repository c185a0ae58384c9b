/*
 * Runs a task on a helper thread, or on the thread that calls finish if none could be started, and
 * turns exceptions into -1. The join makes result_ and the held feedback visible to the waiting
 * thread, so neither needs a lock.
 */
#include "dotsim/HelperTask.h"

#include <exception>
#include <system_error>

namespace dotsim {

HelperTask::HelperTask(std::function<int()> task) : task_(std::move(task)) {}

HelperTask::~HelperTask() { abandon(); }

void HelperTask::start()
{
    if (thread_.joinable() || done_)
        return;
    try {
        thread_ = std::thread([this] {
            HeldFeedback::hold(&held_);
            result_ = run();
            HeldFeedback::hold(nullptr);
        });
    } catch (const std::system_error&) {
        // finish runs it on the waiting thread.
    }
}

int HelperTask::finish()
{
    if (thread_.joinable()) {
        thread_.join();
        held_.replay();
    } else if (!done_) {
        result_ = run();
    }
    // A second finish returns the stored result, and a later start does nothing.
    done_ = true;
    return result_;
}

void HelperTask::abandon()
{
    if (thread_.joinable())
        thread_.join();
    done_ = true;
}

int HelperTask::run()
{
    try {
        return task_();
    } catch (const std::exception& e) {
        logf(FEEDBACK_ERROR, 0, "%s\n", e.what());
    } catch (...) {
        logf(FEEDBACK_ERROR, 0, "Tessalin internal error\n");
    }
    return -1;
}

} // namespace dotsim
