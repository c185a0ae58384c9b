// Reading and finding the text files of a colour-settings database, shared
// by the library's profile, strategy, link and ink-book files.
#pragma once

#include "Imported/HueCoreShared/Library.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace huecore {

using Sidecar = std::map<std::string, std::string>;

// The text files of the database are read whole, up to this.
constexpr std::uint64_t kMaxSettingsFileBytes = 16u << 20;

Sidecar readSidecar(const std::filesystem::path& path);
std::string sidecarText(const Sidecar& s);
// False, with the reason in error_get(), for an empty handle.
bool validLibrary(const TCMSLibraryPtr& library);
// The entries of a folder with extension ext: their stored names, sorted,
// and by their names folded to lower case (ASCII). Kept between calls while
// the folder stays unchanged.
struct FolderListing
{
    std::vector<std::string> names;
    std::unordered_map<std::string, std::string> byFoldedName;
};
std::shared_ptr<const FolderListing> folderListing(const std::filesystem::path& folder, const char* ext);
// The same for the files storedName gives a name (empty for any other file);
// kind tells listings of one folder apart.
std::shared_ptr<const FolderListing>
folderListing(const std::filesystem::path& folder, const std::string& kind,
              const std::function<std::string(const std::filesystem::path&)>& storedName);
// The stored name of a database entry with extension ext in folder, found
// without regard to case; empty when there is none.
std::string findEntry(const std::filesystem::path& folder, const std::string& name, const char* ext);
// The stored name in listing of name, found without regard to case; empty
// when there is none.
std::string findListed(const FolderListing& listing, const std::string& name);
std::filesystem::path profilesFolder(const std::string& cmsFolder);

// A profile's files in the profiles folder (ProfileFiles.cpp): the ICC file
// of "Proof" is "Proof.icc" and that of "Proof.icc" is "Proof.icc" too (a
// folder written before may hold it as "Proof.icc.icc", which stays in use);
// the sidecar and the measurements are "<encoded name>.ini" and
// "<encoded name>.meas.txt". Every place that reads, writes or removes a
// profile's ICC file takes its path from profileIccFile; empty for a name
// no file can have.
std::filesystem::path profileIccFile(const std::filesystem::path& folder, const std::string& storedName);
std::filesystem::path profileFile(const std::filesystem::path& folder, const std::string& storedName,
                                  const char* suffix);
// The profile an ICC file of the folder (a file name) belongs to; empty for
// a file that is none.
std::string profileOfIccFile(const std::filesystem::path& folder, const std::string& file);
// The profiles of the folder, each once, under its own name.
std::shared_ptr<const FolderListing> profileListing(const std::filesystem::path& folder);
// The stored name of the profile called name, found without regard to case;
// empty when there is none.
std::string findProfile(const std::filesystem::path& folder, const std::string& name);
// "X" and "X.icc" would share one ICC file: the stored profile that a new
// profile called name would share its file with, empty when none.
std::string profileSharingFile(const std::filesystem::path& folder, const std::string& name);
// True, with the reason in error_get(), when a new profile called name would
// share its file with a stored one.
bool refuseSharedProfileFile(const std::filesystem::path& folder, const std::string& name);
bool truthy(const Sidecar& s, const char* key, bool otherwise);
std::vector<std::string> entriesNaming(const std::filesystem::path& folder, const std::string& name,
                                       std::initializer_list<const char*> keys);

// Renames the entries of the folder that an earlier form of encodeName
// named (e.g. "a%2Cb.icc" for "a,b"), with every suffix of the same stem,
// where no entry of the present form exists.
void renameToPresentEncoding(const std::filesystem::path& folder);

// The name at *cursor (advancing it), or null past the end; the text lives
// until the next call on the same thread. For the library's cursor walks.
const char* nameAtCursor(const std::vector<std::string>& names, int* cursor);

} // namespace huecore
