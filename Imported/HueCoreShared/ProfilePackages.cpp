// Profile packages: export of an opened profile with its private tags, and
// opening of a package as a profile not yet in the database.
#include "Imported/HueCoreShared/ProfilePackages.h"
#include "Imported/WideFileShared/RegularFile.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/ArchiveTypes.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/Packages.h"
#include "Imported/HueCoreShared/ProfileFileCheck.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Imported/HueCoreShared/Private/ProcessData.h"
#include "Imported/HueCoreShared/Private/SettingsFiles.h"

#include <lcms2.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>

namespace fs = std::filesystem;
using namespace huecore;

namespace {

// The entry names are shared by export and import. A private tag with key "x" is stored as
// "tag/x", and import cuts the prefix off again, so changing either string makes existing packages
// lose that content when they are opened.
constexpr const char* kTagPrefix = "tag/";
constexpr const char* kMeasurementsEntry = "measurements";

// Little CMS is asked twice: with a null buffer it only reports the size needed, then it fills a
// buffer of that size. False for a null profile or when either call fails.
bool profileBytes(void* profile, std::string& bytes)
{
    cmsUInt32Number size = 0;
    if (!profile || !cmsSaveProfileToMem(profile, nullptr, &size))
        return false;
    bytes.assign(size, '\0');
    return cmsSaveProfileToMem(profile, bytes.data(), &size) != 0;
}

// Profiles opened from packages, so that a query by name finds them while
// they are open.
std::mutex openImportsMutex;
// Weak pointers, so being listed here does not keep a closed profile alive. Read and changed only
// under openImportsMutex.
std::vector<std::weak_ptr<ProcessData>> openImports;

void rememberOpenImport(const std::shared_ptr<ProcessData>& data)
{
    std::lock_guard<std::mutex> lock(openImportsMutex);
    // Closed profiles are dropped whenever a new one is added, which keeps the list from growing
    // with every package ever opened.
    openImports.erase(std::remove_if(openImports.begin(), openImports.end(),
                                     [](const std::weak_ptr<ProcessData>& each) { return each.expired(); }),
                      openImports.end());
    openImports.push_back(data);
}

// Compares byte by byte, so bytes outside ASCII are folded only as far as the C locale does it.
// Equal sizes are checked first because std::equal would otherwise read past the end of b.
bool sameNameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast is needed because std::tolower is undefined for the negative values a
               // plain char can have.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Returns a new handle that shares the data of the open import, so changes not yet saved are seen
// through it. The caller ends it with TCMS_ProcKill. When several open imports match, the one
// opened first wins; imports of another database folder are passed over.
TProc* openImportNamed(const TCMSLibrary& library, const std::string& name)
{
    std::lock_guard<std::mutex> lock(openImportsMutex);
    for (const std::weak_ptr<ProcessData>& each : openImports) {
        // The locked pointer holds the data for the rest of the pass, so it cannot vanish between
        // the checks and the making of the handle.
        const std::shared_ptr<ProcessData> data = each.lock();
        if (data && data->detached && data->databaseFolder == library.cmsFolder
            && sameNameIgnoringCase(data->name, name))
            return new TProc{data};
    }
    return nullptr;
}

// What the last missing-name query handed out.
struct MissingNames
{
    // The pointer arrays point into these strings, so the strings must not be changed or moved
    // once the pointers are taken.
    std::vector<std::string> books, inks;
    std::vector<const char*> bookPointers, inkPointers;
};
// One per thread: a query on another thread does not disturb the arrays this thread was given, but
// they end with the thread.
thread_local MissingNames lastMissingNames;

} // namespace

