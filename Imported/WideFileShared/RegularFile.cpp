// Bounded, non-blocking reads of regular files only.
#include "Imported/WideFileShared/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WideFile {

namespace {

// Sets the reason first and errno last, since building the string may itself change errno. Handing
// the result back lets callers refuse in a single return statement.
RegularFileRead refuse(RegularFileRead result, std::string& reason, std::string text, int error)
{
    reason = std::move(text);
    errno = error;
    return result;
}

// ENOTDIR counts as missing because a component on the way to the file is not a folder, so nothing
// can exist under that name.
RegularFileRead systemError(std::string& reason, int error)
{
    const RegularFileRead result =
        error == ENOENT || error == ENOTDIR ? RegularFileRead::Missing : RegularFileRead::Failed;
    return refuse(result, reason, std::strerror(error), error);
}

// The checks of what stat() or fstat() found.
RegularFileRead judge(const struct stat& st, std::uint64_t maxBytes, std::string& reason)
{
    if (!S_ISREG(st.st_mode))
        return refuse(RegularFileRead::NotRegular, reason, "is not a regular file",
                      S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    // With kAnyFileSize this test is never true, as no 64-bit value exceeds it.
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
        return refuse(RegularFileRead::TooLarge, reason, "is larger than " + std::to_string(maxBytes) + " bytes",
                      EFBIG);
    reason.clear();
    return RegularFileRead::Ok;
}

RegularFileRead statPath(const std::string& path, FileLinks links, std::uint64_t maxBytes, std::string& reason)
{
    struct stat st
    {};
    const int r = links == FileLinks::Follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (r != 0)
        return systemError(reason, errno);
    // Only lstat can report a link, so this applies to FileLinks::Refuse alone. ELOOP is also what
    // open gives for a link under O_NOFOLLOW, so both routes look alike to the caller.
    if (S_ISLNK(st.st_mode))
        return refuse(RegularFileRead::NotRegular, reason, "is a symbolic link", ELOOP);
    return judge(st, maxBytes, reason);
}

} // namespace

RegularFileRead CheckRegularFile(const std::string& path, std::uint64_t maxBytes, std::string& reason)
{
    return statPath(path, FileLinks::Follow, maxBytes, reason);
}

int OpenRegularFile(const std::string& path, std::uint64_t maxBytes, RegularFileRead& result, std::string& reason,
                    FileLinks links)
{
    // Looked at first, so no device is opened at all; then opened without
    // waiting and looked at again, in case the name was replaced between.
    result = statPath(path, links, maxBytes, reason);
    if (result != RegularFileRead::Ok)
        return -1;
    // O_NONBLOCK keeps the open from waiting if a pipe has taken the name since the first look,
    // O_NOCTTY keeps a terminal from becoming the controlling one, and O_CLOEXEC keeps the
    // descriptor out of programs started by exec.
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (links == FileLinks::Refuse ? O_NOFOLLOW : 0);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        const int error = errno;
        // Without O_NOFOLLOW, ELOOP means too many links in the path, which is reported as a
        // system failure instead.
        result = links == FileLinks::Refuse && error == ELOOP
                     ? refuse(RegularFileRead::NotRegular, reason, "is a symbolic link", error)
                     : systemError(reason, error);
        return -1;
    }
    struct stat st
    {};
    result = ::fstat(fd, &st) != 0 ? systemError(reason, errno) : judge(st, maxBytes, reason);
    // The non-blocking flag was needed for the open only; it is cleared because callers are
    // promised blocking reads.
    if (result == RegularFileRead::Ok && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        result = systemError(reason, errno);
    if (result != RegularFileRead::Ok) {
        // close may overwrite errno, so the cause of the refusal is kept across it.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

std::FILE* OpenRegularFileStream(const std::string& path, std::uint64_t maxBytes, RegularFileRead& result,
                                 std::string& reason, FileLinks links)
{
    const int fd = OpenRegularFile(path, maxBytes, result, reason, links);
    if (fd < 0)
        return nullptr;
    // On success the stream owns the descriptor and fclose closes it; on failure it still belongs
    // to this function, which closes it.
    std::FILE* stream = ::fdopen(fd, "rb");
    if (!stream) {
        result = systemError(reason, errno);
        ::close(fd);
    }
    return stream;
}

RegularFileRead ReadRegularFile(const std::string& path, std::uint64_t maxBytes, std::string& bytes,
                                std::string& reason, FileLinks links)
{
    bytes.clear();
    RegularFileRead result = RegularFileRead::Ok;
    const int fd = OpenRegularFile(path, maxBytes, result, reason, links);
    if (fd < 0)
        return result;
    char block[65536];
    for (;;) {
        // The size found at opening is not relied on: reading goes on to the end of the file, and
        // bytes can exceed maxBytes by at most one block before the check below stops it.
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result = systemError(reason, errno);
            break;
        }
        if (n == 0)
            break;
        bytes.append(block, static_cast<std::size_t>(n));
        // It may grow while it is read.
        if (bytes.size() > maxBytes) {
            result = refuse(RegularFileRead::TooLarge, reason, "is larger than " + std::to_string(maxBytes) + " bytes",
                            EFBIG);
            break;
        }
    }
    const int error = errno;
    ::close(fd);
    errno = error;
    if (result != RegularFileRead::Ok)
        bytes.clear();
    return result;
}

std::string RegularFileProblem(const std::string& path, RegularFileRead result, const std::string& reason)
{
    // The system's own words need the lead-in "cannot be read: ", whereas the other reasons are
    // phrases that follow the file's name directly.
    const bool system = result == RegularFileRead::Missing || result == RegularFileRead::Failed;
    return "'" + path + "' " + (system ? "cannot be read: " : "") + reason;
}

} // namespace WideFile
