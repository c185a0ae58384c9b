// Output destination, type, extension, paths and port, and the output flags
// of a configuration.
#include "ttessalinconfig/Accessor.h"
#include "ttessalinconfig/TTessalinConfig.h"

#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/HueDfeLinkShared/DfeLink.h"
#include "Imported/PortFileShared/PortFile.h"
#include "vynconnect/VynConnect.h"

#include <vector>

using namespace ttc;

namespace {

// The press's hot folder in its UNC form: 0, or -10.
int pressHotFolder(const Found& press, char* path)
{
    CMSDFE_PressInfo info;
    if (CMSDFE_GetPressInfo(state().pressHandle, press.pressId, &info) != 0)
        return kError;
    std::vector<char> unc(kTextSize, '\0');
    if (FileNameToUNC(info.hotFolder.c_str(), unc.data(), unc.size()) != 0)
        return kError;
    putText(path, std::string(unc.data()));
    return kOk;
}

std::string proofFolder(const std::string& host)
{
    std::vector<char> path(host.size() + 16);
    std::snprintf(path.data(), path.size(), "\\\\%s\\ProofFolder", host.c_str());
    return path.data();
}

// A flag of the record: the value before the lookup is also the answer for
// workflows and presses; without a value before, a missing server asks.
int getFlag(const char* config, int* value, int TConfig::*field, const char* message, bool answerWithoutServer,
            int before)
{
    auto write = [value](int v) {
        if (value)
            *value = v;
    };
    Rule rule{message, answerWithoutServer ? NoServer::Answer : NoServer::Ask,
              answerWithoutServer ? PressRule::Lookup : PressRule::DefaultFirst};
    Answers a;
    if (answerWithoutServer)
        a.before = [&] { write(before); };
    a.local = [&](TConfig& c, int) -> int {
        write(c.*field);
        return kOk;
    };
    a.serverDefault = [&] { write(before); };
    a.pressDefault = [&] { write(before); };
    return withConfig(config, rule, a);
}

} // namespace

extern "C" {

int TTESSALIN_Config_Get_OutputTo(const char* config, char* text)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        putText(text, std::string(TConfig::Output_To_Text(c.outputTo)));
        return kOk;
    };
    a.serverDefault = [&] { putText(text, std::string("DEVICE")); };
    a.pressDefault = a.serverDefault;
    return withConfig(
        config, Rule{"Exception occurred while getting the Output TO for configuration %s. \n", NoServer::Answer}, a);
}

int TTESSALIN_Config_Get_OutputType(const char* config, char* text)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        putText(text, c.outputType);
        return kOk;
    };
    a.serverDefault = [&] { putText(text, std::string(type::kEPrinter)); };
    a.pressDefault = [&] { putText(text, std::string()); };
    return withConfig(config,
                      Rule{"Exception occurred while getting the Output Type for configuration %s.\n", NoServer::Answer,
                           PressRule::DefaultFirst},
                      a);
}

int TTESSALIN_Config_Get_Outputfile_Extention(const char* config, char* text)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        std::string extension;
        // Without an output type the caller's text stays as it was.
        if (c.outputType && !c.outputType->empty() && c.Get_Extension(extension) == 0)
            putText(text, extension);
        return kOk;
    };
    a.serverDefault = [&] { putText(text, std::string("rpf")); };
    a.pressDefault = [&] { putText(text, std::string("pdf")); };
    return withConfig(
        config,
        Rule{"Exception occurred while getting the Output file extension for configuration %s.\n", NoServer::Answer},
        a);
}

int TTESSALIN_Config_Get_OutputFilePath(const char* config, char* path)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        putText(path, c.outputTo == 1 ? std::string() : c.outputPath.value_or(std::string()));
        return kOk;
    };
    a.serverDefault = [&] { putText(path, std::string()); };
    a.press = [&](const Found& press) -> int { return pressHotFolder(press, path); };
    return withConfig(config, Rule{"Exception occurred while getting the Outputfile Path for configuration %s \n"}, a);
}

int TTESSALIN_Config_Get_Path(const char* config, char* path)
{
    auto withFallback = [&](std::string folder) {
        if (folder.empty())
            folder = lognamOr("TMP");
        putText(path, folder);
    };
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        const bool toFile = c.outputTo == 0 && c.outputPath;
        withFallback(toFile ? *c.outputPath : outputTemporaryFolder());
        return kOk;
    };
    a.serverDefault = [&] {
        const std::string host = lognamOr("COMPUTERNAME");
        withFallback(host.empty() ? outputTemporaryFolder() : proofFolder(host));
    };
    a.server = [&](const char*, const char* server) -> int {
        withFallback(*server ? proofFolder(server) : outputTemporaryFolder());
        return kOk;
    };
    a.press = [&](const Found& press) -> int { return pressHotFolder(press, path); };
    return withConfig(
        config, Rule{"Exception occurred while getting the Outputfile Path for configuration %s \n", NoServer::Answer},
        a);
}

