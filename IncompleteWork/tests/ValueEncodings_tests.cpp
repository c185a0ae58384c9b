/*
 * Pins the text forms in which values are stored, and the messages given when a text cannot be
 * read. Plain conversions are checked directly through toText, fromText and the Lab and number
 * list functions. Values that need elements are written as children of a MemoryElement and read
 * back from the same object, so names, order and content can be checked without any XML. messageOf
 * turns a throw into its message, and a failure that does not happen shows up as "(no exception)".
 */
#include "IncompleteWork/IncompleteWorkRecord.h"
#include "IncompleteWork/ValueEncodings.h"
#include "IncompleteWork/tests/MemoryElement.h"
#include "IncompleteWork/tests/TestHelpers.h"

#include "Models/PrintingPreferences.h"
#include "Models/InkModel.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using namespace Serialization;

namespace {

// Six significant digits are kept, so storing can lose precision: 1234567 becomes "1.23457e+06",
// which reads back as 1234570. Tests that write and read doubles therefore use short values.
TEST(ValueEncodings, WritesNumbersInTheClassicShortForm)
{
    // clang-format off
    const struct { double value; const char* text; } doubles[] = {
        {0.1234567, "0.123457"}, {100.0, "100"}, {1e-05, "1e-05"}, {-3.25, "-3.25"}, {1234567.0, "1.23457e+06"},
    };
    // clang-format on
    for (const auto& c : doubles)
        EXPECT_EQ(toText(c.value), c.text);
    EXPECT_EQ(toText(-12), "-12");
    // Truth values are stored as digits, the only two forms that the reading test below accepts;
    // "true" is refused there.
    EXPECT_EQ(toText(true), "1");
    EXPECT_EQ(toText(false), "0");
}

TEST(ValueEncodings, RefusesToStoreNumbersItCouldNotReadBack)
{
    EXPECT_THROW(toText(std::numeric_limits<double>::quiet_NaN()), Serialization::Exception);
    EXPECT_THROW(toText(std::numeric_limits<double>::infinity()), Serialization::Exception);
}

TEST(ValueEncodings, ReadsNumbersFromTheStartOfTheText)
{
    // Reading skips leading blanks and stops at the first character that does not belong to the
    // number, so trailing text is no error. A text fails when no number starts it or when the
    // number does not fit, as 99999999999 does not fit a 32-bit int.
    EXPECT_EQ(fromText<int>("12abc"), 12);
    EXPECT_EQ(fromText<int>(" 7"), 7);
    EXPECT_EQ(fromText<int>("-3"), -3);
    EXPECT_DOUBLE_EQ(fromText<double>("1e-05"), 1e-05);
    EXPECT_TRUE(fromText<bool>("1"));
    EXPECT_FALSE(fromText<bool>("0"));
    // clang-format off
    const struct { const char* text; const char* kind; } bad[] = {
        {"", "int"}, {"abc", "int"}, {"99999999999", "int"}, {"2", "bool"}, {"true", "bool"}, {"", "bool"},
        {"x", "double"},
    };
    // clang-format on
    for (const auto& c : bad) {
        // Made a std::string so that == compares the characters; on two const char pointers it
        // would compare addresses.
        const std::string kind = c.kind;
        const std::string message = messageOf([&] {
            if (kind == "int")
                fromText<int>(c.text);
            else if (kind == "bool")
                fromText<bool>(c.text);
            else
                fromText<double>(c.text);
        });
        EXPECT_EQ(message, std::string("Cant convert string to type : ") + c.text) << kind;
    }
}

TEST(ValueEncodings, ReadsEnumerationsInExactAndWordForm)
{
    MemoryElement e;
    // The exact form compares the whole text, so the one blank at the end makes it fail. The word
    // form skips the blanks around "Before" and finds value 1.
    writeValue(e, "Exact", std::string("Before "));
    writeValue(e, "Word", std::string("  Before  "));
    writeValue(e, "Empty", std::string(""));
    EXPECT_EQ(readEnumWord(e, "Word", beforeAfterChoiceNames()), 1);
    EXPECT_EQ(messageOf([&] { readEnumExact(e, "Exact", beforeAfterChoiceNames()); }),
              "Unrecognised BeforeAfterChoice string: Before ");
    // A text without any word is a failure too, not a default choice; the message then ends after
    // the colon.
    EXPECT_EQ(messageOf([&] { readEnumWord(e, "Empty", beforeAfterChoiceNames()); }),
              "Unrecognised BeforeAfterChoice string: ");
}

TEST(ValueEncodings, ConvertsLabTriplesInBothForms)
{
    // The flag chooses the form: true gives the bare triple, false puts the number of values in
    // front.
    EXPECT_EQ(labToText({52.5, -3.25, 12}, true), "52.5 -3.25 12");
    EXPECT_EQ(labToText({52.5, -3.25, 12}, false), "3 52.5 -3.25 12");
    const Lab expected{52.5, -3.25, 12};
    EXPECT_EQ(labFromText("52.5 -3.25 12", true), expected);
    EXPECT_EQ(labFromText("3 52.5 -3.25 12", false), expected);
    // The text agrees with itself, two values after a count of 2, and is still refused because a
    // Lab colour takes exactly three.
    EXPECT_EQ(messageOf([] { labFromText("2 52.5 -3.25", false); }), "Wrong number of Lab values");
}

TEST(ValueEncodings, ConvertsNumberListsInBothForms)
{
    // Here the flag chooses between a count in brackets and a bare count. An empty list keeps its
    // count, so it is stored as "[0]" and not as an empty text.
    EXPECT_EQ(numberListToText({0.1, 0.2, 0.3}, true), "[3] 0.1 0.2 0.3");
    EXPECT_EQ(numberListToText({}, true), "[0]");
    EXPECT_EQ(numberListToText({0.1, 0.2, 0.3}, false), "3 0.1 0.2 0.3");
    const std::vector<double> three{1, 2, 3};
    EXPECT_EQ(numberListFromText("[ 3 ] 1 2 3", true), three);
    EXPECT_EQ(numberListFromText("3 1 2 3", false), three);
    // Values missing at the end are filled with zeros: the count 2 with only "5" gives 5 and 0.
    // This leniency has a limit, as "[50] 1 2" below is refused.
    EXPECT_EQ(numberListFromText("[2] 5", true), (std::vector<double>{5, 0}));
    // clang-format off
    const struct { const char* text; const char* message; } bad[] = {
        {"3 1 2 3", "Expected open bracket"}, {"[x]", "Expected digit"}, {"[3 1 2 3", "Expected close bracket"},
        {"[4000000000] 1", "Too many values"}, {"[99999999999999999999]", "Too many values"},
        {"[50] 1 2", "Too many values"},
    };
    // clang-format on
    for (const auto& c : bad)
        EXPECT_EQ(messageOf([&] { numberListFromText(c.text, true); }), c.message) << c.text;
    // The form without brackets limits its count as well. At eight bytes each, four billion
    // doubles would need 32 GB.
    EXPECT_EQ(messageOf([] { numberListFromText("4000000000 1", false); }), "Too many values");
}

TEST(ValueEncodings, WritesTheRecordBaseInItsOrder)
{
    MemoryElement e;
    writeRecordBase(e, {3, Keywords::DateTime(2015, 2, 1, 5), IncompleteWorkRecord::RefineInksRecord, 0});
    // Comparing the whole list checks the order of the elements along with their names.
    EXPECT_EQ(e.childNames(), (std::vector<std::string>{"RecordNumber", "CreationDate", "Type", "VersionNumber"}));
    EXPECT_EQ(uniqueChild(e, "CreationDate")->value(), "2015 02 01 5");
    EXPECT_EQ(uniqueChild(e, "Type")->value(), "RefineInksRecord");
    ReadContext context;
    const RecordBaseValues back = readRecordBase(e, context);
    EXPECT_EQ(back.recordNumber, 3);
    // The type is stored by name and comes back as its number, so renaming an enumerator's text
    // would break stored records while the number stayed the same.
    EXPECT_EQ(back.type, 6);
    EXPECT_EQ(back.creationDate.toStorageString(), "2015 02 01 5");
}

TEST(ValueEncodings, ReadsTheRecordBaseWithItsOptionalAndFaultyForms)
{
    MemoryElement e;
    writeValue(e, "RecordNumber", 1);
    writeValue(e, "CreationDate", std::string());
    writeValue(e, "Type", std::string("Unknown"));
    ReadContext context;
    RecordBaseValues base = readRecordBase(e, context);
    // VersionNumber has not been written yet, and its absence reads as 0. An empty date likewise
    // reads as a null date, and the stored word "Unknown" as type 10.
    EXPECT_EQ(base.versionNumber, 0);
    EXPECT_TRUE(base.creationDate.isNull());
    EXPECT_EQ(base.type, 10);
    writeValue(e, "VersionNumber", 1);
    // A second write adds another element instead of replacing the first. The element may be
    // absent, but it may not occur twice.
    writeValue(e, "VersionNumber", 2);
    EXPECT_EQ(messageOf([&] { readRecordBase(e, context); }), "expected one VersionNumber got 2");

    MemoryElement blank;
    writeValue(blank, "RecordNumber", 1);
    writeValue(blank, "CreationDate", std::string());
    // The blank at the end is deliberate: record types are compared exactly, so it is not trimmed
    // away.
    writeValue(blank, "Type", std::string("RefineInksRecord "));
    EXPECT_EQ(messageOf([&] { readRecordBase(blank, context); }),
              "Unrecognised IncompleteWorkRecord::Type string: RefineInksRecord ");
}

TEST(ValueEncodings, KeepsListsOfListsInOrder)
{
    MemoryElement e;
    // Covers the cases that could get lost: an empty text inside a list, and an empty list between
    // two filled ones.
    const std::vector<std::vector<std::string>> lists{{"a", ""}, {}, {"c"}};
    writeTextListList(e, "L", lists);
    writeTextList(e, "Empty", {});
    EXPECT_EQ(readTextListList(e, "L"), lists);
    EXPECT_TRUE(readTextList(e, "Empty").empty());
}

TEST(ValueEncodings, ReadsUnsignedCountsWithoutASign)
{
    // Above the largest 32-bit int, 2147483647, but within the unsigned range.
    EXPECT_EQ(fromText<unsigned>("4000000000"), 4000000000u);
    EXPECT_EQ(fromText<unsigned>(" 7x"), 7u);
    // Standard stream reading would accept "-1" for an unsigned and wrap it to 4294967295, so a
    // sign has to be refused separately, also behind a blank.
    for (const char* bad : {"-1", " -2", "", "x"})
        EXPECT_EQ(messageOf([&] { fromText<unsigned>(bad); }), std::string("Cant convert string to type : ") + bad);
}

TEST(ValueEncodings, KeepsDigitalPressPreferencesInTheirFourElements)
{
    TypeToVersion registry;
    registerDigitalPressPreferencesModel(registry);
    const VersionInfo info = registry.info(typeid(PrintingPreferences));
    EXPECT_EQ(info.name, "DigitalPressPreferencesModel");
    EXPECT_EQ(info.version, 1);
    EXPECT_EQ(info.versionOfOldestReader, 1);

    PrintingPreferences preferences;
    // The 9 has no element among the four written, so it must not come back: mode() is 0 after
    // reading.
    preferences.setFromPress(true, false, true, 3, 9);
    MemoryElement e;
    writeDigitalPressPreferences(e, preferences);
    EXPECT_EQ(e.childNames(), (std::vector<std::string>{"Mirror", "Rotate", "MagentaOne", "WhiteUnderprint"}));
    EXPECT_EQ(uniqueChild(e, "Rotate")->value(), "3");
    const auto back = readDigitalPressPreferences(e, ReadContext());
    EXPECT_TRUE(back->mirror());
    EXPECT_FALSE(back->magentaOne());
    EXPECT_TRUE(back->whiteUnderprint());
    EXPECT_EQ(back->rotate(), 3);
    // Only the four values are stored; the rest stays at its default.
    EXPECT_EQ(back->mode(), 0);

    MemoryElement missing;
    writeValue(missing, "Mirror", true);
    // Three of the four elements are missing, and the message names the first of them in the order
    // of writing.
    EXPECT_EQ(messageOf([&] { readDigitalPressPreferences(missing, ReadContext()); }), "expected one Rotate got 0");
}

TEST(ValueEncodings, KeepsInkReferencesByBookAndName)
{
    TypeToVersion registry;
    registerInkModelPtr(registry);
    EXPECT_EQ(registry.info(typeid(boost::shared_ptr<InkModel>)).name, "InkModelPtr");

    // The book does not exist, so this ink is one that the library cannot supply.
    const InkModelPtr ink = findOrCreateInkModel("No Such Book", "Ink 7", false);
    MemoryElement e;
    writeInkModelReference(e, *ink);
    EXPECT_EQ(e.childNames(), (std::vector<std::string>{"BookName", "InkName"}));
    EXPECT_EQ(uniqueChild(e, "BookName")->value(), "No Such Book");
    const auto back = readInkModelReference(e, ReadContext());
    // Ends the test on null, because the lines after it dereference the pointer.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->bookName(), "No Such Book");
    EXPECT_EQ(back->inkName(), "Ink 7");
    // An ink that cannot be found comes back marked as missing and keeps both names, so the
    // reference survives another save.
    EXPECT_TRUE(back->isMissing());
}

} // namespace
