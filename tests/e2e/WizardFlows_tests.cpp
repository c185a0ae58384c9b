// Runs the desktop program's real start-up on a wizard-initialisation file,
// against the stand-in proof server as run.sh starts it, and drives the
// wizard it opens through its pages to its summary, in a child process of
// this executable. Each test reads back the pages visited, the texts and
// figures shown, and checks the files the run wrote.
#include "Imported/HueCoreShared/SettingsFolderBuilder.h"
#include "Imported/PrintWorld/PrintWorld.h"
#include "demo/DemoProofers.h"
#include "AppServices/tests/WriteFailures.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/e2e/PrintFailureFlows.h"
#include "tests/e2e/WizardDriver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWizard>
#include <QWizardPage>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace e2e {
// The scenarios of UnprintedAndResumeFlows_tests.cpp, run by this executable.
std::optional<Scenario> unprintedAndResumeScenario(const std::string& name);
} // namespace e2e

namespace {

constexpr const char* kRunOption = "--wizard-run";
constexpr const char* kProofServerUser = "e2e-wizards";
constexpr const char* kProofServerDigest = "00112233445566778899aabbccddeeff";
constexpr int kChildLimitMs = 480000;
constexpr const char* kProoferProfile = "Sim Proof CMYK";
// From the last click to the program's return after a print: the proof
// job's threads are gone with the job, so the end never waits out its five
// seconds for them (that they go with the job is the job-thread tests'
// check; this bound leaves a busy machine room).
constexpr int kPromptExitMs = 2500;

// ---- The scenarios, inside the program -----------------------------------------

// The first proofer of the list, then on.
// Prints once, then goes on when the chart has been sent.
void printThenNext(e2e::PageContext& c)
{
    if (c.ticks < 3)
        return;
    if (c.ticks == 3) {
        if (!c.click("Proof test chart"))
            e2e::report("FAIL", "the print button is not there: " + c.texts());
        return;
    }
    if (c.texts().contains("Chart successfully sent to proofer.") && c.next())
        c.done = true;
}

// Adds two spot colours the strategy does not print through the ink chooser.
void addDesignerInks(e2e::PageContext& c)
{
    if (c.ticks == 2)
        c.clickToolButton("PlusMinusButton", 0);
    else if (c.ticks > 5 && c.texts().contains("Dusty Blue") && c.next())
        c.done = true;
}

// The patch count and the fill-page choice of the chart-size page.
e2e::PageHandler choosePatches(int patches, bool fill)
{
    return [patches, fill](e2e::PageContext& c) {
        if (c.ticks == 2) {
            if (!c.setSpinBox("NUMBER OF PATCHES SPINBOX", patches))
                e2e::report("FAIL", "no patch count " + QString::number(patches) + ": " + c.texts());
            if (!c.setChecked("Add extra patches to fill page", fill))
                e2e::report("FAIL", "no fill-page choice: " + c.texts());
        } else if (c.ticks > 4 && c.next()) {
            c.done = true;
        }
    };
}

// Refines two spot colours with the patch count and fill-page choice given,
// through the given number of iterations, then finishes the cycle.
e2e::Scenario refineInksScenario(int patches = 6, bool fill = false, int iterations = 2)
{
    e2e::Scenario s;
    s.name = "refine-inks";
    s.pages["RIChoosePatchesPerInkPage"] = choosePatches(patches, fill);
    s.pages["RISelectSpotColorsPage"] = addDesignerInks;
    s.dialogs["ColorObjectsSelectorDialog"] = [](QWidget* d) {
        e2e::chooseInks(d, "Test Inks", {"Soft Rose", "Dusty Blue"});
    };
    s.pages["RISelectProoferPage"] = e2e::chooseFirstProofer;
    s.pages["RIPrintTargetPage"] = printThenNext;
    s.pages["RIResultPage"] = [iterations](e2e::PageContext& c) {
        if (c.ticks < 3)
            return;
        if (c.visit < iterations) {
            c.done = c.next();
            return;
        }
        if (c.ticks == 3)
            c.click("Finish cycle");
        else if (c.ticks > 6 && c.next())
            c.done = true;
    };
    // The iteration report is not saved.
    s.answerBox = [](QMessageBox* box) { return box->text().contains("save a report") ? QString("No") : QString(); };
    s.pages["RISummaryPage"] = [](e2e::PageContext& c) {
        if (c.ticks > 2 && c.finish())
            c.done = true;
    };
    return s;
}

// The refine-inks run up to its first print, which the server fails: the
// time from the print to the user's message is reported, then the run is
// cancelled.
e2e::Scenario failingPrintScenario()
{
    static QElapsedTimer sinceClick;
    e2e::Scenario s = refineInksScenario(10, true, 1);
    s.name = "failing-print";
    s.pages["RIPrintTargetPage"] = [](e2e::PageContext& c) {
        static bool clicked = false;
        if (c.ticks == 1)
            clicked = false;
        if (!clicked) {
            clicked = c.ticks >= 3 && c.click("Proof test chart");
            if (clicked)
                sinceClick.start();
            return;
        }
        // The print has ended once its button is offered again (it reads
        // Cancel while the print runs), however long the print takes to
        // show its first step.
        QAbstractButton* print = c.button("Proof test chart");
        if (print && print->isEnabled() && !c.texts().contains("Sending job") && !c.texts().contains("Processing")
            && !c.texts().contains("Generating"))
            c.done = c.wizard && QMetaObject::invokeMethod(c.wizard, "reject", Qt::QueuedConnection);
    };
    s.answerBox = [](QMessageBox* box) {
        if (sinceClick.isValid() && box->windowTitle() == "Message")
            e2e::report("PRINT-MESSAGE-AFTER-MS", QString::number(sinceClick.elapsed()));
        return QString();
    };
    return s;
}

// Prints with the page's print button of the text given, then goes on when
// the chart has been sent.
e2e::PageHandler printWith(const QString& button)
{
    return [button](e2e::PageContext& c) {
        if (c.ticks < 3)
            return;
        if (c.ticks == 3) {
            if (!c.click(button))
                e2e::report("FAIL", "no button " + button + ": " + c.texts());
            return;
        }
        if (c.texts().contains("Chart successfully sent to proofer.") && c.next())
            c.done = true;
    };
}

// Checks the proofer, recalibrates while the result asks for it (at most
// two cycles), then finishes.
e2e::Scenario checkAndRecalibrateScenario()
{
    e2e::Scenario s;
    s.name = "check-and-recalibrate";
    // The proof server reports the job sent once it is previewed and prints
    // it a moment later: as a user takes the sheet from the proofer before
    // measuring it, the run goes on once the proofer has printed one more.
    auto printed = std::make_shared<std::int64_t>(-1);
    s.pages["CRPrintPage"] = [printed](e2e::PageContext& c) {
        printworld::World world;
        if (c.ticks == 1)
            *printed = world.prints("Sim Proofer 24");
        if (c.ticks > 3 && world.prints("Sim Proofer 24") <= *printed)
            return;
        // The print button reads as the page's title before its iteration.
        printWith(c.page->title().section(':', 0, 0))(c);
    };
    // Each cycle's result is a page of its own, so the results are counted
    // here rather than by the page's visits.
    auto results = std::make_shared<int>(0);
    s.pages["CRResultPage"] = [results](e2e::PageContext& c) {
        if (c.ticks < 4)
            return;
        if (c.ticks == 4)
            ++*results;
        // Next recalibrates while the result is out of tolerance and goes
        // to the summary once it is within; after four cycles the run ends
        // with the wizard's finish button, its third custom button.
        QAbstractButton* finish = c.wizard->button(QWizard::CustomButton3);
        if (*results >= 4 && finish && finish->isVisible())
            c.done = c.click(finish->text().remove('&'));
        else
            c.done = c.next();
    };
    s.pages["CRSummaryPage"] = [](e2e::PageContext& c) {
        if (c.ticks > 2 && c.finish())
            c.done = true;
    };
    return s;
}

// Checks and recalibrates as the scenario above, but the proof server stops
// answering before the recalibration is saved: the handler has the test's
// relay stop passing anything on (a file it names in the home), then saves.
// While the save waits, a timer of the window counts on; the driver reports
// its ticks during the save (E2E-STOPPED-SAVE) and, once the page tells the
// refusal, cancels the run.
e2e::Scenario checkAndRecalibrateOnAStoppingServerScenario()
{
    e2e::Scenario s = checkAndRecalibrateScenario();
    s.name = "check-and-recalibrate-server-stops";
    s.pageLimitTicks = 3000;
    // The save runs in the click of its button: counted from the button's
    // press to the end of its click, by a timer of the window.
    struct SaveWatch
    {
        QTimer timer;
        QElapsedTimer clock;
        int ticks = 0;
        bool counting = false, saved = false;
        QMetaObject::Connection pressed, clicked;
    };
    auto results = std::make_shared<int>(0);
    auto watch = std::make_shared<SaveWatch>();
    s.pages["CRResultPage"] = [results, watch](e2e::PageContext& c) {
        if (watch->counting || c.ticks < 4)
            return;
        if (c.ticks == 4)
            ++*results;
        if (watch->saved) {
            if (c.texts().contains("Error applying the recalibration to the device")) {
                e2e::report("STOPPED-SAVE-REFUSED", c.texts());
                c.done = true;
                // Once this tick is over: the cancel asks, and the driver
                // answers its box on a later tick.
                QMetaObject::invokeMethod(
                    c.wizard,
                    [w = QPointer<QWizard>(c.wizard)] {
                        if (w)
                            w->reject();
                    },
                    Qt::QueuedConnection);
            }
            return;
        }
        // The check goes on to a recalibration cycle; a recalibration's
        // result saves, with Next when it is within tolerance.
        if (*results < 2) {
            c.done = c.next();
            return;
        }
        const QString home = QDir::homePath();
        QFile(home + "/stop-the-proof-server").open(QIODevice::WriteOnly);
        for (int i = 0; i < 10000 && !QFile::exists(home + "/proof-server-stopped"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!QFile::exists(home + "/proof-server-stopped")) {
            e2e::report("FAIL", "the proof server was not stopped");
            return;
        }
        QAbstractButton* finish = c.wizard->button(QWizard::CustomButton3);
        QAbstractButton* save = finish && finish->isVisible() ? finish : c.wizard->button(QWizard::NextButton);
        watch->timer.setInterval(10);
        QObject::connect(&watch->timer, &QTimer::timeout, [w = watch.get()] { ++w->ticks; });
        watch->timer.start();
        watch->pressed = QObject::connect(save, &QAbstractButton::pressed, [w = watch.get()] {
            w->ticks = 0;
            w->counting = true;
            w->clock.start();
        });
        // Connected after the wizard's own: runs once the save has returned.
        watch->clicked = QObject::connect(save, &QAbstractButton::clicked, [w = watch.get()] {
            QObject::disconnect(w->pressed);
            QObject::disconnect(w->clicked);
            w->timer.stop();
            w->counting = false;
            w->saved = true;
            e2e::report("STOPPED-SAVE", QString("ticks %1 ms %2").arg(w->ticks).arg(w->clock.elapsed()));
        });
        if (save == finish)
            c.click(finish->text().remove('&'));
        else
            c.next();
    };
    return s;
}

// Checks as the scenario above, but the proof server stops answering just
// before the check chart is printed: the handler has the test's relay stop
// passing anything on, then prints. A timer of the window counts its ticks
// from the print's press until the page tells the print's outcome; with
// goesOn its first tick has the relay go on again. The driver reports the
// ticks, whether the relay went on while the print waited, and the outcome
// (the box's text, or the page's word of a sent chart) as
// E2E-STOPPED-PRINT ticks <n> | went on <yes|no> | <outcome>, and cancels
// the run.
e2e::Scenario checkOnAServerThatStopsBeforeThePrintScenario(bool goesOn)
{
    e2e::Scenario s = checkAndRecalibrateScenario();
    s.name = goesOn ? "check-server-stops-before-the-print-and-goes-on" : "check-server-stops-before-the-print";
    s.pageLimitTicks = 3000;
    struct PrintWatch
    {
        QTimer timer;
        int ticks = 0;
        bool counting = false, printed = false, wentOn = false;
        QString box;
        QMetaObject::Connection pressed;
    };
    auto watch = std::make_shared<PrintWatch>();
    s.answerBox = [watch](QMessageBox* box) {
        watch->counting = false;
        watch->box = box->text();
        return QString();
    };
    s.pages["CRPrintPage"] = [watch, goesOn](e2e::PageContext& c) {
        if (c.ticks < 4)
            return;
        const QString home = QDir::homePath();
        if (watch->printed) {
            const QString sent = "Chart successfully sent to proofer.";
            const QString outcome = !watch->box.isEmpty() ? watch->box : c.texts().contains(sent) ? sent : QString();
            if (outcome.isEmpty())
                return;
            watch->timer.stop();
            e2e::report(
                "STOPPED-PRINT",
                QString("ticks %1 | went on %2 | %3").arg(watch->ticks).arg(watch->wentOn ? "yes" : "no").arg(outcome));
            c.done = true;
            QMetaObject::invokeMethod(
                c.wizard,
                [w = QPointer<QWizard>(c.wizard)] {
                    if (w)
                        w->reject();
                },
                Qt::QueuedConnection);
            return;
        }
        QFile(home + "/stop-the-proof-server").open(QIODevice::WriteOnly);
        for (int i = 0; i < 10000 && !QFile::exists(home + "/proof-server-stopped"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!QFile::exists(home + "/proof-server-stopped")) {
            e2e::report("FAIL", "the proof server was not stopped");
            c.done = true;
            return;
        }
        // The print button reads as the page's title.
        const QString button = c.page->title().section(':', 0, 0);
        QAbstractButton* print = c.button(button);
        if (!print) {
            e2e::report("FAIL", "no print button " + button + ": " + c.texts());
            c.done = true;
            return;
        }
        watch->timer.setInterval(10);
        QObject::connect(&watch->timer, &QTimer::timeout, [w = watch.get(), goesOn, home] {
            if (!w->counting)
                return;
            if (++w->ticks == 1 && goesOn) {
                QFile(home + "/stop-the-proof-server.go-on").open(QIODevice::WriteOnly);
                w->wentOn = true;
            }
        });
        watch->timer.start();
        watch->pressed = QObject::connect(print, &QAbstractButton::pressed, [w = watch.get()] {
            QObject::disconnect(w->pressed);
            w->ticks = 0;
            w->box.clear();
            w->counting = true;
        });
        watch->printed = c.click(button);
    };
    return s;
}

// A print page driven by keys alone, as a user without a mouse prints: the
// page opens on its print button, Space prints, Return is pressed once more
// while the chart is sent (a user making sure, or meaning to go on), and
// once it was sent Return goes on. What the keyboard stood on at each step
// is reported (E2E-KEYS).
e2e::PageHandler printByKeys()
{
    auto pressedWhilePrinting = std::make_shared<std::set<std::pair<int, int>>>();
    return [pressedWhilePrinting](e2e::PageContext& c) {
        if (c.ticks < 3)
            return;
        const std::pair<int, int> visit(c.id, c.visit);
        if (c.ticks == 3) {
            e2e::report("KEYS", "opens on: " + c.focusName());
            c.pressKey(Qt::Key_Space);
            return;
        }
        const QString texts = c.texts();
        if (texts.contains("Proofing was cancelled")) {
            e2e::report("FAIL", "the print was cancelled: " + texts);
            c.done = true;
            return;
        }
        QAbstractButton* cancel = c.button("Cancel");
        if (cancel && c.page->isAncestorOf(cancel) && !pressedWhilePrinting->count(visit)) {
            pressedWhilePrinting->insert(visit);
            e2e::report("KEYS", "while printing: " + c.focusName());
            c.pressKey(Qt::Key_Return);
            return;
        }
        if (texts.contains("Chart successfully sent to proofer.")) {
            e2e::report("KEYS",
                        QString("printed%1, then on: ").arg(pressedWhilePrinting->count(visit) ? "" : " at once")
                            + c.focusName());
            c.pressKey(Qt::Key_Return);
            c.done = true;
        }
    };
}

// Check and recalibrate by keys alone on its print pages, its results and
// its summary: Return goes on wherever the keyboard stands.
e2e::Scenario checkAndRecalibrateByKeysScenario()
{
    e2e::Scenario s;
    s.name = "check-and-recalibrate-by-keys";
    auto printed = std::make_shared<std::int64_t>(-1);
    const e2e::PageHandler keys = printByKeys();
    s.pages["CRPrintPage"] = [printed, keys](e2e::PageContext& c) {
        printworld::World world;
        if (c.ticks == 1)
            *printed = world.prints("Sim Proofer 24");
        // The sheet is taken from the proofer once it has printed.
        if (c.texts().contains("Chart successfully sent to proofer.") && world.prints("Sim Proofer 24") <= *printed)
            return;
        keys(c);
    };
    auto results = std::make_shared<int>(0);
    s.pages["CRResultPage"] = [results](e2e::PageContext& c) {
        if (c.ticks < 4)
            return;
        ++*results;
        e2e::report("KEYS", "result opens on: " + c.focusName());
        // Within two cycles Return recalibrates or goes to the summary; then
        // the finish button, a Tab away.
        if (*results >= 3) {
            QAbstractButton* finish = c.wizard->button(QWizard::CustomButton3);
            c.done = finish && finish->isVisible() && c.click(finish->text().remove('&'));
            return;
        }
        c.pressKey(Qt::Key_Return);
        c.done = true;
    };
    s.pages["CRSummaryPage"] = [](e2e::PageContext& c) {
        if (c.ticks < 3)
            return;
        e2e::report("KEYS", "summary opens on: " + c.focusName());
        c.pressKey(Qt::Key_Return);
        c.done = true;
    };
    return s;
}

// Refine inks by keys alone on its print page and its summary; the choice
// pages as the refine-inks scenario makes them.
e2e::Scenario refineInksByKeysScenario()
{
    e2e::Scenario s = refineInksScenario(6, false, 1);
    s.name = "refine-inks-by-keys";
    s.pages["RIPrintTargetPage"] = printByKeys();
    s.pages["RISummaryPage"] = [](e2e::PageContext& c) {
        if (c.ticks < 3)
            return;
        e2e::report("KEYS", "summary opens on: " + c.focusName());
        c.pressKey(Qt::Key_Return);
        c.done = true;
    };
    return s;
}

// Checks the proofer as a user in a hurry does: Next as soon as the chart is
// reported sent, measure at once, then leave with the finish button.
e2e::Scenario checkAtOnceScenario()
{
    e2e::Scenario s;
    s.name = "check-at-once";
    s.pages["CRPrintPage"] = [](e2e::PageContext& c) { printWith(c.page->title().section(':', 0, 0))(c); };
    s.pages["CRResultPage"] = [](e2e::PageContext& c) {
        if (c.ticks < 4)
            return;
        QAbstractButton* finish = c.wizard->button(QWizard::CustomButton3);
        if (finish && finish->isVisible())
            c.done = c.click(finish->text().remove('&'));
        else
            c.done = c.next();
    };
    s.pages["CRSummaryPage"] = [](e2e::PageContext& c) {
        if (c.ticks > 2 && c.finish())
            c.done = true;
    };
    return s;
}

// Starts the inline run, waits for its end and closes the dialog.
e2e::Scenario inlineCheckScenario()
{
    e2e::Scenario s;
    s.name = "inline-check";
    s.dialogs["InlineCheckAndRecalibrateDialog"] = [](QWidget* dialog) {
        static int ticks = 0;
        static QString last;
        ++ticks;
        const QString texts = e2e::textsIn(dialog);
        if (texts != last) {
            last = texts;
            e2e::report("DIALOG-TEXTS", texts);
        }
        // The cycles' figures are shown, as a user opens the details.
        if (ticks == 2)
            if (QObject* details = dialog->findChild<QObject*>("DETAILS LINK"))
                QMetaObject::invokeMethod(details, "linkActivated", Qt::QueuedConnection, Q_ARG(QString, "details"));
        if (ticks == 3 && !e2e::clickButtonIn(dialog, "Start"))
            e2e::report("FAIL", "the inline dialog cannot start: " + e2e::buttonsIn(dialog));
        // The run ends with its outcome or an error; either way the window
        // offers its way out.
        const QString status = [&] {
            QObject* label = dialog->findChild<QObject*>("STATUS");
            return label ? label->property("text").toString() : QString();
        }();
        if (ticks > 3
            && (status.contains("Close the window to finish", Qt::CaseInsensitive)
                || status.contains("error", Qt::CaseInsensitive))
            && !dialog->findChild<QWidget*>("STOP")->isEnabled()) {
            e2e::report("DIALOG-END", texts);
            e2e::report("DIALOG-STATUS", status);
            if (!e2e::clickButtonIn(dialog, "Close")) {
                e2e::report("FAIL", "the inline dialog offers no way out: " + e2e::buttonsIn(dialog));
                QMetaObject::invokeMethod(dialog, "close", Qt::QueuedConnection);
            }
        }
    };
    return s;
}

// Refines the demo strategy's own colours on the demo as it stands, through
// two iterations, then finishes the cycle.
e2e::Scenario demoRefineInksScenario()
{
    e2e::Scenario s = refineInksScenario(6, false, 2);
    s.name = "demo-refine-inks";
    // The chart's size as the wizard proposes it: its default patches per
    // colour and page fill.
    s.pages.erase("RIChoosePatchesPerInkPage");
    // The page starts without inks, and the chooser offers none of the
    // strategy's own: two designer colours within the proofer's gamut.
    e2e::chooseTheDemosDesignerInks(s);
    return s;
}

// The rows of the first item view under root, each cell joined with " | ",
// and "disabled" for a row that cannot be chosen.
QString rowsOf(QWidget* root)
{
    const auto views = root->findChildren<QAbstractItemView*>();
    QStringList rows;
    for (QAbstractItemView* view : views) {
        const QAbstractItemModel* model = view->model();
        if (!view->isVisible() || !model)
            continue;
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
            if (!(model->flags(model->index(row, 0)) & Qt::ItemIsSelectable))
                cells << "disabled";
            rows << cells.join(" | ");
        }
        break;
    }
    return rows.join(" ; ");
}

// Refines the spot colours of the demo's PDF job on the demo as a user
// tries it: the page's "Add inks from a PDF file...", the job chosen in the
// file dialog, the confirmation reported and accepted, then one iteration.
e2e::Scenario demoJobInksScenario()
{
    e2e::Scenario s = refineInksScenario(6, false, 1);
    s.name = "demo-job-inks";
    s.pages.erase("RIChoosePatchesPerInkPage");
    s.dialogs.erase("ColorObjectsSelectorDialog");
    s.pages["RISelectSpotColorsPage"] = [](e2e::PageContext& c) {
        if (c.ticks == 2 && !c.click("Add inks from a PDF file..."))
            e2e::report("FAIL", "the page offers no PDF job: " + c.texts());
        else if (c.ticks > 5 && c.texts().contains("Dusty Rose") && c.next())
            c.done = true;
    };
    // The job's path typed into the file name, as a user may, then Open;
    // again after a while should the dialog still be open.
    s.dialogs["QFileDialog"] = [](QWidget* d) {
        static QPointer<QWidget> seen;
        static int ticks = 0;
        if (seen != d) {
            seen = d;
            ticks = 0;
        }
        if (++ticks % 20 != 1)
            return;
        auto* files = qobject_cast<QFileDialog*>(d);
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString job = qEnvironmentVariable("E2E_DEMO_JOB");
        if (!files || !name || job.isEmpty()) {
            e2e::report("FAIL", "the job cannot be chosen in the file dialog: " + e2e::textsIn(d));
            QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection);
            return;
        }
        name->setText(job);
        QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
    };
    s.dialogs["InkConfirmationDialog"] = [](QWidget* d) {
        static QPointer<QWidget> answered;
        if (answered == d)
            return;
        answered = d;
        e2e::report("JOB-CONFIRMATION", e2e::textsIn(d));
        e2e::report("JOB-CONFIRMATION-ROWS", rowsOf(d));
        if (!e2e::clickButtonIn(d, "OK"))
            e2e::report("FAIL", "the confirmation cannot be accepted: " + e2e::buttonsIn(d));
    };
    return s;
}

// Opens the refine-inks wizard, reads the proofers it lists with their
// set-up, and leaves.
e2e::Scenario prooferSetupScenario()
{
    e2e::Scenario s;
    s.name = "proofer-setup";
    s.pages["RISelectProoferPage"] = [](e2e::PageContext& c) {
        if (c.ticks > 4 && c.texts().contains("Sim Proofer 24")) {
            QMetaObject::invokeMethod(c.wizard, "reject", Qt::QueuedConnection);
            c.done = true;
        }
    };
    return s;
}

e2e::Scenario scenarioNamed(const std::string& name)
{
    if (name == "proofer-setup")
        return prooferSetupScenario();
    if (name == "inline-check")
        return inlineCheckScenario();
    if (name == "check-and-recalibrate")
        return checkAndRecalibrateScenario();
    if (name == "refine-inks")
        return refineInksScenario();
    if (name == "refine-inks-fill")
        return refineInksScenario(6, true, 1);
    if (name == "demo-refine-inks")
        return demoRefineInksScenario();
    if (name == "demo-job-inks")
        return demoJobInksScenario();
    if (name == "check-and-recalibrate-by-keys")
        return checkAndRecalibrateByKeysScenario();
    if (name == "refine-inks-by-keys")
        return refineInksByKeysScenario();
    if (name == "check-at-once")
        return checkAtOnceScenario();
    if (name == "check-and-recalibrate-server-stops")
        return checkAndRecalibrateOnAStoppingServerScenario();
    if (name == "check-server-stops-before-the-print")
        return checkOnAServerThatStopsBeforeThePrintScenario(false);
    if (name == "check-server-stops-before-the-print-and-goes-on")
        return checkOnAServerThatStopsBeforeThePrintScenario(true);
    if (name == "failing-print")
        return failingPrintScenario();
    if (auto scenario = e2e::unprintedAndResumeScenario(name))
        return *scenario;
    e2e::Scenario none;
    if (e2e::printFailureScenario(name, &none))
        return none;
    none.name = name;
    return none;
}

// ---- The tests ------------------------------------------------------------------

// A world of its own, not the demo a user gets: the demo's colour settings
// with a test proofer profile ("Sim Proof CMYK") that the demo strategy is
// rewritten to proof onto, test spot colours in and out of its gamut, and
// the proofer's set-up on the server naming that profile. The flows that
// need it say so in their fixture's name.
// The fields of a measurement file a run wrote: SAMPLE_ID, the device
// fields each under its own name (6CLR_1, not run into the name before it),
// then Lab.
void expectFieldsUnderTheirOwnNames(const QString& path)
{
    QFile file(path);
    const QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    const QRegularExpressionMatch format =
        QRegularExpression("BEGIN_DATA_FORMAT\\s+(.*)\\s+END_DATA_FORMAT").match(text);
    ASSERT_TRUE(format.hasMatch()) << path.toStdString() << ": " << text.left(600).toStdString();
    const QStringList fields = format.captured(1).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    std::printf("%s fields: %s\n", qPrintable(QFileInfo(path).dir().dirName()), qPrintable(fields.join(' ')));
    ASSERT_GE(fields.size(), 5) << text.left(600).toStdString();
    EXPECT_EQ(fields.front(), "SAMPLE_ID");
    EXPECT_EQ(fields.mid(fields.size() - 3), (QStringList{"LAB_L", "LAB_A", "LAB_B"}));
    for (const QString& field : fields.mid(1, fields.size() - 4))
        EXPECT_TRUE(QRegularExpression("^(CMYK_[CMYK]|\\d+CLR_\\d+)$").match(field).hasMatch()) << field.toStdString();
}

class WizardFlowsOnATestProofer : public e2e::DrivenRunTest
{
protected:
    WizardFlowsOnATestProofer() : DrivenRunTest(kRunOption, kChildLimitMs, kProofServerUser, kProofServerDigest) {}
    void SetUp() override
    {
        DrivenRunTest::SetUp();
        // A run's folders kept for a look after it, when asked for.
        home.setAutoRemove(!qEnvironmentVariableIsSet("E2E_KEEP_HOME"));
        ASSERT_NO_FATAL_FAILURE(startDemo(false));
        std::string error;
        // A proofer with a CMYK profile of its own paper linearisation, and
        // the demo strategy proofing onto it.
        ASSERT_TRUE(huecore::addProcessProfile(
            cms().toStdString(), kProoferProfile, "crom_offs",
            "format=vantrel\ntype=print\ninks=process/cyan;process/magenta;process/yellow;process/black\n"
            "date= 1 Dec 26 at 09:00:00\nproof=1\nproofer=Sim Proofer 24\nscreening=Stochastic\n"
            "qlf=Semimatte_1440.qlf\n",
            &error))
            << error;
        writeFile(cms() + "/strategies/Demo strategy.ini",
                  QString("type=1\nsource=Offset CMYK\ndestination=%1\ninks=designer/Signal Red;designer/Ocean\n")
                      .arg(kProoferProfile));
        // Spot colours well inside the proofer's gamut, and one outside it.
        writeFile(cms() + "/idb/idb_e2e_col.res", "type=1\nguiname=Test Inks\npages=1\nrows=2\ncolumns=2\n"
                                                  "ink=0 0 0|Soft Rose|lab|SR|62 28 6\n"
                                                  "ink=0 0 1|Dusty Blue|lab|DB|55 -6 -24\n"
                                                  "ink=0 1 0|Vivid Lime|lab|VL|82 -55 80\n");
        proofServer->seed(std::string("#ticket\t7\t1\n7\t1\tOutput/Prn/Config/Profile\t4\t0\t") + kProoferProfile
                          + "\n");
        // The proof server's hot folders, as run.sh shares them.
        shares = home.path() + "/proofserver/shares";
        QDir().mkpath(shares + "/" + proofServerName());
    }

