// The refinement item's tie to the strategy of its run.
#include "View/RefineSolidModel.h"

#include "Models/StrategyModel.h"

RefineSolidModel::RefineSolidModel(const boost::shared_ptr<StrategyModel>& strategy) : m_strategy(strategy) {}

RefineSolidModel::~RefineSolidModel() = default;

boost::shared_ptr<StrategyModel> RefineSolidModel::strategy() const { return m_strategy; }

void RefineSolidModel::setStrategy(const boost::shared_ptr<StrategyModel>& strategy) { m_strategy = strategy; }
