// The world's folder: devices/<key>.ini (a device: its own model, its drift
// and the configuration it prints in), devices/<key>.<configuration key>.ini
// (the model of one of its configurations), devices/<key>.log (one line per
// print), sheets/<chart key>/<stamp>.sheet (one file per printed sheet;
// stamps sort by time, so the latest is the greatest name),
// sheets/<chart key>/<job key>.job (the stamp of a job's sheet). Files of worlds
// from before configurations lack the configuration lines: such a device
// prints in its own model and its sheets read through it.
#include "Imported/PrintWorld/PrintWorld.h"

#include "Imported/WideFileShared/RegularFile.h"

#include "Imported/ComPanel/ComPanelFiles.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include <cerrno>
#include <cctype>
#include <limits>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <locale.h>
#include <stdlib.h>
#include <charconv>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace printworld {

namespace {

// Numbers of stored and sent texts are read in the C form, whatever locale
// the process runs in (a host program may set any).
double cStrtod(const char* text, char** end)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text, end, c);
}

// A number as printf writes it in the C locale ("%.<precision>f" for fixed,
// "%.<precision>g" for general), whatever locale the process runs in.
std::string cNumber(double v, std::chars_format form, int precision)
{
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, form, precision);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0");
}

std::mutex gFolderLock;
std::string gFolder;

constexpr std::size_t kMaxFile = std::size_t(16) << 20;
// The pages a chart may have (as many as a chart has samples).
constexpr std::int64_t kMaxPage = 100000;
// A device's print log: a line of some fifty bytes a print, so over a
// million prints.
constexpr std::size_t kMaxLog = std::size_t(64) << 20;

std::int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string key(const std::string& text)
{
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text)
        h = (h ^ c) * 1099511628211ull;
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(h));
    return buffer;
}

// Names go into one line of a field: no tabs, no line ends.
std::string field(std::string text)
{
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}

std::vector<std::string> split(const std::string& text, char by)
{
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by))
        out.push_back(part);
    return out;
}

std::string number(double v) { return cNumber(std::isfinite(v) ? v : 0.0, std::chars_format::general, 6); }

// What a number of the world's files may hold: the ranges every reader and
// writer of them keeps. A value outside is damage (or a hostile edit) and
// fails the reading, never prints as a guess.
constexpr double kMaxDrift = 5.0;
constexpr double kMaxAgeHours = 1e6; // over a century
constexpr double kMaxTvi = 50.0;     // at 50 %, in percent
constexpr std::size_t kMaxChannels = 15;
constexpr std::int64_t kMaxSeconds = std::int64_t(1) << 40;

