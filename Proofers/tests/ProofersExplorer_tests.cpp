#include "Proofers/ProofersExplorerController.h"

#include "Proofers/ProoferChooseProfileDialog.h"

#include "Proofers/tests/RecalibrationFixture.h"
#include "Proofers/RefineInksTasks.h"
#include "Proofers/SelectProoferForStrategyDialog.h"
#include "IncompleteWork/RefineInksRecord.h"
#include "Controller/tests/ProofingTestSupport.h"

#include "AppServices/LocalDateTime.h"
#include "AppServices/OffGuiThread.h"
#include "AppServices/PostToGuiThread.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ProoferModel.h"
#include "Preferences/ProofServerPreferences.h"
#include "vynconnect/VynConnect.h"
#include "Controller/VynConnectControl.h"
#include "Models/VynDeviceSettings.h"
#include "Peers/ProofServer/ProofServer.h"
#include "Controller/SectionExplorers.h"
#include "Models/KeywordsDatabase.h"
#include "Models/ProfilesModel.h"
#include "Models/VynConnectionModel.h"
#include "Imported/HueCoreShared/ProcessRefinement.h"
#include "Models/ColorLibraryContext.h"
#include "View/ColorObjectListView.h"
#include "View/LibrarySectionLists.h"
#include "View/TranslatedTexts.h"

#include <boost/make_shared.hpp>

#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

QString tr(const char* key) { return translateToQString(key); }

class ExplorerConnection : public RefinementTest::DeviceConnection
{
public:
    bool setOutputProfile(const std::string&, const std::string& name) override
    {
        profile = name;
        return true;
    }
};

class ProofersExplorerTest : public RecalibrationTest::RecalibrationFixture
{
protected:
    boost::shared_ptr<ProoferModel> proofer()
    {
        return boost::shared_ptr<ProoferModel>(new ProoferModel(connection, "Proofer One"));
    }

    boost::shared_ptr<ExplorerConnection> connection = boost::make_shared<ExplorerConnection>();
};

TEST_F(ProofersExplorerTest, CheckAndRecalibrateIsRefusedWithTheReadinessMessage)
{
    // clang-format off
    const struct { bool locked, disabled; std::string profile; const char* key; } cases[] = {
        {true, false, "Proof Paper", "ERROR: DEVICE %1 IS CURRENTLY LOCKED"},
        {false, true, "Proof Paper", "ERROR: DEVICE %1 IS CURRENTLY DISABLED"},
        {false, false, "", "ERROR: UNABLE TO CHECK AND RECALIBRATE DEVICE %1"},
    };
    // clang-format on
    for (const auto& c : cases) {
        connection->locked = c.locked;
        connection->disabled = c.disabled;
        connection->profile = c.profile;
        m_messages.clear();
        checkAndRecalibrateProofer(nullptr, nullptr, proofer());
        ASSERT_EQ(m_messages.size(), 1u) << c.key;
        EXPECT_EQ(m_messages[0], tr(c.key).arg("Proofer One"));
    }
}

// A recalibration that cannot be loaded is refused with the colour
// library's reason: the log that would keep it may be what cannot be
// written.
TEST_F(ProofersExplorerTest, ARecalibrationThatCannotBeLoadedIsRefusedWithItsCause)
{
    connection->refinement = "lost";
    m_messages.clear();
    checkAndRecalibrateProofer(nullptr, nullptr, proofer());
    ASSERT_EQ(m_messages.size(), 1u);
    const QString file = QString::fromStdString(TCMS_ProcRefinementFile(colorLibrary(), "lost"));
    EXPECT_EQ(m_messages[0],
              tr("ERROR: DEVICE %1 HAS AN EXISTING RECALIBRATION THAT CANNOT BE LOADED").arg("Proofer One")
                  + " (recalibration lost: '" + file + "' cannot be read: No such file or directory)");
}

namespace {

// A proofer's connection to a proof server of this test, with the device
// settings read from it.
class ServerConnection : public VynConnectionModel
{
public:
    explicit ServerConnection(const std::string& server)
        : VynConnectionModel(server, boost::make_shared<VynDeviceSettingsInterface>(server))
    {}
};

} // namespace

