// Step 1 of the section processing wizard: building the page, resampling
// the data sets when the wizard starts on it, the average of the used data
// sets, the check boxes that choose them, and the page's state in the
// run's record. The patch repair lives in OvInspectSectionRepair.cpp.
#include "Octavane/Views/OvInspectSectionPage.h"

#include "AppServices/LogStreams.h"
#include "AppServices/TextLookup.h"
#include "IncompleteWork/OctavaneProfileSectionRecord.h"
#include "Imported/HueCoreShared/OctavaneCharts.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Models/ColorLibraryContext.h"
#include "Models/ProfileModel.h"
#include "Octavane/OvWizardData.h"
#include "Octavane/OvnSection.h"
#include "Octavane/Views/OvSectionRun.h"
#include "Octavane/Views/OctavaneListColumns.h"
#include "Octavane/Views/OctavaneSectionsIcon.h"
#include "Octavane/Views/OvMeasurementView.h"
#include "View/ChartViewDetailsWidget.h"
#include "AppServices/PostToGuiThread.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/MessageDialog.h"
#include "Widgets/WarningWidget.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>

#include <exception>

namespace {

QLabel* wrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

InspectSectionListView::InspectSectionListView(QWidget* parent) : ListView(parent) {}

InspectSectionListView::~InspectSectionListView() = default;

void InspectSectionListView::initViewItemOption(QStyleOptionViewItem* option) const
{
    QTableView::initViewItemOption(option);
    option->decorationAlignment = Qt::AlignCenter;
}

void registerOvInspectSectionPage()
{
    setOvStepPageMaker(0,
                       [](OvSectionRun* run, const boost::shared_ptr<OvWizardData>& data,
                          const boost::shared_ptr<OvnSectionStruct>& section) -> OvWizardPage* {
                           return new OvInspectSectionPage(run, data, section);
                       });
}

boost::shared_ptr<TCgats> averageCgatsTask(const std::vector<const TCgats*>& charts)
{
    std::vector<TCgats*> inputs;
    for (const TCgats* chart : charts)
        inputs.push_back(const_cast<TCgats*>(chart));
    return TCMS_CGATSAverage(colorLibrary(), inputs);
}

OvInspectSectionPage::OvInspectSectionPage(OvSectionRun* run, const boost::shared_ptr<OvWizardData>& data,
                                           const boost::shared_ptr<OvnSectionStruct>& section)
    : OvWizardPage(data), m_run(run), m_section(section)
{
    const std::vector<OvnDatasetPtr> dataSets = data->dataSets(section);
    m_singleDataSet = dataSets.size() == 1;

    m_dataSetModel = boost::make_shared<ListQtModel>();
    std::vector<ItemModelPtr> items;
    for (const OvnDatasetPtr& dataSet : dataSets)
        items.push_back(boost::make_shared<SectionDataItem>(dataSet, 0));

    QFormLayout* form = nullptr;
    QLabel* selectLabel = nullptr;
    if (m_singleDataSet) {
        form = new QFormLayout;
        form->setContentsMargins(16, 16, 16, 12);
        form->setVerticalSpacing(5);
        form->setHorizontalSpacing(5);
        auto* name = new QLabel(QString::fromStdString(dataSets.front()->name), this);
        name->setObjectName(QStringLiteral("DataSetName"));
        form->addRow(translateToQString("NAME:"), name);
        if (!dataSets.front()->originalFolderPath.empty()) {
            auto* path = new QLabel(QString::fromStdString(dataSets.front()->originalFolderPath), this);
            path->setObjectName(QStringLiteral("DataSetPath"));
            form->addRow(translateToQString("PATH:"), path);
        }
    } else {
        m_dataSetModel->insert(0, items);
        m_dataSetList = new InspectSectionListView(this);
        m_dataSetList->setObjectName(QStringLiteral("DataSetList"));
        m_dataSetList->setModel(m_dataSetModel);
        m_dataSetList->setFrameStyle(QFrame::Box);
        m_dataSetList->setSelectionMode(QAbstractItemView::NoSelection);
        auto check = boost::make_shared<SectionDatCheckboxColumnDelegate>();
        check->setCheckStateConfirmer(
            [this](const QModelIndex& index, const QVariant& value) { return confirmDataSetCheck(index, value); });
        check->setCheckStateSetter(
            [this](const QModelIndex& index, const QVariant& value) { return setDataSetUsed(index, value); });
        m_dataSetModel->setColumns({check, boost::make_shared<SectionDataNameColumnDelegate>(),
                                    boost::make_shared<SectionDataPathColumnDelegate>()});
        selectLabel =
            wrappedLabel(translateToQString("SELECT THE APPROPRIATE MEASUREMENTS TO FIND THE BEST RESULT:"), this);
        selectLabel->setObjectName(QStringLiteral("SELECT THE APPROPRIATE MEASUREMENTS TO FIND THE BEST RESULT:"));
    }

    setTitle(translateToQString(m_singleDataSet ? "STEP 1: INSPECT DATA SET" : "STEP 1: CREATE AN AVERAGED DATA SET"));
    QLabel* description = wrappedLabel(
        m_singleDataSet
            ? translateToQString("IN THIS STEP YOU CAN CHECK THE MEASUREMENTS FOR THIS SECTION.") + QStringLiteral("\n")
                  + translateToQString("INSPECT MEASUREMENTS TO FIND AND REPAIR OUTLIERS AND DISCARD BAD MEASUREMENTS.")
            : translateToQString("IN THIS STEP YOU WILL MAKE AN AVERAGE OF ALL MEASUREMENTS.") + QStringLiteral("\n")
                  + translateToQString("INSPECT AND COMPARE MEASUREMENTS TO FIND AND REPAIR OUTLIERS AND DISCARD BAD "
                                       "MEASUREMENTS."),
        this);
    description->setObjectName(QStringLiteral("Description"));

    m_sectionsIcon = new OctavaneSectionsIcon(this, false);
    m_sectionsIcon->setInkSet(int(data->inkSet()), data->inks());
    m_sectionsIcon->setSectionStates(section->channels);

    m_measurementView = new OvMeasurementView(data, section, this, false);
    auto* warning = new WarningWidget(this);
    warning->setObjectName(QStringLiteral("Warning"));

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("TopPanel"));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    panelLayout->addWidget(description);
    panelLayout->addSpacing(15);
    if (form) {
        panelLayout->addLayout(form);
    } else {
        panelLayout->addWidget(selectLabel);
        panelLayout->addSpacing(2);
        panelLayout->addWidget(m_dataSetList);
    }
    panelLayout->addStretch();
    panel->setMinimumHeight(topPanelHeight());
    panel->setMaximumHeight(topPanelHeight());
    panel->setSizePolicy(panel->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);

