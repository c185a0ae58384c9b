#include "DigitalPresses/RSCQuitLater.h"

#include "WizardParts/RecordFailureReporter.h"

#include "DigitalPresses/RSCRun.h"
#include "DigitalPresses/InlineMeasurementSessions.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/UnfinishedPressTasks.h"

#include "AppServices/LogStreams.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "Models/InlineMeasurementSession.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "View/TranslatedTexts.h"
#include "Widgets/MessageDialog.h"
#include "Widgets/WizardHistory.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"
#include "WizardParts/MeasureChartWizardPages.h"

#include <boost/make_shared.hpp>

#include <QMessageBox>

#include <algorithm>
#include <exception>

namespace {

const QString kEmptyLine = QStringLiteral("\n\n");

int removalMode(RSCRun* run) { return run->dialog()->wasResumed() ? NoQuestion : ConfirmRunningMeasurement; }

// The instrument the current test chart is laid out for: the chart of a
// resumed task is the quit task's, laid out for the instrument that task
// recorded, whichever is connected now; a chart made since is the connected
// instrument's.
std::string chartMeterName(const RSCRefineSpotColorsModel& data, const Measure::Meter& meter)
{
    const auto resumed = boost::dynamic_pointer_cast<AutomaticRefineSpotColorsRecord>(data.resumeRecord());
    const auto& ids = data.iterationChartIds();
    const std::size_t iteration = std::size_t(data.iteration());
    if (resumed && data.iteration() >= 0 && iteration < ids.size() && !ids[iteration].empty()
        && iteration < resumed->IterationChartIds.size() && resumed->IterationChartIds[iteration] == ids[iteration])
        if (const int type = meter.meterType(resumed->SpectroName))
            return Measure::Meter::meterName(type);
    return meter.meterName();
}

// What every saver reads of one spot colour of the cycle.
struct SpotColorState
{
    InkModelPtr ink;
    boost::shared_ptr<RefineSolidModel> solid;
    std::array<double, 3> lab{0.0, 0.0, 0.0};
};

SpotColorState spotColorState(RSCRefineSpotColorsModel& data, const StrategyModelPtr& strategy, const InkModelPtr& ink)
{
    SpotColorState state;
    state.ink = ink;
    if (const auto item = data.inkData(ink))
        state.solid = item->solidModel();
    if (!strategy || !ink || !strategy->referenceLab(ink, state.lab.data())) {
        state.lab = {0.0, 0.0, 0.0};
        logErrorStream() << "Could not get Lab value of spot color\n";
    }
    return state;
}

std::vector<SpotColorState> spotColorStates(RSCRefineSpotColorsModel& data, const StrategyModelPtr& strategy)
{
    std::vector<SpotColorState> states;
    for (const auto& ink : data.cycleSpotColors())
        states.push_back(spotColorState(data, strategy, ink));
    return states;
}

// The run's selected spot colours outside the cycle, each with the values an
// earlier cycle left it: a resumed task starts them from there.
std::vector<SpotColorState> otherSpotColorStates(RSCRefineSpotColorsModel& data, const StrategyModelPtr& strategy)
{
    const auto& cycle = data.cycleSpotColors();
    std::vector<SpotColorState> states;
    for (const auto& ink : data.selectedInks())
        if (ink && data.inkData(ink) && std::find(cycle.begin(), cycle.end(), ink) == cycle.end())
            states.push_back(spotColorState(data, strategy, ink));
    return states;
}

// Kinds, counts or any number (a NaN never equals) tell two value sets apart.
bool valueSetsDiffer(const ColorValues& a, const ColorValues& b)
{
    if (a.unset != b.unset || a.values.size() != b.values.size())
        return true;
    for (std::size_t i = 0; i < a.values.size(); ++i)
        if (!(a.values[i] == b.values[i]))
            return true;
    return false;
}

std::vector<double> valuesOf(const SpotColorState& state, int which)
{
    return state.solid ? state.solid->values(which).values : std::vector<double>();
}

// One entry of the method's class per spot colour of the cycle, and one per
// spot colour of the run outside it.
template <class MakeEntry>
void fillEntries(RefineSpotColorsRecord& record, RSCRefineSpotColorsModel& data, const StrategyModelPtr& strategy,
                 const MakeEntry& entryOf)
{
    for (const auto& state : spotColorStates(data, strategy))
        record.SpotColors.push_back(entryOf(state));
    for (const auto& state : otherSpotColorStates(data, strategy))
        record.OtherSpotColors.push_back(entryOf(state));
}

// The record's common part: strategy, its profile, the configuration and
// the cycle.
template <class Record>
void fillCommon(Record& record, RSCRefineSpotColorsModel& data, const StrategyModelPtr& strategy)
{
    record.Cycle = data.cycle();
    if (strategy) {
        record.StrategyName = strategy->strategyName();
        record.StrategyInkSet = strategy->inkSetNumber();
        if (const auto profile = strategy->effectiveProfile())
            record.ProfileName = profile->profileName();
    }
    if (const auto configuration = data.pressConfiguration()) {
        if (const auto press = configuration->press())
            record.DigitalPressId = press->pressId();
        record.CmsId = configuration->cmsId();
    }
    record.DifferenceFunction = data.differenceFunction();
}

bool store(RSCRun* run, const boost::shared_ptr<RefineSpotColorsRecord>& record,
           const std::vector<boost::shared_ptr<TSpotColorRefinement>>& refinements,
           const std::vector<std::vector<boost::shared_ptr<TCgats>>>& charts)
{
    try {
        IncompleteWorkModel* tasks = incompleteWorkModel();
        if (!tasks)
            throw std::runtime_error("No task store");
        tasks->storeAutomaticRefineSpotColorsRecord(run->wizardData()->pressConfiguration(), record, refinements,
                                                    charts);
    } catch (const std::exception& e) {
        logErrorStream() << e.what() << "\n";
        QMessageBox::warning(run->dialog(), translateToQString("ERROR"),
                             withRecordWriteProblem(translateToQString("COULD NOT SAVE REFINE SPOT COLORS TASK."), e),
                             QMessageBox::Ok);
        return false;
    }
    return true;
}

} // namespace

