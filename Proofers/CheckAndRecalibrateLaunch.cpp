// Opening the check-and-recalibrate wizard in its three modes.
#include "Proofers/CheckAndRecalibrateLaunch.h"

#include "Proofers/CRWizardData.h"
#include "Proofers/CheckAndRecalibrateWizard.h"
#include "Proofers/InlineCheckAndRecalibrateDialog.h"
#include "Proofers/ProoferRecalibrationSession.h"

#include "AppServices/RunOutcome.h"

#include "AppServices/LogStreams.h"
#include "AppServices/OffGuiThread.h"
#include "Imported/HueCoreShared/InkSetInks.h"
#include "Models/DevicePreferencesModel.h"
#include "Models/ProoferModel.h"
#include "Models/VynConnectionModel.h"
#include "Models/VynJob.h"
#include "Preferences/SpectroPreferences.h"
#include "View/DetectSpectroDialog.h"
#include "View/TranslatedTexts.h"
#include "WizardParts/MeasurementModeQuestion.h"

#include <QDialog>
#include <QString>

#include <boost/make_shared.hpp>

void openInlineSession(InlineCheckAndRecalibrateDialog& dialog)
{
    const KeepGuiEventsGoing launching;
    dialog.ensureSession();
}

QString recalibrationRefusalMessage(int readiness, const std::string& prooferName)
{
    const char* key = nullptr;
    switch (readiness) {
    case 0: key = "ERROR: DEVICE %1 IS CURRENTLY LOCKED"; break;
    case 1: key = "ERROR: DEVICE %1 IS CURRENTLY DISABLED"; break;
    case 2: key = "ERROR: DEVICE %1 IS USING AN OLD XYZ PROFILE"; break;
    case 8: key = "ERROR: DEVICE %1 HAS AN EXISTING RECALIBRATION THAT CANNOT BE LOADED"; break;
    default: key = "ERROR: UNABLE TO CHECK AND RECALIBRATE DEVICE %1"; break;
    }
    return translateToQString(key).arg(QString::fromStdString(prooferName));
}

QString proofServerGoneMessage(const ProoferModel& proofer)
{
    // A model without settings of its own has no server connection to ask.
    const auto& connection = proofer.connectionModel();
    if (!connection || !connection->settings() || VynJob::serverAnswers(connection->serverName()))
        return QString();
    // Told in a box where the check is refused; the log keeps it too.
    logErrorStream() << "Check and recalibrate: the proof server " << connection->serverName()
                     << " cannot be reached; the state of proofer " << proofer.prooferName() << " cannot be read"
                     << '\n';
    return translateReplacingToQString("THE PROOF SERVER %1 CANNOT BE REACHED. START THE CHECK AGAIN.",
                                       Placeholder("%1", connection->serverName()), std::string());
}

QString recalibrationRefusalMessage(int readiness, const ProoferModel& proofer)
{
    const QString gone = proofServerGoneMessage(proofer);
    return gone.isEmpty() ? recalibrationRefusalMessage(readiness, proofer.prooferName()) : gone;
}

bool confirmProoferMeasurementMode(const boost::shared_ptr<ProoferModel>& proofer)
{
    const int profileCondition = proofer ? measurementConditionOfProfile(proofer->outputProfile()) : -1;
    return confirmMeasurementModes(nullptr, profileCondition, SpectroPreferences::instance()->measurementMode());
}

namespace {

// The reports a run's session could not write, as the run's end tells them.
void noteUnwrittenReports(const boost::shared_ptr<RecalibrationResults>& results)
{
    const auto session = boost::dynamic_pointer_cast<ProoferRecalibrationSession>(results);
    if (!session)
        return;
    for (const std::string& problem : session->reportProblems())
        noteRunFailure(unwrittenReportSentence(problem));
}

} // namespace

int runCheckAndRecalibrateWizard(const boost::shared_ptr<ProoferModel>& proofer, bool relinearize,
                                 const ProoferPreferencesModel& printOptions)
{
    CheckAndRecalibrateWizard wizard(nullptr, proofer, CheckAndRecalibrateWizard::FromSettingsFile);
    if (!wizard.setupPages(relinearize))
        return -1;
    if (const auto preferences = wizard.data()->preferences())
        preferences->assign(printOptions.underprint(), printOptions.rotation(), printOptions.generatePreview(),
                            printOptions.resumeCondition(), printOptions.verticalMargin());
    const int result = wizard.exec();
    if (const auto session = wizard.data()->recalibration()) {
        // A recalibration finished out of tolerance is no success.
        if (result == QDialog::Accepted)
            noteRunFailure(outOfToleranceOutcome(*session));
        noteUnwrittenReports(session);
    }
    return result;
}

int runInlineCheckAndRecalibrate(const boost::shared_ptr<ProoferModel>& proofer, bool relinearize)
{
    InlineCheckAndRecalibrateDialog dialog(nullptr, proofer, true, relinearize);
    // After an exit that ended the wait, exec() returns at once, opening
    // no window.
    openInlineSession(dialog);
    const int result = dialog.exec();
    for (const std::string& why : dialog.runFailures())
        noteRunFailure(why);
    return result;
}

namespace {

// The charts are laid out for the connected instrument, so it must be there
// (and calibrated) before the first page makes one, as for the settings-file
// run; and its measurement mode must fit the proofer's profile.
bool instrumentReadyFor(QWidget* parent, const boost::shared_ptr<ProoferModel>& proofer)
{
    return ensureSpectroReady(parent, 1, 0, 0) && confirmProoferMeasurementMode(proofer);
}

} // namespace

int openCheckAndRecalibrateWizard(QWidget* parent, const boost::shared_ptr<ProoferModel>& proofer)
{
    if (!instrumentReadyFor(parent, proofer))
        return -1;
    CheckAndRecalibrateWizard wizard(parent, proofer, CheckAndRecalibrateWizard::FromExplorer);
    if (!wizard.setupPages(true))
        return -1;
    return wizard.exec();
}

int openLinearizationWizard(QWidget* parent, const boost::shared_ptr<ProoferModel>& proofer)
{
    if (!instrumentReadyFor(parent, proofer))
        return -1;
    CheckAndRecalibrateWizard wizard(parent, proofer, CheckAndRecalibrateWizard::LinearizationOnly);
    const int inks = proofer ? TIDB_GetNrInksInInkSet(proofer->inkSetNumber()) : 0;
    wizard.data()->relinearizationInkValues.assign(std::size_t(inks > 0 ? inks : 0), 3.0);
    if (!wizard.setupPages(true))
        return -1;
    return wizard.exec();
}
