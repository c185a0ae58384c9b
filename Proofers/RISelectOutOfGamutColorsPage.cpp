/*
 * Carries the choice of colours between three places: the ticks in the page's list, the run's data
 * and the task record, where an ink's tick is bit 2 of its Flags. Entering the page builds the
 * list from the run's spot colours and takes the ticks from the run's data, which a resume first
 * fills from the record. Leaving it stores the ticks in the run's data, checks that something is
 * left to refine, and then writes the record.
 */
#include "Proofers/RISelectOutOfGamutColorsPage.h"

#include "Proofers/RIPageSupport.h"
#include "Proofers/RIData.h"
#include "Proofers/RIRun.h"

#include "AppServices/LogStreams.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/RefineInksRecord.h"
#include "IncompleteWork/RefineInksRecorder.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/TranslatedTexts.h"
#include "WizardParts/InkRefinementModel.h"
#include "Widgets/ScopedConnection.h"

#include <boost/make_shared.hpp>

#include <algorithm>

using namespace RIPageSupport;

RISelectOutOfGamutColorsPage::RISelectOutOfGamutColorsPage(RIRun* run)
    : SelectOutOfGamutColorsPage(run->dialog(), run->runSettings().tolerances.differenceFunction), m_run(run)
{
    setTitle(translateToQString("SELECT OUT OF GAMUT SPOT COLORS TO REFINE"));
}

void RISelectOutOfGamutColorsPage::onShown() { m_run->setQuitLaterButtonVisible(true, QString()); }

void RISelectOutOfGamutColorsPage::storeCheckedColors(const std::vector<boost::shared_ptr<InkModel>>& inks)
{
    m_run->data()->setOutOfGamutColors(inks);
    // A refinement made for the earlier choice would not fit the new one, so it is dropped with
    // each store, even when the same colours are chosen again.
    m_run->data()->setRefinement(nullptr);
}

void RISelectOutOfGamutColorsPage::setItemChecked(const boost::shared_ptr<ItemModel>& item, bool checked)
{
    if (auto spot = boost::dynamic_pointer_cast<SpotConversionItem>(item))
        spot->setChecked(checked);
}

void RISelectOutOfGamutColorsPage::initializePage()
{
    SelectOutOfGamutColorsPage::initializePage();
    setNextId(RIRun::ChartSizePageId);
    auto data = m_run->data();
    if (isResuming())
        if (auto record = m_run->resumedRecord()) {
            std::vector<boost::shared_ptr<InkModel>> chosen;
            for (const auto& entry : record->Inks) {
                auto ink = entry ? findInk(entry->InkBookName, entry->InkName) : nullptr;
                if (!ink) {
                    logErrorStream() << "Could not find ink" << std::endl;
                    continue;
                }
                if (entry->Flags & 2)
                    chosen.push_back(ink);
            }
            // Must come before the items are built, as their ticks are read back from the run's
            // data. Inks that were not found are left out, and the resume goes on with the rest.
            storeCheckedColors(chosen);
        }
    std::vector<boost::shared_ptr<ItemModel>> items;
    for (const auto& ink : data->spotColors()) {
        auto item = boost::make_shared<SpotConversionItem>(data->inkData(ink));
        const auto& chosen = data->outOfGamutColors();
        item->setChecked(std::any_of(chosen.begin(), chosen.end(),
                                     [&ink](const InkModelPtr& c) { return c && c->isSameObject(*ink); }));
        items.push_back(item);
    }
    setItems(items);
    setWarning(QString());
}

bool RISelectOutOfGamutColorsPage::validatePage()
{
    storeSelection();
    auto data = m_run->data();
    // Refused only when no ink would remain: with 3 inks selected and all 3 out of gamut, one must
    // be ticked, while with 5 selected and 3 out of gamut the other 2 are enough.
    if (data->outOfGamutColors().empty() && data->spotColors().size() == data->selectedInks().size()) {
        setWarning(translateToQString("ALL OF THE SPOT COLORS ARE OUT OF GAMUT AND NONE ARE SELECTED."));
        return false;
    }
    setWarning(QString());
    setNextId(RIRun::ChartSizePageId);
    storeInRecord();
    return true;
}

void RISelectOutOfGamutColorsPage::storeInRecord()
{
    auto record = recordOf(m_run);
    if (!record)
        return;
    record->PageId = RIRun::recordPageOf(RIRun::OutOfGamutPageId);
    const auto ticked = checkedColors();
    for (const auto& entry : record->Inks) {
        auto ink = entry ? findInk(entry->InkBookName, entry->InkName) : nullptr;
        if (!ink)
            continue;
        // Unticked inks lose the mark, so the record says what the page shows.
        const bool isTicked = std::any_of(ticked.begin(), ticked.end(),
                                          [&ink](const InkModelPtr& t) { return t && t->isSameObject(*ink); });
        // Only bit 2 changes and the other flags survive: 5 becomes 7 when ticked, and 7 becomes 5
        // when unticked.
        entry->Flags = isTicked ? (entry->Flags | 2) : (entry->Flags & ~2);
    }
    writeRecord(m_run, "FAILED TO WRITE RECORD: %1");
}

bool RISelectOutOfGamutColorsPage::autoAdvanceOnResume()
{
    auto record = m_run->resumedRecord();
    // A record that stopped on this page holds the replay here; one that stopped on another page
    // lets it go on.
    return record && record->PageId != RIRun::recordPageOf(RIRun::OutOfGamutPageId);
}
