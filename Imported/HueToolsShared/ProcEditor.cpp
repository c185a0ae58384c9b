// The measurement editor over a chart's CGATS measurements.
#include "Imported/HueToolsShared/ProcEditor.h"
#include "Imported/HueKernelShared/CNumbers.h"

#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueKernelShared/LabSpace.h"
#include "Imported/HueKernelShared/Measurement.h"
#include "Imported/ToneCurveShared/ToneCurve.h"

#include <lcms2.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <locale.h>

namespace {

// The white for every Lab value that the editor reads, computes or writes, as X, Y, Z with Y = 1.
// GetLab and TLabSpace must be given the same white, or going from Lab to XYZ and back would shift
// the colours.
const double kD50[3] = {0.9642, 1.0, 0.8249};

// Tells the ink columns from the rest of the table by the start of the name. Those columns become
// Entry::device, and dataText writes them out again.
bool isDeviceField(const char* name)
{
    static const char* const prefixes[] = {"CMYK_", "RGB_", "PC", "D_", "INK"};
    for (const char* prefix : prefixes)
        if (std::strncmp(name, prefix, std::strlen(prefix)) == 0)
            return true;
    // The n-colour fields of charts with other inks ("4CLR_1" ...).
    std::size_t digits = 0;
    while (name[digits] >= '0' && name[digits] <= '9')
        ++digits;
    // At least one digit must come before "CLR_", so "4CLR_1" is accepted and "CLR_1" is not.
    return digits > 0 && std::strncmp(name + digits, "CLR_", 4) == 0;
}

// The field names between BEGIN_DATA_FORMAT and END_DATA_FORMAT.
std::vector<std::string> dataFormatOf(const std::string& text)
{
    std::vector<std::string> names;
    const std::size_t begin = text.find("BEGIN_DATA_FORMAT");
    // The search starts behind the 17 characters of "BEGIN_DATA_FORMAT". If either keyword is
    // missing the list stays empty, and load falls back on the names from Little CMS.
    const std::size_t end = text.find("END_DATA_FORMAT", begin == std::string::npos ? 0 : begin + 17);
    if (begin == std::string::npos || end == std::string::npos)
        return names;
    std::istringstream in(text.substr(begin + 17, end - begin - 17));
    std::string name;
    while (in >> name)
        names.push_back(name);
    return names;
}

// The chart's own keywords (ink set, ink names, layout) between its first
// line and its data format, without those the editor writes itself.
std::string headerOf(const std::string& text)
{
    static const char* const own[] = {"NUMBER_OF_FIELDS", "NUMBER_OF_SETS", "ORIGINATOR"};
    std::string header;
    std::istringstream in(text);
    std::string line;
    // Drops the first line, the sheet type, because dataText writes its own.
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // This prefix matches both BEGIN_DATA_FORMAT and BEGIN_DATA, so reading stops at whichever
        // comes first.
        if (line.rfind("BEGIN_DATA", 0) == 0)
            break;
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos)
            continue;
        bool skip = false;
        for (const char* keyword : own)
            skip = skip || line.compare(start, std::strlen(keyword), keyword) == 0;
        if (!skip)
            header += line.substr(start) + '\n';
    }
    return header;
}

} // namespace

// Works on measurements held in memory. A chart that cannot be read and one without rows both end
// as NoMeasurements, since load leaves the samples empty in either case.
TProcEditor::TProcEditor(const TCgats& measurements, const boost::shared_ptr<TCMSLibrary>& library) : m_library(library)
{
    load(measurements);
    m_error = m_samples.empty() ? int(NoMeasurements) : 0;
}

