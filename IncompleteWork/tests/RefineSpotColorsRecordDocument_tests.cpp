#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "IncompleteWork/Serialization.h"
#include "IncompleteWork/tests/TestHelpers.h"

#include "AppServices/tests/TestSupport.h"
#include "Models/PrintingPreferences.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <sstream>

namespace {

std::string golden(const std::string& name) { return slurp(std::string(ZQ_TEST_DATA_DIR) + "/" + name); }

std::string bytesOf(const RefineSpotColorsRecordPtr& record)
{
    std::ostringstream out;
    saveObject(out, record, "RefineSpotColorsRecord");
    return out.str();
}

RefineSpotColorsRecordPtr fromBytes(const std::string& bytes)
{
    std::istringstream in(bytes);
    RefineSpotColorsRecordPtr record;
    loadObject(in, record, "RefineSpotColorsRecord");
    return record;
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

boost::shared_ptr<PrintingPreferences> preferences()
{
    auto p = boost::make_shared<PrintingPreferences>();
    p->setFromPress(true, true, true, 2, 0);
    return p;
}

// The four records of the golden files, every field away from its default.
RefineSpotColorsRecordPtr visualRecord()
{
    VariationChartSettings settings;
    settings.PatchSize = VariationChartSettings::Large;
    settings.Ink1Settings = {0, 40, 2.5, 3, 2};
    settings.Ink2Settings = {1, 55, 1, 2, 4};
    settings.Ink3Settings = {2, 0.1234567, 5, 0, 0};
    settings.NumInks = 3;
    settings.AllowDoubleStrike = true;
    settings.GridAlignment = VariationChartSettings::Veritical;
    auto entry = boost::make_shared<VisualRefineSpotColorRecord>(
        "Book A", "Warm Red", std::array<double, 3>{52.5, -3.25, 12}, std::vector<double>{10, 20}, settings,
        std::vector<double>{11, 21, 31}, 2, 5);
    auto record = boost::make_shared<VisualRefineSpotColorsRecord>("Spot & Strategy", 10, "Press Paper", "press-7", 12,
                                                                   std::vector{entry}, preferences(), 4, 1, 3);
    record->setRecordNumber(5);
    record->setCreationDate(Keywords::DateTime(2014, 3, 7, 45296));
    record->DifferenceFunction = 2;
    return record;
}

RefineSpotColorsRecordPtr automaticRecord()
{
    std::vector<boost::shared_ptr<AutomaticRefineSpotColorRecord>> entries{
        boost::make_shared<AutomaticRefineSpotColorRecord>("Book A", "Warm Red", std::array<double, 3>{50, 60, 40},
                                                           std::vector<double>{10, 20}, 3),
        boost::make_shared<AutomaticRefineSpotColorRecord>("Book B", "Blue 072", std::array<double, 3>{30, 10, -60},
                                                           std::vector<double>{}, 5),
    };
    auto record = boost::make_shared<AutomaticRefineSpotColorsRecord>("Strategy", 3, "Press Paper", "press-7", 12,
                                                                      entries, 2, preferences(), 6, "dummy", 9, 2.5,
                                                                      0.75, 1, true, true, "77");
    record->setRecordNumber(6);
    record->setCreationDate(Keywords::DateTime(2015, 2, 1, 5));
    record->CurrentSpotColorIndex = 0;
    record->SpotColorRefinementFileNames = {"0.txt", "1.txt"};
    record->IterationCgatsFileNames = {{"chart0.cgats", "chart1.cgats"}, {"chart0.cgats"}};
    return record;
}

RefineSpotColorsRecordPtr manualRecord()
{
    auto entry =
        boost::make_shared<ManualRefineSpotColorRecord>("Book A", "Warm Red", std::array<double, 3>{52.5, -3.25, 12},
                                                        std::vector<double>{10}, std::vector<double>{12.5, 1e-05});
    auto record = boost::make_shared<ManualRefineSpotColorsRecord>("Manual", 0, "Press Paper", "press-7", 12,
                                                                   std::vector{entry}, 3);
    record->setRecordNumber(7);
    record->setCreationDate(Keywords::DateTime(2016, 12, 31, 86399));
    record->PrintPreferences = preferences();
    record->PageId = 2;
    record->CurrentSpotColorIndex = 0;
    return record;
}

RefineSpotColorsRecordPtr sampleRecord()
{
    auto entry = boost::make_shared<MeasureSampleRefineSpotColorRecord>(
        "Book A", "Warm Red", std::array<double, 3>{52.5, -3.25, 12}, std::vector<double>{10},
        std::vector<double>{9, 1}, std::vector<double>{51, -3, 11.5});
    auto record = boost::make_shared<MeasureSampleRefineSpotColorsRecord>("Sample", 4, "Press Paper", "press-7", 12,
                                                                          std::vector{entry}, 1, 3, 0);
    record->setRecordNumber(8);
    record->setCreationDate(Keywords::DateTime(2016, 1, 2, 3));
    record->PrintPreferences = preferences();
    return record;
}

struct GoldenCase
{
    const char* file;
    RefineSpotColorsRecordPtr (*make)();
};

const GoldenCase kGolden[] = {
    {"refine-spot-colors-visual-full.xml", &visualRecord},
    {"refine-spot-colors-automatic-full.xml", &automaticRecord},
    {"refine-spot-colors-manual-full.xml", &manualRecord},
    {"refine-spot-colors-measure-sample-full.xml", &sampleRecord},
};

TEST(RefineSpotColorsRecordDocument, WritesTheGoldenDocumentOfEachMethod)
{
    for (const auto& c : kGolden)
        EXPECT_EQ(bytesOf(c.make()), golden(c.file)) << c.file;
}

TEST(RefineSpotColorsRecordDocument, ReadsEachGoldenDocumentIntoItsClassAndWritesItAgain)
{
    for (const auto& c : kGolden) {
        const auto record = fromBytes(golden(c.file));
        const auto made = c.make();
        EXPECT_EQ(record->type(), made->type()) << c.file;
        ASSERT_EQ(record->SpotColors.size(), made->SpotColors.size()) << c.file;
        for (std::size_t i = 0; i < made->SpotColors.size(); ++i)
            EXPECT_EQ(record->SpotColors[i]->type(), made->SpotColors[i]->type()) << c.file;
        EXPECT_TRUE(record->folder().empty());
        EXPECT_EQ(bytesOf(record), golden(c.file)) << c.file;
    }
}

TEST(RefineSpotColorsRecordDocument, ReadsEveryFieldOfTheVisualAndAutomaticRecords)
{
    const auto visual = boost::dynamic_pointer_cast<VisualRefineSpotColorsRecord>(
        fromBytes(golden("refine-spot-colors-visual-full.xml")));
    ASSERT_TRUE(visual);
    EXPECT_EQ(visual->StrategyName, "Spot & Strategy");
    EXPECT_EQ(visual->StrategyInkSet, 10);
    EXPECT_EQ(visual->PageId, 4);
    EXPECT_EQ(visual->CurrentSpotColorIndex, 1);
    EXPECT_EQ(visual->DifferenceFunction, 2);
    EXPECT_EQ(visual->CombinedPreviewPageIndex, 3);
    EXPECT_EQ(visual->PrintPreferences->rotate(), 2);
    EXPECT_TRUE(visual->isResumable());
    const auto& entry = dynamic_cast<const VisualRefineSpotColorRecord&>(*visual->SpotColors[0]);
    EXPECT_EQ(entry.SpotLabValues, (std::array<double, 3>{52.5, -3.25, 12}));
    EXPECT_EQ(entry.InitialValues, (std::vector<double>{10, 20}));
    EXPECT_EQ(entry.SelectedValues, (std::vector<double>{11, 21, 31}));
    EXPECT_EQ(entry.ChoosePreviewPageIndex, 2);
    EXPECT_EQ(entry.SelectPreviewPageIndex, 5);
    EXPECT_EQ(entry.VariationChartSettings.PatchSize, VariationChartSettings::Large);
    EXPECT_EQ(entry.VariationChartSettings.GridAlignment, VariationChartSettings::Veritical);
    EXPECT_EQ(entry.VariationChartSettings.Ink2Settings.NumStepsDown, 4);
    EXPECT_DOUBLE_EQ(entry.VariationChartSettings.Ink3Settings.StartAtPercent, 0.123457);
    EXPECT_TRUE(entry.VariationChartSettings.AllowDoubleStrike);

    const auto automatic = boost::dynamic_pointer_cast<AutomaticRefineSpotColorsRecord>(
        fromBytes(golden("refine-spot-colors-automatic-full.xml")));
    ASSERT_TRUE(automatic);
    EXPECT_EQ(automatic->SpectroName, "dummy");
    EXPECT_EQ(automatic->NumPatchesPerInk, 9);
    EXPECT_DOUBLE_EQ(automatic->OutOfGamutDeltaE, 2.5);
    EXPECT_DOUBLE_EQ(automatic->OnTargetDeltaE, 0.75);
    EXPECT_EQ(automatic->MeasurementCondtion, 1);
    EXPECT_TRUE(automatic->UseInlineSpectro);
    EXPECT_TRUE(automatic->UseDummyMeasurementsForInline);
    EXPECT_EQ(automatic->InlineSessionId, "77");
    EXPECT_EQ(automatic->SpotColorRefinementFileNames, (std::vector<std::string>{"0.txt", "1.txt"}));
    EXPECT_EQ(automatic->IterationCgatsFileNames.size(), 2u);
    EXPECT_EQ(dynamic_cast<const AutomaticRefineSpotColorRecord&>(*automatic->SpotColors[1]).Flags, 5);
}

// An automatic task keeps its charts' identities; one without them reads
// and writes as before.
TEST(RefineSpotColorsRecordDocument, AnAutomaticTaskKeepsTheChartIdentityOfEachIteration)
{
    auto record = boost::dynamic_pointer_cast<AutomaticRefineSpotColorsRecord>(automaticRecord());
    ASSERT_TRUE(record);
    record->IterationChartIds = {"18f-2a-77-0", "18f-2a-77-1"};
    const std::string bytes = bytesOf(record);
    EXPECT_NE(bytes.find("IterationChartIds"), std::string::npos);
    const auto back = boost::dynamic_pointer_cast<AutomaticRefineSpotColorsRecord>(fromBytes(bytes));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->IterationChartIds, record->IterationChartIds);
    EXPECT_EQ(bytesOf(automaticRecord()).find("IterationChartIds"), std::string::npos);
}

// A visual task left before its variations chart went to the press says
// so; one left after it, and one written before this was kept, read as
// printed and write as before.
TEST(RefineSpotColorsRecordDocument, AVisualTaskKeepsWhetherItsChartWasPrinted)
{
    auto record = boost::dynamic_pointer_cast<VisualRefineSpotColorsRecord>(visualRecord());
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->VariationsPrinted);
    EXPECT_EQ(bytesOf(record).find("VariationsPrinted"), std::string::npos);
    record->VariationsPrinted = false;
    const std::string bytes = bytesOf(record);
    EXPECT_NE(bytes.find("<VariationsPrinted>0</VariationsPrinted>"), std::string::npos);
    const auto back = boost::dynamic_pointer_cast<VisualRefineSpotColorsRecord>(fromBytes(bytes));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->VariationsPrinted);
    const auto old = boost::dynamic_pointer_cast<VisualRefineSpotColorsRecord>(
        fromBytes(golden("refine-spot-colors-visual-full.xml")));
    ASSERT_TRUE(old);
    EXPECT_TRUE(old->VariationsPrinted);
}

