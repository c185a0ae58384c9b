// The spectrophotometer readiness check and its detection dialog. The steps
// wait for the instrument's notifications inside the step, processing events,
// and give up when the instrument stays silent, so that a hung instrument
// leaves the user with RETRY and CANCEL instead of a dialog without buttons.
#include "View/DetectSpectroDialog.h"

#include "AppServices/PostedCalls.h"
#include "AppServices/SignalForwarding.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Imported/UiExtrasShared/BusyIndicator.h"
#include "Preferences/SpectroPreferences.h"
#include "View/SpectroActions.h"
#include "View/TranslatedTexts.h"
#include "Widgets/WizardHistory.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <set>

namespace {

// Long enough for an instrument that is plugged in while it connects.
std::atomic<int> g_answerTimeoutMs{30000};

// How often a waiting step looks at the clock when nothing else happens.
constexpr int kWaitSliceMs = 100;
// How long the success message stays readable before run() confirms the dialog by itself.
constexpr int kAutoAcceptMs = 500;

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Mode 0 needs a connection; modes 1 and 2 need a calibration too. A forced request does not count
// as ready, which makes ensureSpectroReady open the dialog even for an instrument that is
// connected and calibrated.
bool isReady(unsigned mode, int forced)
{
    if (forced != 0)
        return false;
    const Measure::Meter& meter = *Measure::Meter::instance();
    switch (mode) {
    case 0: return meter.connected();
    case 1:
    case 2: return meter.connected() && meter.calibrated();
    default: return false;
    }
}

} // namespace

// Returns at once, without a dialog, when the instrument is ready and nothing is forced. Otherwise
// the call blocks while the dialog runs its steps and processes events, so the caller's
// surroundings can change before it returns.
bool ensureSpectroReady(QWidget* parent, unsigned mode, int forced, int reconnect)
{
    if (isReady(mode, forced))
        return true;
    {
        // Modes beyond int's range are as unknown as any other.
        DetectSpectroDialog dialog(parent, mode <= 2 ? int(mode) : -1, forced == 1, reconnect != 0);
        dialog.run();
    }
    return isReady(mode, forced);
}

// The value is shared by all dialogs. Zero and negative times become 1 ms. A wait already running
// keeps its deadline; the new time counts from the next waitFor or click on NEXT.
void DetectSpectroDialog::setAnswerTimeout(int ms) { g_answerTimeoutMs = ms > 0 ? ms : 1; }

int DetectSpectroDialog::answerTimeout() { return g_answerTimeoutMs; }

