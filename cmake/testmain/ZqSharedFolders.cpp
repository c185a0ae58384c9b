// Folders filled once per test program file; see ZqSharedFolders.h.
#include "ZqSharedFolders.h"

#include "ZqScratchFolders.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace zq_test_scratch {
namespace {

// A filled folder holds the tree that is copied and the list of what it
// holds, written before the folder is renamed into place.
constexpr const char* kTree = "tree";
constexpr const char* kList = "list.txt";
constexpr const char* kPart = ".part-";

struct Entry
{
    bool folder = false;
    std::uintmax_t size = 0;
    std::string path; // relative to the tree
};

bool listTree(const fs::path& tree, std::vector<Entry>& entries)
{
    std::error_code ec;
    entries.clear();
    for (fs::recursive_directory_iterator it(tree, ec), end; !ec && it != end; it.increment(ec)) {
        Entry e;
        e.path = fs::relative(it->path(), tree, ec).generic_string();
        if (ec)
            return false;
        if (it->is_directory(ec)) {
            e.folder = true;
        } else {
            e.size = it->file_size(ec);
        }
        if (ec)
            return false;
        entries.push_back(std::move(e));
    }
    return !ec;
}

std::string listText(const std::vector<Entry>& entries)
{
    std::string text;
    for (const Entry& e : entries)
        text += (e.folder ? std::string("d") : std::to_string(e.size)) + ' ' + e.path + '\n';
    return text;
}

bool readList(const fs::path& file, std::string& text)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return !text.empty() && in.good();
}

// The copy holds what the list names, with the sizes it names, and nothing
// else; sorted, so the order the folder is read in does not matter.
bool matchesList(const fs::path& tree, const std::string& list)
{
    std::vector<Entry> entries;
    if (!listTree(tree, entries))
        return false;
    std::vector<std::string> found, listed;
    std::istringstream lines(listText(entries));
    for (std::string line; std::getline(lines, line);)
        found.push_back(line);
    std::istringstream expected(list);
    for (std::string line; std::getline(expected, line);)
        listed.push_back(line);
    std::sort(found.begin(), found.end());
    std::sort(listed.begin(), listed.end());
    return !listed.empty() && found == listed;
}

bool writeList(const fs::path& tree, const fs::path& file)
{
    std::vector<Entry> entries;
    if (!listTree(tree, entries) || entries.empty())
        return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << listText(entries);
    out.close();
    return out.good();
}

bool fillFolder(const SharedFolder::Filler& fill, const fs::path& folder, std::string* error)
{
    std::error_code ec;
    fs::create_directories(folder / kTree, ec);
    if (ec) {
        if (error)
            *error = "cannot make " + (folder / kTree).string() + ": " + ec.message();
        return false;
    }
    std::string why;
    if (!fill(folder / kTree, &why)) {
        if (error)
            *error = why.empty() ? "the folder could not be filled" : why;
        return false;
    }
    if (!writeList(folder / kTree, folder / kList)) {
        if (error)
            *error = "cannot list the filled folder " + folder.string();
        return false;
    }
    return true;
}

// Folders of this name left by older builds of the program, and parts a
// killed run left half filled an hour ago or earlier.
void removeStale(const fs::path& kept, const std::string& name)
{
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(kept.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry == kept.filename().string() || entry.rfind(name + "-", 0) != 0)
            continue;
        std::error_code e;
        if (entry.find(kPart) != std::string::npos) {
            const auto written = fs::last_write_time(it->path(), e);
            if (e || now - written < std::chrono::hours(1))
                continue;
        }
        fs::remove_all(it->path(), e);
    }
}

} // namespace

SharedFolder::SharedFolder(std::string name, Filler fill) : m_name(std::move(name)), m_fill(std::move(fill)) {}

fs::path SharedFolder::sharedPath() const
{
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    struct stat st;
    if (ec || program.empty() || ::stat("/proc/self/exe", &st) != 0)
        return {};
    char key[160];
    std::snprintf(key, sizeof key, "%" PRIxMAX "-%" PRIxMAX "-%" PRIxMAX "-%" PRIxMAX ".%09ld", uintmax_t(st.st_dev),
                  uintmax_t(st.st_ino), uintmax_t(st.st_size), uintmax_t(st.st_mtim.tv_sec), long(st.st_mtim.tv_nsec));
    return program.parent_path() / ("." + program.filename().string() + ".shared") / (m_name + "-" + key);
}

bool SharedFolder::fillPrivately(std::string* error)
{
    fs::path folder;
    try {
        folder = MakeFolder(m_name + "-");
    } catch (const fs::filesystem_error& e) {
        if (error)
            *error = e.what();
        return false;
    }
    if (!fillFolder(m_fill, folder, error))
        return false;
    m_source = folder;
    m_private = true;
    return true;
}

bool SharedFolder::choose(std::string* error)
{
    if (!m_source.empty())
        return true;
    const fs::path shared = sharedPath();
    std::error_code ec;
    if (shared.empty())
        return fillPrivately(error);
    if (fs::exists(shared / kList, ec)) {
        m_source = shared;
        return true;
    }
    // Published folders are complete when they appear: one without its list
    // was changed by hand, and others may still be copying from it.
    if (fs::exists(shared, ec))
        return fillPrivately(error);
    fs::create_directories(shared.parent_path(), ec);
    std::string pattern = shared.string() + kPart + "XXXXXX";
    if (ec || !::mkdtemp(pattern.data()))
        return fillPrivately(error);
    const fs::path part(pattern);
    if (!fillFolder(m_fill, part, error)) {
        fs::remove_all(part, ec);
        return false;
    }
    // Renaming a folder onto one that holds anything fails, so of two
    // processes filling at once the first keeps its folder.
    fs::rename(part, shared, ec);
    if (ec) {
        std::error_code e;
        fs::remove_all(part, e);
        if (!fs::exists(shared / kList, e))
            return fillPrivately(error);
    } else {
        removeStale(shared, m_name);
    }
    m_source = shared;
    return true;
}

bool SharedFolder::copyTo(const fs::path& target, std::string* error)
{
    if (!choose(error))
        return false;
    for (;;) {
        std::error_code ec;
        std::string list;
        if (readList(m_source / kList, list)) {
            fs::copy(m_source / kTree, target, fs::copy_options::recursive, ec);
            if (!ec && matchesList(target, list))
                return true;
        }
        fs::remove_all(target, ec);
        if (m_private) {
            if (error)
                *error = "the copy of " + m_source.string() + " does not match its list of files";
            return false;
        }
        if (!fillPrivately(error))
            return false;
    }
}

} // namespace zq_test_scratch