int TTESSALIN_Config_Get_PortID(const char* config, int* port)
{
    auto write = [port](int v) {
        if (port)
            *port = v;
    };
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        write(c.portId);
        return kOk;
    };
    a.serverDefault = [&] { write(0); };
    a.pressDefault = a.serverDefault;
    return withConfig(config,
                      Rule{"Exception occurred while getting port ID for configuration %s \n", NoServer::Ask,
                           PressRule::DefaultFirst},
                      a);
}

int TTESSALIN_Config_Set_OutputFilePath(const char* config, const char* path)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        c.Set_Output_FilePath(path);
        return kOk;
    };
    return withConfig(config,
                      Rule{"Exception occurred while setting the Outputfile Path for configuration %s \n",
                           NoServer::Ask, PressRule::Refuse, ServerRule::Never},
                      a);
}

int TTESSALIN_Config_Set_Output_Settings(const char* config, const char* outputType, const char* outputTo,
                                         const char* outputPath, const char* prooferName, const char* rtlProoferType,
                                         double resolution, const char* compression, int antialias,
                                         int splitSeparations)
{
    Answers a;
    a.local = [&](TConfig& c, int index) -> int {
        TConfig copy = c;
        copy.Set_Output_FilePath(outputPath);
        copy.splitSeparations = splitSeparations;
        copy.changed = 1;
        copy.Set_Proofer_Name(prooferName);
        copy.Set_Compression(compression);
        copy.antialias = antialias;
        copy.resolution = resolution;
        copy.Set_Proofer_Type(rtlProoferType);
        copy.Set_Output_Type(outputType);
        copy.Set_Output_To(outputTo);
        storeCopy(index, copy);
        return kOk;
    };
    a.server = [&](const char* name, const char* server) -> int {
        if (workflowWithoutDevice(name, server) != kOk)
            return kNoDevice;
        if (VynConnect_setProoferName(name, prooferName, server) == 0
            || VynConnect_setAntiAlias(name, antialias, server) == 0
            || VynConnect_setResolution(name, resolution, resolution, server) == 0)
            return kException;
        return kOk;
    };
    a.press = refusePress;
    return withConfig(config, Rule{"Exception occurred while setting the output settings for configuration %s.\n"}, a);
}

int TTESSALIN_Config_Get_Monochrome(const char* config, int* value)
{
    return getFlag(config, value, &TConfig::monochrome,
                   "Exception occurred while getting monochrome mode for configuration %s \n", true, 0);
}

int TTESSALIN_Config_Set_Monochrome(const char* config, int value)
{
    return setRecordInt(config, value, &TConfig::monochrome,
                        "Exception occurred while setting monochrome option for configuration %s \n");
}

int TTESSALIN_Config_Get_SplitPage(const char* config, int* value)
{
    return getFlag(config, value, &TConfig::splitPages,
                   "Exception occurred while getting SplitPage option for configuration %s \n", true, 1);
}

int TTESSALIN_Config_Set_SplitPage(const char* config, int value)
{
    return setRecordInt(config, value, &TConfig::splitPages,
                        "Exception occurred while setting splitpage option for configuration %s \n");
}

int TTESSALIN_Config_Get_Dimlight(const char* config, int* value)
{
    return getFlag(config, value, &TConfig::splitSeparations,
                   "Exception occurred while getting Dimlight option for configuration %s \n", true, 0);
}

int TTESSALIN_Config_Set_Dimlight(const char* config, int value)
{
    return setRecordInt(config, value, &TConfig::splitSeparations,
                        "Exception occurred while setting Dimlight option for configuration %s \n");
}

int TTESSALIN_Config_Get_Tiff_Preview(const char* config, int* value)
{
    return getFlag(config, value, &TConfig::tiffPreview,
                   "Exception occurred while getting the tiff preview value %s.\n", false, 0);
}

int TTESSALIN_Config_Set_Tiff_Preview(const char* config, int value)
{
    return setRecordInt(config, value, &TConfig::tiffPreview,
                        "Exception occurred while Setting the tiff preview value %s.\n");
}

} // extern "C"
