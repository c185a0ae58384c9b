// One measure page: building it, binding the controller, the status texts of
// the controller's reports, and page measurement files.
#include "WizardParts/MeasurePageWizardPage.h"

#include "WizardParts/MeasureChartWizardPages.h"

#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/SignalForwarding.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureUiShared/MeasureController.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Preferences/SpectroPreferences.h"
#include "View/ProgressDialog.h"
#include "View/SpectroActions.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/PopupMenu.h"

#include <QAbstractButton>
#include <QAction>
#include <QCursor>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

#include <cerrno>
#include <ostream>

namespace {

QIcon resourceIcon(const char* path, QStyle::StandardPixmap fallback, QWidget* widget)
{
    QIcon icon(path);
    return icon.availableSizes().isEmpty() ? widget->style()->standardIcon(fallback) : icon;
}

// Class 4: an instrument that measures a sample lying on its measuring
// table, which can simply be started again.
bool isMeterClass4() { return Measure::Meter::instance()->meterClass() == Measure::Meter::TableClass; }

} // namespace

MeasurePageWizardPage::MeasurePageWizardPage(int pageNumber, MCWPImp* impl)
    : WizardWithHistoryPage(nullptr), m_pageNumber(pageNumber), m_impl(impl)
{
    m_view = new Measure::View(this);
    m_view->setObjectName("MEASURE VIEW");
    m_view->setSceneUpdatesEnabled(false);
    m_view->setModel(params()->model());
    m_view->setShowPatchBorders(true);
    m_view->setGreyOutMode(0);
    m_view->setSelectionMode(0);
    m_view->setMeasurementType(2, 4, std::string(), std::string());
    m_view->setPage(pageNumber - 1);
    m_view->setSceneUpdatesEnabled(true);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    if (params()->compactView())
        m_view->setViewMode(1);

    m_contextMenu = new PopupMenu(this);
    m_saveAction = new QAction(translateToQString("SAVE PAGE MEASUREMENTS..."), this);
    m_loadAction = new QAction(translateToQString("LOAD PAGE MEASUREMENTS..."), this);

    const QSize preferred = m_view->sizeHint();
    m_preferredWidth = preferred.width();
    m_preferredHeight = preferred.height();

    m_label = new QLabel(this);
    m_label->setWordWrap(true);
    m_pauseButton = newToolButton("PAUSE BUTTON", this);
    m_playButton = newToolButton("PLAY BUTTON", this);
    m_pauseButton->setIcon(resourceIcon(":/Pause.png", QStyle::SP_MediaPause, this));
    m_playButton->setIcon(resourceIcon(":/Play.png", QStyle::SP_MediaPlay, this));
    for (QToolButton* button : {m_pauseButton, m_playButton}) {
        button->setIconSize(QSize(32, 32));
        // No frame but the one that shows the keyboard focus.
        button->setStyleSheet("QToolButton { border: none } "
                              "QToolButton:focus { border: 1px solid palette(highlight); border-radius: 2px; }");
    }

    m_spectroActions = new SpectroActionsWidget(this, true, m_impl->controller());
    if (QToolButton* first = m_spectroActions->buttonAt(0))
        first->setObjectName("SPECTRO ACTIONS");
    m_spectroActions->setConditionChangeGuard([this] { return confirmConditionChange(); });

    // The simulated instrument has no button of its own to press: the page
    // offers it while the instrument waits for the page to be started.
    if (SpectroPreferences::instance()->useDummySpectro()) {
        m_simulateButton = newPushButton(TranslatedText(std::string("SIMULATE MEASUREMENT")), this);
        m_simulateButton->setObjectName("SIMULATE MEASUREMENT");
        m_simulateButton->setEnabled(false);
        sigfwd::connect(m_simulateButton, &QPushButton::clicked, this, [this] { onSimulateClicked(); });
        sigfwd::connect(
            Measure::Meter::instance(), &Measure::Meter::listeningChanged, m_simulateButton,
            [this](bool listening) { m_simulateButton->setEnabled(listening && m_impl->currentPage() == this); });
    }

    m_buttonRow = new QHBoxLayout;
    m_buttonRow->addWidget(m_pauseButton);
    m_buttonRow->addWidget(m_playButton);
    if (m_simulateButton)
        m_buttonRow->addWidget(m_simulateButton);
    m_buttonRow->addStretch();
    m_buttonRow->addWidget(m_spectroActions);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    layout->addStretch();
    layout->addWidget(m_label);
    layout->addLayout(m_buttonRow);

    sigfwd::connect(m_pauseButton, &QToolButton::clicked, this, [this] { onPauseClicked(); });
    sigfwd::connect(m_playButton, &QToolButton::clicked, this, [this] { onPlayClicked(); });
    sigfwd::connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { onContextMenu(p); });
    sigfwd::connect(m_loadAction, &QAction::triggered, this, [this] { onLoadMeasurements(); });
    sigfwd::connect(m_saveAction, &QAction::triggered, this, [this] { onSaveMeasurements(); });
}

