/*
 * Writes colour objects to ZIP packages and reads them back. TCMSDB_WritePackage routes the
 * archive library's file calls through stdio callbacks that share one WriteState, so the first
 * system error survives the library's own status codes and is returned in errno.
 * TIDB_ExportInkBook loads a book's file whole and passes it on as the entry "book" beside the
 * manifest. TCMSDB_ReadPackage walks the entries under the count and size limits, sets the
 * manifest aside and parses it once the archive is closed. A failed read hands back no entries and
 * no name.
 */
#include "Packages.h"
#include "Imported/WideFileShared/RegularFile.h"
#include "Imported/WideFileShared/ZipFiles.h"

#include "ArchiveTypes.h"
#include "InkBooks.h"

#include <unzip.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

bool addEntry(zipFile zip, const std::string& name, const std::string& bytes)
{
    zip_fileinfo info = {};
    if (zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION)
        != ZIP_OK)
        return false;
    // Empty data skips the write but still makes an entry. The result is kept rather than returned
    // at once, because the entry has to be closed even after a failed write.
    const bool written = bytes.empty() || zipWriteInFileInZip(zip, bytes.data(), unsigned(bytes.size())) == ZIP_OK;
    return zipCloseFileInZip(zip) == ZIP_OK && written;
}

// An entry larger than a package holds is not read at all.
bool readWholeFile(const std::string& path, std::string& bytes, std::string& problem)
{
    std::string why;
    const WideFile::RegularFileRead read = WideFile::ReadRegularFile(path, kMaxPackageEntryBytes, bytes, why);
    // The problem text doubles as the status: empty means the file was read.
    problem = read == WideFile::RegularFileRead::Ok ? std::string() : WideFile::RegularFileProblem(path, read, why);
    return problem.empty();
}

// Accepts a null buffer; otherwise the buffer must hold 1024 bytes, and longer text is cut to 1023
// and terminated.
void setError(char* error, const std::string& text)
{
    if (error)
        std::snprintf(error, 1024, "%s", text.c_str());
}

// The package's file through stdio, keeping the system's reason of the
// first call that failed: on a full disk that is a write or the close,
// and the caller must be told that, not only that the package failed.
struct WriteState
{
    int error = 0;
    void fail()
    {
        // Later failures often follow from the first, so they do not overwrite it. A call that
        // failed without setting errno counts as EIO, which keeps 0 free to mean that nothing
        // failed.
        if (error == 0)
            error = errno != 0 ? errno : EIO;
    }
};

voidpf ZCALLBACK openFile(voidpf opaque, const void* name, int mode)
{
    // Create is tested first: "wb" empties an existing file, while "r+b" keeps its contents.
    const char* how = (mode & ZLIB_FILEFUNC_MODE_CREATE) ? "wb" : (mode & ZLIB_FILEFUNC_MODE_EXISTING) ? "r+b" : "rb";
    errno = 0;
    std::FILE* file = std::fopen(static_cast<const char*>(name), how);
    if (!file)
        static_cast<WriteState*>(opaque)->fail();
    return file;
}

uLong ZCALLBACK readFile(voidpf, voidpf stream, void* buffer, uLong size)
{
    return uLong(std::fread(buffer, 1, size, static_cast<std::FILE*>(stream)));
}

uLong ZCALLBACK writeFile(voidpf opaque, voidpf stream, const void* buffer, uLong size)
{
    // Cleared first so that a short write which sets no errno is not blamed on an older error.
    errno = 0;
    const std::size_t written = std::fwrite(buffer, 1, size, static_cast<std::FILE*>(stream));
    if (written != size)
        static_cast<WriteState*>(opaque)->fail();
    return uLong(written);
}

ZPOS64_T ZCALLBACK tellFile(voidpf, voidpf stream) { return ZPOS64_T(::ftello(static_cast<std::FILE*>(stream))); }

long ZCALLBACK seekFile(voidpf opaque, voidpf stream, ZPOS64_T offset, int origin)
{
    const int whence = origin == ZLIB_FILEFUNC_SEEK_CUR   ? SEEK_CUR
                       : origin == ZLIB_FILEFUNC_SEEK_END ? SEEK_END
                                                          : SEEK_SET;
    errno = 0;
    if (::fseeko(static_cast<std::FILE*>(stream), off_t(offset), whence) == 0)
        return 0;
    static_cast<WriteState*>(opaque)->fail();
    return -1;
}

