// The CSV export of a strategy's exceptions: strategy, formula and profile
// on top, then one line per listed exception with its Lab, delta E and
// values in percent.
#pragma once

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>

class ExceptionsListModel;
class QWidget;
class StrategyModel;

// The text between double quotes, each quote doubled.
std::string quoteCsvField(const std::string& text);
// The CSV text of the list's exceptions in the list's own order, lines
// ended by CR LF; empty without a strategy.
std::string exceptionsCsv(const boost::shared_ptr<StrategyModel>& strategy, int deltaEFormula,
                          const ExceptionsListModel& list);
// Asks for the file, named after the strategy in the last CSV folder, and
// writes the text made once the file is chosen; a file that cannot be
// written is reported and an earlier one is left as it was.
void exportExceptionsCsv(QWidget* parent, const boost::shared_ptr<StrategyModel>& strategy,
                         const std::function<std::string()>& csv);