    static QString readText(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // The one task folder a run of the wizard kind left under the log folder.
    QString taskFolder(const QString& kind) const
    {
        const QStringList runs = QDir(home.path() + "/logs/" + kind).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        EXPECT_EQ(runs.size(), 1) << runs.join(", ").toStdString();
        return runs.isEmpty() ? QString() : home.path() + "/logs/" + kind + "/" + runs.first();
    }

    // The number of measured sets of a chart's measurement file; -1 without one.
    static int cgatsSets(const QString& path)
    {
        const QRegularExpressionMatch m =
            QRegularExpression("^NUMBER_OF_SETS\\s+(\\d+)", QRegularExpression::MultilineOption).match(readText(path));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    // The value of an XML element of a task record; empty without one.
    static QString recordField(const QString& record, const QString& element)
    {
        const QRegularExpressionMatch m =
            QRegularExpression("<" + element + ">([^<]*)</" + element + ">").match(record);
        return m.hasMatch() ? m.captured(1) : QString();
    }

    static void writeFile(const QString& path, const QString& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(text.toUtf8());
    }

    QString writeSettings(int type, std::map<QString, QString> changes = {})
    {
        return writeDemoSettings(type, std::move(changes));
    }
};

// The state a result page shows for an ink: the last cell of its row.
QString inkState(const QString& resultTexts, const QString& ink)
{
    const int at = resultTexts.indexOf("row:  ; " + ink + " ; ");
    if (at < 0)
        return QString();
    return resultTexts.mid(at).section(" | ", 0, 0).section(" ; ", -1).trimmed();
}

// The delta E figures of an ink's row on a refine-inks result page, one per
// iteration so far.
std::vector<double> inkFigures(const QString& resultTexts, const QString& ink)
{
    std::vector<double> out;
    const int at = resultTexts.indexOf("row:  ; " + ink + " ; ");
    if (at < 0)
        return out;
    for (const QString& cell : resultTexts.mid(at).section(" | ", 0, 0).split(" ; ")) {
        bool number = false;
        const double v = cell.trimmed().toDouble(&number);
        if (number)
            out.push_back(v);
    }
    return out;
}

// The summary's first text for a run that left onTarget of refined inks on target.
QString expectedSummary(int onTarget, int refined)
{
    return onTarget == refined
               ? QString("Congratulations! Your inks have been refined successfully!")
               : QString("The refinement has finished with %1 of %2 inks on target.").arg(onTarget).arg(refined);
}

TEST_F(WizardFlowsOnATestProofer, RefineInksRunsTwoIterationsToItsSummary)
{
    ASSERT_FALSE(readText(cms() + "/strategies/Demo strategy.ini").contains("exception."));
    const e2e::WizardLog log = run("refine-inks", {writeSettings(1)});
    EXPECT_EQ(log.result, 0);
    const std::vector<std::string> pages = {
        "RISelectProoferPage",   "RISelectSpotColorsPage", "RIChoosePatchesPerInkPage", "RIPrintTargetPage",
        "MeasurePageWizardPage", "RIResultPage",           "RIPrintTargetPage",         "MeasurePageWizardPage",
        "RIResultPage",          "RISummaryPage"};
    EXPECT_EQ(log.classesVisited(), pages);
    // Six patches for each of the two colours, without filling the page.
    const QString patches = log.textsOf("RIChoosePatchesPerInkPage");
    EXPECT_TRUE(patches.contains("(1 chart page, 1 layout)")) << patches.toStdString();
    EXPECT_TRUE(patches.contains("[ ] Add extra patches to fill page")) << patches.toStdString();
    const QString print = log.textsOf("RIPrintTargetPage");
    EXPECT_TRUE(print.contains("Chart size: ")) << print.toStdString();
    EXPECT_FALSE(print.contains("Could not create layout")) << print.toStdString();
    EXPECT_FALSE(print.contains("too large")) << print.toStdString();
    EXPECT_TRUE(print.contains("Chart successfully sent to proofer.")) << print.toStdString();
    EXPECT_TRUE(QFileInfo(cms() + "/layouts").isDir());
    // Each iteration's result names both colours with their measured delta E.
    for (int iteration = 0; iteration < 2; ++iteration) {
        const QString result = log.textsOf("RIResultPage", iteration);
        for (const char* ink : {"Soft Rose", "Dusty Blue"})
            EXPECT_TRUE(result.contains(ink)) << iteration << " " << result.toStdString();
        EXPECT_TRUE(result.contains("Current average measured delta E:")) << result.toStdString();
    }
    EXPECT_TRUE(log.textsOf("RIResultPage", 1).contains("(Iteration 1)"));

    // The summary says what the last result showed.
    const QString last = log.textsOf("RIResultPage", 1);
    int onTarget = 0;
    for (const char* ink : {"Soft Rose", "Dusty Blue"}) {
        const QString state = inkState(last, ink);
        EXPECT_FALSE(state.isEmpty()) << ink << " " << last.toStdString();
        onTarget += state == "On target";
    }
    const QString summary = log.textsOf("RISummaryPage");
    EXPECT_TRUE(summary.startsWith(expectedSummary(onTarget, 2) + " | ")) << summary.toStdString();
    EXPECT_TRUE(summary.contains("The color strategy 'Demo strategy' has been updated.")) << summary.toStdString();
    if (onTarget < 2)
        EXPECT_FALSE(summary.contains("Congratulations")) << summary.toStdString();

    // The task record of the finished run: on the summary, with the chosen
    // patch count, each iteration's measurements and tint refinements.
    const QString task = taskFolder("refine-inks");
    const QString record = readText(task + "/record.xml");
    EXPECT_EQ(recordField(record, "PageId"), "8");
    EXPECT_EQ(recordField(record, "NumPatchesPerInk"), "6");
    EXPECT_EQ(recordField(record, "FillPage"), "0");
    EXPECT_EQ(recordField(record, "ProoferName"), "Sim Proofer 24");
    EXPECT_EQ(recordField(record, "StrategyName"), "Demo strategy");
    for (const char* file : {"0.txt", "1.txt", "2.txt"}) {
        EXPECT_TRUE(record.contains(QString("<Item>%1</Item>").arg(file))) << file;
        EXPECT_GT(QFileInfo(task + "/" + file).size(), 0) << file;
    }
    EXPECT_GT(QFileInfo(task + "/report.txt").size(), 0);
    // One patch a chosen patch of each colour: twelve measured sets a chart.
    for (const char* iteration : {"Iteration0", "Iteration1"})
        EXPECT_EQ(cgatsSets(task + "/" + iteration + "/chart0.cgats"), 12) << iteration;
    // Each field under its own name, one that begins with a digit too.
    for (const char* iteration : {"Iteration0", "Iteration1"})
        expectFieldsUnderTheirOwnNames(task + "/" + iteration + "/chart0.cgats");

    // The strategy holds both refined colours, with the values the last
    // result showed for the first of them.
    const QString strategy = readText(cms() + "/strategies/Demo strategy.ini");
    const QRegularExpressionMatch rose =
        QRegularExpression("^exception\\.\\d+=\\d+\\|[^|]*\\|Soft Rose\\|(\\S+) (\\S+) (\\S+) (\\S+)",
                           QRegularExpression::MultilineOption)
            .match(strategy);
    ASSERT_TRUE(rose.hasMatch()) << strategy.toStdString();
    EXPECT_TRUE(
        QRegularExpression("^exception\\.\\d+=\\d+\\|[^|]*\\|Dusty Blue\\|", QRegularExpression::MultilineOption)
            .match(strategy)
            .hasMatch())
        << strategy.toStdString();
    const QString details = last.mid(last.indexOf("State: |"));
    QRegularExpressionMatchIterator shown = QRegularExpression("\\| (-?[0-9.]+) \\| %").globalMatch(details);
    for (int channel = 1; channel <= 4; ++channel) {
        ASSERT_TRUE(shown.hasNext()) << details.toStdString();
        EXPECT_NEAR(shown.next().captured(1).toDouble(), rose.captured(channel).toDouble(), 0.051) << channel;
    }
    expectNoErrorLinesInTheLog();
}

TEST_F(WizardFlowsOnATestProofer, RefineInksFillsTheChartPageWhenAsked)
{
    const e2e::WizardLog log = run("refine-inks-fill", {writeSettings(1)});
    EXPECT_EQ(log.result, 0);
    const std::vector<std::string> pages = {
        "RISelectProoferPage", "RISelectSpotColorsPage", "RIChoosePatchesPerInkPage",
        "RIPrintTargetPage",   "MeasurePageWizardPage",  "RIResultPage",
        "RISummaryPage"};
    EXPECT_EQ(log.classesVisited(), pages);
    const QString patches = log.textsOf("RIChoosePatchesPerInkPage");
    EXPECT_TRUE(patches.contains("[x] Add extra patches to fill page")) << patches.toStdString();
    const QString task = taskFolder("refine-inks");
    const QString record = readText(task + "/record.xml");
    EXPECT_EQ(recordField(record, "NumPatchesPerInk"), "6");
    EXPECT_EQ(recordField(record, "FillPage"), "1");
    // The page is filled well beyond the twelve chosen patches.
    EXPECT_GT(cgatsSets(task + "/Iteration0/chart0.cgats"), 100);
    expectFieldsUnderTheirOwnNames(task + "/Iteration0/chart0.cgats");
    const QString last = log.textsOf("RIResultPage");
    int onTarget = 0;
    for (const char* ink : {"Soft Rose", "Dusty Blue"})
        onTarget += inkState(last, ink) == "On target";
    EXPECT_TRUE(log.textsOf("RISummaryPage").startsWith(expectedSummary(onTarget, 2)))
        << log.textsOf("RISummaryPage").toStdString();
    expectNoErrorLinesInTheLog();
}

// The id of the first job ticket whose reports a client turned on since the
// journal was cleared; -1 before one.
int jobWithReportsOn(const proofsim::ProofServer& server)
{
    for (const std::string& line : server.journal())
        if (line.rfind("notify.enable 3 ", 0) == 0)
            return std::atoi(line.c_str() + std::strlen("notify.enable 3 "));
    return -1;
}

// The proof server fails the print: the user is told its reason at once,
// whether the failure is the job's first status report or comes after one.
// Which of the two it is is decided here, not left to the machine's speed:
// the server runs the job one step at a time, each step made by the test
// once the program has turned the job's reports on.
TEST_F(WizardFlowsOnATestProofer, APrintTheServerFailsTellsTheUserItsReasonAtOnce)
{
    proofServer->setManualJobs(true);
    // clang-format off
    const struct { const char* what; bool firstReport; } cases[] = {
        {"the failure is the job's first report", true},
        {"the failure follows the job's first report", false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        proofServer->clearJournal();
        std::map<QString, QString> environment;
        if (c.firstReport) {
            // Hot folders the server cannot read from: its first step
            // fails the job.
            const QString outside = home.path() + "/elsewhere";
            QDir().mkpath(outside + "/" + proofServerName());
            environment["ZQ_PROOF_SHARES"] = outside;
        }
        std::atomic<bool> runEnded{false};
        std::string input;
        std::thread server([&] {
            int id = -1;
            while (!runEnded && (id = jobWithReportsOn(*proofServer)) < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (id < 0 || !proofServer->stepJob(id) || c.firstReport)
                return;
            // Recognised, its first report; then its input goes, and the
            // server fails the job when it comes to print it.
            if (auto name = proofServer->read(3, id, "Input/Filename", 4)) {
                input = name->s;
                std::remove(input.c_str());
            }
            while (!runEnded && proofServer->stepJob(id)) {
            }
        });
        // The program's log of this run alone: it goes on after the last.
        const qint64 logBefore = QFileInfo(logs() + "/Chromaplan.log").size();
        QString err;
        const e2e::WizardLog log = run("failing-print", {writeSettings(1)}, environment, &err);
        runEnded = true;
        server.join();
        EXPECT_EQ(log.result, -1);
        ASSERT_EQ(log.visits("RIPrintTargetPage"), 1);
        const QStringList messages = log.boxes.filter(QRegularExpression("^Message \\| "));
        ASSERT_EQ(messages.size(), 1) << log.boxes.join('\n').toStdString();
        if (c.firstReport) {
            EXPECT_TRUE(messages[0].contains("cannot be read")) << messages[0].toStdString();
        } else {
            ASSERT_FALSE(input.empty());
            const std::string reason = "Output failed: '" + std::filesystem::weakly_canonical(input).string()
                                       + "' cannot be read: " + std::strerror(ENOENT);
            EXPECT_TRUE(messages[0].contains(QString::fromStdString(reason)))
                << messages[0].toStdString() << "\nexpected: " << reason;
        }
        const QRegularExpressionMatch after = QRegularExpression("E2E-PRINT-MESSAGE-AFTER-MS (\\d+)").match(err);
        ASSERT_TRUE(after.hasMatch());
        std::fprintf(stderr, "E2E-FIGURES %s: message %s ms after the print\n", c.what,
                     after.captured(1).toUtf8().constData());
        // At once: the program took the failure from the server's word,
        // before its wait for a silent job ever came to look at the
        // connection, the first step towards the time-out of a job that
        // goes unanswered.
        QFile file(logs() + "/Chromaplan.log");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        ASSERT_TRUE(file.seek(logBefore));
        const QString programLog = QString::fromUtf8(file.readAll());
        EXPECT_FALSE(programLog.contains(": validating connection.")) << programLog.right(3000).toStdString();
        EXPECT_FALSE(programLog.contains(": Calling time-out.")) << programLog.right(3000).toStdString();
        EXPECT_EQ(programLog.contains("VynConnectModel - First log message is the job's end: taken."), c.firstReport)
            << programLog.right(3000).toStdString();
        EXPECT_EQ(log.visits("MeasurePageWizardPage"), 0);
    }
}

// The figures of the cycle-metrics rows a result page shows, by row name.
std::map<QString, double> cycleMetrics(const QString& texts)
{
    std::map<QString, double> out;
    QRegularExpressionMatchIterator it =
        QRegularExpression("row: ((?:Average|Maximum|Substrate|Grey) delta E|Primaries delta H): ; (-?[0-9.]+) ;")
            .globalMatch(texts);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out.emplace(m.captured(1), m.captured(2).toDouble());
    }
    return out;
}

// Every cycle's figure of a row, oldest first, as the last result page of a
// check-and-recalibrate run shows them.
std::vector<double> cycleFigures(const e2e::WizardLog& log, const QString& row)
{
    std::vector<double> out;
    const int cycles = log.visits("CRResultPage");
    if (cycles == 0)
        return out;
    const QString texts = log.textsOf("CRResultPage", cycles - 1);
    const int at = texts.indexOf("row: " + row + ": ; ");
    if (at < 0)
        return out;
    for (const QString& cell : texts.mid(at).section(" | ", 0, 0).split(" ; ").mid(1))
        if (!cell.trimmed().isEmpty())
            out.push_back(cell.toDouble());
    return out;
}

void printCycleFigures(const e2e::WizardLog& log)
{
    for (const char* row : {"Average delta E", "Maximum delta E", "Grey delta E"}) {
        std::string line;
        for (double v : cycleFigures(log, row))
            line += " " + QString::number(v, 'f', 2).toStdString();
        std::fprintf(stderr, "E2E-CR-FIGURES %s:%s\n", row, line.c_str());
    }
}

// Makes the proofer of the print world print through its own profile with
// the drift given, so that its checks judge the drift alone.
void driftProofer(const QString& profile, double drift)
{
    printworld::World world;
    printworld::DeviceSpec spec = world.device("Sim Proofer 24");
    spec.profile = profile.toStdString();
    spec.drift = drift;
    std::string error;
    ASSERT_TRUE(world.setDevice(spec, &error)) << error;
}

TEST_F(WizardFlowsOnATestProofer, CheckAndRecalibrateChecksTheProoferToItsSummary)
{
    driftProofer(cms() + "/profiles/" + kProoferProfile + ".icc", 0.8);
    const e2e::WizardLog log =
        run("check-and-recalibrate", {writeSettings(2, {{"Recalibration/ProoferName", "Sim Proofer 24"}})});
    EXPECT_EQ(log.result, 0);
    const std::vector<std::string> pages = log.classesVisited();
    ASSERT_GE(pages.size(), 4u);
    const std::vector<std::string> check = {"CRPrintPage", "MeasurePageWizardPage", "CRResultPage"};
    EXPECT_EQ(std::vector<std::string>(pages.begin(), pages.begin() + 3), check);
    EXPECT_EQ(pages.back(), "CRSummaryPage");
    // Each further cycle prints, measures and shows its result.
    const int cycles = log.visits("CRResultPage");
    EXPECT_EQ(log.visits("CRPrintPage"), cycles);
    EXPECT_EQ(log.visits("MeasurePageWizardPage"), cycles);
    EXPECT_EQ(pages.size(), std::size_t(3 * cycles + 1));
    EXPECT_TRUE(log.textsOf("CRPrintPage").contains("Chart successfully sent to proofer."));

    // The result shows the check's figures and, on every cycle, the
    // suggestion of more cycles.
    for (int cycle = 0; cycle < cycles; ++cycle) {
        const QString result = log.textsOf("CRResultPage", cycle);
        const auto metrics = cycleMetrics(result);
        for (const char* row :
             {"Average delta E", "Maximum delta E", "Substrate delta E", "Primaries delta H", "Grey delta E"})
            EXPECT_EQ(metrics.count(row), 1u) << row << " " << result.toStdString();
        const bool leaves = result.contains("to leave the wizard. No recalibration will be performed")
                            || result.contains("to save the recalibration and leave the wizard");
        const bool recalibrates =
            result.contains("to start recalibrating") || result.contains("to continue recalibrating");
        EXPECT_TRUE(leaves) << result.toStdString();
        EXPECT_TRUE(result.contains("Going through one or more recalibration cycles may improve color accuracy!"))
            << result.toStdString();
        // Every cycle but the last is out of tolerance; the last is within.
        EXPECT_EQ(recalibrates, cycle + 1 < cycles) << cycle << " " << result.toStdString();
    }
    // The first check fails and a recalibration cycle brings the proofer
    // within every tolerance: the average falls from the check to the last.
    ASSERT_GE(cycles, 2);
    // The last result shows every cycle's figure of a row, oldest first.
    const std::vector<double> averages = cycleFigures(log, "Average delta E");
    ASSERT_EQ(averages.size(), std::size_t(cycles));
    EXPECT_LT(averages.back(), averages.front());
    EXPECT_GT(averages.front(), 1.5);
    EXPECT_LE(averages.back(), 1.5);
    // The last cycle's figure of each row, not the check's in its first column.
    // clang-format off
    const struct { const char* row; double tolerance; } tolerances[] = {
        {"Maximum delta E", 4.0}, {"Substrate delta E", 1.0}, {"Grey delta E", 2.0},
    };
    // clang-format on
    for (const auto& t : tolerances) {
        const std::vector<double> figures = cycleFigures(log, t.row);
        ASSERT_EQ(figures.size(), std::size_t(cycles)) << t.row;
        EXPECT_LE(figures.back(), t.tolerance) << t.row;
    }
    printCycleFigures(log);
    const QString summary = log.textsOf("CRSummaryPage");
    if (cycles == 1)
        EXPECT_TRUE(summary.contains("Check completed. No recalibration performed.")) << summary.toStdString();
    else
        EXPECT_FALSE(summary.contains("No recalibration performed.")) << summary.toStdString();

    // The chart went to the proofer, its measurements were kept, and the
    // proofer's history holds the check with the thresholds of the file.
    // Each cycle's sheet is in the print world (the server drops a printed
    // job's output with its ticket).
    EXPECT_GE(printworld::World().prints("Sim Proofer 24"), cycles);
    const QFileInfoList measured = QDir(home.path() + "/logs/measurements").entryInfoList(QDir::Files);
    ASSERT_FALSE(measured.isEmpty());
    EXPECT_EQ(cgatsSets(measured.first().filePath()), 40);
    // The proofer's history: the check with the first cycle's figures and,
    // after recalibrating, the recalibration with the last cycle's, each
    // with the thresholds of the file and the saved refinement's name.
    const QString history = readText(cms() + "/devices/tdm-0.ini");
    const auto historyItem = [&](const QString& action) {
        return QRegularExpression(
                   "^item\\|\\d+\\|101\\|" + action
                       + "\\|[^|]*\\|[^|]*\\|Sim Proofer 24\\|Sim Proof CMYK\\|[^|]*\\|([^|]+)\\|[^|]*\\|0 \\d+ "
                         "([0-9.]+) [^|]*\\|0 3 1 1\\.5 1 4 1 1 1 2 1 2 dE 2000\\|",
                   QRegularExpression::MultilineOption)
            .match(history);
    };
    const QRegularExpressionMatch checkItem = historyItem("Check");
    ASSERT_TRUE(checkItem.hasMatch()) << history.toStdString();
    EXPECT_NEAR(checkItem.captured(2).toDouble(), averages.front(), 0.006);
    const QRegularExpressionMatch recalibration = historyItem("Recalibrate");
    ASSERT_TRUE(recalibration.hasMatch()) << history.toStdString();
    EXPECT_NEAR(recalibration.captured(2).toDouble(), averages.back(), 0.006);
    // The refinement the proofer now prints through was saved in the colour settings.
    const QString refinement = recalibration.captured(1);
    EXPECT_EQ(checkItem.captured(1), refinement);
    EXPECT_TRUE(
        QDir(cms() + "/refinements").entryList(QDir::Files).join(' ').contains(QString(refinement).replace(':', "%3A")))
        << QDir(cms() + "/refinements").entryList(QDir::Files).join(' ').toStdString();
    expectNoErrorLinesInTheLog();
}

// Passes the program's proof-server connections on to the proof server until
// the file to stop appears: from then on it passes nothing on, either way,
// and answers no new connection, as a stopped server does (its connections
// stay open), and says so with the second file. Once a file of the first's
// name with ".go-on" appended appears it goes on, as a server sent SIGCONT.
class StoppingRelay
{
public:
    StoppingRelay(uint16_t serverPort, const QString& stopFile, const QString& stoppedFile)
        : m_serverPort(serverPort), m_stopFile(stopFile.toStdString()), m_stoppedFile(stoppedFile.toStdString())
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        socklen_t length = sizeof address;
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_listen, 16) != 0
            || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { relay(); });
    }
    ~StoppingRelay()
    {
        m_end = true;
        if (m_thread.joinable())
            m_thread.join();
        for (const auto& [a, b] : m_pairs) {
            ::close(a);
            ::close(b);
        }
        for (int fd : m_held)
            ::close(fd);
        if (m_listen >= 0)
            ::close(m_listen);
    }
    StoppingRelay(const StoppingRelay&) = delete;
    StoppingRelay& operator=(const StoppingRelay&) = delete;
    // 0 when the relay could not listen.
    uint16_t port() const { return m_port; }

private:
    void relay()
    {
        bool stopped = false;
        while (!m_end) {
            const bool stop = std::filesystem::exists(m_stopFile) && !std::filesystem::exists(m_stopFile + ".go-on");
            if (!stopped && stop) {
                stopped = true;
                std::FILE* f = std::fopen(m_stoppedFile.c_str(), "w");
                if (f)
                    std::fclose(f);
            } else if (stopped && !stop) {
                // Going on: what waited in the connections is passed on, and
                // the connections made meanwhile reach the server.
                stopped = false;
                for (int client : std::exchange(m_held, {})) {
                    const int server = connectToServer();
                    if (server >= 0)
                        m_pairs.emplace_back(client, server);
                    else
                        ::close(client);
                }
            }
            std::vector<pollfd> fds{{m_listen, POLLIN, 0}};
            if (!stopped)
                for (const auto& [a, b] : m_pairs) {
                    fds.push_back({a, POLLIN, 0});
                    fds.push_back({b, POLLIN, 0});
                }
            if (::poll(fds.data(), fds.size(), 5) <= 0)
                continue;
            if (fds[0].revents & POLLIN) {
                const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
                if (client >= 0) {
                    if (stopped) {
                        m_held.push_back(client);
                    } else {
                        const int server = connectToServer();
                        if (server >= 0)
                            m_pairs.emplace_back(client, server);
                        else
                            ::close(client);
                    }
                }
            }
            for (std::size_t i = 1; i < fds.size(); ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const auto& pair = m_pairs[(i - 1) / 2];
                const int from = fds[i].fd, to = from == pair.first ? pair.second : pair.first;
                char buffer[65536];
                const ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    ::shutdown(to, SHUT_WR);
                    continue;
                }
                for (ssize_t sent = 0; sent < n;) {
                    const ssize_t k = ::send(to, buffer + sent, std::size_t(n - sent), MSG_NOSIGNAL);
                    if (k <= 0)
                        break;
                    sent += k;
                }
            }
        }
    }
    int connectToServer() const
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(m_serverPort);
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            return fd;
        if (fd >= 0)
            ::close(fd);
        return -1;
    }

    const uint16_t m_serverPort;
    const std::string m_stopFile, m_stoppedFile;
    int m_listen = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_end{false};
    std::vector<std::pair<int, int>> m_pairs;
    std::vector<int> m_held;
    std::thread m_thread;
};

