/*
 * Narrows the proofer list to those that suit the run's strategy, warns about the setup state of
 * the selected one, and hands the choice to the run's data and task record. Each selection change
 * recomputes the warning and with it m_twoWeeks, which validatePage later reads to decide whether
 * to ask for confirmation. Leaving the page can also turn into resuming an unfinished run of the
 * same proofer, in which case this page stores nothing itself. On a resume the proofer comes from
 * the run, and both questions are skipped.
 */
#include "Proofers/RISelectProoferPage.h"

#include "Proofers/RIPageSupport.h"
#include "Proofers/RIData.h"
#include "Proofers/RIRun.h"
#include "Proofers/RefineInksTasks.h"

#include "AppServices/SignalForwarding.h"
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
#include "View/TranslatedTexts.h"
#include "WizardParts/InkRefinementModel.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/ScopedConnection.h"

#include "AppServices/LocalDateTime.h"

#include <boost/make_shared.hpp>

#include <QAction>
#include <QCursor>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <iostream>

using namespace RIPageSupport;

RISelectProoferPage::RISelectProoferPage(RIRun* run) : SelectProoferPage(run->dialog()), m_run(run)
{
    setTitle(translateToQString("SELECT PROOFER"));
    setInstructionText(translateToQString("PLEASE SELECT A VALID AND RECENTLY CALIBRATED PROOFER TO CONTINUE."));
    proofersView()->setContextMenuPolicy(Qt::CustomContextMenu);
    m_menu = new PopupMenu(this);
    m_clearAction = new QAction(translateToQString("CLEAR UNFINISHED REFINE INKS TASK"), this);
    m_menu->addAction(m_clearAction);
    m_clearConnection = boost::make_shared<ScopedConnection>(
        sigfwd::connect(m_clearAction, &QAction::triggered, [this] { clearUnfinishedTask(); }));
    m_menuConnection = boost::make_shared<ScopedConnection>(
        sigfwd::connect(proofersView(), &QWidget::customContextMenuRequested,
                        [this](const QPoint& position) { showContextMenu(position); }));
}

RISelectProoferPage::~RISelectProoferPage()
{
    // The handlers behind these connections call methods of this page, so they are dropped while
    // the page is still whole.
    m_selectionConnection.reset();
    m_menuConnection.reset();
    m_clearConnection.reset();
}

void RISelectProoferPage::initializePage()
{
    const auto strategy = strategyOf(m_run);
    // Without a strategy the ink set is -1 and the profile filter below gets a null profile.
    const int inkSet = strategy ? strategy->inkSetNumber() : -1;
    setProoferFilter(prooferInkSetFilter(inkSet, true));
    setMatchingProoferFilter(
        prooferWithOutputProfileFilter(strategy ? strategy->destinationProfileOrNull() : ProfileModelPtr()));
    setMatchingFilterText(replaced("ONLY ALLOW PROOFERS WITH A DESTINATION PROFILE THAT MATCHES THE STRATEGY %1.",
                                   m_run->data()->name()));
    SelectProoferPage::initializePage();
    // Assigning the new connection releases the one from an earlier visit, so coming back to the
    // page does not make updateSetupWarning run twice for one change.
    m_selectionConnection = boost::make_shared<ScopedConnection>(sigfwd::connect(
        proofersView()->selectionModel(), &QItemSelectionModel::selectionChanged, [this] { updateSetupWarning(); }));
    // A failed export is reported and the page stays usable. The false passes the exception's text
    // on untranslated.
    try {
        if (m_run->recorder() && strategy)
            m_run->recorder()->exportStrategy(strategy, m_run->data()->name(), nullptr);
    } catch (const std::exception& e) {
        m_run->reportRecordFailure(e, "FAILED TO WRITE RECORD: %1", false);
    }
}

