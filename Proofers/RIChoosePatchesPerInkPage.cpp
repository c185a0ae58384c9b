/*
 * Sets how many patches each ink gets on the test chart and passes that count, the number of chart
 * pages and the fill choice to the run's data. The shared base page gets the print device, the ink
 * count and the page geometry from here. Leaving the page first compares the new chart with the
 * one in the data, drops a refinement that no longer fits, then stores the choice and writes the
 * task record. A replayed run gets its recorded count and fill choice back.
 */
#include "Proofers/RIChoosePatchesPerInkPage.h"

#include "Proofers/RIPageSupport.h"
#include "Proofers/RIData.h"
#include "Proofers/RIRun.h"

#include "View/TranslatedTexts.h"
#include "WizardParts/ChartGeometry.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/RefineInksRecord.h"
#include "IncompleteWork/RefineInksRecorder.h"
#include "Preferences/GeneralPreferences.h"
#include "View/ColorObjectListView.h"
#include "WizardParts/InkRefinementModel.h"
#include "Widgets/ScopedConnection.h"

#include <boost/make_shared.hpp>

#include <QCheckBox>
#include <QMessageBox>

#include <algorithm>
#include <iostream>

using namespace RIPageSupport;

RIChoosePatchesPerInkPage::RIChoosePatchesPerInkPage(RIRun* run) : SelectNumPatchesPerInkPage(run->dialog()), m_run(run)
{
    setNextId(RIRun::PrintPageId);
    run->dialog()->setDefaultSize(QSize(1024, 768), 0);
    // Counted on the page the chart is laid out on (WizardParts/ChartInstance).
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

boost::shared_ptr<PrintDeviceInfo> RIChoosePatchesPerInkPage::printDevice() { return m_run->data()->printDeviceInfo(); }

// Out-of-gamut spot colors count only when they were chosen for refinement: with 5 selected inks,
// 2 of them out of gamut and 1 of those chosen, the result is 5 - 2 + 1 = 4. The sizes become int
// first, so the subtraction is signed.
int RIChoosePatchesPerInkPage::inkCount()
{
    auto data = m_run->data();
    return int(data->selectedInks().size()) - int(data->spotColors().size()) + int(data->outOfGamutColors().size());
}

void RIChoosePatchesPerInkPage::fillPageChanged(bool fill) { m_run->data()->setFillPage(fill); }

void RIChoosePatchesPerInkPage::onShown() { m_run->setQuitLaterButtonVisible(true, QString()); }

void RIChoosePatchesPerInkPage::initializePage()
{
    SelectNumPatchesPerInkPage::initializePage();
    setTitle(iterationTitle(m_run->data()->iteration() + 1, translateToQString("PROOF TEST CHART"), QString()));
}

bool RIChoosePatchesPerInkPage::validatePage()
{
    if (!SelectNumPatchesPerInkPage::validatePage())
        return false;
    auto data = m_run->data();
    if (numPatchesPerInk() < 2 && !data->fillPage()) {
        QMessageBox::warning(
            this, translateToQString("ERROR"),
            replaced("IT IS NOT POSSIBLE TO MEASURE A CHART THAT HAS A SINGLE PATCH. PLEASE INCREASE THE NUMBER OF "
                     "PATCHES PER INK TO ABOVE ONE, SELECT MORE THAN ONE INK TO REFINE, OR TICK THE '%1' CHECKBOX",
                     translateToQString("ADD EXTRA PATCHES TO FILL PAGE").toStdString()),
            QMessageBox::Ok);
        return false;
    }
    // A refinement made for another chart is made again for this one.
    const int pages = chartPages();
    // Has to come before setPatchesPerInk below: once the data holds the new count, a change of it
    // could no longer be seen here and the old refinement would stay.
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
    auto record = recordOf(m_run);
    if (!record)
        return;
    record->PageId = RIRun::recordPageOf(RIRun::ChartSizePageId);
    record->NumPatchesPerInk = numPatchesPerInk();
    // The fill choice belongs to the chart as much as the count does.
    record->FillPage = m_run->data()->fillPage();
    writeRecord(m_run, "FAILED TO WRITE RECORD %1");
}

// The result is false when the recorded run stopped on this very page, so that the user goes on
// from here, and true when it had reached another one.
bool RIChoosePatchesPerInkPage::autoAdvanceOnResume()
{
    auto record = m_run->resumedRecord();
    if (!record)
        return false;
    setPatchCount(record->NumPatchesPerInk);
    fillPageBox()->setChecked(record->FillPage);
    // Set directly as well, because a check box that already has the recorded state sends no
    // toggled signal.
    m_run->data()->setFillPage(record->FillPage);
    return record->PageId != RIRun::recordPageOf(RIRun::ChartSizePageId);
}
