// The configuration list: records by index and name, changed state, header.
#include "ttessalinconfig/TConfigArray.h"
#include "ttessalinconfig/tests/TestSupport.h"

using namespace ttc;
using namespace ttctest;

// Exercises TConfig_Array through its calls and fields: growth, naming, removal, lookup, change
// tracking, keylines and the generated press list. Each test builds its own list, fills it through
// Add_Config or the generating constructor, and reads records back through Get_Config, which
// answers null for an index past the end. Refused calls answer -1, and the checks that follow show
// that the earlier state still stands.
class ConfigList : public ConfigTest
{};

TEST_F(ConfigList, GrowsByFactorOnePointEightKeepingOrder)
{
    TConfig_Array list(0, nullptr, false);
    EXPECT_EQ(list.capacity, 15);
    // The sixteenth record is the first that does not fit: 15 * 1.8 = 27, the capacity expected
    // below. Growth has to keep the order, which the names C0 to C15 show.
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(list.Add_Config(TConfig(), ("C" + std::to_string(i)).c_str()), 0);
    EXPECT_EQ(list.capacity, 27);
    EXPECT_EQ(list.count, 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(list.Get_Config(i)->configName, "C" + std::to_string(i));
}

TEST_F(ConfigList, NamesUnnamedRecordsByCount)
{
    TConfig_Array list(0, nullptr, false);
    for (int i = 0; i < 3; ++i)
        list.Add_Config(TConfig(), ("N" + std::to_string(i)).c_str());
    // Given a null name, the list makes one from the count before the add: three records are
    // present, so the fourth becomes "Configuration 3", which matches its own index.
    list.Add_Config(TConfig(), nullptr);
    EXPECT_EQ(list.Get_Config(3)->configName, std::string("Configuration 3"));
    EXPECT_EQ(list.Get_Config(3)->changed, 1);
    EXPECT_EQ(list.listChanged, 1);
}

TEST_F(ConfigList, RemovesByIndex)
{
    TConfig_Array list(0, nullptr, false);
    for (const char* n : {"A", "B", "C"})
        list.Add_Config(TConfig(), n);
    // Adding records has already raised this flag. Without the reset, the check after the removal
    // would pass even if Remove_Config never touched it.
    list.listChanged = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(list.Remove_Config(-1), -1);
    EXPECT_EQ(list.Remove_Config(3), -1);
    // The two messages run together because neither ends in a newline.
    EXPECT_EQ(
        testing::internal::GetCapturedStdout(),
        "Error Remove_Config : invalid value for the index -1Error Remove_Config : invalid value for the index 3");
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(list.Remove_Config(0), 0);
    EXPECT_EQ(list.count, 2);
    // Later records move down to close the gap, so an index kept from before a removal refers to
    // another record afterwards.
    EXPECT_EQ(list.Get_Config(0)->configName, std::string("B"));
    EXPECT_EQ(list.Get_Config(1)->configName, std::string("C"));
    EXPECT_EQ(list.listChanged, 1);
    EXPECT_EQ(list.Get_Config(2), nullptr);
    // Set_Config replaces an existing record; an index equal to the count is refused and does not
    // append.
    EXPECT_EQ(list.Set_Config(2, TConfig()), -1);
}

TEST_F(ConfigList, FindsNamesWithAndWithoutCase)
{
    TConfig_Array list(0, nullptr, false);
    for (const char* n : {"Proof", "PROOF", "Other"})
        list.Add_Config(TConfig(), n);
    // "Proof" and "PROOF" both match when case is ignored, and the lowest index wins.
    EXPECT_EQ(list.Index_Of("proof"), 0);
    EXPECT_EQ(list.Index_Of("missing"), -1);
    // Compares addresses: the exact search hands out the record inside the list, not a copy.
    EXPECT_EQ(list.Find_Exact("PROOF"), list.Get_Config(1));
    EXPECT_EQ(list.Find_Exact("pRoOf"), nullptr);
}

TEST_F(ConfigList, CountsAsChangedByItsFlagOrAnyRecord)
{
    TConfig_Array list(0, nullptr, false);
    list.Add_Config(TConfig(), "A");
    // Add_Config marks the record as changed, so its flag must be cleared before the list's own
    // flag can be tested alone.
    list.configs[0].changed = 0;
    list.listChanged = 1;
    EXPECT_TRUE(list.Is_Changed());
    list.listChanged = 0;
    EXPECT_FALSE(list.Is_Changed());
    list.configs[0].changed = 1;
    EXPECT_TRUE(list.Is_Changed());
}

TEST_F(ConfigList, KeylinesVersionsAndFileName)
{
    TConfig_Array list(0, nullptr, false);
    EXPECT_TRUE(list.Lumistrand_Defaults());
    // A new list already holds one keyline. Adding this name succeeds without a second entry, so
    // the size stays 1.
    EXPECT_EQ(list.Add_Keyline("*cad*"), 0);
    EXPECT_EQ(list.keylines.size(), 1u);
    EXPECT_EQ(list.Add_Keyline(""), -1);
    // Twelve more names give 13, which exceeds the first room of 10 and takes keylineSize to 20.
    for (int i = 0; i < 12; ++i)
        list.Add_Keyline(("K" + std::to_string(i)).c_str());
    EXPECT_EQ(list.keylines.size(), 13u);
    EXPECT_EQ(list.keylineSize, 20);
    EXPECT_FALSE(list.Lumistrand_Defaults());
    EXPECT_EQ(list.Set_Keylines(-1, nullptr), -1);
    list.Clear_Keylines();
    EXPECT_TRUE(list.keylines.empty());

    // A negative version and an empty path are refused, and the values the list started with
    // remain.
    EXPECT_EQ(list.Set_File_Version(-0.5), -1);
    EXPECT_EQ(list.fileVersion, 1.2);
    EXPECT_EQ(list.Set_File_Path(""), -1);
    EXPECT_EQ(list.filePath, (dir / "VEXAConfig.cfg").string());
}

TEST_F(ConfigList, GeneratesTheEightPressConfigurations)
{
    const fs::path shares = scratch / "shares";
    fs::create_directories(shares / "TESTHOST" / "hot_folders" / "prismoracharts");
    ::setenv("ZQ_SHARE_ROOT", shares.c_str(), 1);
    TConfig_Array list(2, nullptr, true);
    ASSERT_EQ(list.error, kListOk);
    ASSERT_EQ(list.count, 8);
    struct Expected
    {
        const char* name;
        std::vector<const char*> inks;
    } expected[] = {
        {"HPIndigo_CMYK", {}},
        {"HPIndigo_CMYKO", {"IndiChr Orange"}},
        {"HPIndigo_CMYKV", {"IndiChr Violet"}},
        {"HPIndigo_CMYKG", {"IndiChr Green"}},
        {"HPIndigo_CMYKOV", {"IndiChr Orange", "IndiChr Violet"}},
        {"HPIndigo_CMYKOG", {"IndiChr Orange", "IndiChr Green"}},
        {"HPIndigo_CMYKVG", {"IndiChr Green", "IndiChr Violet"}},
        {"HPIndigo_CMYKOVG", {"IndiChr Orange", "IndiChr Green", "IndiChr Violet"}},
    };
    for (int i = 0; i < 8; ++i) {
        const TConfig& c = *list.Get_Config(i);
        EXPECT_EQ(c.configName, std::string(expected[i].name));
        EXPECT_EQ(c.outputType, std::string("Digital Press"));
        EXPECT_EQ(c.outputPath, std::string("\\\\TESTHOST\\hot_folders\\prismoracharts"));
        EXPECT_EQ(c.resolution, 203.2);
        EXPECT_EQ(c.paper.width, 308.0);
        EXPECT_EQ(c.paper.height, 450.0);
        // The four process inks come first, with Black at index 3, so the extra inks start at
        // index 4. HPIndigo_CMYKOVG therefore has 4 + 3 = 7.
        ASSERT_EQ(c.colours.count(), 4 + static_cast<int>(expected[i].inks.size()));
        EXPECT_EQ(c.colours.Get_Name(3), std::string("Black"));
        for (std::size_t k = 0; k < expected[i].inks.size(); ++k) {
            EXPECT_EQ(c.colours.Get_Name(4 + static_cast<int>(k)), std::string(expected[i].inks[k]));
            EXPECT_EQ(c.colours.Get_Group(4 + static_cast<int>(k)), std::string("Designer"));
        }
    }
    ::unsetenv("ZQ_SHARE_ROOT");
    // With the share root unset, the same constructor call reports kPressFailed through the error
    // field, since a constructor has no return value.
    TConfig_Array unreachable(2, nullptr, true);
    EXPECT_EQ(unreachable.error, kPressFailed);
}
