// Temporary workflows and chart printing against the simulated proof
// server: charts made by the chart generator, printed page by page through
// a temporary workflow, and measured by the server's simulated proofer.
#include "Controller/VynWorkflow.h"

#include "ProofingTestSupport.h"

#include "AppServices/OffGuiThread.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "Controller/VynConnectControl.h"
#include "Models/VynJob.h"
#include "Imported/PrintWorld/PrintWorld.h"
#include "Imported/HueCoreShared/CgatsCharts.h"
#include "Models/DevicePreferencesModel.h"
#include "Models/VynConnectionModel.h"
#include "vynconnect/VynConnect.h"

#define VYNCHART_CPP_LINKAGE
#include "RirAreviLib/VynChartInterface.h"

#include <boost/make_shared.hpp>
#include <QCoreApplication>
#include <QTimer>
#include <boost/signals2/connection.hpp>

#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace ProofingTest;

// A CGATS reference of CMYK patches in percent.
std::string writeReference(const fs::path& path, int patches)
{
    std::ostringstream s;
    s << "CGATS.17\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\nEND_DATA_FORMAT\n"
      << "NUMBER_OF_SETS " << patches << "\nBEGIN_DATA\n";
    for (int i = 0; i < patches; ++i)
        s << i + 1 << ' ' << 20 * (1 + i % 4) << ' ' << 20 * (1 + (i / 4) % 4) << ' ' << 10 * (i % 3) << ' '
          << (i % 5 == 0 ? 40 : 0) << '\n';
    s << "END_DATA\n";
    std::ofstream(path) << s.str();
    return path.string();
}

// A chart page made by the chart generator from the reference.
std::string makeChart(const fs::path& folder, const std::string& name, const std::string& reference)
{
    const std::string out = (folder / name).string();
    int rows = 0, columns = 0;
    EXPECT_EQ(createChart(IdDTP41, out.c_str(), reference.c_str(), 100, 50, 0, &rows, &columns, nullptr, ColorModeCMYK),
              1);
    return out;
}

class VynWorkflowTest : public ProofServerJobTest
{
protected:
    boost::shared_ptr<VynWorkflow> temporaryWorkflow(const std::string& device)
    {
        return VynConnectControl::makeTemporaryWorkflow(VynConnectionModel::instance(), device,
                                                        DeviceWorkflowSettings());
    }
    // Prints on a worker, as the print pages do, while this (the GUI)
    // thread handles the announcements of the jobs' ends.
    bool printOnWorker(const boost::shared_ptr<VynWorkflow>& workflow, const std::vector<std::string>& files,
                       Progress& parent, std::vector<PrintChartReference>* references, std::string& error)
    {
        auto prefs = boost::make_shared<ProoferPreferencesModel>(false, 0, false, 1, 0.0);
        std::atomic<bool> done{false};
        bool printed = false;
        std::thread worker([&] {
            printed = VynWorkflow::printChartJobs(workflow, files, prefs, &error, &parent, references);
            done = true;
        });
        for (int i = 0; i < 6000 && !done; ++i) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        worker.join();
        return printed;
    }
};

