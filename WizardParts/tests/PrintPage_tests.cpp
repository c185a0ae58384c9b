/*
 * Drives the print pages, their two kinds of print widget and the chart preview as a user does, by
 * clicks, keys and timers, and checks what the widgets then show. A test gives a page an
 * implementation with a print function, finds the print widget by a cast and clicks its button.
 * That click comes back once the print has ended, so whatever must happen during a print is queued
 * before it or posted to the GUI thread from the print function. Functions running on a worker
 * wait on atomics set from the GUI thread or on the progress's cancel, several of them with a
 * bounded number of sleeps, so that a failure ends the test instead of hanging it.
 */
#include "WizardParts/ChartPreviewWidget.h"
#include "WizardParts/FeedBackPrintImplementation.h"
#include "WizardParts/PrintPage.h"
#include "WizardParts/SimplePrintImplementation.h"
#include "WizardParts/tests/KeyPresses.h"

#include "AppServices/OffGuiThread.h"
#include "AppServices/PostToGuiThread.h"
#include "AppServices/tests/EventLoop.h"
#include "AppServices/Progress.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Widgets/WarningWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <stdexcept>
#include <thread>
#include <functional>
#include <tuple>

namespace {

// Logs the page's hooks in the order the page calls them, without passing them on to PrintPage. A
// print that runs to its end logs lock, about, unlock, done; one cut short by the application's
// exit lacks done.
class RecordingPrintPage : public PrintPage
{
public:
    std::vector<std::string> calls;
    std::function<void()> duringLock;
    // Whether each ran where a server wait lets the window's events go on.
    std::map<std::string, bool> eventsGoOn;

protected:
    void lockExtraControls() override
    {
        record("lock");
        if (duringLock)
            duringLock();
    }
    void unlockExtraControls() override { record("unlock"); }
    void aboutToPrint() override { record("about"); }
    void printDone() override { record("done"); }

private:
    void record(const std::string& call)
    {
        calls.push_back(call);
        // Read inside the hook, as the state may differ from one hook to the next. The map keeps
        // the last value for each name, while calls keeps every entry.
        eventsGoOn[call] = KeepGuiEventsGoing::active();
    }
};

// A wizard of three pages, standing on the print page once constructed: page 1 before it gives
// Back a place to go, page 3 after it gives Next one. The wizard takes over the pages, so page is
// valid for as long as the wizard is.
struct PrintWizard
{
    PrintWizard()
    {
        page = new RecordingPrintPage;
        wizard.setPage(1, new WizardWithHistoryPage);
        wizard.setPage(2, page);
        wizard.setPage(3, new WizardWithHistoryPage);
        // Showing the wizard starts it on its first page, and only then is there a page for next()
        // to leave. The print page, id 2, is the current one afterwards.
        wizard.show();
        wizard.next();
    }
    WizardWithHistory wizard;
    RecordingPrintPage* page;
};

// Counts a key no control takes, given after the input looked at: held
// input comes in order, so once it arrived, everything before it did too.
class KeyArrivals : public QObject
{
public:
    // The filter sees what is delivered to this one widget, so the counted key has to be sent to
    // the same widget. Qt drops the filter by itself when this object is destroyed.
    explicit KeyArrivals(QWidget* on) { on->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F13)
            ++count;
        // Counting takes nothing away: the event goes on to the widget as if there were no filter.
        return false;
    }
};

TEST(PrintPage, PlacementIndentsAndAlignsBothHolders)
{
    struct Case
    {
        int placement;
        Qt::Alignment alignment;
        int indent;
    };
    // Placement 0 goes left with an indent of 40, 2 goes right, and 1 is centred. A number outside
    // these, such as 5, is centred too.
    const Case cases[] = {
        {0, Qt::AlignLeft, 40}, {1, Qt::AlignHCenter, 0}, {2, Qt::AlignRight, 0}, {5, Qt::AlignHCenter, 0}};
    for (const Case& c : cases) {
        PrintPage page;
        page.setImplementation(boost::make_shared<SimplePrintImplementation>(c.placement));
        EXPECT_EQ(page.layout()->itemAt(1)->widget(), page.contentHolder());
        EXPECT_EQ(page.layout()->itemAt(2)->widget(), page.printHolder());
        EXPECT_EQ(page.layout()->itemAt(1)->alignment(), c.alignment) << c.placement;
        EXPECT_EQ(page.layout()->itemAt(2)->alignment(), c.alignment) << c.placement;
        EXPECT_EQ(page.printHolder()->contentsMargins().left(), c.indent) << c.placement;
        EXPECT_EQ(page.contentHolder()->contentsMargins().left(), c.indent) << c.placement;
    }
}