// A number that is the whole text and finite.
std::optional<double> wholeNumber(const std::string& text)
{
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])))
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double v = cStrtod(text.c_str(), &end);
    if (*end != '\0' || errno == ERANGE || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// A whole number of digits only, at most max.
std::optional<std::int64_t> wholeCount(const std::string& text, std::int64_t max)
{
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    if (v > static_cast<unsigned long long>(max))
        return std::nullopt;
    return std::int64_t(v);
}

bool labInRange(const Lab& lab)
{
    return lab.L >= 0.0 && lab.L <= 100.0 && lab.a >= -128.0 && lab.a <= 128.0 && lab.b >= -128.0 && lab.b <= 128.0;
}

// Where a reading is: the file and its line.
struct Place
{
    const std::string& file;
    int line = 0;
    [[noreturn]] void fail(const std::string& what) const
    {
        throw WorldFileError(line > 0 ? file + " line " + std::to_string(line) + ": " + what : file + ": " + what);
    }
};

std::optional<Lab> labFrom(const std::string& text)
{
    const auto parts = split(text, ' ');
    std::vector<double> v;
    for (const auto& p : parts) {
        if (p.empty())
            continue;
        const auto n = wholeNumber(p);
        if (!n)
            return std::nullopt;
        v.push_back(*n);
    }
    if (v.size() != 3)
        return std::nullopt;
    const Lab lab{v[0], v[1], v[2]};
    return labInRange(lab) ? std::optional<Lab>(lab) : std::nullopt;
}

std::string labText(const Lab& lab) { return number(lab.L) + ' ' + number(lab.a) + ' ' + number(lab.b); }

std::string specText(const DeviceSpec& s)
{
    std::string out = "name=" + field(s.name) + "\nprofile=" + field(s.profile) + "\ninks=";
    for (std::size_t i = 0; i < s.inks.size(); ++i)
        out += (i ? ";" : "") + field(s.inks[i]);
    out += "\nsolids=";
    for (std::size_t i = 0; i < s.solids.size(); ++i)
        out += (i ? ";" : "") + labText(s.solids[i]);
    out += "\npaper=" + labText(s.paper) + "\ntvi=";
    for (std::size_t i = 0; i < s.tvi.size(); ++i)
        out += (i ? ";" : "") + number(s.tvi[i]);
    out += "\nseed=" + std::to_string(s.seed) + "\ndrift=" + number(s.drift) + "\nageHours=" + number(s.ageHours)
           + "\nsince=" + std::to_string(s.since) + "\nconfiguration=" + field(s.configuration) + "\n";
    return out;
}

// A device or configuration file as setDevice writes it; anything else
// (damage, a value out of its range, a file cut short) throws, naming the
// file and the line.
DeviceSpec specFrom(const std::string& text, const std::string& file)
{
    DeviceSpec s;
    Place at{file};
    if (text.empty())
        at.fail("the file is empty");
    if (text.find('\0') != std::string::npos)
        at.fail("the file holds binary data");
    static const char* const kKeys[] = {"name", "profile", "inks",     "solids", "paper",        "tvi",
                                        "seed", "drift",   "ageHours", "since",  "configuration"};
    std::map<std::string, int> seen;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        ++at.line;
        if (line.empty())
            continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            at.fail("'" + line.substr(0, 40) + "' is no key=value line");
        const std::string k = line.substr(0, eq), v = line.substr(eq + 1);
        if (std::find(std::begin(kKeys), std::end(kKeys), k) == std::end(kKeys))
            at.fail("unknown key '" + k.substr(0, 40) + "'");
        if (seen.count(k))
            at.fail("'" + k + "' appears a second time");
        seen[k] = at.line;
        const auto list = [&](const char* what) {
            std::vector<std::string> parts = v.empty() ? std::vector<std::string>() : split(v, ';');
            if (parts.size() > kMaxChannels)
                at.fail(std::string("more than 15 ") + what);
            return parts;
        };
        if (k == "name")
            s.name = v;
        else if (k == "profile")
            s.profile = v;
        else if (k == "inks")
            s.inks = list("inks");
        else if (k == "solids")
            for (const auto& part : list("solids")) {
                const auto lab = labFrom(part);
                if (!lab)
                    at.fail("the solid '" + part.substr(0, 40)
                            + "' is not an L from 0 to 100 and a, b from -128 to 128");
                s.solids.push_back(*lab);
            }
        else if (k == "paper") {
            const auto lab = labFrom(v);
            if (!lab)
                at.fail("the paper '" + v.substr(0, 40) + "' is not an L from 0 to 100 and a, b from -128 to 128");
            s.paper = *lab;
        } else if (k == "tvi")
            for (const auto& part : list("tone value increases")) {
                const auto n = wholeNumber(part);
                if (!n || *n < 0.0 || *n > kMaxTvi)
                    at.fail("the tone value increase '" + part.substr(0, 40) + "' is not a number from 0 to 50");
                s.tvi.push_back(*n);
            }
        else if (k == "seed") {
            const auto n = wholeCount(v, 0xFFFFFFFFll);
            if (!n)
                at.fail("the seed '" + v.substr(0, 40) + "' is not a whole number from 0 to 4294967295");
            s.seed = std::uint32_t(*n);
        } else if (k == "drift") {
            const auto n = wholeNumber(v);
            if (!n || *n < 0.0 || *n > kMaxDrift)
                at.fail("the drift '" + v.substr(0, 40) + "' is not a number from 0 to 5");
            s.drift = *n;
        } else if (k == "ageHours") {
            const auto n = wholeNumber(v);
            if (!n || *n < 0.0 || *n > kMaxAgeHours)
                at.fail("the age '" + v.substr(0, 40) + "' is not a number of hours from 0 to 1000000");
            s.ageHours = *n;
        } else if (k == "since") {
            const auto n = wholeCount(v, kMaxSeconds);
            if (!n)
                at.fail("the start '" + v.substr(0, 40) + "' is not a time in seconds");
            s.since = *n;
        } else if (k == "configuration")
            s.configuration = v;
    }
    // Every key but the configuration (worlds from before configurations
    // lack it) is written every time.
    at.line = 0;
    for (const char* k : kKeys)
        if (std::string(k) != "configuration" && !seen.count(k))
            at.fail(std::string("the file lacks its '") + k + "' line");
    return s;
}

