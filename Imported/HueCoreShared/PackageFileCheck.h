// Whether a file that begins as a package (a ZIP file) is whole: a package
// cut short loses the table of contents at its end, and a ZIP reader then
// cannot open it at all, which must not read as a file of some other kind.
#pragma once

#include <cstdint>
#include <string>

namespace huecore {

struct PackageFileDamage
{
    enum Kind {
        None,
        Unreadable,       // the file cannot be read (systemError)
        NoEndRecord,      // no end record anywhere: the file ends early
        BytesAfterEnd,    // the end record lies further back than a reader looks
        DirectoryOutside, // the table of contents runs past the end record
        DirectoryDamaged, // the table of contents does not read
        EntryDamaged,     // an entry's data does not read or fails its checksum
    };
    Kind kind = None;
    std::uint64_t fileSize = 0;
    std::uint64_t bytesAfterEnd = 0; // BytesAfterEnd
    std::string entry;               // EntryDamaged
    int systemError = 0;             // Unreadable
    std::string reason;              // Unreadable: the one reader's refusal, naming the file
};

// Where a ZIP reader looks for the end record: in the last bytes of the
// file, the record itself and a comment of at most this many bytes. An end
// record further back is not found, so the bytes after it make the file
// unreadable as an archive.
constexpr std::uint64_t kZipEndRecordBytes = 22;
constexpr std::uint64_t kZipLongestComment = 0xFFFF;

// The first fault found in the package file at the UTF-8 path; kind None
// when a ZIP reader opens it and its manifest entry reads whole. Only a
// regular file is opened (see WideFile::OpenRegularFile), and only once.
PackageFileDamage packageFileDamage(const std::string& path);

// The same for the file open at fd (read from its start with pread; fd
// stays open), for a caller that opened it through the one reader.
PackageFileDamage packageFileDamage(int fd);

// The fault in plain words (for logs and the library's error text).
std::string packageFileDamageText(const PackageFileDamage& damage);

} // namespace huecore
