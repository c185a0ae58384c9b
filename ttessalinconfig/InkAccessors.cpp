// Inks, output colour space and the screening of each output colour.
#include "ttessalinconfig/Accessor.h"
#include "ttessalinconfig/TTessalinConfig.h"

#include "Imported/HueCoreShared/InkSetInks.h"
#include "Imported/HueDfeLinkShared/DfeLink.h"
#include "Imported/HueDfeLinkShared/PressInks.h"
#include "vynconnect/VynConnect.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace ttc;

namespace {

constexpr const char* kInksMessage = "Exception occurred while getting the number of inks for configuration %s \n";

// Two caller arrays of count texts; -11 with the caller's message when one
// cannot be allocated (the first stays with the caller).
int allocateInkArrays(int count, char*** names, char*** books)
{
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 1;
    *names = static_cast<char**>(std::calloc(n, sizeof(char*)));
    if (!*names) {
        std::fputs("Error while allocating memory to hold the list of ink names", stdout);
        return kNoMemory;
    }
    *books = static_cast<char**>(std::calloc(n, sizeof(char*)));
    if (!*books) {
        std::fputs("Error while allocating memory to hold the list of ink book names", stdout);
        return kNoMemory;
    }
    return kOk;
}

void noInks(int* count, char*** names, char*** books)
{
    if (count)
        *count = 0;
    if (names)
        *names = nullptr;
    if (books)
        *books = nullptr;
}

const ColourElement* colourOf(const TConfig& c, int colour) { return c.colours.element(colour); }

// The screening getters: a default before the lookup and for workflows and
// presses; the colour's value for a local configuration.
template <class Write, class Value>
int getScreening(const char* config, int colour, const char* message, PressRule pressRule, Write writeDefault,
                 Value localValue)
{
    Answers a;
    a.before = writeDefault;
    a.local = [&](TConfig& c, int) -> int {
        localValue(colourOf(c, colour));
        return kOk;
    };
    if (pressRule == PressRule::Refuse)
        a.press = refusePress;
    return withConfig(config, Rule{message, NoServer::Answer}, a);
}

} // namespace

extern "C" {

int TTESSALIN_Config_Get_NameAndGroupOfInks(const char* config, int* count, char*** names, char*** books)
{
    if (!count || !names || !books)
        return kError;
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        const int n = c.colours.count();
        *count = n;
        if (const int r = allocateInkArrays(n, names, books); r != kOk)
            return r;
        for (int i = 0; i < n; ++i) {
            (*names)[i] = allocatedCopy(c.colours.Get_Name(i).value_or(std::string()));
            (*books)[i] = allocatedCopy(c.colours.Get_Group(i).value_or(std::string()));
        }
        return kOk;
    };
    a.serverDefault = [&] { noInks(count, names, books); };
    a.server = [&](const char* name, const char* server) -> int {
        if (workflowWithoutDevice(name, server) != kOk)
            return kNoDevice;
        int n = 0;
        if (VynConnect_getNbrInks(name, &n, server) == 0 || n < 0)
            n = 4;
        int listed = 0;
        const char** listedNames = nullptr;
        const char** listedBooks = nullptr;
        if (VynConnect_getNameAndGroupOfInks(name, &listed, &listedNames, &listedBooks, server) == 0) {
            const char* const* setNames = nullptr;
            const char* const* setBooks = nullptr;
            TIDB_GetInksInInkSet(0, &listed, &setNames, &setBooks);
            listedNames = const_cast<const char**>(setNames);
            listedBooks = const_cast<const char**>(setBooks);
        }
        // Only inks the device names are handed out.
        if (!listedNames || !listedBooks)
            listed = 0;
        if (listed < n)
            n = listed;
        *count = n;
        if (const int r = allocateInkArrays(n, names, books); r != kOk)
            return r;
        for (int i = 0; i < n; ++i) {
            (*names)[i] = allocatedCopy(listedNames[i] ? listedNames[i] : "");
            (*books)[i] = allocatedCopy(listedBooks[i] ? listedBooks[i] : "");
        }
        return kOk;
    };
    a.press = [&](const Found& press) -> int {
        const auto inks = CMSDFE_GetInkSet(state().pressHandle, press.pressId, press.cmsId);
        if (inks.empty()) {
            noInks(count, names, books);
            return kError;
        }
        const int n = static_cast<int>(inks.size());
        *count = n;
        if (const int r = allocateInkArrays(n, names, books); r != kOk)
            return r;
        for (int i = 0; i < n; ++i) {
            (*names)[i] = allocatedCopy(inks[static_cast<std::size_t>(i)].second);
            (*books)[i] = allocatedCopy(inks[static_cast<std::size_t>(i)].first);
        }
        return kOk;
    };
    return withConfig(config, Rule{kInksMessage, NoServer::Refuse}, a);
}