// A proof server that went away is what the main window's check and
// recalibrate tells, in its box and in the program's log; while the server
// answers, the proofer's own refusal is told instead.
TEST_F(ProofersExplorerTest, CheckAndRecalibrateOnAServerThatIsGoneIsToldAndLogged)
{
    auto* log = new ProofingTest::Recorder;
    FaultJournal::ErrorLogger::install(log);
    // The login the client gives, for this test only.
    struct Login
    {
        Login()
        {
            for (const char* name : {"KRN_LOGIN_USER", "KRN_LOGIN_DIGEST"})
                if (const char* value = std::getenv(name))
                    old.emplace_back(name, value);
            setenv("KRN_LOGIN_USER", "explorer-test", 1);
            setenv("KRN_LOGIN_DIGEST", "00112233445566778899aabbccddeeff", 1);
        }
        ~Login()
        {
            unsetenv("KRN_LOGIN_USER");
            unsetenv("KRN_LOGIN_DIGEST");
            for (const auto& [name, value] : old)
                setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<std::pair<std::string, std::string>> old;
    } login;
    proofsim::ServerConfig config;
    config.root = m_dir / "proof-server";
    config.persist = false;
    config.loginUser = "explorer-test";
    config.loginDigest = "00112233445566778899aabbccddeeff";
    proofsim::ProofServer server(config);
    server.start();
    struct Ends
    {
        ~Ends()
        {
            VynConnectControl::destroy();
            FaultJournal::ErrorLogger::install(nullptr);
        }
    } ends;
    ASSERT_TRUE(VynConnectControl::create(server.serverName()));
    const auto connection = boost::make_shared<ServerConnection>(server.serverName());
    const auto proofer = boost::shared_ptr<ProoferModel>(new ProoferModel(connection, "Proofer One"));
    const std::string logged = "Check and recalibrate: the proof server " + server.serverName()
                               + " cannot be reached; the state of proofer Proofer One cannot be read\n";

    m_messages.clear();
    checkAndRecalibrateProofer(nullptr, nullptr, proofer);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], tr("ERROR: UNABLE TO CHECK AND RECALIBRATE DEVICE %1").arg("Proofer One"));
    EXPECT_FALSE(log->hasError(logged));

    server.stop();
    m_messages.clear();
    checkAndRecalibrateProofer(nullptr, nullptr, proofer);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], tr("THE PROOF SERVER %1 CANNOT BE REACHED. START THE CHECK AGAIN.")
                                 .arg(QString::fromStdString(server.serverName())));
    EXPECT_TRUE(log->hasError(logged)) << (log->errors().empty() ? std::string() : log->errors().back());
}

TEST_F(ProofersExplorerTest, RegisteredAsTheLibrarysProofersSection)
{
    registerProofersExplorer();
    EXPECT_TRUE(hasSectionExplorerFactory(ProofersSection));
    registerSectionExplorer(ProofersSection, SectionExplorerFactory());
}

TEST_F(ProofersExplorerTest, ProfileChoiceListsEachProfilesLinearizationFile)
{
    ProoferChooseProfileDialog dialog(nullptr, proofer());
    dialog.setUp();
    ASSERT_TRUE(dialog.listModel());
    QStringList titles;
    for (int c = 0; c < dialog.listModel()->columnCount(); ++c)
        titles << dialog.listModel()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    ASSERT_GE(titles.size(), 2) << titles.join(", ").toStdString();
    EXPECT_EQ(titles[0], tr("PROFILE NAME"));
    EXPECT_EQ(titles[1], tr("LINEARIZATION FILE")) << titles.join(", ").toStdString();
    EXPECT_EQ(titles.count(tr("LINEARIZATION FILE")), 1);
    EXPECT_FALSE(titles.contains(tr("INK SET")));
}

