// The page's side of its actions: the whole-section actions forwarded to the
// section processing, the data-set selection forwarded to what it shows, and
// the export of data sets and the change of the ink set and desired curves
// by their parts.
#include "Octavane/Views/ShowProfileSectionsWidget.h"

#include "Octavane/Views/OctavaneListColumns.h"
#include "Octavane/Views/OctavaneProfileEditorModel.h"
#include "Octavane/Views/SectionDataSetSelection.h"
#include "Octavane/Views/SectionProcessing.h"
#include "Octavane/Views/SectionsInkSetPanel.h"
#include "Octavane/Views/SectionsLists.h"

#include <QPushButton>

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

// --- What the selection of data sets shows, by the selection --------------

void ShowProfileSectionsWidget::onDataSetSelectionChanged()
{
    if (oneSectionSelected())
        m_remove->setEnabled(m_selection->removable());
    m_selection->show(workData(), !m_updating);
    updateContextActions();
}

void ShowProfileSectionsWidget::onPreviewTimeout() { m_selection->showPreview(); }

void ShowProfileSectionsWidget::onFullPreviewLinkActivated() { m_selection->openFullPreview(this, workData()); }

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
