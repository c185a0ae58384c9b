// Colour list and paper record.
#include "ttessalinconfig/ColourList.h"

#include "Imported/RecordBaseShared/RecordBase.h"

#include <gtest/gtest.h>

using namespace ttc;

// A new list has room for 6 colours but holds none. The seventh Add_Color doubles the room to 12,
// and a null group becomes "Process".
TEST(ColourList, DoublesItsCapacityAndDefaultsToProcess)
{
    ColourList list;
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.capacity(), 6);
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(list.Add_Color("Ink", "Book"), 0);
    EXPECT_EQ(list.Add_Color("Seventh", nullptr), 0);
    EXPECT_EQ(list.capacity(), 12);
    EXPECT_EQ(list.Get_Group(6), std::string("Process"));
    // Seven colours use the indexes 0 to 6, so 7 is out of range: no name and a ruling of -1.
    // Index 0 shows the 300 that a colour gets when none is set.
    EXPECT_FALSE(list.Get_Name(7));
    EXPECT_EQ(list.Get_Lpi(7), -1.0);
    EXPECT_EQ(list.Get_Lpi(0), 300.0);
    EXPECT_EQ(list.Set_Name_And_Group(0, nullptr, "x"), -1);
}

// A DGC name without an extension gets ".scrdgc", one ending in ".dgc" stays as it is, and a null
// name is written as "<None>".
TEST(ColourList, WritesColorInfoValues)
{
    struct Case
    {
        const char* dgc;
        const char* expected;
    } cases[] = {
        {"Std", "Cyan,Process,175,Round,15,Std.scrdgc"},
        {"Std.dgc", "Cyan,Process,175,Round,15,Std.dgc"},
        {nullptr, "Cyan,Process,175,Round,15,<None>"},
        {"<None>", "Cyan,Process,175,Round,15,<None>"},
    };
    for (const auto& c : cases) {
        ColourList list;
        list.Add_Color("Cyan", "Process");
        // The arguments run ruling, angle, dot, while the written value puts the dot before the
        // angle.
        list.Set_Screening(0, 175, 15, "Round", c.dgc);
        EXPECT_EQ(ColourList::Info_Value(*list.element(0)), c.expected);
    }
    ColourList fraction;
    fraction.Add_Color("Orange", "Designer");
    // The ruling is rounded to two decimals, 133.333333 to 133.33, and 7.5 gets no trailing zero.
    // An empty DGC name is written like a null one.
    fraction.Set_Screening(0, 133.333333, 7.5, "Ellipse", "");
    EXPECT_EQ(ColourList::Info_Value(*fraction.element(0)), "Orange,Designer,133.33,Ellipse,7.5,<None>");
}

TEST(ColourList, ReadsOlderColourKeys)
{
    ColourList list;
    ASSERT_EQ(list.Apply_Key("ColorName", "Cyan"), 0);
    // Each ColorName key appends a colour. The text after the comma is the group, without its
    // leading blank.
    ASSERT_EQ(list.Apply_Key("ColorName", "Orange, Designer"), 0);
    EXPECT_EQ(list.Get_Group(1), std::string("Designer"));
    // The older keys carry the colour in the key itself. "C" finds Cyan at index 0, and the
    // lower-case "c" below finds it too.
    list.Apply_Key("Angle C", "15");
    list.Apply_Key("lpi Orange, Designer", "150");
    list.Apply_Key("Dot c", "Round");
    list.Apply_Key("DGC C", "<None>");
    // The colour is found with or without a blank after the comma, so this key and the lpi key
    // above both reach index 1.
    list.Apply_Key("DGC Orange,Designer", "Std");
    // Without a blank after "lpi" the key names no colour, so Cyan keeps its ruling of 300.
    list.Apply_Key("lpiWithoutBlank", "99");
    EXPECT_EQ(list.Get_Angle(0), 15.0);
    EXPECT_EQ(list.Get_Lpi(1), 150.0);
    EXPECT_EQ(list.Get_Lpi(0), 300.0);
    EXPECT_EQ(list.Get_Dot(0), std::string("Round"));
    // "<None>" is held as an empty text, not as the word itself.
    EXPECT_EQ(list.Get_DGC(0), std::string(""));
    EXPECT_EQ(list.Get_DGC(1), std::string("Std"));
}