int ZCALLBACK closeFile(voidpf opaque, voidpf stream)
{
    errno = 0;
    // Buffered bytes reach the disk here: a full disk shows at the close.
    if (std::fclose(static_cast<std::FILE*>(stream)) == 0)
        return 0;
    // fclose gives up the stream even when it fails, so the error is recorded here and the close
    // is not tried again.
    static_cast<WriteState*>(opaque)->fail();
    return EOF;
}

int ZCALLBACK fileError(voidpf, voidpf stream) { return std::ferror(static_cast<std::FILE*>(stream)); }

} // namespace

int TCMSDB_WritePackage(const char* path, int archiveType, const char* name,
                        const std::vector<std::pair<std::string, std::string>>& entries)
{
    if (!path || !*path || !name) {
        errno = EINVAL;
        return -1;
    }
    // The callbacks reach this through the opaque pointer up to and including zipClose, so it must
    // outlive the archive handle.
    WriteState state;
    zlib_filefunc64_def files = {};
    files.zopen64_file = &openFile;
    files.zread_file = &readFile;
    files.zwrite_file = &writeFile;
    files.ztell64_file = &tellFile;
    files.zseek64_file = &seekFile;
    files.zclose_file = &closeFile;
    files.zerror_file = &fileError;
    files.opaque = &state;
    zipFile zip = zipOpen2_64(path, APPEND_STATUS_CREATE, nullptr, &files);
    if (!zip) {
        errno = state.error != 0 ? state.error : EIO;
        return -1;
    }
    std::ostringstream manifest;
    manifest << "ArchiveType=" << archiveType << "\nName=" << name << "\n";
    bool ok = addEntry(zip, "manifest", manifest.str());
    // After the first failure the && chain skips the remaining entries. The name "manifest" is
    // refused because that entry has already been written from the arguments.
    for (const auto& entry : entries)
        ok = ok && entry.first != "manifest" && addEntry(zip, entry.first, entry.second);
    // zipClose stands on the left so that it runs even when ok is already false: it writes the
    // table of contents and releases the file.
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    if (!ok) {
        // An entry refused by name is no fault of the file system.
        const int error = state.error != 0 ? state.error : EINVAL;
        // The error was copied beforehand because remove can change errno. The file is closed by
        // now, and what it holds is incomplete.
        std::remove(path);
        errno = error;
    }
    return ok ? 0 : -1;
}

int TIDB_ExportInkBook(const TCMSLibraryPtr& library, const char* book, const char* path, char* error,
                       const char* packageName)
{
    setError(error, "");
    if (!book || !TIDB_BookExists(library, book)) {
        setError(error, std::string("unknown ink book ") + (book ? book : ""));
        // Zero tells the caller that the export did not fail at writing the package, so errno
        // holds no system reason.
        errno = 0;
        return -1;
    }
    std::string bytes, problem;
    if (!readWholeFile(TIDB_BookFile(library, book), bytes, problem)) {
        setError(error, std::string("cannot read ink book ") + book + ": " + problem);
        errno = 0;
        return -1;
    }
    const char* named = packageName && *packageName ? packageName : book;
    if (TCMSDB_WritePackage(path, TCMS::ArchiveInkBook, named, {{"book", bytes}}) != 0) {
        // Saved before the message is built, since the string work and strerror may change errno.
        const int reason = errno;
        setError(error, std::string("cannot write ") + (path ? path : "") + ": " + std::strerror(reason));
        errno = reason;
        return -1;
    }
    return 0;
}