TEST_F(ProofersExplorerTest, ProfileChoiceShowsTheLinearizationFileBeforeTheKeywords)
{
    ASSERT_FALSE(KeywordsDatabase::isInitialized());
    QTemporaryDir folder;
    ASSERT_TRUE(KeywordsDatabase::initialize(folder.path().toStdString(), nullptr));
    QStringList titles;
    {
        ProoferChooseProfileDialog dialog(nullptr, proofer());
        dialog.setUp();
        if (dialog.listModel())
            for (int c = 0; c < dialog.listModel()->columnCount(); ++c)
                titles << dialog.listModel()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    KeywordsDatabase::shutdown();
    EXPECT_EQ(titles, (QStringList{tr("PROFILE NAME"), tr("LINEARIZATION FILE"), tr("KEYWORDS")}));
}

TEST_F(ProofersExplorerTest, ChoosingAProfileAssignsItAndOffersARecalibrationWhenNoneIsRecent)
{
    auto p = proofer();
    int recalibrations = 0;
    const auto current = findProfile("Proof Paper");
    const auto other = findProfile("Offset CMYK");
    ASSERT_TRUE(current && other);
    {
        ProoferChooseProfileDialog dialog(nullptr, p);
        dialog.setRecalibrate([&] { ++recalibrations; });
        EXPECT_FALSE(dialog.useProfile(current));
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0], tr("THIS PROFILE IS ALREADY SELECTED."));
        // No set-up with the other profile, which is years old: it is
        // assigned, and a recalibration is offered and taken.
        m_messages.clear();
        EXPECT_TRUE(dialog.useProfile(other));
        EXPECT_EQ(connection->profile, "Offset CMYK");
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0],
                  tr("THERE IS NO RECENT RECALIBRATION FOR THIS PROFILE ON THIS PROOFER. DO YOU WANT TO RECALIBRATE?"));
        EXPECT_EQ(recalibrations, 1);
    }
    // Without a readable clock the limit is the zero date: nothing is older.
    connection->profile = "Proof Paper";
    auto again = proofer();
    ProoferChooseProfileDialog dialog(nullptr, again);
    dialog.setRecalibrate([&] { ++recalibrations; });
    dialog.setClock([](LocalDateTime&) { return false; });
    m_messages.clear();
    EXPECT_TRUE(dialog.useProfile(other));
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(recalibrations, 1);
}

} // namespace

#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Preferences/HiddenPreferences.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>

namespace {

TEST_F(ProofersExplorerTest, ToolBarShowsTheLinearizationOnlyWithTheDevelopmentTools)
{
    Actions actions(nullptr);
    for (int id : {int(ActionId::RefineInks), int(ActionId::CheckAndRecalibrate), int(ActionId::SetProoferProfile),
                   int(ActionId::CreateLinearization), int(ActionId::RefreshProofers)})
        actions.registerAction(id, new QAction(QString::number(id), &actions));
    const bool saved = HiddenPreferences::instance()->enableDevelopmentTools();
    // clang-format off
    const struct { bool development; int buttons; } cases[] = {{false, 4}, {true, 5}};
    // clang-format on
    for (const auto& c : cases) {
        HiddenPreferences::instance()->setEnableDevelopmentTools(c.development);
        ProofersToolBar bar(nullptr, &actions);
        int buttons = 0;
        for (QAction* action : bar.actions())
            if (!action->isSeparator() && !action->text().isEmpty())
                ++buttons;
        EXPECT_EQ(buttons, c.buttons) << c.development;
    }
    HiddenPreferences::instance()->setEnableDevelopmentTools(saved);
}

TEST_F(ProofersExplorerTest, ToolBarActionsOfThisFolderCarryTheirPictures)
{
    ProofersExplorerController controller(nullptr);
    Actions actions(nullptr);
    controller.createActions(&actions);
    for (int id : {int(ActionId::SetProoferProfile), int(ActionId::RefreshProofers)}) {
        QAction* action = actions.action(id);
        ASSERT_TRUE(action) << id;
        EXPECT_FALSE(action->icon().isNull()) << id;
        EXPECT_FALSE(action->icon().pixmap(32, 32).isNull()) << id;
    }
}

// The ticks a timer of the GUI thread counted when the first message box
// came up, before the box's own loop ran: what went on while the server
// was waited for (-1: no box came).
struct TicksWhenABoxShows : QObject
{
    int& ticks;
    int atBox = -1;
    explicit TicksWhenABoxShows(int& t) : ticks(t) { qApp->installEventFilter(this); }
    ~TicksWhenABoxShows() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched) && atBox < 0)
            atBox = ticks;
        return false;
    }
};

