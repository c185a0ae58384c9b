// Packing and unpacking folder archives with zlib's minizip.
#include "Controller/FolderArchive.h"

#include "AppServices/PathHelpers.h"
#include "AppServices/TextUtilities.h"
#include "Imported/WideFileShared/WideFile.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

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
    std::ifstream in(file, std::ios::binary);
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
    while (ok && in) {
        in.read(buffer.data(), std::streamsize(buffer.size()));
        const std::streamsize got = in.gcount();
        if (got > 0)
            ok = zipWriteInFileInZip(archive, buffer.data(), unsigned(got)) == ZIP_OK;
    }
    ok = ok && in.eof() && !in.bad();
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

// Reads the open entry into a new file beside target and puts it in place
// when the entry read whole, as stated and with a good checksum.
bool extractEntry(unzFile archive, const fs::path& target, uint64_t statedSize, uint64_t& total,
                  const UnzipLimits& limits)
{
    std::vector<char> buffer(kChunk);
    const std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".part-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = -1;
    uint64_t written = 0;
    bool ok = true;
    for (;;) {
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
        if (fd < 0 && (fd = ::mkstemp(name.data())) < 0) {
            ok = false;
            break;
        }
        for (int done = 0; ok && done < got;) {
            const ssize_t n = ::write(fd, buffer.data() + done, size_t(got - done));
            ok = n > 0;
            done += n > 0 ? int(n) : 0;
        }
        if (!ok)
            break;
    }
    // The checksum is known only once the entry is closed.
    const int closed = unzCloseCurrentFile(archive);
    ok = ok && closed == UNZ_OK && written == statedSize;
    if (fd >= 0) {
        ok = ::fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
        if (ok)
            ok = ::rename(name.data(), target.c_str()) == 0;
        if (!ok)
            ::unlink(name.data());
    }
    return ok;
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
        std::error_code typeError;
        if (it->is_directory(typeError))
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

bool unzipArchive(const std::string& archivePath, const std::string& destinationFolder, const UnzipLimits& limits)
{
    unzFile archive = unzOpen64(archivePath.c_str());
    if (!archive)
        return false;
    if (unzGoToFirstFile(archive) != UNZ_OK) {
        unzClose(archive);
        return false;
    }
    const fs::path destination(destinationFolder);
    bool ok = true;
    uint64_t total = 0;
    int step = UNZ_OK;
    for (; step == UNZ_OK; step = unzGoToNextFile(archive)) {
        if (unzOpenCurrentFile(archive) != UNZ_OK) {
            ok = false;
            continue;
        }
        unz_file_info64 info{};
        char name[kMaxEntryName + 1] = {};
        std::vector<std::string> elements;
        bool isFolder = false;
        if (unzGetCurrentFileInfo64(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK
            || info.size_filename > kMaxEntryName
            || !entryElements(std::string(name, info.size_filename), elements, isFolder)) {
            unzCloseCurrentFile(archive);
            ok = false;
            continue;
        }
        fs::path target = destination;
        for (const std::string& e : elements)
            target /= e;
        const fs::path folder = isFolder ? target : target.parent_path();
        if (!isWithin(folder, destination) || !makeDirectories(folder.string()) || !isWithin(folder, destination)) {
            unzCloseCurrentFile(archive);
            ok = false;
            continue;
        }
        if (isFolder || info.uncompressed_size == 0) {
            // An empty file makes only its folder; the entry must be empty.
            char probe;
            const int got = unzReadCurrentFile(archive, &probe, 1);
            ok = unzCloseCurrentFile(archive) == UNZ_OK && got == 0 && ok;
            continue;
        }
        ok = extractEntry(archive, target, info.uncompressed_size, total, limits) && ok;
    }
    unzClose(archive);
    return ok && step == UNZ_END_OF_LIST_OF_FILE;
}
