// CreateRirArevi: the colour mode picks the writer, the identifier the class.
#include <atomic>
#include <memory>
#include <type_traits>

#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/layout/InstrumentClasses.h"
#include "RirAreviLib/frontend/RirArevi.h"

const InstrumentName kInstrumentNames[30] = {
    {2, "DTP41"},         {11, "EyeOne"},      {22, "EyeOnePro2"},   {13, "HaldenEye"},  {14, "iCColor"},
    {15, "QM-70"},        {21, "QM-90"},       {16, "DTP20"},        {17, "DTP70"},      {19, "DTP45"},
    {20, "EyeOne_LowRes"}, {25, "IO"},         {23, "IOPro2"},       {26, "iSis"},       {27, "iSisUV"},
    {37, "iSis 2 NET"},   {28, "SpectroLFP"},  {29, "SpectroLFP"},   {34, "SpectroPad"}, {31, "SpectroSwing"},
    {32, "SpectroSwing"}, {33, "SpectroLFP"},  {40, "HPZ_UVCut"},    {41, "HPZ"},        {45, "Epson"},
    {47, "EpsonILS30"},   {46, "Canon"},       {5, "SpectroScan"},   {35, "KM FD-5BT"},  {36, "Spyder Print"},
};

const char* instrumentDisplayName(int32_t id) {
  for (const auto& e : kInstrumentNames)
    if (e.id == id) return e.name;
  return nullptr;
}

namespace {

std::atomic<InstrumentFactoryOverride> gFactoryOverride{nullptr};

template <class W>
MeasureInstrument<W>* makeInstrument(int32_t id, const std::string& name) {
  switch (id) {
    case 2: return new Dtp41<W>(name);
    case 19: return new Dtp45<W>(name);
    case 5: return new SpectroScan<W>(name);
    case 11: case 13: case 15: return new EyeOneRev1<W>(name);
    case 21: case 22: return new EyeOnePro2<W>(name);
    case 20: return new EyeOneV<W>(name);
    case 14: return new ICColor<W>(name);
    case 16: return new Dtp20<W>(name);
    case 17: return new Dtp70<W>(name);
    case 23: case 25: return new Io<W>(name);
    case 26: case 27: case 37: return new ISis<W>(name);
    case 28: case 31: case 32: case 33: return new SpectroLFP_R<W>(name);
    case 34: return new SpectroPad<W>(name);
    case 35: return new KM_FDx<W>(name);
    case 36: return new SpyderPrint<W>(name);
    case 40: case 41: return new HpZ<W>(name);
    case 45: return new Epson<W>(name);
    case 46: return new Canon<W>(name);
    case 47: return new EpsonILS30<W>(name);
    default:
      if constexpr (std::is_same_v<W, WriteCMYKO>) return nullptr;
      else return new WarmUpPage<W>(name);
  }
}

}  // namespace

void setInstrumentFactoryOverride(InstrumentFactoryOverride factory) { gFactoryOverride = factory; }

void CreateRirArevi(int32_t instrumentId, const char* name, ChartHandle chart, int32_t colorMode) {
  if (!chart) return;
  *chart = nullptr;
  try {
    const std::string text = name ? name : "";
    if (!isChartColorMode(colorMode)) return;
    if (auto f = gFactoryOverride.load()) {
      if (ChartInstrument* made = f(instrumentId, text.c_str(), colorMode)) {
        *chart = made;
        return;
      }
    }
    withWriterForMode(colorMode, [&](auto w) {
      using W = decltype(w);
      *chart = makeInstrument<W>(instrumentId, text);
    });
  } catch (...) {
    *chart = nullptr;
    traceMessage("RirArevi/CreateRirArevi: %s", 0, 0, GetColorCtrlErrorText(eInvalidCreateRirArevi));
  }
}
