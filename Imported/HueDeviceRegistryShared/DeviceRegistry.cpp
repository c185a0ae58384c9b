// The device registry's store: stations, devices and their history kept in
// memory per handle and written by TDM_Save; device locks live in a second
// file that every call reads and writes under an advisory file lock, so
// that other processes see them at once.
#include "Imported/HueDeviceRegistryShared/DeviceRegistry.h"

#include "Imported/CallJournal/CallJournal.h"
#include "Imported/CommonBitsShared/CommonBits.h"

#include <atomic>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

struct TDM_LinearizationInfo
{
    std::string model, mediaSet, qlfFile;
};

struct TDM_Registry
{
    TCMSLibraryPtr library;
    int ioMode = 0;
    fs::path folder;
    std::map<int, std::string> stations;
    std::map<std::pair<int, int>, std::vector<TDM_HistoryItem>> devices;
};

namespace {

std::atomic<int> g_open{0};

constexpr size_t kMaxLine = 64 * 1024;
constexpr size_t kMaxEntries = 1000000;

standin::CallJournal& journal()
{
    static standin::CallJournal j;
    return j;
}

// Records the call; true when the test asked it to fail.
bool enter(const std::string& function, const std::string& arguments)
{
    if (!journal().enter(function, arguments))
        return false;
    error_set(("TDM_" + function + ": injected failure").c_str());
    return true;
}

std::string args(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += (out.empty() ? "" : " ") + std::to_string(v);
    return out;
}

std::string escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::string unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    std::string current;
    for (char c : line) {
        if (c == '\t') {
            out.push_back(unescape(current));
            current.clear();
        } else {
            current += c;
        }
    }
    out.push_back(unescape(current));
    return out;
}

bool toInt(const std::string& text, int& value)
{
    try {
        size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

fs::path storeFile(const TDM_Registry& r) { return r.folder / ("registry_" + std::to_string(r.ioMode) + ".tsv"); }
fs::path lockStore(const TDM_Registry& r) { return r.folder / ("registry_" + std::to_string(r.ioMode) + ".locks"); }

// An exclusive advisory lock on the registry's lock file for one change.
class FileLock
{
public:
    explicit FileLock(const TDM_Registry& r)
    {
        const fs::path p = r.folder / ("registry_" + std::to_string(r.ioMode) + ".lock");
        m_fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

bool readLines(const fs::path& file, std::vector<std::string>& lines)
{
    std::error_code ec;
    if (!fs::exists(file, ec))
        return true;
    if (!fs::is_regular_file(file, ec))
        return false;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() > kMaxLine || lines.size() >= kMaxEntries)
            return false;
        if (!line.empty())
            lines.push_back(line);
    }
    return true;
}

bool writeLines(const fs::path& file, const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const auto& l : lines)
        bytes += l + "\n";
    return huecore::writeFileAtomically(file.string(), bytes);
}

bool loadStore(TDM_Registry& r)
{
    std::vector<std::string> lines;
    if (!readLines(storeFile(r), lines))
        return false;
    for (const auto& line : lines) {
        const auto f = fields(line);
        int station = 0, id = 0;
        if (f.size() == 3 && f[0] == "S" && toInt(f[1], station)) {
            r.stations[station] = f[2];
        } else if (f.size() == 3 && f[0] == "D" && toInt(f[1], station) && toInt(f[2], id)) {
            r.devices[{station, id}];
        } else if (f.size() == 12 && f[0] == "H" && toInt(f[1], station) && toInt(f[2], id)) {
            r.devices[{station, id}].push_back({f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11]});
        } else {
            return false;
        }
    }
    return true;
}

std::set<std::pair<int, int>> readLocks(const TDM_Registry& r, bool& ok)
{
    std::set<std::pair<int, int>> locks;
    std::vector<std::string> lines;
    ok = readLines(lockStore(r), lines);
    for (const auto& line : lines) {
        const auto f = fields(line);
        int station = 0, id = 0;
        if (f.size() == 3 && f[0] == "L" && toInt(f[1], station) && toInt(f[2], id))
            locks.insert({station, id});
    }
    return locks;
}

