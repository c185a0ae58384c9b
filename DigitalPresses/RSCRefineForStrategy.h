// Refining the spot colours of a strategy's exceptions: a press
// configuration to print to is chosen first, then the refine-spot-colours
// wizard runs for it, the strategy and the inks.
#pragma once

#include <boost/shared_ptr.hpp>

#include <vector>

class InkModel;
class QWidget;
class StrategyModel;

// The wizard's result code (0 when no configuration was chosen); refined
// gets the inks the wizard worked on.
int refineSpotColorsForStrategy(QWidget* parent, const boost::shared_ptr<StrategyModel>& strategy,
                                const std::vector<boost::shared_ptr<InkModel>>& inks,
                                std::vector<boost::shared_ptr<InkModel>>& refined);
