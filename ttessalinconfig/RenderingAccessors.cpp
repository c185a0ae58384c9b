// Rendering options, colour-management identifiers, and the Windows driver
// settings with the duplex option of a configuration.
#include "ttessalinconfig/Accessor.h"
#include "ttessalinconfig/TTessalinConfig.h"

#include "Imported/HueDfeLinkShared/DfeLink.h"
#include "vynconnect/VynConnect.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace ttc;

namespace {

// Fields of the ANSI DEVMODE block (16-bit, little-endian).
constexpr std::size_t kDmScale = 52;
constexpr std::size_t kDmCopies = 54;
constexpr std::size_t kDmColor = 60;
constexpr std::size_t kDmDuplex = 62;

using Block = std::unique_ptr<void, decltype(&std::free)>;

// A DEVMODE field of a Windows-printer configuration's stored settings.
struct DriverField
{
    int status;
    int value;
};

DriverField driverField(const char* config, std::size_t offset, int noSettings)
{
    char type[TTESSALIN_TEXT_SIZE] = {};
    const int r = TTESSALIN_Config_Get_OutputType(config, type);
    if (r != kOk) {
        std::printf("Error while getting the output type for configuration %s\n", config ? config : "");
        return {r, 0};
    }
    if (!equalsCi(type, type::kGdi)) {
        std::printf("Configuration %s is not a windows printer configuration\n", config ? config : "");
        return {kError, 0};
    }
    void* raw = nullptr;
    int count = 0;
    const int got = TTESSALIN_Config_Get_Driver_Settings(config, &raw, &count);
    Block block(raw, &std::free);
    // A block too short to hold the field is no settings at all.
    if (got != kOk || !raw || count < 0 || static_cast<std::size_t>(count) < offset + 2) {
        std::printf("Error while getting driver settings for configuration %s\n", config ? config : "");
        return {noSettings, 0};
    }
    std::int16_t v = 0;
    const auto* bytes = static_cast<const unsigned char*>(raw);
    v = static_cast<std::int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
    return {kOk, v};
}

} // namespace

extern "C" {

int TTESSALIN_Config_Get_Antialias(const char* config, int* antialias)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        put(antialias, c.antialias);
        return kOk;
    };
    a.serverDefault = [&] { put(antialias, 0); };
    a.server = [&](const char* name, const char* server) -> int {
        int value = 0;
        put(antialias, VynConnect_getAntiAlias(name, &value, server) > 0 ? value : 0);
        return kOk;
    };
    a.pressDefault = a.serverDefault;
    return withConfig(config,
                      Rule{"Exception occurred while getting antialias for configuration %s \n", NoServer::Answer,
                           PressRule::DefaultFirst},
                      a);
}

int TTESSALIN_Config_Get_Antialias_Degree(const char* config, int* degree)
{
    Answers a;
    // The record keeps no degree: its antialias switch answers.
    a.local = [&](TConfig& c, int) -> int {
        put(degree, c.antialias);
        return kOk;
    };
    a.server = [&](const char* name, const char* server) -> int {
        int value = 0;
        put(degree, VynConnect_getAntiAliasDegree(name, &value, server) > 0 ? value : 0);
        return kOk;
    };
    a.pressDefault = [&] { put(degree, 0); };
    return withConfig(config,
                      Rule{"Exception occurred while getting antialias degree for configuration %s \n", NoServer::Ask,
                           PressRule::DefaultFirst},
                      a);
}

int TTESSALIN_Config_Get_Center_Page(const char* config, char* centre)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        put(centre, static_cast<char>(c.centrePage ? 1 : 0));
        return kOk;
    };
    a.serverDefault = [&] { put(centre, char(0)); };
    a.pressDefault = a.serverDefault;
    return withConfig(config,
                      Rule{"Exception occurred while getting center page option of configuration %s \n",
                           NoServer::Answer, PressRule::DefaultFirst},
                      a);
}