bool saveVisualRefineTask(RSCRun* run)
{
    const auto data = run->wizardData();
    const auto strategy = boost::dynamic_pointer_cast<StrategyModel>(data->strategy());
    auto record = boost::make_shared<VisualRefineSpotColorsRecord>(-1, 3, Keywords::DateTime());
    const auto entryOf = [](const SpotColorState& state) -> RefineSpotColorRecordPtr {
        // A spot colour without settings is saved with the defaults; its
        // model keeps none.
        const auto settings = state.solid ? state.solid->variationSettings() : nullptr;
        const std::vector<double> selected =
            state.solid && valueSetsDiffer(state.solid->values(1), state.solid->values(2)) ? valuesOf(state, 2)
                                                                                           : std::vector<double>();
        return boost::make_shared<VisualRefineSpotColorRecord>(
            state.ink->bookName(), state.ink->inkName(), state.lab, valuesOf(state, 1),
            settings ? *settings : VariationChartSettings(), selected,
            state.solid ? state.solid->variationsChoice() : -1, state.solid ? state.solid->bestVariation() : -1);
    };
    fillEntries(*record, *data, strategy, entryOf);
    fillCommon(*record, *data, strategy);
    record->DifferenceFunction = 0;
    record->PrintPreferences = run->printingPreferences();
    record->PageId = run->quitLaterStage();
    record->CurrentSpotColorIndex = data->currentSpotColorIndex();
    record->CombinedPreviewPageIndex = data->combinedPreviewPageIndex();
    record->VariationsPrinted = data->variationsPrinted();
    return store(run, record, {}, {});
}

bool saveManualRefineTask(RSCRun* run)
{
    const auto data = run->wizardData();
    const auto strategy = boost::dynamic_pointer_cast<StrategyModel>(data->strategy());
    auto record = boost::make_shared<ManualRefineSpotColorsRecord>(-1, 3, Keywords::DateTime());
    fillEntries(*record, *data, strategy, [](const SpotColorState& state) -> RefineSpotColorRecordPtr {
        return boost::make_shared<ManualRefineSpotColorRecord>(state.ink->bookName(), state.ink->inkName(), state.lab,
                                                               valuesOf(state, 1), valuesOf(state, 2));
    });
    fillCommon(*record, *data, strategy);
    record->PageId = -1;
    record->CurrentSpotColorIndex = -1;
    return store(run, record, {}, {});
}

