#include "DigitalPresses/RSCVariationsChart.h"

#include "Controller/ColorSettingsControl.h"
#include "Imported/HueChartShared/ChartObject.h"
#include "Imported/HueChartShared/ChartWriter.h"
#include "Imported/HueChartShared/GridChart.h"
#include "Imported/HueChartShared/InkBookChart.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "Models/VariationChartSettings.h"
#include "Preferences/GeneralPreferences.h"
#include "View/TranslatedTexts.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"

#include <algorithm>

namespace {

constexpr double kMargin = 10.0;

TCMSLibraryPtr chartLibrary() { return ColorSettingsControl::instance()->cmsLibrary(); }

} // namespace

VariationPatchGeometry variationPatchGeometry(int patchSize)
{
    switch (patchSize) {
    case 0: return {6.0, 3.0, 2};
    case 1: return {10.0, 5.0, 3};
    case 2: return {20.0, 10.0, 6};
    default: return {};
    }
}

VariationChart::VariationChart(boost::shared_ptr<InkRefinementModel> item, double pageWidth, double pageHeight)
{
    if (!item || !item->solidModel())
        return;
    const std::string font = GeneralPreferences::instance()->availableChartFont();
    const auto solid = item->solidModel();
    const auto settingsPtr = solid->variationSettings();
    if (!settingsPtr || settingsPtr->NumInks <= 0)
        return;
    const VariationChartSettings& settings = *settingsPtr;
    const auto ink = item->ink();

    std::vector<InkModelPtr> inks;
    std::vector<double> values;
    int channelCount = 4;
    std::string inkName;
    std::string mask;
    std::vector<int> chartIndexOf;
    if (ink) {
        inkName = ink->name();
        if (const auto strategy = solid->strategy()) {
            // '-' for an ink the strategy keeps for multicolour, '+' for the
            // others; empty, so no mask, when it keeps none.
            mask = strategy->inkUsageText();
            const auto outputs = strategy->outputInks();
            const std::vector<int> channels = solid->freeChannels();
            const std::vector<double>& previous = solid->values(1).values;
            chartIndexOf.assign(outputs.size(), -1);
            for (std::size_t i = 0; i < channels.size(); ++i) {
                const auto c = std::size_t(channels[i]);
                if (c >= outputs.size())
                    continue;
                inks.push_back(outputs[c]);
                values.push_back(1.0 - (c < previous.size() ? previous[c] : 0.0));
                chartIndexOf[c] = int(inks.size()) - 1;
            }
            if (!inks.empty())
                channelCount = int(inks.size());
        }
    }
    if (inks.empty()) {
        // No channel of the strategy can vary: show the process inks.
        for (const char* name : {"cyan", "magenta", "yellow", "black"})
            inks.push_back(findOrCreateInkModel("process", name, false));
        values.assign(4, 1.0);
        channelCount = 4;
    }
    auto chartIndex = [&](int outputChannel) {
        return outputChannel >= 0 && outputChannel < int(chartIndexOf.size()) ? chartIndexOf[std::size_t(outputChannel)]
                                                                              : -1;
    };

    int axisChannels[3] = {-1, -1, -1};
    for (int k = 1; k <= 3; ++k) {
        const int c = settings.axis(k).ChannelIndex;
        if (c >= 0)
            axisChannels[k - 1] = chartIndex(c);
    }
    for (int k = 1; k <= std::min(settings.NumInks, 3); ++k)
        if (axisChannels[k - 1] != -1)
            values[std::size_t(axisChannels[k - 1])] = 1.0 - settings.axis(k).StartAtPercent * 0.01;
    int stepsUp[3];
    int stepsDown[3];
    double stepFractions[3];
    for (int k = 1; k <= 3; ++k) {
        stepsUp[k - 1] = settings.axis(k).NumStepsUp;
        stepsDown[k - 1] = settings.axis(k).NumStepsDown;
        stepFractions[k - 1] = settings.axis(k).StepPercent * 0.01;
    }
    const VariationPatchGeometry geometry = variationPatchGeometry(settings.PatchSize);

    std::vector<int> doubleStrike;
    for (int c : solid->channelsOverLimit(1, true)) // ascending
        doubleStrike.push_back(chartIndex(c));

    std::vector<std::string> inkNames;
    std::vector<std::string> bookNames;
    for (const auto& each : inks) {
        inkNames.push_back(each ? each->inkName() : std::string());
        bookNames.push_back(each ? each->bookName() : std::string());
    }
    std::vector<const char*> inkNamePtrs;
    std::vector<const char*> bookNamePtrs;
    for (std::size_t i = 0; i < inkNames.size(); ++i) {
        inkNamePtrs.push_back(inkNames[i].c_str());
        bookNamePtrs.push_back(bookNames[i].c_str());
    }
    const std::string title = translateToQString("VARIATIONS CHART FOR INK: %1")
                                  .arg(QString::fromUtf8(inkName.c_str()))
                                  .toUtf8()
                                  .toStdString();

    gridCharts = TCMS_GridChartCreate(
        "dummyFileName", "dummyLogoFileName", channelCount, inkNamePtrs.data(), bookNamePtrs.data(),
        mask.empty() ? nullptr : mask.c_str(), int(doubleStrike.size()),
        doubleStrike.empty() ? nullptr : doubleStrike.data(), nullptr, geometry.patchLength, geometry.labelLength,
        pageWidth, pageHeight, kMargin, kMargin, kMargin, kMargin, inkName.c_str(), settings.NumInks, axisChannels,
        values.data(), stepsUp, stepsDown, stepFractions, settings.GridAlignment == 1 ? 1 : 0, nullptr,
        geometry.labelTextSize, font.c_str(), title.c_str());
    pages = TCMS_MergedChartNew(gridCharts, "dummyFileName", pageWidth, pageHeight);
}

