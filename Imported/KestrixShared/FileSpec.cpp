// File specifications, file I/O and the program's and user's folders.
#include "Imported/KestrixShared/Kestrix.h"
#include "Imported/WideFileShared/WideFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Kestrix {
namespace {

std::string u8(const std::u16string& s) { return WideFile::UnicodeToUtf8(s); }
std::u16string u16(const std::string& s) { return WideFile::Utf8ToUnicode(s); }

std::u16string joined(const std::u16string& folder, const std::u16string& name)
{
    if (!folder.empty() && folder.back() == u'/')
        return folder + name;
    return folder + u'/' + name;
}

bool isFolder(const std::u16string& path)
{
    struct stat st
    {};
    return !path.empty() && ::stat(u8(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::mutex g_appFolderMutex;
std::optional<std::u16string> g_appFolderOverride;

} // namespace

std::size_t Uni16CharGetLength(const char16_t* text)
{
    std::size_t n = 0;
    if (text)
        while (text[n])
            ++n;
    return n;
}

std::size_t Uni16CharToUTF8(const char16_t* text, char* buffer, std::size_t size)
{
    if (!buffer || size == 0)
        return 0;
    const std::string s = WideFile::UnicodeToUtf8(text);
    std::size_t n = s.size() < size - 1 ? s.size() : size - 1;
    // Never cut inside a multi-byte sequence.
    while (n > 0 && n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    s.copy(buffer, n);
    buffer[n] = '\0';
    return n;
}

FileSpecBase::~FileSpecBase() = default;

FileSpecBase::FileSpecBase(std::u16string path) : m_path(std::move(path)), m_valid(!m_path.empty()) {}

bool FileSpecBase::GetFullPath(char16_t* buffer, std::size_t size) const
{
    if (!m_valid || !buffer || size <= m_path.size())
        return false;
    m_path.copy(buffer, m_path.size());
    buffer[m_path.size()] = u'\0';
    return true;
}

FileSpec::FileSpec(const std::u16string& path) : FileSpecBase(path) {}

bool FileSpec::ToEntry(const std::u16string& name, bool create)
{
    if (!m_valid || name.empty() || !isFolder(m_path))
        return false;
    const std::u16string entry = joined(m_path, name);
    if (create && !isFolder(entry) && ::mkdir(u8(entry).c_str(), 0777) != 0)
        return false;
    m_path = entry;
    return true;
}

bool FileSpec::ToFile(const std::u16string& name)
{
    if (!m_valid || name.empty() || !isFolder(m_path)) {
        m_valid = false;
        return false;
    }
    m_path = joined(m_path, name);
    return true;
}

bool FileSpec::Exists() const
{
    struct stat st
    {};
    return m_valid && ::stat(u8(m_path).c_str(), &st) == 0;
}

bool FileSpec::IsFolder() const { return m_valid && isFolder(m_path); }

bool FileSpec::SetPermissions(unsigned mode) const
{
    return m_valid && ::chmod(u8(m_path).c_str(), static_cast<mode_t>(mode)) == 0;
}

bool FileSpecFunctions::CreateFile(const FileSpec& spec, std::uint32_t /*typeCode*/)
{
    if (!spec.IsValid())
        return false;
    const int fd = ::open(u8(spec.Path()).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

FileIO::FileIO(const FileSpec& spec) : m_spec(spec) {}

FileIO::~FileIO() { Close(); }

bool FileIO::Open(int accessMode, int /*cacheMode*/, std::size_t /*bufferSize*/, int /*threadMode*/)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd >= 0 || !m_spec.IsValid())
        return false;
    int flags = O_CLOEXEC;
    switch (accessMode) {
    case ReadOnly: flags |= O_RDONLY; break;
    case WriteOnly: flags |= O_WRONLY | O_CREAT; break;
    case AppendWrite: flags |= O_WRONLY | O_CREAT | O_APPEND; break;
    default: return false;
    }
    m_fd = ::open(u8(m_spec.Path()).c_str(), flags, 0600);
    m_appending = accessMode == AppendWrite;
    return m_fd >= 0;
}

bool FileIO::IsOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fd >= 0;
}

bool FileIO::Write(const void* data, std::size_t count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd < 0)
        return false;
    // An appended record that does not fit (a full disk) is taken back
    // whole: the file ends with the last record that did, not in the middle
    // of this one.
    const off_t start = m_appending ? ::lseek(m_fd, 0, SEEK_END) : off_t(-1);
    const char* p = static_cast<const char*>(data);
    while (count > 0) {
        const ssize_t n = ::write(m_fd, p, count);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int why = errno;
            // A failed truncation leaves nothing more to be done.
            if (start >= 0)
                static_cast<void>(::ftruncate(m_fd, start) == 0);
            errno = why;
            return false;
        }
        p += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

void FileIO::Close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool FileSupport::GetApplicationFolder(FileSpec& folder)
{
    {
        std::lock_guard<std::mutex> lock(g_appFolderMutex);
        if (g_appFolderOverride) {
            if (g_appFolderOverride->empty())
                return false;
            folder = FileSpec(*g_appFolderOverride);
            return true;
        }
    }
    char buffer[PATH_MAX + 1];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, PATH_MAX);
    if (n <= 0)
        return false;
    std::string path(buffer, static_cast<std::size_t>(n));
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return false;
    path.resize(slash == 0 ? 1 : slash);
    folder = FileSpec(u16(path));
    return true;
}

void FileSupport::OverrideApplicationFolder(std::optional<std::u16string> folder)
{
    std::lock_guard<std::mutex> lock(g_appFolderMutex);
    g_appFolderOverride = std::move(folder);
}

bool FileSupport::GetPredefinedFolder(std::uint32_t code, bool create, FileSpec& folder)
{
    if (code != FourCharCode("docs"))
        return false;
    std::string path;
    if (!getenv_utf8("XDG_DOCUMENTS_DIR", path) || path.empty()) {
        std::string home;
        if (!getenv_utf8("HOME", home) || home.empty())
            return false;
        path = home + "/Documents";
    }
    if (create && !isFolder(u16(path)))
        ::mkdir(path.c_str(), 0700);
    folder = FileSpec(u16(path));
    return true;
}

Packages::Package::~Package() = default;

void Packages::Registry::PushPackage(Package* package)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (package)
            m_packages.emplace_back(package);
    }
    // Outside the registry lock: lookups take the catalogue lock first.
    Localization::Reload();
}

std::size_t Packages::Registry::Count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_packages.size();
}

std::vector<FileSpec> Packages::Registry::Folders() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<FileSpec> folders;
    for (const auto& p : m_packages)
        folders.push_back(p->GetFolder());
    return folders;
}

void Packages::Registry::Clear()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_packages.clear();
    }
    Localization::Reload();
}

Packages::Registry& Packages::GetInstance()
{
    static Registry registry;
    return registry;
}

} // namespace Kestrix