    auto* grid = new QGridLayout(this);
    grid->addWidget(panel, 0, 0);
    grid->addWidget(m_sectionsIcon, 0, 1, Qt::AlignHCenter);
    grid->addWidget(m_measurementView, 1, 0);
    grid->addWidget(m_measurementView->detailsWidget(), 1, 1);
    m_measurementView->detailsWidget()->show();
    grid->addWidget(warning, 3, 0, 1, 2, Qt::AlignLeft);
}

OvInspectSectionPage::~OvInspectSectionPage() = default;

bool OvInspectSectionPage::isCurrentPage() const { return m_run && m_run->dialog()->currentPage() == this; }

int OvInspectSectionPage::nextId() const { return 1; }

bool OvInspectSectionPage::validatePage()
{
    saveState();
    return true;
}

void OvInspectSectionPage::storeInRecord() { saveState(); }

void OvInspectSectionPage::addToView(int id, const OvnDatasetPtr& dataSet, const std::string& name)
{
    // A data set without a profile keeps its id; the view finds no patches for it.
    const std::string profile =
        dataSet && dataSet->temporaryProfile ? dataSet->temporaryProfile->profileName() : std::string();
    m_measurementView->addDataSet(profile, id, name, true);
    m_measurementView->addDataSet(profile, id, name, false);
}

// Returns the data sets whose temporary profile could not be made.
std::vector<OvnDatasetPtr> resampleDataSetsToHighestSampling(QWidget* parent,
                                                             const std::vector<OvnDatasetPtr>& dataSets)
{
    std::vector<OvnDatasetPtr> failed;
    std::vector<TCgats*> charts;
    for (const OvnDatasetPtr& dataSet : dataSets)
        charts.push_back(dataSet->currentCgats().get());
    std::vector<boost::shared_ptr<TCgats>> resampled;
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setTitle(localizeKey("CHROMAPLAN"));
    progress.setText(localizeKey("CHECKING QUALITY"));
    const TCMSLibraryPtr library = colorLibrary();
    runWithProgressDialog(parent, &progress, std::function<void()>([&] {
                              resampled = TCMS_CGATSResampleToHighestSampling(library, charts, nullptr, nullptr);
                          }),
                          false, false, nullptr, 1000);
    if (resampled.size() != dataSets.size()) {
        QMessageBox::warning(parent, translateToQString("CHROMAPLAN"),
                             translateToQString("ERROR RESAMPLING DATA SETS."), QMessageBox::Ok);
    } else {
        for (std::size_t i = 0; i < dataSets.size(); ++i) {
            dataSets[i]->setRepairedCgats(resampled[i]);
            if (!dataSets[i]->createTemporaryProfile()) {
                failed.push_back(dataSets[i]);
                QMessageBox::warning(parent, translateToQString("CHROMAPLAN"),
                                     QString::fromStdString(dataSets[i]->temporaryProfileFailureText()),
                                     QMessageBox::Ok);
            }
        }
    }
    return failed;
}

