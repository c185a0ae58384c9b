// The two lists of the sections page: the profile's sections with their
// states and the data sets of the selected section (the processed result
// first), their columns as wide as their texts, and the selection in both
// with the data-set rows remembered per section.
#pragma once

#include "Octavane/OvWizardData.h"
#include "Octavane/OvnSection.h"
#include "Widgets/ItemLists.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <vector>

class ListQtModel;
class ListView;
class ProfileSectionItem;
class QWidget;
class SectionDataItem;

class SectionsLists
{
public:
    // The lists are children of the page.
    explicit SectionsLists(QWidget* page);
    // The selection notifications must not reach a half-destroyed page.
    ~SectionsLists();

    ListView* sectionsView() const { return m_sectionsView; }
    ListView* dataSetView() const { return m_dataSetView; }
    const boost::shared_ptr<ListQtModel>& sectionsModel() const { return m_sectionsModel; }
    const boost::shared_ptr<ListQtModel>& dataSetModel() const { return m_dataSetModel; }

    // The sections of the work data, none selected, nothing remembered.
    void reloadSections(const OvWizardDataPtr& data);
    // A section's status text changes with its state.
    void refreshSections();
    // The section's processed result (when processed) above its data sets.
    void showDataSetsOf(const OvnSectionPtr& section, const OvWizardDataPtr& data);
    void clearDataSets();
    void insertDataSets(int row, const std::vector<ItemModelPtr>& items);
    // The measured row of the data set; the processed row.
    void removeMeasuredRow(const OvnDatasetPtr& dataSet);
    void removeProcessedRow();
    boost::shared_ptr<SectionDataItem> dataSetItemAt(int row) const;
    boost::shared_ptr<ProfileSectionItem> sectionItemAt(int row) const;

    // The row of the one selected section; -1 otherwise.
    int selectedSectionRow() const;
    OvnSectionPtr selectedSection() const;
    void selectSectionRow(int row);
    // The first row whose section answers true; -1 when none does.
    int firstSectionRow(const std::function<bool(const OvnSectionStruct&)>& which) const;
    std::vector<int> selectedDataSetRows() const;
    // Rows outside the list are left out; false when any was.
    bool selectDataSetRows(const std::vector<int>& rows);
    bool selectProcessedItem();

    const std::vector<std::vector<int>>& rememberedSelections() const { return m_remembered; }
    // The data-set rows last selected in the section's row; none for another row.
    std::vector<int> rememberedSelection(int sectionRow) const;
    void rememberSelection(int sectionRow, const std::vector<int>& rows);

private:
    ListView* m_sectionsView;
    boost::shared_ptr<ListQtModel> m_sectionsModel;
    ListView* m_dataSetView;
    boost::shared_ptr<ListQtModel> m_dataSetModel;
    std::vector<std::vector<int>> m_remembered;
};
