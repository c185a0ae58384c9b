// Temporary workflows and chart printing: job tickets, one job run to its
// end at a time, and the measured data sets of the printed pages.
#include "Controller/VynWorkflow.h"

#include "AppServices/LocalDateTime.h"
#include "AppServices/LogStreams.h"
#include "AppServices/OffGuiThread.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/Progress.h"
#include "View/ProgressDialog.h"
#include "AppServices/TextLookup.h"
#include "Controller/VynConnectControl.h"
#include "Models/VynJob.h"
#include "Imported/HueCoreShared/CgatsCharts.h"
#include "Models/DevicePreferencesModel.h"
#include "Models/VynConnectionModel.h"
#include "vynconnect/VynConnect.h"

#include <QCoreApplication>
#include <QThread>
#include <boost/make_shared.hpp>
#include <boost/signals2/connection.hpp>

#include <array>
#include <atomic>
#include <cstring>
#include <ostream>
#include <unistd.h>

namespace {

constexpr int kNameSize = 256;

// A copy of the chart beside it for one job: the job deletes what it
// printed, and the workflow deletes its input files after printing. A page
// image is read back through its chart reference file of the same name, so
// the copy takes a copy of that reference beside it.
std::string jobCopyOf(const std::string& chartFile)
{
    static std::atomic<unsigned> counter{0};
    const std::string mark =
        ".job-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" + currentTimeStamp();
    const std::string copy = insertBeforeExtension(chartFile, mark);
    if (!copyFile(chartFile, copy, false))
        return std::string();
    const std::string reference = VynWorkflow::chartReferenceOf(chartFile);
    if (!reference.empty() && isExistingFile(reference)
        && !copyFile(reference, VynWorkflow::chartReferenceOf(copy), false)) {
        removePath(copy);
        return std::string();
    }
    return copy;
}

void removeJobCopy(const std::string& copy)
{
    removePath(copy);
    const std::string reference = VynWorkflow::chartReferenceOf(copy);
    if (!reference.empty() && isExistingFile(reference))
        removePath(reference);
}

// The measured Lab values as a data set with the reference's patches.
boost::shared_ptr<TCGATS> measuredDataSet(const std::string& referenceFile,
                                          const std::vector<std::vector<double>>& measured)
{
    boost::shared_ptr<TCGATS> result;
    TCGATS* reference = TCMS_CGATSLoad(referenceFile.c_str());
    if (!reference)
        return result;
    std::vector<double> samples;
    const int count = TCMS_CGATSGetNrSamples(reference);
    const int channels = TCMS_CGATSGetNrChannels(reference);
    if (TCMS_CGATSGetSampleList(reference, samples) == 0 && count > 0
        && measured.size() == static_cast<size_t>(count)) {
        std::vector<double> lab;
        lab.reserve(measured.size() * 3);
        for (const auto& triple : measured)
            lab.insert(lab.end(), triple.begin(), triple.begin() + std::min<size_t>(3, triple.size()));
        if (lab.size() == measured.size() * 3)
            if (TCGATS* made = TCMS_CGATSNew(samples.data(), 1, count, channels, lab.data(), nullptr,
                                             TCMS_CGATSGetInkSetNumber(reference)))
                result.reset(made, &TCMS_CGATSKill);
    }
    TCMS_CGATSKill(reference);
    return result;
}

// A new connection in place of one whose server went away, with as many
// holders as the old one had. The connection library's own check
// (VynConnect_checkConnection) trusts its cached answer of the server's
// health, so the old connection is ended here without asking it.
bool reachAgain(const char* server)
{
    logInfoStream() << "VynWorkflow - " << server << " does not answer: connecting again." << '\n';
    // The slot may still count as connected with no holder left; it is
    // ended all the same, or the next holder would take the dead connection.
    const int holders = VynConnect_getNbrOfConnections(server);
    VynConnect_reset(true, server);
    // The connection model's own (light) login.
    if (VynConnect_init(server, 0) == 0)
        return false;
    for (int k = 1; k < holders; ++k)
        VynConnect_init(server, 0);
    return VynJob::serverAnswers(server);
}

} // namespace

