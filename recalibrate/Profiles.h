// Profiles as walks over their device-value grids: each point's image
// position, device values (percent) and colour (XYZ), for the image
// generators and the profile comparison.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct TProc;
struct TCGATS;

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
    ProcessGridProfile(const std::string& name, bool wantIcc, bool b2a);
    ~ProcessGridProfile() override;
    bool nextXYZ(bool first, double* xyz, int* x, int* y, bool positionOnly) override;
    bool nextDeviceValues(bool first, double* values, int* x, int* y) override;
    bool isIcc() const override { return icc_; }
    int gridPoints() const { return b_; }

private:
    TProc* proc_ = nullptr;
    bool icc_ = false, b2a_ = false;
};

// A chart's list of patches, read from a CGATS file (positions all 0, 0).
class ListProfile : public Profile
{
public:
    ListProfile(const std::string& file, bool measurement);
    ~ListProfile() override;
    bool nextXYZ(bool first, double* xyz, int* x, int* y, bool positionOnly) override;
    bool nextDeviceValues(bool first, double* values, int* x, int* y) override;

private:
    TCGATS* chart_ = nullptr;
    int at_ = -1;
};

// The class for a profile name: with the layout flag the chart layout,
// else the first of measurement file, ink process and ICC profile that
// opens; null when none does.
std::unique_ptr<Profile> openProfile(const char* name, bool layout, bool b2a = false);

// The measurement file of a profile in the common data folder.
std::string measurementFileOf(const std::string& profileName);

} // namespace recal
