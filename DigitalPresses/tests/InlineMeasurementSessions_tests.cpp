#include "DigitalPresses/InlineMeasurementSessions.h"
#include "DigitalPresses/tests/PressSessionFixture.h"

#include "Controller/tests/MessageBoxAnswerer.h"

#include "AppServices/TextLookup.h"
#include "AppServices/LoggingFolder.h"
#include "AppServices/ProcessHandles.h"
#include "AppServices/Progress.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueDfeLinkShared/FrontEnd.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/InlineMeasurementSessionRecord.h"
#include "Keywords/DateTime.h"
#include "Models/InlineMeasurementSessionModel.h"
#include "Models/PrintingPreferences.h"
#include "Models/tests/PressFixture.h"
#include "View/HotFolder.h"
#include "AppServices/PostToGuiThread.h"
#include "Widgets/LockFile.h"
#include "Widgets/tests/EventLoop.h"
#include "WizardParts/InlineMeasurementPrintPage.h"

#include <QTimer>
#include <QWizard>
#include <QWizardPage>
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <utime.h>

namespace {

namespace fs = std::filesystem;
using namespace PressSessionsTest;

TEST(InlineReplyFiles, RepliesAndMeasurementFilesRoundTripThroughTheFrontEnd)
{
    const fs::path dir = fs::temp_directory_path() / ("replies-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // clang-format off
    const struct { CMSDFEConnect::ReplyType kind; const char* job; const char* text; } cases[] = {
        {CMSDFEConnect::ReplyMeasurements, "4000000000", "/x/JSON/4000000000.json"},
        {CMSDFEConnect::ReplyCancelled,    "17",         ""},
        {CMSDFEConnect::ReplyError,        "18.ext",     "PAPER \"JAM\" <&>"},
    };
    // clang-format on
    for (const auto& c : cases) {
        ASSERT_EQ(CMSDFE_WriteReply(dir.string(), c.job, c.kind, c.text), 0) << c.job;
        std::string job, text;
        EXPECT_EQ(CMSDFE_ParseDFEReply((dir / (std::string(c.job) + ".xml")).string(), &job, &text), c.kind);
        EXPECT_EQ(job, c.job);
        EXPECT_EQ(text, c.text);
    }
    std::ofstream(dir / "other.xml") << "<?xml version=\"1.0\"?><JobTicket press=\"1\"/>";
    std::string job = "unchanged";
    EXPECT_EQ(CMSDFE_ParseDFEReply((dir / "other.xml").string(), &job, nullptr), CMSDFEConnect::ReplyNotForUs);
    EXPECT_EQ(job, "unchanged");
    EXPECT_EQ(CMSDFE_ParseDFEReply((dir / "missing.xml").string(), &job, nullptr), CMSDFEConnect::ReplyNotForUs);
    EXPECT_NE(CMSDFE_WriteReply(dir.string(), "../escape", CMSDFEConnect::ReplyCancelled, ""), 0);

    const std::string cgats = "CGATS.17\n\"quoted\"\tand\\slashes\n";
    ASSERT_EQ(CMSDFE_WriteMeasurementFile((dir / "m.json").string(), cgats), 0);
    std::string read;
    EXPECT_TRUE(CMSDFE_ReadJSON((dir / "m.json").string(), &read));
    EXPECT_EQ(read, cgats);
    std::ofstream(dir / "broken.json") << "{\"measurements\": \"unterminated";
    EXPECT_FALSE(CMSDFE_ReadJSON((dir / "broken.json").string(), &read));

    EXPECT_EQ(CMSDFE_WriteTerminationTicket(nullptr, "WS-1", CMSDFEConnect::TerminateJob, "99", dir.string(), ""), 0);
    EXPECT_EQ(CMSDFE_GetIsTerminationOrderFromXML((dir / "json" / "99.terminate.xml").string()), "99");
    fs::remove_all(dir);
}

TEST(InlineSessionHelpers, CancelledRecordsExpireAfterSevenDaysAndBadDatesAreKept)
{
    const Keywords::DateTime today(2026, 3, 10, 0);
    // clang-format off
    const struct { unsigned year, month, day; bool expired; } cases[] = {
        {2026, 3, 3, false},   // 7 days
        {2026, 3, 2, true},    // 8 days
        {2026, 2, 28, true},
        {2026, 3, 10, false},
        {2026, 3, 0, false},   // day 0: logged, kept
        {2026, 13, 1, false},
        {1399, 1, 1, false},
        {2026, 2, 30, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        auto record =
            boost::make_shared<InlineMeasurementSessionRecord>(-1, 0, Keywords::DateTime(c.year, c.month, c.day, 0));
        EXPECT_EQ(isCancelledSessionRecordExpired(record, today), c.expired)
            << c.year << "-" << c.month << "-" << c.day;
    }
    EXPECT_FALSE(isCancelledSessionRecordExpired(nullptr, today));
    EXPECT_EQ(toLowerAscii("ReplY.XML\xC3\x84"), "reply.xml\xC3\x84");
    EXPECT_TRUE(isSameFolder("/no/such/folder", "/no/such/folder"));
    EXPECT_FALSE(isSameFolder("/no/such/folder", "/no/such/other")) << "an error compares unequal, never throws";
}

TEST_F(SessionTest, CreatingASessionStoresItsRecordUnderADecimalKey)
{
    auto session = inlineMeasurementSessionSignal().createSession(configuration("WS-1", 2), false, {});
    const std::string key = session->sessionKey();
    ASSERT_FALSE(key.empty());
    EXPECT_EQ(key.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(std::to_string(std::strtoul(key.c_str(), nullptr, 10)), key) << "the job id reads back unchanged";
    const auto stored = record(key);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->digitalPressId, "WS-1");
    EXPECT_EQ(stored->cmsId, 2);
    EXPECT_FALSE(stored->userCancelled);
    EXPECT_FALSE(stored->creationDate().isNull());
    EXPECT_EQ(session->state(), 0);
    EXPECT_FALSE(inlineMeasurementSessionSignal().findSession(key)) << "registered only once it starts";
}

TEST_F(SessionTest, ASentChartWaitsForThePressAndReceivesItsMeasurements)
{
    auto session = inlineMeasurementSessionSignal().createSession(configuration("WS-1", 1), false,
                                                                  chart({{0, 0, 0, 0}, {100, 0, 0, 0}}));
    const std::string key = session->sessionKey();
    const JsonStructPtr ticket = ticketFor(session);
    ASSERT_FALSE(ticket->error) << ticket->errorText;
    inlineMeasurementSessionSignal().watcher().setPollInterval(50);
    int waits = 0;
    session->waiting.connect([&] { ++waits; });
    // The press answers once the ticket is in its hot folder.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (session->state() != 1)
            return;
        timer.stop();
        writeReply(key, CMSDFEConnect::ReplyMeasurements, writeMeasurements(key));
    });
    timer.start(20);
    Progress parent;
    const JsonStructPtr reply = session->measure(ticket, {}, &parent);
    ASSERT_TRUE(reply);
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(reply->name, key);
    ASSERT_TRUE(reply->data);
    EXPECT_EQ(session->state(), 2);
    EXPECT_TRUE(session->statusText().empty());
    // Sending took 0 to 55 of the session's scale, the wait 55 to 75.
    EXPECT_NEAR(session->progress()->value(), 75.0, 1e-9);

    // The ticket went to the press as a job named by the key.
    std::vector<fs::path> sent;
    for (const auto& entry : fs::directory_iterator(fs::path(m_hot) / "json"))
        sent.push_back(entry.path());
    ASSERT_EQ(sent.size(), 2u) << "the ticket and its job ticket";
    EXPECT_TRUE(fs::exists(fs::path(m_hot) / "json" / (key + ".json")));
    const std::string jobTicket = readFile(fs::path(m_hot) / "json" / (key + ".xml"));
    EXPECT_NE(jobTicket.find("name=\"Profiling_Chart_SPM"), std::string::npos) << jobTicket;
    EXPECT_NE(jobTicket.find("first=\"" + key + "\" second=\"2\""), std::string::npos) << jobTicket;

    // The measurement file may be locked while in use; closing deletes both
    // received files and the record.
    const auto lock = session->lockMeasurementFile();
    ASSERT_TRUE(lock);
    EXPECT_TRUE(fs::exists(fs::path(m_reply) / "JSON" / (key + ".json.lock")));
    session->close();
    EXPECT_FALSE(fs::exists(fs::path(m_reply) / (key + ".xml")));
    EXPECT_FALSE(fs::exists(fs::path(m_reply) / "JSON" / (key + ".json")));
    EXPECT_FALSE(record(key));
    EXPECT_FALSE(inlineMeasurementSessionSignal().findSession(key));
    EXPECT_FALSE(inlineMeasurementSessionSignal().watcher().isRunning());
}

TEST_F(SessionTest, ReturnedMeasurementsGoIntoTheChartAndMoveTheWizardOn)
{
    const std::vector<std::vector<double>> rows = {{0, 0, 0, 0}, {0, 0, 0, 100}, {100, 0, 0, 0}};
    // The simulated press measures into the session's own chart; the
    // measurements are then taken into a chart of the same layout.
    auto measuredBySession = chart(rows);
    inlineMeasurementSessionSignal().watcher().setPollInterval(50);
    auto received = inlineMeasurementSessionSignal().createSession(configuration("WS-1", 1), true, measuredBySession);
    ASSERT_TRUE(received->measure(ticketFor(received), {}, nullptr));
    ASSERT_EQ(received->state(), 2);
    const auto otherChart = chart({{0, 0, 0, 0}, {0, 0, 0, 100}});

    enum Holder {
        Nobody,
        AnotherProgram
    };
    const struct
    {
        const char* name;
        bool hasReply;
        bool sameSampleCount;
        Holder fileHeldBy;
        ReturnedMeasurements expected;
        const char* message;
    } cases[] = {
        {"no reply yet", false, true, Nobody, ReturnedMeasurements::NotReturned, ""},
        {"file held elsewhere", true, true, AnotherProgram, ReturnedMeasurements::FileInUse,
         "THIS MEASUREMENT SESSION CANNOT BE RESUMED BECAUSE SOMEONE ELSE IS RESUMING IT."},
        {"other sample count", true, false, Nobody, ReturnedMeasurements::CountMismatch,
         "COULD NOT LOAD CHART: THE NUMBER OF MEASUREMENTS RECIEVED IS DIFFERENT FROM THE NUMBER OF MEASUREMENTS "
         "REQUESTED."},
        {"taken", true, true, Nobody, ReturnedMeasurements::Loaded, ""},
    };
    for (const auto& c : cases) {
        QWizard wizard;
        for (int page = 0; page < 3; ++page)
            wizard.addPage(new QWizardPage);
        wizard.show();
        wizard.button(QWizard::NextButton)->setEnabled(false);
        const auto target = c.sameSampleCount ? chart(rows) : otherChart;
        const auto session = c.hasReply ? received : waitingSession();
        const auto held = c.fileHeldBy == AnotherProgram ? session->lockMeasurementFile() : nullptr;
        boost::shared_ptr<LockFile> kept;
        int keeps = 0;
        MessageBoxAnswerer answerer;
        const ReturnedMeasurements taken =
            takeReturnedMeasurements(&wizard, &wizard, session, target, [&](const boost::shared_ptr<LockFile>& lock) {
                kept = lock;
                ++keeps;
            });
        EXPECT_EQ(taken, c.expected) << c.name;
        EXPECT_EQ(answerer.texts().join('\n').toStdString(), c.message) << c.name;
        // The lock is handed over as soon as the file is ours, before the
        // chart is checked.
        const bool locked = c.hasReply && c.fileHeldBy == Nobody;
        EXPECT_EQ(keeps, locked ? 1 : 0) << c.name;
        EXPECT_EQ(bool(kept), locked) << c.name;
        const bool loaded = c.expected == ReturnedMeasurements::Loaded;
        EXPECT_EQ(wizard.currentId(), loaded ? 1 : 0) << c.name;
        EXPECT_EQ(wizard.button(QWizard::NextButton)->isEnabled(), loaded) << c.name;
        for (int i = 0; i < target->nrSamples(); ++i) {
            const double* lab = target->sample(unsigned(i))->measurement(4)->measurement();
            EXPECT_EQ(lab != nullptr, loaded) << c.name << " sample " << i;
            if (lab) {
                const double* returned = measuredBySession->sample(unsigned(i))->measurement(4)->measurement();
                ASSERT_TRUE(returned);
                for (int channel = 0; channel < 3; ++channel)
                    EXPECT_NEAR(lab[channel], returned[channel], 1e-3) << c.name << " sample " << i;
            }
        }
    }
    received->close();
}

TEST_F(SessionTest, RepliesSetTheSessionStateByTheirContent)
{
    // clang-format off
    const struct { CMSDFEConnect::ReplyType kind; bool measurementFile; int state; const char* status; bool throws; } cases[] = {
        {CMSDFEConnect::ReplyMeasurements, true,  2, "",                        false},
        {CMSDFEConnect::ReplyMeasurements, false, 6, "COULD NOT READ JSON FILE", true},
        {CMSDFEConnect::ReplyCancelled,    false, 4, "",                        false},
        {CMSDFEConnect::ReplyError,        false, 6, "PAPER JAM",               true},
    };
    // clang-format on
    for (const auto& c : cases) {
        auto session = waitingSession();
        const std::string key = session->sessionKey();
        const std::string text = c.kind == CMSDFEConnect::ReplyError ? "PAPER JAM"
                                 : c.measurementFile                 ? writeMeasurements(key)
                                                     : (fs::path(m_reply) / "JSON" / "none.json").string();
        inlineMeasurementSessionSignal().onHotFolderFile(m_reply, writeReply(key, c.kind, text));
        ASSERT_TRUE(waitUntil([&] { return session->state() != 1; })) << c.kind;
        EXPECT_EQ(session->state(), c.state) << c.kind;
        EXPECT_EQ(session->statusText(), c.status) << c.kind;
        bool threw = false;
        try {
            session->waitForReply(nullptr);
        } catch (const std::runtime_error& e) {
            threw = true;
            EXPECT_EQ(std::string(e.what()), c.status);
        }
        EXPECT_EQ(threw, c.throws) << c.kind;
        inlineMeasurementSessionSignal().removeSession(session);
    }
    EXPECT_EQ(inlineMeasurementSessionSignal().pendingReplyReads(), 0u) << "read tasks go once collected";
}

TEST_F(SessionTest, RepliesThatBelongToNoWaitingSessionAreLeftAlone)
{
    auto session = waitingSession();
    const std::string key = session->sessionKey();
    InlineMeasurementControl& control = inlineMeasurementSessionSignal();
    // Capital suffix: handled; ".json": ignored; not a reply: ignored.
    control.onHotFolderFile(m_reply, writeReply(key, CMSDFEConnect::ReplyCancelled, "", key + ".XML"));
    EXPECT_EQ(control.pendingReplyReads(), 1u);
    ASSERT_TRUE(waitUntil([&] { return session->state() == 4; }));
    control.onHotFolderFile(m_reply, "x.json");
    std::ofstream(fs::path(m_reply) / "foreign.xml") << "<JobTicket/>";
    control.onHotFolderFile(m_reply, "foreign.xml");
    EXPECT_EQ(control.pendingReplyReads(), 0u);

    auto other = waitingSession();
    control.onHotFolderFile(m_reply, writeReply("12345", CMSDFEConnect::ReplyCancelled, ""));
    EXPECT_TRUE(logged("Could not get inline measurement session for reply: 12345"));
    // A key with an extension is found for the reply, but the read reply
    // keeps the whole job id and matches no session.
    const std::string file = writeReply(other->sessionKey() + ".ext", CMSDFEConnect::ReplyCancelled, "");
    control.onHotFolderFile(m_reply, file);
    ASSERT_TRUE(waitUntil([&] { return control.pendingReplyReads() == 0; }));
    processEventsFor(20);
    EXPECT_TRUE(logged("Could not match json with session: " + (fs::path(m_reply) / file).string()));
    EXPECT_EQ(other->state(), 1);
    EXPECT_TRUE(fs::exists(fs::path(m_reply) / "12345.xml")) << "a reply of nobody stays";
    control.onHotFolderFile("/some/other/folder", key + ".xml");
    EXPECT_EQ(control.pendingReplyReads(), 0u);
}

TEST_F(SessionTest, ClosingDependsOnStateBlockAndSimulation)
{
    InlineMeasurementControl& control = inlineMeasurementSessionSignal();
    // Closed while waiting: cancelled by the user, still registered, its
    // record kept as cancelled so the late reply is recognised.
    auto waitingOne = waitingSession();
    waitingOne->close();
    EXPECT_EQ(waitingOne->state(), 5);
    EXPECT_TRUE(control.findSession(waitingOne->sessionKey()));
    ASSERT_TRUE(record(waitingOne->sessionKey()));
    EXPECT_TRUE(record(waitingOne->sessionKey())->userCancelled);

    // Its late reply is deleted with the measurements and the record.
    const std::string key = waitingOne->sessionKey();
    const std::string measurements = writeMeasurements(key);
    control.onHotFolderFile(m_reply, writeReply(key, CMSDFEConnect::ReplyMeasurements, measurements));
    EXPECT_FALSE(fs::exists(measurements));
    EXPECT_FALSE(fs::exists(fs::path(m_reply) / (key + ".xml")));
    EXPECT_FALSE(record(key));
    EXPECT_FALSE(control.findSession(key));

    // A blocked session neither closes, nor orders a cancel, nor loses its record.
    auto blocked = waitingSession();
    {
        const auto block = blocked->block();
        blocked->close();
        EXPECT_EQ(blocked->state(), 1);
        EXPECT_FALSE(blocked->sendCancelOrder());
        control.removeSession(blocked);
        EXPECT_TRUE(record(blocked->sessionKey()));
    }
    EXPECT_FALSE(fs::exists(fs::path(m_hot) / "json" / (blocked->sessionKey() + ".terminate.xml")));

    auto normal = waitingSession();
    EXPECT_TRUE(normal->sendCancelOrder());
    EXPECT_TRUE(fs::exists(fs::path(m_hot) / "json" / (normal->sessionKey() + ".terminate.xml")));
    auto simulated = control.createSession(configuration("WS-1", 1), true, {});
    EXPECT_FALSE(simulated->sendCancelOrder());
    EXPECT_FALSE(simulated->lockMeasurementFile()) << "no lock before measurements arrived";
}

TEST_F(SessionTest, ClosingNeverDeletesAFileOutsideTheReplyFolder)
{
    auto session = waitingSession();
    const fs::path outside = m_dir / "precious.json";
    std::ofstream(outside) << "keep";
    const std::string key = session->sessionKey();
    inlineMeasurementSessionSignal().onHotFolderFile(
        m_reply, writeReply(key, CMSDFEConnect::ReplyMeasurements, outside.string()));
    ASSERT_TRUE(waitUntil([&] { return session->state() != 1; }));
    EXPECT_EQ(session->state(), 6) << "the file holds no measurements";
    EXPECT_TRUE(session->deleteReceivedFiles());
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_FALSE(fs::exists(fs::path(m_reply) / (key + ".xml")));
}

TEST_F(SessionTest, HoldKeepsTheWaitGoingUntilStopped)
{
    auto session = waitingSession();
    session->setHold(true);
    const std::string key = session->sessionKey();
    inlineMeasurementSessionSignal().onHotFolderFile(
        m_reply, writeReply(key, CMSDFEConnect::ReplyMeasurements, writeMeasurements(key)));
    int checks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (session->state() == 2 && ++checks == 3)
            session->stopWaiting();
    });
    timer.start(20);
    const JsonStructPtr reply = session->waitForReply(nullptr);
    EXPECT_GE(checks, 3) << "the reply arrived while the wait was held";
    EXPECT_TRUE(reply);

    auto silent = waitingSession();
    QTimer::singleShot(50, [&] { silent->stopWaiting(); });
    EXPECT_FALSE(silent->waitForReply(nullptr)) << "a stop without reply gives nothing and no error";
    EXPECT_EQ(silent->state(), 1);
}