MeasurePageWizardPage::~MeasurePageWizardPage() = default;

boost::shared_ptr<MeasureChartWizardPagesParams> MeasurePageWizardPage::params() const { return m_impl->params(); }

QString MeasurePageWizardPage::nextName() const { return wizardButtonName(wizard(), QWizard::NextButton); }

void MeasurePageWizardPage::setBackEnabled(bool on)
{
    if (wizard() && wizard()->button(QWizard::BackButton))
        wizard()->button(QWizard::BackButton)->setEnabled(on);
}

void MeasurePageWizardPage::setNextEnabled(bool on)
{
    if (wizard() && wizard()->button(QWizard::NextButton))
        wizard()->button(QWizard::NextButton)->setEnabled(on);
}

void MeasurePageWizardPage::setPlayPauseEnabled(bool play, bool pause)
{
    m_pauseButton->setEnabled(pause);
    m_playButton->setEnabled(play);
}

void MeasurePageWizardPage::initializePage()
{
    setTitle(m_impl->pageTitle(m_pageNumber));
    m_label->setText(m_impl->pageInstruction(m_pageNumber, nextName()));
    m_impl->clearRestartPending();
    // A refused blank sheet's readings go once the page is entered again
    // (the chart printed meanwhile): the page is measured afresh.
    if (!m_measured)
        clearReadingsToMeasureAgain();
    if (!m_measured && !isWizardResuming(this))
        showMessage(3, std::string());
}

int MeasurePageWizardPage::nextId() const
{
    const boost::shared_ptr<Measure::Model> model = params()->model();
    const int pages = model ? model->nrPages(2) : 0;
    if (m_pageNumber < pages)
        return params()->firstPageId() + m_pageNumber;
    return params()->nextPageId();
}

QString MeasurePageWizardPage::autoSaveFileName() const
{
    const std::string base = fileNameComponent(m_impl->baseName().toUtf8().toStdString());
    return QString::fromUtf8(
        (fileNameComponent(params()->timeStamp()) + "_" + base + "_p" + std::to_string(m_pageNumber) + ".txt").c_str());
}

bool MeasurePageWizardPage::validatePage()
{
    if (!m_measured && m_unforeseenSheet) {
        // The user takes the readings the page warned of.
        m_unforeseenSheet = false;
        m_measured = true;
        m_impl->pageMeasured(m_pageNumber - 1, m_view->model());
    } else if (!m_measured) {
        clearReadingsToMeasureAgain();
        if (m_impl->controller())
            m_impl->controller()->start();
        return false;
    }
    if (m_impl->autoSave()) {
        const std::string folder = measurementsFolder();
        if (folder.empty())
            logErrorStream() << "Could not get measurements folder to save page measurements" << std::endl;
        else
            savePageMeasurements(
                QString::fromUtf8(appendPath(folder, autoSaveFileName().toUtf8().toStdString()).c_str()), false);
    }
    if (params()->nextPageId() == nextId())
        m_impl->lastPageCallback();
    return true;
}

void MeasurePageWizardPage::resizeEvent(QResizeEvent* event)
{
    WizardWithHistoryPage::resizeEvent(event);
    if (m_autoScaleArmed && m_view->scalingMode() == 0
        && (m_view->width() < m_preferredWidth || m_view->height() < m_preferredHeight))
        m_view->setScalingMode(1);
}

