// Ink-limitation sets kept in the colour settings, opened, saved under a new
// name and removed through the colour library's handle.
#include "Imported/HueInkCapShared/InkLimitSets.h"

#include "Imported/CallJournal/CallJournal.h"
#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueInkCapShared/Private/InkLimitRecord.h"
#include "Imported/HueKernelShared/IllegalCharacters.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

namespace fs = std::filesystem;

namespace {

constexpr const char* kIllegal = "$% ./\\*[]@?:|#<>\";";

standin::CallJournal& journal()
{
    static standin::CallJournal j;
    return j;
}

// Records the call and tells whether it has to fail. The public functions that use it call it
// before looking at their arguments, so refused calls are recorded too, and on true they return
// their own failure value.
bool enter(const char* function, const char* name)
{
    if (!journal().enter(function, name ? name : ""))
        return false;
    error_set((std::string(function) + ": injected failure").c_str());
    return true;
}

// Empty for a null or empty name and when the encoding fails; callers take an empty result as
// having no file.
std::string encoded(const char* name)
{
    if (!name || !*name)
        return std::string();
    const std::string n = name;
    // Room for three bytes per character and the terminator.
    std::vector<char> buffer(n.size() * 3 + 1);
    if (TCMS_EncodeIllegalCharacters(n.c_str(), buffer.data(), buffer.size(), kIllegal) != 0)
        return std::string();
    return buffer.data();
}

fs::path folderOf(const TCMSLibraryPtr& library) { return fs::path(library->cmsFolder) / "inklimit"; }

} // namespace

std::string TCMSIL_InkLimitFile(const TCMSLibraryPtr& library, const char* name)
{
    const std::string file = encoded(name);
    if (!library || file.empty())
        return std::string();
    return (folderOf(library) / (file + ".inklimit")).string();
}

std::vector<std::string> TCMSIL_ListAll(const TCMSLibraryPtr& library, bool supportedOnly)
{
    std::vector<std::string> names;
    if (enter("TCMSIL_ListAll", "") || !library)
        return names;
    std::error_code ec;
    // With the error code, a folder that is missing or cannot be opened gives an empty list
    // instead of an exception.
    for (const auto& entry : fs::directory_iterator(folderOf(library), ec)) {
        // This also passes over the temporary files of TCMSIL_InkLimitSave, whose extension is
        // .tmp.
        if (entry.path().extension() != ".inklimit")
            continue;
        const std::string stem = entry.path().stem().string();
        std::vector<char> buffer(stem.size() + 1);
        if (TCMS_DecodeIllegalCharacters(stem.c_str(), buffer.data(), buffer.size()) != 0)
            continue;
        const std::string name = buffer.data();
        // The support test encodes the name again and wants a regular file, so a folder that
        // carries the extension drops out. Each test is recorded in the journal as a call of its
        // own.
        if (!supportedOnly || TCMSIL_InkLimitIsSupported(library, name.c_str()))
            names.push_back(name);
    }
    // Directory order is unspecified; sorting keeps the list the same from call to call.
    std::sort(names.begin(), names.end());
    return names;
}

// Looks only for the file and does not parse it, so a supported name can still fail to open.
bool TCMSIL_InkLimitIsSupported(const TCMSLibraryPtr& library, const char* name)
{
    if (enter("TCMSIL_InkLimitIsSupported", name))
        return false;
    const std::string file = TCMSIL_InkLimitFile(library, name);
    std::error_code ec;
    return !file.empty() && fs::is_regular_file(file, ec);
}

TCMSIL_InkLimit* TCMSIL_InkLimitDBNew(const TCMSLibraryPtr& library, const char* name)
{
    if (enter("TCMSIL_InkLimitDBNew", name))
        return nullptr;
    const std::string file = TCMSIL_InkLimitFile(library, name);
    TCMSIL_InkLimit* limit = file.empty() ? nullptr : readInkLimitFile(file);
    if (!limit) {
        error_set(("ink limitation cannot be opened: " + std::string(name ? name : "")).c_str());
        return nullptr;
    }
    // TCMSIL_InkLimitSave writes into this folder and refuses a limit without one. The overload
    // that takes just a name does not set it.
    limit->folder = folderOf(library).string();
    return limit;
}