// The proofer's proof server stops answering (SIGSTOP) before the user picks
// a profile: while the connection is checked and the profile set, the
// window's event loop goes on (its timer fires); the check finds the server
// silent at its own bound, and nothing is assigned. The refusal is told,
// naming profile, proofer and server, and the dialog stays for another
// choice; no recalibration is offered.
TEST_F(ProofersExplorerTest, ChoosingAProfileWhileTheProofServerIsStoppedKeepsTheWindowsEventsGoing)
{
    ProofingTest::prepareEnvironment();
    ProofingTest::StoppableServer server;
    ASSERT_FALSE(server.name.empty());
    const struct GoOn
    {
        pid_t pid;
        ~GoOn() { kill(pid, SIGCONT); }
    } goOnAtTheEnd{server.pid};
    const VynConnectionModelPtr connection = VynConnectionModel::create(server.name, true, nullptr);
    ASSERT_TRUE(connection->connectionIsValid());
    const std::string device = "Sim Proofer 24";
    const std::string before = connection->outputProfileName(device);
    const auto other = findProfile("Offset CMYK");
    ASSERT_TRUE(other);
    ASSERT_NE(before, "Offset CMYK");
    auto p = boost::shared_ptr<ProoferModel>(new ProoferModel(connection, device));

    int status = 0;
    kill(server.pid, SIGSTOP);
    waitpid(server.pid, &status, WUNTRACED);
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    int recalibrations = 0;
    int ticksWhileChoosing = 0;
    {
        ProoferChooseProfileDialog dialog(nullptr, p);
        dialog.setRecalibrate([&] { ++recalibrations; });
        dialog.setClock([](LocalDateTime&) { return false; });
        m_messages.clear();
        const int ticksBefore = ticks;
        const TicksWhenABoxShows refusal(ticks);
        EXPECT_FALSE(dialog.useProfile(other)) << "the dialog closed on a profile the server never took";
        ticksWhileChoosing = refusal.atBox - ticksBefore;
    }
    EXPECT_GT(ticksWhileChoosing, 0) << "the window's events stood still while the stopped server was asked";
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0],
              tr("ERROR ASSIGNING PROFILE '%1' TO CONFIGURATION '%2' (%3)")
                  .arg(QString::fromStdString(other->name()), QString::fromStdString(device),
                       translateReplacingToQString("THE PROOF SERVER %1 DID NOT TAKE IT OR DID NOT ANSWER",
                                                   Placeholder("%1", server.name), std::string())));
    EXPECT_EQ(recalibrations, 0);
    EXPECT_NE(p->outputProfile(), other) << "a profile the server was never told of is not the proofer's";

    kill(server.pid, SIGCONT);
    waitpid(server.pid, &status, WCONTINUED);
    EXPECT_EQ(connection->outputProfileName(device), before);
    // The server answers what queued up while it stood first; on a busy
    // machine one check's own bound may pass before it is through.
    bool valid = false;
    for (int check = 0; check < 12 && !valid; ++check)
        valid = connection->connectionIsValid();
    EXPECT_TRUE(valid) << "the connection did not come back once the server went on";
}

// Check and recalibrate is asked for on a proofer whose proof server has
// stopped answering (SIGSTOP): while the launch asks the server about the
// proofer and the connection, the window's events go on (a timer fires
// before the refusal shows), and the refusal says that the server cannot be
// reached.
TEST_F(ProofersExplorerTest, CheckAndRecalibrateOnAStoppedServerKeepsTheWindowsEventsGoingUntilItIsRefused)
{
    ProofingTest::prepareEnvironment();
    ProofingTest::StoppableServer server;
    ASSERT_FALSE(server.name.empty());
    const ProofingTest::ShortReplyBoundWhileStopped bound(server.pid);
    const VynConnectionModelPtr connection = VynConnectionModel::create(server.name, true, nullptr);
    ASSERT_TRUE(connection->connectionIsValid());
    auto p = boost::shared_ptr<ProoferModel>(new ProoferModel(connection, "Sim Proofer 24"));
    int status = 0;
    kill(server.pid, SIGSTOP);
    waitpid(server.pid, &status, WUNTRACED);

    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    // The ticks counted once the refusal comes up, before its own loop runs.
    struct RefusalShown : QObject
    {
        int& ticks;
        int atRefusal = -1;
        explicit RefusalShown(int& t) : ticks(t) { qApp->installEventFilter(this); }
        ~RefusalShown() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched) && atRefusal < 0)
                atRefusal = ticks;
            return false;
        }
    } refusal(ticks);
    m_messages.clear();
    checkAndRecalibrateProofer(nullptr, nullptr, p);
    EXPECT_GT(refusal.atRefusal, 0) << "the window's events stood still while the stopped server was asked";
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0],
              translateReplacingToQString("THE PROOF SERVER %1 CANNOT BE REACHED. START THE CHECK AGAIN.",
                                          Placeholder("%1", server.name), std::string()));
}

} // namespace

