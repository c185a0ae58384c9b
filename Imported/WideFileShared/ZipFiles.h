// Reading a ZIP archive that the one reader opened: minizip is handed the
// descriptor, so the archive is never opened again by its name, and what
// was looked at is what is read.
#pragma once

namespace WideFile {

// The archive in the file open at fd, read with pread from its own
// position, or null when it is no archive: an unzFile (void*, as minizip
// declares it, which keeps minizip out of this header). fd stays open and
// the caller's: unzClose the archive first, then close fd.
void* OpenZipOnDescriptor(int fd);

} // namespace WideFile
