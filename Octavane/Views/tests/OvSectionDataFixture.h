// Work data of a CMYKOGV profile whose sections hold measured data sets of
// a small CMYK chart (paper, cyan ramp steps, the solids and mixed
// patches), with the measurement library started so that data sets get
// temporary profiles and the measurement view its models.
#pragma once

#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/LayoutStore.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Models/ColorLibraryContext.h"
#include "Octavane/OvInks.h"
#include "Octavane/OvWizardData.h"
#include "Octavane/OvnSection.h"
#include "Octavane/Views/OvnDatasetLayouts.h"
#include "Octavane/Views/tests/OctavaneViewsFixture.h"

#include <QDateTime>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace OctavaneViewsTest {

// Device values of the chart's patches; cyanSteps sets the cyan ramp
// (25 or 50 percent apart).
inline std::vector<std::array<double, 4>> chartPatches(double cyanStep)
{
    std::vector<std::array<double, 4>> patches;
    for (double c = 0; c <= 100.0; c += cyanStep)
        patches.push_back({c, 0, 0, 0});
    patches.push_back({0, 100, 0, 0});
    patches.push_back({0, 0, 100, 0});
    patches.push_back({0, 0, 0, 100});
    patches.push_back({50, 50, 50, 0});
    patches.push_back({100, 100, 0, 0});
    return patches;
}

// L* of a patch: 95 less 0.4 per percent of ink, plus shift.
inline double lightnessOf(const std::array<double, 4>& d, double shift)
{
    return 95.0 - 0.4 * (d[0] + d[1] + d[2] + d[3]) / 2.0 + shift;
}

inline std::string sectionChartText(double cyanStep, double shift, const std::string& inks = "INK_SET 0\n")
{
    const auto patches = chartPatches(cyanStep);
    std::string text = "CGATS.17\n" + inks
                       + "NUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A "
                         "LAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS "
                       + std::to_string(patches.size()) + "\nBEGIN_DATA\n";
    for (std::size_t i = 0; i < patches.size(); ++i) {
        const auto& d = patches[i];
        char line[200];
        std::snprintf(line, sizeof line, "%zu %g %g %g %g %.4f %g 0\n", i + 1, d[0], d[1], d[2], d[3],
                      lightnessOf(d, shift), -0.3 * d[0]);
        text += line;
    }
    return text + "END_DATA\n";
}

// Gives every section of the work data a measured and a synchronized data
// set of the chart, as processing does.
inline void processAllSections(OvWizardData& data)
{
    for (const auto& section : data.sections()) {
        const std::string text = sectionChartText(50, 0);
        auto measured = boost::make_shared<OvnDatasetStruct>(-1, boost::make_shared<TCgats>(TCgats::FromText(text)),
                                                             "m", "-", QDateTime(), "", true);
        ASSERT_TRUE(data.addDataSet(section, measured));
        data.setSynchronizedData(
            section, boost::make_shared<OvnDatasetStruct>(-1, boost::make_shared<TCgats>(TCgats::FromText(text)),
                                                          "synchronized", "-", QDateTime(), "", true));
        section->state = Processed;
    }
}

class SectionDataTest : public ViewsTest
{
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        const TCMSLibraryPtr library = colorLibrary();
        ASSERT_TRUE(library);
        // The measurement interface takes a std::shared_ptr.
        std::shared_ptr<TCMSLibrary> shared(library.get(), [keep = library](TCMSLibrary*) mutable { keep.reset(); });
        ASSERT_TRUE(Measure::initialize(shared));
        // The views show the data sets' charts through layouts of their own.
        std::filesystem::create_directories(m_dir / "layouts");
        huemeasure::setLayoutFolder((m_dir / "layouts").string());
        installOvnDatasetLayouts();
        data = boost::make_shared<OvWizardData>();
        data->setInkSet(static_cast<TCMS::InkSet>(kCmykogv), inkModelsOfInkSet(kCmykogv), true, false);
        data->setDifferenceFunction(0);
        cmyk = data->section(SectionCMYK);
        ASSERT_TRUE(cmyk);
    }
    void TearDown() override
    {
        cmyk.reset();
        data.reset();
        huemeasure::setLayoutFolder(std::string());
        Measure::finalize();
        ViewsTest::TearDown();
    }

    OvnDatasetPtr addSet(const OvnSectionPtr& section, const std::string& name, double cyanStep, double shift,
                         const std::string& path = "/m")
    {
        auto cgats = boost::make_shared<TCgats>(TCgats::FromText(sectionChartText(cyanStep, shift)));
        EXPECT_TRUE(cgats->IsValid());
        auto set = boost::make_shared<OvnDatasetStruct>(-1, cgats, name, path, QDateTime(), "", true);
        EXPECT_TRUE(data->addDataSet(section, set));
        return set;
    }

    static std::vector<double> labOf(const TCgats& chart, int sample)
    {
        std::vector<double> lab(3, 0.0);
        EXPECT_EQ(chart.GetLab(0, sample, lab.data()), 0);
        return lab;
    }

    OvWizardDataPtr data;
    OvnSectionPtr cmyk;
};

} // namespace OctavaneViewsTest
