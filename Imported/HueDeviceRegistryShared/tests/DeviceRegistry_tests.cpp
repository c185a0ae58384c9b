/*
 * Each test works on a registry kept in a temporary folder of its own, so stores and lock files of
 * different tests never meet. The fixture makes that folder, hands it to TDM_Init through a
 * library object and releases the handles it opened. Persistence is tested by saving through one
 * handle and opening a second one, which has to read the store from disk. The concurrency tests
 * stop a call halfway with a pause hook and use the count of busy waits to tell whether another
 * thread got in.
 */
#include "Imported/HueDeviceRegistryShared/DeviceRegistry.h"

#include "Imported/CommonBitsShared/CommonBits.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The fixture owns each handle obtained through open(). A test that calls TDM_Init directly has to
// end its handle itself.
class DeviceRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test runs going on side by side apart, and the test name keeps the
        // tests of one process apart.
        m_dir = fs::temp_directory_path()
                / ("tdm-" + std::to_string(::getpid()) + "-"
                   + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an earlier aborted run could carry this
        // name; its old store would be loaded as if this test had saved it.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_library = boost::make_shared<TCMSLibrary>();
        m_library->cmsFolder = m_dir.string();
    }
    void TearDown() override
    {
        // TDM_End does not save, so the handles go first and nothing is written into the folder
        // that is removed next.
        for (TDM_Registry* r : m_open)
            TDM_End(r);
        fs::remove_all(m_dir);
    }
    // Each call gives a separate handle on the same store. It sees what was saved before it was
    // opened, not the unsaved changes of the other handles. A failed open returns null and is not
    // recorded, so the test can assert on it.
    TDM_Registry* open()
    {
        TDM_Registry* r = TDM_Init(m_library, 0);
        if (r)
            m_open.push_back(r);
        return r;
    }
    // A registry with the station "server" and its device 0 "Proofer One".
    TDM_Registry* openWithDevice()
    {
        TDM_Registry* r = open();
        EXPECT_EQ(TDM_AddStation(r, "server"), 0);
        EXPECT_EQ(TDM_AddDevice(r, 0, TDM_GetUniqueDeviceID(r, 0), "Proofer One"), 0);
        return r;
    }
    // Collects the six date outputs in one array, so that two dates compare with a single
    // EXPECT_EQ. It reads station 0, device 0; restored selects the date of the item that was
    // restored instead of the item's own.
    static std::array<int, 6> date(const TDM_Registry* r, int item, bool restored = false)
    {
        // None of the six outputs can be -1, so an output the call leaves unset shows up in the
        // comparison.
        std::array<int, 6> d{-1, -1, -1, -1, -1, -1};
        const int rc = restored ? TDM_HistoryItemGetRestoreDate(r, 0, 0, item, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5])
                                : TDM_HistoryItemGetDate(r, 0, 0, item, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5]);
        EXPECT_EQ(rc, 0);
        return d;
    }

    fs::path m_dir;
    TCMSLibraryPtr m_library;
    std::vector<TDM_Registry*> m_open;
};

// Runs "outer" on this thread with a pause inside its call "function"; in
// the pause, "other" runs on a second thread. True when "other" finished
// while "outer" was still inside its call. The pause ends as soon as the
// second thread has either finished or been seen waiting for the handle,
// so the outcome never depends on how fast either thread is.
bool otherFinishedInsideThePause(const char* function, const std::function<void()>& outer,
                                 const std::function<void()>& other)
{
    std::atomic<bool> otherDone{false};
    bool finishedInside = false;
    // Declared outside the hook because it may only be joined after outer has returned. Joining
    // inside the pause would deadlock when other waits for the handle that outer holds.
    std::thread second;
    TDM_SetPauseHook(function, [&] {
        // The count runs since the process began, so only a rise above this value matters. It is
        // read before the thread starts; otherwise a quick wait could already be included and the
        // loop below would never end.
        const int waitsBefore = TDM_BusyWaits();
        second = std::thread([&] {
            other();
            otherDone = true;
        });
        while (!otherDone && TDM_BusyWaits() == waitsBefore)
            std::this_thread::yield();
        // Read while outer is still held in its call. By the time of the join other has finished
        // in either case, so the flag would no longer tell the two apart.
        finishedInside = otherDone;
    });
    outer();
    // The hook refers to locals of this function and must not outlive them.
    TDM_SetPauseHook(function, {});
    // The thread was never started if outer failed before it reached its pause, and joining it
    // then would throw.
    if (second.joinable())
        second.join();
    return finishedInside;
}

} // namespace

