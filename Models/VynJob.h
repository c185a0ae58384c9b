// One proof job on the proof server, followed from its submission to its
// end: the server's progress and status reports become two progress ranges
// and a small set of states, a watchdog notices silence, the user may cancel
// through the progress, the measured Lab values of an inline-measured chart
// are read, and the end is announced once on the GUI thread. Each job runs a
// watchdog thread and a proof thread of its own; both end as soon as the job
// does (after an accepted preview, once the server has printed it).
//
// VynConnectModel maps (server, job id) to the live job, so that the
// connection library's callbacks, which carry only those two, find it.
#pragma once

#include "AppServices/TextLookup.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class Progress;

namespace boost::signals2 {
class connection;
}

class VynJob : public boost::enable_shared_from_this<VynJob>, boost::noncopyable
{
public:
    enum State {
        Submitted = 1,
        Previewed = 2,
        Processed = 3,
        Printed = 4,
        Failed = 5,
        TimedOut = 6,
        CancelledByUser = 7,
        CancelledOnServer = 8
    };

    VynJob(int jobId, const std::string& serverName);
    ~VynJob();

    // Runs on the GUI thread once the job has come to its end.
    boost::signals2::connection connectFinished(std::function<void()> slot);

    void setChartFile(const std::string& file);
    void setAcceptPreview(bool accept);
    void setPage(int page);
    // The workflow the job runs in: its name, and its owner, which the job
    // holds so that the workflow stays on the server while the job lives.
    void setWorkflow(const std::string& name, boost::shared_ptr<const void> owner);

    // The chart reference file a page image is read back through: the same
    // name with ".it8"; empty for a file that is no page image.
    static std::string chartReferenceOf(const std::string& chartFile);

    int jobId() const { return m_jobId; }
    const std::string& serverName() const { return m_serverName; }
    bool acceptPreview() const;
    int state() const;
    std::string message() const;
    std::vector<std::vector<double>> measuredValues() const;
    bool succeeded() const;
    bool isClosed() const { return m_closed.load(); }
    int sampleCount() const { return m_sampleCount; }
    bool extendedFeedback() const { return m_extendedFeedback; }

    // Sets the message only for a non-empty text.
    void setState(int state, const std::string& message);
    void setMessage(const std::string& message);

    bool setupInlineMeasurement(const std::string& referenceFile);
    // parent must not be null.
    void attachProgress(Progress* parent);
    void detachProgress();
    static void startThreads(boost::shared_ptr<VynJob> job);

    void onCancel();
    // At the program's end: a job that ended at its accepted preview is no
    // longer followed; the server goes on printing it from its ticket and
    // copy, which stay.
    void letGo();
    void showProcessingProgress(double percent);
    void showPrintingProgress(double percent);
    // The step's text with what it waits for (the proof server, by name)
    // while the server is silent, or the step's own text again.
    void showWaitingForServer(bool waiting);
    void emitFinished();

    // Reports from the connection library, dispatched to the job by
    // VynConnectModel.
    void reportProgress(int percent, bool printing);
    void reportStatus(int code, const char* statusText);

    // How the job's threads wait (the watchdog's second, the pause before
    // the second error query); tests make time pass at once.
    using Sleeper = std::function<void(std::chrono::milliseconds)>;
    static void setSleeper(Sleeper sleeper);
    static void sleepFor(std::chrono::milliseconds duration);
    // The watchdog's wait between its looks at a job, a second; tests
    // lengthen it so that only the job's end can cut that wait short.
    static void setWatchdogPeriod(std::chrono::milliseconds period);
    // Whether the server answers now, over the connection kept for it,
    // within the check's own bound; in a user's action on the GUI thread it
    // is asked off that thread (AppServices/OffGuiThread.h).
    static bool serverAnswers(const std::string& serverName);
    // The watchdog's check of a silent job's connection
    // (VynConnect_connectionIsValid unless a test replaces it).
    static void setConnectionCheck(std::function<bool(const std::string&)> check);
    // Waits until no job thread runs any more; false after the limit.
    static bool waitForThreads(std::chrono::milliseconds limit);

private:
    bool isFinalLocked() const { return m_state >= Printed; }
    // The threads follow a job until its end on the server; after an
    // accepted preview that end no longer changes the job's state.
    bool followedToEndLocked() const { return isFinalLocked() || m_serverEnd != 0 || m_letGo; }
    bool previewAcceptedLocked() const { return m_state == Previewed && m_acceptPreview; }
    // A final state, or the server's end after an accepted preview.
    void endLocked(int state, const std::string& message);
    // The watchdog's second, cut short by the job's end.
    void waitWhileFollowed(std::chrono::milliseconds duration);
    // Changes state and message and wakes the proof thread, under the mutex.
    void changeState(int state, const std::string& message);
    void notifyLocked();
    void applyStatusLocked(int code, const std::string& statusText);
    // Takes the job's status on the server when it is an end; with
    // onlyBeforeReports, only while no status report has come.
    void checkUnannouncedEnd(bool onlyBeforeReports);
    void announceEnd();
    void watchdog();
    void proofThread();
    bool readJobError(std::string& text) const;

