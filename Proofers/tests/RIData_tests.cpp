/*
 * Exercises RIData without a wizard around it: the name it reports, the inks it selects and what
 * updateStrategy() puts into a colour strategy. A test sets the strategy first, because refine()
 * takes data.strategy() to build a refinement; refine() then feeds it made-up measurements and
 * stores it on the data. updateStrategy() carries the refined values into the strategy, and the
 * tests read them back from the model and, for the modifications, from the saved .ini file.
 */
#include "Proofers/RIData.h"

#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"
#include "WizardParts/tests/RefinementFixture.h"

#include "AppServices/Progress.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"

#include <boost/make_shared.hpp>

#include <fstream>
#include <sstream>

namespace {

class RIDataTest : public RefinementTest::RefinementModelTest
{
protected:
    // Reads the file from disk, so a test sees what was saved and not what the model holds in
    // memory. A file that cannot be opened gives an empty string, not an exception.
    std::string strategyFile(const std::string& name) const
    {
        std::ifstream in((m_dir / "cms" / "strategies" / (name + ".ini")).string());
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // A refinement of the inks on the strategy, one measured iteration.
    void refine(RIData& data, const std::vector<std::string>& inks)
    {
        InksRefinement::ItemList items;
        for (const auto& name : inks)
            items.push_back(boost::make_shared<InkRefinementModel>(&data, ink(name)));
        Progress progress;
        auto refinement = boost::make_shared<InksRefinement>(
            TintRefinementKind, boost::dynamic_pointer_cast<StrategyModel>(data.strategy()), items, &progress, 2, 1.0,
            12);
        // One flat list with L, a and b for each patch, so a chart of 24 patches needs 72 numbers.
        // Each patch reads the same neutral grey: the refinement gets values to work with, though
        // not a good match.
        std::vector<double> labs;
        for (int i = 0; i < refinement->chart()->patchCount(); ++i)
            labs.insert(labs.end(), {50.0, 0.0, 0.0});
        refinement->processMeasurements(labs, &progress);
        data.setRefinement(refinement);
    }
};

TEST_F(RIDataTest, NamesTheRunAfterItsNameOrItsStrategy)
{
    // clang-format off
    const struct { const char* given; const char* strategy; const char* name; const char* report; } cases[] = {
        {"", nullptr, "", ".txt"},
        {"", "Offset to Proof", "Offset to Proof", "Offset to Proof.txt"},
        {"Run 7", "Offset to Proof", "Run 7", "Run 7.txt"},
    };
    // clang-format on
    for (const auto& c : cases) {
        RIData data(nullptr);
        data.setName(c.given);
        // A null strategy in the table means that none is set at all. With the empty name there is
        // then nothing to name the report after, and only ".txt" is left.
        if (c.strategy)
            data.setStrategy(findStrategyByName(c.strategy), false, nullptr, nullptr, nullptr);
        EXPECT_EQ(data.name(), c.name);
        EXPECT_EQ(data.reportFileName(), c.report);
    }
}

TEST_F(RIDataTest, MakesNoWorkflowWithoutProofer)
{
    RIData data(nullptr);
    EXPECT_FALSE(data.temporaryWorkflow());
    EXPECT_FALSE(data.proofer());
    EXPECT_TRUE(data.printDeviceInfo());
}

TEST_F(RIDataTest, RequestedInksAreMappedByTheStrategy)
{
    RIData data(nullptr);
    data.setStrategy(findStrategyByName("Map Test"), false, nullptr, nullptr, nullptr);
    data.setRequestedInks({ink("Sky Blue"), ink("Leaf")});
    // Sky Blue is mapped to Leaf and Leaf stays as it is. The mapping keeps one entry per
    // requested ink and does not merge the duplicates it creates.
    EXPECT_EQ(names(data.selectedInks()), (std::vector<std::string>{"Leaf", "Leaf"}));
}

TEST_F(RIDataTest, WritesModificationsOnlyForMeasuredInksOfAnInkMatchedStrategy)
{
    // Deep Red is a Lab ink, Screen Green an RGB ink, Leaf a solid on
    // substrate: only Leaf has tints to modify.
    write("Ink Match", "type=1\nsource=Offset CMYK\ndestination=Proof Paper\nmatch=0\n");
    write("Solid Match", "type=1\nsource=Offset CMYK\ndestination=Proof Paper\nmatch=1\n");
    // The two strategies exist only as files so far and differ in the match value alone. The
    // database model has to be made again before findStrategyByName() is asked for them.
    ASSERT_TRUE(createColorObjectDatabaseModel(true));
    // clang-format off
    const struct { const char* strategy; std::vector<std::string> exceptions; std::vector<std::string> modified; }
        cases[] = {
        {"Ink Match", {"Deep Red", "Screen Green"}, {"Leaf"}},
        {"Solid Match", {"Deep Red", "Screen Green", "Leaf"}, {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strategy);
        RIData data(nullptr);
        const auto strategy = findStrategyByName(c.strategy);
        data.setStrategy(strategy, false, nullptr, nullptr, nullptr);
        refine(data, {"Deep Red", "Screen Green", "Leaf"});
        EXPECT_TRUE(data.updateStrategy());
        std::vector<std::string> exceptions;
        for (const auto& i : strategy->exceptionInks())
            exceptions.push_back(i->inkName());
        EXPECT_EQ(exceptions, c.exceptions);
        std::vector<std::string> modified;
        for (const auto& i : strategy->inkModificationInks())
            modified.push_back(i->inkName());
        EXPECT_EQ(modified, c.modified);
        // The exceptions hold the refined values, and the strategy is saved.
        const auto refinement = data.refinement();
        for (int e = 0; e < refinement->entryCount(); ++e) {
            // An ink that became a modification has no exception and gives a negative index, as
            // Leaf does under "Ink Match".
            const int index = strategy->exceptionInkIndex(refinement->entry(e).ink);
            if (index < 0)
                continue;
            // Starts at -1.0, so a channel that exceptionValues() leaves unwritten shows up as a
            // mismatch.
            std::vector<double> values(std::size_t(strategy->exceptionValueCount()), -1.0);
            ASSERT_TRUE(strategy->exceptionValues(index, values.data(), nullptr));
            for (int ch = 0; ch < refinement->nrChannels(); ++ch)
                EXPECT_NEAR(values[std::size_t(ch)], refinement->entry(e).refinedValues.values[std::size_t(ch)], 1e-6);
        }
        // The file must name Spot/Leaf exactly when the row expects a modified ink; for "Solid
        // Match" the entry has to be absent.
        EXPECT_EQ(strategyFile(c.strategy).find("modifications=Spot/Leaf") != std::string::npos, !c.modified.empty());
    }
}

TEST_F(RIDataTest, ExceptionsCoverTheStrategysExtraOutputInks)
{
    // Map Test prints with an extra output ink beside its profile's.
    RIData data(nullptr);
    const auto strategy = findStrategyByName("Map Test");
    data.setStrategy(strategy, false, nullptr, nullptr, nullptr);
    // Without this the last value would belong to a profile channel, and the check on
    // values.back() would say nothing about the extra ink.
    ASSERT_GT(strategy->exceptionValueCount(), strategy->numProfileInks());
    refine(data, {"Screen Green"});
    EXPECT_TRUE(data.updateStrategy());
    const int index = strategy->exceptionInkIndex(ink("Screen Green"));
    ASSERT_GE(index, 0);
    std::vector<double> values(std::size_t(strategy->exceptionValueCount()), -1.0);
    ASSERT_TRUE(strategy->exceptionValues(index, values.data(), nullptr));
    EXPECT_DOUBLE_EQ(values.back(), 0.0);
}

TEST_F(RIDataTest, SavesEvenWithoutRefinedInks)
{
    RIData data(nullptr);
    const auto strategy = findStrategyByName("Offset to Proof");
    data.setStrategy(strategy, false, nullptr, nullptr, nullptr);
    // A strategy alone is enough for a successful save. Without one there is nothing to write to,
    // and the call returns false.
    EXPECT_TRUE(data.updateStrategy());
    RIData none(nullptr);
    EXPECT_FALSE(none.updateStrategy());
}

} // namespace
