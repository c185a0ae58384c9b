// The library frame: initialisation in every flavour with its count, the
// proof-server connection, the end that writes a changed list, errors and
// type strings, and the configuration lookup.
#include "ttessalinconfig/ConfigLibrary.h"
#include "ttessalinconfig/TTessalinConfig.h"

#include "Imported/CommonDefsShared/FileSpec.h"
#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/HueDfeLinkShared/DfeLink.h"
#include "vynconnect/VynConnect.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace ttc {

LibraryState& state()
{
    static LibraryState s;
    return s;
}

void printWithNames(const char* message, const char* first, const char* second)
{
    std::string line = message ? message : "";
    std::size_t from = 0;
    for (const char* text : {first, second}) {
        const std::size_t at = line.find("%s", from);
        if (at == std::string::npos)
            break;
        const std::string value = text ? text : "";
        line.replace(at, 2, value);
        from = at + value.size();
    }
    std::fputs(line.c_str(), stdout);
}

const char* serverNameOrNull() { return state().serverName ? state().serverName->c_str() : nullptr; }

int lookup(const char* name, Found& found, bool askWithoutServer)
{
    LibraryState& s = state();
    if (!s.list)
        return kNotInitialised;
    const int index = s.list->Index_Of(name);
    if (index >= 0) {
        found = Found{Kind::Local, index, -1, -1};
        return kOk;
    }
    const int flavour = s.list->flavour;
    if (flavour == -1 || flavour == 0) {
        if (!s.serverName && !askWithoutServer)
            return kNotFound;
        if (name && VynConnect_getWorkflowID(name, serverNameOrNull()) >= 0) {
            found = Found{Kind::Server, -1, -1, -1};
            return kOk;
        }
        return kNotFound;
    }
    if (flavour == 3) {
        Found press{Kind::Press, -1, -1, -1};
        if (name && CMSDFE_GetPressIdAndCMSID(s.pressHandle, name, &press.pressId, &press.cmsId) == 0) {
            found = press;
            return kOk;
        }
    }
    return kNotFound;
}

namespace {

// The proof-server host: "\\host\..." of the path or the configuration
// folder, else this computer.
std::string proofServerHost(const char* path)
{
    std::string text = path ? std::string(path) : lognamOr("ZQ_TESSALIN_CONFIGURATION");
    if (text.size() > 1023)
        text.resize(1023);
    const auto pos = text.find("\\\\");
    if (pos != std::string::npos) {
        const auto start = pos + 2;
        const auto end = text.find('\\', start);
        return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    return computerName();
}

void dropConnections(LibraryState& s)
{
    if (s.list && (s.list->flavour == -1 || s.list->flavour == 0) && s.serverName) {
        VynConnect_end(s.serverName->c_str());
        s.serverName.reset();
    }
    if (s.list && s.list->flavour == 3 && s.pressHandle)
        CMSDFE_End(s.pressHandle);
    s.pressHandle = nullptr;
}

} // namespace

int initialise(int flavour, const char* path, int refresh, int connect)
{
    LibraryState& s = state();
    int keptCount = 0;
    if (s.initCount > 0) {
        if (refresh == 0 && (!s.list || s.list->flavour == flavour)) {
            if (connect == 0 || s.serverName) {
                ++s.initCount;
                return kOk;
            }
            keptCount = s.initCount;
        } else {
            if (s.list && (s.list->flavour == -1 || s.list->flavour == 0) && connect != 0 && s.serverName) {
                VynConnect_end(s.serverName->c_str());
                s.serverName.reset();
            }
            if (s.list && s.list->flavour == 3 && s.pressHandle)
                CMSDFE_End(s.pressHandle);
            s.pressHandle = nullptr;
            keptCount = s.initCount;
            s.initCount = 0;
            s.list.reset();
        }
    }
    if (connect != 0 && !s.serverName)
        s.serverName = std::make_unique<std::string>();
    if (flavour == -1 || flavour == 0) {
        const std::string host = proofServerHost(path);
        if (s.serverName) {
            *s.serverName = host.substr(0, 511);
            if (connect != 0)
                VynConnect_initSecure(s.serverName->c_str(), flavour);
        }
    }
    if (flavour == 3) {
        if (s.pressHandle)
            CMSDFE_End(s.pressHandle);
        s.pressHandle = CMSDFE_Init(path ? path : "");
    }
    s.list = std::make_unique<TConfig_Array>(flavour, path, true);
    if (s.list->error != kListOk) {
        const int e = s.list->error;
        s.list.reset();
        return e == kReadFailed ? kCorrupt : e == kIncompatibleFlavour ? kFlavour : kFileNotFound;
    }
    if (flavour == 3 && !s.pressHandle)
        return kFileNotFound;
    s.initCount = keptCount + 1;
    return kOk;
}

int end()
{
    LibraryState& s = state();
    if (s.initCount == 0)
        return kOk;
    if (s.list && s.list->flavour != 2 && s.list->flavour != 3 && s.list->Is_Changed()) {
        if (s.list->Write_File() != 0)
            std::fputs("Could not write tessalin configuration file\n", stdout);
    }
    if (--s.initCount > 0)
        return kOk;
    dropConnections(s);
    s.list.reset();
    return kOk;
}

namespace {

char* duplicate(const std::string& text) { return ::strdup(text.c_str()); }

const char* errorText(int code)
{
    switch (code) {
    case 0: return "No Errors";
    case -1: return "Configuration file not found";
    case -2: return "Configuration file is corrupt";
    case -4: return "No Shared Printer available for the configuration";
    case -5: return "No Output directory exist for the configuration";
    case -6: return "No PPD available for the configuration";
    case -7: return "Configurations are not initialized";
    case -8: return "An unknown exception is occured";
    case -9: return "Specified configuration not found";
    case -10: return "An error occured";
    case -11: return "An error occured while allocating memory";
    case -12: return "An error occured while dealing with driver settings";
    case -13: return "An error occured while dealing with Lumistrand options";
    case -14: return "Specified Printer in the configuration can not be accessed";
    case -15: return "Printer specified in the configuration is not installed";
    case -16: return "No Connection to the Proofer server could be established";
    case -17: return "No output device is connected to the workflow on the Proof server";
    case -18: return "An incompatible flavour error occured";
    default: return "An Unknown error number!!!";
    }
}

} // namespace

} // namespace ttc

