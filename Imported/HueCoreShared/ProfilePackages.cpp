// Profile packages: export of an opened profile with its private tags, and
// opening of a package as a profile not yet in the database.
#include "Imported/HueCoreShared/ProfilePackages.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/ArchiveTypes.h"
#include "Imported/HueCoreShared/Packages.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/Private/ProcessData.h"
#include "Imported/HueCoreShared/Private/SettingsFiles.h"

#include <lcms2.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;
using namespace huecore;

namespace {

constexpr const char* kTagPrefix = "tag/";

bool profileBytes(void* profile, std::string& bytes)
{
    cmsUInt32Number size = 0;
    if (!profile || !cmsSaveProfileToMem(profile, nullptr, &size))
        return false;
    bytes.assign(size, '\0');
    return cmsSaveProfileToMem(profile, bytes.data(), &size) != 0;
}

} // namespace

int TCMS_ProcExport(TProc* proc, const char* path, const TCMSPrivateTags& privateTags)
{
    if (!proc || !proc->data || !path || !*path) {
        error_set("no profile or no path");
        return 1;
    }
    std::string icc;
    if (!profileBytes(proc->data->profile, icc)) {
        error_set(("Little CMS could not write the profile " + proc->data->name).c_str());
        return 1;
    }
    Sidecar sidecar = proc->data->sidecar;
    sidecar["type"] = proc->data->type;
    sidecar["format"] = proc->data->icc ? "icc" : "vantrel";
    sidecar.erase("protected");
    std::vector<std::pair<std::string, std::string>> entries{{"profile", icc}, {"sidecar", sidecarText(sidecar)}};
    for (const auto& [key, value] : privateTags) {
        if (key.empty() || value.size() > kMaxPackageEntryBytes) {
            error_set(("private tag too large for a package: " + key).c_str());
            return 1;
        }
        entries.emplace_back(kTagPrefix + key, std::string(value.begin(), value.end()));
    }
    const std::string temporary = std::string(path) + ".partial";
    if (TCMSDB_WritePackage(temporary.c_str(), TCMS::ArchiveProfile, proc->data->name.c_str(), entries) != 0) {
        error_set((std::string("could not write ") + path).c_str());
        return 1;
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        fs::remove(temporary, ec);
        error_set((std::string("could not write ") + path + ": " + ec.message()).c_str());
        return 1;
    }
    return 0;
}

TProc* TCMS_ProcNewImport(const TCMSLibraryPtr& library, const char* path, int, const char* importName,
                          TCMSPrivateTags* privateTags)
{
    if (privateTags)
        privateTags->clear();
    if (!validLibrary(library) || !path)
        return nullptr;
    int type = 0;
    std::string packageName;
    std::vector<std::pair<std::string, std::string>> entries;
    char error[1024] = {};
    if (TCMSDB_ReadPackage(path, &type, packageName, entries, error) != 0) {
        error_set(error);
        return nullptr;
    }
    if (type != TCMS::ArchiveProfile) {
        error_set("not a profile package");
        return nullptr;
    }
    const std::string* icc = nullptr;
    Sidecar sidecar;
    TCMSPrivateTags tags;
    for (const auto& [name, bytes] : entries) {
        if (name == "profile") {
            icc = &bytes;
        } else if (name == "sidecar") {
            std::istringstream lines(bytes);
            std::string line;
            while (std::getline(lines, line)) {
                const std::size_t eq = line.find('=');
                if (eq != std::string::npos)
                    sidecar[line.substr(0, eq)] = line.substr(eq + 1);
            }
        } else if (name.rfind(kTagPrefix, 0) == 0 && name.size() > std::strlen(kTagPrefix)) {
            tags[name.substr(std::strlen(kTagPrefix))] = std::vector<char>(bytes.begin(), bytes.end());
        }
    }
    cmsHPROFILE h = icc ? cmsOpenProfileFromMem(icc->data(), cmsUInt32Number(icc->size())) : nullptr;
    if (!h) {
        error_set("the package holds no readable profile");
        return nullptr;
    }
    auto p = std::make_shared<ProcessData>();
    p->name = importName && *importName ? importName : packageName;
    p->profile = h;
    p->channels = int(cmsChannelsOf(cmsGetColorSpace(h)));
    p->databaseFolder = library->cmsFolder;
    p->type = sidecar.count("type") ? sidecar["type"] : std::string("print");
    p->icc = sidecar["format"] != "vantrel";
    sidecar.erase("type");
    sidecar.erase("format");
    p->sidecar = std::move(sidecar);
    p->detached = true;
    if (privateTags)
        *privateTags = std::move(tags);
    return new TProc{p};
}

int TCMSDB_ProcCopy(const TCMSLibraryPtr& library, const char* from, const char* to)
{
    if (!validLibrary(library) || !from || !to)
        return 1;
    TProc* source = TCMS_ProcDBNew(library, from);
    if (!source)
        return 1;
    const int rc = TCMS_ProcSave(source, to, false, nullptr, nullptr);
    TCMS_ProcKill(source);
    return rc;
}