int TCMSIL_InkLimitCreate(const TCMSLibraryPtr& library, const char* name, int inkSet, double total)
{
    if (enter("TCMSIL_InkLimitCreate", name))
        return -1;
    if (!library || total <= 0) {
        error_set("ink limitation cannot be created");
        return -1;
    }
    // A local record is enough, since saving only reads it.
    TCMSIL_InkLimit limit;
    limit.inkSet = inkSet;
    limit.total = total;
    limit.folder = folderOf(library).string();
    std::error_code ec;
    // The error is not looked at here: without the folder, the save below cannot open its file and
    // reports that.
    fs::create_directories(limit.folder, ec);
    return TCMSIL_InkLimitSave(&limit, name);
}

// A limitation that cannot be read, or a call made to fail, counts as read-only.
bool TCMSIL_InkLimitIsReadOnly(const TCMSLibraryPtr& library, const char* name)
{
    if (enter("TCMSIL_InkLimitIsReadOnly", name))
        return true;
    const std::string file = TCMSIL_InkLimitFile(library, name);
    TCMSIL_InkLimit* limit = file.empty() ? nullptr : readInkLimitFile(file);
    const bool readOnly = !limit || limit->readOnly;
    TCMSIL_InkLimitKill(limit);
    return readOnly;
}

int TCMSIL_InkLimitIsComplete(const TCMSIL_InkLimit* limit)
{
    return limit && limit->inkSet >= 0 && limit->total > 0 ? 1 : 0;
}

int TCMSIL_InkLimitGetInkSetNumber(const TCMSIL_InkLimit* limit, bool standardize)
{
    if (!limit)
        return -1;
    return standardize ? TIDB_StandardizeInkSetNumber(limit->inkSet) : limit->inkSet;
}

// Writes the limit under a new name in its own folder and never replaces a limitation found there.
// The record itself stays as it was, and its read-only flag is not written.
int TCMSIL_InkLimitSave(TCMSIL_InkLimit* limit, const char* newName)
{
    if (enter("TCMSIL_InkLimitSave", newName))
        return -1;
    const std::string file = encoded(newName);
    if (!limit || limit->folder.empty() || file.empty()) {
        error_set("ink limitation cannot be saved under that name");
        return -1;
    }
    const fs::path target = fs::path(limit->folder) / (file + ".inklimit");
    std::error_code ec;
    if (fs::exists(target, ec)) {
        error_set(("an ink limitation of that name exists: " + std::string(newName)).c_str());
        return -1;
    }
    // Written beside the target and then renamed, so a listing never meets a half-written
    // limitation under its final name.
    const fs::path temporary = target.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        // The numbering goes along with the ink set so that readInkLimitFile can translate the
        // number when it reads the file back.
        out << "inkset = " << limit->inkSet << "\ninksetnumbering = " << TIDB_INKSET_NUMBERING
            << "\ntotal = " << limit->total << "\n";
        // The flush brings out write errors while they can still be reported; a file that did not
        // open fails here too. The block then closes the stream before the rename.
        if (!out.flush()) {
            error_set("ink limitation cannot be written");
            return -1;
        }
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        error_set("ink limitation cannot be written");
        return -1;
    }
    return 0;
}

int TCMSIL_InkLimitRemove(const TCMSLibraryPtr& library, const char* name)
{
    if (enter("TCMSIL_InkLimitRemove", name))
        return -1;
    const std::string file = TCMSIL_InkLimitFile(library, name);
    TCMSIL_InkLimit* limit = file.empty() ? nullptr : readInkLimitFile(file);
    // The file has to be read first, as the read-only flag stands only in it. An unreadable file
    // is therefore not removed.
    const bool removable = limit && !limit->readOnly;
    TCMSIL_InkLimitKill(limit);
    std::error_code ec;
    // fs::remove gives false without an error when the file is already gone, and that counts as a
    // failure as well.
    if (!removable || !fs::remove(file, ec) || ec) {
        error_set(("ink limitation cannot be removed: " + std::string(name ? name : "")).c_str());
        return -1;
    }
    return 0;
}

// There is one journal for the whole process, so these three act on the calls of all users of the
// functions above.
std::vector<std::string> TCMSIL_CallJournal() { return journal().lines(); }
void TCMSIL_ClearCallJournal() { journal().clear(); }
void TCMSIL_FailCall(const char* function, int n) { journal().failCall(function, n); }
