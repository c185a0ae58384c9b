/*
 * Tests the record of an unfinished extended-gamut profile on three levels. Document tests compare
 * its XML with golden files, including older forms and version limits. The ProfileRecordFiles
 * fixture works with real folders, where desired curves and sections lie beside record.xml, and
 * checks storing, reloading, moving and cloning. The last fixture resumes a record while the curve
 * store holds curves with the same names, which must survive. In all of these the curves are
 * loaded only when asked for, so a record can be read and saved again without touching the curve
 * store.
 */
#include "IncompleteWork/EnumNameTable.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/OctavaneProfileRecord.h"
#include "IncompleteWork/ProcessInkNames.h"
#include "IncompleteWork/Serialization.h"
#include "IncompleteWork/tests/TestHelpers.h"

#include "AppServices/ProcessHandles.h"
#include "AppServices/tests/TestSupport.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/ToneCurveShared/ToneCurve.h"
#include "Models/CurveModel.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Octavane/tests/OctavaneFixture.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string golden(const std::string& name) { return slurp(std::string(ZQ_TEST_DATA_DIR) + "/" + name); }

// Serialises only the document. Curves and sections live in files of their own and do not appear
// in the result.
std::string bytesOf(const OctavaneProfileRecordPtr& record)
{
    std::ostringstream out;
    saveObject(out, record, "OctavaneProfileRecord");
    return out.str();
}

OctavaneProfileRecordPtr fromBytes(const std::string& bytes)
{
    std::istringstream in(bytes);
    OctavaneProfileRecordPtr record;
    loadObject(in, record, "OctavaneProfileRecord");
    return record;
}

const auto kOrange = static_cast<TCMS::InkSetInk>(5);
const auto kGreen = static_cast<TCMS::InkSetInk>(6);

// Builds the record that the full golden document describes, so a change here needs a matching
// change in that file. The ampersand in the curve name checks the escaping, and the repeated CMYK
// id checks that the list keeps duplicates.
OctavaneProfileRecordPtr fullRecord()
{
    auto record = boost::make_shared<OctavaneProfileRecord>(4, 1, Keywords::DateTime(2014, 3, 7, 45296));
    record->octavaneId = "ovx-1234";
    record->named = true;
    record->inkSet = 10;
    record->inkSetInks = {findOrCreateInkModel("Process Book", "Orange", false)};
    OctavaneDesiredCurveRecord orange(DesiredCurveLinearDeP, nullptr, "Orange & more");
    // Marks the curve as present without giving it a value. The document stores only this flag, so
    // no curve is needed here.
    orange.curve->setEmpty(false);
    record->desiredCurves.emplace(kOrange, orange);
    record->desiredCurves.emplace(kGreen, OctavaneDesiredCurveRecord(DesiredCurveG7, nullptr, ""));
    record->sectionIds = {SectionCMYK, SectionCMYK, SectionOrange};
    record->curveSet = "Set A";
    record->workflow = 2;
    return record;
}

TEST(OctavaneProfileRecord, WritesTheGoldenDocumentAndReadsItBack)
{
    EXPECT_EQ(bytesOf(fullRecord()), golden("octavane-profile-full.xml"));
    const auto back = fromBytes(golden("octavane-profile-full.xml"));
    EXPECT_EQ(back->octavaneId, "ovx-1234");
    EXPECT_TRUE(back->named);
    EXPECT_EQ(back->inkSet, 10);
    ASSERT_EQ(back->inkSetInks.size(), 1u);
    EXPECT_EQ(back->inkSetInks[0]->bookName(), "Process Book");
    ASSERT_EQ(back->desiredCurves.size(), 2u);
    EXPECT_EQ(back->desiredCurves.at(kOrange).type, DesiredCurveLinearDeP);
    EXPECT_EQ(back->desiredCurves.at(kOrange).name, "Orange & more");
    EXPECT_FALSE(back->desiredCurves.at(kOrange).curve->isEmpty());
    // Reading restores the flag but not the curve: the loader is not empty, yet it holds no value
    // until the curve is fetched from its file.
    EXPECT_FALSE(back->desiredCurves.at(kOrange).curve->hasValue());
    EXPECT_TRUE(back->desiredCurves.at(kGreen).curve->isEmpty());
    EXPECT_EQ(back->sectionIds.size(), 3u);
    EXPECT_EQ(back->curveSet, "Set A");
    EXPECT_EQ(back->workflow, 2);
    EXPECT_TRUE(back->sections.empty()) << "sections are read from their folders, not the document";
    EXPECT_EQ(bytesOf(back), golden("octavane-profile-full.xml"));
}

