// ICC profiles of the colour settings, read through the one reader.
#include "Imported/HueCoreShared/Private/IccFiles.h"

#include "Imported/WideFileShared/RegularFile.h"

#include <lcms2.h>

#include <cstdint>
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

namespace {

constexpr cmsTagSignature kExtendedGamutTag = cmsTagSignature(0x78676d74); // 'xgmt'
constexpr std::uint32_t kTextType = 0x74657874;                            // 'text'

} // namespace

bool writeExtendedGamutTag(void* profile, const std::string& id)
{
    if (!profile || id.empty())
        return false;
    // 'text', four reserved bytes, the identifier and its terminating zero.
    std::string bytes(8, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[std::size_t(i)] = char((kTextType >> (24 - 8 * i)) & 0xFF);
    bytes += id;
    bytes += '\0';
    const cmsHPROFILE h = static_cast<cmsHPROFILE>(profile);
    if (!cmsWriteRawTag(h, kExtendedGamutTag, bytes.data(), cmsUInt32Number(bytes.size())))
        return false;
    // A profile that carries its checksum gets the one of its new bytes;
    // one without keeps none.
    cmsUInt8Number checksum[16] = {};
    cmsGetHeaderProfileID(h, checksum);
    for (cmsUInt8Number b : checksum)
        if (b != 0)
            return cmsMD5computeID(h) != 0;
    return true;
}

bool hasExtendedGamutTag(void* profile)
{
    const cmsHPROFILE h = static_cast<cmsHPROFILE>(profile);
    if (!h || !cmsIsTag(h, kExtendedGamutTag))
        return false;
    unsigned char head[9] = {};
    if (cmsReadRawTag(h, kExtendedGamutTag, nullptr, 0) < sizeof head
        || cmsReadRawTag(h, kExtendedGamutTag, head, sizeof head) != sizeof head)
        return false;
    const std::uint32_t type =
        std::uint32_t(head[0]) << 24 | std::uint32_t(head[1]) << 16 | std::uint32_t(head[2]) << 8 | head[3];
    return type == kTextType && head[8] != 0;
}

} // namespace huecore
