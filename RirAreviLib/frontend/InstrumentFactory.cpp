// CreateRirArevi: the colour mode picks the writer, the identifier the class.
#include <atomic>
#include <memory>
#include <type_traits>

#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/layout/instruments/Canon.h"
#include "RirAreviLib/layout/instruments/Dtp20.h"
#include "RirAreviLib/layout/instruments/Dtp41.h"
#include "RirAreviLib/layout/instruments/Dtp45.h"
#include "RirAreviLib/layout/instruments/Dtp70.h"
#include "RirAreviLib/layout/instruments/Epson.h"
#include "RirAreviLib/layout/instruments/EpsonILS30.h"
#include "RirAreviLib/layout/instruments/EyeOnePro2.h"
#include "RirAreviLib/layout/instruments/EyeOneRev1.h"
#include "RirAreviLib/layout/instruments/EyeOneV.h"
#include "RirAreviLib/layout/instruments/HpZ.h"
#include "RirAreviLib/layout/instruments/ICColor.h"
#include "RirAreviLib/layout/instruments/ISis.h"
#include "RirAreviLib/layout/instruments/Io.h"
#include "RirAreviLib/layout/instruments/KM_FDx.h"
#include "RirAreviLib/layout/instruments/SpectroLFP_R.h"
#include "RirAreviLib/layout/instruments/SpectroPad.h"
#include "RirAreviLib/layout/instruments/SpectroScan.h"
#include "RirAreviLib/layout/instruments/SpyderPrint.h"
#include "RirAreviLib/layout/instruments/WarmUpPage.h"
#include "RirAreviLib/frontend/RirArevi.h"

namespace {

std::atomic<InstrumentFactoryOverride> gFactoryOverride{nullptr};

template <class W>
MeasureInstrument<W>* makeInstrument(int32_t id, const std::string& name)
{
    switch (id) {
    case IdDTP41: return new Dtp41<W>(name);
    case IdDTP45: return new Dtp45<W>(name);
    case IdSpectroScan: return new SpectroScan<W>(name);
    case IdEyeOne:
    case IdHaldenEye:
    case IdQM70: return new EyeOneRev1<W>(name);
    case IdQM90:
    case IdEyeOnePro2: return new EyeOnePro2<W>(name);
    case IdEyeOneLowRes: return new EyeOneV<W>(name);
    case IdICColor: return new ICColor<W>(name);
    case IdDTP20: return new Dtp20<W>(name);
    case IdDTP70: return new Dtp70<W>(name);
    case IdIOPro2:
    case IdIO: return new Io<W>(name);
    case IdISis:
    case IdISisUV:
    case IdISis2Net: return new ISis<W>(name);
    case IdSpectroLFP:
    case IdSpectroSwing:
    case IdSpectroSwing2:
    case IdSpectroLFP2: return new SpectroLFP_R<W>(name);
    case IdSpectroPad: return new SpectroPad<W>(name);
    case IdKMFD5BT: return new KM_FDx<W>(name);
    case IdSpyderPrint: return new SpyderPrint<W>(name);
    case IdHPZUVCut:
    case IdHPZ: return new HpZ<W>(name);
    case IdEpson: return new Epson<W>(name);
    case IdCanon: return new Canon<W>(name);
    case IdEpsonILS30: return new EpsonILS30<W>(name);
    default:
        if constexpr (std::is_same_v<W, WriteCMYKO>)
            return nullptr;
        else
            return new WarmUpPage<W>(name);
    }
}

} // namespace

void setInstrumentFactoryOverride(InstrumentFactoryOverride factory) { gFactoryOverride = factory; }

void CreateRirArevi(int32_t instrumentId, const char* name, ChartHandle chart, int32_t colorMode)
{
    if (!chart)
        return;
    *chart = nullptr;
    try {
        const std::string text = name ? name : "";
        if (!isChartColorMode(colorMode))
            return;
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
