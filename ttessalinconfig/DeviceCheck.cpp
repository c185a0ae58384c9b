// The output-device check: can this computer reach a configuration's
// printer, PPD file, output folder and RIP TIFF folder?
#include "ttessalinconfig/ConfigLibrary.h"
#include "ttessalinconfig/TTessalinConfig.h"

#include "Imported/devprinter/DevPrinter.h"
#include "Imported/WideFileShared/RegularFile.h"
#include "Imported/ppdreader/PpdReader.h"
#include "vynconnect/VynConnect.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <unistd.h>

namespace ttc {

namespace {

struct Facts
{
    std::string outputType;
    std::string outputTo;
    std::string prooferName;
    Text ppdFileSpec;
    std::string path;
    std::string ripTiffPath;
};

// What the check reads of a configuration; proof-server and press
// configurations answer as their getters do (output type "E Printer" and
// destination "DEVICE" for a workflow; an empty output type for a press).
int facts(const char* name, Facts& f)
{
    Found found;
    if (const int r = lookup(name, found); r != 0)
        return r;
    if (found.kind == Kind::Server) {
        f.outputType = type::kEPrinter;
        f.outputTo = "DEVICE";
        return 0;
    }
    if (found.kind == Kind::Press)
        return 0;
    const TConfig& c = state().list->configs[static_cast<std::size_t>(found.index)];
    f.outputType = c.outputType.value_or(std::string());
    f.outputTo = TConfig::Output_To_Text(c.outputTo);
    f.prooferName = c.prooferName.value_or(std::string());
    f.ppdFileSpec = c.ppdFileSpec;
    f.path = (c.outputTo == 0 && c.outputPath) ? *c.outputPath : temporaryFolder();
    f.ripTiffPath = c.ripTiffPath.value_or(std::string());
    return 0;
}

int printerCheck(const std::string& printer)
{
    if (equalsCi(printer, "Not Specified"))
        return 0;
    int count = 0;
    char** names = Prntr_GetInstalledPrinters(&count, 6);
    bool installed = false;
    for (int i = 0; i < count; ++i)
        installed = installed || equalsCi(names[i], printer);
    Prntr_FreePrinterList(names, count);
    if (!installed) {
        std::printf("+--  The printer '%s' is not installed on the system\n", printer.c_str());
        return kNoPrinter;
    }
    PRNTR_INFO info{};
    if (!Prntr_GetPrinterInfo(printer.c_str(), &info)) {
        std::printf("+--  Error while getting info of printer %s\n", printer.c_str());
        return kNotInstalled;
    }
    if (info.shareName[0] == '\0') {
        std::printf("+--  The printer %s has no sharename, proofing to this printer will not be succesful\n",
                    info.printerName);
        return kNoShare;
    }
    return 0;
}

int checkOutputDevice(const char* config)
{
    Facts f;
    if (const int r = facts(config, f); r != 0)
        return r;
    bool printer = false, ppd = false, folder = false, ripFolder = false;
    const std::string& t = f.outputType;
    if (equalsCi(t, type::kRtl) || equalsCi(t, type::kGdi))
        printer = true;
    if (equalsCi(t, type::kEPrinter) && serverNameOrNull() && VynConnect_getWorkflowID(config, serverNameOrNull()) < 0)
        printer = true;
    if (equalsCi(t, type::kTiffScreened) || equalsCi(t, type::kTiffUnscreened)) {
        printer = false;
        folder = true;
    }
    if (equalsCi(t, type::kHpIndigo)) {
        printer = false;
        folder = ripFolder = true;
    }
    if (equalsCi(t, type::kPsScreened) || equalsCi(t, type::kPsUnscreened)) {
        const bool device = f.outputTo == "DEVICE";
        printer = device;
        ppd = !device;
    }
    if (equalsCi(t, type::kLumistrand))
        printer = false;
    if (equalsCi(t, type::kPdfScreened) || equalsCi(t, type::kPdfUnscreened)) {
        printer = false;
        folder = true;
    }
    if (printer)
        if (const int r = printerCheck(f.prooferName); r != 0)
            return r;
    if (ppd) {
        if (!f.ppdFileSpec)
            return kError;
        std::string unread;
        if (WideFile::CheckRegularFile(*f.ppdFileSpec, std::numeric_limits<std::uint64_t>::max(), unread)
            == WideFile::RegularFileRead::Missing) {
            std::printf("+--  Error : Cannot find PPD file  %s\n", f.ppdFileSpec->c_str());
            return kNoPpd;
        }
        // A file that is there but no usable PPD serves no better.
        std::string why;
        if (!ppd::read(*f.ppdFileSpec, &why)) {
            std::printf("+--  Error : The PPD file %s cannot be used: %s\n", f.ppdFileSpec->c_str(), why.c_str());
            return kNoPpd;
        }
    }
    if (folder) {
        if (f.path.empty())
            return kNoDir;
        if (::access(f.path.c_str(), F_OK) != 0) {
            std::printf("+--  Error : The output path does not exist:  %s\n", f.path.c_str());
            return kNoDir;
        }
    }
    if (ripFolder) {
        if (f.ripTiffPath.empty())
            return kNoDir;
        if (::access(f.ripTiffPath.c_str(), F_OK) != 0) {
            std::printf("+--  Error : The Rip Tiff path does not exist:  %s\n", f.ripTiffPath.c_str());
            return kNoDir;
        }
    }
    return 0;
}

} // namespace

} // namespace ttc

using namespace ttc;

extern "C" {

int TTESSALIN_Config_Check_Output_Device(const char* config)
{
    return guarded("Exception occurred while checking the output device of the configuration %s.\n", config,
                   [&] { return checkOutputDevice(config); });
}

int TTESSALIN_Config_Check_Validity_Configuration(const char* config)
{
    return guarded("Exception occurred while checking the validity of the configuration %s.\n", config, [&] {
        if (!state().list)
            return static_cast<int>(kNotInitialised);
        const int r = checkOutputDevice(config);
        if (r != 0)
            std::printf("Tessalin Error : Output Device check failed for the configuration %s\n", config ? config : "");
        return r;
    });
}

} // extern "C"