bool saveMeasureSampleRefineTask(RSCRun* run)
{
    const auto data = run->wizardData();
    const auto strategy = boost::dynamic_pointer_cast<StrategyModel>(data->strategy());
    auto record = boost::make_shared<MeasureSampleRefineSpotColorsRecord>(-1, 3, Keywords::DateTime());
    fillEntries(*record, *data, strategy, [](const SpotColorState& state) -> RefineSpotColorRecordPtr {
        const bool measured = state.solid && !state.solid->sampleLab().unset;
        return boost::make_shared<MeasureSampleRefineSpotColorRecord>(
            state.ink->bookName(), state.ink->inkName(), state.lab, valuesOf(state, 1),
            measured ? valuesOf(state, 2) : std::vector<double>(),
            measured ? state.solid->sampleLab().values : std::vector<double>());
    });
    fillCommon(*record, *data, strategy);
    record->PageId = run->quitLaterStage();
    record->CurrentSpotColorIndex = data->currentSpotColorIndex();
    return store(run, record, {}, {});
}

bool saveAutomaticRefineTask(RSCRun* run)
{
    const auto data = run->wizardData();
    const auto strategy = boost::dynamic_pointer_cast<StrategyModel>(data->strategy());
    std::vector<boost::shared_ptr<TSpotColorRefinement>> refinements;
    if (const auto refinement = data->refinement())
        refinements = refinement->spotColorRefinements();
    std::vector<std::vector<boost::shared_ptr<TCgats>>> charts;
    for (int i = 0; i <= data->iteration(); ++i) {
        auto measurements = data->iterationMeasurements(i);
        if (!measurements.empty())
            charts.push_back(measurements);
    }
    if (run->quitLaterStage() == RSCRun::MeasurePagesStage) {
        std::vector<boost::shared_ptr<TCgats>> pages;
        const auto params = data->measureParams();
        const auto model = data->chartModel();
        const int count = params ? run->dialog()->currentId() - params->firstPageId() + 1 : 0;
        // A page refused as blank paper is measured again once printed: its
        // readings are no measurements to resume with.
        for (int page = 0; model && page < count; ++page)
            if (pageHasMeasurements(model, page) && !pageHoldsRefusedSheet(*params, page))
                if (auto sheet = model->saveMeasurementsToCgats(page, 4, false, std::string()))
                    pages.push_back(sheet);
        charts.push_back(pages);
    }
    const auto isIn = [](const InkModelPtr& ink, const InksRefinementWizardModel::InkList& list) {
        for (const auto& other : list)
            if (ink && other && ink->isSameObject(*other))
                return true;
        return false;
    };
    auto record = boost::make_shared<AutomaticRefineSpotColorsRecord>(-1, 3, Keywords::DateTime());
    fillEntries(*record, *data, strategy, [&](const SpotColorState& state) -> RefineSpotColorRecordPtr {
        int flags = 0;
        if (isIn(state.ink, data->spotColors()))
            flags = isIn(state.ink, data->outOfGamutColors()) ? 3 : 1;
        return boost::make_shared<AutomaticRefineSpotColorRecord>(state.ink->bookName(), state.ink->inkName(),
                                                                  state.lab, valuesOf(state, 1), flags);
    });
    fillCommon(*record, *data, strategy);
    record->PrintPreferences = run->printingPreferences();
    record->PageId = run->quitLaterStage();
    record->CurrentSpotColorIndex = -1;
    if (Measure::Meter* meter = Measure::Meter::instance()) {
        record->SpectroName = chartMeterName(*data, *meter);
        record->MeasurementCondtion = int(meter->getMeasurementCondition());
    }
    record->NumPatchesPerInk = data->patchesPerInk();
    record->IterationChartIds = data->iterationChartIds();
    record->OutOfGamutDeltaE = data->outOfGamutThreshold();
    record->OnTargetDeltaE = data->secondDeltaELimit();
    record->UseInlineSpectro = data->useInlineSpectro();
    record->UseDummyMeasurementsForInline = data->useDummyMeasurementsForInline();
    const auto session = data->inlineSession();
    if (session && session->state() != InlineMeasurementSessionModel::CancelledByUser)
        record->InlineSessionId = session->sessionKey();
    return store(run, record, refinements, charts);
}

