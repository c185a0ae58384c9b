/*
 * Lets the user choose the inks to refine and works out which of them lie out of gamut. On entry
 * the page takes its filter, texts and excluded inks from the run's data and strategy. On leaving,
 * the choice goes into that data, refinement entries are made for it, and the gamut test reads
 * those entries, so they must exist first. The test's result decides the next page and is also
 * written to the task record as a flag per ink, from which a replayed run rebuilds both lists.
 */
#include "Proofers/RISelectSpotColorsPage.h"

#include "Proofers/RIPageSupport.h"
#include "Proofers/RIData.h"
#include "Proofers/RIRun.h"
#include "Proofers/RefineInksTasks.h"

#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/RefineInksRecord.h"
#include "IncompleteWork/RefineInksRecorder.h"
#include "Models/InkModel.h"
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

#include <QAbstractButton>

#include <algorithm>
#include <iostream>

using namespace RIPageSupport;

RISelectSpotColorsPage::RISelectSpotColorsPage(RIRun* run) : SelectInksPage(run->dialog()), m_run(run)
{
    setPreferredInkBook(run->runSettings().preferredInkBook);
    setTitle(translateToQString("SELECT INKS"));
}

void RISelectSpotColorsPage::customizeInkSelector(ColorObjectsSelectorDialog* dialog)
{
    dialog->setMessageText(translateToQString("SELECT THE INK(S) YOU WANT TO REFINE."));
}

void RISelectSpotColorsPage::initializePage()
{
    auto data = m_run->data();
    setInkFilter(data->inkFilter());
    setAddFromFileButton(true, translateToQString("ADD INKS FROM A PDF FILE..."));
    const auto strategy = strategyOf(m_run);
    // The note shows only for a strategy whose inksOrSolidsMatch() is 0. In the other cases an
    // empty text is set, so a note from an earlier visit with another strategy does not stay.
    setNoteText(strategy && strategy->inksOrSolidsMatch() == 0 ? translateToQString(
                    "REFINEMENTS FOR INKS WITH MORE PROFILING ARE BETTER THAN THOSE FOR INKS WITH LITTLE OR NO "
                    "PROFILE INFORMATION.")
                                                               : QString());
    SelectInksPage::initializePage();
    const auto proofer = data->proofer();
    setHeaderText(replaced("SELECT INKS TO REFINE ON PROOFER %1:", proofer ? proofer->name() : std::string()));
    nameWizardButtons(wizard());
    setInstructionText(translateToQString("ADD THE INKS THAT YOU WANT TO REFINE AND CLICK %1.")
                           .arg(wizardButtonName(wizard(), QWizard::NextButton)));
    if (strategy) {
        // Inks of the source profile and output inks are both barred from the choice. The strategy
        // may have no source profile, and then the output inks alone fill the list.
        std::vector<boost::shared_ptr<ColorObjectModel>> inks;
        if (auto source = strategy->sourceProfileOrNull())
            for (const auto& ink : source->inks())
                inks.push_back(ink);
        for (const auto& ink : strategy->outputInks())
            inks.push_back(ink);
        setExcludedInks(inks);
    }
}

SelectInksPage::InkList findOutOfGamutInks(RIRun* run, SelectInksPage::InkList inks, ProgressQObject* progress)
{
    SelectInksPage::InkList result;
    const std::size_t n = inks.size();
    for (std::size_t i = 0; i < n; ++i) {
        // An ink without a refinement entry is passed over, as if it were in gamut. With an empty
        // list the loop does not run, so the division by n below never meets zero.
        auto entry = run->data()->inkData(inks[i]);
        if (entry && entry->isOutOfGamut())
            result.push_back(inks[i]);
        if (progress)
            progress->setValue(double(i) / double(n) * 100.0);
    }
    return result;
}

