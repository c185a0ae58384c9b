// The library handle and the profile database of a colour-settings folder:
// profiles/<name>.icc (the extension once: ProfileFiles.cpp) with a sidecar
// profiles/<name>.ini (type, format, protected, complete, date);
// strategies/<name>.ini and
// links/<product>/<name>.ini name the profiles they use.
#include "Imported/HueCoreShared/Library.h"
#include "Imported/WideFileShared/RegularFile.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/Private/ProcLink.h"
#include "Imported/HueCoreShared/Private/IccFiles.h"
#include "Imported/HueCoreShared/Private/ProcessData.h"
#include "Imported/HueCoreShared/Private/SettingsFiles.h"
#include "Imported/HueCoreShared/ProfilePackages.h"

#include <lcms2.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace huecore {

namespace {

// Keeps a database of colour profiles as files in folders, and opens, saves, removes and links
// them through Little CMS. Entry names are percent-encoded into file names, and names can be
// looked up in a cached folder listing that ignores ASCII case. Starting the library first brings
// older file names into the present encoding; later calls take that handle, find the stored name
// and build file paths from it. Single files are replaced by writing a temporary one and renaming
// it. Many failing calls leave a text through error_set besides returning null or an error code.
bool keptInFileName(unsigned char c) { return c >= 0x20 && c != 0x7f && std::strchr("%/\\:*?<>|\"", c) == nullptr; }

// The length of the UTF-8 sequence that starts at i, 0 when it is none.
size_t utf8Sequence(const std::string& text, size_t i)
{
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (length == 0 || i + length > text.size())
        return 0;
    // Continuation bytes have the bits 10xxxxxx; a byte that does not ends the attempt, and
    // encodeName then escapes the first byte alone.
    for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
            return 0;
    return length;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Leaves room for the sidecar and temporary suffixes within NAME_MAX.
constexpr size_t kMaxEncodedName = 200;

} // namespace

// Makes a file name from an entry name: valid UTF-8 sequences and permitted ASCII stay, and other
// bytes become a percent sign and two hex digits, so "A/B" gives "A%2FB". The percent sign is
// itself escaped, which lets decodeName get the name back. An empty result means that the name is
// empty or that its encoded form exceeds 200 bytes (70 slashes take 210); it must not be used as a
// file name.
std::string encodeName(const std::string& name)
{
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c >= 0x80) {
            if (const size_t length = utf8Sequence(name, i)) {
                out.append(name, i, length);
                i += length - 1;
                continue;
            }
        } else if (keptInFileName(c) && !(i == 0 && c == '.')) {
            out += char(c);
            continue;
        }
        // Reached by forbidden characters, by bytes that are not valid UTF-8 and by a dot at the
        // start, so ".x" becomes "%2Ex" and no entry can be named "." or "..".
        char buf[4];
        std::snprintf(buf, sizeof buf, "%%%02X", c);
        out += buf;
    }
    return out.size() > kMaxEncodedName ? std::string() : out;
}

// Renames files whose stem was escaped more than encodeName now does, by decoding and encoding it
// again: "A%2CB.icc" becomes "A,B.icc". A file is left alone when the target name exists, so that
// entry is not overwritten.
void renameToPresentEncoding(const fs::path& folder)
{
    // The suffixes of an entry's files, longest first.
    static const char* const suffixes[] = {".meas.txt", ".icc", ".ini", ".proc", ".txt"};
    std::error_code ec;
    // The paths are gathered first, because renaming while a directory iterator runs may change
    // what it still visits.
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file(ec) && e.path().filename().string().find('%') != std::string::npos)
            files.push_back(e.path());
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        for (const char* suffix : suffixes) {
            const size_t length = std::strlen(suffix);
            if (name.size() <= length || name.compare(name.size() - length, length, suffix) != 0)
                continue;
            const std::string stem = name.substr(0, name.size() - length);
            const std::string present = encodeName(decodeName(stem));
            if (!present.empty() && present != stem && !fs::exists(folder / (present + suffix), ec))
                fs::rename(file, folder / (present + suffix), ec);
            // The first matching suffix decides; otherwise "X.meas.txt" would be tried again as
            // ".txt" with the stem "X.meas".
            break;
        }
    }
}

