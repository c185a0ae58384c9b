/*
 * Answers the layout questions for each measuring device: how large patches, gaps, frame, margins
 * and page may be for a given chart. Each class overrides the same set of virtual queries and
 * declares the page writer for one colour writer W. Queries build on each other, so a changed
 * patch or gap record moves the frame, margin or page results derived from it. Some queries also
 * store results in members (Dtp20's frame parts, the Epson strip count and row pitch), so they
 * must run with the chart's own parameters before code that reads those members.
 */
#pragma once
// The instrument classes: each fixes one measuring instrument's members,
// geometry (patch, gap, frame, margin and page sizes) and strip colours over
// every colour writer. Lengths are millimetres; size records are (height,
// width) pairs. Page drawing comes with the instrument layouts.
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "RirAreviLib/layout/CollectedPages.h"
#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/layout/EpsonStrips.h"
#include "RirAreviLib/layout/MeasureInstrument.h"
#include "RirAreviLib/layout/OneDocumentPages.h"

namespace instrument_detail {

// First gap height of the EyeOne family and KM_FDx: a little larger when
// the chart is measured in mode 3.
inline double modeThreeGapHeight(const ChartParams& params) { return params.qualityMode == 3 ? 0.5 : 0.4; }

// The order is top, left, bottom, right. With four doubles in a row, a swapped pair still
// compiles, so check each call against this order.
inline void setMargins(MarginInfo& m, double top, double left, double bottom, double right) {
  m.top = top;
  m.left = left;
  m.bottom = bottom;
  m.right = right;
}

// Right margin of the header-band layouts: the six band widths, added in
// their fixed order.
inline double bandSum(const double (&b)[6]) { return b[3] + b[1] + b[5] + b[0] + b[2] + b[4]; }

// True for a full-page chart whose page is at least as wide as it is high, square included. A page
// 210 high and 297 wide qualifies; the same sheet upright does not. Callers use it to pick other
// page limits.
inline bool portraitLayoutVariant(const ChartParams& params) {
  return params.fullPage && params.pageHeight <= params.pageWidth;
}

// Millimetres to whole 0.1 mm, truncated; a length beyond the integer range
// is no length a page can have.
inline int32_t tenths(double mm) {
  // Truncation goes towards zero: 15.25 mm gives 152 and -0.25 mm gives -2.
  const double v = mm * 10;
  // The range test is written as a negated condition so that NaN, which fails both comparisons, is
  // rejected too. It has to precede the cast, because converting a double outside the integer
  // range is undefined behaviour.
  if (!(v > -2147483648.0 && v < 2147483647.0)) throw eInvalidPageSize;
  return static_cast<int32_t>(v);
}

// Frame of equal width on the left and right; top and bottom keep the defaults of BorderSizeInfo.
inline BorderSizeInfo sideFrame(double width) {
  BorderSizeInfo f;
  f.left = width;
  f.right = width;
  return f;
}

}  // namespace instrument_detail

// One fixed patch size, no gaps and no frame. The space to the right of the patches comes from the
// band widths, through the right margin.
template <class W>
class Canon : public MeasureInstrument<W> {
 public:
  using MeasureInstrument<W>::MeasureInstrument;
  double patchHeight = 11.0;
  double patchWidth = 7.2;
  // Their sum is the right margin: 27 + 7.2 + 3.6 + 3.6 = 41.4 mm.
  double bandWidths[6] = {27.0, 7.2, 3.6, 3.6, 0.0, 0.0};
  int32_t maxColumns = 66;
  double layoutOffset = 27.0;
  double patchAreaTop = 107.0;
  void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;

  BorderSizeInfo getBorderSizeInfo(ChartParams&) override { return {}; }
  // The same height and width fill all four pairs, so the patch size leaves no choice; changing
  // the two members changes every pair together.
  PatchSizeInfo getPatchSizeInfo() override {
    return makeSizes<PatchSizeInfo>(patchHeight, patchWidth, patchHeight, patchWidth, patchHeight, patchWidth,
                                    patchHeight, patchWidth);
  }
  GapSizeInfo getGapSizeInfo(ChartParams&) override { return {}; }
  void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams&) override {
    // The sum goes through bandSum because floating-point addition depends on the order; adding
    // the widths in another order could change the last digits of the margin.
    const double r = instrument_detail::bandSum(bandWidths);
    // Top is the one margin with room to move, from 0 to 107. The 107 is a literal here, so
    // changing patchAreaTop does not move these limits.
    instrument_detail::setMargins(minimum, 0, 0, 36, r);
    instrument_detail::setMargins(maximum, 107, 0, 36, r);
    instrument_detail::setMargins(defaults, 107, 0, 36, r);
  }
  PageSizeInfo getPageSizeInfo(ChartParams& params) override {
    double h = 0, w = 0;
    // The counts are rows, then columns, here 66 of each; h and w receive the page size needed to
    // hold them and then serve as the upper limit.
    this->largestPageByCount(params, maxColumns, maxColumns, h, w);
    return this->smallestByFormulaUpTo(params, h, w);
  }
  void initChartParams(ChartParams& params) override;
};

// The frame depends on the chart's patch and gap width, and part of it is kept in members, so a
// frame query for one chart replaces the values left by the previous one.
template <class W>
class Dtp20 : public MeasureInstrument<W> {
 public:
  using MeasureInstrument<W>::MeasureInstrument;
  double frameInset = 1.0;   // frame length across the page
  double layoutStep = 3.0;   // frame length along the page
  int32_t markGrey = 0x007F7F7F;  // three bytes 127, fourth byte 0
  // The starting values 5.5 and 3.5 are what getBorderSizeInfo computes when patch width plus gap
  // equals the first patch width, 6.5.
  double stripLead = 5.5;    // frame part across, rewritten by getBorderSizeInfo
  double stripTail = 3.5;    // frame part along, rewritten by getBorderSizeInfo
  void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
  OneDocumentPages<typename W::Color> pendingPages;

