#include "ttessalinconfig/Accessor.h"

#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/HueDfeLinkShared/DfeLink.h"
#include "vynconnect/VynConnect.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace ttc {

namespace {

int lookUp(const char* name, const Rule& rule, const Answers& a)
{
    LibraryState& s = state();
    if (!s.list)
        return kNotInitialised;
    if (a.before)
        a.before();
    const int index = s.list->Index_Of(name);
    if (index >= 0)
        return a.local ? a.local(*s.list->Get_Config(index), index) : kOk;
    const int flavour = s.list->flavour;
    if (flavour == -1 || flavour == 0) {
        if (rule.server == ServerRule::Never)
            return kNotFound;
        if (!s.serverName) {
            if (rule.noServer == NoServer::Ask)
                return kNotFound;
            if (a.serverDefault)
                a.serverDefault();
            return rule.noServer == NoServer::Answer ? kOk : kNoServer;
        }
        const char* server = s.serverName->c_str();
        if (!name || VynConnect_getWorkflowID(name, server) < 0)
            return kNotFound;
        if (a.server)
            return a.server(name, server);
        if (a.serverDefault)
            a.serverDefault();
        return kOk;
    }
    if (flavour == 3) {
        if (rule.press == PressRule::Refuse)
            return kFlavour;
        if (rule.press == PressRule::DefaultFirst && a.pressDefault)
            a.pressDefault();
        Found press{Kind::Press, -1, -1, -1};
        if (!name || CMSDFE_GetPressIdAndCMSID(s.pressHandle, name, &press.pressId, &press.cmsId) != 0)
            return kNotFound;
        if (a.press)
            return a.press(press);
        if (a.pressDefault && rule.press != PressRule::DefaultFirst)
            a.pressDefault();
        return kOk;
    }
    return kNotFound;
}

} // namespace

int withConfig(const char* name, const Rule& rule, const Answers& answers)
{
    try {
        return lookUp(name, rule, answers);
    } catch (...) {
        printWithNames(rule.message, name, rule.detail);
        return kException;
    }
}

int refusePress(const Found&) { return kFlavour; }

int workflowWithoutDevice(const char* name, const char* server)
{
    int type = 0;
    return VynConnect_getWorkflowType(name, &type, server) != 0 && type == 3 ? kNoDevice : kOk;
}

void putText(char* out, const std::string& text, std::size_t capacity)
{
    if (out)
        copyBounded(out, capacity, text);
}

void putText(char* out, const Text& text, std::size_t capacity)
{
    putText(out, text ? *text : std::string(), capacity);
}

std::string ServerText::value() const { return std::string(text, strnlen(text, sizeof text)); }

char* allocatedCopy(const std::string& text)
{
    char* copy = ::strdup(text.c_str());
    if (!copy)
        throw std::bad_alloc();
    return copy;
}

int getRecordText(const char* config, char* out, const Rule& rule, const TextField& text)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        putText(out, text.gate && !text.gate(c) ? Text() : c.*text.field);
        return kOk;
    };
    a.serverDefault = [&] { putText(out, std::string(text.serverText)); };
    a.server = text.server;
    a.pressDefault = [&] { putText(out, std::string()); };
    a.press = text.press;
    return withConfig(config, rule, a);
}

int setRecordInt(const char* config, int value, int TConfig::*field, const char* message)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        c.*field = value;
        c.changed = 1;
        return kOk;
    };
    a.press = refusePress;
    return withConfig(config, Rule{message}, a);
}

int setRecordText(const char* config, const char* value, int (TConfig::*setter)(const char*), const char* message,
                  std::function<int(const char*, const char*)> server)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        (c.*setter)(value);
        return kOk;
    };
    a.server = std::move(server);
    a.press = refusePress;
    return withConfig(config, Rule{message}, a);
}

int storeCopy(int index, const TConfig& copy) { return state().list->Set_Config(index, copy) == 0 ? kOk : kError; }

std::string outputTemporaryFolder()
{
    const std::string folder = lognamOr("ZQ_TESSALIN_TMP");
    return folder.empty() ? lognamOr("TMP") : folder;
}

} // namespace ttc
