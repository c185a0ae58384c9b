#include "Peers/ProofServer/WorldDevices.h"

#include "Peers/ProofServer/ProofServer.h"

#include "Imported/PrintWorld/PrintWorld.h"
#include "Imported/PrintWorld/PrintingModel.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace proofsim {

namespace {

bool fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

// A number that is the whole text, within [low, high].
bool readNumber(const std::string& text, double low, double high, double& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !(v >= low && v <= high))
        return false;
    out = v;
    return true;
}

} // namespace

bool setWorldDevice(const std::string& argument, const std::filesystem::path& profiles, std::string* error)
{
    const auto eq = argument.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == argument.size())
        return fail(error, "'" + argument + "' is not <printer>=<profile.icc>[,<drift>]");
    printworld::World world;
    printworld::DeviceSpec spec = world.device(argument.substr(0, eq));
    std::string profile = argument.substr(eq + 1);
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
    spec.profile = file.string();
    std::string reason;
    if (!world.setDevice(spec, &reason))
        return fail(error, "the print world cannot keep '" + spec.name + "': " + reason);
    return true;
}

bool setWorldSolid(const std::string& argument, std::string* error)
{
    const std::string form = "'" + argument + "' is not <printer>=<channel>,<L> <a> <b>";
    const auto eq = argument.find('=');
    if (eq == std::string::npos || eq == 0)
        return fail(error, form);
    const std::string rest = argument.substr(eq + 1);
    const auto comma = rest.find(',');
    double channel = 0.0;
    if (comma == std::string::npos || !readNumber(rest.substr(0, comma), 1.0, 15.0, channel)
        || channel != std::floor(channel))
        return fail(error, form);
    std::istringstream in(rest.substr(comma + 1));
    std::string parts[3], extra;
    if (!(in >> parts[0] >> parts[1] >> parts[2]) || (in >> extra))
        return fail(error, form);
    printworld::Lab lab;
    if (!readNumber(parts[0], 0.0, 100.0, lab.L) || !readNumber(parts[1], -128.0, 128.0, lab.a)
        || !readNumber(parts[2], -128.0, 128.0, lab.b))
        return fail(error, "the solid of '" + argument + "' is not an L from 0 to 100 and a, b from -128 to 128");
    printworld::World world;
    printworld::DeviceSpec spec = world.device(argument.substr(0, eq));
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

bool loadWorldDevices(const std::filesystem::path& list, const std::filesystem::path& profiles, ServerConfig& config,
                      std::string* error)
{
    std::ifstream in(list);
    if (!in)
        return fail(error, "cannot read the device list " + list.string());
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        const auto space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
        const std::string where = list.filename().string() + " line " + std::to_string(number) + ": ";
        if (key == "tone-drift") {
            if (!readNumber(value, 0.0, 0.5, config.toneDrift))
                return fail(error, where + "the tone drift is not a number from 0 to 0.5");
        } else if (key == "device") {
            std::string reason;
            if (!setWorldDevice(value, profiles, &reason))
                return fail(error, where + reason);
        } else if (key == "solid") {
            std::string reason;
            if (!setWorldSolid(value, &reason))
                return fail(error, where + reason);
        } else {
            return fail(error, where + "unknown entry '" + key + "'");
        }
    }
    return true;
}

} // namespace proofsim
