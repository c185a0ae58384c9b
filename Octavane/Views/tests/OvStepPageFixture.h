// A step page of the section processing wizard in a small run of its own,
// over real temporary profiles of a colour-settings copy: the CMYK section
// of a CMYKOGV profile with one measured data set and its averaged result (a
// 25-patch chart whose XYZ mixes linearly) and the patch display library
// started.
#pragma once

#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueKernelShared/LabSpace.h"
#include "Imported/HueMeasureShared/LayoutStore.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "IncompleteWork/OctavaneProfileSectionRecord.h"
#include "Models/ColorLibraryContext.h"
#include "Octavane/OvInks.h"
#include "Octavane/OvWizardData.h"
#include "Octavane/OvnSection.h"
#include "Octavane/Views/OvSectionRun.h"
#include "Octavane/Views/OvWizardPage.h"
#include "Octavane/Views/OvnDatasetLayouts.h"
#include "Octavane/Views/tests/FakeOvSectionRun.h"
#include "Octavane/Views/tests/OctavaneViewsFixture.h"
#include "View/tests/ModalScript.h"

#include <QMessageBox>

#include <boost/make_shared.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace OvStepPageTest {

// Device values of the 25 patches: paper, each ink's ramp at 10, 25, 50,
// 75 and 100, and four mixtures.
inline std::array<double, 4> deviceOf(int i)
{
    if (i == 0)
        return {0, 0, 0, 0};
    if (i <= 20) {
        static const double tints[] = {10, 25, 50, 75, 100};
        std::array<double, 4> d{0, 0, 0, 0};
        d[size_t((i - 1) / 5)] = tints[(i - 1) % 5];
        return d;
    }
    const std::array<double, 4> mixes[] = {{50, 50, 0, 0}, {0, 50, 50, 0}, {50, 0, 50, 0}, {40, 40, 40, 10}};
    return mixes[i - 21];
}

// XYZ (D50, white 1) of the simulated press: each ink takes away a share of
// each component in proportion to its tint; the paper is scaled by paper.
inline std::array<double, 3> pressXyz(const std::array<double, 4>& device, double paper = 0.95)
{
    static const double absorb[4][3] = {{0.7, 0.3, 0.1}, {0.2, 0.7, 0.3}, {0.05, 0.1, 0.8}, {0.8, 0.8, 0.8}};
    static const double d50[3] = {0.9642, 1.0, 0.8249};
    std::array<double, 3> xyz{};
    for (int k = 0; k < 3; ++k) {
        double keep = 1.0;
        for (int c = 0; c < 4; ++c)
            keep -= absorb[c][k] * device[size_t(c)] / 100.0 / 2.0;
        xyz[size_t(k)] = paper * d50[k] * keep;
    }
    return xyz;
}

inline std::string chartText(const std::function<std::array<double, 3>(int)>& labOfPatch,
                             const std::string& inks = "cyan,magenta,yellow,black", int perPage = 10)
{
    // The CMYK chart names its ink set, a chart with an extra ink its inks.
    const bool cmyk = inks == "cyan,magenta,yellow,black";
    std::string text = "CGATS.17\n" + (cmyk ? std::string("INK_SET 0") : "INK_NAMES \"" + inks + "\"")
                       + "\nPATCHES_PER_PAGE " + std::to_string(perPage)
                       + "\nNUMBER_OF_COLS 5\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\nSAMPLE_ID "
                       + (cmyk ? "CMYK_C CMYK_M CMYK_Y CMYK_K" : "4CLR_1 4CLR_2 4CLR_3 4CLR_4")
                       + " LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS 25\nBEGIN_DATA\n";
    for (int i = 0; i < 25; ++i) {
        const auto d = deviceOf(i);
        const auto lab = labOfPatch(i);
        char line[200];
        std::snprintf(line, sizeof line, "%d %g %g %g %g %.4f %.4f %.4f\n", i + 1, d[0], d[1], d[2], d[3], lab[0],
                      lab[1], lab[2]);
        text += line;
    }
    return text + "END_DATA\n";
}

inline std::array<double, 3> pressLab(int i, double paper = 0.95)
{
    static const double d50[3] = {0.9642, 1.0, 0.8249};
    std::array<double, 3> lab{};
    const auto xyz = pressXyz(deviceOf(i), paper);
    TLabSpace(d50).XYZToLab(xyz.data(), lab.data());
    return lab;
}

inline boost::shared_ptr<TCgats> pressChart(double lShift = 0.0, double paper = 0.95,
                                            const std::string& inks = "cyan,magenta,yellow,black")
{
    return boost::make_shared<TCgats>(TCgats::FromText(chartText(
        [&](int i) {
            auto lab = pressLab(i, paper);
            lab[0] += lShift;
            return lab;
        },
        inks)));
}

inline double labOfSample(const TCgats& chart, int sample, int component)
{
    double lab[3] = {0, 0, 0};
    chart.GetLab(0, sample, lab);
    return lab[component];
}

class StepPageTest : public OctavaneViewsTest::ViewsTest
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
        // The pages show the data sets' charts through layouts of their own.
        std::filesystem::create_directories(m_dir / "layouts");
        huemeasure::setLayoutFolder((m_dir / "layouts").string());
        installOvnDatasetLayouts();
        data = boost::make_shared<OvWizardData>();
        data->setInkSet(static_cast<TCMS::InkSet>(OctavaneViewsTest::kCmykogv),
                        inkModelsOfInkSet(OctavaneViewsTest::kCmykogv), true, false);
        data->setDifferenceFunction(0);
        section = data->section(SectionCMYK);
        ASSERT_TRUE(section);
        measured = makeDataSet(section, pressChart(), "measured");
        ASSERT_TRUE(data->addDataSet(section, measured));
        averaged = makeDataSet(section, pressChart(), "AVERAGE");
        data->setAveragedData(section, averaged);
    }
    void TearDown() override
    {
        run.reset();
        measured.reset();
        averaged.reset();
        section.reset();
        data.reset();
        huemeasure::setLayoutFolder(std::string());
        Measure::finalize();
        ViewsTest::TearDown();
    }

    OvnDatasetPtr makeDataSet(const OvnSectionPtr& owner, const boost::shared_ptr<TCgats>& chart,
                              const std::string& name)
    {
        auto set = boost::make_shared<OvnDatasetStruct>(int(sectionExtraChannel(owner)), chart, name, "-", QDateTime(),
                                                        "", true);
        EXPECT_TRUE(set->createTemporaryProfile());
        return set;
    }

    // The page of the id in a new run of the section, held by the run's
    // dialog under its id.
    template <class Page>
    Page* makePage(int id)
    {
        run = std::make_unique<FakeOvSectionRun>(data, section);
        auto* made = new Page(run.get(), data, section);
        run->dialog()->setPage(id, made);
        return made;
    }

    OvWizardDataPtr data;
    OvnSectionPtr section;
    OvnDatasetPtr measured;
    OvnDatasetPtr averaged;
    std::unique_ptr<FakeOvSectionRun> run;
};

} // namespace OvStepPageTest
