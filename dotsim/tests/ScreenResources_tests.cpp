/*
 * Checks how a screen database is named, found, read and searched, with nested maps in place of
 * files on disk. A lookup function built over such a map feeds readScreenResource, which fills a
 * screen_resource with angles, rows and rulings; chooseLineature then searches that filled
 * resource, so reading has to come first. Two tests also set logical names that change the rules,
 * and clear them again at their end.
 */
#include "dotsim/ScreenResources.h"

#include "Imported/CommonDefsShared/LogicalNames.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Sections = std::map<std::string, std::map<std::string, std::string>>;

// The lookup keeps a reference to the map, so the map must outlive it. A missing topic or key
// returns false and leaves value untouched.
dotsim::ResourceLookup lookupOf(const Sections& s)
{
    return [&s](const std::string& topic, const std::string& key, std::string& value) {
        auto t = s.find(topic);
        if (t == s.end())
            return false;
        auto k = t->second.find(key);
        if (k == t->second.end())
            return false;
        value = k->second;
        return true;
    };
}

// Rows 30 and 75 hold no rulings of their own but point to row 15 through "idem". The damaged
// databases further down are copies of this one with a single change each.
const Sections kClassic = {
    {"angles", {{"modulo", "90"}, {"ang", "15 30 45 75"}}},
    {"lin_15",
     {{"num", "3"}, {"1", "100 c15a.csb 0 1 0"}, {"2", "120 c15b.csb 1 0 1 4 8"}, {"3", "150 c15c.csb 0 0 0"}}},
    {"lin_30", {{"idem", "15"}}},
    {"lin_45", {{"num", "2"}, {"1", "100 c45a.csb 0 0 0"}, {"2", "175 c45b.csb 0 0 0"}}},
    {"lin_75", {{"idem", "15"}}},
};

} // namespace

TEST(ScreenResources, FormsResourceNames)
{
    struct Case
    {
        int group;
        const char* dot;
        const char* suffix;
        const char* name;
    };
    // Group 1 adds nothing to the name while 3 is put after the dot. Dot "ys" takes "_def"
    // whatever suffix is passed.
    const Case cases[] = {{1, "c", "_sis", "scr2400c_sis"},
                          {3, "c", "_sis", "scr2400c3_sis"},
                          {1, "ys", "_sis", "scr2400ys_def"},
                          {1, "e", "", "scr2400e"}};
    for (const Case& c : cases)
        EXPECT_EQ(dotsim::resourceName(2400, c.dot, c.group, c.suffix), c.name);
}

TEST(ScreenResources, TriesTheScaledFormsInOrder)
{
    // The order is the search order: both .re2 forms come before the .res forms, and within each
    // the requested resolution comes before 4000.
    auto files = dotsim::resourceFileCandidates("scr2400c_sis");
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0].file, "scr2400c_sis.re2");
    EXPECT_EQ(files[1].file, "scr4000c_sis.re2");
    EXPECT_TRUE(files[1].scaled);
    EXPECT_EQ(files[2].file, "scr2400c_sis.res");
    EXPECT_EQ(files[3].file, "scr4000c_sis.res");
    auto eight = dotsim::resourceFileCandidates("scr1200x8");
    ASSERT_EQ(eight.size(), 5u);
    EXPECT_EQ(eight[4].file, "scr600x8.res");
    EXPECT_EQ(eight[4].base, 600);
}

TEST(ScreenResources, ReadsRowsRulingsAndSharedRows)
{
    dotsim::screen_resource res;
    res.name = "scr2400c";
    // The base of 0 leaves the rulings as they stand in the table.
    ASSERT_EQ(dotsim::readScreenResource(res, lookupOf(kClassic), false, false, 0, 2400, 0), 0);
    EXPECT_EQ(res.modulo, 90);
    EXPECT_EQ(res.angles, (std::vector<int>{15, 30, 45, 75}));
    ASSERT_EQ(res.rows.size(), 4u);
    EXPECT_EQ(res.rows[1].rulings.size(), 3u); // idem 15
    EXPECT_EQ(res.rows[0].rulings[1].file, "c15b.csb");
    // Entry "120 c15b.csb 1 0 1 4 8": the first number is REV, the third SWAPCHAINDIR, and what
    // follows is the beam list.
    EXPECT_EQ(res.rows[0].rulings[1].REV, 1);
    EXPECT_EQ(res.rows[0].rulings[1].SWAPCHAINDIR, 1);
    EXPECT_EQ(res.rows[0].rulings[1].beams, (std::vector<int>{4, 8}));
    EXPECT_EQ(res.rows[2].largest, 175);
}