// Opens the measurement file that belongs to a profile. No path means no such profile; a path
// without a regular file, or with an unusable chart, means no measurements. The result is also
// kept in m_openResult, which Linearize, ReduceGamut and Save check before they do anything.
TProcEditor::TProcEditor(const std::string& profileName, const boost::shared_ptr<TCMSLibrary>& library)
    : m_profileName(profileName), m_library(library)
{
    const std::string path = TCMSDB_ProcMeasurementPath(library, profileName.c_str());
    if (path.empty()) {
        m_openResult = m_error = NoProfile;
        return;
    }
    std::error_code ec;
    // With the error code overload, a path that cannot be examined counts as no file instead of
    // throwing.
    if (!std::filesystem::is_regular_file(path, ec)) {
        m_openResult = m_error = NoMeasurements;
        return;
    }
    const TCgats chart(path.c_str());
    load(chart);
    m_openResult = m_error = chart.IsValid() && !m_samples.empty() ? 0 : NoMeasurements;
}

// Turns the chart text into one Entry per row: ink fractions from the device columns and a
// measurement from spectral or Lab columns. It returns early, with no samples, when the text is
// invalid or Little CMS cannot parse it.
void TProcEditor::load(const TCgats& measurements)
{
    const std::string& text = measurements.GetText();
    if (!measurements.IsValid() || text.empty())
        return;
    const InCNumbers inC;
    cmsHANDLE it8 = cmsIT8LoadFromMem(nullptr, text.data(), cmsUInt32Number(text.size()));
    if (!it8)
        return;
    m_header = headerOf(text);
    char** names = nullptr;
    const int fields = cmsIT8EnumDataFormat(it8, &names);
    // Little CMS runs field names that begin with a digit ("4CLR_1") into
    // the names before them; the format line as written is taken instead.
    const std::vector<std::string> written = dataFormatOf(text);
    std::vector<int> device, spectral;
    int l = -1, a = -1, b = -1;
    for (int f = 0; f < fields; ++f) {
        // The written names are used only if their number agrees with the number of columns;
        // otherwise a name could be paired with the wrong column.
        const char* name = int(written.size()) == fields ? written[std::size_t(f)].c_str() : names[f];
        if (std::strcmp(name, "LAB_L") == 0)
            l = f;
        else if (std::strcmp(name, "LAB_A") == 0)
            a = f;
        else if (std::strcmp(name, "LAB_B") == 0)
            b = f;
        else if (std::strncmp(name, "SPECTRAL_", 9) == 0)
            spectral.push_back(f);
        else if (isDeviceField(name)) {
            // Both lists grow together, so position c in Entry::device belongs to name c in
            // m_deviceFields. dataText relies on this.
            device.push_back(f);
            m_deviceFields.push_back(name);
        }
    }
    m_spectral = !spectral.empty();
    // Without this keyword the number is 0 and no rows are read.
    const int rows = int(cmsIT8GetPropertyDbl(it8, "NUMBER_OF_SETS"));
    const auto number = [&](int row, int field) {
        const char* value = cmsIT8GetDataRowCol(it8, row, field);
        // A missing cell reads as 0 rather than stopping the load.
        return value ? std::atof(value) : 0.0;
    };
    for (int row = 0; row < rows && row < 1000000; ++row) {
        Entry entry;
        // The file holds percent and the editor keeps fractions: 50 becomes 0.5. dataText
        // multiplies by 100 again.
        for (int f : device)
            entry.device.push_back(number(row, f) / 100.0);
        // Spectral columns take precedence over Lab columns. A row with neither keeps an empty
        // measurement but still gets an entry, so sample indexes go on matching the rows.
        if (m_spectral) {
            std::vector<double> reflectance;
            for (int f : spectral)
                reflectance.push_back(number(row, f));
            entry.measurement = boost::make_shared<TOneMeasurement>(TOneMeasurement::FromSpectrum(reflectance));
        } else if (l >= 0 && a >= 0 && b >= 0) {
            const double lab[3] = {number(row, l), number(row, a), number(row, b)};
            double xyz[3];
            TLabSpace(kD50).LabToXYZ(lab, xyz);
            entry.measurement = boost::make_shared<TOneMeasurement>(TOneMeasurement::FromXYZ(xyz));
        }
        m_samples.push_back(std::move(entry));
    }
    // The names and cell strings belong to this handle, so it can be freed only after the last row
    // has been read.
    cmsIT8Free(it8);
}

TProcEditor::~TProcEditor() = default;