// The same ranges for a device about to be kept: the world never writes a
// file it would refuse to read.
std::string specProblem(const DeviceSpec& s)
{
    if (s.inks.size() > kMaxChannels || s.solids.size() > kMaxChannels || s.tvi.size() > kMaxChannels)
        return "more than 15 channels";
    if (!labInRange(s.paper))
        return "the paper is not an L from 0 to 100 and a, b from -128 to 128";
    for (const Lab& solid : s.solids)
        if (!labInRange(solid))
            return "a solid is not an L from 0 to 100 and a, b from -128 to 128";
    for (double t : s.tvi)
        if (!(t >= 0.0 && t <= kMaxTvi))
            return "a tone value increase is not a number from 0 to 50";
    if (!(s.drift >= 0.0 && s.drift <= kMaxDrift))
        return "the drift is not a number from 0 to 5";
    if (!(s.ageHours >= 0.0 && s.ageHours <= kMaxAgeHours))
        return "the age is not a number of hours from 0 to 1000000";
    if (s.since < 0 || s.since > kMaxSeconds)
        return "the start is not a time in seconds";
    return std::string();
}

// What a configuration decides of a device: how it prints, not how it drifts.
void takeModel(const DeviceSpec& from, DeviceSpec& to)
{
    to.profile = from.profile;
    to.inks = from.inks;
    to.solids = from.solids;
    to.paper = from.paper;
    to.tvi = from.tvi;
}

std::string sheetText(const PrintedSheet& s)
{
    std::string out = "#printworld sheet 1\nchart\t" + field(s.chart) + "\ndevice\t" + field(s.device) + "\ntime\t"
                      + std::to_string(s.timeMs) + "\nprint\t" + std::to_string(s.printNumber);
    // A sheet of the device's own model is written as before configurations.
    if (!s.configuration.empty())
        out += "\nconfiguration\t" + field(s.configuration);
    if (!s.job.empty())
        out += "\njob\t" + field(s.job);
    // A sheet of the whole chart is written as before pages printed alone.
    if (s.page > 0)
        out += "\npage\t" + std::to_string(s.page);
    out += "\ninks";
    for (const auto& ink : s.inks)
        out += "\t" + field(ink);
    out += "\n";
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        out += "patch\t" + field(s.samples[i]);
        for (double v : s.values[i])
            out += "\t" + number(v);
        out += "\n";
    }
    return out;
}

