// Driver information from the printer registry.
#include "Imported/printer_query_gdi/PrinterQuery.h"
#include "Imported/devprinter/DevPrinter.h"

#include <cstring>

int Get_Driver_Info(const char* printer, char* driverName, int* version, int* settingsSize)
{
    // A null name becomes an empty result here, so the test below treats it like an unknown
    // printer.
    const auto p = printer ? devprinter::findPrinter(printer) : std::nullopt;
    // The output pointers are checked before the first is written, so a refused call leaves the
    // caller's values as they were.
    if (!p || !driverName || !version || !settingsSize)
        return -1;
    devprinter::copyText(driverName, 350, p->driver);
    *version = p->driverVersion;
    *settingsSize = static_cast<int>(devprinter::kDevModeBytes);
    return 0;
}

int Get_Driver_Devmode(const char* printer, unsigned char* devmode)
{
    const auto p = printer ? devprinter::findPrinter(printer) : std::nullopt;
    if (!p || !devmode)
        return -1;
    const auto block = devprinter::devMode(*p);
    std::memcpy(devmode, block.data(), block.size());
    return 0;
}

int PRINTERINFOGDI_Get_Imageable_Area(const char* printer, const char*, int, double* width, double* height)
{
    const auto p = printer ? devprinter::findPrinter(printer) : std::nullopt;
    // A width or height of zero or less counts as no area: 210 by 0 gives -1 and leaves both
    // outputs unwritten.
    if (!p || !width || !height || p->imageableWidth <= 0 || p->imageableHeight <= 0)
        return -1;
    *width = p->imageableWidth;
    *height = p->imageableHeight;
    return 0;
}
