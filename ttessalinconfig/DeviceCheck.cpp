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
#include <cstring>
#include <limits>
#include <unistd.h>

namespace ttc {

namespace {

// Every fact is read through the library's own exports, so that
// proof-server and press configurations answer as their getters do.
struct Answer
{
    char text[1024] = {};
    std::string value() const { return std::string(text, strnlen(text, sizeof text)); }
};

int printerCheck(const char* config)
{
    Answer name;
    if (const int r = TTESSALIN_Config_Get_ProoferName(config, name.text); r != 0)
        return r;
    const std::string printer = name.value();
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

int ppdCheck(const char* config)
{
    Answer spec;
    if (const int r = TTESSALIN_Config_Get_PPDFileSpec(config, spec.text); r != 0)
        return r;
    const std::string file = spec.value();
    std::string unread;
    if (WideFile::CheckRegularFile(file, std::numeric_limits<std::uint64_t>::max(), unread)
        == WideFile::RegularFileRead::Missing) {
        std::printf("+--  Error : Cannot find PPD file  %s\n", file.c_str());
        return kNoPpd;
    }
    // A file that is there but no usable PPD serves no better.
    std::string why;
    if (!ppd::read(file, &why)) {
        std::printf("+--  Error : The PPD file %s cannot be used: %s\n", file.c_str(), why.c_str());
        return kNoPpd;
    }
    return 0;
}

// An existing folder from one of the path getters; an empty one fails
// without a message.
int folderCheck(const char* config, int (*getter)(const char*, char*), const char* message)
{
    Answer folder;
    if (const int r = getter(config, folder.text); r != 0)
        return r;
    const std::string path = folder.value();
    if (path.empty())
        return kNoDir;
    if (::access(path.c_str(), F_OK) != 0) {
        printWithNames(message, path.c_str());
        return kNoDir;
    }
    return 0;
}

int checkOutputDevice(const char* config)
{
    Answer type, to;
    if (const int r = TTESSALIN_Config_Get_OutputType(config, type.text); r != 0)
        return r;
    if (const int r = TTESSALIN_Config_Get_OutputTo(config, to.text); r != 0)
        return r;
    bool printer = false, ppd = false, folder = false, ripFolder = false;
    const std::string t = type.value();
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
        const bool device = to.value() == "DEVICE";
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
        if (const int r = printerCheck(config); r != 0)
            return r;
    if (ppd)
        if (const int r = ppdCheck(config); r != 0)
            return r;
    if (folder)
        if (const int r =
                folderCheck(config, &TTESSALIN_Config_Get_Path, "+--  Error : The output path does not exist:  %s\n");
            r != 0)
            return r;
    if (ripFolder)
        if (const int r = folderCheck(config, &TTESSALIN_Config_Get_HPINDIGO_RipTiffPath,
                                      "+--  Error : The Rip Tiff path does not exist:  %s\n");
            r != 0)
            return r;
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
