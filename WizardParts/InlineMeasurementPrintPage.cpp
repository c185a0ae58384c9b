// The inline-measurement print page: mode switching between the offline and
// the inline print, the print-and-measure run and its outcome, resuming an
// unfinished session and the cancel order to the press front end.
#include "WizardParts/InlineMeasurementPrintPage.h"

#include "WizardParts/SimplePrintImplementation.h"

#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/PrintingPreferences.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "Widgets/MessageDialog.h"
#include "Widgets/ScopedConnection.h"

#include <QAbstractButton>

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>

#include <stdexcept>

// Creates the inline implementation once and binds its print function and cancel signal to this
// page. The offline one is supplied later through setOfflinePrintImplementation.
InlineMeasurementPrintPage::InlineMeasurementPrintPage(QWidget* parent)
    : PrintPage(parent), m_inlineImplementation(boost::make_shared<SimplePrintImplementation>(1))
{
    m_inlineImplementation->setPrintText(translateToQString("PRINT AND MEASURE CHART"));
    // Run mode 0: the function runs on the GUI thread; only the ticket is
    // made on a worker thread.
    m_inlineImplementation->setPrintFunction(
        [this](Progress* progress, std::string& message) { printAndMeasure(progress, message); }, 0, 0);
    m_cancelConnection =
        makeScopedConnection(m_inlineImplementation->printCancelled.connect([this] { onPrintCancelled(); }));
}

InlineMeasurementPrintPage::~InlineMeasurementPrintPage()
{
    // The connection goes first, so no cancel signal can reach the page while its sessions and
    // implementations are being released.
    m_cancelConnection.reset();
    m_currentSession.reset();
    m_pendingSession.reset();
    m_inlineImplementation.reset();
    m_offlineImplementation.reset();
}

void InlineMeasurementPrintPage::setOfflinePrintImplementation(boost::shared_ptr<PrintImplementation> implementation)
{
    // Only stores the implementation; it takes effect the next time initializePage runs in offline
    // mode.
    m_offlineImplementation = std::move(implementation);
}

// Null means there is nothing to resume: onShown then keeps Next disabled and onResumed starts no
// run.
InlineMeasurementSessionControlPtr InlineMeasurementPrintPage::resumableSession() { return {}; }

std::string InlineMeasurementPrintPage::cgatsDescriptor() { return std::string(); }

void InlineMeasurementPrintPage::setNextEnabled(bool enabled)
{
    // wizard() is null while the page is not part of a QWizard, and the call then does nothing.
    if (wizard())
        wizard()->button(QWizard::NextButton)->setEnabled(enabled);
}

// Picks the implementation and content for the current mode on each entry, so a mode changed on an
// earlier page is followed.
void InlineMeasurementPrintPage::initializePage()
{
    PrintPage::initializePage();
    if (usesInlineMeasurement()) {
        // Forgets the session of an earlier visit, so onShown asks resumableSession again rather
        // than enabling Next for old measurements.
        m_currentSession.reset();
        setImplementation(m_inlineImplementation);
        setContentWidget(m_inlineContent);
    } else {
        setImplementation(m_offlineImplementation);
        setContentWidget(m_offlineContent);
    }
}

void InlineMeasurementPrintPage::showEvent(QShowEvent* event)
{
    PrintPage::showEvent(event);
    const bool inlineMode = usesInlineMeasurement();
    QWidget* shown = inlineMode ? m_inlineContent : m_offlineContent;
    QWidget* hidden = inlineMode ? m_offlineContent : m_inlineContent;
    if (shown)
        shown->setVisible(true);
    // Either content may be null, and both modes may share one widget; the comparison keeps that
    // widget from being hidden right after it was shown.
    if (hidden && hidden != shown)
        hidden->setVisible(false);
}

void InlineMeasurementPrintPage::onShown()
{
    if (!usesInlineMeasurement()) {
        setNextEnabled(true);
        return;
    }
    // A session left by a run on this visit is kept; resumableSession is asked only when there is
    // none.
    if (!m_currentSession)
        m_currentSession = resumableSession();
    // In inline mode Next opens only once the session holds its measurements; a session in any
    // other state keeps it disabled.
    setNextEnabled(m_currentSession
                   && m_currentSession->state() == InlineMeasurementSessionControl::MeasurementsReceived);
}

void InlineMeasurementPrintPage::onResumed()
{
    if (!usesInlineMeasurement())
        return;
    const InlineMeasurementSessionControlPtr session = resumableSession();
    if (session) {
        // Has to be set before printRequested, because printAndMeasure picks the session up from
        // here during that call.
        m_pendingSession = session;
        // The run happens on the GUI thread: it has ended when this returns.
        m_inlineImplementation->printRequested();
    }
    // The state is read after the run, so it reflects the outcome. This method only ever disables
    // Next; it does not enable it on success.
    if (!session || session->state() != InlineMeasurementSessionControl::MeasurementsReceived)
        setNextEnabled(false);
}