// A task quit in a later cycle keeps its cycle and the run's spot colours
// outside that cycle with their values; a first-cycle task, and one written
// before either was kept, reads and writes as before.
TEST(RefineSpotColorsRecordDocument, ATaskKeepsItsCycleAndTheSpotColoursOutsideIt)
{
    for (const auto& c : kGolden) {
        SCOPED_TRACE(c.file);
        const auto old = fromBytes(golden(c.file));
        EXPECT_EQ(old->Cycle, 0);
        EXPECT_TRUE(old->OtherSpotColors.empty());
        const std::string first = bytesOf(c.make());
        EXPECT_EQ(first.find("<Cycle>"), std::string::npos);
        EXPECT_EQ(first.find("OtherSpotColors"), std::string::npos);

        auto record = c.make();
        record->Cycle = 1;
        // An entry of the record's own class, with other names and values.
        const auto other = fromBytes(golden(c.file))->SpotColors[0];
        other->InkBookName = "Book C";
        other->InkName = "Leaf";
        other->InitialValues = {0.625, 42};
        record->OtherSpotColors = {other};
        const std::string bytes = bytesOf(record);
        EXPECT_NE(bytes.find("<Cycle>1</Cycle>"), std::string::npos);
        const auto back = fromBytes(bytes);
        EXPECT_EQ(back->Cycle, 1);
        ASSERT_EQ(back->SpotColors.size(), record->SpotColors.size());
        ASSERT_EQ(back->OtherSpotColors.size(), 1u);
        EXPECT_EQ(back->OtherSpotColors[0]->type(), record->type());
        EXPECT_EQ(back->OtherSpotColors[0]->InkBookName, "Book C");
        EXPECT_EQ(back->OtherSpotColors[0]->InkName, "Leaf");
        EXPECT_EQ(back->OtherSpotColors[0]->InitialValues, (std::vector<double>{0.625, 42}));
        EXPECT_EQ(bytesOf(back), bytes);
    }
}

