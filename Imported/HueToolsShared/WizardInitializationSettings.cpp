// Reading, typed access and safe rewriting of the wizard settings file.
#include "Imported/HueToolsShared/WizardInitializationSettings.h"

#include "Imported/WideFileShared/RegularFile.h"

#include <cerrno>
#include <cmath>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sstream>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Upper limit in bytes, 1048576, handed to the reader in loadFromFile.
constexpr std::size_t kMaxFileSize = 1 << 20;

// Without a precision, to_chars writes the shortest text that reads back to the same double, with
// a point whatever the locale: 2.0 becomes "2" and 99.99 stays "99.99". The fallbacks in
// kTypedKeys are spelled this way too, which store relies on when it compares texts.
std::string formatDouble(double v)
{
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    // to_chars writes no terminating null, so the end of the text comes from r.ptr.
    return std::string(buffer, r.ptr);
}

// from_chars also reads "nan", "inf" and "infinity": no tolerance is one.
bool parseDouble(const std::string& s, double& out)
{
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be consumed: "2.5x" stops at the x and is refused, as are an empty text
    // and a number too large for a double. The local v keeps out untouched in these cases.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

// Accepts a decimal whole number with an optional minus and nothing around it; a leading plus, a
// blank or an overflow fails. With trailing characters, as in "3abc", out has already become 3
// when false is returned, so callers must look at the result before using out.
bool parseInt(const std::string& s, int& out)
{
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Takes its text by value because it lowers the ASCII letters in place. An unknown word leaves out
// as it was.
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
    // A blank text has to leave here, since the length computed below needs a first and a last
    // character. For " 2.5 " these are at 1 and 3, which gives a length of 3.
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// A switch and a limit, "true,2.5": one comma, nothing after the limit.
bool parsePair(const std::string& s, bool& on, double& limit)
{
    // Splitting at the first comma is enough to refuse a second one: "true,2,5" leaves "2,5" for
    // parseDouble, which stops at the comma and fails. By then on may already be set, so callers
    // pass locals and copy them only on success.
    const auto comma = s.find(',');
    return comma != std::string::npos && parseBool(trimmed(s.substr(0, comma)), on)
           && parseDouble(trimmed(s.substr(comma + 1)), limit);
}

// Selects the parser in reads and the wording in expected. A Switch has no range, so its min and
// max in the table are not looked at.
enum class Kind {
    Integer,
    Real,
    Switch,
    Pair
};

// The largest int is exact in a double, so expected can recognise it with == and leave the upper
// limit out of its message.
constexpr double kNoUpperBound = std::numeric_limits<int>::max();

// One row per key whose value is checked. The fallback is text because it serves twice: it is
// shown in the problem message and compared with what a setter wants to write. It must therefore
// be spelled exactly as the setters spell the value, "true,2" and not "true,2.0".
struct TypedKey
{
    const char* section;
    const char* key;
    Kind kind;
    // The value used when the file's does not read, as it is written.
    const char* fallback;
    // The values the key takes (a pair's limit): from min to max; with
    // negativeIsNone, any value below 0 as well, which stands for none.
    double min;
    double max;
    bool negativeIsNone;
};

// The ranges are those of the fields the values go to: the wizard types;
// the colour-difference formulas 0 to 4 (CIELab, DE94, DE2000, CMC 1:1,
// CMC 2:1); the instrument's measurement conditions M0 to M3; the rotations
// 0 to 3 (none, 90, 180, 270 degrees); the refine-inks tolerances as the
// preferences take them (0 to 99.99); the check-and-recalibrate limits and
// relinearization tolerances as their dialog takes them (0 to 999); and the
// inline cycles, 1 to 100.
// clang-format off
const TypedKey kTypedKeys[] = {
    {"Wizard",        "Type",                Kind::Integer, "0",      0, kNoUpperBound, false},
    {"Wizard",        "DifferenceFunction",  Kind::Integer, "-1",     0, 4,     true},
    {"Wizard",        "MeasurementMode",     Kind::Integer, "-1",     0, 3,     true},
    {"RefineInks",    "InGamutTolerance",    Kind::Real,    "1.5",    0, 99.99, false},
    {"RefineInks",    "OutOfGamutTolerance", Kind::Real,    "2",      0, 99.99, false},
    {"RefineInks",    "PantoneLiveSupport",  Kind::Switch,  "false",  0, 0,     false},
    {"Print",         "Rotation",            Kind::Integer, "0",      0, 3,     false},
    {"Print",         "WhiteUnderprint",     Kind::Switch,  "false",  0, 0,     false},
    {"Print",         "ExtendedFeedback",    Kind::Switch,  "false",  0, 0,     false},
    {"Print",         "GeneratePreview",     Kind::Switch,  "false",  0, 0,     false},
    {"Recalibration", "Relinearize",         Kind::Switch,  "false",  0, 0,     false},
    {"Recalibration", "DifferenceFunction",  Kind::Integer, "0",      0, 4,     false},
    {"Recalibration", "Average",             Kind::Pair,    "true,2", 0, 999,   false},
    {"Recalibration", "Maximum",             Kind::Pair,    "true,4", 0, 999,   false},
    {"Recalibration", "Substrate",           Kind::Pair,    "true,1", 0, 999,   false},
    {"Recalibration", "Primaries",           Kind::Pair,    "true,2", 0, 999,   false},
    {"Recalibration", "Grey",                Kind::Pair,    "true,2", 0, 999,   false},
    {"Recalibration", "RelinDeltaH",         Kind::Real,    "4",      0, 999,   false},
    {"Recalibration", "RelinDeltaE",         Kind::Real,    "4",      0, 999,   false},
    {"Recalibration", "MaxCycles",           Kind::Integer, "3",      1, 100,   false},
};
// clang-format on

bool sameName(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// Section and key must both match, ignoring case: DifferenceFunction stands in two sections with
// different rules, and only the one under Wizard takes a negative value. Null means that the key
// has no row in the table.
const TypedKey* typedKey(const char* section, const char* key)
{
    for (const TypedKey& k : kTypedKeys)
        if (sameName(k.section, section) && sameName(k.key, key))
            return &k;
    return nullptr;
}

// Both ends belong to the range. With negativeIsNone, -7 passes just as -1 does, while 5 fails for
// a maximum of 4.
bool inRange(const TypedKey& k, double v) { return (k.negativeIsNone && v < 0) || (v >= k.min && v <= k.max); }

// A key the table does not bound takes any value that reads.
bool inRange(const char* section, const char* key, double v)
{
    const TypedKey* k = typedKey(section, key);
    return !k || inRange(*k, v);
}

// Completes the sentence "... is not ..." built in checkTypedValues. For Wizard/DifferenceFunction
// it gives "a whole number from 0 to 4, or a negative one for none".
std::string expected(const TypedKey& k)
{
    const std::string range = "from " + formatDouble(k.min) + " to " + formatDouble(k.max);
    switch (k.kind) {
    case Kind::Integer:
        if (k.max == kNoUpperBound)
            return "a whole number of " + formatDouble(k.min) + " or more";
        return "a whole number " + range + (k.negativeIsNone ? ", or a negative one for none" : "");
    case Kind::Real: return "a number with a decimal point " + range;
    case Kind::Switch: return "true or false";
    case Kind::Pair: return "true or false, a comma and a number with a decimal point " + range;
    }
    return "";
}

// Applies the same parsers and ranges as the typed getters, so a value reported as a problem is
// one for which they return their fallback. A change to one side has to be made on the other as
// well.
bool reads(const TypedKey& k, const std::string& value)
{
    int i = 0;
    double d = 0;
    bool b = false;
    switch (k.kind) {
    case Kind::Integer: return parseInt(value, i) && inRange(k, i);
    case Kind::Real: return parseDouble(value, d) && inRange(k, d);
    case Kind::Switch: return parseBool(value, b);
    case Kind::Pair: return parsePair(value, b, d) && inRange(k, d);
    }
    return false;
}

// Builds the lookup keys of m_unread, so that a setter finds an entry whatever the case of the
// names, in line with sameName.
std::string lowered(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

} // namespace

// Only keeps the path; nothing is read before loadFromFile.
WizardInitializationSettings::WizardInitializationSettings(const std::string& path) : m_path(path) {}

// An empty path returns false with no error text, unlike writeToFile, which reports one. When the
// read fails, the document and the problems of an earlier load stay in place, because both are
// replaced only after a successful read.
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
    // Must follow the parse, as it looks up values and line numbers in the new document.
    checkTypedValues();
    // These two settings are held as members between load and write; writeToFile puts them back
    // into the document.
    measurementMode = integer("Wizard", "MeasurementMode", -1);
    relinearize = boolean("Recalibration", "Relinearize", false);
    return true;
}

// Writes a temporary file and renames it over the old one, so the settings file holds either the
// old content or the whole new one, even when the disk fills up halfway.
bool WizardInitializationSettings::writeToFile()
{
    m_writeError.clear();
    if (m_path.empty()) {
        m_writeError = std::strerror(ENOENT);
        return false;
    }
    // The members have to enter the document before it is serialized, or changes made to them
    // would be missing from the file.
    store("Wizard", "MeasurementMode", std::to_string(measurementMode));
    store("Recalibration", "Relinearize", relinearize ? "true" : "false");
    const std::string content = m_ini.serialize();

    // The temporary file lies beside the target because rename cannot cross file systems. mkstemp
    // replaces the six X characters in the string itself, so tmp afterwards holds the real name.
    std::string tmp = m_path + ".XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        m_writeError = std::strerror(errno);
        return false;
    }
    struct stat st
    {};
    // mkstemp creates the file for its owner only, so the permission bits of the existing file are
    // carried over; the mask drops the file type bits of st_mode. With no file there yet, the
    // owner-only mode stays.
    if (::stat(m_path.c_str(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    const char* p = content.data();
    std::size_t left = content.size();
    int failure = 0;
    // write may take only part of the data, so the loop moves on by the count returned. A call
    // interrupted by a signal is simply repeated.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so it is reported as a full disk instead of looping
            // forever.
            failure = n < 0 ? errno : ENOSPC;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The data is flushed before the rename, so that the name does not come to point at content
    // still missing from the disk. Both fsync and close run after a failed write too, and the test
    // on failure keeps the first error as the one reported.
    if (::fsync(fd) != 0 && failure == 0)
        failure = errno;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    // Skipped after any earlier failure, which leaves the old settings file untouched.
    if (failure == 0 && std::rename(tmp.c_str(), m_path.c_str()) != 0)
        failure = errno;
    if (failure != 0) {
        // The message comes from the saved code, since the unlink below may change errno.
        m_writeError = std::strerror(failure);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

// Tells whether the document has a value at all, even one that does not read; the typed getters
// give no sign of having used their fallback.
bool WizardInitializationSettings::givesValue(const char* section, const char* key) const
{
    return m_ini.value(section, key).has_value();
}

std::string WizardInitializationSettings::text(const char* section, const char* key, const std::string& fallback) const
{
    return m_ini.value(section, key).value_or(fallback);
}

// Returns the fallback when the key is absent, does not parse or is out of range. MaxCycles=0
// parses but lies below 1, so 3 comes back. The conditional returns fallback and not v, because
// parsing may have changed v.
int WizardInitializationSettings::integer(const char* section, const char* key, int fallback) const
{
    int v = fallback;
    const auto s = m_ini.value(section, key);
    return s && parseInt(*s, v) && inRange(section, key, v) ? v : fallback;
}

double WizardInitializationSettings::real(const char* section, const char* key, double fallback) const
{
    double v = fallback;
    const auto s = m_ini.value(section, key);
    return s && parseDouble(*s, v) && inRange(section, key, v) ? v : fallback;
}

bool WizardInitializationSettings::boolean(const char* section, const char* key, bool fallback) const
{
    bool v = fallback;
    const auto s = m_ini.value(section, key);
    return s && parseBool(*s, v) ? v : fallback;
}

// Switch and limit stand or fall together: "false,1000" gives both fallbacks, although its switch
// reads, because 1000 exceeds 999. The section is fixed to Recalibration.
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
    if (parsePair(*s, b, d) && inRange("Recalibration", key, d)) {
        on = b;
        limit = d;
    }
}

// Rebuilds the list of problems and the record of unreadable values from the document just parsed.
// It changes nothing in the document, so the lines in question survive the next write.
void WizardInitializationSettings::checkTypedValues()
{
    m_readProblems.clear();
    m_unread.clear();
    const std::string file = "The settings file " + m_path + ", line ";
    // A section or a key the file gives twice: the sections are read as one,
    // and of a key given twice the later line is the one read (and both are
    // written when the key is set).
    for (const HueTools::IniDocument::Repeat& r : m_ini.repeats()) {
        // An empty key marks a repeated section, otherwise the repeat is a key.
        if (r.key.empty())
            m_readProblems.push_back(file + std::to_string(r.line) + ": the section [" + r.section
                                     + "] begins a second time (first on line " + std::to_string(r.firstLine)
                                     + "); its keys are read as keys of that section");
        else
            m_readProblems.push_back(file + std::to_string(r.line) + ": [" + r.section + "] " + r.key
                                     + " is given a second time (first on line " + std::to_string(r.firstLine)
                                     + "); the value of this later line, " + r.value + ", is the one read");
    }
    for (const TypedKey& k : kTypedKeys) {
        const auto value = m_ini.value(k.section, k.key);
        // An absent key is no problem; the getters use their fallback without a message.
        if (!value || reads(k, *value))
            continue;
        // Remembers the key together with its fallback text. For MaxCycles=0 that is
        // "recalibration/maxcycles" with "3".
        m_unread.insert({lowered(std::string(k.section) + '/' + k.key), k.fallback});
        m_readProblems.push_back(file + std::to_string(m_ini.lineOf(k.section, k.key)) + ": [" + k.section + "] "
                                 + k.key + "=" + *value + " is not " + expected(k) + "; " + k.fallback
                                 + " is used in its place and the line is kept as it stands");
    }
}

// Skips the write when the file's value did not read and the new one is just the fallback used in
// its place. With MaxCycles=0 in the file, loading gives 3, and storing that 3 keeps the user's
// line. Storing 5 replaces it.
void WizardInitializationSettings::store(const char* section, const char* key, const std::string& value)
{
    if (m_unread.count({lowered(std::string(section) + '/' + key), value}))
        return;
    m_ini.setValue(section, key, value);
}

// The fallbacks given in this getter and the ones below repeat those of kTypedKeys. They must stay
// equal, since the problem message names the table's value as the one in use.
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

// Each pair falls back on its own, so one unreadable limit does not disturb the others.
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
    // Writes the form that parsePair reads, without blanks: true and 2.0 become "true,2", which is
    // also the fallback text of Average.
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

// Changes the document in memory only, like the other setters; writeToFile brings it to disk.
void WizardInitializationSettings::setProoferRelinearizationSettings(double deltaH, double deltaE)
{
    store("Recalibration", "RelinDeltaH", formatDouble(deltaH));
    store("Recalibration", "RelinDeltaE", formatDouble(deltaE));
}

int WizardInitializationSettings::getMaxNrOfCycli() const { return integer("Recalibration", "MaxCycles", 3); }

// getMaxNrOfCycli answers 3 for a stored count outside 1 to 100, so callers should keep to that
// range.
void WizardInitializationSettings::setMaxNrOfCycli(int cycles)
{
    store("Recalibration", "MaxCycles", std::to_string(cycles));
}

// Neither key is in kTypedKeys, so no check applies and both texts go into the document as given.
void WizardInitializationSettings::setStrategy(const std::string& identifier, const std::string& name)
{
    store("RefineInks", "StrategyId", identifier);
    store("RefineInks", "StrategyName", name);
}