TEST(OctavaneProfileRecord, ReadsAnOlderDocumentWithItsDefaults)
{
    const auto record = fromBytes(golden("octavane-profile-legacy.xml"));
    EXPECT_EQ(record->type(), 8);
    EXPECT_TRUE(record->octavaneId.empty());
    EXPECT_TRUE(record->named) << "a record from before naming counts as named";
    EXPECT_EQ(record->inkSet, 0);
    ASSERT_EQ(record->desiredCurves.size(), 1u);
    EXPECT_EQ(record->desiredCurves.begin()->second.type, DesiredCurveExisting) << "the first of two items stays";
    EXPECT_TRUE(record->desiredCurves.begin()->second.name.empty());
    EXPECT_TRUE(record->isResumable());

    std::string document = golden("octavane-profile-full.xml");
    const std::string from = "<Named>1</Named>";
    // A word in place of the digit is accepted as true and does not make the document unreadable.
    document.replace(document.find(from), from.size(), "<Named>yes</Named>");
    EXPECT_TRUE(fromBytes(document)->named);
}

// A record of the earlier program named its ink set through the name table
// with the colour library's first numbers: its "CMYKRGB" is the CMYKOGV
// it stored, and it has no "InkSetNumbering".
TEST(OctavaneProfileRecord, ReadsTheInkSetOfAnEarlierRecordAsTheSetItStored)
{
    const std::string full = golden("octavane-profile-full.xml");
    // The mark includes the indentation and the line break, so erasing it takes out exactly one
    // whole line. The assertion makes sure that the text is found, as the replacements below rely
    // on it.
    const std::string mark = "    <InkSetNumbering>2</InkSetNumbering>\n";
    ASSERT_NE(full.find("<InkSet>CMYKOG</InkSet>\n" + mark), std::string::npos);
    EXPECT_EQ(fromBytes(full)->inkSet, 10);
    // clang-format off
    const struct { const char* stored; int marked; int earlier; } cases[] = {
        {"CMYKRGB", 15, 18}, {"CMYKRG", 7, 10}, {"CMYKGB", 13, 14}, {"CMYKR", 2, 3}, {"CMYKB", 5, 6},
        {"CMYKRB", 8, 12}, {"CMYKG", 4, 4}, {"CMYK", 0, 0}, {"CMY", 1, 1}, {"Unknown", -1, -1},
        // Names the earlier program never wrote name no set it knew.
        {"CMYKOGV", 18, -1}, {"CMYKO", 3, -1},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::string marked = full;
        // 15 is the length of "<InkSet>CMYKOG<": 8 for the tag, 6 for the name and 1 for the
        // bracket. The rest of the closing tag stays in place.
        marked.replace(marked.find("<InkSet>CMYKOG<"), 15, std::string("<InkSet>") + c.stored + "<");
        EXPECT_EQ(fromBytes(marked)->inkSet, c.marked) << c.stored;
        std::string earlier = marked;
        earlier.erase(earlier.find(mark), mark.size());
        // The same text is read in two ways, depending on the numbering line. "CMYKRGB" gives 15
        // with it and 18 without, while "CMYKG" gives 4 both times. A name unknown to the chosen
        // reading gives -1 and no exception.
        EXPECT_EQ(fromBytes(earlier)->inkSet, c.earlier) << c.stored;
    }
    // What it writes names the set by its own name, with the numbering.
    auto record = fullRecord();
    // 18 is the set that an earlier record called "CMYKRGB". Written now it must appear as
    // "CMYKOGV" together with the numbering line, or it would be read back as a different set.
    record->inkSet = 18;
    const std::string written = bytesOf(record);
    EXPECT_NE(written.find("<InkSet>CMYKOGV</InkSet>\n" + mark), std::string::npos) << written;
    EXPECT_EQ(fromBytes(written)->inkSet, 18);
}

