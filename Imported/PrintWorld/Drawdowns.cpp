/*
 * Makes, keeps and measures drawdowns, each stored as a small key=value file named by a hash of
 * its name, with a log beside it that counts its readings. Measuring first gets the kept drawdown,
 * making it if there is none, then takes the number of log lines as the reading's number and adds
 * noise seeded by it. What is random here comes from hashing names and numbers, so the same name
 * gives the same variation in any process. The files are the only state, and nothing is cached
 * between calls.
 */
#include "Imported/PrintWorld/Drawdowns.h"

#include "Imported/ComPanel/ComPanelFiles.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fcntl.h>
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
    // Even the largest double, with its sign, 309 digits, the point and the six decimals used
    // here, takes 317 characters.
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, form, precision);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0");
}

constexpr std::size_t kMaxFile = std::size_t(1) << 16;

// Folds in one byte at a time, wrapping at 64 bits. File names and the printing variation both
// come from this value, so changing it would lose sight of the drawdowns already kept.
std::uint64_t hashOf(const std::string& text)
{
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

// A repeatable number in [-1, 1) per seed and index.
double unit(std::uint64_t seed, int index)
{
    std::uint64_t x = seed + std::uint64_t(index) * 0x9E3779B97F4A7C15ull;
    x ^= x >> 31;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 29;
    // The top 53 bits fit a double exactly; dividing by 2^53 gives a number from 0 to below 1,
    // which is then stretched to run from -1 to below 1.
    return double(x >> 11) / double(1ull << 53) * 2.0 - 1.0;
}

fs::path fileOf(const World& world, const std::string& name, const char* suffix)
{
    // Sixteen hexadecimal digits and the terminator.
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(hashOf(name)));
    return fs::path(world.path()) / "drawdowns" / (std::string(buffer) + suffix);
}

std::string number(double v) { return cNumber(std::isfinite(v) ? v : 0.0, std::chars_format::fixed, 6); }

std::string oneLine(std::string text)
{
    // A line end inside a name would break its name= line in two, and the second half would not
    // read back as a key=value line.
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

} // namespace

// Draws a direction and a distance separately: the vector is divided by its length and then
// scaled. A direction of (0.6, 0, 0.8) with a size of 2.5 gives the offset (1.5, 0, 2.0), which is
// exactly 2.5 long.
Lab drawdownVariation(const std::string& name)
{
    const std::uint64_t seed = hashOf("drawdown\n" + name);
    // A direction on the sphere, weighted towards lightness and chroma,
    // which a film a little thicker or thinner than the maker's moves most.
    double d[3] = {unit(seed, 1) * 1.2, unit(seed, 2), unit(seed, 3)};
    double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // A vector this short has no usable direction and would divide by almost nothing, so pure
    // lightness stands in for it.
    if (length < 1e-6)
        d[0] = 1.0, d[1] = d[2] = 0.0, length = 1.0;
    const double size = 2.0 + unit(seed, 4); // 1 to 3
    return Lab{d[0] / length * size, d[1] / length * size, d[2] / length * size};
}

// An empty result has two meanings, and only error tells them apart: it is left alone when there
// is no such drawdown, and set when the file is damaged. The function drawdown relies on this to
// decide whether it may make a new one.
std::optional<Drawdown> findDrawdown(const World& world, const std::string& name, std::string* error)
{
    const std::string file = fileOf(world, name, ".ini").string();
    std::error_code ec;
    // Looks at the entry itself without following a link, so a link whose target is gone is not
    // mistaken for a drawdown never made.
    if (!fs::exists(fs::symlink_status(file, ec)))
        return std::nullopt;
    const auto damaged = [&](int line, const std::string& what) {
        if (error)
            *error = line > 0 ? file + " line " + std::to_string(line) + ": " + what : file + ": " + what;
        return std::nullopt;
    };
    std::string reason;
    const std::optional<std::string> text = companel::readRegularFile(file, kMaxFile, reason);
    if (!text)
        return damaged(0, reason);
    if (text->find('\0') != std::string::npos)
        return damaged(0, "the file holds binary data");
    Drawdown found;
    bool hasName = false, hasColour = false, hasMade = false;
    std::istringstream in(*text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty())
            continue;
        // Splits at the first equals sign, so a name may contain others: "name=A=B" gives the
        // value "A=B".
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            return damaged(number, "'" + line.substr(0, 40) + "' is no key=value line");
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        const bool again = (key == "name" && hasName) || (key == "lab" && hasColour) || (key == "made" && hasMade);
        if (again)
            return damaged(number, "'" + key + "' appears a second time");
        if (key == "name") {
            found.name = value;
            hasName = true;
        } else if (key == "lab") {
            std::istringstream values(value);
            std::string parts[3], extra;
            double v[3] = {};
            // Exactly three values: the read of a fourth must fail.
            bool ok = bool(values >> parts[0] >> parts[1] >> parts[2]) && !(values >> extra);
            for (int i = 0; ok && i < 3; ++i) {
                char* end = nullptr;
                // strtod sets errno on a range error but never clears it, so an old ERANGE would
                // otherwise condemn a good number.
                errno = 0;
                v[i] = cStrtod(parts[i].c_str(), &end);
                ok = *end == '\0' && errno != ERANGE && std::isfinite(v[i]);
            }
            ok = ok && v[0] >= 0.0 && v[0] <= 100.0 && v[1] >= -128.0 && v[1] <= 128.0 && v[2] >= -128.0
                 && v[2] <= 128.0;
            if (!ok)
                return damaged(number, "the colour '" + value.substr(0, 40)
                                           + "' is not an L from 0 to 100 and a, b from -128 to 128");
            found.colour = Lab{v[0], v[1], v[2]};
            hasColour = true;
        } else if (key == "made") {
            // Eighteen digits stay below the largest 64-bit value, about 9.2 times 10^18, so the
            // conversion cannot overflow.
            if (value.empty() || value.size() > 18 || value.find_first_not_of("0123456789") != std::string::npos)
                return damaged(number, "the time made '" + value.substr(0, 40) + "' is not a time in milliseconds");
            found.madeMs = std::strtoll(value.c_str(), nullptr, 10);
            hasMade = true;
        } else {
            return damaged(number, "unknown key '" + key.substr(0, 40) + "'");
        }
    }
    if (!hasName || !hasColour || !hasMade)
        return damaged(0, "the file lacks its name, lab or made line");
    // Another name of the same key is another drawdown.
    if (found.name != oneLine(name))
        return std::nullopt;
    return found;
}