namespace {

// A proof server of this test in a process of its own, named by the
// settings and connected to; the test stops it (SIGSTOP) as an operator or
// a hung machine does. Its replies are given up after three seconds.
struct StoppableSettingsServer
{
    StoppableSettingsServer()
    {
        ProofingTest::prepareEnvironment();
        setenv("COMPANEL_TIMEOUT_MS", "3000", 1);
        ProofServerPreferences::instance()->setOption(ProofServerPreferences::Remote);
        ProofServerPreferences::instance()->setRemoteServer(server.name);
        FaultJournal::ErrorLogger::install(log);
    }
    ~StoppableSettingsServer()
    {
        resume();
        EXPECT_TRUE(waitForOffGuiWork(std::chrono::seconds(60))) << "a read of the proofers outlived its test";
        QCoreApplication::processEvents();
        VynConnectControl::destroy();
        VynConnectionModel::setInstance(nullptr);
        ProofServerPreferences::instance()->setOption(ProofServerPreferences::None);
        ProofServerPreferences::instance()->setRemoteServer("");
        unsetenv("COMPANEL_TIMEOUT_MS");
        FaultJournal::ErrorLogger::install(nullptr);
    }
    void stop()
    {
        int status = 0;
        kill(server.pid, SIGSTOP);
        waitpid(server.pid, &status, WUNTRACED);
    }
    void resume()
    {
        int status = 0;
        kill(server.pid, SIGCONT);
        waitpid(server.pid, &status, WCONTINUED | WNOHANG);
    }

    ProofingTest::StoppableServer server;
    ProofingTest::Recorder* log = new ProofingTest::Recorder;
};

// The GUI thread's timer, ticking every 10 ms.
struct Ticks
{
    Ticks()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] { ++count; });
        timer.start();
    }
    int count = 0;
    QTimer timer;
};

// A connection to the test's server that counts the reads taken into it.
class CountingConnection : public VynConnectionModel
{
public:
    explicit CountingConnection(const std::string& server)
        : VynConnectionModel(server, boost::make_shared<VynDeviceSettingsInterface>(server))
    {}
    void takeRead(VynDeviceSettingsRead read) override
    {
        ++taken;
        VynConnectionModel::takeRead(std::move(read));
    }
    int taken = 0;
};

const char* const kDevice = "Sim Proofer 24";

// Refresh proofers (the button, or the list's first showing) while the
// proof server is stopped: the server is found gone at the reply's bound,
// told in the log, and no proofer is listed; once it answers again the next
// refresh lists its proofers again. The window's events go on while the
// server is asked: a call posted to the GUI thread runs during the wait.
TEST_F(ProofersExplorerTest, RefreshingTheProofersOfAStoppedServerKeepsTheWindowsEventsGoingAndListsThemOnceItAnswers)
{
    StoppableSettingsServer s;
    ASSERT_FALSE(s.server.name.empty());
    ProofersExplorerController controller(nullptr);
    const auto proofers = colorObjectDatabaseModel()->proofers();
    ASSERT_TRUE(controller.refreshProofers());
    ASSERT_TRUE(VynConnectControl::isInitialized());
    const int listed = proofers->numProofers();
    ASSERT_GT(listed, 0);

    s.stop();
    EXPECT_TRUE(controller.refreshProofers());
    EXPECT_FALSE(VynConnectControl::isInitialized());
    EXPECT_EQ(proofers->numProofers(), 0);
    EXPECT_TRUE(s.log->hasError("Proofers: the proof server " + s.server.name
                                + " of the settings cannot be reached; no proofers are listed\n"));

    s.resume();
    ASSERT_TRUE(controller.refreshProofers());
    EXPECT_TRUE(VynConnectControl::isInitialized());
    EXPECT_EQ(proofers->numProofers(), listed);

    // Stopped again, and a call posted to the GUI thread lets it go on: it
    // runs while the refresh waits for the server's first answer, so the
    // refresh finds the server answering and keeps its connection. Run
    // only after that answer failed, it would have made a new one.
    const VynConnectControl* const control = VynConnectControl::instance();
    const VynConnectionModelPtr connection = VynConnectionModel::instance();
    s.stop();
    bool resumedDuringTheRefresh = false;
    runOnGuiThread(
        [&] {
            s.resume();
            resumedDuringTheRefresh = true;
        },
        false);
    ASSERT_TRUE(controller.refreshProofers());
    EXPECT_TRUE(resumedDuringTheRefresh);
    EXPECT_EQ(VynConnectControl::instance(), control) << "the refresh waited out the stopped server";
    EXPECT_EQ(VynConnectionModel::instance(), connection);
    EXPECT_EQ(proofers->numProofers(), listed);
}

