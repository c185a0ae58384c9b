// The inline check-and-recalibrate window and its unattended cycles.
#include "Proofers/InlineCheckAndRecalibrateDialog.h"
#include "Proofers/InlineRecalibrationFrames.h"

#include "Imported/WideFileShared/RegularFile.h"

#include "vyninlinemeasurement/InlineMeasurementFiles.h"

#include "Proofers/CRPrintPage.h"
#include "Proofers/ProofServerCharts.h"
#include "Proofers/CRWizardData.h"
#include "Proofers/ProoferRecalibrationSession.h"
#include "Proofers/RecalibrationReportDialog.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/LogStreams.h"
#include "AppServices/OffGuiThread.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/PostedCalls.h"
#include "AppServices/Progress.h"
#include "AppServices/Resources.h"
#include "AppServices/SignalForwarding.h"
#include "AppServices/TextLookup.h"
#include "WizardParts/ChartGeometry.h"
#include "Controller/VynWorkflow.h"
#include "Imported/HueCoreShared/CgatsCharts.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/OctavaneCharts.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Models/ColorLibraryContext.h"
#include "Models/DevicePreferencesModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProoferModel.h"
#include "Models/VynConnectionModel.h"
#include "Preferences/GeneralPreferences.h"
#include "View/TranslatedTexts.h"
#include "Widgets/CAndRTolerancesWidgets.h"
#include "Widgets/Labels.h"
#include "Widgets/WizardHistory.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QThread>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// The proof-job texts that end by telling the user to print again, which
// this window does not offer (a run ends its use), and each cause told with
// what the user can do instead.
struct PrintAgainText
{
    // Key of a text as the proof job reports it. failureText looks it up and fills in the server
    // name before comparing, so it matches in the language shown to the user.
    const char* printed;
    // Key of the text shown in place of the printed one. It may hold %1 too, which is filled with
    // the same server name.
    const char* here;
};
// A cause is replaced only when the whole text is equal to an entry, not when it merely contains
// one. An entry whose key no longer equals the job's own key stops matching without any sign, and
// the cause then gets the general advice appended by failureText.
const PrintAgainText kPrintAgainTexts[] = {
    {"THE PROOF SERVER %1 CANNOT BE REACHED.",
     "THE PROOF SERVER %1 CANNOT BE REACHED. CLOSE THE WINDOW AND START THE CHECK AGAIN."},
    {"THE CONNECTION TO THE PROOF SERVER %1 WAS LOST.",
     "THE CONNECTION TO THE PROOF SERVER %1 WAS LOST. CLOSE THE WINDOW AND START THE CHECK AGAIN."},
    {"TIME-OUT WHILE WAITING FOR FEEDBACK FROM THE VANTREL PROOF SERVER.",
     "TIME-OUT WHILE WAITING FOR FEEDBACK FROM THE VANTREL PROOF SERVER. CLOSE THE WINDOW AND START THE CHECK "
     "AGAIN."},
};

// A window without a session can neither run nor set its tolerances: the
// user is told why.
void warnOfNoSession(QWidget* window, const std::string& problem)
{
    // The problem goes through failureText with an empty server name, so the message ends with the
    // advice to close the window and start again. With an empty problem the advice stands alone
    // after the prefix.
    QMessageBox::warning(
        window, translateToQString("WARNING"),
        QString::fromStdString(localizeReplace1(
            "RECALIBRATION ERROR: %1", {"%1", InlineCheckAndRecalibrateDialog::failureText(problem, std::string())},
            std::string())),
        QMessageBox::Ok);
}

// The printer's measurements as the session reads them: one Lab row per
// patch of the chart, in its order.
boost::shared_ptr<TCgats> labChart(const TCGATS& measured)
{
    // The Lab values come as one flat list, three numbers to a patch. A failed query and an empty
    // list both give null, which printAndMeasure turns into its message about missing
    // measurements.
    std::vector<double> lab;
    if (TCMS_CGATSGetLabList(&measured, lab) != 0 || lab.empty())
        return nullptr;
    // The chart is rebuilt as CGATS text and parsed again, so it carries sample numbers and Lab
    // only, no device values. The stream writes six significant digits: 50.123456 becomes 50.1235.
    std::ostringstream out;
    out << "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
        << "NUMBER_OF_SETS " << lab.size() / 3 << "\nBEGIN_DATA\n";
    // Six values give NUMBER_OF_SETS 2 and rows numbered 1 and 2. The bound i + 2 leaves out an
    // incomplete last triple, just as the division by 3 in the header does, so the declared count
    // and the rows agree.
    for (std::size_t i = 0; i + 2 < lab.size(); i += 3)
        out << i / 3 + 1 << ' ' << lab[i] << ' ' << lab[i + 1] << ' ' << lab[i + 2] << '\n';
    out << "END_DATA\n";
    auto chart = boost::make_shared<TCgats>(TCgats::FromText(out.str()));
    return chart->GetErrorCode() == 0 ? chart : nullptr;
}

// Whether a recorded measurement was made of the chart: the same patches
// with the same device values, within one step of 255.
bool sameSamples(const TCgats& measurement, const TCgats& chart)
{
    // The counts are compared first because the loop below reads the measurement by the chart's
    // indices and fills buffers sized by the chart's channel count.
    const int n = chart.GetNrSamples(0), channels = chart.GetNrProcessColors(0);
    if (measurement.GetNrSamples(0) != n || measurement.GetNrProcessColors(0) != channels)
        return false;
    // The maximum with 0 keeps a negative channel count from turning into a huge unsigned size.
    // With no channels the buffers are empty and the equal sample counts alone decide.
    std::vector<double> a(std::size_t(std::max(channels, 0))), b(a.size());
    for (int i = 0; i < n; ++i) {
        measurement.GetCoordinates(0, i, a.data());
        chart.GetCoordinates(0, i, b.data());
        // The limit is 100 / 255, about 0.39 on a scale of 0 to 100. A patch of 50.0 against 50.3
        // passes, 50.0 against 50.5 makes the whole measurement a mismatch. This absorbs rounding
        // to 8-bit steps between the recorded file and the chart.
        for (std::size_t c = 0; c < a.size(); ++c)
            if (std::abs(a[c] - b[c]) > 100.0 / 255.0)
                return false;
    }
    return true;
}

// The name is searched in the whole path, not just the file name, so a .txt file in a folder
// called inline_measurements passes as well. Both tests are case-sensitive.
bool isMeasurementFile(const QString& path)
{
    return path.endsWith(QLatin1String(".txt")) && path.contains(QLatin1String("inline_measurements"));
}

// Metrics whose tolerance is switched off are passed over. With all of them off the result is
// true, so runCycles ends after the check cycle because nothing can miss.
bool allEnabledOnTarget(const ProoferRecalibrationStatistics& statistics, const CAndRTolerances& tolerances)
{
    for (int m = 0; m < ProoferRecalibrationStatistics::MetricCount; ++m)
        if (toleranceSwitch(tolerances, m) && !statistics.onTarget[m])
            return false;
    return true;
}

// A missing proofer, profile or profile handle counts as no version. The constructor then drops a
// relinearization request, and setThresholds passes the other value to the tolerances dialog.
bool profileHasVersion(const boost::shared_ptr<ProoferModel>& proofer)
{
    const auto profile = proofer ? proofer->outputProfile() : nullptr;
    return profile && profile->handle() && TCMS_ProcGetVersionNumber(profile->handle()) > 0;
}

} // namespace

