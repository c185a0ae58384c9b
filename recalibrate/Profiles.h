// Profiles as walks over their device-value grids: each point's image
// position, device values (percent) and colour (XYZ), for the image
// generators and the profile comparison.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct TProc;

namespace recal {

class Profile
{
public:
    virtual ~Profile();
    // Moves to the first point (first set) or the next; writes its position
    // and, unless positionOnly, its XYZ. False past the last point.
    virtual bool nextXYZ(bool first, double* xyz, int* x, int* y, bool positionOnly) = 0;
    // The same walk, writing the device values in percent.
    virtual bool nextDeviceValues(bool first, double* values, int* x, int* y) = 0;
    virtual bool isIcc() const { return false; }

    int inks = 0;
    int width = 0, height = 0;
    std::string path;
    int points = 0;
    int inkSet = -1;
    bool failed = true;
};

// A grid of b^d points, the first dimension counting fastest.
class UniformGridProfile : public Profile
{
public:
    bool nextDeviceValues(bool first, double* values, int* x, int* y) override;

protected:
    void setGrid(int dimensions, int perDimension);
    bool step(bool first);
    void position(int* x, int* y) const;
    std::vector<int> index_;
    int dims_ = 0, b_ = 0;
    bool started_ = false;
};

// Processes made from inks ("inkproc") and ICC profiles; in B2A mode an ICC
// profile walks a three-dimensional grid of its Lab-to-device table.
class ProcessGridProfile : public UniformGridProfile
{
public:
    ~ProcessGridProfile() override;
    bool nextXYZ(bool first, double* xyz, int* x, int* y, bool positionOnly) override;
    bool nextDeviceValues(bool first, double* values, int* x, int* y) override;
    bool isIcc() const override { return icc_; }
    int gridPoints() const { return b_; }

protected:
    ProcessGridProfile(const std::string& name, bool wantIcc, bool b2a);

private:
    TProc* proc_ = nullptr;
    bool icc_ = false, b2a_ = false;
};

class InkProfile : public ProcessGridProfile
{
public:
    explicit InkProfile(const std::string& name) : ProcessGridProfile(name, false, false) {}
};

class IccProfile : public ProcessGridProfile
{
public:
    IccProfile(const std::string& name, bool b2a) : ProcessGridProfile(name, true, b2a) {}
};

// A list of patches read from a CGATS file, each at its place in the
// file's layout (rows and columns per page; one row without a layout).
class PatchListProfile : public Profile
{
public:
    bool nextXYZ(bool first, double* xyz, int* x, int* y, bool positionOnly) override;
    bool nextDeviceValues(bool first, double* values, int* x, int* y) override;

protected:
    PatchListProfile() = default;
    // Reads the chart; false (and failed kept) when it cannot be read.
    bool load(const std::string& file, bool measurement);
    void placeAt(int index, int* x, int* y) const;
    // Patches after the file's own: their device values (percent, inks per
    // patch) and XYZ.
    virtual void extraPatch(int, double*, double*) {}
    // Sets the image size for the patch count: pages of the layout's rows
    // stacked, as many as the patches fill.
    void sizeImage();
    std::vector<double> device_; // fractions, fileChannels_ per patch
    std::vector<double> xyz_;    // 3 per patch; empty when the file has no colours
    int filePatches_ = 0, fileChannels_ = 0;
    int columns_ = 1, rows_ = 1;
    int at_ = -1;
};

// A chart layout of the measurement library, by name: its patches' device
// values, coloured through a process made from the inks of the layout's ink
// set; every patch at (0, 0). Without that process the walk gives device
// values only.
class LayoutProfile : public PatchListProfile
{
public:
    explicit LayoutProfile(const std::string& layoutName);
    bool nextXYZ(bool first, double* xyz, int* x, int* y, bool positionOnly) override;
    bool nextDeviceValues(bool first, double* values, int* x, int* y) override;
};

// The measurement file of a profile in the common data folder. When the
// file's channel count differs from the profile's process, or is 1, the
// walk adds 2^n + 21 n patches of the process's n inks: every overprint of
// solids (paper first, ink k at 100 % when bit k of the patch number is
// set), then a ramp of each ink alone in 5 % steps, coloured through the
// process. The file's own patches then carry the process's ink count, the
// channels the file lacks at 0.
class MeasProfile : public PatchListProfile
{
public:
    explicit MeasProfile(const std::string& profileName);
    ~MeasProfile() override;

private:
    void extraPatch(int index, double* values, double* xyz) override;
    TProc* proc_ = nullptr;
};

// The process file of a profile in the common data folder, else the
// process data of the colour settings: the white first (no ink), then each
// gamut series point by point; the white at (0, 0), series s at row s + 1
// with one column per step.
class ProcProfile : public Profile
{
public:
    explicit ProcProfile(const std::string& profileName);
    bool nextXYZ(bool first, double* xyz, int* x, int* y, bool positionOnly) override;
    bool nextDeviceValues(bool first, double* values, int* x, int* y) override;

private:
    // Moves to the first or next point; false past the last.
    bool step(bool first);
    double white_[3] = {0.0, 0.0, 0.0};
    std::vector<std::vector<double>> device_, xyz_; // per series
    std::vector<int> resolution_;                   // per series
    int at_ = -1, series_ = 0, inSeries_ = 0;
};

// The class for a profile name: with the layout flag the chart layout,
// else the first of measurement file, process file, ink process and ICC
// profile that opens; null when none does.
std::unique_ptr<Profile> openProfile(const char* name, bool layout, bool b2a = false);

// The file of a profile in the common data folder: kind "meas" for its
// measurement file, "proc" for its process file; empty when the folder is
// not set or the name does not fit.
std::string commonDataFileOf(const std::string& profileName, const char* kind);

} // namespace recal