// The cycle is a count from 0; a record cannot name one before the first,
// nor one past the bound that keeps the later cycles' numbers in an int.
TEST(RefineSpotColorsRecordDocument, RefusesACycleOutsideItsRange)
{
    auto record = manualRecord();
    record->Cycle = 7;
    const std::string bytes = bytesOf(record);
    // clang-format off
    const struct { const char* cycle; const char* message; int read; } cases[] = {
        {"-1",      "Wrong refining cycle: -1",      0},
        {"0",       "",                              0},
        {"1000000", "",                              1000000},
        {"1000001", "Wrong refining cycle: 1000001", 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        const std::string document = replaced(bytes, "<Cycle>7</Cycle>", std::string("<Cycle>") + c.cycle + "</Cycle>");
        if (*c.message) {
            EXPECT_EQ(messageOf([&] { fromBytes(document); }), c.message) << c.cycle;
        } else {
            EXPECT_EQ(fromBytes(document)->Cycle, c.read) << c.cycle;
        }
    }
}

TEST(RefineSpotColorsRecordDocument, ReadsALegacyRecordWithOldFormsAndEncodedNames)
{
    const auto record = boost::dynamic_pointer_cast<AutomaticRefineSpotColorsRecord>(
        fromBytes(golden("refine-spot-colors-legacy.xml")));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->versionNumber(), 0);
    EXPECT_FALSE(record->isResumable());
    EXPECT_EQ(record->PageId, 2) << "an old automatic task resumes at its second page";
    EXPECT_EQ(record->StrategyName, "Spot/Strategy");
    EXPECT_EQ(record->ProfileName, "Paper:1");
    EXPECT_EQ(record->MeasurementCondtion, -1);
    EXPECT_EQ(record->DifferenceFunction, 0);
    EXPECT_DOUBLE_EQ(record->OnTargetDeltaE, 0.0);
    EXPECT_TRUE(record->IterationCgatsFileNames.empty());
    ASSERT_TRUE(record->PrintPreferences);
    EXPECT_FALSE(record->PrintPreferences->mirror());
    ASSERT_EQ(record->SpotColors.size(), 1u);
    const auto& entry = *record->SpotColors[0];
    EXPECT_EQ(entry.InkBookName, "Book*");
    EXPECT_EQ(entry.InkName, "Red?");
    EXPECT_EQ(entry.SpotLabValues, (std::array<double, 3>{52.5, -3.25, 12}));
    EXPECT_EQ(entry.InitialValues, (std::vector<double>{10, 20}));
    EXPECT_EQ(dynamic_cast<const AutomaticRefineSpotColorRecord&>(entry).Flags, 0);

    // A visual record of the same age resumes at its first page; a current
    // record keeps its names as they are.
    std::string visual = golden("refine-spot-colors-visual-full.xml");
    visual = replaced(visual, "    <VersionNumber>3</VersionNumber>\n", "");
    visual = replaced(visual, "Book A", "Book%20A");
    const auto old = fromBytes(visual);
    EXPECT_EQ(old->PageId, 1);
    EXPECT_EQ(old->SpotColors[0]->InkBookName, "Book A");
    const auto current = fromBytes(replaced(golden("refine-spot-colors-visual-full.xml"), "Book A", "Book%20A"));
    EXPECT_EQ(current->SpotColors[0]->InkBookName, "Book%20A");
    EXPECT_EQ(current->PageId, 4);
}

