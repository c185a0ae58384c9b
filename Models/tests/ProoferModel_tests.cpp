/*
 * Drives the proofer model, the proofers collection and the proofer filters against a fake
 * connection and a device registry opened on the fixture's library. The fake answers from plain
 * members, so a test sets a member, calls the model and reads back what the model asked or
 * changed. History goes another way: the models write it to the TDM registry behind
 * deviceManagerHandle(), and the tests read it there or through lastSetupItem. A proofer keeps the
 * output profile it found when it was made, so after changing connection->profile a test calls
 * make() or refreshOutputProfile().
 */
#include "ColourSettingsFixture.h"
#include "Models/tests/DigitPattern.h"

#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ColorObjectFilters.h"
#include "Models/PrintDeviceInfo.h"
#include "Models/ProfilesModel.h"
#include "Models/ProoferModel.h"
#include "Models/StrategyModel.h"

#include "AppServices/OffGuiThread.h"
#include "AppServices/ProcessHandles.h"

#include "Imported/HueCoreShared/CgatsCharts.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/ProcessRefinement.h"
#include "Imported/HueDeviceRegistryShared/DeviceRegistry.h"
#include "Preferences/GeneralPreferences.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <boost/signals2/connection.hpp>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>

using namespace ModelsTest;

namespace {

// A proof server with one output device, answering from its members: the
// connection model on no connection, with the proofer models' questions
// answered here.
class FakeConnection : public VynConnectionModel
{
public:
    FakeConnection() : VynConnectionModel("server", nullptr) {}

    // The profile differs only in case from the database's "Proof Paper", so the tests that expect
    // that profile also need a lookup that ignores case.
    std::string server = "server", host = "proofhost", profile = "proof paper", refinement, qlf = "proof.qlf";
    int station = 0, device = 0, inkSet = 7, whiteMode = 3;
    bool ready = true, disabled = false, acceptsChanges = true;
    // The calls that went through record(), in order, each as a verb and the device or value it
    // was given. Plain questions such as isReadyForPrinting leave no trace here.
    std::vector<std::string> calls;
    std::vector<std::string> devices = {"Proofer One"};
    // Counts the refreshes that block their caller. The collection tests use it to tell a question
    // that waited for the server from one answered out of the last read.
    int refreshes = 0;

    bool refresh(Progress*) override
    {
        ++refreshes;
        return true;
    }
    // The read a list's question starts on a worker, and its taking, which
    // comes back to the GUI thread.
    VynDeviceSettingsRead readDevices(Progress*) const override
    {
        // Touches nothing but the atomic counter, because this runs on a worker while the test may
        // be changing devices on the GUI thread. The device names are not part of the answer; they
        // come from outputDeviceNames().
        ++reads;
        VynDeviceSettingsRead read;
        read.connected = true;
        return read;
    }
    void takeRead(VynDeviceSettingsRead) override { takenOnGuiThread.push_back(onGuiThread()); }
    // Mutable because readDevices is const, and atomic because a worker adds to it while the GUI
    // thread reads it.
    mutable std::atomic<int> reads{0};
    std::vector<bool> takenOnGuiThread;
    std::vector<std::string> outputDeviceNames() const override { return devices; }
    int deviceId(const std::string& name) const override
    {
        // The id is the base number plus the position in the list: with device 0, "Proofer Three"
        // at position 2 gets id 2. The comparison is exact, and an unknown name gives -1.
        for (size_t i = 0; i < devices.size(); ++i)
            if (devices[i] == name)
                return device + int(i);
        return -1;
    }