void OvInspectSectionPage::initializePage()
{
    const std::vector<OvnDatasetPtr> dataSets = wizardData()->dataSets(m_section);

    m_repairConnection =
        m_measurementView->repairRequested.connect([this](int id, std::vector<double> device, int compared) {
            onRepairRequested(id, std::move(device), compared);
        });

    // Each data set without its profile has been told in a box of its own.
    resampleDataSetsToHighestSampling(this, dataSets);

    if (dataSets.empty())
        return;
    m_measurementView->loadDataSet(dataSets.front()->temporaryProfile, dataSets.front()->layoutName(1),
                                   OvnSectionPtr());
    for (std::size_t i = 0; i < dataSets.size(); ++i)
        addToView(int(i), dataSets[i], dataSets[i]->name);
    m_measurementView->setShowSelectorEnabled(dataSets.size() >= 2);
}

void OvInspectSectionPage::onShown()
{
    if (m_run)
        m_run->setQuitLaterButtonVisible(true);
    const OvnDatasetPtr averaged = wizardData()->averagedData(m_section);
    boost::shared_ptr<TCgats> restored;
    if (isResuming() && m_run && m_run->resumeRecord()) {
        try {
            restored = m_run->resumeRecord()->averagedCgats->get();
        } catch (const std::exception& error) {
            logErrorStream() << "Error restoring averaged data: " << error.what() << std::endl;
            restored.reset();
        }
    }
    if (!averaged)
        updateAveragedData(restored);
    const OvnDatasetPtr current = wizardData()->averagedData(m_section);
    if (!m_singleDataSet && current && current->currentCgats())
        m_measurementView->showDataSets(int(wizardData()->dataSets(m_section).size()), -1);
    m_measurementView->detailsWidget()->setDifferenceFunction(
        TLabSpace::DifferenceFunction(wizardData()->differenceFunction()));
    m_measurementView->restoreZoom();
}

void OvInspectSectionPage::updateAveragedData(const boost::shared_ptr<TCgats>& given)
{
    if (!isCurrentPage())
        return;
    const std::vector<OvnDatasetPtr> dataSets = wizardData()->dataSets(m_section);
    boost::shared_ptr<TCgats> averaged = given;
    if (!averaged) {
        std::vector<const TCgats*> inputs;
        for (const OvnDatasetPtr& dataSet : dataSets)
            if (dataSet->used)
                inputs.push_back(dataSet->currentCgats().get());
        ProgressQObject progress(static_cast<QObject*>(nullptr));
        progress.setText(localizeKey("UPDATING AVERAGE DATA SET..."));
        runWithProgressDialog(this, &progress, std::function<void()>([&] { averaged = averageCgatsTask(inputs); }),
                              false, false, nullptr, 1000);
        if (!averaged) {
            QMessageBox::warning(this, translateToQString("CHROMAPLAN"),
                                 translateToQString("THERE WAS AN ERROR GENERATING THE AVERAGE DATASET."),
                                 QMessageBox::Ok);
            return;
        }
        averaged->CopyLayoutInfoFrom(inputs.front());
    }
    auto dataSet = boost::make_shared<OvnDatasetStruct>(sectionExtraChannel(m_section), averaged,
                                                        localizeKey("AVERAGE"), "-", QDateTime(), "", true);
    if (!dataSet->createTemporaryProfile()) {
        QMessageBox::warning(this, translateToQString("CHROMAPLAN"),
                             QString::fromStdString(dataSet->temporaryProfileFailureText()), QMessageBox::Ok);
        return;
    }
    wizardData()->setAveragedData(m_section, dataSet);
    if (!m_singleDataSet)
        addToView(int(dataSets.size()), dataSet, localizeKey("AVERAGE"));
    m_averageRepaired = false;
}

