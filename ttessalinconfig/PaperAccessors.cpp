// Paper size, supply and tray; proofer name, proofer profile, RTL proofer
// type and refinement of a configuration.
#include "ttessalinconfig/Accessor.h"
#include "ttessalinconfig/TTessalinConfig.h"

#include "Imported/HueDfeLinkShared/DfeLink.h"
#include "Imported/HueDfeLinkShared/PressInks.h"
#include "vynconnect/VynConnect.h"

#include <cstdlib>
#include <cstring>

using namespace ttc;

namespace {

// A proof-server call that answers through its result: above 0 (or not 0).
std::function<int(const char*, const char*)> serverCall(bool checkDevice,
                                                        std::function<int(const char*, const char*)> call)
{
    return [checkDevice, call](const char* name, const char* server) -> int {
        if (checkDevice && workflowWithoutDevice(name, server) != kOk)
            return kNoDevice;
        return call(name, server);
    };
}

} // namespace

extern "C" {

int TTESSALIN_Config_Get_Paper_Size(const char* config, int* customSize, char** paperFormat, double* height,
                                    double* width, int* unit)
{
    auto deliver = [&](int custom, char* format, double h, double w, int u) {
        put(customSize, custom);
        if (paperFormat)
            *paperFormat = format;
        else
            std::free(format);
        put(height, h);
        put(width, w);
        put(unit, u);
    };
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        const PaperRecord& p = c.paper;
        if (p.Is_Custom_Size())
            deliver(1, nullptr, p.height, p.width, p.unit);
        else
            deliver(0, p.format ? allocatedCopy(*p.format) : nullptr, p.height, p.width, p.unit);
        return kOk;
    };
    a.serverDefault = [&] { deliver(0, allocatedCopy("User Defined"), 0.0, 0.0, 0); };
    a.server = [&](const char* name, const char* server) -> int {
        if (workflowWithoutDevice(name, server) != kOk)
            return kNoDevice;
        ServerText media;
        double w = 0.0, h = 0.0;
        VynConnect_getMediaset(name, media.text, &w, &h, server);
        deliver(0, allocatedCopy("User Defined"), h, w, 0);
        return kOk;
    };
    a.press = [&](const Found& press) -> int {
        CMSDFE_PressInfo info;
        if (CMSDFE_GetPressInfo(state().pressHandle, press.pressId, &info) != 0)
            return kError;
        deliver(0, allocatedCopy("User Defined"), info.maxPrintableHeight, info.maxPrintableWidth, 0);
        return kOk;
    };
    return withConfig(config,
                      Rule{"Exception occurred while getting paper size of configuration %s \n", NoServer::Refuse}, a);
}

int TTESSALIN_Config_Get_Paper_Supply(const char* config, int* supply)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        put(supply, c.paper.Is_Sheet_Fed() ? 1 : 0);
        return kOk;
    };
    a.serverDefault = [&] { put(supply, 0); };
    a.server = [&](const char* name, const char* server) -> int {
        if (workflowWithoutDevice(name, server) != kOk)
            return kNoDevice;
        int value = 0;
        put(supply, VynConnect_getPaperSupply(name, &value, server) != 0 ? value : 0);
        return kOk;
    };
    a.pressDefault = a.serverDefault;
    return withConfig(config,
                      Rule{"Exception occurred while getting paper supply option of configuration %s \n",
                           NoServer::Refuse, PressRule::DefaultFirst},
                      a);
}

int TTESSALIN_Config_Set_Paper_Supply(const char* config, int supply)
{
    Answers a;
    a.local = [&](TConfig& c, int index) -> int {
        TConfig copy = c;
        copy.paper.Set_Feed(supply);
        return storeCopy(index, copy);
    };
    a.server = [&](const char* name, const char* server) -> int {
        return VynConnect_setPaperSupply(name, supply, server) != 0 ? kOk : kException;
    };
    a.press = refusePress;
    return withConfig(config, Rule{"Exception occurred while setting paper supply of configuration %s \n"}, a);
}

int TTESSALIN_Config_Get_Papertray(const char* config, char** tray)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        put(tray, c.paper.tray ? allocatedCopy(*c.paper.tray) : static_cast<char*>(nullptr));
        return kOk;
    };
    a.server = [&](const char* name, const char* server) -> int {
        put(tray, static_cast<char*>(nullptr));
        if (workflowWithoutDevice(name, server) != kOk)
            return kNoDevice;
        ServerText answer;
        if (VynConnect_getPaperTray(name, answer.text, server) != 0)
            put(tray, allocatedCopy(answer.value()));
        return kOk;
    };
    a.pressDefault = [&] { put(tray, static_cast<char*>(nullptr)); };
    return withConfig(config,
                      Rule{"Exception occurred while getting Papertray option of configuration %s \n", NoServer::Ask,
                           PressRule::DefaultFirst},
                      a);
}

int TTESSALIN_Config_Set_Papertray(const char* config, const char* tray)
{
    if (!tray || !*tray)
        return kError;
    Answers a;
    a.local = [&](TConfig& c, int index) -> int {
        TConfig copy = c;
        copy.paper.Set_Tray(tray);
        return storeCopy(index, copy);
    };
    a.server = [&](const char* name, const char* server) -> int {
        return VynConnect_setPaperTray(name, tray, server) != 0 ? kOk : kException;
    };
    a.press = refusePress;
    return withConfig(config, Rule{"Exception occurred while setting papertray of configuration %s \n"}, a);
}

