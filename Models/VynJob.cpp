// Proof jobs: status and progress reports to states and progress ranges,
// the watchdog, cancelling, the measured values, and the announcement of
// the end; the registry through which the connection library's callbacks
// find their job.
#include "Models/VynJob.h"

#include "AppServices/LocalDateTime.h"
#include "AppServices/LogStreams.h"
#include "AppServices/OffGuiThread.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "AppServices/PostToGuiThread.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "vynconnect/VynConnect.h"

#define VYNIM_CPP_LINKAGE
#include "vyninlinemeasurement/VynInlineMeasurement.h"
#include "AppServices/Signals.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ostream>
#include <thread>

namespace {

constexpr int kErrorTextSize = 1024;
// Silent seconds after which the connection is checked for a time-out, and
// again after every further as many plus one.
constexpr int kSilentCountsBeforeCheck = 120;
// A proof server that went away leaves its jobs silent: the connection is
// also asked after this many silent seconds (and again after every further
// as many plus one), so that the user learns of a server that is gone
// within seconds, not minutes. A live one answers and the job goes on.
constexpr int kSilentSecondsBeforeQuickCheck = 10;
// Silent seconds after which the job's progress says that it waits for the
// proof server, until the server is heard again.
constexpr int kSilentSecondsBeforeWaiting = 5;

std::mutex& settingsLock()
{
    static std::mutex m;
    return m;
}

VynJob::Sleeper& sleeper()
{
    static VynJob::Sleeper s;
    return s;
}

std::chrono::milliseconds& watchdogPeriod()
{
    static std::chrono::milliseconds period{1000};
    return period;
}

std::function<bool(const std::string&)>& connectionCheck()
{
    static std::function<bool(const std::string&)> check;
    return check;
}

bool connectionAnswers(const std::string& server)
{
    std::function<bool(const std::string&)> check;
    {
        std::lock_guard<std::mutex> g(settingsLock());
        check = connectionCheck();
    }
    return check ? check(server) : VynConnect_connectionIsValid(server.c_str());
}

// The job threads still running, so that a test or the program's end can
// wait for them.
struct ThreadCount
{
    std::mutex lock;
    std::condition_variable changed;
    int running = 0;
};

ThreadCount& threadCount()
{
    static ThreadCount* count = new ThreadCount; // outlives detached threads at exit
    return *count;
}

struct RunningThread
{
    RunningThread() = default;
    ~RunningThread()
    {
        ThreadCount& c = threadCount();
        std::lock_guard<std::mutex> g(c.lock);
        --c.running;
        c.changed.notify_all();
    }
};

} // namespace

Placeholder LocReplacement(const std::string& placeholder, const unsigned int& value)
{
    return locReplace<unsigned int>(placeholder, value);
}

namespace {

std::string pageText(const char* withPage, const char* without, int page)
{
    if (page == 0)
        return localizeKey(without);
    // A page number is never negative; one that is still reads as it is.
    const Placeholder value =
        page > 0 ? LocReplacement("%1", static_cast<unsigned>(page)) : Placeholder("%1", std::to_string(page));
    return localizeReplace1(withPage, value, std::string());
}

std::string idOn(int jobId, const std::string& server) { return std::to_string(jobId) + " on " + server; }

std::string serverText(const char* key, const std::string& server)
{
    return localizeReplace1(key, Placeholder("%1", server), std::string());
}

// The statuses the server sets only when a job has come to its end. 0 and 1
// are not among them: 0 is the status that starts a job (and what a job
// reads as when its status cannot be read), 1 one the server has not yet
// classified.
bool isEndOnTheServer(int code)
{
    switch (code) {
    case 49:
    case 211:
    case 212:
    case 193:
    case 195:
    case 81:
    case 65:
    case 80:
    case 256:
    case 257:
    case 4096: return true;
    default: return false;
    }
}

} // namespace

struct VynJob::Signals
{
    boost::signals2::signal<void()> finished;
};

struct VynJob::CancelConnection
{
    boost::signals2::scoped_connection connection;
};

VynJob::VynJob(int jobId, const std::string& serverName)
    : m_signals(std::make_unique<Signals>()), m_jobId(jobId), m_serverName(serverName)
{}

VynJob::~VynJob() { detachProgress(); }

