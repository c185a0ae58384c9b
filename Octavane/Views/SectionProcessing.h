// The sections page's actions on one section as a whole: measuring a chart
// for it, processing it in the section wizard (also resuming or discarding
// unfinished work), and reprocessing a processed section. Their questions
// open over the page, which they see through its host.
#pragma once

#include "Octavane/OvWizardData.h"
#include "Octavane/OvnSection.h"

#include <vector>

class QWidget;
class SectionsLists;
class SectionsPageHost;

// "THERE IS UNFINISHED WORK ..." asked over the parent before data sets are
// added or removed: true to go on.
bool confirmDiscardUnfinishedWork(QWidget* parent);

class SectionProcessing
{
public:
    // The host and lists belong to the page and outlive this.
    SectionProcessing(SectionsPageHost& page, SectionsLists& lists);

    // "MEASURE CHART...": the measuring wizard on the section's layout; the
    // measured chart becomes the section's first data set.
    void measureChart();
    // "PROCESS SECTION...": by the selected section's state, a hint, the
    // CMYK section first, the wizard (resumed or restarted) or reprocessing.
    void processSection();
    // The processed section back to ready, after the user agrees; true when
    // nothing needed asking or the section was unprocessed.
    bool askReprocessSection();
    // The section wizard on the section; a cancelled reprocessing run brings
    // the saved records back. True when the wizard was accepted.
    bool runSectionWizard(const OvnSectionPtr& section, const OvnSectionRecordPtr& record,
                          const std::vector<OvnSectionRecordPtr>& savedRecords);
    // From the selected section on, the first not processed.
    void selectNextUnprocessedSection();
    void resumeUnfinishedWork();
    void discardUnfinishedWork();

private:
    void checkSectionDataSets(const OvnSectionPtr& section);

    SectionsPageHost& m_page;
    SectionsLists& m_lists;
};
