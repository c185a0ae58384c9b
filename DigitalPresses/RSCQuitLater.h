// Quitting the refine-spot-colours wizard to continue later: the questions
// before the run is saved, and the savers that turn the run of each
// refining method into a task record of the configuration.
#pragma once

class RSCRun;

// The plain question; saves and closes on consent.
void confirmQuitLater(RSCRun* run);
// The question of a cycle measured inline: the running session is held
// while it is open and blocked while the earlier task goes.
void confirmQuitLaterInline(RSCRun* run);
// Saves the run by its method in place of the configuration's earlier
// task and closes the wizard when that worked; a failed save keeps the
// earlier task and the wizard open.
void saveRefineTaskAndQuit(RSCRun* run);
// Each true when the record was stored.
bool saveVisualRefineTask(RSCRun* run);
bool saveManualRefineTask(RSCRun* run);
bool saveMeasureSampleRefineTask(RSCRun* run);
bool saveAutomaticRefineTask(RSCRun* run);
