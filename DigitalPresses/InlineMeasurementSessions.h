// Inline measurement sessions: a digital press prints a chart and measures
// it with its built-in spectrophotometer. A session writes the chart's JSON
// ticket, hands it to the press's hot folder and waits for the front end's
// reply in the local reply folder; the one process-wide control watches that
// folder, reads each reply on a thread of its own and hands it to its
// session on the GUI thread. Sessions outlive their wizard through their
// unfinished-task records, which also remember sessions the user gave up so
// that the press's late reply is recognised and deleted.
#pragma once

class QWidget;
class QWizard;

#include "Models/InlineMeasurementSession.h"
#include "WizardParts/InlineMeasurementSession.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class HotFolderSet;
class IncompleteWorkRecord;
class InlineMeasurementSessionRecord;
class LockFile;
class PrintingPreferences;

namespace Keywords {
class DateTime;
}

class PressInlineMeasurementSession;
using PressInlineMeasurementSessionPtr = boost::shared_ptr<PressInlineMeasurementSession>;

class PressInlineMeasurementSession : public InlineMeasurementSessionControl,
                                      public boost::enable_shared_from_this<PressInlineMeasurementSession>
{
public:
    // A simulated measurement of one chart sample.
    struct SimulatedLab
    {
        unsigned int sample;
        double lab[3];
    };

    // Emitted each time a wait for measurements begins.
    boost::signals2::signal<void()> waiting;

    PressInlineMeasurementSession(const boost::shared_ptr<DigitalPressCalibrationModel>& calibration,
                                  const std::string& key, bool simulate,
                                  const boost::shared_ptr<Measure::Model>& measureModel);
    ~PressInlineMeasurementSession() override;
    PressInlineMeasurementSession(const PressInlineMeasurementSession&) = delete;
    PressInlineMeasurementSession& operator=(const PressInlineMeasurementSession&) = delete;

    std::string sessionKey() const override;
    std::int32_t state() const override;
    boost::shared_ptr<DigitalPressCalibrationModel> pressConfiguration() const override { return m_calibration; }
    boost::shared_ptr<Measure::Model> chartModel() const override { return m_measureModel; }
    // start, then waitForMeasurements; throws on failure.
    JsonStructPtr measure(const JsonStructPtr& ticket, const boost::shared_ptr<PrintingPreferences>& prefs,
                          Progress* parent) override;
    // The wait of a session made by the restore.
    JsonStructPtr waitForReply(Progress* parent) override { return resumeMeasuring(parent); }
    bool sendTermination() override { return sendCancelOrder(); }

    std::string statusText() const;
    InlineMeasurementSessionModelPtr model() const { return m_model; }
    boost::shared_ptr<Progress> progress() const;
    JsonStructPtr result() const;
    bool isSimulated() const { return m_simulate; }
    InlineMeasurementSessionBlockPtr block();

    void setProgress(const boost::shared_ptr<Progress>& progress);
    JsonStructPtr resumeMeasuring(Progress* parent);
    // Registers the session and sends the chart; state 1.
    void start(const JsonStructPtr& ticket, const boost::shared_ptr<PrintingPreferences>& prefs,
               const boost::shared_ptr<Progress>& progress);
    // Registers a restored session without sending anything; state 1.
    void resume(const boost::shared_ptr<Progress>& progress);
    void sendChart(const JsonStructPtr& ticket, const boost::shared_ptr<PrintingPreferences>& prefs,
                   Progress* progress);
    // Waits for the outcome while the calling thread's events go on; throws
    // the status text of an error.
    JsonStructPtr waitForMeasurements(Progress* progress);
    void stopWaiting();
    void setHold(bool hold);
    // The termination ticket; false when blocked or simulated.
    bool sendCancelOrder();
    // A lock on the received measurement file (state 2 only), or empty.
    boost::shared_ptr<LockFile> lockMeasurementFile();
    // Ends the session; throws when the received files cannot be deleted.
    void close();
    void markCancelled();
    bool deleteReceivedFiles();
    // The simulated press: measurements of the chart from a temporary profile
    // of the configuration's inks, written as the press's reply. The
    // measurement file's path, or empty when cancelled or without a folder.
    std::string simulateMeasurements(const JsonStructPtr& ticket, Progress* progress);

    // What the registry keeps on the session.
    std::string watchedFolder() const;
    void setWatchedFolder(const std::string& folder);
    std::string replyFile() const;
    std::string measurementFile() const;
    void setReceivedFiles(const std::string& replyFile, const std::string* measurementFile);

private:
    friend class InlineMeasurementControl;
    void onMeasurementsReady(const PressInlineMeasurementSessionPtr& session, const JsonStructPtr& reply);
    void onSessionError(const PressInlineMeasurementSessionPtr& session, const std::string& message);
    void onProgressCancelled();
    void onModelChanged();
    void postModelChanged();
    void connectReplies();
    void dropReplyConnections();
    void simulatedSend(const JsonStructPtr& ticket, Progress* progress);
    std::string writeSimulatedReply(const JsonStructPtr& ticket, const std::vector<SimulatedLab>& labs);

    struct Connections;
    InlineMeasurementSessionModelPtr m_model;
    boost::shared_ptr<DigitalPressCalibrationModel> m_calibration;
    boost::shared_ptr<Measure::Model> m_measureModel;
    const bool m_simulate;
    std::unique_ptr<Connections> m_connections;
    // The resume callback's way back: cleared by the destructor, so a model
    // that outlives the session never calls into it.
    boost::shared_ptr<PressInlineMeasurementSession*> m_self;
    mutable std::mutex m_lock;
    JsonStructPtr m_result;
    std::string m_watchedFolder;
    std::string m_replyFile;
    std::string m_measurementFile;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_hold{false};
    bool m_closing = false;
};

