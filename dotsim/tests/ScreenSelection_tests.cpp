/*
 * Follows classic screens through their whole life: an instance is created, given its parameters,
 * asked for screens, loaded, unloaded and deleted. Requests lead to descriptors, which hold
 * placement and compensation, and these point to blocks, which hold the screen data; both are
 * counted and shared across instances. Many checks therefore compare pointers and the library's
 * block, descriptor and cache counts rather than screen contents. Parameters must be set before
 * the first request, and tables exist after scrsel_load. Tests that set logical names clear them
 * at the end, because this state is not bound to one instance.
 */
#include "dotsim/ScreenSelection.h"

#include "Imported/CommonDefsShared/LogicalNames.h"

#include "ScreenFixtures.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <sys/stat.h>

namespace {

class ScreenSelectionTest : public screentest::ScreenFolderTest
{
protected:
    ScreenSelectionTest() : ScreenFolderTest("screens") {}
    void SetUp() override
    {
        ScreenFolderTest::SetUp();
        // Rows 15 and 75 refer to row 45, so every angle ends at the same screen file. The tests
        // on shared blocks rely on this.
        ASSERT_TRUE(screentest::writeResource(folder_ + "/scr2400c.res",
                                              {{"angles", {{"modulo", "90"}, {"ang", "15 45 75"}}},
                                               {"lin_15", {{"idem", "45"}}},
                                               {"lin_45", {{"num", "1"}, {"1", "150 c45C.isb 0 0 0"}}},
                                               {"lin_75", {{"idem", "45"}}}}));
    }
    // The usual request of these tests. The angle is the one thing that varies, so two calls with
    // the same angle are equal requests.
    screen_descr* classic(scrsel_instance* inst, double angle)
    {
        return scrsel_get_classic_screen(inst, "C", 1, 2400, 150, angle, 0, 0, 0, "", "", "", "cyan", "process");
    }
};

} // namespace

TEST_F(ScreenSelectionTest, EqualRequestsShareOneDescriptor)
{
    scrsel_instance* inst = scrsel_init();
    ASSERT_NE(inst, nullptr);
    ASSERT_EQ(scrsel_params(inst, 255, 0, nullptr, 0, 0, 1), 0);
    screen_descr* a = classic(inst, 45);
    screen_descr* b = classic(inst, 45);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    // Each request adds a reference, also when it returns an existing descriptor; scrsel_unselect
    // takes one away.
    EXPECT_EQ(a->REFCOUNT, 2);
    EXPECT_EQ(dotsim::blockCount(), 1);
    EXPECT_STREQ(a->dotName, "c");
    EXPECT_EQ(scrsel_unselect(inst, a), 0);
    EXPECT_EQ(a->REFCOUNT, 1);
    // One reference is still open here. Deleting the instance has to release it, or the two counts
    // below would not be 0.
    EXPECT_EQ(scrsel_delete(inst), 0);
    EXPECT_EQ(dotsim::blockCount(), 0);
    EXPECT_EQ(dotsim::descriptorCount(), 0);
}

TEST_F(ScreenSelectionTest, TwoInstancesShareDescriptorAndBlock)
{
    scrsel_instance* one = scrsel_init();
    scrsel_instance* two = scrsel_init();
    scrsel_params(one, 255, 0, nullptr, 0, 0, 1);
    scrsel_params(two, 255, 0, nullptr, 0, 0, 1);
    screen_descr* a = classic(one, 45);
    screen_descr* b = classic(two, 45);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(dotsim::blockCount(), 1);
    // Another angle of the same row is another placement of the same block.
    screen_descr* c = classic(one, -30);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, a);
    EXPECT_DOUBLE_EQ(c->angle, 330);
    EXPECT_EQ(dotsim::blockCount(), 1);
    // Instance two still holds the shared descriptor at this point, so deleting the first must
    // release its own references and no more.
    EXPECT_EQ(scrsel_delete(one), 0);
    EXPECT_EQ(scrsel_delete(two), 0);
}