// Builds the widgets with every button hidden and does not start the instrument; that is left to
// run(). The window flags ask for a title but no close button, so the user leaves through the
// dialog's own buttons or the keyboard.
DetectSpectroDialog::DetectSpectroDialog(QWidget* parent, int mode, bool forced, bool reconnect)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::CustomizeWindowHint),
      m_mode(mode), m_forced(forced), m_reconnect(reconnect)
{
    setObjectName(QStringLiteral("DETECT SPECTROPHOTOMETER"));
    if (mode == 0 || mode == 2)
        setWindowTitle(translateToQString("CONNECT SPECTROPHOTOMETER"));
    else if (mode == 1)
        setWindowTitle(translateToQString("CALIBRATE SPECTROPHOTOMETER"));
    setWindowModality(Qt::ApplicationModal);
    setModal(true);
    setMinimumHeight(140);
    setMinimumWidth(450);

    m_label = new QLabel(translateToQString("CONNECTING SPECTROPHOTOMETER, PLEASE WAIT..."), this);
    m_label->setObjectName(QStringLiteral("MESSAGE"));
    m_label->setWordWrap(true);

    m_busyHolder = new WidgetHolder<UiExtras::BusyIndicator>(this);
    m_busyHolder->setWidget(new UiExtras::BusyIndicator);

    m_spectroActions = new SpectroActionsWidget(this, false, nullptr);
    m_spectroActions->setActionMask(SpectroActionsWidget::ShowReconnect | SpectroActionsWidget::ShowStop);

    auto* buttons = new QDialogButtonBox(this);
    const auto makeButton = [&](const char* key, QDialogButtonBox::ButtonRole role) {
        QPushButton* button = buttons->addButton(translateToQString(key), role);
        button->setObjectName(QString::fromLatin1(key));
        return button;
    };
    m_okButton = makeButton("OK", QDialogButtonBox::AcceptRole);
    m_cancelButton = makeButton("CANCEL", QDialogButtonBox::RejectRole);
    m_retryButton = makeButton("RETRY", QDialogButtonBox::ActionRole);
    m_nextButton = makeButton("NEXT", QDialogButtonBox::ActionRole);
    // Only now: the box shows its buttons again whenever one is added.
    showButtons(false, false, false);
    // NEXT is outside showButtons and is hidden and shown by the calibration code itself.
    m_nextButton->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label, 0, Qt::AlignTop);
    layout->addWidget(m_busyHolder, 0, Qt::AlignTop | Qt::AlignHCenter);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_spectroActions, 0, Qt::AlignBottom);
    row->addWidget(buttons, 0, Qt::AlignBottom);
    layout->addLayout(row);

    m_autoAcceptTimer = new QTimer(this);
    m_autoAcceptTimer->setSingleShot(true);

    sigfwd::connect(m_okButton, &QPushButton::clicked, this, [this] { onOkClicked(); });
    sigfwd::connect(m_cancelButton, &QPushButton::clicked, this, [this] { reject(); });
    sigfwd::connect(m_retryButton, &QPushButton::clicked, this, [this] { onRetryClicked(); });
    sigfwd::connect(m_nextButton, &QPushButton::clicked, this, [this] { onNextClicked(); });
    // A click, so that it works while OK is hidden as well.
    sigfwd::connect(m_autoAcceptTimer, &QTimer::timeout, m_okButton, &QPushButton::click);
    SpectroActionsObject* actions = m_spectroActions->actionsObject();
    // Starts a full connecting step with a forced reconnect, whatever mode the dialog is in.
    sigfwd::connect(actions->reconnectAction(), &QAction::triggered, this, [this] { connectStep(true); });
    sigfwd::connect(actions->stopAction(), &QAction::triggered, actions, [actions] { actions->onStop(); });
}

DetectSpectroDialog::~DetectSpectroDialog() = default;

// Runs the steps first and enters exec() only if the user has something to decide or read. A
// failed connection waits for RETRY or CANCEL, a forced check waits for OK, and an unforced
// success closes itself after 500 ms. The result comes from the state flags, not from how the
// dialog was closed.
bool DetectSpectroDialog::run()
{
    // Shown before the steps, because they wait in loops of their own and their progress would
    // otherwise stay invisible until exec().
    show();
    // Calibrating an instrument that is already connected skips the connecting step. Mode 2 goes
    // through it in any case.
    if (m_mode == 1 && Measure::Meter::instance()->connected())
        m_connected = true;
    else
        connectStep(m_reconnect);

    bool looped = false;
    // A dialog closed during a step must not reach exec(), which would show it again.
    if (!m_closed) {
        if (!m_connected) {
            exec();
            looped = true;
        } else if (m_forced && m_mode == 0) {
            // An instrument that stayed connected leaves no button to confirm
            // with; the user must not be left without one.
            if (m_okButton->isHidden() && m_cancelButton->isHidden() && m_retryButton->isHidden())
                showButtons(true, false, false);
            exec();
            looped = true;
        } else {
            if (m_mode == 1 || m_mode == 2) {
                calibrationStep();
                // After a failure the user needs RETRY and CANCEL; after a forced success the user
                // confirms with OK.
                if (!m_closed && (!m_calibrated || m_forced)) {
                    exec();
                    looped = true;
                }
            }
            // The looped flag keeps a dialog that has already had its exec() from opening a second
            // time.
            if (!m_closed && !looped && (m_mode == 0 || m_calibrated)) {
                m_autoAcceptTimer->start(kAutoAcceptMs);
                exec();
            }
        }
    }
    // If the dialog was closed before the 500 ms were over, the timer is still pending and would
    // click OK afterwards.
    m_autoAcceptTimer->stop();

    switch (m_mode) {
    case 0: return m_connected;
    // Both flags are needed, since a later reconnect can fail after a successful calibration.
    case 1:
    case 2: return m_connected && m_calibrated;
    default: return false;
    }
}

// Accepting and rejecting both end here. The flag and the quit release a step that is still
// waiting: waitFor then returns false and the step stops without touching the buttons again.
void DetectSpectroDialog::done(int result)
{
    m_closed = true;
    if (m_waitLoop)
        m_waitLoop->quit();
    QDialog::done(result);
}