    std::string serverName() const override { return server; }
    std::string hostName() const override { return host; }
    std::string proofFolder() const override { return ""; }
    int stationId() override { return station; }
    bool isReadyForPrinting(const std::string&) const override { return ready; }
    bool hasDryingTime(const std::string&) const override { return true; }
    int whitePrintingMode(const std::string&) const override { return whiteMode; }
    std::string outputProfileName(const std::string&) const override { return profile; }
    std::string refinementName(const std::string&) const override { return refinement; }
    std::string qlfFileName(const std::string&) const override { return qlf; }
    int inkSetNumber(const std::string&) const override { return inkSet; }
    std::string mediaSetName(const std::string&, std::string* size) const override
    {
        // The size is an optional second answer, so a caller that wants only the media name may
        // pass null.
        if (size)
            *size = "A4";
        return "Semi Matte";
    }
    std::pair<double, double> mediaSize(const std::string&) const override { return {210.0, 297.0}; }
    bool isOutputDeviceDisabled(const std::string&) const override { return disabled; }
    bool hasInlineMeasurementDevice(const std::string&) const override { return false; }
    int inlineDeviceIdentification(const std::string&) const override { return 45; }
    bool isDevicePresent(const std::string& d) override { return record("present " + d); }
    bool registerDevice(const std::string& d) override { return record("register " + d); }
    bool isLocked(const std::string&) override { return false; }
    bool lock(const std::string& d) override { return record("lock " + d); }
    bool unlock(const std::string& d) override { return record("unlock " + d); }
    bool setRefinement(const std::string&, const std::string& r) override
    {
        refinement = r;
        return record("refinement " + r);
    }
    bool setOutputProfile(const std::string&, const std::string& p) override
    {
        // A refused change leaves the old profile in place, yet the attempt is still recorded
        // below.
        if (acceptsChanges)
            profile = p;
        return record("profile " + p);
    }

private:
    // Notes the call whether or not it succeeds and gives acceptsChanges back as the result, so a
    // single flag makes the recorded calls fail together.
    bool record(const std::string& call)
    {
        calls.push_back(call);
        return acceptsChanges;
    }
};

// Builds the statistics of one cycle, with the average as the value most tests vary. The index
// counts from zero while the registry counts from one: cycle(2, 0.7, 1.9) is read back from the
// history as cycle 3. Formula 2 is read back as "DE2000".
CycleStatistics cycle(int index, double average, double maximum = 1.0)
{
    CycleStatistics s;
    s.cycle = index;
    s.formula = 2;
    s.averageDE = {average, true};
    s.maximumDE = {maximum, true};
    s.substrateDE = {0.2, true};
    s.primariesDH = {0.5, true};
    s.greyDE = {0.5, true};
    return s;
}

// Gives each test a fresh registry with one station and one device, a fake connection for the same
// names, and default tolerances. The proofer itself is left to make(), so that a test can first
// set up the connection it is to be made from.
class ProoferModelTest : public ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        deviceManagerHandle() = TDM_Init(m_library, 0);
        ASSERT_TRUE(deviceManagerHandle());
        // The names are those FakeConnection reports for its server and its device. As the first
        // entries they get index 0 each, the pair the history queries below pass.
        ASSERT_EQ(TDM_AddStation(deviceManagerHandle(), "server"), 0);
        ASSERT_EQ(TDM_AddDevice(deviceManagerHandle(), 0, 0, "Proofer One"), 0);
        connection = boost::make_shared<FakeConnection>();
        tolerances = CAndRTolerances();
    }
    void TearDown() override
    {
        // The model goes before the registry it works with, and the base class cleans up last. The
        // exchange leaves a null handle behind, so nothing that runs later can pick up the closed
        // registry.
        proofer.reset();
        TDM_End(std::exchange(deviceManagerHandle(), nullptr));
        ColourSettingsTest::TearDown();
    }
    // Replaces the fixture's proofer with a new one that looks up its output profile afresh. The
    // registry is not touched, so history recorded through an earlier proofer stays.
    ProoferModelPtr make()
    {
        proofer = boost::make_shared<ProoferModel>(connection, "Proofer One");
        return proofer;
    }
    // Rewrites the stored date of the first history item and reopens the
    // registry.
    void backdateFirstItem(const std::string& date)
    {
        // The edit below works on the stored file, so items still held in memory have to be
        // written first. An ASSERT leaves only this helper and not the calling test, and it needs
        // a function that returns void.
        ASSERT_EQ(TDM_Save(deviceManagerHandle(), 0), 0);
        const auto file = m_dir / "cms" / "devices" / "tdm-0.ini";
        std::ifstream in(file);
        std::string text, line;
        bool done = false;
        while (std::getline(in, line)) {
            // Only the first line that starts with "item|" is changed; the other lines are copied
            // as they are. Without such a line the file keeps its content.
            if (!done && line.rfind("item|", 0) == 0) {
                std::vector<std::string> f;
                std::stringstream fields(line);
                for (std::string part; std::getline(fields, part, '|');)
                    f.push_back(part);
                // The date is the fifth field counting the "item" tag itself, so the line must
                // have at least five. The format is the registry's own: year, month, day, hour,
                // minute and second separated by blanks, as in "2025 11 2 8 30 0".
                f[4] = date;
                // The line is put together again with a bar after each field, the last one
                // included. Splitting "a|b|" gives a and b without an empty third field, so a
                // closing bar survives the round trip and is not doubled.
                line.clear();
                for (const auto& part : f)
                    line += part + "|";
                done = true;
            }
            text += line + "\n";
        }
        in.close();
        // The temporary stream is closed at the end of this statement, so the whole text is on
        // disk before the registry is opened again.
        std::ofstream(file) << text;
        // The open registry still holds the old date, so it has to be closed and read in anew.
        // Handles copied before this call are dead afterwards; use deviceManagerHandle() again.
        TDM_End(deviceManagerHandle());
        deviceManagerHandle() = TDM_Init(m_library, 0);
        ASSERT_TRUE(deviceManagerHandle());
    }
    // Lists the history of the fixture's device from the oldest item to the newest, read from the
    // open registry and not from the file.
    std::vector<std::string> actions() const
    {
        std::vector<std::string> out;
        const int n = TDM_GetNrHistoryItems(deviceManagerHandle(), 0, 0);
        for (int i = 0; i < n; ++i)
            out.push_back(TDM_HistoryItemGetActionName(deviceManagerHandle(), 0, 0, i));
        return out;
    }

    boost::shared_ptr<FakeConnection> connection;
    ProoferModelPtr proofer;
    CAndRTolerances tolerances;
};