TEST_F(DeviceRegistryTest, PublishesTheActionNamesByTheirConstants)
{
    int count = 0;
    const char* const* names = TDM_GetActionListGUI(&count);
    // Stops the test here on a mismatch, since the loop below indexes names with the constants.
    ASSERT_EQ(count, TDM_REFINEACTION_COUNT);
    const struct
    {
        int index;
        const char* name;
    } cases[] = {{TDM_REFINEACTION_CHECK, "Check"},
                 {TDM_REFINEACTION_RECALIBRATE, "Recalibrate"},
                 {TDM_REFINEACTION_RELINEARIZE, "Relinearize"},
                 {TDM_REFINEACTION_PROFILECHANGE, "Profile change"},
                 {TDM_REFINEACTION_RESTORE, "Restore"},
                 {TDM_REFINEACTION_DUPLICATE, "Duplicate"},
                 {TDM_REFINEACTION_CALIBRATE, "Calibrate"},
                 {TDM_REFINEACTION_INKLIMIT, "Ink limit"}};
    for (const auto& c : cases)
        EXPECT_STREQ(names[c.index], c.name);
    // Compares the pointers, not the texts: the list is one fixed table, and the count may be left
    // out.
    EXPECT_EQ(TDM_GetActionListGUI(nullptr), names);
}

TEST_F(DeviceRegistryTest, StationsAndDevicesAreNumberedAndFoundWithoutRegardToCase)
{
    TDM_Registry* r = open();
    ASSERT_TRUE(r);
    EXPECT_EQ(TDM_GetStationID(r, "Server"), -1);
    EXPECT_EQ(TDM_GetUniqueDeviceID(r, 0), -1);
    EXPECT_EQ(TDM_AddStation(r, "Server"), 0);
    EXPECT_EQ(TDM_AddStation(r, "Other"), 0);
    // Differs from "Server" only in case, so it counts as an existing name. The next station still
    // has id 1, which shows that the refusal used up no number.
    EXPECT_NE(TDM_AddStation(r, "SERVER"), 0);
    EXPECT_EQ(TDM_GetStationID(r, "server"), 0);
    EXPECT_EQ(TDM_GetStationID(r, "other"), 1);
    EXPECT_TRUE(TDM_StationPresent(r, "OTHER"));
    EXPECT_EQ(TDM_GetUniqueDeviceID(r, 0), 0);
    EXPECT_EQ(TDM_AddDevice(r, 0, 0, "A"), 0);
    EXPECT_EQ(TDM_AddDevice(r, 0, 3, "B"), 0);
    EXPECT_NE(TDM_AddDevice(r, 0, 3, "B again"), 0);
    EXPECT_NE(TDM_AddDevice(r, 7, 0, "no station"), 0);
    // With devices 0 and 3 present the answer is 4, one past the highest, and not the free 1 or 2.
    EXPECT_EQ(TDM_GetUniqueDeviceID(r, 0), 4);
    EXPECT_EQ(TDM_GetUniqueDeviceID(r, 1), 0);
    EXPECT_TRUE(TDM_DevicePresent(r, 0, 3));
    EXPECT_FALSE(TDM_DevicePresent(r, 1, 3));
    // A known device without items answers 0; the unknown device in the next line answers -1.
    EXPECT_EQ(TDM_GetNrHistoryItems(r, 0, 0), 0);
    EXPECT_EQ(TDM_GetNrHistoryItems(r, 1, 0), -1);
}

