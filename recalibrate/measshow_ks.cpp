// Profiles as grid walks: uniform device-value grids of ink processes and
// ICC profiles (the Lab-to-device grid in B2A mode), patch lists of chart
// layouts and measurement files, and the white and gamut series of process
// files in the common data folder.
#include "recalibrate/Profiles.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/CgatsCharts.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessFiles.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueKernelShared/IllegalCharacters.h"
#include "Imported/HueMeasureShared/LayoutStore.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueMeasureShared/MeasureLibrary.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace recal {

Profile::~Profile() = default;

void UniformGridProfile::setGrid(int dimensions, int perDimension)
{
    dims_ = dimensions;
    b_ = perDimension;
    index_.assign(size_t(std::max(dimensions, 0)), 0);
    long long n = 1;
    width = height = 1;
    for (int d = 0; d < dims_; ++d) {
        n *= b_;
        (d % 2 == 0 ? width : height) *= b_;
    }
    points = int(std::min<long long>(n, 1LL << 30));
}

bool UniformGridProfile::step(bool first)
{
    if (dims_ <= 0 || b_ < 2)
        return false;
    if (first || !started_) {
        std::fill(index_.begin(), index_.end(), 0);
        started_ = true;
        return true;
    }
    for (int d = 0; d < dims_; ++d) {
        if (++index_[size_t(d)] < b_)
            return true;
        index_[size_t(d)] = 0;
    }
    started_ = false;
    return false;
}

void UniformGridProfile::position(int* x, int* y) const
{
    int px = 0, py = 0, fx = 1, fy = 1;
    for (int d = 0; d < dims_; ++d) {
        if (d % 2 == 0)
            px += index_[size_t(d)] * fx, fx *= b_;
        else
            py += index_[size_t(d)] * fy, fy *= b_;
    }
    if (x)
        *x = px;
    if (y)
        *y = py;
}

bool UniformGridProfile::nextDeviceValues(bool first, double* values, int* x, int* y)
{
    if (!step(first))
        return false;
    for (int d = 0; d < dims_; ++d)
        values[d] = index_[size_t(d)] * 100.0 / (b_ - 1);
    position(x, y);
    return true;
}

namespace {
int inkProcessGrid(int inks) { return inks <= 4 ? 10 : inks == 5 ? 8 : 5; }
} // namespace

ProcessGridProfile::ProcessGridProfile(const std::string& name, bool wantIcc, bool b2a) : b2a_(b2a)
{
    proc_ = TCMS_ProcDBNew(name.c_str());
    if (!proc_)
        return;
    const bool ink = std::strcmp(TCMS_ProcGetSubType(proc_), "inkproc") == 0;
    icc_ = !ink;
    if (wantIcc == ink)
        return;
    inks = TCMS_ProcGetChannels(proc_);
    inkSet = TCMSDB_ProcGetInkSetNumber(name.c_str());
    path = name.substr(0, 255);
    int b = ink ? inkProcessGrid(inks) : TCMS_ProcGetGridPoints(proc_, b2a);
    // A profile without the table of that direction is walked at the
    // resolution Little CMS would build for it.
    if (b < 2)
        b = 9;
    setGrid(b2a && !ink ? 3 : inks, b);
    failed = inks <= 0 || points <= 0 || (b2a && ink);
}

ProcessGridProfile::~ProcessGridProfile() { TCMS_ProcKill(proc_); }

bool ProcessGridProfile::nextDeviceValues(bool first, double* values, int* x, int* y)
{
    if (b2a_)
        return step(first) ? (position(x, y), true) : false;
    return UniformGridProfile::nextDeviceValues(first, values, x, y);
}

bool ProcessGridProfile::nextXYZ(bool first, double* xyz, int* x, int* y, bool positionOnly)
{
    if (!step(first))
        return false;
    position(x, y);
    if (positionOnly || b2a_)
        return true;
    std::vector<double> device(static_cast<size_t>(dims_));
    for (int d = 0; d < dims_; ++d)
        device[size_t(d)] = 1.0 - double(index_[size_t(d)]) / (b_ - 1);
    TCMS_ProcToXYZ(proc_, device.data(), 1, xyz);
    return true;
}

std::string commonDataFileOf(const std::string& profileName, const char* kind)
{
    char encoded[768];
    if (TCMS_EncodeIllegalCharacters(profileName.c_str(), encoded, sizeof encoded, "$% ./\\*[]@?:|#<>\";") != 0)
        return {};
    char path[256];
    if (TCMS_GetFilePath("cmn", encoded, kind, path, 255, 0) != 0)
        return {};
    return path;
}

