// Step 3 of the section processing wizard: the page, its record fields and
// its resume.
#include "Octavane/Views/OvSynchronizePage.h"

#include "AppServices/LogStreams.h"
#include "AppServices/ProcessHandles.h"
#include "AppServices/SignalForwarding.h"
#include "AppServices/TextLookup.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "IncompleteWork/OctavaneProfileSectionRecord.h"
#include "Models/ProfileModel.h"
#include "Octavane/OvWizardData.h"
#include "Octavane/OvnSection.h"
#include "Octavane/Views/OvSectionRun.h"
#include "Octavane/Views/OctavaneSectionsIcon.h"
#include "Octavane/Views/OvMeasurementView.h"
#include "Octavane/Views/ToneAndGraySettingNames.h"
#include "Preferences/ColorSettingsPreferences.h"
#include "View/ChartViewDetailsWidget.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "Widgets/LayoutHelpers.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/Style.h"
#include "Widgets/WarningWidget.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <boost/pointer_cast.hpp>

#include <algorithm>
#include <exception>

namespace {

bool runWithDialog(QWidget* parent, const std::function<bool()>& step)
{
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setTitle(localizeKey("CHROMAPLAN"));
    progress.setText(localizeKey("SYNCHRONIZING..."));
    return runWithProgressDialog(parent, &progress, step, false, false, nullptr, 1000);
}

} // namespace

