/*
 * Covers the record of an inline measurement session from its document up to its life in the
 * store. The first tests turn records into bytes and back and compare them with golden files, then
 * check how session keys are derived. The fixture tests go through the process-wide model, which
 * keeps each record in a numbered folder and finds it by its session key. They also pin down how a
 * record's removal depends on the session itself: a held block keeps the record, and an open
 * session is told when its record goes.
 */
#include "IncompleteWork/IncompleteProfileRecord.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/InlineMeasurementSessionRecord.h"
#include "IncompleteWork/tests/TestHelpers.h"

#include "AppServices/tests/TestSupport.h"
#include "Models/InlineMeasurementSessionModel.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string golden(const char* name) { return slurp(std::string(ZQ_TEST_DATA_DIR) + "/" + name); }

// Serialises in memory. The root name has to be the same one that fromBytes passes to loadObject.
std::string bytesOf(const InlineMeasurementSessionRecordPtr& record)
{
    std::ostringstream out;
    saveObject(out, record, "InlineMeasurementSessionRecord");
    return out.str();
}

InlineMeasurementSessionRecordPtr fromBytes(const std::string& bytes)
{
    std::istringstream in(bytes);
    InlineMeasurementSessionRecordPtr record;
    loadObject(in, record, "InlineMeasurementSessionRecord");
    return record;
}

// Builds an unsaved record with a null creation date. The session key inside the record has to
// equal the key it is later stored under, so callers pass the same text twice.
InlineMeasurementSessionRecordPtr sessionRecord(const std::string& key, bool cancelled)
{
    auto record = boost::make_shared<InlineMeasurementSessionRecord>(-1, 0, Keywords::DateTime());
    record->sessionId = key;
    record->digitalPressId = "press-7";
    record->cmsId = 12;
    record->userCancelled = cancelled;
    return record;
}

TEST(InlineMeasurementSessionRecord, WritesAndReadsTheGoldenDocument)
{
    auto record = sessionRecord("1981950255", true);
    record->setRecordNumber(2);
    // Comparing bytes instead of fields also pins down the element order and the layout of the
    // document.
    EXPECT_EQ(bytesOf(record), golden("inline-session-full.xml"));
    const auto back = fromBytes(golden("inline-session-full.xml"));
    EXPECT_EQ(back->recordNumber(), 2);
    EXPECT_TRUE(back->creationDate().isNull());
    EXPECT_EQ(back->sessionId, "1981950255");
    EXPECT_EQ(back->digitalPressId, "press-7");
    EXPECT_EQ(back->cmsId, 12);
    EXPECT_TRUE(back->userCancelled);
    // Writing the record just read must give the same bytes again, which shows that reading drops
    // nothing the document holds.
    EXPECT_EQ(bytesOf(back), golden("inline-session-full.xml"));
}

TEST(InlineMeasurementSessionRecord, ReadsALegacyDocumentAsNotCancelledAndResumable)
{
    const auto record = fromBytes(golden("inline-session-legacy.xml"));
    EXPECT_FALSE(record->userCancelled);
    EXPECT_EQ(record->versionNumber(), 0);
    EXPECT_TRUE(record->isResumable());
    EXPECT_EQ(record->type(), IncompleteWorkRecord::InlineMeasurementSessionRecord);
    EXPECT_EQ(record->title(), "INLINE MEASUREMENT SESSION");
    EXPECT_FALSE(record->usesObject({}));
}