TEST_F(SessionTest, CancellingTheProgressCancelsTheSession)
{
    auto session = waitingSession();
    Progress parent;
    QTimer::singleShot(50, [&] { parent.cancel(); });
    EXPECT_FALSE(session->waitForReply(&parent));
    EXPECT_EQ(session->state(), 5);
    ASSERT_TRUE(record(session->sessionKey()));
    EXPECT_TRUE(record(session->sessionKey())->userCancelled);
}

TEST_F(SessionTest, TwoSessionsShareTheReplyFolderUntilTheLastGoes)
{
    InlineMeasurementControl& control = inlineMeasurementSessionSignal();
    auto first = waitingSession();
    auto second = waitingSession();
    EXPECT_EQ(control.sessionsForFolder(m_reply).size(), 2u);
    control.removeSession(first);
    EXPECT_EQ(control.watcher().folders(), std::set<std::string>{m_reply});
    EXPECT_TRUE(control.watcher().isRunning());
    EXPECT_TRUE(first->watchedFolder().empty());
    control.removeSession(second);
    EXPECT_TRUE(control.watcher().folders().empty());
    EXPECT_FALSE(control.watcher().isRunning());
}

TEST_F(SessionTest, ASimulatedPressMeasuresTheChartThroughItsInks)
{
    auto model = chart({{0, 0, 0, 0}, {0, 0, 0, 100}, {100, 0, 0, 0}, {40, 30, 20, 10}});
    // The simulated reply takes the press's way: through the watcher.
    inlineMeasurementSessionSignal().watcher().setPollInterval(50);
    auto session = inlineMeasurementSessionSignal().createSession(configuration("WS-1", 1), true, model);
    const JsonStructPtr ticket = ticketFor(session);
    const JsonStructPtr reply = session->measure(ticket, {}, nullptr);
    ASSERT_TRUE(reply);
    ASSERT_TRUE(reply->data);
    EXPECT_EQ(session->state(), 2);
    EXPECT_FALSE(fs::exists(ticket->fileName)) << "the ticket is used up";
    EXPECT_TRUE(fs::exists(fs::path(m_reply) / "JSON" / (session->sessionKey() + ".json")));

    // The sheet went to the press's paper in the print world.
    printworld::World world;
    const auto sheet = world.latestSheet("inline WS-1 " + session->sessionKey());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->device, "WS-1");
    EXPECT_EQ(sheet->samples.size(), 4u);

    // The oracle: the same inks' process, with 1 meaning no ink. Paper and
    // solids print as the inks say; the drifted press moves the tones.
    const std::vector<TCMS::InkInfo> inks = TIDB_GetInksInInkSet(0);
    std::vector<TInk*> handles;
    for (const auto& ink : inks)
        handles.push_back(TIDB_GetInk(m_library, ink.bookName.c_str(), ink.inkName.c_str()));
    char name[256];
    TProc* proc =
        TCMS_ProcNew(handles.data(), int(handles.size()), 3, nullptr, name, 256, TCMS_GetDefaultIlluminant(m_library));
    ASSERT_TRUE(proc);
    double white[3];
    TCMS_IllumGetXYZ(TCMS_GetDefaultIlluminant(m_library), white);
    auto oracle = [&](unsigned i) {
        std::vector<double> values;
        for (double v : model->sample(i)->device())
            values.push_back(1.0 - v / 100.0);
        std::array<double, 3> expected{};
        EXPECT_EQ(TCMS_ProcToLAB(proc, values.data(), 1, expected.data(), white), 0);
        return printworld::Lab{expected[0], expected[1], expected[2]};
    };
    auto measured = [&](unsigned i) {
        const double* lab = model->sample(i)->measurement(4)->measurement();
        EXPECT_TRUE(lab) << i;
        return lab ? printworld::Lab{lab[0], lab[1], lab[2]} : printworld::Lab{};
    };
    EXPECT_LT(printworld::deltaE76(measured(0), oracle(0)), 0.6) << "paper";
    EXPECT_LT(printworld::deltaE76(measured(1), oracle(1)), 2.0) << "black";
    EXPECT_LT(printworld::deltaE76(measured(2), oracle(2)), 2.0) << "cyan";
    const printworld::Lab drifted = measured(3);
    TCMS_ProcKill(proc);
    for (TInk* ink : handles)
        TInk_Kill(ink);
    const printworld::Lab paper = measured(0), black = measured(1);
    EXPECT_GT(paper.L, black.L + 40.0) << "paper is light, solid black dark";
    session->close();

    // The same chart on the press without its drift reads other tones.
    printworld::DeviceSpec press = world.device("WS-1");
    press.drift = 0.0;
    ASSERT_TRUE(world.setDevice(press));
    auto again = inlineMeasurementSessionSignal().createSession(configuration("WS-1", 1), true, model);
    ASSERT_TRUE(again->measure(ticketFor(again), {}, nullptr));
    const auto still = world.latestSheet("inline WS-1 " + again->sessionKey());
    ASSERT_TRUE(still);
    EXPECT_GT(printworld::deltaE76(world.measure(*still, "4"), drifted), 1.0);
    again->close();
}

