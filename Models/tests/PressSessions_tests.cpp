/*
 * Checks the printing preferences, the press history kept in the device manager, and the sessions
 * that wait for measurements from a press. The preferences are tested first as plain values and
 * then as a calibration reads them from the front end. The history tests open a device manager on
 * top of the press fixture and read back its items and its call journal to see what the models
 * recorded. The session tests need no fixture: they drive the states by hand, look at the
 * process-wide blocks and session map, and replace the notification poster by a queue that the
 * test empties itself.
 */
#include "Models/DigitalPressHistory.h"
#include "Models/InlineMeasurementSession.h"
#include "Models/ModelNotifications.h"
#include "Models/PrintingPreferences.h"
#include "Models/ProfilesModel.h"

#include "Models/tests/PressFixture.h"

#include "Imported/HueDeviceRegistryShared/DeviceRegistry.h"
#include "Keywords/Exception.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <boost/signals2/connection.hpp>

#include <algorithm>
#include <utility>

using namespace ModelsTest;

TEST(PrintingPreferences, DefaultsValuesOffsetsAndTheJobList)
{
    const PrintingPreferences none;
    EXPECT_FALSE(none.isValid());
    EXPECT_FALSE(makeDefaultPrintingPreferences()->isValid());
    EXPECT_FALSE(none.mirror() || none.magentaOne() || none.whiteUnderprint());
    EXPECT_EQ(none.rotate(), 0);
    EXPECT_EQ(none.mode(), 0);

    // The sides swap at 1 and 3 alone. The loop goes on to 4, which answers false like 0 and 2.
    for (int rotate = 0; rotate < 5; ++rotate)
        EXPECT_EQ(PrintingPreferences(false, false, false, rotate).rotationSwapsSides(), rotate == 1 || rotate == 3)
            << rotate;

    PrintingPreferences p(true, false, true, 2);
    EXPECT_TRUE(p.isValid());
    // Starting from -1 shows that offsets writes to its outputs even when it answers false: a is 0
    // afterwards, not -1.
    double a = -1, b = -1;
    EXPECT_FALSE(p.offsets(&a, &b));
    EXPECT_EQ(a, 0.0);
    p.setOffsets(true, 10.0, 10.0);
    EXPECT_TRUE(p.offsets(&a, &b));
    EXPECT_EQ(std::make_pair(a, b), std::make_pair(10.0, 10.0));
    // Both pointers may be left out when just the yes or no is wanted.
    EXPECT_TRUE(p.offsets());

    // The values and the page text are stored at once, but the values are handed to a job only
    // after the mode is set. They come back in the order given, so 3 stays behind 8.
    p.setValues({6, 7, 8, 3}, "7-9,4");
    EXPECT_TRUE(p.valuesForJob().empty()); // mode 0
    p.setMode(1);
    EXPECT_EQ(p.valuesForJob(), (std::vector<std::int32_t>{6, 7, 8, 3}));
    EXPECT_EQ(p.pageRangeText(), "7-9,4");
    // A copy keeps the page list: a job handed a copy prints the same pages.
    const PrintingPreferences copy(p);
    EXPECT_EQ(copy.valuesForJob(), p.valuesForJob());
    EXPECT_EQ(copy.pageRangeText(), "7-9,4");

    // Overwrites the flags and the rotation of an object already in use: magenta goes from off to
    // on and the rotation from 2 to 3.
    p.setFromPress(false, true, false, 3, 1);
    EXPECT_TRUE(p.magentaOne());
    EXPECT_EQ(p.rotate(), 3);
    p.invalidate();
    EXPECT_FALSE(p.isValid());
}