// A press configuration's item carries no linearisation info: its own
// device and profile texts are kept, with no paper linearisation.
TEST_F(DeviceRegistryTest, AnItemWithoutLinearizationInfoKeepsItsTexts)
{
    TDM_Registry* r = openWithDevice();
    // "Light" is passed as the reserved pointer and the empty text after it is the comment.
    ASSERT_EQ(TDM_AddHistoryItem(r, 0, 0, "Calibrate", "Press (DFE: Front)", "Offset CMYK", "", nullptr, "Light", ""),
              0)
        << error_get();
    ASSERT_EQ(TDM_Save(r, 0), 0);
    TDM_Registry* again = open();
    ASSERT_TRUE(again) << error_get();
    ASSERT_EQ(TDM_GetNrHistoryItems(again, 0, 0), 1);
    EXPECT_STREQ(TDM_HistoryItemGetActionName(again, 0, 0, 0), "Calibrate");
    const char *device = nullptr, *profile = nullptr, *qlf = nullptr;
    ASSERT_EQ(TDM_HistoryItemGetDeviceInfo(again, 0, 0, 0, &device, &profile, &qlf), 0);
    EXPECT_STREQ(device, "Press (DFE: Front)");
    EXPECT_STREQ(profile, "Offset CMYK");
    EXPECT_STREQ(qlf, "");
}

TEST_F(DeviceRegistryTest, HistoryIsKeptWithStatisticsAndSurvivesASave)
{
    TDM_Registry* r = openWithDevice();
    // The bar in the profile name is also the field separator of the store, so this name comes
    // back whole only if saving and loading treat it specially.
    TDM_LinearizationInfo* info = TDM_LinearizationInfoNew("Proofer One", "Proof | Paper", "proof.qlf");
    TDM_RefineStatistics* stats = TDM_RefineStatisticsNew(1, 0.8, 2.5, 0.3, 1.1, 0.9, "DE2000");
    TDM_RefineThresholds* limits = TDM_RefineThresholdsNew(3, true, true, false, true, true, 2, 4, 1, 2, 2, "DE2000");
    EXPECT_EQ(TDM_AddHistoryItem(r, 0, 0, "Relinearize", "Proofer One", "Proof | Paper", "ref_1", info, nullptr,
                                 "relinearization"),
              0);
    EXPECT_EQ(TDM_AddHistoryItemRefine(r, 0, 0, "Check", "Proofer One", "Proof | Paper", "ref_1", info, nullptr, stats,
                                       limits, "check"),
              0);
    // Refused: an unknown action, an unknown device.
    EXPECT_NE(TDM_AddHistoryItem(r, 0, 0, "Polish", "", "", "", info, nullptr, ""), 0);
    EXPECT_NE(TDM_AddHistoryItem(r, 0, 9, "Check", "", "", "", info, nullptr, ""), 0);
    // Released before the save and the reads below, so the history has to hold its own copies of
    // everything it was given.
    TDM_RefineStatisticsKill(stats);
    TDM_RefineThresholdsKill(limits);
    TDM_LinearizationInfoKill(info);
    ASSERT_EQ(TDM_Save(r, 0), 0);

    TDM_Registry* again = open();
    ASSERT_TRUE(again) << error_get();
    // Two, not four: the refused calls left no item behind.
    ASSERT_EQ(TDM_GetNrHistoryItems(again, 0, 0), 2);
    EXPECT_STREQ(TDM_HistoryItemGetActionName(again, 0, 0, 0), "Relinearize");
    EXPECT_STREQ(TDM_HistoryItemGetActionName(again, 0, 0, 1), "Check");
    EXPECT_EQ(TDM_HistoryItemGetActionName(again, 0, 0, 2), nullptr);
    const char *device = nullptr, *profile = nullptr, *qlf = nullptr;
    ASSERT_EQ(TDM_HistoryItemGetDeviceInfo(again, 0, 0, 1, &device, &profile, &qlf), 0);
    EXPECT_STREQ(device, "Proofer One");
    EXPECT_STREQ(profile, "Proof | Paper");
    EXPECT_STREQ(qlf, "proof.qlf");

    TDM_RefineStatistics* readStats = nullptr;
    TDM_RefineThresholds* readLimits = nullptr;
    // Item 0 was added without statistics, so asking for them fails instead of giving an empty
    // set.
    EXPECT_NE(TDM_HistoryItemGetRefineStatistics(again, 0, 0, 0, &readStats), 0);
    ASSERT_EQ(TDM_HistoryItemGetRefineStatistics(again, 0, 0, 1, &readStats), 0);
    ASSERT_EQ(TDM_HistoryItemGetRefineThresholds(again, 0, 0, 1, &readLimits), 0);
    EXPECT_EQ(readStats->status, 0);
    EXPECT_EQ(readStats->cycle, 1);
    // Index 1 is the maximum, given as 2.5 above; index 2 of the thresholds is the substrate, the
    // one tolerance switched off.
    EXPECT_DOUBLE_EQ(readStats->values[1], 2.5);
    EXPECT_STREQ(readStats->formula, "DE2000");
    EXPECT_EQ(readLimits->maxCycles, 3);
    EXPECT_FALSE(readLimits->use[2]);
    EXPECT_DOUBLE_EQ(readLimits->limits[1], 4.0);
    TDM_RefineStatisticsKill(readStats);
    TDM_RefineThresholdsKill(readLimits);

    // Dates: minute, hour, day, weekday, month - 1, year of today.
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    const auto d = date(again, 1);
    EXPECT_EQ(d[4], local.tm_mon);
    EXPECT_EQ(d[5], local.tm_year + 1900);
    EXPECT_EQ(d[2], local.tm_mday);
    EXPECT_EQ(d[3], local.tm_wday);
}

