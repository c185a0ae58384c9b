// Packing and unpacking folder archives with zlib's minizip.
#include "AppServices/FolderArchive.h"

#include "Imported/WideFileShared/RegularFile.h"

#include "AppServices/PathHelpers.h"
#include "AppServices/TextUtilities.h"
#include "Imported/WideFileShared/WideFile.h"
#include "Imported/WideFileShared/ZipFiles.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr size_t kChunk = 64 * 1024;
constexpr unsigned kMaxEntryName = 1024;
// General-purpose flag: the entry name is UTF-8.
constexpr uLong kUtf8NameFlag = 0x800;

fs::path pathOf(const std::u16string& text) { return fs::path(WideFile::UnicodeToUtf8(text)); }
std::u16string textOf(const fs::path& path) { return utf8ToUtf16(path.string()); }

bool addFile(zipFile archive, const fs::path& file, const std::string& entryName)
{
    WideFile::RegularFileRead opened = WideFile::RegularFileRead::Failed;
    std::string why;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(
        WideFile::OpenRegularFileStream(file, WideFile::kAnyFileSize, opened, why), &std::fclose);
    if (!in)
        return false;
    zip_fileinfo info{};
    bool ascii = true;
    for (unsigned char c : entryName)
        ascii = ascii && c < 0x80;
    if (zipOpenNewFileInZip4_64(archive, entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                                ascii ? 0 : kUtf8NameFlag, 0)
        != ZIP_OK)
        return false;
    bool ok = true;
    std::vector<char> buffer(kChunk);
    for (std::size_t got = buffer.size(); ok && got == buffer.size();) {
        got = std::fread(buffer.data(), 1, buffer.size(), in.get());
        if (got > 0)
            ok = zipWriteInFileInZip(archive, buffer.data(), unsigned(got)) == ZIP_OK;
    }
    ok = ok && !std::ferror(in.get());
    return zipCloseFileInZip(archive) == ZIP_OK && ok;
}

// The elements of an entry name split at either separator; false for a
// name that is absolute, names a drive or climbs with "..".
bool entryElements(const std::string& name, std::vector<std::string>& elements, bool& isFolder)
{
    elements.clear();
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return false;
    isFolder = name.back() == '/' || name.back() == '\\';
    std::string element;
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/' || name[i] == '\\') {
            if (element == "..")
                return false;
            if (!element.empty() && element != ".")
                elements.push_back(element);
            element.clear();
        } else if (name[i] == '\0') {
            return false;
        } else {
            element += name[i];
        }
    }
    if (!elements.empty() && elements.front().find(':') != std::string::npos)
        return false;
    return !elements.empty();
}

bool isWithin(const fs::path& path, const fs::path& folder)
{
    // Links already on disk count where they lead.
    std::error_code ec;
    const std::string p = fs::weakly_canonical(path, ec).string();
    if (ec)
        return false;
    std::string f = fs::weakly_canonical(folder, ec).string();
    if (ec || f.empty())
        return false;
    if (f.back() != '/')
        f += '/';
    return p + '/' == f || p.compare(0, f.size(), f) == 0;
}

// Reads the open entry into a new file beside target, named in staged, when
// the entry read whole, as stated and with a good checksum; the file is put
// in place only once every entry has read so.
bool extractEntry(unzFile archive, const fs::path& target, uint64_t statedSize, uint64_t& total,
                  const UnzipLimits& limits, std::string& staged)
{
    std::vector<char> buffer(kChunk);
    const std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".part-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    uint64_t written = 0;
    bool ok = fd >= 0;
    while (ok) {
        const int got = unzReadCurrentFile(archive, buffer.data(), unsigned(buffer.size()));
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        written += uint64_t(got);
        total += uint64_t(got);
        if (written > statedSize || written > limits.maxEntryBytes || total > limits.maxTotalBytes) {
            ok = false;
            break;
        }
        for (int done = 0; ok && done < got;) {
            const ssize_t n = ::write(fd, buffer.data() + done, size_t(got - done));
            ok = n > 0;
            done += n > 0 ? int(n) : 0;
        }
    }
    // The checksum is known only once the entry is closed.
    const int closed = unzCloseCurrentFile(archive);
    ok = ok && closed == UNZ_OK && written == statedSize;
    if (fd >= 0) {
        ok = ::fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
        if (ok)
            staged = name.data();
        else
            ::unlink(name.data());
    }
    return ok;
}

// One entry as the first pass over the central directory found it.
struct PlannedEntry
{
    std::string name;
    fs::path target;
    bool isFolder = false;
    uint64_t size = 0;
};