using namespace ttc;

extern "C" {

const int TTESSALIN_CONFIG_OK = 0;
const int TTESSALIN_CONFIG_ERROR_NO_DIR = -5;
const int TTESSALIN_CONFIG_ERROR_INVALID_PPD = -6;
const int TTESSALIN_CONFIG_ERROR_NO_PRINTER = -14;

const char* const TTESSALIN_CONFIG_RTL_TYPE = "RTL file";
const char* const TTESSALIN_CONFIG_TIFF_SCREENED_TYPE = "Tiff (Screened)";
const char* const TTESSALIN_CONFIG_TIFF_UNSCREENED_TYPE = "Tiff (Unscreened)";
const char* const TTESSALIN_CONFIG_PS_SCREENED_TYPE = "PS (Screened)";
const char* const TTESSALIN_CONFIG_PS_UNSCREENED_TYPE = "PS (Unscreened)";
const char* const TTESSALIN_CONFIG_LUMISTRAND_TYPE = "LUMISTRAND output";
const char* const TTESSALIN_CONFIG_GDI_TYPE = "Windows Printer";
const char* const TTESSALIN_CONFIG_HPINDIGO_TYPE = "HP Indigo";
const char* const TTESSALIN_CONFIG_PDF_SCREENED_TYPE = "PDF (Screened)";
const char* const TTESSALIN_CONFIG_PDF_UNSCREENED_TYPE = "PDF (Unscreened)";

const char* const TTESSALIN_CONFIG_RTL_PROOFERTYPE_HP3500CP = "HP 3500CP";
const char* const TTESSALIN_CONFIG_RTL_PROOFERTYPE_HP2500CP = "HP 2500CP";
const char* const TTESSALIN_CONFIG_RTL_PROOFERTYPE_MUTOH = "MUTOH";
const char* const TTESSALIN_CONFIG_RTL_PROOFERTYPE_HP5000 = "HP 5000";
const char* const TTESSALIN_CONFIG_RTL_PROOFERTYPE_HP5500 = "HP 5500";
const char* const TTESSALIN_CONFIG_RTL_PROOFERTYPE_SPINJET = "SpinJet";
const char* const TTESSALIN_CONFIG_RTL_PROOFERTYPE_COLRPROGA = "HP ColorPro GA";
const char* const TTESSALIN_CONFIG_RTL_PROOFERTYPE_HP800 = "HP 800";

int TTESSALIN_Config_Init_Flavour_Refresh_Connect(int flavour, const char* path, int refresh, int connect)
{
    return guarded("Exception occurred while initialising the configurations%s.\n", "",
                   [&] { return initialise(flavour, path, refresh, connect); });
}

int TTESSALIN_Config_Init(void) { return TTESSALIN_Config_Init_Flavour_Refresh_Connect(-1, nullptr, 0, 1); }
int TTESSALIN_Config_Init_NoConnect(void) { return TTESSALIN_Config_Init_Flavour_Refresh_Connect(-1, nullptr, 0, 0); }
int TTESSALIN_Config_Init_Path(const char* path)
{
    return TTESSALIN_Config_Init_Flavour_Refresh_Connect(-1, path, 0, 1);
}
int TTESSALIN_Config_Init_Refresh(const char* path, int refresh)
{
    return TTESSALIN_Config_Init_Flavour_Refresh_Connect(-1, path, refresh, 1);
}
int TTESSALIN_Config_Init_Flavour(int flavour)
{
    return TTESSALIN_Config_Init_Flavour_Refresh_Connect(flavour, nullptr, 0, 1);
}
int TTESSALIN_Config_Init_Flavour_Path(int flavour, const char* path)
{
    return TTESSALIN_Config_Init_Flavour_Refresh_Connect(flavour, path, 0, 1);
}
int TTESSALIN_Config_Init_Flavour_Refresh(int flavour, const char* path, int refresh)
{
    return TTESSALIN_Config_Init_Flavour_Refresh_Connect(flavour, path, refresh, 1);
}

int TTESSALIN_Init_Empty_Config(void)
{
    return guarded("Exception occurred while initialising the configurations%s.\n", "", [&] {
        LibraryState& s = state();
        if (s.initCount > 0 || s.list) {
            s.initCount = 0;
            s.list.reset();
        }
        s.list = std::make_unique<TConfig_Array>(0, nullptr, true);
        ++s.initCount;
        if (!s.serverName)
            s.serverName = std::make_unique<std::string>();
        if (s.pressHandle)
            CMSDFE_End(s.pressHandle);
        s.pressHandle = nullptr;
        return 0;
    });
}

int TTESSALIN_Config_End(void)
{
    return guarded("Exception occurred while ending the configurations%s.\n", "", [] { return end(); });
}

char* TTESSALIN_Config_Get_VexaConfigPath(void)
{
    try {
        LibraryState& s = state();
        if (s.list && s.list->filePath && !s.list->filePath->empty())
            return duplicate(s.list->Folder());
        const std::string file = lognamOr("ZQ_Tessalin_Config_File");
        if (!file.empty())
            return duplicate(fparse(file.c_str(), "nod dev dir"));
        const auto folder = dataFolder();
        if (!folder) {
            std::fputs("TTESSALIN_Config_Get_VexaConfigPath: Environment var ZQ_DATA_TESSALIN is also not set\n",
                       stdout);
            return nullptr;
        }
        return duplicate(*folder);
    } catch (...) {
        std::fputs("TTESSALIN_Config_Get_VexaConfigPath : can not duplicate configuration path\n", stdout);
        return nullptr;
    }
}

int TTESSALIN_Change_ConfigFile_Spec(const char* fileSpec)
{
    LibraryState& s = state();
    if (!s.list)
        return kNotInitialised;
    return s.list->Set_File_Path(fileSpec) == 0 ? kOk : kNoDir;
}

const char* TTESSALIN_Config_Get_ProoferConfigShare(void)
{
    try {
        LibraryState& s = state();
        s.list = std::make_unique<TConfig_Array>(0, nullptr, true);
        return s.list->filePath ? s.list->filePath->c_str() : nullptr;
    } catch (...) {
        return nullptr;
    }
}

char* TTESSALIN_Get_Config_Error(int code) { return ::strdup(errorText(code)); }

int TTESSALIN_Get_OutputType_Exported_String(int index, char* destination, int length)
{
    static const char* const texts[] = {nullptr,
                                        TTESSALIN_CONFIG_RTL_TYPE,
                                        TTESSALIN_CONFIG_TIFF_SCREENED_TYPE,
                                        TTESSALIN_CONFIG_TIFF_UNSCREENED_TYPE,
                                        TTESSALIN_CONFIG_PS_SCREENED_TYPE,
                                        TTESSALIN_CONFIG_PS_UNSCREENED_TYPE,
                                        TTESSALIN_CONFIG_LUMISTRAND_TYPE,
                                        TTESSALIN_CONFIG_GDI_TYPE,
                                        TTESSALIN_CONFIG_HPINDIGO_TYPE};
    const char* text = (index >= 1 && index <= 8) ? texts[index] : TTESSALIN_CONFIG_RTL_TYPE;
    if (destination && length > 0)
        std::strncpy(destination, text, static_cast<std::size_t>(length));
    return 0;
}

int TTESSALIN_Config_Check_Configuration_Exist(const char* config)
{
    return guarded("Exception occurred while checking existence of the configuration %s.\n", config, [&] {
        Found found;
        return lookup(config, found);
    });
}

} // extern "C"
