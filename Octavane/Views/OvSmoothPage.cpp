// Step 2 of the section processing wizard: the factor controls, applying
// and undoing the smoothing, the step's record fields, and the repair of
// single patches of the averaged and the smoothed data.
#include "Octavane/Views/OvSmoothPage.h"

#include "AppServices/LogStreams.h"
#include "AppServices/Progress.h"
#include "AppServices/SignalForwarding.h"
#include "AppServices/TextLookup.h"
#include "AppServices/TextUtilities.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueKernelShared/Measurement.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Imported/HueToolsShared/ProcEditor.h"
#include "IncompleteWork/OctavaneProfileSectionRecord.h"
#include "Models/ColorLibraryContext.h"
#include "Models/ProfileModel.h"
#include "Octavane/OvWizardData.h"
#include "Octavane/OvnSection.h"
#include "Octavane/Views/OvSectionRun.h"
#include "Octavane/Views/OctavaneSectionsIcon.h"
#include "Octavane/Views/OvMeasurementView.h"
#include "Preferences/ColorSettingsPreferences.h"
#include "View/ChartViewDetailsWidget.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "Widgets/AutoDefaultStealer.h"
#include "Widgets/LayoutHelpers.h"
#include "Widgets/NumberEntry.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/Style.h"
#include "Widgets/WarningWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>
#include <boost/signals2.hpp>

#include <functional>
#include <stdexcept>

namespace {

QLabel* keyLabel(const char* key, QWidget* parent)
{
    auto* label = new QLabel(translateToQString(key), parent);
    label->setObjectName(QString::fromLatin1(key));
    return label;
}

const char* const kRepairLog = "Error in OvMeasurementView::onAutoRepairPatchClicked(): ";

} // namespace

