// The proof-server options of a configuration, and its FTP and HP Indigo
// settings.
#include "ttessalinconfig/Accessor.h"
#include "ttessalinconfig/TTessalinConfig.h"

#include "Imported/HueDfeLinkShared/DfeLink.h"
#include "vynconnect/VynConnect.h"

#include <cstring>

using namespace ttc;

namespace {

// Exactly "E Printer", with regard to case.
bool keepsServerOptions(const TConfig& c) { return c.outputType && *c.outputType == type::kEPrinter; }
bool isIndigo(const TConfig& c) { return c.outputType && *c.outputType == type::kHpIndigo; }

Text gated(const TConfig& c, const Text& field, bool (*gate)(const TConfig&)) { return gate(c) ? field : Text(); }

int getInt(const char* config, int* out, int TConfig::*field, bool (*gate)(const TConfig&), const char* message)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        if (out)
            *out = gate(c) ? c.*field : 0;
        return kOk;
    };
    a.serverDefault = [&] {
        if (out)
            *out = 0;
    };
    a.pressDefault = a.serverDefault;
    return withConfig(config, Rule{message, NoServer::Ask, PressRule::DefaultFirst}, a);
}

} // namespace

extern "C" {

int TTESSALIN_Config_Get_VynLINTicket(const char* config, char* ticket)
{
    return getRecordText(config, ticket,
                         Rule{"Exception occurred while getting the Vyn LINTicket name from the configuration %s \n",
                              NoServer::Ask, PressRule::DefaultFirst},
                         {&TConfig::linTicket, keepsServerOptions});
}

int TTESSALIN_Config_Get_VynMediaType(const char* config, char* mediaType)
{
    return getRecordText(config, mediaType,
                         Rule{"Exception occurred while getting the Vyn MediaType name from the configuration %s \n",
                              NoServer::Ask, PressRule::DefaultFirst},
                         {&TConfig::mediaType, keepsServerOptions});
}

int TTESSALIN_Config_Get_VynPRNResolution(const char* config, char* resolution)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        putText(resolution, gated(c, c.prnResolution, keepsServerOptions));
        return kOk;
    };
    a.server = [&](const char* name, const char* server) -> int {
        if (workflowWithoutDevice(name, server) != kOk)
            return kNoDevice;
        ServerText answer;
        VynConnect_getVynOption_PRNResolution(name, answer.text, server);
        putText(resolution, answer.value());
        return kOk;
    };
    a.pressDefault = [&] { putText(resolution, std::string()); };
    return withConfig(config,
                      Rule{"Exception occurred while getting the Vyn PRNResolution from the configuration %s \n",
                           NoServer::Ask, PressRule::DefaultFirst},
                      a);
}

int TTESSALIN_Config_Get_VynPaperTray(const char* config, char* tray)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        putText(tray, gated(c, c.paperTray, keepsServerOptions));
        return kOk;
    };
    a.server = [&](const char* name, const char* server) -> int {
        if (workflowWithoutDevice(name, server) != kOk)
            return kNoDevice;
        putText(tray, std::string());
        ServerText answer;
        if (VynConnect_getPaperTray(name, answer.text, server) == 0)
            return kException;
        putText(tray, answer.value());
        return kOk;
    };
    a.pressDefault = [&] { putText(tray, std::string()); };
    return withConfig(config,
                      Rule{"Exception occurred while getting the PaperTray from configuration %s \n", NoServer::Ask,
                           PressRule::DefaultFirst},
                      a);
}

int TTESSALIN_Config_Get_VynRipAndPrint(const char* config, int* ripAndPrint)
{
    return getInt(config, ripAndPrint, &TConfig::ripAndPrint, keepsServerOptions,
                  "Exception occurred while getting the RipAndPrint from configuration %s \n");
}

int TTESSALIN_Config_Get_VynProoferType(const char* config, char* type)
{
    Answers a;
    a.before = [&] { putText(type, std::string()); };
    a.server = [&](const char* name, const char* server) -> int {
        int mode = 0;
        putText(type, std::string(VynConnect_getWhitePrintingMode(name, &mode, server) ? "PDF" : "TIFF"));
        return kOk;
    };
    return withConfig(config,
                      Rule{"Exception occurred while getting Vyn proofer type for configuration %s \n",
                           NoServer::Refuse, PressRule::DefaultFirst},
                      a);
}

