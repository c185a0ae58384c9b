// Configuration list: construction with the file's location, records by
// index and name, changed state, Lumistrand header.
#include "ttessalinconfig/TConfigArray.h"

#include "Imported/CommonDefsShared/FileSpec.h"
#include "Imported/CommonDefsShared/LogicalNames.h"

#include <cstdio>
#include <new>
#include <sys/stat.h>

namespace ttc {

namespace {

constexpr const char* kFileName = "VEXAConfig.cfg";

// A path names a folder when the file system says so; a path that does not
// exist yet names a file when its last part has an extension.
bool namesFolder(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    return fileNamePart(path).find('.') == std::string::npos;
}

std::string firstDefined(std::initializer_list<const char*> names)
{
    for (const char* n : names) {
        const std::string v = lognamOr(n);
        if (!v.empty())
            return v;
    }
    return {};
}

} // namespace

TConfig_Array::TConfig_Array(int flavourIn, const char* path, bool read) : flavour(flavourIn)
{
    if (flavour != 2 && flavour != 3) {
        try {
            Locate(path);
        } catch (const std::bad_alloc&) {
            std::fputs("Error while duplicating the tessalin config path\n", stdout);
            std::fputs("Error : can not duplicate configuration path\n", stdout);
            error = kReadFailed;
            return;
        }
        if (error != kListOk)
            return;
    }
    try {
        keylines.reserve(10);
        keylines = {"*Cad*"};
        keylineSize = 10;
    } catch (const std::bad_alloc&) {
        std::fputs("Error while allocating array of 10 keyline names while initialising Lumistrand valeus\n", stdout);
        keylines.clear();
        keylineSize = 0;
    }
    Reset_Records(15);
    if (debugSwitch() && filePath)
        std::printf("  Tessalin Config file : %s \n", filePath->c_str());
    if (flavour == 2) {
        std::string node = lognamOr("ZQ_DFE_PROOFNODE");
        if (node.empty())
            node = computerName();
        if (debugSwitch())
            std::printf("DFE server node is '%s' \n", node.c_str());
        if (Add_Digital_Press_Configs(node) != 0) {
            std::fputs("Can not generate configurations for Digital Press\n ", stdout);
            error = kPressFailed;
        }
        return;
    }
    if (flavour == 3 || !read)
        return;
    if (Read_File() != 0 && error == kListOk)
        error = kReadFailed;
    listChanged = 0;
}

void TConfig_Array::Locate(const char* path)
{
    std::string spec;
    if (path && *path) {
        spec = path;
        std::string override;
        if (lognam("ZQ_VEXARIPINDIGO_CONFIGURATION", override) && !override.empty())
            spec = override;
    } else if (flavour == 1) {
        spec = firstDefined({"ZQ_VEXARIPINDIGO_CONFIGURATION", "ZQ_DATA_VEXARIPINDIGO"});
        if (spec.empty()) {
            std::fputs("Environment var ZQ_DATA_VEXARIPINDIGO is also not set\n", stdout);
            std::fputs("Can not load configurations for VexaRip Indigo\n ", stdout);
            error = kNoLocation;
            return;
        }
        filePath = joinPath(spec, kFileName);
        return;
    } else {
        const std::string file = lognamOr("ZQ_Tessalin_Config_File");
        if (!file.empty()) {
            filePath = file;
            return;
        }
        spec = firstDefined({"ZQ_TESSALIN_CONFIGURATION", "ZQ_DATA_TESSALIN"});
        if (spec.empty()) {
            std::fputs("Environment var ZQ_DATA_TESSALIN is also not set\n", stdout);
            std::fputs("Can not load configurations\n ", stdout);
            error = kNoLocation;
            return;
        }
        filePath = joinPath(spec, kFileName);
        return;
    }
    filePath = namesFolder(spec) ? joinPath(spec, kFileName) : spec;
}

void TConfig_Array::Reset_Records(int newCapacity)
{
    std::vector<TConfig> fresh(static_cast<std::size_t>(newCapacity), TConfig());
    configs.swap(fresh);
    count = 0;
    capacity = newCapacity;
}

TConfig* TConfig_Array::Get_Config(int index)
{
    if (index < 0 || index >= count) {
        std::fputs("Error : invalid index \n", stdout);
        return nullptr;
    }
    return &configs[static_cast<std::size_t>(index)];
}

int TConfig_Array::Set_Config(int index, const TConfig& record)
{
    if (index < 0 || index >= count) {
        std::fputs("TConfig_Array::Set_Config Error : invalid index \n", stdout);
        return -1;
    }
    configs[static_cast<std::size_t>(index)] = record;
    return 0;
}

int TConfig_Array::Add_Config(const TConfig& record, const char* name)
{
    TConfig copy = record;
    if (name)
        copy.Set_Config_Name(name);
    else
        copy.Set_Config_Name(formatC("Configuration %d", count).c_str());
    if (count == capacity) {
        const int grown = static_cast<int>(capacity * 1.8);
        try {
            std::vector<TConfig> bigger(static_cast<std::size_t>(grown), TConfig());
            for (int i = 0; i < count; ++i)
                bigger[static_cast<std::size_t>(i)] = configs[static_cast<std::size_t>(i)];
            configs.swap(bigger);
            capacity = grown;
        } catch (const std::bad_alloc&) {
            std::printf("Error while allocating array of %d configurations\n", grown);
            return -1;
        }
    }
    configs[static_cast<std::size_t>(count)] = std::move(copy);
    ++count;
    listChanged = 1;
    return 0;
}

int TConfig_Array::Remove_Config(int index)
{
    if (index < 0 || index >= count) {
        std::printf("Error Remove_Config : invalid value for the index %d", index);
        return -1;
    }
    TConfig removed = configs[static_cast<std::size_t>(index)];
    if (removed.ppdSettingsName) {
        const std::string folder = Folder();
        const Text database = PpdSettings::Database_Path(filePath);
        if (folder.empty())
            std::fputs("Error : Config file path is an empty string. Could not delete the PPD Settings\n", stdout);
        else if (database)
            removed.ppdSettings.Delete(removed.ppdSettingsName, *database);
    }
    for (int i = index + 1; i < count; ++i) {
        const TConfig moved = configs[static_cast<std::size_t>(i)];
        if (Set_Config(i - 1, moved) != 0) {
            std::fputs("Error in function Remove_Config\n", stdout);
            std::printf("Cannot set configuration %d to position %d\n", i, i - 1);
            return -1;
        }
    }
    --count;
    listChanged = 1;
    return 0;
}

int TConfig_Array::Index_Of(const char* name) const
{
    if (!name)
        return -1;
    for (int i = 0; i < count; ++i)
        if (equalsCi(configs[static_cast<std::size_t>(i)].configName, name))
            return i;
    return -1;
}

const TConfig* TConfig_Array::Find_Exact(const char* name) const
{
    if (!name)
        return nullptr;
    for (int i = 0; i < count; ++i) {
        const auto& c = configs[static_cast<std::size_t>(i)];
        if (c.configName && *c.configName == name)
            return &c;
    }
    return nullptr;
}

bool TConfig_Array::Is_Changed() const
{
    if (listChanged)
        return true;
    for (int i = 0; i < count; ++i)
        if (configs[static_cast<std::size_t>(i)].changed)
            return true;
    return false;
}

int TConfig_Array::Set_File_Path(const char* path)
{
    if (!path || !*path)
        return -1;
    filePath = path;
    return 0;
}

int TConfig_Array::Set_File_Version(double version)
{
    if (version < 0)
        return -1;
    fileVersion = version;
    return 0;
}

std::string TConfig_Array::Folder() const
{
    return filePath ? fparse(filePath->c_str(), "nod dev dir") : std::string();
}

bool TConfig_Array::Has_Lumistrand() const
{
    for (int i = 0; i < count; ++i)
        if (configs[static_cast<std::size_t>(i)].Is_Type(type::kLumistrand))
            return true;
    return false;
}

bool TConfig_Array::Lumistrand_Defaults() const
{
    return equalsCi(displayUnits, "mm") && offsetV == 5.0 && offsetH == 5.0 && bleedV == 5.0 && bleedH == 5.0
           && keylines.size() == 1 && keylines[0] == "*Cad*";
}

int TConfig_Array::Add_Keyline(const char* name)
{
    if (!name || !*name)
        return -1;
    for (const auto& k : keylines)
        if (equalsCi(k, name))
            return 0;
    if (static_cast<int>(keylines.size()) >= keylineSize) {
        const int grown = keylineSize > 0 ? keylineSize * 2 : 10;
        try {
            keylines.reserve(static_cast<std::size_t>(grown));
        } catch (const std::bad_alloc&) {
            std::printf("Error : can not allocate list of %d elements for keyline names\n", grown);
            return -1;
        }
        keylineSize = grown;
    }
    try {
        keylines.emplace_back(name);
    } catch (const std::bad_alloc&) {
        std::printf("Error : can not allocate list of %d elements for keyline names\n", keylineSize);
        return -1;
    }
    return 0;
}

int TConfig_Array::Set_Keylines(int n, const char* const* names)
{
    if (n < 0)
        return -1;
    keylines.clear();
    keylineSize = 0;
    try {
        std::vector<std::string> fresh;
        fresh.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            if (names && names[i])
                fresh.emplace_back(names[i]);
        keylines.swap(fresh);
    } catch (const std::bad_alloc&) {
        std::printf("Error while allocating array of keyline names, size: %d\n", n);
        return -1;
    }
    keylineSize = n;
    return 0;
}

void TConfig_Array::Clear_Keylines()
{
    keylines.clear();
    keylineSize = 0;
}

} // namespace ttc
