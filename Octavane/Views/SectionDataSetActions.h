// The sections page's actions on data sets: importing measurement files
// (chosen or dropped) into the sections, removing the selected data sets and
// the checks of a section's data sets. They change the profile's work data
// and the lists, and tell the page through its host what to show anew.
#pragma once

#include "Octavane/OvnSection.h"
#include "Octavane/Views/SectionsFileDialogs.h"

#include <string>
#include <vector>

class SectionProcessing;
class SectionsLists;
class SectionsPageHost;

class SectionDataSetActions
{
public:
    // The host, lists, whole-section actions and file dialogs belong to the
    // page and outlive this.
    SectionDataSetActions(SectionsPageHost& page, SectionsLists& lists, SectionProcessing& processing,
                          const SectionsFileDialogs& dialogs);

    // "IMPORT MEASUREMENTS...": the files the user chooses, added.
    void importFiles();
    // The files' data sets added to the sections they belong to; those of
    // the selected section are listed first and selected.
    void addFiles(const std::vector<std::string>& paths);
    // "REMOVE": the selected data sets out of the selected section, after
    // the questions on unfinished work and on a processed section.
    void removeSelected();
    // The section's warning and its data sets' warnings.
    void checkSectionDataSets(const OvnSectionPtr& section);

private:
    SectionsPageHost& m_page;
    SectionsLists& m_lists;
    SectionProcessing& m_processing;
    const SectionsFileDialogs& m_dialogs;
};