  // Also leaves the two frame parts that the page writer reads.
  BorderSizeInfo getBorderSizeInfo(ChartParams& params) override {
    const PatchSizeInfo patch = getPatchSizeInfo();
    // The gap query needs some parameters, and a default-constructed set will do because this
    // class's gap record ignores them.
    ChartParams defaults;
    const GapSizeInfo gap = getGapSizeInfo(defaults);
    const double p = params.patchSizeX;
    const double g = params.gapSizeX;
    // Both parts grow with the patch pitch above 6.5. Patch 10 and gap 0.1 give a lead of 10 + 5.5
    // + 0.1 - 6.5 = 9.1 and a tail of 7.1.
    stripLead = p + 5.5 + g - patch.v[1];
    stripTail = p + 3.5 + g - patch.v[1];
    BorderSizeInfo f;
    f.top = patch.v[4] + gap.v[4];
    // Room for three patches beside the lead, each counted as at least 10 wide. With the same
    // numbers, left is 1 + 9.1 + 30 = 40.1. The sum reads stripLead, so it must come after the
    // assignment above.
    f.left = frameInset + stripLead + 3 * std::max(p, patch.v[5]);
    f.bottom = 0;
    // Continuing the example, right is 3 + 7.1 = 10.1.
    f.right = layoutStep + stripTail;
    return f;
  }
  PatchSizeInfo getPatchSizeInfo() override { return makeSizes<PatchSizeInfo>(12, 6.5, 50, 13, 10, 10, 13, 10); }
  GapSizeInfo getGapSizeInfo(ChartParams&) override { return makeSizes<GapSizeInfo>(0, 0, 20, 20, 0.1, 0, 2, 2); }
  void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams&) override {
    instrument_detail::setMargins(minimum, 10, 33, 15, 33);
    instrument_detail::setMargins(maximum, 50, 50, 50, 50);
    instrument_detail::setMargins(defaults, 10, 33, 15, 33);
  }
  // The arguments are smallest height and width, then largest height and width. This range does
  // not depend on the chart.
  PageSizeInfo getPageSizeInfo(ChartParams&) override { return makePageRange(24, 195, 265, 305); }
  void setChartParams(ChartParams& previous, ChartParams& current) override;  // ChartParamsFit.cpp
  void initChartParams(ChartParams& params) override;
};

// Has no frame of its own and limits the page to 110 high by 300 wide. Dtp45 inherits all of it
// except the margins, so a change here reaches that class as well.
template <class W>
class Dtp41 : public MeasureInstrument<W> {
 public:
  using MeasureInstrument<W>::MeasureInstrument;
  void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
  // A member rather than a local, so its content lasts from one writePage call to the next.
  OneDocumentPages<typename W::Color> pendingPages;
  BorderSizeInfo getBorderSizeInfo(ChartParams&) override { return {}; }
  PatchSizeInfo getPatchSizeInfo() override { return makeSizes<PatchSizeInfo>(13, 8, 50, 50, 13, 10, 13, 10); }
  GapSizeInfo getGapSizeInfo(ChartParams&) override { return makeSizes<GapSizeInfo>(0, 1.5, 50, 5, 0.1, 2, 2, 2); }
  void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams&) override {
    instrument_detail::setMargins(minimum, 0.5, 38, 15, 30);
    instrument_detail::setMargins(maximum, 50, 127, 50, 60);
    instrument_detail::setMargins(defaults, 1, 40, 15, 40);
  }
  PageSizeInfo getPageSizeInfo(ChartParams& params) override { return this->smallestByFormulaUpTo(params, 110, 300); }
};

// Differs from Dtp41 in its margins alone, most visibly at the bottom: 6 instead of 15 for both
// minimum and default. Patches, gaps, page range and page writer are inherited.
template <class W>
class Dtp45 : public Dtp41<W> {
 public:
  using Dtp41<W>::Dtp41;
  void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams&) override {
    instrument_detail::setMargins(minimum, 0.5, 42, 6, 30);
    instrument_detail::setMargins(maximum, 50, 127, 50, 60);
    instrument_detail::setMargins(defaults, 1, 40, 6, 40);
  }
};

// Alternates black and white strip ends by strip.
template <class W>
class Dtp70 : public MeasureInstrument<W> {
 public:
  using Color = typename W::Color;
  using MeasureInstrument<W>::MeasureInstrument;
  void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
  OneDocumentPages<typename W::Color> pendingPages;
  // Start and end share one rule, so both ends of a strip at the same position get the same
  // colour, and neighbouring strips differ.
  Color stripStartColor(int32_t stripLength, int32_t position) override { return alternate(stripLength, position); }
  Color stripEndColor(int32_t stripLength, int32_t position) override { return alternate(stripLength, position); }

  BorderSizeInfo getBorderSizeInfo(ChartParams& params) override {
    const PatchSizeInfo patch = getPatchSizeInfo();
    ChartParams defaults;
    const GapSizeInfo gap = getGapSizeInfo(defaults);
    // Each side holds one patch and one gap, with the patch counted as at least 8 wide. Patch 6
    // with gap 0 gives 8; patch 12 with gap 1 gives 13.
    return instrument_detail::sideFrame(std::max(params.patchSizeX, patch.v[5]) + std::max(params.gapSizeX, gap.v[5]));
  }
  PatchSizeInfo getPatchSizeInfo() override { return makeSizes<PatchSizeInfo>(6, 6, 50, 50, 8, 8, 15, 15); }
  GapSizeInfo getGapSizeInfo(ChartParams&) override { return makeSizes<GapSizeInfo>(0, 0, 50, 50, 0, 0, 2, 2); }
  void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams&) override {
    instrument_detail::setMargins(minimum, 32, 7.5, 30, 7.5);
    instrument_detail::setMargins(maximum, 70, 50, 70, 50);
    // The side margins default to 1 mm more than their minimum; top and bottom default to the
    // minimum itself.
    instrument_detail::setMargins(defaults, 32, 7.5 + 1, 30, 7.5 + 1);
  }
  PageSizeInfo getPageSizeInfo(ChartParams& params) override { return this->smallestByFormulaUpTo(params, 380, 227); }
  void setChartParams(ChartParams& previous, ChartParams& current) override;  // ChartParamsFit.cpp
  void initChartParams(ChartParams& params) override;

  void writeChart(ChartParams& params) override;
  void writeTargetDescription(const ChartParams& params);
 private:
  // The integer quotient is the strip's index, and odd strips are black. With a length of 20,
  // positions 0 to 19 are white, 20 to 39 black and 40 to 59 white again.
  static Color alternate(int32_t stripLength, int32_t position) {
    // A zero length would divide by zero below, so it yields white.
    if (stripLength == 0) return whiteColor<W>();
    // Comparing with 0 rather than 1 also catches odd negative quotients, whose remainder is -1 in
    // C++.
    return (position / stripLength) % 2 != 0 ? blackColor<W>() : whiteColor<W>();
  }
};