void DetectSpectroDialog::reject()
{
    WizardWithHistory::logEndedByTheUser(*this);
    QDialog::reject();
}

void DetectSpectroDialog::showButtons(bool ok, bool cancel, bool retry)
{
    m_okButton->setVisible(ok);
    m_cancelButton->setVisible(cancel);
    m_retryButton->setVisible(retry);
    focusPrimaryButton();
}

// Makes the first visible button in the order NEXT, OK, RETRY, CANCEL the default and gives it the
// focus. After a failed step RETRY and CANCEL are visible, so Enter retries.
void DetectSpectroDialog::focusPrimaryButton()
{
    QPushButton* primary = nullptr;
    // isHidden() tells what was asked of the button itself; isVisible() would be false for all of
    // them until the dialog is shown.
    for (QPushButton* button : {m_nextButton, m_okButton, m_retryButton, m_cancelButton})
        if (!primary && !button->isHidden())
            primary = button;
    for (QPushButton* button : {m_okButton, m_cancelButton, m_retryButton, m_nextButton})
        button->setDefault(button == primary);
    if (!primary)
        return;
    // Tab into the button box goes to its focus proxy, which the toolkit
    // made its first button; hidden, it would keep Tab from every button of
    // the box.
    if (QWidget* box = primary->parentWidget())
        box->setFocusProxy(primary);
    primary->setFocus(Qt::OtherFocusReason);
}

void DetectSpectroDialog::setBusy(bool busy)
{
    if (busy) {
        m_busyHolder->show();
        m_busyHolder->widget()->Start();
    } else {
        m_busyHolder->widget()->Stop();
        m_busyHolder->hide();
    }
}

QString DetectSpectroDialog::instrumentName() const
{
    return translateToQString(Measure::Meter::instance()->meterName());
}

// Processes events until the answer arrives, the deadline passes or the dialog closes. The flag is
// taken by reference because a signal handler sets it while the loop runs; a copy would stay
// false. On false, m_timedOut marks a silent instrument and m_closed a closed dialog. An answer
// given before the call returns true without running a loop.
bool DetectSpectroDialog::waitFor(const bool& finished, bool enableDialog)
{
    m_timedOut = false;
    m_answerDeadline.setRemainingTime(g_answerTimeoutMs);
    while (!finished && !m_closed) {
        // The clock does not count while the user is placing the reference, which may take longer
        // than the instrument is allowed.
        if (!m_waitingForUser && m_answerDeadline.hasExpired()) {
            m_timedOut = true;
            return false;
        }
        // Repeated in every round, so a dialog that was disabled while events ran becomes usable
        // again.
        if (enableDialog)
            setEnabled(true);
        QEventLoop loop;
        bool sliceEnded = false;
        // The callback refers to locals of this round, so it gets the loop as its context and must
        // not outlive it.
        sigfwd::singleShot(kWaitSliceMs, &loop, [&loop, &sliceEnded] {
            sliceEnded = true;
            loop.quit();
        });
        // Set just while the loop runs, so handlers test it for null before they quit it.
        m_waitLoop = &loop;
        loop.exec();
        m_waitLoop = nullptr;
        // Ended neither by its slice, the answer nor a close: by the
        // application's exit, after which no loop runs again (each would end
        // at once, spinning to the time-out). The step ends as at a close,
        // with no word of an instrument that did not answer.
        if (!sliceEnded && !finished && !m_closed) {
            m_closed = true;
            return false;
        }
    }
    return finished;
}

