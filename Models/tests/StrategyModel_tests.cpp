/*
 * Runs the strategy collection and its models against small ini files in the test's own strategies
 * folder. The fixture creates the colour object database and takes its collection. A test then
 * writes more files and hands their names to refreshStrategy, because a look-up by name does not
 * bring in a file that the collection has no model for. Strategies come back as shared models, so
 * many checks compare pointers to prove that a look-up, refresh or profile reference leads to the
 * same object.
 */
#include "ColourSettingsFixture.h"

#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ProfilesModel.h"
#include "Models/StrategyModel.h"

#include "AppServices/Progress.h"

#include "Keywords/Exception.h"

#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/StrategyDatabase.h"

#include <boost/signals2/connection.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

using namespace ModelsTest;

namespace {

class StrategyModelTest : public ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // collection without checking it again.
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        strategies = colorObjectDatabaseModel()->strategies();
    }
    // Writes the file but tells no model about it. The temporary stream is closed at the end of
    // the statement, so the text is complete on disk before the next call reads it.
    void writeStrategy(const std::string& file, const std::string& text)
    {
        std::ofstream(m_dir / "cms" / "strategies" / file) << text;
    }
    boost::shared_ptr<StrategiesModel> strategies;
};

} // namespace

TEST_F(StrategyModelTest, ListsStrategiesByTypeWithoutTheBuiltInOnes)
{
    // None of these three may be listed: two carry built-in names, though their type and source
    // are ordinary, and the third has a type outside 1 to 3.
    writeStrategy("LINEAR.ini", "type=1\nsource=Offset CMYK\n");
    writeStrategy("preview.ini", "type=1\nsource=Offset CMYK\n");
    writeStrategy("Odd Type.ini", "type=7\n");
    std::vector<std::string> listed;
    for (int i = 0; i < strategies->numStrategies(); ++i)
        listed.push_back(strategies->strategy(i)->strategyName());
    // Comparing the whole vector checks the order too. It runs by type 1, 2, 3; by name, "Offset
    // Simulation" would come first.
    EXPECT_EQ(listed, (std::vector<std::string>{"Offset to Proof", "Spot to Proof", "Offset Simulation"}));
    const struct
    {
        const char* name;
        int type;
        const char* element;
        const char* typeName;
        // Type 1 has the additional bit 0x20: 0x24 is 0x20 plus 0x04, while the other two have
        // 0x04 alone.
        uint32_t flags;
    } cases[] = {
        {"Offset to Proof", 1, "Proof", "CLASSIC COLOR STRATEGY", 0x24},
        {"Spot to Proof", 2, "Octavane", "OCTAVANE COLOR STRATEGY", 0x04},
        {"Offset Simulation", 3, "Digital", "DIGITAL PRINTING COLOR STRATEGY", 0x04},
    };
    for (const auto& c : cases) {
        auto s = strategies->findStrategy(c.name);
        // Stops the test before a null model is used below.
        ASSERT_TRUE(s) << c.name;
        EXPECT_EQ(s->strategyType(), c.type);
        EXPECT_EQ(s->key().classPath(), (Keywords::ObjectKeyPath{"ColorStrategy", c.element}));
        EXPECT_EQ(s->typeName(), c.typeName);
        EXPECT_EQ(s->iconPath(), ":/SmallStrategyIcon.png");
        EXPECT_EQ(s->bigIconPath(), ":/BigStrategyIcon.png");
        EXPECT_EQ(s->flags(), c.flags);
        EXPECT_TRUE(s->handle());
        EXPECT_TRUE(s->isComplete());
        EXPECT_FALSE(s->isWriteProtected());
    }
    // A type without a class path gives an empty key and a log entry that holds the number, not an
    // exception.
    EXPECT_TRUE(makeStrategyKey("x", 5).isEmpty());
    EXPECT_TRUE(logged("Unrecognised strategy type = 5"));
    EXPECT_EQ(strategies->proofingStrategies()->numChildren(), 1);
    EXPECT_EQ(strategies->octavaneStrategies()->numChildren(), 1);
    EXPECT_EQ(strategies->digitalStrategies()->numChildren(), 1);
    // Two calls give the same list, not a new one each time.
    EXPECT_EQ(strategies->proofingStrategies(), strategies->proofingStrategies());
}

