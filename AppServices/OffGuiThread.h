// Work that waits on a server, kept off the GUI thread where a user's action
// waits for it. Inside a KeepGuiEventsGoing on the GUI thread, the work runs
// on a worker thread while the GUI thread goes on with its events (timers,
// painting, calls posted to it; user input waits until the work is done), so
// no window freezes for a server that is slow or silent. Anywhere else it
// runs in place: an event loop must not run inside an item model's question,
// a constructor or a focus change, where the events it delivers could pull
// the caller's objects from under it. Work that no caller may wait for
// runs on a worker of its own, hands its answer to the GUI thread, and is
// counted until it ends, so the program's end can wait for it.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// True on the thread of the application object (none: false).
bool onGuiThread();

// Marks, on the GUI thread, the work of one user action (a dialog's answer, a
// launch, a print request) whose server waits may let the GUI thread's events
// go on. The events delivered meanwhile are outside it.
class KeepGuiEventsGoing
{
public:
    KeepGuiEventsGoing();
    ~KeepGuiEventsGoing();
    KeepGuiEventsGoing(const KeepGuiEventsGoing&) = delete;
    KeepGuiEventsGoing& operator=(const KeepGuiEventsGoing&) = delete;
    // On the GUI thread inside one (events delivered by a wait excluded).
    static bool active();
    // Whether a wait inside this action ended because the application is
    // exiting (its exit ends every event loop) rather than with its work:
    // the action's next step is not for a run that is ending.
    bool endedByExit() const;

private:
    int m_waitsEndedByExit;
};

// From its making on, on the GUI thread: whether a wait (of a user action,
// or a round of processGuiEventsOnce) was ended by the application's exit,
// for a step that spans several waits without being a user action itself
// (a print and what follows it).
class WaitsEndedByExit
{
public:
    WaitsEndedByExit();
    bool any() const;

private:
    int m_before;
};

// Runs work as above and rethrows what it threw.
void runOffGuiThread(const std::function<void()>& work);

// The same, with the window's user input delivered during the wait: for a
// caller that holds back itself what must wait (View's HoldUserInput, which
// lets the work's own Cancel through, as the plain form cannot).
void runOffGuiThreadTakingInput(const std::function<void()>& work);

// True on the GUI thread while a wait of runOffGuiThread runs its events,
// where user input waits: input held back elsewhere waits with it.
bool guiWaitHoldsUserInput();

// One round of the GUI thread's pending events, for work that runs on the GUI
// thread itself and lets its window repaint as it goes (a caller that holds
// back user input). What the round delivers is outside any action. False
// when the application's exit was asked, in this round or before: the round
// then delivers nothing more, and the action under way, if any, learns it
// through endedByExit().
bool processGuiEventsOnce();

// The same for work with a result.
template <class Work>
auto offGuiThread(Work&& work) -> std::invoke_result_t<Work&>
{
    using Result = std::invoke_result_t<Work&>;
    if constexpr (std::is_void_v<Result>) {
        runOffGuiThread(std::function<void()>(std::ref(work)));
    } else {
        std::optional<Result> result;
        runOffGuiThread([&] { result.emplace(work()); });
        return std::move(*result);
    }
}

// Work that no caller may wait for (an item model's question, a
// destructor): it runs on a worker of its own and hands its answer to the
// GUI thread itself (runOnGuiThread), and is counted until it ends. what
// names it for the log of an exit that could not wait for it.
void startOffGuiThread(const std::string& what, std::function<void()> work);
// Waits until no such work runs; false after the limit, with the names of
// the ones still running in running.
bool waitForOffGuiWork(std::chrono::milliseconds limit, std::vector<std::string>* running = nullptr);