// The GUI thread's answers while a resumed refinement's proofer is looked
// up on a stopped server: outside any modal window (so inside a look-up's
// wait) it resumes the server; a message is noted, and the first one stops
// the server again (after the test's change behind the program's back) and
// unloads the proofers, so that the chooser after it looks them up anew;
// the chooser notes the proofers it offers and is closed.
struct LookUpAnswers
{
    LookUpAnswers(StoppableSettingsServer& server, const boost::shared_ptr<ProofersModel>& proofers)
        : s(server), proofers(proofers)
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] { tick(); });
        timer.start();
    }
    void tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages.push_back(box->text().toStdString());
            if (messages.size() == 1) {
                if (beforeStoppingAgain)
                    beforeStoppingAgain();
                if (!stopped)
                    s.stop();
                stopped = true;
                proofers->unloadChildren();
            }
            box->done(QMessageBox::Ok);
        } else if (auto* chooser = dynamic_cast<SelectProoferForStrategyDialog*>(modal)) {
            auto* list = chooser->findChild<ColorObjectListView*>("candidateList");
            QAbstractItemModel* model = list ? list->QAbstractItemView::model() : nullptr;
            std::vector<std::string> names;
            for (int r = 0; model && r < model->rowCount(); ++r)
                names.push_back(model->index(r, 0).data().toString().toStdString());
            offered.push_back(names);
            chooser->reject();
        } else if (!modal && stopped) {
            s.resume();
            stopped = false;
            ++resumedInsideALookUp;
        }
    }

    StoppableSettingsServer& s;
    boost::shared_ptr<ProofersModel> proofers;
    bool stopped = false;
    int resumedInsideALookUp = 0;
    std::function<void()> beforeStoppingAgain;
    std::vector<std::string> messages;
    std::vector<std::vector<std::string>> offered;
    QTimer timer;
};

// A resumed refinement's proofer, looked up while the proof server is
// stopped and the proofers were not read since: the server is asked with
// the window's events going, and the proofer is found once it answers.
TEST_F(ProofersExplorerTest, ARecordsProoferLookedUpOnAStoppedServerKeepsTheEventsGoingAndIsFoundOnceItAnswers)
{
    m_timer->stop();
    StoppableSettingsServer s;
    ASSERT_FALSE(s.server.name.empty());
    VynConnectControl::connectAndLoadProofers(nullptr);
    const auto proofers = colorObjectDatabaseModel()->proofers();
    const ProoferModelPtr listed = proofers->findProofer(kDevice);
    ASSERT_TRUE(listed);
    auto record = boost::make_shared<RefineInksRecord>(-1, 0, Keywords::DateTime());
    record->ProoferName = listed->prooferName();
    record->StationId = listed->stationId();
    record->CmsId = listed->deviceId();
    record->StrategyInkSet = listed->inkSetNumber();

    s.stop();
    proofers->unloadChildren();
    LookUpAnswers answers(s, proofers);
    answers.stopped = true;
    EXPECT_TRUE(confirmRecordProofer(nullptr, record));
    EXPECT_EQ(answers.resumedInsideALookUp, 1) << "the window's events stood still while the stopped server was asked";
    EXPECT_EQ(answers.messages, std::vector<std::string>{});
    EXPECT_EQ(record->ProoferName, kDevice);
    EXPECT_NO_THROW(validateRefineInksRecord(record));
}

// The recorded proofer is gone: the chooser of another one offers the
// proofers looked up anew on the server stopped again, with the window's
// events going, and so offers the proofer whose profile was changed on
// the server to the strategy's since the last read.
TEST_F(ProofersExplorerTest, TheChooserOfAnotherProoferLooksTheProofersUpOnAStoppedServerWithTheEventsGoing)
{
    m_timer->stop();
    StoppableSettingsServer s;
    ASSERT_FALSE(s.server.name.empty());
    VynConnectControl::connectAndLoadProofers(nullptr);
    const auto proofers = colorObjectDatabaseModel()->proofers();
    ASSERT_GT(proofers->numProofers(), 0);
    const auto strategy = findStrategyByName("Offset to Proof");
    ASSERT_TRUE(strategy && strategy->effectiveProfile());
    const std::string profile = strategy->effectiveProfile()->profileName();
    const VynConnectionModelPtr connection = VynConnectionModel::instance();
    ASSERT_TRUE(connection);
    ASSERT_NE(connection->outputProfileName(kDevice), profile);
    auto record = boost::make_shared<RefineInksRecord>(-1, 0, Keywords::DateTime());
    record->ProoferName = "Gone Proofer";
    record->StationId = 9;
    record->CmsId = 99;
    record->StrategyName = "Offset to Proof";

    s.stop();
    proofers->unloadChildren();
    LookUpAnswers answers(s, proofers);
    answers.stopped = true;
    answers.beforeStoppingAgain = [&] {
        EXPECT_NE(VynConnect_setVantrelProfile_onOutputDevice(kDevice, profile.c_str(), s.server.name.c_str()), 0);
    };
    EXPECT_FALSE(confirmRecordProofer(nullptr, record));
    EXPECT_EQ(answers.messages, std::vector<std::string>{"COULD NOT FIND PROOFER: Gone Proofer"});
    EXPECT_EQ(answers.resumedInsideALookUp, 2) << "the window's events stood still while the stopped server was asked";
    ASSERT_EQ(answers.offered.size(), 1u);
    EXPECT_EQ(std::count(answers.offered[0].begin(), answers.offered[0].end(), kDevice), 1)
        << "the chooser offered the proofers of the last read";
    EXPECT_EQ(record->ProoferName, "Gone Proofer");
}

