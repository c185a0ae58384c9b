// What the selection in the data-set list of the sections page shows: the
// details of the one selected data set (with the processing summary for a
// section's processed result) and, after a short pause, its patches; the
// rows remembered for the selected section; whether the selection may be
// removed; and the larger preview of the selected data set.
#pragma once

#include "Octavane/OvWizardData.h"

#include <boost/shared_ptr.hpp>

class QWidget;
class SectionDataItem;
class SectionDataSetDetails;
class SectionsLists;

class SectionDataSetSelection
{
public:
    // The lists and details belong to the page and outlive this.
    SectionDataSetSelection(SectionsLists& lists, SectionDataSetDetails& details);

    // Data sets are selected and none is the section's processed result.
    bool removable() const;
    // The details of what is selected; with remember, the selected rows are
    // kept for the selected section (not while the page reloads the list).
    void show(const OvWizardDataPtr& data, bool remember);
    // The pause after a single selection is over: the data set's patches.
    void showPreview();
    // The larger preview of the single selected data set, else of the
    // section's first; of the first section when none is selected.
    void openFullPreview(QWidget* parent, const OvWizardDataPtr& data);

private:
    // The item of the one selected row; null otherwise.
    boost::shared_ptr<SectionDataItem> singleSelectedItem() const;

    SectionsLists& m_lists;
    SectionDataSetDetails& m_details;
};