// A sheet file as print writes it; damage or a value out of its range
// throws, naming the file and the line.
PrintedSheet sheetFrom(const std::string& text, const std::string& file)
{
    PrintedSheet s;
    Place at{file};
    std::istringstream in(text);
    std::string line;
    ++at.line;
    if (!std::getline(in, line) || line != "#printworld sheet 1")
        at.fail("not a sheet of the print world");
    bool hasChart = false, hasDevice = false;
    std::map<std::string, int> seen;
    std::map<std::string, int> patchLines;
    std::vector<int> valueLines;
    while (std::getline(in, line)) {
        ++at.line;
        std::vector<std::string> parts = split(line, '\t');
        if (parts.empty())
            continue;
        const std::string& k = parts[0];
        // A second line of an entry (or of a sample) would be read over
        // the first without a word: the world writes each once.
        if (k != "patch" && !seen.emplace(k, at.line).second)
            at.fail("'" + k.substr(0, 40) + "' appears a second time");
        const auto one = [&]() -> const std::string& {
            if (parts.size() != 2)
                at.fail("'" + k.substr(0, 40) + "' needs one value");
            return parts[1];
        };
        const auto count = [&](const char* what) {
            const auto n = wholeCount(one(), std::numeric_limits<std::int64_t>::max() / 2);
            if (!n)
                at.fail(std::string("the ") + what + " '" + parts[1].substr(0, 40) + "' is not a whole number");
            return *n;
        };
        if (k == "chart") {
            s.chart = one();
            hasChart = true;
        } else if (k == "device") {
            s.device = one();
            hasDevice = true;
        } else if (k == "time")
            s.timeMs = count("time");
        else if (k == "configuration")
            s.configuration = one();
        else if (k == "job")
            s.job = one();
        else if (k == "print")
            s.printNumber = count("print number");
        else if (k == "page") {
            const auto n = wholeCount(one(), kMaxPage);
            if (!n || *n < 1)
                at.fail("the page '" + parts[1].substr(0, 40) + "' is not a whole number from 1 to 100000");
            s.page = int(*n);
        } else if (k == "inks") {
            if (parts.size() - 1 > kMaxChannels)
                at.fail("more than 15 inks");
            s.inks.assign(parts.begin() + 1, parts.end());
        } else if (k == "patch" && parts.size() > 1) {
            if (parts.size() - 2 > kMaxChannels)
                at.fail("more than 15 ink values");
            if (!patchLines.emplace(parts[1], at.line).second)
                at.fail("the patch '" + parts[1].substr(0, 40) + "' appears a second time");
            s.samples.push_back(parts[1]);
            valueLines.push_back(at.line);
            std::vector<double> values;
            for (std::size_t i = 2; i < parts.size(); ++i) {
                const auto n = wholeNumber(parts[i]);
                if (!n || *n < 0.0 || *n > 100.0)
                    at.fail("the ink value '" + parts[i].substr(0, 40) + "' is not a percentage from 0 to 100");
                values.push_back(*n);
            }
            s.values.push_back(std::move(values));
        } else {
            at.fail("unknown entry '" + k.substr(0, 40) + "'");
        }
    }
    // A sheet that names its inks holds one value per ink in every patch
    // (the inks line may follow the patches in a file edited by hand).
    if (!s.inks.empty())
        for (std::size_t i = 0; i < s.values.size(); ++i)
            if (s.values[i].size() != s.inks.size()) {
                at.line = valueLines[i];
                at.fail("the patch '" + s.samples[i].substr(0, 40) + "' has " + std::to_string(s.values[i].size())
                        + " ink values, not " + std::to_string(s.inks.size()));
            }
    at.line = 0;
    if (!hasChart || !hasDevice)
        at.fail("the sheet does not name its chart and its device");
    return s;
}

// The same shape for a sheet about to be recorded: the world never writes a
// sheet it would refuse to read.
std::string sheetProblem(const PrintedSheet& s)
{
    if (s.values.size() != s.samples.size())
        return std::to_string(s.samples.size()) + " samples with " + std::to_string(s.values.size())
               + " lists of ink values";
    if (s.inks.size() > kMaxChannels)
        return "more than 15 inks";
    if (s.page < 0 || s.page > kMaxPage)
        return "the page " + std::to_string(s.page) + " is not a whole number from 0 to 100000";
    std::set<std::string> names;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const std::string name = field(s.samples[i]);
        if (s.values[i].size() > kMaxChannels)
            return "more than 15 ink values";
        if (!s.inks.empty() && s.values[i].size() != s.inks.size())
            return "the patch '" + name.substr(0, 40) + "' has " + std::to_string(s.values[i].size())
                   + " ink values, not " + std::to_string(s.inks.size());
        if (!names.insert(name).second)
            return "the patch '" + name.substr(0, 40) + "' appears a second time";
    }
    return std::string();
}

std::atomic<unsigned> gCounter{0};

} // namespace

