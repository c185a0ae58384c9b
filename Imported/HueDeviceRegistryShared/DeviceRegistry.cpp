// The device registry kept as a text file of records, one per line:
//   station|<id>|<name>
//   device|<station>|<device>|<name>
//   item|<station>|<device>|<action>|<date>|<restored date or empty>|
//        <device name>|<profile>|<qlf>|<refinement>|<comment>|
//        <statistics or empty>|<thresholds or empty>
// Dates are "Y M D h m s"; fields escape '%', '|' and line ends as %XX.
// Every call enters the shared call journal, where a test may make it fail.
// A handle is shared by threads (the GUI's lists and the workers' repairs):
// each call holds the handle's mutex for its whole length, and no call waits
// on anything but the registry's own files.
#include "Imported/HueDeviceRegistryShared/DeviceRegistry.h"

#include "Imported/WideFileShared/RegularFile.h"

#include "Imported/CallJournal/CallJournal.h"
#include "Imported/CommonBitsShared/CommonBits.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Counts the handles given out by TDM_Init and not yet passed to TDM_End. It is atomic because
// handles may be opened and closed on different threads with no common lock.
std::atomic<int> g_open{0};
// Counts how often hold() found a handle's mutex taken and had to wait, over all handles together.
std::atomic<int> g_busyWaits{0};

std::mutex g_pauseMutex;
// The map lives inside the function, so it is built on first use whatever the order of static
// initialisation. Callers must hold g_pauseMutex while they touch it.
std::map<std::string, std::function<void()>>& pauseHooks()
{
    static std::map<std::string, std::function<void()>> hooks;
    return hooks;
}

// A test's pause inside a call, where the handle is held.
void pausePoint(const char* function)
{
    // The hook is copied out under g_pauseMutex and run after that lock is released. A hook that
    // blocks for long therefore doesn't stop other threads from setting or clearing hooks. It
    // still runs with the registry handle held, so a hook that calls back into the same handle on
    // this thread would deadlock.
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> lock(g_pauseMutex);
        const auto it = pauseHooks().find(function);
        if (it == pauseHooks().end())
            return;
        hook = it->second;
    }
    hook();
}

// The position of each text must match its TDM_REFINEACTION_ value, because TDM_RestoreHistoryItem
// picks its text by that index. The texts are also what the file stores and what
// TDM_AddHistoryItemRefine compares against, case included, so a changed spelling makes callers
// that pass the old one fail.
const char* const kActions[TDM_REFINEACTION_COUNT] = {"Check",   "Recalibrate", "Relinearize", "Profile change",
                                                      "Restore", "Duplicate",   "Calibrate",   "Ink limit"};

// A store beyond these is damaged, not a registry to load.
constexpr std::size_t kMaxLine = 64 * 1024;
constexpr std::size_t kMaxRecords = 1000000;
// The registry is read whole, up to this.
constexpr std::uint64_t kMaxRegistryBytes = 256u << 20;

// One journal serves every registry in the process, so entries from different handles end up in
// the same list.
standin::CallJournal& journal()
{
    static standin::CallJournal j;
    return j;
}

// Records the call; true when a test asked it to fail.
bool enter(const std::string& function, const std::string& arguments)
{
    if (!journal().enter(function, arguments))
        return false;
    error_set(("TDM_" + function + ": injected failure").c_str());
    return true;
}

// Joins the numbers with single spaces for the journal, so {2, 5} becomes "2 5".
std::string args(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += (out.empty() ? "" : " ") + std::to_string(v);
    return out;
}

// Turns a null text into an empty one, so journal arguments can be joined without a null check at
// each call.
const char* text(const char* value) { return value ? value : ""; }

// Month counts from 1 and year is the full year, unlike std::tm; now() and dateOutputs() convert
// between the two.
struct Date
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// One history entry. It belongs to the device named by station and device together, since device
// ids are unique only within a station. The fields restored, statistics and thresholds mean
// something only when isRestore, hasStatistics or hasThresholds is set; Save writes an empty field
// otherwise, and load() derives the flags from whether the field is empty.
struct Item
{
    int station = 0, device = 0;
    std::string action;
    Date date;
    bool isRestore = false;
    Date restored;
    std::string deviceName, profile, qlf, refinement, comment;
    bool hasStatistics = false, hasThresholds = false;
    TDM_RefineStatistics statistics;
    TDM_RefineThresholds thresholds;
};

struct Station
{
    int id;
    std::string name;
};

struct Device
{
    int station, id;
    std::string name;
};