bool PatchListProfile::load(const std::string& file, bool measurement)
{
    struct stat st
    {};
    if (file.empty() || ::stat(file.c_str(), &st) != 0)
        return false;
    // A measurement file of another program keeps its own device range;
    // the walk hands its values on in percent.
    std::unique_ptr<TCGATS, void (*)(TCGATS*)> chart(
        TCMS_CGATSLoad(file.c_str(), measurement ? TCGATSDeviceRange::OfFile : TCGATSDeviceRange::Percent),
        TCMS_CGATSKill);
    if (!chart) {
        if (measurement) {
            // The library's reason names the file, line and field at fault.
            const std::string why = error_get() ? error_get() : "";
            error_mess_fl("main: Unable to open meas file.", "measshow_ks", 171);
            if (!why.empty())
                error_mess_fl(why.c_str(), "measshow_ks", 171);
        }
        return false;
    }
    std::vector<double> lab;
    const bool hasXyz = TCMS_CGATSGetXYZList(chart.get(), xyz_) == 0;
    const bool hasLab = !hasXyz && TCMS_CGATSGetLabList(chart.get(), lab) == 0;
    if (measurement && !hasXyz && !hasLab)
        return false;
    if (hasLab) {
        // D50 Lab of the chart to XYZ.
        xyz_.resize(lab.size());
        auto f = [](double t) {
            return t > 6.0 / 29.0 ? t * t * t : 3.0 * (6.0 / 29.0) * (6.0 / 29.0) * (t - 4.0 / 29.0);
        };
        for (size_t i = 0; i + 2 < lab.size(); i += 3) {
            const double fy = (lab[i] + 16.0) / 116.0, fx = fy + lab[i + 1] / 500.0, fz = fy - lab[i + 2] / 200.0;
            xyz_[i] = 0.9642 * f(fx), xyz_[i + 1] = f(fy), xyz_[i + 2] = 0.8249 * f(fz);
        }
    }
    TCMS_CGATSGetSampleList(chart.get(), device_);
    inks = fileChannels_ = TCMS_CGATSGetNrChannels(chart.get());
    inkSet = TCMS_CGATSGetInkSetNumber(chart.get());
    points = filePatches_ = TCMS_CGATSGetNrSamples(chart.get());
    path = file.substr(0, 255);
    const TCGATSLayout layout = TCMS_CGATSGetLayout(chart.get());
    // A layout from the file is bounded like its patch count.
    columns_ = layout.columns > 0 ? std::min(layout.columns, kMaxCgatsPatches) : std::max(points, 1);
    rows_ = layout.rows > 0 ? std::min(layout.rows, kMaxCgatsPatches) : 1;
    sizeImage();
    failed = points <= 0;
    return !failed;
}

void PatchListProfile::sizeImage()
{
    const long long perPage = (long long)columns_ * rows_;
    const long long pages = std::max<long long>(1, (points + perPage - 1) / perPage);
    width = columns_;
    height = int(std::min<long long>(pages * rows_, 1LL << 30));
}

void PatchListProfile::placeAt(int index, int* x, int* y) const
{
    const long long perPage = (long long)columns_ * rows_;
    const long long page = index / perPage, within = index % perPage;
    if (x)
        *x = int(within % columns_);
    if (y)
        *y = int(std::min<long long>(page * rows_ + within / columns_, 1LL << 30));
}

bool PatchListProfile::nextDeviceValues(bool first, double* values, int* x, int* y)
{
    at_ = first ? 0 : at_ + 1;
    if (failed || at_ < 0 || at_ >= points)
        return false;
    if (at_ < filePatches_) {
        for (int k = 0; k < inks; ++k)
            values[k] =
                k < fileChannels_ ? (1.0 - device_[size_t(at_) * size_t(fileChannels_) + size_t(k)]) * 100.0 : 0.0;
    } else {
        extraPatch(at_ - filePatches_, values, nullptr);
    }
    placeAt(at_, x, y);
    return true;
}

bool PatchListProfile::nextXYZ(bool first, double* xyz, int* x, int* y, bool positionOnly)
{
    at_ = first ? 0 : at_ + 1;
    if (failed || at_ < 0 || at_ >= points)
        return false;
    placeAt(at_, x, y);
    if (positionOnly)
        return true;
    if (at_ >= filePatches_) {
        std::vector<double> values(static_cast<size_t>(std::max(inks, 1)));
        extraPatch(at_ - filePatches_, values.data(), xyz);
    } else if (!xyz_.empty()) {
        std::copy(&xyz_[size_t(at_) * 3], &xyz_[size_t(at_) * 3] + 3, xyz);
    } else {
        xyz[0] = xyz[1] = xyz[2] = 0.0;
    }
    return true;
}