TEST_F(ScreenSelectionTest, LoadsTablesAndReleasesThemWithCacheLimitZero)
{
    scrsel_instance* inst = scrsel_init();
    scrsel_params(inst, 255, 0, nullptr, 0, 0, 1);
    screen_descr* d = classic(inst, 45);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(scrsel_load(inst), 0);
    ASSERT_NE(scrsel_descr_bitmap(inst, d), nullptr);
    // Exactly one table set is in memory, so the cache size equals the length of this bitmap.
    EXPECT_EQ(dotsim::cacheSize(), d->BITMAPLEN);
    EXPECT_EQ(scrsel_descr_maxlevel(inst, d), 200);
    const int* map = scrsel_descr_intensity_map_ct(inst, d);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map[128], 128); // linear screen, no compensation
    // Unselecting comes before unloading: the unload drops the tables of screens that nobody has
    // selected any more, and with a cache limit of 0 it keeps none of them.
    ASSERT_EQ(scrsel_unselect(inst, d), 0);
    ASSERT_EQ(scrsel_unload(inst), 0);
    EXPECT_EQ(dotsim::cacheSize(), 0u);
    EXPECT_EQ(dotsim::blockCount(), 0);
    EXPECT_EQ(scrsel_delete(inst), 0);
}

TEST_F(ScreenSelectionTest, RefusesASeventeenthInstance)
{
    // Sixteen instances may exist at once. They are kept so that they can all be deleted at the
    // end, which frees the places for later tests.
    std::vector<scrsel_instance*> all;
    for (int i = 0; i < 16; ++i)
        all.push_back(scrsel_init());
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(scrsel_init(), nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("Too many scrsel instances active (File Qrnscrsel line"),
              std::string::npos);
    for (scrsel_instance* i : all)
        EXPECT_EQ(scrsel_delete(i), 0);
}

TEST_F(ScreenSelectionTest, OptionsLeaveTheCallersTextAlone)
{
    scrsel_instance* inst = scrsel_init();
    // A writable array and not a literal, so that lowering the case in place would show up in the
    // comparison below.
    char key[] = "SCRSEL_MAXSUPERCELL";
    ::testing::internal::CaptureStdout();
    // The return value 1 says that the option name is known. The value 2 is still reported as out
    // of range, whereas an unknown name returns 0.
    EXPECT_EQ(scrsel_set_option(inst, key, "2"), 1);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("out of range"), std::string::npos);
    EXPECT_STREQ(key, "SCRSEL_MAXSUPERCELL");
    EXPECT_EQ(scrsel_set_option(inst, "scrsel_maxsupercell", "65535"), 1);
    EXPECT_EQ(scrsel_set_option(inst, "scrsel_unknown", "1"), 0);
    EXPECT_EQ(scrsel_delete(inst), 0);
}

TEST_F(ScreenSelectionTest, MissingResourcesAndDgcFolderFail)
{
    scrsel_instance* inst = scrsel_init();
    scrsel_params(inst, 255, 0, nullptr, 0, 0, 1);
    ::testing::internal::CaptureStdout();
    // The folder has no database for dot "e", so the request fails with a question about the
    // installation.
    EXPECT_EQ(scrsel_get_classic_screen(inst, "e", 1, 2400, 150, 45, 0, 0, 0, "", "", "", "", ""), nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("Dotshape 'e' not installed ?"), std::string::npos);
    EXPECT_EQ(scrsel_delete(inst), 0);
    // Without this logical name no instance can be created at all; the failure comes from
    // scrsel_init and not from a later request.
    deflognam("ZQ_DATA_DGC", nullptr);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(scrsel_init(), nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("DGC data directory unknown"), std::string::npos);
}

