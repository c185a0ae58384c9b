// Root folders and path confinement of the simulated server.
#include "Peers/ProofServer/ServerPaths.h"

#include "Imported/ComPanel/ComPanelFiles.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace fs = std::filesystem;

namespace proofsim {

ServerPaths::ServerPaths(fs::path root) : root_(std::move(root)) {}

// Must run before resolve() is relied on: that compares whole paths with root_, which is made
// canonical here. canonical() fails on a missing path, so the root is created first.
void ServerPaths::createFolders()
{
    fs::create_directories(root_);
    root_ = fs::canonical(root_);
    for (const auto& p :
         {preview(), backup(), paper(), controlStrip(), output(), profiles(), install(), hotFolder(), temporaries()})
        fs::create_directories(p);
    // Removed at start, its files must be the root's own: a link in its place
    // would lead the server to write, and sweep, elsewhere.
    if (fs::symlink_status(temporaries()).type() != fs::file_type::directory)
        throw std::runtime_error("the temporary folder '" + temporaries().string() + "' is no folder of the root");
    // Clients search these for reference data of the two supported versions.
    for (const char* version : {"Fogra_MKCheck10", "Fogra_MKCheck11"})
        fs::create_directories(install() / "IT8_CharacterizationData" / version);
}

std::optional<fs::path> ServerPaths::resolve(const std::string& serverPath) const
{
    // An embedded NUL would end the name early once it reaches a system call, so the path checked
    // would not be the path opened.
    if (serverPath.empty() || serverPath.find('\0') != std::string::npos)
        return std::nullopt;
    std::string rest = serverPath;
    fs::path base = root_;
    static const std::array<std::pair<const char*, const char*>, 5> tokens{{
        {"$(PREVIEW)", "preview"},
        {"$(BACKUP)", "backup"},
        {"$(PAPER)", "paper"},
        {"$(CONTROLSTRIP)", "controlstrip"},
        {"$(OUTPUT)", "output"},
    }};
    // "$(BACKUP)/a.tsv" gives base root_/backup and rest "/a.tsv", which loses its slash below.
    for (const auto& [token, folder] : tokens) {
        std::string t = token;
        if (rest.compare(0, t.size(), t) == 0) {
            base = root_ / folder;
            rest.erase(0, t.size());
            break;
        }
    }
    for (auto& c : rest)
        if (c == '\\')
            c = '/';
    // Appending a path with a leading slash would replace base instead of extending it.
    while (!rest.empty() && rest.front() == '/')
        rest.erase(0, 1);
    fs::path candidate = fs::path(serverPath).is_absolute() && base == root_ ? fs::path(serverPath) : base / rest;
    std::error_code ec;
    // Follows links and ".." in the part that exists and accepts a missing tail, so a file yet to
    // be written resolves too.
    fs::path real = fs::weakly_canonical(candidate, ec);
    if (ec)
        return std::nullopt;
    auto r = root_.lexically_normal();
    // Compared by component, not by character: with root /srv/a, /srv/ab/x is refused. The root
    // itself is refused as well.
    auto [rootEnd, realIt] = std::mismatch(r.begin(), r.end(), real.begin(), real.end());
    if (rootEnd != r.end() || real == r)
        return std::nullopt;
    const fs::path own = temporaries();
    if (std::mismatch(own.begin(), own.end(), real.begin(), real.end()).first == own.end())
        return std::nullopt;
    return real;
}

// Does not confine target; callers pass a resolved path or join a folder with a bare name.
bool ServerPaths::writeFile(const fs::path& target, std::string_view data, std::string& error) const
{
    return companel::writeFileAtomically(target, data, error, temporaries());
}

// Expects a path from resolve(). Covers entries directly in the root, and the profiles folder with
// everything below it.
bool ServerPaths::isServerOwned(const fs::path& resolved) const
{
    if (resolved.parent_path() == root_)
        return true;
    auto p = profiles();
    auto [end, it] = std::mismatch(p.begin(), p.end(), resolved.begin(), resolved.end());
    return end == p.end();
}

std::string safeFileName(const std::string& path)
{
    size_t cut = path.find_last_of("/\\");
    std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    for (auto& c : name) {
        // Where char is signed, UTF-8 bytes would be negative and count as control characters.
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|')
            c = '_';
    }
    // "paper/" leaves an empty name, and ".." would lead out of the folder it is joined to.
    if (name.empty() || name == "." || name == "..")
        name.assign(1, '_');
    return name;
}

} // namespace proofsim
