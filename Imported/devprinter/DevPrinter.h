// The installed printers of this machine, as the Windows printer library
// reports them. Linux has no such registry: it is an INI file,
// ZQ_PRINTER_REGISTRY, else <platform state root>/printers.ini, with one
// section per printer:
//   [Proofer 1]
//   share = PROOF1          (empty or missing: not shared)
//   server = host           (empty: a local printer)
//   driver = Driver name
//   driverversion = 3
//   ppd = /path/file.ppd
//   copies = 1, scale = 100, color = 2, duplex = 1   (DEVMODE fields)
//   imageable = 200 x 287   (printable width x height, millimetres)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Enumeration flags of Prntr_GetInstalledPrinters.
enum : int {
    PRNTR_ENUM_LOCAL = 2,
    PRNTR_ENUM_CONNECTIONS = 4
};

struct PRNTR_INFO
{
    char printerName[256];
    char shareName[256];
    char serverName[256];
    char driverName[256];
    char ppdFile[1024];
};

// The installed printers: local ones (flag 2) and connections to other
// servers (flag 4). An allocated array of allocated names (release with
// Prntr_FreePrinterList); null with count 0 when there are none.
char** Prntr_GetInstalledPrinters(int* count, int flags);
void Prntr_FreePrinterList(char** names, int count);
// Fills info for the printer of that name (compared without regard to
// case); non-zero on success.
int Prntr_GetPrinterInfo(const char* name, PRNTR_INFO* info);

// Hands a file to a printer queue ("\\server\share"): Linux has no such
// spooler, so the file is copied into the queue's folder below the spool
// folder (ZQ_PRINTER_SPOOL, else <platform state root>/spool), named
// "<queue>" with "\" as "_", under a name of its own, and a line says so.
// Non-zero on success.
int Prntr_PrintFile(const char* file, const char* queue, const char* documentName);

namespace devprinter {

constexpr std::size_t kDevModeBytes = 156; // the ANSI DEVMODE record
struct Printer
{
    std::string name, share, server, driver, ppd;
    int driverVersion = 0;
    int copies = 1, scale = 100, color = 2, duplex = 1;
    double imageableWidth = 0, imageableHeight = 0; // millimetres, 0 when unknown
};
std::vector<Printer> installedPrinters();
std::optional<Printer> findPrinter(const std::string& name);
// The printer's settings as a DEVMODE record: device name, size and the
// fields above at their offsets (scale 52, copies 54, colour 60, duplex 62).
std::vector<std::uint8_t> devMode(const Printer& printer);
// Copies text into out (size bytes), cut and terminated.
void copyText(char* out, std::size_t size, const std::string& text);

} // namespace devprinter
