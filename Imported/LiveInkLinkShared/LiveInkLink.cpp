// The ink-library service client over a service folder: listing, state
// against the local live books, and downloads under one lock.
#include "Imported/LiveInkLinkShared/LiveInkLink.h"

#include "Imported/WideFileShared/RegularFile.h"

#include "Imported/CallJournal/CallJournal.h"
#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkNameText.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kExtension = ".plib";
constexpr const char* kLocalPrefix = "pl_";
// A library file larger than this is not read.
constexpr std::uintmax_t kMaxLibraryBytes = 16u << 20;

struct Library
{
    std::string name;
    std::map<std::string, std::string> header; // id, released, changed, valueA, valueB, available
    std::string body;                          // layout and ink lines
};

struct Connection
{
    std::mutex lock;
    TCMSLibraryPtr library;
    fs::path service;
    // The colour library whose local cache the client last saw; kept after
    // logging off so that the cache can still be cleared.
    TCMSLibraryPtr cacheLibrary;
    int scriptedLogon = 0;
};

Connection& connection()
{
    static Connection c;
    return c;
}

standin::CallJournal& journal()
{
    static standin::CallJournal j;
    return j;
}

// True when a test made this call fail.
bool enter(const char* function, const char* argument)
{
    if (!journal().enter(function, argument ? argument : ""))
        return false;
    error_set((std::string(function) + ": injected failure").c_str());
    return true;
}

bool connected(TCMSLibraryPtr& library, fs::path& service)
{
    std::lock_guard<std::mutex> guard(connection().lock);
    library = connection().library;
    service = connection().service;
    std::error_code ec;
    return library && fs::is_directory(service, ec);
}

bool readLibrary(const fs::path& file, Library& out)
{
    std::string text, why;
    if (WideFile::ReadRegularFile(file, kMaxLibraryBytes, text, why) != WideFile::RegularFileRead::Ok)
        return false;
    std::istringstream in(text);
    std::string line;
    std::ostringstream body;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        const std::string key = eq == std::string::npos ? std::string() : line.substr(0, eq);
        if (key == "id" || key == "released" || key == "changed" || key == "valueA" || key == "valueB"
            || key == "available" || key == "type" || key == "protected" || key == "guiname" || key == "servicechanged"
            || key == "status")
            out.header[key] = line.substr(eq + 1);
        else
            body << line << '\n';
    }
    out.body = body.str();
    return !in.bad();
}

std::vector<Library> serviceLibraries(const fs::path& service)
{
    std::vector<Library> libraries;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(service, ec)) {
        if (e.path().extension() != kExtension)
            continue;
        Library l;
        l.name = huecore::decodeName(e.path().stem().string());
        if (!l.name.empty() && readLibrary(e.path(), l))
            libraries.push_back(std::move(l));
    }
    std::sort(libraries.begin(), libraries.end(), [](const Library& a, const Library& b) { return a.name < b.name; });
    return libraries;
}

std::string value(const Library& l, const char* key)
{
    auto it = l.header.find(key);
    return it == l.header.end() ? std::string() : it->second;
}

int status(const TCMSLibraryPtr& library, const Library& l)
{
    if (value(l, "available") == "0")
        return 2;
    const std::string stored = kLocalPrefix + l.name;
    if (!TIDB_BookExists(library, stored.c_str()))
        return 3;
    Library local;
    if (!readLibrary(TIDB_BookFile(library, stored.c_str()), local))
        return 3;
    return value(local, "servicechanged") == value(l, "changed") ? 0 : 1;
}