TEST_F(VynWorkflowTest, ATemporaryWorkflowCarriesTheDeviceSettingsUntilItIsReleased)
{
    startServer(fs::path(ZQ_SOURCE_DIR "/../Peers/ProofServer/data/demo-store.tsv"));
    DeviceWorkflowSettings settings;
    settings.noise = 3;
    settings.missingDots = 2;
    settings.firstPrintableDot = 5;
    settings.speedFactor = 4;
    settings.bidirectional = true;
    auto workflow =
        VynConnectControl::makeTemporaryWorkflow(VynConnectionModel::instance(), "Sim Proofer 24", settings);
    ASSERT_TRUE(workflow);
    const std::string name = workflow->name();
    EXPECT_EQ(name, "Sim Proofer 24-VantrelInternal");
    const std::string s = server->name();
    int v = -1;
    // clang-format off
    const std::pair<int (*)(const char*, int*, const char*), int> reads[] = {
        {&VynConnect_getNoise, 3}, {&VynConnect_getMissingDots, 2}, {&VynConnect_getFirstPrintableDot, 5},
        {&VynConnect_getSpeedFactor, 4}, {&VynConnect_getBidirectional, 1},
    };
    // clang-format on
    for (const auto& [read, expected] : reads) {
        ASSERT_EQ(read(name.c_str(), &v, s.c_str()), 1);
        EXPECT_EQ(v, expected);
    }
    EXPECT_EQ(workflow->state(), 0);
    // Released on the GUI thread: deleted by a worker.
    workflow.reset();
    ASSERT_TRUE(waitForOffGuiWork(std::chrono::seconds(60)));
    EXPECT_LT(VynConnect_getWorkflowID(name.c_str(), s.c_str()), 0);

    EXPECT_FALSE(VynConnectControl::makeTemporaryWorkflow(VynConnectionModelPtr(), "Sim Proofer 24", settings));
    EXPECT_FALSE(temporaryWorkflow("No Such Device"));
}

TEST_F(VynWorkflowTest, PrintsEachPageOnItsShareAndKeepsTheCallersCharts)
{
    // Jobs slow enough for their reports to be turned on before they print,
    // so that every page shows its texts.
    startServer(fs::path(ZQ_SOURCE_DIR "/../Peers/ProofServer/data/demo-store.tsv"), std::chrono::milliseconds(30));
    const std::string reference = writeReference(server->root() / "reference.it8", 12);
    std::vector<std::string> files;
    for (int i = 0; i < 3; ++i)
        files.push_back(makeChart(charts, "page" + std::to_string(i) + ".tif", reference));
    auto workflow = temporaryWorkflow("Sim Proofer 24");
    ASSERT_TRUE(workflow);

    Progress parent;
    parent.setValue(40);
    std::vector<double> values;
    std::vector<std::string> texts;
    boost::signals2::scoped_connection v = parent.connectValueSet([&](double x) { values.push_back(x); });
    boost::signals2::scoped_connection t = parent.connectTextSet([&](const std::string& x) { texts.push_back(x); });
    std::string error;
    auto prefs = boost::make_shared<ProoferPreferencesModel>(false, 0, false, 1, 0.0);
    // On the GUI thread: the wait keeps this thread's events going.
    ASSERT_TRUE(VynWorkflow::printChartJobs(workflow, files, prefs, &error, &parent, nullptr)) << error;
    EXPECT_DOUBLE_EQ(parent.value(), 100.0);
    // Each page ends on its share: 60, 80 and 100.
    for (double end : {60.0, 80.0, 100.0})
        EXPECT_NE(std::find(values.begin(), values.end(), end), values.end()) << end;
    for (int page = 1; page <= 3; ++page) {
        const auto p = std::to_string(page);
        EXPECT_NE(std::find(texts.begin(), texts.end(), localizeReplace1("PRINTING PAGE %1...", {"%1", p}, "")),
                  texts.end())
            << page;
    }
    // The caller's charts stay; the jobs' copies are gone once their proof
    // threads have cleaned up (after announcing the end).
    ASSERT_TRUE(VynJob::waitForThreads(std::chrono::seconds(60)));
    for (const auto& f : files)
        EXPECT_TRUE(fs::exists(f)) << f;
    size_t left = 0;
    for (const auto& e : fs::directory_iterator(charts))
        left += e.path().filename().string().find(".job-") != std::string::npos;
    EXPECT_EQ(left, 0u);
}