bool writeLocks(const TDM_Registry& r, const std::set<std::pair<int, int>>& locks)
{
    std::vector<std::string> lines;
    for (const auto& [station, id] : locks)
        lines.push_back("L\t" + std::to_string(station) + "\t" + std::to_string(id));
    return writeLines(lockStore(r), lines);
}

std::string now()
{
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

const char* text(const char* value) { return value ? value : ""; }

// Changes the lock of one device under the file lock.
int changeLock(TDM_Registry* r, int station, int id, bool locked)
{
    if (!r || !r->devices.count({station, id}))
        return -1;
    FileLock guard(*r);
    bool ok = false;
    auto locks = readLocks(*r, ok);
    if (!guard.held() || !ok)
        return -1;
    if (locked ? !locks.insert({station, id}).second : locks.erase({station, id}) == 0)
        return -1;
    return writeLocks(*r, locks) ? 0 : -1;
}

} // namespace

TDM_Registry* TDM_Init(const TCMSLibraryPtr& library, int ioMode)
{
    if (enter("Init", args({ioMode})) || !library || ioMode < 0)
        return nullptr;
    auto registry = std::make_unique<TDM_Registry>();
    registry->library = library;
    registry->ioMode = ioMode;
    registry->folder = fs::path(library->cmsFolder) / "devicemanager";
    std::error_code ec;
    fs::create_directories(registry->folder, ec);
    if (!fs::is_directory(registry->folder, ec))
        return nullptr;
    {
        FileLock guard(*registry);
        if (!guard.held() || !loadStore(*registry)) {
            error_set("TDM_Init: the device registry cannot be read");
            return nullptr;
        }
    }
    ++g_open;
    return registry.release();
}

int TDM_IOMode(const TDM_Registry* registry) { return registry ? registry->ioMode : -1; }

void TDM_End(TDM_Registry* registry)
{
    if (!registry)
        return;
    delete registry;
    --g_open;
}

int TDM_OpenCount() { return g_open; }

int TDM_GetStationID(TDM_Registry* registry, const char* name)
{
    if (enter("GetStationID", text(name)) || !registry || !name)
        return -1;
    for (const auto& [id, stationName] : registry->stations)
        if (stationName == name)
            return id;
    return -1;
}

int TDM_AddStation(TDM_Registry* registry, const char* name)
{
    if (enter("AddStation", text(name)) || !registry || !name)
        return -1;
    for (const auto& [id, stationName] : registry->stations)
        if (stationName == name)
            return id;
    const int id = registry->stations.empty() ? 0 : registry->stations.rbegin()->first + 1;
    registry->stations[id] = name;
    return id;
}

int TDM_GetUniqueDeviceID(TDM_Registry* registry, int station)
{
    if (enter("GetUniqueDeviceID", args({station})) || !registry || !registry->stations.count(station))
        return -1;
    int id = 0;
    while (registry->devices.count({station, id}))
        ++id;
    return id;
}

int TDM_DevicePresent(TDM_Registry* registry, int station, int id)
{
    if (enter("DevicePresent", args({station, id})) || !registry)
        return 0;
    return registry->devices.count({station, id}) ? 1 : 0;
}

int TDM_AddDevice(TDM_Registry* registry, int station, int id)
{
    if (enter("AddDevice", args({station, id})) || !registry || !registry->stations.count(station) || id < 0)
        return -1;
    registry->devices[{station, id}];
    return 0;
}

int TDM_CopyDevice(TDM_Registry* registry, int station, int from, int to)
{
    if (enter("CopyDevice", args({station, from, to})) || !registry || to < 0)
        return -1;
    auto source = registry->devices.find({station, from});
    if (source == registry->devices.end() || from == to)
        return -1;
    const auto history = source->second;
    registry->devices[{station, to}] = history;
    return 0;
}

int TDM_LockDevice(TDM_Registry* registry, int station, int id)
{
    if (enter("LockDevice", args({station, id})))
        return -1;
    return changeLock(registry, station, id, true);
}