boost::signals2::connection VynJob::connectFinished(std::function<void()> slot)
{
    return m_signals->finished.connect(std::move(slot));
}

void VynJob::setChartFile(const std::string& file)
{
    std::lock_guard<std::mutex> g(m_mutex);
    m_chartFile = file;
}

void VynJob::setAcceptPreview(bool accept)
{
    std::lock_guard<std::mutex> g(m_mutex);
    m_acceptPreview = accept;
}

bool VynJob::acceptPreview() const
{
    std::lock_guard<std::mutex> g(m_mutex);
    return m_acceptPreview;
}

void VynJob::setPage(int page)
{
    std::lock_guard<std::mutex> g(m_progressMutex);
    m_page = page;
}

std::string VynJob::chartReferenceOf(const std::string& chartFile)
{
    // A file without an extension or a chart reference itself has none.
    if (extensionOf(chartFile).empty())
        return std::string();
    const std::string reference = removeExtension(chartFile) + ".it8";
    return reference == chartFile ? std::string() : reference;
}

void VynJob::setWorkflow(const std::string& name, boost::shared_ptr<const void> owner)
{
    m_workflowName = name;
    m_workflow = std::move(owner);
}

int VynJob::state() const
{
    std::lock_guard<std::mutex> g(m_mutex);
    return m_state;
}

std::string VynJob::message() const
{
    std::lock_guard<std::mutex> g(m_mutex);
    return m_message;
}

std::vector<std::vector<double>> VynJob::measuredValues() const
{
    std::lock_guard<std::mutex> g(m_mutex);
    return m_measuredValues;
}

bool VynJob::succeeded() const
{
    std::lock_guard<std::mutex> g(m_mutex);
    return m_state == Printed || (m_state == Previewed && m_acceptPreview);
}

void VynJob::setState(int state, const std::string& message)
{
    std::lock_guard<std::mutex> g(m_mutex);
    m_state = state;
    if (!message.empty())
        m_message = message;
}

void VynJob::setMessage(const std::string& message)
{
    std::lock_guard<std::mutex> g(m_mutex);
    if (!message.empty())
        m_message = message;
}

void VynJob::changeState(int state, const std::string& message)
{
    m_state = state;
    if (!message.empty())
        m_message = message;
    notifyLocked();
}

void VynJob::notifyLocked()
{
    // A wake-up given while the proof thread is not waiting is kept.
    m_wakePending = true;
    m_wake.notify_all();
}

bool VynJob::setupInlineMeasurement(const std::string& referenceFile)
{
    const std::string workflow = m_workflowName;
    std::string base, extension;
    splitExtension(referenceFile, base, extension);
    const std::string strip = base + "_" + currentTimeStamp() + "_strip.tif";
    // The measurement library takes writable texts.
    std::vector<char> server(m_serverName.begin(), m_serverName.end());
    server.push_back('\0');
    std::vector<char> workflowText(workflow.begin(), workflow.end());
    workflowText.push_back('\0');
    std::vector<char> stripText(strip.begin(), strip.end());
    stripText.push_back('\0');
    std::vector<char> reference(referenceFile.begin(), referenceFile.end());
    reference.push_back('\0');
    int patchCount = 0;
    VynIM_createTiffFromIt8(server.data(), workflowText.data(), stripText.data(), reference.data(), &patchCount);
    const int instrument = VynIM_getInlineDeviceIdentificationFromWorkflow(server.data(), workflowText.data());
    const char* s = m_serverName.c_str();
    VynConnect_setJobControlStrip(m_jobId, strip.c_str(), patchCount, instrument, s);
    VynConnect::WhitePrintingMode whiteMode = VynConnect::WhiteModeOther;
    if (VynConnect_getWhitePrintingMode(workflow.c_str(), &whiteMode, s))
        VynConnect_setWhiteColoringStrip(m_jobId, 1, 0, s);
    VynConnect_setJobToBoVerified(m_jobId, true, s);
    VynConnect_setJobReferenceValues(m_jobId, 4, referenceFile.c_str(), referenceFile.c_str(), s);
    std::array<double, 15> tolerances;
    tolerances.fill(100.0);
    VynConnect_setJobToleranceValues(m_jobId, tolerances.data(), static_cast<int>(tolerances.size()), s);
    m_extendedFeedback = true;
    const TCgats chart(referenceFile.c_str());
    if (chart.GetErrorCode() == 0)
        m_sampleCount = chart.GetNrPatches();
    return true;
}

