/*
 * Checks the enumeration name tables against names and numbers spelled out here by hand. Each
 * table is wrapped in a TableCase that hides its enum type, so one loop can run the same checks on
 * tables of different enums. The first test converts the listed entries both ways and compares
 * their order, the second feeds each table a text it must refuse, and the third asks four tables
 * for the name of a value they do not have. The first two share the list from allTables, and the
 * second also relies on its order.
 */
#include "IncompleteWork/EnumNameTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

struct TableCase
{
    // Points into the table's own type name and is not a copy, so the table must outlive the case.
    const char* typeName;
    std::function<std::string(int)> nameOf;
    std::function<int(const std::string&)> valueOf;
    std::function<std::vector<int>()> values;
    // The expected entries, in the order values() must return them.
    std::vector<std::pair<int, const char*>> entries;
};

// The lambdas cast between int and Enum and hold the table by reference. Pass only tables that
// live on after this call, not temporaries.
template <class Enum>
TableCase tableCase(const EnumNameTable<Enum>& table, std::vector<std::pair<int, const char*>> entries)
{
    return {table.typeName().c_str(), [&table](int v) { return table.nameOf(static_cast<Enum>(v)); },
            [&table](const std::string& n) { return static_cast<int>(table.valueOf(n)); },
            [&table] {
                std::vector<int> out;
                for (Enum v : table.values())
                    out.push_back(static_cast<int>(v));
                return out;
            },
            std::move(entries)};
}

// Entries stand in table order, not by number: "Existing" (2) comes last in its table, and
// "Unknown" (10) first among the record types. A new table added here also needs a line at the
// same position in the types list of the next test.
std::vector<TableCase> allTables()
{
    // clang-format off
    return {
        tableCase(sectionIdNames(), {{0, "CMYK"}, {1, "Red"}, {2, "Orange"}, {3, "Green"}, {4, "Blue"}, {5, "Violet"},
                                     {6, "NrSectionIDs"}}),
        tableCase(octavaneDesiredCurveTypeNames(), {{0, "Unknown"}, {1, "G7"}, {3, "LinearDeP"}, {4, "None"},
                                                    {2, "Existing"}}),
        tableCase(inkSetNames(), {{-1, "Unknown"}, {0, "CMYK"}, {1, "CMY"}, {2, "CMYKR"}, {3, "CMYKO"}, {4, "CMYKG"},
                                  {5, "CMYKB"}, {6, "CMYKV"}, {7, "CMYKRG"}, {8, "CMYKRB"}, {9, "CMYKRV"},
                                  {10, "CMYKOG"}, {11, "CMYKOB"}, {12, "CMYKOV"}, {13, "CMYKGB"}, {14, "CMYKGV"},
                                  {15, "CMYKRGB"}, {16, "CMYKRGV"}, {17, "CMYKOGB"}, {18, "CMYKOGV"},
                                  {19, "HexaChrome"}, {20, "Meridane"}, {21, "MeridanePlus"}, {22, "UserDefined"},
                                  {23, "MonoChrome"}, {24, "DuoTone"}, {25, "NrInkSets"}}),
        tableCase(inkSetInkNames(), {{-1, "Unknown"}, {0, "Cyan"}, {1, "Magenta"}, {2, "Yellow"}, {3, "Black"},
                                     {4, "Red"}, {5, "Orange"}, {6, "Green"}, {7, "Blue"}, {8, "Violet"},
                                     {9, "NrInks"}}),
        tableCase(incompleteWorkRecordTypeNames(), {{10, "Unknown"}, {0, "VisualRefineSpotColorsRecord"},
                                                    {1, "AutomaticRefineSpotColorsRecord"},
                                                    {2, "ManualRefineSpotColorsRecord"},
                                                    {3, "MeasureSampleRefineSpotColorsRecord"},
                                                    {4, "IncompleteProfileRecord"}, {6, "RefineInksRecord"},
                                                    {5, "InlineMeasurementSessionRecord"},
                                                    {7, "OctavaneProfileSectionRecord"},
                                                    {8, "OctavaneProfileRecord"}}),
        tableCase(differenceFunctionNames(), {{0, "CIELabDE"}, {1, "DE94"}, {2, "DE2000"}, {3, "CMC11"},
                                              {4, "CMC21"}, {5, "NrDifferenceFunctions"}}),
        tableCase(profileMeasurementsViewTypeNames(), {{0, "Profile"}, {1, "Layout"}}),
        tableCase(highLightValueNames(), {{0, "All"}, {1, "AboveAverage"}, {2, "Worst10"}, {3, "Substrate"},
                                          {4, "Primaries"}, {5, "Greys"}, {6, "Maximum"}}),
        tableCase(beforeAfterChoiceNames(), {{0, "BeforeAndAfter"}, {1, "Before"}, {2, "After"}}),
        tableCase(sectionRecordPageNames(), {{-1, "NotStarted"}, {0, "InspectAndAverage"}, {1, "Smooth"},
                                             {2, "Synchronize"}, {3, "Finished"}}),
        tableCase(toneAndGraySettingNames(), {{-1, "Unknown"}, {0, "Tone"}, {1, "Both"}, {2, "Gray"}}),
    };
    // clang-format on
}