// The key is the XOR of the text's nine four-byte words, read with the lowest byte first and
// printed in decimal. Nine equal words leave one of them, so "aaaa" gives 0x61616161, or
// 1633771873. In the third case the eight words cancel in pairs and the four zero bytes leave 0;
// with four 0xFF bytes the same text gives 4294967295.
TEST(InlineMeasurementSessionRecord, MakesSessionKeysFromTheNineWordsOfAUuid)
{
    // clang-format off
    const struct { std::string text; const char* key; } cases[] = {
        {"0f8fad5b-d9cb-469f-a165-70867728950e", "1981950255"},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "1633771873"},
        {std::string("abcdabcdefghefghijklijklmnopmnop") + std::string(4, '\0'), "0"},
        {"abcdabcdefghefghijklijklmnopmnop\xFF\xFF\xFF\xFF", "4294967295"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(inlineSessionKeyOf(c.text), c.key);
    // A new key differs from run to run, so only its form is checked. Ten digits is the limit,
    // since the largest 32-bit value is 4294967295.
    const std::string key = newInlineSessionKey();
    EXPECT_FALSE(key.empty());
    EXPECT_LE(key.size(), 10u);
    EXPECT_EQ(key.find_first_not_of("0123456789"), std::string::npos);
}

class InlineSessionModelTest : public ::testing::Test
{
protected:
    // The "w" folder is made before the model starts, and the kind folders then appear below it
    // under "iwr".
    void SetUp() override
    {
        fs::create_directories(temp.path / "w");
        ASSERT_TRUE(initIncompleteWorkModel(temp.path.string(), nullptr));
    }
    // The model is shared by the whole process, so it is dropped after each test, while the
    // temporary folder it works in still exists.
    void TearDown() override { resetIncompleteWorkModel(); }
    fs::path kind() const { return temp.path / "w" / "iwr" / "inline-measurement"; }
    ScopedRecordingLogger logger;
    TempFolder temp;
};

TEST_F(InlineSessionModelTest, FindsSessionRecordsByKeyWithOrWithoutCancelledOnes)
{
    // This reference is good only until resetIncompleteWorkModel, which is why the last check of
    // this test asks for the model again.
    IncompleteWorkModel& model = *incompleteWorkModel();
    model.storeInlineMeasurementSessionRecord("11", sessionRecord("11", true));
    model.storeInlineMeasurementSessionRecord("22", sessionRecord("22", false));
    // With false, a cancelled record is treated as not found, though it is still stored.
    EXPECT_FALSE(model.findInlineMeasurementSessionRecord("11", false));
    ASSERT_TRUE(model.findInlineMeasurementSessionRecord("11", true));
    EXPECT_EQ(model.inlineMeasurementSessionRecords(false).size(), 1u);
    EXPECT_EQ(model.inlineMeasurementSessionRecords(true).size(), 2u);
    EXPECT_TRUE(fs::exists(kind() / "0" / "record.xml"));
    EXPECT_TRUE(fs::exists(kind() / "1" / "record.xml"));

    // Storing the same key again replaces the record.
    model.storeInlineMeasurementSessionRecord("11", sessionRecord("11", false));
    EXPECT_EQ(model.inlineMeasurementSessionRecords(true).size(), 2u);
    EXPECT_TRUE(model.findInlineMeasurementSessionRecord("11", false));
    // The replacement is written to a different folder and the old one is removed, so the folder
    // number of a session is not stable. Look a record up by its key, not by its folder.
    EXPECT_FALSE(fs::exists(kind() / "0"));

    resetIncompleteWorkModel();
    ASSERT_TRUE(initIncompleteWorkModel(temp.path.string(), nullptr));
    // The new model has only the disk to go by, so both records must have been written completely.
    EXPECT_EQ(incompleteWorkModel()->inlineMeasurementSessionRecords(true).size(), 2u);
}

TEST_F(InlineSessionModelTest, KeepsTheRecordOfABlockedSessionWhenAskedToDropIt)
{
    IncompleteWorkModel& model = *incompleteWorkModel();
    model.storeInlineMeasurementSessionRecord("33", sessionRecord("33", false));
    auto session = makeInlineMeasurementSession("33");
    auto block = session->acquireBlock();
    // Storing an empty pointer is a request to remove the record. It is silently refused as long
    // as someone holds a block on the session.
    model.storeInlineMeasurementSessionRecord("33", {});
    EXPECT_TRUE(model.findInlineMeasurementSessionRecord("33", true));
    block.reset();
    model.storeInlineMeasurementSessionRecord("33", {});
    EXPECT_FALSE(model.findInlineMeasurementSessionRecord("33", true)) << "an unblocked session's record goes";
}

TEST_F(InlineSessionModelTest, RemovingAProfileTaskDropsItsClosedSessionsRecord)
{
    IncompleteWorkModel& model = *incompleteWorkModel();
    model.storeInlineMeasurementSessionRecord("44", sessionRecord("44", false));
    auto profile = boost::make_shared<IncompleteProfileRecord>(-1, 1, Keywords::DateTime());
    // Both fields tie the profile task to the session: the flag says that it measures inline, and
    // the id is the key of the record to drop.
    profile->usingInlineSpectro = true;
    profile->inlineSessionId = "44";
    auto session = makeInlineMeasurementSession("44");
    auto block = session->acquireBlock();
    profile->deleteAdditionalFiles();
    EXPECT_TRUE(model.findInlineMeasurementSessionRecord("44", true)) << "blocked session keeps its record";
    block.reset();
    // The first call left the record in place, so the same call has to be repeated once the block
    // is released.
    profile->deleteAdditionalFiles();
    EXPECT_FALSE(model.findInlineMeasurementSessionRecord("44", true));
}

TEST_F(InlineSessionModelTest, ClosesAndTellsAnOpenSessionThatItsRecordGoes)
{
    IncompleteWorkModel& model = *incompleteWorkModel();
    model.storeInlineMeasurementSessionRecord("55", sessionRecord("55", false));
    int notified = 0;
    int closed = 0;
    auto session = makeInlineMeasurementSession("55");
    // Both callbacks refer to local counters, so they must not run after this test has ended. The
    // returned count is nonzero.
    session->setResumeCallback([&] { return ++closed; });
    session->changed.connect([&] { ++notified; });
    // The session has to be registered as open, as removeRecord receives only the record and finds
    // the session through its key.
    openInlineMeasurementSession(session);
    model.removeRecord(model.findInlineMeasurementSessionRecord("55", true));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(notified, 1);
    EXPECT_FALSE(model.findInlineMeasurementSessionRecord("55", true));
    closeInlineMeasurementSession("55");
}

} // namespace
