// Reading an ICC profile's file whole and handing its bytes to Little CMS.
#include "Imported/PrintWorld/ProfileFiles.h"

#include <lcms2.h>

#include "Imported/WideFileShared/RegularFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace printworld {

namespace {

// Every profile starts with a 128-byte header whose bytes 36-39 are "acsp".
constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kSignatureAt = 36;
// A device's profile is read whole; none is near this.
constexpr std::uint64_t kMaxProfileBytes = 256u << 20;

bool readFully(int fd, unsigned char* into, std::size_t size)
{
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::read(fd, into + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

} // namespace

void* openProfileFile(const std::string& path)
{
    // Only a regular file: a pipe there would be waited on.
    WideFile::RegularFileRead result = WideFile::RegularFileRead::Failed;
    std::string why;
    const int fd = WideFile::OpenRegularFile(path, kMaxProfileBytes, result, why);
    if (fd < 0)
        return nullptr;
    struct Close
    {
        int fd;
        ~Close() { ::close(fd); }
    } close{fd};
    // Little CMS refuses a file without the signature; checking it first
    // keeps a large file that is no profile from being read whole.
    unsigned char header[kHeaderSize];
    if (!readFully(fd, header, kHeaderSize) || std::memcmp(header + kSignatureAt, "acsp", 4) != 0)
        return nullptr;
    struct stat st
    {};
    if (::fstat(fd, &st) != 0 || std::uint64_t(st.st_size) < kHeaderSize)
        return nullptr;
    std::vector<unsigned char> bytes;
    try {
        bytes.resize(std::size_t(st.st_size));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    std::memcpy(bytes.data(), header, kHeaderSize);
    if (!readFully(fd, bytes.data() + kHeaderSize, bytes.size() - kHeaderSize))
        return nullptr;
    return cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size()));
}

} // namespace printworld