int TTESSALIN_Config_Get_VynRotationMode(const char* config, char* rotation)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        putText(rotation, std::string(keepsServerOptions(c) ? "0" : "minimal media consumption"));
        return kOk;
    };
    a.serverDefault = [&] { putText(rotation, std::string()); };
    a.server = [&](const char* name, const char* server) -> int {
        if (workflowWithoutDevice(name, server) != kOk)
            return kNoDevice;
        ServerText answer;
        if (VynConnect_getRotation(name, answer.text, server) != 1)
            return kException;
        putText(rotation, answer.value());
        return kOk;
    };
    a.pressDefault = [&] { putText(rotation, std::string("0")); };
    return withConfig(config,
                      Rule{"Exception occurred while getting the rotation mode for configuration %s \n",
                           NoServer::Refuse, PressRule::DefaultFirst},
                      a);
}

int TTESSALIN_Config_Get_VynMediaMargins(const char* config, double* horizontal, double* vertical, double* left,
                                         double* top, double* right, double* bottom)
{
    try {
        LibraryState& s = state();
        if (!s.list)
            return kNotInitialised;
        double values[6] = {};
        double* outs[6] = {horizontal, vertical, left, top, right, bottom};
        auto deliver = [&] {
            for (int i = 0; i < 6; ++i)
                if (outs[i])
                    *outs[i] = values[i];
        };
        deliver();
        const int flavour = s.list->flavour;
        if (flavour == -1 || flavour == 0) {
            // The proof server answers, whatever the local configurations hold.
            if (!s.serverName)
                return kNoServer;
            const char* server = s.serverName->c_str();
            if (!config || VynConnect_getWorkflowID(config, server) < 0)
                return kNotFound;
            if (workflowWithoutDevice(config, server) != kOk)
                return kNoDevice;
            const int r = VynConnect_getMediaMargins(config, &values[0], &values[1], &values[2], &values[3], &values[4],
                                                     &values[5], server);
            deliver();
            return r != 0 ? kOk : kException;
        }
        if (flavour == 3) {
            int pressId = -1;
            return config && CMSDFE_GetPressIdAndCMSID(s.pressHandle, config, &pressId, nullptr) == 0 ? kOk : kNotFound;
        }
        return kNotFound;
    } catch (...) {
        std::printf("Exception occurred while getting the Vyn media margins from the configuration %s \n",
                    config ? config : "");
        return kException;
    }
}

int TTESSALIN_Config_Get_VynSpecificOptions(const char* config, char* manufacturer, char* model, char* halftoneMode,
                                            char* inkType, char* mediaType, char* qlfFile)
{
    char* outs[6] = {manufacturer, model, halftoneMode, inkType, mediaType, qlfFile};
    auto empty = [&] {
        for (char* out : outs)
            putText(out, std::string());
    };
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        const Text* fields[6] = {&c.manufacturer, &c.prooferType, &c.halftoneMode,
                                 &c.inkType,      &c.mediaType,   &c.qlfFile};
        for (int i = 0; i < 6; ++i)
            putText(outs[i], gated(c, *fields[i], keepsServerOptions));
        return kOk;
    };
    a.server = [&](const char* name, const char* server) -> int {
        if (workflowWithoutDevice(name, server) != kOk)
            return kNoDevice;
        ServerText text;
        auto ask = [&](char* out, int (*call)(const char*, char*, const char*)) {
            text = ServerText();
            putText(out, call(name, text.text, server) != 0 ? text.value() : std::string());
        };
        ask(manufacturer, VynConnect_getVynOption_Manufacturer);
        ask(model, VynConnect_getVynOption_Model);
        ask(halftoneMode, VynConnect_getVynOption_HalftoneMode);
        putText(inkType, std::string());
        putText(mediaType, std::string());
        text = ServerText();
        putText(qlfFile, VynConnect_getVynOption_QlfFile(name, text.text, static_cast<int>(kTextSize), server) != 0
                             ? text.value()
                             : std::string());
        return kOk;
    };
    a.pressDefault = empty;
    return withConfig(config,
                      Rule{"Exception occurred while getting the Vyn Specific Options from configuration %s \n",
                           NoServer::Ask, PressRule::DefaultFirst},
                      a);
}