// The one synchronisation lock, taken with exclusive create; a lock whose
// process is gone is taken over once.
class SyncLock
{
public:
    explicit SyncLock(const std::string& path) : m_path(path)
    {
        for (int attempt = 0; attempt < 2 && m_fd < 0; ++attempt) {
            m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (m_fd >= 0) {
                const std::string pid = std::to_string(::getpid());
                if (::write(m_fd, pid.data(), pid.size()) != ssize_t(pid.size())) {
                    release();
                    return;
                }
            } else if (errno != EEXIST || !removeIfStale()) {
                return;
            }
        }
    }
    ~SyncLock() { release(); }
    SyncLock(const SyncLock&) = delete;
    SyncLock& operator=(const SyncLock&) = delete;
    bool held() const { return m_fd >= 0; }

private:
    bool removeIfStale()
    {
        WideFile::RegularFileRead opened = WideFile::RegularFileRead::Failed;
        std::string why;
        const int fd =
            WideFile::OpenRegularFile(m_path, WideFile::kAnyFileSize, opened, why, WideFile::FileLinks::Refuse);
        if (fd < 0)
            return false;
        char text[32] = {};
        const ssize_t n = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        const long pid = n > 0 ? std::strtol(text, nullptr, 10) : 0;
        if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH))
            return ::unlink(m_path.c_str()) == 0;
        return false;
    }
    void release()
    {
        if (m_fd < 0)
            return;
        ::close(m_fd);
        ::unlink(m_path.c_str());
        m_fd = -1;
    }

    std::string m_path;
    int m_fd = -1;
};

std::string lockPath(const TCMSLibraryPtr& library) { return library->cmsFolder + "/idb/.pantonelive.lock"; }
std::string cacheOwnerPath(const TCMSLibraryPtr& library) { return library->cmsFolder + "/idb/.pantonelive.cache"; }

constexpr const char* kAccountsFile = "accounts";
constexpr std::uintmax_t kMaxAccountsBytes = 1u << 20;
constexpr std::size_t kProductIdLength = 10;

struct Account
{
    std::string password;
    std::string state; // "", "locked" or "expired"
};

// The service's accounts: "account<TAB>password[<TAB>state]" lines; '#'
// starts a comment line. False when the file cannot be read.
bool readAccounts(const fs::path& service, std::map<std::string, Account>& accounts)
{
    const fs::path file = service / kAccountsFile;
    std::string text, why;
    if (WideFile::ReadRegularFile(file, kMaxAccountsBytes, text, why) != WideFile::RegularFileRead::Ok)
        return false;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const auto first = line.find('\t');
        if (first == std::string::npos)
            continue;
        const auto second = line.find('\t', first + 1);
        Account a;
        a.password = line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        if (second != std::string::npos)
            a.state = line.substr(second + 1);
        accounts[line.substr(0, first)] = a;
    }
    return !in.bad();
}

// The service folder a server text names: a path or a file:// URL; empty for
// any other URL.
std::string serviceFolderOf(const std::string& server)
{
    static const std::string file = "file://";
    if (server.compare(0, file.size(), file) == 0)
        return server.substr(file.size());
    return server.find("://") == std::string::npos ? server : std::string();
}

bool isNetworkUrl(const std::string& server)
{
    return server.compare(0, 7, "http://") == 0 || server.compare(0, 8, "https://") == 0;
}

// Checks a log-on against the service folder and the local cache; 0 or a
// PantoneLiveLogonResult.
int checkLogon(const TCMSLibraryPtr& library, const std::string& server, const std::string& accountName,
               const std::string& password, const std::string& productId, fs::path& service)
{
    // There is no network here: a service on the internet is out of reach.
    if (isNetworkUrl(server))
        return PantoneLive_NoInternet;
    service = serviceFolderOf(server);
    std::error_code ec;
    if (service.empty() || !fs::is_directory(service, ec))
        return PantoneLive_WrongServer;
    // The local cache lives in the colour library's ink database.
    if (!library || productId.size() != kProductIdLength)
        return PantoneLive_GenericError;
    std::map<std::string, Account> accounts;
    if (!readAccounts(service, accounts))
        return PantoneLive_GenericError;
    const auto found = accounts.find(accountName);
    if (found == accounts.end())
        return PantoneLive_WrongCredentials;
    if (found->second.state == "locked")
        return PantoneLive_LockedOut;
    if (found->second.password != password)
        return PantoneLive_WrongCredentials;
    if (found->second.state == "expired")
        return PantoneLive_PasswordChange;
    const std::string owner = cacheOwnerPath(library);
    if (fs::exists(owner, ec)) {
        // The owner's name; what is no regular file of one name holds none.
        std::string text, why;
        WideFile::ReadRegularFile(owner, 4096, text, why);
        std::istringstream in(text);
        std::string cached;
        std::getline(in, cached);
        if (cached != accountName)
            return PantoneLive_CacheOfOtherUser;
    }
    if (!huecore::writeFileAtomically(cacheOwnerPath(library), accountName + '\n'))
        return PantoneLive_GenericError;
    return 0;
}