// Builds the window without a session and without starting the worker; only START or a drop of
// recorded files does that. The unnamed flag is ignored. The initial tolerances come from the
// preferences and serve until a session exists, after which the session's own are used.
InlineCheckAndRecalibrateDialog::InlineCheckAndRecalibrateDialog(QWidget* parent,
                                                                 const boost::shared_ptr<ProoferModel>& proofer,
                                                                 bool /*launchFlag*/, bool relinearizationRequest)
    : QDialog(parent), m_proofer(proofer)
{
    if (m_proofer && !m_proofer->hasDryingTime())
        QMessageBox::warning(this, translateToQString("WARNING"),
                             translateToQString("THIS PROOFER DOES NOT HAVE DRYING TIME SPECIFIED"), QMessageBox::Ok);
    m_tolerances = GeneralPreferences::instance()->checkAndRecalibrateTolerances();
    // A request alone is not enough, the profile must have a version as well. When both hold,
    // m_lastCycle becomes -2, which means that the relinearization is still to be measured; -1
    // means that the check is next, and 0 or more is the last cycle measured.
    m_relinearizeFirst = relinearizationRequest && profileHasVersion(m_proofer);
    // The session asks the proof server for the proofer's inline instrument:
    // it is made by the launch before the window opens or in the user's
    // action that first needs it (ensureSession), not here, where no server
    // may be waited for.
    if (m_relinearizeFirst)
        m_lastCycle = -2;
    // The limit counts the check as cycle 0 but not the relinearization, which runs as cycle -1.
    // With a value of 4 a run makes the check and at most three recalibration cycles.
    m_maxCycles = m_tolerances.maxNrInlineCycli;
    setWindowIcon(QIcon(QStringLiteral(":/proofer_xs.png")));
    setWindowTitle(QStringLiteral("%1 %2").arg(translateToQString("CHECK AND RECALIBRATE"),
                                               QString::fromStdString(m_proofer ? m_proofer->prooferName() : "")));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* frame = new InlineRecalibrationFrame(this);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    m_frame = frame;
    m_cyclesView = new RecalibrationCyclesView;
    m_cyclesView->setParent(this);
    m_detailsLink = new QLabel(this);
    m_detailsLink->setObjectName(QStringLiteral("DETAILS LINK"));
    makeLinksKeyboardAccessible(m_detailsLink);
    m_reportLink = new QLabel(this);
    m_reportLink->setObjectName(QStringLiteral("SHOW REPORT"));
    makeLinksKeyboardAccessible(m_reportLink);
    setLink(m_reportLink, "SHOW REPORT", true);
    m_tolerancesLink = new QLabel(this);
    m_tolerancesLink->setObjectName(QStringLiteral("SET TOLERANCES"));
    makeLinksKeyboardAccessible(m_tolerancesLink);
    setLink(m_tolerancesLink, "SET TOLERANCES", true);
    m_progressLabel = new QLabel(translateToQString("PROGRESS:"), this);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setRange(0, 100);
    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("STATUS"));
    m_startButton = new QPushButton(translateToQString("START"), this);
    m_startButton->setObjectName(QStringLiteral("START"));
    m_stopButton = new QPushButton(translateToQString("STOP"), this);
    m_stopButton->setObjectName(QStringLiteral("STOP"));
    // The extra button appears only where the platform's windows have no close box. m_closeButton
    // is therefore tested for null wherever it is used.
    if (!WizardWithHistory::windowHasCloseBox(QGuiApplication::platformName())) {
        m_closeButton = new QPushButton(translateToQString("CLOSE"), this);
        m_closeButton->setObjectName(QStringLiteral("CLOSE"));
        sigfwd::connect(m_closeButton, &QPushButton::clicked, this, [this] { close(); });
    }

    m_information = new InlineRecalibrationInfoFrame(frame);
    m_information->setObjectName(QStringLiteral("INFORMATION"));
    m_information->setHtml(informationText());
    m_information->setFrameShape(QFrame::NoFrame);
    m_information->setReadOnly(true);
    // A text to read, not a stop of the keyboard: it would hold the focus
    // where none shows.
    m_information->setFocusPolicy(Qt::NoFocus);
    // The text view takes the window's background as its base colour, so that the read-only text
    // looks like part of the frame and not like an input field.
    QPalette palette = m_information->palette();
    palette.setColor(QPalette::Base, this->palette().color(QPalette::Window));
    m_information->setPalette(palette);
    m_cyclesView->setTolerances(m_tolerances);

    sigfwd::connect(m_startButton, &QPushButton::clicked, this, [this] { startRecalibration(); });
    sigfwd::connect(m_stopButton, &QPushButton::clicked, this, [this] { stopRecalibration(); });
    sigfwd::connect(m_detailsLink, &QLabel::linkActivated, this, [this] { toggleDetails(true); });
    sigfwd::connect(m_reportLink, &QLabel::linkActivated, this, [this] { showReport(); });
    // The link stays connected for the life of the window; the flag decides whether a click does
    // anything. It is cleared when a run starts and set again when updateProgress handles the end.
    sigfwd::connect(m_tolerancesLink, &QLabel::linkActivated, this, [this] {
        if (m_tolerancesConnected)
            setThresholds();
    });
    m_tolerancesConnected = true;

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_startButton);
    buttons->addWidget(m_stopButton);
    if (m_closeButton)
        buttons->addWidget(m_closeButton);
    buttons->addStretch();
    auto* caption = new QHBoxLayout;
    caption->addWidget(m_progressLabel);
    caption->addWidget(m_statusLabel);
    caption->addStretch();
    auto* progressColumn = new QVBoxLayout;
    progressColumn->addLayout(caption);
    progressColumn->addWidget(m_progressBar);
    auto* progressRow = new QHBoxLayout;
    progressRow->addSpacing(20);
    progressRow->addLayout(progressColumn);
    progressRow->addSpacing(20);
    auto* links = new QHBoxLayout;
    links->addWidget(m_detailsLink);
    links->addStretch();
    links->addWidget(m_tolerancesLink);
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(m_information);
    inner->addSpacing(30);
    inner->addLayout(buttons);
    inner->addStretch();
    inner->addSpacing(20);
    inner->addLayout(progressRow);
    inner->addSpacing(20);
    auto* column = new QVBoxLayout(this);
    column->addWidget(frame);
    column->addLayout(links);
    column->addWidget(m_cyclesView);
    column->addWidget(m_reportLink, 0, Qt::AlignRight);
    m_information->setFixedHeight(100);
    m_information->setSizePolicy(m_information->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);

    // With byUser false this only puts the details into their hidden state and sets the link text.
    // It must come after the frame, links and cycles view exist, since it touches them all.
    toggleDetails(false);
    m_progressLabel->hide();
    m_progressBar->hide();
    m_stopButton->setEnabled(false);
    // The window opens on what it is for: Space or Return starts the check.
    m_startButton->setDefault(true);
    m_startButton->setFocus(Qt::OtherFocusReason);
    setAcceptDrops(true);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(int((area.width() - width()) * 0.5), int((area.height() - height()) * 0.5));
    }
}

// Gives the one session of the window, making it on first need. A failed attempt is not repeated:
// later calls return false at once and callers tell the user the stored m_sessionProblem. False
// with m_recalibration set means that the session was made but the window was closed meanwhile, so
// callers stay silent then.
bool InlineCheckAndRecalibrateDialog::ensureSession()
{
    if (m_recalibration || m_sessionTried)
        return bool(m_recalibration);
    // Set before the wait, because events are still handled during it; a second call arriving then
    // must not begin another session.
    m_sessionTried = true;
    // Copies, and the window's end noted: the wait for the server may
    // outlast this window, or see it closed by code.
    const boost::shared_ptr<ProoferModel> proofer = m_proofer;
    const CAndRTolerances tolerances = m_tolerances;
    const bool startsWithCheck = !m_relinearizeFirst;
    // The pointer turns null if the window is deleted during the wait. The members may be read
    // only after it has been tested.
    const QPointer<InlineCheckAndRecalibrateDialog> self(this);
    // The flag is shared with the handler, so it lives as long as either side needs it. It records
    // a window that was closed but not deleted, which the pointer alone cannot tell.
    auto closed = std::make_shared<bool>(false);
    const QMetaObject::Connection closing =
        sigfwd::connect(this, &QDialog::finished, this, [closed] { *closed = true; });
    boost::shared_ptr<ProoferRecalibrationSession> session;
    std::string problem;
    bool failed = false, ended = false;
    // While this is set, endRun and closeEvent refuse to close the window.
    m_makingSession = true;
    {
        const KeepGuiEventsGoing making;
        try {
            session = ProoferRecalibrationSession::createForInline(proofer, tolerances, true, startsWithCheck);
        } catch (const std::exception& e) {
            failed = true;
            problem = e.what();
        }
        // Read while the object still exists, since the inner block ends its life right after.
        ended = making.endedByExit();
    }
    if (!self)
        return false;
    m_makingSession = false;
    QObject::disconnect(closing);
    if (failed) {
        // START and SET TOLERANCES tell why.
        m_sessionProblem = localizeKey(problem);
        logErrorStream() << "The recalibration of " << (proofer ? proofer->prooferName() : std::string())
                         << " cannot be made: " << problem << '\n';
    }
    // The session is kept even when the window was closed in the meantime; only the return value
    // tells the caller not to go on.
    m_recalibration = session;
    return m_recalibration && !ended && !*closed;
}

// Once a session exists its tolerances are the valid ones, as the tolerances dialog works on the
// session and m_tolerances keeps the values from the constructor.
CAndRTolerances InlineCheckAndRecalibrateDialog::tolerances() const
{
    return m_recalibration ? m_recalibration->tolerances() : m_tolerances;
}

QSize InlineCheckAndRecalibrateDialog::sizeHint() const { return QSize(500, 350); }

// A std::thread that is destroyed while still joinable ends the program, so the worker must be
// joined here. The stop request comes first; without it the join would last until the whole run,
// printing included, is over.
InlineCheckAndRecalibrateDialog::~InlineCheckAndRecalibrateDialog()
{
    // The worker uses this window: it is stopped and waited for first.
    if (m_worker.joinable()) {
        requestStop();
        m_worker.join();
    }
}

// Also needed after a run has ended by itself: a finished thread stays joinable until it is
// joined, and assigning a new thread to m_worker before that would end the program.
void InlineCheckAndRecalibrateDialog::joinWorker()
{
    if (m_worker.joinable())
        m_worker.join();
}