OvSynchronizePage::OvSynchronizePage(OvSectionRun* run, const boost::shared_ptr<OvWizardData>& data,
                                     const boost::shared_ptr<OvnSectionStruct>& section)
    : OvWizardPage(data), m_run(run), m_data(data), m_section(section), m_runner(&runWithDialog)
{
    setTitle(translateToQString("STEP 3: SYNCHRONIZE"));
    const bool cmyk = section && section->kind == SectionCMYK;

    m_sectionsIcon = new OctavaneSectionsIcon(this, false);
    m_applyButton = new QPushButton(translateToQString("APPLY SYNCHRONIZATION"), this);
    m_applyButton->setObjectName(QStringLiteral("APPLY SYNCHRONIZATION"));
    m_measurementView = new OvMeasurementView(data, section, this, true);
    m_hintWidget = new WarningWidget(this);
    m_hintWidget->setObjectName(QStringLiteral("hintWidget"));
    m_adviceWidget = new WarningWidget(this);
    m_adviceWidget->setObjectName(QStringLiteral("adviceWidget"));
    m_explanationLabel = new QLabel(this);
    m_explanationLabel->setWordWrap(true);
    m_statusLabel = new QLabel(this);
    m_matchLabel = new QLabel(translateToQString("MATCH:"), this);
    m_matchLabel->setObjectName(QStringLiteral("MATCH:"));
    m_selector = new Selector(this, &toneAndGraySettingDisplayNames);

    QWidget* topPanel = new QWidget(this);
    topPanel->setMinimumHeight(topPanelHeight());
    topPanel->setMaximumHeight(topPanelHeight());
    topPanel->setSizePolicy(topPanel->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    auto* top = new QVBoxLayout(topPanel);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(m_explanationLabel);
    top->addSpacing(10);
    auto* row = new QHBoxLayout;
    row->addWidget(m_matchLabel);
    row->addSpacing(5);
    row->addWidget(m_selector);
    row->addSpacing(10);
    row->addWidget(m_applyButton);
    row->addStretch();
    top->addLayout(row);
    top->addWidget(m_adviceWidget);
    top->addSpacing(10);
    top->addWidget(m_statusLabel);
    top->addSpacing(10);

    auto* grid = new QGridLayout(this);
    grid->addWidget(topPanel, 0, 0);
    grid->addWidget(m_sectionsIcon, 0, 1, Qt::AlignHCenter);
    grid->addWidget(m_measurementView, 1, 0);
    grid->addWidget(m_measurementView->detailsWidget(), 1, 1);
    // The view keeps its panel hidden until its owner places it.
    m_measurementView->detailsWidget()->show();
    grid->addWidget(new StrutWidget(this, Qt::Vertical, 5), 2, 0);
    grid->addWidget(m_hintWidget, 3, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(new StrutWidget(this, Qt::Vertical, 10), 4, 0);

    if (data) {
        m_sectionsIcon->setInkSet(int(data->inkSet()), data->inks());
        if (section)
            m_sectionsIcon->setSectionStates(section->channels);
    }
    m_measurementView->setTitles(translateToQString("ORIGINAL"), translateToQString("SYNCHRONIZED"));

    QString explanation =
        translateToQString("IN THIS LAST STEP YOU CAN SYNCHRONIZE TO MATCH THE DESIRED DOT GAIN FROM THE STANDARD.")
        + QLatin1Char('\n')
        + translateToQString("THIS WILL ENSURE THAT, WHEN YOUR PRESS IS PRINTING ON TARGET, YOUR PROFILE WILL "
                             "ALWAYS BE ACCURATE.");
    const int workflow = data ? data->workflow() : -1;
    QString added;
    if (cmyk && workflow == 0)
        added = translateToQString("THE TARGET FOR THE CMYK INKS WILL BE DERIVED FOLLOWING THE G7 STANDARD.");
    else if (cmyk && (workflow == 1 || workflow == 2))
        added = translateToQString("THE TARGET FOR THE CMYK INKS WILL BE DERIVED FROM SETUP IN TONALIS CURVE SET '%1'.")
                    .arg(QString::fromStdString(data->curveSetName()), 0, QLatin1Char(' '));
    else if (!cmyk && workflow == 0)
        added = translateToQString(
            "UPON SYNCHRONIZATION, THE INKS WITH A G7 TARGET WILL BE SYNCHRONIZED TOWARDS THE SAME TARGET AS "
            "THE CMYK SECTION. \nTHE OTHER INKS WILL USE A LINEAR DELTA E-P TARGET.");
    else if (!cmyk && (workflow == 1 || workflow == 2))
        added = translateToQString(
            "UPON SYNCHRONIZATION, THE CMYK INKS WILL BE SYNCHRONIZED TOWARDS THE SAME TARGET AS THE CMYK "
            "SECTION. \nTHE OTHER INKS WILL USE A TARGET FROM THE SELECTED CURVES.");
    if (!added.isEmpty())
        explanation += QStringLiteral("\n\n") + added;
    m_explanationLabel->setText(explanation);

    if (!cmyk) {
        m_matchLabel->hide();
        m_selector->hide();
    }
    m_connections = {
        makeScopedQtConnection(sigfwd::connect(m_applyButton, &QAbstractButton::clicked, [this] { onApplyClicked(); })),
        makeScopedQtConnection(sigfwd::connect(m_selector, &QComboBox::currentIndexChanged,
                                               [this](int) { onToneAndGraySettingChanged(); })),
    };
}

OvSynchronizePage::~OvSynchronizePage() { m_connections.clear(); }

std::vector<TCMS::InkSetInk> OvSynchronizePage::inkKinds() const
{
    const std::vector<OvnDatasetPtr> sets = m_data->dataSets(m_section);
    if (!sets.empty() && sets.front() && !sets.front()->sectionInkIds.empty())
        return sets.front()->sectionInkIds;
    return m_section->channels;
}

bool OvSynchronizePage::cmykSectionSynchronized() const
{
    const OvnSectionPtr cmyk = m_data->section(SectionCMYK);
    const auto record = cmyk ? boost::dynamic_pointer_cast<OctavaneProfileSectionRecord>(cmyk->record())
                             : OctavaneProfileSectionRecordPtr();
    return record && record->useSynchronizedData;
}

bool OvSynchronizePage::runStep(const std::function<bool()>& step)
{
    try {
        return m_runner ? m_runner(this, step) : step();
    } catch (const std::exception& error) {
        logErrorStream() << "Error in OvSynchronizePage::synchronize(): " << error.what() << std::endl;
        return false;
    }
}

void OvSynchronizePage::setNavigationEnabled(bool enabled)
{
    for (QWizard::WizardButton which : {QWizard::NextButton, QWizard::FinishButton})
        if (QAbstractButton* button = m_run->dialog()->button(which))
            button->setEnabled(enabled);
}

int OvSynchronizePage::statusLabelWidth() const
{
    return std::max(500, m_measurementView->measureView() ? m_measurementView->measureView()->width() : 0);
}

// ---- page flow

void OvSynchronizePage::initializePage()
{
    m_hintWidget->setMessage(QString());
    m_measurementView->setRepairEnabled(false);
    populateView();
    if (isResuming())
        return;
    const int workflow = m_data->workflow();
    if (workflow == 0) {
        m_selector->setValue(TandemaWrapper::Gray);
        m_selector->hide();
        m_matchLabel->hide();
        return;
    }
    int aim = ColorSettingsPreferences::instance()->grayAim();
    if (aim == TandemaWrapper::Unknown)
        aim = workflow == 1 ? TandemaWrapper::Gray : TandemaWrapper::Both;
    m_selector->setValue(static_cast<TandemaWrapper::ToneAndGraySetting>(aim));
}

void OvSynchronizePage::onShown()
{
    m_run->setQuitLaterButtonVisible(true);
    setNavigationEnabled(true);
    if (m_section->kind != SectionCMYK) {
        if (cmykSectionSynchronized()) {
            m_hintWidget->setMessage(
                translateToQString("IT IS ADVISABLE TO SYNCHRONIZE SINCE THE CMYK SECTION WAS SYNCHRONIZED."));
        } else {
            m_hintWidget->setWarning(
                translateToQString("NO SYNCHRONIZATION IS POSSIBLE BECAUSE THE CMYK SECTION WAS NOT SYNCHRONIZED."));
            m_applyButton->setEnabled(false);
        }
    }
    onToneAndGraySettingChanged();
}

void OvSynchronizePage::onToneAndGraySettingChanged()
{
    m_adviceWidget->setWarning(QString());
    const int workflow = m_data->workflow();
    const TandemaWrapper::ToneAndGraySetting value = m_selector->value();
    if (workflow == 0 || workflow == 1) {
        if (value != TandemaWrapper::Gray)
            m_adviceWidget->setWarning(
                translateToQString("THE ADVISED SETTING FOR A G7 WORKFLOW IS MAINLY GRAY BALANCE."));
    } else if (value != TandemaWrapper::Tone) {
        m_adviceWidget->setWarning(
            translateToQString("THE ADVISED SETTING FOR A TONE CURVE WORKFLOW IS TONE MEASUREMENTS ONLY."));
    }
}

void OvSynchronizePage::onApplyClicked()
{
    const bool cmyk = m_section->kind == SectionCMYK;
    if (m_synchronized) {
        m_synchronized = false;
        if (cmyk)
            m_selector->setEnabled(true);
        populateView();
        if (!cmyk && cmykSectionSynchronized())
            m_hintWidget->setMessage(
                translateToQString("IT IS ADVISABLE TO SYNCHRONIZE SINCE THE CMYK SECTION WAS SYNCHRONIZED."));
        return;
    }
    if (m_data->synchronizedData(m_section)) {
        m_synchronized = true;
        populateView();
        return;
    }
    QString error = translateToQString("ERROR SYNCHRONIZING DATA");
    bool ok = false;
    if (isResuming()) {
        ok = restoreSynchronization();
    } else if (cmyk) {
        ok = synchronizeCmykSection();
    } else if (cmykSectionSynchronized()) {
        ok = synchronizeOtherSection(Curves(), boost::shared_ptr<TCgats>());
    } else {
        error = translateToQString("NO SYNCHRONIZATION IS POSSIBLE BECAUSE THE CMYK SECTION WAS NOT SYNCHRONIZED.");
    }
    if (!ok) {
        m_hintWidget->setWarning(error);
        m_applyButton->setEnabled(false);
        return;
    }
    const bool blackMissing = !m_data->compensationCurve(m_section, static_cast<TCMS::InkSetInk>(3));
    if (!cmyk && blackMissing) {
        m_statusLabel->setText(
            m_data->workflow() == 0
                ? translateToQString(
                    "NO TARGET CURVES WERE PRESENT FOR INKS WITH A G7 TARGET BECAUSE THE CMYK SECTION WAS NOT "
                    "SYNCHRONIZED. \nSYNCHRONIZATION CAN NOT BE DONE FOR THIS SECTION.")
                : translateToQString(
                    "NO TARGET CURVES WERE PRESENT FOR CMYK INKS BECAUSE THE CMYK SECTION WAS NOT SYNCHRONIZED. "
                    "\nSYNCHRONIZATION CAN NOT BE DONE FOR THIS SECTION."));
        m_statusLabel->setWordWrap(true);
        m_statusLabel->setMaximumWidth(statusLabelWidth());
        return;
    }
    if (cmyk && blackMissing) {
        setNavigationEnabled(false);
        m_statusLabel->setText(
            translateToQString("NO TARGET CURVES WERE SET. \nIMPORT AN .LUMASET FILE CONTAINING TARGETS TO "
                               "SYNCHRONIZE."));
        return;
    }
    m_synchronized = true;
    if (cmyk)
        m_selector->setEnabled(false);
    populateView();
}

void OvSynchronizePage::populateView()
{
    const OvnDatasetPtr smoothed = m_data->smoothedData(m_section);
    if (!smoothed) {
        logErrorStream() << "Error in OvSynchronizePage::populateView() - processed data missing for section"
                         << std::endl;
        return;
    }
    if (!smoothed->currentCgats())
        logErrorStream() << "Error in OvSynchronizePage::populateView() - measurement data missing for section"
                         << std::endl;
    m_measurementView->loadDataSet(smoothed->temporaryProfile, smoothed->layoutName(1), OvnSectionPtr());
    const auto add = [this](const OvnDatasetPtr& set, int id, const char* name) {
        if (!set->temporaryProfile)
            return;
        const std::string profile = set->temporaryProfile->profileName();
        m_measurementView->addDataSet(profile, id, localizeKey(name), true);
        m_measurementView->addDataSet(profile, id, localizeKey(name), false);
    };
    add(smoothed, 0, "BEFORE");
    const OvnDatasetPtr synchronized = m_data->synchronizedData(m_section);
    if (m_synchronized && synchronized && synchronized->currentCgats())
        add(synchronized, 1, "AFTER");
    updateSynchronizationState();
}

void OvSynchronizePage::updateSynchronizationState()
{
    if (m_synchronized) {
        m_statusLabel->setText(QString());
        m_statusLabel->setWordWrap(true);
        m_statusLabel->setMaximumWidth(statusLabelWidth());
        m_applyButton->setText(translateToQString("UNDO SYNCHRONIZATION"));
        m_measurementView->setBeforeAndAfterIndex(2);
        m_hintWidget->setMessage(
            translateToQString("WHEN YOU ARE SATISFIED WITH THE QUALITY OF THE SYNCHRONIZED DATA CLICK %1.")
                .arg(wizardButtonName(m_run->dialog(), QWizard::FinishButton)));
        m_measurementView->setShowSelectorEnabled(true);
        m_measurementView->showDataSets(1, -1);
        return;
    }
    m_statusLabel->setText(
        translateToQString("THIS SECTION IS CURRENTLY NOT SYNCHRONIZED.") + QStringLiteral(" \n")
        + (m_section->kind == SectionCMYK
               ? translateToQString("IF YOU DECIDE TO CONTINUE YOU WILL NOT BE ABLE TO SYNCHRONIZE THE OTHER SECTIONS.")
               : translateToQString(
                   "IF YOU DECIDE TO CONTINUE THE INKS IN THIS SECTION WILL NOT MATCH THE OTHER SECTIONS.")));
    m_applyButton->setText(translateToQString("APPLY SYNCHRONIZATION"));
    m_measurementView->setBeforeAndAfterIndex(1);
    m_measurementView->setShowSelectorEnabled(false);
    m_measurementView->showDataSets(0, -1);
}

bool OvSynchronizePage::validatePage()
{
    if (!isResuming() && !m_synchronized
        && QMessageBox::warning(this, translateToQString("MESSAGE"),
                                translateToQString("THIS SECTION IS CURRENTLY NOT SYNCHRONIZED.") + QLatin1Char(' ')
                                    + translateToQString("ARE YOU SURE YOU WANT TO CONTINUE WITHOUT SYNCHRONIZING?"),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               != QMessageBox::Yes)
        return false;
    if (m_synchronized)
        populateView();
    else
        continueWithoutSynchronizing();
    ColorSettingsPreferences* preferences = ColorSettingsPreferences::instance();
    preferences->setGrayAim(int(m_selector->value()));
    preferences->save();
    storeInRecord();
    return true;
}

void OvSynchronizePage::storeInRecord()
{
    const OctavaneProfileSectionRecordPtr record = m_run->recorder()->record();
    record->page = OvnSectionRecord::Synchronize;
    record->useSynchronizedData = m_synchronized;
    record->synchronizeViewType = m_measurementView->viewType();
    record->synchronizeDifferenceFunction = int(m_measurementView->detailsWidget()->differenceFunction());
    record->synchronizeHighlightValue = m_measurementView->highlightIndex();
    record->synchronizeBeforeAfterChoice = m_measurementView->beforeAndAfterIndex();
    const int selected = m_measurementView->measureView()->selectedSample();
    record->synchronizeSelectedPatchIndex = selected < 0 ? -1 : selected;
    record->grayBalanceOption = int(m_selector->value());
    if (const OvnDatasetPtr synchronized = m_data->synchronizedData(m_section)) {
        record->setSynchronizedCgats(synchronized->currentCgats());
        record->synchronizedDate = formatDateTime(synchronized->creationDate, true, 0).toStdString();
    }
    if (const OvInkCurves* curves = m_data->compensationCurves(m_section))
        if (!curves->empty())
            record->setCompensationCurves(*curves);
}

bool OvSynchronizePage::autoAdvanceOnResume()
{
    const OctavaneProfileSectionRecordPtr record = m_run->resumeRecord();
    if (!record)
        return true;
    m_synchronized = record->useSynchronizedData;
    m_measurementView->setViewType(record->synchronizeViewType);
    m_measurementView->detailsWidget()->setDifferenceFunction(
        static_cast<TLabSpace::DifferenceFunction>(record->synchronizeDifferenceFunction));
    m_measurementView->setHighlightIndex(record->synchronizeHighlightValue);
    m_measurementView->setBeforeAndAfterIndex(record->synchronizeBeforeAfterChoice);
    m_measurementView->measureView()->selectSample(
        record->synchronizeSelectedPatchIndex < 0 ? -1 : record->synchronizeSelectedPatchIndex, true, true);
    if (record->grayBalanceOption >= 0)
        m_selector->setValue(static_cast<TandemaWrapper::ToneAndGraySetting>(record->grayBalanceOption));
    if (record->useSynchronizedData) {
        m_synchronized = false;
        onApplyClicked();
    }
    return record->page != OvnSectionRecord::Synchronize;
}