using Actions = std::vector<std::string>;

} // namespace

TEST(ProoferKinds, HistoryActionNamesGiveKindsWithoutRegardToCase)
{
    // These numbers come back as the kind in lastSetupItem and are used as its filter in the tests
    // below. A name that is not known, the empty one included, gives 0, which also stands for no
    // set-up found.
    const std::map<std::string, int> cases = {
        {"check", 1}, {"RECALIBRATE", 2}, {"Relinearize", 3}, {"profile CHANGE", 4}, {"Restore", 5}, {"Polish", 0},
        {"", 0}};
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(ProoferModel::historyActionKind(name), kind) << name;
}

TEST_F(ProoferModelTest, AnswersForItsDeviceThroughTheConnection)
{
    make();
    EXPECT_EQ(proofer->key(), makeProoferKey("server", "Proofer One"));
    EXPECT_EQ(proofer->key().classPath(), Keywords::ObjectKeyPath{"Proofer"});
    EXPECT_EQ(proofer->name(), "Proofer One");
    EXPECT_TRUE(proofer->isProofer());
    EXPECT_FALSE(proofer->isCatalogued());
    EXPECT_EQ(proofer->iconPath(), ":/SmallProoferIcon.png");
    ASSERT_TRUE(proofer->outputProfile());
    EXPECT_EQ(proofer->outputProfile()->profileName(), "Proof Paper");
    EXPECT_TRUE(proofer->isReadyForPrinting());
    EXPECT_EQ(proofer->inkSetNumber(), 7);
    EXPECT_EQ(proofer->qlfFileName(), "proof.qlf");
    std::string size;
    EXPECT_EQ(proofer->mediaSetName(&size), "Semi Matte");
    EXPECT_EQ(size, "A4");
    EXPECT_EQ(proofer->outputDeviceDimensions(), std::make_pair(210.0, 297.0));
    EXPECT_EQ(proofer->whitePrintingMode(), 3);
    EXPECT_TRUE(proofer->lock());
    EXPECT_TRUE(proofer->unlock());
    EXPECT_EQ(connection->calls, (Actions{"lock Proofer One", "unlock Proofer One"}));

    // A profile the database lacks: no cached profile, not ready.
    connection->profile = "Gone Paper";
    // The connection still says it is ready, so the second answer shows that the proofer also
    // demands a profile of its own.
    EXPECT_FALSE(proofer->refreshOutputProfile());
    EXPECT_FALSE(proofer->isReadyForPrinting());
    // The name starts with the connection's host name and a 0; the # places take digits that
    // differ from call to call, so only their number can be compared.
    EXPECT_TRUE(ModelsTest::matchesDigitPattern(proofer->newRefinementName(), "proofhost_0_########-######"))
        << proofer->newRefinementName();
}

