// The wizards' prints when the proof server is not there: stopped before the
// print, or gone while the job prints. The program runs on the demo as
// run.sh makes it, in a child process; the test, which runs the stand-in
// proof server, stops, ends and starts it again when the driven program asks
// for it through request files in the run's home. Each print's outcome is
// reported and checked: the error the user reads, the time it took, and a
// print that goes through once the server is back.
#include "tests/e2e/E2ESupport.h"
#include "tests/e2e/PrintFailureFlows.h"
#include "tests/e2e/WizardDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QWizard>
#include <QWizardPage>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kRunOption = "--wizard-run";
constexpr const char* kProofServerUser = "e2e-wizards";
constexpr const char* kProofServerDigest = "00112233445566778899aabbccddeeff";
constexpr int kChildLimitMs = 300000;
// The program's wait for a reply of the server, in runs that end the server
// during a job: longer than any run lasts, so a print that ends there ends
// because the program saw the connection go, never because it gave up
// waiting.
constexpr const char* kReplyWaitBeyondTheRun = "3000000";

// ---- Asking the test for the server, inside the program --------------------------

// Requests are files "server-request-<n>-<what>" in the run's home; the
// test answers each with "server-done-<n>" once it has done it.
class ServerRequests
{
public:
    void ask(const QString& what)
    {
        ++m_asked;
        QFile f(QDir::homePath() + QString("/server-request-%1-%2").arg(m_asked).arg(what));
        if (!f.open(QIODevice::WriteOnly))
            e2e::report("FAIL", "cannot ask for the server: " + f.fileName());
    }
    bool answered() const { return QFile::exists(QDir::homePath() + QString("/server-done-%1").arg(m_asked)); }

private:
    int m_asked = 0;
};

// The steps a print page goes through: a print, so that the page holds its
// workflow; the server stopped, a print; the server back, a print it is
// ended during; the server back, a print.
struct PrintRun
{
    enum Step {
        PrintFirst,
        AskStop,
        WaitStopped,
        PrintDown,
        AskStart,
        WaitStarted,
        AskHold,
        WaitHeld,
        PrintKilled,
        AskStartAgain,
        WaitStartedAgain,
        PrintBack,
        Leave,
        Left
    };
    int step = PrintFirst;
    bool printing = false;
    QElapsedTimer sinceClick;
    ServerRequests server;
    QString lastBox;
};

PrintRun& printRun()
{
    static PrintRun run;
    return run;
}

// Prints with the button of the text given at each print step; reports
// each print's end as E2E-PRINT-<what> <ms> | <last message box> | <texts>.
e2e::PageHandler printThroughServerFailures(std::function<QString(e2e::PageContext&)> buttonText)
{
    return [buttonText](e2e::PageContext& c) {
        PrintRun& r = printRun();
        if (c.ticks < 3)
            return;
        const QString button = buttonText(c);
        const auto startPrint = [&] {
            r.lastBox.clear();
            r.printing = true;
            r.sinceClick.start();
            if (!c.click(button)) {
                r.printing = false;
                e2e::report("FAIL", "no print button " + button + ": " + c.texts());
                r.step = PrintRun::Leave;
            }
        };
        if (r.printing) {
            // The print has ended once its button is offered again.
            QAbstractButton* b = c.button(button);
            if (!b || !b->isEnabled())
                return;
            r.printing = false;
            const char* what = r.step == PrintRun::PrintFirst    ? "FIRST"
                               : r.step == PrintRun::PrintDown   ? "DOWN"
                               : r.step == PrintRun::PrintKilled ? "KILLED"
                                                                 : "BACK";
            e2e::report((QString("PRINT-") + what).toUtf8().constData(),
                        QString::number(r.sinceClick.elapsed()) + " | " + r.lastBox + " | " + c.texts());
            ++r.step;
            return;
        }
        switch (r.step) {
        case PrintRun::AskStop:
            r.server.ask("stop");
            ++r.step;
            break;
        case PrintRun::WaitStopped:
        case PrintRun::WaitStarted:
        case PrintRun::WaitStartedAgain:
            if (r.server.answered())
                ++r.step;
            break;
        case PrintRun::PrintFirst:
        case PrintRun::PrintDown:
        case PrintRun::PrintBack: startPrint(); break;
        case PrintRun::AskStart:
        case PrintRun::AskStartAgain:
            r.server.ask("start");
            ++r.step;
            break;
        case PrintRun::AskHold:
            r.server.ask("hold");
            ++r.step;
            break;
        case PrintRun::WaitHeld:
            if (!r.server.answered())
                break;
            // The test ends the server once the job runs on it and the
            // program has taken its submission.
            r.server.ask("kill");
            ++r.step;
            startPrint();
            break;
        case PrintRun::Leave:
            r.step = PrintRun::Left;
            c.done = QMetaObject::invokeMethod(c.wizard, "reject", Qt::QueuedConnection);
            break;
        default: break;
        }
    };
}