OvSmoothPage::OvSmoothPage(OvSectionRun* run, const boost::shared_ptr<OvWizardData>& data,
                           const boost::shared_ptr<OvnSectionStruct>& section)
    : OvWizardPage(data), m_run(run), m_data(data), m_section(section)
{
    setTitle(translateToQString("STEP 2: SMOOTH DATA"));

    QWidget* topPanel = new QWidget(this);
    m_descriptionLabel = new QLabel(topPanel);
    m_descriptionLabel->setWordWrap(true);
    m_descriptionLabel->setText(
        translateToQString("IN THIS STEP YOU CAN SMOOTH THE MEASUREMENT DATA.") + QLatin1Char('\n')
        + translateToQString("THE BETTER THE MEASUREMENT DATA, THE LESS SMOOTHING WILL BE REQUIRED.")
        + QLatin1Char('\n')
        + translateToQString("SELECT A SMOOTHING FACTOR AND CLICK THE SMOOTH BUTTON TO VIEW THE RESULT.")
        + QLatin1Char('\n') + translateToQString("SMOOTHING MAY TAKE SEVERAL MINUTES."));

    m_factorLabel = keyLabel("SMOOTHING FACTOR", topPanel);
    m_factorSlider = new QSlider(Qt::Horizontal, topPanel);
    m_factorSlider->setObjectName(QStringLiteral("factorSlider"));
    m_factorSlider->setRange(1, 7);
    m_factorSlider->setSingleStep(1);
    m_factorSlider->setPageStep(1);
    m_factorSlider->setTickPosition(QSlider::TicksBothSides);
    m_factorSlider->setTickInterval(1);
    m_factorSlider->setMaximumWidth(250);
    m_lessLabel = keyLabel("LESS", topPanel);
    m_averageLabel = keyLabel("AVERAGE", topPanel);
    m_moreLabel = keyLabel("MORE", topPanel);
    auto* scale = new QHBoxLayout;
    scale->setContentsMargins(0, 0, 0, 0);
    scale->addWidget(m_lessLabel);
    scale->addStretch();
    scale->addWidget(m_averageLabel);
    scale->addStretch();
    scale->addWidget(m_moreLabel);

    m_factorEdit = new QLineEdit(topPanel);
    m_factorEdit->setObjectName(QStringLiteral("factorEdit"));
    // A factor typed in the user's locale; a decimal sign, a group separator,
    // a letter or a factor past the bounds is refused with a word.
    m_factorEdit->setValidator(new TypedNumberValidator(1, 7, 0, m_factorEdit));
    m_factorEdit->setMinimumWidth(20);
    m_factorEdit->setMaximumWidth(50);
    // Enter in the field must not press Next or Finish.
    m_stealer = new AutoDefaultStealer(this);
    m_stealer->setWizard(run->dialog());
    m_stealer->addWatched(m_factorEdit);

    m_smoothButton = new QPushButton(translateToQString("APPLY SMOOTHING"), topPanel);
    m_smoothButton->setObjectName(QStringLiteral("APPLY SMOOTHING"));
    m_statusLabel = new QLabel(topPanel);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));

    auto* controls = new QGridLayout;
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setHorizontalSpacing(6);
    controls->setVerticalSpacing(6);
    controls->addWidget(m_factorLabel, 0, 0, Qt::AlignHCenter);
    controls->addWidget(m_factorSlider, 1, 0);
    controls->addWidget(m_factorEdit, 1, 1);
    controls->addWidget(m_smoothButton, 1, 3);
    controls->addLayout(scale, 2, 0);
    controls->setColumnMinimumWidth(0, 250);
    controls->setColumnStretch(4, 1);

    m_sectionsIcon = new OctavaneSectionsIcon(this, false);
    if (data) {
        m_sectionsIcon->setInkSet(int(data->inkSet()), data->inks());
        if (section)
            m_sectionsIcon->setSectionStates(section->channels);
    }

    m_measurementView = new OvMeasurementView(data, section, this, true);
    m_measurementView->setTitles(translateToQString("UNSMOOTHED"), translateToQString("SMOOTHED"));
    auto* strut = new StrutWidget(this, Qt::Vertical, 5);
    m_warningWidget = new WarningWidget(this);

    auto* top = new QVBoxLayout(topPanel);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(m_descriptionLabel);
    top->addSpacing(10);
    top->addLayout(controls);
    top->addSpacing(15);
    top->addWidget(m_statusLabel);
    topPanel->setMinimumHeight(topPanelHeight());
    topPanel->setMaximumHeight(topPanelHeight());
    topPanel->setSizePolicy(topPanel->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);

    auto* grid = new QGridLayout(this);
    grid->addWidget(topPanel, 0, 0);
    grid->addWidget(m_sectionsIcon, 0, 1, Qt::AlignHCenter);
    grid->addWidget(m_measurementView, 1, 0);
    // The view keeps its panel hidden until its owner places it.
    if (m_measurementView->detailsWidget()) {
        grid->addWidget(m_measurementView->detailsWidget(), 1, 1);
        m_measurementView->detailsWidget()->show();
    }
    grid->addWidget(strut, 2, 0);
    grid->addWidget(m_warningWidget, 3, 0, 1, 2, Qt::AlignLeft);

    m_connections = {
        makeScopedQtConnection(
            sigfwd::connect(m_factorSlider, &QAbstractSlider::valueChanged,
                            boost::bind(&OvSmoothPage::onSliderValueChanged, this, boost::placeholders::_1))),
        makeScopedQtConnection(
            sigfwd::connect(m_factorEdit, &QLineEdit::editingFinished, [this] { onFactorEditingFinished(); })),
        makeScopedQtConnection(
            sigfwd::connect(m_smoothButton, &QAbstractButton::clicked, [this] { onSmoothButtonClicked(); })),
        makeScopedConnection(
            m_measurementView->repairRequested.connect([this](int shown, std::vector<double> device, int compared) {
                onRepairRequested(shown, std::move(device), compared);
            })),
    };
}

OvSmoothPage::~OvSmoothPage() { m_connections.clear(); }

// ---- factor controls

void OvSmoothPage::storeFactorPreference()
{
    ColorSettingsPreferences* preferences = ColorSettingsPreferences::instance();
    preferences->setSmoothFactor(enteredFactor());
    preferences->save();
}

void OvSmoothPage::onSliderValueChanged(int value)
{
    if (m_syncingFactor)
        return;
    m_syncingFactor = true;
    m_factorEdit->setText(QString::number(value));
    m_syncingFactor = false;
    storeFactorPreference();
}

void OvSmoothPage::onFactorEditingFinished()
{
    if (m_syncingFactor)
        return;
    m_syncingFactor = true;
    m_factorSlider->setValue(enteredFactor());
    m_syncingFactor = false;
    storeFactorPreference();
}