bool RISelectSpotColorsPage::validatePage()
{
    if (!SelectInksPage::validatePage())
        return false;
    auto data = m_run->data();
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    bool mapped = false, excluded = false;
    data->setInks(inks(), true, &progress, &mapped, &excluded);
    showMappingNotes(this, mapped, excluded);
    // The data may keep fewer inks than the page passed in, so the test is on what setInks left,
    // not on the page's own list.
    if (data->selectedInks().empty()) {
        setWarning(translateToQString(kNoInksLeft));
        return false;
    }
    // The gamut test below looks each ink up through inkData(), so the entries have to be made
    // before it.
    makeInkEntries(*data);
    if (data->strategy())
        data->strategy()->markRecentlyUsed();
    data->setRefinement(nullptr);
    // While resuming, the test is skipped and the spot colours that autoAdvanceOnResume took from
    // the record's flags are used.
    if (!isResuming()) {
        ProgressQObject gamutProgress(static_cast<QObject*>(nullptr));
        gamutProgress.setText(translateToQString("CALCULATING OUT OF GAMUT SPOT COLORS...").toStdString());
        SelectInksPage::InkList found;
        const SelectInksPage::InkList toTest = data->selectedInks();
        RIRun* owner = m_run;
        // The work writes to found and gamutProgress by reference, and found is read right after
        // the call, so the work must have ended when the call returns. The ink list is copied into
        // it.
        runWithProgressDialog(this, &gamutProgress, std::function<void()>([&found, owner, toTest, &gamutProgress] {
                                  found = findOutOfGamutInks(owner, toTest, &gamutProgress);
                              }),
                              false, false, nullptr, 1000);
        data->setSpotColors(found);
    }
    // With no ink out of gamut there is nothing to ask on the out-of-gamut page, and the run goes
    // straight to the chart size.
    setNextId(data->spotColors().empty() ? RIRun::ChartSizePageId : RIRun::OutOfGamutPageId);
    storeInRecord();
    return true;
}

void RISelectSpotColorsPage::storeInRecord()
{
    auto record = recordOf(m_run);
    if (!record)
        return;
    record->PageId = RIRun::recordPageOf(RIRun::SelectInksPageId);
    auto data = m_run->data();
    const auto strategy = strategyOf(m_run);
    std::vector<boost::shared_ptr<RefineInkRecord>> entries;
    for (const auto& ink : inks()) {
        double lab[3] = {0.0, 0.0, 0.0};
        // A failed look-up may leave part of a value behind, so all three numbers go back to 0.
        if (!strategy || !strategy->referenceLab(ink, lab))
            std::fill(lab, lab + 3, 0.0);
        auto entry = data->inkData(ink);
        // Bit 0 carries the gamut result; autoAdvanceOnResume tests the same bit with Flags & 1.
        const int flags = entry && entry->isOutOfGamut() ? 1 : 0;
        entries.push_back(boost::make_shared<RefineInkRecord>(ink->bookName(), ink->inkName(),
                                                              std::array<double, 3>{lab[0], lab[1], lab[2]}, flags));
    }
    record->Inks = entries;
    writeRecord(m_run, "FAILED TO WRITE RECORD %1");
}

bool RISelectSpotColorsPage::autoAdvanceOnResume()
{
    auto record = m_run->resumedRecord();
    if (!record)
        return false;
    InkList all, outOfGamut;
    for (const auto& entry : record->Inks) {
        if (!entry)
            continue;
        // One ink that cannot be found stops the replay here, before the page's list or the data
        // is touched.
        auto ink = findInk(entry->InkBookName, entry->InkName);
        if (!ink) {
            setErrorMessage(translateReplacingToQString("COULD NOT FIND INK: %1 %2", {"%1", entry->InkName},
                                                        {"%2", entry->InkBookName}, std::string()));
            return false;
        }
        all.push_back(ink);
        if (entry->Flags & 1)
            outOfGamut.push_back(ink);
    }
    m_run->data()->setSpotColors(outOfGamut);
    setInks(all, true);
    // A record that stopped on this page gives false, so its inks are restored but the page does
    // not advance by itself.
    return record->PageId != RIRun::recordPageOf(RIRun::SelectInksPageId);
}
