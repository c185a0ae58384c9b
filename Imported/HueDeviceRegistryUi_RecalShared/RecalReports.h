// The report a recalibration session writes for each measured cycle into the
// folder of TRECAL_Setup: what was printed, what the profile promised, what
// was measured, and the cycle's figures against the tolerances.
#pragma once

#include <array>
#include <string>
#include <vector>

struct RecalCycleReport
{
    std::string proofer, profile;
    int cycle = 0; // 0 the check
    int formula = 0;
    // Average, maximum, substrate, primaries (a hue difference), greys.
    std::array<double, 5> values{};
    std::array<bool, 5> used{};
    std::array<double, 5> limits{};
    std::vector<std::vector<double>> printed; // per patch, 0 no ink .. 1 solid
    std::vector<std::array<double, 3>> reference, measured;
    std::vector<double> deltas;
};

// A file name stem free in the folder for a session of the proofer started
// now: "<proofer> <date>_<time>", with " (2)", " (3)" ... when taken. A
// proofer name past 120 bytes is cut and ends in "~" and a digest of the
// whole name, so that every cycle's file name fits.
std::string recalReportStem(const std::string& folder, const std::string& proofer);
// Writes "<stem> Cycle <cycle + 1>.txt" into the folder, as CGATS text
// (quotes and control characters of the names become blanks); false when it
// cannot be written, which the error log names and problem, when given,
// gets as "<file>: <reason>" (nothing is left half-written).
bool writeRecalCycleReport(const std::string& folder, const std::string& stem, const RecalCycleReport& report,
                           std::string* problem = nullptr);
