#include "Layouts/MWChooseLayoutPage.h"

#include "Layouts/MeasureRun.h"
#include "Layouts/MeasureWizardModel.h"
#include "Imported/PrintWorld/ChartSheets.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/LogStreams.h"
#include "AppServices/TextLookup.h"
#include "Controller/ColorSettingsControl.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkLookups.h"
#include "Models/InkModel.h"
#include "Models/LayoutModel.h"
#include "Models/LayoutNames.h"
#include "Models/LayoutsModel.h"
#include "Models/ProfileModel.h"
#include "Preferences/GeneralPreferences.h"
#include "View/TranslatedTexts.h"
#include "WizardParts/MeasureChartWizardPages.h"

#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/Meter.h"

#include <boost/make_shared.hpp>

#include <cstdio>
#include <ostream>
#include <sstream>

namespace {

const char* const kEciClassicLayout = "ECI 2002, Classic layout (patch measurement only)";

struct SectionChoice
{
    std::string displayName;
    std::string nameSuffix;
    std::vector<int> inks;
};

// Ink-set inks 0 to 3 are the process inks of ink set 0, 4 to 8 red,
// orange, green, blue and violet.
const std::vector<SectionChoice>& sectionChoices()
{
    static const std::vector<SectionChoice> choices = [] {
        const auto named = [](const char* key, std::vector<int> inks) {
            return SectionChoice{localizeKey(key), localizeKey(key), std::move(inks)};
        };
        return std::vector<SectionChoice>{
            SectionChoice{inkSetName(0, 1), std::string(), {0, 1, 2, 3}},
            named("ORANGE", {5, 1, 2, 3}),
            named("RED", {4, 1, 2, 3}),
            named("GREEN", {0, 6, 2, 3}),
            named("BLUE", {0, 1, 7, 3}),
            named("VIOLET", {0, 1, 8, 3}),
        };
    }();
    return choices;
}

int chartSizeToResolution(SelectProfileLayoutPage::ChartSize size)
{
    return size == SelectProfileLayoutPage::NormalChartSize  ? 0
           : size == SelectProfileLayoutPage::LargeChartSize ? 1
                                                             : -1;
}

std::string connectedInstrument() { return Measure::Meter::instance()->meterName(); }

std::vector<std::string> layoutNames(const std::vector<boost::shared_ptr<LayoutModel>>& layouts, bool legacy)
{
    std::vector<std::string> names;
    for (const auto& layout : layouts) {
        const std::string name = layout->layoutName();
        const bool isLegacy = name == legacyLayoutName();
        if (legacy ? isLegacy : (!isLegacy && name != kEciClassicLayout))
            names.push_back(name);
    }
    return names;
}

} // namespace

// ---- choose-layout page ---------------------------------------------------

MWChooseLayoutPage::MWChooseLayoutPage(MeasureRun* run, const boost::shared_ptr<MeasureWizardModel>& model)
    : SelectProfileLayoutPage(0, 0, 7, true, nullptr), m_run(run), m_model(model)
{
    setTitle(translateToQString("SELECT OVERPRINT CHART"));
    setNextId(MeasureRun::FirstMeasurePageId);
}

void MWChooseLayoutPage::initializePage()
{
    ++m_updating;
    SelectProfileLayoutPage::initializePage();
    if (const auto layout = boost::dynamic_pointer_cast<LayoutModel>(m_model->layoutModel())) {
        selectChartSize(layout->isHighResolution() ? LargeChartSize : NormalChartSize);
        if (!selectChart(layout->layoutName(), true))
            logErrorStream() << "Could not select chart" << std::endl;
        selectChartSize(NoChartSize);
    }
    --m_updating;
    refreshChart();
}

std::vector<std::string> MWChooseLayoutPage::mainCharts(ChartSize size)
{
    return layoutNames(m_model->findLayouts(chartSizeToResolution(size), connectedInstrument(), true), false);
}

std::vector<std::string> MWChooseLayoutPage::preferredCharts(ChartSize size)
{
    return layoutNames(m_model->findLayouts(chartSizeToResolution(size), connectedInstrument(), false), false);
}

std::vector<std::string> MWChooseLayoutPage::extraCharts(ChartSize size)
{
    return layoutNames(m_model->findLayouts(chartSizeToResolution(size), connectedInstrument(), false), true);
}

std::vector<TCMS::InkSetInk> MWChooseLayoutPage::inkSetInks() { return m_model->inkSetInks(); }

int MWChooseLayoutPage::inkSet() { return m_model->inkSet(); }

std::vector<std::string> MWChooseLayoutPage::sections()
{
    std::vector<std::string> names;
    if (m_model->offersSections() && m_model->inkSet() == 0)
        for (const SectionChoice& choice : sectionChoices())
            names.push_back(choice.displayName);
    return names;
}

void MWChooseLayoutPage::onSectionChanged(int index, const std::string&)
{
    if (index < 0 || index >= int(sectionChoices().size()))
        return;
    const SectionChoice& choice = sectionChoices()[std::size_t(index)];
    std::vector<TCMS::InkSetInk> inks;
    for (int ink : choice.inks)
        inks.push_back(TCMS::InkSetInk{ink});
    m_model->setInks(inks, {});
    if (const auto layout = m_model->layoutModel())
        m_model->setDefaultMeasurementName(layout->name()
                                           + (choice.nameSuffix.empty() ? std::string() : " " + choice.nameSuffix));
    if (!choice.nameSuffix.empty())
        m_model->setNameSuffix(" " + choice.nameSuffix);
    refreshChart();
    const std::string chart = m_model->loadedChartName();
    const boost::shared_ptr<LayoutModel> layout = chart.empty() ? LayoutModelPtr() : findLayout(chart);
    if (layout)
        layout->clearPdfFileNames();
    else
        logErrorStream() << "Could not find layout to clear PDF files: " << chart << std::endl;
}

std::string MWChooseLayoutPage::pdfNameSuffix() { return m_model->nameSuffix(); }
