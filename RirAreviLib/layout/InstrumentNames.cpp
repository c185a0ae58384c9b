// The instrument table in its stored order.
#include "RirAreviLib/layout/InstrumentNames.h"

#include "RirAreviLib/VynChartInterface.h"

// Maps instrument identifiers to display names by a linear scan of one constant table. Names may
// repeat: three identifiers give "SpectroLFP" and two "SpectroSwing", so a name can't be turned
// back into one identifier. The header repeats the size 30; with fewer rows the tail would hold id
// 0 and a null name.
const InstrumentName kInstrumentNames[30] = {
    {IdDTP41, "DTP41"},
    {IdEyeOne, "EyeOne"},
    {IdEyeOnePro2, "EyeOnePro2"},
    {IdHaldenEye, "HaldenEye"},
    {IdICColor, "iCColor"},
    {IdQM70, "QM-70"},
    {IdQM90, "QM-90"},
    {IdDTP20, "DTP20"},
    {IdDTP70, "DTP70"},
    {IdDTP45, "DTP45"},
    {IdEyeOneLowRes, "EyeOne_LowRes"},
    {IdIO, "IO"},
    {IdIOPro2, "IOPro2"},
    {IdISis, "iSis"},
    {IdISisUV, "iSisUV"},
    {IdISis2Net, "iSis 2 NET"},
    {IdSpectroLFP, "SpectroLFP"},
    {IdSpectroLFPWarmUp, "SpectroLFP"},
    {IdSpectroPad, "SpectroPad"},
    {IdSpectroSwing, "SpectroSwing"},
    {IdSpectroSwing2, "SpectroSwing"},
    {IdSpectroLFP2, "SpectroLFP"},
    {IdHPZUVCut, "HPZ_UVCut"},
    {IdHPZ, "HPZ"},
    {IdEpson, "Epson"},
    {IdEpsonILS30, "EpsonILS30"},
    {IdCanon, "Canon"},
    {IdSpectroScan, "SpectroScan"},
    {IdKMFD5BT, "KM FD-5BT"},
    {IdSpyderPrint, "Spyder Print"},
};

const char* instrumentDisplayName(int32_t id)
{
    for (const auto& e : kInstrumentNames)
        if (e.id == id)
            return e.name;
    // An unknown id yields null, so callers must test before using the text.
    return nullptr;
}
