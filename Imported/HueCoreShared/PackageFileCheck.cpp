#include "PackageFileCheck.h"
#include "Imported/WideFileShared/RegularFile.h"
#include "Imported/WideFileShared/ZipFiles.h"

#include <unzip.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace huecore {

namespace {

constexpr unsigned char kEndSignature[4] = {'P', 'K', 5, 6};
// The manifest is a few lines; a longer one is read this far and its
// checksum is then left to the import, which reads every entry whole.
constexpr unsigned kManifestCheckBytes = 64 * 1024;
// Only this much of the end of a file is searched for an end record that a
// reader would miss; a package is far smaller.
constexpr std::uint64_t kLongestSearch = 256ull * 1024 * 1024;

std::uint32_t littleEndian32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

struct EndRecord
{
    bool found = false;
    std::uint64_t position = 0;
    std::uint64_t directoryEnd = 0; // offset plus size of the table of contents
    std::uint64_t commentBytes = 0;
};

struct EndRecords
{
    EndRecord last;  // the last signature with room for a record after it
    EndRecord whole; // the last one whose table of contents is where it says
};

bool readAt(int file, std::uint64_t position, unsigned char* bytes, std::size_t length)
{
    for (std::size_t done = 0; done < length;) {
        const ssize_t n = ::pread(file, bytes + done, length - done, off_t(position + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

// The record's table of contents begins where the record says, with the
// signature of a directory entry (or is empty).
bool isWholeRecord(int file, const unsigned char* record, std::uint64_t position)
{
    const std::uint64_t size = littleEndian32(record + 12);
    const std::uint64_t offset = littleEndian32(record + 16);
    if (offset + size > position)
        return false;
    if (size == 0)
        return true;
    unsigned char signature[4] = {};
    return readAt(file, offset, signature, 4) && signature[0] == 'P' && signature[1] == 'K' && signature[2] == 1
           && signature[3] == 2;
}

// The end records of the file, searched backwards in blocks that overlap by
// the record's size.
EndRecords endRecords(int file, std::uint64_t size)
{
    EndRecords records;
    if (size < kZipEndRecordBytes)
        return records;
    const std::uint64_t lowest = size > kLongestSearch ? size - kLongestSearch : 0;
    constexpr std::uint64_t kBlock = 1024 * 1024;
    std::vector<unsigned char> buffer;
    // Positions above this one cannot hold a whole record.
    std::uint64_t top = size - kZipEndRecordBytes;
    for (;;) {
        const std::uint64_t start = top >= lowest + kBlock ? top - kBlock : lowest;
        const std::uint64_t length = top - start + kZipEndRecordBytes;
        buffer.resize(length);
        if (!readAt(file, start, buffer.data(), length))
            return records;
        for (std::uint64_t i = top - start + 1; i-- > 0;) {
            const unsigned char* record = buffer.data() + i;
            if (std::memcmp(record, kEndSignature, 4) != 0)
                continue;
            const EndRecord found{true, start + i,
                                  std::uint64_t(littleEndian32(record + 12)) + littleEndian32(record + 16),
                                  std::uint64_t(record[20]) | std::uint64_t(record[21]) << 8};
            if (!records.last.found)
                records.last = found;
            if (isWholeRecord(file, record, found.position)) {
                records.whole = found;
                return records;
            }
        }
        if (start == lowest)
            return records;
        top = start - 1;
    }
}

// What is wrong with the end of the file, or kind None when its last end
// record is whole and within a reader's reach.
PackageFileDamage endDamage(int file, std::uint64_t size)
{
    PackageFileDamage damage;
    damage.fileSize = size;
    const EndRecords ends = endRecords(file, size);
    const auto inReach = [size](const EndRecord& end) { return size - end.position <= kZipLongestComment; };
    if (ends.whole.found && !inReach(ends.whole)) {
        damage.kind = PackageFileDamage::BytesAfterEnd;
        const std::uint64_t archiveEnd = ends.whole.position + kZipEndRecordBytes + ends.whole.commentBytes;
        damage.bytesAfterEnd = size > archiveEnd ? size - archiveEnd : 0;
    } else if (ends.last.found && inReach(ends.last)) {
        // A reader that reads past the end takes the missing bytes as zero:
        // the end record and its comment must lie in the file.
        if (ends.last.position + kZipEndRecordBytes + ends.last.commentBytes > size)
            damage.kind = PackageFileDamage::NoEndRecord;
        else if (ends.last.directoryEnd > ends.last.position)
            damage.kind = PackageFileDamage::DirectoryOutside;
    } else {
        damage.kind = PackageFileDamage::NoEndRecord;
    }
    return damage;
}

} // namespace

PackageFileDamage packageFileDamage(const std::string& path)
{
    WideFile::RegularFileRead opened = WideFile::RegularFileRead::Failed;
    std::string why;
    const int fd = WideFile::OpenRegularFile(path, WideFile::kAnyFileSize, opened, why);
    if (fd < 0) {
        PackageFileDamage damage;
        damage.kind = PackageFileDamage::Unreadable;
        damage.systemError = errno;
        damage.reason = WideFile::RegularFileProblem(path, opened, why);
        return damage;
    }
    const PackageFileDamage damage = packageFileDamage(fd);
    ::close(fd);
    return damage;
}

PackageFileDamage packageFileDamage(int fd)
{
    PackageFileDamage damage;
    struct stat status = {};
    if (::fstat(fd, &status) != 0) {
        damage.kind = PackageFileDamage::Unreadable;
        damage.systemError = errno;
        return damage;
    }
    damage.fileSize = std::uint64_t(status.st_size);
    damage = endDamage(fd, damage.fileSize);
    if (damage.kind != PackageFileDamage::None)
        return damage;
    unzFile zip = WideFile::OpenZipOnDescriptor(fd);
    if (!zip) {
        damage.kind = PackageFileDamage::DirectoryDamaged;
        return damage;
    }
    if (unzLocateFile(zip, "manifest", 1) == UNZ_OK) {
        bool whole = unzOpenCurrentFile(zip) == UNZ_OK;
        if (whole) {
            std::vector<char> buffer(kManifestCheckBytes);
            const int read = unzReadCurrentFile(zip, buffer.data(), kManifestCheckBytes);
            // Closing checks the checksum of an entry read to its end.
            whole = unzCloseCurrentFile(zip) == UNZ_OK && read >= 0;
        }
        if (!whole) {
            damage.kind = PackageFileDamage::EntryDamaged;
            damage.entry = "manifest";
        }
    }
    unzClose(zip);
    return damage;
}

std::string packageFileDamageText(const PackageFileDamage& damage)
{
    switch (damage.kind) {
    case PackageFileDamage::None: break;
    case PackageFileDamage::Unreadable:
        return damage.reason.empty() ? std::string("the file cannot be read: ") + std::strerror(damage.systemError)
                                     : damage.reason;
    case PackageFileDamage::NoEndRecord:
        return "the file holds " + std::to_string(damage.fileSize)
               + " bytes and ends before the archive's table of contents: it is cut short or damaged";
    case PackageFileDamage::BytesAfterEnd:
        return "the file holds " + std::to_string(damage.bytesAfterEnd)
               + " bytes after the end of the archive: it is damaged";
    case PackageFileDamage::DirectoryOutside:
        return "the archive's table of contents runs past the end of the file: it is cut short or damaged";
    case PackageFileDamage::DirectoryDamaged: return "the archive's table of contents is damaged";
    case PackageFileDamage::EntryDamaged: return "the archive's entry '" + damage.entry + "' is damaged";
    }
    return std::string();
}

} // namespace huecore
