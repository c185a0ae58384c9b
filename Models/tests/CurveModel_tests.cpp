// Curve models over ".dgc" files in the curve folder of the test's colour
// settings, evaluated by the curve library.
#include "Models/CurveModel.h"

#include "ColourSettingsFixture.h"

#include "AppServices/ProcessHandles.h"
#include "Imported/ToneCurveShared/ToneCurve.h"

#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Owns no curves: a lookup is noted and answered with null, which sends findCurveOrPlaceholder on
// to its placeholder. Refreshes are noted by name, so a test can tell whether a removal reached
// the collection.
class RecordingCollection : public CurveCollection
{
public:
    CurveModelPtr findCurve(const std::string& name) override
    {
        found.push_back(name);
        return CurveModelPtr();
    }
    void refreshCurve(const std::string& name) override { refreshed.push_back(name); }
    std::vector<std::string> found, refreshed;
};

// Starts the curve library on the "dgc" folder of the test's own copy of the settings, so tests
// may write, break and delete curve files freely.
class CurveModelTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ModelsTest::ColourSettingsTest::SetUp();
        m_root = m_dir / "dgc";
        curveLibraryHandle() = CCurveInitByRootDir(m_root.c_str());
        ASSERT_NE(curveLibraryHandle(), nullptr);
        // The collection is registered by address and lives in the fixture, so TearDown has to
        // unregister it before the fixture is destroyed.
        setCurveCollection(&m_collection);
        // Cleared last, so that a test expecting an empty journal sees only the calls it caused
        // itself.
        CCurveClearCallJournal();
    }
    void TearDown() override
    {
        setCurveCollection(nullptr);
        // Sets the count of forced failures back to zero, so that one left unused by a test does
        // not reach the next.
        CCurveFailCall("CCurveDGCIsRef", 0);
        // The exchange empties the shared handle before CCurveExit runs, so the library being
        // closed can no longer be reached through it. This comes before the base TearDown deletes
        // the folder it was started on.
        CCurveExit(std::exchange(curveLibraryHandle(), nullptr));
        ModelsTest::ColourSettingsTest::TearDown();
    }
    // Points are input:output pairs in percent. The default lifts the middle from 50 to 60, which
    // is why valueAt(0.5) is expected to be 0.6 in many tests. An existing file is overwritten,
    // and the temporary stream closes at the end of its statement, so the file is complete on
    // return.
    fs::path writeCurve(const fs::path& file, const std::string& points = "0:0 50:60 100:100")
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "#RDB 1\n[_internal_]\ntype = dgc\n[curve]\npoints = " << points << "\n";
        return file;
    }
    // Opens the file by its full path and gives the handle to a new model; the tests never close
    // it themselves. The lifetime decides whether the file goes with the model: Temporary deletes
    // it on release, Ordinary leaves it.
    CurveModelPtr openTemporary(const fs::path& file, int lifetime)
    {
        CCurveResource* handle = CCurveDGCOpen(curveLibraryHandle(), file.c_str(), -1);
        EXPECT_NE(handle, nullptr);
        return makeCurveModel(handle, lifetime);
    }

    fs::path m_root;
    RecordingCollection m_collection;
};

TEST_F(CurveModelTest, LinearCurveAnswersItsInputWithoutAFile)
{
    CurveModelPtr linear = linearCurve();
    EXPECT_EQ(linear, findCurve(""));
    EXPECT_TRUE(linear->isLinear());
    EXPECT_TRUE(linear->isCurve());
    EXPECT_EQ(linear->name(), "<LINEAR>");
    EXPECT_EQ(linear->typeName(), "DOT GAIN CURVE");
    EXPECT_EQ(linear->iconPath(), ":/SmallCurveIcon.png");
    EXPECT_DOUBLE_EQ(linear->valueAt(0.3), 0.3);
    // Inputs outside 0 to 1 answer 0 and are not clamped to the nearer end.
    EXPECT_DOUBLE_EQ(linear->valueAt(1.5), 0.0);
    EXPECT_DOUBLE_EQ(linear->valueAt(-0.1), 0.0);
    EXPECT_TRUE(CCurveCallJournal().empty());
    EXPECT_TRUE(m_collection.found.empty());
}

