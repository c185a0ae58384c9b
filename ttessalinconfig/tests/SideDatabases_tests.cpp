// PPD-settings database and driver-settings side file.
#include "ttessalinconfig/DriverSettings.h"
#include "ttessalinconfig/PpdSettings.h"
#include "ttessalinconfig/tests/TestSupport.h"

#include "Imported/RecordBaseShared/RecordBase.h"

#include <fstream>
#include <sstream>

using namespace ttc;
using namespace ttctest;

// Keeps the settings database in the test's own configuration folder, so a test starts with no
// database file and Save has to create it.
class SideDatabases : public ConfigTest
{
protected:
    std::string database() const { return (dir / "VEXAConfigPPDSet.drs").string(); }
};

TEST_F(SideDatabases, SavingTwiceKeepsOneTopicWithTheSecondPairs)
{
    // Pairs lie flat in the array, key then value, and the count passed to Set is the number of
    // pairs: 2 for these four entries.
    const char* first[] = {"*PageSize", "A4", "*Resolution", "600dpi"};
    const char* second[] = {"*PageSize", "Letter", "*Duplex", nullptr};
    PpdSettings record;
    record.Set(std::string("Proof_x.ppd"), 2, first);
    ASSERT_EQ(record.Save(std::string("Proof_x.ppd"), database()), 0);
    record.Set(std::string("Proof_x.ppd"), 2, second);
    ASSERT_EQ(record.Save(std::string("Proof_x.ppd"), database()), 0);
    // Comparing the whole file shows that the second Save replaced the topic: *Resolution is gone,
    // and the null value left a line with the key alone.
    EXPECT_EQ(slurp(dir / "VEXAConfigPPDSet.drs"),
              "#RDB 1\n[_internal_]\n[Proof_x.ppd]\n*PageSize = Letter\n*Duplex\n");

    PpdSettings loaded;
    // The topic is found although its name is written in another case.
    ASSERT_EQ(loaded.Load(std::string("proof_X.PPD"), database()), 0);
    ASSERT_EQ(loaded.count(), 2);
    EXPECT_EQ(loaded.pairs()[1].first, std::string("*Duplex"));
    EXPECT_EQ(loaded.pairs()[1].second, std::string("")); // the store reads a missing value as empty
    // Get cuts each text to the row size given, here 8 with the closing zero, so "*PageSize"
    // becomes "*PageSi".
    char k0[8], v0[8], k1[8], v1[8];
    char* rows[] = {k0, v0, k1, v1};
    ASSERT_EQ(loaded.Get(rows, 8), 0);
    EXPECT_STREQ(k0, "*PageSi");
    EXPECT_STREQ(v0, "Letter");
    EXPECT_EQ(loaded.Get(nullptr, 8), -1);

    PpdSettings missing;
    // A topic that does not exist is no error: Load returns 0 and the record stays empty. Save
    // without a name is refused, while Load without a database path also returns 0.
    EXPECT_EQ(missing.Load(std::string("Nobody"), database()), 0);
    EXPECT_EQ(missing.count(), 0);
    EXPECT_EQ(missing.Save(std::nullopt, database()), -1);
    EXPECT_EQ(missing.Load(std::string("x"), std::nullopt), 0);

    ASSERT_EQ(record.Delete(std::string("Proof_x.ppd"), database()), 0);
    EXPECT_EQ(slurp(dir / "VEXAConfigPPDSet.drs"), "#RDB 1\n[_internal_]\n");
}

TEST_F(SideDatabases, NonAsciiNamesAreFoundAgain)
{
    const char* pairs[] = {"*InputSlot", "Upper"};
    // The escape ends before the "o", which is not a hex digit.
    const std::string latin1Name = "Pr\xF6of_x.ppd"; // a Latin-1 byte, not UTF-8
    PpdSettings record;
    record.Set(latin1Name, 1, pairs);
    record.Save(latin1Name, database());
    // The name is stored as UTF-8, so the byte F6 becomes C3 B6. Load is given the Latin-1 name
    // again and must convert it the same way to find the topic.
    EXPECT_NE(slurp(dir / "VEXAConfigPPDSet.drs").find("[Pr\xC3\xB6of_x.ppd]"), std::string::npos);
    PpdSettings loaded;
    loaded.Load(latin1Name, database());
    EXPECT_EQ(loaded.count(), 1);
}