std::function<QString(QMessageBox*)> keepLastBox()
{
    return [](QMessageBox* box) {
        printRun().lastBox = box->text();
        return QString();
    };
}

e2e::Scenario refineInksScenario()
{
    e2e::Scenario s;
    s.name = "print-failures-refine-inks";
    s.pageLimitTicks = 1500;
    s.pages["RISelectProoferPage"] = e2e::chooseFirstProofer;
    e2e::chooseTheDemosDesignerInks(s);
    s.pages["RIPrintTargetPage"] =
        printThroughServerFailures([](e2e::PageContext&) { return QString("Proof test chart"); });
    s.answerBox = keepLastBox();
    return s;
}

e2e::Scenario checkScenario()
{
    e2e::Scenario s;
    s.name = "print-failures-check";
    s.pageLimitTicks = 1500;
    // The print button reads as the page's title before its iteration.
    s.pages["CRPrintPage"] =
        printThroughServerFailures([](e2e::PageContext& c) { return c.page->title().section(':', 0, 0); });
    s.answerBox = keepLastBox();
    return s;
}

// The inline dialog: the server is stopped (or, with kill, ended once the
// job runs), the run started, and its end reported with the error box it
// showed, the bar's value and whether START is offered again
// (E2E-INLINE-END <ms> | <bar> | start <offered|greyed> | <box> | <status>).
e2e::Scenario inlineScenario(bool kill)
{
    e2e::Scenario s;
    s.name = kill ? "print-failures-inline-killed" : "print-failures-inline-down";
    s.answerBox = keepLastBox();
    s.dialogs["InlineCheckAndRecalibrateDialog"] = [kill](QWidget* dialog) {
        static int ticks = 0;
        static int step = 0;
        static QElapsedTimer sinceStart;
        PrintRun& r = printRun();
        ++ticks;
        if (ticks < 3)
            return;
        if (step == 0) {
            r.server.ask(kill ? "hold" : "stop");
            step = 1;
        }
        if (step == 1 && r.server.answered()) {
            sinceStart.start();
            if (!e2e::clickButtonIn(dialog, "Start"))
                e2e::report("FAIL", "the inline dialog cannot start: " + e2e::buttonsIn(dialog));
            step = kill ? 4 : 2;
            return;
        }
        QObject* label = dialog->findChild<QObject*>("STATUS");
        const QString status = label ? label->property("text").toString() : QString();
        if (step == 4) {
            // The job is held on the server, which says nothing of it: the
            // window says what it waits for (E2E-INLINE-WAITING <ms> | <bar>
            // | <status>), and the server is then ended during the job.
            // Until the job is submitted the window waits for the server
            // too; the job's own step is the one waited for here.
            const bool waiting = status.startsWith("Processing") && status.contains("(waiting for the proof server ");
            if (!waiting)
                return;
            auto* bar = dialog->findChild<QProgressBar*>();
            e2e::report("INLINE-WAITING", QString::number(sinceStart.elapsed()) + " | "
                                              + QString::number(bar ? bar->value() : -1) + " | " + status);
            r.server.ask("kill");
            step = 2;
            return;
        }
        if (step != 2)
            return;
        QWidget* stop = dialog->findChild<QWidget*>("STOP");
        const bool ended = stop && !stop->isEnabled()
                           && (status.contains("error", Qt::CaseInsensitive)
                               || status.contains("Close the window to finish", Qt::CaseInsensitive));
        if (!ended)
            return;
        auto* bar = dialog->findChild<QProgressBar*>();
        QWidget* start = dialog->findChild<QWidget*>("START");
        e2e::report("INLINE-END", QString::number(sinceStart.elapsed()) + " | "
                                      + QString::number(bar ? bar->value() : -1) + " | start "
                                      + (!start               ? "missing"
                                         : start->isEnabled() ? "offered"
                                                              : "greyed")
                                      + " | " + r.lastBox + " | " + status);
        step = 3;
        if (!e2e::clickButtonIn(dialog, "Close"))
            QMetaObject::invokeMethod(dialog, "close", Qt::QueuedConnection);
    };
    return s;
}