bool OvSmoothPage::setFactorControls(int factor)
{
    m_factorEdit->setText(QString::number(factor));
    m_factorSlider->setValue(factor);
    onFactorEditingFinished();
    return enteredFactor() == factor;
}

// A text the field refused (kept as typed beside its word) leaves the last
// factor taken, which the slider holds: never a factor of its own.
int OvSmoothPage::enteredFactor() const
{
    const TypedNumber typed = readTypedNumber(m_factorEdit->text(), m_factorEdit->locale(), 0);
    if (typed.state == QValidator::Acceptable && typed.value >= m_factorSlider->minimum()
        && typed.value <= m_factorSlider->maximum())
        return int(typed.value);
    return m_factorSlider->value();
}

// ---- showing the data

void OvSmoothPage::initializePage()
{
    const int factor = m_appliedFactor >= 0 ? m_appliedFactor : ColorSettingsPreferences::instance()->smoothFactor();
    m_factorEdit->setText(QString::number(factor));
    setFactorControls(factor);
    showSectionData();
    m_measurementView->setRepairWhileComparing(true);
    onFactorEditingFinished();
}

bool OvSmoothPage::loadView(const OvnDatasetPtr& main)
{
    return m_measurementView->loadDataSet(main->temporaryProfile, main->layoutName(1), OvnSectionPtr());
}

void OvSmoothPage::addToView(const OvnDatasetPtr& dataSet, int id)
{
    if (!dataSet || !dataSet->temporaryProfile)
        return;
    const std::string profile = dataSet->temporaryProfile->profileName();
    const std::string name = localizeKey(id == 0 ? "BEFORE" : "AFTER");
    m_measurementView->addDataSet(profile, id, name, true);
    m_measurementView->addDataSet(profile, id, name, false);
}

void OvSmoothPage::showSectionData()
{
    m_warningWidget->setMessage(QString());
    const OvnDatasetPtr averaged = m_data->averagedData(m_section);
    if (!averaged) {
        logErrorStream() << "Error in OvSmoothPage::initializePage() - processed data missing for section" << std::endl;
    } else if (!averaged->currentCgats()) {
        logErrorStream() << "Error in OvSmoothPage::initializePage() - measurement data missing for section"
                         << std::endl;
    } else {
        loadView(averaged);
        addToView(averaged, 0);
        if (m_smoothed)
            addToView(m_data->smoothedData(m_section), 1);
    }
    onFactorEditingFinished();
    updateSmoothingState();
}

void OvSmoothPage::updateSmoothingState()
{
    const bool shownSmoothed = m_smoothed && m_data->smoothedData(m_section);
    for (QWidget* control : std::initializer_list<QWidget*>{m_factorLabel, m_factorSlider, m_factorEdit, m_lessLabel,
                                                            m_averageLabel, m_moreLabel})
        control->setEnabled(!shownSmoothed);
    m_smoothButton->setEnabled(true);
    if (shownSmoothed) {
        m_measurementView->showDataSets(1, -1);
        m_measurementView->setShowSelectorEnabled(true);
        m_measurementView->setBeforeAndAfterIndex(2);
        m_smoothButton->setText(translateToQString("UNDO SMOOTHING"));
        m_statusLabel->setText(translateToQString("YOUR DATA HAS BEEN SMOOTHED WITH A SMOOTHING FACTOR OF %1.")
                                   .arg(QString::number(m_appliedFactor)));
    } else {
        m_measurementView->showDataSets(0, -1);
        m_measurementView->setBeforeAndAfterIndex(1);
        m_measurementView->setShowSelectorEnabled(false);
        m_smoothButton->setText(translateToQString("APPLY SMOOTHING"));
        m_statusLabel->setText(translateToQString("YOUR DATA IS CURRENTLY NOT SMOOTHED."));
    }
    m_repairedAfterSmoothing = false;
    m_warningWidget->setWarning(QString());
}