// A server that writes the preview at once and puts the sheet on paper a
// while later, as a real proofer does.
TEST_F(VynWorkflowTest, AChartToBeMeasuredIsDoneOnlyOnceItsSheetIsPrinted)
{
    startServer(fs::path(ZQ_SOURCE_DIR "/../Peers/ProofServer/data/demo-store.tsv"), std::chrono::milliseconds(150));
    // The chart's reference beside it, as the print pages write it.
    const std::string reference = writeReference(charts / "check.it8", 12);
    const std::string chart = makeChart(charts, "check.tif", reference);
    auto workflow = temporaryWorkflow("Sim Proofer 24");
    ASSERT_TRUE(workflow);
    // The sheets the proofer has put on paper, in a print world of this test.
    const fs::path world = server->root() / "world";
    printworld::setFolder(world.string());
    const auto sheets = [&] {
        size_t n = 0;
        std::error_code ec;
        for (fs::recursive_directory_iterator e(world / "sheets", ec), end; !ec && e != end; e.increment(ec))
            n += e->path().extension() == ".sheet";
        return n;
    };
    // The wizards' own settings: preview made, go on after the preview.
    const auto wizardPreferences = boost::make_shared<ProoferPreferencesModel>(true, 2, true, 0, 7.5);
    const auto waiting = VynWorkflow::preferencesForMeasuredChart(wizardPreferences);
    EXPECT_EQ(waiting->resumeCondition(), 1);
    EXPECT_EQ(waiting->underprint(), true);
    EXPECT_EQ(waiting->rotation(), 2);
    EXPECT_EQ(waiting->generatePreview(), true);
    EXPECT_DOUBLE_EQ(waiting->verticalMargin(), 7.5);
    EXPECT_EQ(wizardPreferences->resumeCondition(), 0) << "the wizard's own settings stay";
    EXPECT_EQ(VynWorkflow::preferencesForMeasuredChart(nullptr)->resumeCondition(), 1);

    Progress parent;
    parent.setValue(40);
    std::vector<std::string> texts;
    boost::signals2::scoped_connection t = parent.connectTextSet([&](const std::string& x) { texts.push_back(x); });
    std::string error;
    ASSERT_TRUE(VynWorkflow::printChartJobs(workflow, {chart}, waiting, &error, &parent, nullptr)) << error;
    // Done means on paper: the sheet is there, and the print showed progress.
    EXPECT_EQ(sheets(), 1u);
    EXPECT_NE(std::find(texts.begin(), texts.end(), localize("PRINTING...", "")), texts.end());
    EXPECT_DOUBLE_EQ(parent.value(), 100.0);
    printworld::setFolder(std::string());
}

TEST_F(VynWorkflowTest, MeasuresThePagesThatHaveAReference)
{
    startServer(fs::path(ZQ_SOURCE_DIR "/../vyninlinemeasurement/tests/data/store.tsv"));
    const std::string reference = writeReference(server->root() / "reference.it8", 12);
    const std::vector<std::string> files = {makeChart(charts, "measured.tif", reference),
                                            makeChart(charts, "plain.tif", reference)};
    auto workflow = temporaryWorkflow("Proofer Epson");
    ASSERT_TRUE(workflow);
    // One reference for two pages: the second is printed without feedback.
    std::vector<PrintChartReference> references(1);
    references[0].referenceFile = reference;
    Progress parent;
    std::string error;
    ASSERT_TRUE(printOnWorker(workflow, files, parent, &references, error)) << error;
    ASSERT_EQ(references.size(), 1u);
    ASSERT_TRUE(references[0].measured);
    EXPECT_EQ(TCMS_CGATSGetNrSamples(references[0].measured.get()), 12);
    std::vector<double> lab;
    ASSERT_EQ(TCMS_CGATSGetLabList(references[0].measured.get(), lab), 0);
    ASSERT_EQ(lab.size(), 36u);
    for (size_t i = 0; i < lab.size(); i += 3) {
        EXPECT_GT(lab[i], 0.0);
        EXPECT_LE(lab[i], 100.0);
    }
    // The device values are the reference's.
    std::vector<double> measuredSamples, referenceSamples;
    TCGATS* ref = TCMS_CGATSLoad(reference.c_str());
    ASSERT_NE(ref, nullptr);
    TCMS_CGATSGetSampleList(ref, referenceSamples);
    TCMS_CGATSKill(ref);
    TCMS_CGATSGetSampleList(references[0].measured.get(), measuredSamples);
    EXPECT_EQ(measuredSamples, referenceSamples);
}

