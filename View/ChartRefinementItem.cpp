// The refinement item's tie to the strategy of its run.
#include "View/ChartRefinementItem.h"

#include "Models/StrategyModel.h"

ChartRefinementItem::ChartRefinementItem(const boost::shared_ptr<StrategyModel>& strategy) : m_strategy(strategy) {}

ChartRefinementItem::~ChartRefinementItem() = default;

boost::shared_ptr<StrategyModel> ChartRefinementItem::strategy() const { return m_strategy; }

void ChartRefinementItem::setStrategy(const boost::shared_ptr<StrategyModel>& strategy) { m_strategy = strategy; }
