// Folder archives: a folder packed into a standard ZIP file and unpacked
// again. Entry names are the files' paths relative to the packed folder,
// elements separated by backslashes, in UTF-8; unpacking takes both the
// backslash and the slash as separators.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Clears both lists, then lists every file below folder (at any depth): its
// full path, and its path relative to the folder (or to the folder's parent
// with includeFolderName, so that it begins with the folder's own name).
void listFilesRecursively(const std::u16string& folder, std::vector<std::u16string>& files,
                          std::vector<std::u16string>& relativeNames, bool includeFolderName);

// Packs the folder's files into a new archive (an existing file is
// replaced); false when the archive cannot be made or any file failed.
bool zipFolder(const std::string& folder, const std::string& archivePath, bool includeFolderName);

// Packs a file (one entry named after it) or a folder (its files, below
// the folder's own name) into a new archive, replacing an existing file
// only when the archive was made whole; false otherwise.
bool zipPath(const std::string& path, const std::string& archivePath);

// What one unpacking may write: hostile archives state small sizes and
// inflate without end.
struct UnzipLimits
{
    uint64_t maxEntryBytes = uint64_t(1) << 30;
    uint64_t maxTotalBytes = uint64_t(4) << 30;
};

// Unpacks every entry below destinationFolder. False when the archive cannot
// be read, or any entry was skipped: a name that would land outside the
// folder, an entry that cannot be read or written, a checksum error, more
// data than the entry states or than the limits allow. Such an entry leaves
// no file behind; entries written before stay.
bool unzipArchive(const std::string& archivePath, const std::string& destinationFolder,
                  const UnzipLimits& limits = UnzipLimits());