// The proof server stops answering (a relay between it and the program stops
// passing anything on) just before a recalibration is saved: while the save
// waits for the server, the window's timer keeps counting, and once the
// connection check gives the silent server up the page refuses the save with
// its word, the run can be cancelled, and the proofer's history records no
// recalibration.
TEST_F(WizardFlowsOnATestProofer, CheckAndRecalibrateOnAServerThatStopsBeforeTheSaveKeepsTheWindowGoingAndRefusesIt)
{
    driftProofer(cms() + "/profiles/" + kProoferProfile + ".icc", 0.8);
    StoppingRelay relay(proofServer->port(), home.path() + "/stop-the-proof-server",
                        home.path() + "/proof-server-stopped");
    ASSERT_NE(relay.port(), 0);
    std::string error;
    ASSERT_TRUE(writeDemoProofServerHosts(proofServerHosts().toStdString(), "127.0.0.1:" + std::to_string(relay.port()),
                                          &error))
        << error;
    QString err;
    const e2e::WizardLog log =
        run("check-and-recalibrate-server-stops", {writeSettings(2, {{"Recalibration/ProoferName", "Sim Proofer 24"}})},
            {{"COMPANEL_TIMEOUT_MS", "2000"}}, &err);
    const QRegularExpressionMatch save =
        QRegularExpression("^E2E-STOPPED-SAVE ticks (\\d+) ms (\\d+)$", QRegularExpression::MultilineOption).match(err);
    ASSERT_TRUE(save.hasMatch()) << err.right(4000).toStdString();
    std::fprintf(stderr, "E2E-STOPPED-SAVE-FIGURES %s\n", save.captured(0).toUtf8().constData());
    EXPECT_GT(save.captured(1).toInt(), 0) << "the window stood still while the stopped server was written to";
    EXPECT_TRUE(err.contains("E2E-STOPPED-SAVE-REFUSED ")) << err.right(4000).toStdString();
    EXPECT_NE(log.result, 0) << "a run whose save was refused ended as finished";
    EXPECT_FALSE(readText(cms() + "/devices/tdm-0.ini").contains("|Recalibrate|"));
}