// Geometry shared by Epson and EpsonILS30: header bands, one patch size and
// patches in strips side by side across the page.
template <class W>
class EpsonStripLayout : public MeasureInstrument<W> {
 public:
  // The flag selects the band widths here and is passed on to most of the strip helpers below, so
  // derived classes choose the variant once, through this argument.
  EpsonStripLayout(const std::string& name, bool ils30)
      : MeasureInstrument<W>(name), ils30(ils30) {
    if (ils30) {
      // Replaces the band widths set by the member initialiser. The right margin becomes 64.2 mm
      // (34.7 + 22.5 + 3.5 + 3.5) instead of 71.2 mm.
      const double bands[6] = {34.7, 22.5, 3.5, 3.5, 0.0, 0.0};
      std::copy(bands, bands + 6, bandWidths);
    }
  }
  double patchHeight = 15.0;
  double patchWidth = 7.0;
  double bandWidths[6] = {34.7, 22.5, 1.0, 3.0, 6.0, 4.0};
  int32_t maxColumns = 50;
  int32_t maxRows = 100;
  double layoutValue = 15.2;
  double rowGap = 3.0;
  // Holds 1 until the first query and afterwards the answer for the page last asked about, so
  // asking about another page changes what later readers see.
  int32_t rowCount = 1;  // strips across the page, written by getPageSizeInfo
  std::vector<int32_t> rowLengths;
  std::vector<double> rowPositions;
  void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;

  BorderSizeInfo getBorderSizeInfo(ChartParams&) override { return {}; }
  PatchSizeInfo getPatchSizeInfo() override {
    return makeSizes<PatchSizeInfo>(patchHeight, patchWidth, patchHeight, patchWidth, patchHeight, patchWidth,
                                    patchHeight, patchWidth);
  }
  GapSizeInfo getGapSizeInfo(ChartParams&) override { return {}; }
  void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams&) override {
    // Calculated from the current band widths on each call, so the variant chosen in the
    // constructor takes effect here without a separate case.
    const double r = instrument_detail::bandSum(bandWidths);
    instrument_detail::setMargins(minimum, 37, 0, 30, r);
    // All three records are equal, which leaves the user no margin to adjust.
    maximum = minimum;
    defaults = minimum;
  }
  // The largest page holds 100 x 50 patches; a page narrower than one and a
  // half of those is split into strips side by side.
  PageSizeInfo getPageSizeInfo(ChartParams& params) override {
    double h0 = 0, w0 = 0;
    this->largestPageByCount(params, maxRows, maxColumns, h0, w0);
    // Kept in the member as well as used below, so the page writer works with the same number of
    // strips as this page limit.
    rowCount = epson_strips::stripCountForPage(params.pageWidth, w0);
    double largestW = w0;
    // Testing rowCount first keeps a zero count out of the division. The equal share replaces the
    // full width only if it is smaller: with w0 400, page width 500 and two strips, the limit is
    // 250.
    if (rowCount > 0 && w0 > params.pageWidth / rowCount) largestW = params.pageWidth / rowCount;
    // The height limit grows with the strip count, since the strips share the width: two strips
    // allow 2 * h0.
    return this->smallestByFormulaUpTo(params, rowCount * h0, largestW);
  }
  // Forwards to the shared strip arithmetic with this instrument's variant flag filled in, as the
  // other wrappers below do where the result depends on the variant.
  int32_t countPatchesPerStrip(double length, int32_t limit) const {
    return epson_strips::countPatchesPerStrip(length, limit, ils30);
  }
  void applyPrinterType(int32_t printerType) {
    // Changes maxColumns, which getPageSizeInfo turns into the largest page, so it has to run
    // before that query. The present value is passed in, so a second call starts from the result
    // of the first, not from 50.
    maxColumns = epson_strips::patchesPerRowForPrinter(printerType, maxColumns, ils30);
  }
  void splitIntoBlocks(std::vector<int32_t>& blocks, int32_t patchesPerStrip) const {
    epson_strips::splitIntoBlocks(blocks, patchesPerStrip, ils30);
  }
  // The blocks are taken by value and moved on, so the caller's list stays intact; the results go
  // into positions.
  void computeBlockPositions(std::vector<double>& positions, std::vector<int32_t> blocks) const {
    epson_strips::computeBlockPositions(positions, std::move(blocks));
  }
  double totalStripLength(int32_t patchesPerStrip, int32_t blockCount) const {
    return epson_strips::totalStripLength(patchesPerStrip, blockCount, ils30);
  }
  int32_t blocksForPatches(int32_t patches) const { return epson_strips::blocksForPatches(patches, ils30); }
  // patchesPerStrip is a non-const reference, so callers should read it again afterwards rather
  // than assume that it still holds the value they passed.
  int32_t balanceStrips(int32_t patchCount, int32_t& patchesPerStrip) const {
    return epson_strips::balanceStrips(patchCount, patchesPerStrip);
  }

 private:
  bool ils30;
};

// The variant with the wide band set. Its rows have a fixed 15 mm pitch, so the chart height is a
// plain linear function of the strip count.
template <class W>
class Epson : public EpsonStripLayout<W> {
 public:
  explicit Epson(const std::string& name) : EpsonStripLayout<W>(name, false) {}
  double chartHeightForStrips(int32_t strips) const {
    // Strips at 15 mm each plus 37 mm, the same length as the top margin: 4 strips need 97 mm. The
    // count must not be negative, because the cast to unsigned would turn it into a huge number.
    return static_cast<double>(static_cast<uint32_t>(strips)) * 15.0 + 37.0;
  }
  void initChartParams(ChartParams& params) override;
};

