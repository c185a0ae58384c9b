// Operations on the configuration list as a whole: counts and names,
// changed flag and versions, create, delete, duplicate, rename, write,
// merge two files, and turning a shared list into one for this computer.
#include "ttessalinconfig/ConfigLibrary.h"
#include "ttessalinconfig/TTessalinConfig.h"

#include "Imported/HueDfeLinkShared/DfeLink.h"
#include "vynconnect/VynConnect.h"

#include <algorithm>
#include <climits>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ttc {

int initialise(int flavour, const char* path, int refresh, int connect);
int end();

namespace {

constexpr int kNameBuffer = 256;

bool serverFlavour(const TConfig_Array& list) { return list.flavour == -1 || list.flavour == 0; }

int workflowCount(const TConfig_Array& list)
{
    if (!serverFlavour(list))
        return 0;
    const int n = VynConnect_getNbrWorkflows(serverNameOrNull());
    return n > 0 ? n : 0;
}

// The user-visible workflow names of the proof server.
std::vector<std::string> workflowNames(const TConfig_Array& list)
{
    const int n = workflowCount(list);
    std::vector<std::string> names;
    if (n < 1)
        return names;
    // Workflows added on the server since they were counted do not fit the
    // block: the connection library is told how many rows it holds.
    std::vector<char> block(static_cast<std::size_t>(n) * kNameBuffer, '\0');
    char* rows = block.data();
    const int got = VynConnect_getWorkflowNamesBounded(&rows, kNameBuffer, n, serverNameOrNull());
    for (int i = 0; i < std::min(got, n); ++i) {
        char* row = rows + static_cast<std::size_t>(i) * kNameBuffer;
        row[kNameBuffer - 1] = '\0';
        names.emplace_back(row);
    }
    return names;
}

// The full names of the presses of a flavour-3 list.
std::vector<std::string> pressNames(const TConfig_Array& list)
{
    if (list.flavour != 3)
        return {};
    return CMSDFE_GetListOfFullPressNames(state().pressHandle, false);
}

void copyName(char* out, const std::string& name)
{
    if (out)
        copyBounded(out, kNameBuffer, name);
}

} // namespace

} // namespace ttc

using namespace ttc;

