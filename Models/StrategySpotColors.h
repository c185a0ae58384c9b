// Spot colours through a colour strategy: one or many spots converted to
// the output inks, the reference Lab of a spot, the Lab of ink values and
// back.
#pragma once

#include <boost/shared_ptr.hpp>

#include <set>
#include <vector>

class InkModel;
using InkModelPtr = boost::shared_ptr<InkModel>;
class Progress;
class StrategyModel;
struct TColTransf;

class StrategySpotColors
{
public:
    explicit StrategySpotColors(const StrategyModel& strategy) : m_strategy(strategy) {}

    // The Lab the strategy matches the spot ink to.
    bool referenceLab(const InkModelPtr& ink, double* lab) const;
    // Spot colours at 100 % converted to output-ink values (one per
    // output ink, in the order of outputInks); inksForMC are kept out of
    // the conversion. Raise std::runtime_error for a missing ink and
    // Exceptions::Exception with the library's reason; a cancelled
    // progress leaves the output as it was.
    void convertSpotColor(const InkModelPtr& ink, const std::set<InkModelPtr>& inksForMC, std::vector<double>& output,
                          Progress* progress) const;
    void convertSpotColor(const InkModelPtr& ink, std::vector<double>& output, Progress* progress) const;
    // One row per ink; a cancel between inks keeps the rows converted so far.
    void convertSpotColors(const std::vector<InkModelPtr>& inks, const std::set<InkModelPtr>& inksForMC,
                           std::vector<std::vector<double>>& rows, Progress* progress) const;
    void convertSpotColors(const std::vector<InkModelPtr>& inks, std::vector<std::vector<double>>& rows,
                           Progress* progress) const;
    // Ink values of the source (else destination) profile to Lab.
    bool profileInkValuesToLab(const std::vector<double>& values, double* lab) const;
    // Lab to the effective profile's ink values; answers their number.
    // Raise std::runtime_error when it cannot.
    int convertLabColor(const double* lab, const std::set<InkModelPtr>& excluded, std::vector<double>& output) const;
    // Values moved from where they print (measuredLab) towards where the
    // strategy predicts them.
    int correctedInkValues(const std::vector<double>& values, const double* measuredLab,
                           const std::set<InkModelPtr>& excluded, std::vector<double>& output) const;
    // New values for previous values whose printed sample measured
    // measuredLab: aimed off their prediction by what the sample misses of
    // aimLab, the colour they should print (null: their prediction), and
    // found near them, so that a sample read on its aim keeps them.
    // Answers the number of values.
    int refineFromSample(const std::vector<double>& previous, const double* measuredLab,
                         const std::set<InkModelPtr>& inks, std::vector<double>& output,
                         const double* aimLab = nullptr) const;

private:
    TColTransf* handle() const;

    const StrategyModel& m_strategy;
};