TEST(PrintingPreferences, TaskRecordsKeepFourValues)
{
    PrintingPreferences p(true, false, true, 3);
    // Offsets and mode are set here to show that they are not part of the record: the map below
    // has four entries, and the object read back has no offsets and mode 0.
    p.setOffsets(true, 1, 2);
    p.setMode(1);
    const std::map<std::string, std::string> expected = {
        {"Mirror", "1"}, {"MagentaOne", "0"}, {"WhiteUnderprint", "1"}, {"Rotate", "3"}};
    EXPECT_EQ(p.recordValues(), expected);
    const PrintingPreferences read = PrintingPreferences::fromRecordValues(expected);
    EXPECT_TRUE(read.isValid());
    EXPECT_TRUE(read.mirror());
    EXPECT_FALSE(read.magentaOne());
    EXPECT_TRUE(read.whiteUnderprint());
    EXPECT_TRUE(read.rotationSwapsSides());
    EXPECT_FALSE(read.offsets());
    EXPECT_EQ(read.mode(), 0);
    // An empty record is accepted, and its missing rotation reads as 0.
    EXPECT_EQ(PrintingPreferences::fromRecordValues({}).rotate(), 0);
}

TEST_F(PressTest, ACalibrationReadsItsPreferencesAndNamesSubstrateAndPress)
{
    CMSDFEConnect::PrintingPreferences stored;
    stored.mirror = true;
    stored.magentaOne = true;
    stored.rotation = 3;
    // Stored before the model below is built, so the values the model answers with can be compared
    // with these. The white underprint is not set and is expected to read as false.
    ASSERT_EQ(CMSDFE_SetPrintingPreferences(frontEndConnectionHandle(), "WS-1", 3, stored), 0);
    // Built directly instead of fetched through configuration(), so the test does not depend on a
    // model that existed before the preferences were stored.
    DigitalPressCalibrationModel matte(press("WS-1").get(), "WS-1", 3);
    const PrintingPreferences& p = matte.printingPreferences();
    EXPECT_TRUE(p.isValid());
    EXPECT_TRUE(p.mirror());
    EXPECT_TRUE(p.magentaOne());
    EXPECT_FALSE(p.whiteUnderprint());
    EXPECT_EQ(p.rotate(), 3);
    EXPECT_EQ(p.mode(), 0);
    // The name is put together from the configuration's substrate, the press's name and, in
    // parentheses, its press server: Matte, Press One and PS1 in the ini text.
    EXPECT_EQ(matte.name(), "Matte - Press One (PS1)");
    EXPECT_EQ(matte.iconPath(), ":/SmallDigitalPressCalibrationIcon.png");
    EXPECT_EQ(matte.typeName(), "DIGITAL PRESS CONFIGURATION");
    EXPECT_EQ(matte.key(), digitalPressCalibrationKey("WS-1", 3));
    // The configuration's number becomes text in the key, so 3 is the path element "3".
    EXPECT_EQ(matte.key().objectPath(), (Keywords::ObjectKeyPath{"WS-1", "3"}));
    // The second configuration has an empty substrate in the ini text, and <DEFAULT> takes its
    // place in the name.
    EXPECT_EQ(configuration("WS-1", 2)->name(), "<DEFAULT> - Press One (PS1)");
}

// Adds an open device manager to the press fixture. The handle is process-wide, as the front end's
// is, and the functions under test find it there.
class PressHistoryTest : public PressTest
{
protected:
    void SetUp() override
    {
        PressTest::SetUp();
        deviceManagerHandle() = TDM_Init(m_library, 1);
        ASSERT_TRUE(deviceManagerHandle());
        // Forgets the calls made while the manager was opened, so the counts in a test start from
        // zero.
        TDM_ClearCallJournal();
    }
    void TearDown() override
    {
        // A test may have closed the manager itself; the exchange then passes on the null it left,
        // so the same handle is not ended twice.
        TDM_End(std::exchange(deviceManagerHandle(), nullptr));
        PressTest::TearDown();
    }
    // The action is an index into the device manager's own list of action names, which is what the
    // TDM_REFINEACTION values are used for. The device must have been added to the station before.
    // The info record belongs to this helper, which kills it after the item is added.
    void addItem(int station, int device, int action)
    {
        int count = 0;
        const char* const* actions = TDM_GetActionListGUI(&count);
        TDM_LinearizationInfo* info = TDM_LinearizationInfoNew("Press", "", "");
        ASSERT_EQ(TDM_AddHistoryItem(deviceManagerHandle(), station, device, actions[action], "Press", "Profile", "",
                                     info, nullptr, ""),
                  0);
        TDM_LinearizationInfoKill(info);
    }
    // Counts the journal lines that begin with the text, so "AddStation" matches whatever
    // arguments follow it. The search with start 0 accepts a match at the first character and
    // nowhere else.
    static int journalled(const std::string& line)
    {
        const auto lines = TDM_CallJournal();
        return int(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(line, 0) == 0; }));
    }
};

