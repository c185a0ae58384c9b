// The servers pane: status lights, the workflow-server log-on typed into the
// preferences and tested against the stand-in workflow server, cancelling,
// and the proof tab's choice, test and reconnection on save.
#include "Controller/ServersPreferencesPane.h"
#include "Controller/TaskaraControl.h"
#include "Controller/VynConnectControl.h"

#include "AppServices/PostToGuiThread.h"

#include "PaneTestSupport.h"
#include "ProofingTestSupport.h"

#include "Peers/WorkflowServer/WorkflowCredentials.h"
#include "Peers/WorkflowServer/WorkflowSite.h"
#include "Preferences/ProofServerPreferences.h"
#include "AppServices/OffGuiThread.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ProoferModel.h"
#include "Models/VynConnectionModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "Preferences/TaskaraPreferences.h"
#include "View/TranslatedTexts.h"
#include "ZQMWare/zqm_moduleinit.h"
#include "ZQMWare/zqm_tclient.h"

#include <boost/signals2/connection.hpp>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace ProofingTest;

constexpr const char* kPassword = "pane-pw-41";

class ServersPaneTest : public LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_ZQMWare__());
        ASSERT_TRUE(m_dir.isValid());
        const std::string users = m_dir.filePath("users").toStdString();
        ASSERT_TRUE(WorkflowCredentials::AddUser(users, "anna@127.0.0.1", kPassword));
        WorkflowServer::Settings settings;
        settings.credentialsFile = users;
        settings.cmsRoot = m_dir.filePath("cms").toStdString();
        settings.dgcRoot = m_dir.filePath("dgc").toStdString();
        m_site = std::make_unique<WorkflowSite>(settings);
        ASSERT_TRUE(TaskaraControl::create());
        storeLogon("127.0.0.1", "anna", kPassword);
        m_listener = connectProofServerConnected([this](bool connected) { announcements.push_back(connected); });
    }
    void TearDown() override
    {
        dialog.reset();
        TaskaraControl::destroy();
        m_site.reset();
        storeLogon("", "", "");
        VynConnectControl::destroy();
        ProofServerPreferences::instance()->setOption(ProofServerPreferences::None);
        ProofServerPreferences::instance()->setRemoteServer("");
        ProofServerPreferences::instance()->save();
        QCoreApplication::processEvents();
        // No message of the whole test carried the password.
        for (const auto& line : log->infos())
            EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
        LoggedTest::TearDown();
    }
    static void storeLogon(const char* server, const char* user, const char* password)
    {
        TaskaraPreferences* p = TaskaraPreferences::instance();
        p->setServer(server);
        p->setUserName(user);
        p->setPassword(password);
        p->save();
    }
    void open() { pane = openPaneInNewDialog<ServersPreferencesPane>(dialog); }
    template <class T>
    T* child(const char* name, QWidget* in = nullptr)
    {
        return namedChild<T>(in ? in : pane, name);
    }
    QWidget* taskaraTab() { return child<QWidget>("VANTREL SERVER TAB"); }
    ConnectionStatusWidget* light(QWidget* tab) { return tab->findChild<ConnectionStatusWidget*>(); }
    QWidget* proofTab() { return child<QTabWidget>("SERVERS TAB WIDGET")->widget(1); }

    std::unique_ptr<PreferencesDialog> dialog;
    ServersPreferencesPane* pane = nullptr;
    std::vector<bool> announcements;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<WorkflowSite> m_site;
    boost::signals2::scoped_connection m_listener;
};

TEST_F(ServersPaneTest, StatusLightStates)
{
    ConnectionStatusWidget status(nullptr);
    const auto text = [&] { return status.findChildren<QLabel*>().at(1)->text(); };
    EXPECT_EQ(status.state(), 0);
    // clang-format off
    const struct { int state; const char* text; } states[] = {
        {1, "CONNECTED"}, {2, "CONNECTION FAILED"}, {0, "NOT CONNECTED"},
    };
    // clang-format on
    for (const auto& s : states) {
        status.setState(s.state);
        EXPECT_EQ(status.state(), s.state);
        EXPECT_EQ(text(), translateToQString(s.text));
    }
    status.setState(5);
    EXPECT_EQ(status.state(), 0);
    EXPECT_EQ(text(), translateToQString("NOT CONNECTED"));
}