// Null means either an index out of range or a sample without a measurement. The editing methods
// put new measurement objects in place of the old ones, so a pointer obtained earlier keeps the
// old colour.
boost::shared_ptr<TOneMeasurement> TProcEditor::GetSample(unsigned int index) const
{
    return index < m_samples.size() ? m_samples[index].measurement : nullptr;
}

void TProcEditor::SetSample(unsigned int index, TOneMeasurement* measurement)
{
    // Ownership is taken before the index is checked, so the object is deleted even when the index
    // is out of range. A null pointer clears the sample's measurement.
    boost::shared_ptr<TOneMeasurement> owned(measurement);
    if (index < m_samples.size())
        m_samples[index].measurement = std::move(owned);
}

// Estimates a patch from all others as a mean of their Lab values, weighted by inverse squared
// distance in ink space. Squared distances of 0.01 and 0.04 give weights 100 and 25, so the nearer
// patch counts for 80 percent. The caller owns the returned object; null means that no sample
// could be used.
TOneMeasurement* TProcEditor::InterpolateBadMeasurement(const std::vector<double>& encoded,
                                                        std::vector<double>& weights, std::vector<double>& used) const
{
    weights.clear();
    used.clear();
    // The samples keep ink fractions; the callers pass the library's encoding.
    std::vector<double> device;
    // In the encoding 1 means no ink, so 0.25 becomes an ink fraction of 0.75.
    for (double value : encoded)
        device.push_back(1.0 - value);
    double sum[3] = {0, 0, 0}, total = 0.0;
    for (std::size_t i = 0; i < m_samples.size(); ++i) {
        const Entry& entry = m_samples[i];
        if (!entry.measurement || entry.device.size() != device.size() || device.empty())
            continue;
        double distance = 0.0;
        for (std::size_t c = 0; c < device.size(); ++c)
            distance += (entry.device[c] - device[c]) * (entry.device[c] - device[c]);
        // The bad patch itself (and any repeat of it) says nothing.
        if (distance < 1e-12)
            continue;
        double lab[3];
        entry.measurement->GetLab(0, 0, kD50, lab);
        const double weight = 1.0 / distance;
        for (int k = 0; k < 3; ++k)
            sum[k] += weight * lab[k];
        total += weight;
        // weights and used run in parallel: the weight, not divided by the total, and the index of
        // the sample it belongs to.
        weights.push_back(weight);
        used.push_back(double(i));
    }
    if (total <= 0.0)
        return nullptr;
    const double lab[3] = {sum[0] / total, sum[1] / total, sum[2] / total};
    double xyz[3];
    TLabSpace(kD50).LabToXYZ(lab, xyz);
    return new TOneMeasurement(TOneMeasurement::FromXYZ(xyz));
}

void TProcEditor::report(int percent) const
{
    if (m_progress)
        m_progress(percent);
}

// The texts for a missing profile or missing data name the profile. WriteFailed prefers the
// message that Save stored, which tells a failed write from a failed version mark.
std::string TProcEditor::GetError(int error) const
{
    switch (error) {
    case 0: return std::string();
    case NoProfile: return "no such profile: " + m_profileName;
    case NoMeasurements: return "the profile holds no measurement data: " + m_profileName;
    case WriteFailed: return m_lastError.empty() ? "could not write the measurement data" : m_lastError;
    case NoRamps: return "the measurements hold no single-ink ramps";
    case NotOnProfile: return "the editor is not opened on a profile";
    case BadCurves: return "the curves cannot be applied to the measurements";
    case BadWhitePoint: return "the paper white is not a valid colour";
    default: return "profile editor error " + std::to_string(error);
    }
}