QString InlineCheckAndRecalibrateDialog::informationText() const
{
    QString text =
        translateToQString("TO CHECK AND RECALIBRATE YOUR PROOFER, THE SOFTWARE WILL RUN THROUGH A NUMBER OF CYCLES IN "
                           "WHICH A TEST CHART WILL BE PRINTED AND MEASURED AUTOMATICALLY.");
    if (m_relinearizeFirst)
        text += translateToQString(" THE FIRST CYCLE WILL BE THE RELINEARIZATION.");
    text += translateToQString(
        "THIS MAY TAKE SOME TIME, DEPENDING ON THE NUMBER OF CYCLES DEFINED IN SET TOLERANCES (UP TO 1 HOUR).");
    text += QStringLiteral("<br><br>");
    text += translateToQString("CLICK THE %1 BUTTON TO START THE RECALIBRATION.").arg(translateToQString("START"));
    return text;
}

// Turns a cause into a text that tells what to do next. A cause found in the table gives its
// replacement, an empty cause gives the advice alone, and any other cause gets the advice added.
// The server name must be the one used in the cause, or the comparison fails; printAndMeasure
// keeps it in m_printServer for this.
std::string InlineCheckAndRecalibrateDialog::failureText(const std::string& cause, const std::string& serverName)
{
    // Only a text that names the server is given its name: the look-up of
    // a placeholder a text does not hold is an error of its own.
    auto filled = [&serverName](const char* key) {
        std::string text = localizeKey(key);
        if (text.find("%1") != std::string::npos)
            locReplace(text, Placeholder("%1", serverName));
        return text;
    };
    // Both sides are complete localized texts, so the table is looked up and filled on each call
    // and follows the current language.
    for (const PrintAgainText& t : kPrintAgainTexts)
        if (cause == filled(t.printed))
            return filled(t.here);
    const std::string advice = localizeKey("CLOSE THE WINDOW AND START THE CHECK AGAIN.");
    if (cause.empty())
        return advice;
    // The closing mark decides the joint. "Paper jam" becomes "Paper jam. " plus the advice, while
    // "Paper jam!" gets only a space. Reading the last character needs the test for an empty cause
    // above.
    const char last = cause.back();
    return cause + (last == '.' || last == '!' || last == '?' ? " " : ". ") + advice;
}

// Returns a copy taken under the lock, since the worker may replace the text at the same moment.
QString InlineCheckAndRecalibrateDialog::statusText() const
{
    std::lock_guard lock(m_mutex);
    return m_statusText;
}

void InlineCheckAndRecalibrateDialog::setLink(QLabel* label, const char* key, bool asLink)
{
    label->setText(asLink ? QStringLiteral("<a href=\"#\">%1</a>").arg(translateToQString(key))
                          : translateToQString(key));
}

// Runs on the GUI thread and only launches the work; the run itself is runCycles on m_worker. The
// same button starts a first run and continues a stopped one, which runCycles tells apart by
// m_runResult. The controls changed here are set back by updateProgress when the run has finished.
void InlineCheckAndRecalibrateDialog::startRecalibration()
{
    if (isRunning())
        return;
    joinWorker();
    const QPointer<InlineCheckAndRecalibrateDialog> self(this);
    if (!ensureSession()) {
        // A window closed (or gone) while its session was made starts nothing.
        if (self && !m_recalibration)
            warnOfNoSession(this, m_sessionProblem);
        return;
    }
    // Refused from here on, also after a paper refusal, until a run has ended.
    setAcceptDrops(false);
    // The paper is checked only until the check cycle has been measured. A run continued after
    // cycle 0 or later skips the question. An unknown selected or inline size does not hold up the
    // start.
    if (m_lastCycle < 0 && m_proofer) {
        std::string inlineSize;
        const std::string selected = m_proofer->mediaSetName(&inlineSize);
        if (!selected.empty() && !inlineSize.empty() && selected != inlineSize) {
            // Qt's own word in the dialog's translation context, which the
            // program's toolkit translator gives as "Warning".
            QMessageBox box(QMessageBox::Warning, QDialog::tr("warning"),
                            translateToQString(
                                "THE SELECTED PAPER SIZE FOR THIS DEVICE ('%1') DOES NOT SUPPORT INLINE MEASUREMENT.")
                                    .arg(QString::fromStdString(selected))
                                + " "
                                + translateToQString("PLEASE SELECT A COMPATIBLE PAPER SIZE, SUCH AS '%1'")
                                      .arg(QString::fromStdString(inlineSize)),
                            QMessageBox::Ok, this, windowFlags() | Qt::WindowStaysOnTopHint);
            box.exec();
            return;
        }
    }
    // Set here although runCycles sets it too: the new thread may get its first turn late, and
    // until then the GUI must already see the window as running.
    m_runState = Running;
    m_worker = std::thread([this] { runCycles(); });
    // The key that started the run must not press what the keyboard would
    // pass to as START is disabled (a second Return showed the details): it
    // waits on the run's frame, where Tab reaches STOP.
    if (focusWidget() == m_startButton)
        m_frame->setFocus(Qt::OtherFocusReason);
    m_tolerancesConnected = false;
    setLink(m_tolerancesLink, "SET TOLERANCES", false);
    m_tolerancesLink->setEnabled(false);
    m_startButton->setEnabled(false);
    m_stopButton->setEnabled(true);
    // The button comes back in updateProgress once the run has ended.
    if (m_closeButton)
        m_closeButton->setEnabled(false);
    m_progressLabel->show();
    m_progressBar->show();
}

// Reaches the worker in three ways: the result that runCycles and printAndMeasure look at between
// steps, the session's own cancel, and the progress of the step under way. It does not wait for
// the worker.
void InlineCheckAndRecalibrateDialog::requestStop()
{
    // Written before the lock is taken. newStepProgress stores its object under the same lock and
    // then reads this value, so a stop that falls between two steps is noticed by one side or the
    // other.
    m_runResult = StopRequested;
    if (m_recalibration)
        m_recalibration->cancel();
    std::lock_guard lock(m_mutex);
    if (m_stepProgress)
        m_stepProgress->cancel();
}

// Returns at once. The step under way has to end first; START is enabled again only when the
// worker has posted its end.
void InlineCheckAndRecalibrateDialog::stopRecalibration()
{
    requestStop();
    reportStatus("CANCELLING...");
    m_stopButton->setEnabled(false);
}

// Queues updateProgress on the window's thread. The call carries no data: updateProgress reads the
// latest state, so several calls waiting in the queue do no harm, they just find nothing new.
void InlineCheckAndRecalibrateDialog::post()
{
    sigfwd::invokeMethod(
        this, [this] { updateProgress(); }, Qt::QueuedConnection);
}

void InlineCheckAndRecalibrateDialog::reportProgress(int percent)
{
    m_progressPercent = percent;
    post();
}

// The text is localized here, on the calling thread, and only stored; no widget is touched. The
// lock is released before the post.
void InlineCheckAndRecalibrateDialog::reportStatus(const std::string& key)
{
    {
        std::lock_guard lock(m_mutex);
        m_statusText = QString::fromStdString(localizeKey(key));
    }
    post();
}

// The detail is added in brackets as it is given, without a look-up, for example the key's text
// followed by " (waiting for the proof server)".
void InlineCheckAndRecalibrateDialog::reportStatus(const std::string& key, const std::string& detail)
{
    {
        std::lock_guard lock(m_mutex);
        m_statusText = QString::fromStdString(localizeKey(key) + " (" + detail + ")");
    }
    post();
}

// An empty text shows no message box and leaves the status line as it was, yet the run still
// counts as failed and a failure is noted. The function does not end the run: the caller must
// leave the loop or set m_runState to Finished itself.
void InlineCheckAndRecalibrateDialog::reportError(const std::string& text)
{
    {
        std::lock_guard lock(m_mutex);
        // The status line must not keep announcing the step that failed.
        if (!text.empty()) {
            m_errorText = QString::fromStdString(text);
            m_errorPending = true;
            m_statusText = QString::fromStdString(localizeKey("RECALIBRATION ERROR."));
        }
    }
    // Called after the block above has given up the lock, because noteFailure takes the same
    // mutex.
    noteFailure("the check and recalibration stopped with an error: "
                + (text.empty() ? std::string("a step of it failed") : text));
    m_runResult = Error;
    post();
}

// Keeps each distinct sentence once, in the order of its first appearance, so a function that
// collects the same problems again adds nothing.
void InlineCheckAndRecalibrateDialog::noteFailure(const std::string& why)
{
    std::lock_guard lock(m_mutex);
    if (std::find(m_failures.begin(), m_failures.end(), why) == m_failures.end())
        m_failures.push_back(why);
}

std::vector<std::string> InlineCheckAndRecalibrateDialog::runFailures() const
{
    std::lock_guard lock(m_mutex);
    return m_failures;
}

// Returns one line for each report that could not be written, or an empty text when there is none,
// also without a session. Each problem is noted as a failure of the run on the way, so the call
// matters even where the text is not shown.
std::string InlineCheckAndRecalibrateDialog::unwrittenReports()
{
    const std::vector<std::string> problems =
        m_recalibration ? m_recalibration->reportProblems() : std::vector<std::string>();
    std::string text;
    for (const std::string& problem : problems) {
        noteFailure(unwrittenReportSentence(problem));
        text += (text.empty() ? "" : "\n")
                + localizeReplace1("A REPORT OF THE RUN COULD NOT BE WRITTEN: %1", {"%1", problem}, "");
    }
    return text;
}