TEST(PaperRecord, ConvertsUnitsOnRequest)
{
    // Units are 0 for millimetres, 1 for centimetres and 2 for inches: 10 inches read as
    // millimetres give 10 * 25.4 = 254. Asking for unit -1 returns the value as stored, and an
    // unknown unit such as 3 returns -1.
    struct Case
    {
        double value;
        int stored;
        int wanted;
        double expected;
    } cases[] = {
        {10, 2, 0, 254}, {250, 0, 1, 25}, {25, 1, 0, 250}, {254, 0, 2, 10}, {7, 1, -1, 7}, {7, 1, 3, -1},
    };
    for (const auto& c : cases) {
        PaperRecord p;
        ASSERT_EQ(p.Set_Dimensions(c.value, c.value, c.stored), 0);
        EXPECT_NEAR(p.Get_Width(c.wanted), c.expected, 1e-9);
        EXPECT_NEAR(p.Get_Height(c.wanted), c.expected, 1e-9);
    }
    PaperRecord p;
    // A refused unit leaves the record without dimensions, and an unknown feed value leaves the
    // feed at 0.
    EXPECT_EQ(p.Set_Dimensions(1, 2, 3), -1);
    EXPECT_FALSE(p.dimensionsSet);
    p.Set_Feed(7);
    EXPECT_EQ(p.feed, 0);
    EXPECT_EQ(p.Set_Format(""), -1);
    EXPECT_EQ(p.Set_Tray(nullptr), -1);
}

// Apply_Key answers 0 for a key it takes, -1 for a known key with a refused value and 1 for a key
// that is not its own. Case does not matter, as "device height" shows.
TEST(PaperRecord, ReadsKeysAndWritesJobWithoutFormat)
{
    PaperRecord p;
    struct Case
    {
        const char* key;
        const char* value;
        int result;
    } cases[] = {
        {"Device Width", "210.5", 0},
        {"device height", "297", 0},
        {"Device Dimension Units", "CM", 0},
        {"Paper Feed", "Roll Fed", 0},
        {"Paper Selection Mode", "Paper Custom Size", 0},
        {"Paper Tray Selection", "Tray 2", 0},
        {"Paper Format", "", -1},
        {"Other", "x", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(p.Apply_Key(c.key, c.value), c.result) << c.key;
    EXPECT_EQ(p.width, 210.5);
    EXPECT_EQ(p.unit, 1);
    EXPECT_FALSE(p.Is_Sheet_Fed());
    EXPECT_TRUE(p.Is_Custom_Size());
    // An unknown unit name still counts as taken, but the unit becomes -1 and the status reads 1.
    EXPECT_EQ(p.Apply_Key("Device Dimension Units", "furlong"), 0);
    EXPECT_EQ(p.unit, -1);
    EXPECT_EQ(p.status, 1);

    RDB* db = rdb_open();
    rdb_add_topic(db, nullptr, "T", nullptr);
    EXPECT_TRUE(p.Write(db, "T"));
    // Write has its own item order, which is not the order the keys came in. The empty format was
    // refused above, so "Job" is written in its place.
    const char* expected[][2] = {{"Paper Tray Selection", "Tray 2"},
                                 {"Paper Feed", "Roll Fed"},
                                 {"Paper Selection Mode", "Paper Custom Size"},
                                 {"Paper Format", "Job"},
                                 {"Device Width", "210.5"},
                                 {"Device Height", "297"}};
    ASSERT_EQ(rdb_get_nr_items(db, "T"), 6); // no unit item for an unknown unit
    for (int i = 0; i < 6; ++i) {
        // The name is checked by position and the value by name, so both the order and the content
        // are covered.
        EXPECT_STREQ(rdb_posat_item(db, "T", i), expected[i][0]);
        char value[256];
        rdb_search_string(db, "T", expected[i][0], value, sizeof value);
        EXPECT_STREQ(value, expected[i][1]);
    }
    rdb_close(db);
}
