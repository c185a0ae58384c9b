#pragma once
// The instrument classes: each fixes one measuring instrument's members and
// strip colours over every colour writer. Their geometry and page drawing
// come with the instrument layouts.
#include <cstdint>
#include <string>
#include <vector>

#include "RirAreviLib/MeasureInstrument.h"

template <class W>
class Canon : public MeasureInstrument<W> {
 public:
  using MeasureInstrument<W>::MeasureInstrument;
  double patchHeight = 11.0;
  double patchWidth = 7.2;
  double bandWidths[6] = {27.0, 7.2, 3.6, 3.6, 0.0, 0.0};
  int32_t maxColumns = 66;
  double layoutOffset = 27.0;
  double patchAreaTop = 107.0;
};

template <class W>
class Dtp20 : public MeasureInstrument<W> {
 public:
  using MeasureInstrument<W>::MeasureInstrument;
  double frameInset = 1.0;
  double layoutStep = 3.0;
  int32_t markGrey = 0x007F7F7F;  // three bytes 127, fourth byte 0
  double stripLead = 5.5;
  double stripTail = 3.5;
};

template <class W>
class Dtp41 : public MeasureInstrument<W> {
 public:
  using MeasureInstrument<W>::MeasureInstrument;
};

template <class W>
class Dtp45 : public Dtp41<W> {
 public:
  using Dtp41<W>::Dtp41;
};

// Alternates black and white strip ends by strip.
template <class W>
class Dtp70 : public MeasureInstrument<W> {
 public:
  using Color = typename W::Color;
  using MeasureInstrument<W>::MeasureInstrument;
  Color stripStartColor(int32_t stripLength, int32_t position) override { return alternate(stripLength, position); }
  Color stripEndColor(int32_t stripLength, int32_t position) override { return alternate(stripLength, position); }

 private:
  static Color alternate(int32_t stripLength, int32_t position) {
    if (stripLength == 0) return whiteColor<W>();
    return (position / stripLength) % 2 != 0 ? blackColor<W>() : whiteColor<W>();
  }
};

template <class W>
class Epson : public MeasureInstrument<W> {
 public:
  using MeasureInstrument<W>::MeasureInstrument;
  double patchHeight = 15.0;
  double patchWidth = 7.0;
  double bandWidths[6] = {34.7, 22.5, 1.0, 3.0, 6.0, 4.0};
  int32_t maxColumns = 50;
  int32_t maxRows = 100;
  double layoutValue = 15.2;
  double rowGap = 3.0;
  int32_t rowCount = 1;
  std::vector<int32_t> rowLengths;
  std::vector<double> rowPositions;
};

template <class W>
class EpsonILS30 : public MeasureInstrument<W> {
 public:
  using MeasureInstrument<W>::MeasureInstrument;
  double patchHeight = 15.0;
  double patchWidth = 7.0;
  double bandWidths[6] = {34.7, 22.5, 3.5, 3.5, 0.0, 0.0};
  int32_t maxColumns = 50;
  int32_t maxRows = 100;
  double layoutValue = 15.2;
  double rowGap = 3.0;
  int32_t rowCount = 1;
  std::vector<int32_t> rowLengths;
  std::vector<double> rowPositions;
  double fixedPatchHeight = 15.0;
};

// Strips of the black-backed instruments start on black and end on yellow.
template <class W>
class BlackYellowStrips : public MeasureInstrument<W> {
 public:
  using Color = typename W::Color;
  using MeasureInstrument<W>::MeasureInstrument;
  Color stripStartColor(int32_t, int32_t) override { return blackColor<W>(); }
  Color stripEndColor(int32_t, int32_t) override { return yellowColor<W>(); }
};

template <class W>
class EyeOne : public BlackYellowStrips<W> {
 public:
  using BlackYellowStrips<W>::BlackYellowStrips;
};

template <class W>
class EyeOnePro2 : public EyeOne<W> {
 public:
  using EyeOne<W>::EyeOne;
};

template <class W>
class EyeOneRev1 : public EyeOne<W> {
 public:
  using EyeOne<W>::EyeOne;
};

template <class W>
class EyeOneV : public BlackYellowStrips<W> {
 public:
  using BlackYellowStrips<W>::BlackYellowStrips;
};

template <class W>
class HpZ : public MeasureInstrument<W> {
 public:
  using MeasureInstrument<W>::MeasureInstrument;
  double marginFactors[3] = {1.5, 0.008, 3.0};
  double patchSize = 15.0;
  double layoutValue = 4.0;
  int32_t maxColumns = 60;
};

template <class W>
class ICColor : public MeasureInstrument<W> {
 public:
  using MeasureInstrument<W>::MeasureInstrument;
  double frameWidths[4] = {5.0, 7.0, 5.0, 1.5};
};

template <class W>
class ISis : public MeasureInstrument<W> {
 public:
  using MeasureInstrument<W>::MeasureInstrument;
  int32_t frameWidths[5] = {6, 6, 5, 3, 5};
};

template <class W>
class Io : public MeasureInstrument<W> {
 public:
  using MeasureInstrument<W>::MeasureInstrument;
};

template <class W>
class KM_FDx : public BlackYellowStrips<W> {
 public:
  using BlackYellowStrips<W>::BlackYellowStrips;
};

template <class W>
class SpectroLFP_R : public MeasureInstrument<W> {
 public:
  using MeasureInstrument<W>::MeasureInstrument;
  int32_t frameWidths[2] = {3, 3};
};

template <class W>
class SpectroPad : public MeasureInstrument<W> {
 public:
  using MeasureInstrument<W>::MeasureInstrument;
  int32_t frameWidths[2] = {3, 3};
};

template <class W>
class SpectroScan : public MeasureInstrument<W> {
 public:
  using MeasureInstrument<W>::MeasureInstrument;
};

template <class W>
class SpyderPrint : public BlackYellowStrips<W> {
 public:
  using BlackYellowStrips<W>::BlackYellowStrips;
};

template <class W>
class WarmUpPage : public MeasureInstrument<W> {
 public:
  using MeasureInstrument<W>::MeasureInstrument;
};

// Identifier and display name of the chart's instrument, in stored order.
struct InstrumentName {
  int32_t id;
  const char* name;
};
extern const InstrumentName kInstrumentNames[30];
// Display name of an identifier, or null when the table does not hold it.
const char* instrumentDisplayName(int32_t id);
