// The history of a recalibration: the reference chart and, per cycle, the
// best measured colour of every reference patch so far, with the statistics
// a cycle's thresholds are checked against.
#pragma once

#include "recalibrate/Recalibrate.h"

#include <string>
#include <vector>

struct TCGATS;

namespace recal {

// The five statistics of a cycle, in threshold order. A group without
// patches gives 0 and is named in note ("no patches").
struct CycleStatistics
{
    double value[5] = {0, 0, 0, 0, 0};
    bool hasPatches[5] = {false, false, false, false, false};
    std::string note;
};

class RecalibrationHistory
{
public:
    // Copies the reference (device values and Lab); failed() when it cannot.
    explicit RecalibrationHistory(const TCGATS* reference);
    ~RecalibrationHistory();
    RecalibrationHistory(const RecalibrationHistory&) = delete;
    RecalibrationHistory& operator=(const RecalibrationHistory&) = delete;

    bool failed() const { return failed_; }
    int cycles() const { return int(cycles_.size()); }
    const TCGATS* reference() const { return reference_; }

    // 0, or -1 (a failed history, an unreadable chart, a first cycle that
    // misses a reference patch).
    int addCycle(const TCGATS* measured, const std::vector<TGridPointSet*>& gridPoints);
    // Maxima and averages per channel over the single-ink patches; the
    // number of channels, 0 for a cycle that does not exist.
    int channelStatistics(int cycle, int formula, std::vector<double>& maxima, std::vector<double>& averages) const;
    // 0, or -1 for a cycle that does not exist.
    int cycleStatistics(int cycle, int formula, CycleStatistics& out) const;

private:
    bool failed_ = false;
    TCGATS* reference_ = nullptr;
    std::vector<TCGATS*> cycles_;
};

// Patch groups of device values (fractions, 1 no ink; c channels).
bool isInked(double v);
int inkedCount(const double* device, int channels);
// The one inked channel, or -1.
int singleInk(const double* device, int channels);
bool isGrey(const double* device, int channels);

} // namespace recal
