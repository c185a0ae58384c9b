// Evaluation of one process: ink coverages (0 no ink .. 1 solid) to D50 Lab,
// and the inverse search used by the refinement and the Lab-to-device calls.
#pragma once

#include <memory>
#include <vector>

struct TProc;

namespace huecore {

struct ProcessData;

class DeviceToLab
{
public:
    explicit DeviceToLab(const TProc* proc);
    ~DeviceToLab();
    DeviceToLab(const DeviceToLab&) = delete;
    DeviceToLab& operator=(const DeviceToLab&) = delete;

    bool ok() const { return channels_ > 0; }
    int channels() const { return channels_; }
    // coverage: channels() values in 0..1.
    void lab(const double* coverage, double out[3]) const;
    // Coverages whose Lab comes closest to target, starting from start and
    // staying near it where the colour leaves freedom. Channels marked in
    // fixed (one flag per channel, may be null) keep their start value.
    // Returns the remaining colour difference (CIE76).
    double invert(const double target[3], const double* start, double* coverage,
                  const std::vector<bool>* fixed = nullptr) const;
    // The coverage along one channel alone (others 0) closest to target.
    double invertAlong(int channel, const double target[3], double& coverage) const;

private:
    // A profile made from a chart and not yet characterised answers from
    // the chart it keeps as its measurement data.
    bool loadMeasurements();

    std::shared_ptr<ProcessData> data_;
    void* transform_ = nullptr; // cmsHTRANSFORM, null for the ink model
    struct Sample
    {
        std::vector<double> coverage;
        double lab[3];
    };
    std::vector<Sample> samples_;
    int channels_ = 0;
    bool inkSpace_ = true; // ink spaces take percent of ink, others 0..1 of light
};

} // namespace huecore