TEST(PrintPage, APrintLocksTheWizardAndRestoresTheButtonsItFound)
{
    PrintWizard w;
    QAbstractButton* back = w.wizard.button(QWizard::BackButton);
    QAbstractButton* next = w.wizard.button(QWizard::NextButton);
    // Back is off and Next on before the print. With both on, switching everything on at the end
    // would look the same as restoring what was found.
    back->setEnabled(false);
    next->setEnabled(true);
    bool lockedDuringRun = false;
    auto simple = boost::make_shared<SimplePrintImplementation>(1);
    simple->setPrintFunction(
        [&](Progress*, std::string&) {
            // Noted here and checked after the click, since the lock exists only while the print
            // function runs.
            lockedDuringRun = !back->isEnabled() && !next->isEnabled() && w.wizard.rejectBlocked();
            w.wizard.reject(); // ignored while printing
        },
        0, 1);
    w.page->setImplementation(simple);
    auto* widget = dynamic_cast<SimplePrintWidget*>(w.page->printWidget());
    ASSERT_NE(widget, nullptr);
    widget->printButton()->click();
    EXPECT_TRUE(lockedDuringRun);
    // The reject() given during the print has not closed the wizard, and it is not made up for
    // afterwards.
    EXPECT_TRUE(w.wizard.isVisible());
    EXPECT_FALSE(back->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    EXPECT_FALSE(w.wizard.rejectBlocked());
    // The wizard is locked before the page readies anything, and unlocked again before printDone,
    // so the page's next step meets usable buttons.
    EXPECT_EQ(w.page->calls, (std::vector<std::string>{"lock", "about", "unlock", "done"}));
}

// What the page readies before a print (a proof server's workflow) may wait
// on the server: it runs as a user's action whose waits let the window's
// events go on; the locking around it and the print's end do not.
TEST(PrintPage, ReadyingAPrintLetsTheWindowsEventsGoOnWhileTheServerIsWaitedFor)
{
    PrintWizard w;
    auto simple = boost::make_shared<SimplePrintImplementation>(1);
    simple->setPrintFunction([](Progress*, std::string&) {}, 0, 1);
    w.page->setImplementation(simple);
    auto* widget = dynamic_cast<SimplePrintWidget*>(w.page->printWidget());
    ASSERT_NE(widget, nullptr);
    widget->printButton()->click();
    // Comparing the whole map also fails when a hook was not called at all, as its key would be
    // missing.
    EXPECT_EQ(w.page->eventsGoOn,
              (std::map<std::string, bool>{{"lock", false}, {"about", true}, {"unlock", false}, {"done", false}}));
    // The state set for aboutToPrint must not outlast the print, or later waits would let events
    // through as well.
    EXPECT_FALSE(KeepGuiEventsGoing::active());
}

using KeyPresses::pressKey;

// Space on the print button prints; the keyboard then rests on Next, so
// that the Return a user presses to go on goes on, and prints nothing more.
TEST(PrintPage, AfterAPrintTheKeyboardGoesToTheButtonThatGoesOn)
{
    for (const bool feedBack : {false, true}) {
        SCOPED_TRACE(feedBack ? "feedback print" : "simple print");
        PrintWizard w;
        w.wizard.activateWindow();
        // QApplication::focusWidget() answers for the active window alone. Setting it here does
        // not depend on the window system having followed activateWindow() yet.
        QApplication::setActiveWindow(&w.wizard);
        int prints = 0;
        QPushButton* printButton = nullptr;
        if (feedBack) {
            auto feedback = boost::make_shared<FeedBackPrintImplementation>(0);
            feedback->setPrintFunction([&](Progress*, std::string&) { ++prints; }, false);
            w.page->setImplementation(feedback);
            auto* widget = dynamic_cast<FeedBackPrintWidget*>(w.page->printWidget());
            ASSERT_NE(widget, nullptr);
            printButton = widget->feedBackWidget()->button();
        } else {
            auto simple = boost::make_shared<SimplePrintImplementation>(1);
            simple->setPrintFunction([&](Progress*, std::string&) { ++prints; }, 0, 1);
            w.page->setImplementation(simple);
            auto* widget = dynamic_cast<SimplePrintWidget*>(w.page->printWidget());
            ASSERT_NE(widget, nullptr);
            printButton = widget->printButton();
        }
        printButton->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), printButton);
        pressKey(printButton, Qt::Key_Space);
        EXPECT_EQ(prints, 1);
        QAbstractButton* next = w.wizard.button(QWizard::NextButton);
        // A disabled button cannot take the keyboard, so Next has to be given back before the
        // focus is moved to it.
        ASSERT_TRUE(next->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), next);
        // Return goes to whatever holds the keyboard. Had the focus stayed on the print button,
        // prints would be 2 and the wizard still on page 2.
        pressKey(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(prints, 1);
        EXPECT_EQ(w.wizard.currentId(), 3);
    }
}

// A print page the wizard opens, its implementation installed as the
// derived pages do, in their constructor; content before the print widget
// holds a control of its own, as the chart preview's page selector.
struct KeyboardPrintWizard
{
    // setUp runs before the page is added to the wizard and so before it is opened, which lets the
    // tests see where the keyboard lands on opening. The function gets the page itself, since the
    // member wizard does not hold it yet.
    explicit KeyboardPrintWizard(const std::function<void(RecordingPrintPage&)>& setUp)
    {
        page = new RecordingPrintPage;
        auto* content = new QWidget;
        // A control that could take the keyboard before the print button does, as it comes earlier
        // on the page.
        new QSpinBox(content);
        page->setContentWidget(content);
        setUp(*page);
        auto* first = new WizardWithHistoryPage;
        new QPushButton(QStringLiteral("ELSEWHERE"), first);
        wizard.setPage(1, first);
        wizard.setPage(2, page);
        wizard.setPage(3, new WizardWithHistoryPage);
        wizard.show();
        QApplication::setActiveWindow(&wizard);
        // Pages are changed by a key here and not by next(), so the keyboard is on Next when the
        // print page opens, and the page itself has to move it.
        wizard.button(QWizard::NextButton)->setFocus(Qt::OtherFocusReason);
        // Next, as the user presses it.
        pressKey(QApplication::focusWidget(), Qt::Key_Return);
        // The page change settles.
        QCoreApplication::processEvents();
    }
    // Asked anew at each use, since keys, dialogs and the end of a print move the keyboard.
    QWidget* focus() { return KeyPresses::keyboardOf(wizard); }
    WizardWithHistory wizard;
    RecordingPrintPage* page = nullptr;
};

enum class PrintKind {
    FeedBack,
    SimpleWithCancel
};

// Null when the page has no print widget or one of another kind; a dynamic_cast of null gives
// null, so neither case needs a check of its own. Callers assert the result before they use it.
QAbstractButton* printButtonOf(PrintPage& page)
{
    if (auto* feedBack = dynamic_cast<FeedBackPrintWidget*>(page.printWidget()))
        return feedBack->feedBackWidget()->button();
    if (auto* simple = dynamic_cast<SimplePrintWidget*>(page.printWidget()))
        return simple->printButton();
    return nullptr;
}

// The two widgets tell of a running print under different names, printing() and busy(). A page
// without either widget counts as not printing.
bool printing(PrintPage& page)
{
    if (auto* feedBack = dynamic_cast<FeedBackPrintWidget*>(page.printWidget()))
        return feedBack->feedBackWidget()->printing();
    if (auto* simple = dynamic_cast<SimplePrintWidget*>(page.printWidget()))
        return simple->busy();
    return false;
}

// A print installed on the page whose function runs on a worker until told
// to end or cancelled.
struct HeldPrint
{
    // Set on the GUI thread and read by the worker, hence atomic. Setting it before the print
    // starts lets the print function end at once.
    std::atomic<bool> release{false};
    std::atomic<bool> sawCancel{false};
    std::atomic<int> prints{0};
    int cancelSignals = 0;

    // The installed function and the signal's slot keep the address of this object. It must
    // therefore outlive the page, and tests declare it before the wizard that holds the page.
    void install(PrintPage& page, PrintKind kind)
    {
        const PrintFunction function = [this](Progress* progress, std::string&) {
            ++prints;
            // The wait has no time limit: it ends by release or by a cancel, so a test that starts
            // the print has to bring about one of the two.
            while (!release && !progress->isCancelled())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // Stays false when the print was released without a cancel, which is how the tests
            // tell the two ends apart.
            sawCancel = progress->isCancelled();
        };
        boost::shared_ptr<PrintImplementation> implementation;
        if (kind == PrintKind::FeedBack) {
            auto feedback = boost::make_shared<FeedBackPrintImplementation>(0);
            feedback->setPrintFunction(function, true);
            implementation = feedback;
        } else {
            auto simple = boost::make_shared<SimplePrintImplementation>(1);
            // The 1 has the function run on a worker, and the 0 leaves the cancel button shown.
            simple->setPrintFunction(function, 1, 0);
            implementation = simple;
        }
        // Connected through the common base class, so that both kinds of print count their cancels
        // in the same way.
        implementation->printCancelled.connect([this] { ++cancelSignals; });
        page.setImplementation(implementation);
    }
};