extern "C" {

int TTESSALIN_Config_Get_Number_Of_Configs(void)
{
    try {
        LibraryState& s = state();
        if (!s.list)
            return kNotInitialised;
        return s.list->count + workflowCount(*s.list) + static_cast<int>(pressNames(*s.list).size());
    } catch (...) {
        std::fputs("Unknown exception occurred while getting the number of configurations\n", stdout);
        return kException;
    }
}

int TTESSALIN_Config_Get_Names(char** names)
{
    const int r = TTESSALIN_Config_Get_Names_Bounded(names, INT_MAX);
    return r < 0 ? r : 0;
}

int TTESSALIN_Config_Get_Names_Bounded(char** names, int maxNames)
{
    return guarded("Exception occurred while getting the list of configuration names \n%s", "", [&] {
        LibraryState& s = state();
        if (!s.list)
            return static_cast<int>(kNotInitialised);
        int position = 0;
        auto add = [&](const std::string& name) {
            if (position < maxNames)
                copyName(names[position++], name);
        };
        for (int i = 0; i < s.list->count; ++i) {
            const auto& c = s.list->configs[static_cast<std::size_t>(i)];
            if (!c.configName)
                ++position; // its row stays as the caller left it
            else
                add(*c.configName);
        }
        for (const auto& w : workflowNames(*s.list))
            add(w);
        for (const auto& p : pressNames(*s.list))
            add(p);
        return std::min(position, maxNames);
    });
}

int TTESSALIN_Config_Get_Number_Of_Configs_Of_ConfigFile(void)
{
    LibraryState& s = state();
    return s.list ? s.list->count : kNotInitialised;
}

int TTESSALIN_Config_Get_Names_Of_ConfigFile(char** names)
{
    const int r = TTESSALIN_Config_Get_Names_Of_ConfigFile_Bounded(names, INT_MAX);
    return r < 0 ? r : 0;
}

int TTESSALIN_Config_Get_Names_Of_ConfigFile_Bounded(char** names, int maxNames)
{
    return guarded("Exception occurred while getting the list of configuration names \n%s", "", [&] {
        LibraryState& s = state();
        if (!s.list)
            return static_cast<int>(kNotInitialised);
        const int n = std::min(s.list->count, maxNames);
        for (int i = 0; i < n; ++i) {
            const auto& c = s.list->configs[static_cast<std::size_t>(i)];
            if (c.configName)
                copyName(names[i], *c.configName);
        }
        return std::max(n, 0);
    });
}

int TTESSALIN_Config_Get_Number_Of_Configs_Of_Type(const char* outputType)
{
    return guarded("Exception occurred while getting the number of configuration for type %s.\n", outputType, [&] {
        LibraryState& s = state();
        if (!s.list)
            return static_cast<int>(kNotInitialised);
        if (!outputType)
            return 0;
        if (std::strcmp(outputType, type::kEPrinter) == 0)
            return workflowCount(*s.list);
        int n = 0;
        for (int i = 0; i < s.list->count; ++i) {
            const auto& t = s.list->configs[static_cast<std::size_t>(i)].outputType;
            if (t && *t == outputType)
                ++n;
        }
        return n;
    });
}

int TTESSALIN_Config_Get_Names_Of_Type(const char* outputType, char** names)
{
    return guarded("Exception occurred while getting the list of configuration names \n%s", "", [&] {
        LibraryState& s = state();
        if (!s.list)
            return static_cast<int>(kNotInitialised);
        if (!outputType)
            return 0;
        int position = 0;
        if (std::strcmp(outputType, type::kEPrinter) == 0) {
            for (const auto& w : workflowNames(*s.list))
                copyName(names[position++], w);
            return 0;
        }
        for (int i = 0; i < s.list->count; ++i) {
            const auto& c = s.list->configs[static_cast<std::size_t>(i)];
            if (c.outputType && *c.outputType == outputType)
                copyName(names[position++], c.configName.value_or(std::string()));
        }
        return 0;
    });
}

int TTESSALIN_Config_Get_List_Of_ProoferProfilec(char*** profiles)
{
    return guarded("Exception occurred while getting the list of proofer profiles \n%s", "", [&] {
        LibraryState& s = state();
        if (!s.list)
            return static_cast<int>(kNotInitialised);
        if (!profiles)
            return static_cast<int>(kError);
        const std::vector<std::string> workflows = workflowNames(*s.list);
        const std::vector<std::string> presses = pressNames(*s.list);
        const std::size_t total = static_cast<std::size_t>(s.list->count) + workflows.size() + presses.size();
        auto** list = static_cast<char**>(std::calloc(total ? total : 1, sizeof(char*)));
        if (!list) {
            std::fputs("Error while allocating memory to hold the list of prooferprofiles", stdout);
            return static_cast<int>(kNoMemory);
        }
        *profiles = list;
        std::size_t position = 0;
        for (int i = 0; i < s.list->count; ++i, ++position) {
            const auto& p = s.list->configs[static_cast<std::size_t>(i)].prooferProfile;
            list[position] = ::strdup(p.value_or(std::string()).c_str());
            if (!list[position]) {
                std::printf("Error while gettings the proofer profile of the %d-th configuration\n", i);
                return static_cast<int>(kError);
            }
        }
        for (const auto& w : workflows) {
            list[position] = nullptr;
            int type = 0;
            VynConnect_getWorkflowType(w.c_str(), &type, serverNameOrNull());
            if (type == 3)
                return static_cast<int>(kNoDevice);
            char buffer[kNameBuffer] = {};
            VynConnect_getProoferProfile(w.c_str(), buffer, kNameBuffer, serverNameOrNull());
            buffer[kNameBuffer - 1] = '\0';
            list[position++] = ::strdup(buffer);
        }
        for (const auto& p : presses) {
            list[position] = nullptr;
            int pressId = -1, cmsId = -1;
            if (CMSDFE_GetPressIdAndCMSID(s.pressHandle, p.c_str(), &pressId, &cmsId) == 0) {
                const std::string profile = CMSDFE_GetProfile(s.pressHandle, pressId, cmsId);
                if (!profile.empty())
                    list[position] = ::strdup(profile.c_str());
            }
            ++position;
        }
        return 0;
    });
}

int TTESSALIN_Config_Get_Changed_Flag(int* changed)
{
    return guarded("Unknown exception occurred while getting the number of configurations\n%s", "", [&] {
        LibraryState& s = state();
        if (!s.list)
            return static_cast<int>(kNotInitialised);
        if (changed)
            *changed = s.list->Is_Changed() ? 1 : 0;
        return 0;
    });
}

int TTESSALIN_Config_Set_Changed_Flag(int changed)
{
    return guarded("Unknown exception occurred while getting the number of configurations\n%s", "", [&] {
        LibraryState& s = state();
        if (!s.list)
            return static_cast<int>(kNotInitialised);
        if (s.list->flavour == 3)
            return static_cast<int>(kFlavour);
        s.list->listChanged = changed;
        for (int i = 0; i < s.list->count; ++i)
            s.list->configs[static_cast<std::size_t>(i)].changed = changed;
        return 0;
    });
}

int TTESSALIN_Config_Get_ConfigSoftwareVersion(double* version)
{
    if (version)
        *version = kSoftwareVersion;
    return 0;
}

int TTESSALIN_Config_Get_ConfigfileVersion(double* version)
{
    LibraryState& s = state();
    if (!s.list)
        return kNotInitialised;
    if (version)
        *version = s.list->fileVersion;
    return 0;
}

int TTESSALIN_Config_Set_ConfigfileVersion(double version)
{
    LibraryState& s = state();
    if (!s.list)
        return kNotInitialised;
    return s.list->Set_File_Version(version) == 0 ? 0 : -1;
}

int TTESSALIN_Create_Config(const char* config)
{
    return guarded("Exception occurred while creating the configuration %s.\n", config, [&] {
        LibraryState& s = state();
        if (!s.list)
            return static_cast<int>(kNotInitialised);
        if (s.list->Add_Config(TConfig(), config) != 0) {
            std::printf("Can not add configuration %s to the config database \n", config ? config : "");
            return -1;
        }
        return 0;
    });
}

int TTESSALIN_Delet_Config(const char* config)
{
    return guarded("Exception occurred while deleting the configuration %s.\n", config, [&] {
        LibraryState& s = state();
        if (!s.list)
            return static_cast<int>(kNotInitialised);
        const int index = s.list->Index_Of(config);
        if (index >= 0)
            s.list->Remove_Config(index);
        return 0;
    });
}

int TTESSALIN_Duplicate_Config(const char* config, char* newName)
{
    return guarded("Exception occurred while duplicating the configuration %s.\n", config, [&] {
        LibraryState& s = state();
        if (!s.list)
            return static_cast<int>(kNotInitialised);
        const int index = s.list->Index_Of(config);
        const TConfig copy = index >= 0 ? s.list->configs[static_cast<std::size_t>(index)] : TConfig();
        // Names are kept to what one name buffer and the file hold.
        std::string name = std::string("CopyOf") + (config ? config : "");
        if (name.size() > kNameBuffer - 1)
            name.resize(kNameBuffer - 1);
        copyName(newName, name);
        if (s.list->Add_Config(copy, name.c_str()) != 0) {
            std::printf("Can not add configuration %s to the config database \n", name.c_str());
            return static_cast<int>(kException);
        }
        return 0;
    });
}

int TTESSALIN_Rename_Config(const char* oldName, const char* newName)
{
    return guarded("Exception occurred while renaming the configuration %s.\n", oldName, [&] {
        LibraryState& s = state();
        if (!s.list)
            return static_cast<int>(kNotInitialised);
        const int index = s.list->Index_Of(oldName);
        if (index >= 0)
            s.list->configs[static_cast<std::size_t>(index)].Set_Config_Name(newName);
        return 0;
    });
}

int TTESSALIN_Write_Configs_To_File(void)
{
    return guarded("Exception occurred while writing the configurations%s.\n", "", [&] {
        LibraryState& s = state();
        if (!s.list)
            return static_cast<int>(kNotInitialised);
        if (s.list->Write_File() != 0) {
            std::fputs("Could not write tessalin configuration file\n", stdout);
            return static_cast<int>(kError);
        }
        return 0;
    });
}

int TTESSALIN_Merge_Configurations(const char* target, const char* source, const char* output, bool rename)
{
    return guarded("Exception occurred while merging the configurations of %s.\n", source, [&] {
        auto failed = [](const char* file) {
            std::printf("Error while reading configuration file %s\n", file ? file : "");
            return static_cast<int>(kCorrupt);
        };
        if (!target || !*target || !source || !*source)
            return failed(!target || !*target ? target : source);
        auto targetList = std::make_unique<TConfig_Array>(-1, target, true);
        if (targetList->error != kListOk)
            return failed(target);
        auto sourceList = std::make_unique<TConfig_Array>(targetList->flavour, source, true);
        if (sourceList->error != kListOk)
            return failed(source);
        if (sourceList->flavour != targetList->flavour) {
            targetList = std::make_unique<TConfig_Array>(sourceList->flavour, target, true);
            if (targetList->error != kListOk)
                return failed(target);
        }
        if (targetList->count == 0) {
            sourceList->Set_File_Path(targetList->filePath.value_or(std::string()).c_str());
            for (int i = 0; i < sourceList->count; ++i)
                std::printf(
                    "+ - adding configuration: %s\n",
                    sourceList->configs[static_cast<std::size_t>(i)].configName.value_or(std::string()).c_str());
            sourceList->Write_File();
            return 0;
        }
        for (int i = 0; i < sourceList->count; ++i) {
            const TConfig& c = sourceList->configs[static_cast<std::size_t>(i)];
            const std::string name = c.configName.value_or(std::string());
            if (targetList->Index_Of(name.c_str()) < 0) {
                targetList->Add_Config(c, name.c_str());
                std::printf("+ - adding configuration: %s\n", name.c_str());
            } else if (rename) {
                const std::string renamed = formatC("%s_Restored", name.c_str());
                targetList->Add_Config(c, renamed.c_str());
                std::printf("+ - adding existing configuration after renaming: %s\n", renamed.c_str());
            } else {
                std::printf("- - adding configuration: %s ------ already exists: not added\n", name.c_str());
            }
        }
        if (output && *output)
            targetList->Set_File_Path(output);
        targetList->Write_File();
        return 0;
    });
}

int TTESSALIN_Make_Global_Configurations_To_Local(const char* global, const char* output)
{
    return guarded("Exception occurred while making the configurations of %s local.\n", global, [&] {
        int result = 0;
        {
            // Its repeated names are made unique below.
            const RepeatedNamesRead repeated;
            result = TTESSALIN_Config_Init_Flavour_Refresh_Connect(-1, global, 0, 1);
        }
        if (result != 0)
            return result;
        LibraryState& s = state();
        if (!s.list) {
            std::printf("Error while reading configuration file %s\n", global ? global : "");
            end();
            return static_cast<int>(kNotInitialised);
        }
        TConfig_Array& list = *s.list;
        if (list.count == 0) {
            end();
            return 0;
        }
        for (int i = 0; i < list.count; ++i)
            for (int j = i + 1; j < list.count; ++j) {
                TConfig& later = list.configs[static_cast<std::size_t>(j)];
                if (equalsCi(later.configName.value_or(std::string()),
                             list.configs[static_cast<std::size_t>(i)].configName.value_or(std::string())))
                    later.Set_Config_Name((later.configName.value_or(std::string()) + "_1").c_str());
            }
        const std::string out = output ? output : "";
        list.Set_File_Path((out + "_keep").c_str());
        list.Write_File();
        for (int i = 0; i < list.count;) {
            const std::string name = list.configs[static_cast<std::size_t>(i)].configName.value_or(std::string());
            const int check = TTESSALIN_Config_Check_Output_Device(name.c_str());
            if (check == kNoPrinter)
                std::printf(
                    "+--  This configuration is removed: %s\n     As there is no valid printer for configuration\n",
                    name.c_str());
            else if (check == kNoPpd)
                std::printf(
                    "+--  This configuration is removed: %s\n     As there is no valid PPD filespec for configuration\n",
                    name.c_str());
            else if (check == kNoDir)
                std::printf(
                    "+--  This configuration is removed: %s\n     As output path specified for the configuration "
                    "doesn't exist\n",
                    name.c_str());
            else {
                ++i;
                continue;
            }
            list.Remove_Config(i);
        }
        list.Set_File_Path(out.c_str());
        list.Write_File();
        end();
        return 0;
    });
}

} // extern "C"