void VynJob::attachProgress(Progress* parent)
{
    std::lock_guard<std::mutex> g(m_progressMutex);
    const double v = parent->value();
    if (acceptPreview()) {
        m_processing = std::make_unique<Progress>(parent, v, 100.0, true);
        m_printing.reset();
    } else {
        const double middle = (100.0 - v) * 0.5 + v;
        m_processing = std::make_unique<Progress>(parent, v, middle, true);
        m_printing = std::make_unique<Progress>(parent, middle, 100.0, true);
    }
    m_cancelConnection = std::make_unique<CancelConnection>();
    boost::weak_ptr<VynJob> self = shared_from_this();
    m_cancelConnection->connection = m_processing->connectCancelSignal([self] {
        if (auto job = self.lock())
            job->onCancel();
    });
}

void VynJob::detachProgress()
{
    std::lock_guard<std::mutex> g(m_progressMutex);
    m_cancelConnection.reset();
    m_processing.reset();
    m_printing.reset();
}

void VynJob::onCancel()
{
    std::lock_guard<std::mutex> g(m_mutex);
    if (followedToEndLocked())
        return;
    changeState(CancelledByUser, localizeKey("PROOFING WAS CANCELLED BY THE USER."));
}

void VynJob::letGo()
{
    std::lock_guard<std::mutex> g(m_mutex);
    // Only once its caller has been told: an unannounced end is the proof
    // thread's to announce.
    if (!previewAcceptedLocked() || followedToEndLocked() || !m_endAnnounced.load())
        return;
    m_letGo = true;
    notifyLocked();
}

void VynJob::showProcessingProgress(double percent)
{
    std::lock_guard<std::mutex> g(m_progressMutex);
    if (!m_processing)
        return;
    m_processing->setText(pageText("PROCESSING PAGE %1...", "PROCESSING...", m_page));
    m_processing->setValue(percent);
}

void VynJob::showPrintingProgress(double percent)
{
    std::lock_guard<std::mutex> g(m_progressMutex);
    if (!m_printing)
        return;
    m_printingShown = true;
    m_printing->setText(pageText("PRINTING PAGE %1...", "PRINTING...", m_page));
    m_printing->setValue(percent);
}

void VynJob::showWaitingForServer(bool waiting)
{
    {
        std::lock_guard<std::mutex> g(m_mutex);
        if (m_state >= Printed || (m_state >= Previewed && m_acceptPreview))
            return;
    }
    std::lock_guard<std::mutex> g(m_progressMutex);
    Progress* child = m_printingShown && m_printing ? m_printing.get() : m_processing.get();
    if (!child)
        return;
    const std::string step = m_printingShown ? pageText("PRINTING PAGE %1...", "PRINTING...", m_page)
                                             : pageText("PROCESSING PAGE %1...", "PROCESSING...", m_page);
    child->setText(waiting ? step + " (waiting for the proof server " + m_serverName + ")" : step);
}

void VynJob::emitFinished() { m_signals->finished(); }

void VynJob::announceEnd()
{
    if (m_endAnnounced.exchange(true))
        return;
    boost::shared_ptr<VynJob> self = shared_from_this();
    runOnGuiThread([self] { self->emitFinished(); }, false);
}

void VynJob::reportProgress(int percent, bool printing)
{
    m_feedbackSeen.store(true);
    {
        std::lock_guard<std::mutex> g(m_mutex);
        if (m_state >= Printed || (m_state >= Previewed && m_acceptPreview))
            return;
    }
    if (percent > 100 || percent < 0)
        return;
    if (printing)
        showPrintingProgress(percent);
    else
        showProcessingProgress(percent);
}