namespace {

// The process of the inks of an ink set, or null when the set is unknown or
// an ink is missing from the library.
TProc* inkSetProcess(int inkSet, int channels)
{
    const std::vector<TCMS::InkInfo> set = TIDB_GetInksInInkSet(inkSet);
    if (set.empty() || int(set.size()) != channels)
        return nullptr;
    std::vector<TInk*> inks;
    for (const TCMS::InkInfo& ink : set)
        if (TInk* handle = TIDB_GetInk(ink.bookName.c_str(), ink.inkName.c_str()))
            inks.push_back(handle);
    char name[128] = {};
    TProc* proc = int(inks.size()) == channels ? TCMS_ProcNew(inks.data(), channels, channels < 4 ? -1 : 3, nullptr,
                                                              name, 127, TCMS_IllumGetDefault())
                                               : nullptr;
    for (TInk* ink : inks)
        TInk_Kill(ink);
    return proc;
}

// Unless the measurement library was started here, this library finds the
// layouts where its processes come from: the layouts folder of the colour
// settings named now.
void findLayoutsInColourSettings()
{
    if (TCMS_MeasureIsInitialized())
        return;
    const char* settings = std::getenv("ZQ_COLOR_SETTINGS");
    if (settings && *settings)
        huemeasure::setLayoutFolder(std::string(settings) + "/layouts");
}

} // namespace

LayoutProfile::LayoutProfile(const std::string& layoutName)
{
    findLayoutsInColourSettings();
    std::vector<double> percent;
    int channels = 0;
    if (TCMS_LayoutGetCoordinateList(layoutName.c_str(), percent, &channels) != 0 || channels <= 0
        || channels > kMaxProfileInks)
        return;
    inks = fileChannels_ = channels;
    points = filePatches_ = int(percent.size() / size_t(channels));
    inkSet = TCMS_LayoutGetInkSet(layoutName.c_str());
    path = layoutName.substr(0, 255);
    device_.resize(percent.size());
    for (size_t i = 0; i < percent.size(); ++i)
        device_[i] = 1.0 - percent[i] / 100.0;
    if (TProc* proc = inkSetProcess(inkSet, channels)) {
        xyz_.resize(size_t(points) * 3);
        if (TCMS_ProcToXYZ(proc, device_.data(), points, xyz_.data()) != 0)
            xyz_.clear();
        TCMS_ProcKill(proc);
    }
    columns_ = std::max(points, 1);
    rows_ = 1;
    sizeImage();
    failed = points <= 0;
}

bool LayoutProfile::nextDeviceValues(bool first, double* values, int* x, int* y)
{
    if (!PatchListProfile::nextDeviceValues(first, values, x, y))
        return false;
    if (x)
        *x = 0;
    if (y)
        *y = 0;
    return true;
}

bool LayoutProfile::nextXYZ(bool first, double* xyz, int* x, int* y, bool positionOnly)
{
    if (!positionOnly && xyz_.empty())
        return false;
    if (!PatchListProfile::nextXYZ(first, xyz, x, y, positionOnly))
        return false;
    if (x)
        *x = 0;
    if (y)
        *y = 0;
    return true;
}

namespace {
constexpr int kRampSteps = 21;
}

MeasProfile::MeasProfile(const std::string& profileName)
{
    if (!load(commonDataFileOf(profileName, "meas"), true))
        return;
    const int n = TCMSDB_ProcGetNrs(profileName.c_str());
    if (n <= 0 || n > kMaxProfileInks || (n == fileChannels_ && fileChannels_ != 1))
        return;
    // The extra patches are coloured through the process: without it the
    // walk keeps to the file's own patches.
    proc_ = TCMS_ProcDBNew(profileName.c_str());
    if (!proc_ || TCMS_ProcGetChannels(proc_) != n)
        return;
    inks = n;
    points = filePatches_ + (1 << n) + kRampSteps * n;
    sizeImage();
}

MeasProfile::~MeasProfile() { TCMS_ProcKill(proc_); }