// A press the world has not seen prints its inline chart as its
// configuration's profile says, as a job ticket or a printed sample has it
// print; a press the front end does not know as its ink set's inks.
TEST_F(SessionTest, ASimulatedPressPrintsAsItsConfiguration)
{
    // The front end's file is of the first numbering: its 2 is CMYK + orange.
    const std::vector<TCMS::InkInfo> inks = TIDB_GetInksInInkSet(3);
    ASSERT_FALSE(inks.empty());
    const std::vector<double> solid(inks.size(), 0.0);
    std::vector<double> cyan = solid;
    cyan[0] = 100.0;
    std::vector<std::array<double, 3>> labs;
    ASSERT_TRUE(simulatePressLab("WS-1", "first", 3, {solid, cyan}, nullptr, labs));
    printworld::World world;
    const printworld::DeviceSpec press = world.device("WS-1");
    EXPECT_EQ(press.profile, TCMSDB_ProcGetFilePath(m_library, "Proof Paper"));
    ASSERT_EQ(press.inks.size(), inks.size());
    EXPECT_EQ(press.inks[0], inks[0].bookName + "/" + inks[0].inkName);
    ASSERT_EQ(labs.size(), 2u);
    EXPECT_LT(printworld::deltaE76(printworld::Lab{labs[1][0], labs[1][1], labs[1][2]}, world.predict("WS-1", cyan)),
              1.5);

    labs.clear();
    ASSERT_TRUE(simulatePressLab("", "first", 3, {solid}, nullptr, labs));
    const printworld::DeviceSpec other = world.device("press of ink set CMYKO");
    EXPECT_TRUE(other.profile.empty());
    EXPECT_EQ(other.inks, press.inks);
}