// The key that asked for a print never cancels it: a second Space or
// Return while the chart is sent, on either print widget, leaves the print
// running (the wizard's Next is locked, so it goes nowhere either). The
// cancel stays one Tab away for a user who means it.
TEST(PrintPage, TheKeyThatAskedForAPrintNeverCancelsIt)
{
    struct Case
    {
        const char* name;
        PrintKind kind;
        Qt::Key first;
        std::vector<Qt::Key> during;
        bool cancels;
    };
    // clang-format off
    const Case cases[] = {
        {"feedback: Space, then Return",      PrintKind::FeedBack,         Qt::Key_Space,  {Qt::Key_Return},             false},
        {"feedback: Return twice",            PrintKind::FeedBack,         Qt::Key_Return, {Qt::Key_Return},             false},
        {"feedback: Space twice",             PrintKind::FeedBack,         Qt::Key_Space,  {Qt::Key_Space},              false},
        {"feedback: Tab to the cancel, Space", PrintKind::FeedBack,        Qt::Key_Space,  {Qt::Key_Tab, Qt::Key_Space}, true},
        {"simple: Space, then Return",        PrintKind::SimpleWithCancel, Qt::Key_Space,  {Qt::Key_Return},             false},
        {"simple: Return twice",              PrintKind::SimpleWithCancel, Qt::Key_Return, {Qt::Key_Return},             false},
        {"simple: Space twice",               PrintKind::SimpleWithCancel, Qt::Key_Space,  {Qt::Key_Space},              false},
        {"simple: Tab to the cancel, Space",  PrintKind::SimpleWithCancel, Qt::Key_Space,  {Qt::Key_Tab, Qt::Key_Space}, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the wizard and so destroyed after it, as the page's print function
        // points into it.
        HeldPrint held;
        KeyboardPrintWizard w([&](RecordingPrintPage& page) { held.install(page, c.kind); });
        ASSERT_EQ(w.wizard.currentId(), 2);
        QAbstractButton* printButton = printButtonOf(*w.page);
        ASSERT_TRUE(printButton);
        ASSERT_EQ(w.focus(), printButton);
        bool printingMeanwhile = false;
        // Queued before the key that prints, because that key press does not come back until the
        // print has ended. The timer fires in the event loop that runs while the worker holds the
        // print, so the keys come in the middle of it.
        QTimer::singleShot(0, [&] {
            printingMeanwhile = printing(*w.page);
            for (const Qt::Key key : c.during)
                pressKey(w.focus(), key);
            // Set after the last key, so that all of them reach a running print. After a cancel it
            // changes nothing, as the worker's loop ends either way.
            held.release = true;
        });
        pressKey(printButton, c.first);
        EXPECT_TRUE(held.release);
        EXPECT_TRUE(printingMeanwhile);
        // The second key has not started another print either. For "Tab to the cancel, Space" the
        // count is still 1, with sawCancel true and one cancel signal; for "Space twice" it is 1
        // with neither.
        EXPECT_EQ(held.prints, 1);
        EXPECT_EQ(held.sawCancel, c.cancels);
        EXPECT_EQ(held.cancelSignals, c.cancels ? 1 : 0);
        EXPECT_EQ(w.wizard.currentId(), 2);
        // Cancelled or not, a print ends with the keyboard on Next.
        EXPECT_EQ(w.focus(), w.wizard.button(QWizard::NextButton));
    }
}

// Call it before the step that opens the dialog, as that step blocks until the dialog closes. The
// timer looks every 5 ms until a modal window is there, writes its title and goes away. The string
// is held by reference and must live until then.
void closeTheDialogOnceShown(QString& title)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, &title] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            title = modal->windowTitle();
            // Called by name, as the modal window is known here as a plain QWidget. Queued, the
            // dialog closes after this handler has returned and not underneath it.
            QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
            timer->deleteLater();
        }
    });
    timer->start();
}

// A print page opens with the keyboard on its print button, not on the
// first control the page holds nor on Next (Space or Return would skip the
// print); back from its settings dialog, opened by Return on the link, the
// keyboard is on the print button again; once printed, on Next.
TEST(PrintPage, APrintPageOpensOnItsPrintButtonAndComesBackToItFromItsSettings)
{
    for (const PrintKind kind : {PrintKind::FeedBack, PrintKind::SimpleWithCancel}) {
        SCOPED_TRACE(kind == PrintKind::FeedBack ? "feedback print" : "simple print");
        HeldPrint held;
        // Released from the start: here the print only has to happen, nothing is done while it
        // runs.
        held.release = true;
        QString opened;
        KeyboardPrintWizard w([&](RecordingPrintPage& page) {
            held.install(page, kind);
            const auto settings = [&page] {
                QDialog dialog(&page);
                dialog.setWindowTitle(QStringLiteral("PRINT SETTINGS"));
                dialog.exec();
            };
            // held.install has already given the page this implementation, before there was a link
            // text. It is installed a second time once the text is set.
            if (auto feedback = boost::dynamic_pointer_cast<FeedBackPrintImplementation>(page.implementation())) {
                feedback->setLinkText(QStringLiteral("PROOF SETTINGS..."));
                page.setImplementation(feedback);
                feedback->settingsRequested.connect(settings);
            }
            if (auto simple = boost::dynamic_pointer_cast<SimplePrintImplementation>(page.implementation())) {
                simple->setLinkText(QStringLiteral("PRINT SETTINGS..."));
                page.setImplementation(simple);
                simple->settingsRequested.connect(settings);
            }
        });
        QAbstractButton* printButton = printButtonOf(*w.page);
        ASSERT_TRUE(printButton);
        EXPECT_EQ(w.focus(), printButton);

        // A print widget holds several labels. The one with an anchor in its text is the link; the
        // first label found is a fallback, which the focus check below would expose.
        QLabel* link = w.page->printWidget()->findChild<QLabel*>();
        for (QLabel* label : w.page->printWidget()->findChildren<QLabel*>())
            if (label->text().contains(QLatin1String("<a ")))
                link = label;
        ASSERT_TRUE(link);
        // Tab from the print button reaches the link.
        pressKey(w.focus(), Qt::Key_Tab);
        ASSERT_EQ(w.focus(), link) << w.focus()->metaObject()->className() << " "
                                   << w.focus()->objectName().toStdString();
        closeTheDialogOnceShown(opened);
        pressKey(link, Qt::Key_Return);
        // The window system gives the wizard the keyboard back as the
        // dialog closes.
        QApplication::setActiveWindow(&w.wizard);
        EXPECT_EQ(opened, "PRINT SETTINGS");
        // Closing the settings before a print leads back to the print button, so that Space prints
        // next.
        EXPECT_EQ(w.focus(), printButton);

        pressKey(printButton, Qt::Key_Space);
        EXPECT_EQ(held.prints, 1);
        ASSERT_EQ(w.focus(), w.wizard.button(QWizard::NextButton));
        // The same dialog again, now after a print: the keyboard has to return to Next and not to
        // the print button, where a further Return would print a second time.
        link->setFocus(Qt::TabFocusReason);
        // Emptied, or the title left from the first dialog would satisfy the check even if no
        // second one opened.
        opened.clear();
        closeTheDialogOnceShown(opened);
        pressKey(link, Qt::Key_Return);
        QApplication::setActiveWindow(&w.wizard);
        EXPECT_EQ(opened, "PRINT SETTINGS");
        EXPECT_EQ(w.focus(), w.wizard.button(QWizard::NextButton));
        EXPECT_EQ(held.prints, 1);
    }
}