void MeasProfile::extraPatch(int index, double* values, double* xyz)
{
    const int corners = 1 << inks;
    for (int k = 0; k < inks; ++k)
        values[k] = index < corners ? ((index >> k) & 1) * 100.0 : 0.0;
    if (index >= corners) {
        const int ramp = index - corners;
        values[ramp / kRampSteps] = (ramp % kRampSteps) * 100.0 / (kRampSteps - 1);
    }
    if (!xyz)
        return;
    std::vector<double> fractions(static_cast<size_t>(inks));
    for (int k = 0; k < inks; ++k)
        fractions[size_t(k)] = 1.0 - values[k] / 100.0;
    if (!proc_ || TCMS_ProcToXYZ(proc_, fractions.data(), 1, xyz) != 0)
        xyz[0] = xyz[1] = xyz[2] = 0.0;
}

ProcProfile::ProcProfile(const std::string& profileName)
{
    const std::string file = commonDataFileOf(profileName, "proc");
    struct stat st
    {};
    const bool inCommonData = !file.empty() && ::stat(file.c_str(), &st) == 0;
    std::unique_ptr<TProcFile, void (*)(TProcFile*)> data(inCommonData ? TCMS_ProcFileLoad(file.c_str())
                                                                       : TCMS_ProcDBGetProcFile(profileName.c_str()),
                                                          TCMS_ProcFileKill);
    if (!data)
        return;
    inks = TCMS_ProcFileGetChannels(data.get());
    TCMS_ProcFileGetWhite(data.get(), white_);
    points = 1;
    width = height = 1;
    const int series = TCMS_ProcFileGetNrSeries(data.get());
    for (int s = 0; s < series; ++s) {
        std::vector<double> device, xyz;
        const int r = TCMS_ProcFileGetSeries(data.get(), s, device, xyz);
        device_.push_back(std::move(device));
        xyz_.push_back(std::move(xyz));
        resolution_.push_back(r);
        points += r;
        width = std::max(width, r);
        ++height;
    }
    inkSet = TCMSDB_ProcGetInkSetNumber(profileName.c_str());
    path = (inCommonData ? file : profileName).substr(0, 255);
    failed = inks <= 0;
}

bool ProcProfile::step(bool first)
{
    if (failed)
        return false;
    if (first) {
        at_ = 0;
        series_ = 0;
        inSeries_ = -1;
        return true;
    }
    if (at_ < 0)
        return false;
    ++inSeries_;
    while (series_ < int(resolution_.size()) && inSeries_ >= resolution_[size_t(series_)])
        ++series_, inSeries_ = 0;
    if (series_ >= int(resolution_.size())) {
        at_ = -1;
        return false;
    }
    ++at_;
    return true;
}

bool ProcProfile::nextDeviceValues(bool first, double* values, int* x, int* y)
{
    if (!step(first))
        return false;
    for (int k = 0; k < inks; ++k)
        values[k] = at_ == 0 ? 0.0 : (1.0 - device_[size_t(series_)][size_t(inSeries_ * inks + k)]) * 100.0;
    if (x)
        *x = at_ == 0 ? 0 : inSeries_;
    if (y)
        *y = at_ == 0 ? 0 : series_ + 1;
    return true;
}

bool ProcProfile::nextXYZ(bool first, double* xyz, int* x, int* y, bool positionOnly)
{
    if (!step(first))
        return false;
    if (x)
        *x = at_ == 0 ? 0 : inSeries_;
    if (y)
        *y = at_ == 0 ? 0 : series_ + 1;
    if (positionOnly)
        return true;
    const double* from = at_ == 0 ? white_ : &xyz_[size_t(series_)][size_t(inSeries_) * 3];
    std::copy(from, from + 3, xyz);
    return true;
}

std::unique_ptr<Profile> openProfile(const char* name, bool layout, bool b2a)
{
    if (!name || !*name)
        return nullptr;
    auto opened = [](std::unique_ptr<Profile> p) { return p->failed ? nullptr : std::move(p); };
    if (layout)
        return opened(std::make_unique<LayoutProfile>(name));
    if (!b2a) {
        for (auto* make : {+[](const char* n) -> std::unique_ptr<Profile> { return std::make_unique<MeasProfile>(n); },
                           +[](const char* n) -> std::unique_ptr<Profile> { return std::make_unique<ProcProfile>(n); },
                           +[](const char* n) -> std::unique_ptr<Profile> { return std::make_unique<InkProfile>(n); }})
            if (auto p = opened(make(name)))
                return p;
    }
    return opened(std::make_unique<IccProfile>(name, b2a));
}

} // namespace recal