int TTESSALIN_Config_Set_VynLINTicket(const char* config, const char* ticket)
{
    return setRecordText(config, ticket, &TConfig::Set_LINTicket,
                         "Exception occurred while setting Vyn LINTicket name for configuration %s.\n");
}

int TTESSALIN_Config_Set_VynMediaType(const char* config, const char* mediaType)
{
    return setRecordText(config, mediaType, &TConfig::Set_MediaType,
                         "Exception occurred while setting Vyn MediaType name for configuration %s.\n",
                         [&](const char* name, const char* server) -> int {
                             if (workflowWithoutDevice(name, server) != kOk)
                                 return kNoDevice;
                             return VynConnect_setVynOption_MediaType(name, mediaType, server) != 0 ? kOk : kException;
                         });
}

int TTESSALIN_Config_Set_VynPRNResolution(const char* config, const char* resolution)
{
    return setRecordText(config, resolution, &TConfig::Set_PRNResolution,
                         "Exception occurred while setting Vyn PRNResolution for configuration %s.\n",
                         [&](const char* name, const char* server) -> int {
                             if (workflowWithoutDevice(name, server) != kOk)
                                 return kNoDevice;
                             VynConnect_setVynOption_PRNResolution(name, resolution, server);
                             return kOk;
                         });
}

int TTESSALIN_Config_Set_VynPaperTray(const char* config, const char* tray)
{
    return setRecordText(config, tray, &TConfig::Set_PaperTray,
                         "Exception occurred while setting PaperTray options for configuration %s.\n",
                         [&](const char* name, const char* server) -> int {
                             return VynConnect_setPaperTray(name, tray, server) != 0 ? kOk : kException;
                         });
}

int TTESSALIN_Config_Set_VynRipAndPrint(const char* config, int ripAndPrint)
{
    return setRecordInt(config, ripAndPrint, &TConfig::ripAndPrint,
                        "Exception occurred while Setting the RipAndPrint in: %s.\n");
}

int TTESSALIN_Config_Set_VynSpecificOptions(const char* config, const char* manufacturer, const char* model,
                                            const char* halftoneMode, const char* inkType, const char* mediaType,
                                            const char* qlfFile)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        c.Set_Manufacture(manufacturer);
        c.Set_Proofer_Type(model);
        c.Set_HalftoneMode(halftoneMode);
        c.Set_InkType(inkType);
        c.Set_MediaType(mediaType);
        c.Set_QlfFile(qlfFile);
        return kOk;
    };
    a.server = [&](const char* name, const char* server) -> int {
        if (workflowWithoutDevice(name, server) != kOk)
            return kNoDevice;
        VynConnect_setVynOption_HalftoneMode(name, halftoneMode, server);
        VynConnect_setVynOption_InkType(name, inkType, server);
        VynConnect_setVynOption_MediaType(name, mediaType, server);
        VynConnect_setVynOption_QlfFile(name, qlfFile, server);
        return kOk;
    };
    a.press = refusePress;
    return withConfig(config, Rule{"Exception occurred while setting Vyn specific options for configuration %s.\n"}, a);
}

int TTESSALIN_Config_Get_FTP_ServerName(const char* config, char* server)
{
    return getRecordText(config, server,
                         Rule{"Exception occurred while getting the FTP Server Name for configuration %s \n",
                              NoServer::Ask, PressRule::DefaultFirst},
                         {&TConfig::ftpServer, nullptr});
}

int TTESSALIN_Config_Get_FTP_Path(const char* config, char* folder)
{
    return getRecordText(config, folder,
                         Rule{"Exception occurred while getting the FTP Path for configuration %s \n", NoServer::Ask,
                              PressRule::DefaultFirst},
                         {&TConfig::ftpPath, nullptr});
}

int TTESSALIN_Config_Get_FTP_Login(const char* config, char* user)
{
    return getRecordText(config, user,
                         Rule{"Exception occurred while getting FTP login for configuration %s \n", NoServer::Ask,
                              PressRule::DefaultFirst},
                         {&TConfig::ftpLogin, nullptr});
}

