// The print step of the measuring and refining wizards: one page class whose
// print controls and print run come from an exchangeable implementation. The
// page lays out its texts, a content widget and the print widget, and locks
// the wizard while a print runs.
#pragma once

#include "Widgets/WizardHistory.h"

#include <boost/function.hpp>
#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <functional>
#include <memory>
#include <string>

class WaitsEndedByExit;

class Progress;
class QAbstractButton;
class QLabel;
class QVBoxLayout;
class ScopedConnection;
class WarningWidget;

// Does the work of one print; fails by throwing a std::exception whose text
// is shown; may leave an informational text in message.
using PrintFunction = boost::function<void(Progress*, std::string& message)>;

class PrintImplementation : boost::noncopyable
{
public:
    // 0 left, 1 centred, 2 right.
    explicit PrintImplementation(int placement) : m_placement(placement) {}
    virtual ~PrintImplementation();

    boost::signals2::signal<void()> printRequested;
    boost::signals2::signal<void()> printFinished;
    boost::signals2::signal<void()> printCancelled;

    virtual QWidget* createWidget(QWidget* parent) = 0;
    // Returns once the run has ended.
    virtual void print(QWidget* widget) = 0;
    virtual void setWidgetEnabled(QWidget* widget, bool enabled);
    virtual void resetWidget(QWidget* widget);
    virtual void setPrintButtonText(QWidget* widget, const std::string& textKey);
    // The widget's button that asks for a print; null when it has none.
    virtual QAbstractButton* printButton(QWidget* widget) const;

    void setPlacement(int placement) { m_placement = placement; }
    int placement() const { return m_placement; }
    Qt::Alignment alignment() const;

private:
    int m_placement;
};

class PrintPage : public WizardWithHistoryPage
{
public:
    explicit PrintPage(QWidget* parent = nullptr);
    ~PrintPage() override;

    void setImplementation(boost::shared_ptr<PrintImplementation> implementation);
    boost::shared_ptr<PrintImplementation> implementation() const { return m_implementation; }
    void setContentWidget(QWidget* widget);
    QWidget* contentWidget() const;
    void setDescription(const QString& text);
    void setBottomText(const QString& text);
    void setWarning(const QString& text);
    bool hasWarning() const;
    void setPrintEnabled(bool enabled);
    void resetPrintWidget();
    void setPrintButtonText(const std::string& textKey);
    QWidget* printWidget() const;
    // The print button until the page has printed since it was entered,
    // while printing is enabled; then the wizard's button that goes on.
    QWidget* controlThatGoesOn() override;
    void onEntered() override;

    WidgetHolder<QWidget>* contentHolder() const { return m_contentHolder; }
    WidgetHolder<QWidget>* printHolder() const { return m_printHolder; }

protected:
    virtual void lockExtraControls();
    virtual void unlockExtraControls();
    virtual void aboutToPrint();
    virtual void printDone();

private:
    void onPrintRequested();
    void onPrintFinished();

    QVBoxLayout* m_layout;
    QLabel* m_description;
    WidgetHolder<QWidget>* m_contentHolder;
    WidgetHolder<QWidget>* m_printHolder;
    WarningWidget* m_warning;
    QLabel* m_bottomLabel;
    boost::shared_ptr<PrintImplementation> m_implementation;
    boost::shared_ptr<ScopedConnection> m_requestedConnection;
    boost::shared_ptr<ScopedConnection> m_finishedConnection;
    bool m_backWasEnabled = true;
    bool m_nextWasEnabled = true;
    bool m_printing = false;
    // Made as a print starts: its end tells whether the exit ended its wait.
    std::unique_ptr<WaitsEndedByExit> m_printExit;
    bool m_printedSinceEntered = false;
};

// Runs the task on a worker thread while the calling (GUI) thread keeps
// processing events (timers, painting), and returns when it has finished;
// rethrows the task's exception. The user's input for the open windows waits
// meanwhile and is delivered after it (View's HoldUserInput), except input
// for takesInput, the work's own Cancel. False when the application's exit
// ended the wait: the task has ended all the same, and the caller's step
// must not go on.
bool runTaskProcessingEvents(const std::function<void()>& task, QWidget* takesInput = nullptr);

// Runs a print function as both implementations do: on a worker thread with
// runInBackground, else directly; a std::exception's text becomes the
// returned error text. Meanwhile user input waits, except for the print
// widget printControl with its Cancel.
std::string runPrintFunction(const PrintFunction& function, Progress* progress, std::string& message,
                             bool runInBackground, QWidget* printControl = nullptr);
