#include "Controller/TaskaraControl.h"
#include "Controller/TaskaraProxies.h"
#include "Imported/FaultJournal/ErrorLogger.h"
#include "Peers/WorkflowServer/ServerLoop.h"
#include "Peers/WorkflowServer/WorkflowCredentials.h"
#include "Peers/WorkflowServer/WorkflowSite.h"
#include "Preferences/TaskaraPreferences.h"
#include "ZQMWare/zqm_moduleinit.h"
#include "ZQMWare/zqm_tserver.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>
#include <mutex>

namespace {

constexpr const char* kPassword = "pw-7f3a9c";

// Keeps every message of the error and information streams.
class CapturingLogger : public FaultJournal::ErrorLogger
{
public:
    void writeInfo(const std::string& message) override { add("I " + message); }
    void writeError(const std::string& message) override { add("E " + message); }
    std::string all() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_text;
    }
    bool has(const std::string& text) const { return all().find(text) != std::string::npos; }

private:
    void add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text += line;
    }
    mutable std::mutex m_mutex;
    std::string m_text;
};

class TaskaraControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_ZQMWare__());
        ASSERT_TRUE(m_dir.isValid());
        m_log = new CapturingLogger;
        FaultJournal::ErrorLogger::install(m_log);
        const std::string users = m_dir.filePath("users").toStdString();
        ASSERT_TRUE(WorkflowCredentials::AddUser(users, "anna@127.0.0.1", kPassword));
        WorkflowServer::Settings settings;
        settings.credentialsFile = users;
        settings.cmsRoot = m_dir.filePath("cms").toStdString();
        settings.dgcRoot = m_dir.filePath("dgc").toStdString();
        m_site = std::make_unique<WorkflowSite>(settings);
        setLogon("127.0.0.1", "anna", kPassword);
    }
    void TearDown() override
    {
        m_control.reset();
        m_site.reset();
        // No message of the whole test carried the password.
        EXPECT_FALSE(m_log->has(kPassword)) << m_log->all();
        FaultJournal::ErrorLogger::install(nullptr);
        setLogon("", "", "");
    }
    static void setLogon(const char* server, const char* user, const char* password)
    {
        TaskaraPreferences::instance()->setServer(server);
        TaskaraPreferences::instance()->setUserName(user);
        TaskaraPreferences::instance()->setPassword(password);
    }
    std::string cmsFolder() const { return m_dir.filePath("cms").toStdString(); }

    QTemporaryDir m_dir;
    CapturingLogger* m_log = nullptr;
    std::unique_ptr<WorkflowSite> m_site;
    std::unique_ptr<TaskaraControl> m_control = std::make_unique<TaskaraControl>();
};

// A locator that places every service on a host of its choosing.
class RedirectingLocator
{
public:
    explicit RedirectingLocator(std::string url)
    {
        m_server.SetListenAddress(ZQ_TSocket::kLoopback);
        m_server.RegisterMethod(
            "LocateEx", [url](const ZQ_TDict&, ZQ_TAny& reply) { reply = ZQ_TAny(ZQ_TString(url.c_str())); }, false);
        m_server.Launch(ZQ_TString(), 0, WorkflowSite::FreeLoopbackPort(), true);
        m_loop = std::make_unique<ServerLoop>(m_server);
        ZQM_TClient::SetLocatorPort(m_server.GetPort());
    }
    ~RedirectingLocator()
    {
        m_loop.reset();
        ZQM_TClient::SetLocatorPort(ZQM_TClient::kDefaultLocatorPort);
    }

private:
    ZQM_TServer m_server;
    std::unique_ptr<ServerLoop> m_loop;
};

} // namespace

TEST_F(TaskaraControlTest, LogsOnWithTheQualifiedUserAndNamesTheApplication)
{
    EXPECT_EQ(m_control->login(), 0);
    EXPECT_TRUE(m_control->isLoggedOn());
    EXPECT_EQ(m_control->state(), 0);
    EXPECT_EQ(m_site->Server().AcceptedLogons(), 1);
    EXPECT_EQ(m_site->Server().ApplicationNames(), std::vector<std::string>{"Chromaplan"});
    EXPECT_TRUE(m_log->has("I TaskaraControl::login() Server = 127.0.0.1, User = anna@127.0.0.1\n"));
    EXPECT_TRUE(m_log->has("I TaskaraControl::testSocket() Server = 127.0.0.1\n"));
    EXPECT_TRUE(m_log->has("I Logged on UserID = anna@127.0.0.1\n"));
}

