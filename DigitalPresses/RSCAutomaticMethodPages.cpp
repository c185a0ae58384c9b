#include "DigitalPresses/RSCAutomaticMethodPages.h"

#include "DigitalPresses/RSCResumeChecks.h"
#include "DigitalPresses/RSCPageSupport.h"
#include "DigitalPresses/RSCRun.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"

#include "WizardParts/ChartGeometry.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/InkModel.h"
#include "Preferences/ColorSettingsPreferences.h"
#include "View/TranslatedTexts.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace {

bool containsSame(const InksRefinementWizardModel::InkList& inks, const InkModelPtr& ink)
{
    return ink && std::any_of(inks.begin(), inks.end(), [&ink](const InkModelPtr& i) {
               return i && i->isSameObject(*ink);
           });
}

// The resumed task when it is one of the automatic method.
boost::shared_ptr<AutomaticRefineSpotColorsRecord> automaticRecord(RSCRun* run)
{
    const auto record = run->wizardData()->resumeRecord();
    if (!record || record->type() != IncompleteWorkRecord::AutomaticRefineSpotColorsRecord)
        return nullptr;
    return boost::dynamic_pointer_cast<AutomaticRefineSpotColorsRecord>(record);
}

int differenceFunction()
{
    const auto* preferences = ColorSettingsPreferences::instance();
    return preferences ? preferences->differenceFunction() : 0;
}

} // namespace

RSCSelectOutOfGamutColorsPage::RSCSelectOutOfGamutColorsPage(RSCRun* run)
    : SelectOutOfGamutColorsPage(run->dialog(), differenceFunction()), m_run(run)
{
    setTitle(translateToQString("SELECT OUT OF GAMUT SPOT COLORS TO REFINE"));
}

void RSCSelectOutOfGamutColorsPage::initializePage()
{
    SelectOutOfGamutColorsPage::initializePage();
    setNextId(RSCRun::ChooseNumberOfChartPagesPageId);
    refreshSpotColors();
}

void RSCSelectOutOfGamutColorsPage::refreshSpotColors()
{
    const auto data = m_run->wizardData();
    std::vector<boost::shared_ptr<ItemModel>> items;
    for (const auto& ink : data->spotColors()) {
        const auto conversion = data->inkData(ink);
        if (!conversion)
            continue;
        auto item = boost::make_shared<SpotConversionItem>(conversion);
        item->setChecked(containsSame(data->outOfGamutColors(), ink));
        items.push_back(item);
    }
    setItems(items);
}

void RSCSelectOutOfGamutColorsPage::storeCheckedColors(const std::vector<boost::shared_ptr<InkModel>>& inks)
{
    const auto data = m_run->wizardData();
    data->setOutOfGamutColors(inks);
    // A refinement prepared for another choice must not be printed.
    data->setRefinement(nullptr);
}

void RSCSelectOutOfGamutColorsPage::setItemChecked(const boost::shared_ptr<ItemModel>& item, bool checked)
{
    if (auto spot = boost::dynamic_pointer_cast<SpotConversionItem>(item))
        spot->setChecked(checked);
}

bool RSCSelectOutOfGamutColorsPage::validatePage()
{
    storeSelection();
    const auto data = m_run->wizardData();
    if (data->outOfGamutColors().empty() && data->spotColors().size() == data->cycleSpotColors().size()) {
        setWarning(translateToQString("ALL OF THE SPOT COLORS ARE OUT OF GAMUT AND NONE ARE SELECTED."));
        return false;
    }
    setWarning(QString());
    setNextId(RSCRun::ChooseNumberOfChartPagesPageId);
    return true;
}

bool RSCSelectOutOfGamutColorsPage::autoAdvanceOnResume()
{
    const auto record = automaticRecord(m_run);
    if (!record)
        return false;
    InksRefinementWizardModel::InkList ticked;
    for (const auto& entry : record->SpotColors) {
        const auto spot = boost::dynamic_pointer_cast<AutomaticRefineSpotColorRecord>(entry);
        if (!spot || !(spot->Flags & 2))
            continue;
        QString missing;
        const auto ink = findRecordedInk(spot, missing);
        if (!ink) {
            setErrorMessage(missing);
            return false;
        }
        ticked.push_back(ink);
    }
    m_run->wizardData()->setOutOfGamutColors(ticked);
    refreshSpotColors();
    return record->PageId != 0;
}

void RSCSelectOutOfGamutColorsPage::onShown() { m_run->showQuitLaterButton(true, 0, QString()); }

RSCChooseNumberOfChartPagesPage::RSCChooseNumberOfChartPagesPage(RSCRun* run)
    : SelectNumPatchesPerInkPage(run->dialog()), m_run(run)
{
    setNextId(RSCRun::PrintTargetPageId);
    setFillPageOptionVisible(false);
    setChartGeometry(&patchesPerChartPage, &chartPagesPerSheet);
}

boost::shared_ptr<PrintDeviceInfo> RSCChooseNumberOfChartPagesPage::printDevice()
{
    return m_run->wizardData()->printDeviceInfo();
}

int RSCChooseNumberOfChartPagesPage::inkCount()
{
    const auto data = m_run->wizardData();
    return int(data->outOfGamutColors().size()) + int(data->cycleSpotColors().size()) - int(data->spotColors().size());
}

void RSCChooseNumberOfChartPagesPage::patchCountChanged(int count) { m_run->wizardData()->setPatchesPerInk(count); }

void RSCChooseNumberOfChartPagesPage::initializePage()
{
    const auto data = m_run->wizardData();
    setShowPagesAndLayouts(!data->useInlineSpectro());
    SelectNumPatchesPerInkPage::initializePage();
    const QString text =
        translateToQString("REFINE AUTOMATICALLY BY MEASURING TEST CHART ITERATIONS") + QLatin1Char(' ')
        + translateReplacingToQString("(ITERATION %1)", {"%1", std::to_string(data->iteration() + 1)}, std::string());
    setTitle(cycleTitle(data->cycle() + 1, text, QString()));
    setPatchCount(data->patchesPerInk());
}

bool RSCChooseNumberOfChartPagesPage::validatePage()
{
    if (!SelectNumPatchesPerInkPage::validatePage())
        return false;
    const auto data = m_run->wizardData();
    // Stored also when inline measuring hides the counts: the chart needs it.
    data->setNumChartPages(chartPages());
    data->setPatchesPerInk(numPatchesPerInk());
    return true;
}

bool RSCChooseNumberOfChartPagesPage::autoAdvanceOnResume()
{
    const auto record = automaticRecord(m_run);
    if (!record)
        return false;
    setPatchCount(record->NumPatchesPerInk);
    return record->PageId != 1;
}

void RSCChooseNumberOfChartPagesPage::onShown() { m_run->showQuitLaterButton(true, 1, QString()); }