TEST_F(ServersPaneTest, CheckLogsOnAndTypingResetsTheLogOn)
{
    open();
    QWidget* tab = taskaraTab();
    EXPECT_EQ(child<QLineEdit>("SERVER EDIT", tab)->text(), "127.0.0.1");
    EXPECT_EQ(child<QLineEdit>("PASSWORD EDIT", tab)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(light(tab)->state(), 0);
    child<QPushButton>("CHECK CONNECTION", tab)->click();
    EXPECT_EQ(light(tab)->state(), 1);
    EXPECT_FALSE(child<QPushButton>("CHECK CONNECTION", tab)->isEnabled());

    QTest::keyClicks(child<QLineEdit>("USER EDIT", tab), "x");
    EXPECT_EQ(TaskaraPreferences::instance()->userName(), "annax"); // in memory at once
    EXPECT_FALSE(TaskaraControl::instance()->isLoggedOn());
    EXPECT_EQ(light(tab)->state(), 0);
    EXPECT_TRUE(child<QPushButton>("CHECK CONNECTION", tab)->isEnabled());
    child<QPushButton>("CHECK CONNECTION", tab)->click();
    EXPECT_EQ(light(tab)->state(), 2); // no such user

    // A failed log-on earlier shows red as soon as the tab is loaded.
    open();
    EXPECT_EQ(light(taskaraTab())->state(), 2);
}

// Check on the workflow-server tab against a locator that takes the
// connection and never greets (a server that stopped answering): the log-on
// waits out its greeting time-outs off the GUI thread, whose events go on (a
// timer ticks), and the light then shows the failure; the answering
// server's check logs on.
TEST_F(ServersPaneTest, CheckingASilentWorkflowServerKeepsTheDialogsEventsGoingAndShowsTheFailure)
{
    SilentListener silent;
    ASSERT_NE(silent.port(), 0);
    const uint16_t sitePort = ZQM_TClient::GetLocatorPort();
    ZQM_TClient::SetLocatorPort(silent.port());

    open();
    QWidget* tab = taskaraTab();
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    child<QPushButton>("CHECK CONNECTION", tab)->click();
    timer.stop();
    EXPECT_GT(ticks, 0) << "the dialog's events stood still while the silent workflow server was asked";
    EXPECT_EQ(light(tab)->state(), 2);
    EXPECT_FALSE(TaskaraControl::instance()->isLoggedOn());

    ZQM_TClient::SetLocatorPort(sitePort);
    silent.close();
    child<QPushButton>("CHECK CONNECTION", tab)->click();
    EXPECT_EQ(light(tab)->state(), 1);
}

TEST_F(ServersPaneTest, CancelRestoresTheStoredLogOnAndLogsOnAgain)
{
    ASSERT_EQ(TaskaraControl::instance()->login(), 0);
    open();
    QTest::keyClicks(child<QLineEdit>("USER EDIT", taskaraTab()), "zz");
    EXPECT_FALSE(TaskaraControl::instance()->isLoggedOn());
    dialog->reject();
    EXPECT_EQ(TaskaraPreferences::instance()->userName(), "anna");
    EXPECT_EQ(QSettings().value("TkUserName").toString(), "anna");
    EXPECT_TRUE(TaskaraControl::instance()->isLoggedOn());
}

TEST_F(ServersPaneTest, AcceptStoresTheTypedLogOnWithTheScrambledPassword)
{
    open();
    QTest::keyClicks(child<QLineEdit>("PASSWORD EDIT", taskaraTab()), "9");
    dialog->accept();
    TaskaraPreferences stored;
    stored.load();
    EXPECT_EQ(stored.password(), std::string(kPassword) + "9");
    EXPECT_NE(QSettings().value("TkPassword").toString().toStdString().find("0#"), std::string::npos);
}

TEST_F(ServersPaneTest, ProofTabReflectsTheOptionAndItsChanges)
{
    ProofServerPreferences::instance()->setOption(ProofServerPreferences::None);
    open();
    QWidget* tab = proofTab();
    EXPECT_TRUE(child<QRadioButton>("<NONE>", tab)->isChecked());
    EXPECT_FALSE(child<QLineEdit>("REMOTE COMPUTER EDIT", tab)->isEnabled());
    auto* check = tab->findChild<QPushButton*>();
    EXPECT_FALSE(check->isEnabled());
    child<QRadioButton>("ON LOCAL COMPUTER", tab)->setChecked(true);
    EXPECT_TRUE(check->isEnabled());
    EXPECT_EQ(light(tab)->state(), 0);
    child<QRadioButton>("ON REMOTE COMPUTER:", tab)->setChecked(true);
    EXPECT_TRUE(child<QLineEdit>("REMOTE COMPUTER EDIT", tab)->isEnabled());
}

TEST_F(ServersPaneTest, ProofTabTestsReconnectsOnSaveAndDropsForNone)
{
    ProofServerPeer server;
    ProofServerPreferences::instance()->setOption(ProofServerPreferences::None);
    open();
    dialog->setCurrentPane(pane); // visited
    QWidget* tab = proofTab();
    child<QRadioButton>("ON REMOTE COMPUTER:", tab)->setChecked(true);
    child<QLineEdit>("REMOTE COMPUTER EDIT", tab)->setText(QString::fromStdString(server.name()));
    tab->findChild<QPushButton*>()->click();
    EXPECT_EQ(light(tab)->state(), 1);
    EXPECT_FALSE(VynConnectControl::isInitialized()); // a test connects and closes again

    dialog->accept();
    EXPECT_EQ(QSettings().value("ProofServerOption").toInt(), 2);
    EXPECT_EQ(QSettings().value("RemoteProofServer").toString().toStdString(), server.name());
    EXPECT_TRUE(VynConnectControl::isInitialized());

    // The same settings with a running connection: nothing is redone.
    open();
    dialog->accept();
    EXPECT_TRUE(VynConnectControl::isInitialized());

    open();
    child<QRadioButton>("<NONE>", proofTab())->setChecked(true);
    QCoreApplication::processEvents(); // the connection's own announcement
    announcements.clear();
    dialog->accept();
    QCoreApplication::processEvents();
    EXPECT_FALSE(VynConnectControl::isInitialized());
    EXPECT_EQ(announcements, std::vector<bool>{false});
}

// The proof tab's check of a server that has stopped answering (SIGSTOP):
// the dialog's events go on while the server is asked (a timer ticks), and
// the light shows the failure once the reply's bound has passed; the same
// check of the server answering again shows it connected.
TEST_F(ServersPaneTest, ProofTabChecksAStoppedServerWhileTheDialogsEventsGoOnAndShowsTheFailure)
{
    prepareEnvironment();
    StoppableServer server;
    ASSERT_FALSE(server.name.empty());
    const ProofingTest::ShortReplyBoundWhileStopped bound(server.pid);
    ProofServerPreferences::instance()->setOption(ProofServerPreferences::None);
    open();
    QWidget* tab = proofTab();
    child<QRadioButton>("ON REMOTE COMPUTER:", tab)->setChecked(true);
    child<QLineEdit>("REMOTE COMPUTER EDIT", tab)->setText(QString::fromStdString(server.name));
    int status = 0;
    kill(server.pid, SIGSTOP);
    waitpid(server.pid, &status, WUNTRACED);

    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    tab->findChild<QPushButton*>()->click();
    EXPECT_GT(ticks, 0) << "the dialog's events stood still while the stopped server was asked";
    EXPECT_EQ(light(tab)->state(), 2);

    kill(server.pid, SIGCONT);
    waitpid(server.pid, &status, WCONTINUED);
    tab->findChild<QPushButton*>()->click();
    EXPECT_EQ(light(tab)->state(), 1);
    EXPECT_FALSE(VynConnectControl::isInitialized());

    // Stopped again, and the dialog closed while the check waits: the
    // check's answer finds nothing to show it on, and touches nothing.
    kill(server.pid, SIGSTOP);
    waitpid(server.pid, &status, WUNTRACED);
    const QPointer<QWidget> closed(tab);
    runOnGuiThread([this] { dialog.reset(); }, false);
    tab->findChild<QPushButton*>()->click();
    EXPECT_FALSE(dialog);
    EXPECT_FALSE(closed);
}

// The proof tab's save over a real colour-object database, whose proofers
// the reconnection lists.
class ProofTabSaveTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_ZQMWare__());
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        ProofServerPreferences::instance()->setOption(ProofServerPreferences::None);
    }
    void TearDown() override
    {
        dialog.reset();
        EXPECT_TRUE(waitForOffGuiWork(std::chrono::seconds(60)));
        QCoreApplication::processEvents();
        VynConnectControl::destroy();
        VynConnectionModel::setInstance(nullptr);
        ProofServerPreferences::instance()->setOption(ProofServerPreferences::None);
        ProofServerPreferences::instance()->setRemoteServer("");
        ProofServerPreferences::instance()->save();
        ColourSettingsTest::TearDown();
    }
    QWidget* openProofTab()
    {
        auto* pane = openPaneInNewDialog<ServersPreferencesPane>(dialog);
        return namedChild<QTabWidget>(pane, "SERVERS TAB WIDGET")->widget(1);
    }

    std::unique_ptr<PreferencesDialog> dialog;
};