void OvSmoothPage::onSmoothButtonClicked()
{
    // The factor applied is the one the field shows.
    if (!m_factorEdit->hasAcceptableInput())
        m_factorEdit->setText(QString::number(enteredFactor()));
    if (m_smoothed) {
        // The smoothed data set and its factor stay, so that applying the
        // same factor again brings it back without smoothing.
        m_smoothed = false;
        showSectionData();
        return;
    }
    if (m_repairedAfterSmoothing
        && QMessageBox::question(
               this, translateToQString("WARNING"),
               translateToQString("SMOOTHING AGAIN WILL CAUSE YOU TO LOSE YOUR LATEST REPAIRS ON THE SMOOTHED "
                                  "DATA. DO YOU WANT TO CONTINUE?"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return;
    boost::shared_ptr<TCgats> cgats;
    const OvnDatasetPtr existing = m_data->smoothedData(m_section);
    if (enteredFactor() == m_appliedFactor && existing)
        cgats = existing->currentCgats();
    else
        cgats = smoothTask();
    if (cgats && setSmoothedResult(cgats, enteredFactor(), true))
        return;
    QMessageBox::warning(this, translateToQString("CHROMAPLAN"), translateToQString("ERROR SMOOTHING SECTION"),
                         QMessageBox::Ok);
}

// ---- moving on, quitting and resuming

bool OvSmoothPage::validatePage()
{
    if (!isResuming() && !m_smoothed
        && QMessageBox::warning(this, translateToQString("MESSAGE"),
                                translateToQString("YOUR DATA IS CURRENTLY NOT SMOOTHED.") + QLatin1Char(' ')
                                    + translateToQString("ARE YOU SURE YOU WANT TO CONTINUE WITHOUT SMOOTHING?"),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               != QMessageBox::Yes)
        return false;
    if (!m_smoothed)
        m_data->setSmoothedData(m_section, m_data->averagedData(m_section));
    if (m_data->workflow() == 3)
        m_data->setSynchronizedData(m_section, m_data->smoothedData(m_section));
    storeInRecord();
    return true;
}

int OvSmoothPage::nextId() const { return m_data->workflow() == 3 ? -1 : 2; }

void OvSmoothPage::storeInRecord()
{
    const OctavaneProfileSectionRecordPtr record = m_run->recorder()->record();
    record->page = OvnSectionRecord::Smooth;
    record->smoothData = m_smoothed;
    record->smoothingFactor = enteredFactor();
    record->appliedSmoothingFactor = double(m_appliedFactor);
    record->smoothViewType = m_measurementView->viewType();
    record->smoothDifferenceFunction =
        m_measurementView->detailsWidget() ? int(m_measurementView->detailsWidget()->differenceFunction()) : 0;
    record->smoothHighlightValue = m_measurementView->highlightIndex();
    record->smoothBeforeAfterChoice = m_measurementView->beforeAndAfterIndex();
    const int selected = m_measurementView->measureView()->selectedSample();
    record->smoothSelectedPatchIndex = selected < 0 ? -1 : selected;
    if (const OvnDatasetPtr smoothed = m_data->smoothedData(m_section)) {
        record->setSmoothedCgats(smoothed->currentCgats());
        record->smoothedDate = formatDateTime(smoothed->creationDate, true, 0).toStdString();
        if (m_data->workflow() == 3)
            record->setSynchronizedCgats(smoothed->currentCgats());
    }
}

bool OvSmoothPage::autoAdvanceOnResume()
{
    const OctavaneProfileSectionRecordPtr record = m_run->resumeRecord();
    if (!record)
        return true;
    m_smoothed = false;
    setFactorControls(record->smoothingFactor);
    if (record->appliedSmoothingFactor >= 0.0) {
        try {
            if (!record->smoothedCgats)
                throw std::runtime_error("No smoothed data in the record");
            const boost::shared_ptr<TCgats> cgats = record->smoothedCgats->get();
            if (!cgats || !setSmoothedResult(cgats, int(record->appliedSmoothingFactor), record->smoothData))
                throw std::runtime_error("Could not set smoothed data");
        } catch (const std::exception&) {
            setErrorMessage(translateToQString("ERROR LOADING SMOOTHED DATA"));
            return false;
        }
    }
    m_measurementView->setViewType(record->smoothViewType);
    if (m_measurementView->detailsWidget())
        m_measurementView->detailsWidget()->setDifferenceFunction(
            static_cast<TLabSpace::DifferenceFunction>(record->smoothDifferenceFunction));
    m_measurementView->setHighlightIndex(record->smoothHighlightValue);
    m_measurementView->setBeforeAndAfterIndex(record->smoothBeforeAfterChoice);
    m_measurementView->measureView()->selectSample(
        record->smoothSelectedPatchIndex < 0 ? -1 : record->smoothSelectedPatchIndex, true, true);
    return record->page != OvnSectionRecord::Smooth;
}

void OvSmoothPage::onShown()
{
    m_run->setQuitLaterButtonVisible(true);
    m_measurementView->setShowSelectorEnabled(bool(m_data->smoothedData(m_section)));
    for (QWizard::WizardButton which : {QWizard::NextButton, QWizard::FinishButton})
        if (QAbstractButton* button = m_run->dialog()->button(which))
            button->setEnabled(true);
    if (m_measurementView->detailsWidget())
        m_measurementView->detailsWidget()->setDifferenceFunction(
            static_cast<TLabSpace::DifferenceFunction>(m_data->differenceFunction()));
    m_measurementView->restoreZoom();
}

// ---- smoothing

bool OvSmoothPage::smoothProfile(TProcEditor&)
{
    logErrorStream() << "No smoothing was done, it is not supported in this build." << std::endl;
    return true;
}

boost::shared_ptr<TCgats> OvSmoothPage::smoothTask()
{
    const OvnDatasetPtr averaged = m_data->averagedData(m_section);
    if (!averaged || !averaged->temporaryProfile || !averaged->currentCgats()) {
        logErrorStream() << "Error in OvSmoothPage::smoothTask(): couldn't create profile editor" << std::endl;
        return {};
    }
    TProcEditor editor(averaged->temporaryProfile->profileName(), colorLibrary());
    if (editor.GetErrorCode() != 0) {
        logErrorStream() << "Error in OvSmoothPage::smoothTask(): couldn't create profile editor" << std::endl;
        return {};
    }
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setTitle(localizeKey("CHROMAPLAN"));
    progress.setText(localizeKey("SMOOTHING..."));
    // The editor is this thread's again once the runner returns.
    const bool done =
        runWithProgressDialog(this, &progress, std::function<bool()>([this, &editor] { return smoothProfile(editor); }),
                              false, false, nullptr, 1000);
    return done ? editor.GetCgats(averaged->currentCgats().get()) : boost::shared_ptr<TCgats>();
}

bool OvSmoothPage::setSmoothedResult(const boost::shared_ptr<TCgats>& cgats, int factor, bool show)
{
    if (!cgats)
        return false;
    if (const OvnDatasetPtr averaged = m_data->averagedData(m_section))
        if (averaged->currentCgats())
            cgats->CopyLayoutInfoFrom(averaged->currentCgats().get());
    auto dataSet = boost::make_shared<OvnDatasetStruct>(int(sectionExtraChannel(m_section)), cgats,
                                                        localizeKey("SMOOTH"), "-", QDateTime(), "", true);
    if (!dataSet->createTemporaryProfile()) {
        logErrorStream() << "Error in OvSmoothPage::smoothTask(): error importing temporary profile " << std::endl;
        return false;
    }
    m_smoothed = show;
    m_data->setSmoothedData(m_section, dataSet);
    if (show) {
        ProgressDialog progress(nullptr, translateToQString("UPDATING MEASUREMENTS..."), QString(), m_run->dialog());
        progress.setWindowModality(Qt::ApplicationModal);
        progress.show();
        QApplication::processEvents();
        addToView(dataSet, 1);
        m_appliedFactor = factor;
        progress.close();
    }
    updateSmoothingState();
    return true;
}

// ---- patch repair

int OvSmoothPage::findSampleByCoordinates(const TCgats& cgats, const std::vector<double>& deviceValues)
{
    if (deviceValues.size() < 4)
        return -1;
    const int channels = cgats.GetNrProcessColors(0);
    std::vector<double> device(std::size_t(std::max(channels, 4)), 0.0);
    for (int sample = 0; sample < cgats.GetNrSamples(0); ++sample) {
        if (channels < 4 || cgats.GetCoordinates(0, sample, device.data()) != 0)
            continue;
        bool same = true;
        for (std::size_t c = 0; same && c < 4; ++c)
            same = nearlyEqual(device[c], deviceValues[c], -1);
        if (same)
            return sample;
    }
    return -1;
}

void OvSmoothPage::appendWarning(const QString& text)
{
    if (m_warningWidget->hasWarning()) {
        const QString current = m_warningWidget->label()->text();
        if (current.contains(text))
            return;
        m_warningWidget->setWarning(current + QLatin1Char('\n') + text);
        return;
    }
    m_warningWidget->setWarning(text);
}

void OvSmoothPage::onRepairRequested(int shownId, std::vector<double> deviceValues, int comparedId)
{
    if (shownId == -1)
        return;
    std::vector<int> ids{shownId};
    if (comparedId >= 0)
        ids.push_back(comparedId);
    // The profile editor takes device values in the colour library's
    // encoding.
    std::vector<double> input;
    for (double v : deviceValues)
        input.push_back(1.0 - v / 100.0);
    int sample = -1;
    const auto fail = [this] {
        QMessageBox::warning(this, translateToQString("CHROMAPLAN"),
                             translateToQString("ERROR REPAIRING SELECTED PATCH"), QMessageBox::Ok);
    };
    for (int id : ids) {
        const OvnDatasetPtr smoothed = m_data->smoothedData(m_section);
        const bool isSmoothed = id == 1 && smoothed;
        const OvnDatasetPtr dataSet = isSmoothed ? smoothed : m_data->averagedData(m_section);
        if (!dataSet || !dataSet->currentCgats()) {
            fail();
            return;
        }
        const boost::shared_ptr<TCgats> current = dataSet->currentCgats();
        if (sample < 0) {
            sample = findSampleByCoordinates(*current, deviceValues);
            if (sample < 0) {
                fail();
                std::ostream& log = logErrorStream();
                log << "Error in OvMeasurementView::onAutoRepairPatchClicked(): could not find sample with coordinates: ";
                for (double v : deviceValues)
                    log << v << ' ';
                log << std::endl;
                return;
            }
        }
        TProcEditor editor(TCgats(current.get()), colorLibrary());
        if (editor.GetErrorCode() != 0) {
            logErrorStream() << kRepairLog << "couldn't create profile editor" << std::endl;
            fail();
            return;
        }
        std::vector<double> weights, used;
        const std::unique_ptr<TOneMeasurement> measurement(editor.InterpolateBadMeasurement(input, weights, used));
        if (!measurement || editor.GetErrorCode() != 0) {
            fail();
            logErrorStream() << kRepairLog << "profile editor error: " << editor.GetError(editor.GetErrorCode())
                             << std::endl;
            return;
        }
        // The repaired chart replaces the current one, which other data
        // sets may still hold.
        auto repaired = boost::make_shared<TCgats>(current.get());
        const TCMSLibraryPtr library = colorLibrary();
        if (repaired->SetMeasurement(0, sample, measurement.get(), TCMS_GetDefaultIlluminant(library),
                                     TCMS_GetDefaultObserver(library))
            != 0) {
            fail();
            logErrorStream() << kRepairLog << "profile editor error: could not store the measurement" << std::endl;
            return;
        }
        dataSet->setRepairedCgats(repaired);
        if (isSmoothed)
            m_data->setSmoothedData(m_section, dataSet);
        else
            m_data->setAveragedData(m_section, dataSet);
        if (!dataSet->createTemporaryProfile())
            QMessageBox::warning(this, translateToQString("CHROMAPLAN"),
                                 QString::fromStdString(dataSet->temporaryProfileFailureText()), QMessageBox::Ok);
        addToView(dataSet, id);
    }
    const bool hasSmoothed = bool(m_data->smoothedData(m_section));
    if (shownId == 0 && comparedId < 0) {
        m_measurementView->showDataSets(0, -1);
        if (hasSmoothed)
            appendWarning(translateToQString(
                "THE LATEST REPAIRS ON THE UNSMOOTHED DATA WILL NOT BE APPLIED UNTIL YOU SMOOTH AGAIN."));
    } else if (shownId == 1 && comparedId < 0) {
        m_measurementView->showDataSets(1, -1);
        if (hasSmoothed)
            m_repairedAfterSmoothing = true;
    } else {
        m_measurementView->showDataSets(0, 1);
    }
}