TEST_F(ProoferModelTest, LastSetupWithoutProfileOrHistory)
{
    connection->profile = "";
    make();
    LocalDateTime date;
    // Starts at a value that is no kind, so that the 0 expected below must have been written by
    // the call.
    int kind = -1;
    bool within = false;
    // True here means that the question could be answered, not that a set-up was found. Callers
    // have to look at the kind, which is 0 when there is none.
    EXPECT_TRUE(proofer->lastSetupItem(date, kind, within));
    EXPECT_EQ(kind, 0);

    connection->profile = "Proof Paper";
    proofer->refreshOutputProfile();
    EXPECT_TRUE(proofer->lastSetupItem(date, kind, within));
    // With a profile but no history, the making of the profile counts as the set-up: kind 4, dated
    // with the profile's creation date and within tolerance.
    EXPECT_EQ(kind, 4);
    EXPECT_TRUE(within);
    EXPECT_EQ(date, proofer->outputProfile()->creationDate());
    EXPECT_EQ(date.year, 2013);
}

TEST_F(ProoferModelTest, ChecksAreJudgedAgainstTheirOwnTolerances)
{
    make();
    const struct
    {
        double average;
        bool useAverage;
        // The limit itself still passes: an average of 2.0 is within and 2.5 is not. With the
        // average switched off, even 9.0 passes.
        bool within;
    } cases[] = {{1.5, true, true}, {2.0, true, true}, {2.5, true, false}, {9.0, false, true}};
    for (const auto& c : cases) {
        tolerances.useAverageDE = c.useAverage;
        // The history is not cleared between rounds, so from the second round on several checks
        // lie in it, perhaps with the same date to the minute. The one recorded last has to be the
        // one reported.
        ASSERT_TRUE(proofer->recordCheck(cycle(0, c.average), tolerances));
        LocalDateTime date;
        int kind = 0;
        // Set to the opposite of what is expected, so a call that leaves it alone fails the test.
        bool within = !c.within;
        ASSERT_TRUE(proofer->lastSetupItem(date, kind, within)) << c.average;
        EXPECT_EQ(kind, 1);
        EXPECT_EQ(within, c.within) << c.average << " use " << c.useAverage;
        LocalDateTime today;
        getLocalDateTime(today);
        EXPECT_EQ(date.year, today.year);
        EXPECT_EQ(date.month, today.month);
    }
}

TEST_F(ProoferModelTest, CheckAndRecalibrationRecordsOneItemPerStepAndSaves)
{
    const struct
    {
        const char* profile;
        int cycles;
        bool relinearized;
        Actions expected;
    } cases[] = {
        {"Proof Paper", 1, true, {"Check"}}, // no version: no relinearization item
        {"Offset CMYK", 1, true, {"Relinearize", "Check"}},
        {"Offset CMYK", 3, false, {"Check", "Recalibrate"}},
    };
    for (const auto& c : cases) {
        // Each case needs an empty history. The registry is closed before its file is deleted, and
        // the new one has to be given its station and device again.
        TDM_End(deviceManagerHandle());
        std::filesystem::remove(m_dir / "cms" / "devices" / "tdm-0.ini");
        deviceManagerHandle() = TDM_Init(m_library, 0);
        TDM_AddStation(deviceManagerHandle(), "server");
        TDM_AddDevice(deviceManagerHandle(), 0, 0, "Proofer One");
        connection->profile = c.profile;
        // Comes after the change of profile, as a proofer made earlier would still hold the
        // profile of the previous case.
        make();
        const CycleStatistics check = cycle(0, 1.0), last = cycle(2, 0.7, 1.9);
        ASSERT_TRUE(
            proofer->recordCheckAndRecalibration("ref_new", &check, &last, c.cycles, tolerances, c.relinearized));
        EXPECT_EQ(connection->refinement, "ref_new");
        // Saved: another handle reads the same history.
        TDM_Registry* reader = TDM_Init(m_library, 0);
        ASSERT_TRUE(reader);
        std::vector<std::string> saved;
        for (int i = 0; i < TDM_GetNrHistoryItems(reader, 0, 0); ++i)
            saved.push_back(TDM_HistoryItemGetActionName(reader, 0, 0, i));
        EXPECT_EQ(saved, c.expected) << c.profile << " " << c.cycles;
        TDM_RefineStatistics* stats = nullptr;
        // Reads the newest item: the check after a single cycle, the recalibration after three. So
        // case three gives the last cycle's average of 0.7 and cycle 3, the others the check's 1.0
        // and cycle 1.
        ASSERT_EQ(TDM_HistoryItemGetRefineStatistics(reader, 0, 0, int(saved.size()) - 1, &stats), 0);
        EXPECT_DOUBLE_EQ(stats->values[0], c.cycles >= 2 ? 0.7 : 1.0);
        EXPECT_EQ(stats->cycle, c.cycles >= 2 ? 3 : 1);
        EXPECT_STREQ(stats->formula, "DE2000");
        // The statistics handed out belong to the caller and are released separately from the
        // registry they were read from.
        TDM_RefineStatisticsKill(stats);
        TDM_End(reader);
    }
    // A missing statistics record answers false.
    EXPECT_FALSE(proofer->recordCheckAndRecalibration("ref", nullptr, nullptr, 1, tolerances, false));
}