VariationChart::VariationChart(std::vector<boost::shared_ptr<VariationChart>> charts, std::string outputName,
                               double pageWidth, double pageHeight)
    : usesGridCharts(true)
{
    std::vector<std::vector<std::shared_ptr<TChart>>> lists;
    for (const auto& chart : charts)
        lists.push_back(chart ? chart->gridCharts : std::vector<std::shared_ptr<TChart>>());
    gridCharts = TCMS_MergedChartNew(lists, outputName, pageWidth, pageHeight);
    for (const auto& page : gridCharts)
        for (const auto& name : TCMS_ChartGetFileList(page.get()))
            outputFileNames.push_back(name);
    parts = std::move(charts);
}

void VariationChart::write()
{
    const TCMSLibraryPtr library = chartLibrary();
    for (const auto& chart : gridCharts)
        if (chart)
            TCMS_ChartWrite(chart.get(), library, false, {});
}

const TChart* VariationChart::shownPage(unsigned index) const
{
    const auto& list = shownPages();
    return index < list.size() ? list[index].get() : nullptr;
}

void VariationChart::writeSheet(unsigned index)
{
    const auto& list = shownPages();
    if (index < list.size() && list[index])
        TCMS_ChartWrite(list[index].get(), chartLibrary(), false, {});
}

std::vector<std::string> VariationChart::sheetFileNames(unsigned index) const
{
    return TCMS_ChartGetFileList(shownPage(index));
}

void VariationChart::writePage(VEDEvive::TChartWriterInterface* writer, unsigned index)
{
    const auto& list = shownPages();
    if (index >= list.size() || !list[index])
        return;
    TCMS_ChartWriteToInterface(list[index].get(), writer, chartLibrary(), {});
}

double VariationChart::pageWidth(unsigned index) const
{
    double width = 0.0;
    double height = 0.0;
    return TCMS_ChartGetSize(shownPage(index), &width, &height) == 0 ? width : 0.0;
}

double VariationChart::pageHeight(unsigned index) const
{
    double width = 0.0;
    double height = 0.0;
    return TCMS_ChartGetSize(shownPage(index), &width, &height) == 0 ? height : 0.0;
}
