/*
 * Holds the wizard pages that set up a refine-inks run: proofer, strategy, inks, out-of-gamut
 * colors and chart size. They share the wizard's data and task record: each page fills its
 * controls from the data in initializePage, and validatePage writes the choice back and then
 * stores it in the record. A choice that changes the chart drops the refinement made for the old
 * one. When a recorded run is resumed, autoAdvanceOnResume restores a page's choice and tells
 * whether to go past it. The result is false on the page whose number the record holds, or when
 * something recorded cannot be found.
 */
#include "Proofers/RIPages.h"

#include "Proofers/RIData.h"
#include "Proofers/RIWizard.h"
#include "Proofers/RefineInksTasks.h"

#include "Controller/ChartGeometry.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/RefineInksRecord.h"
#include "IncompleteWork/RefineInksRecorder.h"
#include "Models/ColorObjectFilters.h"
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
#include "Widgets/PopupMenu.h"
#include "Widgets/ScopedConnection.h"

#include "AppServices/LocalDateTime.h"

#include <boost/make_shared.hpp>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <iostream>

namespace {

QString translated(const char* key) { return translateToQString(key); }

QString replaced(const char* key, const std::string& value)
{
    return translateReplacingToQString(key, {"%1", value}, std::string());
}

// Writes the run's record; a failure is reported and the wizard goes on.
void writeRecord(QWidget* page, RIWizard* wizard, const char* failureKey)
{
    // The missing recorder is thrown so that it is reported like a failed write. The error text
    // goes through the translation before it replaces %1 in the failure text.
    try {
        if (!wizard->recorder())
            throw std::runtime_error("No task recorder");
        wizard->recorder()->writeRecordFile();
    } catch (const std::exception& e) {
        QMessageBox::warning(page, translated("MESSAGE"), replaced(failureKey, translated(e.what()).toStdString()),
                             QMessageBox::Ok);
    }
}

// Null while the wizard has no recorder; the storeInRecord methods then return without storing
// anything.
boost::shared_ptr<RefineInksRecord> recordOf(RIWizard* wizard)
{
    return wizard->recorder() ? wizard->recorder()->record() : nullptr;
}

StrategyModelPtr strategyOf(RIWizard* wizard)
{
    return boost::dynamic_pointer_cast<StrategyModel>(wizard->data()->strategy());
}

// The mapped and excluded notes of a new choice of inks or strategy.
void showMappingNotes(QWidget* page, bool mapped, bool excluded)
{
    if (mapped)
        QMessageBox::information(
            page, translated("MESSAGE"),
            translated(
                "ONE OR MORE OF THE SELECTED INKS ARE MAPPED IN THE STRATEGY. THE DESTINATION INKS WILL BE REFINED."),
            QMessageBox::Ok);
    if (excluded)
        QMessageBox::information(
            page, translated("MESSAGE"),
            translated(
                "ONE OR MORE OF THE SELECTED INKS MATCH THE COLOR STRATEGY INPUT/OUTPUT INKS, THEY WERE EXCLUDED."),
            QMessageBox::Ok);
}

// The out-of-gamut test and the items of the out-of-gamut page read these entries through inkData,
// so they have to be made after the inks are selected and before either of those.
void makeInkEntries(RIData& data)
{
    for (const auto& ink : data.selectedInks())
        data.setInkData(ink, boost::make_shared<InkRefinementModel>(&data, ink));
}

const char* const kNoInksLeft =
    "AFTER EXCLUDING THE COLOR STATEGY INPUT/OUTPUT INKS, THERE ARE NO INKS LEFT TO REFINE.";

} // namespace

// ---------------------------------------------------------------- proofer

RISelectProoferPage::RISelectProoferPage(RIWizard* wizard) : SelectProoferPage(wizard), m_wizard(wizard)
{
    setTitle(translated("SELECT PROOFER"));
    setInstructionText(translated("PLEASE SELECT A VALID AND RECENTLY CALIBRATED PROOFER TO CONTINUE."));
    // The view sends customContextMenuRequested only under this policy; without it the menu below
    // would not open.
    proofersView()->setContextMenuPolicy(Qt::CustomContextMenu);
    m_menu = new PopupMenu(this);
    m_clearAction = new QAction(translated("CLEAR UNFINISHED REFINE INKS TASK"), this);
    m_menu->addAction(m_clearAction);
    m_clearConnection = boost::make_shared<ScopedConnection>(
        sigfwd::connect(m_clearAction, SIGNAL(triggered()), [this] { clearUnfinishedTask(); }));
    m_menuConnection = boost::make_shared<ScopedConnection>(
        sigfwd::connect(proofersView(), SIGNAL(customContextMenuRequested(const QPoint&)),
                        [this](const QPoint& position) { showContextMenu(position); }));
}