// OK on the proof tab with a server that has stopped answering (SIGSTOP):
// the reconnection asks it off the GUI thread, whose events go on (a timer
// ticks), and finds no server once the reply's bound has passed; OK again
// once it answers connects, and the proofers are listed on the GUI thread.
TEST_F(ProofTabSaveTest, SavingAgainstAStoppedServerKeepsTheEventsGoingAndListsTheProofersOnTheGuiThread)
{
    ProofingTest::prepareEnvironment();
    ProofingTest::StoppableServer server;
    ASSERT_FALSE(server.name.empty());
    const ProofingTest::ShortReplyBoundWhileStopped bound(server.pid);
    const auto proofers = colorObjectDatabaseModel()->proofers();
    ASSERT_TRUE(proofers);
    int listedOnGui = 0, listedElsewhere = 0;
    const auto count = [&](int, int) { ++(onGuiThread() ? listedOnGui : listedElsewhere); };
    const boost::signals2::scoped_connection inserted = proofers->childrenInserted.connect(count);
    const boost::signals2::scoped_connection removed = proofers->childrenRemoved.connect(count);

    QWidget* tab = openProofTab();
    namedChild<QRadioButton>(tab, "ON REMOTE COMPUTER:")->setChecked(true);
    namedChild<QLineEdit>(tab, "REMOTE COMPUTER EDIT")->setText(QString::fromStdString(server.name));
    int status = 0;
    kill(server.pid, SIGSTOP);
    waitpid(server.pid, &status, WUNTRACED);
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    dialog->accept();
    EXPECT_GT(ticks, 0) << "the window's events stood still while the stopped server was asked";
    EXPECT_FALSE(VynConnectControl::isInitialized());
    EXPECT_EQ(proofers->numProofers(), 0);

    kill(server.pid, SIGCONT);
    waitpid(server.pid, &status, WCONTINUED);
    openProofTab();
    dialog->accept();
    EXPECT_TRUE(VynConnectControl::isInitialized());
    EXPECT_GT(proofers->numProofers(), 0);
    EXPECT_GT(listedOnGui, 0);
    EXPECT_EQ(listedElsewhere, 0) << "the proofers were listed on the reconnection's worker";
}