// Escaping '%' itself is what makes this reversible: "50%|a" becomes "50%25%7Ca", and unescape()
// gives back the same text. Without it, a name that really contains "%7C" would come back as a
// '|'.
std::string escape(const std::string& text)
{
    std::string out;
    // Reading the bytes as unsigned keeps the value passed to the hex format between 0 and 255, so
    // it always fits two digits and the four-byte buffer.
    for (unsigned char c : text) {
        if (c == '%' || c == '|' || c == '\n' || c == '\r') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out;
}

std::string unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' without two hex digits after it is kept as it stands, so "5%" stays "5%" and
        // std::stoi never sees text it would throw on.
        if (text[i] == '%' && i + 2 < text.size() + 0 && std::isxdigit((unsigned char)text[i + 1])
            && std::isxdigit((unsigned char)text[i + 2])) {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Splits first and unescapes each piece afterwards. In the other order an escaped '|' inside a
// name would turn into a separator and shift the fields behind it.
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string f;
    while (std::getline(in, f, '|'))
        out.push_back(unescape(f));
    // std::getline yields nothing after a final separator, so the empty last field is added by
    // hand. "station|0|" thus gives three fields, and a station with an empty name still loads. An
    // empty line gives no fields at all.
    if (!line.empty() && line.back() == '|')
        out.emplace_back();
    return out;
}

std::string dateText(const Date& d)
{
    std::ostringstream out;
    out << d.year << ' ' << d.month << ' ' << d.day << ' ' << d.hour << ' ' << d.minute << ' ' << d.second;
    return out.str();
}

bool parseDate(const std::string& text, Date& d)
{
    std::istringstream in(text);
    return bool(in >> d.year >> d.month >> d.day >> d.hour >> d.minute >> d.second);
}

// Takes local time, and the stored date carries no time zone. The additions turn std::tm's years
// since 1900 and months from 0 into the Date form.
Date now()
{
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// Writes status, cycle, the values and then the formula, in the order parseStatistics() reads
// them. Seventeen significant digits are enough for a double to come back from the text unchanged.
std::string statisticsText(const TDM_RefineStatistics& s)
{
    std::ostringstream out;
    out.precision(17);
    out << s.status << ' ' << s.cycle;
    for (double v : s.values)
        out << ' ' << v;
    out << ' ' << s.formula;
    return out.str();
}

bool parseStatistics(const std::string& text, TDM_RefineStatistics& s)
{
    std::istringstream in(text);
    if (!(in >> s.status >> s.cycle))
        return false;
    for (double& v : s.values)
        if (!(in >> v))
            return false;
    std::string formula;
    // The formula is last because it may contain spaces: it takes the whole rest of the text after
    // the numbers. If nothing is left it stays empty and the record still counts as good. snprintf
    // cuts a formula that is too long for the fixed buffer and always ends it with a zero.
    std::getline(in >> std::ws, formula);
    std::snprintf(s.formula, sizeof s.formula, "%s", formula.c_str());
    return true;
}

std::string thresholdsText(const TDM_RefineThresholds& t)
{
    std::ostringstream out;
    out.precision(17);
    out << t.status << ' ' << t.maxCycles;
    // Each switch is written directly before its own limit, so a use of true with a limit of 2.5
    // gives "1 2.5". parseThresholds() relies on this pairing, and on there being five of them.
    for (int i = 0; i < 5; ++i)
        out << ' ' << (t.use[i] ? 1 : 0) << ' ' << t.limits[i];
    out << ' ' << t.formula;
    return out.str();
}

bool parseThresholds(const std::string& text, TDM_RefineThresholds& t)
{
    std::istringstream in(text);
    if (!(in >> t.status >> t.maxCycles))
        return false;
    for (int i = 0; i < 5; ++i) {
        int use = 0;
        if (!(in >> use >> t.limits[i]))
            return false;
        t.use[i] = use != 0;
    }
    std::string formula;
    std::getline(in >> std::ws, formula);
    std::snprintf(t.formula, sizeof t.formula, "%s", formula.c_str());
    return true;
}

// Signal 0 delivers nothing and only asks whether the process exists. EPERM means that it exists
// but belongs to another user, so it counts as alive. Values of 0 and below are refused first,
// because kill() would take them as process groups rather than one process.
bool processAlive(long pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

} // namespace

// Texts handed to TDM_AddHistoryItemRefine as a group. The item copies them, so the caller may
// free this right after the call.
struct TDM_LinearizationInfo
{
    std::string device, profile, qlf;
};

// The state behind one handle. The methods here take no lock themselves: callers must already hold
// the mutex through hold(), and since the mutex isn't recursive, locking again inside would
// deadlock. Only load() runs without it, before TDM_Init has given the handle to anyone. When file
// and lockFolder are empty the registry lives in memory alone.
struct TDM_Registry
{
    // Mutable so that calls taking a const registry can lock it too.
    mutable std::mutex mutex;
    TCMSLibraryPtr library;
    int ioMode = 0;
    fs::path file, lockFolder;
    std::vector<Station> stations;
    std::vector<Device> devices;
    std::vector<Item> items;

    bool deviceKnown(int station, int device) const
    {
        for (const auto& d : devices)
            if (d.station == station && d.id == device)
                return true;
        return false;
    }
    // The items of one device in the order they were added.
    std::vector<const Item*> history(int station, int device) const
    {
        std::vector<const Item*> out;
        for (const auto& i : items)
            if (i.station == station && i.device == device)
                out.push_back(&i);
        return out;
    }
    // The index counts within this device's own history, not within the items vector. With items
    // A, B, A stored for two devices, index 1 of device A is the third element. An unknown device
    // has an empty history, so each index fails with an error set.
    const Item* item(int station, int device, int index) const
    {
        const auto h = history(station, device);
        if (index < 0 || index >= int(h.size())) {
            error_set(("no history item " + std::to_string(index)).c_str());
            return nullptr;
        }
        return h[std::size_t(index)];
    }
    // Station 2 and device 5 give "2-5.lock". The registry mode isn't part of the name, so handles
    // of both modes on the same folder share a device's lock.
    fs::path lockFile(int station, int device) const
    {
        return lockFolder / (std::to_string(station) + "-" + std::to_string(device) + ".lock");
    }
    bool load();
};

namespace {

// The handle for one call; a null handle holds nothing.
std::unique_lock<std::mutex> hold(const TDM_Registry* registry)
{
    // A null registry gives an empty lock rather than a failure, so callers may take the lock
    // first and test for null afterwards.
    if (!registry)
        return {};
    // Trying first is only there to count the calls that met a busy handle. The blocking lock that
    // follows gives the same ownership either way.
    std::unique_lock<std::mutex> lock(registry->mutex, std::try_to_lock);
    if (!lock.owns_lock()) {
        ++g_busyWaits;
        lock.lock();
    }
    return lock;
}

// The texts handed out by pointer are this thread's copies, so another
// thread's change of the registry never moves them under their reader.
const char* handOut(std::string& buffer, const std::string& value)
{
    buffer = value;
    return buffer.c_str();
}

} // namespace

// Reads the file one record per line and stops at the first bad one. The vectors may be partly
// filled by then, so TDM_Init deletes the handle on false instead of using it; otherwise a later
// Save would write back only the part that was read.
bool TDM_Registry::load()
{
    std::error_code ec;
    // A missing file is a normal start with empty lists. If even the existence test fails, the
    // code goes on to the read, so that the failure is reported and not mistaken for a new
    // registry.
    if (!fs::exists(file, ec) && !ec)
        return true; // a new registry
    std::string text, why;
    if (const WideFile::RegularFileRead read = WideFile::ReadRegularFile(file, kMaxRegistryBytes, text, why);
        read != WideFile::RegularFileRead::Ok) {
        error_set(
            (file.string() + ": the device registry cannot be read: " + WideFile::RegularFileProblem(file, read, why))
                .c_str());
        return false;
    }
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.size() > kMaxLine || std::size_t(number) > kMaxRecords) {
            error_set((file.string() + ":" + std::to_string(number) + ": record too long or too many").c_str());
            return false;
        }
        const auto f = fields(line);
        bool ok = !f.empty();
        if (ok && f[0] == "station" && f.size() == 3) {
            stations.push_back({std::atoi(f[1].c_str()), f[2]});
        } else if (ok && f[0] == "device" && f.size() == 4) {
            devices.push_back({std::atoi(f[1].c_str()), std::atoi(f[2].c_str()), f[3]});
        } else if (ok && f[0] == "item" && f.size() == 14) {
            Item i;
            i.station = std::atoi(f[1].c_str());
            i.device = std::atoi(f[2].c_str());
            i.action = f[3];
            ok = parseDate(f[4], i.date);
            i.isRestore = !f[5].empty();
            ok = ok && (!i.isRestore || parseDate(f[5], i.restored));
            i.deviceName = f[6], i.profile = f[7], i.qlf = f[8], i.refinement = f[9], i.comment = f[10];
            i.hasStatistics = !f[11].empty();
            i.hasThresholds = !f[12].empty();
            // An empty field passes as "none recorded", while one that has text must parse, or the
            // whole load fails.
            ok = ok && (!i.hasStatistics || parseStatistics(f[11], i.statistics));
            ok = ok && (!i.hasThresholds || parseThresholds(f[12], i.thresholds));
            if (ok)
                items.push_back(i);
        } else {
            ok = false;
        }
        if (!ok) {
            error_set((file.string() + ":" + std::to_string(number) + ": bad record: " + line).c_str());
            return false;
        }
    }
    return true;
}