// A host without a print world: the press reads as a temporary profile of
// its ink set's inks predicts the sheet, a solid as the ink's own solid,
// every time alike.
TEST_F(SessionTest, WithoutAPrintWorldThePressReadsAsItsInkSetsProfilePredicts)
{
    const char* set = std::getenv("ZQ_PRINT_WORLD");
    const std::string saved = set ? set : "";
    ::unsetenv("ZQ_PRINT_WORLD");
    printworld::setFolder(std::string());
    ASSERT_FALSE(printworld::isSetUp());
    const std::vector<TCMS::InkInfo> inks = TIDB_GetInksInInkSet(2);
    ASSERT_FALSE(inks.empty());
    const std::vector<double> paper(inks.size(), 0.0);
    std::vector<double> cyan = paper;
    cyan[0] = 100.0;
    std::vector<std::array<double, 3>> labs, again;
    EXPECT_TRUE(simulatePressLab("WS-1", "first", 2, {paper, cyan}, nullptr, labs));
    EXPECT_TRUE(simulatePressLab("WS-1", "second", 2, {paper, cyan}, nullptr, again));
    EXPECT_EQ(labs, again);
    ASSERT_EQ(labs.size(), 2u);
    TInk* ink = TIDB_GetInk(m_library, inks[0].bookName.c_str(), inks[0].inkName.c_str());
    ASSERT_TRUE(ink);
    EXPECT_LT(printworld::deltaE76(printworld::Lab{labs[1][0], labs[1][1], labs[1][2]},
                                   printworld::Lab{ink->lab[0], ink->lab[1], ink->lab[2]}),
              1.0);
    TInk_Kill(ink);
    EXPECT_GT(labs[0][0], labs[1][0]);

    if (set)
        ::setenv("ZQ_PRINT_WORLD", saved.c_str(), 1);
    printworld::setFolder((m_dir / "world").string());
}