// There is one slot for the details: a text set before the GUI has shown the former one takes its
// place. That is why callers join the unwritten reports to their own text instead of reporting
// twice. An empty text only refreshes the window.
void InlineCheckAndRecalibrateDialog::reportDetails(const std::string& text)
{
    {
        std::lock_guard lock(m_mutex);
        if (!text.empty()) {
            m_detailsText = QString::fromStdString(text);
            m_detailsPending = true;
        }
    }
    post();
}

// The GUI side of everything the worker reports. It copies the shared state under the lock,
// updates the widgets, closes a finished run, and shows the message boxes last.
void InlineCheckAndRecalibrateDialog::updateProgress()
{
    if (m_progressBar->value() != m_progressPercent)
        m_progressBar->setValue(m_progressPercent);
    QString error, details, status;
    bool showError = false, showDetails = false;
    {
        std::lock_guard lock(m_mutex);
        // Taking and clearing the flags in one step under the lock makes each message appear once,
        // although many queued calls may follow.
        showError = std::exchange(m_errorPending, false);
        showDetails = std::exchange(m_detailsPending, false);
        error = m_errorText;
        details = m_detailsText;
        status = m_statusText;
    }
    if (m_statusLabel->text() != status)
        m_statusLabel->setText(status);
    if (m_runState == Finished) {
        // Changed before any message box opens. A box runs its own event loop in which further
        // queued updates arrive, and those must not handle the same end a second time.
        m_runState = Idle;
        // The worker sets Finished as one of its last acts, so this wait is short.
        joinWorker();
        // START is enabled again only after a stop, since only a stopped run can be continued.
        // After an error or a completed outcome it stays disabled, and the user closes the window.
        switch (m_runResult) {
        case StopRequested:
            m_startButton->setEnabled(true);
            m_stopButton->setEnabled(false);
            break;
        case Error:
        case CheckDone:
        case RecalibrationDone:
        case RelinearizationFailed: m_stopButton->setEnabled(false); break;
        default: break;
        }
        setLink(m_tolerancesLink, "SET TOLERANCES", true);
        m_tolerancesLink->setEnabled(true);
        m_tolerancesConnected = true;
        setAcceptDrops(true);
        if (m_closeButton)
            m_closeButton->setEnabled(true);
    }
    const auto box = [this](const QString& text) {
        QMessageBox message(QMessageBox::Warning, translateToQString("WARNING (LOWERCASE)"), text, QMessageBox::Ok,
                            this, windowFlags() | Qt::WindowStaysOnTopHint);
        message.exec();
    };
    if (showError) {
        m_stopButton->setEnabled(false);
        box(error);
    }
    if (showDetails)
        box(details);
}

// Called with false from the constructor to set the hidden state, and with true for a click on the
// link. The height policy of the frame is fixed during the change and restored on each way out, so
// only the cycles view makes the window grow or shrink.
void InlineCheckAndRecalibrateDialog::toggleDetails(bool byUser)
{
    // The frame keeps its height while the details come and go.
    m_frame->setFixedSizeHint(m_frame->size());
    const QSizePolicy saved = m_frame->sizePolicy();
    m_frame->setSizePolicy(saved.horizontalPolicy(), QSizePolicy::Fixed);
    // Shift, Ctrl or Alt held during the click, while the details are hidden, opens the report
    // instead of the details. Without a session nothing opens.
    const bool modifier =
        QApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (!m_cyclesView->isVisible() && byUser && modifier) {
        // This branch returns early, so it has to restore the policy itself, and does so before
        // the report runs its event loop.
        m_frame->setSizePolicy(saved);
        if (m_recalibration) {
            RecalibrationReportDialog report(m_recalibration, this, false, true);
            report.exec();
        }
        return;
    }
    const bool show = !m_cyclesView->isVisible() && byUser;
    if (show) {
        setLink(m_detailsLink, "HIDE DETAILS", true);
        m_cyclesView->show();
        m_reportLink->show();
        m_cyclesView->setDefaultColumnWidths();
    } else {
        setLink(m_detailsLink, "SHOW DETAILS", true);
        m_cyclesView->hide();
        m_reportLink->hide();
    }
    // The first call comes while the window is being built, when there is no user-visible size to
    // adapt yet.
    if (byUser) {
        m_frame->adjustSize();
        adjustSize();
    }
    m_frame->setSizePolicy(saved);
}

void InlineCheckAndRecalibrateDialog::showReport()
{
    // An enabled STOP button marks a run under way, whose data the worker is still changing. The
    // session is made if needed, so a report can open before the first run.
    if (m_stopButton->isEnabled() || !ensureSession())
        return;
    // With a relinearization first, the two flags go through false/true at m_lastCycle -2,
    // true/false at -1 when only the relinearization is measured, and true/true from 0 on. Without
    // one they are false/true throughout.
    RecalibrationReportDialog report(m_recalibration, this, m_relinearizeFirst && m_lastCycle > -2,
                                     !(m_relinearizeFirst && m_lastCycle == -1));
    report.exec();
}

void InlineCheckAndRecalibrateDialog::setThresholds()
{
    if (isRunning())
        return;
    const QPointer<InlineCheckAndRecalibrateDialog> self(this);
    if (!ensureSession()) {
        if (self && !m_recalibration)
            warnOfNoSession(this, m_sessionProblem);
        return;
    }
    // The dialog works on the session, so the new values are read back from it below and not from
    // the preferences.
    execTolerancesDialog(m_recalibration, this, true, m_relinearizeFirst && profileHasVersion(m_proofer) ? 3 : 1);
    const CAndRTolerances tolerances = m_recalibration->tolerances();
    m_maxCycles = tolerances.maxNrInlineCycli;
    m_cyclesView->setTolerances(tolerances);
    // The row count is taken before the view is cleared; it tells how many cycles have to be
    // judged again. Three rows with a relinearization first give its row plus cycles 0 and 1,
    // without one they give cycles 0 to 2.
    int rows = m_cyclesView->topLevelItemCount();
    m_cyclesView->clear();
    if (rows > 0 && m_relinearizeFirst) {
        addRelinearizationRow(m_recalibration->shouldContinue());
        --rows;
    }
    // The cycles are only judged again under the new tolerances. Passing false keeps m_runResult,
    // so a change of tolerances does not alter how the last run ended.
    for (int i = 0; i < rows; ++i)
        evaluateCycle(i, false, nullptr);
}

// Called by the worker during a run and by the GUI thread after a change of tolerances. The queued
// call holds its own copy of the statistics, because the caller's local object is gone by the time
// it runs.
void InlineCheckAndRecalibrateDialog::addCycleRow(int cycle, const ProoferRecalibrationStatistics& statistics)
{
    if (onGuiThread()) {
        m_cyclesView->addCycle(cycle, &statistics);
        return;
    }
    sigfwd::invokeMethod(
        this, [this, cycle, statistics] { m_cyclesView->addCycle(cycle, &statistics); }, Qt::QueuedConnection);
}

void InlineCheckAndRecalibrateDialog::addRelinearizationRow(bool ok)
{
    if (onGuiThread())
        m_cyclesView->addPlaceholderRow(ok);
    else
        sigfwd::invokeMethod(
            this, [this, ok] { m_cyclesView->addPlaceholderRow(ok); }, Qt::QueuedConnection);
}

// Judges one measured cycle and adds its row. The result is 0 when it passes, 2 when the check
// misses the paper tolerance, and 1 when a recalibration cycle misses an enabled one. For the
// check, other misses do not change the result; they show only in allOnTarget, which then lets the
// recalibration begin.
int InlineCheckAndRecalibrateDialog::evaluateCycle(int cycle, bool setRunResult, bool* allOnTarget)
{
    if (!m_recalibration)
        return 0;
    // A cycle without statistics is judged as a default-constructed set, so the row is still
    // added.
    const auto cached = m_recalibration->statistics(cycle, true);
    const ProoferRecalibrationStatistics statistics = cached ? *cached : ProoferRecalibrationStatistics();
    const CAndRTolerances tolerances = m_recalibration->tolerances();
    if (setRunResult)
        m_runResult = cycle != 0 ? RecalibrationDone : CheckDone;
    int result = 0;
    if (cycle == 0) {
        // Metric 2 is the one that useSubstrateDE switches. If that tolerance is off, the check
        // gives 0 whatever was measured.
        result = tolerances.useSubstrateDE && !statistics.onTarget[2] ? 2 : 0;
    } else {
        for (int m = 0; m < ProoferRecalibrationStatistics::MetricCount && result == 0; ++m)
            if (toleranceSwitch(tolerances, m) && !statistics.onTarget[m])
                result = 1;
    }
    if (allOnTarget)
        *allOnTarget = allEnabledOnTarget(statistics, tolerances);
    addCycleRow(cycle, statistics);
    return result;
}