// The proof server stops answering (a relay of the test stops passing
// anything on) just before the check chart is printed. While the print waits
// for the server the window's timer keeps counting: a server that goes on
// from the timer's first tick has the chart printed, and one that stays
// silent is given up after the reply bound with the page's word of it.
TEST_F(WizardFlowsOnATestProofer, CheckAndRecalibrateOnAServerThatStopsBeforeThePrintKeepsTheWindowGoing)
{
    const struct
    {
        const char* scenario;
        const char* replyBoundMs;
        const char* wentOn;
        QString outcome;
    } cases[] = {
        // A bound far above what the print needs: only a window that stood
        // still for all of it would let the bound pass first.
        {"check-server-stops-before-the-print-and-goes-on", "30000", "yes", "Chart successfully sent to proofer."},
        {"check-server-stops-before-the-print", "2000", "no",
         "The proof server " + proofServerName() + " cannot be reached. Check that it is running, then print again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scenario);
        QFile::remove(home.path() + "/stop-the-proof-server");
        QFile::remove(home.path() + "/stop-the-proof-server.go-on");
        QFile::remove(home.path() + "/proof-server-stopped");
        StoppingRelay relay(proofServer->port(), home.path() + "/stop-the-proof-server",
                            home.path() + "/proof-server-stopped");
        ASSERT_NE(relay.port(), 0);
        std::string error;
        ASSERT_TRUE(writeDemoProofServerHosts(proofServerHosts().toStdString(),
                                              "127.0.0.1:" + std::to_string(relay.port()), &error))
            << error;
        QString err;
        const e2e::WizardLog log =
            run(c.scenario, {writeSettings(2, {{"Recalibration/ProoferName", "Sim Proofer 24"}})},
                {{"COMPANEL_TIMEOUT_MS", c.replyBoundMs}}, &err);
        const QRegularExpressionMatch print =
            QRegularExpression("^E2E-STOPPED-PRINT ticks (\\d+) \\| went on (\\w+) \\| (.*)$",
                               QRegularExpression::MultilineOption)
                .match(err);
        ASSERT_TRUE(print.hasMatch()) << err.right(4000).toStdString();
        std::fprintf(stderr, "E2E-STOPPED-PRINT-FIGURES %s: ticks %s\n", c.scenario,
                     print.captured(1).toUtf8().constData());
        EXPECT_GT(print.captured(1).toInt(), 0) << "the window stood still while the stopped server was printed to";
        EXPECT_EQ(print.captured(2).toStdString(), c.wentOn);
        EXPECT_EQ(print.captured(3).toStdString(), c.outcome.toStdString());
        EXPECT_NE(log.result, 0) << "a run cancelled on its print page ended as finished";
    }
}

// A proof server that previews a job at once and puts it on paper more than
// a second later, as a slow proofer does.
class WizardFlowsOnATestProoferThatPrintsSlowly : public WizardFlowsOnATestProofer
{
protected:
    WizardFlowsOnATestProoferThatPrintsSlowly() { proofServerStep = std::chrono::milliseconds(300); }
};

TEST_F(WizardFlowsOnATestProoferThatPrintsSlowly, CheckAndRecalibrateMeasuresTheCheckChartOnlyOnceItIsPrinted)
{
    const e2e::WizardLog log =
        run("check-at-once", {writeSettings(2, {{"Recalibration/ProoferName", "Sim Proofer 24"}})});
    EXPECT_EQ(log.result, 0);
    const std::vector<std::string> pages = log.classesVisited();
    const std::vector<std::string> expected = {"CRPrintPage", "MeasurePageWizardPage", "CRResultPage", "CRSummaryPage"};
    EXPECT_EQ(pages, expected);
    // A sheet measured before it was printed reads as paper: some 50 delta E
    // on a solid. The printed check chart is off only by the proofer's drift.
    const auto metrics = cycleMetrics(log.textsOf("CRResultPage"));
    ASSERT_EQ(metrics.count("Average delta E"), 1u) << log.textsOf("CRResultPage").toStdString();
    EXPECT_LT(metrics.at("Average delta E"), 15.0);
    EXPECT_LT(metrics.at("Maximum delta E"), 30.0);
    expectNoErrorLinesInTheLog();
}

// The E2E-KEYS lines of a run, in order.
QStringList keyLines(const QString& err)
{
    QStringList lines;
    QRegularExpressionMatchIterator it =
        QRegularExpression("^E2E-KEYS (.*)$", QRegularExpression::MultilineOption).globalMatch(err);
    while (it.hasNext())
        lines << it.next().captured(1);
    return lines;
}

// Check and recalibrate by keys alone, the chart sent slowly enough to
// press a key while it goes: every print page opens on its print button,
// Return pressed while its chart is sent neither cancels nor goes on, Return
// then goes on, the result pages go on with Return and the summary finishes
// with it.
TEST_F(WizardFlowsOnATestProoferThatPrintsSlowly, CheckAndRecalibrateByKeysAloneNeitherSkipsNorCancelsAPrint)
{
    driftProofer(cms() + "/profiles/" + kProoferProfile + ".icc", 0.8);
    QString err;
    const e2e::WizardLog log = run("check-and-recalibrate-by-keys",
                                   {writeSettings(2, {{"Recalibration/ProoferName", "Sim Proofer 24"}})}, {}, &err);
    EXPECT_EQ(log.result, 0);
    EXPECT_TRUE(log.failures.isEmpty()) << log.failures.join('\n').toStdString();
    const std::vector<std::string> pages = log.classesVisited();
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.back(), "CRSummaryPage");
    const int prints = log.visits("CRPrintPage");
    ASSERT_GE(prints, 2);
    EXPECT_EQ(log.visits("MeasurePageWizardPage"), prints);
    const QStringList keys = keyLines(err);
    std::printf("%s\n", keys.join('\n').toUtf8().constData());
    const QStringList opened = keys.filter(QRegularExpression("^opens on: "));
    ASSERT_EQ(opened.size(), prints) << keys.join('\n').toStdString();
    for (const QString& line : opened)
        EXPECT_TRUE(line.compare("opens on: QPushButton Proof check chart", Qt::CaseInsensitive) == 0
                    || line.compare("opens on: QPushButton Proof recalibration chart", Qt::CaseInsensitive) == 0)
            << line.toStdString();
    const QStringList meanwhile = keys.filter(QRegularExpression("^while printing: "));
    EXPECT_EQ(meanwhile.size(), prints) << keys.join('\n').toStdString();
    for (const QString& line : meanwhile)
        EXPECT_FALSE(line.endsWith("Cancel")) << line.toStdString();
    const QStringList after = keys.filter(QRegularExpression("^printed"));
    ASSERT_EQ(after.size(), prints) << keys.join('\n').toStdString();
    const QRegularExpression onNext("^printed, then on: QPushButton Next( >)?$");
    for (const QString& line : after)
        EXPECT_TRUE(onNext.match(line).hasMatch()) << line.toStdString();
    EXPECT_EQ(keys.filter("summary opens on: ").join('\n'), "summary opens on: QPushButton Finish");
    EXPECT_TRUE(log.boxes.filter("cancelled").isEmpty()) << log.boxes.join('\n').toStdString();
}

