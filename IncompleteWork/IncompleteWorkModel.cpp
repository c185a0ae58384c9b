// The task-record model: the record folder tree, numbering, storing with
// rollback, removal, the global instance and the refine-inks look-ups.
#include "IncompleteWork/IncompleteWorkModel.h"

#include "IncompleteWork/RecordWriteError.h"
#include "IncompleteWork/IncompleteProfileRecord.h"
#include "IncompleteWork/InlineMeasurementSessionRecord.h"
#include "IncompleteWork/OctavaneProfileRecord.h"
#include "IncompleteWork/RefineInksRecord.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"

#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/Progress.h"
#include "Imported/HueCoreShared/TintRefinement.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/WideFileShared/WideFile.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/InlineMeasurementSessionModel.h"
#include "Models/ProfileModel.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Keeps unfinished tasks as numbered folders below "w/iwr", grouped by kind, and mirrors them in a
// list in memory. At start it clears what interrupted stores left behind, then reads the records.
// The find functions search the list; the store and remove functions hand what they found to
// replaceRecord, which completes the new folder before the old one goes. Folders, list and used
// numbers must change together, so go through replaceRecord or removeRecord. The program shares
// one model through this pointer, which is empty until initIncompleteWorkModel succeeds.
boost::shared_ptr<IncompleteWorkModel>& globalModel()
{
    static boost::shared_ptr<IncompleteWorkModel> model;
    return model;
}

// One table for the whole program, filled on first use. setReader changes it for every model, and
// a kind without an entry has its folders numbered but not read.
std::map<int, IncompleteWorkModel::Reader>& readers()
{
    static std::map<int, IncompleteWorkModel::Reader> table = {
        {IncompleteWorkRecord::OctavaneProfileRecord,
         [](const std::string& path) -> IncompleteWorkRecordPtr { return loadOctavaneProfileRecord(path); }},
        {IncompleteWorkRecord::RefineSpotColorsRecords,
         [](const std::string& path) -> IncompleteWorkRecordPtr { return loadRefineSpotColorsRecord(path); }},
        {IncompleteWorkRecord::IncompleteProfileRecord,
         [](const std::string& path) -> IncompleteWorkRecordPtr { return loadIncompleteProfileRecord(path); }},
        {IncompleteWorkRecord::InlineMeasurementSessionRecord,
         [](const std::string& path) -> IncompleteWorkRecordPtr { return loadInlineMeasurementSessionRecord(path); }},
        {IncompleteWorkRecord::RefineInksRecord,
         [](const std::string& path) -> IncompleteWorkRecordPtr { return loadRefineInksRecord(path); }},
    };
    return table;
}

// The number a record folder's name stands for, or -1.
int numberOfFolderName(const std::string& name)
{
    // Nine digits at most reach 999999999, which fits an int, so stoi cannot overflow. "007" gives
    // 7, while "-1" and "7.removed" give -1.
    if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoi(name);
}

// Makes a folder's new entries durable before anything that depends on
// them (the removal of the record they replace) happens.
void syncFolder(const std::string& path)
{
    // O_DIRECTORY refuses anything but a folder. Failure is ignored: the sync is a precaution and
    // must not fail a store by itself.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Syncs folders only, not the contents of files. Links are not followed, and the top folder comes
// last, after the folders in it.
void syncTree(const std::string& path)
{
    std::error_code ec;
    for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec))
            syncFolder(it->path().string());
    }
    syncFolder(path);
}

// A store is made whole before it counts: its new record folder holds the
// marker kIncomplete from its creation until everything is written and
// synced, and kSupersedes names the record folder it replaces until that
// one is gone. Removing the first marker is the moment of the store; at
// start a folder with it is dropped, and a folder named by the second is
// removed. Folders are removed by first renaming them to "<name>.removed",
// so a removal cut short never leaves half a record readable.
constexpr const char* kIncomplete = ".incomplete";
// Its file holds one line, the kind folder and the record folder's name with a slash between, such
// as "<kind>/7".
constexpr const char* kSupersedes = ".supersedes";
constexpr const char* kRemovedSuffix = ".removed";

// A folder of the record tree that is a symbolic link leads out of the
// tree: nothing in it is read or removed.
bool isLink(const std::string& path)
{
    // symlink_status looks at the entry itself, whereas status would follow the link and never
    // report one. A missing path is no link.
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(path, ec));
}

// A failed check counts as "not there", so a marker that cannot be examined is treated as absent.
bool hasEntry(const std::string& folder, const char* name)
{
    std::error_code ec;
    return fs::exists(fs::path(folder) / name, ec);
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    // The text must be longer than the suffix, so a folder named just ".removed" does not match.
    return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Removes a record folder: renamed aside first, then deleted.
void removeRecordFolder(const std::string& folder)
{
    // A folder left under the aside name by an earlier removal goes first, because a rename onto a
    // folder that is not empty fails.
    const std::string aside = folder + kRemovedSuffix;
    std::error_code ec;
    fs::remove_all(aside, ec);
    fs::rename(folder, aside, ec);
    // If the rename failed, the folder is deleted where it stands; otherwise the renamed one is
    // deleted. From the rename on, the name is no number, so no start reads it as a record.
    removeFolderTree(ec ? folder : aside);
    syncFolder(fs::path(folder).parent_path().string());
}

// True when nothing but temporaries of killed writes is in the folder tree.
bool holdsOnlyTemporaries(const std::string& folder)
{
    // An empty folder, or one with only empty subfolders, counts as true. An error during the scan
    // gives false, so a folder that cannot be read through is kept and not removed.
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec))
            continue;
        if (!is_temporary_file_name_utf8(it->path().filename().string()))
            return false;
    }
    return !ec;
}

void removeTemporaries(const std::string& folder)
{
    // Collects first and deletes afterwards, so the tree does not change under the iterator.
    std::vector<fs::path> temporaries;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_directory(ec) && is_temporary_file_name_utf8(it->path().filename().string()))
            temporaries.push_back(it->path());
    }
    for (const auto& path : temporaries)
        fs::remove(path, ec);
}

