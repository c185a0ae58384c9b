// The wizards the sections page starts for one section: processing,
// measuring and the larger preview. They live in the extended-gamut wizard
// module, which registers them at start-up; until then the page's buttons
// for them stay disabled.
#pragma once

#include "Octavane/OvWizardData.h"
#include "Octavane/OvnSection.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <string>

class QWidget;
class TCgats;

// What the measuring wizard hands back: the chart measured for a section,
// the name the user gave it and the folder it was saved to (empty when it
// was not saved).
struct SectionMeasurement
{
    boost::shared_ptr<TCgats> cgats;
    std::string name;
    std::string folder;
};

// The wizards of one section live in the extended-gamut wizard module,
// which registers them at start-up. The processing runner answers whether
// the wizard was accepted; the measuring runner whether it was, filling the
// measurement.
using SectionProcessingRunner =
    boost::function<bool(QWidget* parent, const OvWizardDataPtr& workData, const OvnSectionPtr& section,
                         const OvnSectionRecordPtr& resumedRecord, bool reprocess)>;
using SectionMeasuringRunner = boost::function<bool(QWidget* parent, const OvWizardDataPtr& workData,
                                                    const OvnSectionPtr& section, SectionMeasurement& measurement)>;
// The larger preview and comparison of a section's data sets.
using SectionFullPreviewRunner = boost::function<void(QWidget* parent, const OvWizardDataPtr& workData,
                                                      const OvnSectionPtr& section, const OvnDatasetPtr& dataSet)>;
void registerSectionProcessingRunner(const SectionProcessingRunner& runner);
void registerSectionMeasuringRunner(const SectionMeasuringRunner& runner);
void registerSectionFullPreviewRunner(const SectionFullPreviewRunner& runner);
const SectionProcessingRunner& sectionProcessingRunner();
const SectionMeasuringRunner& sectionMeasuringRunner();
const SectionFullPreviewRunner& sectionFullPreviewRunner();