// The variant with the narrower band set. Unlike Epson it can use a tighter row pitch for short
// charts, so its height function also updates a member.
template <class W>
class EpsonILS30 : public EpsonStripLayout<W> {
 public:
  explicit EpsonILS30(const std::string& name) : EpsonStripLayout<W>(name, true) {}
  double fixedPatchHeight = 15.0;  // row pitch

  // Rows close up to 12 mm while the strip area stays below 233 mm.
  double chartHeightForStrips(int32_t strips) {
    const double n = static_cast<double>(static_cast<uint32_t>(strips));
    const double h = n * 12.0 + 37.0;
    // The limit is tested on the total including the 37 mm. 16 strips give 16 * 12 + 37 = 229 and
    // stay close; 17 would give 241, so they take the 15 mm pitch and need 292.
    if (h < 233.0) {
      // The pitch is stored along with the returned height, so calling this function is more than
      // a calculation: a height based on 12 mm fits only rows drawn at 12 mm.
      fixedPatchHeight = 12.0;
      return h;
    }
    return n * 15.0 + 37.0;
  }
  void initChartParams(ChartParams& params) override;
};

// Strips of the black-backed instruments start on black and end on yellow.
template <class W>
class BlackYellowStrips : public MeasureInstrument<W> {
 public:
  using Color = typename W::Color;
  using MeasureInstrument<W>::MeasureInstrument;
  // Strip length and position play no part, so all strips of these instruments look alike at their
  // ends.
  Color stripStartColor(int32_t, int32_t) override { return blackColor<W>(); }
  Color stripEndColor(int32_t, int32_t) override { return yellowColor<W>(); }
};

// Base of EyeOneRev1 and EyeOnePro2; its frame, patch sizes and page range
// are shared with them.
template <class W>
class EyeOne : public BlackYellowStrips<W> {
 public:
  using BlackYellowStrips<W>::BlackYellowStrips;
  BorderSizeInfo getBorderSizeInfo(ChartParams& params) override {
    // One border patch on each side, at least 10 wide, with no gap added. The patch record is
    // fetched by a virtual call, so a derived class that changes it changes this frame too.
    return instrument_detail::sideFrame(std::max(params.patchSizeX, this->getPatchSizeInfo().v[5]));
  }
  PatchSizeInfo getPatchSizeInfo() override { return makeSizes<PatchSizeInfo>(8, 8, 50, 50, 10, 10, 10, 15); }
  GapSizeInfo getGapSizeInfo(ChartParams& params) override {
    // Randomized patches may touch side by side, so the first gap width drops from 0.6 to 0; the
    // other pairs stay the same.
    return makeSizes<GapSizeInfo>(instrument_detail::modeThreeGapHeight(params), params.randomizedPatches ? 0 : 0.6,
                                  2, 3, 0.4, 1.6, 2, 3);
  }
  void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams& params) override {
    // Mode 3 uses a page only 52 high, on which the ordinary top and bottom minimum of 24 + 25
    // would leave 3 mm for patches. Its own minimum takes nothing from the height and 14.5 from
    // the width of 85.
    if (params.qualityMode == 3) instrument_detail::setMargins(minimum, 0, 8, 0, 6.5);
    else instrument_detail::setMargins(minimum, 24, 25, 25, 15);
    instrument_detail::setMargins(maximum, 50, 15, 50, 35);
    instrument_detail::setMargins(defaults, 24, 25, 25, 15);
  }
  PageSizeInfo getPageSizeInfo(ChartParams& params) override {
    // Smallest and largest are equal, so the page is fixed at 52 by 85 in this mode and the
    // formula is bypassed.
    if (params.qualityMode == 3) return makePageRange(52, 85, 52, 85);
    return this->smallestByFormulaUpTo(params, 420, 280);
  }
  void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
  void initChartParams(ChartParams& params) override;
};

// Adds the zebra ruler to EyeOne, which affects frame, patch and gap sizes. The page range is
// inherited.
template <class W>
class EyeOnePro2 : public EyeOne<W> {
 public:
  using EyeOne<W>::EyeOne;
  BorderSizeInfo getBorderSizeInfo(ChartParams& params) override {
    // A nonzero mode drops the side frame, while the gap and patch records look for mode 1 in
    // particular. A further mode value would thus lose the frame but keep the wider sizes.
    if (params.zebraRulerMode != 0) return {};
    return instrument_detail::sideFrame(std::max(params.patchSizeX, getPatchSizeInfo().v[5]));
  }
  PatchSizeInfo getPatchSizeInfo() override {
    // This query receives no chart parameters, so it reads the instrument's own zebraRulerMode,
    // whereas the frame and gap queries read the one in params. The two must agree, or patch and
    // gap sizes would belong to different modes.
    return makeSizes<PatchSizeInfo>(8, 8, 50, 50, 10, 10, 10, this->zebraRulerMode == 1 ? 12 : 15);
  }
  GapSizeInfo getGapSizeInfo(ChartParams& params) override {
    // In zebra mode the last pair is tightened from 2 by 2 to 1.0 by 1.8; the first three pairs do
    // not depend on it.
    const bool zebra = params.zebraRulerMode == 1;
    return makeSizes<GapSizeInfo>(instrument_detail::modeThreeGapHeight(params), 1.4, 2, 2, 0.4, 1.4,
                                  zebra ? 1.0 : 2, zebra ? 1.8 : 2);
  }
  void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams& params) override {
    if (params.qualityMode == 3) instrument_detail::setMargins(minimum, 0, 8, 0, 6.5);
    else instrument_detail::setMargins(minimum, 8, 25, 25, 15);
    instrument_detail::setMargins(maximum, 50, 45, 50, 45);
    instrument_detail::setMargins(defaults, 10, 25, 25, 15);
  }
  void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
};