TEST_F(ScreenSelectionTest, CompensationFilesShapeTheIntensityMap)
{
    const auto bytes = [](const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); };
    // The rule applies to colour cyan and dot c and names the curve "half", which takes 100
    // percent to 50.
    ASSERT_TRUE(screentest::writeFile(folder_ + "/press.scrdgc",
                                      bytes("#RDB 1\n[_internal_]\n[rule1]\ncolor = cyan\ndot = c\nct = half\n")));
    ASSERT_TRUE(
        screentest::writeFile(folder_ + "/half.scrdgc", bytes("#RDB 1\n[_internal_]\n[curve]\npoints = 0:0 100:50\n")));
    scrsel_instance* inst = scrsel_init();
    ::testing::internal::CaptureStdout();
    // A global file that cannot be read makes the whole call fail, and the instance then refuses
    // requests until a later call succeeds.
    EXPECT_EQ(scrsel_params(inst, 255, 0, "missing", 0, 0, 1), -1);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("DGC file read problem"), std::string::npos);
    EXPECT_EQ(scrsel_get_classic_screen(inst, "C", 1, 2400, 150, 45, 0, 0, 0, "", "", "", "cyan", "process"),
              nullptr); // no dot-gain set
    ASSERT_EQ(scrsel_params(inst, 255, 0, nullptr, 0, 0, 1), 0);
    screen_descr* plain = classic(inst, 45);
    screen_descr* pressed =
        scrsel_get_classic_screen(inst, "C", 1, 2400, 150, 45, 0, 0, 0, "", "press", "", "cyan", "process");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(pressed, nullptr);
    EXPECT_NE(plain, pressed); // same screen, other compensation
    EXPECT_EQ(pressed->pressCT, "half");
    const int* map = scrsel_descr_intensity_map_ct(inst, pressed);
    ASSERT_NE(map, nullptr);
    // 254 * 0.5 = 127; the tolerance of 1 allows for rounding in the map.
    EXPECT_NEAR(map[254], 127, 1); // half the tone on a linear screen
    EXPECT_EQ(scrsel_descr_intensity_map_ct(inst, plain)[254], 254);
    ::testing::internal::CaptureStdout();
    // This name stands one position after the press rules. A file that does not exist fails the
    // request instead of being ignored.
    EXPECT_EQ(scrsel_get_classic_screen(inst, "C", 1, 2400, 150, 45, 0, 0, 0, "", "", "gone", "cyan", "process"),
              nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("Cannot open DGC, SCRDGC or Lumaset file"),
              std::string::npos);
    // A global file applies to every screen.
    ASSERT_EQ(scrsel_params(inst, 255, 0, "half", 0, 0, 1), 0);
    // Angle 75 gives a descriptor of its own, separate from the ones made before the global file
    // was set.
    screen_descr* global =
        scrsel_get_classic_screen(inst, "C", 1, 2400, 150, 75, 0, 0, 0, "", "", "", "cyan", "process");
    ASSERT_NE(global, nullptr);
    EXPECT_NEAR(scrsel_descr_intensity_map_ct(inst, global)[254], 127, 1);
    EXPECT_EQ(scrsel_delete(inst), 0);
}