TEST_F(SessionTest, ACancelledSimulationKeepsTheTicketAndCancelsTheSession)
{
    auto session =
        inlineMeasurementSessionSignal().createSession(configuration("WS-1", 1), true, chart({{0, 0, 0, 0}}));
    const JsonStructPtr ticket = ticketFor(session);
    Progress parent;
    parent.cancel();
    EXPECT_FALSE(session->measure(ticket, {}, &parent));
    EXPECT_TRUE(fs::exists(ticket->fileName));
    EXPECT_EQ(session->state(), 5);
    EXPECT_FALSE(inlineMeasurementSessionSignal().findSession(session->sessionKey()));
}

// A press whose hot folder is not there gets no ticket: the session says
// which folder and what to do, as the press's other prints do.
TEST_F(SessionTest, ATicketForAHotFolderThatIsNotThereNamesTheFolder)
{
    auto session =
        inlineMeasurementSessionSignal().createSession(configuration("WS-1", 1), false, chart({{0, 0, 0, 0}}));
    const JsonStructPtr ticket = ticketFor(session);
    ASSERT_FALSE(ticket->error) << ticket->errorText;
    fs::remove_all(m_hot);
    try {
        session->sendChart(ticket, {}, nullptr);
        ADD_FAILURE() << "a ticket went to a hot folder that is not there";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Hotfolder does not exist. "
                                             + localizeReplace1("THE HOT FOLDER %1 OF THE PRESS CANNOT BE REACHED.",
                                                                {"%1", fs::path(m_hot).string()}, std::string()));
    }
    EXPECT_FALSE(fs::exists(m_hot));
}

