/*
 * Pins down the stored form of a RefineInksRecord and the loading of the files beside it. One
 * fully filled record is the common reference: it is written and compared byte for byte with
 * golden documents, read back and compared field by field, or changed in one place to provoke one
 * particular refusal. The string helpers work on streams and need no folder, while the
 * RefineInksRecordFiles fixture adds a temporary folder for saving, loading, tint refinements and
 * charts. Tests on side files must set the record's folder first, as the record holds only names
 * relative to it. The last test checks which colour objects a record counts as its own.
 */
#include "IncompleteWork/RefineInksRecord.h"
#include "IncompleteWork/Serialization.h"
#include "IncompleteWork/tests/TestHelpers.h"

#include "AppServices/tests/TestSupport.h"
#include "Imported/HueCoreShared/TintRefinement.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Models/DevicePreferencesModel.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// The expected documents are files in the test data folder, so a deliberate change of the stored
// format means changing them as well.
std::string golden(const char* name) { return slurp(std::string(ZQ_TEST_DATA_DIR) + "/" + name); }

// Every field away from its default.
RefineInksRecordPtr fullRecord()
{
    auto record = boost::make_shared<RefineInksRecord>(4, 0, Keywords::DateTime(2014, 3, 7, 45296));
    record->StrategyName = "Gr\xC3\xBCne Strategie";
    // The ampersand and the angle brackets have to be escaped in XML, so a writer or reader that
    // forgets this fails on the full record.
    record->OriginalStrategyName = "Original & <base>";
    record->StrategyInkSet = 3;
    record->ProfileName = "Proof Paper";
    record->ProoferName = "Proofer One";
    record->StationId = 12;
    record->CmsId = 34;
    record->Inks.push_back(
        boost::make_shared<RefineInkRecord>("Book A", "Warm Red", std::array<double, 3>{52.5, -3.25, 12}, 5));
    // Values of very different size try the number format: seven decimals, a whole number and one
    // in exponent form.
    record->Inks.push_back(
        boost::make_shared<RefineInkRecord>("Book B", "Blue 072", std::array<double, 3>{0.1234567, 100, 1e-05}, 0));
    record->DifferenceFunction = 2;
    record->ProoferPreferences = boost::make_shared<ProoferPreferencesModel>(true, 3, true, 1, 0.0);
    record->PageId = 7;
    record->SpectroName = "dummy";
    record->NumPatchesPerInk = 9;
    record->FillPage = false;
    record->OutOfGamutDeltaE = 2.5;
    record->OnTargetDeltaE = 0.75;
    // An empty name marks a position without a file. It has to be kept, because the position in
    // the list is the index of the ink: dropping it would move "2.txt" to index 1.
    record->TintRefinementFileNames = {"0.txt", "", "2.txt"};
    // Three cases in one list: a complete iteration, one without charts, and one whose first chart
    // is missing while the second is there.
    record->IterationCgatsFileNames = {{"chart0.cgats", "chart1.cgats"}, {}, {"", "chart1.cgats"}};
    return record;
}

// An exception thrown while writing passes through to the caller, which the tests of refused
// records rely on.
std::string bytesOf(const RefineInksRecordPtr& record)
{
    std::ostringstream out;
    saveObject(out, record, "RefineInksRecord");
    return out.str();
}

RefineInksRecordPtr fromBytes(const std::string& bytes)
{
    std::istringstream in(bytes);
    RefineInksRecordPtr record;
    loadObject(in, record, "RefineInksRecord");
    return record;
}