// Undoes encodeName. A percent sign without two hex digits after it is kept as it stands, so "50%"
// stays "50%".
std::string decodeName(const std::string& stem)
{
    std::string out;
    for (size_t i = 0; i < stem.size(); ++i) {
        if (stem[i] == '%' && i + 2 < stem.size() && hexValue(stem[i + 1]) >= 0 && hexValue(stem[i + 2]) >= 0) {
            out += char(hexValue(stem[i + 1]) * 16 + hexValue(stem[i + 2]));
            i += 2;
        } else {
            out += stem[i];
        }
    }
    return out;
}

// Readers of path see the old content or the whole new content, because the bytes go to a
// temporary file beside it and a rename then puts that in place. On failure the temporary file is
// removed and the result is false.
bool writeFileAtomically(const std::string& path, const std::string& bytes)
{
    static std::atomic<unsigned> counter{0};
    // Process number and counter keep names apart between processes and threads, and O_EXCL
    // refuses a file that is there already. Staying in the same folder keeps the rename within one
    // file system.
    std::string tmp = path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        // A write may take fewer bytes than asked for, so the loop continues from done. An
        // interruption by a signal is tried again, and a write of 0 bytes counts as a failure,
        // which avoids an endless loop.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += size_t(n);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on an incomplete file.
    ok = ok && ::fsync(fd) == 0;
    // close stands first in the expression so that the descriptor is closed after an earlier
    // failure too.
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(tmp.c_str());
    return ok;
}

// Shared with the other database files of the library (SettingsFiles.h).