TEST_F(VynWorkflowTest, APageWhoseReferenceCannotBeReadStopsThePrinting)
{
    startServer(fs::path(ZQ_SOURCE_DIR "/../vyninlinemeasurement/tests/data/store.tsv"));
    const std::string good = writeReference(server->root() / "reference.it8", 6);
    const std::string chart = makeChart(charts, "page.tif", good);
    const std::string bad = (server->root() / "bad.it8").string();
    std::ofstream(bad) << "not a chart\n";
    auto workflow = temporaryWorkflow("Proofer Epson");
    ASSERT_TRUE(workflow);
    std::vector<PrintChartReference> references(1);
    references[0].referenceFile = bad;
    Progress parent;
    std::string error;
    auto prefs = boost::make_shared<ProoferPreferencesModel>(false, 0, false, 1, 0.0);
    EXPECT_FALSE(VynWorkflow::printChartJobs(workflow, {chart}, prefs, &error, &parent, &references));
    EXPECT_FALSE(references[0].measured);
    EXPECT_TRUE(fs::exists(chart));
}

TEST_F(VynWorkflowTest, AJobTicketThatCannotBeMadeStopsThePrinting)
{
    startServer(fs::path(ZQ_SOURCE_DIR "/../Peers/ProofServer/data/demo-store.tsv"));
    auto workflow = temporaryWorkflow("Sim Proofer 24");
    ASSERT_TRUE(workflow);
    const std::string chart = (charts / "page.tif").string();
    std::ofstream(chart) << "II*";
    // The workflow went from the server behind the program's back.
    ASSERT_NE(VynConnect_deleteWorkflow(workflow->name().c_str(), server->name().c_str()), 0);
    Progress parent;
    std::string error = "unchanged";
    auto prefs = boost::make_shared<ProoferPreferencesModel>(false, 0, false, 1, 0.0);
    EXPECT_FALSE(VynWorkflow::printChartJobs(workflow, {chart}, prefs, &error, &parent, nullptr));
    // The user is told which server refused the job.
    EXPECT_EQ(error, localizeReplace1("THE PROOF SERVER %1 DID NOT ACCEPT THE PRINT JOB.", {"%1", server->name()}, ""));
    // The ticket was asked for the job's copy of the chart.
    const std::string prefix = "VynWorkflow - Could not create job for file " + (charts / "page.job-").string();
    const std::string suffix = ".tif on workflow" + workflow->name() + "\n";
    const auto errors = log->errors();
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
        return e.rfind(prefix, 0) == 0 && e.size() > suffix.size()
               && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0;
    }));
    EXPECT_TRUE(log->hasError("VynWorkflow - Could not obtain job handle for job -1\n"));
    EXPECT_TRUE(fs::exists(chart));
    EXPECT_EQ(std::distance(fs::directory_iterator(charts), fs::directory_iterator()), 1);

    // A chart file that is not there is reported, not printed.
    EXPECT_FALSE(
        VynWorkflow::printChartJobs(workflow, {(charts / "missing.tif").string()}, prefs, &error, &parent, nullptr));
    EXPECT_TRUE(log->hasError("VynWorkflow - Could not copy chart file " + (charts / "missing.tif").string()
                              + " for printing\n"));
}