TEST(RefineSpotColorsRecordDocument, WritesALegacyRecordSoThatReadingItAgainGivesTheSameNames)
{
    const std::string legacy = replaced(golden("refine-spot-colors-legacy.xml"), "Spot%2FStrategy", "Spot%2541%01%FF");
    const auto first = fromBytes(legacy);
    EXPECT_EQ(first->StrategyName, "Spot%41\x01\xFF");
    const std::string bytes = bytesOf(first);
    EXPECT_NE(bytes.find("<StrategyName>Spot%2541%01%FF</StrategyName>"), std::string::npos);
    EXPECT_NE(bytes.find("<InkBookName>Book%2A</InkBookName>"), std::string::npos);
    const auto second = fromBytes(bytes);
    EXPECT_EQ(second->StrategyName, first->StrategyName);
    EXPECT_EQ(second->SpotColors[0]->InkName, "Red?");
    EXPECT_EQ(bytesOf(second), bytes);
}

TEST(RefineSpotColorsRecordDocument, LeavesOutEmptyOptionalListsAndGivesDefaultPreferences)
{
    auto manual = manualRecord();
    manual->PrintPreferences.reset();
    EXPECT_EQ(bytesOf(manual).find("PrintPreferences"), std::string::npos);
    const auto back = fromBytes(bytesOf(manual));
    ASSERT_TRUE(back->PrintPreferences);
    EXPECT_FALSE(back->PrintPreferences->mirror());
    EXPECT_EQ(back->PrintPreferences->rotate(), 0);

    auto sample = sampleRecord();
    auto& entry = dynamic_cast<MeasureSampleRefineSpotColorRecord&>(*sample->SpotColors[0]);
    entry.AdjustedValues.clear();
    entry.MeasuredLabValues.clear();
    const std::string bytes = bytesOf(sample);
    EXPECT_EQ(bytes.find("MeasuredLabValues"), std::string::npos);
    EXPECT_EQ(bytes.find("AdjustedValues"), std::string::npos);
    entry.MeasuredLabValues = {1, 2};
    EXPECT_EQ(messageOf([&] { bytesOf(sample); }), "Wrong number of Lab values");

    auto visual = visualRecord();
    dynamic_cast<VisualRefineSpotColorRecord&>(*visual->SpotColors[0]).SelectedValues.clear();
    EXPECT_EQ(bytesOf(visual).find("SelectedValues"), std::string::npos);
    EXPECT_TRUE(dynamic_cast<const VisualRefineSpotColorRecord&>(*fromBytes(bytesOf(visual))->SpotColors[0])
                    .SelectedValues.empty());
}

