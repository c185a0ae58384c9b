// Measurement files into the sections of a profile's work data, and the
// consistency and quality checks of a section's data sets. Its warnings,
// progress and the assignment of files to sections open over the parent.
#pragma once

#include "Octavane/OvWizardData.h"
#include "Octavane/OvnSection.h"

#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>
#include <vector>

class ItemModel;
class QWidget;

class SectionDataSetImporter
{
public:
    SectionDataSetImporter(QWidget* parent, OvWizardDataPtr data) : parent(parent), data(std::move(data)) {}

    // Adds the files' data sets to the sections their inks (or the user)
    // choose; the list rows of those added to the selected section, newest
    // first, or none when nothing was added because the user stopped.
    boost::optional<std::vector<boost::shared_ptr<ItemModel>>>
    addFiles(const std::vector<std::string>& paths, const OvnSectionPtr& selected,
             const std::function<bool()>& confirmDiscardUnfinishedWork);
    // Keeps the CGATS files (.txt, .it8) of the paths; false when none is left.
    static bool keepMeasurementFiles(std::vector<std::string>& paths);
    std::string uniqueDataSetName(const std::string& path, const OvnSectionPtr& section) const;
    static bool multiSectionFileAlreadyAdded(const std::string& path, const OvWizardData& workData);

    // The section's warning and each data set's: patch counts, definition
    // types, ink orders and measurement conditions that differ, wrong inks
    // and a high deviation from the average.
    void checkSectionDataSets(const OvnSectionPtr& section);
    static std::string inkMismatchText(const std::vector<TCMS::InkSetInk>& dataSetInks,
                                       const std::vector<TCMS::InkSetInk>& sectionInks);
    static std::string inkAbbreviations(const std::vector<TCMS::InkSetInk>& inks);

private:
    QWidget* parent;
    OvWizardDataPtr data;
};
