// Folders of a test program; see ZqTestPaths.h.
#include "ZqTestPaths.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <unistd.h>

// The program's folder from the source root ("Models", "Imported/Platform"),
// defined in a unit zq_tests makes for each program.
extern const char zq_test_folder[];

namespace zq_test_paths {
namespace {

std::string BinFolder()
{
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    const std::string exe(buffer, static_cast<std::size_t>(n));
    return exe.substr(0, exe.rfind('/'));
}

// The source tree the build folder above bin/ was configured from.
std::string SourceRoot()
{
    const std::string bin = BinFolder();
    std::ifstream cache(bin.substr(0, bin.rfind('/')) + "/CMakeCache.txt");
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    for (std::string line; std::getline(cache, line);)
        if (line.compare(0, key.size(), key) == 0)
            return line.substr(key.size());
    return {};
}

// Used when the program runs outside CTest (by hand, or listing its tests).
std::string Fallback(const std::string& variable)
{
    if (variable == "ZQ_BIN_DIR")
        return BinFolder();
    const std::string folder = SourceRoot() + "/" + zq_test_folder;
    return variable == "ZQ_SOURCE_DIR" ? folder : folder + "/tests/data";
}

} // namespace

const char* Path(const char* variable, const char* tail, std::size_t length)
{
    const char* value = std::getenv(variable);
    std::string path = value && *value ? std::string(value) : Fallback(variable);
    path.append(tail, length);
    // Kept for the whole run: callers hold the pointer as they held a literal.
    static std::mutex mutex;
    static auto* paths = new std::set<std::string>;
    const std::lock_guard<std::mutex> lock(mutex);
    return paths->insert(std::move(path)).first->c_str();
}

} // namespace zq_test_paths