// Takes frame, patch sizes and page range from EyeOne and replaces the gaps, the margins and the
// page writer.
template <class W>
class EyeOneRev1 : public EyeOne<W> {
 public:
  using EyeOne<W>::EyeOne;
  void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
  GapSizeInfo getGapSizeInfo(ChartParams& params) override {
    // Unlike EyeOne, the first gap width stays at 1.2 for randomized patches too.
    return makeSizes<GapSizeInfo>(instrument_detail::modeThreeGapHeight(params), 1.2, 50, 2, 0.4, 1.8, 2, 3);
  }
  void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams& params) override {
    if (params.qualityMode == 3) instrument_detail::setMargins(minimum, 0, 8, 0, 6.5);
    else instrument_detail::setMargins(minimum, 8, 25, 25, 15);
    // Mode 2 lets the left margin grow to 45 and holds the right one at 15, which is also its
    // minimum outside mode 3.
    if (params.qualityMode == 2) instrument_detail::setMargins(maximum, 50, 45, 50, 15);
    else instrument_detail::setMargins(maximum, 50, 15, 50, 35);
    instrument_detail::setMargins(defaults, 10, 25, 25, 15);
  }
};

template <class W>
class EyeOneV : public BlackYellowStrips<W> {
 public:
  using BlackYellowStrips<W>::BlackYellowStrips;
  void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
  BorderSizeInfo getBorderSizeInfo(ChartParams& params) override {
    const PatchSizeInfo patch = getPatchSizeInfo();
    ChartParams defaults;
    const GapSizeInfo gap = getGapSizeInfo(defaults);
    // One patch and one gap on each side, counted as at least 15 and 2, so the frame is 17 wide or
    // more per side.
    return instrument_detail::sideFrame(std::max(params.patchSizeX, patch.v[5]) + std::max(params.gapSizeX, gap.v[5]));
  }
  PatchSizeInfo getPatchSizeInfo() override { return makeSizes<PatchSizeInfo>(10, 15, 50, 50, 15, 15, 10, 15); }
  GapSizeInfo getGapSizeInfo(ChartParams&) override { return makeSizes<GapSizeInfo>(1, 2, 2, 3, 1, 2, 2, 3); }
  void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams&) override {
    instrument_detail::setMargins(minimum, 5, 15, 13, 20);
    instrument_detail::setMargins(maximum, 50, 15, 50, 45);
    instrument_detail::setMargins(defaults, 5, 15, 13, 35);
  }
  PageSizeInfo getPageSizeInfo(ChartParams& params) override {
    // The limits turn with the sheet. A square page fails this test and gets the landscape limits.
    if (params.pageHeight > params.pageWidth) return this->smallestByFormulaUpTo(params, 330, 260);
    return this->smallestByFormulaUpTo(params, 260, 330);
  }
};

// Square patches of one size without gaps or frame. The row markers need space, so the right
// margin is worked out from the same factors that drawRowMarker uses; change the two together.
template <class W>
class HpZ : public MeasureInstrument<W> {
 public:
  using MeasureInstrument<W>::MeasureInstrument;
  void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
  // drawRowMarker takes the first as the bar width and the last as the clear space before and
  // after the marker. The middle one is the growth in marker height per millimetre of row length.
  double marginFactors[3] = {1.5, 0.008, 3.0};  // factor A, factor B, margin length
  double patchSize = 15.0;
  double layoutValue = 4.0;
  int32_t maxColumns = 60;  // patches per page

  BorderSizeInfo getBorderSizeInfo(ChartParams&) override { return {}; }
  PatchSizeInfo getPatchSizeInfo() override {
    return makeSizes<PatchSizeInfo>(patchSize, patchSize, patchSize, patchSize, patchSize, patchSize, patchSize,
                                    patchSize);
  }
  GapSizeInfo getGapSizeInfo(ChartParams&) override { return {}; }
  void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams&) override {
    ChartParams defaultChart;
    const double w = getPatchSizeInfo().v[5];
    const double g = getGapSizeInfo(defaultChart).v[5];
    // Repeats the marker's height and width formulas for a full row of maxColumns. With 15 mm
    // patches and no gap: 0.12 * 60 = 7.2, then (7.2 + 6) / 4 + 2.25 = 5.55, then 3 * 5.55 + 7.5 =
    // 24.15.
    double x = (w + g) * marginFactors[1];
    x = x * maxColumns;
    x = (x + 6) * 0.25 + marginFactors[0] * 1.5;
    x = x * 3 + (marginFactors[2] * 2 + marginFactors[0]);
    // Room for two such widths and 5 mm more: 2 * 24.15 + 5 = 53.3.
    const double r = x * 2 + 5;
    instrument_detail::setMargins(minimum, 0.4, 5, 42, r);
    maximum = minimum;
    defaults = minimum;
  }
  PageSizeInfo getPageSizeInfo(ChartParams& params) override {
    double h = 0, w = 0;
    // Four times as many rows as columns, 240 by 60, bounds the page.
    this->largestPageByCount(params, 4.0 * maxColumns, maxColumns, h, w);
    return this->smallestByFormulaUpTo(params, h, w);
  }
  void initChartParams(ChartParams& params) override;

  // Black marker at one end of a patch row: a bar, two slanted bars and a
  // second bar, taller for longer rows; advances the cursor (0.1 mm) past
  // it. Document is the page's ChartDocument<W>.
  template <class Document>
  void drawRowMarker(Document& document, const ChartParams& params, uint32_t pageIndex, int32_t& cursor,
                     int32_t row) {
    using instrument_detail::tenths;
    // The checked access throws for a page index without a layout instead of reading past the end.
    const int32_t columns = params.pages.at(pageIndex).columns;
    // Marker height: 6 mm plus 0.8 percent of the row length. 52 columns of 15 mm without gaps
    // give 12.24.
    const double H = marginFactors[1] * (params.gapSizeX + params.patchSizeX) * columns + 6;
    // From here on lengths are whole 0.1 mm, each truncated separately. For H = 12.24 the values
    // are u = 15, b = 30, s = 30, t = 53 and h = 122.
    const int32_t u = tenths(marginFactors[0]);
    const int32_t b = tenths(marginFactors[2]);
    const int32_t s = tenths(H / layoutValue);
    const int32_t t = tenths(marginFactors[0] * 1.5 + H * 0.25);
    const int32_t h = tenths(H);
    const int32_t patchHeight = tenths(params.patchSizeY);
    // Centres the marker on its row: row pitch times row, plus the top margin, plus half the
    // height difference. Patch height 15, gap 0, margin 0.4, row 2 and h = 122 give 300 + 4 + 14 =
    // 318. Widening before the multiplication keeps a large row number from overflowing 32 bits.
    const int64_t y64 = (static_cast<int64_t>(patchHeight) + tenths(params.gapSizeY)) * row +
                        tenths(params.marginTop) + (patchHeight - h) / 2;
    const int32_t tail = tenths(H * 0.5 / layoutValue);
    // Nothing to draw for a marker without height, or one placed off the page.
    if (h <= 0 || u <= 0 || y64 < 0 || y64 > INT32_MAX) throw eInvalidPageSize;
    // Narrowing is valid only after the range check above. That check also comes before the first
    // cursor change, so a rejected marker leaves the cursor where it was and draws nothing.
    const int32_t y = static_cast<int32_t>(y64);
    const typename W::Color black = blackColor<W>();
    cursor += b;
    document.fillRectNoFlag(ChartPoint(cursor, y), static_cast<uint32_t>(u), static_cast<uint32_t>(h), black);
    // Passes the first bar and leaves a space of the same width.
    cursor += 2 * u;
    for (int i = 0; i < 2; ++i) {
      // A parallelogram u wide whose bottom edge is shifted right by s; y + h - 1 is the last line
      // of the marker. The step t exceeds s + u, so the second one starts beyond the foot of the
      // first: 53 against 45 in the example.
      document.drawPolygon({ChartPoint(cursor, y), ChartPoint(cursor + u, y), ChartPoint(cursor + s + u, y + h - 1),
                            ChartPoint(cursor + s, y + h - 1)},
                           black);
      cursor += t;
    }
    // Adds half a slant, so that the closing bar clears the foot of the second slanted bar.
    cursor += tail;
    document.fillRectNoFlag(ChartPoint(cursor, y), static_cast<uint32_t>(u), static_cast<uint32_t>(h), black);
    // Ends with the same clear space b as at the start. In the example the cursor has moved 30 +
    // 30 + 106 + 15 + 45 = 226, or 22.6 mm, which fits the width reserved per marker in
    // getMarginInfo.
    cursor += u + b;
  }
};

