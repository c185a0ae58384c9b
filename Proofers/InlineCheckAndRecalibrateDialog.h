// The window in which a proofer with a built-in measuring device is checked
// and recalibrated unattended: START runs the relinearization (when asked)
// and the check and recalibration cycles on a worker thread, each printing
// a chart through the proof server and handing the printer's measurements
// to the recalibration session, until the proofer is within tolerance, the
// cycle limit is reached, STOP is pressed or a step fails; the outcome is
// saved on the proofer and in its device history.
#pragma once

#include "Preferences/GeneralPreferences.h"

#include <QDialog>

#include <boost/shared_ptr.hpp>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class Progress;
class QMimeData;
class ProoferModel;
class ProoferRecalibrationSession;
class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;
class InlineRecalibrationFrame;
class InlineRecalibrationInfoFrame;
class RecalibrationCyclesView;
class TCgats;
struct ProoferRecalibrationStatistics;

class InlineCheckAndRecalibrateDialog : public QDialog
{
public:
    enum RunResult {
        None = 0,
        Error = 1,
        StopRequested = 2,
        CheckDone = 3,
        RecalibrationDone = 4,
        RelinearizationFailed = 5,
        RecordedRunEnded = 6
    };
    enum RunState {
        Idle = 0,
        Running = 1,
        Finished = 2
    };

    // launchFlag: true from the settings-file run, false from the proofers
    // section; the window behaves the same for both. relinearizationRequest:
    // begin with a relinearization when the proofer's profile allows one.
    // The run's tolerances are the general preferences' as the window opens,
    // until the user sets others for the run (SET TOLERANCES).
    InlineCheckAndRecalibrateDialog(QWidget* parent, const boost::shared_ptr<ProoferModel>& proofer, bool launchFlag,
                                    bool relinearizationRequest);
    // Stops a run still under way and waits for it.
    ~InlineCheckAndRecalibrateDialog() override;

    // Makes the run's recalibration session once: in the user's action that
    // first needs it (START, SET TOLERANCES, SHOW REPORT), or in a launch's
    // before the window opens. It asks the proof server for the proofer's
    // inline instrument, with the window's events going on and its close
    // waiting meanwhile. False without a session (the reason is told at
    // START and SET TOLERANCES) or when the window was ended meanwhile.
    bool ensureSession();
    void startRecalibration();
    void stopRecalibration();
    void updateProgress();
    void toggleDetails(bool byUser);
    void showReport();
    void setThresholds();
    void accept() override;
    void reject() override;
    // The window opens at 500 x 350, room for its title and three cycles.
    QSize sizeHint() const override;

    // The recorded measurement files of dropped files and folders: text
    // files whose path ends in ".txt" and names "inline_measurements".
    static std::vector<std::string> measurementFilesFromMimeData(const QMimeData* data);
    // The proofer's working folder of the inline runs (its proof folder's
    // "inline").
    static std::string workingFolder(const ProoferModel& proofer);
    // The measurement files of "externalmeasurements.txt" in that folder,
    // one a line, in step order.
    static std::vector<std::string> externalMeasurementFiles(const std::string& workingFolder);
    // Restores a recorded run from its files (the relinearization, then
    // cycle 1, 2, ...) and starts it on a fresh session.
    void loadRecordedMeasurements(const std::vector<std::string>& files);
    bool recordedMeasurementsMatch(const TCgats* firstCycle, const TCgats* relinearization);
    std::size_t recordedMeasurementCount() const { return m_recorded.size(); }

    // What the window tells of a failure: the cause, then what the user can
    // do here. A run ends the window's use, so a cause that tells the user to
    // print again is told with closing the window and starting the check
    // again instead. serverName: the proof server the chart went to.
    static std::string failureText(const std::string& cause, const std::string& serverName);

    // 0 within tolerance, 1 a used threshold missed, 2 the paper of the
    // check is off; adds the cycle's row to the table.
    int evaluateCycle(int cycle, bool setRunResult, bool* allOnTarget);