// Why what the service sends cannot become a book, empty when it can: the
// library's name is the book's shown name, on a line of its own, and its
// inks' names are refused as names typed or read from a chart are.
std::string libraryProblem(const Library& l)
{
    if (huecore::inkNameFault(l.name) != huecore::InkNameFault::None)
        return "its name holds a control character or is not UTF-8 text: " + huecore::escapedText(l.name);
    return huecore::inkBookTextProblem(l.body);
}

// Downloads one library; the book is replaced whole or not at all.
int download(const TCMSLibraryPtr& library, const Library& l, PantoneLive_ProgressCallback progress, int from, int to)
{
    if (value(l, "available") == "0")
        return PantoneLive_Unavailable;
    if (const std::string problem = libraryProblem(l); !problem.empty()) {
        error_set(("the library " + huecore::escapedText(l.name) + " cannot be stored: " + problem).c_str());
        return PantoneLive_WriteFailed;
    }
    if (progress && progress(from, l.name.c_str()) != 0)
        return PantoneLive_Cancelled;
    const std::string stored = kLocalPrefix + l.name;
    const std::string file = TIDB_BookFile(library, stored.c_str());
    std::ostringstream text;
    text << "type=2\nprotected=1\nguiname=" << l.name << "\nservicechanged=" << value(l, "changed") << '\n' << l.body;
    if (progress && progress((from + to) / 2, l.name.c_str()) != 0)
        return PantoneLive_Cancelled;
    if (file.empty() || enter("download", l.name.c_str()) || !huecore::writeFileAtomically(file, text.str()))
        return PantoneLive_WriteFailed;
    if (progress)
        progress(to, l.name.c_str());
    return PantoneLive_OK;
}

} // namespace

int PantoneLive_init(const TCMSLibraryPtr& library, const std::string& server, const std::string& accountName,
                     const std::string& password, const std::string& productId, std::int64_t& stamp)
{
    // The journal names the server and the account, never the password.
    enter("PantoneLive_init", (server + " " + accountName).c_str());
    std::lock_guard<std::mutex> guard(connection().lock);
    connection().library.reset();
    connection().service.clear();
    if (library)
        connection().cacheLibrary = library;
    if (const int scripted = std::exchange(connection().scriptedLogon, 0)) {
        error_set("PantoneLive log-on refused");
        return scripted;
    }
    fs::path service;
    const int result = checkLogon(library, server, accountName, password, productId, service);
    if (result != 0) {
        error_set("PantoneLive log-on refused");
        return result;
    }
    connection().library = library;
    connection().service = service;
    stamp = static_cast<std::int64_t>(std::time(nullptr));
    return 0;
}

int PantoneLive_End()
{
    if (enter("PantoneLive_End", ""))
        return PantoneLive_GenericError;
    PantoneLive_Disconnect();
    return 0;
}

int PantoneLive_Clear_Cache(int flags)
{
    if (enter("PantoneLive_Clear_Cache", std::to_string(flags).c_str()) || flags != 0)
        return PantoneLive_GenericError;
    TCMSLibraryPtr library;
    {
        std::lock_guard<std::mutex> guard(connection().lock);
        library = connection().cacheLibrary;
    }
    if (!library)
        return 0;
    std::error_code ec;
    fs::remove(cacheOwnerPath(library), ec);
    return ec ? PantoneLive_GenericError : 0;
}

int PantoneLive_Connect(const TCMSLibraryPtr& library)
{
    enter("PantoneLive_Connect", "");
    const char* service = std::getenv("PANTONELIVE_SERVICE");
    std::error_code ec;
    std::lock_guard<std::mutex> guard(connection().lock);
    if (!library || !service || !*service || !fs::is_directory(service, ec)) {
        connection().library.reset();
        connection().service.clear();
        error_set("PantoneLive service is offline");
        return PantoneLive_Offline;
    }
    connection().library = library;
    connection().service = service;
    connection().cacheLibrary = library;
    return PantoneLive_OK;
}

void PantoneLive_Disconnect()
{
    std::lock_guard<std::mutex> guard(connection().lock);
    connection().library.reset();
    connection().service.clear();
}

