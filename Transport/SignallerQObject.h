// A QObject with one signal and nothing else: a worker thread emits it, and
// whatever is connected runs queued on the thread that made the object.
#pragma once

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
