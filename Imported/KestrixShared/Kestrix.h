// System library: file specifications and file I/O, predefined folders,
// resource packages, localised strings, ISO 8601 time and UTF-16 helpers.
// Paths are held as UTF-16 text and converted to UTF-8 at the file system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Kestrix {

constexpr std::uint32_t FourCharCode(const char (&c)[5])
{
    return (std::uint32_t(std::uint8_t(c[0])) << 24) | (std::uint32_t(std::uint8_t(c[1])) << 16)
           | (std::uint32_t(std::uint8_t(c[2])) << 8) | std::uint32_t(std::uint8_t(c[3]));
}

// ---- UTF-16 helpers ---------------------------------------------------------
std::size_t Uni16CharGetLength(const char16_t* text);
// Converts NUL-ended UTF-16 into buffer (NUL-ended, cut to fit); returns the
// number of bytes written without the NUL.
std::size_t Uni16CharToUTF8(const char16_t* text, char* buffer, std::size_t size);

// ---- File specifications ----------------------------------------------------
class FileSpecBase
{
public:
    virtual ~FileSpecBase();
    // Copies the full path, NUL-ended, into buffer of size units; false when
    // the specification is not valid or the buffer is too small.
    bool GetFullPath(char16_t* buffer, std::size_t size) const;
    bool IsValid() const { return m_valid; }
    const std::u16string& Path() const { return m_path; }

protected:
    FileSpecBase() = default;
    explicit FileSpecBase(std::u16string path);
    std::u16string m_path;
    bool m_valid = false;
};

class FileSpec : public FileSpecBase
{
public:
    FileSpec() = default;
    // A specification of the given absolute path (valid when not empty).
    explicit FileSpec(const std::u16string& path);
    // Moves from this folder to its entry name. Succeeds when this
    // specification is an existing folder, so the entry can be addressed;
    // with create true a missing entry is made as a folder.
    virtual bool ToEntry(const std::u16string& name, bool create);
    // Turns this folder specification into that of the file name inside it;
    // valid when the folder exists.
    bool ToFile(const std::u16string& name);
    bool Exists() const;
    bool IsFolder() const;
    // Sets the permission bits of the file or folder.
    bool SetPermissions(unsigned mode) const;
};

namespace FileSpecFunctions {
// Creates the file empty, readable and writable by its owner only; false
// when it exists already or cannot be made. The type code is kept for
// callers' sake; Linux files carry no type.
bool CreateFile(const FileSpec& spec, std::uint32_t typeCode);
} // namespace FileSpecFunctions

// ---- File I/O ---------------------------------------------------------------
class FileIO
{
public:
    enum AccessMode {
        ReadOnly = 1,
        WriteOnly = 2,
        AppendWrite = 3
    };
    explicit FileIO(const FileSpec& spec);
    ~FileIO();
    FileIO(const FileIO&) = delete;
    FileIO& operator=(const FileIO&) = delete;

    // Access mode 3 appends to the file (made owner-only when missing).
    // Cache mode, buffer size and thread mode are accepted and not needed.
    bool Open(int accessMode, int cacheMode, std::size_t bufferSize, int threadMode = 0);
    bool IsOpen() const;
    // Writes all bytes; concurrent writers are serialised. Appending, a write
    // that fails leaves the file as it was before it (errno tells why).
    bool Write(const void* data, std::size_t count);
    void Close();

private:
    FileSpec m_spec;
    int m_fd = -1;
    bool m_appending = false;
    mutable std::mutex m_mutex;
};

// ---- Folders ----------------------------------------------------------------
namespace FileSupport {
// The folder of the running executable.
bool GetApplicationFolder(FileSpec& folder);
// Test seam: pretend the executable lives in folder; nullopt restores the
// real folder, an empty text makes the lookup fail.
void OverrideApplicationFolder(std::optional<std::u16string> folder);
// Predefined folders by four-letter code; "docs" is the user's documents
// folder (XDG_DOCUMENTS_DIR, else ~/Documents). create makes it when missing.
bool GetPredefinedFolder(std::uint32_t code, bool create, FileSpec& folder);
} // namespace FileSupport

// ---- Resource packages ------------------------------------------------------
namespace Packages {
class Package
{
public:
    virtual ~Package();
    // The folder in which the package's files live.
    virtual FileSpec GetFolder() const = 0;
};

class Registry
{
public:
    // Takes ownership.
    void PushPackage(Package* package);
    std::size_t Count() const;
    std::vector<FileSpec> Folders() const;
    // Test seam: drops every package.
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<Package>> m_packages;
};

Registry& GetInstance();
} // namespace Packages

// ---- Localised strings --------------------------------------------------------
// Catalogues are UTF-8 text files "<package folder>/Localization/<language>/
// <domain>.strings", one "KEY<TAB>text" per line ("#" starts a comment; key
// and text may use \n, \t and \\). The language comes from LC_ALL, LC_MESSAGES or
// LANG; English is the fall-back catalogue.
class Localization
{
public:
    // The text of key in domain, or the key itself when no catalogue has it.
    static std::u16string GetString(const std::string& key, const std::string& domain, const std::string& unused);
    // Forgets loaded catalogues (after packages or files changed).
    static void Reload();
};

// ---- Time ---------------------------------------------------------------------
namespace ISO8601Support {
// Writes the local time as "YYYY-MM-DDThh:mm:ss.mmm+hh:mm"; false when the
// buffer is too small.
bool CurrentTime(char* buffer, std::size_t size);
} // namespace ISO8601Support

} // namespace Kestrix