// Compares stored fields one by one. The folder and IterationChartIds are not compared, so tests
// concerned with them check them separately. A failed ASSERT leaves only this helper, not the test
// that called it.
void expectSameRecord(const RefineInksRecord& a, const RefineInksRecord& b)
{
    EXPECT_EQ(a.recordNumber(), b.recordNumber());
    EXPECT_EQ(a.versionNumber(), b.versionNumber());
    EXPECT_EQ(a.creationDate().toStorageString(), b.creationDate().toStorageString());
    EXPECT_EQ(a.StrategyName, b.StrategyName);
    EXPECT_EQ(a.OriginalStrategyName, b.OriginalStrategyName);
    EXPECT_EQ(a.StrategyInkSet, b.StrategyInkSet);
    EXPECT_EQ(a.ProfileName, b.ProfileName);
    EXPECT_EQ(a.ProoferName, b.ProoferName);
    EXPECT_EQ(a.StationId, b.StationId);
    EXPECT_EQ(a.CmsId, b.CmsId);
    EXPECT_EQ(a.DifferenceFunction, b.DifferenceFunction);
    // Both must have preferences or both must lack them; otherwise the block below would follow a
    // null pointer in one of the two.
    ASSERT_EQ(bool(a.ProoferPreferences), bool(b.ProoferPreferences));
    if (a.ProoferPreferences) {
        EXPECT_EQ(a.ProoferPreferences->underprint(), b.ProoferPreferences->underprint());
        EXPECT_EQ(a.ProoferPreferences->rotation(), b.ProoferPreferences->rotation());
        EXPECT_EQ(a.ProoferPreferences->resumeCondition(), b.ProoferPreferences->resumeCondition());
        EXPECT_EQ(a.ProoferPreferences->generatePreview(), b.ProoferPreferences->generatePreview());
    }
    EXPECT_EQ(a.PageId, b.PageId);
    EXPECT_EQ(a.SpectroName, b.SpectroName);
    EXPECT_EQ(a.NumPatchesPerInk, b.NumPatchesPerInk);
    EXPECT_EQ(a.FillPage, b.FillPage);
    EXPECT_DOUBLE_EQ(a.OutOfGamutDeltaE, b.OutOfGamutDeltaE);
    EXPECT_DOUBLE_EQ(a.OnTargetDeltaE, b.OnTargetDeltaE);
    EXPECT_EQ(a.TintRefinementFileNames, b.TintRefinementFileNames);
    EXPECT_EQ(a.IterationCgatsFileNames, b.IterationCgatsFileNames);
    // Stops here when the counts differ, because the loop indexes both lists by the size of the
    // first.
    ASSERT_EQ(a.Inks.size(), b.Inks.size());
    for (std::size_t i = 0; i < a.Inks.size(); ++i) {
        EXPECT_EQ(a.Inks[i]->InkBookName, b.Inks[i]->InkBookName);
        EXPECT_EQ(a.Inks[i]->InkName, b.Inks[i]->InkName);
        // The tolerance is relative for large values and absolute for small ones: 52.5 may be off
        // by 5.25e-05, while 1e-05 may be off by 1e-06, the smallest tolerance used.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(a.Inks[i]->SpotLabValues[k], b.Inks[i]->SpotLabValues[k],
                        1e-6 * std::max(1.0, std::abs(a.Inks[i]->SpotLabValues[k])));
        EXPECT_EQ(a.Inks[i]->Flags, b.Inks[i]->Flags);
    }
}

TEST(RefineInksRecord, WritesTheGoldenDocumentOfAFullRecord)
{
    EXPECT_EQ(bytesOf(fullRecord()), golden("refine-inks-full.xml"));
}

TEST(RefineInksRecord, WritesTheGoldenDocumentOfANewRecord)
{
    auto record = boost::make_shared<RefineInksRecord>(-1, 0, Keywords::DateTime());
    // A record with nothing filled in must be writable and readable too: missing preferences come
    // back as a null pointer and the empty date as a null date.
    EXPECT_EQ(bytesOf(record), golden("refine-inks-new.xml"));
    auto back = fromBytes(golden("refine-inks-new.xml"));
    expectSameRecord(*record, *back);
    EXPECT_FALSE(back->ProoferPreferences);
    EXPECT_TRUE(back->creationDate().isNull());
}