TDM_Registry* TDM_Init(const TCMSLibraryPtr& library, int ioMode)
{
    if (enter("Init", args({ioMode})))
        return nullptr;
    if (ioMode < 0 || ioMode > 1) {
        error_set("unknown registry mode");
        return nullptr;
    }
    auto* registry = new TDM_Registry;
    registry->library = library;
    registry->ioMode = ioMode;
    // Without a library or a settings folder nothing is loaded and no paths are set. Such a
    // registry works in memory, but TDM_Save and TDM_LockDevice refuse it.
    if (library && !library->cmsFolder.empty()) {
        const fs::path folder = fs::path(library->cmsFolder) / "devices";
        // Each mode has its own file, tdm-0.ini or tdm-1.ini, so the two modes don't see each
        // other's records.
        registry->file = folder / ("tdm-" + std::to_string(ioMode) + ".ini");
        registry->lockFolder = folder / "locks";
        if (!registry->load()) {
            delete registry;
            return nullptr;
        }
    }
    ++g_open;
    return registry;
}

// Needs no lock, because the mode is set in TDM_Init and not changed afterwards.
int TDM_IOMode(const TDM_Registry* registry) { return registry ? registry->ioMode : -1; }

// Frees the handle without saving, so changes since the last TDM_Save are lost. No other thread
// may be inside a call on this handle, as its mutex goes with it. Lock files stay on disk until
// they are unlocked or found stale.
void TDM_End(TDM_Registry* registry)
{
    if (!registry)
        return;
    delete registry;
    --g_open;
}