TEST(PrintPage, ReplacingTheImplementationDeletesTheOldPrintWidgetButNotTheContent)
{
    PrintPage page;
    auto first = boost::make_shared<SimplePrintImplementation>(1);
    page.setImplementation(first);
    // Turns null by itself when the widget is deleted. The check below runs without any event
    // processing in between, so the widget has to be gone as soon as setImplementation returns.
    QPointer<QWidget> firstWidget = page.printWidget();
    int requests = 0;
    auto second = boost::make_shared<FeedBackPrintImplementation>(0);
    page.setImplementation(second);
    EXPECT_TRUE(firstWidget.isNull());
    EXPECT_NE(dynamic_cast<FeedBackPrintWidget*>(page.printWidget()), nullptr);
    first->printRequested.connect([&] { ++requests; });
    // The test's own pointer keeps the old implementation alive. Its signal reaches the slot
    // connected here, giving 1, and must leave the page with its new print widget alone.
    first->printRequested(); // no longer the page's
    EXPECT_EQ(requests, 1);

    // Null is allowed and takes the print widget away. The calls that pass something on to the
    // print widget then have nothing to act on and must do nothing.
    page.setImplementation(nullptr);
    EXPECT_EQ(page.printWidget(), nullptr);
    page.setPrintEnabled(false); // harmless without an implementation
    page.resetPrintWidget();

    auto* content = new QLabel("one");
    // Unlike the print widget, replaced content is handed back undeleted, so whoever made it has
    // to delete it, as is done below. The second label has the page as its parent and goes with
    // it.
    QPointer<QLabel> kept = content;
    page.setContentWidget(content);
    page.setContentWidget(new QLabel("two", &page));
    EXPECT_FALSE(kept.isNull());
    EXPECT_NE(page.contentWidget(), content);
    delete content;

    page.setWarning("CHART TOO LARGE");
    EXPECT_TRUE(page.hasWarning());
    // An empty text takes the warning away.
    page.setWarning(QString());
    EXPECT_FALSE(page.hasWarning());
}

