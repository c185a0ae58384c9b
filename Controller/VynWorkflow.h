// A temporary workflow on the proof server, made for one output device and
// deleted on the server when its last owner lets go: job tickets for chart
// files, one proof job at a time run to its end while the caller waits,
// and the printing of a list of chart pages with their measured feedback.
#pragma once

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

class ProoferPreferencesModel;
class Progress;
class VynConnectionModel;
class VynJob;
struct TCGATS;

// One chart page: the reference measurement file of its patches (empty: the
// page is printed without measurement feedback), and the measured data set
// that printing fills.
struct PrintChartReference
{
    std::string referenceFile;
    boost::shared_ptr<TCGATS> measured;
};

class VynWorkflow : boost::noncopyable
{
public:
    VynWorkflow(boost::shared_ptr<VynConnectionModel> connection, const std::string& name);
    // Deletes the workflow on the server, unless its last job timed out: the
    // server did not answer then, and a delete would wait out one more reply
    // time-out for nothing. The connection's refresh clears temporary
    // workflows left behind. Released on the GUI thread, the delete runs on
    // a worker (AppServices/OffGuiThread.h, startOffGuiThread), which the
    // program's end waits for.
    ~VynWorkflow();

    const boost::shared_ptr<VynConnectionModel>& connection() const { return m_connection; }
    std::string serverName() const;
    const std::string& name() const { return m_name; }
    // 0 running, 1 input stopped, 2 output stopped, 3 printer offline; 0
    // when it cannot be read.
    int state() const;

    // The job id, or -1.
    int createJob(const std::string& file, int copies, bool preview, int rotation, double margin);
    // Runs the job to its end; on failure the job's message goes into
    // errorText.
    bool runJob(boost::shared_ptr<VynJob> job, std::string* errorText, Progress* progress);

    // The chart reference file a page image is read back through: the same
    // name with ".it8"; empty for a file that is no page image.
    static std::string chartReferenceOf(const std::string& chartFile);
    // What the user reads of a print the server failed: that the server
    // cannot be reached when its connection does not answer, else the text
    // of the key, with the server's name for its %1.
    static std::string failureText(const std::string& serverName, const std::string& keyWhenAnswering);
    // What the user reads when no temporary workflow could be made for a
    // print: the server cannot be reached, or it answers but made none.
    static std::string noWorkflowText(const std::string& serverName);
    // The settings to print a chart with that is measured next: a copy of the
    // given ones that waits until the proof server reports the sheet printed,
    // as a preview only says that the job was read, not that the paper exists.
    static boost::shared_ptr<ProoferPreferencesModel>
    preferencesForMeasuredChart(const boost::shared_ptr<ProoferPreferencesModel>& preferences);

    // Prints each chart file as a job of its own on its share of parent's
    // remaining range, and fills the measured data set of each page that
    // has a reference file. Never call it on the GUI thread: it waits for
    // each job's end, which is announced there. Each job prints its own
    // copy of the chart file; the caller's files stay. A failed job or a
    // job the server did not take leaves its reason in errorText.
    static bool printChartJobs(boost::shared_ptr<VynWorkflow> workflow, std::vector<std::string> chartFiles,
                               boost::shared_ptr<ProoferPreferencesModel> preferences, std::string* errorText,
                               Progress* parent, std::vector<PrintChartReference>* references);

private:
    // Deletes the workflow on the server; a refusal is logged.
    static void deleteOnServer(const boost::shared_ptr<VynConnectionModel>& connection, const std::string& name);

    void onJobFinished();

    boost::shared_ptr<VynConnectionModel> m_connection;
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_jobEnded = false;
    std::string m_name;
    // Whether the last job run timed out: its server stopped answering.
    std::atomic<bool> m_serverLost{false};
};