void MeasurePageWizardPage::startMeasuring()
{
    const int w = m_view->width();
    const int h = m_view->height();
    if (m_pageNumber == 1 && wizard()) {
        int missingW = std::max(0, m_preferredWidth - w);
        int missingH = std::max(0, m_preferredHeight - h);
        if (missingW)
            missingW += 5;
        if (missingH)
            missingH += 5;
        if (missingW || missingH) {
            const QSize asked = wizard()->size() + QSize(missingW, missingH);
            QSize reached;
            if (auto* history = dynamic_cast<WizardWithHistory*>(wizard())) {
                reached = history->resizeBounded(asked);
            } else {
                wizard()->resize(asked);
                reached = wizard()->size();
            }
            if (reached != asked && (m_view->width() < m_preferredWidth || m_view->height() < m_preferredHeight))
                m_view->setScalingMode(1);
        }
    } else if (w < m_preferredWidth || h < m_preferredHeight) {
        m_view->setScalingMode(1);
    }
    m_autoScaleArmed = true;
    m_lastMessage = 3;

    const boost::shared_ptr<Measure::Controller> controller = m_impl->controller();
    if (!controller)
        return;
    m_view->setSceneUpdatesEnabled(false);
    // No scroll bar comes and goes while the page is put in.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    controller->setView(m_view);
    controller->setPage(m_pageNumber - 1);
    if (m_measured) {
        showMessage(12, std::string());
    } else {
        if (SpectroPreferences::instance()->useDummySpectro()) {
            ProgressDialog busy(nullptr, translateToQString("LOADING CHART..."), QString(), wizard());
            busy.setWindowModality(Qt::ApplicationModal);
            busy.show();
            busy.repaint();
            busy.close();
        }
        controller->start();
    }
    m_view->setSceneUpdatesEnabled(true);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

bool MeasurePageWizardPage::autoAdvanceOnResume()
{
    const std::vector<boost::shared_ptr<TCgats>>& saved = m_impl->savedMeasurements();
    const int n = int(saved.size());
    if (n == 0 && m_pageNumber > 1) {
        setErrorMessage(translateToQString("ERROR: COULD NOT FIND SAVED MEASUREMENTS"));
        return false;
    }
    if (n == m_pageNumber - 1) {
        m_resumeHere = true;
        return false;
    }
    if (m_pageNumber > n || !saved[std::size_t(m_pageNumber - 1)]) {
        setErrorMessage(translateToQString("ERROR: SAVED MEASUREMENTS ARE INCOMPLETE"));
        return false;
    }
    int missing = 0;
    const boost::shared_ptr<Measure::Model> model = m_view->model();
    if (!model
        || !model->loadPageMeasurementsFromCgats(*saved[std::size_t(m_pageNumber - 1)], m_pageNumber - 1, missing,
                                                 "")) {
        setErrorMessage(translateToQString("ERROR LOADING SAVED MEASUREMENTS"));
        return false;
    }
    const boost::shared_ptr<Measure::Controller> controller = m_impl->controller();
    if (missing > 0) {
        if (m_pageNumber == n) {
            if (controller)
                controller->pause();
            m_view->setGreyOutMode(1);
            m_view->setGreyOutMode(2);
            m_resumeHere = true;
            return false;
        }
        setErrorMessage(translateToQString("ERROR: SAVED MEASUREMENTS ARE INCOMPLETE"));
        return false;
    }
    if (controller) {
        if (controller->state() != 4)
            controller->stop();
        controller->enterMeasuredState();
    }
    m_view->setGreyOutMode(1);
    m_view->setGreyOutMode(2);
    if (m_pageNumber == m_impl->resumePage()) {
        m_resumeHere = true;
        return false;
    }
    return true;
}

void MeasurePageWizardPage::onPlayClicked()
{
    if (m_remeasureClears) {
        m_measured = false;
        clearReadingsToMeasureAgain();
    }
    if (m_impl->controller())
        m_impl->controller()->start();
}

void MeasurePageWizardPage::clearReadingsToMeasureAgain()
{
    if (!m_remeasureClears)
        return;
    m_remeasureClears = false;
    m_unforeseenSheet = false;
    clearPageMeasurements(m_view->model(), m_pageNumber - 1);
    m_view->viewport()->update();
}

void MeasurePageWizardPage::onCleanedUp()
{
    // A measured page's readings stay: only a refused sheet is dropped.
    if (!m_measured)
        clearReadingsToMeasureAgain();
}

void MeasurePageWizardPage::onSimulateClicked()
{
    if (!Measure::Meter::instance()->pressSimulatedStart())
        logErrorStream() << "The simulated instrument is not waiting for a page" << std::endl;
}

void MeasurePageWizardPage::onPauseClicked()
{
    if (m_impl->controller())
        m_impl->controller()->pause();
}

void MeasurePageWizardPage::updateContextActions()
{
    Measure::Meter* meter = Measure::Meter::instance();
    const bool busy = meter->connecting() || meter->calibrating() || meter->measuring();
    m_loadAction->setEnabled(!busy);
    m_saveAction->setEnabled(!busy && m_measured);
}

void MeasurePageWizardPage::onContextMenu(const QPoint&)
{
    m_contextMenu->clear();
    updateContextActions();
    m_contextMenu->addAction(m_saveAction);
    m_contextMenu->addAction(m_loadAction);
    m_contextMenu->exec(QCursor::pos());
}

void MeasurePageWizardPage::onLoadMeasurements()
{
    const boost::shared_ptr<Measure::Controller> controller = m_impl->controller();
    if (controller && controller->state() != 4)
        controller->stop();
    const QString path = QFileDialog::getOpenFileName(this, translateToQString("LOAD PAGE MEASUREMENTS"), QString(),
                                                      translateToQString("TEXT FILES (*.txt)"));
    if (!path.isEmpty())
        loadMeasurementsFile(path);
}

void MeasurePageWizardPage::loadMeasurementsFile(const QString& path)
{
    applyPageMeasurements(boost::make_shared<TCgats>(path.toUtf8().constData()));
}

void MeasurePageWizardPage::applyPageMeasurements(const boost::shared_ptr<TCgats>& cgats)
{
    int missing = 0;
    const boost::shared_ptr<Measure::Model> model = m_view->model();
    if (!cgats || !model || !model->loadPageMeasurementsFromCgats(*cgats, m_pageNumber - 1, missing, "")) {
        QMessageBox::warning(
            this, translateToQString("MESSAGE"),
            translateToQString("ERROR LOADING CGATS FILE. PLEASE ENSURE THE FILE FORMAT IS VALID AND THAT IT "
                               "CONTAINS SPECTRAL DATA."),
            QMessageBox::Ok);
        return;
    }
    if (missing == 0 && m_impl->controller())
        m_impl->controller()->enterMeasuredState();
    m_view->setGreyOutMode(1);
    m_view->setGreyOutMode(2);
}

void MeasurePageWizardPage::onSaveMeasurements()
{
    const boost::shared_ptr<Measure::Controller> controller = m_impl->controller();
    if (controller && controller->state() != 4 && controller->state() != 5)
        controller->stop();
    const QString proposed = QString::fromUtf8(
        (fileNameComponent(m_impl->baseName().toUtf8().toStdString()) + "_p" + std::to_string(m_pageNumber) + ".txt")
            .c_str());
    const QString path = QFileDialog::getSaveFileName(this, translateToQString("SAVE PAGE MEASUREMENTS"), proposed,
                                                      translateToQString("TEXT FILES (*.txt)"));
    if (!path.isEmpty())
        savePageMeasurements(path, true);
}

void MeasurePageWizardPage::savePageMeasurements(const QString& path, bool showErrors)
{
    const boost::shared_ptr<Measure::Model> model = m_view->model();
    const boost::shared_ptr<TCgats> cgats =
        model ? model->saveMeasurementsToCgats(m_pageNumber - 1, 4, false, std::string()) : nullptr;
    if (!cgats || cgats->GetErrorCode() != 0) {
        const std::string error = cgats ? cgats->GetErrorText() : std::string("no chart");
        logErrorStream() << "Error generating CGATS: " << error << std::endl;
        if (showErrors)
            QMessageBox::warning(this, translateToQString("CHROMAPLAN"),
                                 translateToQString("ERROR GENERATING CGATS: %1").arg(QString::fromUtf8(error.c_str())),
                                 QMessageBox::Ok);
        return;
    }
    if (cgats->SaveAs(path.toUtf8().constData()) != 0) {
        const int reason = errno;
        logErrorStream() << "Error saving CGATS file: " << cgats->GetErrorText() << std::endl;
        if (showErrors)
            QMessageBox::warning(this, translateToQString("CHROMAPLAN"),
                                 withFileNotWritten(translateToQString("ERROR SAVING CGATS FILE"), path, reason),
                                 QMessageBox::Ok);
    }
}

bool MeasurePageWizardPage::confirmConditionChange()
{
    if (m_pageNumber == 1 && !pageHasMeasurements(m_view->model(), 0))
        return true;
    return QMessageBox::question(
               this, translateToQString("WARNING"),
               translateToQString("SOME PATCHES WERE ALREADY MEASURED USING A DIFFERENT MEASUREMENT CONDITION. ARE "
                                  "YOU SURE YOU WANT TO CONTINUE?"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           != QMessageBox::No;
}

void MeasurePageWizardPage::checkMeterType()
{
    const std::string connected = Measure::Meter::instance()->meterName();
    const std::string saved = m_impl->savedMeterName();
    if (saved.empty() || saved == connected)
        return;
    const QString text =
        translateToQString("THIS UNFINISHED PROFILE WAS STARTED WITH SPECTROPHOTOMETER %1 WHILE CURRENTLY CONNECTED "
                           "SPECTROPHOTOMETER IS %2.")
            .arg(QString::fromUtf8(saved.c_str()), QString::fromUtf8(connected.c_str()))
        + translateToQString("PLEASE CONNECT A SPECTROPHOTOMETER OF TYPE %1 AND THEN RESUME THE WIZARD.")
              .arg(QString::fromUtf8(saved.c_str()));
    QMessageBox::warning(this, translateToQString("SPECTROPHOTOMETER TYPE CHANGED"), text, QMessageBox::Ok);
    if (wizard())
        wizard()->reject();
}

void MeasurePageWizardPage::measuringEnds()
{
    if (m_measuringSignalled) {
        m_measuringSignalled = false;
        m_impl->owner()->measuringChanged(false);
    }
}

void MeasurePageWizardPage::refuseBlankSheet()
{
    // Nothing is refined, recalibrated or profiled from a sheet that was
    // never printed: the readings stay on view, the page waits, and the
    // next start measures the page afresh.
    m_measured = false;
    m_remeasureClears = true;
    const QString text =
        translateToQString(
            "THE SHEET READS AS BLANK PAPER: THE CHART IS NOT PRINTED ON IT. TO PRINT THE CHART, CLICK %1. TO "
            "MEASURE THE PRINTED CHART, PUT IT ON THE MEASUREMENT TABLE AND CLICK %2.")
            .arg(wizardButtonName(wizard(), QWizard::BackButton), nextName());
    m_label->setText(text);
    setBackEnabled(true);
    setNextEnabled(true);
    m_view->resetSelection();
    m_view->setSelectionMode(0);
    measuringEnds();
}

void MeasurePageWizardPage::warnOfUnforeseenSheet()
{
    // The readings stay on view and go only when the page is measured again
    // or left through Back, as a refused sheet's do; Next takes them.
    m_measured = false;
    m_remeasureClears = true;
    m_unforeseenSheet = true;
    const QString text =
        translateToQString(
            "THE SHEET READS AS BLANK PAPER, AND NOTHING TELLS WHETHER THE CHART'S INKS WOULD SHOW ON IT. IF THE "
            "CHART IS PRINTED ON THE SHEET, CLICK %1 TO TAKE THE READINGS. TO PRINT THE CHART, CLICK %2. TO "
            "MEASURE THE PAGE AGAIN, CLICK %3.")
            .arg(nextName(), wizardButtonName(wizard(), QWizard::BackButton), translateToQString("THE PLAY BUTTON"));
    m_label->setText(text);
    setBackEnabled(true);
    setNextEnabled(true);
    m_view->resetSelection();
    m_view->setSelectionMode(0);
    measuringEnds();
}

void MeasurePageWizardPage::showMessage(int message, const std::string& text)
{
    const QString next = nextName();
    const QString plain = QString::fromUtf8(text.c_str());
    const QString retry = isMeterClass4() ? " " + translateToQString("TO RETRY, CLICK %1.").arg(next) : QString();
    switch (message) {
    case 0:
        m_label->setText(translateToQString(text) + retry);
        setBackEnabled(true);
        if (isMeterClass4()) {
            m_view->resetSelection();
            m_view->setSelectionMode(0);
        }
        measuringEnds();
        break;
    case 1: m_label->setText(translateToQString("POSITIONING...")); break;
    case 2:
        m_label->setText(translateToQString("MEASURING PATCHES..."));
        m_view->setGreyOutMode(2);
        if (!m_measuringSignalled) {
            m_measuringSignalled = true;
            m_impl->owner()->measuringChanged(true);
        }
        break;
    case 3:
        if (m_resumeHere)
            checkMeterType();
        m_label->setText(m_impl->pageInstruction(m_pageNumber, next));
        if (!m_resumeHere) {
            m_view->setGreyOutMode(0);
            m_view->setSelectionMode(0);
        }
        break;
    case 4:
        m_label->setText(translateToQString("MEASURE FIRST REFERENCE POINT AND CLICK %1.").arg(next));
        m_view->setGreyOutMode(1);
        break;
    case 5: m_label->setText(translateToQString("MEASURE SECOND REFERENCE POINT AND CLICK %1.").arg(next)); break;
    case 6:
        m_label->setText(translateToQString("MEASURE THIRD REFERENCE POINT AND CLICK %1.").arg(next));
        m_resumeHere = false;
        break;
    case 7: {
        const QString prefix = m_lastMessage == 0 ? m_label->text() + "\n" : QString();
        m_label->setText(
            prefix
            + translateToQString("PUT THE METER ON THE HIGHLIGHTED ROW AND HOLD DOWN THE BUTTON. MOVE THE METER "
                                 "FROM LEFT TO RIGHT TO MEASURE THE ROW."));
        break;
    }
    case 8: m_label->setText(translateToQString("CONNECTING...")); break;
    case 9:
        if (m_resumeHere)
            checkMeterType();
        m_label->setText(translateToQString("CALIBRATING..."));
        break;
    case 10:
        m_label->setText((plain.isEmpty() ? QString() : plain + "\n")
                         + translateToQString("MEASURE REFERENCE AND CLICK %1.").arg(next));
        break;
    case 11: m_label->setText(translateToQString("CANCELLING MEASUREMENT...")); break;
    case 12:
        if (m_measured)
            m_label->setText(
                translateToQString("PAGE IS MEASURED. TO MEASURE THE PAGE AGAIN, CLICK %1. TO PROCEED, CLICK %2.")
                    .arg(translateToQString("THE PLAY BUTTON"), next));
        else
            m_label->setText(
                translateToQString("MEASUREMENT CANCELLED. TO START MEASURING THE PAGE AGAIN, CLICK %1.").arg(next));
        setBackEnabled(true);
        m_view->setGreyOutMode(2);
        m_view->resetSelection();
        m_view->setSelectionMode(0);
        if (m_measured) {
            setNextEnabled(true);
            m_remeasureClears = true;
        }
        measuringEnds();
        break;
    case 13: m_label->setText(translateToQString("PAUSING MEASUREMENT...")); break;
    case 14:
        if (text.empty())
            m_label->setText(
                translateToQString("CLICK PATCH FROM WHICH TO CONTINUE MEASURING AND CLICK %1.").arg(next));
        else
            m_label->setText(translateToQString(text) + retry);
        break;
    case 16: {
        const bool resuming = isWizardResuming(this);
        m_measured = resuming || pageFullyMeasured(m_view->model(), m_pageNumber - 1);
        const blanksheet::Verdict verdict =
            m_measured && !resuming && params()->refusesBlankSheets()
                ? pageSheetVerdict(m_view->model(), m_pageNumber - 1, params()->patchPrediction())
                : blanksheet::Verdict::Taken;
        if (verdict != blanksheet::Verdict::Taken) {
            if (verdict == blanksheet::Verdict::Refused)
                refuseBlankSheet();
            else
                warnOfUnforeseenSheet();
            m_lastMessage = message;
            return;
        }
        if (m_measured) {
            m_label->setText(translateToQString("FINISHED MEASURING PAGE. TO PROCEED, CLICK %1.").arg(next));
            m_impl->pageMeasured(m_pageNumber - 1, m_view->model());
        } else {
            m_label->setText(
                translateToQString("THERE WAS AN ERROR MEASURING THE PAGE. TO RETRY, CLICK %1.").arg(next));
            setBackEnabled(true);
        }
        measuringEnds();
        m_lastMessage = message;
        if (m_measured && !resuming && wizard())
            wizard()->next();
        return;
    }
    default: m_label->setText(plain); break;
    }
    m_lastMessage = message;
}