void VynJob::reportStatus(int code, const char* statusText)
{
    m_feedbackSeen.store(true);
    if (!statusText)
        return;
    const std::string job = idOn(m_jobId, m_serverName);
    logInfoStream() << "VynConnectModel - Log message for job " << job << '\n';
    logInfoStream() << "VynConnectModel - " << code << ": " << statusText << '\n';
    std::lock_guard<std::mutex> g(m_mutex);
    if (!m_firstStatusSeen) {
        m_firstStatusSeen = true;
        // The first report may only repeat the job's start or a step the
        // job has left, and is ignored; but a job's end is reported once, so
        // an end that is the first report is taken: ignored, it would leave
        // the job waiting for the silent-server check two minutes later.
        if (!isEndOnTheServer(code)) {
            logInfoStream() << "VynConnectModel - Ignoring first log message!" << '\n';
            return;
        }
        logInfoStream() << "VynConnectModel - First log message is the job's end: taken." << '\n';
    }
    applyStatusLocked(code, statusText);
}

void VynJob::endLocked(int state, const std::string& message)
{
    if (previewAcceptedLocked()) {
        m_serverEnd = state;
        notifyLocked();
    } else {
        changeState(state, message);
    }
}

void VynJob::applyStatusLocked(int code, const std::string& statusText)
{
    if (followedToEndLocked())
        return;
    const std::string job = idOn(m_jobId, m_serverName);
    // An accepted preview ends the job for its caller, who may already have
    // been told: the server's later reports must not turn it into a failure.
    // They only end the following, so the threads clean up and go.
    if (previewAcceptedLocked()) {
        int end = 0;
        switch (code) {
        case 49:
            if (m_extendedFeedback)
                break;
            [[fallthrough]];
        case 211:
        case 212: end = Printed; break;
        case 81: end = CancelledOnServer; break;
        case 0:
        case 1:
        case 65:
        case 80:
        case 256:
        case 257:
        case 4096: end = Failed; break;
        default: break;
        }
        if (end != 0) {
            logInfoStream() << "VynConnectModel - Job " << job << " ended on the server with status " << code
                            << " after its accepted preview." << '\n';
            endLocked(end, std::string());
        }
        return;
    }
    switch (code) {
    case 0:
    case 1:
    case 65:
    case 80:
    case 256:
    case 257:
    case 4096:
        logErrorStream() << "VynConnectModel - Proofing thread for job " << job << " terminated with error." << '\n';
        changeState(Failed, std::string());
        break;
    case 33: changeState(Processed, statusText); break;
    case 49:
        if (m_extendedFeedback)
            break; // the verification report follows
        [[fallthrough]];
    case 211:
    case 212:
        logInfoStream() << "VynConnectModel - Job " << job << " printed - thread can be terminated." << '\n';
        changeState(Printed, statusText);
        break;
    case 193:
    case 195:
        if (!m_acceptPreview)
            break;
        logInfoStream() << "VynConnectModel - Job " << job
                        << " previewed (and nesting enabled) - thread can be terminated." << '\n';
        changeState(Previewed, statusText);
        break;
    case 81:
        logInfoStream() << "VynConnectModel - Proofing thread for job " << job << " canceled on Proof Server." << '\n';
        changeState(CancelledOnServer, localizeKey("PROOFING WAS CANCELLED BY THE USER."));
        break;
    default: break;
    }
}

void VynJob::checkUnannouncedEnd(bool onlyBeforeReports)
{
    // A job without a report whose status on the server already is an end
    // takes that status.
    const int code = VynConnect_getJobState(m_jobId, m_serverName.c_str());
    if (!isEndOnTheServer(code))
        return;
    std::lock_guard<std::mutex> g(m_mutex);
    // A report that came meanwhile shows the reports on: what it says
    // stands (an end among them).
    if (onlyBeforeReports && m_firstStatusSeen)
        return;
    logInfoStream() << "VynConnectModel - job " << idOn(m_jobId, m_serverName) << ": status " << code
                    << " on the server without a report." << '\n';
    applyStatusLocked(code, "status " + std::to_string(code));
}

void VynJob::startThreads(boost::shared_ptr<VynJob> job)
{
    {
        ThreadCount& c = threadCount();
        std::lock_guard<std::mutex> g(c.lock);
        c.running += 2;
    }
    // Each thread lets go of the job before it counts itself out, so that a
    // closed job is gone once its threads are.
    std::thread([job]() mutable {
        RunningThread running;
        job->watchdog();
        job.reset();
    }).detach();
    std::thread([job]() mutable {
        RunningThread running;
        job->proofThread();
        job.reset();
    }).detach();
}

