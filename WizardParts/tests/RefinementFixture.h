// Colour settings for the refining pages' tests: the shared settings folder
// plus strategies that map inks, switch a channel off or have no profile,
// and a wizard model to hold them.
#pragma once

#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"
#include "WizardParts/InksRefinementWizardModel.h"

#include "AppServices/Progress.h"
#include "Imported/HueMeasureUiShared/MeasureController.h"

#include "Models/InkModel.h"
#include "Models/ProoferModel.h"
#include "Models/StrategyModel.h"
#include "Models/VynConnectionModel.h"
#include "Models/tests/ColourSettingsFixture.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <functional>
#include <string>
#include <vector>

namespace RefinementTest {

// A proof server with one output device, "Proofer One", whose settings the
// test sets.
class DeviceConnection : public VynConnectionModel
{
public:
    DeviceConnection() : VynConnectionModel("server", nullptr) {}
    // The same answers, but what none of them overrides (the connection
    // check, the inline instrument, the writes) goes to a proof server of
    // the test, through its device settings.
    DeviceConnection(const std::string& server, boost::shared_ptr<VynDeviceSettingsInterface> settings)
        : VynConnectionModel(server, std::move(settings))
    {}

    std::string profile = "Proof Paper", refinement, qlf = "proof.qlf";
    int inkSet = 7, station = 0;
    bool ready = true, disabled = false, locked = false;
    std::vector<std::string> devices = {"Proofer One"};
    std::map<std::string, std::string> profiles; // by device, else profile

    std::string serverName() const override { return "server"; }
    std::vector<std::string> outputDeviceNames() const override { return devices; }
    int deviceId(const std::string& name) const override
    {
        const auto found = std::find(devices.begin(), devices.end(), name);
        return found == devices.end() ? -1 : int(found - devices.begin());
    }
    int stationId() override { return station; }
    bool isReadyForPrinting(const std::string&) const override { return ready; }
    std::string outputProfileName(const std::string& name) const override
    {
        const auto own = profiles.find(name);
        return own == profiles.end() ? profile : own->second;
    }
    std::string refinementName(const std::string&) const override { return refinement; }
    std::string qlfFileName(const std::string&) const override { return qlf; }
    int inkSetNumber(const std::string&) const override { return inkSet; }
    bool isOutputDeviceDisabled(const std::string&) const override { return disabled; }
    bool isLocked(const std::string&) override { return locked; }
};

inline boost::shared_ptr<ProoferModel> makeProofer(const std::function<void(DeviceConnection&)>& set)
{
    auto connection = boost::shared_ptr<DeviceConnection>(new DeviceConnection);
    set(*connection);
    return boost::shared_ptr<ProoferModel>(new ProoferModel(connection, "Proofer One"));
}

class TestWizardModel : public InksRefinementWizardModel
{
public:
    boost::shared_ptr<PrintDeviceInfo> printDeviceInfo() override { return nullptr; }
};

// The shared colour settings plus strategies written for these tests: one
// that maps inks and switches a channel off, one without any profile.
class RefinementModelTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ModelsTest::ColourSettingsTest::SetUp();
        write("Map Test", "type=1\nsource=Offset CMYK\ndestination=Proof Paper\ninks=Spot/Deep Red\n"
                          "mappings=Spot/Sky Blue>Spot/Leaf;Spot/Screen Green>Spot/Nowhere;"
                          "Spot/Graded Grey>Spot/Deep Red\n");
        write("Switched Off", "type=1\nsource=Offset CMYK\ndestination=Proof Paper\nmc=process/magenta\n");
        write("No Profile", "type=1\nsource=\ndestination=\n");
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
    }
    void write(const std::string& name, const std::string& text)
    {
        std::ofstream((m_dir / "cms" / "strategies" / (name + ".ini")).string()) << text;
    }
    static InkModelPtr ink(const std::string& name)
    {
        auto found = findInk("Spot", name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    static std::vector<std::string> names(const std::vector<InkModelPtr>& inks)
    {
        std::vector<std::string> out;
        for (const auto& i : inks)
            out.push_back(i ? i->inkName() : "<null>");
        return out;
    }
};

// The strategy "Offset to Proof" on a simulated proofer (its output
// profile, drifted), with tint or spot refinements of its inks and the
// readings of their charts.
class SimulatedProoferTest : public RefinementModelTest
{
protected:
    void SetUp() override
    {
        RefinementModelTest::SetUp();
        m_strategy = findStrategyByName("Offset to Proof");
        ASSERT_TRUE(m_strategy);
        m_model.setStrategy(m_strategy, false, nullptr, nullptr, nullptr);
        // The simulated proofer: the strategy's output profile, drifted.
        Measure::setDummyProoferProfile((m_dir / "cms" / "profiles" / "Proof Paper.icc").string());
        Measure::setDummyProoferDrift(7, 1.0);
    }
    void TearDown() override
    {
        Measure::setDummyProoferDrift(0, 0.0);
        Measure::setDummyProoferProfile(std::string());
        RefinementModelTest::TearDown();
    }
    InksRefinement::ItemList items(const std::vector<std::string>& names)
    {
        InksRefinement::ItemList out;
        for (const auto& name : names)
            out.push_back(boost::make_shared<InkRefinementModel>(&m_model, ink(name)));
        return out;
    }
    boost::shared_ptr<InksRefinement> make(int kind, const std::vector<std::string>& names, int maxPatches = 20,
                                           double onTarget = 1.5)
    {
        Progress progress;
        return boost::make_shared<InksRefinement>(kind, m_strategy, items(names), &progress, 2, onTarget, maxPatches);
    }
    // Prints and measures the current chart on the simulated proofer.
    static std::vector<double> measure(const InksRefinement& refinement)
    {
        std::vector<double> labs;
        const auto chart = refinement.chart();
        for (int i = 0; i < chart->patchCount(); ++i) {
            std::vector<double> percent;
            for (double v : chart->patch(i).values.values)
                percent.push_back(v * 100.0);
            double lab[3];
            Measure::dummyReading(percent, "P" + std::to_string(i + 1), lab);
            labs.insert(labs.end(), lab, lab + 3);
        }
        return labs;
    }
    // A tint refinement of the inks after the given number of measured
    // iterations on the simulated proofer.
    boost::shared_ptr<InksRefinement> refined(const std::vector<std::string>& names, int iterations)
    {
        auto refinement = make(1, names, 20, 0.01);
        Progress progress;
        for (int i = 0; i < iterations; ++i)
            refinement->processMeasurements(measure(*refinement), &progress);
        return refinement;
    }

    StrategyModelPtr m_strategy;
    TestWizardModel m_model;
};

} // namespace RefinementTest
