// Reading a file that a user or a settings file names. Only a regular file
// is read (a link to one counts, unless links are refused): a folder cannot
// be, a device such as /dev/zero never ends, and opening a pipe would wait
// for a writer, so each is refused at once, without opening it, and said
// why. A file held whole is read only up to a bound, also one that grows
// while it is read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace WideFile {

enum class RegularFileRead {
    Ok,
    Missing,    // no such file (or a folder on the way is missing)
    NotRegular, // a folder, pipe, device or socket; a link where links are refused
    TooLarge,
    Failed, // the system refused to open or read it
};

// The bound of a reader that does not hold the file whole.
constexpr std::uint64_t kAnyFileSize = ~std::uint64_t(0);

enum class FileLinks {
    Follow,
    Refuse,
};

// A descriptor open for blocking reads of the regular file at path of at
// most maxBytes, or -1 with the result and the reason set (errno too). The
// reason follows the file's name: "is not a regular file", "is a symbolic
// link", "is larger than 4096 bytes", or the system's own words ("No such
// file or directory") where it refused to open or read the file.
int OpenRegularFile(const std::string& path, std::uint64_t maxBytes, RegularFileRead& result, std::string& reason,
                    FileLinks links = FileLinks::Follow);

// The same as a stream for binary reads ("rb"); null as OpenRegularFile's -1.
std::FILE* OpenRegularFileStream(const std::string& path, std::uint64_t maxBytes, RegularFileRead& result,
                                 std::string& reason, FileLinks links = FileLinks::Follow);

// The whole file of at most maxBytes into bytes (cleared unless Ok).
RegularFileRead ReadRegularFile(const std::string& path, std::uint64_t maxBytes, std::string& bytes,
                                std::string& reason, FileLinks links = FileLinks::Follow);

// For a reader that opens the file by its name itself (a library's own
// open): whether path names a regular file of at most maxBytes. Nothing is
// opened, so a pipe there cannot block.
RegularFileRead CheckRegularFile(const std::string& path, std::uint64_t maxBytes, std::string& reason);

// The file's name and why, as a message gives them: "'<path>' is not a
// regular file", "'<path>' cannot be read: No such file or directory".
std::string RegularFileProblem(const std::string& path, RegularFileRead result, const std::string& reason);

} // namespace WideFile