int PantoneLive_Get_SyncStatusOfLibraries(std::vector<std::string>& names, std::vector<int>& statuses)
{
    TCMSLibraryPtr library;
    fs::path service;
    if (enter("PantoneLive_Get_SyncStatusOfLibraries", ""))
        return PantoneLive_WriteFailed;
    if (!connected(library, service))
        return PantoneLive_Offline;
    names.clear();
    statuses.clear();
    for (const Library& l : serviceLibraries(service)) {
        names.push_back(l.name);
        // A library file may script the status the service reports.
        const auto scripted = l.header.find("status");
        statuses.push_back(scripted == l.header.end() ? status(library, l) : std::atoi(scripted->second.c_str()));
    }
    return PantoneLive_OK;
}

int PantoneLive_Get_LibraryNamesAndIDs(std::vector<std::string>& names, std::vector<std::string>& ids,
                                       std::vector<std::string>& releaseDates, std::vector<std::string>& changeDates,
                                       std::vector<int>& valuesA, std::vector<int>& valuesB)
{
    TCMSLibraryPtr library;
    fs::path service;
    if (enter("PantoneLive_Get_LibraryNamesAndIDs", ""))
        return PantoneLive_WriteFailed;
    if (!connected(library, service))
        return PantoneLive_Offline;
    names.clear();
    ids.clear();
    releaseDates.clear();
    changeDates.clear();
    valuesA.clear();
    valuesB.clear();
    for (const Library& l : serviceLibraries(service)) {
        names.push_back(l.name);
        ids.push_back(value(l, "id"));
        releaseDates.push_back(value(l, "released"));
        changeDates.push_back(value(l, "changed"));
        valuesA.push_back(std::atoi(value(l, "valueA").c_str()));
        valuesB.push_back(std::atoi(value(l, "valueB").c_str()));
    }
    return PantoneLive_OK;
}

int PantoneLive_SyncOneLibrary(const char* name, PantoneLive_ProgressCallback progress)
{
    TCMSLibraryPtr library;
    fs::path service;
    if (enter("PantoneLive_SyncOneLibrary", name))
        return PantoneLive_WriteFailed;
    if (!connected(library, service))
        return PantoneLive_Offline;
    for (const Library& l : serviceLibraries(service))
        if (name && l.name == name) {
            SyncLock lock(lockPath(library));
            if (!lock.held())
                return PantoneLive_Busy;
            return download(library, l, progress, 0, 100);
        }
    return PantoneLive_NoLibrary;
}

int PantoneLive_SyncAllLibraries(PantoneLive_ProgressCallback progress)
{
    TCMSLibraryPtr library;
    fs::path service;
    if (enter("PantoneLive_SyncAllLibraries", ""))
        return PantoneLive_WriteFailed;
    if (!connected(library, service))
        return PantoneLive_Offline;
    std::vector<Library> pending;
    for (Library& l : serviceLibraries(service))
        if (const int s = status(library, l); s == 1 || s == 3)
            pending.push_back(std::move(l));
    SyncLock lock(lockPath(library));
    if (!lock.held())
        return PantoneLive_Busy;
    const int n = int(pending.size());
    for (int i = 0; i < n; ++i)
        if (const int r = download(library, pending[std::size_t(i)], progress, 100 * i / n, 100 * (i + 1) / n))
            return r;
    return PantoneLive_OK;
}

std::vector<std::string> PantoneLive_CallJournal() { return journal().lines(); }
void PantoneLive_ClearCallJournal() { journal().clear(); }
void PantoneLive_FailCall(const char* function, int n) { journal().failCall(function, n); }

void PantoneLive_ScriptLogonResult(int code)
{
    std::lock_guard<std::mutex> guard(connection().lock);
    connection().scriptedLogon = code;
}

std::string PantoneLive_CacheOwnerFile()
{
    std::lock_guard<std::mutex> guard(connection().lock);
    return connection().cacheLibrary ? cacheOwnerPath(connection().cacheLibrary) : std::string();
}

std::string PantoneLive_LockFile()
{
    TCMSLibraryPtr library;
    fs::path service;
    connected(library, service);
    return library ? lockPath(library) : std::string();
}
