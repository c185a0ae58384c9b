// The proof server's folders, control strips and characterisation data (as
// names and as locations the caller's machine opens), copies of server files,
// and backups of the server's data.
#include "Imported/CommonDefsShared/FileSearch.h"
#include "Imported/PortFileShared/DirNameToURL.h"
#include "vynconnect/ConnectionSlots.h"
#include "vynconnect/ExportGuard.h"
#include "vynconnect/LocalEncoding.h"
#include "vynconnect/Lookups.h"
#include "vynconnect/QualitySettings.h"
#include "vynconnect/VynConnect.h"

#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

using namespace vyn;

namespace {

constexpr int32_t kSys = KRN_TICKET_SYSTEM;
constexpr size_t kFolderCapacity = 2048;
constexpr int kMaxControlStrips = 1000;
constexpr const char* kStripToken = "$(CONTROLSTRIP)";
// Characterisation data of the two supported versions, below the install folder.
constexpr const char* kCharacterisationFolder = "IT8_CharacterizationData";
constexpr const char* kVersion22Folder = "Fogra_MKCheck10";
constexpr const char* kVersion30Folder = "Fogra_MKCheck11";
// Local file names handed to the ticket layer.
constexpr size_t kLocalNameCapacity = 260;

char* rowAt(char** rows, int size, int i) { return *rows + static_cast<size_t>(i) * static_cast<size_t>(size); }

bool copyFitting(char* out, size_t capacity, const std::string& text)
{
    if (!out || text.size() >= capacity)
        return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

// A system-ticket text of the first system ticket into out (2048 bytes).
int firstSystemText(const char* key, char* out, const char* server)
{
    if (!out)
        return 0;
    *out = '\0';
    SlotUse slot = useSlot(server, 0, false);
    if (!slot)
        return 0;
    auto ids = ticketIdsOf(*slot.dll, kSys);
    if (ids.empty())
        return 0;
    return slot.dll->GetStringParameter(kSys, ids.front(), key, out, kFolderCapacity, 0) == 0 ? 1 : 0;
}

// "\\server\folder" as a URL; false when the conversion fails.
bool serverLocationUrl(const SlotUse& slot, const std::string& folder, std::string& url)
{
    std::string location = "\\\\" + slot.name + "\\" + folder;
    std::vector<char> buffer(location.size() * 3 + 32, '\0');
    if (DirNameToURL(location.c_str(), buffer.data(), buffer.size()) != 0)
        return false;
    url = buffer.data();
    return true;
}

// The characterisation-data folder of a version, in the server's form, or
// an empty text for an unknown version.
std::string characterisationFolder(const char* installFolder, const char* version)
{
    const char* leaf = !version                          ? nullptr
                       : strcasecmp(version, "2.2") == 0 ? kVersion22Folder
                       : strcasecmp(version, "3.0") == 0 ? kVersion30Folder
                                                         : nullptr;
    if (!leaf)
        return {};
    return std::string(installFolder) + "\\" + kCharacterisationFolder + "\\" + leaf + "\\";
}

// The connected slot with the install folder of system ticket 0 and the
// characterisation folder of the version; false when any is missing.
bool characterisationSearch(SlotUse& slot, const char* version, const char* server, std::string& folder)
{
    slot = useSlot(server, 0, true);
    if (!slot || ticketIdsOf(*slot.dll, kSys).empty())
        return false;
    char install[kFolderCapacity] = "";
    if (slot.dll->GetStringParameter(kSys, 0, "System/InstallFolder", install, sizeof install, 0) != 0 || !*install)
        return false;
    folder = characterisationFolder(install, version);
    return !folder.empty();
}

// The names the file search finds for the characterisation folder.
std::vector<std::string> characterisationFiles(const std::string& folder)
{
    std::vector<std::string> names;
    FSEARCH* search = fsinit((folder + "*.it8").c_str());
    if (!search)
        return names;
    while (const char* name = fsearch(search))
        if (*name)
            names.emplace_back(name);
    fsfree(search);
    return names;
}

} // namespace

extern "C" {

int VynConnect_getPaperProfilesFolder(char* out, const char* server)
{
    return guarded("VynConnect_getPaperProfilesFolder", 0,
                   [&] { return firstSystemText("System/Folders/PaperProfiles", out, server); });
}

int VynConnect_getApplicationFolder(char* out, const char* server)
{
    return guarded("VynConnect_getApplicationFolder", 0,
                   [&] { return firstSystemText("System/Folders/ApplicationFolder", out, server); });
}

int VynConnect_getControlStripData(const char* workflow, char* out, int capacity, int* mode, int* cmm,
                                   const char* server)
{
    return guarded("VynConnect_getControlStripData", 0, [&] {
        SlotUse slot = useSlot(server, 0, true);
        int wf = slot ? workflowId(slot, workflow) : -1;
        if (wf < 0 || !out || !mode || !cmm)
            return 0;
        if (capacity > 0)
            *out = '\0';
        CDllInterface& d = *slot.dll;
        int32_t m = 0, c = 0;
        if (d.GetIntParameter(KRN_TICKET_WORKFLOW, wf, "Footer/ControlstripMode", &m, 0) != 0)
            return 0;
        *mode = m;
        if (d.GetIntParameter(KRN_TICKET_WORKFLOW, wf, "Footer/ControlstripCMM", &c, 0) != 0)
            return 0;
        *cmm = c;
        char file[kFolderCapacity] = "";
        if (d.GetStringParameter(KRN_TICKET_WORKFLOW, wf, "Footer/ControlstripFile", file, sizeof file, 0) != 0)
            return 0;
        std::string result = file;
        auto systems = ticketIdsOf(d, kSys);
        if (strncasecmp(file, kStripToken, 15) == 0 && !systems.empty()) {
            char folder[kFolderCapacity] = "";
            if (d.GetStringParameter(kSys, systems.front(), "System/Folders/ControlStrip", folder, sizeof folder, 0)
                != 0)
                return 0;
            std::string rest = file + 15;
            for (char& ch : rest)
                if (ch == '/')
                    ch = '\\';
            result = std::string(folder) + rest;
        }
        if (capacity > 0)
            copyFitting(out, static_cast<size_t>(capacity), result);
        return 1;
    });
}

int VynConnect_getNbrControlStrips(int* count, const char* server)
{
    return guarded("VynConnect_getNbrControlStrips", 0, [&] {
        SlotUse slot = useSlot(server, 0, false);
        if (!slot || !count)
            return 0;
        *count = 0;
        auto systems = ticketIdsOf(*slot.dll, kSys);
        if (systems.empty())
            return 0;
        int n = 0;
        for (int32_t id : systems)
            for (int p = 0; p < kMaxControlStrips; ++p) {
                char entry[kFolderCapacity];
                if (slot.dll->GetStringParameter(kSys, id, "System/ControlStrip", entry, sizeof entry, p) != 0)
                    break;
                ++n;
            }
        *count = n;
        return 1;
    });
}

int VynConnect_getControlStrips(char** rows, int size, const char* server)
{
    return guarded("VynConnect_getControlStrips", 0, [&] {
        SlotUse slot = useSlot(server, 0, true);
        if (!slot || !rows || !*rows || size <= 0)
            return 0;
        CDllInterface& d = *slot.dll;
        auto systems = ticketIdsOf(d, kSys);
        if (systems.empty())
            return 0;
        char folder[kFolderCapacity] = "";
        if (d.GetStringParameter(kSys, 0, "System/Folders/ControlStrip", folder, sizeof folder, 0) != 0 || !*folder)
            return 0;
        std::string url;
        if (!serverLocationUrl(slot, folder, url))
            return 0;
        const size_t room = static_cast<size_t>(size) > url.size() ? static_cast<size_t>(size) - url.size() : 0;
        int written = 0;
        for (int32_t id : systems)
            for (int p = 0; p < kMaxControlStrips; ++p) {
                char entry[kFolderCapacity] = "";
                if (d.GetStringParameter(kSys, id, "System/ControlStrip", entry, sizeof entry, p) != 0)
                    break;
                size_t n = std::strlen(entry);
                if (n <= 16 || n >= room)
                    continue;
                std::string row = strncasecmp(entry, "$(CONTROLSTRIP)/", 16) == 0 ? url + (entry + 16) : entry;
                copyFitting(rowAt(rows, size, written++), static_cast<size_t>(size), row);
            }
        return written;
    });
}

int VynConnect_getNbrCharacterizationData(int* count, const char* version, const char* server)
{
    return guarded("VynConnect_getNbrCharacterizationData", 0, [&] {
        SlotUse slot;
        std::string folder;
        if (!count || !characterisationSearch(slot, version, server, folder))
            return 0;
        *count = static_cast<int>(characterisationFiles(folder).size());
        return 1;
    });
}

int VynConnect_getCharacterizationData(char** rows, int size, const char* version, const char* server)
{
    return guarded("VynConnect_getCharacterizationData", 0, [&] {
        SlotUse slot;
        std::string folder;
        if (!rows || !*rows || size <= 0 || !characterisationSearch(slot, version, server, folder))
            return 0;
        std::string url;
        if (!serverLocationUrl(slot, folder, url))
            return 0;
        int written = 0;
        for (const std::string& name : characterisationFiles(folder)) {
            size_t cut = name.find_last_of("\\/");
            size_t ext = cut == std::string::npos ? std::string::npos : name.find(".it8", cut + 1);
            if (ext == std::string::npos)
                continue;
            std::string row = url + name.substr(cut + 1, ext + 4 - cut - 1);
            if (row.size() >= static_cast<size_t>(size))
                continue;
            copyFitting(rowAt(rows, size, written++), static_cast<size_t>(size), row);
        }
        return written;
    });
}

int VynConnect_getFile(const char* localFile, const char* serverFile, const char* server)
{
    return guarded("VynConnect_getFile", 0, [&] {
        SlotUse slot = useSlot(server, 0, true);
        if (!slot || !localFile || !serverFile)
            return 0;
        // A name the local code page cannot express is used as given.
        std::string local = localFile;
        std::string converted;
        if (UTF8ToLocalEncodingExact(local, converted) && !converted.empty() && converted.size() < kLocalNameCapacity)
            local = converted;
        return slot.dll->GetFile(local.c_str(), serverFile) == 0 ? 1 : 0;
    });
}

int VynConnect_Backup(const char* file, const char* components, const char* server)
{
    return guarded("VynConnect_Backup", 0, [&] {
        SlotUse slot = useSlot(server, 0, true);
        return slot && file && slot.dll->Backup(file, components) == 0 ? 1 : 0;
    });
}

int VynConnect_Restore(const char* file, const char* server)
{
    return guarded("VynConnect_Restore", 0, [&] {
        SlotUse slot = useSlot(server, 0, true);
        if (!slot || !file || slot.dll->Restore(file) != 0)
            return 0;
        auto systems = ticketIdsOf(*slot.dll, kSys);
        if (systems.empty())
            return 1;
        // The caller's text stays as it is; only its last part is used.
        std::string name = file;
        size_t cut = name.find_last_of("\\/");
        if (cut != std::string::npos)
            name.erase(0, cut + 1);
        return slot.dll->SetStringParameter(kSys, systems.front(), "System/RestoreFilename",
                                            ("$(BACKUP)/" + name).c_str())
                       == 0
                   ? 1
                   : 0;
    });
}

} // extern "C"
