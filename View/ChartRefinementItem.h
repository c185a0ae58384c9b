// The refinement item of a spot-colour refinement run as the chart views see
// it: the colour strategy chosen in the refinement run it belongs to.
#pragma once

#include <boost/shared_ptr.hpp>

class StrategyModel;

class ChartRefinementItem
{
public:
    explicit ChartRefinementItem(const boost::shared_ptr<StrategyModel>& strategy = {});
    virtual ~ChartRefinementItem();

    // Empty while no strategy is chosen.
    virtual boost::shared_ptr<StrategyModel> strategy() const;
    void setStrategy(const boost::shared_ptr<StrategyModel>& strategy);

private:
    boost::shared_ptr<StrategyModel> m_strategy;
};

using ChartRefinementItemPtr = boost::shared_ptr<ChartRefinementItem>;