// Starts a connection attempt, waits for its answer and shows the matching text and buttons. RETRY
// and the reconnect action run it again, so it resets the message, buttons and finished flag each
// time.
void DetectSpectroDialog::connectStep(bool reconnect)
{
    showButtons(false, false, false);
    m_label->setText(translateToQString("CONNECTING SPECTROPHOTOMETER, PLEASE WAIT..."));
    setBusy(true);

    Measure::Meter* meter = Measure::Meter::instance();
    // Read before the attempt, which can change it; the choice of buttons below depends on it.
    const bool wasConnected = meter->connected();
    // The flag is cleared and the handler attached before the instrument is called, so an answer
    // sent from within the call is not lost.
    m_connectFinished = false;
    const QMetaObject::Connection connection = sigfwd::connect(meter, &Measure::Meter::connectionFinished, this,
                                                               [this](bool success, const std::string& message) {
                                                                   m_connected = success;
                                                                   // The instrument library's
                                                                   // messages are catalogue keys.
                                                                   m_lastMessage = localizeKey(message);
                                                                   m_connectFinished = true;
                                                                   if (m_waitLoop)
                                                                       m_waitLoop->quit();
                                                               });
    if (reconnect)
        meter->reconnect(false);
    else
        meter->connect(false);

    const bool answered = waitFor(m_connectFinished, true);
    // An answer that comes after the step gave up must not change m_connected behind the buttons
    // already shown.
    QObject::disconnect(connection);
    setBusy(false);
    if (!answered) {
        m_connected = false;
        // The instrument stayed silent: its attempt is abandoned (a retry
        // starts a new one); a close leaves the dialog as it is.
        if (m_closed)
            return;
        m_lastMessage = localizeKey("THE SPECTROPHOTOMETER DID NOT ANSWER.");
    }

    if (m_connected) {
        m_label->setText(translateToQString("SPECTROPHOTOMETER CONNECTED: %1").arg(instrumentName()));
        // A new connection has its measurement condition set. One that was there before is left
        // alone and shows no buttons; run() then adds OK for a forced check.
        if (reconnect || !wasConnected)
            checkMeasurementCondition();
        else
            showButtons(false, false, false);
    } else {
        m_label->setText(translateToQString("SPECTROPHOTOMETER CONNECTION FAILED: %1").arg(fromUtf8(m_lastMessage)));
        showButtons(false, true, true);
    }
}

// Applies the preferred measurement condition to a connected instrument and picks the buttons from
// the outcome: OK if it can be set, otherwise CANCEL, with RETRY after a warning. The connection
// flag is not changed here.
void DetectSpectroDialog::checkMeasurementCondition()
{
    using M = Measure::Meter;
    M* meter = M::instance();
    const SpectroPreferences& preferences = *SpectroPreferences::instance();
    const auto preferred = M::MeasurementCondition(preferences.measurementMode());
    const std::set<M::MeasurementCondition> supported = meter->getSupportedMeasurementConditions();
    const std::string preferredName = M::getMeasureConditionGUIName(preferred);
    const std::string currentName = M::getMeasureConditionGUIName(meter->getMeasurementCondition());

    // Two conditions can share one display name. If the preferred one reads the same as the
    // current one, it is set even though the supported set lacks it, and no warning names the same
    // condition twice.
    if (supported.count(preferred) != 0 || preferredName == currentName) {
        meter->setMeasurementCondition(preferred);
        showButtons(true, false, false);
    } else if (preferences.useDummySpectro()) {
        showButtons(false, true, false);
    } else {
        QMessageBox box(QMessageBox::Warning, translateToQString("MESSAGE"),
                        translateToQString("ERROR SETTING MEASUREMENT CONDITION: \n THE SPECTROPHOTOMETER DOES NOT "
                                           "SUPPORT %1 AND CURRENTLY USES %2.")
                            .arg(fromUtf8(preferredName), fromUtf8(currentName)),
                        QMessageBox::NoButton, this);
        box.setObjectName(QStringLiteral("MEASUREMENT CONDITION WARNING"));
        box.addButton(translateToQString("OK"), QMessageBox::AcceptRole);
        box.exec();
        showButtons(false, true, true);
    }
}