bool OvInspectSectionPage::confirmDataSetCheck(const QModelIndex& index, const QVariant& value)
{
    if (!index.isValid())
        return false;
    if (value.toInt() == Qt::Checked)
        return confirmDiscardRepairs();
    int used = 0;
    for (const OvnDatasetPtr& dataSet : wizardData()->dataSets(m_section))
        used += dataSet->used ? 1 : 0;
    // The last used data set stays: an average needs one.
    return used > 1 && confirmDiscardRepairs();
}

bool OvInspectSectionPage::setDataSetUsed(const QModelIndex& index, const QVariant& value)
{
    if (!index.isValid())
        return false;
    const auto item = boost::dynamic_pointer_cast<SectionDataItem>(m_dataSetModel->itemAt(index.row()));
    if (!item || !item->dataSet)
        return false;
    item->dataSet->used = value.toInt() == Qt::Checked;
    // Remade once the model has finished its change.
    QPointer<OvInspectSectionPage> page(this);
    runOnGuiThread(
        [page] {
            if (page)
                page->updateAveragedData({});
        },
        false);
    return true;
}

bool OvInspectSectionPage::confirmDiscardRepairs()
{
    if (!m_averageRepaired)
        return true;
    const MessageDialogButton cancel("CANCEL", QMessageBox::RejectRole);
    const MessageDialogButton proceed("CONTINUE", QMessageBox::AcceptRole);
    MessageDialog dialog(
        nullptr, QMessageBox::Question, translateToQString("CHROMAPLAN"),
        translateToQString("THE AVERAGED DATA HAS BEEN MANUALLY REPAIRED, IF YOU CONTINUE THOSE REPAIRS WILL BE "
                           "DISCARDED. DO YOU WANT TO CONTINUE?"),
        makeButtonList(cancel, proceed), proceed, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    dialog.exec();
    return dialog.clickedButton() != dialog.findButton(cancel);
}

void OvInspectSectionPage::saveState()
{
    if (!m_run || !m_run->recorder())
        return;
    const OctavaneProfileSectionRecordPtr record = m_run->recorder()->record();
    record->page = OctavaneProfileSectionRecord::InspectAndAverage;
    record->inspectViewCgatsIndexes = m_measurementView->shownDataSets();
    record->inspectViewType = m_measurementView->viewType();
    record->inspectDifferenceFunction = int(m_measurementView->detailsWidget()->differenceFunction());
    record->inspectHighlightValue = m_measurementView->highlightIndex();
    const int selected = m_measurementView->measureView()->selectedSample();
    record->inspectSelectedPatchIndex =
        selected < 0 || unsigned(selected) == Measure::Sample::sInvalidNr ? -1 : selected;
    if (record->measurements.size() == 1) {
        record->measurements.front().used = true;
    } else {
        for (std::size_t i = 0; i < record->measurements.size() && int(i) < m_dataSetModel->holderCount(); ++i)
            if (const auto item = boost::dynamic_pointer_cast<SectionDataItem>(m_dataSetModel->itemAt(int(i))))
                record->measurements[i].used = item->dataSet && item->dataSet->used;
    }
    if (const OvnDatasetPtr averaged = wizardData()->averagedData(m_section)) {
        record->setAveragedCgats(averaged->currentCgats());
        record->averagedDate =
            averaged->creationDate.toString(QLocale().dateTimeFormat(QLocale::ShortFormat)).toStdString();
    }
}

bool OvInspectSectionPage::autoAdvanceOnResume()
{
    const OctavaneProfileSectionRecordPtr record = m_run ? m_run->resumeRecord() : nullptr;
    if (!record)
        return false;
    if (record->measurements.size() > 1)
        for (std::size_t i = 0; i < record->measurements.size() && int(i) < m_dataSetModel->holderCount(); ++i)
            m_dataSetModel->setData(m_dataSetModel->index(int(i), 0),
                                    int(record->measurements[i].used ? Qt::Checked : Qt::Unchecked),
                                    Qt::CheckStateRole);
    m_measurementView->showDataSetPair(record->inspectViewCgatsIndexes);
    m_measurementView->setViewType(record->inspectViewType);
    m_measurementView->detailsWidget()->setDifferenceFunction(
        TLabSpace::DifferenceFunction(record->inspectDifferenceFunction));
    m_measurementView->setHighlightIndex(record->inspectHighlightValue);
    m_measurementView->measureView()->selectSample(
        record->inspectSelectedPatchIndex < 0 ? int(Measure::Sample::sInvalidNr) : record->inspectSelectedPatchIndex,
        true, true);
    return record->page != OctavaneProfileSectionRecord::InspectAndAverage;
}
