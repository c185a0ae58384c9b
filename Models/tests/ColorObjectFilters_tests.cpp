/*
 * Checks the filters that choose which colour objects a list shows, and the helpers that pair
 * strategies with press configurations. A filter is a callable on a model pointer; applyFilter()
 * runs it and takes an empty one as accepting everything, and the combinators build on that rule.
 * Most tests pass one fixed mixed list through a filter and compare the accepted names in list
 * order. The list holds a null entry, so each such run also shows how the filter treats a missing
 * object. Tests that need other press data rewrite the front-end file and reopen it before they
 * fetch models.
 */
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ColorObjectFilters.h"
#include "Models/PrintDeviceInfo.h"
#include "Models/ProfilesModel.h"
#include "Models/StrategyModel.h"

#include "Models/tests/ModelTestSupport.h"
#include "Models/tests/PressFixture.h"

#include "Imported/HueCoreShared/InkSets.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace ModelsTest;

namespace {

// Gives a fixed answer and counts how often it is asked, which makes short-circuiting visible. The
// counter is held by reference, so it must outlive the filter and its copies.
ColorObjectFilter counting(bool answer, int& calls)
{
    return [answer, &calls](const ColorObjectModelPtr&) {
        ++calls;
        return answer;
    };
}

class FilterTest : public PressTest
{
protected:
    ProfileModelPtr profile(const std::string& name)
    {
        return colorObjectDatabaseModel()->profiles()->findProfile(name);
    }
    StrategyModelPtr strategy(const std::string& name)
    {
        return colorObjectDatabaseModel()->strategies()->findStrategy(name);
    }
    // A mixed collection: profiles, strategies, a configuration, a group
    // and nothing.
    ColorObjectModelList mixed()
    {
        // Nine entries, in the order in which the expected name lists are written. Adding or
        // moving one changes the expectations below.
        return {profile("Offset CMYK"),
                profile("Proof Paper"),
                profile("sRGB"),
                profile("Unused Press"),
                strategy("Offset Simulation"),
                strategy("Offset to Proof"),
                configuration("WS-1", 2),
                ColorObjectModelPtr(new ColorObjectGroupModel("Group")),
                ColorObjectModelPtr()};
    }
    // Runs the filter over a newly built mixed list and returns the names let through, in order.
    // An accepted null entry appears as "null", so a filter that lets it in cannot go unnoticed.
    std::vector<std::string> accepted(const ColorObjectFilter& filter)
    {
        std::vector<std::string> names;
        for (const auto& m : mixed())
            if (applyFilter(filter, m))
                names.push_back(m ? m->name() : "null");
        return names;
    }
};

using Names = std::vector<std::string>;

} // namespace

// An empty filter accepts everything, and this carries through the combinators. Its negation
// rejects everything, and an "or" with one empty side accepts. With the empty side second, the
// first filter is still asked once; with it first, the other is not asked at all.
TEST(ColorObjectFilters, CombinatorsTreatEmptyFiltersAndShortCircuit)
{
    const ColorObjectFilter none;
    const ColorObjectModelPtr m = leaf("x");
    int f = 0, g = 0;
    // clang-format off
    const struct { ColorObjectFilter filter; bool result; int fCalls, gCalls; } cases[] = {
        {andFilter(none, none),                          true,  0, 0},
        {orFilter(none, none),                           true,  0, 0},
        {notFilter(none),                                false, 0, 0},
        {andFilter(counting(false, f), counting(true, g)), false, 1, 0},
        {andFilter(counting(true, f), counting(false, g)), false, 1, 1},
        {andFilter(counting(true, f), none),             true,  1, 0},
        {orFilter(counting(true, f), counting(false, g)),  true,  1, 0},
        {orFilter(counting(false, f), counting(false, g)), false, 1, 1},
        {orFilter(counting(false, f), none),             true,  1, 0},
        {orFilter(none, counting(false, g)),             true,  0, 0},
        {notFilter(counting(true, f)),                   false, 1, 0},
    };
    // clang-format on
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The rows share both counters through their filters, so these must start from zero for
        // each row.
        f = g = 0;
        EXPECT_EQ(applyFilter(cases[i].filter, m), cases[i].result) << i;
        EXPECT_EQ(f, cases[i].fCalls) << i;
        EXPECT_EQ(g, cases[i].gCalls) << i;
    }
    // The empty filter accepts even a null object.
    EXPECT_TRUE(applyFilter(none, ColorObjectModelPtr()));
}