TEST_F(CurveModelTest, EvaluatesACurveFileByLinearInterpolation)
{
    writeCurve(m_root / "Press Gain.dgc");
    CurveModel curve("Press Gain");
    EXPECT_EQ(curve.name(), "Press Gain");
    // A model made from a name alone has not asked the library about its kind, and -1 stands for
    // that unknown state.
    EXPECT_EQ(curve.referenceKind(), -1);
    // clang-format off
    struct Case { double x, y; };
    // With points 0:0 50:60 100:100 the first half rises by 1.2, so 0.25 gives 0.30 and 0.3 gives
    // 0.36. The second half rises by 0.8, so 0.75 gives 0.60 + 0.25 * 0.8 = 0.80. Inputs beyond
    // either end give 0.
    const Case cases[] = {{0.0, 0.0}, {0.25, 0.30}, {0.3, 0.36}, {0.5, 0.60}, {0.75, 0.80}, {1.0, 1.0},
                          {1.5, 0.0}, {-0.1, 0.0}};
    // clang-format on
    for (const auto& c : cases)
        EXPECT_NEAR(curve.valueAt(c.x), c.y, 1e-12) << c.x;
    // Opened once and kept open.
    int opens = 0;
    // rfind with position 0 matches only at the start of the line, and the comparison adds 1 for
    // each journal line that begins with the open call.
    for (const auto& line : CCurveCallJournal())
        opens += line.rfind("CCurveDGCOpen", 0) == 0;
    EXPECT_EQ(opens, 1);
    EXPECT_NE(curve.openCurve(), nullptr);
}

TEST_F(CurveModelTest, MissingPlaceholderNeverTouchesTheLibraryUntilClosed)
{
    // The file is there from the start, so the zeros below come from the missing state of the
    // model and not from an absent file.
    writeCurve(m_root / "Later.dgc");
    CurveModelPtr missing = makeMissingCurveModel("Later");
    EXPECT_EQ(missing->flags(), 0x11u);
    for (double x : {0.0, 0.5, 1.0})
        EXPECT_DOUBLE_EQ(missing->valueAt(x), 0.0);
    EXPECT_EQ(missing->openCurve(), nullptr);
    EXPECT_TRUE(CCurveCallJournal().empty());
    // Closing clears both flag bits, after which the model acts like one known by name and opens
    // "Later.dgc" on the next evaluation.
    missing->close();
    EXPECT_EQ(missing->flags() & 0x11u, 0u);
    EXPECT_NEAR(missing->valueAt(0.5), 0.6, 1e-12);
    EXPECT_EQ(findCurveOrPlaceholder("Later")->flags(), 0x11u); // the collection has no such curve
    EXPECT_EQ(m_collection.found.back(), "Later");
}

TEST_F(CurveModelTest, UnloadableCurveLogsEachAttemptAndAnswersZero)
{
    std::ofstream(m_root / "Broken.dgc") << "not a curve\n";
    CurveModel curve("Broken");
    const std::string expected = "Failed to load DGC file: " + m_root.string() + "/Broken.dgc";
    EXPECT_DOUBLE_EQ(curve.valueAt(0.5), 0.0);
    // A failed open is not remembered: the second evaluation tries again, which makes two log
    // lines for two calls.
    EXPECT_DOUBLE_EQ(curve.valueAt(0.7), 0.0);
    int lines = 0;
    for (const auto& l : m_errors)
        lines += l == expected || l == expected + "\n";
    EXPECT_EQ(lines, 2);
}

TEST_F(CurveModelTest, NamesThatLeaveTheStoreOpenNoFile)
{
    // clang-format off
    struct Case { const char* name; bool valid; };
    // Dots inside a name are allowed, as in "Gain 2.5"; what is refused is an empty name, a name
    // that is just "." or "..", and a slash of either kind.
    const Case cases[] = {{"Gain", true}, {"Gain 2.5", true}, {"", false}, {".", false}, {"..", false},
                          {"../cms/x", false}, {"a/b", false}, {"a\\b", false}};
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(isValidCurveName(c.name), c.valid) << c.name;
    // "../outside" taken from the curve folder would lead exactly to this existing file, so the
    // null handle shows that the name was refused, not that nothing was found.
    writeCurve(m_dir / "outside.dgc");
    CurveModel escaping("../outside");
    EXPECT_EQ(escaping.openCurve(), nullptr);
    EXPECT_DOUBLE_EQ(escaping.valueAt(0.5), 0.0);
}

TEST_F(CurveModelTest, ModelFromAHandleTakesNameAndReferenceKind)
{
    CurveModelPtr ordinary = openTemporary(writeCurve(m_root / "Plain.dgc"), CurveModel::Ordinary);
    EXPECT_EQ(ordinary->curveName(), "Plain");
    EXPECT_EQ(curveResourceName(ordinary->openCurve()), "Plain");
    EXPECT_EQ(ordinary->referenceKind(), 0);
    // The folder makes the difference: a curve directly in the curve folder has kind 0, one under
    // "refdgc" has kind 1.
    CurveModelPtr reference = openTemporary(writeCurve(m_root / "refdgc" / "Ref.dgc"), CurveModel::Ordinary);
    EXPECT_EQ(reference->referenceKind(), 1);
    EXPECT_EQ(curveResourceName(nullptr), "");

    // Set only now, because the two models above need the query to work. When it fails, the model
    // is still made, with kind -1 and a log line.
    CCurveFailCall("CCurveDGCIsRef", 1);
    CurveModelPtr unknown = openTemporary(m_root / "Plain.dgc", CurveModel::Ordinary);
    EXPECT_EQ(unknown->referenceKind(), -1);
    EXPECT_TRUE(logged("Could not determine if curve is ref: Plain"));
}

