// The files of a profile in the profiles folder: which ICC file a profile
// name has, and which profile an ICC file belongs to. An ICC profile's name
// carries its extension ("Proof.icc"), which its file then carries once.
#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/Private/SettingsFiles.h"

#include <strings.h>

#include <string>

namespace fs = std::filesystem;

namespace huecore {

namespace {

constexpr size_t kExtension = 4;

// ".icc" in any letter case after at least one character, as names of ICC
// profiles end.
bool endsInIccExtension(const std::string& text)
{
    return text.size() > kExtension && strcasecmp(text.c_str() + text.size() - kExtension, ".icc") == 0;
}

bool endsInStoredExtension(const std::string& file)
{
    return file.size() > kExtension && file.compare(file.size() - kExtension, kExtension, ".icc") == 0;
}

bool present(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

} // namespace

// "<encoded X>.icc" is the file of "X" (of "X.icc" too, in folders written
// before names kept their extension once), or the file of "X.icc" itself:
// a profile's sidecar is written before its ICC file, so the sidecar
// "X.icc.ini" without "X.ini" tells the second.
std::string profileOfIccFile(const fs::path& folder, const std::string& file)
{
    const std::string stem = endsInStoredExtension(file) ? file.substr(0, file.size() - kExtension) : std::string();
    if (endsInIccExtension(file) && present(folder / (file + ".ini"))
        && (stem.empty() || !present(folder / (stem + ".ini")))) {
        const std::string whole = decodeName(file);
        if (encodeName(whole) == file)
            return whole;
    }
    return stem.empty() ? std::string() : decodeName(stem);
}

fs::path profileIccFile(const fs::path& folder, const std::string& storedName)
{
    const std::string file = encodeName(storedName);
    if (file.empty())
        return {};
    const fs::path earlier = folder / (file + ".icc");
    if (!endsInIccExtension(storedName))
        return earlier;
    const fs::path once = folder / file;
    if (present(once) && profileOfIccFile(folder, file) == storedName)
        return once;
    // A folder written before holds the file as "X.icc.icc": it stays there.
    if (present(earlier) && profileOfIccFile(folder, file + ".icc") == storedName)
        return earlier;
    return once;
}

fs::path profileFile(const fs::path& folder, const std::string& storedName, const char* suffix)
{
    const std::string file = encodeName(storedName);
    return file.empty() ? fs::path() : folder / (file + suffix);
}

std::shared_ptr<const FolderListing> profileListing(const fs::path& folder)
{
    return folderListing(folder, "profiles",
                         [folder](const fs::path& file) { return profileOfIccFile(folder, file.filename().string()); });
}

std::string findProfile(const fs::path& folder, const std::string& name)
{
    return findListed(*profileListing(folder), name);
}

std::string profileSharingFile(const fs::path& folder, const std::string& name)
{
    if (name.empty())
        return {};
    std::string other = findProfile(folder, name + ".icc");
    if (other.empty() && endsInIccExtension(name))
        other = findProfile(folder, name.substr(0, name.size() - kExtension));
    return other;
}

bool refuseSharedProfileFile(const fs::path& folder, const std::string& name)
{
    const std::string other = profileSharingFile(folder, name);
    if (other.empty())
        return false;
    error_set(("a profile of that name with or without the extension .icc exists: " + other).c_str());
    return true;
}

} // namespace huecore