// Each step gets a fresh object, so a cancelled one is not used again after a stop. Its text and
// value go to the status line and bar through post. The callbacks use this window, which holds
// because the destructor waits for the worker.
boost::shared_ptr<Progress> InlineCheckAndRecalibrateDialog::newStepProgress()
{
    auto progress = boost::make_shared<Progress>();
    progress->connectTextSet([this](const std::string& text) {
        {
            std::lock_guard lock(m_mutex);
            m_statusText = QString::fromStdString(text);
        }
        post();
    });
    progress->connectValueSet([this](double value) { reportProgress(int(value)); });
    std::lock_guard lock(m_mutex);
    m_stepProgress = progress;
    // Catches a stop that came after the last step had dropped its progress and before this one
    // was stored; requestStop had nothing to cancel then.
    if (m_runResult == StopRequested)
        progress->cancel();
    return progress;
}

// Called when a step is over, also from the exception handler, so that a later stop does not
// cancel an object whose step has ended.
void InlineCheckAndRecalibrateDialog::dropStepProgress()
{
    std::lock_guard lock(m_mutex);
    m_stepProgress.reset();
}

std::string InlineCheckAndRecalibrateDialog::workingFolder(const ProoferModel& proofer)
{
    return appendPath(proofer.proofFolder(), "inline");
}

// Prints the chart through a temporary workflow and waits for the printer's own measurement. Null
// means that there is none: errorMessage then tells why, except after a stop or without chart or
// proofer, where it may be empty. The caller must therefore look at m_runResult before it reports
// an error.
boost::shared_ptr<TCgats> InlineCheckAndRecalibrateDialog::printAndMeasure(const TCgats* chart,
                                                                           std::string& errorMessage)
{
    if (!chart || !m_proofer)
        return nullptr;
    // Until the server answers, and while the job waits for it, the window
    // says what it waits for over an empty bar, not over the last step's
    // full one.
    {
        const auto& connection = m_proofer->connectionModel();
        const std::string server = connection ? connection->serverName() : std::string();
        reportProgress(0);
        reportStatus("SENDING CHART TO PROOF SERVER...", server.empty() ? std::string("waiting for the proof server")
                                                                        : "waiting for the proof server " + server);
    }
    const boost::shared_ptr<VynWorkflow> workflow = makeProoferTemporaryWorkflow(m_proofer);
    if (!workflow) {
        // The workflow that would know the server is missing, so the name comes from the
        // connection. It is stored because failureText needs the same name to recognize the
        // message.
        const auto& connection = m_proofer->connectionModel();
        m_printServer = connection ? connection->serverName() : std::string();
        errorMessage = VynWorkflow::noWorkflowText(m_printServer);
        return nullptr;
    }
    m_printServer = workflow->serverName();
    // Without the proofer's proof folder the working folder would be made
    // wherever the program was started, out of the proof server's reach.
    if (m_proofer->proofFolder().empty()) {
        errorMessage = "Could not get mounted hot folder";
        return nullptr;
    }
    const std::string folder = workingFolder(*m_proofer);
    std::error_code ignored;
    // An existing folder is no error, and a real failure is left to the save below, which then
    // reports that the chart could not be written.
    fs::create_directory(fs::u8path(folder), ignored);
    const std::string reference = appendPath(folder, kInlineReferenceChartFileName);
    if (chart->SaveAs(reference.c_str()) != 0) {
        errorMessage = localizeKey("COULD NOT SAVE CHART.");
        return nullptr;
    }
    // m_lastCycle still holds the last cycle completed, so it tells which chart comes next: -2 the
    // relinearization, -1 the check, 0 and above a recalibration. After the check has been
    // processed it is 0, and the recalibration chart is printed.
    const char* document = m_lastCycle == -2   ? "relinearization_chart.pdf"
                           : m_lastCycle == -1 ? "test_chart.pdf"
                                               : "recalibration_chart.pdf";
    const std::string source = appendPath(appendPath(resourcesFolder(), "ProoferRecalibration"), document);
    const std::string job = appendPath(folder, kInlineJobFileName);
    std::error_code copyError;
    // Overwriting is needed because each cycle uses the same job name and an interrupted run may
    // have left its file behind.
    fs::copy_file(fs::u8path(source), fs::u8path(job), fs::copy_options::overwrite_existing, copyError);
    // A job without its document would print nothing and wait for nothing.
    if (copyError) {
        errorMessage = "Missing chart document " + source;
        return nullptr;
    }
    // Only a notice: the job is sent all the same, and the user can enable the device while it
    // waits.
    if (workflow->state() == 3)
        reportDetails(
            localizeKey("THE SELECTED OUTPUT DEVICE IS NOT ENABLED ON THE PROOF SERVER.") + "\n"
            + localizeKey("TO ENSURE THAT THE TEST CHART IS PRINTED CORRECTLY, PLEASE ENABLE THE OUTPUT DEVICE."));
    const auto progress = newStepProgress();
    auto preferences = boost::make_shared<ProoferPreferencesModel>();
    preferences->assign(false, 0, true, 1, 0.0);
    // Ties the saved reference chart to the job. The measurement comes back in the same entry,
    // which is why it is read from requests.front() after the call.
    std::vector<PrintChartReference> requests{PrintChartReference{reference, nullptr}};
    boost::shared_ptr<TCgats> measurement;
    if (VynWorkflow::printChartJobs(workflow, {job}, preferences, &errorMessage, progress.get(), &requests)
        && requests.front().measured)
        measurement = labChart(*requests.front().measured);
    dropStepProgress();
    // The job copy is removed whether the print succeeded or not; the reference chart stays in the
    // folder.
    removePath(job);
    // Tested before the message about missing measurements, so that a print the user stopped is
    // not described as a failure.
    if (m_runResult == StopRequested)
        return nullptr;
    // Fills in a general message only if the job gave none of its own.
    if (errorMessage.empty() && !measurement)
        errorMessage = localizeKey("DID NOT RECEIVE MEASUREMENTS.");
    return measurement;
}

std::vector<std::string> InlineCheckAndRecalibrateDialog::externalMeasurementFiles(const std::string& workingFolder)
{
    // A list that replaces the printer's measurements of a run is taken from
    // the proofer's own working folder only, never from wherever the program
    // was started; a relative entry is a file of that folder.
    std::vector<std::string> files;
    if (workingFolder.empty())
        return files;
    const std::string list = appendPath(workingFolder, "externalmeasurements.txt");
    std::string text, why;
    // The read is limited to 1 << 20 bytes, that is 1048576. A missing list is the normal case and
    // passes without a log entry; other problems are logged and the run goes on.
    const WideFile::RegularFileRead read = WideFile::ReadRegularFile(list, 1 << 20, text, why);
    if (read != WideFile::RegularFileRead::Ok && read != WideFile::RegularFileRead::Missing)
        logErrorStream() << "The list of external measurements is not read: "
                         << WideFile::RegularFileProblem(list, read, why) << '\n';
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // A list written with Windows line ends leaves a carriage return on each line, which would
        // otherwise become part of the file name.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && fs::u8path(line).is_relative())
            line = appendPath(workingFolder, line);
        // Empty lines are kept, because the place of a line in the list is the place of its cycle
        // in the run.
        files.push_back(line);
    }
    return files;
}

