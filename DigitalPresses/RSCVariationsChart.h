// The variation chart of the visual refining method: for one spot colour, a
// grid of patches that vary up to three output channels of its conversion
// around their current values, laid out on the press's sheets; or the
// sheets of several such charts merged for printing them together.
#pragma once

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

class InkRefinementModel;
struct TChart;

namespace VEDEvive {
class TChartWriterInterface;
}

class VariationChart
{
public:
    VariationChart(boost::shared_ptr<InkRefinementModel> item, double pageWidth, double pageHeight);
    VariationChart(std::vector<boost::shared_ptr<VariationChart>> charts, std::string outputName, double pageWidth,
                   double pageHeight);

    // Writes every chart of the grid-chart list to its files.
    void write();
    // Writes one shown page (a press sheet of the merged chart) to its files,
    // and names them; nothing for an index out of range.
    void writeSheet(unsigned index);
    std::vector<std::string> sheetFileNames(unsigned index) const;
    // Draws one page into the writer; nothing for an index out of range.
    void writePage(VEDEvive::TChartWriterInterface* writer, unsigned index);
    // The page's size in millimetres; 0 when it cannot be told.
    double pageWidth(unsigned index) const;
    double pageHeight(unsigned index) const;

    std::vector<std::string> outputFileNames;
    // std::shared_ptr, as the chart library hands its charts out.
    std::vector<std::shared_ptr<TChart>> gridCharts;
    std::vector<std::shared_ptr<TChart>> pages;
    std::vector<boost::shared_ptr<VariationChart>> parts;
    bool usesGridCharts = false;

    // The list that holds the pages to show: the merged pages after the
    // second constructor, else the pages of the grid charts.
    const std::vector<std::shared_ptr<TChart>>& shownPages() const { return usesGridCharts ? gridCharts : pages; }

private:
    const TChart* shownPage(unsigned index) const;
};

// The patch geometry of a PatchSize (0 small, 1 medium, 2 large): patch
// length and label length in millimetres and the label text size; zeros for
// any other value.
struct VariationPatchGeometry
{
    double patchLength = 0.0;
    double labelLength = 0.0;
    int labelTextSize = 0;
};
VariationPatchGeometry variationPatchGeometry(int patchSize);
