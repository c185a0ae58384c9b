// File search over one folder with fnmatch patterns.
#include "Imported/CommonDefsShared/FileSearch.h"

#include <algorithm>
#include <dirent.h>
#include <fnmatch.h>
#include <string>
#include <sys/stat.h>
#include <vector>

// State of one search: the sorted full names, the index of the next one to hand out, and the copy
// that the last returned pointer refers to.
struct FSEARCH
{
    std::vector<std::string> names;
    size_t next = 0;
    std::string current;
};

namespace {

// Refuses absurd folders rather than collecting without bound.
constexpr size_t kMaxEntries = 100000;

} // namespace

FSEARCH* fsinit(const char* spec)
{
    if (!spec)
        return nullptr;
    std::string s = spec;
    size_t cut = s.find_last_of("/\\");
    // The separator stays with the folder part: "dir\*.icc" splits into "dir\" and "*.icc". Only
    // the copy used for opening gets forward slashes, so results keep the caller's spelling.
    std::string folderPart = cut == std::string::npos ? std::string() : s.substr(0, cut + 1);
    std::string pattern = cut == std::string::npos ? s : s.substr(cut + 1);
    std::string folder = folderPart.empty() ? std::string(".") : folderPart;
    std::replace(folder.begin(), folder.end(), '\\', '/');
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return nullptr;
    auto* search = new FSEARCH;
    std::vector<std::string> found;
    while (dirent* e = readdir(dir)) {
        if (found.size() >= kMaxEntries)
            break;
        std::string name = e->d_name;
        if (name == "." || name == ".." || fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) != 0)
            continue;
        struct stat st
        {};
        // stat follows symbolic links, so a link to a regular file counts, while a dangling link
        // is left out.
        if (stat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            found.push_back(name);
    }
    closedir(dir);
    std::sort(found.begin(), found.end());
    for (auto& name : found)
        search->names.push_back(folderPart + name);
    // A readable folder without matches still gives a search object, which the caller must release
    // with fsfree; its first fsearch returns null.
    return search;
}

const char* fsearch(FSEARCH* search)
{
    // Returns before touching current, so the last name handed out stays valid after the end is
    // reached.
    if (!search || search->next >= search->names.size())
        return nullptr;
    search->current = search->names[search->next++];
    return search->current.c_str();
}

void fsfree(FSEARCH* search) { delete search; }