namespace {

double labDistance(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// A patch is paper when no ink exceeds a tiny tolerance. An entry without device values is not
// paper, since nothing is known about its inks.
bool isPaper(const std::vector<double>& device)
{
    for (double d : device)
        if (d > 1e-9)
            return false;
    return !device.empty();
}

} // namespace

// Starts from ideal white, L* 100, which remains when the chart has no measured paper patch. With
// several paper patches the last one is taken; they are not averaged.
void TProcEditor::paperLab(double lab[3]) const
{
    lab[0] = 100;
    lab[1] = lab[2] = 0;
    for (const Entry& e : m_samples)
        if (e.measurement && isPaper(e.device))
            e.measurement->GetLab(0, 0, kD50, lab);
}

// Changes the ink values of the samples and leaves their measurements alone. Each ink is rescaled
// so that the colour difference to paper along its ramp grows evenly with the ink value. An ink
// without a usable ramp keeps its values, and NoRamps is returned only if no ink had one.
int TProcEditor::Linearize()
{
    if (m_openResult != 0)
        return m_openResult;
    double paper[3];
    paperLab(paper);
    const std::size_t channels = m_samples.empty() ? 0 : m_samples.front().device.size();
    bool anyRamp = false;
    for (std::size_t c = 0; c < channels; ++c) {
        // The ramp of ink c: (device value, colour difference to paper).
        std::vector<std::pair<double, double>> ramp{{0.0, 0.0}};
        for (const Entry& e : m_samples) {
            if (!e.measurement || e.device.size() != channels || e.device[c] <= 1e-9)
                continue;
            bool single = true;
            // A ramp patch carries ink c alone; one with any other ink above the tolerance would
            // mix that ink's colour into the difference.
            for (std::size_t k = 0; k < channels; ++k)
                single = single && (k == c || e.device[k] <= 1e-9);
            if (!single)
                continue;
            double lab[3];
            e.measurement->GetLab(0, 0, kD50, lab);
            ramp.emplace_back(e.device[c], labDistance(lab, paper));
        }
        // Sorting puts the paper point (0, 0) first and the strongest patch last, whatever the
        // order in the chart.
        std::sort(ramp.begin(), ramp.end());
        // Needs at least one patch besides paper and a real difference at the top, because remap
        // divides by that difference.
        if (ramp.size() < 2 || ramp.back().second <= 1e-9)
            continue;
        anyRamp = true;
        // Taking the running maximum removes dips from measuring noise, so more ink never maps to
        // less: differences of 0, 30, 28, 50 become 0, 30, 30, 50.
        for (std::size_t i = 1; i < ramp.size(); ++i)
            ramp[i].second = std::max(ramp[i].second, ramp[i - 1].second);
        const double top = ramp.back().first, range = ramp.back().second;
        // Interpolates the colour difference at a value and expresses it as a share of the ramp's
        // top. With points (0, 0), (0.5, 40) and (1, 50), the value 0.5 becomes 40 / 50 * 1 = 0.8.
        // Both 0 and the top value map to themselves.
        const auto remap = [&](double value) {
            for (std::size_t i = 1; i < ramp.size(); ++i)
                if (value <= ramp[i].first) {
                    const double span = ramp[i].first - ramp[i - 1].first;
                    // Repeated patches at one ink value make a span of zero; t = 1 avoids the
                    // division.
                    const double t = span > 0 ? (value - ramp[i - 1].first) / span : 1.0;
                    const double difference = ramp[i - 1].second + t * (ramp[i].second - ramp[i - 1].second);
                    return difference / range * top;
                }
            // Reached when a mixed patch has more of this ink than the strongest ramp patch; such
            // a value stays as it is.
            return value;
        };
        // The mapping applies to every patch, overprints included. Since zero ink stays zero, the
        // ramps of the inks still to come are found as before.
        for (Entry& e : m_samples)
            if (e.device.size() == channels)
                e.device[c] = remap(e.device[c]);
        report(int((c + 1) * 100 / channels));
    }
    return anyRamp ? 0 : NoRamps;
}

// Pulls each measured colour towards paper in Lab, more strongly the more ink the patch has; the
// ink values stay. A factor is the share of the distance to paper that is kept at full ink, so 1
// changes nothing.
int TProcEditor::ReduceGamut(const std::vector<double>& factors)
{
    if (m_openResult != 0)
        return m_openResult;
    double paper[3];
    // Paper is read before the loop, so every patch moves towards the same point.
    paperLab(paper);
    for (std::size_t i = 0; i < m_samples.size(); ++i) {
        Entry& e = m_samples[i];
        if (!e.measurement)
            continue;
        double keep = 1.0;
        // The inks multiply: two solid inks with factors 0.9 and 0.8 keep 0.72 of the distance,
        // and a single ink at 0.5 with factor 0.8 keeps 1 - 0.2 * 0.5 = 0.9. Inks beyond the end
        // of factors are left out.
        for (std::size_t c = 0; c < e.device.size() && c < factors.size(); ++c)
            keep *= 1.0 - (1.0 - std::clamp(factors[c], 0.0, 1.0)) * e.device[c];
        double lab[3], xyz[3];
        e.measurement->GetLab(0, 0, kD50, lab);
        for (int k = 0; k < 3; ++k)
            lab[k] = paper[k] + keep * (lab[k] - paper[k]);
        TLabSpace(kD50).LabToXYZ(lab, xyz);
        e.measurement = boost::make_shared<TOneMeasurement>(TOneMeasurement::FromXYZ(xyz));
        // Reports about every tenth of the samples. The size test comes first because fewer than
        // ten samples would make the divisor zero.
        if (m_samples.size() >= 10 && i % (m_samples.size() / 10) == 0)
            report(int(i * 100 / m_samples.size()));
    }
    // The new measurements are built from XYZ and no longer carry the spectra that were read.
    m_spectral = false;
    // Makes Save set the profile's version number as well as write the measurements.
    m_reduced = true;
    report(100);
    return 0;
}

// Writes all samples as a chart with device columns in percent and D50 Lab. GetCgats and Save both
// start from this text, and load can read it back.
std::string TProcEditor::dataText() const
{
    std::ostringstream out;
    out << "CGATS.17\nORIGINATOR\t\"profile editor\"\n"
        << m_header << "NUMBER_OF_FIELDS\t" << (m_deviceFields.size() + 4) << "\nBEGIN_DATA_FORMAT\nSAMPLE_ID";
    for (const std::string& field : m_deviceFields)
        out << '\t' << field;
    out << "\tLAB_L\tLAB_A\tLAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS\t" << m_samples.size() << "\nBEGIN_DATA\n";
    for (std::size_t i = 0; i < m_samples.size(); ++i) {
        out << (i + 1);
        // Every row must have the full number of columns, so ink values that a sample lacks are
        // written as 0. The same holds for a sample without a measurement, whose Lab is written as
        // 0, 0, 0.
        for (std::size_t c = 0; c < m_deviceFields.size(); ++c)
            out << '\t' << (c < m_samples[i].device.size() ? m_samples[i].device[c] * 100.0 : 0.0);
        double lab[3] = {0, 0, 0};
        if (m_samples[i].measurement)
            m_samples[i].measurement->GetLab(0, 0, kD50, lab);
        out << '\t' << lab[0] << '\t' << lab[1] << '\t' << lab[2] << '\n';
    }
    out << "END_DATA\n";
    return out.str();
}

// Without a layout the whole chart is returned. With one, only the layout's patches are returned,
// in its order, but with this editor's measurements. A null result means that there is no data or
// that a patch of the layout is not in the chart.
boost::shared_ptr<TCgats> TProcEditor::GetCgats(const TCgats* layout) const
{
    if (m_samples.empty())
        return {};
    auto all = boost::make_shared<TCgats>(TCgats::FromText(dataText()));
    if (!all->IsValid())
        return {};
    if (!layout)
        return all;
    // The patches of the layout, in its order, by their device values.
    TProcEditor wanted(*layout, m_library);
    if (wanted.m_samples.empty())
        return {};
    // Loading the full chart gives this helper the same header and device fields as the data; its
    // samples are then exchanged for the chosen ones.
    TProcEditor picked(*all, m_library);
    picked.m_samples.clear();
    for (const Entry& entry : wanted.m_samples) {
        auto match = std::find_if(m_samples.begin(), m_samples.end(), [&](const Entry& own) {
            if (own.device.size() != entry.device.size())
                return false;
            for (std::size_t c = 0; c < own.device.size(); ++c)
                if (std::fabs(own.device[c] - entry.device[c]) > 1e-4)
                    return false;
            return true;
        });
        // One patch without a match fails the whole request, so a chart with gaps is never
        // returned.
        if (match == m_samples.end())
            return {};
        // The first of several equal patches is taken. The copied entry shares its measurement
        // with the sample.
        picked.m_samples.push_back(*match);
    }
    auto chosen = boost::make_shared<TCgats>(TCgats::FromText(picked.dataText()));
    return chosen->IsValid() ? chosen : boost::shared_ptr<TCgats>();
}

// Writes to the named profile, or to the one that was opened if the name is empty. The
// measurements are written before the version number is set, so when that second step fails the
// new measurement file is already in place.
int TProcEditor::Save(const std::string& name)
{
    if (m_openResult != 0)
        return m_openResult;
    const std::string target = name.empty() ? m_profileName : name;
    const std::string path = TCMSDB_ProcMeasurementPath(m_library, target.c_str());
    if (path.empty())
        return NoProfile;
    const TCgats chart = TCgats::FromText(dataText());
    if (!chart.IsValid() || chart.SaveAs(path.c_str()) != 0) {
        m_lastError = "could not write the measurement data of " + target;
        return WriteFailed;
    }
    if (m_reduced) {
        TProc* profile = TCMS_ProcDBNew(m_library, target.c_str());
        // A profile that cannot be opened gives 1 and is reported in the same way as a version
        // number that could not be set.
        const int rc = profile ? TCMS_ProcSetVersionNumber(profile, 122) : 1;
        if (profile)
            TCMS_ProcKill(profile);
        if (rc != 0) {
            m_lastError = "could not mark the profile canonical: " + target;
            return WriteFailed;
        }
    }
    return 0;
}

namespace {

// Goes through D50 Lab, so the XYZ values refer to the same white as all others in the editor.
void xyzOf(const TOneMeasurement& measurement, double xyz[3])
{
    double lab[3];
    measurement.GetLab(0, 0, kD50, lab);
    TLabSpace(kD50).LabToXYZ(lab, xyz);
}

// Solves a small dense system in place (partial pivoting); false when it is
// singular.
bool solve(std::vector<std::vector<double>>& a, std::vector<std::vector<double>>& b)
{
    const std::size_t n = a.size();
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        // Choosing the largest entry left in the column keeps the factors small and avoids
        // dividing by a zero that another row order would not have.
        for (std::size_t row = col + 1; row < n; ++row)
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col]))
                pivot = row;
        if (std::fabs(a[pivot][col]) < 1e-300)
            return false;
        std::swap(a[col], a[pivot]);
        std::swap(b[col], b[pivot]);
        for (std::size_t row = 0; row < n; ++row) {
            if (row == col)
                continue;
            const double f = a[row][col] / a[col][col];
            // Columns left of col are already zero in the pivot row, so the subtraction can start
            // at col.
            for (std::size_t k = col; k < n; ++k)
                a[row][k] -= f * a[col][k];
            for (std::size_t k = 0; k < b[row].size(); ++k)
                b[row][k] -= f * b[col][k];
        }
    }
    // Rows above and below the pivot were both cleared, so only the diagonal remains and no back
    // substitution is needed.
    for (std::size_t row = 0; row < n; ++row)
        for (double& v : b[row])
            v /= a[row][row];
    return true;
}

} // namespace