// Refine inks by keys alone: the print page opens on "Proof test chart",
// Return pressed while the chart goes does not cancel it, and the summary's
// Return finishes the wizard rather than toggling the steps.
TEST_F(WizardFlowsOnATestProoferThatPrintsSlowly, RefineInksByKeysAloneNeitherSkipsNorCancelsAPrintAndFinishes)
{
    QString err;
    const e2e::WizardLog log = run("refine-inks-by-keys", {writeSettings(1)}, {}, &err);
    EXPECT_EQ(log.result, 0);
    EXPECT_TRUE(log.failures.isEmpty()) << log.failures.join('\n').toStdString();
    const QStringList keys = keyLines(err);
    std::printf("%s\n", keys.join('\n').toUtf8().constData());
    EXPECT_EQ(keys.filter("opens on: ").filter(QRegularExpression("^opens on")).join('\n'),
              "opens on: QPushButton Proof test chart");
    const QStringList meanwhile = keys.filter(QRegularExpression("^while printing: "));
    ASSERT_EQ(meanwhile.size(), 1) << keys.join('\n').toStdString();
    EXPECT_FALSE(meanwhile[0].endsWith("Cancel")) << meanwhile[0].toStdString();
    const QStringList after = keys.filter(QRegularExpression("^printed"));
    ASSERT_EQ(after.size(), 1) << keys.join('\n').toStdString();
    EXPECT_TRUE(QRegularExpression("^printed, then on: QPushButton Next( >)?$").match(after[0]).hasMatch())
        << after[0].toStdString();
    EXPECT_EQ(keys.filter("summary opens on: ").join('\n'), "summary opens on: QPushButton Finish");
    ASSERT_FALSE(log.classesVisited().empty());
    EXPECT_EQ(log.classesVisited().back(), "RISummaryPage");
}

