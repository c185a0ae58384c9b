// The refinement of spot colours that the exceptions tab starts. Its dialog
// and wizard belong to a higher module, which installs them at start-up;
// without them a refinement ends as cancelled.
#pragma once

#include <boost/shared_ptr.hpp>

#include <functional>
#include <vector>

class InkModel;
class QWidget;
class StrategyModel;

struct RefineSpotColorsResult
{
    // The dialog's or wizard's result code; 1 means accepted.
    int status = 0;
    // The inks that the refinement worked on.
    std::vector<boost::shared_ptr<InkModel>> inks;
};

using RefineSpotColorsRunner =
    std::function<void(RefineSpotColorsResult&, QWidget*, const boost::shared_ptr<StrategyModel>&,
                       const std::vector<boost::shared_ptr<InkModel>>&)>;

// An empty runner removes the installed one.
void setManualRefineSpotColorsRunner(RefineSpotColorsRunner runner);
void setRefineSpotColorsWizardRunner(RefineSpotColorsRunner runner);

// Empty the result, then run the installed dialog or wizard, modal.
void runManualRefineSpotColors(RefineSpotColorsResult& result, QWidget* parent,
                               const boost::shared_ptr<StrategyModel>& strategy,
                               const std::vector<boost::shared_ptr<InkModel>>& inks);
void runRefineSpotColorsWizard(RefineSpotColorsResult& result, QWidget* parent,
                               const boost::shared_ptr<StrategyModel>& strategy,
                               const std::vector<boost::shared_ptr<InkModel>>& inks);