// Looks for a kept drawdown first and ignores the stated colour when it finds one. Only when there
// is neither a drawdown nor damage does it make one and write it to its file.
std::optional<Drawdown> drawdown(World& world, const std::string& name, const Lab& stated, std::string* error)
{
    std::string damage;
    if (std::optional<Drawdown> kept = findDrawdown(world, name, &damage))
        return kept;
    // A damaged drawdown is not made again: the sample stays as made, and
    // the reading fails until the file is mended.
    if (!damage.empty()) {
        if (error)
            *error = damage;
        return std::nullopt;
    }
    // Checked before anything is written, since clamp lets a NaN through and number would store it
    // as 0.
    if (name.empty() || !std::isfinite(stated.L) || !std::isfinite(stated.a) || !std::isfinite(stated.b)) {
        if (error)
            *error = "a drawdown needs a name and a colour";
        return std::nullopt;
    }
    Drawdown made;
    made.name = oneLine(name);
    const Lab off = drawdownVariation(made.name);
    // Keeps the colour inside the ranges findDrawdown accepts, so the file can be read back. A
    // stated L of 99.5 with an offset of 1.2 becomes 100.
    made.colour = Lab{std::clamp(stated.L + off.L, 0.0, 100.0), std::clamp(stated.a + off.a, -128.0, 127.0),
                      std::clamp(stated.b + off.b, -128.0, 127.0)};
    made.madeMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::error_code ec;
    fs::create_directories(fs::path(world.path()) / "drawdowns", ec);
    const std::string text = "name=" + made.name + "\nlab=" + number(made.colour.L) + ' ' + number(made.colour.a) + ' '
                             + number(made.colour.b) + "\nmade=" + std::to_string(made.madeMs) + "\n";
    std::string reason;
    if (!companel::writeFileAtomically(fileOf(world, made.name, ".ini"), text, reason)) {
        if (error)
            *error = reason;
        return std::nullopt;
    }
    // Two processes making the same drawdown at once: the one kept wins.
    if (std::optional<Drawdown> kept = findDrawdown(world, made.name, error))
        return kept;
    return made;
}

std::optional<Lab> measureDrawdown(World& world, const std::string& name, const Lab& stated, std::string* error)
{
    const std::optional<Drawdown> sample = drawdown(world, name, stated, error);
    if (!sample)
        return std::nullopt;
    const std::string log = fileOf(world, sample->name, ".log").string();
    std::int64_t reading = 0;
    try {
        // A log that does not exist yet counts as 0 lines, so the first reading is number 0.
        reading = countLogLines(log);
    } catch (const WorldFileError& e) {
        if (error)
            *error = e.what();
        return std::nullopt;
    }
    // The reading's number takes the place of a sample name in the seed, so successive readings
    // differ by up to 0.2 in L and 0.15 in a and b around the kept colour.
    const Lab n = instrumentNoise("drawdown\n" + sample->name, std::to_string(reading));
    // One short line appended in one write, as a device's print log is.
    const std::string line = std::to_string(reading) + "\n";
    // O_APPEND puts the line at the end even if another process has just written one, and
    // O_NONBLOCK keeps the open from waiting when the path is a pipe without a reader.
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd >= 0) {
        if (::write(fd, line.data(), line.size()) != ssize_t(line.size()) && error)
            *error = "the reading log of drawdown '" + sample->name + "' could not be written";
        ::close(fd);
    }
    // The sum is not clamped, so a reading near a limit can pass it: a kept L of 100 may read as
    // 100.1.
    return Lab{sample->colour.L + n.L, sample->colour.a + n.a, sample->colour.b + n.b};
}

} // namespace printworld