TEST_F(TaskaraControlTest, UserWithAnAtSignIsSentUnchanged)
{
    setLogon("127.0.0.1", "anna@127.0.0.1", kPassword);
    EXPECT_EQ(m_control->login(), 0);
    EXPECT_TRUE(m_log->has("User = anna@127.0.0.1\n"));
}

TEST_F(TaskaraControlTest, SecondLoginReusesTheProxiesAndSendsNoLogon)
{
    ASSERT_EQ(m_control->login(), 0);
    EXPECT_EQ(m_control->login(), 0);
    EXPECT_EQ(m_site->Server().AcceptedLogons(), 1);
    EXPECT_EQ(m_site->Server().ApplicationNames().size(), 2u);
    // After a reset the control makes new connections and logs on again.
    EXPECT_TRUE(m_control->reset());
    EXPECT_FALSE(m_control->isLoggedOn());
    EXPECT_EQ(m_control->login(), 0);
    EXPECT_EQ(m_site->Server().AcceptedLogons(), 2);
}

TEST_F(TaskaraControlTest, WrongPasswordGivesStateTwo)
{
    setLogon("127.0.0.1", "anna", "not-the-password");
    EXPECT_EQ(m_control->login(), 2);
    EXPECT_FALSE(m_control->isLoggedOn());
    EXPECT_EQ(m_site->Server().RefusedLogons(), 1);
    EXPECT_TRUE(m_site->Server().ApplicationNames().empty());
    EXPECT_TRUE(m_log->has("Logon refused"));
    EXPECT_FALSE(m_log->has("not-the-password"));
}

TEST_F(TaskaraControlTest, EmptyOrSilentServerGivesStateOne)
{
    setLogon("", "anna", kPassword);
    EXPECT_EQ(m_control->login(), 1);
    EXPECT_FALSE(m_log->has("testSocket"));

    setLogon("127.0.0.1", "anna", kPassword);
    ZQM_TClient::SetLocatorPort(WorkflowSite::FreeLoopbackPort());
    EXPECT_EQ(m_control->login(), 1);
    EXPECT_TRUE(m_log->has("E Connection failed with error = "));
    ZQM_TClient::SetLocatorPort(m_site->LocatorPort());
}

TEST_F(TaskaraControlTest, RefusedApplicationNameIsReportedAndTheLogonStands)
{
    m_site->Server().SetApplicationNameFails(true);
    EXPECT_EQ(m_control->login(), 0);
    EXPECT_TRUE(m_control->isLoggedOn());
    EXPECT_TRUE(m_log->has("E TaskaraControl::login() SetApplicationName failed\n"));
    EXPECT_TRUE(m_log->has("Application name not accepted"));
}

TEST_F(TaskaraControlTest, PasswordNeverGoesToAHostTheLocatorNamesElsewhere)
{
    RedirectingLocator locator("tcp://10.255.255.1:9/LogonServer");
    EXPECT_EQ(m_control->login(), 2);
    EXPECT_FALSE(m_control->isLoggedOn());
    EXPECT_TRUE(m_log->has("The locator names a service on another host"));
    EXPECT_EQ(m_site->Server().AcceptedLogons() + m_site->Server().RefusedLogons(), 0);
    std::string folder = "unchanged";
    EXPECT_FALSE(m_control->getColorSettingsFolder(folder, false));
    EXPECT_EQ(folder, "unchanged");
}

TEST_F(TaskaraControlTest, ReadsBothRootFoldersFromTheFileService)
{
    std::string folder = "unchanged";
    EXPECT_FALSE(m_control->getColorSettingsFolder(folder, false));
    EXPECT_EQ(folder, "unchanged");
    ASSERT_EQ(m_control->login(), 0);
    std::string local;
    EXPECT_EQ(m_control->getCMSPathString(&local).rfind("file:", 0), 0u);
    EXPECT_EQ(local, cmsFolder());
    EXPECT_TRUE(m_control->getColorSettingsFolder(folder, false));
    EXPECT_EQ(folder, cmsFolder());
    EXPECT_TRUE(m_control->getCurveFolder(folder, false));
    EXPECT_EQ(folder, m_dir.filePath("dgc").toStdString());
    EXPECT_TRUE(m_log->has("I TaskaraControl::getCMSPathString()  mDvxProxy->GetRootDirectory(L\"zq_data_cms\")\n"));
    EXPECT_TRUE(m_log->has("I TaskaraControl::getCMSPathString() CMS path = file:"));
    EXPECT_TRUE(m_log->has("I TaskaraControl::getDGCPathString()  mDvxProxy->GetRootDirectory(L\"zq_data_dgc\")\n"));
    EXPECT_TRUE(m_log->has("I TaskaraControl::getDGCPathString() DGC path = file:"));
    EXPECT_FALSE(m_log->has("not connecting"));
    // The folder does not exist and is no share of the workflow server:
    // nothing is connected, the folder is answered all the same.
    EXPECT_TRUE(m_control->getColorSettingsFolder(folder, true));
    EXPECT_TRUE(m_log->has("not connecting"));
}