RISelectProoferPage::~RISelectProoferPage()
{
    // The connected lambdas hold a plain pointer to this page, so the connections are dropped
    // before the rest of the page is taken down.
    m_selectionConnection.reset();
    m_menuConnection.reset();
    m_clearConnection.reset();
}

void RISelectProoferPage::initializePage()
{
    const auto strategy = strategyOf(m_wizard);
    // The number -1 stands for no strategy, and the matching filter below then gets a null
    // profile.
    const int inkSet = strategy ? strategy->inkSetNumber() : -1;
    setProoferFilter(prooferInkSetFilter(inkSet, true));
    setMatchingProoferFilter(
        prooferWithOutputProfileFilter(strategy ? strategy->destinationProfileOrNull() : ProfileModelPtr()));
    setMatchingFilterText(replaced("ONLY ALLOW PROOFERS WITH A DESTINATION PROFILE THAT MATCHES THE STRATEGY %1.",
                                   m_wizard->data()->name()));
    SelectProoferPage::initializePage();
    // Connected again at each initialization to the selection model the view has at that time.
    // Assigning the new holder lets go of the one from the last visit.
    m_selectionConnection = boost::make_shared<ScopedConnection>(sigfwd::connect(
        proofersView()->selectionModel(), SIGNAL(selectionChanged(const QItemSelection&, const QItemSelection&)),
        [this] { updateSetupWarning(); }));
    // Puts a copy of the strategy with the task. A failure is shown and the page stays usable.
    try {
        if (m_wizard->recorder() && strategy)
            m_wizard->recorder()->exportStrategy(strategy, m_wizard->data()->name(), nullptr);
    } catch (const std::exception& e) {
        QMessageBox::warning(this, translated("MESSAGE"), replaced("FAILED TO WRITE RECORD: %1", e.what()),
                             QMessageBox::Ok);
    }
}

// Returns the text for the selected proofer, empty when its last set-up succeeded within two
// weeks. It also sets m_twoWeeks, which validatePage uses to tell an old set-up from other
// problems. The flag is cleared first, so it cannot stay on from a proofer selected earlier.
QString RISelectProoferPage::setupWarning()
{
    m_twoWeeks = false;
    auto proofer = boost::dynamic_pointer_cast<ProoferModel>(selectedProofer());
    // This text stays when no proofer is selected, when its last set-up cannot be read, or when a
    // failed set-up is of none of the kinds tested below.
    const char* key = "ERROR GETTING SETUP DATA FOR THIS PROOFER";
    LocalDateTime date;
    int kind = 0;
    bool within = false;
    if (proofer && proofer->lastSetupItem(date, kind, within)) {
        if (kind == ProoferModel::None) {
            key = "THIS PROOFER IS NOT SET UP";
        } else if (within) {
            // The limit is now minus 1209600 seconds, which is 14 x 24 x 3600, or two weeks. A
            // set-up 13 days old passes and one 15 days old gets the warning; one exactly at the
            // limit passes. If the local time cannot be read, the limit is a default-made date
            // instead of a half-filled one.
            LocalDateTime limit;
            if (getLocalDateTime(limit))
                limit.minusSeconds(1209600);
            else
                limit = LocalDateTime();
            if (date < limit) {
                m_twoWeeks = true;
                key = "SELECTED DEVICE HAS NOT BEEN SUCCESSFULLY SET UP IN THE LAST TWO WEEKS.";
            } else {
                return QString();
            }
        } else if (kind == ProoferModel::Check) {
            key = "LAST CHECK OF THIS DEVICE FAILED";
        } else if (kind == ProoferModel::Recalibration) {
            key = "LAST RECALIBRATION OF THIS DEVICE FAILED";
        } else if (kind == ProoferModel::Relinearization) {
            key = "LAST RELINEARIZATION OF THIS DEVICE FAILED";
        }
    }
    return translated(key);
}