// Collects all entries in memory first, then writes them to a temporary file and renames it. Every
// failure before the writing sets errno back to 0, since library calls on the way may have left a
// value there that would wrongly blame the file.
int TCMS_ProcExport(TProc* proc, const char* path, const TCMSPrivateTags& privateTags)
{
    // errno tells the caller whether the file was what failed.
    errno = 0;
    if (!proc || !proc->data || !path || !*path) {
        error_set("no profile or no path");
        return 1;
    }
    std::string icc;
    if (!profileBytes(proc->data->profile, icc)) {
        error_set(("Little CMS could not write the profile " + proc->data->name).c_str());
        errno = 0;
        return 1;
    }
    // Works on a copy, so the open profile keeps its own sidecar. Type and format are written from
    // the fields of the data, and TCMS_ProcNewImport turns them back into fields. The "protected"
    // mark does not travel with the package.
    Sidecar sidecar = proc->data->sidecar;
    sidecar["type"] = proc->data->type;
    sidecar["format"] = proc->data->icc ? "icc" : "vantrel";
    sidecar.erase("protected");
    std::vector<std::pair<std::string, std::string>> entries{{"profile", icc}, {"sidecar", sidecarText(sidecar)}};
    // The measurements the profile was made from go with it: "View
    // Measurements" and the profiles answered from their measurements need
    // them.
    std::string measurements = proc->data->measurements;
    // Only a database profile has a measurements file to read; an import still detached carries
    // its measurements in memory, and those are used as they are. They also stay in use when the
    // database holds no such file.
    if (!proc->data->detached && !proc->data->databaseFolder.empty()) {
        const fs::path file = profileFile(profilesFolder(proc->data->databaseFolder), proc->data->name, ".meas.txt");
        std::error_code ec;
        // The link itself is looked at, not its target, so a dangling link counts as present and
        // goes on to the read instead of being passed over as "no measurements".
        if (fs::exists(fs::symlink_status(file, ec))) {
            std::string why;
            const WideFile::RegularFileRead read =
                WideFile::ReadRegularFile(file, kMaxPackageEntryBytes, measurements, why);
            if (read != WideFile::RegularFileRead::Ok) {
                error_set(("the measurements of the profile " + proc->data->name
                           + " cannot go into a package: " + WideFile::RegularFileProblem(file, read, why))
                              .c_str());
                errno = 0;
                return 1;
            }
        }
    }
    // Without measurements no entry is written, and import then leaves them empty, so the state
    // survives the round trip.
    if (!measurements.empty())
        entries.emplace_back(kMeasurementsEntry, measurements);
    for (const auto& [key, value] : privateTags) {
        // An empty key would give an entry called just "tag/", which import does not take as a
        // tag, so it is refused here instead of being lost later.
        if (key.empty() || value.size() > kMaxPackageEntryBytes) {
            error_set(("private tag too large for a package: " + key).c_str());
            errno = 0;
            return 1;
        }
        entries.emplace_back(kTagPrefix + key, std::string(value.begin(), value.end()));
    }
    // The temporary file lies beside the target, so the rename stays within one folder and need
    // not cross file systems.
    const std::string temporary = std::string(path) + ".partial";
    if (TCMSDB_WritePackage(temporary.c_str(), TCMS::ArchiveProfile, proc->data->name.c_str(), entries) != 0) {
        // Saved at once, because building the message may itself change errno; it is put back
        // after error_set.
        const int reason = errno;
        error_set((std::string("could not write ") + path + ": " + std::strerror(reason)).c_str());
        errno = reason;
        return 1;
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        std::error_code removed;
        fs::remove(temporary, removed);
        error_set((std::string("could not write ") + path + ": " + ec.message()).c_str());
        errno = ec.value();
        return 1;
    }
    return 0;
}