// A list asks for the proofers (an item model's question) while the proof
// server is stopped: the answer is the last read, given at once, while a
// read goes on off the GUI thread. Once the server answers, that read is
// listed on the GUI thread and brings what changed on the server meanwhile.
TEST_F(ProofersExplorerTest, AListsQuestionOnAStoppedServerIsAnsweredFromTheLastReadAndTheNewReadIsListedOnceItAnswers)
{
    StoppableSettingsServer s;
    ASSERT_FALSE(s.server.name.empty());
    VynConnectControl::connectAndLoadProofers(nullptr);
    const VynConnectionModelPtr connection = VynConnectionModel::instance();
    ASSERT_TRUE(connection);
    const auto proofers = colorObjectDatabaseModel()->proofers();
    const int listed = proofers->numProofers();
    ASSERT_GT(listed, 0);
    const auto other = findProfile("Offset CMYK");
    ASSERT_TRUE(other);
    const std::string before = connection->outputProfileName(kDevice);
    ASSERT_NE(before, other->profileName());
    // Changed behind the program's back: the cache still has the old one.
    ASSERT_NE(VynConnect_setVantrelProfile_onOutputDevice(kDevice, other->profileName().c_str(), s.server.name.c_str()),
              0);
    ASSERT_EQ(connection->outputProfileName(kDevice), before);

    s.stop();
    proofers->unloadChildren();
    EXPECT_EQ(proofers->numChildren(), listed);
    std::vector<std::string> running;
    EXPECT_FALSE(waitForOffGuiWork(std::chrono::milliseconds(0), &running));
    EXPECT_EQ(running, std::vector<std::string>{"reading the proofers of " + s.server.name});
    EXPECT_EQ(connection->outputProfileName(kDevice), before);

    s.resume();
    ASSERT_TRUE(waitForOffGuiWork(std::chrono::seconds(60)));
    QCoreApplication::processEvents(); // the read's answer, queued
    EXPECT_EQ(connection->outputProfileName(kDevice), other->profileName());
    EXPECT_EQ(proofers->numProofers(), listed);
    EXPECT_EQ(proofers->findProofer(kDevice)->outputProfileName(), other->profileName());
}

// A list's read comes back after a later refresh was listed (the older
// answer is dropped), before one (both are taken, in their order), or after
// the list it was for is gone (nothing is taken, nothing is touched).
TEST_F(ProofersExplorerTest, TheAnswerOfAListsReadIsTakenUnlessALaterReadWasListedOrTheListIsGone)
{
    StoppableSettingsServer s;
    ASSERT_FALSE(s.server.name.empty());
    ASSERT_TRUE(VynConnectControl::create(s.server.name));
    const auto counting = boost::make_shared<CountingConnection>(s.server.name);
    VynConnectionModel::setInstance(counting);
    const auto proofers = colorObjectDatabaseModel()->proofers();
    VynConnectControl::connectAndLoadProofers(nullptr);
    ASSERT_EQ(counting->taken, 1);
    ASSERT_GT(proofers->numProofers(), 0);
    const auto aListsRead = [&](const boost::shared_ptr<ProofersModel>& list) {
        s.stop();
        list->unloadChildren();
        list->numChildren();
        s.resume();
    };
    const auto answered = [] {
        EXPECT_TRUE(waitForOffGuiWork(std::chrono::seconds(60)));
        QCoreApplication::processEvents();
    };

    // A refresh listed before the list's answer comes back.
    aListsRead(proofers);
    VynConnectControl::connectAndLoadProofers(nullptr);
    EXPECT_EQ(counting->taken, 2);
    answered();
    EXPECT_EQ(counting->taken, 2) << "an older read was taken over a later one";

    // The list's answer first, then the refresh.
    aListsRead(proofers);
    answered();
    EXPECT_EQ(counting->taken, 3);
    VynConnectControl::connectAndLoadProofers(nullptr);
    EXPECT_EQ(counting->taken, 4);

    // The list is gone before its answer.
    auto gone = boost::make_shared<ProofersModel>();
    aListsRead(gone);
    gone.reset();
    answered();
    EXPECT_EQ(counting->taken, 4);
}