TEST_F(SideDatabases, DriverEntriesRoundTripThroughTheSideFile)
{
    std::vector<std::uint8_t> a(156, 0), b(200, 0);
    // The values wrap at 256, so index 37 holds 259 - 256 = 3. The two blocks also differ in size,
    // so a mix-up between the entries would show.
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] = static_cast<std::uint8_t>(i * 7);
    b[54] = 3;  // copies
    b[60] = 2;  // colour
    b[52] = 90; // scale
    // A line end inside the block shows that reading goes by the byte count and not by lines.
    b[10] = '\n';
    DriverSettings first, second;
    first.Set_Driver_Name("Drv A");
    first.Set_Driver_Settings(static_cast<int>(a.size()), a.data());
    second.Set_Driver_Name("Drv B");
    second.Set_Driver_Version(4);
    second.Set_Driver_Settings(static_cast<int>(b.size()), b.data());

    const fs::path side = dir / "VEXAConfigDrvset.drs";
    RDB* db = rdb_open();
    rdb_add_topic(db, nullptr, "A", nullptr);
    rdb_add_topic(db, nullptr, "B", nullptr);
    {
        // The inner scope closes the stream, so both entries are on disk before readB opens the
        // file.
        std::ofstream out(side, std::ios::binary);
        ASSERT_TRUE(first.Write(db, "A", out));
        ASSERT_TRUE(second.Write(db, "B", out));
    }
    char label[256];
    rdb_search_string(db, "B", "Driver Settings", label, sizeof label);
    // The label holds the offset at which the entry starts. The first entry takes 13 characters of
    // label, 156 bytes and 1 more, so the second is "Settings_170".
    const std::string expectedLabel = "Settings_" + std::to_string(std::string("Settings_0 : ").size() + a.size() + 1);
    EXPECT_EQ(label, expectedLabel);
    char copies[16], grey[16], scale[16];
    rdb_search_string(db, "B", "Driver Nr Copies", copies, sizeof copies);
    rdb_search_string(db, "B", "Driver Greyscale", grey, sizeof grey);
    rdb_search_string(db, "B", "Driver Scale Value", scale, sizeof scale);
    EXPECT_STREQ(copies, "3");
    // The colour value 2 set above is written as greyscale 0.
    EXPECT_STREQ(grey, "0");
    EXPECT_STREQ(scale, "90");
    rdb_close(db);

    DriverSettings readB;
    readB.Apply_Key("Drivername", "Drv B", side.string());
    // Size and label together select the block: the label says where the entry starts and the size
    // how much to read.
    readB.Apply_Key("Driver Nr Bytes", "200", side.string());
    readB.Apply_Key("Driver Settings", label, side.string());
    EXPECT_EQ(readB.Settings(), b);

    DriverSettings wrongLabel;
    wrongLabel.Apply_Key("Driver Nr Bytes", "200", side.string());
    // No entry starts at offset 5, so the record ends up with no settings.
    wrongLabel.Apply_Key("Driver Settings", "Settings_5", side.string());
    EXPECT_FALSE(wrongLabel.Holds_Settings());

    DriverSettings tooMany; // more bytes than the side file holds
    // A size the file cannot fill gives no settings at all rather than a shortened block.
    tooMany.Apply_Key("Driver Nr Bytes", "100000", side.string());
    tooMany.Apply_Key("Driver Settings", label, side.string());
    EXPECT_FALSE(tooMany.Holds_Settings());
}

TEST_F(SideDatabases, DriverRecordRefusesEmptySettingsAndShortBlocks)
{
    DriverSettings d;
    const std::uint8_t byte = 1;
    d.Set_Driver_Settings(1, &byte);
    // A size of 0 is refused and also drops the byte stored just before.
    EXPECT_EQ(d.Set_Driver_Settings(0, &byte), -1);
    EXPECT_FALSE(d.Holds_Settings());
    EXPECT_EQ(d.Set_Driver_Name(nullptr), -1);
    char name[4];
    // The first call fails as no name is set. The second fails because "Long name" needs 10 bytes
    // with its closing zero; the name is not cut to fit.
    EXPECT_EQ(d.Get_Driver_Name(name, sizeof name), -1);
    d.Set_Driver_Name("Long name");
    EXPECT_EQ(d.Get_Driver_Name(name, sizeof name), -1);
    std::vector<std::uint8_t> small(60, 0);
    d.Set_Driver_Settings(60, small.data());
    // A block of 60 bytes ends at offset 59, so the field at 60 is absent. The field at 54 is
    // present although its value is 0.
    EXPECT_FALSE(d.DevMode_Field(60));
    EXPECT_TRUE(d.DevMode_Field(54));
}

TEST_F(SideDatabases, RefreshTakesTheInstalledPrintersDriver)
{
    // The registry has to be written before the refresh, which looks the printer up by its section
    // name.
    printers("[Proofer 1]\nshare = P1\ndriver = Proof Driver\ndriverversion = 3\ncopies = 2\n");
    DriverSettings d;
    ASSERT_EQ(d.Refresh_From_Printer("Proofer 1"), 0);
    EXPECT_EQ(d.Driver_Name(), std::string("Proof Driver"));
    EXPECT_EQ(d.Get_Driver_Version(), 3);
    EXPECT_EQ(d.Get_Byte_Count(), 156);
    EXPECT_EQ(d.DevMode_Field(54), 2);
    EXPECT_EQ(d.Refresh_From_Printer("Absent"), -1);
}
