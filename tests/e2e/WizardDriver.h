// Drives the desktop program's wizards from inside the program's own process,
// page by page as a user would, and reports what it saw on standard error in
// lines the parent test reads back (WizardLog).
#pragma once

#include "tests/e2e/E2ESupport.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QAbstractButton;
class QAbstractItemView;
class QMessageBox;
class QObject;
class QWidget;
class QWizard;
class QWizardPage;

namespace e2e {

// ---- Inside the program ------------------------------------------------------

// The page in front of the user, as a page handler sees it on each tick.
struct PageContext
{
    QWizard* wizard = nullptr;
    QWizardPage* page = nullptr;
    int id = -1;
    int visit = 0;     // how often this page id has been entered so far (1 on the first)
    int ticks = 0;     // ticks spent on this visit of the page
    int idleTicks = 0; // of these, the ticks no step of the page ran (what a stuck page counts)
    bool done = false; // set by a handler once it has pressed on: no further ticks on this visit

    // Helpers a handler uses; each reports what it did.
    QAbstractButton* button(const QString& text) const;        // a visible button of the page or wizard, exact text
    bool click(const QString& text) const;                     // clicks it when enabled
    bool next() const;                                         // the wizard's Next, when enabled
    bool finish() const;                                       // the wizard's Finish, when enabled
    bool selectFirstRow(const char* viewName = nullptr) const; // the first selectable row of a list
    QString texts() const;                                     // the visible texts of the page, joined with " | "
    // The index-th tool button inside the first visible widget of the class.
    bool clickToolButton(const char* widgetClass, int index) const;
    // The visible spin box of the object name set to the value; false when
    // it is missing or the value is outside its range.
    bool setSpinBox(const char* objectName, int value) const;
    // The visible check box with the text (no mnemonic) ticked or cleared.
    bool setChecked(const QString& text, bool checked) const;
    // The key pressed and released on the widget with the focus, once the
    // event loop runs again, as a user presses it.
    void pressKey(Qt::Key key) const;
    // The widget with the focus as the user sees it: its class and its text
    // (a button's, without mnemonic), "none" when none has it.
    QString focusName() const;
};

// Helpers on any widget (a page or a dialog).
QString classNameOf(const QObject* object);
// Selects, in the first visible item view under root, every row (at any
// depth) whose first column reads one of the names; false when one is missing.
bool selectRowsNamed(QWidget* root, const QStringList& names, const char* viewName = nullptr);
// Answers the ink chooser, one call a tick: the book, then the inks of it,
// then Add; a chooser that cannot add is rejected after a while.
void chooseInks(QWidget* dialog, const QString& book, const QStringList& names);
// Clicks the visible, enabled button under root with the text (no mnemonic).
bool clickButtonIn(QWidget* root, const QString& text);
// The visible buttons under root: "text (enabled)" or "text (disabled)".
QString buttonsIn(QWidget* root);
// The visible texts under root, joined with " | ".
QString textsIn(QWidget* root);

// A chart page measured as a user does with the simulated instrument: the
// page is left alone while the event loop runs for a while (it must stay,
// with no readings), then its "Simulate measurement" is clicked once the
// instrument listens, and the page fills in and moves on by itself. The driver reports what the page
// showed while it waited (E2E-MEASURE-WAITING) and, once it was left, its
// readings (E2E-MEASURE-READ). The default handler of a measure page.
void measureWithSimulatedInstrument(PageContext& c);
// Reports (E2E-MEASURED-LAYOUT) the chart a measure page measures as the
// measuring lays it out: "<chart id> | pages <n> | columns <n> | patches
// <per page, space-separated>".
void reportMeasuredLayout(const PageContext& c);

// Answers a handler gives for a page: a function per page class name; the
// default handler presses Next when it is enabled (a measure page is
// measured with measureWithSimulatedInstrument).
using PageHandler = std::function<void(PageContext&)>;

struct Scenario
{
    std::string name;
    std::map<std::string, PageHandler> pages;                     // by page class name
    std::map<std::string, std::function<void(QWidget*)>> dialogs; // other modal dialogs, by class name
    std::function<QString(QMessageBox*)> answerBox;               // the button text to press; empty: Yes, then OK
    int pageLimitTicks = 450; // a page not left within this many idle ticks fails the run
    // Called once a page has settled (first set) and whenever its texts
    // change later, before the page's handler; and once on each other
    // modal dialog when it is first seen.
    std::function<void(QWizard*, bool first)> readPage;
    std::function<void(QWidget*)> readDialog;
};

// The refine-inks choices of the demo's runs: the first proofer listed, and
// the two designer colours within its gamut ("Warm Sand", "Dusty Rose")
// added through the ink chooser to a page that starts without inks.
void chooseFirstProofer(PageContext& c);
void chooseTheDemosDesignerInks(Scenario& s);

// Registers the driver's timers before the program's application object
// runs (qAddPreRoutine); the program's exit code is then reported.
void installDriver(const Scenario& scenario);
void reportResult(int exitCode);
// The child's side of a driven run: argv is this executable, the run option,
// the scenario's or flow's name, then the program's own arguments. install
// registers the driver for the name; the program then runs to its end, and
// its exit code is reported and returned.
int runDrivenProgram(int argc, char** argv, const std::function<void(const std::string& name)>& install);

void report(const char* what, const QString& text);

// ---- In the test --------------------------------------------------------------

struct PageSeen
{
    int id = -1;
    std::string className;
    QString title;
    QStringList texts; // the page's texts each time the driver looked (first and last)
    // A measure page: the page's readings and patches while it waited for
    // the user's start (-1 when it was not seen waiting), the texts it
    // showed then, the statuses it showed while it read, and its readings
    // once it was left.
    int readWhileWaiting = -1;
    int patches = -1;
    QString waitingTexts;
    QStringList statuses;
    int readWhenLeft = -1;
};

// The lines a driven run wrote, read back.
struct WizardLog
{
    explicit WizardLog(const QString& err);

