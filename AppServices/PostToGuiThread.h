// The one object through which any thread hands a function to the GUI
// thread, queued or waiting until it has run.
#pragma once

#include <QObject>

#include <functional>

using VoidFunctionPtr = std::function<void()>;
Q_DECLARE_METATYPE(VoidFunctionPtr)

class PostToGuiThread : public QObject
{
    Q_OBJECT
public:
    // Made on first use; the application makes it on the GUI thread.
    static PostToGuiThread* instance();
    // Blocking from another thread waits until the function has run; on the
    // GUI thread every post is queued, never run inline.
    void post(VoidFunctionPtr function, bool blocking);

Q_SIGNALS:
    void _signalPosted(VoidFunctionPtr function);
    void _signalPostedBlocking(VoidFunctionPtr function);

private Q_SLOTS:
    void _onSignalPosted(VoidFunctionPtr function);
    void _onSignalPostedBlocking(VoidFunctionPtr function);

private:
    PostToGuiThread();
};

// The program's usual entry: posts a copy of function to the GUI thread.
void runOnGuiThread(const std::function<void()>& function, bool blocking);
