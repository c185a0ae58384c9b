// Columns of colour-strategy lists, shared by the strategies explorer and
// the selectors that choose a strategy.
#pragma once

#include <boost/shared_ptr.hpp>

#include <vector>

class ColumnDelegate;

// "INK SET": the ink set of a strategy's active output inks.
boost::shared_ptr<ColumnDelegate> createStrategyInkSubSetColumnDelegate();
// "OUTPUT PROFILE NAME": the profile the strategy prints with.
boost::shared_ptr<ColumnDelegate> createStrategyPrintProfileColumnDelegate();
// The name column, the two above and, while the keyword database is open,
// the read-only keywords column.
std::vector<boost::shared_ptr<ColumnDelegate>> createStrategyColumnDelegates();