// The frame lies above and below the patches instead of beside them, and neither it nor the page
// range depends on the chart.
template <class W>
class ICColor : public MeasureInstrument<W> {
 public:
  using MeasureInstrument<W>::MeasureInstrument;
  void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
  page_frame::CollectedPages<typename W::Color> collectedPages;  // pages of a raster chart so far
  double frameWidths[4] = {5.0, 7.0, 5.0, 1.5};  // frame width, frame height, label width, border

  BorderSizeInfo getBorderSizeInfo(ChartParams&) override {
    BorderSizeInfo f;
    // Each side adds the border to its own frame part: 5 + 1.5 = 6.5 on top and 7 + 1.5 = 8.5 at
    // the bottom.
    f.top = frameWidths[0] + frameWidths[3];
    f.bottom = frameWidths[1] + frameWidths[3];
    return f;
  }
  PatchSizeInfo getPatchSizeInfo() override { return makeSizes<PatchSizeInfo>(8, 7, 12, 12, 10, 10, 12, 12); }
  GapSizeInfo getGapSizeInfo(ChartParams&) override { return {}; }
  void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams&) override {
    instrument_detail::setMargins(minimum, 60, 5, 60, 5);
    instrument_detail::setMargins(maximum, 80, 5, 80, 5);
    instrument_detail::setMargins(defaults, 60, 5, 60, 5);
  }
  PageSizeInfo getPageSizeInfo(ChartParams&) override { return makePageRange(120, 50, 850, 127); }
  void writeChart(ChartParams& params) override;
  void writeCsvChart(const ChartParams& params);
  void initChartParams(ChartParams& params) override;
};

template <class W>
class ISis : public MeasureInstrument<W> {
 public:
  using MeasureInstrument<W>::MeasureInstrument;
  void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
  int32_t frameWidths[5] = {6, 6, 5, 3, 5};

  BorderSizeInfo getBorderSizeInfo(ChartParams& params) override {
    BorderSizeInfo f;
    f.top = frameWidths[0] + frameWidths[1];
    // 10 mm on either side, and 5 more on the left for a full-page chart, which makes 15 there.
    // The top is 6 + 6 = 12.
    f.left = frameWidths[2] + frameWidths[4] + (params.fullPage ? 5 : 0);
    f.right = frameWidths[2] + frameWidths[4];
    return f;
  }
  PatchSizeInfo getPatchSizeInfo() override { return makeSizes<PatchSizeInfo>(6, 6, 20, 20, 8, 8, 10, 10); }
  GapSizeInfo getGapSizeInfo(ChartParams&) override { return {}; }
  void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams& params) override {
    // Identifier 37 needs a deeper bottom margin; it raises both the minimum and the default, so
    // the default does not fall below the minimum.
    const double bottom = params.instrumentId == 37 ? 43 : 30;
    instrument_detail::setMargins(minimum, 32, 3, bottom, 3);
    instrument_detail::setMargins(maximum, 80, 50, 100, 50);
    instrument_detail::setMargins(defaults, 40, 10, bottom, 10);
  }
  PageSizeInfo getPageSizeInfo(ChartParams& params) override {
    // The XL format changes the largest width alone, from 220 to 320.
    return makePageRange(120, 50, 550, params.isisXlFormat ? 320 : 220);
  }
  void writeChart(ChartParams& params) override;
  void writeControlSequence(const ChartParams& params);
};