void RISelectProoferPage::updateSetupWarning()
{
    const QString text = setupWarning();
    if (!text.isEmpty())
        showWarning(text, true);
}

void RISelectProoferPage::showContextMenu(const QPoint&)
{
    auto proofer = boost::dynamic_pointer_cast<ProoferModel>(selectedProofer());
    if (!proofer)
        return;
    IncompleteWorkModel* model = incompleteWorkModel();
    // Only a proofer with an unfinished task has something to clear, so the action is grayed out
    // for the others. It is decided at each opening, as the record can come or go between two.
    m_clearAction->setEnabled(model && model->findRefineInksRecord(prooferLookup(proofer)));
    // The position sent by the view is relative to the view, while popup wants a screen position,
    // so the cursor's is used.
    m_menu->popup(QCursor::pos());
}

void RISelectProoferPage::clearUnfinishedTask()
{
    auto proofer = boost::dynamic_pointer_cast<ProoferModel>(selectedProofer());
    IncompleteWorkModel* model = incompleteWorkModel();
    if (!proofer || !model)
        return;
    model->removeRefineInksRecord(prooferLookup(proofer));
    // Comes after the removal, so that whoever reacts to the change finds the task gone.
    proofer->notifyChanged();
}

// Asks up to two questions before it takes the proofer: whether to go on with an old set-up, and
// whether to resume an unfinished task. Both are left out while a record is replayed, as the user
// answered them in the recorded run or has just chosen to resume.
bool RISelectProoferPage::validatePage()
{
    if (!SelectProoferPage::validatePage())
        return false;
    // Only the two-week warning can be overridden by this question; the other set-up warnings do
    // not open it.
    if (!isResuming() && hasWarnings() && m_twoWeeks) {
        QMessageBox box(QMessageBox::Question, QString(),
                        translated("SELECTED DEVICE HAS NOT BEEN SUCCESSFULLY SET UP IN THE LAST TWO WEEKS.")
                            + QLatin1Char(' ')
                            + translated("IT IS RECOMMENDED THAT YOU RECALIBRATE YOUR DEVICE AT LEAST EVERY TWO WEEKS.")
                            + QLatin1Char(' ') + translated("DO YOU STILL WANT TO CONTINUE?"),
                        QMessageBox::NoButton, this);
        QPushButton* cancel = box.addButton(translated("CANCEL"), QMessageBox::NoRole);
        box.addButton(translated("CONTINUE"), QMessageBox::YesRole);
        box.setDefaultButton(cancel);
        box.exec();
        // No clicked button counts as a cancel, so the wizard goes on only after a click on the
        // continue button.
        if (!box.clickedButton() || box.clickedButton() == cancel)
            return false;
    }
    auto proofer = boost::dynamic_pointer_cast<ProoferModel>(selectedProofer());
    // When the user picks the unfinished task, the result of resuming decides about this page. The
    // lines below are not reached then, so this call neither sets the proofer nor writes the
    // record itself.
    if (!isResuming() && proofer)
        if (auto record = askResumeUnfinishedRefinement(this, proofer))
            return m_wizard->resumeFromRecord(record);
    m_wizard->data()->setProofer(proofer);
    storeInRecord();
    return true;
}

void RISelectProoferPage::storeInRecord()
{
    auto record = recordOf(m_wizard);
    if (!record)
        return;
    // The numbers written by these pages are 0 for the inks, 1 for the proofer, 2 for the
    // strategy, 3 for the out-of-gamut colors and 4 for the chart size. The same number is
    // compared in this page's autoAdvanceOnResume, so both have to change together.
    record->PageId = 1;
    if (auto proofer = boost::dynamic_pointer_cast<ProoferModel>(selectedProofer())) {
        record->ProoferName = proofer->prooferName();
        record->StationId = proofer->stationId();
        record->CmsId = proofer->deviceId();
    }
    if (auto strategy = strategyOf(m_wizard)) {
        record->StrategyName = strategy->strategyName();
        // The name comes from the run's data, which may be set apart from the strategy's own name;
        // the record keeps both.
        record->OriginalStrategyName = m_wizard->data()->name();
        record->StrategyInkSet = strategy->inkSetNumber();
    }
    writeRecord(this, m_wizard, "FAILED TO WRITE RECORD: %1");
}