// The signals of the registry below are connected to in many units: compiled
// once, in InlineMeasurementControl.cpp.
extern template class boost::signals2::signal<void(const PressInlineMeasurementSessionPtr&, const JsonStructPtr&)>;
extern template class boost::signals2::signal<void(const PressInlineMeasurementSessionPtr&, const std::string&)>;

// The one registry of open sessions, the watcher of the reply folder and
// the two signals through which replies reach their sessions.
class InlineMeasurementControl
{
public:
    boost::signals2::signal<void(const PressInlineMeasurementSessionPtr&, const JsonStructPtr&)> measurementsReady;
    boost::signals2::signal<void(const PressInlineMeasurementSessionPtr&, const std::string&)> sessionError;

    InlineMeasurementControl();
    ~InlineMeasurementControl();
    InlineMeasurementControl(const InlineMeasurementControl&) = delete;
    InlineMeasurementControl& operator=(const InlineMeasurementControl&) = delete;

    // A session with a fresh key, its record stored; not yet registered.
    PressInlineMeasurementSessionPtr createSession(const boost::shared_ptr<DigitalPressCalibrationModel>& calibration,
                                                   bool simulate,
                                                   const boost::shared_ptr<Measure::Model>& measureModel);
    // A session for the key of a record (the restore).
    PressInlineMeasurementSessionPtr makeSession(const boost::shared_ptr<DigitalPressCalibrationModel>& calibration,
                                                 const std::string& key);
    PressInlineMeasurementSessionPtr findSession(const std::string& key) const;
    std::vector<PressInlineMeasurementSessionPtr> sessions() const;
    void addSession(const PressInlineMeasurementSessionPtr& session, const std::string& folder);
    // Never throws: a failure is logged.
    void removeSession(const PressInlineMeasurementSessionPtr& session);

    // Replies as the watcher announces them.
    void onHotFolderFile(const std::string& folder, const std::string& file);
    void onHotFolderError(const std::string& folder, const std::string& message);
    void onHotFolderWarning(const std::string& folder, const std::string& message);
    std::vector<PressInlineMeasurementSessionPtr> sessionsForFolder(const std::string& folder) const;
    PressInlineMeasurementSessionPtr
    findSessionForReply(const std::string& jobId,
                        const std::vector<PressInlineMeasurementSessionPtr>& candidates) const;
    void startReadReply(int kind, const std::string& jobId, const std::string& text, const std::string& folder,
                        const std::string& file);
    void onReplyRead(const std::string& folder, const std::string& file);
    // Read tasks not yet collected.
    std::size_t pendingReplyReads() const;