TEST_F(ScreenSelectionTest, AccessorsOfDescriptorAndBlock)
{
    const auto bytes = [](const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); };
    ASSERT_TRUE(
        screentest::writeFile(folder_ + "/lw.scrdgc", bytes("#RDB 1\n[_internal_]\n[rule1]\nct = half\nlw = whole\n")));
    ASSERT_TRUE(
        screentest::writeFile(folder_ + "/half.scrdgc", bytes("#RDB 1\n[_internal_]\n[curve]\npoints = 0:0 100:50\n")));
    ASSERT_TRUE(screentest::writeFile(folder_ + "/whole.scrdgc",
                                      bytes("#RDB 1\n[_internal_]\n[curve]\npoints = 0:0 100:100\n")));
    scrsel_instance* inst = scrsel_init();
    ASSERT_EQ(scrsel_params(inst, 255, 0, nullptr, 0, 0, 1), 0);
    screen_descr* plain = classic(inst, 45);
    screen_descr* split =
        scrsel_get_classic_screen(inst, "C", 1, 2400, 150, 45, 0, 0, 0, "", "lw", "", "cyan", "process");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(split, nullptr);
    // The LW map is the line work's own where it differs, else the CT map.
    EXPECT_EQ(scrsel_descr_intensity_map_lw(inst, plain), scrsel_descr_intensity_map_ct(inst, plain));
    EXPECT_NEAR(scrsel_descr_intensity_map_ct(inst, split)[254], 127, 1);
    EXPECT_EQ(scrsel_descr_intensity_map_lw(inst, split)[254], 254);
    EXPECT_EQ(scrsel_descr_map_level_ct(plain, 100), 100); // not accurate
    // Built by hand to test the level mapping alone. It belongs to no instance, which is also why
    // it is refused further down.
    screen_descr accurate;
    accurate.accurate = 1;
    // The table values are rounded to the nearest level with halves going up: 0.5 gives 1, 1.5
    // gives 2 and 2.49 gives 2.
    accurate.gammaTableCT = {0, 0.5, 1.5, 2.49};
    EXPECT_EQ(scrsel_descr_map_level_ct(&accurate, 1), 1);
    EXPECT_EQ(scrsel_descr_map_level_ct(&accurate, 2), 2);
    EXPECT_EQ(scrsel_descr_map_level_lw(&accurate, 3), 2); // falls back to CT
    // The index follows the order of selection; one past the last gives a null pointer and a
    // message.
    EXPECT_EQ(scrsel_descr_at(inst, 0), plain);
    EXPECT_EQ(scrsel_descr_at(inst, 1), split);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(scrsel_descr_at(inst, 2), nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("Screen selection out of range"), std::string::npos);
    const char* key = nullptr;
    // loads and nosolid start at -1, so the zeros expected below prove that the call wrote them.
    int ruling = 0, angle = 0, loads = -1, type = 0, nosolid = -1;
    ASSERT_EQ(scrsel_descr_block_info(inst, plain, &key, &ruling, &angle, &loads, &type, &nosolid), 0);
    EXPECT_STREQ(key, "c");
    EXPECT_EQ(ruling, 150);
    EXPECT_EQ(angle, 45);
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(nosolid, 0);
    EXPECT_EQ(scrsel_descr_nomlin10k(inst, plain), int(plain->NOMLIN10K));
    // Outputs the caller does not need may be null; the -1 comes from the unknown descriptor.
    EXPECT_EQ(scrsel_descr_block_info(inst, &accurate, &key, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(scrsel_delete(inst), 0);
}

TEST_F(ScreenSelectionTest, LineWorkWithItsOwnCompensationTakesTheNormalLoad)
{
    const auto bytes = [](const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); };
    ASSERT_TRUE(screentest::writeFile(folder_ + "/split.scrdgc",
                                      bytes("#RDB 1\n[_internal_]\n[rule1]\nct = half\nlw = whole\n")));
    // "half" and "HALF" name the same curve in different case. They must count as equal, or this
    // screen would lose its accurate load.
    ASSERT_TRUE(screentest::writeFile(folder_ + "/same.scrdgc",
                                      bytes("#RDB 1\n[_internal_]\n[rule1]\nct = half\nlw = HALF\n")));
    ASSERT_TRUE(
        screentest::writeFile(folder_ + "/half.scrdgc", bytes("#RDB 1\n[_internal_]\n[curve]\npoints = 0:0 100:50\n")));
    ASSERT_TRUE(screentest::writeFile(folder_ + "/whole.scrdgc",
                                      bytes("#RDB 1\n[_internal_]\n[curve]\npoints = 0:0 100:100\n")));
    scrsel_instance* inst = scrsel_init();
    // The last 0 asks for the accurate load, unlike the 1 used in most other tests.
    ASSERT_EQ(scrsel_params(inst, 255, 0, nullptr, 0, 0, 0), 0); // accurate load asked for
    screen_descr* same =
        scrsel_get_classic_screen(inst, "C", 1, 2400, 150, 45, 0, 0, 0, "", "same", "", "cyan", "process");
    screen_descr* split =
        scrsel_get_classic_screen(inst, "C", 1, 2400, 150, 45, 0, 0, 0, "", "split", "", "cyan", "process");
    ASSERT_NE(same, nullptr);
    ASSERT_NE(split, nullptr);
    // The load mode is fixed at the request, before anything is loaded. One screen file therefore
    // needs two blocks here.
    EXPECT_EQ(dotsim::blockCount(), 2); // one block per load mode
    ASSERT_EQ(scrsel_load(inst), 0);
    EXPECT_EQ(same->accurate, 1);
    // Line work with a curve of its own takes the normal load although the accurate one was asked
    // for.
    EXPECT_EQ(split->accurate, 0);
    EXPECT_EQ(scrsel_delete(inst), 0);
}

