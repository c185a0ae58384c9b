// The gate before anything is measured: ensureSpectroReady answers at once
// when the spectrophotometer is in the required state, and otherwise runs the
// detection dialog, which connects the instrument, checks its measurement
// condition against the preferences, calibrates it when asked, and walks the
// user through the calibration's reference measurement.
#pragma once

#include "Widgets/WidgetHolder.h"

#include <QDialog>

#include <QDeadlineTimer>

#include <string>

class QDialogButtonBox;
class QEventLoop;
class QLabel;
class QPushButton;
class QTimer;
class SpectroActionsWidget;

namespace UiExtras {
class BusyIndicator;
}

// Readiness mode: 0 connected; 1 connected and calibrated, a connected
// instrument is not connected again first; 2 connected and calibrated,
// connecting first when needed. Other modes are never ready. A forced (1)
// call always runs the dialog and so always answers false; reconnect makes
// the dialog reconnect rather than connect.
bool ensureSpectroReady(QWidget* parent, unsigned mode, int forced, int reconnect);

class DetectSpectroDialog : public QDialog
{
    Q_OBJECT
public:
    DetectSpectroDialog(QWidget* parent, int mode, bool forced, bool reconnect);
    ~DetectSpectroDialog() override;

    // Shows the dialog, performs the steps and runs the modal loop as
    // needed; true when the mode's goal was reached.
    bool run();

    void onOkClicked();
    void onRetryClicked();
    void onNextClicked();

    // How long a step waits for the instrument's answer before it counts as
    // failed (the time the user takes to measure the reference is not
    // counted); process-wide, in milliseconds.
    static void setAnswerTimeout(int ms);
    static int answerTimeout();

    void done(int result) override;
    // Cancel, Escape or the window's close: the user ends the step, which
    // the log tells.
    void reject() override;

private:
    // The button that goes on from the step shown (Next, OK, Retry, then
    // Cancel) is the default one and has the focus, so that Return presses
    // it: the buttons come and go after the dialog is shown, where Qt picks
    // its default button only once.
    void focusPrimaryButton();
    void connectStep(bool reconnect);
    void checkMeasurementCondition();
    void calibrationStep();
    void onReferenceRequested(const std::string& error);
    void onCalibrationFinished(bool success, const std::string& message);
    // Processes events until the flag is set; false when the instrument did
    // not answer in time or the dialog was closed meanwhile.
    bool waitFor(const bool& finished, bool enableDialog);
    void showButtons(bool ok, bool cancel, bool retry);
    void setBusy(bool busy);
    QString instrumentName() const;

    int m_mode;
    bool m_forced;
    bool m_reconnect;
    bool m_connectFinished = false;
    bool m_calibrationFinished = false;
    bool m_connected = false;
    bool m_calibrated = false;
    std::string m_calibrationError;
    std::string m_lastMessage;
    QLabel* m_label = nullptr;
    WidgetHolder<UiExtras::BusyIndicator>* m_busyHolder = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_retryButton = nullptr;
    QPushButton* m_nextButton = nullptr;
    SpectroActionsWidget* m_spectroActions = nullptr;
    QTimer* m_autoAcceptTimer = nullptr;

    // The wait of a step: its deadline (suspended while the user measures
    // the reference), the loop that runs it, and why it ended.
    QDeadlineTimer m_answerDeadline;
    bool m_waitingForUser = false;
    QEventLoop* m_waitLoop = nullptr;
    bool m_timedOut = false;
    bool m_closed = false;
};
