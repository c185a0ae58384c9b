#pragma once
// Properties several layers ask of an instrument id.
#include <cstdint>

#include "RirAreviLib/VynChartInterface.h"

// Instruments built into a printer: their pages keep 10 mm clear at two
// edges for the printer and carry no edge marks.
inline bool isPrinterInstrument(int32_t id)
{
    return id == IdHPZUVCut || id == IdHPZ || id == IdEpson || id == IdCanon || id == IdEpsonILS30;
}
