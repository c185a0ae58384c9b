// Reading, typed access and safe rewriting of the wizard settings file.
#include "Imported/HueToolsShared/WizardInitializationSettings.h"

#include "Imported/WideFileShared/RegularFile.h"

#include <cerrno>
#include <cmath>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kMaxFileSize = 1 << 20;

std::string formatDouble(double v)
{
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

// from_chars also reads "nan", "inf" and "infinity": no tolerance is one.
bool parseDouble(const std::string& s, double& out)
{
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool parseInt(const std::string& s, int& out)
{
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parseCount(const std::string& s, int& out)
{
    int v = 0;
    if (!parseInt(s, v) || v < 0)
        return false;
    out = v;
    return true;
}

bool parseBool(std::string s, bool& out)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    if (s == "true" || s == "1" || s == "yes") {
        out = true;
        return true;
    }
    if (s == "false" || s == "0" || s == "no") {
        out = false;
        return true;
    }
    return false;
}

std::string trimmed(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// A switch and a limit, "true,2.5": one comma, nothing after the limit.
bool parsePair(const std::string& s, bool& on, double& limit)
{
    const auto comma = s.find(',');
    return comma != std::string::npos && parseBool(trimmed(s.substr(0, comma)), on)
           && parseDouble(trimmed(s.substr(comma + 1)), limit);
}

enum class Kind {
    Integer,
    Count,
    Real,
    Switch,
    Pair
};

struct TypedKey
{
    const char* section;
    const char* key;
    Kind kind;
    // The value used when the file's does not read, as it is written.
    const char* fallback;
};

// clang-format off
const TypedKey kTypedKeys[] = {
    {"Wizard",        "Type",                Kind::Integer, "0"},
    {"Wizard",        "DifferenceFunction",  Kind::Integer, "-1"},
    {"Wizard",        "MeasurementMode",     Kind::Integer, "-1"},
    {"RefineInks",    "InGamutTolerance",    Kind::Real,    "1.5"},
    {"RefineInks",    "OutOfGamutTolerance", Kind::Real,    "2"},
    {"RefineInks",    "PantoneLiveSupport",  Kind::Switch,  "false"},
    {"Print",         "Rotation",            Kind::Integer, "0"},
    {"Print",         "WhiteUnderprint",     Kind::Switch,  "false"},
    {"Print",         "ExtendedFeedback",    Kind::Switch,  "false"},
    {"Print",         "GeneratePreview",     Kind::Switch,  "false"},
    {"Recalibration", "Relinearize",         Kind::Switch,  "false"},
    {"Recalibration", "DifferenceFunction",  Kind::Integer, "0"},
    {"Recalibration", "Average",             Kind::Pair,    "true,2"},
    {"Recalibration", "Maximum",             Kind::Pair,    "true,4"},
    {"Recalibration", "Substrate",           Kind::Pair,    "true,1"},
    {"Recalibration", "Primaries",           Kind::Pair,    "true,2"},
    {"Recalibration", "Grey",                Kind::Pair,    "true,2"},
    {"Recalibration", "RelinDeltaH",         Kind::Real,    "4"},
    {"Recalibration", "RelinDeltaE",         Kind::Real,    "4"},
    {"Recalibration", "MaxCycles",           Kind::Count,   "3"},
};
// clang-format on

const char* expected(Kind kind)
{
    switch (kind) {
    case Kind::Integer: return "a whole number";
    case Kind::Count: return "a whole number of 0 or more";
    case Kind::Real: return "a number with a decimal point";
    case Kind::Switch: return "true or false";
    case Kind::Pair: return "true or false, a comma and a number with a decimal point";
    }
    return "";
}

bool reads(Kind kind, const std::string& value)
{
    int i = 0;
    double d = 0;
    bool b = false;
    switch (kind) {
    case Kind::Integer: return parseInt(value, i);
    case Kind::Count: return parseCount(value, i);
    case Kind::Real: return parseDouble(value, d);
    case Kind::Switch: return parseBool(value, b);
    case Kind::Pair: return parsePair(value, b, d);
    }
    return false;
}

std::string lowered(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

} // namespace

WizardInitializationSettings::WizardInitializationSettings(const std::string& path) : m_path(path) {}

bool WizardInitializationSettings::loadFromFile()
{
    m_loadError.clear();
    if (m_path.empty())
        return false;
    std::string content, why;
    const WideFile::RegularFileRead read = WideFile::ReadRegularFile(m_path, kMaxFileSize, content, why);
    if (read != WideFile::RegularFileRead::Ok) {
        m_loadError = WideFile::RegularFileProblem(m_path, read, why);
        return false;
    }
    m_ini.parse(content);
    checkTypedValues();
    measurementMode = integer("Wizard", "MeasurementMode", -1);
    relinearize = boolean("Recalibration", "Relinearize", false);
    return true;
}

bool WizardInitializationSettings::writeToFile()
{
    m_writeError.clear();
    if (m_path.empty()) {
        m_writeError = std::strerror(ENOENT);
        return false;
    }
    store("Wizard", "MeasurementMode", std::to_string(measurementMode));
    store("Recalibration", "Relinearize", relinearize ? "true" : "false");
    const std::string content = m_ini.serialize();

    std::string tmp = m_path + ".XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        m_writeError = std::strerror(errno);
        return false;
    }
    struct stat st
    {};
    if (::stat(m_path.c_str(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    const char* p = content.data();
    std::size_t left = content.size();
    int failure = 0;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failure = n < 0 ? errno : ENOSPC;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 && failure == 0)
        failure = errno;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && std::rename(tmp.c_str(), m_path.c_str()) != 0)
        failure = errno;
    if (failure != 0) {
        m_writeError = std::strerror(failure);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

std::string WizardInitializationSettings::text(const char* section, const char* key, const std::string& fallback) const
{
    return m_ini.value(section, key).value_or(fallback);
}

int WizardInitializationSettings::integer(const char* section, const char* key, int fallback) const
{
    int v = fallback;
    const auto s = m_ini.value(section, key);
    return s && parseInt(*s, v) ? v : fallback;
}

double WizardInitializationSettings::real(const char* section, const char* key, double fallback) const
{
    double v = fallback;
    const auto s = m_ini.value(section, key);
    return s && parseDouble(*s, v) ? v : fallback;
}

bool WizardInitializationSettings::boolean(const char* section, const char* key, bool fallback) const
{
    bool v = fallback;
    const auto s = m_ini.value(section, key);
    return s && parseBool(*s, v) ? v : fallback;
}

void WizardInitializationSettings::pair(const char* key, bool& on, double& limit, bool onFallback,
                                        double limitFallback) const
{
    on = onFallback;
    limit = limitFallback;
    const auto s = m_ini.value("Recalibration", key);
    if (!s)
        return;
    bool b = onFallback;
    double d = limitFallback;
    if (parsePair(*s, b, d)) {
        on = b;
        limit = d;
    }
}

void WizardInitializationSettings::checkTypedValues()
{
    m_readProblems.clear();
    m_unread.clear();
    for (const TypedKey& k : kTypedKeys) {
        const auto value = m_ini.value(k.section, k.key);
        if (!value || reads(k.kind, *value))
            continue;
        m_unread.insert({lowered(std::string(k.section) + '/' + k.key), k.fallback});
        m_readProblems.push_back("The settings file " + m_path + ", line "
                                 + std::to_string(m_ini.lineOf(k.section, k.key)) + ": [" + k.section + "] " + k.key
                                 + "=" + *value + " is not " + expected(k.kind) + "; " + k.fallback
                                 + " is used in its place and the line is kept as it stands");
    }
}

void WizardInitializationSettings::store(const char* section, const char* key, const std::string& value)
{
    if (m_unread.count({lowered(std::string(section) + '/' + key), value}))
        return;
    m_ini.setValue(section, key, value);
}

int WizardInitializationSettings::getWizardType() const { return integer("Wizard", "Type", 0); }
std::string WizardInitializationSettings::getLogPath() const { return text("Wizard", "LogPath"); }
std::string WizardInitializationSettings::getPreferredSpectro() const { return text("Wizard", "PreferredSpectro"); }
std::string WizardInitializationSettings::getMonitorProfile() const { return text("Wizard", "MonitorProfile"); }
int WizardInitializationSettings::getDifferenceFunction() const { return integer("Wizard", "DifferenceFunction", -1); }
std::string WizardInitializationSettings::getCMSLocation() const { return text("Paths", "ColorSettings"); }
std::string WizardInitializationSettings::getDGCRecources() const { return text("Paths", "Curves"); }
std::string WizardInitializationSettings::getIP() const { return text("Paths", "ProofServer"); }
std::string WizardInitializationSettings::getStrategyCMSIdentifier() const { return text("RefineInks", "StrategyId"); }
std::string WizardInitializationSettings::getStrategyGUIName() const { return text("RefineInks", "StrategyName"); }
std::string WizardInitializationSettings::getPreferredInkBook() const { return text("RefineInks", "PreferredInkBook"); }
double WizardInitializationSettings::getInGamutTolerance() const { return real("RefineInks", "InGamutTolerance", 1.5); }
double WizardInitializationSettings::getOutOfGamutTolerance() const
{
    return real("RefineInks", "OutOfGamutTolerance", 2.0);
}
bool WizardInitializationSettings::getHasPantoneLiveSupport() const
{
    return boolean("RefineInks", "PantoneLiveSupport", false);
}
int WizardInitializationSettings::getRotation() const { return integer("Print", "Rotation", 0); }
bool WizardInitializationSettings::getWhiteUnderprint() const { return boolean("Print", "WhiteUnderprint", false); }
bool WizardInitializationSettings::getUseExtendedFeedback() const
{
    return boolean("Print", "ExtendedFeedback", false);
}
bool WizardInitializationSettings::getGeneratePreview() const { return boolean("Print", "GeneratePreview", false); }
std::string WizardInitializationSettings::getProoferName() const { return text("Recalibration", "ProoferName"); }

void WizardInitializationSettings::getProoferRecalibrationSettings(int& differenceFunction, bool& useAverage,
                                                                   double& average, bool& useMaximum, double& maximum,
                                                                   bool& useSubstrate, double& substrate,
                                                                   bool& usePrimaries, double& primaries, bool& useGrey,
                                                                   double& grey) const
{
    differenceFunction = integer("Recalibration", "DifferenceFunction", 0);
    pair("Average", useAverage, average, true, 2.0);
    pair("Maximum", useMaximum, maximum, true, 4.0);
    pair("Substrate", useSubstrate, substrate, true, 1.0);
    pair("Primaries", usePrimaries, primaries, true, 2.0);
    pair("Grey", useGrey, grey, true, 2.0);
}

void WizardInitializationSettings::setProoferRecalibrationSettings(int differenceFunction, bool useAverage,
                                                                   double average, bool useMaximum, double maximum,
                                                                   bool useSubstrate, double substrate,
                                                                   bool usePrimaries, double primaries, bool useGrey,
                                                                   double grey)
{
    auto p = [](bool on, double v) { return std::string(on ? "true" : "false") + ',' + formatDouble(v); };
    store("Recalibration", "DifferenceFunction", std::to_string(differenceFunction));
    store("Recalibration", "Average", p(useAverage, average));
    store("Recalibration", "Maximum", p(useMaximum, maximum));
    store("Recalibration", "Substrate", p(useSubstrate, substrate));
    store("Recalibration", "Primaries", p(usePrimaries, primaries));
    store("Recalibration", "Grey", p(useGrey, grey));
}

void WizardInitializationSettings::getProoferRelinearizationSettings(double& deltaH, double& deltaE) const
{
    deltaH = real("Recalibration", "RelinDeltaH", 4.0);
    deltaE = real("Recalibration", "RelinDeltaE", 4.0);
}

void WizardInitializationSettings::setProoferRelinearizationSettings(double deltaH, double deltaE)
{
    store("Recalibration", "RelinDeltaH", formatDouble(deltaH));
    store("Recalibration", "RelinDeltaE", formatDouble(deltaE));
}

int WizardInitializationSettings::getMaxNrOfCycli() const
{
    int v = 3;
    const auto s = m_ini.value("Recalibration", "MaxCycles");
    return s && parseCount(*s, v) ? v : 3;
}

void WizardInitializationSettings::setMaxNrOfCycli(int cycles)
{
    store("Recalibration", "MaxCycles", std::to_string(cycles));
}

void WizardInitializationSettings::setStrategy(const std::string& identifier, const std::string& name)
{
    store("RefineInks", "StrategyId", identifier);
    store("RefineInks", "StrategyName", name);
}
