// How the ink-book explorers start the gamut check of the colour
// strategies: with the strategies the user chooses or drops, and the inks
// of the explorer's selection or dropped ones, in the window's strategies
// explorer.
#pragma once

#include <boost/shared_ptr.hpp>

#include <vector>

class Controller;
class InkModel;
class QWidget;
class StrategyModel;

// The gamut check of the window of `from` on the strategies and inks;
// nothing happens without a strategy.
void startInkBooksGamutCheck(Controller* from, const std::vector<boost::shared_ptr<StrategyModel>>& strategies,
                             const std::vector<boost::shared_ptr<InkModel>>& inks);
// Lets the user choose the strategies first (parent: the dialog's parent);
// cancelling starts nothing.
void chooseStrategiesForInkBooksGamutCheck(Controller* from, QWidget* parent,
                                           const std::vector<boost::shared_ptr<InkModel>>& inks);