TEST(FeedBackPrint, OutcomesOfARunInTheInlineWarningWidget)
{
    struct Case
    {
        const char* name;
        bool throws;
        std::string error;
        std::string message;
        bool cancel;
        QString warning;
        bool success;
        bool cancelled;
    };
    // clang-format off
    const Case cases[] = {
        {"nothing",     false, "",        "",      false, "",        true,  false},
        {"error",       true,  "FAILED",  "info",  false, "FAILED",  false, false},
        {"message",     false, "",        "info",  false, "info",    false, false},
        {"cancelled",   true,  "ABORTED", "",      true,  "ABORTED", false, true},
        // A failure without words never reads as a print that went well.
        {"empty error", true,  "",        "",      false, "ERROR PRINTING CHART", false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        PrintPage page;
        auto feedback = boost::make_shared<FeedBackPrintImplementation>(0);
        // The true at the end of this call gives the widget its inline warning widget; with false,
        // as in the message box test below, there is none and a failure opens a box.
        feedback->setPrintFunction(
            [&](Progress* progress, std::string& message) {
                progress->setValue(99.9);
                if (c.cancel)
                    progress->cancel();
                // Set before the throw, so that the cases with both a message and an error really
                // deliver both.
                message = c.message;
                if (c.throws)
                    throw std::runtime_error(c.error);
            },
            true);
        int cancels = 0;
        feedback->printCancelled.connect([&] { ++cancels; });
        page.setImplementation(feedback);
        auto* widget = dynamic_cast<FeedBackPrintWidget*>(page.printWidget());
        ASSERT_NE(widget, nullptr);
        ASSERT_NE(widget->warningWidget(), nullptr);
        EXPECT_GE(widget->warningWidget()->minimumWidth(), 300);
        widget->feedBackWidget()->button()->click();
        EXPECT_EQ(widget->warningWidget()->label()->text(), c.warning) << c.name;
        EXPECT_EQ(widget->feedBackWidget()->statusLabel()->text() == "CHART SUCCESSFULLY SENT TO PROOFER.", c.success)
            << c.name;
        EXPECT_EQ(cancels, c.cancelled ? 1 : 0) << c.name;
        // However the print ended, the button prints again, with its own text instead of the
        // cancel's, and the link can be used.
        EXPECT_FALSE(widget->feedBackWidget()->printing());
        EXPECT_EQ(widget->feedBackWidget()->button()->text(), "PROOF TEST CHART");
        EXPECT_TRUE(widget->linkLabel()->isEnabled());
    }
}

TEST(FeedBackPrint, ASecondClickCancelsTheRunningPrint)
{
    PrintPage page;
    auto feedback = boost::make_shared<FeedBackPrintImplementation>(0);
    std::atomic<bool> sawCancel{false};
    feedback->setPrintFunction(
        [&](Progress* progress, std::string&) {
            progress->setText("SENDING");
            // At most 6000 waits of 10 ms, about a minute: without a cancel the print still ends,
            // and sawCancel stays false.
            for (int i = 0; i < 6000 && !progress->isCancelled(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            sawCancel = progress->isCancelled();
        },
        true);
    page.setImplementation(feedback);
    auto* widget = dynamic_cast<FeedBackPrintWidget*>(page.printWidget());
    PrintFeedBackWidget* bar = widget->feedBackWidget();
    // Leaves the worker 200 ms to start and send its text. The click on the button below blocks
    // until the print ends, so this has to be queued first.
    QTimer::singleShot(200, [&] {
        EXPECT_TRUE(bar->printing());
        EXPECT_EQ(bar->button()->text(), "CANCEL");
        EXPECT_EQ(bar->statusLabel()->text(), "SENDING");
        bar->button()->click();
        // One cancel is enough: the button stays off until the print function has noticed it and
        // returned, and is on again after that.
        EXPECT_FALSE(bar->button()->isEnabled());
        EXPECT_EQ(bar->statusLabel()->text(), "CANCELLING...");
    });
    bar->button()->click();
    EXPECT_TRUE(sawCancel);
    EXPECT_TRUE(bar->button()->isEnabled());
    EXPECT_FALSE(bar->statusLabel()->isVisible());
}

// What the platform sends for a double-click on the print button: the
// first press and release start the print and turn the button into the
// print's cancel; the second press comes as a double-click.
TEST(FeedBackPrint, ADoubleClickOnTheButtonPrintsOnceAndDoesNotCancel)
{
    PrintPage page;
    auto feedback = boost::make_shared<FeedBackPrintImplementation>(0);
    std::atomic<bool> secondClickSent{false};
    std::atomic<bool> sawCancel{false};
    int prints = 0;
    feedback->setPrintFunction(
        [&](Progress* progress, std::string&) {
            ++prints;
            // Ends when the second click has been sent or a cancel has come, and after about a
            // minute (12000 waits of 5 ms) at the latest.
            for (int i = 0; i < 12000 && !secondClickSent && !progress->isCancelled(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            sawCancel = progress->isCancelled();
        },
        true);
    page.setImplementation(feedback);
    page.show();
    auto* widget = dynamic_cast<FeedBackPrintWidget*>(page.printWidget());
    QPushButton* button = widget->feedBackWidget()->button();
    const QPointF at = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(at);
    // The buttons are those held down after the event: the left one for a press, none for a
    // release. The events go straight to the button, so they arrive in exactly the order written.
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(button, &e);
    };
    // Queued before the first click, whose release does not come back until the print has ended.
    // When it fires, the button already reads CANCEL, and the double-click lands on that.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(button->text(), "CANCEL");
        send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        // A cancel would show "CANCELLING..." here. The flag is set after this check, so the print
        // is still running while the status is looked at.
        EXPECT_EQ(widget->feedBackWidget()->statusLabel()->text(), QString());
        secondClickSent = true;
    });
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_TRUE(secondClickSent);
    EXPECT_FALSE(sawCancel);
    EXPECT_EQ(prints, 1);
    EXPECT_EQ(widget->feedBackWidget()->statusLabel()->text(), "CHART SUCCESSFULLY SENT TO PROOFER.");
}

TEST(FeedBackPrint, MessageBoxModeAndButtonTextAndLink)
{
    PrintPage page;
    auto feedback = boost::make_shared<FeedBackPrintImplementation>(1);
    feedback->setLinkText("PROOF SETTINGS...");
    // With false there is no inline warning widget, so the thrown text has to reach the user
    // through a box.
    feedback->setPrintFunction([](Progress*, std::string&) { throw std::runtime_error("NO PROOFER"); }, false);
    EXPECT_EQ(feedback->placement(), 1);
    page.setImplementation(feedback);
    // The text can be changed after the implementation was installed; the print widget that is
    // already there takes it over.
    page.setPrintButtonText("PROOF CHART 2");
    auto* widget = dynamic_cast<FeedBackPrintWidget*>(page.printWidget());
    EXPECT_EQ(widget->warningWidget(), nullptr);
    EXPECT_EQ(widget->feedBackWidget()->button()->text(), "PROOF CHART 2");
    EXPECT_TRUE(widget->linkLabel()->text().contains("PROOF SETTINGS..."));
    int settings = 0;
    feedback->settingsRequested.connect([&] { ++settings; });
    Q_EMIT widget->linkLabel()->linkActivated("print settings");
    EXPECT_EQ(settings, 1);

    QString shown;
    // The box is modal and opens inside the click below, so what reads and closes it must already
    // be queued. If no box is up, the cast gives null and shown stays empty, which the comparison
    // reports.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->windowTitle() + "|" + box->text();
            box->accept();
        }
    });
    widget->feedBackWidget()->button()->click();
    EXPECT_EQ(shown, "MESSAGE|NO PROOFER");
    page.setPrintEnabled(false);
    EXPECT_FALSE(widget->isEnabled());
}

TEST(SimplePrint, DefaultsEndAtOnceAndClearTheWarning)
{
    PrintPage page;
    auto simple = boost::make_shared<SimplePrintImplementation>(1);
    // No print function, busy text or link text is set: a click then starts and ends without an
    // error, leaving nothing busy.
    page.setImplementation(simple);
    auto* widget = dynamic_cast<SimplePrintWidget*>(page.printWidget());
    EXPECT_EQ(widget->printButton()->text(), "PRINT");
    EXPECT_TRUE(widget->linkLabel()->text().contains("SETTINGS..."));
    widget->warningWidget()->setWarning("OLD");
    widget->printButton()->click();
    EXPECT_FALSE(widget->busy());
    EXPECT_TRUE(widget->warningWidget()->label()->text().isEmpty());
    EXPECT_FALSE(widget->warningWidget()->hasWarning());

    // The cancel button shows only with a progress and without the flag.
    Progress progress;
    // Of the three, only a progress together with 0 shows the button: with 1 it is hidden despite
    // the progress, and without a progress there is nothing to cancel.
    const std::tuple<Progress*, int, bool> cancelCases[] = {
        {&progress, 1, false}, {nullptr, 0, false}, {&progress, 0, true}};
    for (const auto& [p, withoutCancel, shown] : cancelCases) {
        // Called directly, without a print, to look at the busy state by itself. printFinished
        // with two empty texts ends it again, so that the next case starts from rest.
        widget->startPrinting(p, withoutCancel);
        EXPECT_TRUE(widget->busy());
        // The page is not shown in this test, so isVisible() would be false throughout.
        // isVisibleTo tells whether the button would show along with its widget.
        EXPECT_EQ(widget->cancelButton()->isVisibleTo(widget), shown);
        widget->printFinished(std::string(), std::string());
        EXPECT_FALSE(widget->busy());
    }
    // 500 characters need far more than 200 in width. The hint stays at the given width, so a long
    // text does not widen the page.
    LabelWithWidthHint label(200, nullptr);
    label.setText(QString(500, 'x'));
    EXPECT_EQ(label.sizeHint().width(), 200);
}

