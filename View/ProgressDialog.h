// The application-modal dialog that shows one Progress, and the runner that
// does a task on a worker thread while such a dialog waits.
#pragma once

#include <QProgressDialog>

#include <chrono>
#include <functional>
#include <memory>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

class Progress;
class ProgressQObject;

// While one lives on the GUI thread, the input a user gives to the windows
// open when the first began (clicks, keys, the wheel, a window's close box,
// a shortcut) waits, so that none of their handlers runs inside the work
// under way: a page deleted under its own call, a second print, a run ended
// mid-save. What waited is delivered in its order once the thread is back in
// an event loop outside every hold; input for a window that a modal window
// then blocks is dropped, as the toolkit drops it. Input for takesInput
// (the work's own Cancel) and what it holds, and for windows opened
// meanwhile (the work's own dialogs), goes through.
class HoldUserInput
{
public:
    explicit HoldUserInput(QWidget* takesInput = nullptr);
    ~HoldUserInput();
    HoldUserInput(const HoldUserInput&) = delete;
    HoldUserInput& operator=(const HoldUserInput&) = delete;
    // Whether one is alive on the GUI thread: the user's input waits, so a
    // driver of the windows waits too.
    static bool holding();

private:
    bool m_holds;
};

// One round of the GUI thread's events for work that runs on it and shows
// its state as it goes, the user's input held as by HoldUserInput
// (takesInput). False when the application's exit was asked.
bool processEventsHoldingUserInput(QWidget* takesInput = nullptr);

class ProgressDialog : public QProgressDialog
{
    Q_OBJECT
public:
    ProgressDialog(Progress* progress, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ProgressDialog(Progress* progress, const QString& labelText, const QString& cancelText, QWidget* parent = nullptr,
                   Qt::WindowFlags flags = {});
    ~ProgressDialog() override;

    void setBusy();
    void setProcessEvents(bool on);
    // Shows the dialog once ms milliseconds have passed, unless the progress
    // has reached 100 or was cancelled by then. Returns at once: the work
    // that follows on this thread shows it through its updates, and an event
    // loop through a timer, so short work never freezes the window or
    // flashes a dialog.
    void showAfterDelay(int ms);
    bool isCancelling() const { return m_cancelling; }
    // Whether the application's exit was asked while the dialog processed
    // events: the work went on to its end, and its step must not go on.
    bool exitAsked() const { return m_exitAsked; }
    // Closed by the work's owner once the work has ended: the toolkit's
    // close signal then cancels nothing and the log says no user ended it.
    void closeFinished();

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void init(bool withTexts);
    void onValue(double value);
    void onLabel(const std::string& text);
    void onTitle(const std::string& title);
    void onCancel();
    void maybeProcessEvents();
    void showIfDue();

    Progress* m_progress;
    bool m_processEvents = false;
    bool m_cancellable = false;
    bool m_cancelling = false;
    bool m_finished = false;
    bool m_showPending = false;
    bool m_exitAsked = false;
    std::chrono::steady_clock::time_point m_showAt;
    boost::shared_ptr<boost::signals2::scoped_connection> m_valueConnection;
    boost::shared_ptr<boost::signals2::scoped_connection> m_textConnection;
    boost::shared_ptr<boost::signals2::scoped_connection> m_titleConnection;
};

// Runs task on a worker thread; shows the dialog when the task takes longer
// than delay ms, keeps events flowing meanwhile, and returns the task's
// result or raises its exception. dialogOut, when given, keeps the dialog.
bool runWithProgressDialog(QWidget* parent, ProgressQObject* progress, const std::function<bool()>& task,
                           bool cancellable, bool busy, boost::shared_ptr<ProgressDialog>* dialogOut, int delay);
bool runWithProgressDialog(QWidget* parent, ProgressQObject* progress, const std::function<void()>& task,
                           bool cancellable, bool busy, boost::shared_ptr<ProgressDialog>* dialogOut, int delay);