// Lists and menus that show the proofer follow a profile it is given at once.
TEST_F(ProoferModelTest, ChangingTheProfileTellsTheProofersObservers)
{
    make();
    int changes = 0;
    // The scoped connection ends before the counter it refers to, since locals go in reverse
    // order. Keep the two declarations in this order, as the proofer outlives both.
    boost::signals2::scoped_connection watch = proofer->changed.connect([&](const ColorObjectModel&) { ++changes; });
    ASSERT_TRUE(proofer->setOutputProfile(findProfile("Offset CMYK")));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(proofer->outputProfile()->profileName(), "Offset CMYK");
    // A null profile is a valid change: it takes the profile away and is reported to observers
    // like any other.
    ASSERT_TRUE(proofer->setOutputProfile(ProfileModelPtr()));
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(proofer->outputProfile());
}

TEST_F(ProoferModelTest, ProfileChangeAndRestoreOfAnEarlierSetup)
{
    make();
    ASSERT_TRUE(proofer->recordCheck(cycle(0, 1.0), tolerances));
    // Dates are told to the minute: the check happened some days ago.
    backdateFirstItem("2025 11 2 8 30 0");
    // The proofer was made before the registry was reopened, so this answer also shows that it
    // does not hold on to the closed handle.
    const LocalDateTime checked = proofer->historyItemDate(0, 0, 0);
    EXPECT_EQ(checked, LocalDateTime(2025, 11, 2, 8, 30, 0));
    ASSERT_TRUE(proofer->setOutputProfile(findProfile("Offset CMYK")));
    EXPECT_EQ(connection->profile, "Offset CMYK");
    LocalDateTime date;
    int kind = 0;
    bool within = false;
    ASSERT_TRUE(proofer->lastSetupItem(date, kind, within));
    EXPECT_EQ(kind, 4);
    // A change of profile is dated with the creation date of the new profile, not with the moment
    // of the change.
    EXPECT_EQ(date, findProfile("Offset CMYK")->creationDate());

    // Offset CMYK has no set-up of its own to restore.
    EXPECT_FALSE(proofer->restoreSetupForProfile(findProfile("Offset CMYK")));
    ASSERT_TRUE(proofer->restoreSetupForProfile(findProfile("proof paper")));
    // The refused restore above left no item, and the successful one adds a single "Restore",
    // without a second "Profile change" although the profile does change back.
    EXPECT_EQ(actions(), (Actions{"Check", "Profile change", "Restore"}));
    EXPECT_EQ(proofer->outputProfile()->profileName(), "Proof Paper");
    ASSERT_TRUE(proofer->lastSetupItem(date, kind, within));
    EXPECT_EQ(kind, 2); // a restore reports the restored set-up
    EXPECT_TRUE(within);
    EXPECT_EQ(date, checked);

    // Filters: the last check of Proof Paper.
    ASSERT_TRUE(proofer->lastSetupItem(date, kind, within, findProfile("Proof Paper"), {1}));
    EXPECT_EQ(kind, 1);
    // No item of these kinds exists for Offset CMYK; its only item is the profile change. The
    // answer is still true, with kind 0.
    ASSERT_TRUE(proofer->lastSetupItem(date, kind, within, findProfile("Offset CMYK"), {1, 2, 3}));
    EXPECT_EQ(kind, 0);
    EXPECT_FALSE(proofer->restoreSetupForProfile(ProfileModelPtr()));
}