std::string folder()
{
    {
        std::lock_guard<std::mutex> guard(gFolderLock);
        if (!gFolder.empty())
            return gFolder;
    }
    if (const char* set = std::getenv("ZQ_PRINT_WORLD"); set && *set)
        return set;
    const char* tmp = std::getenv("TMPDIR");
    return (fs::path(tmp && *tmp ? tmp : "/tmp") / ("zq-print-world-" + std::to_string(::getuid()))).string();
}

void setFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> guard(gFolderLock);
    gFolder = folder;
}

bool isSetUp()
{
    {
        std::lock_guard<std::mutex> guard(gFolderLock);
        if (!gFolder.empty())
            return true;
    }
    const char* set = std::getenv("ZQ_PRINT_WORLD");
    return set && *set;
}

Lab blankPaper() { return Lab{95.0, 0.0, -2.0}; }

Lab instrumentNoise(const std::string& what, const std::string& sample)
{
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : what + '\n' + sample)
        h = (h ^ c) * 1099511628211ull;
    auto unit = [&h](int k) {
        std::uint64_t x = h + std::uint64_t(k) * 0x9E3779B97F4A7C15ull;
        x ^= x >> 31;
        x *= 0xbf58476d1ce4e5b9ull;
        x ^= x >> 29;
        return double(x >> 11) / double(1ull << 53) * 2.0 - 1.0;
    };
    return Lab{0.2 * unit(1), 0.15 * unit(2), 0.15 * unit(3)};
}

World::World(std::string folder) : m_folder(std::move(folder)) {}

std::string World::deviceFile(const std::string& name) const
{
    return (fs::path(m_folder) / "devices" / (key(name) + ".ini")).string();
}

std::string World::configurationFile(const std::string& name, const std::string& configuration) const
{
    return (fs::path(m_folder) / "devices" / (key(name) + "." + key(configuration) + ".ini")).string();
}

bool World::setDevice(DeviceSpec spec, std::string* error)
{
    std::string reason;
    std::error_code ec;
    fs::create_directories(fs::path(m_folder) / "devices", ec);
    if (spec.since == 0)
        spec.since = nowMs() / 1000;
    if (const std::string problem = specProblem(spec); !problem.empty()) {
        if (error)
            *error = "the device '" + spec.name + "' cannot be kept: " + problem;
        return false;
    }
    DeviceSpec kept = spec;
    if (!spec.configuration.empty()) {
        // The configuration's model first: the device never names a
        // configuration the world cannot read.
        if (!companel::writeFileAtomically(configurationFile(spec.name, spec.configuration), specText(spec), reason)) {
            if (error)
                *error = reason;
            return false;
        }
        const std::string file = deviceFile(spec.name);
        std::string unread;
        const auto own = companel::readRegularFile(file, kMaxFile, unread);
        try {
            takeModel(own ? specFrom(*own, file) : DeviceSpec(), kept);
        } catch (const WorldFileError& e) {
            if (error)
                *error = e.what();
            return false;
        }
    }
    if (!companel::writeFileAtomically(deviceFile(spec.name), specText(kept), reason)) {
        if (error)
            *error = reason;
        return false;
    }
    return true;
}

bool World::hasDevice(const std::string& name) const
{
    std::error_code ec;
    return fs::is_regular_file(deviceFile(name), ec);
}

bool World::hasConfiguration(const std::string& name, const std::string& configuration) const
{
    std::error_code ec;
    return !configuration.empty() && fs::is_regular_file(configurationFile(name, configuration), ec);
}

bool World::useConfiguration(const std::string& name, const std::string& configuration, std::string* error)
{
    if (!configuration.empty() && !hasConfiguration(name, configuration)) {
        if (error)
            *error = "the device '" + name + "' has no configuration '" + configuration + "'";
        return false;
    }
    DeviceSpec spec;
    try {
        spec = storedDevice(name);
    } catch (const WorldFileError& e) {
        if (error)
            *error = e.what();
        return false;
    }
    if (spec.configuration == configuration)
        return true;
    spec.configuration = configuration;
    std::string reason;
    if (!companel::writeFileAtomically(deviceFile(name), specText(spec), reason)) {
        if (error)
            *error = reason;
        return false;
    }
    return true;
}

