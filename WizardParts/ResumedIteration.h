// What a resumed refinement run measured in its current iteration, handed
// to the measure pages: the stored charts as measured pages, the
// instrument's name and the first page left to measure. An iteration the
// record holds nothing for is measured afresh. The record is a refine-inks
// or an automatic refine-spot-colours record.
#pragma once

#include "WizardParts/MeasureChartWizardPages.h"

#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <vector>

class TCgats;

// The charts restored; throws what reading them throws.
template <class Record>
std::vector<boost::shared_ptr<TCgats>> resumeIterationMeasurements(MeasureChartWizardPages& pages, const Record& record,
                                                                   int iteration, int firstPageId)
{
    if (iteration < 0 || std::size_t(iteration) >= record.IterationCgatsFileNames.size()) {
        pages.setSavedMeasurements({});
        return {};
    }
    std::vector<boost::shared_ptr<TCgats>> measurements = record.loadIterationCgats(iteration, nullptr);
    pages.setSavedMeasurements(measurements);
    pages.setSavedMeasurementsText(record.SpectroName);
    pages.setResumePageId(firstPageId + int(measurements.size()));
    return measurements;
}