TEST(OctavaneProfileRecord, ChecksItsOwnVersionAgainstTheFile)
{
    const std::string full = golden("octavane-profile-full.xml");
    // This must match the golden document down to its spaces. If it did not, find would return
    // npos and replace would throw out_of_range.
    const std::string own = "<first>OctavaneProfileRecordPtr</first>\n      <second>\n        <Version>2</Version>\n"
                            "        <VersionOfOldestReader>1</VersionOfOldestReader>";
    auto withVersion = [&](int version, int oldest) {
        std::string text = full;
        text.replace(text.find(own), own.size(),
                     "<first>OctavaneProfileRecordPtr</first>\n      <second>\n        <Version>"
                         + std::to_string(version) + "</Version>\n        <VersionOfOldestReader>"
                         + std::to_string(oldest) + "</VersionOfOldestReader>");
        return text;
    };
    // The golden document has version 2 and names 1 as its oldest reader. Version 0 is too old to
    // be read, and a file that asks for at least reader 3 is too new. Version 1 still loads.
    EXPECT_THROW(fromBytes(withVersion(0, 0)), Serialization::VersionException);
    EXPECT_THROW(fromBytes(withVersion(4, 3)), Serialization::VersionException);
    EXPECT_NO_THROW(fromBytes(withVersion(1, 1)));
}

TEST(OctavaneProfileRecord, UsesTheInksOfItsInkSet)
{
    const auto record = fullRecord();
    EXPECT_TRUE(record->usesObject(record->inkSetInks[0]));
    EXPECT_TRUE(record->usesObject(findOrCreateInkModel("Process Book", "Orange", false))) << "same object key";
    EXPECT_FALSE(record->usesObject(findOrCreateInkModel("Process Book", "Green", false)));
    // This profile's key also ends in "Orange", but it belongs to another kind of object, so a
    // matching name alone is not enough. An empty pointer is answered with false.
    EXPECT_FALSE(record->usesObject(boost::make_shared<ProfileModel>(
        Keywords::ObjectKey(Keywords::ObjectKeyPath{"ICCProfile", "prn"}, Keywords::ObjectKeyPath{"Orange"}))));
    EXPECT_FALSE(record->usesObject({}));
    EXPECT_EQ(record->title(), "UNFINISHED OCTAVANE PROFILE.");
    EXPECT_FALSE(record->isResumable());
}

TEST(OctavaneProfileRecord, NamesTheProcessInksOfAnInkSetAsTheRecordsDo)
{
    // Every name offered for a set must also be in the name table of the records, where valueOf
    // throws for an unknown name.
    for (int inkSet = 0; inkSet < 25; ++inkSet) {
        for (const auto& name : processInkNamesOfInkSet(inkSet))
            EXPECT_NO_THROW(inkSetInkNames().valueOf(name)) << inkSet << " " << name;
    }
    const auto cmyk = processInkNamesOfInkSet(0);
    EXPECT_EQ(cmyk, (std::vector<std::string>{"Cyan", "Magenta", "Yellow", "Black"}));
}

