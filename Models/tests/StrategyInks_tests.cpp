#include "ColourSettingsFixture.h"

#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DeviceLinkModel.h"
#include "Models/InkModel.h"
#include "Models/InkSetNames.h"
#include "Models/ProfilesModel.h"
#include "Models/StrategyModel.h"

#include "AppServices/Progress.h"

#include "Keywords/Exception.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

using namespace ModelsTest;

namespace {

class StrategyInksTest : public ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        writeStrategy("Spot Extra.ini", "type=2\nsource=\ndestination=Offset CMYK\n"
                                        "inks=Spot/Sky Blue;Spot/Deep Red\ncustom=1\n"
                                        "mappings=Spot/Leaf>process/green;no arrow\nmodifications=process/cyan\n"
                                        "cmykpolicy=1 2 0.5\nmatch=3\n"
                                        "devicelink=zq2400/Offset on Proof\n");
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
    }
    void writeStrategy(const std::string& file, const std::string& text)
    {
        std::ofstream(m_dir / "cms" / "strategies" / file) << text;
    }
    // A strategy written now and found through a refresh of the collection.
    StrategyModelPtr strategy(const std::string& name, const std::string& text = std::string())
    {
        if (!text.empty())
            writeStrategy(name + ".ini", text);
        return colorObjectDatabaseModel()->strategies()->refreshStrategy(name);
    }
    static std::vector<std::string> names(const std::vector<InkModelPtr>& inks)
    {
        std::vector<std::string> out;
        for (const auto& i : inks)
            out.push_back(i ? i->bookName() + "/" + i->inkName() : "(null)");
        return out;
    }
    static std::string raised(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "(nothing)";
    }
};

using Names = std::vector<std::string>;
const Names kOffsetInks = {"process/cyan", "process/magenta", "process/yellow", "process/black"};

} // namespace