Sidecar readSidecar(const fs::path& path)
{
    Sidecar s;
    std::string text, why;
    WideFile::ReadRegularFile(path, kMaxSettingsFileBytes, text, why);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The split is at the first '=', so a value may contain one and a key may not. Lines
        // without it are skipped, and a repeated key keeps its last value.
        auto eq = line.find('=');
        if (eq != std::string::npos)
            s[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return s;
}

std::string sidecarText(const Sidecar& s)
{
    std::string out;
    for (const auto& [k, v] : s)
        out += k + "=" + v + "\n";
    return out;
}

bool validLibrary(const TCMSLibraryPtr& library)
{
    if (!library) {
        error_set("colour-management library not started");
        return false;
    }
    return true;
}

namespace {

// Folds A to Z alone, so the result does not depend on the locale and UTF-8 sequences stay whole.
// Names that differ in the case of an accented letter remain different.
std::string foldedAscii(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

struct ListingKey
{
    std::string folder;
    std::string ext;
    bool operator<(const ListingKey& other) const
    {
        return folder != other.folder ? folder < other.folder : ext < other.ext;
    }
};

// A listing with the folder's modification time; it is good for as long as that time is unchanged.
struct CachedListing
{
    struct timespec modified = {};
    std::shared_ptr<const FolderListing> listing;
};

bool sameTime(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

// Lists the files with exactly this extension under their decoded names; the extension also serves
// as the cache kind. An empty name from the callback leaves a file out.
std::shared_ptr<const FolderListing> folderListing(const fs::path& folder, const char* ext)
{
    return folderListing(folder, ext, [ext](const fs::path& file) {
        return file.extension() == ext ? decodeName(file.stem().string()) : std::string();
    });
}

// storedName is not part of the cache key, so a kind must go with one naming rule: a second
// function under the same kind could be given the first one's listing.
std::shared_ptr<const FolderListing> folderListing(const fs::path& folder, const std::string& kind,
                                                   const std::function<std::string(const fs::path&)>& storedName)
{
    // A listing is kept while the folder's modification time stays. The
    // system stamps that time from a clock that moves in ticks, so a listing
    // taken within a few ticks of the last change is not kept: a change in
    // the same tick would leave the time as it was.
    static std::mutex mutex;
    static std::map<ListingKey, CachedListing> cache;
    const ListingKey key{folder.string(), kind};
    struct stat status = {};
    // The time is read before the folder, so a change during the walk leaves the listing with an
    // older time, and the next call builds it again.
    const bool statted = ::stat(key.folder.c_str(), &status) == 0;
    if (statted) {
        std::lock_guard<std::mutex> lock(mutex);
        const auto it = cache.find(key);
        if (it != cache.end() && sameTime(it->second.modified, status.st_mtim))
            return it->second.listing;
    }
    // The walk runs without the lock. Two threads may both build a listing, and the later one then
    // replaces the other in the cache.
    auto listing = std::make_shared<FolderListing>();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        std::string stored = storedName(e.path());
        if (stored.empty())
            continue;
        // The first of names that differ only in case answers for them all,
        // as a walk of the folder would find it.
        listing->byFoldedName.emplace(foldedAscii(stored), stored);
        listing->names.push_back(std::move(stored));
    }
    std::sort(listing->names.begin(), listing->names.end());
    // Two files may name one entry (a profile's file of an earlier form
    // beside the present one): it is listed once.
    listing->names.erase(std::unique(listing->names.begin(), listing->names.end()), listing->names.end());
    struct timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    const int64_t sinceChangeNs = (int64_t(now.tv_sec) - int64_t(status.st_mtim.tv_sec)) * 1000000000
                                  + (int64_t(now.tv_nsec) - int64_t(status.st_mtim.tv_nsec));
    std::lock_guard<std::mutex> lock(mutex);
    // With a change 40 ms ago the listing is returned but not cached; with one 200 ms ago it is. A
    // modification time in the future gives a negative difference and is not cached either.
    if (statted && sinceChangeNs > 100 * 1000000LL)
        cache[key] = CachedListing{status.st_mtim, listing};
    else
        cache.erase(key);
    return listing;
}

// The stored name of a database entry with extension ext in folder, found
// without regard to case; empty when there is none.
std::string findEntry(const fs::path& folder, const std::string& name, const char* ext)
{
    return findListed(*folderListing(folder, ext), name);
}

std::string findListed(const FolderListing& listing, const std::string& name)
{
    if (name.empty())
        return {};
    const auto it = listing.byFoldedName.find(foldedAscii(name));
    return it == listing.byFoldedName.end() ? std::string() : it->second;
}

fs::path profilesFolder(const std::string& cmsFolder) { return fs::path(cmsFolder) / "profiles"; }

// A key that is present counts as true just for the value "1"; the caller's default applies when
// the key is missing.
bool truthy(const Sidecar& s, const char* key, bool otherwise)
{
    auto it = s.find(key);
    return it == s.end() ? otherwise : it->second == "1";
}

// Each name=value line of every sidecar in folder whose key is one of keys
// and whose value matches name (without regard to case): the entries'
// stored names.
std::vector<std::string> entriesNaming(const fs::path& folder, const std::string& name,
                                       std::initializer_list<const char*> keys)
{
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        if (e.path().extension() != ".ini")
            continue;
        Sidecar s = readSidecar(e.path());
        for (const char* k : keys) {
            auto it = s.find(k);
            if (it != s.end() && strcmp_ci(it->second.c_str(), name.c_str()) == 0) {
                out.push_back(decodeName(e.path().stem().string()));
                // One match is enough: an entry that names the profile under two keys is listed
                // once.
                break;
            }
        }
    }
    return out;
}

} // namespace huecore

using namespace huecore;

TCMSLibraryPtr TCMS_Init(const char* cmsFolder, const char* dgcFolder, int* errorCode, bool, bool)
{
    auto clean = [](const char* f) {
        std::string s = f ? f : "";
        for (char& c : s)
            if (c == '\\')
                c = '/';
        // A single "/" is kept, so the root folder does not become an empty path.
        while (s.size() > 1 && s.back() == '/')
            s.pop_back();
        return s;
    };
    std::string cms = clean(cmsFolder);
    std::error_code ec;
    if (cms.empty() || !fs::is_directory(cms, ec)) {
        error_set(("colour settings folder not found: " + cms).c_str());
        if (errorCode)
            *errorCode = 1;
        return {};
    }
    if (errorCode)
        *errorCode = 0;
    auto lib = boost::shared_ptr<TCMSLibrary>(new TCMSLibrary);
    lib->cmsFolder = cms;
    // Folders written before names kept their commas and other legal
    // characters still open under the names they hold.
    renameToPresentEncoding(profilesFolder(cms));
    renameToPresentEncoding(fs::path(cms) / "strategies");
    for (const auto& product : fs::directory_iterator(fs::path(cms) / "links", ec))
        if (product.is_directory(ec))
            renameToPresentEncoding(product.path());
    ec.clear();
    lib->dgcFolder = clean(dgcFolder);
    // Profiles an import had brought in and never saved: a crash left them.
    TCMSDB_ProcSweepTemporary(lib);
    return lib;
}

// Joins the settings folder and up to three parts, skipping null and empty ones. Separators within
// a part and the part ".." are refused. mode must be "r" or "w" but does not change the result,
// and nothing is created or opened here.
int TCMS_GetPath(const TCMSLibraryPtr& library, char* buffer, int size, const char* first, const char* second,
                 const char* third, const char* mode, bool, const char*)
{
    if (!validLibrary(library) || !buffer || size <= 0 || !mode
        || (std::strcmp(mode, "w") != 0 && std::strcmp(mode, "r") != 0))
        return -1;
    std::string path = library->cmsFolder;
    for (const char* part : {first, second, third}) {
        if (!part || !*part)
            continue;
        const std::string p = part;
        if (p == ".." || p.find('/') != std::string::npos || p.find('\\') != std::string::npos)
            return -1;
        path += "/" + p;
    }
    // The ending null byte needs room as well: a path of 20 bytes takes a buffer of at least 21.
    if (path.size() >= static_cast<size_t>(size))
        return -1;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return 0;
}

namespace {

// Reads cms.ini on each call, so a change to the file takes effect without a restart. -1 means no
// library; 0 means no such key, or a value that atoi cannot read as a number.
int libraryDefault(const TCMSLibraryPtr& library, const char* key)
{
    if (!validLibrary(library))
        return -1;
    const Sidecar s = readSidecar(fs::path(library->cmsFolder) / "cms.ini");
    auto it = s.find(key);
    return it == s.end() ? 0 : std::atoi(it->second.c_str());
}

} // namespace

int TCMS_GetDefaultIlluminant(const TCMSLibraryPtr& library) { return libraryDefault(library, "illuminant"); }
int TCMS_GetDefaultObserver(const TCMSLibraryPtr& library) { return libraryDefault(library, "observer"); }
int TCMS_GetDefaultGeometry(const TCMSLibraryPtr& library) { return libraryDefault(library, "geometry"); }

const char* TCMS_GetCurveRoot(const TCMSLibraryPtr& library)
{
    if (!validLibrary(library))
        return nullptr;
    // A library started without a curve folder has no store: "/" would be
    // the file system's root.
    if (library->dgcFolder.empty()) {
        error_set("the colour library has no curve folder");
        return nullptr;
    }
    // The returned pointer is good until the next call on the same thread; each thread has its own
    // string.
    thread_local std::string root;
    root = library->dgcFolder + "/";
    return root.c_str();
}

// A Lab process needs no colour-settings folder, so it is made without a
// started library too.
TProc* TCMS_ProcLabNew(const TCMSLibraryPtr&, double whitePoint)
{
    cmsCIExyY white;
    if (!cmsWhitePointFromTemp(&white, whitePoint)) {
        error_set("no white point for that temperature");
        return nullptr;
    }
    auto p = std::make_shared<ProcessData>();
    p->name = "Lab";
    p->channels = 3;
    p->type = "lab";
    // A null white point makes Little CMS use D50. Just the exact value 5000.0 selects it; other
    // temperatures take the computed white, and labWhite below follows the same choice.
    p->profile = cmsCreateLab4Profile(whitePoint == 5000.0 ? nullptr : &white);
    cmsCIEXYZ whiteXYZ = *cmsD50_XYZ();
    if (whitePoint != 5000.0)
        cmsxyY2XYZ(&whiteXYZ, &white);
    p->labWhite[0] = whiteXYZ.X;
    p->labWhite[1] = whiteXYZ.Y;
    p->labWhite[2] = whiteXYZ.Z;
    if (!p->profile) {
        error_set("Little CMS could not make the Lab profile");
        return nullptr;
    }
    return new TProc{p};
}

std::string TCMSDB_ProcGetFilePath(const TCMSLibraryPtr& library, const char* name)
{
    if (!validLibrary(library) || !name || !*name)
        return {};
    const fs::path folder = profilesFolder(library->cmsFolder);
    const std::string stored = findProfile(folder, name);
    return stored.empty() ? std::string() : profileIccFile(folder, stored).string();
}

// Opens the profile and its sidecar into process data behind a new handle, which the caller must
// release. The data keep the stored spelling of the name, not the caller's.
TProc* TCMS_ProcDBNew(const TCMSLibraryPtr& library, const char* name)
{
    if (!validLibrary(library) || !name)
        return nullptr;
    fs::path folder = profilesFolder(library->cmsFolder);
    std::string stored = findProfile(folder, name);
    if (stored.empty()) {
        error_set((std::string("profile not found: ") + name).c_str());
        return nullptr;
    }
    const std::string iccFile = profileIccFile(folder, stored).string();
    std::string problem;
    cmsHPROFILE h = huecore::openIccFile(iccFile, problem);
    if (!h) {
        error_set(("profile unreadable: " + stored + (problem.empty() ? "" : ": " + problem)).c_str());
        return nullptr;
    }
    Sidecar s = readSidecar(profileFile(folder, stored, ".ini"));
    auto p = std::make_shared<ProcessData>();
    p->name = stored;
    p->profile = h;
    p->channels = int(cmsChannelsOf(cmsGetColorSpace(h)));
    p->databaseFolder = library->cmsFolder;
    p->type = s.count("type") ? s["type"] : std::string();
    p->icc = s["format"] != "vantrel";
    // The sidecar is moved last because type and format are read from it above. A profile without
    // a format counts as ICC, and one without a type has an empty type, for which TCMS_ProcGetType
    // returns null.
    p->sidecar = std::move(s);
    huecore::rememberProcess(stored, p);
    return new TProc{p};
}

const char* TCMS_ProcGetType(const TProc* proc)
{
    if (!proc || !proc->data || proc->data->type.empty())
        return nullptr;
    return proc->data->type.c_str();
}

int TCMS_ProcIsICCProc(const TProc* proc) { return proc && proc->data && proc->data->icc ? 1 : 0; }

// Returns 0 on success and 1 otherwise. Stores the profile, its sidecar and its measurements under
// newName; the name checks come before the first write. The handle's own name and sidecar stay as
// they were.
int TCMS_ProcSave(TProc* proc, const char* newName, bool overwrite, void*, int (*)(void*, int, int))
{
    if (!proc || !proc->data || !proc->data->profile || proc->data->databaseFolder.empty()) {
        error_set("not a profile of the colour settings");
        return 1;
    }
    std::string name = newName ? newName : "";
    std::string file = encodeName(name);
    if (file.empty()) {
        error_set(("not a valid profile name: " + name).c_str());
        return 1;
    }
    fs::path folder = profilesFolder(proc->data->databaseFolder);
    std::string existing = findProfile(folder, name);
    if (existing.empty() && refuseSharedProfileFile(folder, name))
        return 1;
    if (!existing.empty() && !overwrite) {
        error_set(("a profile of that name exists: " + existing).c_str());
        return 1;
    }
    if (!existing.empty() && existing != name) {
        // Another spelling of the name would leave two files for one name.
        error_set(("a profile of that name exists: " + existing).c_str());
        return 1;
    }
    // The first call, with a null buffer, gives the size; the second fills the buffer.
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(proc->data->profile, nullptr, &size)) {
        error_set("Little CMS could not write the profile");
        return 1;
    }
    std::string bytes(size, '\0');
    if (!cmsSaveProfileToMem(proc->data->profile, bytes.data(), &size)) {
        error_set("Little CMS could not write the profile");
        return 1;
    }
    Sidecar s = proc->data->sidecar;
    // Saved: no longer a temporary profile of an import.
    s.erase("temporary");
    s["type"] = proc->data->type;
    s["format"] = proc->data->icc ? "icc" : "vantrel";
    // The flag is not taken over, so a copy of a protected profile can be changed or removed.
    s["protected"] = "0";
    // The sidecar first: it tells which profile the ICC file belongs to.
    const fs::path icc = profileIccFile(folder, name);
    if (!writeFileAtomically((folder / (file + ".ini")).string(), sidecarText(s))
        || !writeFileAtomically(icc.string(), bytes)) {
        std::error_code ec;
        // A sidecar is taken back just for a new name; for an existing profile its removal would
        // leave the ICC file without one.
        if (existing.empty())
            fs::remove(folder / (file + ".ini"), ec);
        error_set(("could not write profile: " + name + ": " + std::strerror(errno)).c_str());
        return 1;
    }
    // The profile keeps the measurement data it was made from: a profile
    // opened from a package the data the package carried, a copy that of
    // its original. A profile stored without them is taken back.
    const fs::path measurements = folder / (file + ".meas.txt");
    const fs::path original = folder / (encodeName(proc->data->name) + ".meas.txt");
    std::error_code ec;
    std::string failure;
    // A detached process carries its measurements in memory. One from the database has them in a
    // file beside the original, which needs copying just when the name differs.
    if (proc->data->detached && !proc->data->measurements.empty()) {
        if (!writeFileAtomically(measurements.string(), proc->data->measurements))
            failure = std::strerror(errno ? errno : EIO);
    } else if (!proc->data->detached && proc->data->name != name && fs::is_regular_file(original, ec)) {
        // The copy goes through a temporary name, so an interrupted copy does not pass for
        // complete measurements.
        const fs::path temporary = measurements.string() + ".partial";
        fs::copy_file(original, temporary, fs::copy_options::overwrite_existing, ec);
        if (!ec)
            fs::rename(temporary, measurements, ec);
        if (ec) {
            failure = ec.message();
            std::error_code ignored;
            fs::remove(temporary, ignored);
        }
    }
    if (!failure.empty()) {
        if (existing.empty()) {
            fs::remove(icc, ec);
            fs::remove(folder / (file + ".ini"), ec);
        }
        error_set(
            ("could not write the measurements of profile " + name + ": " + measurements.string() + ": " + failure)
                .c_str());
        return 1;
    }
    return 0;
}