int TDM_UnlockDevice(TDM_Registry* registry, int station, int id)
{
    if (enter("UnlockDevice", args({station, id})))
        return -1;
    return changeLock(registry, station, id, false);
}

int TDM_DeviceIsLocked(TDM_Registry* registry, int station, int id)
{
    if (enter("DeviceIsLocked", args({station, id})) || !registry)
        return 0;
    FileLock guard(*registry);
    bool ok = false;
    const auto locks = readLocks(*registry, ok);
    return guard.held() && ok && locks.count({station, id}) ? 1 : 0;
}

const char* const* TDM_GetActionListGUI()
{
    // clang-format off
    static const char* const actions[TDM_REFINEACTION_COUNT] = {
        "Calibrate", "Recalibrate", "Relinearize", "Refine", "Duplicate"};
    // clang-format on
    enter("GetActionListGUI", "");
    return actions;
}

TDM_LinearizationInfo* TDM_LinearizationInfoNew(const char* model, const char* mediaSet, const char* qlfFile)
{
    if (enter("LinearizationInfoNew", std::string(text(model)) + " " + text(mediaSet) + " " + text(qlfFile)))
        return nullptr;
    return new TDM_LinearizationInfo{text(model), text(mediaSet), text(qlfFile)};
}

void TDM_LinearizationInfoKill(TDM_LinearizationInfo* info) { delete info; }

int TDM_AddHistoryItem(TDM_Registry* registry, int station, int id, const char* action, const char* device,
                       const char* profile, const char* refinement, const TDM_LinearizationInfo* info, const void*,
                       const char* comment)
{
    if (enter("AddHistoryItem", args({station, id}) + " " + text(action) + " " + text(comment)) || !registry)
        return -1;
    auto it = registry->devices.find({station, id});
    if (it == registry->devices.end() || !action)
        return -1;
    TDM_HistoryItem item{now(), action, text(device), text(profile), text(refinement), "", "", "", text(comment)};
    if (info) {
        item.model = info->model;
        item.mediaSet = info->mediaSet;
        item.qlfFile = info->qlfFile;
    }
    it->second.push_back(item);
    return 0;
}

int TDM_GetNrHistoryItems(TDM_Registry* registry, int station, int id)
{
    if (enter("GetNrHistoryItems", args({station, id})) || !registry)
        return -1;
    auto it = registry->devices.find({station, id});
    return it == registry->devices.end() ? -1 : static_cast<int>(it->second.size());
}

bool TDM_GetHistoryItem(TDM_Registry* registry, int station, int id, int index, TDM_HistoryItem& item)
{
    if (enter("GetHistoryItem", args({station, id, index})) || !registry)
        return false;
    auto it = registry->devices.find({station, id});
    if (it == registry->devices.end() || index < 0 || index >= static_cast<int>(it->second.size()))
        return false;
    item = it->second[static_cast<size_t>(index)];
    return true;
}

int TDM_Save(TDM_Registry* registry, int ioMode)
{
    if (enter("Save", args({ioMode})) || !registry || ioMode != registry->ioMode)
        return -1;
    std::vector<std::string> lines;
    for (const auto& [id, name] : registry->stations)
        lines.push_back("S\t" + std::to_string(id) + "\t" + escape(name));
    for (const auto& [key, history] : registry->devices) {
        const std::string prefix = std::to_string(key.first) + "\t" + std::to_string(key.second);
        lines.push_back("D\t" + prefix);
        for (const auto& h : history)
            lines.push_back("H\t" + prefix + "\t" + escape(h.date) + "\t" + escape(h.action) + "\t" + escape(h.device)
                            + "\t" + escape(h.profile) + "\t" + escape(h.refinement) + "\t" + escape(h.model) + "\t"
                            + escape(h.mediaSet) + "\t" + escape(h.qlfFile) + "\t" + escape(h.comment));
    }
    FileLock guard(*registry);
    return guard.held() && writeLines(storeFile(*registry), lines) ? 0 : -1;
}

std::vector<std::string> TDM_CallJournal() { return journal().lines(); }
void TDM_ClearCallJournal() { journal().clear(); }
void TDM_FailCall(const char* function, int n) { journal().failCall(function, n); }