    // At start-up: expired locks and cancelled sessions cleaned up, open
    // sessions of the records registered again.
    void restoreSessions();
    void purgeCancelledSessions();

    HotFolderSet& watcher() { return *m_watcher; }

private:
    static JsonStructPtr readReply(int kind, const std::string& jobId, const std::string& text,
                                   const std::string& folder, const std::string& file);

    mutable std::recursive_mutex m_lock;
    // The results of the reply readers by reply path; kept in the source so
    // that the many includers do not compile the futures' machinery.
    struct ReadTasks;
    std::unique_ptr<ReadTasks> m_readTasks;
    std::vector<PressInlineMeasurementSessionPtr> m_sessions;
    std::unique_ptr<HotFolderSet> m_watcher;
    struct Connections;
    std::unique_ptr<Connections> m_connections;
    std::atomic<bool> m_restoring{false};
    // Detached readers post back only while the control lives.
    boost::shared_ptr<InlineMeasurementControl*> m_alive;
};

// The process-wide control, made on first use.
InlineMeasurementControl& inlineMeasurementSessionSignal();

// "hotfolder" in the front end's folder of the colour settings, made when
// missing; empty when it cannot be had.
std::string dfeHotFolderPath();
// What a simulated press measures inline: the sheet of these device values
// (percent per ink of the set) printed on the press in the print world and
// read there. A press the world does not know yet gets the ink set's inks:
// paper and solids from a temporary profile of them, a drift seeded from
// its name. Without a print world the sheet reads as that temporary
// profile predicts it. False when cancelled; throws the translated reason
// of a failure.
bool simulatePressLab(const std::string& press, const std::string& sheet, int inkSet,
                      const std::vector<std::vector<double>>& devicePercent, Progress* progress,
                      std::vector<std::array<double, 3>>& labs);
// The record of a session, dated now (expiry of cancelled sessions counts
// from it).
boost::shared_ptr<InlineMeasurementSessionRecord>
makeInlineSessionRecord(const std::string& key, const boost::shared_ptr<DigitalPressCalibrationModel>& calibration,
                        bool userCancelled);
// A fresh session key that no record, session or reply uses yet.
std::string newUnusedInlineSessionKey();
void removeExpiredLockFiles();
bool isCancelledSessionRecordExpired(const boost::shared_ptr<IncompleteWorkRecord>& record);
// The same against a given day (the local date by default).
bool isCancelledSessionRecordExpired(const boost::shared_ptr<IncompleteWorkRecord>& record,
                                     const Keywords::DateTime& today);
std::string toLowerAscii(const std::string& text);
// File-system equivalence; false (never an exception) when either path
// cannot be compared.
bool isSameFolder(const std::string& a, const std::string& b);

// Tells the user that another program holds the session's measurement file
// (or held it when it stopped unexpectedly).
void warnSessionBeingResumed(QWidget* parent);

// What became of the measurements a press returned for a session.
enum class ReturnedMeasurements {
    NotReturned,   // none came, or the session failed or was cancelled
    FileInUse,     // another program holds the measurement file; the user was told
    CountMismatch, // not one measurement per sample of the chart; the user was told
    NotLoaded,     // the chart could not take them
    Loaded         // in the chart, and the wizard moved on
};

// Takes a session's returned measurements into the chart: locks the
// measurement file (keepLock holds the lock while the wizard works on the
// measurements), reads every page into the model, then moves the wizard on
// with Next enabled. Message boxes open over parent.
ReturnedMeasurements takeReturnedMeasurements(QWidget* parent, QWizard* wizard,
                                              const PressInlineMeasurementSessionPtr& session,
                                              const boost::shared_ptr<Measure::Model>& model,
                                              const std::function<void(const boost::shared_ptr<LockFile>&)>& keepLock);