// The charts' identities come back as written, a gap included; a record
// without them writes the document it always wrote (the golden ones).
// An earlier record, without "InkSetNumbering", named the strategy's set
// with the colour library's first numbers: "CMYKR" was its CMYKO.
TEST(RefineInksRecord, ReadsTheInkSetOfAnEarlierRecordAsTheSetItStored)
{
    std::string earlier = golden("refine-inks-full.xml");
    const std::string mark = "    <InkSetNumbering>2</InkSetNumbering>\n";
    // Without this check a changed golden file would make the erase below throw for a position
    // that was not found, instead of failing with a clear message.
    ASSERT_NE(earlier.find(mark), std::string::npos);
    earlier.erase(earlier.find(mark), mark.size());
    // The 22 is the length of "<StrategyInkSet>CMYKO<": 16 characters for the tag, 5 for the name
    // and 1 for the opening bracket of the end tag.
    earlier.replace(earlier.find("<StrategyInkSet>CMYKO<"), 22, "<StrategyInkSet>CMYKR<");
    // The same set has two spellings. With the numbering mark, CMYKO is read as 3; without it,
    // CMYKR is read as 3. The mark therefore has to be looked at before the name is turned into a
    // number.
    EXPECT_EQ(fromBytes(earlier)->StrategyInkSet, 3);
    EXPECT_EQ(fromBytes(golden("refine-inks-full.xml"))->StrategyInkSet, 3);
    EXPECT_EQ(fromBytes(golden("refine-inks-legacy.xml"))->StrategyInkSet, 0);
}

TEST(RefineInksRecord, KeepsTheChartIdentityOfEachIteration)
{
    auto record = fullRecord();
    // The middle iteration has no identity. Its empty entry must stay, or the third identity would
    // be read as that of iteration 1.
    record->IterationChartIds = {"18f-2a-77-0", "", "18f-2a-77-2"};
    const std::string bytes = bytesOf(record);
    EXPECT_NE(bytes.find("IterationChartIds"), std::string::npos);
    auto back = fromBytes(bytes);
    expectSameRecord(*record, *back);
    EXPECT_EQ(back->IterationChartIds, record->IterationChartIds);
    // The copying constructor has to carry the identities as well; expectSameRecord would not
    // notice if it lost them.
    EXPECT_EQ(RefineInksRecord(back).IterationChartIds, record->IterationChartIds);
    EXPECT_TRUE(fromBytes(golden("refine-inks-full.xml"))->IterationChartIds.empty());
    // The element is left out when there are no identities, which keeps the golden document valid
    // for such records.
    EXPECT_EQ(bytesOf(fullRecord()).find("IterationChartIds"), std::string::npos);
}

TEST(RefineInksRecord, ReadsBackEveryFieldOfAFullRecord)
{
    auto record = fullRecord();
    auto back = fromBytes(golden("refine-inks-full.xml"));
    expectSameRecord(*record, *back);
    // The folder is not part of the document. A record read from a stream has none until someone
    // sets it.
    EXPECT_TRUE(back->folder().empty());
    // Reading and writing again gives the same bytes, so nothing is lost or reformatted on the
    // way.
    EXPECT_EQ(bytesOf(back), golden("refine-inks-full.xml"));
}

TEST(RefineInksRecord, ReadsAnOldRecordWithItsDefaultsAndCodePage)
{
    // The older document comes back with a station of -1, FillPage switched on and version 0, so
    // it still counts as resumable. Its strategy name arrives as UTF-8, like the names of newer
    // records.
    auto record = fromBytes(golden("refine-inks-legacy.xml"));
    EXPECT_EQ(record->StrategyName, "Gr\xC3\xBCn");
    EXPECT_EQ(record->OriginalStrategyName, "");
    EXPECT_EQ(record->StationId, -1);
    EXPECT_TRUE(record->FillPage);
    EXPECT_EQ(record->versionNumber(), 0);
    EXPECT_TRUE(record->isResumable());
    EXPECT_EQ(record->StrategyInkSet, 0);
    EXPECT_EQ(record->IterationCgatsFileNames, (std::vector<std::vector<std::string>>{{"chart0.cgats"}}));
}