TEST_F(SessionTest, ASimulationWithoutAJsonFolderFails)
{
    auto session =
        inlineMeasurementSessionSignal().createSession(configuration("WS-1", 1), true, chart({{0, 0, 0, 0}}));
    const JsonStructPtr ticket = ticketFor(session);
    fs::remove_all(fs::path(m_reply) / "JSON");
    std::ofstream(fs::path(m_reply) / "JSON") << "a file where the folder belongs";
    try {
        session->measure(ticket, {}, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "ERROR SIMULATING MEASUREMENTS.");
    }
    EXPECT_FALSE(inlineMeasurementSessionSignal().findSession(session->sessionKey()));
    fs::remove(fs::path(m_reply) / "JSON");
}

TEST_F(SessionTest, RestoreCleansUpAndResumesTheOpenSessionsOfTheRecords)
{
    IncompleteWorkModel& store = *incompleteWorkModel();
    const auto today = Keywords::DateTime::nowLocal();
    const auto daysAgo = [&](int days) {
        using namespace std::chrono;
        const year_month_day date{
            sys_days(year_month_day{year(int(today.year())), month(today.month()), day(today.day())})
            - std::chrono::days(days)};
        return Keywords::DateTime(unsigned(int(date.year())), unsigned(date.month()), unsigned(date.day()), 0);
    };
    const auto store1 = [&](const std::string& key, const std::string& press, int cms, bool cancelled,
                            const Keywords::DateTime& date) {
        auto r = boost::make_shared<InlineMeasurementSessionRecord>(-1, 0, date);
        r->sessionId = key;
        r->digitalPressId = press;
        r->cmsId = cms;
        r->userCancelled = cancelled;
        store.storeInlineMeasurementSessionRecord(key, r);
    };
    store1("101", "WS-1", 1, true, daysAgo(7));
    store1("102", "WS-1", 1, true, daysAgo(8));
    store1("103", "WS-1", 1, true, daysAgo(0));
    writeReply("103", CMSDFEConnect::ReplyMeasurements, writeMeasurements("103"));
    store1("104", "NOPE", 9, false, daysAgo(0));
    store1("105", "WS-1", 2, false, daysAgo(1));
    // The press answered while the program was not running.
    writeReply("105", CMSDFEConnect::ReplyMeasurements, writeMeasurements("105"));
    // A lock of an ended process, and a live one.
    const fs::path stale = fs::path(m_reply) / "JSON" / "old.json.LOCK";
    std::ofstream(stale) << "1";
    const struct utimbuf old
    {
        ::time(nullptr) - 3600, ::time(nullptr) - 3600
    };
    ::utime(stale.c_str(), &old);
    LockFile live((fs::path(m_reply) / "JSON" / "live.json.lock").string(), 300);

    InlineMeasurementControl& control = inlineMeasurementSessionSignal();
    control.watcher().setPollInterval(50);
    control.restoreSessions();
    EXPECT_TRUE(record("101")) << "7 days old stays";
    EXPECT_FALSE(record("102")) << "8 days old goes";
    EXPECT_FALSE(record("103")) << "its reply came";
    EXPECT_FALSE(fs::exists(fs::path(m_reply) / "103.xml"));
    EXPECT_FALSE(fs::exists(fs::path(m_reply) / "JSON" / "103.json"));
    EXPECT_TRUE(logged("Failed to resume inline measurement session: 104: Failed to find DigitalPressCalibration: "
                       "NOPE 9"));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fs::path(m_reply) / "JSON" / "live.json.lock"));

    const auto restored = control.findSession("105");
    ASSERT_TRUE(restored);
    EXPECT_FALSE(control.findSession("104"));
    ASSERT_TRUE(waitUntil([&] { return restored->state() != 1; })) << "the early reply reaches the session";
    EXPECT_EQ(restored->state(), 2);
    control.restoreSessions();
    EXPECT_EQ(control.sessions().size(), 1u) << "a second restore adds nothing";
}

} // namespace