int TDM_OpenCount() { return g_open; }

// Writes the whole registry anew from memory, so records that another handle saved in the meantime
// are replaced. The mode goes into the journal and has no other effect.
int TDM_Save(TDM_Registry* registry, int mode)
{
    if (enter("Save", args({mode})))
        return 1;
    if (!registry || registry->file.empty()) {
        error_set("no registry of a colour-settings folder");
        return 1;
    }
    // Held from the first record to the end of the write, so the text is one consistent state and
    // two saves through the same handle can't overtake each other.
    const auto held = hold(registry);
    std::ostringstream out;
    for (const auto& s : registry->stations)
        out << "station|" << s.id << '|' << escape(s.name) << '\n';
    for (const auto& d : registry->devices)
        out << "device|" << d.station << '|' << d.id << '|' << escape(d.name) << '\n';
    for (const auto& i : registry->items)
        out << "item|" << i.station << '|' << i.device << '|' << escape(i.action) << '|' << dateText(i.date) << '|'
            << (i.isRestore ? dateText(i.restored) : "") << '|' << escape(i.deviceName) << '|' << escape(i.profile)
            << '|' << escape(i.qlf) << '|' << escape(i.refinement) << '|' << escape(i.comment) << '|'
            << (i.hasStatistics ? statisticsText(i.statistics) : "") << '|'
            << (i.hasThresholds ? thresholdsText(i.thresholds) : "") << "|\n";
    pausePoint("Save");
    // The result isn't tested here: if the folder can't be made, the write below has nowhere to go
    // and its failure is what gets reported.
    std::error_code ec;
    fs::create_directories(registry->file.parent_path(), ec);
    if (!huecore::writeFileAtomically(registry->file.string(), out.str())) {
        error_set(("could not write the device registry: " + std::string(std::strerror(errno))).c_str());
        return 1;
    }
    return 0;
}

// The table is static and must not be freed; count may be null.
const char* const* TDM_GetActionListGUI(int* count)
{
    if (count)
        *count = int(sizeof kActions / sizeof kActions[0]);
    return kActions;
}

namespace {

// Names are compared with strcmp_ci and the first match wins. It returns -1 for no match, a null
// name or a null registry, and expects the caller to hold the handle.
int stationIdOf(const TDM_Registry* registry, const char* station)
{
    if (registry && station)
        for (const auto& s : registry->stations)
            if (strcmp_ci(s.name.c_str(), station) == 0)
                return s.id;
    return -1;
}

bool stationKnown(const TDM_Registry* registry, int station)
{
    if (registry)
        for (const auto& s : registry->stations)
            if (s.id == station)
                return true;
    return false;
}

} // namespace