// A double-click on "Proof test chart", as the platform sends it: the first
// press and release start the print, the second press comes as a
// double-click while the print runs. Its end is reported as
// E2E-DOUBLE-CLICK-END <ms> | <last message box> | <texts>.
void sendMouse(QWidget* to, QEvent::Type type, Qt::MouseButtons buttons)
{
    if (!to)
        return;
    const QPointF at = QRectF(to->rect()).center();
    QMouseEvent e(type, at, to->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(to, &e);
}

e2e::Scenario doubleClickScenario()
{
    e2e::Scenario s;
    s.name = "print-double-click-refine-inks";
    s.pageLimitTicks = 1500;
    s.pages["RISelectProoferPage"] = e2e::chooseFirstProofer;
    e2e::chooseTheDemosDesignerInks(s);
    s.pages["RIPrintTargetPage"] = [](e2e::PageContext& c) {
        static int step = 0;
        static QElapsedTimer sinceClick;
        PrintRun& r = printRun();
        const QString print = "Proof test chart";
        if (c.ticks < 3)
            return;
        if (step == 0) {
            QPointer<QAbstractButton> button = c.button(print);
            if (!button || !button->isEnabled())
                return;
            e2e::report("DOUBLE-CLICK", print);
            r.lastBox.clear();
            sinceClick.start();
            step = 1;
            // The first click starts the print and returns once it ends, so
            // the second comes from a timer that fires while it runs.
            QTimer::singleShot(0, [button] {
                sendMouse(button, QEvent::MouseButtonPress, Qt::LeftButton);
                sendMouse(button, QEvent::MouseButtonRelease, Qt::NoButton);
            });
            QTimer::singleShot(1, [button] {
                if (button)
                    e2e::report("SECOND-CLICK-ON", button->text());
                sendMouse(button, QEvent::MouseButtonDblClick, Qt::LeftButton);
                sendMouse(button, QEvent::MouseButtonRelease, Qt::NoButton);
            });
            return;
        }
        if (step != 1)
            return;
        QAbstractButton* b = c.button(print);
        const bool ended = b && b->isEnabled();
        if (!ended)
            return;
        e2e::report("DOUBLE-CLICK-END", QString::number(sinceClick.elapsed()) + " | " + r.lastBox + " | " + c.texts());
        step = 2;
        c.done = QMetaObject::invokeMethod(c.wizard, "reject", Qt::QueuedConnection);
    };
    s.answerBox = keepLastBox();
    return s;
}

// Check and recalibrate from the settings file: the proof server is
// stopped while the instrument's calibration dialog is up; the dialog then
// goes on, and the program says what it found.
e2e::Scenario serverGoneDuringCalibrationScenario()
{
    e2e::Scenario s;
    s.name = "server-gone-during-calibration";
    s.answerBox = keepLastBox();
    s.dialogs["DetectSpectroDialog"] = [](QWidget* dialog) {
        static int step = 0;
        PrintRun& r = printRun();
        if (step == 0) {
            e2e::report("CALIBRATION-DIALOG", dialog->windowTitle());
            r.server.ask("stop");
            step = 1;
            return;
        }
        if (step == 1 && !r.server.answered())
            return;
        step = 2;
        e2e::clickButtonIn(dialog, "Next");
    };
    return s;
}

// ---- The test side ----------------------------------------------------------------

// The fields of a reported line "E2E-<what> <ms> | <field> | ...", the
// last of them the rest of the line.
QStringList reported(const QString& err, const QString& what, int fields)
{
    const QRegularExpressionMatch m =
        QRegularExpression("^E2E-" + what + " (.*)$", QRegularExpression::MultilineOption).match(err);
    if (!m.hasMatch())
        return {};
    const QStringList parts = m.captured(1).split(" | ");
    if (parts.size() < fields)
        return parts;
    return parts.mid(0, fields - 1) << parts.mid(fields - 1).join(" | ");
}

class PrintFailureFlows : public e2e::DrivenRunTest
{
protected:
    PrintFailureFlows() : DrivenRunTest(kRunOption, kChildLimitMs, kProofServerUser, kProofServerDigest) {}
    void SetUp() override
    {
        DrivenRunTest::SetUp();
        home.setAutoRemove(!qEnvironmentVariableIsSet("E2E_KEEP_HOME"));
        // Jobs that last a second or so, so the server can be ended while
        // one prints.
        proofServerStep = std::chrono::milliseconds(100);
        ASSERT_NO_FATAL_FAILURE(startTheDemoAsRunShDoes());
        m_port = proofServer->port();
    }
    void TearDown() override
    {
        stopAnswering();
        DrivenRunTest::TearDown();
    }

    // Answers the program's requests while it runs, on a thread of its own:
    // this one waits for the program.
    void startAnswering()
    {
        // Each run numbers its requests from 1.
        for (const QString& old : QDir(home.path()).entryList({"server-request-*", "server-done-*"}, QDir::Files))
            QFile::remove(home.path() + "/" + old);
        m_jobRunningWhenEnded = false;
        m_answering = true;
        m_answerer = std::thread([this] {
            int next = 1;
            while (m_answering) {
                const QStringList asked =
                    QDir(home.path()).entryList({QString("server-request-%1-*").arg(next)}, QDir::Files);
                if (asked.isEmpty()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    continue;
                }
                const QString what = asked.first().section('-', 3);
                if (what == "stop")
                    stopServer();
                else if (what == "start")
                    startServerAgain();
                else if (what == "hold")
                    holdJobs();
                else if (what == "kill")
                    endServerWhileAJobRuns();
                QFile done(home.path() + QString("/server-done-%1").arg(next));
                done.open(QIODevice::WriteOnly);
                ++next;
            }
        });
    }
    void stopAnswering()
    {
        m_answering = false;
        if (m_answerer.joinable())
            m_answerer.join();
    }

    void stopServer()
    {
        if (proofServer)
            proofServer->stop();
    }
    // Back on its address, with the demo store, as a user starts it again.
    void startServerAgain()
    {
        stopServer();
        proofsim::ServerConfig c = proofServerConfig;
        c.port = m_port;
        try {
            proofServer = std::make_unique<proofsim::ProofServer>(c);
            proofServer->start();
            proofServer->seedFile(std::string(ZQ_SOURCE_DIR) + "/../Peers/ProofServer/data/demo-store.tsv");
        } catch (const std::exception& e) {
            std::lock_guard<std::mutex> g(m_lock);
            m_problems.push_back(std::string("the server did not start again: ") + e.what());
        }
    }
    // Jobs advance no more, until the server is started again; the print
    // that follows is the one it is ended during.
    void holdJobs()
    {
        proofServer->setManualJobs(true);
        const std::vector<int32_t> before = proofServer->ticketIds(3);
        m_jobsBeforeTheHold = std::set<int32_t>(before.begin(), before.end());
    }
    // Whether the program has turned on the reports of this job, which it
    // does once the server has answered its submission.
    bool reportsTurnedOn(int32_t job) const
    {
        const std::string enabled = "notify.enable 3 " + std::to_string(job) + " ";
        for (const std::string& line : proofServer->journal())
            if (line.rfind(enabled, 0) == 0)
                return true;
        return false;
    }
    // Ends the server while a job runs on it, once the program has its
    // reply to the submission. Its jobs are held (asked for by "hold" before
    // the print), so the job runs until the server ends however slow the
    // program is to take the reply.
    void endServerWhileAJobRuns()
    {
        while (m_answering) {
            for (int32_t id : proofServer->ticketIds(3))
                if (!m_jobsBeforeTheHold.count(id) && proofServer->jobRunning(id) && reportsTurnedOn(id)) {
                    {
                        std::lock_guard<std::mutex> g(m_lock);
                        m_jobRunningWhenEnded = proofServer->jobRunning(id);
                    }
                    stopServer();
                    return;
                }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::lock_guard<std::mutex> g(m_lock);
        m_problems.push_back("no job ran on the server with its reports turned on");
        stopServer();
    }

    // Runs the flow with the requests answered; what went wrong on the
    // test's side fails the test.
    QString runAnswered(const std::string& name, int type, const std::map<QString, QString>& environment = {})
    {
        startAnswering();
        QString err;
        run(name, {writeDemoSettings(type)}, environment, &err);
        stopAnswering();
        std::lock_guard<std::mutex> g(m_lock);
        for (const auto& p : m_problems)
            ADD_FAILURE() << p;
        m_problems.clear();
        return err;
    }

    // The prints of a print page: one sent; then one refused while the
    // server is away, one ended with a word of it when it goes during the
    // job, and one sent once it is back.
    void expectThePrintsOfAPage(const QString& err)
    {
        const QString name = proofServerName();
        const QStringList first = reported(err, "PRINT-FIRST", 3);
        ASSERT_EQ(first.size(), 3) << err.right(3000).toStdString();
        EXPECT_TRUE(first[2].contains("Chart successfully sent to proofer.")) << first[2].toStdString();
        const QString unreachable =
            QString("The proof server %1 cannot be reached. Check that it is running, then print again.").arg(name);
        const QStringList down = reported(err, "PRINT-DOWN", 3);
        ASSERT_EQ(down.size(), 3) << err.right(3000).toStdString();
        std::fprintf(stderr, "E2E-FIGURES server down: %s ms, \"%s\"\n", down[0].toUtf8().constData(),
                     down[1].toUtf8().constData());
        EXPECT_EQ(down[1], unreachable);
        EXPECT_FALSE(down[2].contains("Chart successfully sent to proofer.")) << down[2].toStdString();

        const QStringList killed = reported(err, "PRINT-KILLED", 3);
        ASSERT_EQ(killed.size(), 3) << err.right(3000).toStdString();
        std::fprintf(stderr, "E2E-FIGURES server ended during the job: %s ms, \"%s\"\n", killed[0].toUtf8().constData(),
                     killed[1].toUtf8().constData());
        {
            std::lock_guard<std::mutex> g(m_lock);
            EXPECT_TRUE(m_jobRunningWhenEnded) << "the job had ended before the server";
        }
        // The print ended, told as lost, in a run whose program waits for a
        // reply longer than the run lasts: it saw the connection go.
        EXPECT_EQ(killed[1], QString("The connection to the proof server %1 was lost while the chart was printing. "
                                     "Check that the server is running, then print again.")
                                 .arg(name));
        EXPECT_FALSE(killed[2].contains("Chart successfully sent to proofer.")) << killed[2].toStdString();
        EXPECT_FALSE(killed[2].contains("Processing")) << killed[2].toStdString();

        const QStringList back = reported(err, "PRINT-BACK", 3);
        ASSERT_EQ(back.size(), 3) << err.right(3000).toStdString();
        std::fprintf(stderr, "E2E-FIGURES server back: %s ms, \"%s\"\n", back[0].toUtf8().constData(),
                     back[2].toUtf8().constData());
        EXPECT_EQ(back[1], QString());
        EXPECT_TRUE(back[2].contains("Chart successfully sent to proofer.")) << back[2].toStdString();
    }

    uint16_t m_port = 0;
    std::thread m_answerer;
    std::atomic<bool> m_answering{false};
    std::mutex m_lock;
    std::vector<std::string> m_problems;
    bool m_jobRunningWhenEnded = false;
    std::set<int32_t> m_jobsBeforeTheHold;
};

TEST_F(PrintFailureFlows, RefineInksTellsOfAServerThatIsAwayOrGoesAndPrintsOnceItIsBack)
{
    expectThePrintsOfAPage(
        runAnswered("print-failures-refine-inks", 1, {{"COMPANEL_TIMEOUT_MS", kReplyWaitBeyondTheRun}}));
}

TEST_F(PrintFailureFlows, CheckAndRecalibrateTellsOfAServerThatIsAwayOrGoesAndPrintsOnceItIsBack)
{
    expectThePrintsOfAPage(runAnswered("print-failures-check", 2, {{"COMPANEL_TIMEOUT_MS", kReplyWaitBeyondTheRun}}));
}

// The inline dialog runs a program of its own each time: the server
// stopped before its start, then ended during its first job; once it is
// back, the next run prints and measures to its outcome.
TEST_F(PrintFailureFlows, TheInlineDialogTellsOfAServerThatIsAwayOrGoesAndRunsOnceItIsBack)
{
    const QString name = proofServerName();
    QString err = runAnswered("print-failures-inline-down", 3);
    QStringList end = reported(err, "INLINE-END", 5);
    ASSERT_EQ(end.size(), 5) << err.right(3000).toStdString();
    std::fprintf(stderr, "E2E-FIGURES inline, server down: %s ms, bar %s, \"%s\"\n", end[0].toUtf8().constData(),
                 end[1].toUtf8().constData(), end[3].toUtf8().constData());
    // A run ends the window's use: the user is told to close it and start
    // the check again, never to print again.
    EXPECT_EQ(end[2], "start greyed");
    EXPECT_EQ(end[3].toStdString(), QString("Recalibration error: The proof server %1 cannot be reached. Close the "
                                            "window, and once the server is running, start the check and "
                                            "recalibration again.")
                                        .arg(name)
                                        .toStdString());
    EXPECT_EQ(end[1], "0");

    // Each run is a program of its own: the server is started again as the
    // next run.sh starts it.
    ASSERT_NO_FATAL_FAILURE(restartProofServer());
    err = runAnswered("print-failures-inline-killed", 3, {{"COMPANEL_TIMEOUT_MS", kReplyWaitBeyondTheRun}});
    end = reported(err, "INLINE-END", 5);
    ASSERT_EQ(end.size(), 5) << err.right(3000).toStdString();
    std::fprintf(stderr, "E2E-FIGURES inline, server ended during the job: %s ms, bar %s, \"%s\"\n",
                 end[0].toUtf8().constData(), end[1].toUtf8().constData(), end[3].toUtf8().constData());
    // While the held job is silent, the window says that it waits, and for
    // which server, over the step it waits in.
    const QStringList waiting = reported(err, "INLINE-WAITING", 3);
    ASSERT_EQ(waiting.size(), 3) << err.right(3000).toStdString();
    std::fprintf(stderr, "E2E-FIGURES inline, job held on the server: waiting told after %s ms, bar %s, \"%s\"\n",
                 waiting[0].toUtf8().constData(), waiting[1].toUtf8().constData(), waiting[2].toUtf8().constData());
    EXPECT_EQ(waiting[2], QString("Processing... (waiting for the proof server %1)").arg(name));
    {
        std::lock_guard<std::mutex> g(m_lock);
        EXPECT_TRUE(m_jobRunningWhenEnded) << "the job had ended before the server";
    }
    EXPECT_EQ(end[2], "start greyed");
    EXPECT_EQ(end[3].toStdString(), QString("Recalibration error: The connection to the proof server %1 was lost "
                                            "while the chart was printing. Close the window, and once the server is "
                                            "running, start the check and recalibration again.")
                                        .arg(name)
                                        .toStdString());
    EXPECT_EQ(end[1], "0");

    ASSERT_NO_FATAL_FAILURE(restartProofServer());
    err = runAnswered("inline-check", 3);
    const QRegularExpressionMatch outcome =
        QRegularExpression("^E2E-DIALOG-STATUS (.*)$", QRegularExpression::MultilineOption).match(err);
    ASSERT_TRUE(outcome.hasMatch()) << err.right(3000).toStdString();
    EXPECT_EQ(outcome.captured(1), "Recalibration complete. Close the window to finish.");
}

// A double-click on the print button prints the chart once: the second
// click does not cancel the print the first one started.
TEST_F(PrintFailureFlows, ADoubleClickOnProofTestChartPrintsTheChart)
{
    const QString err = runAnswered("print-double-click-refine-inks", 1);
    ASSERT_TRUE(err.contains("E2E-SECOND-CLICK-ON Cancel")) << err.right(3000).toStdString();
    const QStringList end = reported(err, "DOUBLE-CLICK-END", 3);
    ASSERT_EQ(end.size(), 3) << err.right(3000).toStdString();
    EXPECT_EQ(end[1], QString());
    EXPECT_TRUE(end[2].contains("Chart successfully sent to proofer.")) << end[2].toStdString();
    EXPECT_FALSE(end[2].contains("Proofing was cancelled.")) << end[2].toStdString();
}

// The proof server stopped while a wizard waits for the instrument's
// calibration: the program says the server cannot be reached, not that the
// proofer is disabled (check and recalibrate), and opens no refine-inks
// wizard on an empty list of proofers.
TEST_F(PrintFailureFlows, AServerGoneDuringTheCalibrationIsNamedAsUnreachable)
{
    const struct
    {
        int type;
        const char* says;
    } cases[] = {
        {2, "The proof server %1 cannot be reached, so the proofer's state cannot be read. Check that the server is "
            "running, then start the check and recalibration again."},
        {1, "The proof server %1 cannot be reached, so its proofers cannot be listed. Check that the server is "
            "running, then start the refinement of the inks again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        if (c.type != cases[0].type)
            ASSERT_NO_FATAL_FAILURE(restartProofServer());
        const QString err = runAnswered("server-gone-during-calibration", c.type);
        ASSERT_TRUE(err.contains("E2E-CALIBRATION-DIALOG")) << err.right(3000).toStdString();
        EXPECT_FALSE(err.contains("is currently disabled")) << err.right(3000).toStdString();
        EXPECT_FALSE(err.contains("E2E-PAGE")) << "no wizard page: " << err.right(3000).toStdString();
        EXPECT_TRUE(err.contains(QString(c.says).arg(proofServerName()))) << err.right(3000).toStdString();
    }
}

} // namespace

namespace e2e {

bool printFailureScenario(const std::string& name, Scenario* out)
{
    if (name == "print-failures-refine-inks")
        *out = refineInksScenario();
    else if (name == "print-failures-check")
        *out = checkScenario();
    else if (name == "print-failures-inline-down")
        *out = inlineScenario(false);
    else if (name == "print-failures-inline-killed")
        *out = inlineScenario(true);
    else if (name == "print-double-click-refine-inks")
        *out = doubleClickScenario();
    else if (name == "server-gone-during-calibration")
        *out = serverGoneDuringCalibrationScenario();
    else
        return false;
    return true;
}

} // namespace e2e