bool RISelectProoferPage::autoAdvanceOnResume()
{
    auto record = m_wizard->resumedRecord();
    if (!record)
        return false;
    // No proofer was recorded, so there is nothing to select and only the recorded page decides.
    if (record->ProoferName.empty())
        return record->PageId != 1;
    // The station and device ids find the proofer again; the recorded name serves only for the
    // error message.
    if (auto proofer = findProoferByIds(record->StationId, record->CmsId)) {
        selectProofer(proofer, true);
        return record->PageId != 1;
    }
    setErrorMessage(replaced("COULD NOT FIND PROOFER: %1", record->ProoferName));
    return false;
}

// --------------------------------------------------------------- strategy

RISelectStrategyAndInkSetPage::RISelectStrategyAndInkSetPage(RIWizard* wizard)
    : SelectStrategyPage(wizard), m_wizard(wizard)
{
    setTitle(translated("SELECT A COLOR STRATEGY"));
    setLinkFlags(ShowInfoLink | FindLink);
    setHeaderText(translated("FOR WHICH COLOR STRATEGY DO YOU WANT TO REFINE?"));
}

RISelectStrategyAndInkSetPage::~RISelectStrategyAndInkSetPage() { m_previousStrategy.reset(); }

boost::shared_ptr<ColorObjectModel> RISelectStrategyAndInkSetPage::currentStrategy() const
{
    return m_wizard->data()->strategy();
}

void RISelectStrategyAndInkSetPage::initializePage()
{
    const auto proofer = m_wizard->data()->proofer();
    // The filter keeps its own pointer to the proofer of this moment. Another proofer chosen later
    // takes effect when the page is initialized again, which makes a new filter.
    setStrategyFilter(
        [proofer](boost::shared_ptr<ColorObjectModel> object) { return isStrategyForProofer(object, proofer); });
    setSubHeaderText(translated("TO BE AVAILABLE FOR SELECTION, A COLOR STRATEGY MUST BE WRITABLE AND HAVE AN OUTPUT "
                                "PROFILE WHICH MATCHES THE PROOFER."));
    SelectStrategyPage::initializePage();
    setInstructionText(
        translated("SELECT A COLOR STRATEGY AND CLICK %1.").arg(wizardButtonName(wizard(), QWizard::NextButton)));
}

// Hands the selected strategy to the data, which works out the inks to refine again, then discards
// what belonged to another strategy. Returning false keeps the wizard on this page.
bool RISelectStrategyAndInkSetPage::validatePage()
{
    if (!SelectStrategyPage::validatePage())
        return false;
    auto data = m_wizard->data();
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    bool mapped = false, excluded = false;
    data->setStrategy(selectedStrategy(), true, &progress, &mapped, &excluded);
    showMappingNotes(this, mapped, excluded);
    // Refuses only when inks were chosen and the strategy excludes all of them: 3 chosen and 0
    // left is refused. With no inks chosen yet both lists are empty and the page passes.
    if (!data->inks().empty() && data->selectedInks().empty()) {
        setWarning(translated(kNoInksLeft));
        return false;
    }
    // Compares the objects themselves, so going back and confirming the same strategy object keeps
    // the refinement. The first pass compares with null and clears. The map is emptied because
    // makeInkEntries only replaces entries of selected inks, and entries of other inks would still
    // belong to the old strategy.
    if (data->strategy() != m_previousStrategy) {
        data->setRefinement(nullptr);
        data->inkDataMap().clear();
    }
    m_previousStrategy = data->strategy();
    makeInkEntries(*data);
    if (data->strategy())
        data->strategy()->markRecentlyUsed();
    storeInRecord();
    return true;
}

void RISelectStrategyAndInkSetPage::storeInRecord()
{
    auto record = recordOf(m_wizard);
    if (!record)
        return;
    record->PageId = 2;
    if (auto strategy = boost::dynamic_pointer_cast<StrategyModel>(selectedStrategy())) {
        record->StrategyName = strategy->strategyName();
        record->StrategyInkSet = strategy->inkSetNumber();
    }
    writeRecord(this, m_wizard, "FAILED TO WRITE RECORD %1");
}

