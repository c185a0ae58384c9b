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
// inflate without end, or hold entries by the ten thousand. The defaults
// are far above what the program's own folder archives hold.
struct UnzipLimits
{
    uint64_t maxEntryBytes = uint64_t(64) << 20;
    uint64_t maxTotalBytes = uint64_t(256) << 20;
    uint64_t maxEntries = 1024;
};

// Unpacks every entry below destinationFolder, all or nothing. False, with
// the reason in *error when given, when the archive cannot be read, holds
// more entries or states more bytes than the limits allow, holds a name
// that would land outside the folder or two entries for one place, or an
// entry cannot be read or written (a checksum error, more data than it
// states). Then nothing it made is left: earlier files stay as they were,
// and the folders it made are removed again.
bool unzipArchive(const std::string& archivePath, const std::string& destinationFolder,
                  const UnzipLimits& limits = UnzipLimits(), std::string* error = nullptr);
