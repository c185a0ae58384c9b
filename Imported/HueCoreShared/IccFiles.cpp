// ICC profiles of the colour settings, read through the one reader.
#include "Imported/HueCoreShared/Private/IccFiles.h"

#include "Imported/WideFileShared/RegularFile.h"

#include <lcms2.h>

#include <cstdio>

namespace huecore {

void* openIccFile(const std::string& path, std::string& problem, std::uint64_t maxBytes)
{
    WideFile::RegularFileRead read = WideFile::RegularFileRead::Ok;
    std::string why;
    std::FILE* stream = WideFile::OpenRegularFileStream(path, maxBytes, read, why);
    if (!stream) {
        problem = WideFile::RegularFileProblem(path, read, why);
        return nullptr;
    }
    problem.clear();
    // A small profile is taken whole and its file let go. A large one (a
    // device's look-up tables, often megabytes) is read as Little CMS asks:
    // its header and tag table now, a tag when it is used. Listing the
    // colour settings opens every profile, so reading each whole made the
    // start copy the whole profiles folder.
    long size = -1;
    if (std::fseek(stream, 0, SEEK_END) == 0)
        size = std::ftell(stream);
    if (size >= 0 && static_cast<std::uint64_t>(size) > maxBytes) {
        // Grown past the bound since the reader looked at it.
        std::fclose(stream);
        problem = WideFile::RegularFileProblem(path, WideFile::RegularFileRead::TooLarge,
                                               "is larger than " + std::to_string(maxBytes) + " bytes");
        return nullptr;
    }
    if (size >= 0 && static_cast<std::uint64_t>(size) <= kWholeIccFileBytes && std::fseek(stream, 0, SEEK_SET) == 0) {
        std::string bytes(static_cast<std::size_t>(size), '\0');
        const std::size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), stream);
        std::fclose(stream);
        bytes.resize(got);
        return cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size()));
    }
    if (size < 0 || std::fseek(stream, 0, SEEK_SET) != 0) {
        // Little CMS would not take a stream it cannot measure.
        std::fclose(stream);
        return nullptr;
    }
    // The profile owns the stream from here and closes it with itself, also
    // when Little CMS does not open its bytes.
    return cmsOpenProfileFromStream(stream, "r");
}

} // namespace huecore