bool RISelectStrategyAndInkSetPage::autoAdvanceOnResume()
{
    auto record = m_wizard->resumedRecord();
    if (!record)
        return false;
    // The strategy is found by its recorded name alone, so one that was renamed since is reported
    // as not found and the replay stops here.
    if (auto strategy = findStrategyByName(record->StrategyName)) {
        setStrategy(strategy, false);
        return record->PageId != 2;
    }
    setErrorMessage(replaced("COULD NOT FIND COLOR STRATEGY: %1", record->StrategyName));
    return false;
}

// ------------------------------------------------------------------- inks

RISelectSpotColorsPage::RISelectSpotColorsPage(RIWizard* wizard) : SelectInksPage(wizard), m_wizard(wizard)
{
    setTitle(translated("SELECT INKS"));
}

void RISelectSpotColorsPage::customizeInkSelector(ColorObjectsSelectorDialog* dialog)
{
    dialog->setMessageText(translated("SELECT THE INK(S) YOU WANT TO REFINE."));
}

void RISelectSpotColorsPage::initializePage()
{
    auto data = m_wizard->data();
    setInkFilter(data->inkFilter());
    setAddFromFileButton(true, translated("ADD INKS FROM A PDF FILE..."));
    const auto strategy = strategyOf(m_wizard);
    // The note is shown only for a strategy whose inksOrSolidsMatch is 0; otherwise an empty text
    // removes it.
    setNoteText(strategy && strategy->inksOrSolidsMatch() == 0 ? translated(
                    "REFINEMENTS FOR INKS WITH MORE PROFILING ARE BETTER THAN THOSE FOR INKS WITH LITTLE OR NO "
                    "PROFILE INFORMATION.")
                                                               : QString());
    SelectInksPage::initializePage();
    const auto proofer = data->proofer();
    setHeaderText(replaced("SELECT INKS TO REFINE ON PROOFER %1:", proofer ? proofer->name() : std::string()));
    // clang-format off
    const struct { QWizard::WizardButton button; const char* name; } names[] = {
        {QWizard::BackButton, "BACK BUTTON"},
        {QWizard::NextButton, "NEXT BUTTON"},
        {QWizard::FinishButton, "DONE BUTTON"},
        {QWizard::WizardButton(WizardWithHistory::customButtonId(0)), "SHOW/HIDE STEPS BUTTON"},
    };
    // clang-format on
    for (const auto& n : names)
        if (QAbstractButton* button = wizard()->button(n.button))
            button->setObjectName(QString::fromLatin1(n.name));
    setInstructionText(translated("ADD THE INKS THAT YOU WANT TO REFINE AND CLICK %1.")
                           .arg(wizardButtonName(wizard(), QWizard::NextButton)));
    // Inks of the strategy's input profile and its output inks cannot be refined, so both groups
    // are kept out of the choice. A strategy without a source profile contributes its output inks
    // only.
    if (strategy) {
        std::vector<boost::shared_ptr<ColorObjectModel>> inks;
        if (auto source = strategy->sourceProfileOrNull())
            for (const auto& ink : source->inks())
                inks.push_back(ink);
        for (const auto& ink : strategy->outputInks())
            inks.push_back(ink);
        setExcludedInks(inks);
    }
}

// Returns the inks whose entry says they are out of gamut, in the order given. An ink without an
// entry counts as in gamut, which is why validatePage calls makeInkEntries first.
SelectInksPage::InkList findOutOfGamutInks(RIWizard* wizard, SelectInksPage::InkList inks, ProgressQObject* progress)
{
    SelectInksPage::InkList result;
    const std::size_t n = inks.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto entry = wizard->data()->inkData(inks[i]);
        if (entry && entry->isOutOfGamut())
            result.push_back(inks[i]);
        // Reports the share before the current ink, so 4 inks give 0, 25, 50 and 75. An empty list
        // never gets here, so there is no division by zero.
        if (progress)
            progress->setValue(double(i) / double(n) * 100.0);
    }
    return result;
}