DeviceSpec World::device(const std::string& name)
{
    DeviceSpec spec = storedDevice(name);
    const std::string configuration = spec.configuration;
    return inConfiguration(std::move(spec), configuration);
}

DeviceSpec World::device(const std::string& name, const std::string& configuration)
{
    return inConfiguration(storedDevice(name), configuration);
}

DeviceSpec World::inConfiguration(DeviceSpec spec, const std::string& configuration) const
{
    spec.configuration.clear();
    if (configuration.empty())
        return spec;
    const std::optional<DeviceSpec> model = readSpec(configurationFile(spec.name, configuration));
    if (!model)
        return spec;
    takeModel(*model, spec);
    spec.configuration = configuration;
    return spec;
}

std::optional<DeviceSpec> World::readSpec(const std::string& file) const
{
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec)))
        return std::nullopt;
    std::string error;
    auto text = companel::readRegularFile(file, kMaxFile, error);
    if (!text)
        throw WorldFileError(file + ": " + error);
    auto& [parsedText, parsed] = m_parsed[file];
    if (parsedText != *text || parsedText.empty()) {
        // Kept only once parsed: a damaged file throws every time it is read.
        parsed = specFrom(*text, file);
        parsedText = std::move(*text);
    }
    return parsed;
}

DeviceSpec World::storedDevice(const std::string& name)
{
    // A device never set is made; a file there that cannot be read as one
    // is damage, never a reason to start the device afresh.
    if (std::optional<DeviceSpec> kept = readSpec(deviceFile(name))) {
        kept->name = name;
        return std::move(*kept);
    }
    DeviceSpec spec;
    spec.name = name;
    spec.seed = std::uint32_t(std::strtoull(key(name).substr(0, 8).c_str(), nullptr, 16));
    spec.drift = 1.0;
    setDevice(spec);
    return spec;
}

bool World::age(const std::string& name, double hours, std::string* error)
{
    try {
        DeviceSpec spec = device(name);
        spec.ageHours += hours;
        return setDevice(spec, error);
    } catch (const WorldFileError& e) {
        if (error)
            *error = e.what();
        return false;
    }
}