TEST_F(StrategyModelTest, FindsRefreshesAndKeepsPlaceholders)
{
    // The look-up ignores case.
    auto found = findStrategyByName("offset TO proof");
    ASSERT_TRUE(found);
    EXPECT_EQ(findStrategyOrPlaceholder("Offset to Proof"), found);
    auto lost = findStrategyOrPlaceholder("Lost");
    // 0x11 is 0x10 plus 0x01, so a placeholder lacks the bit 0x04 that the listed strategies have.
    EXPECT_EQ(lost->flags(), 0x11u);
    EXPECT_EQ(lost->typeName(), "UNKNOWN COLOR STRATEGY");
    EXPECT_EQ(lost->key().classPath(), (Keywords::ObjectKeyPath{"ColorStrategy", "Unknkown"}));
    // A second request for the missing name gives the placeholder already made, not another one.
    EXPECT_EQ(findStrategyOrPlaceholder("Lost"), lost);
    EXPECT_TRUE(logged("Could not find strategy: Lost"));
    EXPECT_TRUE(logged("Failed to open strategy: Lost"));

    // Counted before the file is written, so that n + 1 below stands for "New One" alone.
    const int n = strategies->numStrategies();
    writeStrategy("New One.ini", "type=3\ndestination=Offset CMYK\n");
    // The file exists but has no model yet: the look-up answers null and logs that, and leaves the
    // loading to refreshStrategy.
    EXPECT_EQ(strategies->findStrategy("New One"), nullptr);
    EXPECT_TRUE(logged("Failed to find strategy which exists: New One"));
    auto added = strategies->refreshStrategy("New One");
    ASSERT_TRUE(added);
    // A strategy new to the collection is one the user has just made.
    EXPECT_TRUE(added->isRecentlyUsed());
    // Refreshing a known strategy keeps its model, so pointers held elsewhere stay good. It adds
    // nothing to the count and does not mark the strategy as recently used.
    EXPECT_EQ(strategies->refreshStrategy("Offset to Proof"), found);
    EXPECT_FALSE(found->isRecentlyUsed());
    EXPECT_TRUE(added->isDigitalStrategy());
    EXPECT_EQ(strategies->numStrategies(), n + 1);
    EXPECT_EQ(strategies->digitalStrategies()->numChildren(), 2);
    // Refreshing a strategy that has no model yet is no failed look-up.
    writeStrategy("Demo Matte,CMYK + orange.ini", "type=3\ndestination=Offset CMYK\n");
    ASSERT_TRUE(strategies->refreshStrategy("Demo Matte,CMYK + orange"));
    EXPECT_FALSE(logged("Failed to find strategy which exists: Demo Matte,CMYK + orange"));
    // "New One" takes the name in any case. The proposal keeps the spelling asked for and starts
    // counting at 2.
    EXPECT_EQ(uniqueStrategyName("new one", {}), "new one_(2)");
    EXPECT_TRUE(isStrategyNameFree("Brand New"));
}

TEST_F(StrategyModelTest, ProfilesComeFromTheProfilesCollection)
{
    auto proof = findStrategyByName("Offset to Proof");
    EXPECT_EQ(proof->sourceProfile(), findProfile("Offset CMYK"));
    EXPECT_EQ(proof->destinationProfile(), findProfile("Proof Paper"));
    EXPECT_EQ(proof->effectiveProfile(), findProfile("Proof Paper"));
    auto spot = findStrategyByName("Spot to Proof");
    // A strategy without a source profile answers null here, which is no error.
    EXPECT_EQ(spot->sourceProfile(), nullptr);
    EXPECT_EQ(spot->effectiveProfile(), findProfile("Proof Paper"));
    EXPECT_EQ(strategiesWithDestinationProfile(*strategies, findProfile("Proof Paper")).size(), 3u);

    writeStrategy("Dangling.ini", "type=1\nsource=Offset CMYK\ndestination=Gone\n");
    auto dangling = strategies->refreshStrategy("Dangling");
    // A destination that is named but not found makes the plain getter throw, while the OrNull
    // form and effectiveProfile answer null.
    EXPECT_THROW(dangling->destinationProfile(), Exceptions::Exception);
    EXPECT_EQ(dangling->destinationProfileOrNull(), nullptr);
    EXPECT_EQ(dangling->effectiveProfile(), nullptr); // the source is not tried
    EXPECT_TRUE(logged("Could not find destination profile: Gone"));

    // Declared before the progress so that it outlives the signal whose slot writes into it.
    std::vector<double> values;
    Progress progress;
    auto connection = progress.connectValueSet([&](double v) { values.push_back(v); });
    EXPECT_TRUE(proof->setDestinationProfile(findProfile("Offset CMYK"), true, &progress));
    EXPECT_EQ(proof->destinationProfile(), findProfile("Offset CMYK"));
    // Changing the destination leaves the source alone, even when both are now the same profile.
    EXPECT_EQ(proof->sourceProfile(), findProfile("Offset CMYK"));
    EXPECT_EQ(values.back(), 100.0);
    EXPECT_EQ(proof->save(nullptr), 0);
    // Read back through the library instead of the model, which shows that save reached the store.
    // The names are bare pointers, so they are compared before the handle is killed.
    TColTransf* reopened = TCMS_ColTransfDBNew(m_library, "Offset to Proof");
    const char* source = nullptr;
    const char* destination = nullptr;
    TCMS_ColTransfGetSrcDstProfileNames(reopened, &source, &destination, false);
    EXPECT_STREQ(destination, "Offset CMYK");
    TCMS_ColTransfKill(reopened);
}