// Gives each test a curve library and a record root in a temporary folder. The library handle is
// global to the process, so the previous one is kept and put back at the end.
class ProfileRecordFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(temp.path / "curves");
        fs::create_directories(temp.path / "w");
        // Saved before the handle is replaced, as TearDown has no other way to get the earlier
        // library back.
        savedCurves = curveLibraryHandle();
        curveLibraryHandle() = CCurveInitByRootDir((temp.path / "curves").c_str());
        std::ofstream(temp.path / "curves" / "Desired.dgc")
            << "#RDB 1\n[_internal_]\n[curve]\npoints = 0:0 50:55 100:100\n";
        std::ofstream(temp.path / "source.cgats", std::ios::binary) << kChart;
    }
    void TearDown() override
    {
        // The test's own library is closed first, through the handle that still points to it.
        // Restoring the handle first would close the earlier library instead.
        CCurveExit(curveLibraryHandle());
        curveLibraryHandle() = savedCurves;
    }
    boost::shared_ptr<CurveModel> curve()
    {
        CCurveResource* open =
            CCurveDGCNewFromASCIIFile(curveLibraryHandle(), (temp.path / "curves" / "Desired.dgc").c_str(), 1, 46);
        return makeCurveModel(open, CurveModel::Ordinary);
    }
    // Builds a record with one real curve, one ink without a curve, and sections. Three section
    // ids give only two sections: the second CMYK entry replaces the first in the map.
    OctavaneProfileRecordPtr recordWithSections()
    {
        auto record = fullRecord();
        record->desiredCurves.clear();
        record->desiredCurves.emplace(kOrange, OctavaneDesiredCurveRecord(DesiredCurveG7, curve(), "Orange"));
        record->desiredCurves.emplace(kGreen, OctavaneDesiredCurveRecord(DesiredCurveNone, nullptr, ""));
        // Gives the loaders their load and save functions and their file paths. An unbound loader
        // can do neither, so this has to come before the record is stored.
        record->bindDesiredCurves();
        for (const SectionID id : record->sectionIds) {
            auto section = makeOctavaneProfileSectionRecord();
            section->sectionId = id;
            record->sections[id] = section;
        }
        // Only the Orange section gets measurements, so the averaged file is expected in that
        // folder alone.
        record->sections[SectionOrange]->setAveragedCgats(
            boost::make_shared<TCgats>((temp.path / "source.cgats").c_str()));
        return record;
    }
    fs::path kind() const { return temp.path / "w" / "iwr" / "octavane-profile"; }
    ScopedRecordingLogger logger;
    TempFolder temp;
    CCurveContext* savedCurves = nullptr;
};

TEST_F(ProfileRecordFiles, StoresItsCurvesAndSectionsAndFindsThemAtTheNextStart)
{
    IncompleteWorkModel model(temp.path.string());
    ASSERT_TRUE(model.initialize(nullptr));
    auto record = recordWithSections();
    model.storeOctavaneProfileRecord({}, record);
    const fs::path folder = kind() / "0";
    EXPECT_TRUE(fs::exists(folder / "record.xml"));
    EXPECT_TRUE(fs::exists(folder / "desired_curves" / "Orange.dgc"));
    // Green has the type None and no curve, so its loader is empty and writes no file.
    EXPECT_FALSE(fs::exists(folder / "desired_curves" / "Green.dgc"));
    EXPECT_TRUE(fs::exists(folder / "CMYK" / "record.xml"));
    EXPECT_TRUE(fs::exists(folder / "Orange" / "processed-measurements" / "averaged.cgats"));
    // Storing also moves the sections along: each one's folder is a subfolder of the record's
    // folder, named after the section.
    EXPECT_EQ(record->sections[SectionOrange]->folder(), (folder / "Orange").string());

    // A second model on the same root imitates the next program start. It shares nothing with the
    // first one but the files.
    IncompleteWorkModel next(temp.path.string());
    ASSERT_TRUE(next.initialize(nullptr));
    ASSERT_EQ(next.records().size(), 1u);
    auto back = boost::dynamic_pointer_cast<OctavaneProfileRecord>(next.records()[0]);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sections.size(), 2u);
    EXPECT_EQ(back->sections[SectionOrange]->averagedCgats->get()->GetNrPatches(), 1);

    // A desired curve read from the record goes into the store as a
    // reference curve of its own each time.
    auto first = back->desiredCurves.at(kOrange).curve->get();
    // The loader does not keep what it read, so the second get reads the file again and returns a
    // different curve. The store already has the name by then and adds "_(1)" to it.
    auto second = back->desiredCurves.at(kOrange).curve->get();
    EXPECT_EQ(first->referenceName(), "tmp_OVX_DGC_from_record");
    EXPECT_EQ(second->referenceName(), "tmp_OVX_DGC_from_record_(1)");
    EXPECT_TRUE(fs::exists(temp.path / "curves" / "refdgc" / "tmp_OVX_DGC_from_record.dgc"));

    // A profile without an extended-gamut identifier has no record, even
    // beside a record whose identifier is empty.
    back->octavaneId.clear();
    const auto plain = boost::make_shared<ProfileModel>(
        Keywords::ObjectKey(Keywords::ObjectKeyPath{"ICCProfile", "prn"}, Keywords::ObjectKeyPath{"Plain"}));
    EXPECT_FALSE(next.findOctavaneProfileRecord(plain));
    EXPECT_FALSE(next.removeOctavaneProfileRecord(plain));
}