// The inline run prints the fixed chart documents shipped beside the program
// (Resources/ProoferRecalibration), measures them on the proofer, and ends
// with the check's outcome shown and kept in the proofer's history.
TEST_F(WizardFlowsOnATestProofer, InlineCheckAndRecalibrateMeasuresOnTheProofer)
{
    // The proofer's model carries an inline measuring device.
    proofServer->seed("#ticket\t5\t101\n5\t101\tOutput/Prn/Info/Option/ID\t2\t0\t65\n");
    // The proofer prints as its profile says: the check finds it on target.
    {
        printworld::World world;
        printworld::DeviceSpec spec = world.device("Sim Proofer 24");
        spec.profile = (cms() + "/profiles/" + kProoferProfile + ".icc").toStdString();
        spec.drift = 0.0;
        std::string error;
        ASSERT_TRUE(world.setDevice(spec, &error)) << error;
    }
    QString err;
    const e2e::WizardLog log =
        run("inline-check", {writeSettings(3, {{"Recalibration/ProoferName", "Sim Proofer 24"}})}, {}, &err);
    EXPECT_EQ(log.result, 0);
    EXPECT_TRUE(log.boxes.filter("Recalibration error").isEmpty()) << log.boxes.join('\n').toStdString();
    // The paper the proofer prints is the paper its profile promises.
    EXPECT_TRUE(log.boxes.filter("paper color").isEmpty()) << log.boxes.join('\n').toStdString();
    const QRegularExpressionMatch end =
        QRegularExpression("^E2E-DIALOG-END (.*)$", QRegularExpression::MultilineOption).match(err);
    ASSERT_TRUE(end.hasMatch());
    EXPECT_TRUE(end.captured(1).contains(
        QRegularExpression("(Check|Recalibration) complete", QRegularExpression::CaseInsensitiveOption)))
        << end.captured(1).toStdString();
    EXPECT_TRUE(readText(cms() + "/devices/tdm-0.ini")
                    .contains(QRegularExpression("^item\\|\\d+\\|101\\|", QRegularExpression::MultilineOption)));
    expectNoErrorLinesInTheLog();
}