// Drives one calibration: the instrument asks for its reference, the user clicks NEXT, and the
// finished signal ends the wait. It needs a connected instrument and can be repeated after a
// failure.
void DetectSpectroDialog::calibrationStep()
{
    // An error left from an earlier attempt would replace the message of this one in
    // onCalibrationFinished.
    m_calibrationError.clear();
    showButtons(false, false, false);
    m_label->setText(translateToQString("CALIBRATING %1, PLEASE WAIT...").arg(instrumentName()));
    setBusy(false);

    Measure::Meter* meter = Measure::Meter::instance();
    m_calibrationFinished = false;
    m_waitingForUser = false;
    const QMetaObject::Connection reference =
        sigfwd::connect(meter, &Measure::Meter::calibrationReferenceRequested, this,
                        [this](const std::string& error) { onReferenceRequested(error); });
    const QMetaObject::Connection finished =
        sigfwd::connect(meter, &Measure::Meter::calibrationFinished, this,
                        [this](bool success, const std::string& message) { onCalibrationFinished(success, message); });
    // Called after both handlers are attached and the flags are reset, so that even an immediate
    // request or result is seen.
    meter->calibrate();

    const bool answered = waitFor(m_calibrationFinished, false);
    // Detached before cancelCalibration() below, so a late signal from the abandoned calibration
    // cannot change the result.
    QObject::disconnect(reference);
    QObject::disconnect(finished);
    m_waitingForUser = false;
    // The wait can end while NEXT is still offered, for example when the dialog closes, so it is
    // hidden on every path.
    m_nextButton->hide();
    if (!answered) {
        // Neither a silent instrument nor a closed dialog may leave the
        // instrument calibrating.
        meter->cancelCalibration();
        setBusy(false);
        m_calibrated = false;
        if (m_closed)
            return;
        m_lastMessage = localizeKey("THE SPECTROPHOTOMETER DID NOT ANSWER.");
    }

    if (m_calibrated) {
        m_label->setText(translateToQString("%1 CALIBRATED").arg(instrumentName()));
        showButtons(true, false, false);
    } else {
        m_label->setText(
            translateToQString("%1 CALIBRATION FAILED: %2").arg(instrumentName(), fromUtf8(m_lastMessage)));
        showButtons(false, true, true);
    }
}

// An empty error means that the instrument is ready for its reference and the user has to act.
// Otherwise the error is kept and the calibration cancelled, but the step goes on waiting for the
// finished signal or the deadline.
void DetectSpectroDialog::onReferenceRequested(const std::string& error)
{
    if (!error.empty()) {
        setBusy(false);
        m_calibrationError = localizeKey(error);
        Measure::Meter::instance()->cancelCalibration();
        return;
    }
    // Stops the deadline in waitFor until NEXT is clicked.
    m_waitingForUser = true;
    m_label->setText(translateToQString("MEASURE REFERENCE AND CLICK %1.").arg(translateToQString("NEXT")));
    m_nextButton->show();
    focusPrimaryButton();
}

// Stores the result and ends the wait; the texts and buttons are left to calibrationStep. An error
// kept by onReferenceRequested wins over the message that comes with the end of the cancelled
// calibration.
void DetectSpectroDialog::onCalibrationFinished(bool success, const std::string& message)
{
    m_calibrated = success;
    m_lastMessage = m_calibrationError.empty() ? localizeKey(message) : m_calibrationError;
    setBusy(false);
    m_calibrationFinished = true;
    if (m_waitLoop)
        m_waitLoop->quit();
}

void DetectSpectroDialog::onNextClicked()
{
    // Hidden at once, so that a second click cannot continue the same calibration twice.
    m_nextButton->hide();
    setBusy(true);
    m_label->setText(translateToQString("CALIBRATING..."));
    // The instrument owes the next answer again.
    m_waitingForUser = false;
    // The old deadline may have run out during the user's turn. With 30 seconds allowed and a
    // click after 45, the next round of waitFor would give up at once without this new start.
    m_answerDeadline.setRemainingTime(g_answerTimeoutMs);
    Measure::Meter::instance()->continueCalibration();
}

// In modes 1 and 2 OK can appear right after a reconnect, before any calibration. It then starts
// the calibration, and a later OK closes the dialog.
void DetectSpectroDialog::onOkClicked()
{
    if (m_mode == 0) {
        accept();
    } else if (m_mode == 1 || m_mode == 2) {
        if (m_calibrated)
            accept();
        else
            calibrationStep();
    }
}

// Resumes at the step that failed: a lost connection is tried again first, and modes 1 and 2 then
// go straight on to the calibration. A calibration that succeeds here leaves OK for the user to
// click.
void DetectSpectroDialog::onRetryClicked()
{
    if (!m_connected) {
        // After a silent instrument only a new attempt can help.
        connectStep(m_reconnect || m_timedOut);
        if (m_mode == 0 && m_connected && !m_forced)
            accept();
        // Covers a failed attempt as well as a dialog closed during it, so no calibration starts
        // without an instrument.
        if (!m_connected)
            return;
    }
    if (m_mode == 1 || m_mode == 2) {
        if (!m_calibrated)
            calibrationStep();
        else if (!m_forced)
            accept();
    }
}
