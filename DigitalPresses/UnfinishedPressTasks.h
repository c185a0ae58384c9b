// The unfinished task of a press configuration (an unfinished profile or
// refine-spot-colours task saved by a wizard): finding it, marking actions
// with it, removing it with its questions and the cancel order to the
// press; and small helpers of the digital-press screens.
#pragma once

#include <boost/shared_ptr.hpp>

#include <QIcon>
#include <QPixmap>
#include <QString>

#include <string>
#include <utility>
#include <vector>

class ActionLock;
class DigitalPressCalibrationModel;
class IncompleteWorkRecord;
class PressInlineMeasurementSession;
class QWidget;

enum UnfinishedTaskRemovalMode {
    AskFirst = 0,
    ConfirmRunningMeasurement = 1,
    NoQuestion = 2
};

// Results of the removals.
enum UnfinishedTaskRemovalResult {
    UnfinishedTaskRemoved = 0,
    UnfinishedTaskKept = 1,
    UnfinishedTaskRemovalFailed = 2
};

using DigitalPressCalibrationPtr = boost::shared_ptr<DigitalPressCalibrationModel>;

// The configuration's unfinished profile, else its refine-spot-colours
// task, else null.
boost::shared_ptr<IncompleteWorkRecord> unfinishedTaskOfConfiguration(const DigitalPressCalibrationPtr& configuration);
// The profile task first; a second call removes a refine task too.
int removeUnfinishedTask(QWidget* parent, const DigitalPressCalibrationPtr& configuration, int mode);
int removeUnfinishedProfile(QWidget* parent, const DigitalPressCalibrationPtr& configuration, int mode);
int removeUnfinishedRefineSession(QWidget* parent, const DigitalPressCalibrationPtr& configuration, int mode);
// The configuration's earlier task while a wizard saves a new one in its
// place: asked about as removeUnfinishedTask asks before the new task is
// written, and ended (the press's cancel order, a second task the store
// did not replace) only once the store holds the new one, since the store
// drops the earlier record only after the new one is written. A failed
// save so keeps the earlier task and its measurement on the press.
struct UnfinishedTaskReplacement
{
    DigitalPressCalibrationPtr configuration;
    std::vector<boost::shared_ptr<IncompleteWorkRecord>> earlier;
    // The running session of the earlier task that the press still owes
    // measurements for; null when there is none or it is blocked.
    boost::shared_ptr<PressInlineMeasurementSession> cancelOrderTo;
};
// False when the user declined (UnfinishedTaskKept of the removal): then
// nothing may be saved.
bool askToReplaceUnfinishedTask(QWidget* parent, const DigitalPressCalibrationPtr& configuration, int mode,
                                UnfinishedTaskReplacement& replacement);
// After the new task was stored.
void completeUnfinishedTaskReplacement(const UnfinishedTaskReplacement& replacement);
// True means go on; asks only while the session's state says something.
bool confirmInlineSessionRemoval(QWidget* parent, const boost::shared_ptr<PressInlineMeasurementSession>& session,
                                 const boost::shared_ptr<IncompleteWorkRecord>& record);
void showUnfinishedRefineTaskOnAction(ActionLock* lock, const DigitalPressCalibrationPtr& configuration);
void showUnfinishedProfileOnAction(ActionLock* lock, const DigitalPressCalibrationPtr& configuration);
// The tool picture with the badge in its top right corner, at the tool
// picture's device pixel ratio.
QIcon composeUnfinishedTaskIcon(const QPixmap& tool, const QPixmap& badge);
bool isCancelledInlineSession(const std::string& key);

// "<width> X <height> <unit>" in the display unit.
QString formatPrintDimensions(const std::pair<double, double>& millimetres);
QString configurationSetUpText(const DigitalPressCalibrationPtr& configuration);
QString lastProfileUpdateText(const DigitalPressCalibrationPtr& configuration);
bool anyPressSupportsInkLimitation();
// The ink-limitation assignment dialog, modal; its exec result (rejected
// without a configuration).
int assignInkLimitationToConfiguration(QWidget* parent, const DigitalPressCalibrationPtr& configuration);
void removeInkLimitationFromConfiguration(QWidget* parent, const DigitalPressCalibrationPtr& configuration);
// Only while the dummy spectrophotometer is selected, and the user agrees.
bool askSimulateInlineSpectro(QWidget* parent);