// The status the inline run ended with.
QString inlineOutcome(const QString& err)
{
    const QRegularExpressionMatch m =
        QRegularExpression("^E2E-DIALOG-STATUS (.*)$", QRegularExpression::MultilineOption).match(err);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The figures of the cycles' rows the inline dialog's details showed last.
QString inlineCycles(const QString& err)
{
    QString last;
    QRegularExpressionMatchIterator it =
        QRegularExpression("^E2E-DIALOG-END (.*)$", QRegularExpression::MultilineOption).globalMatch(err);
    while (it.hasNext())
        last = it.next().captured(1);
    QStringList rows;
    for (const QString& cell : last.split(" | "))
        if (cell.startsWith("row: "))
            rows << cell;
    // The view's rows are read once for each of its two panes.
    rows.removeDuplicates();
    return rows.join('\n');
}

TEST_F(WizardFlowsOnATestProofer, InlineCheckAndRecalibrateRecalibratesADriftedProoferUntilItDriftsAgain)
{
    proofServer->seed("#ticket\t5\t101\n5\t101\tOutput/Prn/Info/Option/ID\t2\t0\t65\n");
    driftProofer(cms() + "/profiles/" + kProoferProfile + ".icc", 0.8);
    const QStringList settings{writeSettings(3, {{"Recalibration/ProoferName", "Sim Proofer 24"}})};

    // The first check fails its tolerances; the recalibration cycles printed
    // and measured on the proofer bring it within every tolerance.
    QString err;
    e2e::WizardLog log = run("inline-check", settings, {}, &err);
    EXPECT_EQ(log.result, 0);
    EXPECT_GE(log.exitMs, 0);
    EXPECT_LT(log.exitMs, kPromptExitMs);
    EXPECT_TRUE(log.boxes.filter("rror").isEmpty()) << log.boxes.join('\n').toStdString();
    EXPECT_EQ(inlineOutcome(err), "Recalibration complete. Close the window to finish.");
    std::fprintf(stderr, "E2E-INLINE-CYCLES recalibration\n%s\n", inlineCycles(err).toUtf8().constData());
    const QString history = readText(cms() + "/devices/tdm-0.ini");
    EXPECT_TRUE(history.contains(
        QRegularExpression("^item\\|\\d+\\|101\\|Recalibrate\\|", QRegularExpression::MultilineOption)))
        << history.toStdString();

    // The next check prints through the saved recalibration and passes.
    log = run("inline-check", settings, {}, &err);
    EXPECT_EQ(log.result, 0);
    EXPECT_EQ(inlineOutcome(err), "Check complete: no recalibration required. Close the window to finish.");
    std::fprintf(stderr, "E2E-INLINE-CYCLES check\n%s\n", inlineCycles(err).toUtf8().constData());

    // Weeks of use later the proofer has drifted further: the check fails again.
    {
        printworld::World world;
        std::string error;
        ASSERT_TRUE(world.age("Sim Proofer 24", 24.0 * 30, &error)) << error;
    }
    log = run("inline-check", settings, {}, &err);
    EXPECT_NE(inlineOutcome(err), "Check complete: no recalibration required. Close the window to finish.");
    EXPECT_TRUE(inlineOutcome(err).startsWith("Recalibration")) << inlineOutcome(err).toStdString();
    // A recalibration that ends out of tolerance ends the run failed.
    EXPECT_EQ(log.result, inlineOutcome(err).startsWith("Recalibration failed") ? -1 : 0)
        << inlineOutcome(err).toStdString();
    std::fprintf(stderr, "E2E-INLINE-CYCLES drifted\n%s\n", inlineCycles(err).toUtf8().constData());
    expectNoErrorLinesInTheLog();
}

// The outcome file the program writes for run.sh, one reason a line.
QStringList outcomeReasons(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no outcome file>")};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

// The settings-file run of the inline check with a tolerance of 0 on a
// drifted proofer: the cycles run out, the window says "Recalibration
// failed.", and the program ends with the failure code and says why, on its
// error stream, in its log and in the outcome file run.sh reads.
TEST_F(WizardFlowsOnATestProofer, AnInlineRecalibrationThatFailsItsTolerancesEndsTheRunFailedAndSaysWhy)
{
    proofServer->seed("#ticket\t5\t101\n5\t101\tOutput/Prn/Info/Option/ID\t2\t0\t65\n");
    driftProofer(cms() + "/profiles/" + kProoferProfile + ".icc", 0.8);
    const QStringList settings{writeSettings(3, {{"Recalibration/ProoferName", "Sim Proofer 24"},
                                                 {"Recalibration/Average", "true,0"},
                                                 {"Recalibration/Maximum", "true,0"},
                                                 {"Recalibration/Substrate", "false,1.0"},
                                                 {"Recalibration/Primaries", "true,0"},
                                                 {"Recalibration/Grey", "true,0"},
                                                 {"Recalibration/MaxCycles", "3"}})};
    const QString outcome = home.path() + "/run-outcome.txt";
    QString err;
    const e2e::WizardLog log = run("inline-check", settings, {{"ZQ_RUN_OUTCOME_FILE", outcome}}, &err);
    EXPECT_EQ(log.result, -1);
    EXPECT_EQ(inlineOutcome(err), "Recalibration failed. Close the window to finish.");
    EXPECT_FALSE(log.boxes.filter("The recalibration failed on one or more thresholds.").isEmpty())
        << log.boxes.join('\n').toStdString();
    const QStringList reasons = outcomeReasons(outcome);
    ASSERT_EQ(reasons.size(), 1) << reasons.join('\n').toStdString();
    const QRegularExpression why(
        "^the recalibration failed on one or more thresholds after 2 recalibration cycles: "
        "average \u0394E [0-9]+\\.[0-9]{2} over its limit 0\\.00(, [a-z]+ \u0394[EH] "
        "[0-9]+\\.[0-9]{2} over its limit 0\\.00)*; it was saved on the proofer all the same$");
    EXPECT_TRUE(why.match(reasons[0]).hasMatch()) << reasons[0].toStdString();
    EXPECT_TRUE(err.contains("ChromacoreAssistant: the run failed: " + reasons[0] + "\n")) << err.toStdString();
    EXPECT_TRUE(readText(logs() + "/Chromaplan.log").contains(" : The run failed: " + reasons[0] + "\n"));
    // The failed recalibration was saved all the same.
    EXPECT_TRUE(
        readText(cms() + "/devices/tdm-0.ini")
            .contains(QRegularExpression("^item\\|\\d+\\|101\\|Recalibrate\\|", QRegularExpression::MultilineOption)));
}

// A Type 3 start whose proofer's saved recalibration cannot be loaded (its
// file gone from the colour settings) is refused with the reason, as the
// log that would keep it may be what cannot be written.
TEST_F(WizardFlowsOnATestProofer, AnInlineStartWhoseRecalibrationCannotBeLoadedIsRefusedWithItsCause)
{
    proofServer->seed("#ticket\t5\t101\n5\t101\tOutput/Prn/Info/Option/ID\t2\t0\t65\n");
    driftProofer(cms() + "/profiles/" + kProoferProfile + ".icc", 0.8);
    const std::map<QString, QString> failing{{"Recalibration/ProoferName", "Sim Proofer 24"},
                                             {"Recalibration/Average", "true,0"},
                                             {"Recalibration/Maximum", "true,0"},
                                             {"Recalibration/Substrate", "false,1.0"},
                                             {"Recalibration/Primaries", "true,0"},
                                             {"Recalibration/Grey", "true,0"},
                                             {"Recalibration/MaxCycles", "2"}};
    ASSERT_EQ(run("inline-check", {writeSettings(3, failing)}).result, -1);
    const QDir refinements(cms() + "/refinements");
    const QStringList saved = refinements.entryList({"*.ini"}, QDir::Files);
    ASSERT_EQ(saved.size(), 1) << saved.join(',').toStdString();
    ASSERT_TRUE(QFile::remove(refinements.filePath(saved[0])));
    const QString name = saved[0].chopped(4);
    QString err;
    const e2e::WizardLog log = run("inline-check", {writeSettings(3, failing)}, {}, &err);
    EXPECT_EQ(log.result, -1);
    const QString expected = "Error: device Sim Proofer 24 has an existing recalibration that cannot be loaded. "
                             "(recalibration "
                             + name + ": '" + refinements.filePath(saved[0])
                             + "' cannot be read: No such file or directory)";
    // The refusal is the start's alert.
    EXPECT_TRUE(err.contains("Start-up error: " + expected + "\n")) << err.toStdString();
}

// The same run with its logging folder on a full disk: the window tells
// that the report could not be written, with the file and the reason, the
// log keeps whole lines, and the run ends failed naming the report and the
// log.
TEST_F(WizardFlowsOnATestProofer, AnInlineRunWhoseLoggingFolderIsOnAFullDiskEndsFailedAndSaysWhatWasNotWritten)
{
    const QString full = home.path() + "/full-logs";
    QDir().mkpath(full);
    FullDisk disk(full.toStdString());
    if (!disk.available())
        GTEST_SKIP() << "no file system can be mounted here; InlineOutcomeTest and ErrorLoggerTest cover the writes";
    ASSERT_TRUE(disk.fill());
    proofServer->seed("#ticket\t5\t101\n5\t101\tOutput/Prn/Info/Option/ID\t2\t0\t65\n");
    {
        printworld::World world;
        printworld::DeviceSpec spec = world.device("Sim Proofer 24");
        spec.profile = (cms() + "/profiles/" + kProoferProfile + ".icc").toStdString();
        spec.drift = 0.0;
        std::string error;
        ASSERT_TRUE(world.setDevice(spec, &error)) << error;
    }
    const QString outcome = home.path() + "/run-outcome.txt";
    QString err;
    const e2e::WizardLog log = run(
        "inline-check", {writeSettings(3, {{"Recalibration/ProoferName", "Sim Proofer 24"}, {"Wizard/LogPath", full}})},
        {{"ZQ_RUN_OUTCOME_FILE", outcome}}, &err);
    EXPECT_EQ(log.result, -1);
    const QString status = inlineOutcome(err);
    EXPECT_TRUE(status == "Check complete, but its report could not be written. Close the window to finish."
                || status == "Recalibration complete, but its report could not be written. Close the window to finish.")
        << status.toStdString();
    const QString reports = full + "/checkandrecalibrate/";
    EXPECT_FALSE(log.boxes.filter("A report of the run could not be written: " + reports).isEmpty())
        << log.boxes.join('\n').toStdString();
    const QStringList reasons = outcomeReasons(outcome);
    EXPECT_EQ(reasons
                  .filter(QRegularExpression("^the report " + QRegularExpression::escape(reports)
                                             + "Sim Proofer 24 .* could not be written: No space left on device$"))
                  .size(),
              reasons.size() - 1)
        << reasons.join('\n').toStdString();
    EXPECT_EQ(reasons
                  .filter("the log " + full
                          + "/Chromaplan.log could not be written: No space left on device; its "
                            "later lines are missing")
                  .size(),
              1)
        << reasons.join('\n').toStdString();
    EXPECT_TRUE(err.contains("ChromacoreAssistant: the log file " + full + "/Chromaplan.log cannot be written"))
        << err.toStdString();
    // Whole lines or none.
    const QString kept = readText(full + "/Chromaplan.log");
    EXPECT_TRUE(kept.isEmpty() || kept.endsWith('\n')) << kept.right(200).toStdString();
}

// The demo as run.sh gives it to a user: its colour settings as the demo
// build makes them, the proof server's demo store and print world, nothing
// added or rewritten.
class WizardFlowsOnTheDemo : public e2e::DrivenRunTest
{
protected:
    WizardFlowsOnTheDemo() : DrivenRunTest(kRunOption, kChildLimitMs, kProofServerUser, kProofServerDigest) {}
    void SetUp() override
    {
        DrivenRunTest::SetUp();
        home.setAutoRemove(!qEnvironmentVariableIsSet("E2E_KEEP_HOME"));
        ASSERT_NO_FATAL_FAILURE(startTheDemoAsRunShDoes());
    }
};

TEST_F(WizardFlowsOnTheDemo, CheckAndRecalibrateBringsTheDriftedProoferWithinItsTolerances)
{
    const e2e::WizardLog log = run("check-and-recalibrate", {writeDemoSettings(2)});
    EXPECT_EQ(log.result, 0);
    const std::vector<std::string> pages = log.classesVisited();
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.back(), "CRSummaryPage");
    const int cycles = log.visits("CRResultPage");
    printCycleFigures(log);
    // The first check is out of tolerance, one recalibration cycle brings
    // the proofer within every tolerance of the demo settings.
    ASSERT_EQ(cycles, 2) << log.textsOf("CRResultPage").toStdString();
    const std::vector<double> averages = cycleFigures(log, "Average delta E");
    ASSERT_EQ(averages.size(), std::size_t(cycles));
    EXPECT_GT(averages.front(), 1.5);
    EXPECT_LT(averages.back(), averages.front());
    EXPECT_LE(averages.back(), 1.5);
    // The last cycle is within every tolerance, and only the last.
    const struct
    {
        const char* row;
        double tolerance;
    } tolerances[] = {{"Average delta E", 1.5},
                      {"Maximum delta E", 4.0},
                      {"Substrate delta E", 1.0},
                      {"Primaries delta H", 2.0},
                      {"Grey delta E", 2.0}};
    for (const auto& t : tolerances) {
        const std::vector<double> figures = cycleFigures(log, t.row);
        ASSERT_EQ(figures.size(), std::size_t(cycles)) << t.row;
        EXPECT_LE(figures.back(), t.tolerance) << t.row;
    }
    // The suggestion of more cycles stands on every result page.
    for (int cycle = 0; cycle < cycles; ++cycle)
        EXPECT_TRUE(log.textsOf("CRResultPage", cycle).contains("Going through one or more recalibration cycles"))
            << cycle;
    EXPECT_FALSE(log.textsOf("CRSummaryPage").contains("No recalibration performed."));
    expectNoErrorLinesInTheLog();
}

// A proofer recalibrated in one run shows its recalibration in the next,
// where the proof server listens on another port, as each run.sh starts it.
TEST_F(WizardFlowsOnTheDemo, ARecalibrationIsTheProofersSetUpInTheNextRunOnAnotherPort)
{
    const e2e::WizardLog recalibration = run("check-and-recalibrate", {writeDemoSettings(2)});
    ASSERT_EQ(recalibration.result, 0);
    ASSERT_NO_FATAL_FAILURE(restartProofServer());
    const e2e::WizardLog next = run("proofer-setup", {writeDemoSettings(1)});
    const QString proofers = next.textsOf("RISelectProoferPage");
    const QRegularExpressionMatch row = QRegularExpression("row: ([^|]*\\bSim Proofer 24 ;[^|]*)").match(proofers);
    ASSERT_TRUE(row.hasMatch()) << proofers.toStdString();
    EXPECT_TRUE(row.captured(1).contains("Recalibrated on: ")) << row.captured(1).toStdString();
    EXPECT_FALSE(row.captured(1).contains("Profiled on: ")) << row.captured(1).toStdString();
}

// The demo's inline check (Type 3) on the demo's proofer with its inline
// device, as a user starts it from run.sh: it runs to its outcome, the
// dialog offers its way out, and the cycles' figures are reported.
TEST_F(WizardFlowsOnTheDemo, InlineCheckAndRecalibrateRunsToItsOutcome)
{
    QString err;
    const e2e::WizardLog log = run("inline-check", {writeDemoSettings(3)}, {}, &err);
    EXPECT_EQ(log.result, 0);
    const QString outcome = inlineOutcome(err);
    EXPECT_TRUE(outcome.startsWith("Recalibration") || outcome.startsWith("Check complete")
                || outcome.startsWith("The recalibration failed"))
        << outcome.toStdString();
    std::fprintf(stderr, "E2E-INLINE-CYCLES demo\n%s\nE2E-INLINE-OUTCOME %s\n", inlineCycles(err).toUtf8().constData(),
                 outcome.toUtf8().constData());
    EXPECT_FALSE(inlineCycles(err).isEmpty());
}

TEST_F(WizardFlowsOnTheDemo, InlineCheckAndRecalibrateBringsTheDriftedProoferWithinItsTolerancesInOneCycle)
{
    QString err;
    const e2e::WizardLog log = run("inline-check", {writeDemoSettings(3)}, {}, &err);
    EXPECT_EQ(log.result, 0);
    EXPECT_TRUE(log.boxes.filter("rror").isEmpty()) << log.boxes.join('\n').toStdString();
    EXPECT_EQ(inlineOutcome(err), "Recalibration complete. Close the window to finish.");
    const QString cycles = inlineCycles(err);
    std::fprintf(stderr, "E2E-INLINE-CYCLES demo\n%s\n", cycles.toUtf8().constData());
    // The check and one recalibration cycle, which is within every tolerance.
    const QStringList rows = cycles.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 2) << cycles.toStdString();
    EXPECT_TRUE(rows[0].startsWith("row: 1 ")) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].startsWith("row: 2 ")) << rows[1].toStdString();
    // Average, maximum, substrate, primaries and grey, against the demo's
    // tolerances.
    const double tolerances[] = {1.5, 4.0, 1.0, 2.0, 2.0};
    const auto figures = [](const QString& row) {
        std::vector<double> out;
        for (const QString& cell : row.mid(row.indexOf(';') + 1).split(';', Qt::SkipEmptyParts))
            if (!cell.trimmed().isEmpty())
                out.push_back(cell.trimmed().toDouble());
        return out;
    };
    const std::vector<double> check = figures(rows[0]), recalibrated = figures(rows[1]);
    ASSERT_EQ(check.size(), 5u) << rows[0].toStdString();
    ASSERT_EQ(recalibrated.size(), 5u) << rows[1].toStdString();
    EXPECT_GT(check[0], tolerances[0]);
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_LE(recalibrated[k], tolerances[k]) << k;
}

// The current average a refine-inks result page shows; -1 without one. The
// page's figures are read before their labels: the current average is the
// figure just before the labels of the averages.
double averageShown(const QString& result)
{
    const QRegularExpressionMatch m =
        QRegularExpression("\\| ([0-9.]+) \\| Initial average measured delta E: \\| Current average measured delta E:")
            .match(result);
    return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
}

// ---- The same roads in a locale whose numbers have a decimal comma ------------------

// Every decimal figure of a text, in the order shown, each in the C form: a
// page in a decimal-comma locale shows 16,35 where the C locale shows 16.35.
QStringList decimalFigures(const QString& text)
{
    QStringList out;
    QRegularExpressionMatchIterator it = QRegularExpression("-?\\d+[.,]\\d+").globalMatch(text);
    while (it.hasNext())
        out << it.next().captured(0).replace(',', '.');
    return out;
}

// The files under a folder that hold a number with a decimal comma, each with
// its first such line: what the program writes reads the same in every
// locale only with a decimal point.
QStringList filesWithCommaDecimals(const QString& folder)
{
    static const QRegularExpression comma("(^|[\\t =])-?\\d+,\\d+($|[\\t \\r])");
    QStringList out;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (!QStringList{"txt", "it8", "cgats", "tsv", "ini", "sheet", "log", "ticket", "cfg"}.contains(suffix))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > (8 << 20))
            continue;
        for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
            if (comma.match(line).hasMatch()) {
                out << path + ": " + line.left(120);
                break;
            }
    }
    return out;
}

// One road on a fresh demo of its own, as run.sh starts it, in the locale
// given: two of them in one test compare the same road in two locales.
class DemoRoad : public WizardFlowsOnTheDemo
{
public:
    void TestBody() override {}

    // The figures the road's pages showed (refine inks, check and
    // recalibrate) or its dialog's cycles (the inline check), and what the
    // run reports; empty when the demo could not start.
    struct Figures
    {
        QStringList shown;
        QString text;
        int result = -1000;
        bool commaShown = false;
        QStringList boxes;
        QStringList commaFiles;
        QString firstMeasurePage; // the texts of the first measure page
    };
    Figures runIn(const QString& locale, const std::string& scenario, int type)
    {
        Figures out;
        SetUp();
        if (::testing::Test::HasFatalFailure())
            return out;
        QString err;
        const e2e::WizardLog log =
            run(scenario, {writeDemoSettings(type)}, {{"LC_ALL", locale}, {"LANG", locale}}, &err);
        out.result = log.result;
        out.boxes = log.boxes;
        out.firstMeasurePage = log.textsOf("MeasurePageWizardPage", 0);
        if (type == 3) {
            out.text = inlineCycles(err) + "\n" + inlineOutcome(err);
        } else {
            const char* page = type == 1 ? "RIResultPage" : "CRResultPage";
            for (int visit = 0; visit < log.visits(page); ++visit)
                out.text += log.textsOf(page, visit) + "\n";
        }
        out.shown = decimalFigures(out.text);
        out.commaShown = QRegularExpression("\\d,\\d").match(out.text).hasMatch();
        expectNoErrorLinesInTheLog();
        out.commaFiles = filesWithCommaDecimals(home.path());
        TearDown();
        return out;
    }
};

