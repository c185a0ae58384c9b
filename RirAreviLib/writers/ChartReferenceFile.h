#pragma once
// The chart reference file (.it8): the selected reference file's header, the
// chart's own keywords and one data set per chart position, holding the
// reference values of the set that the position shows. Lines end in CR LF,
// as the measuring programs read them.
#include <cstdint>
#include <string>
#include <vector>

#include "RirAreviLib/core/ChartParams.h"

class IT8Data;

// What the chart writer knows once its pages are drawn.
struct ChartReferenceSource
{
    const ChartParams* params = nullptr;
    const IT8Data* reference = nullptr;               // filled by readReferenceColors
    std::string headerText;                           // IT8Data::readHeader, lines ending in LF
    const std::vector<int32_t>* patchOrder = nullptr; // reference set of each chart position
    int32_t stripCount = 0;                           // rows of all pages
    const std::vector<std::string>* chartIds = nullptr;
    int32_t originalNumberOfSets = 0;
    const std::vector<int32_t>* sortedPositions = nullptr;
};

// The whole file as text. Throws eDataCoordinatesOutOfRange when a cell it
// copies is not in the reference data, eInvalidPageSize for a length no
// integer can hold.
std::string chartReferenceText(const ChartReferenceSource& source);

// Writes the text to fileName, replacing the file. The text is made before
// the file is touched, so a failure leaves no half-written file. A file that
// cannot be created is skipped silently, as the chart is written all the same.
void writeChartReferenceFile(const std::string& fileName, const ChartReferenceSource& source);