TEST_F(PressHistoryTest, TheStationIsMadeOnceAndTheHistoryAnswersByAction)
{
    const int station = digitalPressStationId();
    ASSERT_GE(station, 0);
    // The second call finds the station made by the first. The journal confirms it with a single
    // AddStation line.
    EXPECT_EQ(digitalPressStationId(), station);
    EXPECT_EQ(journalled("AddStation"), 1);
    EXPECT_EQ(TDM_GetStationID(deviceManagerHandle(), "<GENERICDFE>"), station);

    ASSERT_EQ(TDM_AddDevice(deviceManagerHandle(), station, 3, "WS-1"), 0);
    Keywords::DateTime date;
    // 1 means that no calibration is on record. A check alone does not change that; after the
    // calibrate and recalibrate items the answer is 0.
    EXPECT_EQ(calibrationMissing(3), 1);
    EXPECT_FALSE(lastHistoryDate(3, date));
    addItem(station, 3, TDM_REFINEACTION_CHECK);
    EXPECT_EQ(calibrationMissing(3), 1);
    EXPECT_FALSE(lastHistoryDateOfAction(3, TDM_REFINEACTION_CALIBRATE, date));
    addItem(station, 3, TDM_REFINEACTION_CALIBRATE);
    addItem(station, 3, TDM_REFINEACTION_RECALIBRATE);
    EXPECT_EQ(calibrationMissing(3), 0);
    EXPECT_TRUE(lastHistoryDateOfAction(3, TDM_REFINEACTION_CALIBRATE, date));
    EXPECT_FALSE(date.isNull());
    LocalDateTime now;
    ASSERT_TRUE(getLocalDateTime(now));
    // The history date is compared as a day with time 0, so the hour of the entry plays no part.
    EXPECT_EQ(date, Keywords::DateTime(std::uint32_t(now.year), std::uint32_t(now.month), std::uint32_t(now.day), 0));
    Keywords::DateTime newest;
    // The newest item is the recalibration, added on the same day as the calibration, so both
    // dates are equal.
    EXPECT_TRUE(lastHistoryDate(3, newest));
    EXPECT_EQ(newest, date);
    // Two requests that find nothing: a number one past the last action, and device 4, which was
    // never added to the station.
    EXPECT_FALSE(lastHistoryDateOfAction(3, TDM_REFINEACTION_COUNT, date));
    EXPECT_FALSE(lastHistoryDateOfAction(4, TDM_REFINEACTION_CHECK, date));

    // Without a device manager nothing is found.
    TDM_End(std::exchange(deviceManagerHandle(), nullptr));
    // Without a manager there is no station, hence -1, and the calibration counts as missing
    // although an item for device 3 was recorded before.
    EXPECT_EQ(digitalPressStationId(), -1);
    EXPECT_EQ(calibrationMissing(3), 1);
}