boost::shared_ptr<VynWorkflow>
VynConnectControl::makeTemporaryWorkflow(boost::shared_ptr<VynConnectionModel> connection,
                                         const std::string& deviceName, const DeviceWorkflowSettings& settings)
{
    // Every step asks the server: a print request makes its workflow on the
    // GUI thread, which goes on with its events meanwhile.
    if (KeepGuiEventsGoing::active())
        return offGuiThread([&] { return makeTemporaryWorkflow(connection, deviceName, settings); });
    if (!connection)
        return boost::shared_ptr<VynWorkflow>();
    const std::string serverName = connection->serverName();
    const char* server = serverName.c_str();
    // A server that went away and came back is only reached again over a
    // new connection; one that is still away leaves no workflow.
    if (!VynJob::serverAnswers(serverName) && !reachAgain(server)) {
        logErrorStream() << "VynWorkflow - " << serverName << " cannot be reached." << '\n';
        return boost::shared_ptr<VynWorkflow>();
    }
    std::array<char, kNameSize> name{};
    boost::shared_ptr<VynWorkflow> workflow;
    if (VynConnect_makeWorkflowForDevice(deviceName.c_str(), name.data(), server, "") != 0) {
        const std::string made(name.data(), strnlen(name.data(), name.size()));
        const int id = VynConnect_getWorkflowID(made.c_str(), server);
        if (id >= 0 && VynConnect_linkWorkflowWithUser(id, 1, server) != 0) {
            workflow.reset(new VynWorkflow(connection, made));
            VynConnect_setNoise(made.c_str(), settings.noise, server);
            VynConnect_setFirstPrintableDot(made.c_str(), settings.firstPrintableDot, server);
            VynConnect_setMissingDots(made.c_str(), settings.missingDots, server);
            VynConnect_setBidirectional(made.c_str(), settings.bidirectional ? 1 : 0, server);
            VynConnect_setSpeedFactor(made.c_str(), settings.speedFactor, server);
            VynConnect_setDeleteFilesAfterPrinting(made.c_str(), server);
            return workflow;
        }
    }
    if (name[0] != '\0')
        VynConnect_deleteWorkflow(name.data(), server);
    return workflow;
}

VynWorkflow::VynWorkflow(boost::shared_ptr<VynConnectionModel> connection, const std::string& name)
    : m_connection(std::move(connection)), m_name(name)
{}

VynWorkflow::~VynWorkflow()
{
    // Without a connection there is no server to delete it on.
    if (!m_connection)
        return;
    if (m_serverLost.load()) {
        logInfoStream() << "VynWorkflow - " << serverName() << " did not answer: temporary workflow " << m_name
                        << " is left for the clean-up." << '\n';
        return;
    }
    if (!onGuiThread()) {
        deleteOnServer(m_connection, m_name);
        return;
    }
    // A destructor cannot wait: the delete goes to a worker that holds the
    // connection until it is done.
    const boost::shared_ptr<VynConnectionModel> connection = m_connection;
    const std::string name = m_name;
    startOffGuiThread("deleting the temporary workflow " + name + " on " + serverName(),
                      [connection, name] { deleteOnServer(connection, name); });
}

void VynWorkflow::deleteOnServer(const boost::shared_ptr<VynConnectionModel>& connection, const std::string& name)
{
    const std::string server = connection->serverName();
    if (VynConnect_deleteWorkflow(name.c_str(), server.c_str()) == 0)
        logInfoStream() << "VynWorkflow - " << server << " did not delete temporary workflow " << name
                        << ": it is left for the clean-up." << '\n';
}

std::string VynWorkflow::serverName() const { return m_connection ? m_connection->serverName() : std::string(); }

int VynWorkflow::state() const
{
    int state = 0;
    if (VynConnect_getWorkflowState(m_name.c_str(), &state, serverName().c_str()) == 0)
        return 0;
    return state;
}

int VynWorkflow::createJob(const std::string& file, int copies, bool preview, int rotation, double margin)
{
    const std::string serverText = serverName();
    const char* server = serverText.c_str();
    logInfoStream() << "VynWorkflow - Creating new job ticket..." << '\n';
    const int id = VynConnect_createJob(m_name.c_str(), file.c_str(), server);
    logInfoStream() << "VynWorkflow - Job " << id << " created on " << serverText << '\n';
    if (id < 0) {
        logErrorStream() << "VynWorkflow - Could not create job for file " << file << " on workflow" << m_name << '\n';
        return -1;
    }
    logInfoStream() << "VynWorkflow - Resetting job options for job " << id << " on " << serverText << '\n';
    const bool optionsSet =
        VynConnect_resetJobOptions(id, server) != 0 && VynConnect_setJobRotation(id, rotation, server) != 0
        && (!preview || VynConnect_setJobPreview(id, "Cpl", server) != 0)
        && (margin <= 0.0 || VynConnect_setMediaMargins(m_name.c_str(), 0.0, margin, 2, server) != 0);
    if (!optionsSet) {
        logErrorStream() << "VynWorkflow - Error setting job options for job " << id << '\n';
        return -1;
    }
    if (copies > 1)
        VynConnect_setJobNbrCopies(id, copies, server);
    logInfoStream() << "VynWorkflow - Starting proof thread for job " << id << " on " << serverText << '\n';
    return id;
}

void VynWorkflow::onJobFinished()
{
    std::lock_guard<std::mutex> g(m_mutex);
    m_jobEnded = true;
    m_finished.notify_all();
}