// Works in a fixed order: set the inks, refuse if none are left, make their entries, test these
// for gamut, then choose the next page from the outcome.
bool RISelectSpotColorsPage::validatePage()
{
    if (!SelectInksPage::validatePage())
        return false;
    auto data = m_wizard->data();
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    bool mapped = false, excluded = false;
    data->setInks(inks(), true, &progress, &mapped, &excluded);
    showMappingNotes(this, mapped, excluded);
    // Looks at the inks left after mapping and exclusion, not at the list on the page, which can
    // still be full.
    if (data->selectedInks().empty()) {
        setWarning(translated(kNoInksLeft));
        return false;
    }
    makeInkEntries(*data);
    if (data->strategy())
        data->strategy()->markRecentlyUsed();
    data->setRefinement(nullptr);
    // In a replay the out-of-gamut inks were already set from the record's flags by
    // autoAdvanceOnResume, so the test is not run again.
    if (!isResuming()) {
        ProgressQObject gamutProgress(static_cast<QObject*>(nullptr));
        gamutProgress.setText(translated("CALCULATING OUT OF GAMUT SPOT COLORS...").toStdString());
        SelectInksPage::InkList found;
        // The task works on its own copy of the inks but writes to found and gamutProgress by
        // reference. Both have to outlive it, and found is read directly after the call, so the
        // task must be done by then.
        const SelectInksPage::InkList toTest = data->selectedInks();
        RIWizard* owner = m_wizard;
        runWithProgressDialog(this, &gamutProgress, std::function<void()>([&found, owner, toTest, &gamutProgress] {
                                  found = findOutOfGamutInks(owner, toTest, &gamutProgress);
                              }),
                              false, false, nullptr, 1000);
        data->setSpotColors(found);
    }
    // The out-of-gamut page is shown only when there is something to decide on it. Set at each
    // pass, since a changed choice of inks can switch the way.
    setNextId(data->spotColors().empty() ? RIWizard::ChartSizePageId : RIWizard::OutOfGamutPageId);
    storeInRecord();
    return true;
}

void RISelectSpotColorsPage::storeInRecord()
{
    auto record = recordOf(m_wizard);
    if (!record)
        return;
    record->PageId = 0;
    auto data = m_wizard->data();
    const auto strategy = strategyOf(m_wizard);
    // Records the inks as listed on the page, before mapping and exclusion, so that a replay can
    // put the same list back and derive the rest again.
    std::vector<boost::shared_ptr<RefineInkRecord>> entries;
    for (const auto& ink : inks()) {
        // An ink without a reference color is recorded with 0, 0, 0. The values are cleared again
        // after a failed lookup, as it may have written some of them.
        double lab[3] = {0.0, 0.0, 0.0};
        if (!strategy || !strategy->referenceLab(ink, lab))
            std::fill(lab, lab + 3, 0.0);
        auto entry = data->inkData(ink);
        // Bit 1 marks an ink as out of gamut. Bit 2 marks it as chosen for refinement all the same
        // and is added by the out-of-gamut page, so an ink with both has 3. The list is built anew
        // here and starts without bit 2.
        const int flags = entry && entry->isOutOfGamut() ? 1 : 0;
        entries.push_back(boost::make_shared<RefineInkRecord>(ink->bookName(), ink->inkName(),
                                                              std::array<double, 3>{lab[0], lab[1], lab[2]}, flags));
    }
    record->Inks = entries;
    writeRecord(this, m_wizard, "FAILED TO WRITE RECORD %1");
}