// What an unpacking has made so far; undone unless it is committed.
class UnpackedFiles
{
public:
    ~UnpackedFiles()
    {
        std::error_code ec;
        for (const auto& [staged, target] : m_files)
            fs::remove(staged, ec);
        // Folders that are not empty held something before.
        for (auto folder = m_folders.rbegin(); folder != m_folders.rend(); ++folder)
            fs::remove(*folder, ec);
    }
    // Makes the folder and its missing parents, remembering the new ones.
    bool makeFolder(const fs::path& folder)
    {
        std::vector<fs::path> missing;
        std::error_code ec;
        for (fs::path p = folder; !p.empty() && !fs::exists(fs::symlink_status(p, ec)); p = p.parent_path()) {
            missing.push_back(p);
            if (p == p.parent_path())
                break;
        }
        const bool made = makeDirectories(folder.string());
        for (auto p = missing.rbegin(); p != missing.rend(); ++p)
            if (fs::is_directory(fs::symlink_status(*p, ec)))
                m_folders.push_back(*p);
        return made;
    }
    void addFile(const std::string& staged, const fs::path& target) { m_files.emplace_back(staged, target); }
    // Puts every file in place; false when one could not be.
    bool commit()
    {
        bool ok = true;
        for (auto& [staged, target] : m_files) {
            ok = ok && ::rename(staged.c_str(), target.c_str()) == 0;
            if (ok)
                staged.clear();
        }
        if (ok)
            m_folders.clear();
        return ok;
    }

private:
    std::vector<std::pair<std::string, fs::path>> m_files;
    std::vector<fs::path> m_folders;
};

bool refuse(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

std::string quotedName(const std::string& name) { return "\"" + name + "\""; }

// Reads the central directory: every entry's name and stated size, checked
// against the limits, for names that leave the folder and for two entries
// that land on the same place. Nothing is written.
bool planEntries(unzFile archive, const std::string& archivePath, const fs::path& destination,
                 const UnzipLimits& limits, std::vector<PlannedEntry>& plan, std::string* error)
{
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(archive, &global) != UNZ_OK)
        return refuse(error, archivePath + " is not a readable ZIP archive");
    if (global.number_entry > limits.maxEntries)
        return refuse(error, archivePath + " holds " + std::to_string(global.number_entry) + " entries, more than the "
                                 + std::to_string(limits.maxEntries) + " allowed");
    if (global.number_entry == 0)
        return refuse(error, archivePath + " holds no entries");
    std::set<std::string> files, folders;
    uint64_t total = 0;
    int step = unzGoToFirstFile(archive);
    for (; step == UNZ_OK; step = unzGoToNextFile(archive)) {
        if (plan.size() >= limits.maxEntries)
            return refuse(error, archivePath + " holds more than the " + std::to_string(limits.maxEntries)
                                     + " entries allowed");
        unz_file_info64 info{};
        char name[kMaxEntryName + 1] = {};
        if (unzGetCurrentFileInfo64(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK
            || info.size_filename > kMaxEntryName)
            return refuse(error, archivePath + ": an entry name cannot be read");
        PlannedEntry entry;
        entry.name.assign(name, info.size_filename);
        entry.size = info.uncompressed_size;
        std::vector<std::string> elements;
        if (!entryElements(entry.name, elements, entry.isFolder))
            return refuse(error, archivePath + ": the entry " + quotedName(entry.name) + " would land outside "
                                     + destination.string());
        if (entry.size > limits.maxEntryBytes)
            return refuse(error, archivePath + ": the entry " + quotedName(entry.name) + " unpacks to more than "
                                     + std::to_string(limits.maxEntryBytes) + " bytes");
        total += entry.size;
        if (total > limits.maxTotalBytes)
            return refuse(error,
                          archivePath + " unpacks to more than " + std::to_string(limits.maxTotalBytes) + " bytes");
        // Both separators give the same place, so "a/b" and "a\\b" are one
        // file; a name cannot be a file and a folder at once. A folder may be
        // named more than once: that overwrites nothing.
        std::string key;
        for (size_t i = 0; i < elements.size(); ++i) {
            key += (i ? "/" : "") + elements[i];
            const bool last = i + 1 == elements.size();
            if (last && !entry.isFolder) {
                if (folders.count(key) || !files.insert(key).second)
                    return refuse(error, archivePath + ": the entry " + quotedName(entry.name) + " is there twice");
            } else {
                if (files.count(key))
                    return refuse(error, archivePath + ": the entry " + quotedName(entry.name) + " is there twice");
                folders.insert(key);
            }
        }
        entry.target = destination;
        for (const std::string& e : elements)
            entry.target /= e;
        plan.push_back(std::move(entry));
    }
    if (step != UNZ_END_OF_LIST_OF_FILE)
        return refuse(error, archivePath + " is damaged");
    return true;
}

} // namespace

void listFilesRecursively(const std::u16string& folder, std::vector<std::u16string>& files,
                          std::vector<std::u16string>& relativeNames, bool includeFolderName)
{
    files.clear();
    relativeNames.clear();
    fs::path root = pathOf(folder);
    // A trailing separator makes no difference.
    while (root.has_relative_path() && !root.has_filename())
        root = root.parent_path();
    const fs::path base = includeFolderName ? root.parent_path() : root;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        // Regular files only, links not followed: a link in the folder would
        // otherwise carry whatever file it points at into the archive.
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError))
            continue;
        files.push_back(textOf(it->path()));
        relativeNames.push_back(textOf(it->path().lexically_relative(base)));
    }
}