    std::vector<PageSeen> pages; // in the order they were entered
    QStringList boxes;           // "title | text" of every message box answered
    QStringList failures;        // E2E-FAIL lines
    int result = -1000;
    int exitMs = -1; // from the last click to the program's return; -1 when nothing was clicked

    std::vector<std::string> classesVisited() const;
    // The last texts of the n-th visit (0-based) of a page class; empty if none.
    QString textsOf(const std::string& className, int visit = 0) const;
    int visits(const std::string& className) const;
    // Every visit of a measure page was shown, waited with none of its
    // patches read while the event loop ran, said what to do, showed its
    // measuring status and, once left, had read every patch. Returns the
    // number of measure pages seen.
    int expectEachMeasurePageWaitedForTheUserAndRead() const;
};

// A test of runs of the program driven by this driver: this executable run
// again with runOption, in the print world of this run (the proof server
// prints into it, the program's instrument measures from it) and with the
// proof server's hot folders, once a test has shared them.
class DrivenRunTest : public DemoRunTest
{
protected:
    DrivenRunTest(const char* runOption, int limitMs, const char* proofServerUser, const char* proofServerDigest);

    // Runs the scenario or flow of the name with the program's arguments;
    // environment is added to the run's own. The run's standard error is
    // echoed and read back; a sanitizer report or a failure the driver
    // reported fails the test, and so does a measure page that did not wait
    // for the user's start (WizardLog::expectEachMeasurePageWaitedForTheUserAndRead).
    // With errOut, it gets the standard error.
    WizardLog run(const std::string& name, const QStringList& arguments,
                  const std::map<QString, QString>& environment = {}, QString* errOut = nullptr);

    // The world ./run.sh --fresh gives a user: the demo colour settings as
    // the demo build makes them, the proof server with the demo's device
    // list, store and print world, and its hot folders shared as run.sh
    // shares them; nothing added or rewritten.
    void startTheDemoAsRunShDoes();

    QString shares; // the proof server's hot folders, as run.sh shares them

private:
    const char* m_runOption;
    int m_limitMs;
};

} // namespace e2e