namespace {

// Saves the run by its method in place of the configuration's earlier task,
// whose questions were answered; that task goes only with a stored run.
void saveInPlaceOfEarlierTaskAndQuit(RSCRun* run, const UnfinishedTaskReplacement& earlier)
{
    bool saved = false;
    switch (run->wizardData()->refiningMethod()) {
    case Visual: saved = saveVisualRefineTask(run); break;
    case MeasureSample: saved = saveMeasureSampleRefineTask(run); break;
    case Automatic: saved = saveAutomaticRefineTask(run); break;
    case Manual: saved = saveManualRefineTask(run); break;
    default: break;
    }
    if (!saved)
        return;
    completeUnfinishedTaskReplacement(earlier);
    // A plain rejection: the wizard's own cancel question is not asked.
    run->dialog()->QDialog::reject();
}

} // namespace

void saveRefineTaskAndQuit(RSCRun* run)
{
    UnfinishedTaskReplacement earlier;
    if (!askToReplaceUnfinishedTask(run->dialog(), run->wizardData()->pressConfiguration(), removalMode(run), earlier))
        return;
    saveInPlaceOfEarlierTaskAndQuit(run, earlier);
}

void confirmQuitLater(RSCRun* run)
{
    const QString text =
        translateToQString("THIS WILL SAVE YOUR WORK AND CLOSE THE WIZARD.") + kEmptyLine
        + translateToQString("YOU WILL BE GIVEN AN OPTION TO RESUME YOUR WORK NEXT TIME YOU OPEN THE WIZARD.")
        + QLatin1Char(' ')
        + translateToQString("AFTER RESUMING IT WILL NOT BE POSSIBLE TO EDIT CYCLES WHICH ARE NOW COMPLETE.")
        + kEmptyLine + translateToQString("DO YOU WANT TO SAVE AND QUIT?");
    const MessageDialogButton cancel("CANCEL", QMessageBox::RejectRole);
    const MessageDialogButton save("SAVE AND QUIT", QMessageBox::AcceptRole);
    MessageDialog box(run->dialog(), QMessageBox::Question, translateToQString("QUIT NOW AND CONTINUE LATER"), text,
                      makeButtonList(cancel, save), save, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.exec();
    if (!box.clickedButton() || box.clickedButton() == box.findButton(cancel))
        return;
    saveRefineTaskAndQuit(run);
}

void confirmQuitLaterInline(RSCRun* run)
{
    const auto data = run->wizardData();
    const auto session = data->inlineSession();
    struct Hold
    {
        RSCRefineSpotColorsModel::SessionPtr session;
        ~Hold()
        {
            if (session)
                session->setHold(false);
        }
    } hold{session};
    if (session)
        session->setHold(true);
    const auto state = session ? session->state() : -1;
    const bool waiting =
        session && (state == InlineMeasurementSessionModel::Created || state == InlineMeasurementSessionModel::Waiting);
    QString text =
        translateToQString("THIS WILL SAVE YOUR WORK AND CLOSE THE WIZARD.") + kEmptyLine
        + translateToQString("YOU WILL BE GIVEN AN OPTION TO RESUME YOUR WORK NEXT TIME YOU OPEN THE WIZARD.");
    if (waiting)
        text += kEmptyLine
                + translateToQString(
                    "THIS TASK IS CURRENTLY WAITING FOR MEASUREMENTS FROM THE PRESS. THE BADGE ON THE PRESS "
                    "CONFIGURATION WILL SHOW A 'WAITING' ICON UNTIL THE MEASUREMENTS ARRIVE.")
                + kEmptyLine;
    else
        text += QLatin1Char(' ');
    text += translateToQString("DO YOU WANT TO CONTINUE?");
    if (QMessageBox::question(run->dialog(), translateToQString("WARNING"), text, QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The earlier task may own this very session: keep its replacement from
    // closing it, ordering its cancel or deleting its record.
    const auto block = session ? session->block() : nullptr;
    UnfinishedTaskReplacement earlier;
    if (!askToReplaceUnfinishedTask(run->dialog(), data->pressConfiguration(), removalMode(run), earlier))
        return;
    if (session)
        session->stopWaiting();
    saveInPlaceOfEarlierTaskAndQuit(run, earlier);
}
