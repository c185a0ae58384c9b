// Opening the refine-spot-colours wizard for a press configuration: the
// fitting strategies, the offer to resume the configuration's unfinished
// task, the replay length of a saved task and the outcome of the run.
#pragma once

#include "DigitalPresses/ManualRefineSpotColorsDialog.h"
#include "Strategies/RefineSpotColorsRunners.h"

#include <boost/shared_ptr.hpp>

#include <QString>

#include <vector>

class DigitalPressCalibrationModel;
class DigitalPressRefineSpotColorsWizard;
class InkModel;
class InlineMeasurementSessionModel;
class QWidget;
class RefineSpotColorsRecord;
class StrategyModel;

RefineSpotColorsResult
refineSpotColorsFromConfiguration(QWidget* parent,
                                  const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);
// The digital-press views' entry: runs the wizard, then refreshes the
// configuration and, when it is the current one, its press.
void refineSpotColorsForConfiguration(QWidget* parent,
                                      const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);
// From a strategy's spot colours: the user picks the configuration to
// print to first.
RefineSpotColorsResult refineSpotColorsFromStrategy(QWidget* parent, const boost::shared_ptr<StrategyModel>& strategy,
                                                    const std::vector<boost::shared_ptr<InkModel>>& spotColors);
// The manual refinement dialog, modal; an error while converting is shown
// and gives the empty outcome.
ManualRefineSpotColorsOutcome refineSpotColorsManually(QWidget* parent,
                                                       const boost::shared_ptr<StrategyModel>& strategy,
                                                       const std::vector<boost::shared_ptr<InkModel>>& inks);
// Hands both to the strategy editor's exceptions.
void registerRefineSpotColorsRunners();
// Sets the pages up, offers to resume the configuration's task and runs
// the wizard.
RefineSpotColorsResult openRefineSpotColorsWizard(DigitalPressRefineSpotColorsWizard& wizard,
                                                  const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);
RefineSpotColorsResult wizardResult(DigitalPressRefineSpotColorsWizard& wizard);

namespace DigitalPresses {
// The Next presses that bring a fresh wizard to the page a task was saved on.
int resumeStepCount(const boost::shared_ptr<RefineSpotColorsRecord>& record);
int visualResumeStepCount(const RefineSpotColorsRecord& record);
int automaticResumeStepCount(const RefineSpotColorsRecord& record);
int automaticIterationStepCount(const RefineSpotColorsRecord& record);
} // namespace DigitalPresses
// What the press answered a saved automatic task's measurement; empty
// while it answered nothing worth telling.
QString inlineMeasurementReplyText(const boost::shared_ptr<InlineMeasurementSessionModel>& session);
