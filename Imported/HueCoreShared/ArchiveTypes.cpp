/*
 * Tells what kind of archive a file is from its content, not from its name. The path is opened
 * once; the first bytes pick out an ICC profile or a zip package, and for a package the same
 * descriptor is used to look up the code in its manifest. ArchiveInvalid comes with an error text,
 * while ArchiveUnknown is a plain answer that sets none.
 */
#include "ArchiveTypes.h"
#include "Imported/WideFileShared/RegularFile.h"
#include "Imported/WideFileShared/ZipFiles.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "PackageFileCheck.h"

#include <unzip.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

constexpr std::size_t kHeaderBytes = 128;
// Only this much of the manifest is unpacked, so the key and its digits must lie within the first
// 256 bytes.
constexpr unsigned kManifestBytes = 256;
const char kManifestKey[] = "ArchiveType=";

bool isIccHeader(const unsigned char* bytes, std::size_t size)
{
    // The signature takes bytes 36 to 39, hence the minimum of 40.
    return size >= 40 && std::memcmp(bytes + 36, "acsp", 4) == 0;
}

bool isZipHeader(const unsigned char* bytes, std::size_t size)
{
    return size >= 4 && bytes[0] == 'P' && bytes[1] == 'K' && bytes[2] == 3 && bytes[3] == 4;
}

// The code in the package's manifest, or ArchiveUnknown when there is no
// manifest or its code is outside the known range; ArchiveInvalid, with the
// reason, for a package that is not whole: cut short, it would otherwise
// read as a file of no known kind. It is read from fd, which the one reader
// opened.
int packageType(const char* path, int fd)
{
    // The header read has already moved the offset of fd. The check comes before the zip is
    // opened, so that damage is reported with its reason and not as an unknown type.
    const huecore::PackageFileDamage damage = huecore::packageFileDamage(fd);
    if (damage.kind != huecore::PackageFileDamage::None) {
        error_set(
            (std::string("TCMSDB_GetArchiveType: ") + path + ": " + huecore::packageFileDamageText(damage)).c_str());
        return TCMS::ArchiveInvalid;
    }
    unzFile zip = WideFile::OpenZipOnDescriptor(fd);
    if (!zip)
        return TCMS::ArchiveUnknown;
    int type = TCMS::ArchiveUnknown;
    // The 1 makes the match case-sensitive, so an entry named "Manifest" is not found.
    if (unzLocateFile(zip, "manifest", 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[kManifestBytes + 1] = {};
        const int read = unzReadCurrentFile(zip, buffer, kManifestBytes);
        unzCloseCurrentFile(zip);
        if (read > 0) {
            const std::string text(buffer, static_cast<std::size_t>(read));
            const std::size_t at = text.find(kManifestKey);
            if (at != std::string::npos) {
                // sizeof counts the closing NUL, so 1 is taken off to land on the first character
                // after '='.
                std::size_t pos = at + sizeof(kManifestKey) - 1;
                int code = 0;
                std::size_t digits = 0;
                // Three digits keep the code at 999 or less, so it cannot overflow. "12" gives 1,
                // then 1 * 10 + 2 = 12.
                while (pos < text.size() && digits < 3 && text[pos] >= '0' && text[pos] <= '9') {
                    code = code * 10 + (text[pos] - '0');
                    ++pos;
                    ++digits;
                }
                // Without a digit the code would still be 0, so the count is tested as well.
                if (digits > 0 && code <= TCMS::ArchiveChartLayout)
                    type = code;
            }
        }
    }
    unzClose(zip);
    return type;
}

} // namespace

int TCMSDB_GetArchiveType(const char* utf8Path)
{
    if (!utf8Path || !*utf8Path) {
        error_set("TCMSDB_GetArchiveType: no archive path");
        return TCMS::ArchiveInvalid;
    }
    WideFile::RegularFileRead opened = WideFile::RegularFileRead::Failed;
    std::string why;
    const int fd = WideFile::OpenRegularFile(utf8Path, WideFile::kAnyFileSize, opened, why);
    if (fd < 0) {
        error_set(("TCMSDB_GetArchiveType: " + WideFile::RegularFileProblem(utf8Path, opened, why)).c_str());
        return TCMS::ArchiveInvalid;
    }
    unsigned char header[kHeaderBytes] = {};
    std::size_t size = 0;
    // A read may return fewer bytes than asked for or be interrupted, so it is repeated until the
    // header is full or the file ends.
    while (size < kHeaderBytes) {
        const ssize_t n = ::read(fd, header + size, kHeaderBytes - size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        size += std::size_t(n);
    }
    int type = TCMS::ArchiveUnknown;
    // An empty file and a read that fails at once both end here.
    if (size == 0) {
        error_set((std::string("TCMSDB_GetArchiveType: cannot read ") + utf8Path).c_str());
        type = TCMS::ArchiveInvalid;
    } else if (isIccHeader(header, size)) {
        type = TCMS::ArchiveIccProfile;
    } else if (isZipHeader(header, size)) {
        type = packageType(utf8Path, fd);
    }
    ::close(fd);
    return type;
}