// The body of the worker thread. Each pass makes a chart, gets its measurement from a recorded
// file, an external file or the printer, hands it to the session and judges the result; after the
// loop the outcome is saved and told. Widgets are reached only through the report functions. Each
// way out sets Finished and posts, or the window would stay in its running state.
void InlineCheckAndRecalibrateDialog::runCycles()
{
    m_runState = Running;
    // Cycle -1 is the relinearization, 0 the check, 1 and above are recalibrations. The
    // relinearization is left out when it has been measured already, as m_lastCycle is then above
    // -2.
    bool relinearizing = m_relinearizeFirst && m_lastCycle == -2;
    int cycle = relinearizing ? -1 : 0;
    // Measurements dropped by the user take precedence: the external list is read only when there
    // are none.
    const std::vector<std::string> external = m_recorded.empty() && m_proofer && !m_proofer->proofFolder().empty()
                                                  ? externalMeasurementFiles(workingFolder(*m_proofer))
                                                  : std::vector<std::string>();
    reportStatus("INITIALIZING...");
    // Has to be read before m_runResult is reset below, since the stop mark of the former run is
    // the only sign that this one continues it.
    const bool resumed = m_runResult == StopRequested && m_recalibration;
    // Goes on after the last completed cycle: with m_lastCycle 2 the run starts at 3. A cycle that
    // was stopped half-way had not been counted and is done again.
    if (resumed && !relinearizing)
        cycle = m_lastCycle + 1;
    const int startCycle = cycle;
    m_runResult = None;
    reportProgress(0);
    int lastResult = 0;
    const std::size_t recorded = m_recorded.size();
    while (cycle < m_maxCycles) {
        // Lists start with the relinearization when there is one. Cycle -1 then has position 0 and
        // the check position 1; without it the check has position 0.
        const std::size_t position = std::size_t(m_relinearizeFirst ? cycle + 1 : cycle);
        // The recorded files are used up while the tolerances still ask for another cycle. A
        // restored run must not go on to print, so it ends here.
        if (recorded > 0 && position >= recorded) {
            m_runResult = RecordedRunEnded;
            break;
        }
        boost::shared_ptr<TCgats> given = recorded > 0 ? m_recorded[position] : nullptr;
        if (!given && external.size() > position && (!resumed || !(int(position) == startCycle || relinearizing))) {
            auto loaded = boost::make_shared<TCgats>(external[position].c_str());
            if (loaded->GetErrorCode() != 0 || loaded->GetNrSamples(0) <= 0) {
                reportError(failureText(localizeKey("ERROR LOADING EXTERNAL MEASUREMENTS"), std::string()));
                // This way out skips the end of the function, so it has to set the state and post
                // by itself.
                m_runState = Finished;
                post();
                return;
            }
            given = loaded;
        }
        std::string errorMessage;
        try {
            reportStatus("INITIALIZING...");
            auto progress = newStepProgress();
            const TCgats* chart = nullptr;
            // The chart of the relinearization is made to fit: the meter type and the width of the
            // output device limit its columns. The other charts come from the session, which
            // builds on what it has processed so far, so the order of the cycles matters.
            if (relinearizing) {
                const auto [width, height] = m_proofer->outputDeviceDimensions();
                chart = m_recalibration->createRelinearizationChart(
                    maximumChartColumns(Measure::Meter::instance()->meterType(), width, 8.0));
            } else {
                chart = m_recalibration->generateChart(progress.get());
            }
            dropStepProgress();
            // The exception only leads to the common handler below, which recognizes a stop by
            // m_runResult; its text is not shown.
            if (m_runResult == StopRequested)
                throw std::runtime_error("stopped");
            boost::shared_ptr<TCgats> measurement = given;
            if (!measurement) {
                measurement = printAndMeasure(chart, errorMessage);
                if (!measurement)
                    throw std::runtime_error(errorMessage);
            } else if (recorded > 0 && (!chart || !sameSamples(*measurement, *chart))) {
                // The chart has just been made by this session. If the recorded patches differ
                // from it, the file belongs to another course of the recalibration, and processing
                // it would pair colours with the wrong patches.
                reportError(failureText(localizeKey("MEASUREMENT AND CHART SAMPLES DO NOT MATCH"), std::string()));
                // Replaces the Error set by reportError, so that the end of the function treats
                // this as an ended restoration.
                m_runResult = RecordedRunEnded;
                break;
            }
            progress = newStepProgress();
            const TCgats copy(*measurement);
            if (relinearizing)
                m_recalibration->setRelinearizationCurves(&copy, {}, true);
            else
                m_recalibration->processMeasurements(&copy, progress.get());
            dropStepProgress();
            // Moved on only after the session has taken the measurement. An exception before this
            // point leaves the old value, and a continued run repeats the cycle.
            m_lastCycle = cycle;
            if (relinearizing) {
                reportStatus("PROCESSING...");
                const bool ok = m_recalibration->shouldContinue();
                addRelinearizationRow(ok);
                if (!ok) {
                    m_runResult = RelinearizationFailed;
                    break;
                }
            } else {
                reportStatus("PROCESSING...");
                bool allOnTarget = false;
                lastResult = evaluateCycle(cycle, true, &allOnTarget);
                // Two reasons to end early: the check found the wrong paper colour, where
                // recalibrating would not help, or all enabled tolerances are met. Otherwise the
                // loop goes on to m_maxCycles, for a limit of 3 the cycles 0, 1 and 2.
                if ((m_runResult == CheckDone && lastResult == 2) || allOnTarget)
                    break;
            }
        } catch (const std::exception&) {
            dropStepProgress();
            // A stop leaves m_runResult as it is. START can then continue the run, and closing the
            // window lets endRun finish it.
            if (m_runResult == StopRequested) {
                reportStatus(relinearizing ? "RELINEARIZATION CANCELLED." : "RECALIBRATION CANCELLED.");
                reportProgress(0);
                m_runState = Finished;
                post();
                return;
            }
            const char* key = relinearizing ? "RELINEARIZATION ERROR" : "RECALIBRATION ERROR";
            // The bar showed the step that failed; a full one would read as done.
            reportProgress(0);
            // errorMessage is filled only by printing. For an exception from another step it is
            // empty, and the user reads the prefix with the advice alone.
            reportError(localizeReplace1(std::string(key) + ": %1", {"%1", failureText(errorMessage, m_printServer)},
                                         std::string()));
            break;
        }
        if (m_runResult != StopRequested)
            relinearizing = false;
        ++cycle;
    }
    if (recorded > 0) {
        // The number of recorded files already used. With a relinearization and m_lastCycle 1
        // these are three: the relinearization, the check and one recalibration. Less than n means
        // that the run met its end before the files did.
        const int next = m_lastCycle + (m_relinearizeFirst ? 2 : 1);
        const int n = int(recorded);
        if (m_runResult != RecordedRunEnded && next < n) {
            std::string text = localizeKey("THE FOLLOWING MEASUREMENT FILES COULD NOT BE RESTORED:") + "\n";
            for (int k = next; k <= (m_relinearizeFirst ? n - 1 : n); ++k)
                text += localizeKey("RECALIBRATION CYCLE") + " " + std::to_string(k) + "\n";
            text += localizeKey(
                        "BECAUSE THE CURRENT TOLERANCES DIFFER FROM TOLERANCES USED WHEN RECORDED MEASUREMENTS WERE "
                        "MADE.")
                    + "\n";
            reportDetails(text);
            reportStatus("COULD NOT RESTORE RECORDED MEASUREMENTS BECAUSE OF TOLERANCE MISMATCH.");
        } else if (m_runResult == RecordedRunEnded && next >= n) {
            reportStatus("COULD NOT RESTORE RECORDED MEASUREMENTS BECAUSE OF TOLERANCE MISMATCH.");
        } else {
            reportStatus("FINISHED RESTORING RECORDED MEASUREMENTS.");
        }
        // The user chose not to save the restored run, so it ends before anything is recorded on
        // the proofer.
        if (!m_saveRestored) {
            reportProgress(100);
            m_runState = Finished;
            post();
            return;
        }
    }
    try {
        const int result = m_runResult;
        // A check that followed a relinearization is finalised too, although no recalibration was
        // made: the new relinearization has to be saved. A check alone is only recorded, in the
        // next branch.
        if (result == RecalibrationDone || (result == CheckDone && m_relinearizeFirst)) {
            finalise(lastResult);
        } else if (result == CheckDone) {
            const auto statistics = m_recalibration->statistics(0, false);
            const CAndRTolerances tolerances = m_recalibration->tolerances();
            // m_saved takes the proofer's answer; reject uses it to tell the caller that the
            // outcome was saved.
            if (statistics)
                m_saved =
                    m_proofer->recordCheck(historyStatistics(*statistics, tolerances.differenceFunction), tolerances);
            const std::string unwrittenText = unwrittenReports();
            const bool unwritten = !unwrittenText.empty();
            if (lastResult == 2) {
                reportDetails(localizeKey("THE MEASURED PAPER COLOR DOESN'T MATCH.") + "\n"
                              + localizeKey("PLEASE VERIFY THAT THE CORRECT PAPER IS MOUNTED ON THE DEVICE.")
                              + (unwritten ? "\n\n" + unwrittenText : std::string()));
                noteFailure("the check found that the measured paper colour does not match"
                            + (statistics ? " (" + missedTolerances(*statistics, tolerances) + ")" : std::string()));
                reportStatus(unwritten ? "CHECK COMPLETE, BUT ITS REPORT COULD NOT BE WRITTEN. CLOSE THE WINDOW TO "
                                         "FINISH."
                                       : "CHECK COMPLETE. CLOSE THE WINDOW TO FINISH.");
            } else {
                reportDetails(unwrittenText);
                reportStatus(unwritten ? "CHECK COMPLETE, BUT ITS REPORT COULD NOT BE WRITTEN. CLOSE THE WINDOW TO "
                                         "FINISH."
                                       : "CHECK COMPLETE: NO RECALIBRATION REQUIRED. CLOSE THE WINDOW TO FINISH.");
            }
            reportProgress(100);
        } else if (result == RelinearizationFailed) {
            // A failed relinearization saves nothing on the proofer. The session's advice is
            // shown, together with any report that could not be written.
            const std::string unwrittenText = unwrittenReports();
            const std::string advice = m_recalibration->recommendation(true);
            reportDetails(advice + (unwrittenText.empty() ? std::string() : "\n\n" + unwrittenText));
            noteFailure("the relinearization failed" + (advice.empty() ? std::string() : ": " + advice));
            reportStatus("RELINEARIZATION FAILED. CLOSE THE WINDOW TO FINISH");
        } else {
            // The remaining outcomes have told their own story already; only unwritten reports are
            // left to mention.
            reportDetails(unwrittenReports());
        }
    } catch (const std::exception& e) {
        // An exception without a text gives the bare sentence, without a colon and nothing behind
        // it.
        noteFailure(std::string("the recalibration could not be saved")
                    + (*e.what() ? std::string(": ") + e.what() : std::string()));
        reportStatus("ERROR SAVING RECALIBRATION.");
    }
    // Set last, after the reports: once updateProgress sees Finished it joins this thread and sets
    // the controls for the outcome.
    m_runState = Finished;
    post();
}