TEST_F(ProoferModelTest, ItemWithoutTolerancesIsJudgedByTheCurrentPreferences)
{
    make();
    TDM_LinearizationInfo* info = TDM_LinearizationInfoNew("Proofer One", "Proof Paper", "proof.qlf");
    TDM_RefineStatistics* stats = TDM_RefineStatisticsNew(1, 1.0, 1.0, 0.1, 0.1, 0.1, "DE2000");
    ASSERT_EQ(TDM_AddHistoryItemRefine(deviceManagerHandle(), 0, 0, "Check", "Proofer One", "Proof Paper", "", info,
                                       nullptr, stats, nullptr, "check"),
              0);
    // Both records stay the caller's and are released here, while the item is judged further down.
    // The registry must therefore hold its own copy.
    TDM_RefineStatisticsKill(stats);
    TDM_LinearizationInfoKill(info);
    // The preferences are one object shared by the whole process, so the old tolerances are put
    // back at the end. The checks in between are EXPECTs, which do not leave the test before that
    // happens.
    const CAndRTolerances saved = GeneralPreferences::instance()->checkAndRecalibrateTolerances();
    CAndRTolerances strict = saved;
    strict.useAverageDE = true;
    strict.averageDE = 0.5;
    GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(strict);
    // The same item, with an average of 1.0, is judged twice: it fails against 0.5 and passes
    // against 1.0, as the limit is included. The verdict is thus worked out at each question and
    // not stored.
    EXPECT_FALSE(proofer->isWithinTolerance(0, 0, 0));
    strict.averageDE = 1.0;
    GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(strict);
    EXPECT_TRUE(proofer->isWithinTolerance(0, 0, 0));
    GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(saved);
    // There is no item 7, and an index past the end counts as not within tolerance.
    EXPECT_FALSE(proofer->isWithinTolerance(0, 0, 7));
}

// A list asks the proofers collection for its children on the GUI thread
// (an item model's question): the answer is the connection's last read at
// once, with no refresh waited for; the read it starts runs off the GUI
// thread and is taken on it, and the collection lists the devices again.
TEST_F(ProoferModelTest, AListsQuestionIsAnsweredFromTheLastReadAndItsReadIsTakenOnTheGuiThread)
{
    ASSERT_TRUE(onGuiThread());
    const auto& proofers = colorObjectDatabaseModel()->proofers();
    connection->devices = {"Proofer One", "Proofer Two"};
    VynConnectionModel::setInstance(connection);
    // Drops the children listed so far, so that the next question has to list them from the
    // connection set just above.
    proofers->unloadChildren();
    std::vector<int> insertedCounts;
    const boost::signals2::scoped_connection inserted =
        proofers->childrenInserted.connect([&](int, int count) { insertedCounts.push_back(count); });
    EXPECT_EQ(proofers->numChildren(), 2);
    EXPECT_EQ(connection->refreshes, 0);
    // The worker may already be done by now, but its answer waits in the event queue until this
    // thread handles events, so nothing can have been taken yet.
    EXPECT_TRUE(connection->takenOnGuiThread.empty());
    // Added after the first answer, so the third name can only show up if the collection lists the
    // devices again once the read is taken.
    connection->devices.push_back("Proofer Three");
    ASSERT_TRUE(waitForOffGuiWork(std::chrono::seconds(60)));
    EXPECT_EQ(connection->reads.load(), 1);
    QCoreApplication::processEvents(); // the read's answer, queued
    EXPECT_EQ(connection->takenOnGuiThread, std::vector<bool>{true});
    EXPECT_EQ(proofers->numChildren(), 3);
    // One listing with two children, then a complete one with three, not a single insertion for
    // the new device.
    EXPECT_EQ(insertedCounts, (std::vector<int>{2, 3}));
    EXPECT_EQ(connection->refreshes, 0);
    // The instance is global and would otherwise carry this fake into the tests that follow.
    VynConnectionModel::setInstance(nullptr);
}