TEST_F(CurveModelTest, TemporaryCurveDeletesItsFileWhenReleased)
{
    const fs::path temporary = writeCurve(m_root / "Scratch.dgc");
    const fs::path kept = writeCurve(m_root / "Kept.dgc");
    {
        // Both models are released at the end of this block, so the checks after it compare the
        // two lifetimes under the same conditions.
        CurveModelPtr curve = openTemporary(temporary, CurveModel::Temporary);
        curve->setReferencePath("/somewhere/Scratch.txt");
        EXPECT_EQ(curve->referencePath(), "/somewhere/Scratch.txt");
        CurveModelPtr ordinary = openTemporary(kept, CurveModel::Ordinary);
    }
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_TRUE(m_collection.refreshed.empty()); // the collection is kept
}

TEST_F(CurveModelTest, RemovingAReferenceCurveDeletesItsFileAndRefreshesTheCollection)
{
    const fs::path file = writeCurve(m_root / "refdgc" / "Target.dgc");
    CurveModelPtr curve = openTemporary(file, CurveModel::Ordinary);
    ASSERT_EQ(curve->referenceKind(), 1);
    // A removal closes the handle, deletes the file and then names the curve to the collection.
    // Since the kind is 1, the file is the one under "refdgc".
    EXPECT_TRUE(curve->remove(false));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(m_collection.refreshed, std::vector<std::string>{"Target"});
    EXPECT_EQ(curve->openCurve(), nullptr); // closed, and its file is gone
}

TEST_F(CurveModelTest, DeletionErrorLeavesTheCurveOpenAndInItsCollection)
{
    CurveModelPtr curve = openTemporary(writeCurve(m_root / "Busy.dgc"), CurveModel::Ordinary);
    // The file is replaced by a folder of the same name while the handle stays open. Deleting a
    // folder that is not empty fails, so the removal gets a real file system error without any
    // change of permissions.
    fs::remove(m_root / "Busy.dgc");
    fs::create_directories(m_root / "Busy.dgc" / "inside"); // a folder that cannot go
    // The failure reaches the caller with the file system's message.
    std::string message;
    try {
        curve->remove(false);
        ADD_FAILURE() << "a file that could not be deleted was reported removed";
    } catch (const std::filesystem::filesystem_error& error) {
        message = error.what();
        EXPECT_EQ(error.code(), std::make_error_code(std::errc::directory_not_empty));
    }
    EXPECT_NE(message.find("Busy.dgc"), std::string::npos) << message;
    bool reported = false;
    for (const auto& l : m_errors)
        reported |= l.rfind("Failed to delete DGC file, error was: " + message, 0) == 0;
    EXPECT_TRUE(reported);
    // A failed deletion must not refresh the collection, as the curve has not gone.
    EXPECT_TRUE(m_collection.refreshed.empty());
    EXPECT_NEAR(curve->valueAt(0.5), 0.6, 1e-12); // still open
}

TEST_F(CurveModelTest, ATemporaryCurveWhoseFileCannotGoIsDestroyedQuietly)
{
    {
        // The deletion fails while the model is being destroyed. An exception leaving a destructor
        // would end the program, so the error can only show in the log, and reaching the checks
        // below is part of the test.
        CurveModelPtr curve = openTemporary(writeCurve(m_root / "Stuck.dgc"), CurveModel::Temporary);
        fs::remove(m_root / "Stuck.dgc");
        fs::create_directories(m_root / "Stuck.dgc" / "inside");
    }
    bool reported = false;
    for (const auto& l : m_errors)
        reported |= l.rfind("Failed to delete DGC file, error was: ", 0) == 0;
    EXPECT_TRUE(reported);
}

TEST_F(CurveModelTest, RemovingACurveKnownByNameDeletesTheFileItOpens)
{
    const fs::path file = writeCurve(m_root / "Named.dgc");
    CurveModel curve("Named");
    // The kind is still unknown here, so the removal has to find the file from the name alone.
    ASSERT_EQ(curve.referenceKind(), -1);
    EXPECT_NEAR(curve.valueAt(0.5), 0.6, 1e-12);
    EXPECT_TRUE(curve.remove(false));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(m_collection.refreshed, std::vector<std::string>{"Named"});
    // A file already gone is no error.
    EXPECT_TRUE(curve.remove(true));
}

// Runs in the given folder while it lives.
class InFolder
{
public:
    // The old folder is stored in the initialiser list, before the body changes it. The working
    // folder belongs to the whole process, so it must be put back even when an ASSERT leaves the
    // test early.
    explicit InFolder(const fs::path& folder) : m_was(fs::current_path()) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(m_was); }