int TTESSALIN_Config_Get_NumberOfInks(const char* config, int* count)
{
    auto write = [count](int v) {
        if (count)
            *count = v;
    };
    Answers a;
    a.before = [&] { write(0); };
    a.local = [&](TConfig& c, int) -> int {
        write(c.colours.count());
        return kOk;
    };
    a.serverDefault = [&] { write(0); };
    a.server = [&](const char* name, const char* server) -> int {
        if (workflowWithoutDevice(name, server) != kOk)
            return kNoDevice;
        int n = 0;
        write(VynConnect_getNbrInks(name, &n, server) != 0 ? n : 4);
        return kOk;
    };
    a.press = [&](const Found& press) -> int {
        const int inkSet = CMSDFE_GetInkSetNumber(state().pressHandle, press.pressId, press.cmsId);
        if (inkSet < 0)
            return kError;
        write(TIDB_GetNrInksInInkSet(inkSet));
        return kOk;
    };
    return withConfig(config, Rule{kInksMessage, NoServer::Refuse}, a);
}

int TTESSALIN_Config_Get_OutputSpace(const char* config, int* space)
{
    auto write = [space](int v) {
        if (space)
            *space = v;
    };
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        write(c.outputColorSpace);
        return kOk;
    };
    a.serverDefault = [&] { write(0); };
    a.server = [&](const char* name, const char* server) -> int {
        int value = 0;
        write(VynConnect_getOutputSpace(name, &value, server) > 0 ? value : 0);
        return kOk;
    };
    a.press = [&](const Found& press) -> int {
        const int inkSet = CMSDFE_GetInkSetNumber(state().pressHandle, press.pressId, press.cmsId);
        if (inkSet < 0)
            return kError;
        write(inkSet);
        return kOk;
    };
    return withConfig(config, Rule{"Exception occurred while getting the OutputSpace \n", NoServer::Refuse}, a);
}

int TTESSALIN_Config_Set_OutputSpace(const char* config, int space)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        c.outputColorSpace = space;
        c.changed = 1;
        return kOk;
    };
    a.server = [&](const char* name, const char* server) -> int {
        return VynConnect_setOutputSpace(name, space, server) > 0 ? kOk : kNotFound;
    };
    a.press = refusePress;
    return withConfig(config, Rule{"Exception occurred while setting the OutputSpace \n"}, a);
}

int TTESSALIN_Config_Add_Color(const char* config, const char* name, const char* group)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        c.Add_Color(name, group);
        return kOk;
    };
    a.press = refusePress;
    Rule rule{"Error occurred while adding a color (%s, %s)\n"};
    rule.detail = name;
    return withConfig(config, rule, a);
}

int TTESSALIN_Config_Get_Screening_Angle(const char* config, int colour, double* angle)
{
    return getScreening(
        config, colour, "Exception occurred while getting screening angle for configuration %s \n", PressRule::Lookup,
        [&] {
            if (angle)
                *angle = 0.0;
        },
        [&](const ColourElement* e) {
            if (angle)
                *angle = e ? e->angle : -1.0;
        });
}

int TTESSALIN_Config_Get_Screening_LinesPerInch(const char* config, int colour, double* lpi)
{
    return getScreening(
        config, colour, "Exception occurred while getting screening lines per inch for configuration %s \n",
        PressRule::Lookup,
        [&] {
            if (lpi)
                *lpi = 300.0;
        },
        [&](const ColourElement* e) {
            if (lpi)
                *lpi = e ? e->linesPerInch : -1.0;
        });
}

int TTESSALIN_Config_Get_Screening_DotShape(const char* config, int colour, char* dotShape)
{
    return getScreening(
        config, colour, "Exception occurred while getting the screening dot shape for configuration %s \n",
        PressRule::Refuse, [&] { putText(dotShape, std::string()); },
        [&](const ColourElement* e) { putText(dotShape, e ? e->dotShape : Text()); });
}

int TTESSALIN_Config_Get_Screening_DGC(const char* config, int colour, char* dgc)
{
    return getScreening(
        config, colour, "Exception occurred while getting the screening dgc for configuration %s \n", PressRule::Lookup,
        [&] { putText(dgc, std::string()); }, [&](const ColourElement* e) { putText(dgc, e ? e->dgc : Text()); });
}

int TTESSALIN_Config_Set_Screening_DGC(const char* config, int colour, const char* dgc)
{
    Answers a;
    a.local = [&](TConfig& c, int index) -> int {
        // A colour outside the list is left alone and refused.
        if (!colourOf(c, colour))
            return kError;
        TConfig copy = c;
        copy.Set_Screening_DGC(colour, dgc);
        return storeCopy(index, copy);
    };
    a.press = refusePress;
    return withConfig(config, Rule{"Exception occurred while setting the screening dgc for configuration %s \n"}, a);
}

int TTESSALIN_Config_Set_Screening_Params(const char* config, int colour, double lpi, double angle,
                                          const char* dotShape, const char* dgc)
{
    Answers a;
    a.local = [&](TConfig& c, int) -> int {
        // A colour outside the list, or no dot shape, is refused and changes nothing.
        if (!colourOf(c, colour) || !dotShape)
            return kError;
        c.Set_Screening_Params(colour, lpi, angle, dotShape, dgc);
        return kOk;
    };
    a.press = refusePress;
    return withConfig(config, Rule{"Exception occurred while setting the screening parameters for configuration %s.\n"},
                      a);
}

} // extern "C"
