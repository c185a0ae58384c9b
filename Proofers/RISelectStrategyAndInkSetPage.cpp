/*
 * Lets the user choose the strategy to refine, offering only strategies that fit the run's
 * proofer. An accepted choice goes into the run's data, where inks already chosen may be mapped or
 * dropped by it, and then into the task record. The page remembers the last accepted strategy, so
 * that refinement data is cleared only when the strategy changes. In a replayed run the strategy
 * is looked up by its recorded name.
 */
#include "Proofers/RISelectStrategyAndInkSetPage.h"

#include "Proofers/RIPageSupport.h"
#include "Proofers/RIData.h"
#include "Proofers/RIRun.h"
#include "Proofers/RefineInksTasks.h"

#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/RefineInksRecord.h"
#include "IncompleteWork/RefineInksRecorder.h"
#include "Models/ColorObjectFilters.h"
#include "Models/ProfileModel.h"
#include "Models/ProoferModel.h"
#include "Models/StrategyModel.h"
#include "Preferences/GeneralPreferences.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "WizardParts/InkRefinementModel.h"
#include "Widgets/ScopedConnection.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <iostream>

using namespace RIPageSupport;

RISelectStrategyAndInkSetPage::RISelectStrategyAndInkSetPage(RIRun* run) : SelectStrategyPage(run->dialog()), m_run(run)
{
    setTitle(translateToQString("SELECT A COLOR STRATEGY"));
    setLinkFlags(ShowInfoLink | FindLink);
    setHeaderText(translateToQString("FOR WHICH COLOR STRATEGY DO YOU WANT TO REFINE?"));
}

RISelectStrategyAndInkSetPage::~RISelectStrategyAndInkSetPage() { m_previousStrategy.reset(); }

boost::shared_ptr<ColorObjectModel> RISelectStrategyAndInkSetPage::currentStrategy() const
{
    return m_run->data()->strategy();
}

void RISelectStrategyAndInkSetPage::initializePage()
{
    const auto proofer = m_run->data()->proofer();
    // The filter holds its own copy of the proofer pointer, so it goes on testing against the
    // proofer that was set when the page was entered.
    setStrategyFilter(
        [proofer](boost::shared_ptr<ColorObjectModel> object) { return isStrategyForProofer(object, proofer); });
    setSubHeaderText(
        translateToQString("TO BE AVAILABLE FOR SELECTION, A COLOR STRATEGY MUST BE WRITABLE AND HAVE AN OUTPUT "
                           "PROFILE WHICH MATCHES THE PROOFER."));
    SelectStrategyPage::initializePage();
    setInstructionText(translateToQString("SELECT A COLOR STRATEGY AND CLICK %1.")
                           .arg(wizardButtonName(wizard(), QWizard::NextButton)));
}

bool RISelectStrategyAndInkSetPage::validatePage()
{
    if (!SelectStrategyPage::validatePage())
        return false;
    auto data = m_run->data();
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    bool mapped = false, excluded = false;
    data->setStrategy(selectedStrategy(), true, &progress, &mapped, &excluded);
    showMappingNotes(this, mapped, excluded);
    // Having no inks yet is normal at this step. The page refuses only when inks had been chosen
    // and none of them is left with this strategy.
    if (!data->inks().empty() && data->selectedInks().empty()) {
        setWarning(translateToQString(kNoInksLeft));
        return false;
    }
    // Refinement and ink entries belong to one strategy. Choosing the same one again keeps them. A
    // refused choice has returned above without being remembered: after A is accepted and B
    // refused, going back to A still compares equal and clears nothing.
    if (data->strategy() != m_previousStrategy) {
        data->setRefinement(nullptr);
        data->inkDataMap().clear();
    }
    m_previousStrategy = data->strategy();
    // This must follow the clearing above, which would otherwise wipe the entries just made.
    makeInkEntries(*data);
    if (data->strategy())
        data->strategy()->markRecentlyUsed();
    storeInRecord();
    return true;
}

void RISelectStrategyAndInkSetPage::storeInRecord()
{
    auto record = recordOf(m_run);
    if (!record)
        return;
    record->PageId = RIRun::recordPageOf(RIRun::SelectStrategyPageId);
    // With nothing selected, or an object that is not a StrategyModel, the record keeps the name
    // and ink set it had.
    if (auto strategy = boost::dynamic_pointer_cast<StrategyModel>(selectedStrategy())) {
        record->StrategyName = strategy->strategyName();
        record->StrategyInkSet = strategy->inkSetNumber();
    }
    writeRecord(m_run, "FAILED TO WRITE RECORD %1");
}

bool RISelectStrategyAndInkSetPage::autoAdvanceOnResume()
{
    auto record = m_run->resumedRecord();
    if (!record)
        return false;
    if (auto strategy = findStrategyByName(record->StrategyName)) {
        setStrategy(strategy, false);
        // When the record stopped on this page the strategy is set but the result is false, so the
        // user carries on from here.
        return record->PageId != RIRun::recordPageOf(RIRun::SelectStrategyPageId);
    }
    setErrorMessage(replaced("COULD NOT FIND COLOR STRATEGY: %1", record->StrategyName));
    return false;
}
