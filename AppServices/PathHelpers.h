// Paths, folders and files. Every path is a UTF-8 std::string. The program
// writes "/" between path elements; a trailing "\" still counts as a
// separator, as in paths that came from elsewhere. No operation throws:
// failures show as false, an empty text or an empty list.
#pragma once

#include "Imported/WideFileShared/RegularFile.h"

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace Kestrix {
class FileSpec;
}

// Joining and splitting (text only).
std::string appendPath(const std::string& folder, const std::string& name);
std::string withTrailingSeparator(const std::string& path);
std::string parentPath(const std::string& path);
bool fileNameOfPath(const std::string& path, std::string& out);
bool containingFolder(const std::string& path, std::string& out);
std::string commonFolder(const std::vector<std::string>& paths);
std::string extensionOf(const std::string& name);
std::string removeExtension(const std::string& name);
void splitExtension(const std::string& name, std::string& base, std::string& extension);
std::string insertBeforeExtension(const std::string& name, const std::string& text);
bool samePath(const std::string& a, const std::string& b);

// Testing.
bool isExistingDirectory(const std::string& path);
bool isExistingFile(const std::string& path);
bool isDirectory(const std::string& path);
// The entry itself is a regular file: a symbolic link, a FIFO, a device or a
// folder is not, whatever it leads to.
bool isRegularFileEntry(const std::string& path);

// Reads a whole regular file of at most maxBytes bytes. The last element of
// the path is never followed as a symbolic link and a FIFO or device is
// never opened for blocking, so the read neither leaves the folder nor
// hangs. Ok, or what the entry is instead (error: a short reason).
using RegularFileRead = WideFile::RegularFileRead;
RegularFileRead readRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& error);

// Creating, copying and removing.
bool makeDirectory(const std::string& path);
bool ensureDirectory(const std::string& path);
bool makeDirectories(const std::string& path);
bool createEmptyFile(const std::string& path);
bool removePath(const std::string& path);
bool removeFolderTree(const std::string& path);
bool copyFile(const std::string& source, const std::string& target, bool overwrite);
// The same, with the system's reason of a failure in error.
bool copyFile(const std::string& source, const std::string& target, bool overwrite, std::error_code& error);
bool moveFile(const std::string& source, const std::string& target, bool overwrite);
bool copyFolder(const std::string& source, const std::string& target, bool overwrite);
// Makes the file writable by its owner again (the counterpart of clearing
// the read-only attribute).
bool clearFileAttributes(const std::string& path);
std::vector<std::string> listFilesInFolder(const std::string& folder);

// Well-known folders and names.
std::string documentsFolder();
std::string folderOrDocuments(const std::string& path);
std::string pathInFolderOf(const std::string& path, const std::string& name);
std::string fullPathOfFileSpec(const Kestrix::FileSpec& spec);
std::string encodeIllegalFileNameCharacters(const std::string& name);
std::string decodeIllegalFileNameCharacters(const std::string& name);
bool isLegalFileName(const std::string& name, bool tolerateEscapes);
std::string trimCharacters(const std::string& text, const std::string& set);
std::string trimFileName(const std::string& name);

// Network and shell.
// Linux has no UNC names: false, out unchanged.
bool toUncPath(const std::string& path, std::string& out);
// Windows network shares do not exist here: false. The credentials are
// neither stored nor logged.
bool connectNetworkShare(const std::string& remote, const std::string& user, const std::string& password);
// Opens the file with the desktop's chooser ("xdg-open"), handing the path
// over as one argument, never through a shell.
void openWithDialog(const std::string& path);
// Test seam: the program starter (program, argument vector) -> started.
using ProgramLauncher = std::function<bool(const std::string&, const std::vector<std::string>&)>;
void setProgramLauncher(ProgramLauncher launcher);