TEST_F(ScreenSelectionTest, DebugLevelRoutesCurveLibraryMessagesToTheLog)
{
    scrsel_instance* inst = scrsel_init();
    // At level 1 the curve library's own message appears in the output, in addition to the failing
    // return value.
    ASSERT_EQ(scrsel_set_debug(inst, 1), 0);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(scrsel_params(inst, 255, 0, "missing", 0, 0, 1), -1);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Lumaset Ccurve library returned error with type 2 message : cannot read resource "),
              std::string::npos)
        << out;
    EXPECT_EQ(scrsel_delete(inst), 0);
}

TEST_F(ScreenSelectionTest, IsbScreensTakeTheNormalLoadWhenTheConventionalLoadIsAskedFor)
{
    const auto bytes = [](const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); };
    // Line work and CT share one curve, so that the logical name is the only possible reason for a
    // normal load here.
    ASSERT_TRUE(screentest::writeFile(folder_ + "/same.scrdgc",
                                      bytes("#RDB 1\n[_internal_]\n[rule1]\nct = half\nlw = half\n")));
    ASSERT_TRUE(
        screentest::writeFile(folder_ + "/half.scrdgc", bytes("#RDB 1\n[_internal_]\n[curve]\npoints = 0:0 100:50\n")));
    // The cast gives all three list entries the same type, without which the loop's list could not
    // be deduced. Unset and "0" must behave alike.
    for (const char* conventional : {static_cast<const char*>(nullptr), "0", "1"}) {
        // Set before scrsel_init, so the instance sees the value from its start.
        deflognam("ARCWISE_ISB_CONVENTIONAL", conventional);
        scrsel_instance* inst = scrsel_init();
        ASSERT_EQ(scrsel_params(inst, 255, 0, nullptr, 0, 0, 0), 0); // accurate load asked for
        scrsel_set_debug(inst, 1);
        ::testing::internal::CaptureStdout();
        screen_descr* d =
            scrsel_get_classic_screen(inst, "C", 1, 2400, 150, 45, 0, 0, 0, "", "same", "", "cyan", "process");
        const std::string out = ::testing::internal::GetCapturedStdout();
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(scrsel_load(inst), 0);
        const bool normal = conventional && std::string(conventional) == "1";
        EXPECT_EQ(d->accurate, normal ? 0 : 1) << (conventional ? conventional : "unset");
        // The message has to appear exactly when the normal load is taken, and it comes with the
        // request, not with the load.
        EXPECT_EQ(out.find("Using conventional screen loading for ISB files") != std::string::npos, normal) << out;
        EXPECT_EQ(scrsel_delete(inst), 0);
    }
    deflognam("ARCWISE_ISB_CONVENTIONAL", nullptr);
}