private:
    fs::path m_was;
};

// Without the store's folder (no colour library, or one started without a
// curve folder) a curve's path would be read from the working folder: a
// file there that is no curve of the store is neither opened nor deleted.
TEST_F(CurveModelTest, WithoutAStoreFolderARemovalDeletesNothingAndFails)
{
    const fs::path stored = writeCurve(m_root / "refdgc" / "Target.dgc");
    CurveModelPtr reference = openTemporary(stored, CurveModel::Ordinary);
    ASSERT_EQ(reference->referenceKind(), 1);
    const fs::path work = m_dir / "work";
    // These two decoys lie where "Named.dgc" and "refdgc/Target.dgc" lead when no store folder is
    // put in front of them. The second also shares its name with the stored reference curve.
    const fs::path named = writeCurve(work / "Named.dgc");
    const fs::path target = writeCurve(work / "refdgc" / "Target.dgc");
    const InFolder in(work);
    const struct
    {
        const char* why;
        TCMSLibraryPtr library;
    } cases[] = {
        {"no colour library", TCMSLibraryPtr()},
        {"no curve folder", TCMS_Init((m_dir / "cms").c_str(), "", nullptr, false, false)},
    };
    for (const auto& c : cases) {
        // Only the library in the context changes. The curve library started in SetUp keeps
        // running, so the reference curve opened earlier can still be evaluated at the end of each
        // round.
        ColorLibraryContext::instance().setLibrary(c.library);
        // Emptied so that each case has to log its own lines; the first case would otherwise
        // satisfy the checks of the second.
        m_errors.clear();
        CurveModel curve("Named");
        EXPECT_EQ(curve.openCurve(), nullptr) << c.why;
        EXPECT_TRUE(logged("Failed to load DGC file: Named.dgc: no curve folder")) << c.why;
        EXPECT_FALSE(curve.remove(false)) << c.why;
        EXPECT_TRUE(logged("Failed to delete DGC file, error was: no curve folder to delete Named.dgc from")) << c.why;
        EXPECT_FALSE(reference->remove(false)) << c.why;
        EXPECT_TRUE(logged("Failed to delete DGC file, error was: no curve folder to delete Target.dgc from")) << c.why;
        EXPECT_TRUE(fs::exists(named)) << c.why;
        EXPECT_TRUE(fs::exists(target)) << c.why;
        EXPECT_TRUE(fs::exists(stored)) << c.why;
        EXPECT_TRUE(m_collection.refreshed.empty()) << c.why;
        EXPECT_NEAR(reference->valueAt(0.5), 0.6, 1e-12) << c.why; // still open
    }
    // A curve folder named relative to the working folder is a store: its
    // curves are opened and deleted there.
    ColorLibraryContext::instance().setLibrary(TCMS_Init((m_dir / "cms").c_str(), "refdgc", nullptr, false, false));
    // With "refdgc" as the curve folder, "Target" now means the decoy in the working folder that
    // was spared above. It is opened and deleted, while the stored curve of the same name stays.
    CurveModel curve("Target");
    EXPECT_NEAR(curve.valueAt(0.5), 0.6, 1e-12);
    EXPECT_TRUE(curve.remove(false));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(fs::exists(named));
    EXPECT_TRUE(fs::exists(stored));
    // The fixture's library goes back before the reference model is released and TearDown runs.
    ColorLibraryContext::instance().setLibrary(m_library);
}

TEST_F(CurveModelTest, ReloadReadsTheChangedFileAndKeepsAClosedCurveClosed)
{
    const fs::path file = writeCurve(m_root / "Tuned.dgc");
    CurveModel curve("Tuned");
    EXPECT_NEAR(curve.valueAt(0.5), 0.6, 1e-12);
    writeCurve(file, "0:0 50:40 100:100");
    EXPECT_NEAR(curve.valueAt(0.5), 0.6, 1e-12); // the open handle still has the old curve
    curve.reload();
    // The middle point is now 50:40, so 0.5 gives 0.4, read through a new handle.
    EXPECT_NEAR(curve.valueAt(0.5), 0.4, 1e-12);
    curve.close();
    // Drops the earlier opens, so the count covers just the reload of a closed curve.
    CCurveClearCallJournal();
    curve.reload(); // was closed: opens, evaluates, closes again
    int opens = 0;
    for (const auto& line : CCurveCallJournal())
        opens += line.rfind("CCurveDGCOpen", 0) == 0;
    EXPECT_EQ(opens, 1);
    CCurveClearCallJournal();
    EXPECT_NEAR(curve.valueAt(0.5), 0.4, 1e-12);
    EXPECT_EQ(CCurveCallJournal().front().rfind("CCurveDGCOpen", 0), 0u); // had to open again
}

} // namespace