// Collects the strategies and links whose sidecars name the profile. links and linkProducts run in
// parallel: entry i of one belongs to entry i of the other. references may be null when just the
// answer matters, as in TCMSDB_ProcRem. Without a library or name the answer is 0 and references
// is left alone.
int TCMSDB_ProcIsReferenced(const TCMSLibraryPtr& library, const char* name, TCMS::ProcReferences* references)
{
    if (!validLibrary(library) || !name)
        return 0;
    TCMS::ProcReferences found;
    fs::path root(library->cmsFolder);
    found.strategies = entriesNaming(root / "strategies", name, {"source", "destination", "proof"});
    std::error_code ec;
    for (const auto& product : fs::directory_iterator(root / "links", ec)) {
        if (!product.is_directory(ec))
            continue;
        for (const std::string& link : entriesNaming(product.path(), name, {"source", "destination"})) {
            found.links.push_back(link);
            found.linkProducts.push_back(decodeName(product.path().filename().string()));
        }
    }
    bool any = !found.strategies.empty() || !found.links.empty();
    if (references)
        *references = std::move(found);
    return any ? 1 : 0;
}

// Returns 0 when removed, -2 when a strategy or link still names the profile, and -1 for other
// failures. The checks use the stored spelling.
int TCMSDB_ProcRem(const TCMSLibraryPtr& library, const char* name)
{
    if (!validLibrary(library) || !name)
        return -1;
    fs::path folder = profilesFolder(library->cmsFolder);
    std::string stored = findProfile(folder, name);
    if (stored.empty()) {
        error_set((std::string("profile not found: ") + name).c_str());
        return -1;
    }
    std::string file = encodeName(stored);
    if (TCMSDB_ProcGetIsWriteProtected(library, stored.c_str())) {
        error_set(("profile is write protected: " + stored).c_str());
        return -1;
    }
    if (TCMSDB_ProcIsReferenced(library, stored.c_str(), nullptr)) {
        error_set(("profile is referenced: " + stored).c_str());
        return -2;
    }
    std::error_code ec;
    // The ICC file first: a sidecar left alone names no profile.
    if (!fs::remove(profileIccFile(folder, stored), ec) || ec) {
        error_set(("could not remove profile: " + stored + ": " + ec.message()).c_str());
        return -1;
    }
    fs::remove(folder / (file + ".ini"), ec);
    // Measurement data left behind would belong to the next profile of the
    // name.
    fs::remove(folder / (file + ".meas.txt"), ec);
    return 0;
}