bool zipFolder(const std::string& folder, const std::string& archivePath, bool includeFolderName)
{
    zipFile archive = zipOpen64(archivePath.c_str(), APPEND_STATUS_CREATE);
    if (!archive)
        return false;
    std::vector<std::u16string> files, names;
    listFilesRecursively(utf8ToUtf16(folder), files, names, includeFolderName);
    bool ok = true;
    for (size_t i = 0; i < files.size(); ++i) {
        std::string entryName = WideFile::UnicodeToUtf8(names[i]);
        for (char& c : entryName)
            if (c == '/')
                c = '\\';
        ok = addFile(archive, pathOf(files[i]), entryName) && ok;
    }
    return zipClose(archive, nullptr) == ZIP_OK && ok;
}

bool zipPath(const std::string& path, const std::string& archivePath)
{
    std::error_code ec;
    const fs::path source(path);
    const bool folder = fs::is_directory(source, ec);
    if (!folder && !fs::is_regular_file(source, ec))
        return false;
    // Packed beside the target and put in place whole: a failure leaves no
    // half-written archive.
    const fs::path target(archivePath);
    const std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".part-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return false;
    ::close(fd);
    const std::string temporary(name.data());
    bool ok = false;
    if (folder) {
        ok = zipFolder(path, temporary, true);
    } else if (zipFile archive = zipOpen64(temporary.c_str(), APPEND_STATUS_CREATE)) {
        ok = addFile(archive, source, source.filename().string());
        ok = zipClose(archive, nullptr) == ZIP_OK && ok;
    }
    if (ok) {
        fs::rename(temporary, target, ec);
        ok = !ec;
    }
    if (!ok)
        fs::remove(temporary, ec);
    return ok;
}

bool unzipArchive(const std::string& archivePath, const std::string& destinationFolder, const UnzipLimits& limits,
                  std::string* error)
{
    // Opened once, as a regular file: the archive library would wait on a
    // pipe or read a device without end, and it reads what was looked at.
    std::string why;
    WideFile::RegularFileRead file = WideFile::RegularFileRead::Failed;
    const int fd = WideFile::OpenRegularFile(archivePath, WideFile::kAnyFileSize, file, why);
    if (fd < 0)
        return refuse(error, WideFile::RegularFileProblem(archivePath, file, why));
    struct CloseDescriptor
    {
        int fd;
        ~CloseDescriptor() { ::close(fd); }
    } closeDescriptor{fd};
    unzFile archive = WideFile::OpenZipOnDescriptor(fd);
    if (!archive)
        return refuse(error, archivePath + " is not a readable ZIP archive");
    const fs::path destination(destinationFolder);
    std::vector<PlannedEntry> plan;
    if (!planEntries(archive, archivePath, destination, limits, plan, error)) {
        unzClose(archive);
        return false;
    }
    UnpackedFiles unpacked;
    uint64_t total = 0;
    bool ok = true;
    int step = unzGoToFirstFile(archive);
    for (size_t i = 0; ok && i < plan.size(); ++i, step = unzGoToNextFile(archive)) {
        const PlannedEntry& entry = plan[i];
        const fs::path folder = entry.isFolder ? entry.target : entry.target.parent_path();
        if (step != UNZ_OK || unzOpenCurrentFile(archive) != UNZ_OK) {
            ok = refuse(error, archivePath + ": the entry " + quotedName(entry.name) + " cannot be read");
        } else if (!isWithin(folder, destination) || !unpacked.makeFolder(folder) || !isWithin(folder, destination)) {
            unzCloseCurrentFile(archive);
            ok = refuse(error, archivePath + ": the entry " + quotedName(entry.name) + " cannot be written below "
                                   + destination.string());
        } else if (entry.isFolder || entry.size == 0) {
            // An empty file makes only its folder; the entry must be empty.
            char probe;
            const int got = unzReadCurrentFile(archive, &probe, 1);
            if (unzCloseCurrentFile(archive) != UNZ_OK || got != 0)
                ok = refuse(error, archivePath + ": the entry " + quotedName(entry.name) + " is damaged");
        } else {
            std::string staged;
            ok = extractEntry(archive, entry.target, entry.size, total, limits, staged);
            if (!staged.empty())
                unpacked.addFile(staged, entry.target);
            if (!ok)
                refuse(error,
                       archivePath + ": the entry " + quotedName(entry.name) + " is damaged or cannot be written");
        }
    }
    unzClose(archive);
    if (ok && !unpacked.commit())
        ok = refuse(error, archivePath + ": the unpacked files cannot be put in place below " + destination.string());
    return ok;
}
