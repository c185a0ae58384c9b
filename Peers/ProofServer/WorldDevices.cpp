/*
 * Turns printer, solid and list entries into settings of the print world. Each setter opens its
 * own World, takes the printer's present spec from it, changes just what the entry names and hands
 * the spec back through World::setDevice, so entries for one printer add up. loadWorldDevices
 * sends its lines through the same setters, checks the profiles of listed devices first and puts
 * the tone drift into the config. Failures come back as false with a text in error, each layer
 * adding where it happened.
 */
#include "Peers/ProofServer/WorldDevices.h"

#include "Peers/ProofServer/ProofServer.h"

#include "Imported/ComPanel/ComPanelFiles.h"
#include "Imported/PrintWorld/PrintWorld.h"
#include "Imported/PrintWorld/PrintingModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <locale.h>
#include <stdlib.h>

namespace proofsim {

namespace {

// Numbers of stored and sent texts are read in the C form, whatever locale
// the process runs in (a host program may set any).
double cStrtod(const char* text, char** end)
{
    // Made once, on the first call, and shared by later calls; it is never freed, as any later
    // call may need it. Under a locale with a decimal comma, plain strtod would read "0.5" as 0
    // and stop at the point.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text, end, c);
}

constexpr std::size_t kMaxListBytes = 1u << 20;
constexpr std::size_t kMaxLineBytes = 4096;

bool fail(std::string* error, const std::string& text)
{
    // Callers may pass null when they want no text. The fixed false lets them write the failure as
    // one return statement.
    if (error)
        *error = text;
    return false;
}

// A number that is the whole text, within [low, high].
bool readNumber(const std::string& text, double low, double high, double& out)
{
    // strtod gives 0 for an empty text and leaves end on the terminator, so without this test it
    // would pass as the number 0.
    if (text.empty())
        return false;
    char* end = nullptr;
    const double v = cStrtod(text.c_str(), &end);
    // The range test is written as a negation so that "nan", which strtod accepts, is refused too:
    // every comparison with it is false. out stays untouched on failure.
    if (*end != '\0' || !(v >= low && v <= high))
        return false;
    out = v;
    return true;
}

} // namespace

namespace {

// Refuses a profile that is missing, no ICC profile (a header of 128 bytes
// with the "acsp" signature and a size it holds), or, when a folder is
// given, outside that folder (links followed).
bool checkProfile(const std::filesystem::path& file, const std::filesystem::path& within, std::string* error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path real = fs::canonical(file, ec);
    if (ec || !fs::is_regular_file(real, ec))
        return fail(error, "the profile '" + file.string() + "' is no file");
    if (!within.empty()) {
        const fs::path folder = fs::canonical(within, ec);
        // Compares whole path components, so /a/profiles2 does not count as inside /a/profiles.
        // The folder must be used up before the first difference. ec has to be tested as well: a
        // folder that cannot be resolved is an empty path, which would match anything.
        const auto [end, at] = std::mismatch(folder.begin(), folder.end(), real.begin(), real.end());
        if (ec || end != folder.end())
            return fail(error,
                        "the profile '" + file.string() + "' is not in the profiles folder '" + within.string() + "'");
    }
    std::ifstream in(real, std::ios::binary);
    unsigned char header[128] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // The size is stored with its high byte first: 00 00 02 0c gives 2 * 256 + 12 = 524. A file
    // longer than its stated size passes, a shorter one does not.
    const auto size = (std::uint64_t(header[0]) << 24) | (std::uint64_t(header[1]) << 16)
                      | (std::uint64_t(header[2]) << 8) | header[3];
    if (in.gcount() != std::streamsize(sizeof header) || std::memcmp(header + 36, "acsp", 4) != 0 || size < 128
        || size > fs::file_size(real, ec))
        return fail(error, "the profile '" + file.string() + "' is no ICC profile");
    return true;
}

bool setDevice(const std::string& argument, const std::filesystem::path& profiles, bool listed, std::string* error)
{
    const auto eq = argument.find('=');
    // The first '=' separates the printer from the rest, so a profile name may hold further ones;
    // both sides must be non-empty.
    if (eq == std::string::npos || eq == 0 || eq + 1 == argument.size())
        return fail(error, "'" + argument + "' is not <printer>=<profile.icc>[,<drift>]");
    printworld::World world;
    printworld::DeviceSpec spec;
    try {
        // Starting from the present spec keeps the printer's solids and, when the argument names
        // no drift, its drift.
        spec = world.device(argument.substr(0, eq));
    } catch (const printworld::WorldFileError& e) {
        // proofsimd looks for the words "print world cannot keep" in this text to exit with 1
        // instead of the usage status 2, so keep them here and below.
        return fail(error, "the print world cannot keep '" + argument.substr(0, eq) + "': " + e.what());
    }
    std::string profile = argument.substr(eq + 1);
    // Whatever follows the last comma is read as the drift: "P=a,b.icc,0.5" gives the profile
    // "a,b.icc" and 0.5.
    if (const auto comma = profile.rfind(','); comma != std::string::npos) {
        double drift = 0.0;
        if (!readNumber(profile.substr(comma + 1), 0.0, 5.0, drift))
            return fail(error, "the drift of '" + argument + "' is not a number from 0 to 5");
        spec.drift = drift;
        profile.resize(comma);
    }
    std::filesystem::path file(profile);
    if (file.is_relative() && !profiles.empty())
        file = profiles / file;
    // A list names the profiles of the folder it is read with.
    if (listed && !checkProfile(file, profiles, error))
        return false;
    spec.profile = file.string();
    std::string reason;
    if (!world.setDevice(spec, &reason))
        return fail(error, "the print world cannot keep '" + spec.name + "': " + reason);
    return true;
}

} // namespace

bool setWorldDevice(const std::string& argument, const std::filesystem::path& profiles, std::string* error)
{
    return setDevice(argument, profiles, false, error);
}

bool setWorldSolid(const std::string& argument, std::string* error)
{
    const std::string form = "'" + argument + "' is not <printer>=<channel>,<L> <a> <b>";
    const auto eq = argument.find('=');
    if (eq == std::string::npos || eq == 0)
        return fail(error, form);
    const std::string rest = argument.substr(eq + 1);
    const auto comma = rest.find(',');
    // Read as a double to share readNumber; the floor test then refuses "2.5".
    double channel = 0.0;
    if (comma == std::string::npos || !readNumber(rest.substr(0, comma), 1.0, 15.0, channel)
        || channel != std::floor(channel))
        return fail(error, form);
    // Split into words first and converted by readNumber, so the stream's locale plays no part; a
    // fourth word is refused.
    std::istringstream in(rest.substr(comma + 1));
    std::string parts[3], extra;
    if (!(in >> parts[0] >> parts[1] >> parts[2]) || (in >> extra))
        return fail(error, form);
    printworld::Lab lab;
    if (!readNumber(parts[0], 0.0, 100.0, lab.L) || !readNumber(parts[1], -128.0, 128.0, lab.a)
        || !readNumber(parts[2], -128.0, 128.0, lab.b))
        return fail(error, "the solid of '" + argument + "' is not an L from 0 to 100 and a, b from -128 to 128");
    printworld::World world;
    printworld::DeviceSpec spec;
    try {
        spec = world.device(argument.substr(0, eq));
    } catch (const printworld::WorldFileError& e) {
        return fail(error, "the print world cannot keep '" + argument.substr(0, eq) + "': " + e.what());
    }
    // Channels count from 1, solids from 0. Channel 4 with one solid stored gives index 3: the
    // loop adds defaults for 1 and 2, the resize makes room for 3. With enough solids stored, just
    // the one entry is replaced.
    const auto index = static_cast<std::size_t>(channel) - 1;
    // Channels before it keep the solid they print without one.
    for (std::size_t k = spec.solids.size(); k < index; ++k)
        spec.solids.push_back(printworld::defaultSolid(k));
    if (spec.solids.size() <= index)
        spec.solids.resize(index + 1);
    spec.solids[index] = lab;
    std::string reason;
    if (!world.setDevice(spec, &reason))
        return fail(error, "the print world cannot keep '" + spec.name + "': " + reason);
    return true;
}

// Lines take effect as they are read: when one fails, the printers and tone drift set by earlier
// lines stay set.
bool loadWorldDevices(const std::filesystem::path& list, const std::filesystem::path& profiles, ServerConfig& config,
                      std::string* error)
{
    // A list is a short file of short lines: it is read whole from a regular
    // file of bounded size, so a device or a pipe named as the list is
    // refused instead of read without end.
    std::string reason;
    const std::optional<std::string> text = companel::readRegularFile(list, kMaxListBytes, reason);
    if (!text)
        return fail(error, "cannot read the device list " + list.string() + ": " + reason);
    std::istringstream in(*text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string where = list.filename().string() + " line " + std::to_string(number) + ": ";
        if (line.size() > kMaxLineBytes)
            return fail(error, where + "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes");
        // Number parsing goes through c_str and would end at a zero byte, ignoring what follows
        // it.
        if (line.find('\0') != std::string::npos)
            return fail(error, where + "the line holds binary data");
        // With CRLF line ends the '\r' would otherwise stay on the last number and make it fail.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        // Splits at the first space alone, so the spaces of a solid's L, a and b stay in the
        // value. Without a space the whole line is the key and the value is empty, which each
        // known entry refuses.
        const auto space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
        if (key == "tone-drift") {
            if (!readNumber(value, 0.0, 0.5, config.toneDrift))
                return fail(error, where + "the tone drift is not a number from 0 to 0.5");
        } else if (key == "device") {
            std::string why;
            if (!setDevice(value, profiles, true, &why))
                return fail(error, where + why);
        } else if (key == "solid") {
            std::string why;
            if (!setWorldSolid(value, &why))
                return fail(error, where + why);
        } else {
            // A line may run to 4096 bytes, so the message quotes at most 40 of the key.
            return fail(error, where + "unknown entry '" + key.substr(0, 40) + "'");
        }
    }
    return true;
}

} // namespace proofsim