// The logon service forgets a log-on with its connection: the client's
// next connection, made for another thread's call or after the server
// dropped the first, logs on again before its call.
TEST_F(TaskaraControlTest, ALogOnAndTheApplicationsNameStandOnTheLogonClientsNextConnection)
{
    TkLogonProxy proxy("127.0.0.1");
    EXPECT_ANY_THROW(proxy.CurrentID()); // nobody logged on yet
    proxy.Logon(ZQ_TString("anna@127.0.0.1"), ZQ_TString(kPassword));
    ASSERT_TRUE(proxy.SetApplicationName(ZQ_TString("Chromaplan")));
    proxy.GetSocket().Close();
    EXPECT_EQ(std::string(proxy.CurrentID().UserName().ToUTF8()), "anna@127.0.0.1");
    EXPECT_EQ(m_site->Server().ApplicationNames(), (std::vector<std::string>{"Chromaplan", "Chromaplan"}));
}

// Log-ons, folder look-ups and resets from several threads at once: each
// answers as it would alone (run under the thread checker, this is where a
// race on the control's state shows).
TEST_F(TaskaraControlTest, LogOnsLookUpsAndResetsFromSeveralThreadsAtOnceEachAnswerAsAlone)
{
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 5; ++i) {
                if (m_control->login() != 0)
                    ++wrong;
                std::string folder;
                // A reset on another thread may have taken the proxies: no
                // folder then, never another one.
                if (m_control->getColorSettingsFolder(folder, false) && folder != cmsFolder())
                    ++wrong;
                (void)m_control->isLoggedOn();
                (void)m_control->state();
            }
        });
    }
    threads.emplace_back([&] {
        for (int i = 0; i < 5; ++i)
            m_control->reset();
    });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(m_control->login(), 0);
    EXPECT_TRUE(m_control->isLoggedOn());
}

// The servers pane writes the log-on on the GUI thread as the user types
// while a log-on on a worker reads it. Both spellings of the user name
// qualify to the same account, so every log-on succeeds when it reads whole
// values (and the thread checker sees no race).
TEST_F(TaskaraControlTest, LogOnsOnAWorkerWhileTheGuiThreadRewritesTheLogOnEachSucceed)
{
    std::atomic<bool> done{false};
    std::atomic<int> failed{0};
    std::thread worker([&] {
        for (int i = 0; i < 20; ++i) {
            if (i % 2 == 1)
                m_control->reset(); // the next log-on reads the password again
            if (m_control->login() != 0)
                ++failed;
        }
        done = true;
    });
    for (int i = 0; i < 1000000 && !done; ++i)
        setLogon("127.0.0.1", i % 2 == 0 ? "anna" : "anna@127.0.0.1", kPassword);
    worker.join();
    EXPECT_EQ(failed.load(), 0);
    EXPECT_TRUE(m_control->isLoggedOn());
}

TEST_F(TaskaraControlTest, ProcessWideControlExistsBetweenCreateAndDestroy)
{
    TaskaraControl::destroy();
    EXPECT_EQ(TaskaraControl::instance(), nullptr);
    EXPECT_TRUE(m_log->has("E TaskaraControl::instance() not initialized\n"));
    EXPECT_TRUE(TaskaraControl::create());
    TaskaraControl* first = TaskaraControl::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(TaskaraControl::create());
    EXPECT_EQ(TaskaraControl::instance(), first);
    TaskaraControl::destroy();
}

TEST(TaskaraProxies, SameHostComparesNamesAndAddresses)
{
    struct Case
    {
        const char* server;
        const char* located;
        bool same;
    };
    // clang-format off
    const Case cases[] = {
        {"127.0.0.1", "127.0.0.1", true}, {"LOCALHOST", "localhost", true}, {"localhost", "127.0.0.1", true},
        {"127.0.0.1", "10.1.2.3", false}, {"", "127.0.0.1", false},         {"127.0.0.1", "", false},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(isSameHost(c.server, c.located), c.same) << c.server << " / " << c.located;
}

extern "C" bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__();

TEST(ControllerModule, InitialiserBringsUpTheMiddlewareOnce)
{
    EXPECT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__());
    EXPECT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__());
    EXPECT_NE(ZQ_TClassInfo::Find("ZQM_TClient"), nullptr);
}
