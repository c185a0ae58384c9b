// PDF options and the PPD file and settings of a configuration.
#include "ttessalinconfig/Accessor.h"
#include "ttessalinconfig/TTessalinConfig.h"

#include <cstdio>
#include <cstring>

using namespace ttc;

namespace {

// Exactly one of the two PDF output types, with regard to case.
bool isPdf(const TConfig& c)
{
    return c.outputType && (*c.outputType == type::kPdfScreened || *c.outputType == type::kPdfUnscreened);
}

} // namespace

extern "C" {

int TTESSALIN_Config_Get_PDFSpecificOptions(const char* config, int* openRequired, char* openPassword,
                                            int* permissionRequired, char* permissionPassword, int* printingAllowed,
                                            int* changeAllowed)
{
    put(openRequired, 0);
    putText(openPassword, std::string());
    put(permissionRequired, 0);
    putText(permissionPassword, std::string());
    put(printingAllowed, 0);
    put(changeAllowed, 0);
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        if (!isPdf(c))
            return kOk;
        put(openRequired, c.pdfOpenRequired);
        putText(openPassword, c.pdfOpenPassword.value);
        put(permissionRequired, c.pdfPermissionRequired);
        putText(permissionPassword, c.pdfPermissionPassword.value);
        put(printingAllowed, c.pdfPrintingAllowed);
        put(changeAllowed, c.pdfChangeAllowed);
        return kOk;
    };
    return withConfig(config, Rule{"Exception occurred while getting the PDF Options for configuration %s \n"}, a);
}

int TTESSALIN_Config_Set_PDFSpecificOptions(const char* config, int openRequired, const char* openPassword,
                                            int permissionRequired, const char* permissionPassword, int printingAllowed,
                                            int changeAllowed)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        c.pdfOpenRequired = openRequired;
        c.changed = 1;
        c.Set_PDFOpenPassword(openPassword);
        c.pdfPermissionRequired = permissionRequired;
        c.Set_PDFPermissionPassword(permissionPassword);
        c.pdfPrintingAllowed = printingAllowed;
        c.pdfChangeAllowed = changeAllowed;
        return kOk;
    };
    a.press = refusePress;
    return withConfig(config, Rule{"Exception occurred while setting PDF options for configuration %s.\n"}, a);
}

int TTESSALIN_Config_Get_PDFVersion(const char* config, char* version)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        putText(version, isPdf(c) ? c.pdfVersion : Text());
        return kOk;
    };
    a.serverDefault = [&] { putText(version, std::string()); };
    a.pressDefault = a.serverDefault;
    return withConfig(config,
                      Rule{"Exception occurred while getting the PDF Version for configuration %s \n", NoServer::Ask,
                           PressRule::DefaultFirst},
                      a);
}

int TTESSALIN_Config_Set_PDFVersion(const char* config, const char* version)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        c.Set_PDFVersion(version);
        return kOk;
    };
    a.press = refusePress;
    return withConfig(config, Rule{"Exception occurred while setting PDF version for configuration %s.\n"}, a);
}

int TTESSALIN_Config_Get_PPDFileSpec(const char* config, char* fileSpec)
{
    auto fill = [&](const std::string& text) {
        // The rest of the 256 bytes is zero, as the file specification is
        // handed on as a fixed field.
        if (fileSpec) {
            copyPadded(fileSpec, static_cast<int>(kShortTextSize), text);
            fileSpec[kShortTextSize - 1] = '\0';
        }
    };
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        if (!c.ppdFileSpec)
            return kError;
        fill(*c.ppdFileSpec);
        return kOk;
    };
    a.serverDefault = [&] { fill(std::string()); };
    a.pressDefault = a.serverDefault;
    return withConfig(config,
                      Rule{"Exception occurred while getting PPD filespec of configuration %s \n", NoServer::Ask,
                           PressRule::DefaultFirst},
                      a);
}

int TTESSALIN_Config_Set_PPDFileSpec(const char* config, const char* fileSpec)
{
    Answers a;
    a.local = [&](TConfig& c, int index) -> int {
        TConfig copy = c;
        copy.Set_PPDFileSpec(fileSpec);
        storeCopy(index, copy);
        return kOk;
    };
    a.press = refusePress;
    return withConfig(config, Rule{"Exception occurred while setting the PPD filespec for configuration %s \n"}, a);
}

int TTESSALIN_Config_Get_Nr_PPDSettingsKeys(const char* config, int* count)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        put(count, c.ppdSettings.count());
        return kOk;
    };
    a.serverDefault = [&] { put(count, 0); };
    a.pressDefault = a.serverDefault;
    return withConfig(config,
                      Rule{"Exception occurred while getting the number of PPDSetting keys for configuration %s \n",
                           NoServer::Ask, PressRule::DefaultFirst},
                      a);
}

int TTESSALIN_Config_Get_PPDSettings(const char* config, char** list, int length)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        if (!list) {
            std::fputs("Error : PPD setting is not allocated\n", stdout);
            return kError;
        }
        try {
            // Each entry is cut to length - 1 bytes, zero-filled and terminated.
            int i = 0;
            for (const auto& [key, value] : c.ppdSettings.pairs()) {
                if (length < 1)
                    break;
                for (const Text* text : {&key, &value}) {
                    char* entry = list[i++];
                    if (!entry)
                        continue;
                    copyPadded(entry, length, text->value_or(std::string()));
                    entry[length - 1] = '\0';
                }
            }
        } catch (...) {
            std::fputs("Unhandled exception when setting new value for PPD Settings\n", stdout);
            return kError;
        }
        return kOk;
    };
    return withConfig(config, Rule{"Exception occurred while getting the PPDSetting keys for configuration %s \n"}, a);
}

int TTESSALIN_Config_Set_PPDSettings(const char* config, int count, const char** list)
{
    Answers a;
    a.local = [&](TConfig& c, int index) -> int {
        TConfig copy = c;
        copy.Set_PPDSettings(count, list);
        storeCopy(index, copy);
        return kOk;
    };
    a.press = refusePress;
    return withConfig(config, Rule{"Exception occurred while setting the PPD filespec for configuration %s \n"}, a);
}

} // extern "C"
