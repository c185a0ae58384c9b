// Reading, typed access and safe rewriting of the wizard settings file.
#include "Imported/HueToolsShared/WizardInitializationSettings.h"

#include "Imported/WideFileShared/RegularFile.h"

#include <cerrno>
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

bool parseDouble(const std::string& s, double& out)
{
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parseInt(const std::string& s, int& out)
{
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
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
    m_ini.setValue("Wizard", "MeasurementMode", std::to_string(measurementMode));
    m_ini.setValue("Recalibration", "Relinearize", relinearize ? "true" : "false");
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
    const auto comma = s->find(',');
    bool b = onFallback;
    double d = limitFallback;
    if (comma != std::string::npos && parseBool(trimmed(s->substr(0, comma)), b)
        && parseDouble(trimmed(s->substr(comma + 1)), d)) {
        on = b;
        limit = d;
    }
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
    m_ini.setValue("Recalibration", "DifferenceFunction", std::to_string(differenceFunction));
    m_ini.setValue("Recalibration", "Average", p(useAverage, average));
    m_ini.setValue("Recalibration", "Maximum", p(useMaximum, maximum));
    m_ini.setValue("Recalibration", "Substrate", p(useSubstrate, substrate));
    m_ini.setValue("Recalibration", "Primaries", p(usePrimaries, primaries));
    m_ini.setValue("Recalibration", "Grey", p(useGrey, grey));
}

void WizardInitializationSettings::getProoferRelinearizationSettings(double& deltaH, double& deltaE) const
{
    deltaH = real("Recalibration", "RelinDeltaH", 4.0);
    deltaE = real("Recalibration", "RelinDeltaE", 4.0);
}

void WizardInitializationSettings::setProoferRelinearizationSettings(double deltaH, double deltaE)
{
    m_ini.setValue("Recalibration", "RelinDeltaH", formatDouble(deltaH));
    m_ini.setValue("Recalibration", "RelinDeltaE", formatDouble(deltaE));
}

int WizardInitializationSettings::getMaxNrOfCycli() const { return integer("Recalibration", "MaxCycles", 3); }

void WizardInitializationSettings::setMaxNrOfCycli(int cycles)
{
    m_ini.setValue("Recalibration", "MaxCycles", std::to_string(cycles));
}

void WizardInitializationSettings::setStrategy(const std::string& identifier, const std::string& name)
{
    m_ini.setValue("RefineInks", "StrategyId", identifier);
    m_ini.setValue("RefineInks", "StrategyName", name);
}