    boost::shared_ptr<ProoferRecalibrationSession> recalibration() const { return m_recalibration; }
    bool relinearizeFirst() const { return m_relinearizeFirst; }
    // The tolerances the run works with: the session's, which the user may
    // have changed, or those the window opened with.
    CAndRTolerances tolerances() const;
    int lastCycle() const { return m_lastCycle; }
    int maxCycles() const { return m_maxCycles; }
    int runResult() const { return m_runResult; }
    // Why the run did not end well, each in a few words for the end of a
    // settings-file run: an error, a relinearization or recalibration that
    // failed, a check that found the paper wrong, a stop, a report that
    // could not be written. Empty after a recalibration within tolerance,
    // a check that needed none, or before any run.
    std::vector<std::string> runFailures() const;
    int runState() const { return m_runState; }
    bool outcomeSaved() const { return m_saved; }
    bool isRunning() const { return m_worker.joinable() && m_runState != Idle; }
    QString statusText() const;
    QString informationText() const;
    RecalibrationCyclesView* cyclesView() const { return m_cyclesView; }
    QPushButton* startButton() const { return m_startButton; }
    QPushButton* stopButton() const { return m_stopButton; }
    QLabel* statusLabel() const { return m_statusLabel; }
    QLabel* detailsLink() const { return m_detailsLink; }
    InlineRecalibrationFrame* frame() const { return m_frame; }
    InlineRecalibrationInfoFrame* informationFrame() const { return m_information; }
    QLabel* tolerancesLink() const { return m_tolerancesLink; }
    QProgressBar* progressBar() const { return m_progressBar; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void runCycles();
    // Empty with errorMessage set when the chart could not be printed or
    // no measurement came back.
    boost::shared_ptr<TCgats> printAndMeasure(const TCgats* chart, std::string& errorMessage);
    void finalise(int lastResult);
    void finishStoppedRun();
    // The worker's stop flag, the session and the step's progress cancelled.
    void requestStop();
    // False while a run is under way (it is asked to stop).
    bool endRun();
    void joinWorker();

    // Worker reports: stored, then updateProgress is posted.
    void reportProgress(int percent);
    void reportStatus(const std::string& key);
    // The status of key followed by what the step waits for.
    void reportStatus(const std::string& key, const std::string& detail);
    void reportError(const std::string& text);
    void reportDetails(const std::string& text);
    void noteFailure(const std::string& why);
    // The reports of the session's cycles that could not be written, each
    // noted as a failure; the lines that tell them, empty when there are none.
    std::string unwrittenReports();
    void post();
    // A progress for one step that STOP can cancel.
    boost::shared_ptr<Progress> newStepProgress();
    void dropStepProgress();
    void addCycleRow(int cycle, const ProoferRecalibrationStatistics& statistics);
    void addRelinearizationRow(bool ok);
    void setLink(QLabel* label, const char* key, bool asLink);

    boost::shared_ptr<ProoferModel> m_proofer;
    boost::shared_ptr<ProoferRecalibrationSession> m_recalibration;
    // Why the window has no session, when it has none.
    std::string m_sessionProblem;
    bool m_sessionTried = false;
    bool m_makingSession = false;
    bool m_relinearizeFirst = false;
    CAndRTolerances m_tolerances;
    InlineRecalibrationFrame* m_frame;
    RecalibrationCyclesView* m_cyclesView;
    QLabel* m_detailsLink;
    QLabel* m_reportLink;
    QLabel* m_tolerancesLink;
    QLabel* m_statusLabel;
    QLabel* m_progressLabel;
    QProgressBar* m_progressBar;
    QPushButton* m_startButton;
    QPushButton* m_stopButton;
    // Where no window manager draws a close box, the way out of the window
    // between runs, whatever the last run's outcome.
    QPushButton* m_closeButton = nullptr;
    InlineRecalibrationInfoFrame* m_information;

    // Shared with the worker: plain values are atomic, texts and the step
    // progress are kept under the mutex.
    mutable std::mutex m_mutex;
    boost::shared_ptr<Progress> m_stepProgress;
    std::atomic<int> m_progressPercent{0};
    QString m_statusText, m_errorText, m_detailsText;
    bool m_errorPending = false, m_detailsPending = false;
    std::vector<std::string> m_failures;
    std::atomic<int> m_runResult{None};
    std::atomic<int> m_runState{Idle};
    std::atomic<int> m_lastCycle{-1};
    int m_maxCycles = 0;
    // The outcome of a run was saved on the proofer.
    std::atomic<bool> m_saved{false};
    std::thread m_worker;
    // The proof server of the step's print, for the worker's failure text.
    std::string m_printServer;
    // Measurements restored from dropped files, in step order; changed only
    // while no run is under way.
    std::vector<boost::shared_ptr<TCgats>> m_recorded;
    bool m_saveRestored = false;
    bool m_tolerancesConnected = false;
};