class WizardFlowsInADecimalCommaLocale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        comma = QString::fromStdString(e2e::decimalCommaLocale());
        ASSERT_FALSE(comma.isEmpty()) << "no locale with a decimal comma is installed (scripts/install-deps makes "
                                         "de_DE.UTF-8): these roads cannot be checked in one";
    }

    // The road in the C locale and in the comma locale, each on a fresh demo:
    // the same figures, the comma run showing them in its locale's form.
    // The comma run's figures, for the test's own checks.
    DemoRoad::Figures expectTheSameFigures(const std::string& scenario, int type, const char* mark)
    {
        DemoRoad inC;
        const DemoRoad::Figures c = inC.runIn("C.UTF-8", scenario, type);
        if (::testing::Test::HasFatalFailure())
            return c;
        DemoRoad inComma;
        const DemoRoad::Figures withCommas = inComma.runIn(comma, scenario, type);
        if (::testing::Test::HasFatalFailure())
            return withCommas;
        std::fprintf(stderr, "E2E-LOCALE-FIGURES %s C: %s\nE2E-LOCALE-FIGURES %s %s: %s\n", mark,
                     c.shown.join(' ').toUtf8().constData(), mark, comma.toUtf8().constData(),
                     withCommas.shown.join(' ').toUtf8().constData());
        EXPECT_EQ(c.result, 0);
        EXPECT_EQ(withCommas.result, 0);
        EXPECT_FALSE(c.shown.isEmpty()) << c.text.toStdString();
        EXPECT_EQ(withCommas.shown.join(' ').toStdString(), c.shown.join(' ').toStdString())
            << "C:\n"
            << c.text.toStdString() << "\n"
            << comma.toStdString() << ":\n"
            << withCommas.text.toStdString();
        EXPECT_EQ(withCommas.boxes, c.boxes);
        EXPECT_TRUE(withCommas.commaFiles.isEmpty()) << withCommas.commaFiles.join('\n').toStdString();
        EXPECT_TRUE(c.commaFiles.isEmpty()) << c.commaFiles.join('\n').toStdString();
        return withCommas;
    }

    QString comma;
};

// Refine inks on the demo: the first iteration measures the printed chart,
// not blank paper, and the second is printed and measured as in C.
TEST_F(WizardFlowsInADecimalCommaLocale, RefineInksGivesTheFiguresOfTheCLocale)
{
    // The pages show them in the user's form: 3,25 in German.
    const DemoRoad::Figures withCommas = expectTheSameFigures("demo-refine-inks", 1, "refine-inks");
    EXPECT_TRUE(withCommas.commaShown) << withCommas.text.toStdString();
}

// Check and recalibrate reads the sheets the proof server printed.
TEST_F(WizardFlowsInADecimalCommaLocale, CheckAndRecalibrateGivesTheFiguresOfTheCLocale)
{
    expectTheSameFigures("check-and-recalibrate", 2, "check-and-recalibrate");
}

// The inline dialog's cycles.
TEST_F(WizardFlowsInADecimalCommaLocale, InlineCheckAndRecalibrateGivesTheFiguresOfTheCLocale)
{
    expectTheSameFigures("inline-check", 3, "inline");
}

// A sheet measured before it was printed is still refused as blank paper, and
// the printed one then taken, as in C.
TEST_F(WizardFlowsInADecimalCommaLocale, AnUnprintedSheetIsRefusedAndThePrintedOneTakenAsInTheCLocale)
{
    const DemoRoad::Figures withCommas = expectTheSameFigures("unprinted-refine-inks", 1, "unprinted-refine-inks");
    EXPECT_TRUE(withCommas.firstMeasurePage.contains("The sheet reads as blank paper: the chart is not printed on it."))
        << withCommas.firstMeasurePage.toStdString();
}

// The calling program reads the settings file back as the run's result: a
// finished refinement whose file cannot be written back tells the user
// which file and why, and the run ends with a failure code, the file as the
// calling program wrote it.
TEST_F(WizardFlowsOnTheDemo, AFinishedRefinementWhoseSettingsFileCannotBeWrittenBackFails)
{
    const QString settings = writeDemoSettings(1);
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();
    file.close();
    QString err;
    e2e::WizardLog log({});
    int errorNumber = 0;
    {
        const e2e::UnwritableFile unwritable(settings);
        errorNumber = unwritable.errorNumber;
        log = run("demo-refine-inks", {settings}, {}, &err);
    }
    ASSERT_FALSE(log.pages.empty());
    EXPECT_EQ(log.pages.back().className, "RISummaryPage");
    EXPECT_TRUE(log.textsOf("RISummaryPage").contains("Congratulations!"))
        << log.textsOf("RISummaryPage").toStdString();
    // The program's result; the process ends with 255.
    EXPECT_EQ(log.result, -1);
    const QString told = "The settings file " + settings + " could not be written back ("
                         + QString::fromUtf8(std::strerror(errorNumber))
                         + "). It still holds what it held before this run, not the result of the run.";
    EXPECT_TRUE(err.contains("Result not written back: " + told)) << err.right(3000).toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), original);
}

// The road of a customer's job: the demo's PDF job names two designer
// colours and a varnish no ink book knows. The confirmation lists all three,
// the varnish as unregistered and disabled with the message that it will not
// be added; the page then holds the two designer colours, which are printed,
// measured and refined.
TEST_F(WizardFlowsOnTheDemo, RefineInksTakesTheSpotColoursOfTheDemosPdfJob)
{
    const QString job = home.path() + "/jobs/Demo Spot Job.pdf";
    ASSERT_TRUE(QFileInfo::exists(job));
    QString err;
    const e2e::WizardLog log = run("demo-job-inks", {writeDemoSettings(1)}, {{"E2E_DEMO_JOB", job}}, &err);
    EXPECT_EQ(log.result, 0);
    const QRegularExpression confirmation("E2E-JOB-CONFIRMATION (.*)");
    const QString told = confirmation.match(err).captured(1);
    EXPECT_TRUE(told.contains("The following inks were found in file '" + job + "':")) << told.toStdString();
    EXPECT_TRUE(told.contains("Unregistered inks, and inks that are part of the strategy's output, will not be added."))
        << told.toStdString();
    const QString rows = QRegularExpression("E2E-JOB-CONFIRMATION-ROWS (.*)").match(err).captured(1);
    EXPECT_EQ(rows, "Warm Sand | Designer Colours ; Bare Varnish | <Unregistered> | disabled ; Dusty Rose | Designer "
                    "Colours")
        << err.right(3000).toStdString();
    const QString chosen = log.textsOf("RISelectSpotColorsPage");
    EXPECT_TRUE(chosen.contains("Warm Sand") && chosen.contains("Dusty Rose")) << chosen.toStdString();
    EXPECT_FALSE(chosen.contains("Bare Varnish")) << chosen.toStdString();
    const std::vector<std::string> pages = {
        "RISelectProoferPage", "RISelectSpotColorsPage", "RIChoosePatchesPerInkPage",
        "RIPrintTargetPage",   "MeasurePageWizardPage",  "RIResultPage",
        "RISummaryPage"};
    EXPECT_EQ(log.classesVisited(), pages);
    EXPECT_FALSE(err.contains("No reference colour for ink")) << err.right(3000).toStdString();
    EXPECT_FALSE(err.contains("There was an error retrieving inks from the job.")) << err.right(3000).toStdString();
}

TEST_F(WizardFlowsOnTheDemo, RefineInksWithTheDemoStrategyBringsItsColoursCloser)
{
    const e2e::WizardLog log = run("demo-refine-inks", {writeDemoSettings(1)});
    EXPECT_EQ(log.result, 0);
    const std::vector<std::string> pages = {
        "RISelectProoferPage",   "RISelectSpotColorsPage", "RIChoosePatchesPerInkPage", "RIPrintTargetPage",
        "MeasurePageWizardPage", "RIResultPage",           "RIPrintTargetPage",         "MeasurePageWizardPage",
        "RIResultPage",          "RISummaryPage"};
    EXPECT_EQ(log.classesVisited(), pages);
    // Both demo proofers are listed with their set-up, neither with a failure
    // to read it: a proofer the demo never registered has no device id.
    const QString proofers = log.textsOf("RISelectProoferPage");
    for (const char* proofer : {"Sim Proofer 24", "Sim Proofer 6"}) {
        const QRegularExpressionMatch row =
            QRegularExpression(QString("row: ([^|]*\\b%1 ;[^|]*)").arg(QRegularExpression::escape(proofer)))
                .match(proofers);
        ASSERT_TRUE(row.hasMatch()) << proofer << "\n" << proofers.toStdString();
        EXPECT_FALSE(row.captured(1).contains("Error getting setup data")) << row.captured(1).toStdString();
        EXPECT_TRUE(row.captured(1).contains("Profiled on: ")) << row.captured(1).toStdString();
    }
    // The iteration files keep each field's own name.
    const QString logs = home.path() + "/logs/refine-inks";
    const QStringList runs = QDir(logs).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_EQ(runs.size(), 1) << runs.join(", ").toStdString();
    for (const char* iteration : {"Iteration0", "Iteration1"})
        expectFieldsUnderTheirOwnNames(logs + "/" + runs.first() + "/" + iteration + "/chart0.cgats");
    std::vector<double> averages;
    for (int iteration = 0; iteration < log.visits("RIResultPage"); ++iteration)
        averages.push_back(averageShown(log.textsOf("RIResultPage", iteration)));
    std::string line;
    for (double v : averages)
        line += " " + QString::number(v, 'f', 2).toStdString();
    std::fprintf(stderr, "E2E-RI-FIGURES Average delta E:%s\n", line.c_str());
    ASSERT_EQ(averages.size(), 2u);
    // The drifted proofer starts off target; the refinement brings both
    // colours closer, and the second result names the first's average.
    EXPECT_GT(averages[0], 1.0) << log.textsOf("RIResultPage").toStdString();
    // The first iteration measured the start recipes: its average is the
    // initial one.
    const QRegularExpressionMatch first =
        QRegularExpression("Total number of spot colors: \\| \\d+ \\| ([0-9.]+) \\| ([0-9.]+) \\| Initial average")
            .match(log.textsOf("RIResultPage", 0));
    ASSERT_TRUE(first.hasMatch()) << log.textsOf("RIResultPage", 0).toStdString();
    EXPECT_EQ(first.captured(1).toStdString(), first.captured(2).toStdString());
    EXPECT_LT(averages[1], averages[0]);
    EXPECT_TRUE(log.textsOf("RIResultPage", 1).contains(QString("| %1 (Iteration 1) |").arg(averages[0], 0, 'f', 2)))
        << log.textsOf("RIResultPage", 1).toStdString();
    for (const char* ink : {"Warm Sand", "Dusty Rose"}) {
        EXPECT_FALSE(inkState(log.textsOf("RIResultPage", 1), ink).isEmpty()) << ink;
        // The first iteration's figure is the start recipe's reading, the
        // second is within half a delta E of the colour.
        const std::vector<double> figures = inkFigures(log.textsOf("RIResultPage", 1), ink);
        ASSERT_EQ(figures.size(), 2u) << ink << "\n" << log.textsOf("RIResultPage", 1).toStdString();
        EXPECT_GT(figures[0], 1.0) << ink;
        EXPECT_LE(figures[1], 0.5) << ink;
        EXPECT_EQ(inkState(log.textsOf("RIResultPage", 1), ink), "On target") << ink;
    }
    const QString summary = log.textsOf("RISummaryPage");
    EXPECT_TRUE(summary.contains("The color strategy 'Demo strategy' has been updated.")) << summary.toStdString();
    // The demo's proofers were profiled when the demo was made.
    EXPECT_TRUE(log.boxes.filter("in the last two weeks").isEmpty()) << log.boxes.join('\n').toStdString();
    expectNoErrorLinesInTheLog();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 3 && std::strcmp(argv[1], kRunOption) == 0)
        return e2e::runDrivenProgram(argc, argv,
                                     [](const std::string& name) { e2e::installDriver(scenarioNamed(name)); });
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