// Finds the colour of any ink combination from the chart: the measurement itself if that patch
// exists, otherwise a weighted fit over its neighbours. It returns false when no sample has a
// measurement and the same number of inks, or when the fit cannot be solved.
bool TProcEditor::measurementAt(const std::vector<double>& device, double xyz[3]) const
{
    struct Near
    {
        double distance;
        const Entry* entry;
    };
    std::vector<Near> near;
    for (const Entry& e : m_samples) {
        if (!e.measurement || e.device.size() != device.size())
            continue;
        double d = 0.0;
        for (std::size_t c = 0; c < device.size(); ++c)
            d += (e.device[c] - device[c]) * (e.device[c] - device[c]);
        near.push_back({d, &e});
    }
    if (near.empty())
        return false;
    // Both the search for exact matches and the choice of neighbours below rely on the nearest
    // patches coming first.
    std::sort(near.begin(), near.end(), [](const Near& a, const Near& b) { return a.distance < b.distance; });
    // A patch of exactly these values is the measurement (repeats averaged).
    if (near.front().distance < 1e-12) {
        double sum[3] = {0, 0, 0};
        int count = 0;
        for (const Near& n : near) {
            if (n.distance >= 1e-12)
                break;
            double one[3];
            xyzOf(*n.entry->measurement, one);
            for (int k = 0; k < 3; ++k)
                sum[k] += one[k];
            ++count;
        }
        // count is at least 1 here, because the first patch has passed the same distance test.
        for (int k = 0; k < 3; ++k)
            xyz[k] = sum[k] / count;
        return true;
    }
    // Elsewhere a local affine fit over the nearest patches, weighted by the
    // inverse square distance: it reproduces tints that mix linearly in XYZ
    // and stays near the neighbours where the chart is sparse. The small
    // ridge keeps directions without spread (a single-ink ramp) flat.
    const std::size_t channels = device.size();
    // Three patches for each unknown where the chart has them: with four inks there are 5
    // unknowns, so the 15 nearest are used.
    const std::size_t used = std::min(near.size(), 3 * (channels + 1));
    const std::size_t unknowns = channels + 1;
    std::vector<std::vector<double>> normal(unknowns, std::vector<double>(unknowns, 0.0));
    std::vector<std::vector<double>> rhs(unknowns, std::vector<double>(3, 0.0));
    double totalWeight = 0.0;
    for (std::size_t i = 0; i < used; ++i) {
        // The distance cannot be zero, since exact matches have returned above.
        const double w = 1.0 / near[i].distance;
        totalWeight += w;
        std::vector<double> row(unknowns, 1.0);
        // Ink values are taken relative to the wanted point, so the fit's constant term is the
        // colour at that point and the slopes need not be evaluated.
        for (std::size_t c = 0; c < channels; ++c)
            row[c + 1] = near[i].entry->device[c] - device[c];
        double one[3];
        xyzOf(*near[i].entry->measurement, one);
        for (std::size_t r = 0; r < unknowns; ++r) {
            for (std::size_t k = 0; k < unknowns; ++k)
                normal[r][k] += w * row[r] * row[k];
            for (int k = 0; k < 3; ++k)
                rhs[r][std::size_t(k)] += w * row[r] * one[k];
        }
    }
    // Starts at 1 so that only the slopes are damped; damping the constant term would pull the
    // colour towards black. Scaling by the total weight keeps the effect the same however near the
    // neighbours are.
    for (std::size_t c = 1; c < unknowns; ++c)
        normal[c][c] += 1e-9 * totalWeight;
    if (!solve(normal, rhs))
        return false;
    for (int k = 0; k < 3; ++k)
        xyz[k] = std::max(0.0, rhs[0][std::size_t(k)]);
    return true;
}