// Saves the run as a new refinement and records its first and last cycle in the proofer's history.
// Statistics for cycle 0 and for m_lastCycle must exist, because both are dereferenced; runCycles
// calls this only with a result that evaluateCycle has set. An exception goes to the handler in
// runCycles.
void InlineCheckAndRecalibrateDialog::finalise(int lastResult)
{
    const std::string name = m_proofer->newRefinementName();
    // False only for a check that follows a relinearization. finalize then gets false and true as
    // its last two arguments; after a recalibration it gets true and false.
    const bool revert = !(m_runResult == CheckDone && m_relinearizeFirst);
    auto progress = newStepProgress();
    m_recalibration->finalize(name, progress.get(), revert, !revert);
    dropStepProgress();
    const int last = m_lastCycle;
    const CAndRTolerances tolerances = m_recalibration->tolerances();
    const CycleStatistics first =
        historyStatistics(*m_recalibration->statistics(0, true), tolerances.differenceFunction);
    const CycleStatistics lastStatistics =
        historyStatistics(*m_recalibration->statistics(last, true), tolerances.differenceFunction);
    // Cycles count from 0, so last + 1 is their number with the check included: last 2 means three
    // cycles.
    const bool ok =
        m_proofer->recordCheckAndRecalibration(name, &first, &lastStatistics, last + 1, tolerances, m_relinearizeFirst);
    m_saved = ok;
    const std::string unwrittenText = unwrittenReports();
    const bool unwritten = !unwrittenText.empty();
    if (!ok) {
        noteFailure("the recalibration could not be saved on the proofer");
        reportDetails(unwrittenText);
        reportStatus("ERROR SAVING RECALIBRATION.");
    } else if (lastResult != 0) {
        // The refinement is on the proofer by now although a tolerance was missed. The user is
        // told what to look at and is not told that nothing was saved.
        reportDetails(localizeKey("THE RECALIBRATION FAILED ON ONE OR MORE THRESHOLDS.") + "\n"
                      + localizeKey("PLEASE CHECK THAT THE CORRECT PAPER IS MOUNTED ON THE DEVICE,") + "\n"
                      + localizeKey("AND THAT NO INK CARTRIDGES ARE EMPTY OR ALMOST EMPTY.") + "\n\n"
                      + localizeKey("IF THE PROBLEM PERSISTS, YOU CAN RUN ADDITIONAL RECALIBRATION CYCLES,") + "\n"
                      + localizeKey("CHANGE THE TOLERANCES, OR MEASURE A NEW PROFILE.")
                      + (unwritten ? "\n\n" + unwrittenText : std::string()));
        const auto judged = m_recalibration->statistics(last, true);
        const std::string missed = judged ? missedTolerances(*judged, tolerances) : std::string();
        // last is also the number of recalibration cycles, as cycle 0 is the check, hence the
        // singular for 1.
        noteFailure("the recalibration failed on one or more thresholds after " + std::to_string(last)
                    + (last == 1 ? " recalibration cycle" : " recalibration cycles")
                    + (missed.empty() ? std::string() : ": " + missed) + "; it was saved on the proofer all the same");
        reportStatus(unwritten
                         ? "RECALIBRATION FAILED, AND ITS REPORT COULD NOT BE WRITTEN. CLOSE THE WINDOW TO FINISH."
                         : "RECALIBRATION FAILED. CLOSE THE WINDOW TO FINISH.");
    } else {
        reportDetails(unwrittenText);
        reportStatus(unwritten ? "RECALIBRATION COMPLETE, BUT ITS REPORT COULD NOT BE WRITTEN. CLOSE THE WINDOW TO "
                                 "FINISH."
                               : "RECALIBRATION COMPLETE. CLOSE THE WINDOW TO FINISH.");
    }
    reportProgress(100);
}

// Settles a stopped run when the window is closed. Before the check is measured there is nothing
// to keep; after the check alone the result becomes CheckDone; after at least one recalibration
// the cycles done so far are finalised. If that fails, the user is warned, and m_saved and the
// stop result stay as they were.
void InlineCheckAndRecalibrateDialog::finishStoppedRun()
{
    if (m_lastCycle < 0 || !m_recalibration || !m_proofer)
        return;
    if (m_lastCycle > 0) {
        try {
            // Runs on the GUI thread after the worker has been joined, without a progress to show.
            m_recalibration->finalize(m_proofer->newRefinementName(), nullptr, true, false);
            m_runResult = RecalibrationDone;
            m_saved = true;
        } catch (const std::exception& e) {
            QMessageBox::warning(
                this, translateToQString("WARNING"),
                QString::fromStdString(localizeReplace1("RECALIBRATION ERROR: %1",
                                                        {"%1", failureText(e.what(), std::string())}, std::string())),
                QMessageBox::Ok);
        }
    } else {
        m_runResult = CheckDone;
    }
}

// Tells whether the window may close now. False means that it must stay open, either for the
// session being made or for a worker that has just been asked to stop.
bool InlineCheckAndRecalibrateDialog::endRun()
{
    // The window waits with the making of its session, as it does for a run.
    if (m_makingSession)
        return false;
    // A run under way uses this window: it is stopped first, and the
    // window closes once the worker has ended.
    if (isRunning()) {
        stopRecalibration();
        return false;
    }
    // The worker has to be gone before the session is finalised below, since both would use it.
    joinWorker();
    if (m_runResult == StopRequested) {
        noteFailure("the check and recalibration was stopped (STOP) before it ended");
        finishStoppedRun();
    }
    return true;
}

void InlineCheckAndRecalibrateDialog::accept()
{
    if (endRun())
        QDialog::accept();
}

// endRun comes first because finishing a stopped run may set m_saved, which decides between accept
// and reject here.
void InlineCheckAndRecalibrateDialog::reject()
{
    if (!endRun())
        return;
    // Closing the window after a saved outcome tells the caller it was saved;
    // closing it before is the user's end of the run, which the log tells.
    if (m_saved) {
        QDialog::accept();
        return;
    }
    WizardWithHistory::logEndedByTheUser(*this);
    QDialog::reject();
}

// Handles the close box of the window. When nothing is under way the base class takes over, and
// QDialog answers the close of a visible dialog with reject, so endRun still does its part.
void InlineCheckAndRecalibrateDialog::closeEvent(QCloseEvent* event)
{
    if (m_makingSession) {
        event->ignore();
        return;
    }
    if (isRunning()) {
        stopRecalibration();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Accepts files dropped directly and the files straight inside a dropped folder; deeper folders
// are not searched. Addresses that are not local give an empty path and are passed over. The list
// may be in any order, as loadRecordedMeasurements sorts it by cycle.
std::vector<std::string> InlineCheckAndRecalibrateDialog::measurementFilesFromMimeData(const QMimeData* data)
{
    std::vector<std::string> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        const QString path = url.toLocalFile();
        if (path.isEmpty())
            continue;
        if (isMeasurementFile(path)) {
            files.push_back(path.toStdString());
        } else if (QFileInfo(path).isDir()) {
            const QDir folder(path);
            for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name))
                if (isMeasurementFile(entry.filePath()))
                    files.push_back(entry.filePath().toStdString());
        }
    }
    return files;
}

// The drag is accepted if at least one usable file is in it; anything else goes to the base class.
// The same function picks the files at the drop, so both give the same answer.
void InlineCheckAndRecalibrateDialog::dragEnterEvent(QDragEnterEvent* event)
{
    if (measurementFilesFromMimeData(event->mimeData()).empty()) {
        QDialog::dragEnterEvent(event);
        return;
    }
    event->acceptProposedAction();
}