template <class W>
class Io : public MeasureInstrument<W> {
 public:
  using MeasureInstrument<W>::MeasureInstrument;
  void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
  BorderSizeInfo getBorderSizeInfo(ChartParams&) override { return {}; }
  PatchSizeInfo getPatchSizeInfo() override { return makeSizes<PatchSizeInfo>(7.5, 8, 20, 20, 7.5, 8, 12, 12); }
  GapSizeInfo getGapSizeInfo(ChartParams&) override { return makeSizes<GapSizeInfo>(0, 1, 2, 2, 0.5, 1, 2, 2); }
  void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams& params) override {
    // Charts of more than 1500 patches may use 4 mm more at the bottom; exactly 1500 still keeps
    // 22. The defaults copy this record, so they follow the patch count as well.
    instrument_detail::setMargins(minimum, 5, 7, params.patchCount > 1500 ? 18 : 22, 6);
    instrument_detail::setMargins(maximum, 50, 50, 50, 50);
    defaults = minimum;
  }
  PageSizeInfo getPageSizeInfo(ChartParams& params) override {
    // A page wider than high gets the landscape limits; a square one falls through to 320 by 230.
    if (params.pageWidth > params.pageHeight) return this->smallestByFormulaUpTo(params, 257, 331);
    return this->smallestByFormulaUpTo(params, 320, 230);
  }
  void initChartParams(ChartParams& params) override;
};

template <class W>
class KM_FDx : public BlackYellowStrips<W> {
 public:
  using BlackYellowStrips<W>::BlackYellowStrips;
  void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
  BorderSizeInfo getBorderSizeInfo(ChartParams& params) override {
    const PatchSizeInfo patch = getPatchSizeInfo();
    ChartParams defaults;
    const GapSizeInfo gap = getGapSizeInfo(defaults);
    // At least 11 for the patch and 1.6 for the gap, so 12.6 or more per side. Default parameters
    // suffice, as this gap width is the same for any chart.
    return instrument_detail::sideFrame(std::max(params.patchSizeX, patch.v[5]) + std::max(params.gapSizeX, gap.v[5]));
  }
  PatchSizeInfo getPatchSizeInfo() override { return makeSizes<PatchSizeInfo>(8, 10, 50, 50, 9, 11, 10, 15); }
  GapSizeInfo getGapSizeInfo(ChartParams& params) override {
    return makeSizes<GapSizeInfo>(instrument_detail::modeThreeGapHeight(params), params.randomizedPatches ? 0 : 1.6,
                                  50, 10, 0.4, 1.6, 2, 3);
  }
  void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams& params) override {
    if (params.qualityMode == 3) instrument_detail::setMargins(minimum, 0, 8, 0, 6.5);
    else instrument_detail::setMargins(minimum, 8, 26, 20, 20);
    instrument_detail::setMargins(maximum, 50, 26, 50, 20);
    instrument_detail::setMargins(defaults, 12, 26, 20, 20);
  }
  PageSizeInfo getPageSizeInfo(ChartParams& params) override {
    if (params.qualityMode == 3) return makePageRange(52, 85, 52, 85);
    // A wide or square full page turns the limits to 260 high by 360 wide. Mode 3 is tested first
    // and wins over this.
    if (instrument_detail::portraitLayoutVariant(params)) return this->smallestByFormulaUpTo(params, 260, 360);
    return this->smallestByFormulaUpTo(params, 360, 297);
  }
  void initChartParams(ChartParams& params) override;
};

template <class W>
class SpectroLFP_R : public MeasureInstrument<W> {
 public:
  using MeasureInstrument<W>::MeasureInstrument;
  void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
  int32_t frameWidths[2] = {3, 3};  // the frame length (first entry)

  BorderSizeInfo getBorderSizeInfo(ChartParams&) override {
    BorderSizeInfo f;
    // Twice the frame length, 6 mm, on top and left; right and bottom keep the record's defaults.
    f.top = 2 * frameWidths[0];
    f.left = 2 * frameWidths[0];
    return f;
  }
  PatchSizeInfo getPatchSizeInfo() override {
    // The more colours, the smaller the first patch size: up to 49 give 10, 50 to 99 give 8, and
    // 100 or more give 6. The colour count must therefore be set before this query.
    const int32_t n = this->paddedColorCount;
    const double first = n < 50 ? 10 : (n < 100 ? 8 : 6);
    return makeSizes<PatchSizeInfo>(first, first, 50, 50, 10, 10, 12, 12);
  }
  GapSizeInfo getGapSizeInfo(ChartParams& params) override {
    // The flag opens a 3 mm gap in both directions for the last two pairs; without it those
    // patches touch.
    const double g = params.qualityModeFourFlag ? 3 : 0;
    return makeSizes<GapSizeInfo>(0, 0, 50, 50, g, g, g, g);
  }
  void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams& params) override {
    // A full page frees most of the left side: 10 instead of 47. The defaults copy whichever set
    // is chosen.
    if (params.fullPage) instrument_detail::setMargins(minimum, 10, 10, 15, 7);
    else instrument_detail::setMargins(minimum, 10, 47, 26, 20);
    instrument_detail::setMargins(maximum, 50, 55, 50, 50);
    defaults = minimum;
  }
  // The largest page grows with the patch count, up to a portrait or
  // landscape A4.
  PageSizeInfo getPageSizeInfo(ChartParams& params) override {
    double h = 0, w = 0;
    this->smallestPageByFormula(params, h, w);
    // Keeps the smallest height at 60 or more, even when the formula would accept a lower page for
    // a small chart.
    if (h < 60) h = 60;
    ChartParams defaults;
    // Patch pitch across the page, taken with default parameters, so the chart's own gap flag does
    // not enter it.
    const double k = getPatchSizeInfo().v[5] + getGapSizeInfo(defaults).v[5];
    const int32_t n = params.patchCount;
    // Below 16 patches the width holds them in one row plus 10 mm. From 16 on the row is divided,
    // and n / 30 is an integer division, so the divisor rises in steps: 60 patches at pitch 10
    // give 600 / 3.5, about 171, plus w.
    const double widthForPatches = n >= 16 ? k * n / (n / 30 + 1.5) + w : k * n + 10 + w;
    // Capping with std::min keeps the width within the sheet; a square page counts as landscape.
    if (params.pageWidth >= params.pageHeight) return makePageRange(h, w, 210, std::min(widthForPatches, 297.0));
    return makePageRange(h, w, 297, std::min(widthForPatches, 210.0));
  }
  void writeChart(ChartParams& params) override;
  void writeBarbieriFile(const ChartParams& params);
  void initChartParams(ChartParams& params) override;
};

