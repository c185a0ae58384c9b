// How the program opens the check-and-recalibrate wizard: from the
// wizard-initialisation settings file, from a proofer's actions, or to
// create a linearization; and the messages that refuse a proofer.
#pragma once

#include <boost/shared_ptr.hpp>

#include <string>

class InlineCheckAndRecalibrateDialog;
class ProoferModel;
class ProoferPreferencesModel;
class QString;
class QWidget;

// The translated refusal for a recalibration readiness code other than 7,
// with the proofer's name filled in.
QString recalibrationRefusalMessage(int readiness, const std::string& prooferName);
// The same for a proofer, unless its proof server does not answer: the
// device states the refusal came from were then never read, and the user is
// told that the server cannot be reached (proofServerGoneMessage).
QString recalibrationRefusalMessage(int readiness, const ProoferModel& proofer);
// That the proofer's proof server cannot be reached, or empty while it answers.
QString proofServerGoneMessage(const ProoferModel& proofer);

// The instrument preferences' measurement mode against the condition of the
// proofer's output profile; when both are known and differ, the user is
// asked whether to go on. True to go on.
bool confirmProoferMeasurementMode(const boost::shared_ptr<ProoferModel>& proofer);
// The wizard of the settings-file run on the proofer: its pages (with the
// relinearization stage when asked), the print options, then modal. 1 when
// the wizard was finished, 0 when cancelled, -1 when it could not start.
// The wizard takes its tolerances from the general preferences (the
// launcher has put the file's there). A finished recalibration whose last
// cycle missed its tolerances, and a report the run could not write, are
// told as the run's failures (noteRunFailure).
int runCheckAndRecalibrateWizard(const boost::shared_ptr<ProoferModel>& proofer, bool relinearize,
                                 const ProoferPreferencesModel& printOptions);
// Makes the inline dialog's recalibration session before its window
// opens, with the GUI thread's events going on while the proof server is
// asked for the proofer's inline instrument, so that START waits for no
// server; a session that cannot be made is told at START.
void openInlineSession(InlineCheckAndRecalibrateDialog& dialog);
// The inline dialog of the settings-file run, on the general preferences'
// tolerances; 1 when a run's outcome was saved, 0 otherwise; why the run
// did not end well is told as the run's failures.
int runInlineCheckAndRecalibrate(const boost::shared_ptr<ProoferModel>& proofer, bool relinearize);
// The wizard opened on a proofer from the program, once the instrument is
// connected and calibrated and its measurement mode accepted; the dialog
// result, -1 when it could not start.
int openCheckAndRecalibrateWizard(QWidget* parent, const boost::shared_ptr<ProoferModel>& proofer);
// The wizard's linearization stage alone, with one reduction of 3.0 per
// ink of the proofer's ink set; the instrument as for the wizard above.
int openLinearizationWizard(QWidget* parent, const boost::shared_ptr<ProoferModel>& proofer);