int TDM_GetStationID(const TDM_Registry* registry, const char* station)
{
    const auto held = hold(registry);
    return enter("GetStationID", text(station)) ? -1 : stationIdOf(registry, station);
}

int TDM_StationPresent(const TDM_Registry* registry, const char* station)
{
    const auto held = hold(registry);
    return !enter("StationPresent", text(station)) && stationIdOf(registry, station) >= 0 ? 1 : 0;
}

// Returns 0 on success and not the new id, which the caller gets from TDM_GetStationID.
int TDM_AddStation(TDM_Registry* registry, const char* station)
{
    if (enter("AddStation", text(station)))
        return -1;
    if (!registry || !station || !*station) {
        error_set("no registry or no station name");
        return -1;
    }
    const auto held = hold(registry);
    if (stationIdOf(registry, station) >= 0) {
        error_set((std::string("station exists: ") + station).c_str());
        return -1;
    }
    // The new id is one above the highest in use, starting at 0. With stations 0 and 3 it is 4;
    // gaps aren't filled.
    int id = 0;
    for (const auto& s : registry->stations)
        id = std::max(id, s.id + 1);
    registry->stations.push_back({id, station});
    return 0;
}

// Proposes an id without reserving it. Two threads may get the same one before either calls
// TDM_AddDevice, which then refuses the second.
int TDM_GetUniqueDeviceID(const TDM_Registry* registry, int station)
{
    if (enter("GetUniqueDeviceID", args({station})) || !registry)
        return -1;
    const auto held = hold(registry);
    if (!stationKnown(registry, station)) {
        error_set(("unknown station " + std::to_string(station)).c_str());
        return -1;
    }
    int id = 0;
    for (const auto& d : registry->devices)
        if (d.station == station)
            id = std::max(id, d.id + 1);
    return id;
}

int TDM_DevicePresent(const TDM_Registry* registry, int station, int device)
{
    if (enter("DevicePresent", args({station, device})))
        return 0;
    const auto held = hold(registry);
    return registry && registry->deviceKnown(station, device) ? 1 : 0;
}

int TDM_AddDevice(TDM_Registry* registry, int station, int device, const char* name)
{
    if (enter("AddDevice", args({station, device})))
        return 1;
    const auto held = hold(registry);
    if (!registry || device < 0 || !stationKnown(registry, station)) {
        error_set("no registry, unknown station or bad device id");
        return 1;
    }
    if (registry->deviceKnown(station, device)) {
        error_set(("device exists: " + std::to_string(device)).c_str());
        return 1;
    }
    registry->devices.push_back({station, device, name ? name : ""});
    return 0;
}

// Makes the target's history a copy of the source's. A target that doesn't exist yet is created
// with the source's name; an existing one keeps its own name but loses its old history.
int TDM_CopyDevice(TDM_Registry* registry, int station, int from, int to)
{
    if (enter("CopyDevice", args({station, from, to})))
        return 1;
    const auto held = hold(registry);
    // Copying a device onto itself must be refused, because the erase below would remove the very
    // items that are to be copied.
    if (!registry || to < 0 || from == to || !registry->deviceKnown(station, from)) {
        error_set("no registry, unknown source device or bad target id");
        return 1;
    }
    std::string name;
    for (const auto& d : registry->devices)
        if (d.station == station && d.id == from)
            name = d.name;
    if (!registry->deviceKnown(station, to))
        registry->devices.push_back({station, to, name});
    auto& items = registry->items;
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](const Item& i) { return i.station == station && i.device == to; }),
                items.end());
    pausePoint("CopyDevice");
    // Collected apart, because appending to items while looping over it could move its storage
    // under the loop. With source items A1, A2 and target item B1 stored as A1, B1, A2, the result
    // is A1, A2 and then copies of A1 and A2 for the target, in the same order.
    std::vector<Item> copies;
    for (const auto& i : items)
        if (i.station == station && i.device == from) {
            copies.push_back(i);
            copies.back().device = to;
        }
    items.insert(items.end(), copies.begin(), copies.end());
    return 0;
}

namespace {

// The process holding the lock file, 0 when it names none.
long lockHolder(const fs::path& file)
{
    std::string text, why;
    WideFile::ReadRegularFile(file, 64, text, why);
    std::istringstream in(text);
    long pid = 0;
    in >> pid;
    return pid;
}

} // namespace

