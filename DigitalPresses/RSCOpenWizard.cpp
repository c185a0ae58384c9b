/*
 * Starts spot colour refinement from a press configuration, from a strategy or by hand, and works
 * out how many steps replay a saved task. The configuration and strategy entries settle what the
 * wizard needs, build it on the stack and pass it to openRefineSpotColorsWizard, which looks for
 * an unfinished task and chooses between a plain run, a resumed run and no run. The outcome is
 * read from the wizard and its data while both still exist; an early exit gives an empty result
 * instead. The step counts depend on the saved record alone and are added up from the inner
 * functions outwards.
 */
#include "DigitalPresses/RSCOpenWizard.h"

#include "DigitalPresses/DigitalPressRefineSpotColorsWizard.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/RSCResumeChecks.h"
#include "DigitalPresses/RSCSelectionPages.h"
#include "DigitalPresses/SelectCalibrationDialog.h"
#include "DigitalPresses/UnfinishedPressTasks.h"

#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/InlineMeasurementSession.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "Strategies/CreateStrategyDialog.h"
#include "View/TranslatedTexts.h"
#include "Widgets/MessageDialog.h"

#include <QMessageBox>

#include <exception>

namespace {

const QString kEmptyLine = QStringLiteral("\n\n");
const Qt::WindowFlags kFixedDialog = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint;

// Stops at the first usable strategy. Without a database or a strategy list the loop does not run,
// and the answer is false just as for a list in which nothing fits.
bool anyStrategyFits(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
{
    const auto& database = colorObjectDatabaseModel();
    const auto strategies = database ? database->strategies() : nullptr;
    for (int i = 0; strategies && i < strategies->numStrategies(); ++i)
        if (isStrategyUsableForConfiguration(strategies->strategy(i), configuration))
            return true;
    return false;
}

// Offers to create a fitting strategy; false when the user does not want one.
bool offerNewStrategy(QWidget* parent, const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
{
    const MessageDialogButton no("NO", QMessageBox::RejectRole);
    const MessageDialogButton yes("YES", QMessageBox::AcceptRole);
    MessageDialog box(
        parent, QMessageBox::Question, translateToQString("MESSAGE"),
        translateToQString("THERE ARE NO APPROPRIATE COLOR STRATEGIES AVAILABLE FOR THIS PRESS CONFIGURATION, DO YOU "
                           "WANT TO CREATE ONE?"),
        makeButtonList(no, yes), yes, kFixedDialog);
    box.setDetailedText(
        translateToQString("A COLOR STRATEGY IS REQUIRED TO REFINE SPOT COLORS. THIS COLOR STRATEGY MUST USE THE SAME "
                           "PROFILE AND INK SET AS THE PRESS CONFIGURATION. THE COLOR STRATEGY CANNOT BE READ ONLY."));
    box.exec();
    // Closing the box without pressing a button counts as no.
    if (!box.clickedButton() || box.clickedButton() != box.findButton(yes))
        return false;
    // Without a profile there is nothing to make a strategy of.
    const auto profile = configuration->profile();
    if (!profile)
        return false;
    CreateStrategyDialog dialog(profile, configuration->configurationText(), 2, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The new strategy is looked up by the name the dialog reports. If it is not found, the answer
    // is still true and the wizard opens without the ink subset being set here.
    if (const auto strategy = findStrategyByName(dialog.strategyName())) {
        // The profile may hold inks the press does not print with.
        strategy->setInkSubset(configuration->inkSet(), false, nullptr);
        // The subset is set before saving so that it is part of what gets stored. A failed save
        // does not change the answer.
        try {
            strategy->save(nullptr);
        } catch (const std::exception&) {
            // The wizard opens all the same; the strategy page shows it.
        }
    }
    return true;
}

} // namespace

// To be called after the run and before the wizard is destroyed, since both values are read from
// it. The colours are taken whatever the dialog's result was, so a caller has to read the status
// along with them.
RefineSpotColorsResult wizardResult(DigitalPressRefineSpotColorsWizard& wizard)
{
    return {wizard.result(), wizard.wizardData()->cycleSpotColors()};
}

namespace DigitalPresses {

// Page 0 and page 2 are passed once for each colour, with the index counting from zero, and page 1
// once in between. With 3 colours and index 1 the counts are 2 on page 0, 4 on page 1 and 1 + 3 +
// 2 = 6 on page 2.
int visualResumeStepCount(const RefineSpotColorsRecord& record)
{
    const int n = int(record.SpotColors.size());
    const int i = record.CurrentSpotColorIndex;
    switch (record.PageId) {
    case 0: return i + 1;
    case 1: return n + 1;
    case 2: return i + n + 2;
    default: return 0;
    }
}

// Counts the part of an automatic task that repeats: two steps for each saved refinement file,
// five for each measurement file of every iteration, and one more on pages 2 and 3. With 2
// refinement files and one iteration of 3 measurement files, page 3 gives 4 + 15 + 1 = 20 and page
// 4 gives 19.
int automaticIterationStepCount(const RefineSpotColorsRecord& record)
{
    const auto* automatic = dynamic_cast<const AutomaticRefineSpotColorsRecord*>(&record);
    // The pointer cast gives null for another kind of record, which then counts no iterations
    // instead of throwing.
    if (record.PageId < 2 || !automatic)
        return 0;
    int files = 0;
    for (const auto& list : automatic->IterationCgatsFileNames)
        files += int(list.size());
    return 2 * int(automatic->SpotColorRefinementFileNames.size()) + 5 * files + (record.PageId <= 3 ? 1 : 0);
}

// Pages 2 to 4 share one formula because what tells them apart is already in the iteration count.
// The example above, saved on page 3, gives 2 + 20 = 22.
int automaticResumeStepCount(const RefineSpotColorsRecord& record)
{
    switch (record.PageId) {
    case 0: return 1;
    case 1: return 2;
    case 2:
    case 3:
    case 4: return 2 + automaticIterationStepCount(record);
    default: return 0;
    }
}

// Adds the three steps common to the visual and automatic kinds to their own count: the automatic
// example comes to 3 + 22 = 25, and a visual task on page 2 with 3 colours and index 1 to 3 + 6 =
// 9. The other two kinds have fixed counts. No record, or an unlisted kind, gives 0.
int resumeStepCount(const boost::shared_ptr<RefineSpotColorsRecord>& record)
{
    if (!record)
        return 0;
    switch (record->type()) {
    case IncompleteWorkRecord::VisualRefineSpotColorsRecord: return 3 + visualResumeStepCount(*record);
    case IncompleteWorkRecord::AutomaticRefineSpotColorsRecord: return 3 + automaticResumeStepCount(*record);
    case IncompleteWorkRecord::ManualRefineSpotColorsRecord: return 4;
    case IncompleteWorkRecord::MeasureSampleRefineSpotColorsRecord: return 3;
    default: return 0;
    }
}

} // namespace DigitalPresses

QString inlineMeasurementReplyText(const boost::shared_ptr<InlineMeasurementSessionModel>& session)
{
    if (!session)
        return QString();
    QString text;
    if (session->state() == InlineMeasurementSessionModel::PressError)
        text = translateToQString("MEASUREMENT ON THE PRESS RETURNED AN ERROR:") + QLatin1Char(' ')
               + QString::fromStdString(session->message()) + QLatin1Char('.');
    else if (session->state() == InlineMeasurementSessionModel::CancelledOnPress)
        text = translateToQString("MEASUREMENT WAS CANCELLED ON THE PRESS.");
    // Only the two states handled above fill the text, so the advice about resuming follows a real
    // answer. For other states the result stays empty, and the caller adds no paragraph for it.
    if (!text.isEmpty())
        text += QLatin1Char(' ') + translateToQString("YOU MAY RESUME THE SESSION AND SEND NEW CHARTS TO BE MEASURED.");
    return text;
}

// The pages are set up before anything else because each branch that runs the wizard needs them. A
// branch the user declines returns an empty result without running it; the others meet at
// wizardResult.
RefineSpotColorsResult openRefineSpotColorsWizard(DigitalPressRefineSpotColorsWizard& wizard,
                                                  const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
{
    wizard.setUpRefineSpotColorsPages();
    // The unfinished task and its refinement record are looked up separately, since the task may
    // be of another kind. A task for which no refinement record is found takes the warning branch
    // below.
    const auto task = unfinishedTaskOfConfiguration(configuration);
    IncompleteWorkModel* store = incompleteWorkModel();
    const auto record = task && store ? store->findRefineSpotColorsRecord(configuration) : nullptr;
    if (!task) {
        wizard.exec();
    } else if (!record) {
        const QString text =
            translateToQString("THERE IS AN UNFINISHED %1 TASK FOR THIS CONFIGURATION, SAVED ON %2.")
                .arg(QString::fromStdString(task->title()), formatRecordDateTime(task->creationDate(), true, 0))
            + kEmptyLine
            + translateToQString("COMPLETING SPOT COLOR REFINEMENT OR SAVING AN UNFINISHED SPOT COLOR REFINEMENT WILL "
                                 "DELETE IT.")
            + kEmptyLine + translateToQString("DO YOU WANT TO CONTINUE?");
        // No is the default button, and anything but Yes leaves before the wizard runs. Nothing is
        // deleted here: the text ties that to completing or saving a refinement.
        if (QMessageBox::question(&wizard, translateToQString("WARNING"), text, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No)
            != QMessageBox::Yes)
            return {};
        wizard.exec();
    } else if (!record->isResumable()) {
        QMessageBox::warning(
            &wizard, translateToQString("MESSAGE"),
            translateToQString("THERE IS AN UNFINSIHED SPOT COLOR REFINEMENT FOR THE PRESS CONFIGURATION WHICH IS NOT "
                               "SUPPORTED BY THIS VERSION OF THE SOFTWARE.")
                + kEmptyLine
                + translateToQString("TO RESUME THE SESSION YOU MUST USE THE VERSION OF THE SOFTWARE IN WHICH IT WAS "
                                     "CREATED.")
                + kEmptyLine
                + translateToQString("IF YOU COMPLETE A NEW SESSION OR SAVE AND QUIT THE UNFINISHED SESSION WILL BE "
                                     "DELETED."),
            QMessageBox::Ok);
        wizard.exec();
    } else {
        QString text = translateToQString(
                           "THERE IS AN UNFINISHED SPOT COLOR REFINEMENT TASK FOR THIS CONFIGURATION, DO YOU WANT TO "
                           "RESUME IT OR START A NEW ONE?")
                       + kEmptyLine;
        // Only an automatic task has a measurement session on the press, so its answer is added to
        // the question for that kind alone.
        if (const auto automatic = boost::dynamic_pointer_cast<AutomaticRefineSpotColorsRecord>(record)) {
            const QString reply = inlineMeasurementReplyText(automatic->openInlineSession());
            if (!reply.isEmpty())
                text += reply + kEmptyLine;
        }
        text += translateToQString(
            "IF YOU COMPLETE A NEW SESSION OR SAVE AN UNFINISHED SESSION, THE EXISTING TASK WILL BE DELETED.");
        const MessageDialogButton cancel("CANCEL", QMessageBox::RejectRole);
        const MessageDialogButton startNew("START NEW SESSION", QMessageBox::DestructiveRole);
        const MessageDialogButton resume("RESUME", QMessageBox::AcceptRole);
        MessageDialog box(&wizard, QMessageBox::Question, translateToQString("CHROMAPLAN"), text,
                          makeButtonList3(cancel, startNew, resume), resume, kFixedDialog);
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        // Closing the box without a button is treated as CANCEL, so neither a new nor a resumed
        // run starts by accident.
        if (!clicked || clicked == box.findButton(cancel))
            return {};
        if (clicked == box.findButton(resume)) {
            try {
                // Validation comes first, so an exception from it leaves the wizard's data without
                // the record. The record and its difference function are set before the run
                // because pages read them from that data while the steps are replayed.
                validateRefineTaskForResume(&wizard, record);
                const auto data = wizard.wizardData();
                data->setResumeRecord(record);
                data->setDifferenceFunction(record->DifferenceFunction);
                wizard.execResuming(DigitalPresses::resumeStepCount(record), QString(), QString());
            } catch (const std::exception& e) {
                // After this message control goes on to wizardResult, so the caller gets the
                // wizard's own result and not the empty one.
                QMessageBox::warning(&wizard, translateToQString("ERROR"), QString::fromUtf8(e.what()),
                                     QMessageBox::Ok);
            }
        } else {
            wizard.exec();
        }
    }
    return wizardResult(wizard);
}

RefineSpotColorsResult
refineSpotColorsFromConfiguration(QWidget* parent, const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
{
    if (!configuration)
        return {};
    const bool found = anyStrategyFits(configuration);
    const auto profile = configuration->profile();
    // This refusal comes before the offer of a new strategy, so the user is not asked to create
    // one for a configuration that is then turned down.
    if (profile && profile->isStandardEpmProfile()) {
        QMessageBox::warning(
            parent, translateToQString("MESSAGE"),
            translateToQString("PRESS CONFIGURATIONS WHICH USE THE STANDARD EPM PROFILE '%1' CANNOT BE USED TO "
                               "REFINE SPOT COLORS.")
                    .arg(QString::fromStdString(profile->name()))
                + kEmptyLine
                + translateToQString("TO REFINE SPOT COLORS USING EPM, PLEASE ASSIGN AN VANTREL PROFILE TO THE PRESS "
                                     "CONFIGURATION AND CREATE AN EPM COLOR STRATEGY THAT USES THE SAME PROFILE."),
            QMessageBox::Ok);
        return {};
    }
    // The offer is made only when no strategy fits; a fitting one goes straight to the wizard.
    if (!found && !offerNewStrategy(parent, configuration))
        return {};
    DigitalPressRefineSpotColorsWizard wizard(parent, configuration, nullptr, {});
    return openRefineSpotColorsWizard(wizard, configuration);
}

void refineSpotColorsForConfiguration(QWidget* parent,
                                      const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
{
    if (!configuration)
        return;
    // The result is dropped, and the notifications follow even after a cancelled run.
    refineSpotColorsFromConfiguration(parent, configuration);
    configuration->notifyChanged();
    if (const auto press = configuration->press()) {
        const auto current = press->currentCalibration();
        // The ids are compared, not the pointers, so the press is refreshed even when its current
        // calibration is another object for the same configuration.
        if (current && current->cmsId() == configuration->cmsId())
            press->notifyChanged();
    }
}

RefineSpotColorsResult refineSpotColorsFromStrategy(QWidget* parent, const boost::shared_ptr<StrategyModel>& strategy,
                                                    const std::vector<boost::shared_ptr<InkModel>>& spotColors)
{
    SelectCalibrationDialog dialog(strategy, false, 1, parent);
    dialog.setMessageText(translateToQString("SELECT A DIGITAL PRESS CONFIGURATION TO PRINT TO:"));
    const auto configuration = selectCalibration(dialog);
    if (!configuration)
        return {};
    // The strategy and its colours are handed to the wizard here, where the configuration entry
    // passes null and an empty list. No fitting strategy is searched for or offered, as the caller
    // has already chosen one.
    DigitalPressRefineSpotColorsWizard wizard(parent, configuration, strategy, spotColors);
    return openRefineSpotColorsWizard(wizard, configuration);
}

ManualRefineSpotColorsOutcome refineSpotColorsManually(QWidget* parent,
                                                       const boost::shared_ptr<StrategyModel>& strategy,
                                                       const std::vector<boost::shared_ptr<InkModel>>& inks)
{
    // The dialog is built inside the try block, so an error from its constructor is shown in the
    // same way as one from its run.
    try {
        ManualRefineSpotColorsDialog dialog(strategy, inks, parent, Qt::WindowFlags());
        dialog.exec();
        return dialog.outcome();
    } catch (const std::exception& e) {
        QMessageBox::warning(
            parent, translateToQString("MESSAGE"),
            translateReplacingToQString("ERROR CONVERTING SPOT COLORS (%1)", {"%1", e.what()}, std::string()),
            QMessageBox::Ok);
    }
    return {};
}

void registerRefineSpotColorsRunners()
{
    // Neither lambda captures anything, so the registered runners do not depend on the lifetime of
    // any object here.
    setRefineSpotColorsWizardRunner([](RefineSpotColorsResult& result, QWidget* parent,
                                       const boost::shared_ptr<StrategyModel>& strategy,
                                       const std::vector<boost::shared_ptr<InkModel>>& inks) {
        result = refineSpotColorsFromStrategy(parent, strategy, inks);
    });
    setManualRefineSpotColorsRunner([](RefineSpotColorsResult& result, QWidget* parent,
                                       const boost::shared_ptr<StrategyModel>& strategy,
                                       const std::vector<boost::shared_ptr<InkModel>>& inks) {
        // The manual dialog has an outcome type of its own, so its two values are copied into the
        // common result. After a conversion error they come from the empty outcome.
        const ManualRefineSpotColorsOutcome outcome = refineSpotColorsManually(parent, strategy, inks);
        result.status = outcome.result;
        result.inks = outcome.inks;
    });
}
