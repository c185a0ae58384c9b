#pragma once
// What the front end needs of an IT8/CGATS reference file: its data sets as
// chart colours and process, Lab and RGB values, and the colour modes its
// data format carries. openChartReference raises the reader's codes
// (eColorCtrlErrors), e.g. -2370 for a file that cannot be opened.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RirAreviLib/ChartColor.h"

class ChartReferenceSource {
 public:
  virtual ~ChartReferenceSource() = default;
  virtual int32_t numberOfSets() const = 0;
  // Reference patch as a chart colour; -2362 for a row outside the data.
  virtual ChartColor chartColor(int32_t row) const = 0;
  // Percent of channel 0..7 (C, M, Y, K, orange/red, green, blue, ...);
  // -1 row outside, -2 channel above 7, -255 no column for the channel.
  virtual double processValue(int32_t row, int32_t channel) const = 0;
  // L (0..100), a, b (-128..127); same sentinels.
  virtual double labValue(int32_t row, int32_t index) const = 0;
  // R, G, B as written; same sentinels.
  virtual double rgbValue(int32_t row, int32_t index) const = 0;
  // Percent in the column of that name; -1 row outside, -255 no column.
  virtual double namedValue(int32_t row, const std::string& name) const = 0;
  // The data row's cells as written, in data-format order.
  virtual const std::vector<std::string>& rowCells(int32_t row) const = 0;
  // Sets (never clears) the sixteen flags of a ColorModeSet.
  virtual void detectColorModes(uint8_t flags[16]) const = 0;
};

std::unique_ptr<ChartReferenceSource> openChartReference(const std::string& path);

// Lab (D50) to 8-bit RGB as the chart library's exported conversions give it
// with their default white and matrix (index 0).
void chartLabToRGB(double L, double a, double b, int& R, int& G, int& B);