// Each document is refused with its own message: a file name that leaves the record's folder, a
// wrong root element, an unknown ink type and a document type declaration. Exact messages are
// compared, so a document turned away for a different reason fails the test.
TEST(RefineInksRecord, RefusesHostileAndWrongFiles)
{
    // clang-format off
    const struct { const char* file; const char* message; } cases[] = {
        {"bad/refine-inks-escape.xml", "Unsafe file name in record: ../../../../etc/passwd"},
        {"bad/refine-inks-wrong-root.xml", "Invalid element name expected RefineInksRecord but got RefineInksRecordPtr"},
        {"bad/refine-inks-ink-type.xml", "Unrecognised RefineInkRecord type"},
        {"bad/refine-inks-doctype.xml", "Error parsing XML (document type declarations are not accepted)"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(messageOf([&] { fromBytes(golden(c.file)); }), c.message) << c.file;
}

TEST(RefineInksRecord, RefusesWrongTypesAndConditions)
{
    std::string text = golden("refine-inks-full.xml");
    // The search text runs on into the VersionNumber tag so that it matches the type line of the
    // record itself. Only its first 29 characters, the Type element, are replaced; the line break
    // and the next tag stay in place.
    const std::string typeLine = "<Type>RefineInksRecord</Type>\n    <VersionNumber>";
    std::string otherType = text;
    otherType.replace(otherType.find(typeLine), 29, "<Type>Unknown</Type>");
    EXPECT_EQ(messageOf([&] { fromBytes(otherType); }), "Unrecognised RefineInksRecord type");
    std::string badCondition = text;
    // The name WaitUntilPrinted has 16 characters, which is the length replaced here.
    badCondition.replace(badCondition.find("WaitUntilPrinted"), 16, "WaitForever");
    EXPECT_EQ(messageOf([&] { fromBytes(badCondition); }), "Unrecognised ResumeDialogCondition");

    auto record = fullRecord();
    // The condition is checked on writing as well: 2 has no name to be stored under, whereas the 1
    // in the full record has.
    record->ProoferPreferences = boost::make_shared<ProoferPreferencesModel>(false, 0, false, 2, 0.0);
    EXPECT_EQ(messageOf([&] { bytesOf(record); }), "Unrecognised ResumeDialogCondition");
    record = fullRecord();
    // File names pass the same check in both directions, so a record with such a name can be
    // neither written nor read.
    record->TintRefinementFileNames = {".."};
    EXPECT_EQ(messageOf([&] { bytesOf(record); }), "Unsafe file name in record: ..");
}

TEST(RefineInksRecord, ResumesOnlyItsOwnVersion)
{
    // Version 0 can be resumed and version 1 cannot, so raising the version shuts out tasks stored
    // in another form.
    EXPECT_TRUE(RefineInksRecord(-1, 0, {}).isResumable());
    EXPECT_FALSE(RefineInksRecord(-1, 1, {}).isResumable());
    EXPECT_EQ(RefineInksRecord(-1, 0, {}).type(), 6);
}

TEST(RefineInksRecord, CopiesIntoAnIndependentWorkingCopy)
{
    auto source = fullRecord();
    source->setFolder("/records/4");
    RefineInksRecord copy(source);
    expectSameRecord(*source, copy);
    EXPECT_EQ(copy.folder(), "/records/4");
    // The copy is deep for the inks only. Both records share one preferences object, so a change
    // made through the copy's pointer would show in the source, while the renamed ink below does
    // not.
    EXPECT_EQ(copy.ProoferPreferences, source->ProoferPreferences);
    EXPECT_NE(copy.Inks[0], source->Inks[0]);
    copy.Inks[0]->InkName = "changed";
    EXPECT_EQ(source->Inks[0]->InkName, "Warm Red");
}

class RefineInksRecordFiles : public ::testing::Test
{
protected:
    std::string folder() const { return temp.path.string(); }
    TempFolder temp;
};

TEST_F(RefineInksRecordFiles, SavesAndLoadsThroughItsFolder)
{
    auto record = fullRecord();
    // The file must hold exactly what the stream writer produces, so the golden document serves
    // for both.
    saveRefineInksRecord(folder() + "/record.xml", record);
    EXPECT_EQ(slurp(folder() + "/record.xml"), golden("refine-inks-full.xml"));
    // Loading by folder finds record.xml inside it and also sets the record's folder, which the
    // side files need.
    auto back = loadRefineInksRecordFolder(folder());
    EXPECT_EQ(back->folder(), folder());
    expectSameRecord(*record, *back);
    EXPECT_EQ(messageOf([&] { loadRefineInksRecord(folder() + "/none.xml"); }), "Could not open file for read");
}

TEST_F(RefineInksRecordFiles, KeepsThePreviousFileWhenASaveFails)
{
    auto record = fullRecord();
    saveRefineInksRecord(folder() + "/record.xml", record);
    // A condition of 5 cannot be written, so the save fails on the content of the record and not
    // on the file system. The good file from the first save must not have been emptied or cut
    // short by then.
    record->ProoferPreferences = boost::make_shared<ProoferPreferencesModel>(false, 0, false, 5, 0.0);
    EXPECT_THROW(saveRefineInksRecord(folder() + "/record.xml", record), std::runtime_error);
    EXPECT_EQ(slurp(folder() + "/record.xml"), golden("refine-inks-full.xml"));
    // On Linux this device answers writes with "no space left", so the save has to report a failed
    // write and not end quietly.
    EXPECT_THROW(saveRefineInksRecord("/dev/full", fullRecord()), std::runtime_error);
    // The message names the file and the reason after the fixed words.
    const std::string unwritable = folder() + "/no folder/record.xml";
    // The parent folder does not exist and saving does not create it, hence the system's reason
    // ENOENT in the message.
    EXPECT_EQ(messageOf([&] { saveRefineInksRecord(unwritable, fullRecord()); }),
              "Could not open file for write: " + unwritable + " (" + std::strerror(ENOENT) + ")");
    // A folder where the record should be is no file to read.
    std::filesystem::create_directories(folder() + "/folder.xml");
    // Searching backwards from position 0 can match only at the very start, so this compares the
    // beginning of the message and leaves the rest of the reason open.
    EXPECT_EQ(messageOf([&] {
                  loadRefineInksRecord(folder() + "/folder.xml");
              }).rfind("Could not open file for read: " + folder() + "/folder.xml (it ", 0),
              0u);
}

TEST_F(RefineInksRecordFiles, LoadsTintRefinementsByIndex)
{
    auto record = fullRecord();
    TTintRefinement refinement{"Warm Red", {50}, {1.5}, {}};
    ASSERT_EQ(TCMS_TintRefinementWriteToFile(&refinement, (folder() + "/0.txt").c_str()), 0);
    // A file with an unknown number in its header stands at index 2, so it can be told from the
    // gap at index 1.
    std::ofstream(folder() + "/2.txt") << "TINT_REFINEMENT 9\nx\n";
    EXPECT_EQ(messageOf([&] { record->loadTintRefinement(0, nullptr); }), "Record folder path unknown");
    // The index is checked before the folder: -1 gives "Wrong index" although the folder is still
    // unknown at this point.
    EXPECT_EQ(messageOf([&] { record->loadTintRefinement(-1, nullptr); }), "Wrong index");
    record->setFolder(folder());
    EXPECT_EQ(record->loadTintRefinement(0, nullptr)->inkName, "Warm Red");
    // The list has three names, so 3 is the first index past its end.
    EXPECT_EQ(messageOf([&] { record->loadTintRefinement(3, nullptr); }), "Wrong index");
    // Index 1 is within the list but has no file name, so the load fails instead of returning a
    // null refinement.
    EXPECT_EQ(messageOf([&] { record->loadTintRefinement(1, nullptr); }), "Failed to load spot color refinement file");
    EXPECT_EQ(messageOf([&] { record->loadTintRefinement(2, nullptr); }),
              "THE FILE IS NOT SUPPORTED BY THIS VERSION OF THE SOFTWARE.");
}

TEST_F(RefineInksRecordFiles, LoadsTheChartsOfAnIteration)
{
    auto record = fullRecord();
    record->setFolder(folder());
    std::filesystem::create_directories(temp.path / "Iteration0");
    // Iteration 0 names two charts and only the first is written, so the failure must come from
    // chart1 and name its full path.
    std::ofstream(folder() + "/Iteration0/chart0.cgats") << kChart;
    // The missing chart is named.
    EXPECT_EQ(messageOf([&] { record->loadIterationCgats(0, nullptr); }),
              "Could not load cgats file: Could not read CGATS file: '" + folder()
                  + "/Iteration0/chart1.cgats' cannot be read: No such file or directory");
    std::ofstream(folder() + "/Iteration0/chart1.cgats") << kChart;
    EXPECT_EQ(record->loadIterationCgats(0, nullptr).size(), 2u);
    // Unlike a tint refinement, an iteration out of range is no error: 7 and -1 give an empty
    // list, just as iteration 1 does, which has no charts.
    EXPECT_TRUE(record->loadIterationCgats(1, nullptr).empty());
    EXPECT_TRUE(record->loadIterationCgats(7, nullptr).empty());
    EXPECT_TRUE(record->loadIterationCgats(-1, nullptr).empty());
    EXPECT_EQ(messageOf([&] { record->loadIterationCgats(2, nullptr); }), "Could not load cgats file") << "a gap";
}

// A stored chart damaged by hand (a decimal comma written into a cell) is
// refused with its file and line, not read as another value.
TEST_F(RefineInksRecordFiles, RefusesADamagedChartWithItsFileAndLine)
{
    auto record = fullRecord();
    record->setFolder(folder());
    std::filesystem::create_directories(temp.path / "Iteration0");
    std::ofstream(folder() + "/Iteration0/chart0.cgats") << kChart;
    std::string damaged = kChart;
    damaged.replace(damaged.find("1 50"), 4, "1 95,0683");
    std::ofstream(folder() + "/Iteration0/chart1.cgats") << damaged;
    EXPECT_EQ(messageOf([&] { record->loadIterationCgats(0, nullptr); }),
              "Could not load cgats file: " + folder()
                  + "/Iteration0/chart1.cgats line 8: the value '95,0683' has a decimal comma; the numbers of "
                    "a CGATS file have a decimal point");
}

} // namespace

namespace {

TEST(RefineInksRecord, TellsWhichColourObjectsItUses)
{
    using Keywords::ObjectKey;
    using Keywords::ObjectKeyPath;
    // Profile names match in any case, strategy names only exactly. An ink needs its book and its
    // name to match together: "Book A" and "Blue 072" both occur in the record but belong to
    // different inks, so that pair is not used.
    auto record = fullRecord();
    auto profile = [](const std::string& name) {
        return boost::shared_ptr<ColorObjectModel>(
            new ProfileModel(ObjectKey(ObjectKeyPath{"ICCProfile", "prn"}, ObjectKeyPath{name})));
    };
    auto strategy = [](const std::string& name) {
        return boost::shared_ptr<ColorObjectModel>(
            new StrategyModel(ObjectKey(ObjectKeyPath{"ColorStrategy", "Proof"}, ObjectKeyPath{name}), 1));
    };
    auto ink = [](const std::string& book, const std::string& name) {
        return boost::shared_ptr<ColorObjectModel>(new InkModel(nullptr, inkKey(book, name, 1), nullptr));
    };
    // clang-format off
    const struct { boost::shared_ptr<ColorObjectModel> object; bool used; const char* what; } cases[] = {
        {profile("Proof Paper"), true, "profile"},
        {profile("PROOF PAPER"), true, "profile in other case"},
        {profile("Other Paper"), false, "other profile"},
        {strategy("Gr\xC3\xBCne Strategie"), true, "strategy"},
        {strategy("GR\xC3\xBCNE STRATEGIE"), false, "strategy in other case"},
        {ink("Book B", "Blue 072"), true, "ink"},
        {ink("book b", "BLUE 072"), true, "ink in other case"},
        {ink("Book A", "Blue 072"), false, "ink of another book"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(record->usesObject(c.object), c.used) << c.what;
    // An empty pointer is answered with false, so callers need not check for it.
    EXPECT_FALSE(record->usesObject({}));
}

} // namespace