void VynJob::watchdog()
{
    // Silent seconds towards the next time-out check.
    int silence = 0;
    // Silent seconds towards the next quick look at the connection.
    int quiet = 0;
    bool waitingShown = false;
    const std::string job = idOn(m_jobId, m_serverName);
    std::chrono::milliseconds period;
    {
        std::lock_guard<std::mutex> g(settingsLock());
        period = watchdogPeriod();
    }
    for (;;) {
        waitWhileFollowed(period);
        bool reportsOn = false;
        {
            std::lock_guard<std::mutex> g(m_mutex);
            if (followedToEndLocked())
                return;
            reportsOn = m_firstStatusSeen;
        }
        // The connection library turns a job's reports on only after it has
        // started the job (and does not tell whether that worked), so the
        // reports of a quick job, its end among them, may never come. Until
        // its first status report shows the reports on, the job's status on
        // the server is asked each second. A server that does not answer
        // holds that look up for its reply time-out: those seconds are
        // silent seconds too.
        int waited = 0;
        if (!reportsOn) {
            const auto before = std::chrono::steady_clock::now();
            checkUnannouncedEnd(true);
            if (period.count() > 0)
                waited = static_cast<int>((std::chrono::steady_clock::now() - before) / period);
        }
        if (m_feedbackSeen.exchange(false)) {
            silence = 0;
            quiet = 0;
            if (waitingShown)
                showWaitingForServer(false);
            waitingShown = false;
            continue;
        }
        if (!waitingShown && silence + 1 + waited >= kSilentSecondsBeforeWaiting) {
            showWaitingForServer(true);
            waitingShown = true;
        }
        if (silence < kSilentCountsBeforeCheck) {
            silence = std::min(silence + 1 + waited, kSilentCountsBeforeCheck);
            if (quiet < kSilentSecondsBeforeQuickCheck) {
                quiet += 1 + waited;
                continue;
            }
            quiet = 0;
            // The quick look: a server that is gone ends the job now.
            logInfoStream() << "VynConnectModel - job " << job << ": validating connection." << '\n';
            if (connectionAnswers(m_serverName))
                continue;
            logErrorStream() << "VynConnectModel - job " << job << ": Calling time-out." << '\n';
            std::lock_guard<std::mutex> g(m_mutex);
            if (!followedToEndLocked())
                endLocked(TimedOut, serverText("THE CONNECTION TO THE PROOF SERVER %1 WAS LOST.", m_serverName));
            return;
        }
        logInfoStream() << "VynConnectModel - job " << job << ": validating connection." << '\n';
        if (connectionAnswers(m_serverName)) {
            silence = 0;
            quiet = 0;
            // The server is there but has said nothing for two minutes: a job
            // whose end went by unreported would be waited on for ever. What
            // the server holds of it now is taken.
            checkUnannouncedEnd(false);
            continue;
        }
        logErrorStream() << "VynConnectModel - job " << job << ": Calling time-out." << '\n';
        std::lock_guard<std::mutex> g(m_mutex);
        if (!followedToEndLocked())
            endLocked(TimedOut, localizeKey("TIME-OUT WHILE WAITING FOR FEEDBACK FROM THE VANTREL PROOF SERVER."));
        return;
    }
}

void VynJob::waitWhileFollowed(std::chrono::milliseconds duration)
{
    Sleeper s;
    {
        std::lock_guard<std::mutex> g(settingsLock());
        s = sleeper();
    }
    if (s) {
        s(duration);
        return;
    }
    // Woken by the job's end, so that neither the job nor the program's end
    // waits out the second.
    std::unique_lock<std::mutex> lock(m_mutex);
    m_wake.wait_for(lock, duration, [this] { return followedToEndLocked(); });
}

bool VynJob::readJobError(std::string& text) const
{
    std::array<char, kErrorTextSize> buffer{};
    if (VynConnect_getJobError(m_jobId, buffer.data(), m_serverName.c_str()) == 0)
        return false;
    text.assign(buffer.data(), strnlen(buffer.data(), buffer.size()));
    // An empty error text on the ticket is no error.
    return !text.empty();
}