// No workflow for a print: a server that answers but makes none for the
// device says so in its own words; one that went away is named as such.
TEST_F(VynWorkflowTest, APrintWithoutAWorkflowSaysWhetherTheServerAnswered)
{
    startServer(fs::path(ZQ_SOURCE_DIR "/../Peers/ProofServer/data/demo-store.tsv"));
    const std::string name = server->name();
    EXPECT_FALSE(temporaryWorkflow("No Such Device"));
    EXPECT_EQ(VynWorkflow::noWorkflowText(name), "Could not create temporary workflow");
    server->stop();
    const std::string unreachable = localizeReplace1("THE PROOF SERVER %1 CANNOT BE REACHED.", {"%1", name}, "");
    for (int i = 0; i < 6000 && VynWorkflow::noWorkflowText(name) != unreachable; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(temporaryWorkflow("Sim Proofer 24"));
    EXPECT_EQ(VynWorkflow::noWorkflowText(name), unreachable);
}

// A server that went away is named to the user as one that cannot be
// reached; once it is back on its address, the next workflow is made over a
// new connection and prints.
TEST_F(VynWorkflowTest, AServerThatWentAwayIsNamedAsUnreachableAndReachedAgainOnceBack)
{
    startServer(fs::path(ZQ_SOURCE_DIR "/../Peers/ProofServer/data/demo-store.tsv"));
    auto workflow = temporaryWorkflow("Sim Proofer 24");
    ASSERT_TRUE(workflow);
    const std::string chart = (charts / "page.tif").string();
    std::ofstream(chart) << "II*";
    const std::string name = server->name();
    const uint16_t port = server->port();
    server->stop();
    // The connection learns of the server's end a moment later.
    const std::string unreachable = localizeReplace1("THE PROOF SERVER %1 CANNOT BE REACHED.", {"%1", name}, "");
    for (int i = 0; i < 6000 && VynWorkflow::failureText(name, "ERROR PRINTING CHART") != unreachable; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(VynWorkflow::failureText(name, "ERROR PRINTING CHART"), unreachable);
    Progress parent;
    std::string error;
    auto prefs = boost::make_shared<ProoferPreferencesModel>(false, 0, false, 1, 0.0);
    EXPECT_FALSE(VynWorkflow::printChartJobs(workflow, {chart}, prefs, &error, &parent, nullptr));
    EXPECT_EQ(error, unreachable);
    EXPECT_FALSE(temporaryWorkflow("Sim Proofer 24"));
    workflow.reset();

    server = std::make_unique<ProofServerPeer>(port);
    ASSERT_EQ(server->name(), name);
    auto again = temporaryWorkflow("Sim Proofer 24");
    ASSERT_TRUE(again);
    // The first server's root went with it.
    charts = server->root() / "charts";
    fs::create_directories(charts);
    const std::string chartAgain = (charts / "page.tif").string();
    std::ofstream(chartAgain) << "II*";
    error.clear();
    EXPECT_TRUE(printOnWorker(again, {chartAgain}, parent, nullptr, error)) << error;
    EXPECT_EQ(VynWorkflow::failureText(name, "ERROR PRINTING CHART"), localize("ERROR PRINTING CHART", ""));
}

// The last release of a workflow whose job printed deletes it on the
// server.
TEST_F(VynWorkflowTest, AWorkflowWhoseJobPrintedIsDeletedOnTheServerWhenReleased)
{
    startServer();
    auto workflow = temporaryWorkflow("Sim Proofer 24");
    ASSERT_TRUE(workflow);
    const std::string name = workflow->name();
    const std::string chart = (charts / "page.tif").string();
    std::ofstream(chart, std::ios::binary) << "II*\0 a small file the server takes for a TIFF";
    Progress parent;
    std::string error;
    ASSERT_TRUE(printOnWorker(workflow, {chart}, parent, nullptr, error)) << error;
    ASSERT_GE(VynConnect_getWorkflowID(name.c_str(), server->name().c_str()), 0);
    workflow.reset();
    ASSERT_TRUE(VynJob::waitForThreads(std::chrono::seconds(60)));
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitForOffGuiWork(std::chrono::seconds(60)));
    EXPECT_LT(VynConnect_getWorkflowID(name.c_str(), server->name().c_str()), 0);
    for (const auto& line : log->infos())
        EXPECT_EQ(line.find("is left for the clean-up"), std::string::npos) << line;
}

// A job on a server that stopped answering (SIGSTOP, as an operator or a
// hung machine does) times out once the connection check finds it silent;
// the release of its workflow then asks that server nothing more, so the
// caller's message is not held up by one more reply time-out.
TEST_F(VynWorkflowTest, AWorkflowWhoseJobTimedOutOnAStoppedServerIsNotDeletedThere)
{
    prepareEnvironment();
    StoppableServer stoppable;
    ASSERT_FALSE(stoppable.name.empty());
    setenv("COMPANEL_TIMEOUT_MS", "1000", 1);
    struct Unset
    {
        ~Unset() { unsetenv("COMPANEL_TIMEOUT_MS"); }
    } unset;
    ASSERT_TRUE(VynConnectControl::create(stoppable.name));
    auto workflow = temporaryWorkflow("Sim Proofer 24");
    ASSERT_TRUE(workflow);
    const std::string workflowName = workflow->name();
    const std::string chart = (stoppable.root / "chart.tif").string();
    std::ofstream(chart, std::ios::binary) << "II*\0 a small file the server takes for a TIFF";
    // The watchdog's own seconds pass at once, once the server is stopped.
    auto stopped = std::make_shared<std::atomic<bool>>(false);
    VynJob::setSleeper([stopped](std::chrono::milliseconds) {
        while (!*stopped)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    // Released on every way out of the test too, so a failed step does not
    // leave the job's threads sleeping.
    const struct Release
    {
        std::shared_ptr<std::atomic<bool>> flag;
        ~Release() { *flag = true; }
    } release{stopped};
    struct Continue
    {
        pid_t pid;
        ~Continue() { kill(pid, SIGCONT); }
    } continueAtTheEnd{stoppable.pid};
    std::atomic<bool> done{false};
    bool printed = true;
    std::string error;
    Progress parent;
    std::thread worker([&] {
        auto prefs = boost::make_shared<ProoferPreferencesModel>(false, 0, false, 1, 0.0);
        printed = VynWorkflow::printChartJobs(workflow, {chart}, prefs, &error, &parent, nullptr);
        done = true;
    });
    // Submitted: the job is on the server, started, and reports nothing.
    const std::string created = "VynWorkflow - Job ";
    boost::shared_ptr<VynJob> job;
    for (int i = 0; i < 2400 && !job; ++i) {
        QCoreApplication::processEvents();
        for (const auto& line : log->infos())
            if (line.rfind(created, 0) == 0 && line.find(" created on ") != std::string::npos) {
                const int id = std::atoi(line.c_str() + created.size());
                const auto found = VynConnectModel::instance().findJob(id, stoppable.name);
                if (found && found->state() == VynJob::Submitted
                    && VynConnect_getJobState(id, stoppable.name.c_str()) == 0)
                    job = found;
            }
        if (!job)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    if (job) {
        // Stopped once waitpid says so: kill only queues the signal.
        int status = 0;
        kill(stoppable.pid, SIGSTOP);
        waitpid(stoppable.pid, &status, WUNTRACED);
    }
    *stopped = true;
    for (int i = 0; i < 6000 && !done; ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    worker.join();
    ASSERT_TRUE(job);
    EXPECT_FALSE(printed);
    EXPECT_EQ(job->state(), int(VynJob::TimedOut));
    EXPECT_EQ(error, localizeReplace1("THE CONNECTION TO THE PROOF SERVER %1 WAS LOST.", {"%1", stoppable.name}, ""));
    const std::string left = "VynWorkflow - " + stoppable.name + " did not answer: temporary workflow " + workflowName
                             + " is left for the clean-up.\n";
    EXPECT_FALSE(log->hasInfo(left));
    job.reset();
    workflow.reset();
    ASSERT_TRUE(VynJob::waitForThreads(std::chrono::seconds(60)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(log->hasInfo(left));
}

// A print request sets its workflow up on the GUI thread, as a user's action
// (KeepGuiEventsGoing, which the print page opens). With the proof server
// stopped (SIGSTOP), each step that asks it leaves the GUI thread's events
// going (a timer fires) while the server is waited for, and the set-up ends
// with no workflow and the server named as unreachable.
TEST_F(VynWorkflowTest, SettingUpAWorkflowOnAStoppedServerLeavesTheGuiThreadsEventsGoing)
{
    prepareEnvironment();
    StoppableServer stoppable;
    ASSERT_FALSE(stoppable.name.empty());
    setenv("COMPANEL_TIMEOUT_MS", "2000", 1);
    struct Unset
    {
        ~Unset() { unsetenv("COMPANEL_TIMEOUT_MS"); }
    } unset;
    struct Continue
    {
        pid_t pid;
        ~Continue() { kill(pid, SIGCONT); }
    } continueAtTheEnd{stoppable.pid};
    ASSERT_TRUE(VynConnectControl::create(stoppable.name));
    int status = 0;
    kill(stoppable.pid, SIGSTOP);
    waitpid(stoppable.pid, &status, WUNTRACED);

    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    const auto ticksDuring = [&](const std::function<void()>& step) {
        const KeepGuiEventsGoing printRequest;
        const int before = ticks;
        step();
        return ticks - before;
    };
    DeviceWorkflowSettings settings;
    bool read = true;
    EXPECT_GT(ticksDuring([&] {
                  read = VynConnectControl::deviceWorkflowSettings(VynConnectionModel::instance(), "Sim Proofer 24",
                                                                   &settings);
              }),
              0)
        << "reading the device's workflow settings";
    EXPECT_FALSE(read);
    boost::shared_ptr<VynWorkflow> made;
    EXPECT_GT(ticksDuring([&] { made = temporaryWorkflow("Sim Proofer 24"); }), 0) << "making the workflow";
    EXPECT_FALSE(made);
    EXPECT_TRUE(log->hasError("VynWorkflow - " + stoppable.name + " cannot be reached.\n"));
}

// A temporary workflow released on the GUI thread while its proof server is
// stopped (SIGSTOP): the release returns at once, with the delete under
// way on a worker that holds the connection, even once the program lets go
// of its own; the program's end names the delete it cannot wait for, and
// once the server answers the workflow is gone from it.
TEST_F(VynWorkflowTest, AWorkflowReleasedOnTheGuiThreadOfAStoppedServerIsDeletedByAWorkerOnceItAnswers)
{
    prepareEnvironment();
    StoppableServer stoppable;
    ASSERT_FALSE(stoppable.name.empty());
    struct Continue
    {
        pid_t pid;
        ~Continue() { kill(pid, SIGCONT); }
    } continueAtTheEnd{stoppable.pid};
    ASSERT_TRUE(VynConnectControl::create(stoppable.name));
    auto workflow = temporaryWorkflow("Sim Proofer 24");
    ASSERT_TRUE(workflow);
    const std::string name = workflow->name();
    ASSERT_GE(VynConnect_getWorkflowID(name.c_str(), stoppable.name.c_str()), 0);
    int status = 0;
    kill(stoppable.pid, SIGSTOP);
    waitpid(stoppable.pid, &status, WUNTRACED);

    ASSERT_TRUE(onGuiThread());
    workflow.reset();
    const std::string deleting = "deleting the temporary workflow " + name + " on " + stoppable.name;
    std::vector<std::string> running;
    EXPECT_FALSE(waitForOffGuiWork(std::chrono::milliseconds(0), &running)) << "the release waited for the server";
    EXPECT_EQ(running, std::vector<std::string>{deleting});
    // The program's end, which cannot wait for it.
    VynConnectControl::release(std::chrono::milliseconds(0));
    EXPECT_FALSE(VynConnectControl::isInitialized());
    EXPECT_TRUE(log->hasError("The program ended while " + deleting + " was still under way\n"));

    kill(stoppable.pid, SIGCONT);
    waitpid(stoppable.pid, &status, WCONTINUED);
    ASSERT_TRUE(waitForOffGuiWork(std::chrono::seconds(60)));
    // Asked over a connection of the test's own: the program has none left.
    const VynConnectionModelPtr again = VynConnectionModel::create(stoppable.name, false, nullptr);
    ASSERT_TRUE(again->connectionIsValid());
    EXPECT_EQ(VynConnect_getWorkflowID(name.c_str(), stoppable.name.c_str()), -1);
    for (const auto& line : log->infos())
        EXPECT_EQ(line.find("is left for the clean-up"), std::string::npos) << line;
}

} // namespace