TEST(RefineSpotColorsRecordDocument, RefusesFaultyDocuments)
{
    const std::string visual = golden("refine-spot-colors-visual-full.xml");
    const std::string automatic = golden("refine-spot-colors-automatic-full.xml");
    // clang-format off
    const struct { std::string document; const char* message; } cases[] = {
        {replaced(visual, "<GridAlignment>Veritical<", "<GridAlignment>veritical<"),
         "Unrecognised VariationChartSettings::GridAlignment"},
        {replaced(visual, "<GridAlignment>Veritical<", "<GridAlignment>Vertical<"),
         "Unrecognised VariationChartSettings::GridAlignment"},
        {replaced(visual, "<PatchSize>Large<", "<PatchSize>large<"), "Unrecognised VariationChartSettings::PatchSize"},
        {replaced(visual, "<Type>VisualRefineSpotColorsRecord</Type>\n    <VersionNumber>",
                  "<Type>RefineInksRecord</Type>\n    <VersionNumber>"),
         "Unrecognised RefineSpotColorsRecord type"},
        {replaced(automatic, "<Type>AutomaticRefineSpotColorsRecord</Type>\n        <InkBookName>Book A",
                  "<Type>IncompleteProfileRecord</Type>\n        <InkBookName>Book A"),
         "Unrecognised RefineSpotColorRecord type"},
        {replaced(automatic, "<Type>AutomaticRefineSpotColorsRecord</Type>\n        <InkBookName>Book A",
                  "<Type>Automatic</Type>\n        <InkBookName>Book A"),
         "Unrecognised IncompleteWorkRecord::Type string: Automatic"},
        {replaced(automatic, "<InitialValues>[2] 10 20<", "<InitialValues>2 10 20<"), "Expected open bracket"},
        {replaced(automatic, "<Item>1.txt</Item>", "<Item>../1.txt</Item>"), "Unsafe file name in record: ../1.txt"},
        {replaced(automatic, "<ProfileName>Press Paper</ProfileName>", ""), "expected one ProfileName got 0"},
        {replaced(visual, "<RefineSpotColorsRecord>", "<RefineSpotColorsRecordPtr>"), ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        const std::string message = messageOf([&] { fromBytes(c.document); });
        if (*c.message)
            EXPECT_EQ(message, c.message);
        else
            EXPECT_NE(message, "(no exception)");
    }
}

TEST(RefineSpotColorsRecordDocument, ChecksItsOwnVersionAgainstTheFile)
{
    const std::string visual = golden("refine-spot-colors-visual-full.xml");
    const std::string ownEntry =
        "<first>RefineSpotColorsRecordPtr</first>\n      <second>\n        <Version>5</Version>\n"
        "        <VersionOfOldestReader>1</VersionOfOldestReader>";
    auto withVersion = [&](int version, int oldest) {
        return replaced(visual, ownEntry,
                        "<first>RefineSpotColorsRecordPtr</first>\n      <second>\n        <Version>"
                            + std::to_string(version) + "</Version>\n        <VersionOfOldestReader>"
                            + std::to_string(oldest) + "</VersionOfOldestReader>");
    };
    EXPECT_THROW(fromBytes(withVersion(0, 0)), Serialization::VersionException);
    EXPECT_THROW(fromBytes(withVersion(9, 6)), Serialization::VersionException);
    EXPECT_NO_THROW(fromBytes(withVersion(9, 5)));
}

TEST(RefineSpotColorsRecordDocument, RefusesToWriteValuesWithoutAName)
{
    auto visual = visualRecord();
    auto& settings = dynamic_cast<VisualRefineSpotColorRecord&>(*visual->SpotColors[0]).VariationChartSettings;
    settings.PatchSize = 3;
    EXPECT_EQ(messageOf([&] { bytesOf(visual); }), "Unrecognised VariationChartSettings::PatchSize");
    settings.PatchSize = 0;
    settings.GridAlignment = 2;
    EXPECT_EQ(messageOf([&] { bytesOf(visual); }), "Unrecognised VariationChartSettings::GridAlignment");
}

TEST(RefineSpotColorsRecordDocument, RefusesToWriteASideFileOutsideTheRecordFolder)
{
    // A side file is a plain name in the record's own folder; "" marks a
    // gap.
    const struct
    {
        std::vector<std::string> refinements;
        std::vector<std::vector<std::string>> charts;
        const char* message;
    } names[] = {
        {{"0.txt", "../1.txt"}, {}, "Unsafe file name in record: ../1.txt"},
        {{"/tmp/0.txt"}, {}, "Unsafe file name in record: /tmp/0.txt"},
        {{".."}, {}, "Unsafe file name in record: .."},
        {{"0.txt"}, {{"chart0.cgats"}, {"sub\\chart1.cgats"}}, "Unsafe file name in record: sub\\chart1.cgats"},
        {{"0.txt", ""}, {{"chart0.cgats", ""}}, "(no exception)"},
        {{"..0.txt"}, {{".chart"}}, "(no exception)"},
    };
    for (const auto& c : names) {
        const auto automatic = boost::dynamic_pointer_cast<AutomaticRefineSpotColorsRecord>(automaticRecord());
        automatic->SpotColorRefinementFileNames = c.refinements;
        automatic->IterationCgatsFileNames = c.charts;
        EXPECT_EQ(messageOf([&] { bytesOf(automatic); }), c.message) << c.message;
    }
}

class RefineSpotColorsRecordDocumentFiles : public ::testing::Test
{
protected:
    TempFolder temp;
};

TEST_F(RefineSpotColorsRecordDocumentFiles, SavesAndLoadsThroughAFile)
{
    const std::string path = (temp.path / "record.xml").string();
    saveRefineSpotColorsRecord(path, automaticRecord());
    EXPECT_EQ(slurp(path), golden("refine-spot-colors-automatic-full.xml"));
    EXPECT_EQ(loadRefineSpotColorsRecord(path)->type(), 1);
    EXPECT_EQ(messageOf([&] { loadRefineSpotColorsRecord((temp.path / "none.xml").string()); }),
              "Could not open file for read");
    EXPECT_THROW(saveRefineSpotColorsRecord("/dev/full", automaticRecord()), std::runtime_error);
}

} // namespace