// The user leaves a proof server that has stopped answering (SIGSTOP) for
// none, or for another server, with OK: the old connection's end (its
// logout waits for the stopped server's reply bound) goes off the GUI
// thread, so OK is back and the window's events go on (a timer ticks)
// while it waits, and the other server's proofers are listed.
TEST_F(ProofTabSaveTest, LeavingAStoppedServerKeepsTheEventsGoingWhileItsConnectionEnds)
{
    for (const bool toAnother : {false, true}) {
        SCOPED_TRACE(toAnother ? "to another server" : "to none");
        ProofingTest::prepareEnvironment();
        ProofingTest::StoppableServer server;
        ASSERT_FALSE(server.name.empty());
        ProofingTest::ProofServerPeer other;
        const auto proofers = colorObjectDatabaseModel()->proofers();
        ASSERT_TRUE(proofers);
        QWidget* tab = openProofTab();
        namedChild<QRadioButton>(tab, "ON REMOTE COMPUTER:")->setChecked(true);
        namedChild<QLineEdit>(tab, "REMOTE COMPUTER EDIT")->setText(QString::fromStdString(server.name));
        dialog->accept();
        ASSERT_TRUE(VynConnectControl::isInitialized());
        ASSERT_GT(proofers->numProofers(), 0);

        const ProofingTest::ShortReplyBoundWhileStopped bound(server.pid);
        int status = 0;
        kill(server.pid, SIGSTOP);
        waitpid(server.pid, &status, WUNTRACED);
        tab = openProofTab();
        if (toAnother)
            namedChild<QLineEdit>(tab, "REMOTE COMPUTER EDIT")->setText(QString::fromStdString(other.name()));
        else
            namedChild<QRadioButton>(tab, "<NONE>")->setChecked(true);
        dialog->accept();
        // The proofers section lists the proofers again at the announcement
        // of the change (a reconnection lists them itself): the old ones,
        // the connection's last holders, go.
        if (!toAnother)
            proofers->loadChildren(true, nullptr, nullptr);
        // OK is back while the stopped server's connection still ends, and
        // the window's events go on meanwhile (a timer ticks).
        const std::string ending = "ending the connection to the proof server " + server.name;
        const auto stillEnding = [&] {
            std::vector<std::string> running;
            waitForOffGuiWork(std::chrono::milliseconds(0), &running);
            return std::find(running.begin(), running.end(), ending) != running.end();
        };
        EXPECT_TRUE(stillEnding()) << "the stopped server's connection ended before OK was back";
        int ticks = 0;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start();
        while (ticks < 3 && stillEnding())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        EXPECT_EQ(ticks, 3) << "the window's events stood still while the stopped server's connection ended";
        EXPECT_EQ(VynConnectControl::isInitialized(), toAnother);
        if (toAnother)
            EXPECT_GT(proofers->numProofers(), 0);
        timer.stop();
        EXPECT_TRUE(waitForOffGuiWork(std::chrono::seconds(60)));
        VynConnectControl::destroy();
        ProofServerPreferences::instance()->setOption(ProofServerPreferences::None);
        ProofServerPreferences::instance()->save();
        proofers->loadChildren(true, nullptr, nullptr);
    }
}

} // namespace