bool RISelectSpotColorsPage::autoAdvanceOnResume()
{
    auto record = m_wizard->resumedRecord();
    if (!record)
        return false;
    // Both lists are collected completely before anything is set, so an ink that cannot be found
    // leaves the page and the data as they were.
    InkList all, outOfGamut;
    for (const auto& entry : record->Inks) {
        if (!entry)
            continue;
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
    m_wizard->data()->setSpotColors(outOfGamut);
    setInks(all, true);
    return record->PageId != 0;
}

// ----------------------------------------------------------- out of gamut

RISelectOutOfGamutColorsPage::RISelectOutOfGamutColorsPage(RIWizard* wizard)
    : SelectOutOfGamutColorsPage(wizard,
                                 GeneralPreferences::instance()->checkAndRecalibrateTolerances().differenceFunction),
      m_wizard(wizard)
{
    setTitle(translated("SELECT OUT OF GAMUT SPOT COLORS TO REFINE"));
}

void RISelectOutOfGamutColorsPage::onShown() { m_wizard->setQuitLaterButtonVisible(true, QString()); }

// The chosen colors change which inks are on the chart, so a refinement made for the earlier
// choice is dropped.
void RISelectOutOfGamutColorsPage::storeCheckedColors(const std::vector<boost::shared_ptr<InkModel>>& inks)
{
    m_wizard->data()->setOutOfGamutColors(inks);
    m_wizard->data()->setRefinement(nullptr);
}

void RISelectOutOfGamutColorsPage::setItemChecked(const boost::shared_ptr<ItemModel>& item, bool checked)
{
    // Items of another type have no check mark to set and are passed over.
    if (auto spot = boost::dynamic_pointer_cast<SpotConversionItem>(item))
        spot->setChecked(checked);
}

void RISelectOutOfGamutColorsPage::initializePage()
{
    SelectOutOfGamutColorsPage::initializePage();
    setNextId(RIWizard::ChartSizePageId);
    auto data = m_wizard->data();
    // The recorded choice goes into the data before the items are made, because their check marks
    // are read from there.
    if (isResuming())
        if (auto record = m_wizard->resumedRecord()) {
            std::vector<boost::shared_ptr<InkModel>> chosen;
            for (const auto& entry : record->Inks) {
                auto ink = entry ? findInk(entry->InkBookName, entry->InkName) : nullptr;
                // An empty entry or an unknown ink is logged and skipped, and the other colors are
                // still restored; the ink page stops at such an ink instead.
                if (!ink) {
                    std::cerr << "Could not find ink" << std::endl;
                    continue;
                }
                if (entry->Flags & 2)
                    chosen.push_back(ink);
            }
            storeCheckedColors(chosen);
        }
    std::vector<boost::shared_ptr<ItemModel>> items;
    for (const auto& ink : data->spotColors()) {
        auto item = boost::make_shared<SpotConversionItem>(data->inkData(ink));
        const auto& chosen = data->outOfGamutColors();
        // Compares with isSameObject and not by pointer, since a restored ink comes from findInk
        // and can be another instance of the same ink.
        item->setChecked(std::any_of(chosen.begin(), chosen.end(),
                                     [&ink](const InkModelPtr& c) { return c && c->isSameObject(*ink); }));
        items.push_back(item);
    }
    setItems(items);
    setWarning(QString());
}

bool RISelectOutOfGamutColorsPage::validatePage()
{
    // Comes first, as the test below reads the choice from the data and has to see the current
    // check marks.
    storeSelection();
    auto data = m_wizard->data();
    // Keeps a chart from having no inks: with 4 selected, all 4 out of gamut and none ticked, 4 -
    // 4 + 0 leaves nothing. With only 3 out of gamut one ink remains and an empty choice is
    // allowed.
    if (data->outOfGamutColors().empty() && data->spotColors().size() == data->selectedInks().size()) {
        setWarning(translated("ALL OF THE SPOT COLORS ARE OUT OF GAMUT AND NONE ARE SELECTED."));
        return false;
    }
    setWarning(QString());
    setNextId(RIWizard::ChartSizePageId);
    storeInRecord();
    return true;
}

void RISelectOutOfGamutColorsPage::storeInRecord()
{
    auto record = recordOf(m_wizard);
    if (!record)
        return;
    record->PageId = 3;
    const auto ticked = checkedColors();
    for (const auto& entry : record->Inks) {
        auto ink = entry ? findInk(entry->InkBookName, entry->InkName) : nullptr;
        if (!ink)
            continue;
        // Unticked inks lose the mark, so the record says what the page shows.
        const bool isTicked = std::any_of(ticked.begin(), ticked.end(),
                                          [&ink](const InkModelPtr& t) { return t && t->isSameObject(*ink); });
        // Changes bit 2 alone and keeps the out-of-gamut mark: ticking turns 1 into 3, unticking
        // turns 3 back into 1.
        entry->Flags = isTicked ? (entry->Flags | 2) : (entry->Flags & ~2);
    }
    writeRecord(this, m_wizard, "FAILED TO WRITE RECORD: %1");
}

bool RISelectOutOfGamutColorsPage::autoAdvanceOnResume()
{
    auto record = m_wizard->resumedRecord();
    // Restores nothing itself, as initializePage has already taken the choice from the record.
    return record && record->PageId != 3;
}

// ------------------------------------------------------------- chart size

RIChoosePatchesPerInkPage::RIChoosePatchesPerInkPage(RIWizard* wizard)
    : SelectNumPatchesPerInkPage(wizard), m_wizard(wizard)
{
    setNextId(RIWizard::PrintPageId);
    wizard->setDefaultSize(QSize(1024, 768), 0);
    // Counted on the page the chart is laid out on (Proofers/ChartInstance).
    setChartGeometry(
        [](int meterType, double width, double height, bool optimum) {
            const auto [w, h] = chartPageSize(width, height);
            return patchesPerChartPage(meterType, w, h, optimum);
        },
        [](int meterType, double width, double height) {
            const auto [w, h] = chartPageSize(width, height);
            return chartPagesPerSheet(meterType, w, h);
        });
}

boost::shared_ptr<PrintDeviceInfo> RIChoosePatchesPerInkPage::printDevice()
{
    return m_wizard->data()->printDeviceInfo();
}

// Takes out all out-of-gamut inks and adds back the ticked ones: 6 selected, 3 out of gamut and 2
// ticked give 6 - 3 + 2 = 5. The patch count per page depends on it, so it is read from the data
// at each call.
int RIChoosePatchesPerInkPage::inkCount()
{
    auto data = m_wizard->data();
    return int(data->selectedInks().size()) - int(data->spotColors().size()) + int(data->outOfGamutColors().size());
}

void RIChoosePatchesPerInkPage::fillPageChanged(bool fill) { m_wizard->data()->setFillPage(fill); }

void RIChoosePatchesPerInkPage::onShown() { m_wizard->setQuitLaterButtonVisible(true, QString()); }

void RIChoosePatchesPerInkPage::initializePage()
{
    SelectNumPatchesPerInkPage::initializePage();
    setTitle(iterationTitle(m_wizard->data()->iteration() + 1, translated("PROOF TEST CHART"), QString()));
}

bool RIChoosePatchesPerInkPage::validatePage()
{
    if (!SelectNumPatchesPerInkPage::validatePage())
        return false;
    auto data = m_wizard->data();
    // Below 2 patches per ink the chart could end up with a single patch, unless extra patches
    // fill the page. The fill choice is read from the data, which fillPageChanged keeps up to
    // date.
    if (numPatchesPerInk() < 2 && !data->fillPage()) {
        QMessageBox::warning(
            this, translated("ERROR"),
            replaced("IT IS NOT POSSIBLE TO MEASURE A CHART THAT HAS A SINGLE PATCH. PLEASE INCREASE THE NUMBER OF "
                     "PATCHES PER INK TO ABOVE ONE, SELECT MORE THAN ONE INK TO REFINE, OR TICK THE '%1' CHECKBOX",
                     translated("ADD EXTRA PATCHES TO FILL PAGE").toStdString()),
            QMessageBox::Ok);
        return false;
    }
    // A refinement made for another chart is made again for this one.
    const int pages = chartPages();
    // Compares with the values of the last accepted chart, so it has to precede setPatchesPerInk.
    // An unchanged chart, for example 2 pages and 10 patches both times, keeps its refinement.
    if (pages != data->numChartPages() || numPatchesPerInk() != data->patchesPerInk()) {
        data->setRefinement(nullptr);
        data->setNumChartPages(pages);
    }
    // The chart is built from the count the record keeps.
    data->setPatchesPerInk(numPatchesPerInk());
    storeInRecord();
    return true;
}

void RIChoosePatchesPerInkPage::storeInRecord()
{
    auto record = recordOf(m_wizard);
    if (!record)
        return;
    record->PageId = 4;
    record->NumPatchesPerInk = numPatchesPerInk();
    // The fill choice belongs to the chart as much as the count does.
    record->FillPage = m_wizard->data()->fillPage();
    writeRecord(this, m_wizard, "FAILED TO WRITE RECORD %1");
}

bool RIChoosePatchesPerInkPage::autoAdvanceOnResume()
{
    auto record = m_wizard->resumedRecord();
    if (!record)
        return false;
    // Restores the count and the fill choice even when the result is false, so the user finds the
    // recorded values on the page where the run stopped.
    setPatchCount(record->NumPatchesPerInk);
    fillPageBox()->setChecked(record->FillPage);
    // Does not rely on the check box for this: setting a box to the state it already has sends no
    // signal, and the data would keep its old value.
    m_wizard->data()->setFillPage(record->FillPage);
    return record->PageId != 4;
}