// Gives each patch the colour that the chart shows at the ink values after the curves; the patch
// keeps its own ink values. If a curve takes 50 percent to 60, the 50 percent patch gets the
// colour found at 60. Only the first curve set is used, and a failure leaves all samples
// unchanged.
int TProcEditor::ApplyCurves(const std::vector<CurveSet>& curveSets)
{
    if (m_samples.empty())
        return m_error = NoMeasurements;
    const std::size_t channels = m_samples.front().device.size();
    // There may be fewer curves than inks, and the remaining inks then stay as they are, but a
    // curve without an ink is an error.
    if (curveSets.empty() || curveSets.front().curves.size() > channels)
        return m_error = BadCurves;
    const std::vector<CCurveResource*>& curves = curveSets.front().curves;
    // The curves are evaluated in memory; the store's folder plays no part.
    std::error_code ec;
    const std::string scratch = std::filesystem::temp_directory_path(ec).string();
    CCurveContext* context = CCurveInitByRootDir(scratch.empty() ? "/tmp" : scratch.c_str());
    if (!context)
        return m_error = BadCurves;
    std::vector<std::vector<double>> targets;
    targets.reserve(m_samples.size());
    bool ok = true;
    for (const Entry& e : m_samples) {
        std::vector<double> target = e.device;
        for (std::size_t c = 0; ok && c < curves.size() && c < target.size(); ++c) {
            // A null curve stands for an ink that is not changed.
            if (!curves[c])
                continue;
            // The curve is evaluated in percent, one value at a time, while the samples hold
            // fractions; the result is divided by 100 again below.
            const double in = std::clamp(target[c] * 100.0, 0.0, 100.0);
            double out = 0.0;
            // A failure is only noted here, not returned, so that the context is always closed
            // after the loop. A result that is not finite counts as a failure too.
            ok = CCurveDGCGetDotGainTableAdvanced(context, curves[c], 1, &in, &out) == 0 && std::isfinite(out);
            target[c] = std::clamp(out / 100.0, 0.0, 1.0);
        }
        targets.push_back(std::move(target));
    }
    CCurveExit(context);
    if (!ok)
        return m_error = BadCurves;
    // Every new measurement comes from the chart as it was, not from
    // samples already moved.
    std::vector<boost::shared_ptr<TOneMeasurement>> moved(m_samples.size());
    for (std::size_t i = 0; i < m_samples.size(); ++i) {
        if (!m_samples[i].measurement)
            continue;
        double xyz[3];
        // Returning here is harmless to the chart, because the new colours are still in moved and
        // no sample has been touched.
        if (!measurementAt(targets[i], xyz))
            return m_error = BadCurves;
        moved[i] = boost::make_shared<TOneMeasurement>(TOneMeasurement::FromXYZ(xyz));
        if (m_samples.size() >= 10 && i % (m_samples.size() / 10) == 0)
            report(int(i * 100 / m_samples.size()));
    }
    // Samples without a measurement have no entry in moved and stay empty.
    for (std::size_t i = 0; i < m_samples.size(); ++i)
        if (moved[i])
            m_samples[i].measurement = moved[i];
    m_spectral = false;
    report(100);
    return m_error = 0;
}