int TTESSALIN_Config_Get_FTP_Password(const char* config, char* password)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        putText(password, c.ftpPassword.value);
        return kOk;
    };
    a.serverDefault = [&] { putText(password, std::string()); };
    a.pressDefault = a.serverDefault;
    return withConfig(config,
                      Rule{"Exception occurred while getting FTP password for configuration %s \n", NoServer::Ask,
                           PressRule::DefaultFirst},
                      a);
}

int TTESSALIN_Config_Set_FTP_Settings(const char* config, const char* server, const char* folder, const char* user,
                                      const char* password)
{
    Answers a;
    a.local = [&](TConfig& c, int index) -> int {
        TConfig copy = c;
        copy.ftpServer = server ? Text(server) : Text();
        copy.ftpPath = folder ? Text(folder) : Text();
        copy.ftpLogin = user ? Text(user) : Text();
        if (password)
            copy.Set_FTP_Password(password);
        else
            copy.ftpPassword.set(nullptr);
        copy.changed = 1;
        return storeCopy(index, copy);
    };
    a.press = refusePress;
    return withConfig(config, Rule{"Exception occurred while setting the FTP settings for configurations %s.\n"}, a);
}

int TTESSALIN_Config_Get_HPINDIGO_RipTiffPath(const char* config, char* folder)
{
    return getRecordText(config, folder,
                         Rule{"Exception occurred while getting the Rip Tiff Path for configuration %s \n",
                              NoServer::Ask, PressRule::DefaultFirst},
                         {&TConfig::ripTiffPath, isIndigo});
}

int TTESSALIN_Config_Get_HPINDIGO_PressTiffPath(const char* config, char* folder)
{
    return getRecordText(config, folder,
                         Rule{"Exception occurred while getting the Press Tiff Path for configuration %s \n",
                              NoServer::Ask, PressRule::DefaultFirst},
                         {&TConfig::pressTiffPath, isIndigo});
}

int TTESSALIN_Config_Get_HPINDIGO_Screen(const char* config, char* screen)
{
    return getRecordText(config, screen,
                         Rule{"Exception occurred while getting the Indigo Screen for configuration %s \n",
                              NoServer::Ask, PressRule::DefaultFirst},
                         {&TConfig::indigoScreen, isIndigo});
}

int TTESSALIN_Config_Get_HPINDIGO_JobLUT(const char* config, char* jobLut)
{
    return getRecordText(config, jobLut,
                         Rule{"Exception occurred while getting the Indigo Job LUT for configuration %s \n",
                              NoServer::Ask, PressRule::DefaultFirst},
                         {&TConfig::indigoJobLut, isIndigo});
}

int TTESSALIN_Config_Get_HPINDIGO_M1Option(const char* config, int* m1)
{
    return getInt(config, m1, &TConfig::indigoM1, isIndigo,
                  "Exception occurred while getting the Indigo M1 Option for configuration %s \n");
}

int TTESSALIN_Config_Set_HPINDIGO_RipTiffPath(const char* config, const char* folder)
{
    return setRecordText(config, folder, &TConfig::Set_Indigo_RipTiffPath,
                         "Exception occurred while setting the Rip Tiff Path for configuration %s.\n");
}

int TTESSALIN_Config_Set_HPINDIGO_PressTiffPath(const char* config, const char* folder)
{
    return setRecordText(config, folder, &TConfig::Set_Indigo_PressTiffPath,
                         "Exception occurred while setting the Press Tiff Path for configuration %s.\n");
}

int TTESSALIN_Config_Set_HPINDIGO_Screen(const char* config, const char* screen)
{
    return setRecordText(config, screen, &TConfig::Set_Indigo_Screen,
                         "Exception occurred while setting the Indigo Screen for configuration %s.\n");
}

int TTESSALIN_Config_Set_HPINDIGO_JobLUT(const char* config, const char* jobLut)
{
    return setRecordText(config, jobLut, &TConfig::Set_Indigo_JobLut,
                         "Exception occurred while setting the Job Lut for configuration %s.\n");
}

int TTESSALIN_Config_Set_HPINDIGO_M1Option(const char* config, int m1)
{
    return setRecordInt(config, m1, &TConfig::indigoM1,
                        "Exception occurred while Setting the Indigo M1 option value in: %s.\n");
}

} // extern "C"