TEST_F(ProoferModelTest, ProofersCollectionListsTheServersDevicesAndKeepsTheirModels)
{
    const auto& proofers = colorObjectDatabaseModel()->proofers();
    EXPECT_EQ(proofers->numProofers(), 0); // no connection set up
    EXPECT_EQ(proofers->connection(), VynConnectionModelPtr());

    connection->devices = {"Proofer One", "Proofer Two", "Proofer Three"};
    VynConnectionModel::setInstance(connection);
    proofers->unloadChildren();
    ASSERT_EQ(proofers->numProofers(), 3);
    // Unlike the list's question in the test above, numProofers waits for a refresh when the
    // children are not loaded.
    EXPECT_EQ(connection->refreshes, 1);
    EXPECT_EQ(proofers->connection(), connection);
    EXPECT_EQ(proofers->iconPath(), ":/SmallProofersIcon.png");
    const ProoferModelPtr two = proofers->findProofer("PROOFER two");
    ASSERT_TRUE(two);
    EXPECT_EQ(two->prooferName(), "Proofer Two");
    // The ids are those of the connection: station 0, and device 0 plus position 2, which is
    // "Proofer Three". Another station finds nothing, even with a device id that exists.
    EXPECT_EQ(findProoferByIds(0, 2), proofers->proofer(2));
    EXPECT_EQ(findProoferByIds(1, 2), ProoferModelPtr());
    EXPECT_EQ(findProoferByName("proofer three"), proofers->proofer(2));
    EXPECT_EQ(colorObjectDatabaseModel()->findColorObject(makeProoferKey("server", "Proofer Two")).first, two);

    // Every proofer prints on Proof Paper, the destination of Offset to Proof.
    const StrategyModelPtr strategy = findStrategyByName("Offset to Proof");
    ASSERT_TRUE(strategy);
    // All three would fit, as the fake reports one profile for whatever device is asked; the first
    // in the list is taken.
    EXPECT_EQ(findProoferForStrategy(*strategy), proofers->proofer(0));

    connection->devices = {"Proofer Two"};
    proofers->loadChildren(true, nullptr, nullptr);
    ASSERT_EQ(proofers->numProofers(), 1);
    // Reloading matches devices by name and keeps the model of one that is still there, though it
    // moved from position 1 to 0. Pointers held elsewhere therefore stay valid.
    EXPECT_EQ(proofers->proofer(0), two); // the same model object
    EXPECT_EQ(findProoferByName("Proofer One"), ProoferModelPtr());

    VynConnectionModel::setInstance(VynConnectionModelPtr());
    proofers->loadChildren(true, nullptr, nullptr);
    EXPECT_EQ(proofers->numProofers(), 0);
}

TEST_F(ProoferModelTest, PrintDeviceInformationIsTheOutputDevicesMediaWithoutDoubleStrike)
{
    const PrintDeviceInfoPtr info = makePrintDeviceInfo(make());
    EXPECT_EQ(info->printWidth(), 210.0);
    EXPECT_EQ(info->printHeight(), 297.0);
    EXPECT_FALSE(info->supportsDoubleStrike());

    // A connection without a record of the device knows no dimensions.
    struct Unconnected : VynConnectionModel
    {
        // Overrides nothing, so the answers come from the base connection model, which has no
        // devices to report.
        Unconnected() : VynConnectionModel("server", nullptr) {}
    };
    const auto unknown = boost::make_shared<Unconnected>();
    const PrintDeviceInfoPtr none = makePrintDeviceInfo(boost::make_shared<ProoferModel>(unknown, "Proofer One"));
    EXPECT_EQ(none->printWidth(), 0.0);
    EXPECT_EQ(none->printHeight(), 0.0);
    EXPECT_FALSE(none->supportsDoubleStrike());
}