TEST_F(ScreenSelectionTest, UnselectTracesTheCountsBeforeAndAfter)
{
    scrsel_instance* inst = scrsel_init();
    ASSERT_EQ(scrsel_params(inst, 255, 0, nullptr, 0, 0, 1), 0);
    screen_descr* a = classic(inst, 45);
    ASSERT_NE(a, nullptr);
    // A second reference, so that the trace shows 2 before and 1 after and the descriptor survives
    // the call.
    classic(inst, 45);
    scrsel_set_debug(inst, 2);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(scrsel_unselect(inst, a), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    char pointer[32];
    // Builds the address as the log writes it: upper-case hexadecimal, padded to at least eight
    // digits.
    std::snprintf(pointer, sizeof pointer, "0x%08" PRIXPTR, uintptr_t(a));
    const size_t before = out.find(std::string("Old refcounts: scrdescr ") + pointer + " 2, scrblock ");
    const size_t after = out.find(std::string("New refcounts: scrdescr ") + pointer + " 1, scrblock ");
    EXPECT_NE(before, std::string::npos) << out;
    EXPECT_NE(after, std::string::npos) << out;
    // Both lines must be there, and the old counts must come first.
    EXPECT_LT(before, after);
    EXPECT_EQ(scrsel_delete(inst), 0);
}

TEST_F(ScreenSelectionTest, DebugTwoListsTheScreensAfterLoadAndAfterUnload)
{
    // Set before the instance is created; the load then reports it, and the block shows NOSOLID=1.
    deflognam("ARCWISE_LWNOSOLID", "1");
    scrsel_instance* inst = scrsel_init();
    ASSERT_EQ(scrsel_params(inst, 255, 0, nullptr, 0, 0, 1), 0);
    scrsel_set_debug(inst, 3);
    ASSERT_NE(classic(inst, 45), nullptr);
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(scrsel_load(inst), 0);
    const std::string loaded = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(loaded.find("ZQ screens: putting nosolid to 1"), std::string::npos) << loaded;
    EXPECT_NE(loaded.find("SCREEN DESCR 0 BLOCK DOWNLOAD 0"), std::string::npos) << loaded;
    EXPECT_NE(loaded.find("               NOSOLID=1"), std::string::npos) << loaded;
    const size_t title = loaded.find("********** Loaded screens after load **********");
    ASSERT_NE(title, std::string::npos) << loaded;
    // Searches from the title onwards, so that the same text in earlier trace output cannot
    // satisfy the check.
    EXPECT_NE(loaded.find("SCREEN_DESCR 0 AT 0x", title), std::string::npos) << loaded;
    // The screen file's chains are gone once its tables are built.
    size_t chains = 0, freed = 0;
    for (size_t at = loaded.find("PCHAINDATA=0x", title); at != std::string::npos;
         at = loaded.find("PCHAINDATA=0x", at + 1)) {
        ++chains;
        // "PCHAINDATA=0x" has 13 characters and a null pointer adds eight zeros, which makes 21.
        freed += loaded.compare(at, 21, "PCHAINDATA=0x00000000") == 0;
    }
    // Without this check, a listing with no such field would give 0 == 0 and pass.
    EXPECT_GT(chains, 0u);
    EXPECT_EQ(freed, chains) << loaded;
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(scrsel_unload(inst), 0);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("********** Screens after unload **********"),
              std::string::npos);
    EXPECT_EQ(scrsel_delete(inst), 0);
    deflognam("ARCWISE_LWNOSOLID", nullptr);
}

TEST_F(ScreenSelectionTest, CachedTablesServeTheNextSelectionOfTheirScreen)
{
    scrsel_instance* inst = scrsel_init();
    // 1 << 30 is far more than these tables need, so nothing has to be dropped for lack of room.
    ASSERT_EQ(scrsel_params(inst, 255, 0, nullptr, 0, 1 << 30, 1), 0);
    screen_descr* d = classic(inst, 45);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(scrsel_load(inst), 0);
    // Kept to compare addresses later; the pointer stays valid because the unload below leaves the
    // tables in the cache.
    const void* table = scrsel_descr_bitmap(inst, d);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(scrsel_unselect(inst, d), 0);
    ASSERT_EQ(scrsel_unload(inst), 0); // within the cache: the tables stay
    screen_descr* again = classic(inst, 45);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(scrsel_load(inst), 0);
    // The same address shows that the second load took up the cached tables instead of building
    // new ones.
    EXPECT_EQ(scrsel_descr_bitmap(inst, again), table);
    // Another placement of the same screen file shares the block's tables.
    screen_descr* shifted =
        scrsel_get_classic_screen(inst, "C", 1, 2400, 150, 45, 0, 3, 0, "", "", "", "cyan", "process");
    ASSERT_NE(shifted, nullptr);
    ASSERT_NE(shifted, again);
    ASSERT_EQ(scrsel_load(inst), 0);
    EXPECT_EQ(scrsel_descr_bitmap(inst, shifted), table);
    EXPECT_EQ(scrsel_delete(inst), 0);
}