// The history the program installs: assigning a profile, then an ink
// limitation, to a configuration records one calibrate and one ink-limit
// item in the device manager, and the configuration's dates and status
// follow them.
TEST_F(PressHistoryTest, AssignmentsAreRecordedInTheDeviceManagerOfTheProgram)
{
    DeviceRegistryPressHistory history;
    setPressDeviceHistory(&history);
    // The index counts from 0, so 1 is the second configuration of WS-1, whose CMS id is 2. That
    // id is the device number looked up further down.
    auto conf = press("WS-1")->calibration(1);
    ASSERT_TRUE(conf);
    // The starting point: 1 and no date while nothing is recorded. After the assignments the
    // status is 0 and the date is today.
    EXPECT_EQ(conf->profileStatus(), 1);
    EXPECT_TRUE(conf->lastCalibrationDate().isNull());
    const auto profile = colorObjectDatabaseModel()->profiles()->findProfile("Offset CMYK");
    ASSERT_TRUE(profile);
    EXPECT_NO_THROW(conf->setProfile(profile));
    EXPECT_NO_THROW(conf->setInkLimitationName("Limit 250"));
    const int station = digitalPressStationId();
    ASSERT_GE(station, 0);
    const int device = 2; // the configuration's CMS id
    // One item for the profile and one for the ink limitation, in the order of the two calls. The
    // next lines check their action names by position.
    ASSERT_EQ(TDM_GetNrHistoryItems(deviceManagerHandle(), station, device), 2);
    int count = 0;
    const char* const* actions = TDM_GetActionListGUI(&count);
    EXPECT_STREQ(TDM_HistoryItemGetActionName(deviceManagerHandle(), station, device, 0),
                 actions[TDM_REFINEACTION_CALIBRATE]);
    EXPECT_STREQ(TDM_HistoryItemGetActionName(deviceManagerHandle(), station, device, 1),
                 actions[TDM_REFINEACTION_INKLIMIT]);
    // Each assignment saves on its own, so two assignments leave two Save lines.
    EXPECT_EQ(journalled("Save"), 2);
    EXPECT_EQ(conf->profileStatus(), 0);
    LocalDateTime now;
    ASSERT_TRUE(getLocalDateTime(now));
    const Keywords::DateTime today(std::uint32_t(now.year), std::uint32_t(now.month), std::uint32_t(now.day), 0);
    EXPECT_EQ(conf->lastCalibrationDate(), today);
    EXPECT_EQ(conf->lastHistoryDate(), today);
    // The dates are kept apart by action: neither assignment is a check or a recalibration, so
    // these two stay empty while the newest history date is set.
    EXPECT_TRUE(conf->lastCheckDate().isNull());
    EXPECT_TRUE(conf->lastRecalibrationDate().isNull());

    // Once the device manager is closed, an assignment fails at its history step.
    TDM_End(std::exchange(deviceManagerHandle(), nullptr));
    EXPECT_THROW(conf->setProfile(profile), Exceptions::Exception);
    // The installed history is a local variable, so it is taken out again before the function
    // ends.
    setPressDeviceHistory(nullptr);
}

TEST(InlineMeasurementSession, StatesTellWhetherTheSessionIsOverAndWhatTheViewsShow)
{
    auto session = boost::make_shared<InlineMeasurementSessionModel>(nullptr);
    EXPECT_EQ(session->state(), 0);
    // A session built without a callback may still be asked to resume and answers 0.
    EXPECT_EQ(session->runResumeCallback(), 0);
    const struct
    {
        int state;
        bool finished, measured;
        // States 0 and 1 look the same to the user. State 2 is the only row with measurements, and
        // every row from 2 on counts as finished. States 3 and 6 end with the session's message,
        // while 4 and 5 show a fixed text even though a message is set.
        const char* text;
    } cases[] = {
        {0, false, false, "WAITING FOR MEASUREMENTS FROM THE PRESS."},
        {1, false, false, "WAITING FOR MEASUREMENTS FROM THE PRESS."},
        {2, true, true, "RECEIVED MEASUREMENTS FROM THE PRESS."},
        {3, true, false, "MEASUREMENT ON THE PRESS RETURNED AN ERROR: Paper jam"},
        {4, true, false, "MEASUREMENT WAS CANCELLED ON THE PRESS."},
        {5, true, false, "USER CANCELLED."},
        {6, true, false, "AN ERROR OCCURED:Paper jam"},
    };
    // Set once before the loop: changing the state does not clear the message, so state 6 still
    // shows it after state 3 did.
    session->setMessage("Paper jam");
    for (const auto& c : cases) {
        session->setState(c.state);
        EXPECT_EQ(session->isFinished(), c.finished) << c.state;
        EXPECT_EQ(session->hasMeasurements(), c.measured) << c.state;
        EXPECT_EQ(session->stateText(), c.text) << c.state;
    }
    int resumed = 0;
    // The callback's own return value is passed on, so the first run gives 1.
    auto resumable = boost::make_shared<InlineMeasurementSessionModel>([&] { return ++resumed; });
    EXPECT_EQ(resumable->runResumeCallback(), 1);
}