// A lock held by this process counts as well. A file left by a dead process reads as unlocked but
// stays in place; TDM_LockDevice is what removes it.
int TDM_DeviceIsLocked(const TDM_Registry* registry, int station, int device)
{
    if (enter("DeviceIsLocked", args({station, device})) || !registry || registry->lockFolder.empty())
        return 0;
    const auto held = hold(registry);
    std::error_code ec;
    const fs::path file = registry->lockFile(station, device);
    return fs::exists(file, ec) && processAlive(lockHolder(file)) ? 1 : 0;
}

// The lock is a file holding the owner's process id, so it works between processes and belongs to
// the process, not to the handle. It isn't counted: a second lock of the same device from the same
// process fails, because the holder found is alive.
int TDM_LockDevice(TDM_Registry* registry, int station, int device)
{
    if (enter("LockDevice", args({station, device})))
        return 1;
    const auto held = hold(registry);
    if (!registry || registry->lockFolder.empty() || !registry->deviceKnown(station, device)) {
        error_set("no registry or unknown device");
        return 1;
    }
    std::error_code ec;
    fs::create_directories(registry->lockFolder, ec);
    const fs::path file = registry->lockFile(station, device);
    // The second round is for a stale file: the first finds it and removes it, the second creates
    // a new one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // O_EXCL makes creation fail when the file exists, so of several processes trying at once
        // only one gets the descriptor.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const std::string pid = std::to_string(::getpid()) + "\n";
            const bool written = ::write(fd, pid.data(), pid.size()) == ssize_t(pid.size()) && ::fsync(fd) == 0;
            ::close(fd);
            if (written)
                return 0;
            // A file without a complete process id would name no usable holder, so it is taken
            // away again and the lock fails.
            fs::remove(file, ec);
            break;
        }
        if (errno != EEXIST)
            break;
        const long holder = lockHolder(file);
        if (processAlive(holder)) {
            error_set(("device is locked by process " + std::to_string(holder)).c_str());
            return 1;
        }
        // The holder is gone without unlocking: its lock is void.
        fs::remove(file, ec);
    }
    error_set(("could not lock device: " + std::string(std::strerror(errno))).c_str());
    return 1;
}

int TDM_UnlockDevice(TDM_Registry* registry, int station, int device)
{
    if (enter("UnlockDevice", args({station, device})) || !registry || registry->lockFolder.empty())
        return 1;
    const auto held = hold(registry);
    const fs::path file = registry->lockFile(station, device);
    // Only the process named in the file may remove it. A device that was never locked fails here
    // too, as no holder is found.
    if (lockHolder(file) != long(::getpid())) {
        error_set("device is not locked by this process");
        return 1;
    }
    std::error_code ec;
    return fs::remove(file, ec) ? 0 : 1;
}

TDM_LinearizationInfo* TDM_LinearizationInfoNew(const char* device, const char* profile, const char* qlf)
{
    if (enter("LinearizationInfoNew", std::string(text(device)) + " " + text(profile) + " " + text(qlf)))
        return nullptr;
    return new TDM_LinearizationInfo{device ? device : "", profile ? profile : "", qlf ? qlf : ""};
}

void TDM_LinearizationInfoKill(TDM_LinearizationInfo* info) { delete info; }

TDM_RefineStatistics* TDM_RefineStatisticsNew(int cycle, double average, double maximum, double substrate,
                                              double primaries, double grey, const char* formula)
{
    auto* s = new TDM_RefineStatistics;
    s->cycle = cycle;
    // This order is also the order in the file, so values[1] is the maximum both here and in a
    // loaded record.
    const double values[5] = {average, maximum, substrate, primaries, grey};
    std::copy(values, values + 5, s->values);
    std::snprintf(s->formula, sizeof s->formula, "%s", formula ? formula : "");
    return s;
}

void TDM_RefineStatisticsKill(TDM_RefineStatistics* statistics) { delete statistics; }

TDM_RefineThresholds* TDM_RefineThresholdsNew(int maxCycles, bool useAverage, bool useMaximum, bool useSubstrate,
                                              bool usePrimaries, bool useGrey, double average, double maximum,
                                              double substrate, double primaries, double grey, const char* formula)
{
    auto* t = new TDM_RefineThresholds;
    t->maxCycles = maxCycles;
    // Both arrays use the same order, so use[k] switches limits[k].
    const bool use[5] = {useAverage, useMaximum, useSubstrate, usePrimaries, useGrey};
    const double limits[5] = {average, maximum, substrate, primaries, grey};
    std::copy(use, use + 5, t->use);
    std::copy(limits, limits + 5, t->limits);
    std::snprintf(t->formula, sizeof t->formula, "%s", formula ? formula : "");
    return t;
}