TEST_F(ProfileRecordFiles, MovesUnreadCurvesAsFilesAndRewritesTheSections)
{
    auto record = recordWithSections();
    const std::string first = (temp.path / "first").string();
    fs::create_directories(first);
    saveRecord<OctavaneProfileRecord>(record, first, [](const OctavaneProfileRecordPtr& r, const std::string& path) {
        saveOctavaneProfileRecord(path, r);
    });
    auto loaded = loadOctavaneProfileRecordFolder(first);
    EXPECT_EQ(loaded->folder(), first);
    const std::string second = (temp.path / "second").string();
    fs::create_directories(second);
    // The curve of the loaded record was never fetched, so its file is copied from the old folder
    // as it is. The loader still has no value afterwards, which shows that the save did not read
    // it.
    saveRecord<OctavaneProfileRecord>(loaded, second, [](const OctavaneProfileRecordPtr& r, const std::string& path) {
        saveOctavaneProfileRecord(path, r);
    });
    EXPECT_EQ(slurp(temp.path / "second" / "desired_curves" / "Orange.dgc"),
              slurp(temp.path / "first" / "desired_curves" / "Orange.dgc"));
    EXPECT_FALSE(loaded->desiredCurves.at(kOrange).curve->hasValue());
    EXPECT_TRUE(fs::exists(temp.path / "second" / "Orange" / "processed-measurements" / "averaged.cgats"));
    EXPECT_FALSE(fs::exists(temp.path / "curves" / "refdgc")) << "no curve was read";

    fs::remove(temp.path / "first" / "desired_curves" / "Orange.dgc");
    // Loading the folder succeeds although the curve file is gone, because the document holds only
    // the flag. The error appears when the curve is first asked for, and it names the full path.
    auto broken = loadOctavaneProfileRecordFolder(first);
    EXPECT_EQ(messageOf([&] { broken->desiredCurves.at(kOrange).curve->get(); }),
              "Error reading Ascii DGC file: " + (temp.path / "first" / "desired_curves" / "Orange.dgc").string());
}

TEST_F(ProfileRecordFiles, ClonesIntoItsOwnLoadersAndSections)
{
    auto record = recordWithSections();
    const auto copy = record->clone();
    EXPECT_EQ(copy->octavaneId, record->octavaneId);
    EXPECT_EQ(copy->inkSetInks, record->inkSetInks);
    // The copy has loaders and sections of its own, so a change to one record cannot reach the
    // other. The ink models and the curves already loaded are shared, as the pointer comparisons
    // show.
    EXPECT_NE(copy->desiredCurves.at(kOrange).curve, record->desiredCurves.at(kOrange).curve);
    EXPECT_NE(copy->sections[SectionCMYK], record->sections[SectionCMYK]);
    copy->sections[SectionCMYK]->smoothingFactor = 9;
    EXPECT_EQ(record->sections[SectionCMYK]->smoothingFactor, 3);
    EXPECT_EQ(copy->desiredCurves.at(kOrange).curve->get(), record->desiredCurves.at(kOrange).curve->get());
}

// Resuming a profile reads its desired curves and its sections' compensation
// curves from the record's own files, in a program whose curve store is the
// colour library's. The store's curves of the inks' names are the user's
// and stay when the resumed curves and their record are let go.
class ResumedProfileRecord : public OctavaneTest::OctavaneTest
{
protected:
    void SetUp() override
    {
        // The base class has to be set up first, since the lines below build on its folders.
        OctavaneTest::SetUp();
        fs::create_directories(m_dir / "records" / "w");
        fs::create_directories(curveFolder() / "refdgc");
        // The user's curves have 61 at the midpoint, while those of the record have 55. Reading
        // the wrong file of the same name would therefore give 0.61 instead of 0.55.
        for (const fs::path& users : {curveFolder() / "Orange.dgc", curveFolder() / "refdgc" / "Orange.dgc"})
            std::ofstream(users) << kUsers;
        std::ofstream(m_dir / "Desired.dgc") << "#RDB 1\n[_internal_]\n[curve]\npoints = 0:0 50:55 100:100\n";
    }
    boost::shared_ptr<CurveModel> desired()
    {
        CCurveResource* open =
            CCurveDGCNewFromASCIIFile(curveLibraryHandle(), (m_dir / "Desired.dgc").string().c_str(), 1, 46);
        return makeCurveModel(open, CurveModel::Ordinary);
    }
    // A failed ASSERT leaves only this helper and the calling test goes on, so callers wrap each
    // call in a SCOPED_TRACE that tells them apart.
    void expectTheUsersCurves()
    {
        for (const fs::path& kept : {curveFolder() / "Orange.dgc", curveFolder() / "refdgc" / "Orange.dgc"}) {
            ASSERT_TRUE(fs::exists(kept)) << kept;
            EXPECT_EQ(slurp(kept), kUsers) << kept;
        }
    }
    static constexpr const char* kUsers = "#RDB 1\n[_internal_]\n[curve]\npoints = 0:0 50:61 100:100\n";
};