int TTESSALIN_Config_Get_CmsID(const char* config, int* cmsId)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        put(cmsId, c.cmsId);
        return kOk;
    };
    a.serverDefault = [&] { put(cmsId, -1); };
    a.press = [&](const Found& press) -> int {
        put(cmsId, press.cmsId);
        return kOk;
    };
    return withConfig(config, Rule{"Exception occurred while getting the ID value %s.\n"}, a);
}

int TTESSALIN_Config_Get_Compression(const char* config, char* text)
{
    return getRecordText(config, text,
                         Rule{"Exception occurred while getting the compression for configuration %s \n",
                              NoServer::Answer, PressRule::DefaultFirst},
                         {&TConfig::compression, nullptr, "LZW"});
}

int TTESSALIN_Config_Get_Encoding(const char* config, char* text)
{
    return getRecordText(config, text,
                         Rule{"Exception occurred while getting the encoding for configuration %s \n", NoServer::Ask,
                              PressRule::DefaultFirst},
                         {&TConfig::encoding});
}

int TTESSALIN_Config_Get_InkLimit(const char* config, char* text)
{
    return getRecordText(config, text, Rule{"Exception occurred while getting the ink limitation for %s.\n"},
                         {&TConfig::inkLimit, nullptr, "", nullptr, [&](const Found& press) -> int {
                              putText(text, CMSDFE_GetInkLimit(state().pressHandle, press.pressId, press.cmsId));
                              return kOk;
                          }});
}

int TTESSALIN_Config_Set_Center_Page(const char* config, char centre)
{
    Answers a;
    a.local = [&](TConfig& c, int index) -> int {
        TConfig copy = c;
        copy.centrePage = centre != 0;
        storeCopy(index, copy);
        return kOk;
    };
    a.press = refusePress;
    return withConfig(config, Rule{"Exception occurred while setting centre page option of configuration %s \n"}, a);
}

int TTESSALIN_Config_Set_CmsID(const char* config, int cmsId)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        c.cmsId = cmsId;
        c.changed = 1;
        return kOk;
    };
    a.press = refusePress;
    return withConfig(config, Rule{"Exception occurred while Setting the ID value for %s.\n"}, a);
}

int TTESSALIN_Config_Set_Compression(const char* config, const char* text)
{
    return setRecordText(config, text, &TConfig::Set_Compression,
                         "Exception occurred while setting the compression for configuration %s \n");
}

int TTESSALIN_Config_Set_Encoding(const char* config, const char* text)
{
    return setRecordText(config, text, &TConfig::Set_Encoding,
                         "Exception occurred while setting the encoding for configuration %s \n");
}

int TTESSALIN_Config_Set_InkLimit(const char* config, const char* text)
{
    return setRecordText(config, text, &TConfig::Set_InkLimit,
                         "Exception occurred while Setting the ink limitation for %s.\n",
                         [](const char*, const char*) -> int { return kFlavour; });
}

int TTESSALIN_Config_Get_DriverName(const char* config, char** driver)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        const TConfig copy = c;
        const int length = copy.driverSettings.Driver_Name_Length();
        if (length < 2) {
            std::fputs("Error occurred in function TTESSALIN_Config_Get_DriverName\n", stdout);
            std::fputs("The drivername is not initialized\n", stdout);
            return kDriverSettings;
        }
        char* text = static_cast<char*>(std::malloc(static_cast<std::size_t>(length) + 1));
        put(driver, text);
        if (!text) {
            std::fputs("Error occurred in function TTESSALIN_Config_Get_DriverName\n", stdout);
            std::printf("Cannot allocate memory to hold the drivername, length %d \n", length + 1);
            return kNoMemory;
        }
        std::memcpy(text, copy.driverSettings.Driver_Name()->c_str(), static_cast<std::size_t>(length) + 1);
        return kOk;
    };
    a.serverDefault = [&] { put(driver, static_cast<char*>(nullptr)); };
    a.pressDefault = a.serverDefault;
    return withConfig(config,
                      Rule{"Exception occurred in function TTESSALIN_Config_Get_DriverName, configuration : %s \n",
                           NoServer::Ask, PressRule::DefaultFirst},
                      a);
}