void InlineMeasurementPrintPage::printAndMeasure(Progress* progress, std::string& message)
{
    // Takes the pending session out of the member, so it serves one run only. A later print finds
    // none and starts a new session instead of waiting on the old one.
    InlineMeasurementSessionControlPtr session = std::move(m_pendingSession);
    m_pendingSession.reset();
    runInlineMeasurement(progress, message, std::move(session));
}

// With a session it only waits for the outstanding reply; without one it starts a session, makes
// the ticket and measures. Both paths end in the same handling of the reply: an exception for an
// error, a message for a cancel on the press, an empty message otherwise.
void InlineMeasurementPrintPage::runInlineMeasurement(Progress* progress, std::string& message,
                                                      InlineMeasurementSessionControlPtr session)
{
    JsonStructPtr reply;
    // Asks progress anew at each call, so a cancel during a long step is noticed at the next
    // check. Without a progress object the run cannot be cancelled this way.
    const auto cancelled = [progress] { return progress && progress->isCancelled(); };
    if (session) {
        // Set before the wait, so onPrintCancelled can reach this session while the reply is still
        // outstanding.
        m_currentSession = session;
        reply = session->waitForReply(progress);
    } else {
        session = startSession();
        m_currentSession = session;
        if (!cancelled()) {
            JsonStructPtr ticket;
            // Ended by the application's exit: no press measurement starts.
            bool goOn = true;
            {
                ProgressQObject chartProgress(progress, 0, 25, true);
                chartProgress.setText(localizeKey("MAKING CHART..."));
                // The preferences are fetched here, before the task starts, so the worker thread
                // does not call into the page's printingPreferences for them.
                const boost::shared_ptr<PrintingPreferences> prefs = printingPreferences();
                goOn = runTaskProcessingEvents([&] { ticket = makeChartTicket(session, prefs); });
            }
            // Checked again because the user may have cancelled while the chart was being made,
            // and startSession may have given no session.
            if (goOn && !cancelled() && session) {
                Progress measureProgress(progress, 25, 75, true);
                reply = session->measure(ticket, printingPreferences(), &measureProgress);
            }
        }
    }
    // A local cancel takes precedence over any reply that arrived, even an error. A missing reply
    // also ends the run quietly, with an empty message and no exception.
    if (cancelled() || !reply) {
        message.clear();
        return;
    }
    // Tested before the cancelled flag, so a reply carrying both is reported as an error.
    if (reply->error)
        throw std::runtime_error(localizeKey("MEASUREMENT ON THE PRESS RETURNED AN ERROR:") + " " + reply->errorText);
    // A cancel at the press is a normal end with a message for the user, not an exception.
    if (reply->cancelled) {
        message = localizeKey("MEASUREMENT WAS CANCELLED ON THE PRESS.");
        return;
    }
    if (progress)
        progress->setText(localizeKey("RECEIVED MEASUREMENTS"));
    message.clear();
}

// Turns the session's chart into the ticket for the press. The result is null without a session,
// preferences, chart model or saved chart. It runs on the worker thread, so it must not touch
// widgets.
JsonStructPtr InlineMeasurementPrintPage::makeChartTicket(const InlineMeasurementSessionControlPtr& session,
                                                          const boost::shared_ptr<PrintingPreferences>& prefs)
{
    if (!session || !prefs)
        return {};
    const boost::shared_ptr<Measure::Model> model = session->chartModel();
    const boost::shared_ptr<TCgats> chart =
        model ? model->saveDeviceCoordinatesToCgats(-1, cgatsDescriptor()) : boost::shared_ptr<TCgats>();
    if (!chart)
        return {};
    const boost::shared_ptr<DigitalPressCalibrationModel> configuration = session->pressConfiguration();
    // Without a press configuration the layout info gets -1 as its ink set, and the extra magenta
    // below stays off.
    const int inkSet = configuration ? configuration->inkSet() : -1;
    chart->AddLayoutInfo(0, 0, 0, 0, 0.0, 0.0, -1.0, -1.0, 0, -1, inkSet, 0, nullptr);
    // A screening or ink set that cannot print it takes no extra magenta,
    // whatever the preferences ask.
    const bool extraMagenta = configuration && configuration->isMagentaOneAvailable() && prefs->magentaOne();
    return boost::make_shared<JsonStruct>(session->sessionKey(), *chart, extraMagenta);
}

void InlineMeasurementPrintPage::onPrintCancelled()
{
    // Before the first session exists there is nothing to cancel, so the user sees no message
    // either.
    if (!m_currentSession)
        return;
    MessageDialog box(this, QMessageBox::Information, translateToQString("MESSAGE"),
                      translateToQString("A CANCEL ORDER WILL BE SENT TO THE DFE.\nIF THE JOB IS ALREADY ON THE PRESS "
                                         "IT CAN ONLY BE CANCELLED BY A MANUAL OPERATION AT THE PRESS."),
                      QMessageBox::Ok, QMessageBox::Ok, Qt::WindowFlags());
    // The box is a notice with OK as its only button, not a question. exec blocks until it is
    // closed, and the termination is sent afterwards however it was dismissed.
    box.exec();
    m_currentSession->sendTermination();
}