// Remove profile while the proof server is stopped: the window's events go
// on, the failure is told and the profile stays; once the server answers,
// the profile is removed.
TEST_F(ProofersExplorerTest, RemovingTheProfileOnAStoppedServerKeepsTheWindowsEventsGoingAndTellsTheFailure)
{
    StoppableSettingsServer s;
    ASSERT_FALSE(s.server.name.empty());
    const VynConnectionModelPtr connection = VynConnectionModel::create(s.server.name, true, nullptr);
    auto p = boost::shared_ptr<ProoferModel>(new ProoferModel(connection, kDevice));
    const auto profile = findProfile("Offset CMYK");
    ASSERT_TRUE(profile);
    ASSERT_TRUE(p->registerDevice());
    ASSERT_TRUE(p->setOutputProfile(profile));

    s.stop();
    Ticks ticks;
    m_messages.clear();
    const int before = ticks.count;
    {
        const TicksWhenABoxShows refusal(ticks.count);
        removeProoferProfile(nullptr, p);
        EXPECT_GT(refusal.atBox - before, 0) << "the window's events stood still while the stopped server was asked";
    }
    EXPECT_EQ(m_messages, std::vector<QString>{tr("COULD NOT REMOVE THE PROFILE")});
    EXPECT_EQ(p->outputProfile(), profile);
    EXPECT_EQ(connection->outputProfileName(kDevice), profile->profileName());

    s.resume();
    m_messages.clear();
    removeProoferProfile(nullptr, p);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_FALSE(p->outputProfile());
    EXPECT_EQ(connection->outputProfileName(kDevice), "");
}

// The window a wait was for goes during the wait (a call posted to the GUI
// thread closes it while the stopped server is asked): the refresh and the
// profile choice come back without touching what went, and tell nothing.
TEST_F(ProofersExplorerTest, ARefreshOrAProfileChoiceWhoseWindowWentDuringTheWaitTouchesNothingOfIt)
{
    StoppableSettingsServer s;
    ASSERT_FALSE(s.server.name.empty());
    auto* controller = new ProofersExplorerController(nullptr);
    ASSERT_TRUE(controller->refreshProofers());
    const VynConnectionModelPtr connection = VynConnectionModel::instance();
    ASSERT_TRUE(connection);
    const auto other = findProfile("Offset CMYK");
    ASSERT_TRUE(other);
    auto p = boost::shared_ptr<ProoferModel>(new ProoferModel(connection, kDevice));

    s.stop();
    runOnGuiThread([&] { delete std::exchange(controller, nullptr); }, false);
    EXPECT_FALSE(controller->refreshProofers()) << "the refresh went on for an explorer that was gone";
    EXPECT_EQ(controller, nullptr);

    auto* dialog = new ProoferChooseProfileDialog(nullptr, p);
    int recalibrations = 0;
    dialog->setRecalibrate([&] { ++recalibrations; });
    runOnGuiThread([&] { delete std::exchange(dialog, nullptr); }, false);
    m_messages.clear();
    EXPECT_FALSE(dialog->useProfile(other));
    EXPECT_EQ(dialog, nullptr);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(recalibrations, 0);
}

// A refresh asked for while one waits on a stopped server (as a connection's
// announcement, delivered by the wait, asks for one) is the one under way:
// the server is asked and the failure told once.
TEST_F(ProofersExplorerTest, ARefreshAskedForWhileOneWaitsIsTheOneUnderWay)
{
    StoppableSettingsServer s;
    ASSERT_FALSE(s.server.name.empty());
    ProofersExplorerController controller(nullptr);
    ASSERT_TRUE(controller.refreshProofers());
    s.stop();
    int nested = 0;
    bool nestedAnswer = false;
    runOnGuiThread(
        [&] {
            ++nested;
            nestedAnswer = controller.refreshProofers();
        },
        false);
    ASSERT_TRUE(controller.refreshProofers());
    EXPECT_EQ(nested, 1);
    EXPECT_TRUE(nestedAnswer);
    const std::string told =
        "Proofers: the proof server " + s.server.name + " of the settings cannot be reached; no proofers are listed\n";
    const auto errors = s.log->errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), told), 1);
}

} // namespace