TEST(ScreenResources, RestrictedRequestsDropThirtyDegreeAnglesAndCoarseRulingsScale)
{
    dotsim::screen_resource res;
    res.name = "scr4000c";
    ASSERT_EQ(dotsim::readScreenResource(res, lookupOf(kClassic), true, true, 4000, 2400, 0), 0);
    EXPECT_EQ(res.angles, (std::vector<int>{15, 45, 75}));
    // Rulings scale by 2400 / 4000; beyond 2400 * 360 / 4000 = 216 a row stops.
    EXPECT_DOUBLE_EQ(res.rows[0].rulings[0].ruling, 60);
    EXPECT_DOUBLE_EQ(res.rows[0].rulings[2].ruling, 90);
    deflognam("ALLOW_3060_ANGLES", "1");
    // Reads into the same object again. Four angles and not seven show that a read replaces the
    // earlier content.
    ASSERT_EQ(dotsim::readScreenResource(res, lookupOf(kClassic), true, true, 4000, 2400, 0), 0);
    EXPECT_EQ(res.angles.size(), 4u);
    deflognam("ALLOW_3060_ANGLES", nullptr);
}

TEST(ScreenResources, RefusesDamagedDatabases)
{
    struct Case
    {
        const char* what;
        Sections sections;
        const char* message;
    };
    Sections unsorted = kClassic;
    unsorted["angles"]["ang"] = "45 15";
    Sections noNum = kClassic;
    noNum["lin_45"].erase("num");
    Sections badIdem = kClassic;
    // Angle 20 has no row, so the reference leads nowhere.
    badIdem["lin_30"]["idem"] = "20";
    Sections falling = kClassic;
    // The second ruling, 90, is below the first one, 100; rulings in a row must rise.
    falling["lin_45"]["2"] = "90 x.csb 0 0 0";
    const Case cases[] = {{"unsorted", unsorted, "ANG not sorted"},
                          {"no num", noNum, "lin_45-NUM gave"},
                          {"idem", badIdem, "IDEM = 20"},
                          {"falling", falling, "lin_45-LIN not sorted"},
                          {"no modulo", Sections{}, "MODULO gave"}};
    for (const Case& c : cases) {
        dotsim::screen_resource res;
        res.name = "scr2400c";
        ::testing::internal::CaptureStdout();
        // Each kind of damage gives -1 and a message that names the offending topic or key.
        EXPECT_EQ(dotsim::readScreenResource(res, lookupOf(c.sections), false, false, 0, 2400, 0), -1) << c.what;
        EXPECT_NE(::testing::internal::GetCapturedStdout().find(c.message), std::string::npos) << c.what;
    }
}

TEST(ScreenResources, ChoosesTheLineatureWithYellowSteps)
{
    dotsim::screen_resource res;
    res.name = "scr2400c";
    ASSERT_EQ(dotsim::readScreenResource(res, lookupOf(kClassic), false, false, 0, 2400, 0), 0);
    int row = -1, tableAngle = -1;
    // Row 15 has the rulings 100, 120 and 150. A request for 110 lies midway and takes the lower
    // one, index 0; 111 is nearer to 120 and takes index 1.
    EXPECT_EQ(dotsim::chooseLineature(res, 15, 110, 0, false, &row, &tableAngle, 0), 0);
    EXPECT_EQ(tableAngle, 15);
    EXPECT_EQ(dotsim::chooseLineature(res, 105, 111, 0, false, &row, &tableAngle, 0), 1);
    EXPECT_EQ(row, 0); // 105 is 15 modulo 90
    // With the yellow flag the step moves along the row: 120 is index 1, and one step up gives 2.
    // The two result pointers may be null.
    EXPECT_EQ(dotsim::chooseLineature(res, 15, 120, 1, true, nullptr, nullptr, 0), 2);
    // 150 is already the last entry, so two steps up stay at index 2.
    EXPECT_EQ(dotsim::chooseLineature(res, 15, 150, 2, true, nullptr, nullptr, 0), 2);
    EXPECT_EQ(dotsim::chooseLineature(res, 15, 150, -2, true, nullptr, nullptr, 0), 0);
    // Step 0 under the yellow flag does not keep the nearest ruling: 150 is index 2, yet index 0
    // is expected.
    EXPECT_EQ(dotsim::chooseLineature(res, 15, 150, 0, true, nullptr, nullptr, 0), 0);
    deflognam("SCRSEL_OLD_YELLOW_MOIRE", "1");
    // The old way scales the ruling first: 120 * 1.15 = 138, which is nearer to 150 than to 120.
    EXPECT_EQ(dotsim::chooseLineature(res, 15, 120, 2, true, nullptr, nullptr, 0), 2); // 138 -> 150
    deflognam("SCRSEL_OLD_YELLOW_MOIRE", nullptr);
    dotsim::screen_resource empty;
    EXPECT_EQ(dotsim::chooseLineature(empty, 15, 120, 0, false, nullptr, nullptr, 0), -1);
}