    struct Signals;
    std::unique_ptr<Signals> m_signals;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_wakePending = false;
    int m_page = 0;
    const int m_jobId;
    int m_state = Submitted;
    // The job's end on the server after an accepted preview; 0 until then.
    int m_serverEnd = 0;
    bool m_letGo = false;
    bool m_acceptPreview = false;
    std::string m_workflowName;
    boost::shared_ptr<const void> m_workflow;
    const std::string m_serverName;
    std::string m_chartFile;
    std::string m_message;
    bool m_extendedFeedback = false;
    int m_sampleCount = 0;
    std::vector<std::vector<double>> m_measuredValues;
    std::atomic<bool> m_feedbackSeen{false};
    std::atomic<bool> m_closed{false};
    bool m_firstStatusSeen = false;
    std::atomic<bool> m_endAnnounced{false};

    // The two child progresses; reports and detaching exclude each other.
    mutable std::mutex m_progressMutex;
    std::unique_ptr<Progress> m_processing;
    std::unique_ptr<Progress> m_printing;
    // A printing progress has been shown: the printing step is the one
    // under way.
    bool m_printingShown = false;
    struct CancelConnection;
    std::unique_ptr<CancelConnection> m_cancelConnection;
};

// The process-wide registry of live jobs by (server, job id). It never
// keeps a job alive.
class VynConnectModel : boost::noncopyable
{
public:
    static VynConnectModel& instance();
    boost::shared_ptr<VynJob> findJob(int jobId, const std::string& serverName);
    // A new registered job, or empty while a live job that is not closed
    // holds the id.
    boost::shared_ptr<VynJob> createJob(const std::string& serverName, const std::string& workflowName,
                                        boost::shared_ptr<const void> workflowOwner, int jobId);
    // The same for a workflow that tells its name and server (VynWorkflow);
    // none gives a job of no workflow and no server.
    template <class Workflow>
    boost::shared_ptr<VynJob> createJob(const boost::shared_ptr<Workflow>& workflow, int jobId)
    {
        if (!workflow)
            return createJob(std::string(), std::string(), nullptr, jobId);
        return createJob(workflow->serverName(), workflow->name(), workflow, jobId);
    }
    // VynJob::letGo for every live job, so the program's end waits for no
    // job its caller is done with.
    void letGoOfJobs();

private:
    VynConnectModel() = default;
    struct Key
    {
        std::string server;
        int jobId;
        bool operator<(const Key& o) const { return jobId != o.jobId ? jobId < o.jobId : server < o.server; }
    };
    std::mutex m_lock;
    std::map<Key, boost::weak_ptr<VynJob>> m_jobs;
};

// The connection library's callbacks: processing and printing progress, and
// status reports. context is unused.
void onJobProgress(int jobId, void* context, int percent, char* serverName);
void onJobPrintProgress(int jobId, void* context, int percent, char* serverName);
void onJobStatus(int jobId, void* statusCode, char* statusText, char* serverName);

// The "%1" pair of the job's page texts: the page number's decimal text.
Placeholder LocReplacement(const std::string& placeholder, const unsigned int& value);
