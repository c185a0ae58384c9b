// Colour-strategy packages: export of a stored strategy with what it refers
// to, the import info of a package, and import into a new strategy whose
// referenced objects are written by its first save.
#include "Imported/HueCoreShared/StrategyPackages.h"
#include "Imported/WideFileShared/RegularFile.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/ArchiveTypes.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkNameText.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/Packages.h"
#include "Imported/HueCoreShared/ProfileFileCheck.h"
#include "Imported/HueCoreShared/Private/ColTransf.h"
#include "Imported/HueCoreShared/Private/SettingsFiles.h"
#include "Imported/HueCoreShared/StrategyDatabase.h"
#include "Imported/HueCoreShared/StrategyInks.h"

#include <lcms2.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using namespace huecore;

namespace {

// The entry names of a package. Export writes each object under its prefix plus the name the
// settings use, and import looks it up with the same prefix and name, so changing one of these
// strings leaves existing packages with objects that import no longer finds.
constexpr const char* kStrategyEntry = "strategy";
constexpr const char* kProfilePrefix = "profile/";
constexpr const char* kProfileSidecarPrefix = "profile-sidecar/";
constexpr const char* kProfileMeasurementsPrefix = "profile-measurements/";
constexpr const char* kCurvePrefix = "curve/";
constexpr const char* kInkBookPrefix = "inkbook/";
constexpr const char* kUnknownTablePrefix = "The Color Strategy refers to an unknown conversion table for ink book ";

// Reads a regular file of at most kMaxPackageEntryBytes. The reason for a failure is dropped,
// because the callers treat an unreadable file like a missing one and leave the object out of the
// package.
bool readFile(const fs::path& path, std::string& bytes)
{
    std::string why;
    return WideFile::ReadRegularFile(path, kMaxPackageEntryBytes, bytes, why) == WideFile::RegularFileRead::Ok;
}

// Splits a setting at its semicolons and drops empty items: "a;;b;" gives "a" and "b". A missing
// key gives an empty list, so callers need not check for it first.
std::vector<std::string> splitItems(const Sidecar& s, const char* key)
{
    std::vector<std::string> out;
    const auto it = s.find(key);
    if (it == s.end())
        return out;
    std::stringstream in(it->second);
    std::string item;
    while (std::getline(in, item, ';'))
        if (!item.empty())
            out.push_back(item);
    return out;
}

// Decodes %XX in one pass, so that a curve name can hold characters which separate items in the
// settings: "a%3Bb" gives "a;b". A percent sign without two hex digits after it stays as it is
// ("100%"), and decoded text is not decoded again ("%2541" gives "%41").
std::string decodePercent(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The casts matter: isxdigit is undefined for the negative values a plain char can have
        // with non-ASCII text. The digit checks also keep stoi from throwing.
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit((unsigned char)text[i + 1])
            && std::isxdigit((unsigned char)text[i + 2])) {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A curve name names one file of the curve folder: one path component that
// is not hidden.
bool isSafeCurveName(const std::string& name)
{
    return !name.empty() && name.size() <= 255 && name.find_first_of("/\\") == std::string::npos && name[0] != '.'
           && name.find('\0') == std::string::npos;
}

// The names a strategy's settings refer to, in a fixed order.
struct References
{
    std::vector<std::string> profiles;
    std::vector<std::string> curves;
    std::vector<std::pair<std::string, std::string>> inks; // book, ink
    std::vector<std::string> books;
    std::vector<std::string> conversionTables;
};

// Keeps the order of first mention and ignores empty names, so a strategy with an empty source or
// destination simply refers to no profile there.
void addOnce(std::vector<std::string>& list, const std::string& name)
{
    if (!name.empty() && std::find(list.begin(), list.end(), name) == list.end())
        list.push_back(name);
}

// Collects names from the settings text alone, without asking whether the objects exist. Export
// uses it to choose what to pack and import to choose what to resolve, so a new setting that names
// an object has to be read here for both sides to see it.
References referencesOf(const Sidecar& s)
{
    References r;
    for (const char* key : {"source", "destination"}) {
        const auto it = s.find(key);
        if (it != s.end())
            addOnce(r.profiles, it->second);
    }
    const auto dgc = s.find("defaultdgc");
    if (dgc != s.end())
        addOnce(r.curves, decodePercent(dgc->second));
    // The curve name is what follows the last '>' and is percent-encoded: "BookA/Red>Curve%201"
    // refers to "Curve 1". An item without '>' names no curve. The plain list "dgcs" below is
    // taken without decoding.
    for (const std::string& item : splitItems(s, "inkdgcs")) {
        const std::size_t last = item.rfind('>');
        if (last != std::string::npos)
            addOnce(r.curves, decodePercent(item.substr(last + 1)));
    }
    for (const std::string& item : splitItems(s, "dgcs"))
        addOnce(r.curves, item);
    for (const std::string& item : splitItems(s, "inks")) {
        // The first slash ends the book name, so "BookA/Red/2" is the ink "Red/2" of "BookA". The
        // book is also added to the list of books, since an ink can only be resolved through its
        // book.
        const std::size_t slash = item.find('/');
        if (slash == std::string::npos)
            continue;
        const std::pair<std::string, std::string> ink(item.substr(0, slash), item.substr(slash + 1));
        if (std::find(r.inks.begin(), r.inks.end(), ink) == r.inks.end())
            r.inks.push_back(ink);
        addOnce(r.books, ink.first);
    }
    for (const std::string& item : splitItems(s, "conversiontables"))
        addOnce(r.conversionTables, item);
    return r;
}

bool profileExists(const TCMSLibraryPtr& library, const std::string& name)
{
    return !TCMSDB_ProcGetFilePath(library, name.c_str()).empty();
}

// Without a curve folder there is no curve: the name would be looked for in
// the working folder.
bool curveExists(const std::string& curveFolder, const std::string& name)
{
    // With an error code, a folder that cannot be read counts as holding no such curve instead of
    // throwing.
    std::error_code ec;
    return !curveFolder.empty() && isSafeCurveName(name)
           && fs::is_regular_file(fs::path(curveFolder) / (name + ".dgc"), ec);
}

// TIDB_GetInk hands out a handle that has to be released with TIDB_Kill's counterpart for inks,
// even when only its existence is of interest.
bool inkExists(const TCMSLibraryPtr& library, const std::string& book, const std::string& ink)
{
    TInk* handle = TIDB_GetInk(library, book.c_str(), ink.c_str());
    if (!handle)
        return false;
    TInk_Kill(handle);
    return true;
}

// A package held in memory: every entry by its full name, prefix included, and the "strategy"
// entry parsed into settings.
struct ReadPackage
{
    int archiveType = 0;
    Sidecar settings;
    std::map<std::string, std::string> entries;
};

// Fills the package or gives a reason. Neither the strategy kind nor the referenced objects are
// checked here; callers compare archiveType themselves and importInfoOf judges the objects.
bool readStrategyPackage(const char* path, ReadPackage& package, std::string& reason)
{
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
    char error[1024] = {};
    if (TCMSDB_ReadPackage(path, &package.archiveType, name, entries, error) != 0) {
        reason = error;
        return false;
    }
    // If two entries have the same name, the later one replaces the earlier.
    for (auto& entry : entries)
        package.entries[entry.first] = std::move(entry.second);
    const auto strategy = package.entries.find(kStrategyEntry);
    if (strategy == package.entries.end()) {
        reason = "package holds no strategy";
        return false;
    }
    std::istringstream lines(strategy->second);
    std::string line;
    while (std::getline(lines, line)) {
        // Only the first '=' separates key and value, so a value may contain more of them: "a=b=c"
        // sets "a" to "b=c". Lines without '=' are skipped, and a repeated key keeps its last
        // value.
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos)
            package.settings[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return true;
}

// A profile the package carries is stored only when it is whole and Little
// CMS reads it.
bool isReadableProfile(const std::string& bytes) { return iccFileDamage(bytes).kind == IccFileDamage::None; }

bool has(const ReadPackage& package, const std::string& entry) { return package.entries.count(entry) != 0; }

// Decides for each reference whether it is already present (1), can be taken from the package (0)
// or is unresolved (2). The database is asked first, so an existing object wins over a packaged
// one of the same name. TCMS_ColTransfImport stages exactly the profiles, curves and books given
// state 0 here, which makes these checks the gate for names and contents from outside.
std::shared_ptr<TCMS::ColTransfImportInfo> importInfoOf(const TCMSLibraryPtr& library, const std::string& curveFolder,
                                                        const ReadPackage& package)
{
    auto info = std::make_shared<TCMS::ColTransfImportInfo>();
    const References refs = referencesOf(package.settings);
    for (const std::string& name : refs.profiles) {
        TCMS::ColTransfImportInfo::Entry e{name, 2};
        if (profileExists(library, name))
            e.state = 1;
        // Its file would be that of a profile of the database.
        else if (!profileSharingFile(profilesFolder(library->cmsFolder), name).empty())
            e.state = 2;
        else if (!encodeName(name).empty() && has(package, kProfilePrefix + name)
                 && isReadableProfile(package.entries.at(kProfilePrefix + name)))
            e.state = 0;
        info->profiles.push_back(e);
    }
    for (const std::string& name : refs.curves) {
        TCMS::ColTransfImportInfo::Entry e{name, 2};
        if (curveExists(curveFolder, name))
            e.state = 1;
        else if (isSafeCurveName(name) && has(package, kCurvePrefix + name))
            e.state = 0;
        info->curves.push_back(e);
    }
    for (const std::string& name : refs.books) {
        TCMS::ColTransfImportInfo::Entry e{name, 2};
        if (TIDB_BookExists(library, name.c_str()))
            e.state = 1;
        else if (!encodeName(name).empty() && has(package, kInkBookPrefix + name))
            e.state = 0;
        info->inkBooks.push_back(e);
    }
    for (const auto& [book, ink] : refs.inks) {
        TCMS::ColTransfImportInfo::InkEntry e{book, ink, 2};
        // A book that is already present is not replaced, so the packaged copy cannot supply an
        // ink it lacks: if the database has "BookA" without "Red", that ink gets state 2 even when
        // the package carries a "BookA" with it.
        if (TIDB_BookExists(library, book.c_str()))
            e.state = inkExists(library, book, ink) ? 1 : 2;
        else if (!encodeName(book).empty() && has(package, kInkBookPrefix + book))
            e.state = 0;
        info->inks.push_back(e);
    }
    return info;
}

// The staged files of an import: target path and bytes.
std::vector<std::pair<std::string, std::string>>& stagedFiles(TColTransf* strategy) { return strategy->stagedImports; }

} // namespace

// Also serves as the test for a valid type: TCMS_ColTransfNew refuses a type for which this gives
// 0.
int TCMS_ColTransfArchiveType(TCMS::ColTransfType type)
{
    switch (type) {
    case 1: return TCMS::ArchiveClassicStrategy;
    case 2: return TCMS::ArchiveExtendedGamutStrategy;
    case 3: return TCMS::ArchiveDigitalStrategy;
    default: return 0;
    }
}

// Gathers all entries in memory, then writes them in one go. A referenced object that cannot be
// found or read is left out without failing the export; an import elsewhere then reports it as
// unresolved unless that database has its own. Returns 0 on success, -1 on failure and -2 when the
// progress function stops it.
int TCMS_ColTransfExport(const TColTransf* strategy, const char* path, void* context, int (*progress)(void*, float))
{
    // errno tells the caller whether the file was what failed.
    errno = 0;
    if (!strategy || !path || !*path)
        return -1;
    // Only a return value of 1 stops the work; without a progress function it is never stopped.
    auto step = [&](float value) { return progress && progress(context, value) == 1; };
    if (step(0.0f))
        return -2;
    // A copy, because the fields added below belong in the package and not in the strategy, which
    // is const here.
    Sidecar settings = strategy->settings;
    int type = strategy->type;
    if (strategy->databaseFolder.empty()) {
        // A built-in strategy: its fields are all there is.
        settings["identity"] = strategy->identity ? "1" : "0";
        settings["renderingintent"] = std::to_string(strategy->renderingIntent);
        type = 1;
    }
    // The strategy's own fields override what the settings map holds under these keys. This must
    // come before referencesOf, which reads "source" and "destination" from the map to find the
    // profiles.
    settings["type"] = std::to_string(type);
    settings["source"] = strategy->source;
    settings["destination"] = strategy->destination;
    std::vector<std::pair<std::string, std::string>> entries{{kStrategyEntry, sidecarText(settings)}};
    if (!strategy->databaseFolder.empty()) {
        TCMSLibraryPtr library(new TCMSLibrary{strategy->databaseFolder, strategy->curveFolder});
        const References refs = referencesOf(settings);
        const fs::path profiles = profilesFolder(strategy->databaseFolder);
        for (const std::string& name : refs.profiles) {
            // The stored name locates the files, but the entries carry the name from the settings,
            // since that is the name importInfoOf looks for.
            const std::string stored = findProfile(profiles, name);
            std::string icc, sidecar;
            if (stored.empty() || !readFile(profileIccFile(profiles, stored), icc))
                continue;
            entries.emplace_back(kProfilePrefix + name, icc);
            if (readFile(profileFile(profiles, stored, ".ini"), sidecar))
                entries.emplace_back(kProfileSidecarPrefix + name, sidecar);
            // The measurements the profile was made from come with it.
            std::string measurements;
            if (readFile(profileFile(profiles, stored, ".meas.txt"), measurements))
                entries.emplace_back(kProfileMeasurementsPrefix + name, measurements);
        }
        for (const std::string& name : refs.curves) {
            std::string bytes;
            if (curveExists(strategy->curveFolder, name)
                && readFile(fs::path(strategy->curveFolder) / (name + ".dgc"), bytes))
                entries.emplace_back(kCurvePrefix + name, bytes);
        }
        for (const std::string& name : refs.books) {
            std::string bytes;
            // Books of type 2 are not packed even when they exist, so their inks resolve only in a
            // database that already has such a book.
            if (TIDB_BookExists(library, name.c_str()) && TIDB_GetTypeOfBook(library, name.c_str()) != 2
                && readFile(TIDB_BookFile(library, name.c_str()), bytes))
                entries.emplace_back(kInkBookPrefix + name, bytes);
        }
    }
    if (step(50.0f))
        return -2;
    // Counts entries, not objects: one profile can take three, for its ICC file, sidecar and
    // measurements. Reaching kMaxPackageEntries is already refused. errno goes back to 0 because
    // the target file is not the cause.
    if (entries.size() >= std::size_t(kMaxPackageEntries)) {
        error_set("strategy refers to too many objects for one package");
        errno = 0;
        return -1;
    }
    // Written beside the target first, so a failed export leaves no file.
    const std::string temporary = std::string(path) + ".partial";
    if (TCMSDB_WritePackage(temporary.c_str(), TCMS_ColTransfArchiveType(type), strategy->name.c_str(), entries) != 0) {
        // Saved at once, because building the message and error_set may change errno, which the
        // caller reads afterwards.
        const int reason = errno;
        error_set((std::string("could not write ") + path + ": " + std::strerror(reason)).c_str());
        errno = reason;
        return -1;
    }
    std::error_code ec;
    // The temporary name only adds a suffix to the path, so both names lie in the same folder and
    // the rename does not have to cross file systems.
    fs::rename(temporary, path, ec);
    if (ec) {
        std::error_code removed;
        fs::remove(temporary, removed);
        error_set((std::string("could not write ") + path + ": " + ec.message()).c_str());
        errno = ec.value();
        return -1;
    }
    // The result is ignored: the package is already in place, so a stop requested now comes too
    // late.
    step(100.0f);
    return 0;
}

// The strategy keeps copies of the library's folders, and later imports and exports work from
// those instead of from the library. The non-empty databaseFolder is also what tells it apart from
// a built-in strategy. The caller owns the returned object.
TColTransf* TCMS_ColTransfNew(const TCMSLibraryPtr& library, TCMS::ColTransfType type)
{
    if (!validLibrary(library))
        return nullptr;
    if (TCMS_ColTransfArchiveType(type) == 0) {
        error_set("unknown strategy type");
        return nullptr;
    }
    auto* s = new TColTransf;
    s->databaseFolder = library->cmsFolder;
    s->curveFolder = library->dgcFolder;
    s->type = type;
    return s;
}

// Reads the package, judges its references, stages what is to be stored and only then changes the
// strategy's settings. Nothing is written to the database here; writeStagedImports does that
// later. The strategy must have a database folder and its type must match the package.
int TCMS_ColTransfImport(TColTransf* strategy, const char* path, void* context, int (*progress)(void*, float))
{
    if (!strategy || strategy->databaseFolder.empty() || !path) {
        error_set("no strategy of a colour-settings database");
        return -1;
    }
    auto step = [&](float value) { return progress && progress(context, value) == 1; };
    if (step(0.0f))
        return -2;
    ReadPackage package;
    std::string reason;
    if (!readStrategyPackage(path, package, reason)) {
        error_set(reason.c_str());
        return -1;
    }
    if (package.archiveType != TCMS_ColTransfArchiveType(strategy->type)) {
        error_set("package holds a strategy of another kind");
        return -1;
    }
    if (step(50.0f))
        return -2;
    TCMSLibraryPtr library(new TCMSLibrary{strategy->databaseFolder, strategy->curveFolder});
    const auto info = importInfoOf(library, strategy->curveFolder, package);
    auto& staged = stagedFiles(strategy);
    // Drops what an earlier import left on this strategy; otherwise the next save would write the
    // objects of both packages.
    staged.clear();
    const fs::path profiles = profilesFolder(strategy->databaseFolder);
    for (const auto& e : info->profiles) {
        if (e.state != 0)
            continue;
        // The sidecar first, empty when the package has none: it tells which
        // profile the ICC file belongs to.
        const auto sidecar = package.entries.find(kProfileSidecarPrefix + e.name);
        // The order of the list counts, as writeStagedImports writes the files in it one after the
        // other.
        staged.emplace_back(profileFile(profiles, e.name, ".ini").string(),
                            sidecar != package.entries.end() ? sidecar->second : std::string());
        staged.emplace_back(profileIccFile(profiles, e.name).string(), package.entries[kProfilePrefix + e.name]);
        const auto measurements = package.entries.find(kProfileMeasurementsPrefix + e.name);
        if (measurements != package.entries.end())
            staged.emplace_back(profileFile(profiles, e.name, ".meas.txt").string(), measurements->second);
    }
    for (const auto& e : info->curves) {
        if (e.state != 0)
            continue;
        // Without the library's curve folder the curve would be written into
        // the working folder.
        if (strategy->curveFolder.empty()) {
            staged.clear();
            error_set(("the package's curve " + e.name + " has no curve folder to go to").c_str());
            return -1;
        }
        staged.emplace_back((fs::path(strategy->curveFolder) / (e.name + ".dgc")).string(),
                            package.entries[kCurvePrefix + e.name]);
    }
    for (const auto& e : info->inkBooks) {
        if (e.state != 0)
            continue;
        // The book comes from elsewhere: its inks' names are refused as a
        // name typed or read from a chart is.
        const std::string& book = package.entries[kInkBookPrefix + e.name];
        // An empty text from inkBookTextProblem means that the book is accepted. One damaged book
        // fails the whole import.
        if (const std::string problem = inkBookTextProblem(book); !problem.empty()) {
            staged.clear();
            error_set(("the package's ink book " + escapedText(e.name) + " is damaged: " + problem).c_str());
            return -1;
        }
        staged.emplace_back(TIDB_BookFile(library, e.name.c_str()), book);
    }
    // From here on nothing fails any more, so the strategy's source, destination and settings
    // change together or not at all.
    Sidecar settings = package.settings;
    // The kind is kept in strategy->type, which was matched with the package above; export writes
    // the key again from there.
    settings.erase("type");
    strategy->source = settings["source"];
    strategy->destination = settings["destination"];
    // A conversion table of a book this database does not know is reset to
    // the default one; the import says so.
    strategy->importWarning.clear();
    std::string kept;
    // A table is kept when its book is in the database or will be written by this import. With
    // "A;B", where only A is known, the setting becomes "A" and the warning names B. If several
    // books are unknown, only the first is named, and the import still succeeds.
    for (const std::string& book : referencesOf(package.settings).conversionTables) {
        const bool known = TIDB_BookExists(library, book.c_str())
                           || std::any_of(info->inkBooks.begin(), info->inkBooks.end(),
                                          [&book](const auto& e) { return e.name == book && e.state == 0; });
        if (known)
            kept += (kept.empty() ? "" : ";") + book;
        else if (strategy->importWarning.empty())
            strategy->importWarning = kUnknownTablePrefix + book + ".";
    }
    // When no table is left the key is removed, so the settings do not carry an empty list.
    if (kept.empty())
        settings.erase("conversiontables");
    else
        settings["conversiontables"] = kept;
    strategy->settings = settings;
    step(100.0f);
    return 0;
}

// Gives the warning of an import that succeeded; failures go through error_set instead. It does
// not clear the warning, which the next import resets when it gets as far as the settings.
std::string TCMS_ColTransfGetError(TColTransf* strategy, bool* flag)
{
    const std::string text = strategy ? strategy->importWarning : std::string();
    if (flag)
        *flag = !text.empty();
    return text;
}

// A preview that stages and writes nothing. It uses the same importInfoOf as the import, so both
// agree as long as the database does not change in between.
std::shared_ptr<TCMS::ColTransfImportInfo>
TCMS_ColTransfGetImportInfo(const TCMSLibraryPtr& library, const std::string& path, TCMS::ColTransfType type)
{
    if (!validLibrary(library))
        return nullptr;
    ReadPackage package;
    std::string reason;
    if (!readStrategyPackage(path.c_str(), package, reason)) {
        error_set(reason.c_str());
        return nullptr;
    }
    if (package.archiveType != TCMS_ColTransfArchiveType(type)) {
        error_set("package holds a strategy of another kind");
        return nullptr;
    }
    auto info = importInfoOf(library, library->dgcFolder, package);
    return info;
}

namespace huecore {

// Writes the staged files in their order. On success, written names just the files this call
// created, and the staging list is emptied so that another save does not repeat it.
bool writeStagedImports(TColTransf* strategy, std::vector<std::string>& written)
{
    written.clear();
    std::error_code ec;
    for (const auto& [target, bytes] : strategy->stagedImports) {
        // Another import may have brought the object meanwhile: it stays.
        if (fs::exists(target, ec))
            continue;
        if (!writeFileAtomically(target, bytes)) {
            // Only files created by this call are in written, so undoing them leaves objects that
            // were there before untouched. The staging list is kept, so a later call can try
            // again.
            for (const std::string& file : written)
                fs::remove(file, ec);
            written.clear();
            error_set((std::string("could not write ") + target).c_str());
            return false;
        }
        written.push_back(target);
    }
    strategy->stagedImports.clear();
    return true;
}

} // namespace huecore