void InlineCheckAndRecalibrateDialog::dropEvent(QDropEvent* event)
{
    const std::vector<std::string> files = measurementFilesFromMimeData(event->mimeData());
    if (files.empty()) {
        QDialog::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    // Loaded once the drop has returned: it may ask questions.
    sigfwd::invokeMethod(
        this, [this, files] { loadRecordedMeasurements(files); }, Qt::QueuedConnection);
}

// Replays a recorded run: sorts the files by cycle, checks ink set and charts against this
// proofer, asks whether to save, and starts a run on a fresh session that takes its measurements
// from m_recorded. The list must not be empty, which dropEvent sees to.
void InlineCheckAndRecalibrateDialog::loadRecordedMeasurements(const std::vector<std::string>& files)
{
    if (isRunning() || !m_proofer)
        return;
    m_recorded.clear();
    m_cyclesView->clear();
    // From here on the files alone decide about the relinearization; the request given at the
    // launch no longer counts.
    m_relinearizeFirst = false;
    // Each refusal also empties m_recorded, or the next START would replay a half-loaded list.
    const auto warn = [this](const QString& title, const QString& text) {
        QMessageBox::warning(this, title, text, QMessageBox::Ok);
        m_recorded.clear();
    };
    std::vector<std::string> ordered;
    // Looks for the relinearization, which is optional, then for Cycle 1, Cycle 2 and so on
    // without a gap. Files for cycle 2, the relinearization and cycle 1 come out as
    // relinearization, 1, 2. The loop ends because a missing number returns. Two files for the
    // same cycle use only the first, and the next number is then reported missing.
    for (int k = 0; ordered.size() < files.size(); ++k) {
        const std::string name = k == 0 ? std::string("inline_measurements relinearization")
                                        : "inline_measurements Cycle " + std::to_string(k);
        const auto found = std::find_if(files.begin(), files.end(), [&name](const std::string& f) {
            // "Cycle 1" must not take the file of cycle 10.
            const std::size_t at = f.find(name);
            // The name must be followed by the end of the path or by something that is not a
            // digit.
            return at != std::string::npos
                   && (at + name.size() >= f.size() || !std::isdigit(static_cast<unsigned char>(f[at + name.size()])));
        });
        if (found != files.end()) {
            ordered.push_back(*found);
            if (k == 0) {
                m_relinearizeFirst = true;
                m_lastCycle = -2;
            }
        } else if (k > 0) {
            warn(translateToQString("WARNING"), translateToQString("MEASUREMENT CYCLE %1 IS MISSING").arg(k));
            return;
        }
    }
    for (const std::string& file : ordered) {
        auto measurement = boost::make_shared<TCgats>(file.c_str());
        if (measurement->GetErrorCode() != 0 || measurement->GetNrSamples(0) <= 0) {
            warn(translateToQString("WARNING"), translateToQString("ERROR LOADING EXTERNAL MEASUREMENTS"));
            return;
        }
        m_recorded.push_back(measurement);
    }
    // The recalibration library writes the colour database's number of the
    // profile's ink set into its charts; the profile names its inks.
    int inkSet = m_recorded.front()->GetInkSetNumber();
    if (inkSet == -1) {
        // A file without an ink-set number: the ink set of the inks it names.
        const TCMSLibraryPtr library = colorLibrary();
        // The caller owns the inks returned here and releases them one by one after the look-up.
        std::vector<TInk*> inks = TCMS_CGATSGetInks(library, m_recorded.front().get(), false);
        if (inks.empty()) {
            warn(translateToQString("WARNING"), translateToQString("ERROR GETTING MEASUREMENTS FROM CGATS"));
            return;
        }
        inkSet = TIDB_GetInkSetNumber(library, int(inks.size()), inks.data(), true);
        for (TInk* ink : inks)
            TInk_Kill(ink);
    }
    const auto profile = m_proofer->outputProfile();
    const int own = profile ? profile->inkSetNumber() : m_proofer->inkSetNumber();
    const int databaseOwn = profile ? TCMSDB_ProcGetInkSetNumber(profile->profileName().c_str()) : -1;
    // Refused only if both numbers are known and the files' number equals neither the profile's
    // own nor the one the colour database gives for it. An unknown number on either side lets the
    // files through to the chart comparison.
    if (inkSet != -1 && own != -1 && inkSet != own && inkSet != databaseOwn) {
        warn(translateToQString("WARNING"),
             translateReplacingToQString(
                 "CAN'T LOAD SELECTED MEASUREMENT FILES BECAUSE THEY WERE MADE FOR INKSET %1 INSTEAD OF %2",
                 {"%1", inkSetName(inkSet, 1)}, {"%2", inkSetName(own, 1)}, std::string()));
        return;
    }
    // A relinearization alone has no cycle chart to compare with, so the probe below is skipped.
    const bool onlyRelinearization = m_relinearizeFirst && m_recorded.size() == 1;
    if (!onlyRelinearization) {
        // The first cycle stands behind the relinearization when there is one.
        const TCgats* first = m_recorded[m_relinearizeFirst ? 1 : 0].get();
        const TCgats* relinearization = m_relinearizeFirst ? m_recorded[0].get() : nullptr;
        const QPointer<InlineCheckAndRecalibrateDialog> self(this);
        bool match = false;
        // The probe asks the proof server as well, so closing is held off in the same way as
        // during ensureSession.
        m_makingSession = true;
        {
            const KeepGuiEventsGoing probing;
            match = recordedMeasurementsMatch(first, relinearization);
        }
        if (!self)
            return;
        m_makingSession = false;
        if (!match) {
            warn(
                translateToQString("CHROMAPLAN"),
                translateToQString(
                    "THE LOADED RECALIBRATION MEASUREMENTS WERE MADE FOR A DIFFERENT PROFILE AND/OR DEVICE.")
                    + " "
                    + translateToQString("ALTERNATIVELY, THE DEVICE RECALIBRATION HISTORY HAS CHANGED SINCE THE LOADED "
                                         "MEASUREMENTS WERE MADE.")
                    + " "
                    + translateToQString(
                        "PLEASE EXIT THE WIZARD, ASSIGN THE PROFILE AND QLF FILE OF THE DEVICE THE MEASUREMENTS "
                        "WERE MADE ON TO THIS DEVICE, OR RESTORE THE DEVICE HISTORY TO BE THE SAME AS WHEN THE "
                        "MEASUREMENTS WERE MADE AND TRY AGAIN."));
            return;
        }
    }
    QMessageBox question(
        QMessageBox::Question, translateToQString("MESSAGE"),
        translateToQString("THE MEASUREMENTS YOU ARE ABOUT TO RESTORE MAY HAVE COME FROM A DIFFERENT DEVICE. IF THE "
                           "RESTORED RECALIBRATION COMPLETES SUCCESSFULLY, DO YOU WANT TO SAVE IT ON YOUR DEVICE?"),
        QMessageBox::NoButton, this, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    question.addButton(translateToQString("NO"), QMessageBox::RejectRole);
    QPushButton* yes = question.addButton(translateToQString("YES"), QMessageBox::AcceptRole);
    question.setDefaultButton(yes);
    question.exec();
    // Only a click on YES counts; closing the question in another way leaves the restored run
    // unsaved.
    m_saveRestored = question.clickedButton() == yes;
    // The fresh session asks the proof server for the inline instrument: the
    // window's events go on, and its close waits.
    const QPointer<InlineCheckAndRecalibrateDialog> self(this);
    const boost::shared_ptr<ProoferModel> proofer = m_proofer;
    const CAndRTolerances tolerances = this->tolerances();
    boost::shared_ptr<ProoferRecalibrationSession> session;
    m_makingSession = true;
    try {
        const KeepGuiEventsGoing making;
        session = ProoferRecalibrationSession::createForInline(proofer, tolerances, false, false);
    } catch (const std::exception&) {
    }
    if (!self)
        return;
    m_makingSession = false;
    // A failure while making the session was caught above without a message; it shows here as the
    // missing session.
    if (!session) {
        warn(translateToQString("WARNING"), translateToQString("ERROR LOADING EXTERNAL MEASUREMENTS"));
        return;
    }
    // The replay needs a session that has processed nothing yet. With m_sessionTried set,
    // ensureSession returns this one.
    m_recalibration = session;
    m_sessionTried = true;
    m_lastCycle = m_relinearizeFirst ? -2 : -1;
    // Clears a former stop, which would make runCycles treat the replay as a continued run and
    // skip cycles.
    m_runResult = None;
    startRecalibration();
}

// Makes a separate probe session, lets it produce the chart it would print first, and compares
// that with the first recorded cycle. A different profile, device or history gives other device
// values and so no match. Exceptions count as no match, and the window's own session is not
// touched.
bool InlineCheckAndRecalibrateDialog::recordedMeasurementsMatch(const TCgats* firstCycle, const TCgats* relinearization)
{
    if (!firstCycle || !m_proofer)
        return false;
    try {
        const CAndRTolerances tolerances = this->tolerances();
        // Made in the drop's action where there is one: it asks the proof
        // server for the inline instrument.
        const QPointer<InlineCheckAndRecalibrateDialog> self(this);
        const boost::shared_ptr<ProoferModel> proofer = m_proofer;
        const auto probe = ProoferRecalibrationSession::createForInline(proofer, tolerances, true, false);
        if (!self)
            return false;
        if (m_relinearizeFirst) {
            if (!relinearization)
                return false;
            const auto [width, height] = m_proofer->outputDeviceDimensions();
            // The probe goes through the same steps as a real run: chart, then curves. The chart
            // generated below has to come after the relinearization was applied, as the recorded
            // check did.
            probe->createRelinearizationChart(maximumChartColumns(Measure::Meter::instance()->meterType(), width, 8.0));
            const TCgats copy(*relinearization);
            if (!probe->setRelinearizationCurves(&copy, {}, true))
                return false;
        }
        const TCgats* chart = probe->generateChart(nullptr);
        // Only the first cycle can be tested here; the later ones depend on measurements not yet
        // processed and are compared one by one in runCycles.
        return chart && sameSamples(*firstCycle, *chart);
    } catch (const std::exception&) {
        return false;
    }
}
