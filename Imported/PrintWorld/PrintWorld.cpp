// The world's folder: devices/<key>.ini (a device: its own model, its drift
// and the configuration it prints in), devices/<key>.<configuration key>.ini
// (the model of one of its configurations), devices/<key>.log (one line per
// print), sheets/<chart key>/<stamp>.sheet (one file per printed sheet;
// stamps sort by time, so the latest is the greatest name). Files of worlds
// from before configurations lack the configuration lines: such a device
// prints in its own model and its sheets read through it.
#include "Imported/PrintWorld/PrintWorld.h"

#include "Imported/ComPanel/ComPanelFiles.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace printworld {

namespace {

std::mutex gFolderLock;
std::string gFolder;

constexpr std::size_t kMaxFile = std::size_t(16) << 20;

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

std::string number(double v)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.6g", std::isfinite(v) ? v : 0.0);
    return buffer;
}

double toNumber(const std::string& text, double fallback = 0.0)
{
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return end != text.c_str() && std::isfinite(v) ? v : fallback;
}

Lab toLab(const std::string& text, Lab fallback)
{
    const auto parts = split(text, ' ');
    std::vector<double> v;
    for (const auto& p : parts)
        if (!p.empty())
            v.push_back(toNumber(p));
    return v.size() == 3 ? Lab{v[0], v[1], v[2]} : fallback;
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

DeviceSpec specFrom(const std::string& text)
{
    DeviceSpec s;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string k = line.substr(0, eq), v = line.substr(eq + 1);
        if (k == "name")
            s.name = v;
        else if (k == "profile")
            s.profile = v;
        else if (k == "inks")
            s.inks = split(v, ';');
        else if (k == "solids")
            for (const auto& part : split(v, ';'))
                s.solids.push_back(toLab(part, Lab{50.0, 0.0, 0.0}));
        else if (k == "paper")
            s.paper = toLab(v, s.paper);
        else if (k == "tvi")
            for (const auto& part : split(v, ';'))
                s.tvi.push_back(toNumber(part, 14.0));
        else if (k == "seed")
            s.seed = std::uint32_t(std::strtoul(v.c_str(), nullptr, 10));
        else if (k == "drift")
            s.drift = toNumber(v);
        else if (k == "ageHours")
            s.ageHours = toNumber(v);
        else if (k == "since")
            s.since = std::int64_t(std::strtoll(v.c_str(), nullptr, 10));
        else if (k == "configuration")
            s.configuration = v;
    }
    return s;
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

std::optional<PrintedSheet> sheetFrom(const std::string& text)
{
    PrintedSheet s;
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != "#printworld sheet 1")
        return std::nullopt;
    while (std::getline(in, line)) {
        std::vector<std::string> parts = split(line, '\t');
        if (parts.empty())
            continue;
        if (parts[0] == "chart" && parts.size() > 1)
            s.chart = parts[1];
        else if (parts[0] == "device" && parts.size() > 1)
            s.device = parts[1];
        else if (parts[0] == "time" && parts.size() > 1)
            s.timeMs = std::strtoll(parts[1].c_str(), nullptr, 10);
        else if (parts[0] == "configuration" && parts.size() > 1)
            s.configuration = parts[1];
        else if (parts[0] == "print" && parts.size() > 1)
            s.printNumber = std::strtoll(parts[1].c_str(), nullptr, 10);
        else if (parts[0] == "inks")
            s.inks.assign(parts.begin() + 1, parts.end());
        else if (parts[0] == "patch" && parts.size() > 1) {
            s.samples.push_back(parts[1]);
            std::vector<double> values;
            for (std::size_t i = 2; i < parts.size(); ++i)
                values.push_back(toNumber(parts[i]));
            s.values.push_back(std::move(values));
        }
    }
    return s;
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
    DeviceSpec kept = spec;
    if (!spec.configuration.empty()) {
        // The configuration's model first: the device never names a
        // configuration the world cannot read.
        if (!companel::writeFileAtomically(configurationFile(spec.name, spec.configuration), specText(spec), reason)) {
            if (error)
                *error = reason;
            return false;
        }
        std::string unread;
        const auto own = companel::readRegularFile(deviceFile(spec.name), kMaxFile, unread);
        takeModel(own ? specFrom(*own) : DeviceSpec(), kept);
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
    DeviceSpec spec = storedDevice(name);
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
    std::string error;
    if (auto text = companel::readRegularFile(configurationFile(spec.name, configuration), kMaxFile, error)) {
        takeModel(specFrom(*text), spec);
        spec.configuration = configuration;
    }
    return spec;
}

DeviceSpec World::storedDevice(const std::string& name)
{
    std::string error;
    if (auto text = companel::readRegularFile(deviceFile(name), kMaxFile, error)) {
        DeviceSpec spec = specFrom(*text);
        spec.name = name;
        return spec;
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
    DeviceSpec spec = device(name);
    spec.ageHours += hours;
    return setDevice(spec, error);
}

std::int64_t World::prints(const std::string& name) const
{
    std::ifstream in((fs::path(m_folder) / "devices" / (key(name) + ".log")).string());
    std::int64_t n = 0;
    std::string line;
    while (std::getline(in, line))
        n += line.empty() ? 0 : 1;
    return n;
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
    const DeviceSpec spec = device(sheet.device);
    const PrintingModel& m = model(spec);
    const double age = ageHours(spec);
    const std::int64_t count = prints(sheet.device);
    sheet.configuration = spec.configuration;
    for (auto& values : sheet.values)
        values = m.laidDown(values, age, count);
    sheet.timeMs = nowMs();
    sheet.printNumber = count;
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%015lld-%08d-%06u", static_cast<long long>(sheet.timeMs), int(::getpid()),
                  gCounter++ % 1000000u);
    sheet.stamp = stamp;
    const fs::path folder = fs::path(m_folder) / "sheets" / key(sheet.chart);
    std::error_code ec;
    fs::create_directories(folder, ec);
    fs::create_directories(fs::path(m_folder) / "devices", ec);
    std::string reason;
    if (!companel::writeFileAtomically(folder / (sheet.stamp + ".sheet"), sheetText(sheet), reason)) {
        if (error)
            *error = reason;
        return std::nullopt;
    }
    // One short line appended in one write: concurrent printers never
    // interleave within a line.
    const std::string line = sheet.stamp + "\t" + key(sheet.chart) + "\n";
    const std::string log = (fs::path(m_folder) / "devices" / (key(sheet.device) + ".log")).string();
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const bool logged = fd >= 0 && ::write(fd, line.data(), line.size()) == ssize_t(line.size());
    if (fd >= 0)
        ::close(fd);
    if (!logged) {
        if (error)
            *error = "the print log of '" + sheet.device + "' could not be written";
        return std::nullopt;
    }
    return sheet;
}

std::vector<PrintedSheet> World::sheets(const std::string& chart) const
{
    std::vector<std::string> names;
    std::error_code ec;
    const fs::path folder = fs::path(m_folder) / "sheets" / key(chart);
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".sheet")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::vector<PrintedSheet> out;
    for (const auto& name : names) {
        std::string error;
        auto text = companel::readRegularFile(folder / name, kMaxFile, error);
        auto sheet = text ? sheetFrom(*text) : std::nullopt;
        if (sheet && sheet->chart == chart) {
            sheet->stamp = fs::path(name).stem().string();
            out.push_back(std::move(*sheet));
        }
    }
    return out;
}

std::optional<PrintedSheet> World::latestSheet(const std::string& chart) const
{
    std::vector<PrintedSheet> all = sheets(chart);
    if (all.empty())
        return std::nullopt;
    return std::move(all.back());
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
