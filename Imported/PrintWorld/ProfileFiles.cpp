// Reading an ICC profile's file whole and handing its bytes to Little CMS.
#include "Imported/PrintWorld/ProfileFiles.h"

#include <lcms2.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace printworld {

namespace {

struct FileCloser
{
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Every profile starts with a 128-byte header whose bytes 36-39 are "acsp".
constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kSignatureAt = 36;

} // namespace

void* openProfileFile(const std::string& path)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return nullptr;
    // Little CMS refuses a file without the signature; checking it first
    // keeps a large file that is no profile from being read whole.
    unsigned char header[kHeaderSize];
    if (std::fread(header, 1, kHeaderSize, file.get()) != kHeaderSize
        || std::memcmp(header + kSignatureAt, "acsp", 4) != 0)
        return nullptr;
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return nullptr;
    const long size = std::ftell(file.get());
    if (size < long(kHeaderSize) || std::uint64_t(size) > std::numeric_limits<cmsUInt32Number>::max()
        || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return nullptr;
    std::vector<unsigned char> bytes;
    try {
        bytes.resize(std::size_t(size));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return nullptr;
    return cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size()));
}

} // namespace printworld
