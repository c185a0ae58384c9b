// A QObject with one signal and nothing else: a worker thread emits it, and
// whatever is connected runs queued on the thread that made the object.
#pragma once

#include <QEventLoop>
#include <QObject>

#include <functional>

class SignallerQObject : public QObject
{
    Q_OBJECT
public:
    SignallerQObject();
    ~SignallerQObject() override;

Q_SIGNALS:
    void signal();
};

// Runs work on a detached worker thread, then completion on the calling
// (GUI) thread, queued after every notification the work posted there.
// The completion function object is released on the GUI thread, so that
// shared owners it holds never end their life on the worker.
void runOnWorkerThenOnGuiThread(std::function<void()> work, std::function<void()> completion);

// Waits on the GUI thread, its events going on, for such a completion, which
// calls ended(). The application's exit ends the wait's event loop before
// the step has ended: the step is then still waited for, its completion
// taken with no user input delivered, so that nothing it writes is left
// half-done and nothing outlives what it uses; wait() then answers false,
// and the caller's next step, not being for a run that is ending, does not
// start.
class StepWait
{
public:
    StepWait() = default;
    StepWait(const StepWait&) = delete;
    StepWait& operator=(const StepWait&) = delete;
    void ended();
    bool wait();

private:
    QEventLoop m_loop;
    bool m_ended = false;
};
