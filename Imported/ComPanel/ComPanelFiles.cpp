// Checked, whole-or-nothing file writes and bounded reads of regular files.
#include "Imported/ComPanel/ComPanelFiles.h"

#include "Imported/WideFileShared/RegularFile.h"

#include <algorithm>
#include <cstdio>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace companel {

namespace {

std::string reason(const std::string& what, const fs::path& p, int err)
{
    return what + " '" + p.string() + "': " + std::strerror(err);
}

// A temporary name no other writer predicts; O_EXCL refuses anything that
// is already there, a planted link included.
int createTemporary(const fs::path& folder, const fs::path& target, fs::path& tmp, std::string& error)
{
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(rng()));
        tmp = folder / ("." + target.filename().string() + suffix);
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST) {
            error = reason("cannot create", tmp, errno);
            return -1;
        }
    }
    error = "cannot find a free temporary name in '" + folder.string() + "' for '" + target.string() + "'";
    return -1;
}

} // namespace

bool syncFolder(const fs::path& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool writeFileAtomically(const fs::path& target, std::string_view data, std::string& error)
{
    return writeFileAtomically(target, data, error, fs::path());
}

bool writeFileAtomically(const fs::path& target, std::string_view data, std::string& error,
                         const fs::path& temporaryFolder)
{
    const fs::path folder = temporaryFolder.empty() ? target.parent_path() : temporaryFolder;
    fs::path tmp;
    int fd = createTemporary(folder, target, tmp, error);
    if (fd < 0)
        return false;
    auto fail = [&](const std::string& why) {
        error = why;
        if (fd >= 0)
            ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return fail(reason("cannot write", tmp, errno));
        }
        p += w;
        left -= static_cast<size_t>(w);
    }
    if (::fsync(fd) != 0)
        return fail(reason("cannot flush", tmp, errno));
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return fail(reason("cannot close", tmp, errno));
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        // A target on another file system than the folder (one mounted
        // inside it) takes its temporary beside it instead.
        if (errno == EXDEV && !temporaryFolder.empty()) {
            ::unlink(tmp.c_str());
            return writeFileAtomically(target, data, error);
        }
        return fail(reason("cannot replace", target, errno));
    }
    syncFolder(target.parent_path());
    return true;
}

std::optional<std::string> readRegularFile(const fs::path& file, size_t maxBytes, std::string& error)
{
    std::string bytes, why;
    const WideFile::RegularFileRead read = WideFile::ReadRegularFile(file, maxBytes, bytes, why);
    if (read != WideFile::RegularFileRead::Ok) {
        error = WideFile::RegularFileProblem(file, read, why);
        return std::nullopt;
    }
    return bytes;
}

} // namespace companel