std::int64_t countLogLines(const std::string& log)
{
    // One line a record. Read in blocks, so a damaged line costs no more
    // memory than a short one; what no log can be (a pipe, a device, a
    // file of more lines than a device prints) is refused with its name.
    WideFile::RegularFileRead opened = WideFile::RegularFileRead::Failed;
    std::string why;
    const int fd = WideFile::OpenRegularFile(log, kMaxLog, opened, why);
    switch (opened) {
    case WideFile::RegularFileRead::Ok: break;
    case WideFile::RegularFileRead::Missing:
        if (errno == ENOENT)
            return 0;
        [[fallthrough]];
    case WideFile::RegularFileRead::Failed: throw WorldFileError(log + ": the log cannot be opened: " + why);
    case WideFile::RegularFileRead::NotRegular: throw WorldFileError(log + ": the log is not a regular file");
    case WideFile::RegularFileRead::TooLarge:
        throw WorldFileError(log + ": the log is larger than " + std::to_string(kMaxLog) + " bytes");
    }
    struct Close
    {
        int fd;
        ~Close() { ::close(fd); }
    } close{fd};
    struct stat st
    {};
    if (::fstat(fd, &st) != 0)
        throw WorldFileError(log + ": the log cannot be read: " + std::strerror(errno));
    std::int64_t n = 0;
    bool inLine = false;
    char block[65536];
    for (std::uint64_t left = std::uint64_t(st.st_size); left > 0;) {
        const ssize_t got = ::read(fd, block, std::size_t(std::min<std::uint64_t>(left, sizeof block)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw WorldFileError(log + ": the log cannot be read: " + std::strerror(errno));
        if (got == 0)
            break; // cut short meanwhile: what is there counts
        for (ssize_t i = 0; i < got; ++i)
            if (block[i] == '\n') {
                n += inLine ? 1 : 0;
                inLine = false;
            } else {
                inLine = true;
            }
        left -= std::uint64_t(got);
    }
    return n + (inLine ? 1 : 0);
}

std::int64_t World::prints(const std::string& name) const
{
    return countLogLines((fs::path(m_folder) / "devices" / (key(name) + ".log")).string());
}

double World::ageHours(const DeviceSpec& spec) const
{
    const double lived = spec.since > 0 ? double(nowMs() / 1000 - spec.since) / 3600.0 : 0.0;
    return std::max(lived, 0.0) + spec.ageHours;
}

const PrintingModel& World::model(const DeviceSpec& spec)
{
    const std::string text = specText(spec);
    auto found = m_models.find(text);
    if (found == m_models.end())
        found = m_models.emplace(text, std::make_shared<PrintingModel>(spec)).first;
    return *found->second;
}

std::optional<PrintedSheet> World::print(PrintedSheet sheet, std::string* error)
{
    const auto failed = [error](const std::string& reason) {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    if (const std::string problem = sheetProblem(sheet); !problem.empty())
        return failed("the sheet of '" + sheet.chart + "' cannot be kept: " + problem);
    std::error_code ec;
    fs::create_directories(fs::path(m_folder) / "devices", ec);
    // The print number is the count of the device's prints so far: counting
    // and appending this print's line must be one step for every printer of
    // the world, in this process or another, or two sheets get one number.
    const std::string lockFile = (fs::path(m_folder) / "devices" / (key(sheet.device) + ".lock")).string();
    const int lock = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0)
        return failed("the print log of '" + sheet.device + "' could not be locked");
    struct Unlock
    {
        int fd;
        ~Unlock() { ::close(fd); } // closing lets the lock go
    } unlock{lock};
    int locked;
    do
        locked = ::flock(lock, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0)
        return failed("the print log of '" + sheet.device + "' could not be locked");
    // Under the lock, so that two askers of one job print one sheet.
    const fs::path folder = fs::path(m_folder) / "sheets" / key(sheet.chart);
    const fs::path jobFile = folder / (key(sheet.job) + ".job");
    if (!sheet.job.empty())
        if (std::optional<PrintedSheet> done = jobSheet(jobFile.string(), sheet.chart, field(sheet.job)))
            return done;
    DeviceSpec spec;
    try {
        spec = device(sheet.device);
    } catch (const WorldFileError& e) {
        return failed(e.what());
    }
    const PrintingModel& m = model(spec);
    const double age = ageHours(spec);
    std::int64_t count = 0;
    try {
        count = prints(sheet.device);
    } catch (const WorldFileError& e) {
        return failed(e.what());
    }
    sheet.configuration = spec.configuration;
    for (auto& values : sheet.values)
        values = m.laidDown(values, age, count);
    sheet.timeMs = nowMs();
    sheet.printNumber = count;
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%015lld-%08d-%06u", static_cast<long long>(sheet.timeMs), int(::getpid()),
                  gCounter++ % 1000000u);
    sheet.stamp = stamp;
    // The print's line goes into the log, on disk, before its sheet: a print
    // cut short between the two then leaves a number without a sheet, never
    // a sheet whose number the next print counts again. One short line
    // appended in one write: concurrent printers never interleave within a
    // line.
    const std::string line = sheet.stamp + "\t" + key(sheet.chart) + "\n";
    const std::string log = (fs::path(m_folder) / "devices" / (key(sheet.device) + ".log")).string();
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    struct stat before
    {};
    const bool sized = fd >= 0 && ::fstat(fd, &before) == 0 && S_ISREG(before.st_mode);
    const auto takeBack = [&] {
        // A print that did not happen gives its number back.
        if (sized && ::ftruncate(fd, before.st_size) == 0)
            ::fdatasync(fd);
        if (fd >= 0)
            ::close(fd);
    };
    if (!sized || ::write(fd, line.data(), line.size()) != ssize_t(line.size()) || ::fdatasync(fd) != 0) {
        takeBack();
        return failed("the print log of '" + sheet.device + "' could not be written");
    }
    fs::create_directories(folder, ec);
    std::string reason;
    // The job's note names its sheet before the sheet is there: a print cut
    // short between the two leaves a note of a sheet that is not, and the
    // job's next ask prints it.
    if (!sheet.job.empty() && !companel::writeFileAtomically(jobFile, sheet.stamp + "\n", reason)) {
        takeBack();
        return failed(reason);
    }
    if (!companel::writeFileAtomically(folder / (sheet.stamp + ".sheet"), sheetText(sheet), reason)) {
        takeBack();
        return failed(reason);
    }
    ::close(fd);
    return sheet;
}

std::optional<PrintedSheet> World::jobSheet(const std::string& jobFile, const std::string& chart,
                                            const std::string& job) const
{
    // Only the job's own sheet is read, found through its note; a note or
    // sheet that cannot be read is passed by, and the job prints anew.
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(jobFile, ec)))
        return std::nullopt;
    std::string error;
    const auto note = companel::readRegularFile(jobFile, 256, error);
    if (!note)
        return std::nullopt;
    const std::string stamp = note->substr(0, note->find('\n'));
    if (stamp.empty() || stamp.find_first_not_of("0123456789-") != std::string::npos)
        return std::nullopt;
    const fs::path file = fs::path(jobFile).parent_path() / (stamp + ".sheet");
    const auto text = companel::readRegularFile(file, kMaxFile, error);
    if (!text)
        return std::nullopt;
    try {
        PrintedSheet done = sheetFrom(*text, file.string());
        if (done.chart != chart || done.job != job)
            return std::nullopt;
        done.stamp = stamp;
        return done;
    } catch (const WorldFileError&) {
        return std::nullopt;
    }
}