// Scales X, Y and Z of every measurement by the ratio of new to old paper white, so paper lands on
// the given colour and the others follow in proportion. If Y of paper goes from 0.8 to 0.9, a
// patch with Y 0.4 gets 0.45. All checks come before the first change.
int TProcEditor::ChangeWhitePoint(const double lab[3])
{
    if (m_samples.empty())
        return m_error = NoMeasurements;
    if (!lab || !std::isfinite(lab[0]) || !std::isfinite(lab[1]) || !std::isfinite(lab[2]))
        return m_error = BadWhitePoint;
    double oldLab[3], oldWhite[3], newWhite[3];
    // Must be read before the loop, which also replaces the paper patch. A chart without a paper
    // patch is scaled from ideal white.
    paperLab(oldLab);
    TLabSpace(kD50).LabToXYZ(oldLab, oldWhite);
    TLabSpace(kD50).LabToXYZ(lab, newWhite);
    // The old white is a divisor and must not be zero. Written as a negated comparison, the test
    // also rejects values that are not numbers.
    for (int k = 0; k < 3; ++k)
        if (!(oldWhite[k] > 0.0) || !(newWhite[k] > 0.0))
            return m_error = BadWhitePoint;
    for (Entry& e : m_samples) {
        if (!e.measurement)
            continue;
        double xyz[3];
        xyzOf(*e.measurement, xyz);
        for (int k = 0; k < 3; ++k)
            xyz[k] *= newWhite[k] / oldWhite[k];
        e.measurement = boost::make_shared<TOneMeasurement>(TOneMeasurement::FromXYZ(xyz));
    }
    m_spectral = false;
    return m_error = 0;
}