void VynJob::proofThread()
{
    const std::string job = idOn(m_jobId, m_serverName);
    const char* server = m_serverName.c_str();
    if (VynConnect_proofJobWithExtendedFeedback(m_jobId, &onJobProgress, &onJobPrintProgress, &onJobStatus, server)
        == 0) {
        // Built as text, not into a fixed buffer: the server name has no
        // length limit here.
        const std::string text = "Job " + job + ": error submitting job.\n";
        logErrorStream() << "VynJob - " << text;
        // The user is told which server failed and whether it can be reached.
        const std::string shown = connectionAnswers(m_serverName)
                                      ? serverText("THE PROOF SERVER %1 DID NOT ACCEPT THE PRINT JOB.", m_serverName)
                                      : serverText("THE PROOF SERVER %1 CANNOT BE REACHED.", m_serverName);
        {
            std::lock_guard<std::mutex> g(m_mutex);
            if (!isFinalLocked())
                m_state = Failed;
            m_message = shown;
        }
        m_closed.store(true);
        announceEnd();
    }

    auto logJobError = [&](const std::string& text) {
        logErrorStream() << "VynJob - Proofing thread for job" << job << " gave error message:" << '\n';
        logErrorStream() << "VynJob - " << text << '\n';
    };

    bool handled = false;
    bool abortSent = false;
    std::unique_lock<std::mutex> lock(m_mutex);
    // A state that came while this thread was busy (submitting the job or
    // reading its error) is handled even when it ended the job: a cancel
    // that came then would otherwise never reach the server, which would
    // print the job all the same.
    while (!followedToEndLocked() || m_wakePending) {
        m_wake.wait(lock, [this] { return m_wakePending; });
        m_wakePending = false;
        int state = m_state;
        // The connection library is called without the job's mutex: its
        // callbacks for this job take that mutex.
        lock.unlock();
        if (state == Processed) {
            std::string text;
            if (!readJobError(text)) {
                lock.lock();
                continue;
            }
            logJobError(text);
            lock.lock();
            if (!isFinalLocked())
                m_state = Failed;
            m_message = text;
            state = m_state;
            lock.unlock();
        }
        if (!handled) {
            handled = true;
            if (state == Printed && m_extendedFeedback) {
                std::vector<std::vector<double>> values;
                const int n = std::max(m_sampleCount, 0);
                std::vector<double> l(static_cast<size_t>(n)), a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
                if (n > 0 && VynConnect_getJobMeasuredValuesLAB(m_jobId, l.data(), a.data(), b.data(), n, server))
                    for (int i = 0; i < n; ++i)
                        values.push_back({l[i], a[i], b[i]});
                lock.lock();
                m_measuredValues = std::move(values);
                lock.unlock();
            } else if (state == Failed) {
                sleepFor(std::chrono::milliseconds(2000));
                std::string text;
                if (readJobError(text)) {
                    logJobError(text);
                    lock.lock();
                    m_message = text;
                    lock.unlock();
                }
            }
            announceEnd();
        }
        if (state == CancelledByUser && !abortSent) {
            abortSent = true;
            VynConnect_resetCallBacks(m_jobId, server);
            VynConnect_cancelJob(m_jobId, server);
        }
        lock.lock();
    }
    const int finalState = m_serverEnd != 0 ? m_serverEnd : m_state;
    const bool acceptPreview = m_acceptPreview;
    const std::string chartFile = m_chartFile;
    const bool stillPrinting = m_letGo && !isFinalLocked() && m_serverEnd == 0;
    lock.unlock();

    if (!handled) {
        logErrorStream() << "VynJob - Job " << job << ": finished without receiving event." << '\n';
        announceEnd();
    }
    if (stillPrinting) {
        logInfoStream() << "VynJob - Job " << job << ": let go while the server still prints it." << '\n';
        return;
    }
    if (!((acceptPreview && finalState == Failed) || finalState == TimedOut)) {
        VynConnect_deleteJobTicket(m_jobId, server);
        m_closed.store(true);
    }
    // The job's own copy of the chart and of its reference beside it.
    if (!chartFile.empty() && isExistingFile(chartFile))
        removePath(chartFile);
    if (const std::string reference = VynJob::chartReferenceOf(chartFile);
        !reference.empty() && isExistingFile(reference))
        removePath(reference);
    logInfoStream() << "VynJob - Job " << job << ": closing proof thread." << '\n';
}