namespace {

// The sheet files of a chart's folder, oldest first (their names begin with
// the print's time).
std::vector<std::string> sheetNames(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".sheet")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// The sheet in a chart's folder under the name, or none when it is another
// chart's of the same key; a sheet that cannot be read fails with its name.
std::optional<PrintedSheet> World::sheetOf(const std::string& chart, const std::string& name) const
{
    const std::string file = (fs::path(m_folder) / "sheets" / key(chart) / name).string();
    std::string error;
    const auto text = companel::readRegularFile(file, kMaxFile, error);
    if (!text)
        throw WorldFileError(file + ": " + error);
    PrintedSheet sheet = sheetFrom(*text, file);
    if (sheet.chart != chart)
        return std::nullopt;
    sheet.stamp = fs::path(name).stem().string();
    return sheet;
}

std::vector<PrintedSheet> World::sheets(const std::string& chart) const
{
    std::vector<PrintedSheet> out;
    for (const auto& name : sheetNames(fs::path(m_folder) / "sheets" / key(chart)))
        if (auto sheet = sheetOf(chart, name))
            out.push_back(std::move(*sheet));
    return out;
}

std::optional<PrintedSheet> World::latestSheet(const std::string& chart) const
{
    // Newest first, so that a reading reads one sheet however often the
    // chart was printed, and an older damaged sheet never stops it. The
    // latest sheet damaged fails the reading with its name: an older print
    // or paper would be a guess.
    const std::vector<std::string> names = sheetNames(fs::path(m_folder) / "sheets" / key(chart));
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        if (auto sheet = sheetOf(chart, *name))
            return sheet;
    return std::nullopt;
}

Lab World::measure(const PrintedSheet& sheet, const std::string& sample)
{
    const PrintingModel& m = model(device(sheet.device, sheet.configuration));
    const auto found = std::find(sheet.samples.begin(), sheet.samples.end(), sample);
    Lab lab =
        found == sheet.samples.end() ? m.paper() : m.colour(sheet.values[std::size_t(found - sheet.samples.begin())]);
    const Lab n = instrumentNoise(sheet.device + '\n' + std::to_string(sheet.printNumber), sample);
    return Lab{lab.L + n.L, lab.a + n.a, lab.b + n.b};
}

Lab World::predict(const std::string& name, const std::vector<double>& percent)
{
    const DeviceSpec spec = device(name);
    const PrintingModel& m = model(spec);
    return m.colour(m.laidDown(percent, ageHours(spec), prints(name)));
}

} // namespace printworld