// Reads all entries, checks the ICC bytes, and only then builds the profile data and the handle.
// Nothing is written to the database; the library only supplies the folder a later save belongs
// to.
TProc* TCMS_ProcNewImport(const TCMSLibraryPtr& library, const char* path, int, const char* importName,
                          TCMSPrivateTags* privateTags)
{
    // Cleared before any check, so after a failure the caller finds an empty map and not the tags
    // of an earlier profile.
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
    // Points into entries, which must therefore stay unchanged until the profile has been opened
    // from these bytes.
    const std::string* icc = nullptr;
    Sidecar sidecar;
    TCMSPrivateTags tags;
    std::string measurements;
    for (const auto& [name, bytes] : entries) {
        if (name == "profile") {
            icc = &bytes;
        } else if (name == "sidecar") {
            std::istringstream lines(bytes);
            std::string line;
            while (std::getline(lines, line)) {
                // Splits at the first equals sign only, so a value may contain more: "a=b=c" gives
                // key "a" and value "b=c". Lines without one are skipped.
                const std::size_t eq = line.find('=');
                if (eq != std::string::npos)
                    sidecar[line.substr(0, eq)] = line.substr(eq + 1);
            }
        } else if (name == kMeasurementsEntry) {
            measurements = bytes;
        } else if (name.rfind(kTagPrefix, 0) == 0 && name.size() > std::strlen(kTagPrefix)) {
            // The name is longer than the prefix here, so the key is never empty: "tag/x" gives
            // "x".
            tags[name.substr(std::strlen(kTagPrefix))] = std::vector<char>(bytes.begin(), bytes.end());
        }
    }
    if (!icc) {
        error_set("the package holds no readable profile");
        return nullptr;
    }
    // A damaged profile opens with the tags it cannot reach dropped.
    if (const IccFileDamage damage = iccFileDamage(*icc); damage.kind != IccFileDamage::None) {
        error_set(("the package's profile is damaged: " + iccFileDamageText(damage)).c_str());
        return nullptr;
    }
    // For reading, Little CMS makes its own copy of the memory block, so the profile outlives
    // entries.
    cmsHPROFILE h = cmsOpenProfileFromMem(icc->data(), cmsUInt32Number(icc->size()));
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
    // A sidecar without a format counts as ICC: the lookup then yields an empty string, which
    // differs from "vantrel". The entry this lookup creates is erased again below.
    p->icc = sidecar["format"] != "vantrel";
    sidecar.erase("type");
    sidecar.erase("format");
    p->sidecar = std::move(sidecar);
    // Marks the data as not stored: TCMS_ProcSetInkNGpN then changes memory only, and
    // openImportNamed can find it.
    p->detached = true;
    p->measurements = std::move(measurements);
    // Only a weak pointer is kept, so the handle returned below is what holds the data.
    rememberOpenImport(p);
    // Handed over only now that nothing can fail any more.
    if (privateTags)
        *privateTags = std::move(tags);
    return new TProc{p};
}

// Opens the source and saves it under the new name. The handle is ended whether or not the save
// worked, and the result of the save is passed on.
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

namespace {

// Classes other than display and input, such as output or device link, count as "print".
const char* typeOfDeviceClass(cmsProfileClassSignature cls)
{
    switch (cls) {
    case cmsSigDisplayClass: return "mon";
    case cmsSigInputClass: return "scanrf";
    default: return "print";
    }
}

} // namespace

