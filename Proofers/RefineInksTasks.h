// Running, resuming and restoring refine-inks runs: the runners that rebuild
// the wizard when a run restarts on another task record, the offer of a
// proofer's unfinished task, the checks a record passes before it resumes,
// the task folder of a drop, and the replay length of a resumed record.
#pragma once

#include "IncompleteWork/IncompleteWorkModel.h"

#include <boost/shared_ptr.hpp>

#include <string>

class ProoferModel;
class ProoferPreferencesModel;
class QMimeData;
class QWidget;
class RefineInksRecord;

// A new run (restarting as often as the wizard asks); the last wizard's
// dialog result.
int runRefineInksWizardForProofer(QWidget* parent, const boost::shared_ptr<ProoferModel>& proofer,
                                  const boost::shared_ptr<ProoferPreferencesModel>& prooferPreferences,
                                  bool selectProoferMode, const std::string& strategyDisplayName);
// One resumed run, its record's proofer looked up first (below); rejected
// without a window when the look-up's events closed parent or ended the
// program.
int resumeRefineInksWizard(QWidget* parent, const boost::shared_ptr<RefineInksRecord>& record);
// The record's proofer, as a user's action opening the run looks it up:
// when the proofers were not read yet, the server is asked off the GUI
// thread while the window's events go on. Null when it is not found.
// exiting, when given, tells whether the application's exit ended the wait.
boost::shared_ptr<ProoferModel> lookUpRecordProofer(const RefineInksRecord& record, bool* exiting = nullptr);
// The run of the settings-file launcher: strategy given, proofer chosen,
// the run's tolerances those of the file. finalStrategy, when given,
// receives the strategy the last wizard ended with.
int runRefineInksWizardForStrategy(QWidget* parent, const boost::shared_ptr<class ColorObjectModel>& strategy,
                                   const boost::shared_ptr<ProoferPreferencesModel>& prooferPreferences,
                                   const std::string& strategyDisplayName, const struct WizardRunSettings& run,
                                   boost::shared_ptr<class ColorObjectModel>* finalStrategy);
// The instrument preferences' measurement mode against the condition of the
// strategy's destination profile; when both are known and differ, the user
// is asked whether to go on. True to go on.
bool confirmStrategyMeasurementMode(const boost::shared_ptr<class StrategyModel>& strategy);
// A copy of the proofer's unfinished task when the user resumes it.
boost::shared_ptr<RefineInksRecord> askResumeUnfinishedRefinement(QWidget* parent,
                                                                  const boost::shared_ptr<ProoferModel>& proofer);
void startRefineInksForProofer(QWidget* parent, const boost::shared_ptr<ProoferModel>& proofer);
// The nearest folder holding "record.xml" above the dropped files; empty
// when there is none.
std::string taskFolderFromMimeData(const QMimeData* data);
// May change the record's proofer; false when no proofer was chosen.
bool confirmRecordProofer(QWidget* parent, const boost::shared_ptr<RefineInksRecord>& record);
// Throws std::runtime_error with the translated reason.
void validateRefineInksRecord(const boost::shared_ptr<RefineInksRecord>& record);
// How the unfinished tasks find the proofer's records; empty without one.
ProoferLookup prooferLookup(const boost::shared_ptr<ProoferModel>& proofer);
// In a namespace of its own: the other resumable wizards count their steps
// under the same name.
namespace RefineInks {
int resumeStepCount(const boost::shared_ptr<RefineInksRecord>& record);
} // namespace RefineInks
int iterationResumeSteps(const boost::shared_ptr<RefineInksRecord>& record);
