#include "Proofers/ProofersExplorerController.h"

#include "Proofers/ProoferChooseProfileDialog.h"

#include "Proofers/tests/RecalibrationFixture.h"
#include "Controller/tests/ProofingTestSupport.h"

#include "AppServices/LocalDateTime.h"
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

#include <cstdlib>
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

// The proofer's proof server stops answering (SIGSTOP) before the user picks
// a profile: while the connection is checked and the profile set, the
// window's event loop goes on (its timer fires); the check finds the server
// silent at its own bound, and nothing is assigned. No question follows,
// as no date is older than the zero date, so no box runs events of its own.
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
        dialog.useProfile(other);
        ticksWhileChoosing = ticks - ticksBefore;
    }
    EXPECT_GT(ticksWhileChoosing, 0) << "the window's events stood still while the stopped server was asked";
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(recalibrations, 0);
    EXPECT_NE(p->outputProfile(), other) << "a profile the server was never told of is not the proofer's";

    kill(server.pid, SIGCONT);
    waitpid(server.pid, &status, WCONTINUED);
    EXPECT_EQ(connection->outputProfileName(device), before);
    EXPECT_TRUE(connection->connectionIsValid());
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
    setenv("COMPANEL_TIMEOUT_MS", "2000", 1);
    const struct Ends
    {
        pid_t pid;
        ~Ends()
        {
            kill(pid, SIGCONT);
            unsetenv("COMPANEL_TIMEOUT_MS");
        }
    } ends{server.pid};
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