TEST_F(DeviceRegistryTest, RestoreAddsARestoreItemDatedAsTheRestoredItem)
{
    TDM_Registry* r = openWithDevice();
    TDM_LinearizationInfo* info = TDM_LinearizationInfoNew("Proofer One", "Old Paper", "old.qlf");
    // The device and profile names are left null and are taken from info. The restored profile
    // "Old Paper" checked at the end can only have come from there.
    ASSERT_EQ(TDM_AddHistoryItem(r, 0, 0, "Recalibrate", nullptr, nullptr, "ref_old", info, nullptr, "recal"), 0);
    TDM_LinearizationInfoKill(info);
    int minute = 0;
    // Item 0 is a recalibration, so it has no restore date to give.
    EXPECT_NE(TDM_HistoryItemGetRestoreDate(r, 0, 0, 0, &minute, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(TDM_RestoreHistoryItem(r, 0, 0, 0, "Proofer One"), 0);
    EXPECT_NE(TDM_RestoreHistoryItem(r, 0, 0, 5, "Proofer One"), 0);
    ASSERT_EQ(TDM_GetNrHistoryItems(r, 0, 0), 2);
    EXPECT_STREQ(TDM_HistoryItemGetActionName(r, 0, 0, 1), "Restore");
    // All six fields have to match: the restore item carries the date of item 0 next to its own.
    EXPECT_EQ(date(r, 1, true), date(r, 0));
    const char* profile = nullptr;
    ASSERT_EQ(TDM_HistoryItemGetDeviceInfo(r, 0, 0, 1, nullptr, &profile, nullptr), 0);
    EXPECT_STREQ(profile, "Old Paper");
}

TEST_F(DeviceRegistryTest, LocksHoldAcrossHandlesUntilUnlockedOrTheirProcessIsGone)
{
    TDM_Registry* r = openWithDevice();
    // The second handle learns of station 0 and device 0 from the store, so they have to be saved
    // before it opens.
    ASSERT_EQ(TDM_Save(r, 0), 0);
    TDM_Registry* other = open();
    EXPECT_NE(TDM_LockDevice(r, 0, 5), 0); // unknown device
    EXPECT_FALSE(TDM_DeviceIsLocked(r, 0, 0));
    ASSERT_EQ(TDM_LockDevice(r, 0, 0), 0);
    EXPECT_TRUE(TDM_DeviceIsLocked(other, 0, 0));
    EXPECT_NE(TDM_LockDevice(other, 0, 0), 0);
    EXPECT_EQ(TDM_UnlockDevice(other, 0, 0), 0); // the same process holds it
    EXPECT_FALSE(TDM_DeviceIsLocked(r, 0, 0));
    // The lock was already released through the other handle, so there is nothing left for this
    // one to release.
    EXPECT_NE(TDM_UnlockDevice(r, 0, 0), 0);

    // A process that ended without unlocking leaves a void lock.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit ends the child at once, without running the exit handlers or the rest of the test
    // inherited from the parent.
    if (child == 0)
        ::_exit(0);
    int status = 0;
    // Besides waiting for the end, this reaps the child. Until then its process id still exists,
    // and the lock could count as held.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Written by hand under the lock's own name, station 0 and device 0, with the id of the ended
    // process as its holder.
    std::ofstream(m_dir / "devices" / "locks" / "0-0.lock") << child << "\n";
    EXPECT_FALSE(TDM_DeviceIsLocked(r, 0, 0));
    EXPECT_EQ(TDM_LockDevice(r, 0, 0), 0);
    EXPECT_TRUE(TDM_DeviceIsLocked(r, 0, 0));
}

TEST_F(DeviceRegistryTest, DamagedStoreIsRefusedWithItsPlace)
{
    fs::create_directories(m_dir / "devices");
    std::ofstream(m_dir / "devices" / "tdm-0.ini") << "station|0|server\nitem|0|0|Check|not a date||||||||||\n";
    // Clears earlier errors, so the text checked below comes from this TDM_Init.
    error_clear();
    EXPECT_EQ(TDM_Init(m_library, 0), nullptr);
    ASSERT_NE(error_get(), nullptr);
    EXPECT_NE(std::string(error_get()).find("tdm-0.ini:2: bad record"), std::string::npos) << error_get();
    // Only modes 0 and 1 exist.
    EXPECT_EQ(TDM_Init(m_library, 2), nullptr);
    // Without a colour-settings folder a handle opens but cannot save.
    TDM_Registry* bare = TDM_Init(TCMSLibraryPtr(), 1);
    ASSERT_TRUE(bare);
    EXPECT_EQ(TDM_IOMode(bare), 1);
    EXPECT_NE(TDM_Save(bare, 0), 0);
    TDM_End(bare);
}

TEST_F(DeviceRegistryTest, CopiedDeviceTakesOverTheHistoryOfItsSource)
{
    TDM_Registry* r = openWithDevice();
    TDM_LinearizationInfo* info = TDM_LinearizationInfoNew("Proofer One", "Proof Paper", "proof.qlf");
    ASSERT_EQ(TDM_AddHistoryItem(r, 0, 0, "Check", "Proofer One", "Proof Paper", "", info, nullptr, "first"), 0);
    ASSERT_EQ(TDM_AddHistoryItem(r, 0, 0, "Relinearize", "Proofer One", "Proof Paper", "", info, nullptr, "second"), 0);
    // Device 4 does not exist yet, so the copy has to add it as well as fill its history.
    ASSERT_EQ(TDM_CopyDevice(r, 0, 0, 4), 0);
    EXPECT_NE(TDM_DevicePresent(r, 0, 4), 0);
    ASSERT_EQ(TDM_GetNrHistoryItems(r, 0, 4), 2);
    EXPECT_STREQ(TDM_HistoryItemGetComment(r, 0, 4, 0), "first");
    EXPECT_STREQ(TDM_HistoryItemGetActionName(r, 0, 4, 1), "Relinearize");
    // The copy's own items do not reach the source.
    ASSERT_EQ(TDM_AddHistoryItem(r, 0, 4, "Duplicate", "Proofer Two", "Proof Paper", "", info, nullptr, "duplicate"),
              0);
    EXPECT_EQ(TDM_GetNrHistoryItems(r, 0, 0), 2);
    EXPECT_EQ(TDM_GetNrHistoryItems(r, 0, 4), 3);
    TDM_LinearizationInfoKill(info);

    // clang-format off
    const struct { int station, from, to; } refused[] = {
        {0, 9, 5}, // unknown source
        {0, 0, 0}, // onto itself
        {0, 0, -1},
        {3, 0, 5}, // unknown station
    };
    // clang-format on
    for (const auto& c : refused)
        EXPECT_NE(TDM_CopyDevice(r, c.station, c.from, c.to), 0) << c.station << " " << c.from << " " << c.to;
    // Two of the refused calls named 5 as their target; neither may leave an empty device behind.
    EXPECT_EQ(TDM_DevicePresent(r, 0, 5), 0);
}

TEST_F(DeviceRegistryTest, JournalsCallsAndFailsTheOnesATestNames)
{
    TDM_Registry* r = openWithDevice();
    TDM_ClearCallJournal();
    // Counts from the next call: the first save succeeds, the second fails, and the third succeeds
    // because the failure is used up.
    TDM_FailCall("Save", 2);
    EXPECT_EQ(TDM_Save(r, 0), 0);
    EXPECT_NE(TDM_Save(r, 0), 0);
    ASSERT_NE(error_get(), nullptr);
    EXPECT_STREQ(error_get(), "TDM_Save: injected failure");
    EXPECT_EQ(TDM_Save(r, 0), 0);
    TDM_FailCall("AddStation", 1);
    EXPECT_EQ(TDM_AddStation(r, "other"), -1);
    // An injected failure strikes before anything changes, so the same name can be added
    // afterwards.
    EXPECT_EQ(TDM_GetStationID(r, "other"), -1);
    EXPECT_EQ(TDM_AddStation(r, "other"), 0);
    const auto lines = TDM_CallJournal();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Save 0");
    EXPECT_EQ(lines[3].rfind("AddStation", 0), 0u) << lines[3];
}

TEST_F(DeviceRegistryTest, ACallOnAnotherThreadWaitsForAHalfDoneCallToEnd)
{
    TDM_Registry* r = openWithDevice();
    ASSERT_EQ(TDM_AddDevice(r, 0, 1, "Proofer Two"), 0);
    // The source gets three items and the target one, so the number seen tells the states apart: 1
    // before the copy, 0 while emptied, 3 after it.
    for (const char* comment : {"one", "two", "three"})
        ASSERT_EQ(TDM_AddHistoryItem(r, 0, 0, "Check", "Proofer One", "Proof Paper", "", nullptr, nullptr, comment), 0);
    ASSERT_EQ(TDM_AddHistoryItem(r, 0, 1, "Check", "Proofer Two", "Proof Paper", "", nullptr, nullptr, "old"), 0);

    // A list's read while a repair copies a group: it sees the history
    // before or after the copy, never the emptied target in between.
    int seen = -2;
    int copied = -1;
    // False means that the second thread was seen waiting. Its read then ran after the copy had
    // ended, which is why exactly 3 is expected.
    EXPECT_FALSE(otherFinishedInsideThePause(
        "CopyDevice", [&] { copied = TDM_CopyDevice(r, 0, 0, 1); }, [&] { seen = TDM_GetNrHistoryItems(r, 0, 1); }));
    EXPECT_EQ(copied, 0);
    EXPECT_EQ(seen, 3);

    // A user's new item while the repair saves: it waits for the save, so
    // the store holds the registry as it was when the save began.
    int saved = -1, added = -1;
    EXPECT_FALSE(otherFinishedInsideThePause(
        "Save", [&] { saved = TDM_Save(r, 0); },
        [&] {
            added =
                TDM_AddHistoryItem(r, 0, 1, "Recalibrate", "Proofer Two", "Proof Paper", "", nullptr, nullptr, "user");
        }));
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(added, 0);
    // In memory the target has its three copied items and the user's new one; the store, written
    // before that one was added, has three.
    EXPECT_EQ(TDM_GetNrHistoryItems(r, 0, 1), 4);
    TDM_Registry* stored = open();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(TDM_GetNrHistoryItems(stored, 0, 1), 3);
}

TEST_F(DeviceRegistryTest, TextsHandedOutStayReadableWhileAnotherThreadChangesTheHistory)
{
    TDM_Registry* r = openWithDevice();
    ASSERT_EQ(TDM_AddHistoryItem(r, 0, 0, "Check", "Proofer One", "Proof Paper", "", nullptr, nullptr, "first"), 0);
    // These pointers stay valid until this thread calls the same function again, so no getter is
    // repeated before the comparisons at the end.
    const char* action = TDM_HistoryItemGetActionName(r, 0, 0, 0);
    const char* comment = TDM_HistoryItemGetComment(r, 0, 0, 0);
    const char *device = nullptr, *profile = nullptr, *qlf = nullptr;
    ASSERT_EQ(TDM_HistoryItemGetDeviceInfo(r, 0, 0, 0, &device, &profile, &qlf), 0);
    // Another thread's copies grow the history well past its first storage.
    std::thread repair([r] {
        for (int to = 1; to <= 64; ++to)
            TDM_CopyDevice(r, 0, 0, to);
        // Replaces the history of device 0 itself, removing the very item the texts were read
        // from. They hold only if they do not point into the history.
        TDM_CopyDevice(r, 0, 1, 0);
    });
    // The comparisons have to come after all the changes, otherwise they could pass before the
    // history has moved.
    repair.join();
    EXPECT_STREQ(action, "Check");
    EXPECT_STREQ(comment, "first");
    EXPECT_STREQ(device, "Proofer One");
    EXPECT_STREQ(profile, "Proof Paper");
    EXPECT_STREQ(qlf, "");
}
