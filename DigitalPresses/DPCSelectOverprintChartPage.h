// The press calibration wizard's chart page: the overprint charts the
// press's ink set and size allow, on the shared chart page.
#pragma once

#include "DigitalPresses/DPCWizardData.h"
#include "WizardParts/SelectProfileLayoutPage.h"

#include <functional>
#include <string>

class DPCSelectOverprintChartPage : public SelectProfileLayoutPage
{
public:
    // A chart the library offers but that cannot be measured as a profile.
    static const char* const kExcludedChart;

    explicit DPCSelectOverprintChartPage(const DPCWizardDataPtr& data);
    ~DPCSelectOverprintChartPage() override;

    // Loads the chart whose layout name it gets; the wizard installs it.
    void setChartLoader(std::function<boost::shared_ptr<Measure::Model>(const std::string&)> loader);

    std::vector<std::string> mainCharts(ChartSize size) override;
    std::vector<TCMS::InkSetInk> inkSetInks() override;
    int inkSet() override;
    QString noChartsMessage() override;
    std::pair<double, double> pressDimensions() override;
    bool swapChartDimensions() override;
    std::pair<double, double> chartDimensions(const std::string& layoutName) override;

    void initializePage() override;
    int nextId() const override;
    bool autoAdvanceOnResume() override;
    void onShown() override;

    // The instrument whose charts are listed: "Generic" inline.
    std::string instrumentName() const;

private:
    DPCWizardDataPtr m_data;
};

// The layout whose chart file the path names: "<folder>/<layout>.it8".
std::string layoutNameOfChart(const std::string& chartPath);