TEST_F(StrategyModelTest, RenamesAndRemoves)
{
    auto s = findStrategyByName("Offset to Proof");
    s->rename("Press to Proof");
    EXPECT_EQ(s->strategyName(), "Press to Proof");
    EXPECT_TRUE(s->handle());
    EXPECT_TRUE(std::filesystem::exists(m_dir / "cms" / "strategies" / "Press to Proof.ini"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "cms" / "strategies" / "Offset to Proof.ini"));
    // A change of case only is allowed: the strategy's own name is no clash.
    s->rename("PRESS to proof");
    EXPECT_EQ(s->strategyName(), "PRESS to proof");
    // A name in use throws, and the strategy keeps the name it had.
    EXPECT_THROW(s->rename("Spot to Proof"), std::runtime_error);
    EXPECT_EQ(s->strategyName(), "PRESS to proof");

    const int n = strategies->numStrategies();
    s->remove(true);
    EXPECT_EQ(strategies->numStrategies(), n - 1);
    writeStrategy("Locked.ini", "type=1\nprotected=1\n");
    auto locked = strategies->refreshStrategy("Locked");
    EXPECT_TRUE(locked->isWriteProtected());
    // A write-protected strategy refuses removal, and the failed attempt leaves its handle open
    // and its model in the collection.
    EXPECT_THROW(locked->remove(true), std::runtime_error);
    EXPECT_TRUE(locked->handle());
    EXPECT_EQ(strategies->findStrategy("Locked"), locked);
}

TEST(StrategyProgress, ReportsIntoTheGivenProgressAndStopsWhenCancelled)
{
    // Without a progress there is nothing to report or cancel, so the answer is 0, which means go
    // on.
    EXPECT_EQ(strategyProgressCallback(nullptr, 4, 1), 0);
    Progress progress;
    EXPECT_EQ(strategyProgressCallback(&progress, 4, 1), 0);
    // The arguments are the total and then the steps done: 1 of 4 gives 25.
    EXPECT_EQ(progress.value(), 25.0);
    progress.cancel();
    EXPECT_EQ(strategyProgressCallback(&progress, 4, 2), 1);
}

TEST_F(StrategyModelTest, ProfilesKnowTheStrategiesAndLinksUsingThem)
{
    // The preview link ("coltrfrmpl") is no user object and stays out.
    const auto offset = findProfile("Offset CMYK")->referencingObjects();
    // The map sorts by name, so the comparison does not depend on the order of the references.
    // Capitals sort before small letters, which puts "Offset Simulation" before "Offset on Proof".
    std::map<std::string, ColorObjectModelPtr> byName;
    for (const auto& m : offset)
        byName[m->name()] = m;
    std::vector<std::string> names;
    for (const auto& [name, model] : byName)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Broken", "Heavy Black", "Offset Simulation", "Offset on Proof",
                                               "Offset to Proof", "Press to Proof", "Scanner In", "Shouting"}));
    // The map would merge objects of equal name; equal sizes show that none is reported twice.
    EXPECT_EQ(offset.size(), names.size());
    // Strategies come first.
    EXPECT_TRUE(offset[0]->isStrategy());
    EXPECT_TRUE(offset[1]->isStrategy());
    EXPECT_EQ(byName["Offset to Proof"], findStrategyByName("Offset to Proof"));
    // Links of a product the program does not list, or that do not open,
    // are placeholders.
    EXPECT_TRUE(byName["Shouting"]->isMissing());
    EXPECT_TRUE(byName["Broken"]->isMissing());
    EXPECT_FALSE(byName["Heavy Black"]->isMissing());
    // A profile that nothing uses gives an empty list.
    EXPECT_TRUE(findProfile("sRGB")->referencingObjects().empty());
}
