#include "Octavane/Views/SectionDataSetSelection.h"

#include "Octavane/Views/OctavaneListColumns.h"
#include "Octavane/Views/SectionDataSetDetails.h"
#include "Octavane/Views/SectionWizardRunners.h"
#include "Octavane/Views/SectionsLists.h"
#include "Widgets/Labels.h"
#include "Widgets/ListQtModel.h"

#include <string>
#include <vector>

SectionDataSetSelection::SectionDataSetSelection(SectionsLists& lists, SectionDataSetDetails& details)
    : m_lists(lists), m_details(details)
{}

bool SectionDataSetSelection::removable() const
{
    const std::vector<int> rows = m_lists.selectedDataSetRows();
    for (int row : rows)
        if (const auto item = m_lists.dataSetItemAt(row); item && item->rowKind == SectionDataItem::ProcessedRow)
            return false;
    return !rows.empty();
}

boost::shared_ptr<SectionDataItem> SectionDataSetSelection::singleSelectedItem() const
{
    const std::vector<int> rows = m_lists.selectedDataSetRows();
    return rows.size() == 1 ? m_lists.dataSetItemAt(rows.front()) : boost::shared_ptr<SectionDataItem>();
}

void SectionDataSetSelection::show(const OvWizardDataPtr& data, bool remember)
{
    const std::vector<int> rows = m_lists.selectedDataSetRows();
    const int sectionRow = m_lists.selectedSectionRow();
    m_details.clear();
    if (m_lists.dataSetModel()->size() == 0) {
        m_details.showNoMeasurements();
    } else if (rows.size() != 1) {
        m_details.showChooseOne();
    } else if (const auto item = singleSelectedItem(); item && item->dataSet) {
        const bool processed = item->rowKind == SectionDataItem::ProcessedRow && sectionRow >= 0 && data;
        m_details.showDataSet(*item->dataSet,
                              processed ? SectionDataSetDetails::processingSummary(*data, m_lists.selectedSection())
                                        : std::string());
    }
    m_details.showTextPage();
    if (remember)
        m_lists.rememberSelection(sectionRow, rows);
    m_details.previewLink()->setEnabled(!rows.empty() && sectionFullPreviewRunner());
}

void SectionDataSetSelection::showPreview()
{
    if (const auto item = singleSelectedItem(); item && item->dataSet)
        m_details.showPreview(*item->dataSet);
}

void SectionDataSetSelection::openFullPreview(QWidget* parent, const OvWizardDataPtr& data)
{
    if (!data || !sectionFullPreviewRunner())
        return;
    OvnSectionPtr section = m_lists.selectedSection();
    if (!section && !data->sections().empty())
        section = data->sections().front();
    if (!section)
        return;
    OvnDatasetPtr dataSet;
    if (const auto item = singleSelectedItem())
        dataSet = item->dataSet;
    if (!dataSet) {
        const auto dataSets = data->dataSets(section);
        if (dataSets.empty())
            return;
        dataSet = dataSets.front();
    }
    sectionFullPreviewRunner()(parent, data, section, dataSet);
}