TEST(SimplePrint, BusyTextProgressCancelAndOutcome)
{
    struct Case
    {
        int runMode;
        QString busyText;
        QString label;
    };
    // The busy text and the progress's text are joined by a line break. With an empty busy text
    // the label is "STEP" alone, without an empty line before it.
    const Case cases[] = {{1, "PRINTING", "PRINTING\nSTEP"}, {1, "", "STEP"}, {2, "PRINTING", "PRINTING\nSTEP"}};
    for (const Case& c : cases) {
        PrintPage page;
        auto simple = boost::make_shared<SimplePrintImplementation>(0);
        simple->setBusyText(c.busyText);
        simple->setLinkText(QString());
        std::vector<std::string> events;
        simple->printCancelled.connect([&] { events.push_back("cancelled"); });
        simple->printFinished.connect([&] { events.push_back("finished"); });
        QString seenLabel;
        bool cancelVisible = false;
        simple->setPrintFunction(
            [&](Progress* progress, std::string& message) {
                progress->setText("STEP");
                for (int i = 0; i < 6000 && !progress->isCancelled(); ++i) {
                    // In mode 2 the function has to let events through itself: otherwise neither
                    // the timer below nor its click on the cancel would run before the loop's end.
                    // In mode 1 the function runs on a worker and the GUI thread handles events
                    // meanwhile.
                    if (c.runMode != 1)
                        QCoreApplication::processEvents();
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                // Both a message and an error are delivered, and the error is the one that shows.
                message = "DONE";
                throw std::runtime_error("PRESS OFFLINE");
            },
            c.runMode, 0);
        page.setImplementation(simple);
        auto* widget = dynamic_cast<SimplePrintWidget*>(page.printWidget());
        EXPECT_TRUE(widget->linkLabel()->text().isEmpty());
        // By then the print is under way and "STEP" has reached the label. The values are kept for
        // the checks after the click, and the cancel ends the function's loop.
        QTimer::singleShot(300, [&] {
            seenLabel = widget->busyLabel()->text();
            cancelVisible = widget->cancelButton()->isVisibleTo(widget);
            widget->cancelButton()->click();
        });
        widget->printButton()->click();
        EXPECT_EQ(seenLabel, c.label) << c.runMode;
        EXPECT_TRUE(cancelVisible);
        // Each signal comes once, and the cancel is told before the end, so a listener knows at
        // the end that the print was cancelled.
        EXPECT_EQ(events, (std::vector<std::string>{"cancelled", "finished"}));
        EXPECT_EQ(widget->warningWidget()->label()->text(), "PRESS OFFLINE");
        EXPECT_TRUE(widget->warningWidget()->hasWarning());
        // Resetting clears what the last print left behind, on the same widget.
        page.resetPrintWidget();
        EXPECT_FALSE(widget->warningWidget()->hasWarning());
    }
}

// A print that went through says so when the page gives a success text;
// a message of the print's own or a failure shows instead of it.
TEST(SimplePrint, APrintThatWentThroughShowsTheSuccessText)
{
    // clang-format off
    const struct { const char* what; QString success; std::string message; const char* thrown; QString shown; bool warning; } cases[] = {
        {"went through",          "SENT",   "",        nullptr,        "SENT",          false},
        {"no success text",       "",       "",        nullptr,        "",              false},
        {"a message of its own",  "SENT",   "ALREADY", nullptr,        "ALREADY",       false},
        {"failed",                "SENT",   "",        "NO HOTFOLDER", "NO HOTFOLDER",  true},
    };
    // clang-format on
    for (const auto& c : cases) {
        PrintPage page;
        auto simple = boost::make_shared<SimplePrintImplementation>(0);
        simple->setSuccessText(c.success);
        simple->setPrintFunction(
            [&](Progress*, std::string& message) {
                message = c.message;
                if (c.thrown)
                    throw std::runtime_error(c.thrown);
            },
            0, 1);
        page.setImplementation(simple);
        auto* widget = dynamic_cast<SimplePrintWidget*>(page.printWidget());
        ASSERT_NE(widget, nullptr);
        widget->printButton()->click();
        EXPECT_EQ(widget->warningWidget()->label()->text(), c.shown) << c.what;
        EXPECT_EQ(widget->warningWidget()->hasWarning(), c.warning) << c.what;
    }
}

// Writes a chart of equal patches with perPage of them on a page and returns its path. The name
// comes from the number of patches, so two charts with the same number in one directory would
// overwrite each other. The directory removes the files when it goes.
std::string writeChart(const QTemporaryDir& dir, int patches, int perPage)
{
    // The announced number of sets has to match the rows written below, and the tabs separate a
    // row's five fields: the sample's number and its four inks.
    std::string text =
        "CGATS.17\nKEYWORD \"PATCHES_PER_PAGE\"\nPATCHES_PER_PAGE " + std::to_string(perPage) + "\nNUMBER_OF_SETS "
        + std::to_string(patches)
        + "\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\nEND_DATA_FORMAT\nBEGIN_DATA\n";
    for (int i = 0; i < patches; ++i)
        text += std::to_string(i + 1) + "\t10\t20\t30\t0\n";
    text += "END_DATA\n";
    const QString path = dir.filePath(QString("chart%1.it8").arg(patches));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text.data(), qint64(text.size()));
    // The file is closed, and so fully written, when it goes out of scope here, before the caller
    // opens it.
    return path.toStdString();
}

TEST(ChartPreview, PageSelectorFollowsTheChart)
{
    QTemporaryDir dir;
    ChartPreviewWidget preview;
    int changes = 0;
    preview.modelChanged.connect([&] { ++changes; });
    EXPECT_EQ(preview.view()->objectName(), "CHART PREVIEW");
    EXPECT_EQ(preview.view()->scalingMode(), 1);

    // 2 patches at 4 a page fit on one page, so there is nothing to choose and the selector is
    // off.
    preview.setModel(Measure::Model::newFromLayout(writeChart(dir, 2, 4), ""));
    EXPECT_EQ(preview.pageSpinBox()->maximum(), 1);
    EXPECT_FALSE(preview.pageSpinBox()->isEnabled());

    // 9 patches at 4 a page fill two pages and start a third, so the selector goes from 1 to 3.
    preview.setModel(Measure::Model::newFromLayout(writeChart(dir, 9, 4), ""));
    EXPECT_EQ(preview.pageSpinBox()->minimum(), 1);
    EXPECT_EQ(preview.pageSpinBox()->maximum(), 3);
    EXPECT_EQ(preview.pageSpinBox()->value(), 1);
    EXPECT_TRUE(preview.pageSpinBox()->isEnabled());
    EXPECT_EQ(preview.view()->page(), 0);
    // The selector counts pages from 1, the view from 0: 3 in the selector is page 2 of the view.
    preview.pageSpinBox()->setValue(3);
    EXPECT_EQ(preview.view()->page(), 2);

    // Taking the chart away leaves the selector's range as it was, but empties the view. It counts
    // as a change like the two charts before it, hence 3 changes; choosing a page counts as none.
    preview.setModel(nullptr);
    EXPECT_EQ(preview.pageSpinBox()->maximum(), 3);
    EXPECT_FALSE(preview.view()->model());
    EXPECT_EQ(changes, 3);
    EXPECT_NE(preview.findChild<QLabel*>("PAGE:"), nullptr);
}