void TDM_RefineThresholdsKill(TDM_RefineThresholds* thresholds) { delete thresholds; }

int TDM_AddHistoryItemRefine(TDM_Registry* registry, int station, int device, const char* action,
                             const char* deviceName, const char* profile, const char* refinement,
                             const TDM_LinearizationInfo* info, const void*, const TDM_RefineStatistics* statistics,
                             const TDM_RefineThresholds* thresholds, const char* comment)
{
    // Journaled under "AddHistoryItem", the same name for both public variants, since
    // TDM_AddHistoryItem comes through here.
    if (enter("AddHistoryItem", args({station, device}) + " " + text(action) + " " + text(comment)))
        return 1;
    // A press configuration's item comes without linearisation info; its
    // device and profile texts then stand alone.
    const auto held = hold(registry);
    if (!registry || !registry->deviceKnown(station, device) || !action) {
        error_set("no registry or unknown device");
        return 1;
    }
    bool known = false;
    for (const char* a : kActions)
        known = known || std::strcmp(a, action) == 0;
    if (!known) {
        error_set((std::string("unknown action: ") + action).c_str());
        return 1;
    }
    Item i;
    i.station = station;
    i.device = device;
    i.action = action;
    i.date = now();
    // A text given by the caller wins over the one in info, and only null falls back: an empty
    // deviceName stays empty even if info names a device. The qlf has no argument of its own and
    // comes from info alone.
    i.deviceName = deviceName ? deviceName : info ? info->device : "";
    i.profile = profile ? profile : info ? info->profile : "";
    i.qlf = info ? info->qlf : "";
    i.refinement = refinement ? refinement : "";
    i.comment = comment ? comment : "";
    if ((i.hasStatistics = statistics != nullptr))
        i.statistics = *statistics;
    if ((i.hasThresholds = thresholds != nullptr))
        i.thresholds = *thresholds;
    registry->items.push_back(i);
    return 0;
}

int TDM_AddHistoryItem(TDM_Registry* registry, int station, int device, const char* action, const char* deviceName,
                       const char* profile, const char* refinement, const TDM_LinearizationInfo* info,
                       const void* reserved, const char* comment)
{
    // Takes no lock and makes no journal entry itself; the call below does both, and locking here
    // first would deadlock.
    return TDM_AddHistoryItemRefine(registry, station, device, action, deviceName, profile, refinement, info, reserved,
                                    nullptr, nullptr, comment);
}

// Returns -1 for an unknown device, which keeps it apart from the 0 of a known device without
// items.
int TDM_GetNrHistoryItems(const TDM_Registry* registry, int station, int device)
{
    if (enter("GetNrHistoryItems", args({station, device})) || !registry)
        return -1;
    const auto held = hold(registry);
    if (!registry->deviceKnown(station, device))
        return -1;
    return int(registry->history(station, device).size());
}

const char* TDM_HistoryItemGetActionName(const TDM_Registry* registry, int station, int device, int item)
{
    const auto held = hold(registry);
    const Item* i = registry ? registry->item(station, device, item) : nullptr;
    // The buffer belongs to this function and thread, so the returned text lasts until the same
    // thread next gets a name from here. A caller that needs two names must copy the first.
    thread_local std::string action;
    return i ? handOut(action, i->action) : nullptr;
}

namespace {

// Any output pointer may be null. The month goes out counted from 0, so a stored 3 becomes 2,
// while the year stays the full year. The seconds are not handed out.
int dateOutputs(const Date& d, int* minute, int* hour, int* day, int* weekday, int* month, int* year)
{
    std::tm t{};
    t.tm_year = d.year - 1900;
    t.tm_mon = d.month - 1;
    t.tm_mday = d.day;
    // mktime() is called only to work out the weekday, 0 being Sunday. Noon keeps the day the same
    // if daylight saving shifts the time by an hour; at midnight such a shift could land on the
    // day before.
    t.tm_hour = 12;
    std::mktime(&t);
    int* outs[] = {minute, hour, day, weekday, month, year};
    const int values[] = {d.minute, d.hour, d.day, t.tm_wday, d.month - 1, d.year};
    for (int k = 0; k < 6; ++k)
        if (outs[k])
            *outs[k] = values[k];
    return 0;
}

} // namespace