int TTESSALIN_Config_Get_DriverName_Length(const char* config, int* length)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        const int n = c.driverSettings.Driver_Name_Length();
        put(length, n);
        if (n < 2) {
            std::fputs("Error occurred in function TTESSALIN_Config_Get_DriverName_Length\n", stdout);
            std::fputs("The length of the drivername is an invalid number\n", stdout);
            return kDriverSettings;
        }
        return kOk;
    };
    a.serverDefault = [&] { put(length, 0); };
    a.pressDefault = a.serverDefault;
    return withConfig(
        config,
        Rule{"Exception occurred in function TTESSALIN_Config_Get_DriverName_Length of configuration : %s \n",
             NoServer::Ask, PressRule::DefaultFirst},
        a);
}

int TTESSALIN_Config_Get_Driver_Settings(const char* config, void** settings, int* count)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        const TConfig copy = c;
        const int n = copy.driverSettings.Get_Byte_Count() > 0 ? copy.driverSettings.Get_Byte_Count() : 0;
        put(count, n);
        // At least one byte, so that a record without settings still hands
        // out a buffer the caller frees.
        void* block = std::malloc(n > 0 ? static_cast<std::size_t>(n) : 1);
        put(settings, block);
        if (!block) {
            std::fputs("Error in function TTESSALIN_Config_Get_Driver_Settings\n", stdout);
            std::printf("Error while allocating %d bytes to hold the driver settings \n", n);
            return kNoMemory;
        }
        const auto& stored = copy.driverSettings.Settings();
        if (stored.size() < static_cast<std::size_t>(n) || stored.empty()) {
            if (stored.empty())
                copy.driverSettings.Get_Driver_Settings(static_cast<std::uint8_t*>(block));
            std::fputs("Error in function TTESSALIN_Config_Get_Driver_Settings\n", stdout);
            std::fputs("Error while getting the driver settings\n", stdout);
            return kDriverSettings;
        }
        copy.driverSettings.Get_Driver_Settings(static_cast<std::uint8_t*>(block));
        return kOk;
    };
    a.serverDefault = [&] {
        put(settings, static_cast<void*>(nullptr));
        put(count, 0);
    };
    a.pressDefault = a.serverDefault;
    return withConfig(
        config,
        Rule{"Exception occurred in function TTESSALIN_Config_Get_Driver_Settings of configuration : %s \n",
             NoServer::Ask, PressRule::DefaultFirst},
        a);
}

int TTESSALIN_Config_Get_Driver_Version(const char* config, int* version)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        put(version, c.driverSettings.Get_Driver_Version());
        return kOk;
    };
    a.serverDefault = [&] { put(version, 0); };
    a.pressDefault = a.serverDefault;
    return withConfig(
        config,
        Rule{"Exception occurred in function TTESSALIN_Config_Get_Driver_Version of configuration : %s \n",
             NoServer::Ask, PressRule::DefaultFirst},
        a);
}

int TTESSALIN_Config_Get_Duplex(const char* config, char* duplex, int* mode)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        if (!c.Is_Gdi()) {
            put(duplex, static_cast<char>(c.duplex ? 1 : 0));
            put(mode, c.duplexMode);
            return kOk;
        }
        void* raw = nullptr;
        int count = 0;
        const int got = TTESSALIN_Config_Get_Driver_Settings(config, &raw, &count);
        Block block(raw, &std::free);
        // Settings too short to hold the duplex field are refused like none.
        if (got != kOk || !raw || count < 64) {
            std::printf("Error while getting driver settings for configuration %s\n", config ? config : "");
            return kDriverSettings;
        }
        const auto* bytes = static_cast<const unsigned char*>(raw);
        const auto field = static_cast<std::int16_t>(bytes[kDmDuplex] | (bytes[kDmDuplex + 1] << 8));
        put(duplex, static_cast<char>(field == 1 ? 0 : 1));
        put(mode, field == 1 || field == 3 ? 0 : 1);
        return kOk;
    };
    a.serverDefault = [&] {
        put(duplex, char(0));
        put(mode, 0);
    };
    a.pressDefault = a.serverDefault;
    return withConfig(config,
                      Rule{"Exception occurred while getting duplex option of configuration %s \n", NoServer::Answer,
                           PressRule::DefaultFirst},
                      a);
}