TEST(EnumNameTable, ConvertsEveryEntryBothWaysInItsListOrder)
{
    for (const auto& table : allTables()) {
        std::vector<int> order;
        for (const auto& [value, name] : table.entries) {
            EXPECT_EQ(table.nameOf(value), name) << table.typeName;
            EXPECT_EQ(table.valueOf(name), value) << table.typeName;
            order.push_back(value);
        }
        // Comparing the whole list also catches an entry that the table has and the list above
        // lacks, which the loop over the expected entries would not notice.
        EXPECT_EQ(table.values(), order) << table.typeName;
    }
}

// The refused texts are near misses: wrong case ("cmyk"), a trailing blank ("RefineInksRecord "),
// a leading blank (" Before") and an empty text. They pin down that valueOf neither trims nor
// ignores case, so callers such as readEnumWord have to cut out the word first.
TEST(EnumNameTable, NamesTheTypeInEveryFailure)
{
    // clang-format off
    const std::vector<std::pair<const char*, const char*>> types = {
        {"SectionID", "cmyk"}, {"OctavaneDesiredCurveType", "existing"}, {"TCMS::InkSet", "Cmyk"},
        {"TCMS::InkSetInk", "cyan"}, {"IncompleteWorkRecord::Type", "RefineInksRecord "},
        {"TLabSpace::DifferenceFunction", "de2000"}, {"ProfileMeasurementsViewType", "profile"},
        {"HighLightValue", "all"}, {"BeforeAfterChoice", " Before"}, {"OctavaneProfileSectionRecord::Page", ""},
        {"ToneAndGraySetting", "gray"},
    };
    // clang-format on
    const auto tables = allTables();
    // ASSERT rather than EXPECT: the loop indexes both lists with one counter and must not run if
    // their lengths differ.
    ASSERT_EQ(tables.size(), types.size());
    for (std::size_t i = 0; i < tables.size(); ++i) {
        EXPECT_EQ(tables[i].typeName, std::string(types[i].first));
        try {
            tables[i].valueOf(types[i].second);
            // Reached only when valueOf accepted the text.
            ADD_FAILURE() << types[i].first;
        } catch (const std::runtime_error& e) {
            // The whole message is compared, for example "Unrecognised SectionID string: cmyk".
            EXPECT_EQ(std::string(e.what()),
                      std::string("Unrecognised ") + types[i].first + " string: " + types[i].second);
        }
    }
}

// The values lie just outside the tables or in a gap: 9 falls between the record types 8 and 10,
// so a plain range check would let it through, while 4, 26 and -1 are one step past an end. The
// message ends with the type name and leaves the number out.
TEST(EnumNameTable, RefusesValuesWithoutANameWithoutNamingTheValue)
{
    // clang-format off
    const std::vector<std::pair<std::function<std::string()>, const char*>> cases = {
        {[] { return incompleteWorkRecordTypeNames().nameOf(static_cast<IncompleteWorkRecordType>(9)); },
         "Unrecognised IncompleteWorkRecord::Type"},
        {[] { return sectionRecordPageNames().nameOf(static_cast<SectionRecordPage>(4)); },
         "Unrecognised OctavaneProfileSectionRecord::Page"},
        {[] { return inkSetNames().nameOf(static_cast<TCMS::InkSet>(26)); }, "Unrecognised TCMS::InkSet"},
        {[] { return sectionIdNames().nameOf(static_cast<SectionID>(-1)); }, "Unrecognised SectionID"},
    };
    // clang-format on
    for (const auto& [call, message] : cases) {
        try {
            call();
            ADD_FAILURE() << message;
        } catch (const std::runtime_error& e) {
            // STREQ compares the characters; EXPECT_EQ on two C strings would compare their
            // addresses.
            EXPECT_STREQ(e.what(), message);
        }
    }
}

} // namespace