// Returns an empty text only when the last setup succeeded and is recent enough. As a side effect
// it sets m_twoWeeks, which is true only for a setup that succeeded but is too old, so that
// validatePage can tell this case from the other warnings.
QString RISelectProoferPage::setupWarning()
{
    m_twoWeeks = false;
    auto proofer = boost::dynamic_pointer_cast<ProoferModel>(selectedProofer());
    // Stays in place when no proofer is selected, when the setup data cannot be had, and when the
    // failed item is of a kind not handled below.
    const char* key = "ERROR GETTING SETUP DATA FOR THIS PROOFER";
    LocalDateTime date;
    int kind = 0;
    bool within = false;
    if (proofer && proofer->lastSetupItem(date, kind, within)) {
        if (kind == ProoferModel::None) {
            key = "THIS PROOFER IS NOT SET UP";
        } else if (within) {
            LocalDateTime limit;
            // 1209600 seconds are 14 days of 86400. At noon on the 20th the limit is noon on the
            // 6th: a setup from the 5th warns, and one dated exactly at the limit still counts as
            // recent.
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
    return translateToQString(key);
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
    // The entry is enabled only if there is an unfinished record for the selected proofer, looked
    // up afresh each time the menu opens.
    m_clearAction->setEnabled(model && model->findRefineInksRecord(prooferLookup(proofer)));
    m_menu->popup(QCursor::pos());
}

void RISelectProoferPage::clearUnfinishedTask()
{
    // The selection is read again here, so the record removed is that of the proofer selected when
    // the action is triggered.
    auto proofer = boost::dynamic_pointer_cast<ProoferModel>(selectedProofer());
    IncompleteWorkModel* model = incompleteWorkModel();
    if (!proofer || !model)
        return;
    model->removeRefineInksRecord(prooferLookup(proofer));
    proofer->notifyChanged();
}

bool RISelectProoferPage::validatePage()
{
    if (!SelectProoferPage::validatePage())
        return false;
    // Only an outdated setup can be overridden by the user here, and a resumed run is not asked
    // again.
    if (!isResuming() && hasWarnings() && m_twoWeeks) {
        QMessageBox box(
            QMessageBox::Question, QString(),
            translateToQString("SELECTED DEVICE HAS NOT BEEN SUCCESSFULLY SET UP IN THE LAST TWO WEEKS.")
                + QLatin1Char(' ')
                + translateToQString("IT IS RECOMMENDED THAT YOU RECALIBRATE YOUR DEVICE AT LEAST EVERY TWO WEEKS.")
                + QLatin1Char(' ') + translateToQString("DO YOU STILL WANT TO CONTINUE?"),
            QMessageBox::NoButton, this);
        QPushButton* cancel = box.addButton(translateToQString("CANCEL"), QMessageBox::NoRole);
        box.addButton(translateToQString("CONTINUE"), QMessageBox::YesRole);
        // Cancel is the default, so pressing Enter does not continue by accident. A box closed
        // without a clicked button counts as cancel too.
        box.setDefaultButton(cancel);
        box.exec();
        if (!box.clickedButton() || box.clickedButton() == cancel)
            return false;
    }
    auto proofer = boost::dynamic_pointer_cast<ProoferModel>(selectedProofer());
    // When the user picks the unfinished run, the wizard's answer decides whether this page is
    // left, and the steps below are skipped so that the new run's choice is not stored over the
    // resumed one.
    if (!isResuming() && proofer)
        if (auto record = askResumeUnfinishedRefinement(this, proofer))
            return m_run->resumeFromRecord(record);
    m_run->data()->setProofer(proofer);
    storeInRecord();
    return true;
}

void RISelectProoferPage::storeInRecord()
{
    auto record = recordOf(m_run);
    if (!record)
        return;
    record->PageId = RIRun::recordPageOf(RIRun::SelectProoferPageId);
    // Without a selected proofer, or below without a strategy, the record keeps the values it
    // already had.
    if (auto proofer = boost::dynamic_pointer_cast<ProoferModel>(selectedProofer())) {
        record->ProoferName = proofer->prooferName();
        record->StationId = proofer->stationId();
        record->CmsId = proofer->deviceId();
    }
    if (auto strategy = strategyOf(m_run)) {
        record->StrategyName = strategy->strategyName();
        record->OriginalStrategyName = m_run->data()->name();
        record->StrategyInkSet = strategy->inkSetNumber();
    }
    writeRecord(m_run, "FAILED TO WRITE RECORD: %1");
}

bool RISelectProoferPage::autoAdvanceOnResume()
{
    auto record = m_run->resumedRecord();
    if (!record)
        return false;
    // A record without a proofer name has nothing to select, so only the page it stopped on
    // decides whether to go on.
    if (record->ProoferName.empty())
        return record->PageId != RIRun::recordPageOf(RIRun::SelectProoferPageId);
    // Looked up by the action that opened the run: a page's opening asks
    // the server nothing.
    if (auto proofer = m_run->resumedProofer()) {
        // Selected before the replay moves on, because validatePage and storeInRecord take the
        // proofer from the selection.
        selectProofer(proofer, true);
        return record->PageId != RIRun::recordPageOf(RIRun::SelectProoferPageId);
    }
    // Returning false stops the replay here with the error shown, since the later pages would have
    // no proofer to work with.
    setErrorMessage(replaced("COULD NOT FIND PROOFER: %1", record->ProoferName));
    return false;
}