int TTESSALIN_Config_Set_DriverName(const char* config, const char* driver)
{
    Answers a;
    a.local = [&](TConfig& c, int index) -> int {
        TConfig copy = c;
        if (copy.driverSettings.Set_Driver_Name(driver) != 0) {
            std::fputs("Error occurred in function TTESSALIN_Config_Set_DriverName\n", stdout);
            return kDriverSettings;
        }
        return storeCopy(index, copy);
    };
    a.press = refusePress;
    return withConfig(config,
                      Rule{"Exception occurred in function TTESSALIN_Config_Set_DriverName, configuration : %s \n"}, a);
}

int TTESSALIN_Config_Set_Driver_Settings(const char* config, int count, const void* settings)
{
    Answers a;
    a.local = [&](TConfig& c, int index) -> int {
        TConfig copy = c;
        if (copy.driverSettings.Set_Driver_Settings(count, static_cast<const std::uint8_t*>(settings)) != 0) {
            std::fputs("Error in function TTESSALIN_Config_Set_Driver_Settings\n", stdout);
            std::printf("Setting the driver information for configuration %s\n", config);
            return kDriverSettings;
        }
        return storeCopy(index, copy);
    };
    a.press = refusePress;
    return withConfig(
        config, Rule{"Exception occurred in function TTESSALIN_Config_Set_Driver_Settings of configuration : %s \n"},
        a);
}

int TTESSALIN_Config_Set_Driver_Version(const char* config, int version)
{
    Answers a;
    a.local = [&](TConfig& c, int index) -> int {
        TConfig copy = c;
        copy.driverSettings.Set_Driver_Version(version);
        return storeCopy(index, copy);
    };
    a.press = refusePress;
    return withConfig(
        config, Rule{"Exception occurred in function TTESSALIN_Config_Set_Driver_Version of configuration : %s \n"}, a);
}

int TTESSALIN_Config_Set_Duplex(const char* config, char duplex, int mode)
{
    Answers a;
    a.local = [&](TConfig& c, int index) -> int {
        TConfig copy = c;
        copy.Set_Duplex(duplex != 0, mode);
        return storeCopy(index, copy);
    };
    a.press = refusePress;
    return withConfig(config, Rule{"Exception occurred while setting duplex option of configuration %s \n"}, a);
}

int TTESSALIN_Get_Copies_From_Driver_Settings(const char* config)
{
    if (!state().list)
        return kNotInitialised;
    const DriverField f = driverField(config, kDmCopies, kError);
    return f.status == kOk ? f.value : f.status;
}

int TTESSALIN_Get_Greyscale_From_Driver_Settings(const char* config)
{
    if (!state().list)
        return kNotInitialised;
    const DriverField f = driverField(config, kDmColor, kDriverSettings);
    if (f.status == kOk)
        return f.value != 2 ? 1 : 0;
    return f.status == kError || f.status == kDriverSettings ? f.status : kError;
}

double TTESSALIN_Get_Scale_From_Driver_Settings(const char* config)
{
    if (!state().list)
        return kNotInitialised;
    const DriverField f = driverField(config, kDmScale, kDriverSettings);
    return f.status == kOk ? static_cast<double>(f.value) : static_cast<double>(f.status);
}

} // extern "C"