TEST_F(ResumedProfileRecord, LeavesTheStoresCurvesOfTheInksNames)
{
    {
        // The block ends the life of the record, its curves and the first model before anything is
        // resumed, so the values read later must come from the files.
        auto record = fullRecord();
        record->desiredCurves.clear();
        record->desiredCurves.emplace(kOrange, OctavaneDesiredCurveRecord(DesiredCurveG7, desired(), "Orange"));
        record->bindDesiredCurves();
        auto section = makeOctavaneProfileSectionRecord();
        section->sectionId = SectionOrange;
        section->inkSetInks = {kOrange};
        // Shares the name Orange with the desired curve on purpose. The two are kept apart by
        // their folders, desired_curves and compensation-curves.
        section->setCompensationCurves({{kOrange, desired()}});
        record->sectionIds = {SectionOrange};
        record->sections[SectionOrange] = section;
        IncompleteWorkModel model((m_dir / "records").string());
        ASSERT_TRUE(model.initialize(nullptr));
        model.storeOctavaneProfileRecord({}, record);
    }
    const fs::path folder = m_dir / "records" / "w" / "iwr" / "octavane-profile" / "0";
    ASSERT_TRUE(fs::exists(folder / "desired_curves" / "Orange.dgc"));
    // Compensation curves carry no name of their own here, so the file is named after the ink that
    // is their key.
    ASSERT_TRUE(fs::exists(folder / "Orange" / "compensation-curves" / "Orange.dgc"));
    // Starts a new model for each call and returns just a number. The record, its curves and the
    // model are gone when the call returns, so the checks that follow also see what their
    // destruction did to the store's files.
    auto resumed = [&](const std::function<double(const OctavaneProfileRecordPtr&)>& read) {
        IncompleteWorkModel next((m_dir / "records").string());
        EXPECT_TRUE(next.initialize(nullptr));
        EXPECT_EQ(next.records().size(), 1u);
        const auto back = next.records().empty()
                              ? OctavaneProfileRecordPtr()
                              : boost::dynamic_pointer_cast<OctavaneProfileRecord>(next.records()[0]);
        // ASSERT cannot be used in a lambda that returns a value, so a missing record, or one of
        // another type, gives -1. That fails the comparison without following a null pointer.
        return back ? read(back) : -1.0;
    };
    // The curve read is the record's own, not the store's of that name.
    EXPECT_DOUBLE_EQ(resumed([](const OctavaneProfileRecordPtr& back) {
                         // The desired curve has the point 50:55, so an input of 0.5 gives 0.55.
                         return back->desiredCurves.at(kOrange).curve->get()->valueAt(0.5);
                     }),
                     0.55);
    {
        SCOPED_TRACE("after the desired curve");
        expectTheUsersCurves();
    }
    EXPECT_DOUBLE_EQ(resumed([](const OctavaneProfileRecordPtr& back) {
                         return back->sections.at(SectionOrange)->compensationCurves->get().at(kOrange)->valueAt(0.5);
                     }),
                     0.55);
    {
        SCOPED_TRACE("after the compensation curve");
        expectTheUsersCurves();
    }
    // Letting the resumed curves go must not delete the record's own files either, or the profile
    // could be resumed only once.
    EXPECT_TRUE(fs::exists(folder / "desired_curves" / "Orange.dgc"));
    EXPECT_TRUE(fs::exists(folder / "Orange" / "compensation-curves" / "Orange.dgc"));
}

} // namespace