bool VynJob::serverAnswers(const std::string& serverName)
{
    return offGuiThread([&] { return VynConnect_connectionIsValid(serverName.c_str()); });
}

void VynJob::setSleeper(Sleeper s)
{
    std::lock_guard<std::mutex> g(settingsLock());
    sleeper() = std::move(s);
}

void VynJob::sleepFor(std::chrono::milliseconds duration)
{
    Sleeper s;
    {
        std::lock_guard<std::mutex> g(settingsLock());
        s = sleeper();
    }
    if (s)
        s(duration);
    else
        std::this_thread::sleep_for(duration);
}

void VynJob::setWatchdogPeriod(std::chrono::milliseconds period)
{
    std::lock_guard<std::mutex> g(settingsLock());
    watchdogPeriod() = period;
}

void VynJob::setConnectionCheck(std::function<bool(const std::string&)> check)
{
    std::lock_guard<std::mutex> g(settingsLock());
    connectionCheck() = std::move(check);
}

bool VynJob::waitForThreads(std::chrono::milliseconds limit)
{
    ThreadCount& c = threadCount();
    std::unique_lock<std::mutex> lock(c.lock);
    return c.changed.wait_for(lock, limit, [&c] { return c.running == 0; });
}

VynConnectModel& VynConnectModel::instance()
{
    static VynConnectModel* model = new VynConnectModel; // never destroyed: callbacks may come late
    return *model;
}

boost::shared_ptr<VynJob> VynConnectModel::findJob(int jobId, const std::string& serverName)
{
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_jobs.find(Key{serverName, jobId});
    if (it == m_jobs.end())
        return boost::shared_ptr<VynJob>();
    boost::shared_ptr<VynJob> job = it->second.lock();
    if (!job)
        m_jobs.erase(it);
    return job;
}

boost::shared_ptr<VynJob> VynConnectModel::createJob(const std::string& server, const std::string& workflowName,
                                                     boost::shared_ptr<const void> workflowOwner, int jobId)
{
    if (boost::shared_ptr<VynJob> live = findJob(jobId, server)) {
        if (!live->isClosed())
            return boost::shared_ptr<VynJob>();
        // A closed job whose threads still run: give them up to ten seconds.
        live.reset();
        for (int i = 0; i < 10; ++i) {
            VynJob::sleepFor(std::chrono::milliseconds(1000));
            if (!findJob(jobId, server))
                break;
        }
    }
    boost::shared_ptr<VynJob> job(new VynJob(jobId, server));
    job->setWorkflow(workflowName, std::move(workflowOwner));
    std::lock_guard<std::mutex> g(m_lock);
    m_jobs[Key{server, jobId}] = job;
    return job;
}

void VynConnectModel::letGoOfJobs()
{
    std::vector<boost::shared_ptr<VynJob>> live;
    {
        std::lock_guard<std::mutex> g(m_lock);
        for (const auto& entry : m_jobs)
            if (boost::shared_ptr<VynJob> job = entry.second.lock())
                live.push_back(job);
    }
    // Outside the registry's lock: a job's end may look itself up.
    for (const auto& job : live)
        job->letGo();
}

namespace {

void reportJobProgress(int jobId, int percent, const char* serverName, bool printing)
{
    boost::shared_ptr<VynJob> job = VynConnectModel::instance().findJob(jobId, serverName ? serverName : "");
    if (!job) {
        logErrorStream() << "VynConnectModel - Progress callback: no handle for job " << jobId << '\n';
        return;
    }
    job->reportProgress(percent, printing);
}

} // namespace

void onJobProgress(int jobId, void* /*context*/, int percent, char* serverName)
{
    reportJobProgress(jobId, percent, serverName, false);
}

void onJobPrintProgress(int jobId, void* /*context*/, int percent, char* serverName)
{
    reportJobProgress(jobId, percent, serverName, true);
}

void onJobStatus(int jobId, void* statusCode, char* statusText, char* serverName)
{
    const std::string server = serverName ? serverName : "";
    boost::shared_ptr<VynJob> job = VynConnectModel::instance().findJob(jobId, server);
    if (!job) {
        logErrorStream() << "VynConnectModel - Log callback: no handle for job " << jobId << " on " << server << '\n';
        return;
    }
    job->reportStatus(statusCode ? *static_cast<int*>(statusCode) : 0, statusText);
}
