// Opening the refine-spot-colours wizard for a press configuration: the
// fitting strategies, the offer to resume the configuration's unfinished
// task, the replay length of a saved task and the outcome of the run.
#pragma once

#include <boost/shared_ptr.hpp>

#include <QString>

#include <vector>

class DigitalPressCalibrationModel;
class DigitalPressRefineSpotColorsWizard;
class InkModel;
class InlineMeasurementSessionModel;
class QWidget;
class RefineSpotColorsRecord;

struct RefineSpotColorsResult
{
    int result = 0;
    std::vector<boost::shared_ptr<InkModel>> spotColors;
};

RefineSpotColorsResult
refineSpotColorsFromConfiguration(QWidget* parent,
                                  const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);
// The digital-press views' entry: runs the wizard, then refreshes the
// configuration and, when it is the current one, its press.
void refineSpotColorsForConfiguration(QWidget* parent,
                                      const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);
// Sets the pages up, offers to resume the configuration's task and runs
// the wizard.
RefineSpotColorsResult openRefineSpotColorsWizard(DigitalPressRefineSpotColorsWizard& wizard,
                                                  const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);
RefineSpotColorsResult wizardResult(DigitalPressRefineSpotColorsWizard& wizard);

// The Next presses that bring a fresh wizard to the page a task was saved on.
int resumeStepCount(const boost::shared_ptr<RefineSpotColorsRecord>& record);
int visualResumeStepCount(const RefineSpotColorsRecord& record);
int automaticResumeStepCount(const RefineSpotColorsRecord& record);
int automaticIterationStepCount(const RefineSpotColorsRecord& record);
// What the press answered a saved automatic task's measurement; empty
// while it answered nothing worth telling.
QString inlineMeasurementReplyText(const boost::shared_ptr<InlineMeasurementSessionModel>& session);