namespace {

// The shared inline print page as a press wizard makes it, on a session of
// the test's choosing.
class TicketPage : public InlineMeasurementPrintPage
{
public:
    bool usesInlineMeasurement() override { return true; }
    InlineMeasurementSessionControlPtr startSession() override { return {}; }
    boost::shared_ptr<PrintingPreferences> printingPreferences() override { return {}; }
    bool taskRecordHook() override { return true; }
};

TEST_F(SessionTest, TheTicketCarriesExtraMagentaOnlyWhereTheConfigurationCanPrintIt)
{
    // WS-1 1: ink set 0 and a rainbow screening; 2: ink set 2 with a
    // screening of another case; 3: "Rainbow" in its screening.
    // clang-format off
    const struct { int cms; bool asked; bool extra; } cases[] = {
        {1, true, false}, {2, true, true}, {2, false, false}, {3, true, false},
    };
    // clang-format on
    TicketPage page;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cms) + (c.asked ? " asked" : " not asked"));
        auto session = inlineMeasurementSessionSignal().createSession(configuration("WS-1", c.cms), false,
                                                                      chart({{0.5, 0, 0, 0}}));
        const JsonStructPtr ticket =
            page.makeChartTicket(session, boost::make_shared<PrintingPreferences>(false, c.asked, false, 0));
        ASSERT_TRUE(ticket);
        ASSERT_FALSE(ticket->error) << ticket->errorText;
        const std::string json = readFile(ticket->fileName);
        EXPECT_NE(json.find(std::string("\"extraMagenta\": ") + (c.extra ? "true" : "false")), std::string::npos)
            << json;
        // The ticket keeps the values it was written from.
        ASSERT_TRUE(ticket->data);
        EXPECT_TRUE(ticket->data->IsValid());
        EXPECT_NE(ticket->data->GetText().find("BEGIN_DATA\n1\t0.5000\t0.0000\t0.0000\t0.0000\nEND_DATA"),
                  std::string::npos)
            << ticket->data->GetText();
        inlineMeasurementSessionSignal().removeSession(session);
    }
}

TEST_F(SessionTest, ATicketThatCannotBeWrittenSaysSoInTheFrontEndsWordsAndTheSendNamesIt)
{
    auto session =
        inlineMeasurementSessionSignal().createSession(configuration("WS-1", 1), false, chart({{0, 0, 0, 0}}));
    const auto data = session->chartModel()->saveDeviceCoordinatesToCgats(-1, "");
    // The temporary folder is a file: nothing can be written under it.
    const fs::path blocked = m_dir / "blocked";
    std::ofstream(blocked) << "x";
    ::setenv(kDataFolderVariable, blocked.c_str(), 1);
    const auto ticket = boost::make_shared<JsonStruct>(session->sessionKey(), *data, false);
    ::setenv(kDataFolderVariable, (m_dir / "data").c_str(), 1);
    ASSERT_TRUE(ticket->error);
    const std::string words = localizeKey("COULD NOT WRITE JSON TICKET.");
    EXPECT_EQ(ticket->errorText.substr(0, words.size()), words) << ticket->errorText;
    try {
        session->sendChart(ticket, {}, nullptr);
        ADD_FAILURE() << "a ticket never written was sent";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), ticket->errorText);
    }
}

} // namespace