TEST(InkSetCodes, StandardCodesOfEachInkSet)
{
    // clang-format off
    const struct { int set; std::vector<int> codes; } cases[] = {
        {0, {0, 1, 2, 3}}, {1, {0, 1, 2}}, {2, {0, 1, 2, 3, 4}}, {4, {0, 1, 2, 3, 5}}, {5, {0, 1, 2, 3, 6}},
        {7, {0, 1, 2, 3, 4, 5}}, {8, {0, 1, 2, 3, 4, 6}}, {13, {0, 1, 2, 3, 5, 6}}, {15, {0, 1, 2, 3, 4, 5, 6}},
        // Other sets take the codes of their standard set.
        {3, {0, 1, 2, 3, 4}}, {6, {0, 1, 2, 3, 6}}, {10, {0, 1, 2, 3, 4, 5}}, {16, {0, 1, 2, 3, 4, 5, 6}},
        {18, {0, 1, 2, 3, 4, 5, 6}}, {-1, {}}, {19, {}},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(inkSetInkCodes(c.set), c.codes) << c.set;
}

TEST_F(StrategyInksTest, ListsProfileInksThenTheExtraOutputInks)
{
    const StrategyModelPtr s = strategy("Spot Extra");
    ASSERT_TRUE(s && s->handle());
    EXPECT_EQ(s->numProfileInks(), 4);
    EXPECT_EQ(s->inkSetNumber(), 0);
    EXPECT_EQ(names(s->profileInks()), kOffsetInks);
    EXPECT_EQ(s->profileInkAbbreviations(), (Names{"C", "M", "Y", "K"}));
    EXPECT_EQ(s->numExtraOutputInks(), 2);
    EXPECT_EQ(names(s->extraOutputInkList(false)), (Names{"Spot/Sky Blue", "Spot/Deep Red"}));
    EXPECT_EQ(names(s->extraOutputInks()), (Names{"Spot/Sky Blue", "Spot/Deep Red"}));
    // Only the second extra ink takes custom values.
    EXPECT_EQ(names(s->extraOutputInkListForCustomValues(false)), (Names{"Spot/Deep Red"}));
    Names all = kOffsetInks;
    all.push_back("Spot/Deep Red");
    EXPECT_EQ(names(s->allOutputInks(false)), all);
    EXPECT_EQ(s->numOutputInks(), 5);
    EXPECT_EQ(names(s->outputInks()), all);
    EXPECT_EQ(s->outputInkAbbreviations(), (Names{"C", "M", "Y", "K", "DR"}));
    EXPECT_EQ(names(s->inkModificationInks()), (Names{"process/cyan"}));
    // A strategy opened from the database has no conversion set up.
    EXPECT_TRUE(s->transformOutputInks(false).empty());
}

TEST_F(StrategyInksTest, AMissingExtraInkRaisesInTheCheckedListsOnly)
{
    const StrategyModelPtr s = strategy("Gone Ink", "type=2\ndestination=Offset CMYK\ninks=Spot/Sky Blue;Spot/Gone\n");
    ASSERT_TRUE(s);
    EXPECT_EQ(raised([&] { s->extraOutputInkList(false); }), "Missing ink: Spot Gone");
    EXPECT_EQ(raised([&] { s->allOutputInks(false); }), "Missing ink: Spot Gone");
    EXPECT_EQ(names(s->extraOutputInks()), (Names{"Spot/Sky Blue", "Spot/Gone"}));
    EXPECT_TRUE(s->extraOutputInks()[1]->isMissing());
    EXPECT_EQ(s->numOutputInks(), 4);
    EXPECT_TRUE(logged("Error getting extra output inks for custom values: Missing ink: Spot Gone"));
    EXPECT_EQ(names(s->outputInks()), kOffsetInks);
    EXPECT_EQ(s->outputInkAbbreviations(), (Names{"C", "M", "Y", "K"}));
}

TEST_F(StrategyInksTest, ExcludedInksDecideUsageTextAndInkSet)
{
    const struct
    {
        const char* mc;
        const char* usage;
        int inkSet;
        bool onlyFourth;
    } cases[] = {
        {"", "", 0, false},
        {"process/black", "+++-", 1, true},
        {"process/magenta", "+-++", -1, false},
        {"process/cyan;process/magenta;process/yellow;process/black", "----", -1, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "Excluding " + std::to_string(n++);
        const StrategyModelPtr s =
            strategy(name, "type=1\nsource=Offset CMYK\ndestination=\nmc=" + std::string(c.mc) + "\n");
        ASSERT_TRUE(s) << c.mc;
        EXPECT_EQ(s->inksForMC().size(), std::count(c.mc, c.mc + std::strlen(c.mc), '/')) << c.mc;
        EXPECT_EQ(s->inkUsageText(), c.usage) << c.mc;
        EXPECT_EQ(s->strategyInkSetNumber(), c.inkSet) << c.mc;
        EXPECT_EQ(s->excludesOnlyFourthInk(), c.onlyFourth) << c.mc;
    }
}

TEST_F(StrategyInksTest, InkSubsetExcludesTheInksOutsideTheSetAndIsSaved)
{
    StrategyModelPtr s = strategy("Offset to Proof");
    ASSERT_TRUE(s);
    // Offset to Proof converts into the six-ink proof profile.
    ASSERT_EQ(s->inkSetNumber(), 10);
    Progress progress;
    ASSERT_TRUE(s->setInkSubset(0, true, &progress));
    EXPECT_DOUBLE_EQ(progress.value(), 100.0);
    const std::set<InkModelPtr> excluded = s->inksForMC();
    // The set is ordered by where its models live, so only its members count.
    const Names excludedNames = names({excluded.begin(), excluded.end()});
    EXPECT_EQ(std::set<std::string>(excludedNames.begin(), excludedNames.end()),
              (std::set<std::string>{"process/orange", "process/green"}));
    EXPECT_EQ(s->inkUsageText(), "++++--");
    EXPECT_EQ(s->strategyInkSetNumber(), 0);
    EXPECT_EQ(s->save(nullptr), 0);
    s->setHandle(nullptr); // reopens from the database
    EXPECT_EQ(s->inkUsageText(), "++++--");

    // An empty set includes every ink again.
    EXPECT_TRUE(s->setInksForMC({}, false, nullptr));
    EXPECT_EQ(s->inkUsageText(), "");
    EXPECT_EQ(s->strategyInkSetNumber(), 10);
}

TEST_F(StrategyInksTest, CancelledInkChangeIsReportedAndChangesNothing)
{
    const StrategyModelPtr s = strategy("Offset to Proof");
    Progress progress;
    progress.cancel();
    const std::set<InkModelPtr> black = {s->profileInks()[3]};
    EXPECT_FALSE(s->setInksForMC(black, true, &progress));
    EXPECT_TRUE(logged("TCMS_ColTransfSetInksForMC() failed"));
    EXPECT_TRUE(s->inksForMC().empty());
}

TEST_F(StrategyInksTest, MappingsPoliciesAndMatchComeFromTheStrategy)
{
    const StrategyModelPtr s = strategy("Spot Extra");
    const auto mappings = s->inkMappings();
    ASSERT_EQ(mappings.size(), 2u);
    EXPECT_EQ(names({mappings[0].first, mappings[0].second}), (Names{"Spot/Leaf", "process/green"}));
    EXPECT_EQ(mappings[1].first, unknownInkModel());
    EXPECT_EQ(mappings[1].second, unknownInkModel());
    EXPECT_TRUE(logged("Could not get ink mapping"));

    int first = -1, second = -1;
    double value = -1.0;
    s->cmykPolicy(&first, &second, &value);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_DOUBLE_EQ(value, 0.5);
    EXPECT_EQ(s->secondaryCmykPolicy(), 2);
    EXPECT_EQ(s->inksOrSolidsMatch(), 3);

    const StrategyModelPtr missing = findStrategyOrPlaceholder("No Such Strategy");
    ASSERT_FALSE(missing->handle());
    EXPECT_EQ(missing->inksOrSolidsMatch(), 0);
    EXPECT_TRUE(missing->inksForMC().empty());
    EXPECT_FALSE(missing->setInksForMC({}, false, nullptr));
    EXPECT_EQ(missing->numExtraOutputInks(), 0);
    EXPECT_TRUE(missing->inkMappings().empty());
    EXPECT_EQ(missing->deviceLink(), DeviceLinkModelPtr());
    EXPECT_NO_THROW(missing->checkDotGainCurves());
}

TEST_F(StrategyInksTest, DeviceLinkIsFoundByNameAndProduct)
{
    const DeviceLinkModelPtr link = strategy("Spot Extra")->deviceLink();
    ASSERT_TRUE(link);
    EXPECT_EQ(link->linkName(), "Offset on Proof");
    EXPECT_EQ(link->productCode(), "zq2400");

    const StrategyModelPtr gone = strategy("Gone Link", "type=1\nsource=Offset CMYK\ndevicelink=zq2400/Nope\n");
    EXPECT_EQ(raised([&] { gone->deviceLink(); }), "Could not find device link: Nope");
    EXPECT_EQ(gone->deviceLinkOrNull(), DeviceLinkModelPtr());
    EXPECT_EQ(strategy("Offset to Proof")->deviceLink(), DeviceLinkModelPtr());
}

TEST_F(StrategyInksTest, ValidateNamesTheFirstThingMissing)
{
    std::ofstream(m_dir / "dgc" / "press.dgc") << "0 0\n100 100\n";
    const struct
    {
        const char* text;
        const char* error; // empty: valid
    } cases[] = {
        {"type=1\nsource=Offset CMYK\ndestination=Proof Paper\ndgcs=press\n", ""},
        {"type=1\nsource=Gone Profile\ndestination=Proof Paper\n", "Could not find source profile: Gone Profile"},
        {"type=1\nsource=Offset CMYK\ndestination=Gone Too\n", "Could not find destination profile: Gone Too"},
        {"type=1\nsource=Offset CMYK\ndevicelink=qrnu/Nope\n", "Could not find device link: Nope"},
        {"type=2\ndestination=Offset CMYK\ninks=Spot/Gone\n", "Missing ink: Spot Gone"},
        {"type=1\nsource=Offset CMYK\ndgcs=press;thin;../escape\n", "Missing DGC curves: thin, ../escape"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const StrategyModelPtr s = strategy("Validated " + std::to_string(n++), c.text);
        ASSERT_TRUE(s) << c.text;
        if (*c.error)
            EXPECT_EQ(raised([&] { s->validate(); }), c.error) << c.text;
        else
            EXPECT_NO_THROW(s->validate()) << c.text;
    }
}

TEST_F(StrategyInksTest, CreatesDigitalStrategiesFromProfilesAndInks)
{
    const auto& strategies = colorObjectDatabaseModel()->strategies();
    const int before = strategies->numStrategies();

    const StrategyModelPtr plain = strategies->createStrategy("New Digital", "Proof Paper", "", {});
    ASSERT_TRUE(plain && plain->handle());
    EXPECT_TRUE(plain->isRecentlyUsed());
    EXPECT_TRUE(plain->isDigitalStrategy());
    EXPECT_EQ(plain->sourceProfile()->profileName(), "Proof Paper");
    EXPECT_EQ(plain->destinationProfile()->profileName(), "Proof Paper");
    EXPECT_EQ(plain->numExtraOutputInks(), 0);

    const StrategyModelPtr withInks =
        strategies->createStrategy("With Inks", "Proof Paper", "Offset CMYK", {findInk("Spot", "Sky Blue")});
    ASSERT_TRUE(withInks);
    EXPECT_EQ(withInks->sourceProfile()->profileName(), "Offset CMYK");
    EXPECT_EQ(names(withInks->extraOutputInkList(false)), (Names{"Spot/Sky Blue"}));
    EXPECT_EQ(strategies->numStrategies(), before + 2);
    EXPECT_EQ(strategies->findStrategy("with inks"), withInks);

    EXPECT_THROW(strategies->createStrategy("Bad", "No Such Profile", "", {}), Exceptions::Exception);
    EXPECT_TRUE(logged("Error in StrategiesModel::createStrategy() : profile not found: No Such Profile"));
    // A name that is taken fails at the save, and nothing is added.
    EXPECT_THROW(strategies->createStrategy("offset to proof", "Proof Paper", "", {}), Exceptions::Exception);
    EXPECT_EQ(strategies->numStrategies(), before + 2);
    EXPECT_EQ(strategies->findStrategy("Offset to Proof")->sourceProfile()->profileName(), "Offset CMYK");
    // No profile: nothing is made, the name is only refreshed.
    EXPECT_EQ(strategies->createStrategy("Never Made", "", "", {}), StrategyModelPtr());
    EXPECT_FALSE(std::filesystem::exists(m_dir / "cms" / "strategies" / "Never Made.ini"));
}