// The name is checked before the file is read, and the file is checked before anything is stored.
// The bytes go into the database exactly as read, not as Little CMS would write them again.
TProc* TCMS_ProcNewImportICC(const TCMSLibraryPtr& library, const char* name, const char* path)
{
    if (!validLibrary(library) || !name || !path)
        return nullptr;
    const std::string file = encodeName(name);
    const fs::path folder = profilesFolder(library->cmsFolder);
    // An empty encoded name means the name cannot be stored; a non-empty result of findProfile
    // means it is taken.
    if (file.empty() || !findProfile(folder, name).empty()) {
        error_set((std::string("not a free profile name: ") + name).c_str());
        return nullptr;
    }
    if (refuseSharedProfileFile(folder, name))
        return nullptr;
    // A file larger than any profile is not read at all.
    std::string bytes, why;
    const WideFile::RegularFileRead read = WideFile::ReadRegularFile(path, kMaxPackageEntryBytes, bytes, why);
    if (read != WideFile::RegularFileRead::Ok) {
        error_set(("not a readable ICC profile: " + WideFile::RegularFileProblem(path, read, why)).c_str());
        return nullptr;
    }
    if (bytes.empty()) {
        error_set((std::string("not a readable ICC profile: ") + path).c_str());
        return nullptr;
    }
    // Nothing is stored of a file cut short or damaged, which the colour
    // engine would open with the tags it cannot reach dropped.
    if (const IccFileDamage damage = iccFileDamage(bytes); damage.kind != IccFileDamage::None) {
        error_set((std::string("not a whole ICC profile: ") + path + ": " + iccFileDamageText(damage)).c_str());
        return nullptr;
    }
    cmsHPROFILE h = cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size()));
    if (!h) {
        error_set((std::string("not a readable ICC profile: ") + path).c_str());
        return nullptr;
    }
    Sidecar sidecar;
    sidecar["format"] = "icc";
    sidecar["type"] = typeOfDeviceClass(cmsGetDeviceClass(h));
    sidecar["temporary"] = "1";
    // An ICC file names no inks: RGB channels are the RGB inks, any other
    // channel an unnamed one of the process book, found by its colour.
    const cmsColorSpaceSignature space = cmsGetColorSpace(h);
    const int channels = int(cmsChannelsOf(space));
    std::string inks;
    static const char* const kRgbInks[] = {"rgb/red", "rgb/green", "rgb/blue"};
    // An RGB profile gives "rgb/red;rgb/green;rgb/blue", a CMYK one
    // "process/;process/;process/;process/". The empty part after the slash is the unnamed ink.
    for (int i = 0; i < channels; ++i)
        inks += std::string(i ? ";" : "") + (space == cmsSigRgbData && i < 3 ? kRgbInks[i] : "process/");
    sidecar["inks"] = inks;
    cmsCloseProfile(h);
    const std::string base = (folder / file).string();
    const fs::path icc = profileIccFile(folder, name);
    // The sidecar goes first: if the program stops between the two writes, what remains is an .ini
    // marked temporary, which TCMSDB_ProcSweepTemporary finds. An ICC file alone would escape it,
    // as the sweep looks only at .ini files. If the second write fails, the sidecar is removed
    // again.
    if (!writeFileAtomically(base + ".ini", sidecarText(sidecar)) || !writeFileAtomically(icc.string(), bytes)) {
        std::error_code ec;
        fs::remove(base + ".ini", ec);
        error_set((std::string("could not write profile: ") + name).c_str());
        return nullptr;
    }
    return TCMS_ProcDBNew(library, name);
}

// Both arrays must have as many entries as the profile has channels; a null entry counts as an
// empty name. The whole list is built and checked before the profile is touched, so a refused name
// changes nothing.
int TCMS_ProcSetInkNGpN(TProc* proc, const char* const* inkNames, const char* const* bookNames)
{
    if (!proc || !proc->data || !inkNames || !bookNames || proc->data->databaseFolder.empty()) {
        error_set("no profile of the colour settings, or no inks");
        return 1;
    }
    std::string inks;
    for (int i = 0; i < proc->data->channels; ++i) {
        const std::string book = bookNames[i] ? bookNames[i] : "";
        const std::string ink = inkNames[i] ? inkNames[i] : "";
        // Semicolon and line break separate entries and sidecar lines, so neither name may contain
        // them. A slash is barred only from the book name: the first slash then always ends the
        // book, and an ink name may hold further ones.
        if (book.find_first_of(";/\n") != std::string::npos || ink.find_first_of(";\n") != std::string::npos) {
            error_set(("an ink name cannot be stored: " + book + "/" + ink).c_str());
            return 1;
        }
        inks += (i ? ";" : "") + book + "/" + ink;
    }
    proc->data->sidecar["inks"] = inks;
    // The names handed out before are read again from the new list.
    proc->data->inkNames.clear();
    proc->data->inkGroups.clear();
    proc->data->cache.reset();
    if (proc->data->detached)
        return 0;
    // Type and format are added to a copy from their fields, as in export, so the stored file has
    // them whatever the sidecar in memory holds.
    Sidecar stored = proc->data->sidecar;
    stored["type"] = proc->data->type;
    stored["format"] = proc->data->icc ? "icc" : "vantrel";
    const fs::path path = profilesFolder(proc->data->databaseFolder) / (encodeName(proc->data->name) + ".ini");
    if (!writeFileAtomically(path.string(), sidecarText(stored))) {
        error_set(("could not write profile: " + proc->data->name).c_str());
        return 1;
    }
    return 0;
}