// The set itself comes first and the sets it contains follow in a fixed order, which the vector
// comparison checks too. Ink set 2 gives 2, 1, 0, while 1 contains just itself.
TEST(ColorObjectFilters, InkSetsContainedInTable)
{
    // clang-format off
    const struct { int set; std::vector<int> sets; } cases[] = {
        {0, {0, 1}}, {1, {1}}, {2, {2, 1, 0}}, {4, {4, 1, 0}}, {5, {5, 1, 0}}, {7, {7, 1, 0, 2, 4}},
        {8, {8, 1, 0, 2, 5}}, {13, {13, 1, 0, 4, 5}}, {15, {15, 1, 0, 2, 4, 5, 7, 8, 13}},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(inkSetsContainedIn(c.set), c.sets) << c.set;
}

TEST_F(FilterTest, KindFiltersOverAMixedCollection)
{
    const std::string conf = configuration("WS-1", 2)->name();
    // The rows mark where neighbouring filters part. "Unused Press" is a print profile but not
    // complete, and "sRGB" the reverse. Qlf names are compared with case. The strategy section
    // filter drops the proofing strategy and the null entry but keeps objects that are not
    // strategies, such as the group. Negating the profile filter lets null in, because the plain
    // filter rejects it.
    const struct
    {
        const char* label;
        ColorObjectFilter filter;
        Names names;
    } cases[] = {
        {"profile", isProfileFilter(), {"Offset CMYK", "Proof Paper", "sRGB", "Unused Press"}},
        {"print", isPrintProfileFilter(), {"Offset CMYK", "Proof Paper", "Unused Press"}},
        {"proof", isProofProfileFilter(), {"Proof Paper"}},
        {"complete", isCompleteProfileFilter(), {"Offset CMYK", "Proof Paper", "sRGB"}},
        {"qlf", profileQlfNameFilter("proof.qlf"), {"Proof Paper"}},
        {"qlf case", profileQlfNameFilter("PROOF.qlf"), {}},
        {"strategy", isStrategyFilter(), {"Offset Simulation", "Offset to Proof"}},
        {"no profile", configurationWithoutProfileFilter(), {}},
        {"ink limitation", configurationSupportsInkLimitationFilter(), {conf}},
        {"not proofing",
         makeStrategySectionFilter(),
         {"Offset CMYK", "Proof Paper", "sRGB", "Unused Press", "Offset Simulation", conf, "Group"}},
        {"not a profile",
         notFilter(isProfileFilter()),
         {"Offset Simulation", "Offset to Proof", conf, "Group", "null"}},
        {"print and proof", andFilter(isPrintProfileFilter(), isProofProfileFilter()), {"Proof Paper"}},
        {"proof or strategy",
         orFilter(isProofProfileFilter(), isStrategyFilter()),
         {"Proof Paper", "Offset Simulation", "Offset to Proof"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(accepted(c.filter), c.names) << c.label;
}

TEST_F(FilterTest, InkSetFiltersCompareNumbersOrStandardSets)
{
    const int proofSet = profile("Proof Paper")->inkSetNumber();
    const int offsetSet = profile("Offset CMYK")->inkSetNumber();
    // If both profiles had the same ink set, the single-name expectations below could not hold.
    ASSERT_NE(proofSet, offsetSet);
    EXPECT_EQ(accepted(profileInkSetFilter(proofSet, false)), (Names{"Proof Paper"}));
    EXPECT_EQ(accepted(profileInkSetFilter(proofSet, true)), (Names{"Proof Paper"}));
    // Both strategies are filed under the ink set of "Proof Paper". Under the one of "Offset
    // CMYK", asked for below, there are none.
    EXPECT_EQ(accepted(strategyInkSetFilter(proofSet, false, false)), (Names{"Offset Simulation", "Offset to Proof"}));
    EXPECT_EQ(accepted(strategyInkSetFilter(proofSet, true, true)), (Names{"Offset Simulation", "Offset to Proof"}));
    EXPECT_EQ(accepted(strategyInkSetFilter(offsetSet, false, true)), Names{});
    // Numbers the library does not know all stand for the same no-set.
    EXPECT_EQ(TIDB_StandardizeInkSetNumber(991), TIDB_StandardizeInkSetNumber(992));
    // The sRGB profile serves as the object without a known ink set. The checks below make sense
    // only if its number is negative or standardizes to a negative one.
    const bool unknownProfile =
        profile("sRGB")->inkSetNumber() < 0 || TIDB_StandardizeInkSetNumber(profile("sRGB")->inkSetNumber()) < 0;
    if (unknownProfile) {
        // With standardizing, 991 becomes the no-set and so matches profiles that have none.
        // Compared as a plain number it matches no profile.
        EXPECT_NE(accepted(profileInkSetFilter(991, true)), Names{});
        EXPECT_EQ(accepted(profileInkSetFilter(991, false)), Names{});
    }
}

TEST_F(FilterTest, AStrategyThatLeavesOutBlackFiltersByTheInksItPrintsWith)
{
    // The mc entry leaves black out, so the strategy prints with fewer inks than its four-colour
    // source profile has.
    std::ofstream(m_dir / "cms" / "strategies" / "No Black.ini")
        << "type=1\nsource=Offset CMYK\ndestination=\nmc=process/black\n";
    // The file is written after the front end was set up, so the strategy is brought in by name.
    const StrategyModelPtr noBlack = colorObjectDatabaseModel()->strategies()->refreshStrategy("No Black");
    ASSERT_TRUE(noBlack);
    const int cmyk = profile("Offset CMYK")->inkSetNumber();
    const int cmy = noBlack->strategyInkSetNumber();
    // The four checks below need two different ink sets; with equal ones they would contradict
    // each other.
    ASSERT_NE(cmy, cmyk);
    // The last argument chooses what is compared: true takes the inks the strategy prints with,
    // here without black; false takes the full ink set of its profile. Each number therefore
    // matches under one setting and fails under the other.
    EXPECT_TRUE(applyFilter(strategyInkSetFilter(cmy, false, true), noBlack));
    EXPECT_FALSE(applyFilter(strategyInkSetFilter(cmyk, false, true), noBlack));
    EXPECT_TRUE(applyFilter(strategyInkSetFilter(cmyk, false, false), noBlack));
    EXPECT_FALSE(applyFilter(strategyInkSetFilter(cmy, false, false), noBlack));
}

TEST_F(FilterTest, IdentityFiltersUseObjectKeys)
{
    const ProfileModelPtr offset = profile("Offset CMYK");
    // A second model with the same key. It is a different pointer, so the matches below can only
    // come from comparing keys.
    const ColorObjectModelPtr twin(new ProfileModel(offset->key()));
    EXPECT_EQ(accepted(sameObjectFilter(twin)), (Names{"Offset CMYK"}));
    // Eight of the nine entries remain, the null one among them.
    EXPECT_EQ(accepted(notSameObjectFilter(offset)).size(), mixed().size() - 1);
    // Null counts as the same object as null, so a null in a list matches the null entry as well:
    // excluding the twin and null below leaves seven of nine.
    EXPECT_EQ(accepted(sameObjectFilter(ColorObjectModelPtr())), (Names{"null"}));
    EXPECT_EQ(accepted(inListFilter({twin, strategy("Offset to Proof")})), (Names{"Offset CMYK", "Offset to Proof"}));
    EXPECT_EQ(accepted(notInListFilter({twin, ColorObjectModelPtr()})).size(), mixed().size() - 2);
    EXPECT_EQ(accepted(inListFilter({})), Names{});
    EXPECT_TRUE(sameScreeningAndInkType(offset, offset));
    EXPECT_FALSE(sameScreeningAndInkType(offset, profile("Proof Paper")));
    // A missing profile matches nothing.
    EXPECT_FALSE(sameScreeningAndInkType(offset, ProfileModelPtr()));
}

TEST_F(FilterTest, StrategiesAndConfigurationsFitByProfileAndInkSet)
{
    // WS-1 2 has "Proof Paper", the effective profile of the digital
    // strategy; its ink set decides.
    const int proofSet = TIDB_StandardizeInkSetNumber(profile("Proof Paper")->inkSetNumber());
    // Rewrites the ink set of one configuration so that it agrees with "Proof Paper". The new
    // number is the standardized one.
    std::ifstream in(m_dir / "cms" / "dfe" / "frontend.ini");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The section heading is part of the searched text, so the ink set of another configuration
    // cannot be hit. If the text is not found, replace() throws instead of changing the wrong
    // place.
    const std::string from = "[configuration WS-1 2]\ninkset = 2";
    text.replace(text.find(from), from.size(), "[configuration WS-1 2]\ninkset = " + std::to_string(proofSet));
    std::ofstream(m_dir / "cms" / "dfe" / "frontend.ini") << text;
    // Reads the edited file; the configurations are fetched after this so that they show the new
    // ink set.
    openFrontEnd();

    const auto fitting = configuration("WS-1", 2);
    const auto other = configuration("WS-1", 1);
    const auto digital = strategy("Offset Simulation");
    const auto proofing = strategy("Offset to Proof");
    // Only the digital strategy fits, although the proofing one prints with the same profile. The
    // reverse filter below agrees: the proofing strategy fits no configuration.
    EXPECT_EQ(accepted(strategyFitsConfigurationFilter(fitting)), (Names{"Offset Simulation"}));
    EXPECT_EQ(accepted(strategyFitsConfigurationFilter(other)), Names{});
    // A null configuration fits no strategy, and it accepts none of the listed objects either.
    EXPECT_EQ(accepted(strategyFitsConfigurationFilter(DigitalPressCalibrationModelPtr())), Names{});
    EXPECT_EQ(accepted(configurationFitsStrategyFilter(digital)), (Names{fitting->name()}));
    EXPECT_EQ(accepted(configurationFitsStrategyFilter(proofing)), Names{});
    EXPECT_FALSE(applyFilter(configurationFitsStrategyFilter(digital), other));
    EXPECT_TRUE(applyFilter(configurationWithoutProfileFilter(), other));

    // A profile matches a configuration by substrate, screening and ink type.
    EXPECT_FALSE(applyFilter(profileMatchesConfigurationFilter(fitting), profile("Proof Paper")));
    EXPECT_EQ(accepted(profileMatchesConfigurationFilter(configuration("OTHER-2", 5))), (Names{"Offset CMYK"}));
    EXPECT_FALSE(applyFilter(profileMatchesConfigurationFilter(DigitalPressCalibrationModelPtr()), profile("sRGB")));
}

TEST_F(FilterTest, StrategyForAConfigurationIsTheFirstThatPrintsWithItsProfile)
{
    // The three configurations cover the outcomes: one whose profile strategies print with, one
    // without a profile, and one whose profile no strategy prints with.
    const auto proofPaper = configuration("WS-1", 2);
    const auto noProfile = configuration("WS-1", 1);
    const auto offset = configuration("OTHER-2", 5);
    // Checks for null first, since a filter can be handed an empty pointer.
    const ColorObjectFilter digitalOnly = [](const ColorObjectModelPtr& m) { return m && m->isDigitalStrategy(); };
    // clang-format off
    const struct { const char* what; DigitalPressCalibrationModelPtr configuration; ColorObjectFilter filter; const char* found; } cases[] = {
        {"any strategy",        proofPaper,                        ColorObjectFilter(), "Offset to Proof"},
        {"filtered",            proofPaper,                        digitalOnly,         "Offset Simulation"},
        {"filter rejects all",  proofPaper,                        notFilter(ColorObjectFilter()), nullptr},
        {"profile none prints", offset,                            ColorObjectFilter(), nullptr},
        {"without profile",     noProfile,                         ColorObjectFilter(), nullptr},
        {"no configuration",    DigitalPressCalibrationModelPtr(), ColorObjectFilter(), nullptr},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Without a filter "Offset to Proof" comes first; the digital filter skips it and the
        // search goes on to "Offset Simulation". A filter that rejects everything leaves nothing
        // to find.
        const StrategyModelPtr found = findStrategyForConfiguration(c.configuration, c.filter);
        // No result and an expected nullptr are both turned into an empty string, so one
        // comparison serves all rows.
        EXPECT_EQ(found ? found->strategyName() : std::string(), c.found ? c.found : "") << c.what;
    }
}

// A dummy repeats the values it was made with, while the other kind answers for a configuration.
// Without a configuration both dimensions are -1 and double strike is off, so callers must be
// ready for negative sizes.
TEST_F(FilterTest, PrintDeviceInformation)
{
    // clang-format off
    const struct { PrintDeviceInfoPtr info; double width, height; bool doubleStrike; } cases[] = {
        {makeDummyPrintDeviceInfo(100000.0, 100000.0, false), 100000.0, 100000.0, false},
        {makeDummyPrintDeviceInfo(1.5, 2.5, true),            1.5,      2.5,      true},
        {makePrintDeviceInfo(configuration("WS-1", 1)),       300.0,    480.0,    true},
        {makePrintDeviceInfo(configuration("WS-1", 2)),       330.0,    480.0,    true},
        {makePrintDeviceInfo(configuration("OTHER-2", 5)),    100.0,    100.0,    false},
        {makePrintDeviceInfo(DigitalPressCalibrationModelPtr()), -1.0,  -1.0,     false},
    };
    // clang-format on
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].info->printWidth(), cases[i].width) << i;
        EXPECT_EQ(cases[i].info->printHeight(), cases[i].height) << i;
        EXPECT_EQ(cases[i].info->supportsDoubleStrike(), cases[i].doubleStrike) << i;
    }
    // The press is asked afresh: once its information is gone, so are the
    // dimensions.
    const PrintDeviceInfoPtr info = makePrintDeviceInfo(configuration("WS-1", 1));
    // Opening the stream truncates the file, so the reopened front end knows no configuration. The
    // info object was made before this and must still follow.
    std::ofstream(m_dir / "cms" / "dfe" / "frontend.ini") << "";
    openFrontEnd();
    EXPECT_EQ(info->printWidth(), -1.0);
    EXPECT_EQ(info->printHeight(), -1.0);
    EXPECT_FALSE(info->supportsDoubleStrike());
}