bool VynWorkflow::runJob(boost::shared_ptr<VynJob> job, std::string* errorText, Progress* progress)
{
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_jobEnded = false;
    }
    job->attachProgress(progress);
    boost::signals2::scoped_connection finished = job->connectFinished([this] { onJobFinished(); });
    VynJob::startThreads(job);
    if (onGuiThread()) {
        // The end is announced on this thread: keep its events going while
        // waiting, instead of blocking it; the user's input waits for the
        // job (a print's own Cancel, where it has one, goes through).
        const HoldUserInput hold;
        for (;;) {
            {
                std::lock_guard<std::mutex> g(m_mutex);
                if (m_jobEnded)
                    break;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(10);
        }
    } else {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_finished.wait(lock, [this] { return m_jobEnded; });
    }
    job->detachProgress();
    finished.disconnect();
    // A time-out is called only once the connection check found the server
    // silent.
    m_serverLost.store(job->state() == VynJob::TimedOut);
    const bool ok = job->succeeded();
    if (!ok && errorText)
        *errorText = job->message();
    return ok;
}

std::string VynWorkflow::chartReferenceOf(const std::string& chartFile) { return VynJob::chartReferenceOf(chartFile); }

std::string VynWorkflow::failureText(const std::string& serverName, const std::string& keyWhenAnswering)
{
    const Placeholder server("%1", serverName);
    if (!VynJob::serverAnswers(serverName))
        return localizeReplace1("THE PROOF SERVER %1 CANNOT BE REACHED.", server, std::string());
    return localizeReplace1(keyWhenAnswering, server, std::string());
}

std::string VynWorkflow::noWorkflowText(const std::string& serverName)
{
    return failureText(serverName, "Could not create temporary workflow");
}

boost::shared_ptr<ProoferPreferencesModel>
VynWorkflow::preferencesForMeasuredChart(const boost::shared_ptr<ProoferPreferencesModel>& preferences)
{
    auto waiting = preferences ? boost::make_shared<ProoferPreferencesModel>(*preferences)
                               : boost::make_shared<ProoferPreferencesModel>(false, 0, true, 1, 0.0);
    waiting->assign(waiting->underprint(), waiting->rotation(), waiting->generatePreview(), 1,
                    waiting->verticalMargin());
    return waiting;
}

bool VynWorkflow::printChartJobs(boost::shared_ptr<VynWorkflow> workflow, std::vector<std::string> chartFiles,
                                 boost::shared_ptr<ProoferPreferencesModel> preferences, std::string* errorText,
                                 Progress* parent, std::vector<PrintChartReference>* references)
{
    if (!workflow)
        return false;
    const auto fail = [errorText](const std::string& text) {
        if (errorText)
            *errorText = text;
        return false;
    };
    const bool acceptPreview = preferences && preferences->resumeCondition() == 0;
    const bool preview = preferences && preferences->generatePreview();
    const int rotation = preferences ? preferences->rotation() : 0;
    const double margin = preferences ? preferences->verticalMargin() : 0.0;
    const double start = parent ? parent->value() : 0.0;
    const double span = 100.0 - start;
    const size_t n = chartFiles.size();
    for (size_t i = 0; i < n; ++i) {
        Progress child(parent, start + static_cast<double>(i) * span / static_cast<double>(n),
                       start + static_cast<double>(i + 1) * span / static_cast<double>(n), true);
        const bool hasReference = references && references->size() > i;
        const std::string referenceFile = hasReference ? (*references)[i].referenceFile : std::string();

        const std::string copy = jobCopyOf(chartFiles[i]);
        if (copy.empty()) {
            logErrorStream() << "VynWorkflow - Could not copy chart file " << chartFiles[i] << " for printing" << '\n';
            return fail(localizeReplace1("THE CHART FILE %1 COULD NOT BE COPIED FOR PRINTING.",
                                         Placeholder("%1", chartFiles[i]), std::string()));
        }
        const int id = workflow->createJob(copy, 1, preview, rotation, margin);
        boost::shared_ptr<VynJob> job =
            id >= 0 ? VynConnectModel::instance().createJob(workflow, id) : boost::shared_ptr<VynJob>();
        if (!job) {
            logErrorStream() << "VynWorkflow - Could not obtain job handle for job " << id << '\n';
            removeJobCopy(copy);
            return fail(failureText(workflow->serverName(), "THE PROOF SERVER %1 DID NOT ACCEPT THE PRINT JOB."));
        }
        if (!referenceFile.empty() && !job->setupInlineMeasurement(referenceFile)) {
            removeJobCopy(copy);
            return false;
        }
        job->setAcceptPreview(acceptPreview);
        job->setChartFile(copy);
        if (n > 1)
            job->setPage(static_cast<int>(i + 1));
        std::string jobError;
        if (!workflow->runJob(job, &jobError, &child))
            // A job that failed without a word of its own still says which
            // server failed it.
            return fail(jobError.empty() ? failureText(workflow->serverName(), "ERROR PRINTING CHART") : jobError);
        child.setValue(100);
        if (hasReference) {
            const std::vector<std::vector<double>> measured = job->measuredValues();
            if (!measured.empty())
                (*references)[i].measured = measuredDataSet(referenceFile, measured);
            if (!(*references)[i].measured)
                return false;
        }
    }
    return true;
}