TEST_F(ProoferModelTest, ProoferFiltersCompareTheOutputProfilesNameAndInkSet)
{
    const ProoferModelPtr withProfile = make();
    const ProfileModelPtr proofPaper = withProfile->outputProfile();
    ASSERT_TRUE(proofPaper);
    const ProfileModelPtr offset = colorObjectDatabaseModel()->profiles()->findProfile("Offset CMYK");
    ASSERT_TRUE(offset);
    // withProfile was made before this line and keeps its profile; only the proofer made next
    // finds none. Both share the one connection, so the order matters.
    connection->profile = "";
    const ProoferModelPtr without = boost::make_shared<ProoferModel>(connection, "Proofer One");
    ASSERT_FALSE(without->outputProfile());

    const int own = proofPaper->inkSetNumber();
    // With true as its second argument the ink set filter compares standardized numbers, so that
    // case passes the standardized form of the proofer's own number.
    const int standard = TIDB_StandardizeInkSetNumber(own);
    // clang-format off
    const struct { const char* what; ColorObjectFilter filter; ColorObjectModelPtr model; bool accepted; } cases[] = {
        {"same name",            prooferWithOutputProfileFilter(proofPaper), withProfile, true},
        {"other profile",        prooferWithOutputProfileFilter(offset),     withProfile, false},
        {"no profile given",     prooferWithOutputProfileFilter(nullptr),    withProfile, false},
        {"proofer without",      prooferWithOutputProfileFilter(proofPaper), without,     false},
        {"not a proofer",        prooferWithOutputProfileFilter(proofPaper), proofPaper,  false},
        {"null model",           prooferWithOutputProfileFilter(proofPaper), nullptr,     false},
        {"own ink set",          prooferInkSetFilter(own, false),            withProfile, true},
        {"other ink set",        prooferInkSetFilter(own + 1000, false),     withProfile, false},
        {"standard ink set",     prooferInkSetFilter(standard, true),        withProfile, true},
        {"ink set, no profile",  prooferInkSetFilter(own, false),            without,     false},
        {"ink set, not proofer", prooferInkSetFilter(own, false),            proofPaper,  false},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(applyFilter(c.filter, c.model), c.accepted) << c.what;
}

TEST_F(ProoferModelTest, ChartsGoThroughTheProofersRefinement)
{
    // clang-format off
    const std::vector<double> inks = {0, 0, 0, 0,   100, 0, 0, 0,   20, 40, 60, 80,   50, 50, 50, 0};
    // clang-format on
    const boost::shared_ptr<TCGATS> chart(TCMS_CGATSNew(inks.data(), 100, 4, 4, nullptr, nullptr, 0), TCMS_CGATSKill);
    ASSERT_TRUE(chart);

    // Without a refinement, or with "None", the chart itself.
    connection->refinement = "";
    EXPECT_EQ(make()->applyRefinement(chart), chart);
    connection->refinement = "None";
    // The refinement is asked for at each call, unlike the profile, so the same proofer can go on
    // being used after the name changes.
    EXPECT_EQ(proofer->applyRefinement(chart), chart);
    connection->refinement = "Gone";
    // A refinement that cannot be loaded is no error for the caller: the chart comes back as it
    // was, and only the log tells.
    EXPECT_EQ(proofer->applyRefinement(chart), chart);
    EXPECT_TRUE(logged("Recalibration Gone attached to device Proofer Onenot found or invalid"));

    // A refinement that has learnt nothing gives the chart back.
    const std::unique_ptr<TProcRefinement, void (*)(TProcRefinement*)> identity(
        TCMS_ProcRefinementNew(4, "identity", "Proofer One", "", "crom_offs", "", 0, "kind", 4, nullptr),
        TCMS_ProcRefinementKill);
    ASSERT_TRUE(identity);
    const std::string file = TCMS_ProcRefinementFile(m_library, "Daily Proof");
    // The folder for refinements has to exist before the file can be saved into it.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    ASSERT_EQ(TCMS_ProcRefinementSave(identity.get(), file.c_str()), 0);
    connection->refinement = "Daily Proof";
    const boost::shared_ptr<TCGATS> refined = proofer->applyRefinement(chart);
    ASSERT_TRUE(refined);
    // Once a refinement is loaded the result is a new chart, even if no value changes, so the
    // pointers differ and the samples have to be compared.
    EXPECT_NE(refined, chart);
    std::vector<double> before, after;
    ASSERT_EQ(TCMS_CGATSGetSampleList(chart.get(), before), 0);
    ASSERT_EQ(TCMS_CGATSGetSampleList(refined.get(), after), 0);
    // Stops the test if the lengths differ, since the loop below uses one index for both lists.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(after[i], before[i], 0.004) << i;
}