// unset is the answer when the profile lacks the key; missing is the one for an unknown profile or
// when there is no library or name.
bool huecore::profileFlag(const TCMSLibraryPtr& library, const char* name, const char* key, bool unset, bool missing)
{
    if (!validLibrary(library) || !name)
        return missing;
    fs::path folder = profilesFolder(library->cmsFolder);
    std::string stored = findProfile(folder, name);
    if (stored.empty())
        return missing;
    return truthy(readSidecar(folder / (encodeName(stored) + ".ini")), key, unset);
}

int TCMSDB_ProcGetIsWriteProtected(const TCMSLibraryPtr& library, const char* name)
{
    // An unknown profile counts as protected, and a known one without the key as unprotected.
    return profileFlag(library, name, "protected", false, true) ? 1 : 0;
}

int TCMSDB_ProcGetIsComplete(const TCMSLibraryPtr& library, const char* name)
{
    // Here the defaults are reversed: an unknown profile is not complete, while a known one
    // without the key is.
    return profileFlag(library, name, "complete", true, false) ? 1 : 0;
}

// Makes a link from input to output with relative colorimetric intent. An input that is not Lab
// goes to a LineConverter; a Lab input gets a function that reads Lab packed in bytes.
TProcLink* TCMS_ProcLinkNew(const TCMSLibraryPtr& library, const char* name, TProc* input, TProc* output,
                            const TCMS::ProcLinkPar&)
{
    if (!validLibrary(library))
        return nullptr;
    auto in = processOf(input);
    auto out = processOf(output);
    if (!in || !out || !in->profile || !out->profile) {
        error_set("link needs two opened profiles");
        return nullptr;
    }
    if (cmsGetColorSpace(in->profile) != cmsSigLabData) {
        auto c = LineConverter::create(in, out, INTENT_RELATIVE_COLORIMETRIC, false, nullptr);
        if (!c) {
            error_set((std::string("could not make link ") + (name ? name : "")).c_str());
            return nullptr;
        }
        return new TProcLink{std::move(c), {}, 0, {}, {}, {}, {}, {}};
    }
    cmsHTRANSFORM t =
        cmsCreateTransform(in->profile, TYPE_Lab_DBL, out->profile,
                           cmsFormatterForColorspaceOfProfile(out->profile, 1, FALSE), INTENT_RELATIVE_COLORIMETRIC, 0);
    if (!t) {
        error_set((std::string("could not make link ") + (name ? name : "")).c_str());
        return nullptr;
    }
    int outputs = int(cmsChannelsOf(cmsGetColorSpace(out->profile)));
    // The shared pointer deletes the transform with the last copy of the function. The function
    // also captures in and out, so both processes live at least as long as it does.
    std::shared_ptr<void> transform(t, [](void* x) { cmsDeleteTransform(x); });
    auto link = new TProcLink;
    link->encodedLabOutputs = outputs;
    link->encodedLab = [transform, outputs, in, out](const unsigned char* src, unsigned char* dst, size_t pixels) {
        for (size_t i = 0; i < pixels; ++i) {
            const unsigned char* b = src + 3 * i;
            // The bytes are inverted: for the second one, 128 means a = 0 (255 - 128 - 127), 0
            // means 128 and 255 means -127. The device bytes are inverted as well when written.
            double lab[3] = {(255 - b[0]) * 110.0 / 255.0, (255 - b[1]) - 127.0, (255 - b[2]) - 127.0};
            unsigned char dev[cmsMAXCHANNELS];
            cmsDoTransform(transform.get(), lab, dev, 1);
            for (int c = 0; c < outputs; ++c)
                dst[size_t(outputs) * i + size_t(c)] = static_cast<unsigned char>(255 - dev[c]);
        }
        return true;
    };
    return link;
}

