// The inks a colour strategy does not separate into: reading and setting
// them (directly or as an ink subset of the profile's ink set), the usage
// text the library takes, and the ink set the strategy really uses.
#pragma once

#include <boost/shared_ptr.hpp>

#include <set>
#include <string>

class InkModel;
using InkModelPtr = boost::shared_ptr<InkModel>;
class Progress;
class StrategyModel;
struct TColTransf;

// The strategy's content lives in the library's object behind the handle:
// the setters change that object, not the model.
class StrategyInkSubset
{
public:
    explicit StrategyInkSubset(const StrategyModel& strategy) : m_strategy(strategy) {}

    std::set<InkModelPtr> inksForMC() const;
    bool setInksForMC(const std::set<InkModelPtr>& inks, bool recalculate, Progress* progress) const;
    bool setInkSubset(int inkSet, bool recalculate, Progress* progress) const;
    // '-' per effective-profile ink in the set, '+' per other ink.
    std::string inkUsageText(const std::set<InkModelPtr>& inks) const;
    int strategyInkSetNumber() const;
    bool excludesOnlyFourthInk() const;

private:
    TColTransf* handle() const;

    const StrategyModel& m_strategy;
};
