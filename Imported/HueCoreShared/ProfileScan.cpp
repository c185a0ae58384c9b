/*
 * Steps through the stored profile names with a cursor owned by the caller, and answers whether a
 * name is present or would share a file. Lookups by name go to the profiles folder of a library
 * that must first pass validLibrary.
 */
#include "Imported/HueCoreShared/ProfileScan.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/Private/ProcessData.h"
#include "Imported/HueCoreShared/Private/SettingsFiles.h"

#include <algorithm>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace huecore;

namespace {

// Each step of a scan asks again: the listing is taken once while the
// folder stays as it is.
std::shared_ptr<const FolderListing> storedProfiles(const TCMSLibraryPtr& library)
{
    return profileListing(profilesFolder(library->cmsFolder));
}

} // namespace

const char* TCMSDB_ProcScanAll(const TCMSLibraryPtr& library, int* cursor, const char*, int, const char*)
{
    // The temporary shared pointer keeps the listing alive until the call returns, and the result
    // points to a copy, not into the listing.
    return validLibrary(library) ? nameAtCursor(storedProfiles(library)->names, cursor) : nullptr;
}

const char* huecore::nameAtCursor(const std::vector<std::string>& names, int* cursor)
{
    // With three names, cursors 0 to 2 each yield one and advance; at 3 the result is null and the
    // cursor stays.
    if (!cursor || *cursor < 0 || size_t(*cursor) >= names.size())
        return nullptr;
    thread_local std::string current;
    current = names[size_t((*cursor)++)];
    return current.c_str();
}

int TCMSDB_ProcPresent(const TCMSLibraryPtr& library, const char* name)
{
    if (!validLibrary(library) || !name)
        return 0;
    return findProfile(profilesFolder(library->cmsFolder), name).empty() ? 0 : 1;
}

std::string huecore::profileSharingFile(const TCMSLibraryPtr& library, const char* name)
{
    if (!validLibrary(library) || !name)
        return {};
    return profileSharingFile(profilesFolder(library->cmsFolder), name);
}

int TCMS_ProcIsDatabaseProc(const TProc* proc)
{
    return proc && proc->data && !proc->data->databaseFolder.empty() ? 1 : 0;
}