int TCMSDB_ReadPackage(const char* path, int* archiveType, std::string& name,
                       std::vector<std::pair<std::string, std::string>>& entries, char* error)
{
    setError(error, "");
    entries.clear();
    name.clear();
    // Opened once, as a regular file: the archive library would wait on a
    // pipe or read a device without end, and it reads what was looked at.
    std::string why;
    WideFile::RegularFileRead file = WideFile::RegularFileRead::Missing;
    // A null path leaves fd at -1, which is why the close further down is guarded.
    const int fd = path ? WideFile::OpenRegularFile(path, WideFile::kAnyFileSize, file, why) : -1;
    if (path && fd < 0) {
        setError(error, "cannot open package: " + WideFile::RegularFileProblem(path, file, why));
        return -1;
    }
    unzFile zip = WideFile::OpenZipOnDescriptor(fd);
    if (!zip) {
        if (fd >= 0)
            ::close(fd);
        setError(error, std::string("cannot open package ") + (path ? path : ""));
        return -1;
    }
    std::string failure;
    std::string manifest;
    bool seenManifest = false;
    std::set<std::string> names;
    unsigned long long total = 0;
    int status = unzGoToFirstFile(zip);
    for (int count = 0; status == UNZ_OK && failure.empty(); status = unzGoToNextFile(zip), ++count) {
        // The manifest counts too: with a limit of 64, a 65th entry ends the read.
        if (count >= kMaxPackageEntries) {
            failure = "package holds too many entries";
            break;
        }
        // One byte is held back from the library, so the zeroed buffer stays terminated. A name of
        // 255 bytes fits; one of 256 is refused rather than cut, as two cut names could look
        // alike.
        char entryName[256] = {};
        unz_file_info64 info = {};
        if (unzGetCurrentFileInfo64(zip, &info, entryName, sizeof entryName - 1, nullptr, 0, nullptr, 0) != UNZ_OK
            || info.size_filename >= sizeof entryName || info.uncompressed_size > kMaxPackageEntryBytes
            || unzOpenCurrentFile(zip) != UNZ_OK) {
            failure = "package entry cannot be read";
            break;
        }
        // A second entry of one name would silently replace the first.
        if (!names.insert(entryName).second) {
            unzCloseCurrentFile(zip);
            failure = std::string("package holds the entry \"") + entryName + "\" twice";
            break;
        }
        // Declared sizes are added up before the entry is unpacked. Eight entries of 16 MiB reach
        // the 128 MiB total exactly and pass; one more byte is refused.
        total += info.uncompressed_size;
        if (total > kMaxPackageTotalBytes) {
            unzCloseCurrentFile(zip);
            failure = "package unpacks to more than " + std::to_string(kMaxPackageTotalBytes) + " bytes";
            break;
        }
        // The declared size is not trusted: at most one byte past the bound
        // is read, which tells an oversized entry apart.
        std::string bytes;
        char buffer[65536];
        int read = 0;
        while ((read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
            bytes.append(buffer, std::size_t(read));
            if (bytes.size() > kMaxPackageEntryBytes)
                break;
        }
        // The entry's checksum is checked once it was read to its end: a
        // damaged package must not bring in damaged data.
        const int closed = unzCloseCurrentFile(zip);
        // Tested before the close status, so a failed or oversized read is reported as such and
        // not as a checksum fault.
        if (read < 0 || bytes.size() > kMaxPackageEntryBytes) {
            failure = "package entry cannot be read";
            break;
        }
        if (closed != UNZ_OK) {
            failure = std::string("package entry \"") + entryName + "\" is damaged";
            break;
        }
        if (std::string(entryName) == "manifest") {
            manifest = bytes;
            seenManifest = true;
        } else {
            entries.emplace_back(entryName, bytes);
        }
    }
    unzClose(zip);
    ::close(fd);
    // A walk that ended normally stops with the end-of-list status. Any other status without a
    // recorded failure means the table of contents could not be followed.
    if (failure.empty() && status != UNZ_END_OF_LIST_OF_FILE)
        failure = "package is damaged";
    if (failure.empty() && !seenManifest)
        failure = "package has no manifest";
    int type = 0;
    if (failure.empty()) {
        std::istringstream lines(manifest);
        std::string line;
        while (std::getline(lines, line)) {
            // rfind with position 0 matches only at the start of the line, and 12 is the length of
            // "ArchiveType=". From "ArchiveType=3" atoi reads 3; a missing or non-numeric value
            // gives 0. Other lines are ignored, and a repeated key takes its last value.
            if (line.rfind("ArchiveType=", 0) == 0)
                type = std::atoi(line.c_str() + 12);
            else if (line.rfind("Name=", 0) == 0)
                name = line.substr(5);
        }
    }
    if (!failure.empty()) {
        // Entries read before the fault are dropped, so a caller cannot use part of a package.
        entries.clear();
        name.clear();
        setError(error, failure + ": " + path);
        return -1;
    }
    if (archiveType)
        *archiveType = type;
    return 0;
}