TEST(InlineMeasurementSession, BlocksAreSharedUntilTheLastHolderLetsGo)
{
    auto session = boost::make_shared<InlineMeasurementSessionModel>(nullptr);
    session->setSessionKey("press-1/job-7");
    EXPECT_FALSE(isInlineMeasurementSessionBlocked("press-1/job-7"));
    // The block takes its key from the session, so the key is set first. A second request while
    // the first block is held returns the same block.
    auto first = session->acquireBlock();
    auto second = session->acquireBlock();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->sessionKey(), "press-1/job-7");
    EXPECT_TRUE(isInlineMeasurementSessionBlocked("press-1/job-7"));
    // A block concerns one exact key: job-8 of the same press stays free.
    EXPECT_FALSE(isInlineMeasurementSessionBlocked("press-1/job-8"));
    // One holder is left, so the key stays blocked. It becomes free when the second holder lets
    // go, without any explicit release call.
    first.reset();
    EXPECT_TRUE(isInlineMeasurementSessionBlocked("press-1/job-7"));
    second.reset();
    EXPECT_FALSE(isInlineMeasurementSessionBlocked("press-1/job-7"));
    // After the last holder has gone, the same session can block its key again.
    auto fresh = session->acquireBlock();
    EXPECT_TRUE(isInlineMeasurementSessionBlocked("press-1/job-7"));
    EXPECT_TRUE(fresh);
}

TEST(InlineMeasurementSession, OpenSessionsAreFoundByKeyAndChangesReachTheGuiThreadThroughThePoster)
{
    auto session = boost::make_shared<InlineMeasurementSessionModel>(nullptr);
    session->setSessionKey("k");
    // The map is shared by the whole process, so the entry made here has to be cleared before the
    // test ends.
    auto& map = inlineMeasurementSessions();
    {
        // The inner braces end the lock right after the entry is made, so it is no longer held
        // when the map is passed to the look-up.
        std::lock_guard<std::mutex> guard(map.lock);
        map.sessions["k"] = session;
    }
    EXPECT_EQ(findInlineMeasurementSession(map, "k"), session);
    EXPECT_EQ(findInlineMeasurementSession(map, "other"), nullptr);

    std::vector<std::function<void()>> posted;
    // Stands in for the GUI thread: calls are collected and run when the test chooses. The lambda
    // refers to a local vector, so the poster is reset at the end of the test.
    setModelNotificationPoster([&](const std::function<void()>& f) { posted.push_back(f); });
    int changes = 0;
    boost::signals2::scoped_connection c = session->changed.connect([&] { ++changes; });
    session->setState(InlineMeasurementSessionModel::Received);
    // Only queues a call. The count is still 0 here and becomes 1 once the queued function has
    // run.
    session->postChanged();
    EXPECT_EQ(changes, 0);
    ASSERT_EQ(posted.size(), 1u);
    posted[0]();
    EXPECT_EQ(changes, 1);
    // A session gone before the GUI thread runs the call is not touched.
    session->postChanged();
    {
        std::lock_guard<std::mutex> guard(map.lock);
        map.sessions.clear();
    }
    // The connection, the map entry and the local pointer are all dropped while the second call is
    // still waiting in the queue.
    c.disconnect();
    session.reset();
    ASSERT_EQ(posted.size(), 2u);
    posted[1]();
    setModelNotificationPoster(nullptr);
}
