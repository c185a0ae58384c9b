// Profiles as grid walks: uniform device-value grids of ink processes and
// ICC profiles (the Lab-to-device grid in B2A mode), and patch lists of
// chart layouts and measurement files in the common data folder.
#include "recalibrate/Profiles.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/HueCoreShared/CgatsCharts.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueKernelShared/IllegalCharacters.h"

#include <sys/stat.h>

#include <algorithm>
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

std::string measurementFileOf(const std::string& profileName)
{
    char folder[1024] = "";
    if (lognam("ZQ_COMMON_DATA", folder, sizeof folder) <= 0)
        return {};
    char encoded[768];
    if (TCMS_EncodeIllegalCharacters(profileName.c_str(), encoded, sizeof encoded, "$% ./\\*[]@?:|#<>\";") != 0)
        return {};
    return std::string(folder) + "/meas/" + encoded + ".it8";
}

ListProfile::ListProfile(const std::string& file, bool measurement)
{
    struct stat st
    {};
    if (file.empty() || ::stat(file.c_str(), &st) != 0)
        return;
    chart_ = TCMS_CGATSLoad(file.c_str());
    if (!chart_) {
        if (measurement)
            error_mess_fl("main: Unable to open meas file.", "measshow_ks", 171);
        return;
    }
    std::vector<double> xyz, lab;
    if (measurement && TCMS_CGATSGetXYZList(chart_, xyz) != 0 && TCMS_CGATSGetLabList(chart_, lab) != 0)
        return;
    inks = TCMS_CGATSGetNrChannels(chart_);
    inkSet = TCMS_CGATSGetInkSetNumber(chart_);
    points = TCMS_CGATSGetNrSamples(chart_);
    path = file.substr(0, 255);
    TCGATSLayout layout = TCMS_CGATSGetLayout(chart_);
    width = layout.columns > 0 ? layout.columns : points;
    height = layout.rows > 0 ? layout.rows : 1;
    failed = points <= 0;
}

ListProfile::~ListProfile() { TCMS_CGATSKill(chart_); }

bool ListProfile::nextDeviceValues(bool first, double* values, int* x, int* y)
{
    at_ = first ? 0 : at_ + 1;
    if (!chart_ || at_ < 0 || at_ >= points)
        return false;
    std::vector<double> device;
    TCMS_CGATSGetSampleList(chart_, device);
    for (int k = 0; k < inks; ++k)
        values[k] = (1.0 - device[size_t(at_ * inks + k)]) * 100.0;
    if (x)
        *x = 0;
    if (y)
        *y = 0;
    return true;
}

bool ListProfile::nextXYZ(bool first, double* xyz, int* x, int* y, bool positionOnly)
{
    at_ = first ? 0 : at_ + 1;
    if (!chart_ || at_ < 0 || at_ >= points)
        return false;
    if (x)
        *x = 0;
    if (y)
        *y = 0;
    if (positionOnly)
        return true;
    std::vector<double> list;
    if (TCMS_CGATSGetXYZList(chart_, list) == 0) {
        std::copy(&list[size_t(at_) * 3], &list[size_t(at_) * 3] + 3, xyz);
    } else if (TCMS_CGATSGetLabList(chart_, list) == 0) {
        const double* l = &list[size_t(at_) * 3];
        // D50 Lab of the chart to XYZ.
        const double fy = (l[0] + 16.0) / 116.0, fx = fy + l[1] / 500.0, fz = fy - l[2] / 200.0;
        auto f = [](double t) {
            return t > 6.0 / 29.0 ? t * t * t : 3.0 * (6.0 / 29.0) * (6.0 / 29.0) * (t - 4.0 / 29.0);
        };
        xyz[0] = 0.9642 * f(fx), xyz[1] = f(fy), xyz[2] = 0.8249 * f(fz);
    } else {
        xyz[0] = xyz[1] = xyz[2] = 0.0;
    }
    return true;
}

std::unique_ptr<Profile> openProfile(const char* name, bool layout, bool b2a)
{
    if (!name || !*name)
        return nullptr;
    std::unique_ptr<Profile> p;
    if (layout) {
        p = std::make_unique<ListProfile>(name, false);
        return p->failed ? nullptr : std::move(p);
    }
    if (!b2a) {
        p = std::make_unique<ListProfile>(measurementFileOf(name), true);
        if (!p->failed)
            return p;
        p = std::make_unique<ProcessGridProfile>(name, false, false);
        if (!p->failed)
            return p;
    }
    p = std::make_unique<ProcessGridProfile>(name, true, b2a);
    return p->failed ? nullptr : std::move(p);
}

} // namespace recal