// Takes every profile still marked, including one imported in this session and not yet saved, so
// it must not run while such an import is in use.
int TCMSDB_ProcSweepTemporary(const TCMSLibraryPtr& library)
{
    if (!validLibrary(library))
        return 0;
    int removed = 0;
    std::error_code ec;
    const fs::path folder = profilesFolder(library->cmsFolder);
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception, and the result is 0.
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        if (e.path().extension() != ".ini" || !truthy(readSidecar(e.path()), "temporary", false))
            continue;
        // The ICC file goes before the .ini: the mark is in the .ini, so an interrupted sweep can
        // find the profile again next time.
        fs::remove(profileIccFile(folder, decodeName(e.path().stem().string())), ec);
        fs::remove(e.path(), ec);
        ++removed;
    }
    return removed;
}

// Looks up each ink by book and name, and notes the ones not found. The outputs are set only at
// the very end, after all failures are ruled out.
int TCMSDB_ProcMissingNameInfo(const TCMSLibraryPtr& library, const char* profileName, int* count,
                               const char*** inkBookNames, const char*** inkNames)
{
    if (!validLibrary(library) || !profileName || !count || !inkBookNames || !inkNames)
        return -1;
    TProc* proc = TCMS_ProcDBNew(library, profileName);
    if (!proc)
        proc = openImportNamed(*library, profileName);
    if (!proc) {
        error_set((std::string("no profile named ") + profileName).c_str());
        return -1;
    }
    const char* const* books = TCMS_ProcGetGpN(proc);
    const char* const* inks = TCMS_ProcGetInkN(proc);
    const int n = TCMS_ProcGetNrInks(proc);
    if (!books || !inks || n < 0) {
        TCMS_ProcKill(proc);
        error_set((std::string("the profile does not name its inks: ") + profileName).c_str());
        return -1;
    }
    MissingNames& out = lastMissingNames;
    // From here on the arrays given out by the previous call on this thread are invalid.
    out = MissingNames();
    // Sized once in advance, because growing the vectors later could move the strings and with
    // them the text the pointers refer to.
    out.books.resize(std::size_t(n));
    out.inks.resize(std::size_t(n));
    // Kept apart from the texts, since a missing ink may have an empty name: it must come out as
    // an empty string, not as the null that means "present".
    std::vector<bool> missing(std::size_t(n), false);
    for (int i = 0; i < n; ++i) {
        // Only whether the ink exists matters, so its handle is ended at once. A channel without a
        // book or ink name counts as missing without a lookup.
        TInk* ink = books[i] && inks[i] ? TIDB_GetInk(library, books[i], inks[i]) : nullptr;
        if (ink) {
            TInk_Kill(ink);
            continue;
        }
        missing[std::size_t(i)] = true;
        out.books[std::size_t(i)] = books[i] ? books[i] : "";
        out.inks[std::size_t(i)] = inks[i] ? inks[i] : "";
    }
    // The names from the profile are not used after this; the missing ones have been copied into
    // out.
    TCMS_ProcKill(proc);
    // Pointers are taken only now that all strings are final. With three inks of which the second
    // is missing, both arrays read null, text, null.
    for (int i = 0; i < n; ++i) {
        const bool m = missing[std::size_t(i)];
        out.bookPointers.push_back(m ? out.books[std::size_t(i)].c_str() : nullptr);
        out.inkPointers.push_back(m ? out.inks[std::size_t(i)].c_str() : nullptr);
    }
    *count = n;
    *inkBookNames = out.bookPointers.data();
    *inkNames = out.inkPointers.data();
    return 0;
}
