// Scratch folders removed at exit; see ZqScratchFolders.h.
#include "ZqScratchFolders.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace zq_test_scratch {
namespace {

struct Made
{
    std::mutex mutex;
    std::vector<std::filesystem::path> folders;
    // A child the program forks and that exits must not remove its parent's
    // folders.
    pid_t owner = ::getpid();
};

// Never destroyed: the exit handler still finds it after static destructors.
Made& made()
{
    static Made* m = new Made;
    return *m;
}

void removeMade()
{
    Made& m = made();
    const std::lock_guard<std::mutex> lock(m.mutex);
    if (::getpid() != m.owner)
        return;
    for (auto it = m.folders.rbegin(); it != m.folders.rend(); ++it) {
        std::error_code ec;
        std::filesystem::remove_all(*it, ec);
    }
    m.folders.clear();
}

} // namespace

std::filesystem::path MakeFolder(const std::string& prefix)
{
    // Registered on first use, so at exit it runs after the ends of what was
    // set up later (libraries loaded, objects made) and before the rest.
    static const bool registered = [] {
        made();
        return std::atexit(removeMade) == 0;
    }();
    (void)registered;
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::filesystem::filesystem_error("cannot make a scratch folder", pattern,
                                                std::error_code(errno, std::generic_category()));
    const std::filesystem::path folder(pattern);
    Made& m = made();
    const std::lock_guard<std::mutex> lock(m.mutex);
    m.folders.push_back(folder);
    return folder;
}

std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace zq_test_scratch