// Natural order of names: digit runs compare by value.
bool naturalLess(const std::string& a, const std::string& b)
{
    // Walks both names together. For "chart2" and "chart10" the letters match, then the digit runs
    // "2" and "10" are compared, and the shorter run is the smaller number.
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
            std::size_t ie = i, je = j;
            while (ie < a.size() && std::isdigit(static_cast<unsigned char>(a[ie])))
                ++ie;
            while (je < b.size() && std::isdigit(static_cast<unsigned char>(b[je])))
                ++je;
            std::string da = a.substr(i, ie - i), db = b.substr(j, je - j);
            // Leading zeros are dropped before lengths are compared. For a run of zeros only,
            // find_first_not_of gives npos and min cuts it to the length, so "000" becomes empty
            // and still sorts below "1". Comparing texts avoids overflow for long runs.
            da.erase(0, std::min(da.find_first_not_of('0'), da.size()));
            db.erase(0, std::min(db.find_first_not_of('0'), db.size()));
            if (da.size() != db.size())
                return da.size() < db.size();
            if (da != db)
                return da < db;
            i = ie;
            j = je;
        } else {
            if (a[i] != b[j])
                return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    if ((a.size() - i) != (b.size() - j))
        return (a.size() - i) < (b.size() - j);
    // Reached by names that differ at most in leading zeros, such as "chart01" and "chart1". The
    // plain comparison puts "chart01" first, so different names never count as equal.
    return a < b;
}

} // namespace

std::string versionedFolderName(const std::string& name, unsigned version)
{
    // Version 0 is the bare name, without a digit: "name" for 0, "name2" for 2.
    return version == 0 ? name : name + std::to_string(version);
}

std::string currentKindFolderName(int type)
{
    return versionedFolderName(recordKindFolder(type), unsigned(recordKindFolderVersion(type)));
}

std::vector<std::string> kindFolderNames(int type)
{
    std::vector<std::string> names;
    // Runs from the current version down to 0, so version 2 gives "name2", "name1", "name".
    // Records are read in this order and the find functions return the first match, so one in a
    // newer folder wins.
    for (int v = recordKindFolderVersion(type); v >= 0; --v)
        names.push_back(versionedFolderName(recordKindFolder(type), unsigned(v)));
    return names;
}

// Throws if the folder cannot be opened, so callers check that it exists. Links to folders are
// counted too, since is_directory follows them.
unsigned countSubfolders(const std::string& folder)
{
    unsigned count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::error_code ec;
        if (fs::is_directory(entry.path(), ec))
            ++count;
    }
    return count;
}

// Takes the path of a record folder and looks at its parent. Only subfolders are counted; if loose
// files remain, the removal throws and the folder stays, with a line in the log.
void removeKindFolderIfEmpty(const std::string& recordFolder)
{
    try {
        const fs::path parent = fs::path(recordFolder).parent_path();
        if (!parent.empty() && fs::is_directory(parent) && countSubfolders(parent.string()) == 0)
            fs::remove(parent);
    } catch (const std::exception& e) {
        logErrorStream() << "Could not remove folder and contents: " << e.what() << '\n';
    }
}

// The extension includes its dot, as in ".cgats", and must match in case. A missing folder gives
// an empty list, and links are left out.
std::vector<std::string> listFilesWithExtension(const std::string& folder, const std::string& extension)
{
    std::vector<std::string> names;
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return {};
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        if (it->is_regular_file(sec) && !it->is_symlink(sec) && it->path().extension().string() == extension)
            names.push_back(it->path().filename().string());
    }
    // Sorted on names alone, in natural order, so "chart10.cgats" follows "chart9.cgats" and not
    // "chart1.cgats".
    std::sort(names.begin(), names.end(), naturalLess);
    std::vector<std::string> paths;
    for (const auto& name : names)
        paths.push_back(appendPath(folder, name));
    return paths;
}

// Touches no disk; the records appear only after initialize().
IncompleteWorkModel::IncompleteWorkModel(const std::string& folder) : m_folder(folder) {}

// Takes effect for folders read afterwards, so set a reader before initialize().
void IncompleteWorkModel::setReader(int type, Reader reader) { readers()[type] = std::move(reader); }

// On an exception the records read so far stay in the list and the progress does not reach 100.
// initIncompleteWorkModel discards the model in that case.
bool IncompleteWorkModel::initialize(Progress* progress)
{
    try {
        readAllRecords(progress);
    } catch (const std::exception& e) {
        logErrorStream() << "IncompleteWorkModel::initialize() caught exception: " << e.what() << '\n';
        return false;
    }
    if (progress)
        progress->setValue(100);
    return true;
}

void IncompleteWorkModel::readAllRecords(Progress* progress)
{
    // Must come before reading: otherwise the number of an interrupted store would be taken as
    // used, and a replaced record could be loaded beside its replacement.
    removeLeftovers();
    static const int groups[] = {IncompleteWorkRecord::RefineSpotColorsRecords,
                                 IncompleteWorkRecord::IncompleteProfileRecord,
                                 IncompleteWorkRecord::InlineMeasurementSessionRecord,
                                 IncompleteWorkRecord::RefineInksRecord, IncompleteWorkRecord::OctavaneProfileRecord};
    for (int g = 0; g < 5; ++g) {
        // Each of the five kinds takes a fifth of the bar, so the third one covers 40 to 60. Its
        // folder versions share that part evenly.
        Progress groupProgress(progress, g * 20.0, (g + 1) * 20.0, true);
        const auto names = kindFolderNames(groups[g]);
        const auto found = readers().find(groups[g]);
        // An empty reader is passed on instead of skipping the kind, because the folder numbers
        // must still be registered as used.
        const Reader reader = found == readers().end() ? Reader() : found->second;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const double n = double(names.size());
            Progress folderProgress(&groupProgress, double(i) / n * 100.0, double(i + 1) / n * 100.0, true);
            readRecordsInFolder(&folderProgress, names[i], reader);
        }
    }
}