TEST(ChartPreview, SizeLineTurnsRedWithTheWarning)
{
    ChartPreviewWidget preview;
    // isVisible() is true only within a shown window, so without this the check on the warning
    // would fail whatever the widget did.
    preview.show();
    preview.setSizeInfo("CHART SIZE: 210 x 297", "CHART DIMENSIONS ARE TOO LARGE FOR THIS PROOFER",
                        "PROOFER DIMENSIONS: 100 X 100.");
    EXPECT_EQ(preview.sizeLabel()->styleSheet(), "QLabel { color : red; }");
    EXPECT_TRUE(preview.warningWidget()->isVisible());
    EXPECT_TRUE(preview.warningWidget()->hasWarning());
    EXPECT_EQ(preview.warningWidget()->toolTip(), "PROOFER DIMENSIONS: 100 X 100.");
    // An empty warning turns the line black again and hides the warning widget; the size text
    // itself is shown in both cases.
    preview.setSizeInfo("CHART SIZE: 10 x 10", QString(), QString());
    EXPECT_EQ(preview.sizeLabel()->styleSheet(), "QLabel { color : black; }");
    EXPECT_FALSE(preview.warningWidget()->isVisible());
    EXPECT_EQ(preview.sizeLabel()->text(), "CHART SIZE: 10 x 10");
}

