// The page's side of its actions: the whole-section actions forwarded to the
// section processing, what the selection of a data set shows, the larger
// preview, and the export of data sets and the change of the ink set and
// desired curves by their parts.
#include "Octavane/Views/ShowProfileSectionsWidget.h"

#include "Octavane/Views/SectionProcessing.h"
#include "Octavane/Views/SectionsInkSetPanel.h"
#include "Octavane/Views/SectionsLists.h"

#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/TextLookup.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "IncompleteWork/OctavaneProfileSectionRecord.h"
#include "IncompleteWork/OctavaneWorkDataRecords.h"
#include "Models/ProfileModel.h"
#include "Octavane/TandemaWrapper.h"
#include "Octavane/Views/OctavaneListColumns.h"
#include "Octavane/Views/OctavaneProfileEditorModel.h"
#include "Octavane/Views/SectionMeasuringLayout.h"
#include "View/DetectSpectroDialog.h"
#include "View/TranslatedTexts.h"
#include "Widgets/Labels.h"
#include "Widgets/ListView.h"
#include "Widgets/MessageDialog.h"
#include "Widgets/Style.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <boost/make_shared.hpp>

// --- Whole-section actions, by the section processing ----------------------

void ShowProfileSectionsWidget::onMeasureChartClicked() { m_processing->measureChart(); }
void ShowProfileSectionsWidget::onProcessSectionClicked() { m_processing->processSection(); }
bool ShowProfileSectionsWidget::askReprocessSection() { return m_processing->askReprocessSection(); }
bool ShowProfileSectionsWidget::runSectionWizard(const OvnSectionPtr& section, const OvnSectionRecordPtr& record,
                                                 const std::vector<OvnSectionRecordPtr>& savedRecords)
{
    return m_processing->runSectionWizard(section, record, savedRecords);
}
void ShowProfileSectionsWidget::selectNextUnprocessedSection() { m_processing->selectNextUnprocessedSection(); }
void ShowProfileSectionsWidget::onResumeUnfinishedWork() { m_processing->resumeUnfinishedWork(); }
void ShowProfileSectionsWidget::onDiscardUnfinishedWork() { m_processing->discardUnfinishedWork(); }

// --- Details, preview and selection memory ------------------------------

void ShowProfileSectionsWidget::onDataSetSelectionChanged()
{
    const std::vector<int> rows = selectedDataSetRows();
    const bool oneSection = oneSectionSelected();
    if (oneSection) {
        bool processedSelected = false;
        for (int row : rows)
            if (const auto item = boost::dynamic_pointer_cast<SectionDataItem>(m_lists->dataSetModel()->itemAt(row)))
                processedSelected = processedSelected || item->rowKind == SectionDataItem::ProcessedRow;
        m_remove->setEnabled(!rows.empty() && !processedSelected);
    }
    m_details->clear();
    if (m_lists->dataSetModel()->size() == 0) {
        m_details->showNoMeasurements();
    } else if (rows.size() != 1) {
        m_details->showChooseOne();
    } else if (const auto item =
                   boost::dynamic_pointer_cast<SectionDataItem>(m_lists->dataSetModel()->itemAt(rows.front()));
               item && item->dataSet) {
        const OvWizardDataPtr data = workData();
        const bool processed = item->rowKind == SectionDataItem::ProcessedRow && oneSection && data;
        m_details->showDataSet(*item->dataSet, processed
                                                   ? SectionDataSetDetails::processingSummary(*data, selectedSection())
                                                   : std::string());
    }
    m_details->showTextPage();
    const int sectionRow = selectedSectionRow();
    if (!m_updating)
        m_lists->rememberSelection(sectionRow, rows);
    m_details->previewLink()->setEnabled(!rows.empty() && sectionFullPreviewRunner());
    updateContextActions();
}

void ShowProfileSectionsWidget::onPreviewTimeout()
{
    const std::vector<int> rows = selectedDataSetRows();
    if (rows.size() != 1)
        return;
    const auto item = boost::dynamic_pointer_cast<SectionDataItem>(m_lists->dataSetModel()->itemAt(rows.front()));
    if (!item || !item->dataSet)
        return;
    m_details->showPreview(*item->dataSet);
}

void ShowProfileSectionsWidget::onFullPreviewLinkActivated()
{
    const OvWizardDataPtr data = workData();
    if (!data || !sectionFullPreviewRunner())
        return;
    OvnSectionPtr section = selectedSection();
    if (!section && !data->sections().empty())
        section = data->sections().front();
    if (!section)
        return;
    OvnDatasetPtr dataSet;
    const std::vector<int> rows = selectedDataSetRows();
    if (rows.size() == 1)
        if (const auto item =
                boost::dynamic_pointer_cast<SectionDataItem>(m_lists->dataSetModel()->itemAt(rows.front())))
            dataSet = item->dataSet;
    if (!dataSet) {
        const auto dataSets = data->dataSets(section);
        if (dataSets.empty())
            return;
        dataSet = dataSets.front();
    }
    sectionFullPreviewRunner()(this, data, section, dataSet);
}

// --- Export of data sets --------------------------------------------------

void ShowProfileSectionsWidget::onExportMeasurements()
{
    std::vector<OvnDatasetPtr> dataSets;
    for (int row : selectedDataSetRows())
        if (const auto item = m_lists->dataSetItemAt(row); item && item->dataSet)
            dataSets.push_back(item->dataSet);
    exportSectionDataSets(this, dataSets, m_dialogs);
}

// --- Ink set and desired curves -------------------------------------------

void ShowProfileSectionsWidget::onInkSetLinkActivated()
{
    const OvWizardDataPtr data = workData();
    if (!m_model || !data)
        return;
    if (SectionsInkSetPanel::changeInkSetAndCurves(this, *m_model, data))
        refresh();
    m_model->updateModified(false);
}