template <class W>
class SpectroPad : public MeasureInstrument<W> {
 public:
  using MeasureInstrument<W>::MeasureInstrument;
  void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
  int32_t frameWidths[2] = {3, 3};
  BorderSizeInfo getBorderSizeInfo(ChartParams&) override { return {}; }
  PatchSizeInfo getPatchSizeInfo() override { return makeSizes<PatchSizeInfo>(10, 12, 50, 50, 12, 12, 12, 15); }
  GapSizeInfo getGapSizeInfo(ChartParams&) override { return makeSizes<GapSizeInfo>(0.4, 1, 1, 2, 0.4, 1, 1, 2); }
  void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams&) override {
    // Both side margins are 60 in all three records and the bottom is 25, so the top margin is the
    // one that can be adjusted.
    instrument_detail::setMargins(minimum, 7, 60, 25, 60);
    instrument_detail::setMargins(maximum, 50, 60, 25, 60);
    instrument_detail::setMargins(defaults, 7, 60, 25, 60);
  }
  PageSizeInfo getPageSizeInfo(ChartParams& params) override { return this->smallestByFormulaUpTo(params, 1000, 390); }
  void writeChart(ChartParams& params) override;
  void writeBarbieriFile(const ChartParams& params);
  void initChartParams(ChartParams& params) override;
};

template <class W>
class SpectroScan : public MeasureInstrument<W> {
 public:
  using MeasureInstrument<W>::MeasureInstrument;
  void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
  BorderSizeInfo getBorderSizeInfo(ChartParams&) override { return {}; }
  PatchSizeInfo getPatchSizeInfo() override { return makeSizes<PatchSizeInfo>(6, 6, 50, 50, 8, 8, 10, 10); }
  GapSizeInfo getGapSizeInfo(ChartParams&) override { return makeSizes<GapSizeInfo>(0, 0, 50, 50, 0.5, 0.5, 2, 2); }
  void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams& params) override {
    // Above 1000 patches the bottom minimum falls from 20 to 15 to leave more room for rows; the
    // default of 22 stays in either case.
    instrument_detail::setMargins(minimum, 5, 6, params.patchCount > 1000 ? 15 : 20, 6);
    instrument_detail::setMargins(maximum, 50, 50, 50, 50);
    instrument_detail::setMargins(defaults, 5, 6, 22, 6);
  }
  PageSizeInfo getPageSizeInfo(ChartParams& params) override { return this->smallestByFormulaUpTo(params, 218, 313); }
};

// Shares the black and yellow strip ends but has no frame, so the chart's patch size adds nothing
// at the sides.
template <class W>
class SpyderPrint : public BlackYellowStrips<W> {
 public:
  using BlackYellowStrips<W>::BlackYellowStrips;
  void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
  BorderSizeInfo getBorderSizeInfo(ChartParams&) override { return {}; }
  PatchSizeInfo getPatchSizeInfo() override { return makeSizes<PatchSizeInfo>(12, 20, 50, 50, 12, 20, 12, 20); }
  GapSizeInfo getGapSizeInfo(ChartParams&) override { return makeSizes<GapSizeInfo>(1, 2, 2, 3, 1, 2, 1, 2); }
  void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams&) override {
    // Left 26 and right 15 are repeated in all three records and so are fixed; top and bottom may
    // vary.
    instrument_detail::setMargins(minimum, 8, 26, 20, 15);
    instrument_detail::setMargins(maximum, 50, 26, 50, 15);
    instrument_detail::setMargins(defaults, 12, 26, 20, 15);
  }
  PageSizeInfo getPageSizeInfo(ChartParams& params) override {
    if (params.qualityMode == 3) return makePageRange(52, 85, 52, 85);
    // Reached only outside mode 3. A wide or square full page may be 297 high and 360 wide, any
    // other page 360 high and 297 wide.
    if (instrument_detail::portraitLayoutVariant(params)) return this->smallestByFormulaUpTo(params, 297, 360);
    return this->smallestByFormulaUpTo(params, 360, 297);
  }
  void initChartParams(ChartParams& params) override;
};

template <class W>
class WarmUpPage : public MeasureInstrument<W> {
 public:
  using MeasureInstrument<W>::MeasureInstrument;
  void writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex) override;
  page_frame::CollectedPages<typename W::Color> collectedPages;  // pages of a raster chart so far
  BorderSizeInfo getBorderSizeInfo(ChartParams& params) override {
    const PatchSizeInfo patch = getPatchSizeInfo();
    ChartParams defaults;
    const GapSizeInfo gap = getGapSizeInfo(defaults);
    // The gap record is empty, so the frame is the patch width, at least 10, plus the chart's own
    // gap.
    return instrument_detail::sideFrame(std::max(params.patchSizeX, patch.v[5]) + std::max(params.gapSizeX, gap.v[5]));
  }
  PatchSizeInfo getPatchSizeInfo() override { return makeSizes<PatchSizeInfo>(10, 10, 10, 10, 10, 10, 10, 10); }
  GapSizeInfo getGapSizeInfo(ChartParams&) override { return {}; }
  void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams&) override {
    // Margins are the same default record throughout, so none can be adjusted.
    minimum = maximum = defaults = MarginInfo{};
  }
  PageSizeInfo getPageSizeInfo(ChartParams& params) override {
    const double h = params.pageHeight, w = params.pageWidth;
    if (instrument_detail::portraitLayoutVariant(params)) return makePageRange(h, w, w, h);
    // The page's own size is both the smallest and the largest, so the sheet is taken as it is.
    return makePageRange(h, w, h, w);
  }
  void initChartParams(ChartParams& params) override;
};

// Identifier and display name of the chart's instrument, in stored order.
struct InstrumentName {
  int32_t id;
  const char* name;
};
// The bound is part of the declaration, so adding an instrument means changing it here and in the
// definition together; a mismatch does not compile where both are visible.
extern const InstrumentName kInstrumentNames[30];
// Display name of an identifier, or null when the table does not hold it.
const char* instrumentDisplayName(int32_t id);