// A print on a worker (a print function that waits until the test lets it
// go): a user's click on Cancel, or Escape, given while it runs, does not run
// until the print has ended, then comes; a click on Next or Back, which the
// print has switched off, does nothing then or after; the window's timers go
// on meanwhile (counted ticks). For a page's own task run through
// runTaskProcessingEvents with the buttons left on, a click on Next comes
// after the task.
TEST(PrintPage, TheUsersClicksAndKeysDuringABackgroundPrintWaitForItsEndAndThenCome)
{
    enum class Input {
        Next,
        Back,
        Cancel,
        Escape,
        EscapeWhereTheKeyboardIs
    };
    // clang-format off
    const struct { const char* what; bool print; Input input; int pageAfter; bool visibleAfter; } cases[] = {
        {"print, Next (switched off)", true, Input::Next, 2, true},
        {"print, Back (switched off)", true, Input::Back, 2, true},
        {"print, Cancel",  true,  Input::Cancel, 0, false},
        {"print, Escape",  true,  Input::Escape, 0, false},
        {"print, Escape where the keyboard is", true, Input::EscapeWhereTheKeyboardIs, 0, false},
        {"task, Next",     false, Input::Next,   3, true},
        {"task, Cancel",   false, Input::Cancel, 0, false},
        {"task, Escape",   false, Input::Escape, 0, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrintWizard w;
        ASSERT_EQ(w.wizard.currentId(), 2);
        KeyArrivals arrivals(&w.wizard);
        int ticks = 0;
        QTimer ticker;
        ticker.setInterval(10);
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start();
        // -1 is no page, so a watch that never fired cannot pass for the right page.
        int pageDuring = -1, ticksDuring = 0;
        bool visibleDuring = false;
        std::atomic<bool> release{false};
        // Runs on the GUI thread while the work holds its worker: it gives the user's input, then
        // sets up a timer that looks at the wizard a little later and lets the work end.
        const auto giveInput = [&] {
            switch (c.input) {
            case Input::Next: QTest::mouseClick(w.wizard.button(QWizard::NextButton), Qt::LeftButton); break;
            case Input::Back: QTest::mouseClick(w.wizard.button(QWizard::BackButton), Qt::LeftButton); break;
            case Input::Cancel: QTest::mouseClick(w.wizard.button(QWizard::CancelButton), Qt::LeftButton); break;
            case Input::Escape: QTest::keyClick(&w.wizard, Qt::Key_Escape); break;
            case Input::EscapeWhereTheKeyboardIs:
                // The key may go to a child that holds the keyboard or to the window itself; both
                // have to be held back during the print.
                QTest::keyClick(w.wizard.focusWidget() ? w.wizard.focusWidget() : &w.wizard, Qt::Key_Escape);
                break;
            }
            // Sent after the input, it marks that the input has had its turn. A wizard that closes
            // is judged by its window alone and needs no mark.
            if (c.visibleAfter)
                QTest::keyClick(&w.wizard, Qt::Key_F13);
            // Copied into the watch together with its pointer, as both are locals of this
            // function, which has returned by the time the watch fires.
            const int startTicks = ticks;
            // Looked at again at each tick: the print waits until then.
            auto* watch = new QTimer(&w.wizard);
            watch->setInterval(10);
            QObject::connect(watch, &QTimer::timeout, [&, watch, startTicks] {
                // Five ticks of 10 ms show that timers go on during the wait, and give input that
                // was wrongly let through the time to act before the wizard is looked at.
                if (ticks - startTicks < 5)
                    return;
                watch->stop();
                pageDuring = w.wizard.currentId();
                visibleDuring = w.wizard.isVisible();
                ticksDuring = ticks - startTicks;
                // Set after the readings, so that they are taken while the work is still running.
                release = true;
            });
            watch->start();
        };
        const auto waitingWork = [&] {
            runOnGuiThread(giveInput, false);
            // About a minute at least, 60000 waits of 1 ms; if release has not come by then, the
            // check after the run reports it.
            for (int i = 0; i < 60000 && !release; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        if (c.print) {
            auto simple = boost::make_shared<SimplePrintImplementation>(1);
            simple->setPrintFunction([&](Progress*, std::string&) { waitingWork(); }, 1, 0);
            w.page->setImplementation(simple);
            auto* widget = dynamic_cast<SimplePrintWidget*>(w.page->printWidget());
            ASSERT_NE(widget, nullptr);
            // The keyboard on the print button, as a click leaves it.
            widget->printButton()->setFocus(Qt::MouseFocusReason);
            widget->printButton()->click();
        } else {
            // A task locks nothing itself. Both buttons are put on so that a click during it is
            // one that has an effect once it comes.
            w.wizard.button(QWizard::BackButton)->setEnabled(true);
            w.wizard.button(QWizard::NextButton)->setEnabled(true);
            // True tells that the task ran to its end without the application's exit being asked.
            EXPECT_TRUE(runTaskProcessingEvents(waitingWork));
        }
        ASSERT_TRUE(release);
        EXPECT_EQ(pageDuring, 2) << "the input ran inside the wait";
        EXPECT_TRUE(visibleDuring) << "the input ran inside the wait";
        EXPECT_GE(ticksDuring, 5);
        // What stays on its page is looked at once the input given after
        // it came; a cancelled wizard leaves its pages: only its window is.
        if (c.visibleAfter)
            EXPECT_TRUE(waitUntil([&] { return arrivals.count == 1; })) << "the held key did not come";
        // The held input comes through the event loop after the wait has ended, so the outcome is
        // waited for and not read at once.
        EXPECT_TRUE(waitUntil([&] {
            return w.wizard.isVisible() == c.visibleAfter && (!c.visibleAfter || w.wizard.currentId() == c.pageAfter);
        })) << "the held input did not come after the wait: page "
            << w.wizard.currentId();
    }
}

// The print's own Cancel, on the page under the held input, still cancels
// it at once, by mouse and by key.
TEST(PrintPage, ThePrintsOwnCancelStillCancelsItWhileTheRestOfTheWindowWaits)
{
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Space on the cancel" : "a click on the cancel");
        PrintWizard w;
        std::atomic<bool> sawCancel{false};
        auto simple = boost::make_shared<SimplePrintImplementation>(1);
        // Declared before the print function that uses it by reference, and filled in once the
        // page has its print widget, which is before the print starts.
        SimplePrintWidget* widget = nullptr;
        bool nextRan = false;
        KeyArrivals arrivals(&w.wizard);
        QObject::connect(w.wizard.button(QWizard::NextButton), &QAbstractButton::clicked, [&] { nextRan = true; });
        simple->setPrintFunction(
            [&](Progress* progress, std::string&) {
                runOnGuiThread(
                    [&] {
                        // Next and the marker key go first and the cancel last. If the cancel had
                        // to queue behind them until the print's end, the print would run into its
                        // time limit and sawCancel would be false.
                        QTest::mouseClick(w.wizard.button(QWizard::NextButton), Qt::LeftButton);
                        QTest::keyClick(&w.wizard, Qt::Key_F13);
                        if (byKey)
                            QTest::keyClick(widget->cancelButton(), Qt::Key_Space);
                        else
                            QTest::mouseClick(widget->cancelButton(), Qt::LeftButton);
                    },
                    false);
                for (int i = 0; i < 60000 && !progress->isCancelled(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                sawCancel = progress->isCancelled();
            },
            1, 0);
        w.page->setImplementation(simple);
        widget = dynamic_cast<SimplePrintWidget*>(w.page->printWidget());
        ASSERT_NE(widget, nullptr);
        widget->printButton()->click();
        EXPECT_TRUE(sawCancel);
        // Checked twice: here, straight after the print, and again when the marker key has
        // arrived, as a held click on Next would have come before that key.
        EXPECT_FALSE(nextRan);
        // Next, switched off by the print when it was clicked, does nothing
        // once the print gave it back either.
        EXPECT_TRUE(waitUntil([&] { return arrivals.count == 1; })) << "the held key did not come";
        EXPECT_FALSE(nextRan) << "a click on the print's switched-off Next acted after the print";
    }
}

// The application's exit asked during such a wait ends it once the task
// has ended (nothing is left half done), and the caller is told.
TEST(PrintPage, AnExitAskedDuringATasksWaitEndsItOnceTheTaskHasEndedAndIsTold)
{
    // Both start as the opposite of what is expected, so a wait that never took place fails the
    // checks.
    bool answered = true, taskEnded = false;
    // Started from within exec(), since an exit needs the application's event loop to be running
    // for it to end.
    QTimer::singleShot(0, qApp, [&] {
        std::atomic<bool> exited{false};
        answered = runTaskProcessingEvents([&] {
            runOnGuiThread(
                [&] {
                    QCoreApplication::exit(3);
                    exited = true;
                },
                false);
            // The task goes on until the exit has been asked, so the exit surely falls inside the
            // wait. taskEnded then tells that the task still got to its last line.
            for (int i = 0; i < 60000 && !exited; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            taskEnded = exited.load();
        });
    });
    // The exit's code has to come through the wait to the outer loop: asked with 3, exec() returns
    // 3.
    EXPECT_EQ(QCoreApplication::exec(), 3);
    EXPECT_TRUE(taskEnded) << "the wait ended before its task";
    EXPECT_FALSE(answered) << "the caller was not told of the exit";
    // The exit is told once, to the wait it fell into. A later wait starts afresh and returns
    // true.
    EXPECT_TRUE(runTaskProcessingEvents([] {})) << "a later wait told of an exit";
}

// The application's exit asked during a print's wait: the print ends, the
// page unlocks, but its next step (a measurement the page would take) does
// not start for a run that is ending; the next print goes on to it again.
TEST(PrintPage, APrintWhoseWaitTheExitEndedDoesNotGoOnToThePagesNextStep)
{
    // Outlives the wizard, which is destroyed at the end of the timer's function; the page's log
    // is copied here before that.
    std::vector<std::string> calls;
    QTimer::singleShot(0, qApp, [&] {
        PrintWizard w;
        std::atomic<bool> exited{false};
        auto simple = boost::make_shared<SimplePrintImplementation>(1);
        simple->setPrintFunction(
            [&](Progress*, std::string&) {
                runOnGuiThread(
                    [&] {
                        QCoreApplication::exit(4);
                        exited = true;
                    },
                    false);
                // Holds the print until the exit has been asked, so that the exit falls into the
                // print's own wait.
                for (int i = 0; i < 60000 && !exited; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            },
            1, 0);
        w.page->setImplementation(simple);
        auto* widget = dynamic_cast<SimplePrintWidget*>(w.page->printWidget());
        ASSERT_NE(widget, nullptr);
        widget->printButton()->click();
        calls = w.page->calls;
    });
    EXPECT_EQ(QCoreApplication::exec(), 4);
    // unlock is there, so the wizard is usable again, but done is missing: printDone is where a
    // page takes its next step.
    EXPECT_EQ(calls, (std::vector<std::string>{"lock", "about", "unlock"}));

    // A new print after the exit, with nothing to end its wait, logs done again: the exit leaves
    // no lasting mark.
    PrintWizard w;
    auto simple = boost::make_shared<SimplePrintImplementation>(1);
    simple->setPrintFunction([](Progress*, std::string&) {}, 1, 0);
    w.page->setImplementation(simple);
    dynamic_cast<SimplePrintWidget*>(w.page->printWidget())->printButton()->click();
    EXPECT_EQ(w.page->calls, (std::vector<std::string>{"lock", "about", "unlock", "done"}));
}

} // namespace
