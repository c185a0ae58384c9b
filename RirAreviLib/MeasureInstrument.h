#pragma once
// The instrument layout base: one object per chart, a class template over the
// colour writer, with the instrument's geometry, page drawing and strip
// colours as virtual operations in a fixed order. The common bodies of the
// layout operations belong to the layout subsystems; until an instrument's
// layout is present its operations report that it is not available.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "RirAreviLib/ChartParams.h"
#include "RirAreviLib/ColorWriters.h"

struct PageSizeInfo { double v[8] = {0, 0, 0, 0, 0, 0, 0, 0}; };
struct PatchSizeInfo { double v[8] = {0, 0, 0, 0, 0, 0, 0, 0}; };
struct GapSizeInfo { double v[8] = {0, 0, 0, 0, 0, 0, 0, 0}; };
struct MarginInfo { double top = 0, left = 0, bottom = 0, right = 0; };
struct BorderSizeInfo { double top = 0, left = 0, bottom = 0, right = 0; };
struct UsableArea { double height = 0, width = 0; };

// Root of every instrument object, so that a chart handle can always destroy
// its object and check its writer, whatever colour mode a record names.
class ChartInstrument {
 public:
  virtual ~ChartInstrument() = default;
};

// Raised by an operation whose instrument layout is not part of this build.
class LayoutNotAvailable : public std::logic_error {
 public:
  explicit LayoutNotAvailable(const char* operation)
      : std::logic_error(std::string(operation) + ": instrument layout not available") {}
};

template <class W>
class MeasureInstrument : public ChartInstrument {
 public:
  using Color = typename W::Color;

  explicit MeasureInstrument(const std::string& name) : name(name) {}

  // Slot order of the instrument classes.
  virtual void writePage(ChartParams&, std::vector<Color>&, int32_t) { throw LayoutNotAvailable("writePage"); }
  virtual BorderSizeInfo getBorderSizeInfo(ChartParams&) { throw LayoutNotAvailable("getBorderSizeInfo"); }
  virtual UsableArea getUsableArea(ChartParams&) { throw LayoutNotAvailable("getUsableArea"); }
  virtual Color stripStartColor(int32_t, int32_t) { return whiteColor<W>(); }
  virtual Color stripEndColor(int32_t, int32_t) { return whiteColor<W>(); }
  virtual void computePositions(ChartParams&) { throw LayoutNotAvailable("computePositions"); }
  virtual void sortReferenceChart(ChartParams&) { throw LayoutNotAvailable("sortReferenceChart"); }
  ~MeasureInstrument() override = default;
  virtual PageSizeInfo getPageSizeInfo(ChartParams&) { throw LayoutNotAvailable("getPageSizeInfo"); }
  virtual PatchSizeInfo getPatchSizeInfo() { throw LayoutNotAvailable("getPatchSizeInfo"); }
  virtual GapSizeInfo getGapSizeInfo(ChartParams&) { throw LayoutNotAvailable("getGapSizeInfo"); }
  virtual void getMarginInfo(MarginInfo&, MarginInfo&, MarginInfo&, ChartParams&) {
    throw LayoutNotAvailable("getMarginInfo");
  }
  virtual void initChartParams(ChartParams&) { throw LayoutNotAvailable("initChartParams"); }
  virtual void writeChart(ChartParams&) { throw LayoutNotAvailable("writeChart"); }
  virtual void setChartParams(ChartParams&, ChartParams&) { throw LayoutNotAvailable("setChartParams"); }
  virtual Color separatorColorA(const Color&, const Color&) { throw LayoutNotAvailable("separatorColorA"); }
  virtual Color separatorColorB(const Color&, const Color&) { throw LayoutNotAvailable("separatorColorB"); }
  virtual Color separatorColorC(const Color&, const Color&) { throw LayoutNotAvailable("separatorColorC"); }
  virtual void raiseNeighbourContrast(int32_t, std::vector<Color>&, std::vector<int32_t>&, int32_t) {
    throw LayoutNotAvailable("raiseNeighbourContrast");
  }
  virtual void getPreviewData(ChartParams&, int32_t) { throw LayoutNotAvailable("getPreviewData"); }
  virtual void makeChartId(ChartParams&) { throw LayoutNotAvailable("makeChartId"); }

  std::string name;
  std::vector<int32_t> referenceOrder;
  std::vector<std::string> chartIds;
  int32_t paddedColorCount = 0;
  int32_t colorCount = 0;
  int32_t zebraRulerMode = 0;
};