void IncompleteWorkModel::removeLeftovers()
{
    // Without the colour settings' folder the tree below would be the
    // working folder's: nothing there is ours to remove.
    if (m_folder.empty())
        return;
    const std::string iwr = appendPath(appendPath(m_folder, "w"), "iwr");
    if (!isExistingDirectory(iwr) || isLink(iwr))
        return;
    // Folders a package import unpacks a record into ("mkdtemp" names).
    {
        std::vector<fs::path> staging;
        std::error_code ec;
        for (fs::directory_iterator it(iwr, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            std::error_code sec;
            // The prefix has 9 characters and mkdtemp replaces six more, which makes 15. The
            // length test leaves alone other names that merely begin the same way.
            if (name.size() == 15 && name.rfind(".staging-", 0) == 0 && it->is_directory(sec) && !it->is_symlink(sec))
                staging.push_back(it->path());
        }
        for (const auto& path : staging)
            removeFolderTree(path.string());
    }
    static const int kinds[] = {IncompleteWorkRecord::RefineSpotColorsRecords,
                                IncompleteWorkRecord::IncompleteProfileRecord,
                                IncompleteWorkRecord::InlineMeasurementSessionRecord,
                                IncompleteWorkRecord::RefineInksRecord, IncompleteWorkRecord::OctavaneProfileRecord};
    // Handled after all kinds have been scanned, because the replaced record may be of another
    // kind, and because only folders that survived the scan may remove anything.
    std::vector<std::string> superseding;
    for (const int kind : kinds) {
        for (const auto& name : kindFolderNames(kind)) {
            const std::string kindPath = kindFolderPath(name);
            if (!isExistingDirectory(kindPath) || isLink(kindPath))
                continue;
            // The entries are copied first, since the loop below renames and deletes in this same
            // folder.
            std::vector<fs::directory_entry> entries;
            std::error_code ec;
            for (fs::directory_iterator it(kindPath, ec), end; !ec && it != end; it.increment(ec))
                entries.push_back(*it);
            for (const auto& entry : entries) {
                const std::string path = entry.path().string();
                const std::string entryName = entry.path().filename().string();
                std::error_code sec;
                if (entry.is_symlink(sec))
                    continue;
                if (!entry.is_directory(sec)) {
                    if (is_temporary_file_name_utf8(entryName))
                        fs::remove(entry.path(), sec);
                    continue;
                }
                // A removal cut short after its rename; the decision to delete was already made,
                // so it is only finished.
                if (endsWith(entryName, kRemovedSuffix)) {
                    removeFolderTree(path);
                    continue;
                }
                // A folder whose name is not a number was not made by newRecordFolder and is left
                // alone.
                if (numberOfFolderName(entryName) < 0)
                    continue;
                // Checked before the other marker. A folder holding both never became valid, so it
                // is dropped without being followed, and the record it was to replace stays.
                if (hasEntry(path, kIncomplete)) {
                    logErrorStream() << "Removed the record folder of an interrupted store: " << path << '\n';
                    removeRecordFolder(path);
                } else if (holdsOnlyTemporaries(path)) {
                    logErrorStream() << "Removed a record folder without a record: " << path << '\n';
                    removeRecordFolder(path);
                } else {
                    // The record itself is complete here; only half-written temporary files beside
                    // it are cleared.
                    removeTemporaries(path);
                    if (hasEntry(path, kSupersedes))
                        superseding.push_back(path);
                }
            }
        }
    }
    // A store that was cut short after its moment still has the record it
    // replaced on disk: finish it.
    for (const auto& folder : superseding) {
        const std::string marker = appendPath(folder, kSupersedes);
        // The marker is one short line the store wrote; anything else in its
        // place (a link, a FIFO) names nothing.
        std::string text, error;
        // At most 4096 bytes of a regular file are read. When reading fails, the text becomes
        // empty, no folder is named, and only the marker is removed.
        if (readRegularFile(marker, 4096, text, error) != RegularFileRead::Ok)
            text.clear();
        text = text.substr(0, text.find('\n'));
        // Splits the line at its first slash: "<kind>/7" gives the kind folder and "7". Without a
        // slash both parts stay empty.
        const auto slash = text.find('/');
        const std::string kind = slash == std::string::npos ? std::string() : text.substr(0, slash);
        const std::string number = slash == std::string::npos ? std::string() : text.substr(slash + 1);
        // Both parts are checked before a path is built from them, because the folder that path
        // names is deleted.
        if (isSafeFileName(kind) && numberOfFolderName(number) >= 0) {
            const std::string replaced = appendPath(kindFolderPath(kind), number);
            // A marker that names its own folder must not remove the record that carries it.
            if (replaced != folder && isExistingDirectory(replaced)) {
                logErrorStream() << "Removed the record replaced by an interrupted store: " << replaced << '\n';
                removeRecordFolder(replaced);
                removeKindFolderIfEmpty(replaced);
            }
        }
        std::error_code ec;
        // The marker goes last. If the program stops before this, the next start finds it again
        // and repeats the removal, which does nothing once the old folder is gone.
        fs::remove(marker, ec);
        syncFolder(folder);
    }
}

// Only joins the path; nothing is created or checked.
std::string IncompleteWorkModel::kindFolderPath(const std::string& kindFolder) const
{
    return appendPath(appendPath(appendPath(m_folder, "w"), "iwr"), kindFolder);
}

bool IncompleteWorkModel::isInsideRecordTree(const std::string& path) const
{
    // The closing slash keeps a neighbour such as "iwr2" from matching. The test works on the text
    // alone, and removals depend on it, so record folders must be paths built like those of
    // kindFolderPath.
    const std::string root = appendPath(appendPath(m_folder, "w"), "iwr") + "/";
    return !m_folder.empty() && !path.empty() && path.compare(0, root.size(), root) == 0
           && path.find("/../") == std::string::npos;
}

void IncompleteWorkModel::readRecordsInFolder(Progress* progress, const std::string& kindFolder, const Reader& reader)
{
    // A missing settings folder or "w" is logged, since records cannot be kept without them. A
    // missing kind folder further down is normal: the first store of that kind makes it.
    if (!isExistingDirectory(m_folder)) {
        logErrorStream() << "IncompleteWorkModel::readRecordsInFolder() cms folder does not exist: " << m_folder
                         << '\n';
        return;
    }
    if (!isExistingDirectory(appendPath(m_folder, "w"))) {
        logErrorStream() << "IncompleteWorkModel::readRecordsInFolder() cms w folder does not exist: " << m_folder
                         << '\n';
        return;
    }
    const std::string kindPath = kindFolderPath(kindFolder);
    auto finish = [&] {
        if (progress)
            progress->setValue(100);
    };
    if (!isExistingDirectory(kindPath))
        return finish();
    if (isLink(kindPath) || isLink(appendPath(appendPath(m_folder, "w"), "iwr"))) {
        logErrorStream() << "Record folder is a symbolic link, not read: " << kindPath << '\n';
        return finish();
    }
    // Gives the total for the progress steps, and an empty kind folder ends here.
    const unsigned count = countSubfolders(kindPath);
    if (count == 0)
        return finish();

    // Record folders in numeric order, so that of two folders with one
    // number ("7" and "007", left by an interrupted store) the same one
    // is read every time; the other is reported and left alone.
    std::vector<std::pair<int, std::string>> numbered;
    unsigned k = 0;
    for (const auto& entry : fs::directory_iterator(kindPath)) {
        std::error_code ec;
        if (!fs::is_directory(entry.path(), ec))
            continue;
        if (progress)
            progress->setValue(100.0 * double(k) / double(count));
        ++k;
        const std::string name = entry.path().filename().string();
        const int number = numberOfFolderName(name);
        // Links are not listed, so their numbers are not marked as used. newRecordFolder still
        // steps over such a name, because creating a folder there fails.
        if (number >= 0 && !entry.is_symlink(ec))
            numbered.emplace_back(number, name);
    }
    // Pairs sort by number and then by name, so of "007" and "7" the folder "007" is read and "7"
    // is reported as the duplicate.
    std::sort(numbered.begin(), numbered.end());
    auto& used = m_usedRecordNumbers[kindFolder];
    int previous = -1;
    for (const auto& [number, name] : numbered) {
        const std::string recordFolder = appendPath(kindPath, name);
        if (number == previous) {
            logErrorStream() << "Duplicate record number " << number << " in " << kindPath << ": " << name
                             << " is not read" << '\n';
            continue;
        }
        previous = number;
        // Marked as used before the file is read. A record that fails to load keeps its number, so
        // no new record is put into its folder.
        used.insert(number);
        const std::string recordFile = recordFilePath(recordFolder);
        std::error_code lec;
        // symlink_status finds a link even when its target is missing, so the link is reported
        // below and not passed over as an absent file.
        if (!reader || !fs::exists(fs::symlink_status(recordFile, lec)) || hasEntry(recordFolder, kIncomplete))
            continue;
        // Only a regular file in the record's own folder is a record: a link
        // could lead out of the tree, and a FIFO would stop the start.
        if (!isRegularFileEntry(recordFile)) {
            logErrorStream() << "Record file is not a regular file, not read: " << recordFile << '\n';
            continue;
        }
        try {
            IncompleteWorkRecordPtr record = reader(recordFile);
            if (!record)
                throw std::runtime_error("No record read");
            record->setFolder(recordFolder);
            // The folder's name is the record's number, whatever the file says.
            record->setRecordNumber(number);
            // Called once folder and number are set. If it throws, the record stays out of the
            // list, though its folder and number remain taken.
            record->afterLoad();
            m_records.push_back(record);
        } catch (const std::exception& e) {
            logErrorStream() << "Failed to read refine spot colors record file: " << recordFile << " : " << e.what()
                             << '\n';
        } catch (...) {
            // A reader must never stop the program's start.
            logErrorStream() << "Failed to read refine spot colors record file: " << recordFile << " : unknown error"
                             << '\n';
        }
    }
    finish();
}

// Returns the lowest gap: with 0, 1 and 3 used it gives 2. An unknown kind folder gives 0.
int IncompleteWorkModel::firstFreeRecordNumber(const std::string& kindFolder) const
{
    const auto it = m_usedRecordNumbers.find(kindFolder);
    if (it == m_usedRecordNumbers.end())
        return 0;
    int n = 0;
    while (it->second.count(n))
        ++n;
    return n;
}

// Returns a copy, so later stores do not alter what the caller holds.
std::set<int> IncompleteWorkModel::usedRecordNumbers(const std::string& kindFolder) const
{
    const auto it = m_usedRecordNumbers.find(kindFolder);
    return it == m_usedRecordNumbers.end() ? std::set<int>() : it->second;
}

// Reserves a number by creating its folder. The number is not entered as used here; replaceRecord
// does that once the store has succeeded, so a failed store leaves no trace in the set.
int IncompleteWorkModel::newRecordFolder(const std::string& kindFolder, std::string& folderOut)
{
    int n = firstFreeRecordNumber(kindFolder);
    const std::string write = appendPath(m_folder, "w");
    if (m_folder.empty() || !isExistingDirectory(write))
        throw std::runtime_error("Cms write folder does not exist");
    const std::string iwr = appendPath(write, "iwr");
    const std::string kindPath = kindFolderPath(kindFolder);
    // create_directory accepts a folder that already exists. "w" is not created here: if it is
    // missing, the error above is thrown.
    fs::create_directory(iwr);
    fs::create_directory(kindPath);
    // Tested after the creation, because create_directory also accepts a link to a folder and says
    // nothing.
    if (isLink(iwr) || isLink(kindPath))
        throw std::runtime_error("Record folder is a symbolic link: " + kindPath);
    const auto& used = m_usedRecordNumbers[kindFolder];
    for (;; ++n) {
        if (used.count(n))
            continue;
        const std::string candidate = appendPath(kindPath, std::to_string(n));
        std::error_code made;
        // True only when this very call made the folder, so two callers can never both be given a
        // new one.
        if (fs::create_directory(candidate, made)) {
            m_handedOut.insert(candidate);
            folderOut = candidate;
            return n;
        }
        // A folder that appeared since the scan is someone's: only an
        // empty folder this model handed out itself is given out again.
        std::error_code ec;
        // If nothing exists at the path, the failure has another cause, such as missing rights.
        // Trying the next number would then go on without end, so it throws.
        if (!fs::exists(candidate, ec))
            throw fs::filesystem_error("cannot create record folder", candidate, made);
        // Lets a caller that fetched a folder and left it empty get the same one again. Once it
        // holds anything, the loop moves on to the next number.
        if (m_handedOut.count(candidate) && fs::is_directory(candidate, ec) && fs::is_empty(candidate, ec) && !ec) {
            folderOut = candidate;
            return n;
        }
    }
}

int IncompleteWorkModel::newRecordFolderForType(int type, std::string& folderOut)
{
    return newRecordFolder(currentKindFolderName(type), folderOut);
}

// The one way in for all changes. With only a record it adds, with both it replaces, with only a
// previous one it removes and ignores save. An error while storing is thrown before anything of
// the previous record has been touched.
void IncompleteWorkModel::replaceRecord(const IncompleteWorkRecordPtr& previous, const IncompleteWorkRecordPtr& record,
                                        const SaveFunction& save)
{
    // Storing a record over itself: what goes afterwards is its old folder
    // and number, taken before the store moves it.
    const bool selfReplace = previous && previous == record;
    const std::string oldFolder = selfReplace ? record->folder() : std::string();
    const int oldNumber = selfReplace ? numberOfFolderName(fs::path(oldFolder).filename().string()) : -1;
    // A record already in the list must not be added a second time after the store.
    const bool listed = record && std::find(m_records.begin(), m_records.end(), record) != m_records.end();
    // The folder to name in the second marker: the record's own old one, that of the previous
    // record, or none.
    const std::string replacedFolder = selfReplace ? oldFolder : previous ? previous->folder() : std::string();
    std::string supersedesMarker;

    if (record) {
        std::string newFolder;
        // Kept so that a failed store can give the record its old number back.
        const int savedNumber = record->recordNumber();
        const std::string kind = currentKindFolderName(record->type());
        try {
            const int n = newRecordFolder(kind, newFolder);
            // Written before any content, so from its first file on the folder can be recognised
            // as unfinished.
            if (write_file_atomically_utf8(appendPath(newFolder, kIncomplete).c_str(), std::string()) != 0)
                throwRecordWriteError("Could not mark the record folder " + newFolder, newFolder,
                                      appendPath(newFolder, kIncomplete), errno);
            record->setRecordNumber(n);
            // Paired with endStore(true) on success and endStore(false) on failure. The failure
            // call also comes when newRecordFolder threw, that is, without a beginStore before it.
            record->beginStore(newFolder);
            // Thrown inside the try block, so a missing save function also rolls the new folder
            // back.
            if (!save)
                throw std::runtime_error("call to empty boost::function");
            save(record, newFolder, "record.xml");
            record->afterStore();
            // A folder outside the tree is never removed, so it gets no marker either.
            if (!replacedFolder.empty() && isInsideRecordTree(replacedFolder)) {
                const fs::path replaced(replacedFolder);
                const std::string name =
                    replaced.parent_path().filename().string() + "/" + replaced.filename().string() + "\n";
                // Has to be on disk before the first marker goes. A stop between that moment and
                // the removal of the old record would otherwise leave two records for one task.
                supersedesMarker = appendPath(newFolder, kSupersedes);
                if (write_file_atomically_utf8(supersedesMarker.c_str(), name) != 0)
                    throwRecordWriteError("Could not mark the record folder " + newFolder, newFolder, supersedesMarker,
                                          errno);
            }
            // The new entries must be durable before the marker is unlinked, or a power loss could
            // keep the unlink and lose the files.
            syncTree(newFolder);
            syncFolder(kindFolderPath(kind));
            // The moment of the store: from here on the new record is the one.
            if (::unlink(appendPath(newFolder, kIncomplete).c_str()) != 0)
                throw std::runtime_error("Could not complete the record folder " + newFolder);
            syncFolder(newFolder);
            // List and numbers change only after the store has counted, so a failure before that
            // leaves both as they were.
            if (!listed)
                m_records.push_back(record);
            m_usedRecordNumbers[kind].insert(n);
            m_handedOut.erase(newFolder);
            record->endStore(true);
        } catch (const std::exception& e) {
            // Undoes the store in memory and on disk: the record gets its old number back and the
            // new folder goes, whatever was written into it. The previous record is untouched.
            record->endStore(false);
            record->setRecordNumber(savedNumber);
            if (!newFolder.empty()) {
                m_handedOut.erase(newFolder);
                removeFolderTree(newFolder);
            }
            logErrorStream() << "Error when writing incomplete work record to file: " << e.what() << '\n';
            // The user is told of the folder that keeps the unfinished
            // tasks of this kind, not of the record's own, now removed.
            const auto* write = dynamic_cast<const RecordWriteError*>(&e);
            const auto* system = dynamic_cast<const fs::filesystem_error*>(&e);
            // The system's error number comes from either exception type. With 0 there is no
            // system reason to tell, and the original exception is passed on unchanged.
            const int error = write ? write->systemError() : system ? system->code().value() : 0;
            if (error != 0)
                throw RecordWriteError(e.what(), kindFolderPath(kind), write ? write->file() : system->path1().string(),
                                       error);
            throw;
        }
    }
    if (selfReplace) {
        // Not done through removeRecord, which would take the record off the list and call its
        // deleteAdditionalFiles() although it lives on in the new folder.
        if (!oldFolder.empty() && isInsideRecordTree(oldFolder)) {
            removeRecordFolder(oldFolder);
            const std::string kind = fs::path(oldFolder).parent_path().filename().string();
            // The old number becomes free only if the record has really moved to another folder.
            if (oldNumber >= 0 && oldFolder != record->folder())
                m_usedRecordNumbers[kind].erase(oldNumber);
            removeKindFolderIfEmpty(oldFolder);
        }
    } else if (previous) {
        // Runs after the new record is valid, so at no time is the task without a record on disk.
        removeRecord(previous);
    }
    if (!supersedesMarker.empty()) {
        std::error_code ec;
        // Removed only after the old folder; until then it tells the next start what is left to
        // do.
        fs::remove(supersedesMarker, ec);
        syncFolder(fs::path(supersedesMarker).parent_path().string());
    }
}

void IncompleteWorkModel::removeRecord(const IncompleteWorkRecordPtr& record)
{
    if (!record)
        return;
    try {
        // An error here is logged and the removal goes on. The call may itself remove another
        // record from the list, which is why the position in the list is looked up only
        // afterwards.
        record->deleteAdditionalFiles();
    } catch (const std::exception& e) {
        logErrorStream() << "Error deleting additional files: " << e.what() << '\n';
    }
    const std::string folder = record->folder();
    // Only a folder of the record tree is ever deleted.
    const bool removable = isInsideRecordTree(folder);
    // A record with an empty folder path, or one outside the tree, only leaves the list; the disk
    // stays as it is.
    if (removable)
        removeRecordFolder(folder);
    const auto it = std::find(m_records.begin(), m_records.end(), record);
    if (it != m_records.end())
        m_records.erase(it);
    if (removable) {
        const std::string kind = fs::path(folder).parent_path().filename().string();
        // The number is the folder's: free it only once the folder is gone.
        const int number = numberOfFolderName(fs::path(folder).filename().string());
        std::error_code ec;
        // If the deletion failed and the folder is still there, the number stays used, so that no
        // new record is aimed at it.
        if (number >= 0 && !fs::exists(folder, ec))
            m_usedRecordNumbers[kind].erase(number);
        removeKindFolderIfEmpty(folder);
    }
}

// Each record decides for itself through usesObject(). Entries are called without a null check,
// since only non-null records are added to the list.
bool IncompleteWorkModel::isObjectUsed(const boost::shared_ptr<ColorObjectModel>& object) const
{
    return std::any_of(m_records.begin(), m_records.end(), [&](const auto& r) { return r->usesObject(object); });
}

std::vector<IncompleteWorkRecordPtr>
IncompleteWorkModel::recordsUsingObject(const boost::shared_ptr<ColorObjectModel>& object) const
{
    std::vector<IncompleteWorkRecordPtr> out;
    for (const auto& r : m_records) {
        if (r->usesObject(object))
            out.push_back(r);
    }
    return out;
}

// Returns the first record in list order whose station and cms ids both match. Callers rule out an
// empty lookup before calling.
boost::shared_ptr<RefineInksRecord> IncompleteWorkModel::firstRefineInksRecordOf(const ProoferLookup& proofer) const
{
    for (const auto& r : m_records) {
        if (r->type() != IncompleteWorkRecord::RefineInksRecord)
            continue;
        auto record = boost::dynamic_pointer_cast<RefineInksRecord>(r);
        if (record && record->StationId == proofer.stationId() && record->CmsId == proofer.cmsId())
            return record;
    }
    return {};
}

boost::shared_ptr<RefineInksRecord> IncompleteWorkModel::findRefineInksRecord(const ProoferLookup& proofer) const
{
    if (proofer.isEmpty())
        return {};
    return firstRefineInksRecordOf(proofer);
}

bool IncompleteWorkModel::removeRefineInksRecord(const ProoferLookup& proofer)
{
    auto record = findRefineInksRecord(proofer);
    if (!record)
        return false;
    // An empty new record makes this a plain removal. The result says whether there was a record
    // to remove.
    replaceRecord(record, {}, {});
    return true;
}

void IncompleteWorkModel::storeRefineInksRecord(const ProoferLookup& proofer,
                                                const boost::shared_ptr<RefineInksRecord>& record,
                                                const std::vector<boost::shared_ptr<TTintRefinement>>& tints,
                                                const std::vector<std::vector<boost::shared_ptr<TCgats>>>& charts)
{
    // The vectors are captured by value, but they hold shared pointers, so the tints and charts
    // themselves are not copied and must not change before the save has run.
    const SaveFunction save = [tints, charts](const IncompleteWorkRecordPtr& r, const std::string& folder,
                                              const std::string& file) {
        writeRefineInksRecordFiles(r, folder, file, tints, charts);
    };
    // An empty lookup cannot match anything; the search itself needs one.
    const auto previous = proofer.isEmpty() ? boost::shared_ptr<RefineInksRecord>() : firstRefineInksRecordOf(proofer);
    replaceRecord(previous, record, save);
}

namespace {

bool isRefineSpotColorsKind(int type)
{
    // The range test relies on the refine-spot-colour enumerators lying in sequence. A new kind
    // placed between the two ends would be taken in as well.
    return (type >= IncompleteWorkRecord::VisualRefineSpotColorsRecord
            && type <= IncompleteWorkRecord::MeasureSampleRefineSpotColorsRecord)
           || type == IncompleteWorkRecord::RefineSpotColorsRecords;
}

// The press id a calibration is known by; its own copy when the press it
// belongs to is gone.
std::string pressIdOf(const DigitalPressCalibrationModel& calibration)
{
    const auto press = calibration.press();
    return press ? press->pressId() : calibration.pressId();
}

// Works for records that spell their fields DigitalPressId and CmsId. The profile record spells
// them differently and needs the function after this one.
template <class Record>
bool matchesCalibration(const Record& record, const DigitalPressCalibrationModel& calibration)
{
    return record.DigitalPressId == pressIdOf(calibration) && record.CmsId == calibration.cmsId();
}

// Both ids must match, so one press can have separate unfinished tasks under different cms ids.
bool profileMatchesCalibration(const IncompleteProfileRecord& record, const DigitalPressCalibrationModel& calibration)
{
    return record.digitalPressId == pressIdOf(calibration) && record.cmsId == calibration.cmsId();
}

} // namespace

// Finds refine-spot-colour records only; a profile measurement of the same calibration is not seen
// here, unlike in findCalibrationRecord.
boost::shared_ptr<RefineSpotColorsRecord>
IncompleteWorkModel::findRefineSpotColorsRecord(const CalibrationPtr& calibration) const
{
    if (!calibration)
        return {};
    for (const auto& r : m_records) {
        if (!isRefineSpotColorsKind(r->type()))
            continue;
        auto record = boost::dynamic_pointer_cast<RefineSpotColorsRecord>(r);
        if (record && matchesCalibration(*record, *calibration))
            return record;
    }
    return {};
}

bool IncompleteWorkModel::removeRefineSpotColorsRecord(const CalibrationPtr& calibration)
{
    auto record = findRefineSpotColorsRecord(calibration);
    if (!record)
        return false;
    replaceRecord(record, {}, {});
    return true;
}

// Looks for either sort of calibration task, spot colour refinement or profile measurement. The
// store functions use it, so storing one sort replaces an unfinished task of the other.
IncompleteWorkRecordPtr IncompleteWorkModel::findCalibrationRecord(const CalibrationPtr& calibration) const
{
    if (!calibration)
        return {};
    for (const auto& r : m_records) {
        if (isRefineSpotColorsKind(r->type())) {
            auto record = boost::dynamic_pointer_cast<RefineSpotColorsRecord>(r);
            if (record && matchesCalibration(*record, *calibration))
                return r;
        } else if (r->type() == IncompleteWorkRecord::IncompleteProfileRecord) {
            auto record = boost::dynamic_pointer_cast<IncompleteProfileRecord>(r);
            if (record && profileMatchesCalibration(*record, *calibration))
                return r;
        }
    }
    return {};
}

void IncompleteWorkModel::storeRefineSpotColorsRecord(const CalibrationPtr& calibration,
                                                      const boost::shared_ptr<RefineSpotColorsRecord>& record)
{
    // Without refinements and charts the writer's loops do nothing and only the record file is
    // written.
    storeAutomaticRefineSpotColorsRecord(calibration, record, {}, {});
}

void IncompleteWorkModel::storeAutomaticRefineSpotColorsRecord(
    const CalibrationPtr& calibration, const boost::shared_ptr<RefineSpotColorsRecord>& record,
    const std::vector<boost::shared_ptr<TSpotColorRefinement>>& refinements,
    const std::vector<std::vector<boost::shared_ptr<TCgats>>>& charts)
{
    const SaveFunction save = [refinements, charts](const IncompleteWorkRecordPtr& r, const std::string& folder,
                                                    const std::string& file) {
        writeRefineSpotColorsRecordFiles(r, folder, file, refinements, charts);
    };
    // Searches with findCalibrationRecord on purpose of both sorts: a profile measurement waiting
    // for this calibration is replaced too. With no calibration nothing is found and the record is
    // simply added.
    replaceRecord(findCalibrationRecord(calibration), record, save);
}

boost::shared_ptr<IncompleteProfileRecord>
IncompleteWorkModel::findIncompleteProfileRecord(const CalibrationPtr& calibration) const
{
    if (!calibration)
        return {};
    for (const auto& r : m_records) {
        if (r->type() != IncompleteWorkRecord::IncompleteProfileRecord)
            continue;
        auto record = boost::dynamic_pointer_cast<IncompleteProfileRecord>(r);
        if (record && profileMatchesCalibration(*record, *calibration))
            return record;
    }
    return {};
}

bool IncompleteWorkModel::removeIncompleteProfileRecord(const CalibrationPtr& calibration)
{
    auto record = findIncompleteProfileRecord(calibration);
    if (!record)
        return false;
    replaceRecord(record, {}, {});
    return true;
}

void IncompleteWorkModel::storeIncompleteProfileRecord(const CalibrationPtr& calibration,
                                                       const boost::shared_ptr<IncompleteProfileRecord>& record,
                                                       std::vector<boost::shared_ptr<TCgats>> charts)
{
    // The charts were taken by value and are moved into the function, which saves a second copy of
    // the vector.
    const SaveFunction save = [charts = std::move(charts)](const IncompleteWorkRecordPtr& r, const std::string& folder,
                                                           const std::string& file) {
        writeIncompleteProfileRecordFiles(r, folder, file, charts);
    };
    replaceRecord(findCalibrationRecord(calibration), record, save);
}

std::vector<boost::shared_ptr<TCgats>>
IncompleteWorkModel::incompleteProfileCharts(const CalibrationPtr& calibration) const
{
    std::vector<boost::shared_ptr<TCgats>> charts;
    if (!calibration)
        return charts;
    for (const auto& r : m_records) {
        if (r->type() != IncompleteWorkRecord::IncompleteProfileRecord)
            continue;
        // The loop does not stop at the first match; charts of further matching records would be
        // appended after these.
        auto record = boost::dynamic_pointer_cast<IncompleteProfileRecord>(r);
        if (!record || !profileMatchesCalibration(*record, *calibration))
            continue;
        // The charts the record was stored with, in the order they were
        // handed over; a chart that is missing comes back in error. The
        // count comes from the file: bound it.
        constexpr unsigned kMaxCharts = 4096;
        // With 3 charts the files are "chart0.cgats" to "chart2.cgats", the names writeChartFiles
        // gives. A stored count of 5000 would stop at 4096.
        for (unsigned i = 0; i < std::min(record->numMeasurementFiles, kMaxCharts); ++i) {
            const std::string path = appendPath(record->folder(), "chart" + std::to_string(i) + ".cgats");
            charts.push_back(boost::make_shared<TCgats>(path.c_str()));
        }
    }
    return charts;
}

boost::shared_ptr<OctavaneProfileRecord>
IncompleteWorkModel::findOctavaneProfileRecord(const boost::shared_ptr<ProfileModel>& profile) const
{
    // A profile that is not an Octavane profile never matches, so storing with one adds a record
    // and replaces none.
    if (!profile || !profile->isOctavaneProfile())
        return {};
    for (const auto& r : m_records) {
        if (r->type() != IncompleteWorkRecord::OctavaneProfileRecord)
            continue;
        auto record = boost::dynamic_pointer_cast<OctavaneProfileRecord>(r);
        if (record && record->octavaneId == profile->octavaneId())
            return record;
    }
    return {};
}

bool IncompleteWorkModel::removeOctavaneProfileRecord(const boost::shared_ptr<ProfileModel>& profile)
{
    auto record = findOctavaneProfileRecord(profile);
    if (!record)
        return false;
    replaceRecord(record, {}, {});
    return true;
}

void IncompleteWorkModel::storeOctavaneProfileRecord(const boost::shared_ptr<ProfileModel>& profile,
                                                     const boost::shared_ptr<OctavaneProfileRecord>& record)
{
    // The writer needs nothing beyond the record, so the plain function is passed instead of a
    // lambda with captured data.
    replaceRecord(findOctavaneProfileRecord(profile), record, &writeOctavaneProfileRecordFiles);
}

std::vector<boost::shared_ptr<InlineMeasurementSessionRecord>>
IncompleteWorkModel::inlineMeasurementSessionRecords(bool includeCancelled) const
{
    std::vector<boost::shared_ptr<InlineMeasurementSessionRecord>> out;
    for (const auto& r : m_records) {
        if (r->type() != IncompleteWorkRecord::InlineMeasurementSessionRecord)
            continue;
        auto record = boost::dynamic_pointer_cast<InlineMeasurementSessionRecord>(r);
        // Cancelled records stay in the list and on disk; they are only left out of the answer
        // unless asked for.
        if (record && (includeCancelled || !record->userCancelled))
            out.push_back(record);
    }
    return out;
}

boost::shared_ptr<InlineMeasurementSessionRecord>
IncompleteWorkModel::findInlineMeasurementSessionRecord(const std::string& sessionId, bool includeCancelled) const
{
    // Cancelled sessions are invisible unless includeCancelled is set, so an empty result does not
    // prove that no record exists for the id.
    for (const auto& record : inlineMeasurementSessionRecords(includeCancelled)) {
        if (record->sessionId == sessionId)
            return record;
    }
    return {};
}

void IncompleteWorkModel::storeInlineMeasurementSessionRecord(
    const std::string& sessionId, const boost::shared_ptr<InlineMeasurementSessionRecord>& record)
{
    // A blocked session is being kept for a task saved for later.
    if (!record && isInlineMeasurementSessionBlocked(sessionId))
        return;
    // Looks among cancelled records too, so a cancelled one for this session is replaced and not
    // kept beside the new one. With an empty record this removes the session's record.
    replaceRecord(findInlineMeasurementSessionRecord(sessionId, true), record,
                  &writeInlineMeasurementSessionRecordFiles);
}

namespace {

// The folder "Iteration<j>" with the iteration's charts; their names.
std::vector<std::string> writeIterationCharts(const std::string& folder, std::size_t j,
                                              const std::vector<boost::shared_ptr<TCgats>>& charts)
{
    const std::string iterationFolder = appendPath(folder, "Iteration" + std::to_string(j));
    fs::create_directory(iterationFolder);
    std::vector<std::string> names;
    // Cleared first, so that after a failure the number belongs to this attempt and not to some
    // earlier call.
    errno = 0;
    if (!writeChartFiles(charts, iterationFolder, &names))
        throwRecordWriteError("Failed to write measurements", iterationFolder, iterationFolder, errno);
    return names;
}

} // namespace

void writeRefineSpotColorsRecordFiles(const IncompleteWorkRecordPtr& record, const std::string& folder,
                                      const std::string& fileName,
                                      const std::vector<boost::shared_ptr<TSpotColorRefinement>>& refinements,
                                      const std::vector<std::vector<boost::shared_ptr<TCgats>>>& charts)
{
    auto refineSpotColors = boost::dynamic_pointer_cast<RefineSpotColorsRecord>(record);
    if (!refineSpotColors)
        throw std::runtime_error("Unrecognised RefineSpotColorsRecord type");
    // Refinements and charts are written for an automatic record only; for the other
    // refine-spot-colour kinds they are ignored.
    if (auto automatic = boost::dynamic_pointer_cast<AutomaticRefineSpotColorsRecord>(record)) {
        for (std::size_t i = 0; i < refinements.size(); ++i) {
            const std::string name = std::to_string(i) + ".txt";
            errno = 0;
            if (TCMS_SpotColorRefinementWriteToFile(refinements[i].get(), appendPath(folder, name).c_str()) != 0)
                throwRecordWriteError("Failed to write spot color refinement file", folder, appendPath(folder, name),
                                      errno);
            // The name is noted after its file was written, so the record never lists a file that
            // failed.
            automatic->SpotColorRefinementFileNames.push_back(name);
        }
        for (std::size_t j = 0; j < charts.size(); ++j)
            automatic->IterationCgatsFileNames.push_back(writeIterationCharts(folder, j, charts[j]));
    }
    // Written last, because the file names gathered above are stored in it.
    saveRefineSpotColorsRecord(appendPath(folder, fileName), refineSpotColors);
}

void writeIncompleteProfileRecordFiles(const IncompleteWorkRecordPtr& record, const std::string& folder,
                                       const std::string& fileName,
                                       const std::vector<boost::shared_ptr<TCgats>>& charts)
{
    auto profile = boost::dynamic_pointer_cast<IncompleteProfileRecord>(record);
    if (!profile)
        throw std::runtime_error("Unrecognised IncompleteProfileRecord type");
    errno = 0;
    if (!writeChartFiles(charts, folder, nullptr))
        throwRecordWriteError("Failed to write measurements", folder, folder, errno);
    // Set from what was actually written, before the record is saved; incompleteProfileCharts
    // later relies on this count to find the files.
    profile->numMeasurementFiles = unsigned(charts.size());
    saveIncompleteProfileRecord(appendPath(folder, fileName), profile);
}

void writeOctavaneProfileRecordFiles(const IncompleteWorkRecordPtr& record, const std::string& folder,
                                     const std::string& fileName)
{
    // SaveFunction passes the base type, so each writer checks for its own kind and throws on
    // another. replaceRecord then rolls the new folder back.
    auto profile = boost::dynamic_pointer_cast<OctavaneProfileRecord>(record);
    if (!profile)
        throw std::runtime_error("Unrecognised OctavaneProfileRecord type");
    saveOctavaneProfileRecord(appendPath(folder, fileName), profile);
}

void writeInlineMeasurementSessionRecordFiles(const IncompleteWorkRecordPtr& record, const std::string& folder,
                                              const std::string& fileName)
{
    auto session = boost::dynamic_pointer_cast<InlineMeasurementSessionRecord>(record);
    if (!session)
        throw std::runtime_error("Unrecognised InlineMeasurementSessionRecord type");
    saveInlineMeasurementSessionRecord(appendPath(folder, fileName), session);
}

std::vector<boost::shared_ptr<TCgats>> loadIterationCharts(const std::string& recordFolder,
                                                           const std::vector<std::vector<std::string>>& names,
                                                           int iteration, Progress* parent)
{
    Progress progress(parent);
    std::vector<boost::shared_ptr<TCgats>> result;
    std::vector<std::string> files;
    // An iteration that is negative or past the end leaves the list empty, and the result is an
    // empty vector, not an error.
    if (iteration >= 0 && std::size_t(iteration) < names.size())
        files = names[std::size_t(iteration)];
    const std::string iterationFolder = appendPath(recordFolder, "Iteration" + std::to_string(iteration));
    for (std::size_t k = 0; k < files.size(); ++k) {
        progress.setValue(100.0 * double(k) / double(files.size()));
        // The names come from the stored record, so each is checked before it is joined to a path.
        if (!isSafeFileName(files[k]))
            throw std::runtime_error("Could not load cgats file");
        auto cgats = boost::make_shared<TCgats>(appendPath(iterationFolder, files[k]).c_str());
        // The reader's reason names the file and the line that is wrong.
        if (cgats->GetErrorCode() != 0)
            throw std::runtime_error("Could not load cgats file: " + cgats->GetErrorText());
        result.push_back(cgats);
    }
    return result;
}

// Stops at the first failure and returns false, with the reason left in errno. Files already
// written stay behind, and removing them is the caller's task; in a store, replaceRecord drops the
// whole folder.
bool writeChartFiles(const std::vector<boost::shared_ptr<TCgats>>& charts, const std::string& folder,
                     std::vector<std::string>* names)
{
    std::vector<std::string> written;
    for (std::size_t i = 0; i < charts.size(); ++i) {
        const std::string name = "chart" + std::to_string(i) + ".cgats";
        const auto& chart = charts[i];
        if (!chart || chart->GetErrorCode() != 0) {
            logErrorStream() << "Error generating CGATS: " << (chart ? chart->GetErrorText() : std::string("no chart"))
                             << '\n';
            // A missing or faulty chart is no system error, so errno is set to 0 to keep an
            // unrelated number out of the caller's message.
            errno = 0;
            return false;
        }
        errno = 0;
        if (chart->SaveAs(appendPath(folder, name).c_str()) != 0) {
            // The caller tells the system's reason; the log must not change it.
            const int error = errno;
            logErrorStream() << "Error saving CGATS file: " << chart->GetErrorText() << '\n';
            errno = error;
            return false;
        }
        written.push_back(name);
    }
    // Filled only on full success; after a failure the caller's list is unchanged.
    if (names)
        *names = written;
    return true;
}

void writeRefineInksRecordFiles(const IncompleteWorkRecordPtr& record, const std::string& folder,
                                const std::string& fileName,
                                const std::vector<boost::shared_ptr<TTintRefinement>>& tints,
                                const std::vector<std::vector<boost::shared_ptr<TCgats>>>& charts)
{
    auto refineInks = boost::dynamic_pointer_cast<RefineInksRecord>(record);
    if (!refineInks)
        throw std::runtime_error("Unrecognised RefineInksRecord type");
    // Cleared because the record may already carry names from an earlier store; without this,
    // storing it again would list the files twice.
    refineInks->TintRefinementFileNames.clear();
    for (std::size_t i = 0; i < tints.size(); ++i) {
        const std::string name = std::to_string(i) + ".txt";
        errno = 0;
        if (TCMS_TintRefinementWriteToFile(tints[i].get(), appendPath(folder, name).c_str()) != 0)
            throwRecordWriteError("Failed to write tint refinement file", folder, appendPath(folder, name), errno);
        // The position gives the name, so the first refinement is "0.txt", and the list keeps the
        // order of the tints.
        refineInks->TintRefinementFileNames.push_back(name);
    }
    refineInks->IterationCgatsFileNames.clear();
    for (std::size_t j = 0; j < charts.size(); ++j)
        refineInks->IterationCgatsFileNames.push_back(writeIterationCharts(folder, j, charts[j]));
    // The record file comes after the files it lists, as in the other writers.
    saveRefineInksRecord(appendPath(folder, fileName), refineInks);
}

bool initIncompleteWorkModel(const std::string& folder, Progress* progress)
{
    auto& model = globalModel();
    // A second call does not read again and ignores its folder argument;
    // resetIncompleteWorkModel() has to come first to switch folders.
    if (model) {
        if (progress)
            progress->setValue(100);
        return true;
    }
    model = boost::make_shared<IncompleteWorkModel>(folder);
    // The variable refers to the shared pointer itself, so this reset leaves the program without a
    // model, and a later call can try again.
    if (!model->initialize(progress))
        model.reset();
    return bool(model);
}

// Raw pointers obtained from incompleteWorkModel() are invalid once the last shared owner lets go,
// so do not keep them across this call.
void resetIncompleteWorkModel() { globalModel().reset(); }

// Null before a successful initialisation and after a reset; callers have to test it, as
// IncompleteProfileRecord::deleteAdditionalFiles does.
IncompleteWorkModel* incompleteWorkModel() { return globalModel().get(); }