int TDM_HistoryItemGetDate(const TDM_Registry* registry, int station, int device, int item, int* minute, int* hour,
                           int* day, int* weekday, int* month, int* year)
{
    const auto held = hold(registry);
    const Item* i = registry ? registry->item(station, device, item) : nullptr;
    return i ? dateOutputs(i->date, minute, hour, day, weekday, month, year) : 1;
}

int TDM_HistoryItemGetRestoreDate(const TDM_Registry* registry, int station, int device, int item, int* minute,
                                  int* hour, int* day, int* weekday, int* month, int* year)
{
    const auto held = hold(registry);
    const Item* i = registry ? registry->item(station, device, item) : nullptr;
    if (!i || !i->isRestore) {
        error_set("not a restore item");
        return 1;
    }
    return dateOutputs(i->restored, minute, hour, day, weekday, month, year);
}

int TDM_HistoryItemGetDeviceInfo(const TDM_Registry* registry, int station, int device, int item,
                                 const char** deviceName, const char** profile, const char** qlf)
{
    const auto held = hold(registry);
    const Item* i = registry ? registry->item(station, device, item) : nullptr;
    if (!i)
        return 1;
    // Three buffers, so that the three texts of one call can be used side by side.
    thread_local std::string names[3];
    if (deviceName)
        *deviceName = handOut(names[0], i->deviceName);
    if (profile)
        *profile = handOut(names[1], i->profile);
    if (qlf)
        *qlf = handOut(names[2], i->qlf);
    return 0;
}

const char* TDM_HistoryItemGetComment(const TDM_Registry* registry, int station, int device, int item)
{
    const auto held = hold(registry);
    const Item* i = registry ? registry->item(station, device, item) : nullptr;
    thread_local std::string comment;
    return i ? handOut(comment, i->comment) : nullptr;
}

// Hands out a new copy that the caller frees with TDM_RefineStatisticsKill. Being a copy, it
// outlives later changes to the registry and the handle itself.
int TDM_HistoryItemGetRefineStatistics(const TDM_Registry* registry, int station, int device, int item,
                                       TDM_RefineStatistics** statistics)
{
    const auto held = hold(registry);
    const Item* i = registry ? registry->item(station, device, item) : nullptr;
    if (!i || !i->hasStatistics || !statistics) {
        error_set("no statistics");
        return 1;
    }
    *statistics = new TDM_RefineStatistics(i->statistics);
    return 0;
}

int TDM_HistoryItemGetRefineThresholds(const TDM_Registry* registry, int station, int device, int item,
                                       TDM_RefineThresholds** thresholds)
{
    const auto held = hold(registry);
    const Item* i = registry ? registry->item(station, device, item) : nullptr;
    if (!i || !i->hasThresholds || !thresholds) {
        error_set("no thresholds");
        return 1;
    }
    *thresholds = new TDM_RefineThresholds(i->thresholds);
    return 0;
}

int TDM_RestoreHistoryItem(TDM_Registry* registry, int station, int device, int item, const char* deviceName)
{
    if (enter("RestoreHistoryItem", args({station, device, item})))
        return 1;
    const auto held = hold(registry);
    const Item* source = registry ? registry->item(station, device, item) : nullptr;
    if (!source)
        return 1;
    // A full copy, so profile, qlf, refinement, statistics and thresholds carry over from the
    // source. It must also be made before the push_back below, which may move the items and leave
    // source dangling.
    Item restore = *source;
    restore.action = kActions[TDM_REFINEACTION_RESTORE];
    restore.isRestore = true;
    // This is the source's own date, even when the source is itself a restore item; the date that
    // one had restored is not passed on.
    restore.restored = source->date;
    restore.date = now();
    restore.deviceName = deviceName ? deviceName : source->deviceName;
    restore.comment = "restore";
    registry->items.push_back(restore);
    return 0;
}

std::vector<std::string> TDM_CallJournal() { return journal().lines(); }
void TDM_ClearCallJournal() { journal().clear(); }
// The names given to the journal have no "TDM_" prefix: "Save", not "TDM_Save". The getters for
// single history items make no journal entry.
void TDM_FailCall(const char* function, int n) { journal().failCall(function, n); }
int TDM_BusyWaits() { return g_busyWaits; }
void TDM_SetPauseHook(const char* function, std::function<void()> hook)
{
    std::lock_guard<std::mutex> lock(g_pauseMutex);
    // An empty function clears the hook, and a new one replaces the old. A hook already copied out
    // by pausePoint() still runs to its end.
    if (hook)
        pauseHooks()[function] = std::move(hook);
    else
        pauseHooks().erase(function);
}