// Writes the squared difference of each colour pair, with three doubles L, a, b per colour. For
// 50, 0, 0 and 50, 3, 4 formula 0 gives 5, so 25 is stored. Bad arguments return 1 and leave
// squares untouched; a count of 0 succeeds.
int TInk_GetSquareDeltaEConverted(const TCMSLibraryPtr& library, const double* first, const double* second, int,
                                  int formula, double* squares, int count, int (*)(void*, int, int))
{
    if (!validLibrary(library))
        return 1;
    if (!first || !second || !squares || count < 0) {
        error_set("no colours for the colour difference");
        return 1;
    }
    if (formula < 0 || formula > 4) {
        error_set(("unknown colour-difference formula " + std::to_string(formula)).c_str());
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        cmsCIELab a{first[3 * i], first[3 * i + 1], first[3 * i + 2]};
        cmsCIELab b{second[3 * i], second[3 * i + 1], second[3 * i + 2]};
        double d = 0;
        switch (formula) {
        case 0: d = cmsDeltaE(&a, &b); break;
        case 1: d = cmsCIE94DeltaE(&a, &b); break;
        case 2: d = cmsCIE2000DeltaE(&a, &b, 1, 1, 1); break;
        // The two CMC cases differ in the lightness weight: 1:1 here and 2:1 in the next, which
        // tolerates larger lightness differences.
        case 3: d = cmsCMCdeltaE(&a, &b, 1, 1); break;
        default: d = cmsCMCdeltaE(&a, &b, 2, 1); break;
        }
        squares[i] = d * d;
    }
    return 0;
}