int TTESSALIN_Config_Get_ProoferName(const char* config, char* proofer)
{
    Answers a;
    a.before = [&] { putText(proofer, std::string(), kShortTextSize); };
    a.local = [&](TConfig& c, int) -> int {
        putText(proofer, c.prooferName, kShortTextSize);
        return kOk;
    };
    a.server = [&](const char* name, const char* server) -> int {
        if (workflowWithoutDevice(name, server) != kOk)
            return kNoDevice;
        ServerText answer;
        if (VynConnect_getProoferName(name, answer.text, static_cast<int>(kShortTextSize), server) <= 0)
            return kNotFound;
        putText(proofer, answer.value(), kShortTextSize);
        return kOk;
    };
    a.press = [&](const Found& press) -> int {
        CMSDFE_PressInfo info;
        if (CMSDFE_GetPressInfo(state().pressHandle, press.pressId, &info) != 0)
            return kError;
        putText(proofer, info.manufacturer + " " + info.model, kShortTextSize);
        return kOk;
    };
    return withConfig(
        config, Rule{"Exception occurred while getting proofer name for configuration %s \n", NoServer::Answer}, a);
}

int TTESSALIN_Config_Set_ProoferName(const char* config, const char* proofer)
{
    return setRecordText(config, proofer, &TConfig::Set_Proofer_Name,
                         "Exception occurred while setting proofer name for configuration %s \n",
                         serverCall(true, [proofer](const char* name, const char* server) -> int {
                             return VynConnect_setProoferName(name, proofer, server) > 0 ? kOk : kNotFound;
                         }));
}

int TTESSALIN_Config_Get_ProoferProfile(const char* config, char* profile)
{
    return getRecordText(
        config, profile,
        Rule{"Exception occurred while getting the Proofer Profile for configuration %s.\n", NoServer::Refuse},
        {&TConfig::prooferProfile, nullptr, "",
         serverCall(true,
                    [profile](const char* name, const char* server) -> int {
                        ServerText answer;
                        if (VynConnect_getVantrelProfile(name, answer.text, server) <= 0)
                            return kNotFound;
                        putText(profile, answer.value());
                        return kOk;
                    }),
         [profile](const Found& press) -> int {
             putText(profile, CMSDFE_GetProfile(state().pressHandle, press.pressId, press.cmsId));
             return kOk;
         }});
}

int TTESSALIN_Config_Set_ProoferProfile(const char* config, const char* profile)
{
    return setRecordText(config, profile, &TConfig::Set_Proofer_Profile,
                         "Exception occurred while setting the Proofer Profile for configuration %s.\n",
                         serverCall(true, [profile](const char* name, const char* server) -> int {
                             return VynConnect_setVantrelProfile(name, profile, server) == 0 ? kException : kOk;
                         }));
}

int TTESSALIN_Config_Get_RTLProoferType(const char* config, char* type)
{
    Answers a;
    a.before = [&] { putText(type, std::string()); };
    a.local = [&](TConfig& c, int) -> int {
        putText(type, c.prooferType);
        return kOk;
    };
    return withConfig(
        config, Rule{"Exception occurred while getting RTL proofer type for configuration %s \n", NoServer::Answer}, a);
}

int TTESSALIN_Config_Set_RTLProoferType(const char* config, const char* type)
{
    return setRecordText(config, type, &TConfig::Set_Proofer_Type,
                         "Exception occurred while setting RTL proofer type for configuration %s \n", nullptr);
}

int TTESSALIN_Config_Get_Refinement(const char* config, char* refinement)
{
    return getRecordText(config, refinement, Rule{"Exception occurred while getting the refinement for %s.\n"},
                         {&TConfig::refinement, nullptr, "",
                          serverCall(true,
                                     [refinement](const char* name, const char* server) -> int {
                                         ServerText answer;
                                         if (VynConnect_getRefinement(name, answer.text, server) == 0)
                                             return kException;
                                         putText(refinement, answer.value());
                                         return kOk;
                                     }),
                          [refinement](const Found& press) -> int {
                              putText(refinement,
                                      CMSDFE_GetRefinement(state().pressHandle, press.pressId, press.cmsId));
                              return kOk;
                          }});
}

int TTESSALIN_Config_Set_Refinement(const char* config, const char* refinement)
{
    return setRecordText(config, refinement, &TConfig::Set_Refinement,
                         "Exception occurred while Setting the refinement for %s.\n",
                         serverCall(true, [refinement](const char* name, const char* server) -> int {
                             return VynConnect_setRefinement(name, refinement, server) == 0 ? kException : kOk;
                         }));
}

int TTESSALIN_Config_Get_Refinement_State(const char* config, int* refinementState)
{
    constexpr const char* kMessage = "Exception occurred while getting the refinement state for %s.\n";
    try {
        LibraryState& s = state();
        if (!s.list)
            return kNotInitialised;
        if (s.list->Index_Of(config) < 0 && s.list->flavour != -1 && s.list->flavour != 0)
            return kOk; // no other kind of configuration has a refinement state
    } catch (...) {
        std::printf(kMessage, config ? config : "");
        return kException;
    }
    Answers a;
    a.local = [&](TConfig&, int) -> int {
        put(refinementState, 1);
        return kOk;
    };
    a.server = serverCall(true, [refinementState](const char* name, const char* server) -> int {
        int value = 0;
        if (VynConnect_getRefinementState(name, &value, server) == 0)
            return kException;
        put(refinementState, value);
        return kOk;
    });
    return withConfig(config, Rule{kMessage}, a);
}

} // extern "C"
